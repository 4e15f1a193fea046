// What the carrier's step and its runs share: headings brought into range,
// the bearing between two points, and the controlled aircraft put and turned
// on the deck.
#pragma once

#include <cmath>

#include "PlayerAircraft.h"
#include "PlayerAircraftList.h"

namespace CarrierSteering
{

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2.0 * kPi;
inline constexpr double kRadiansPerDegree = 0.017453292519943295;

inline double Wrapped(double angle)
{
    if (angle > kPi)
        angle -= kTwoPi;
    else if (angle < -kPi)
        angle += kTwoPi;
    return angle;
}

inline double WrappedPositive(double angle)
{
    angle = std::fmod(angle, kTwoPi);
    return angle < 0 ? angle + kTwoPi : angle;
}

inline double BearingTo(double fromX, double fromY, double toX, double toY)
{
    return kPi / 2 - std::atan2(toY - fromY, toX - fromX);
}

inline PlayerAircraft* ControlledAircraft(const PlayerAircraftList* pool)
{
    return pool != nullptr ? pool->controlledAircraft : nullptr;
}

inline void PutAircraft(PlayerAircraft& aircraft, double px, double py)
{
    aircraft.x = px;
    aircraft.y = py;
}

inline void TurnAircraft(PlayerAircraft& aircraft, double heading)
{
    heading = WrappedPositive(heading);
    aircraft.heading = heading;
    aircraft.trackHeading = static_cast<float>(heading);
    aircraft.headingSin = static_cast<float>(std::sin(heading));
    aircraft.headingCos = static_cast<float>(std::cos(heading));
}

} // namespace CarrierSteering
