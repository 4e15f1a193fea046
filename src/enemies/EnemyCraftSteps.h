// What the enemy aircraft, helicopters and rogues do alike when they start
// and in their world step, member for member (as EnemyAcrobatics.h does for
// their maneuvers): the hit points and smoke thresholds, the radii, the turn
// rate following the desired one, and the bearing's wrap. Each class keeps
// where in its own start and step these happen.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "PlayerAircraftList.h"
#include "RandomNumber.h"
#include "SpriteImage.h"
#include "VideoTimer.h"

namespace enemy_craft {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

// A value drawn evenly from [low, high): the generator's one range draw.
using ::Uniform;

// Half the diagonal of an image's frame.
inline double HalfDiagonal(const SpriteImage* image)
{
    return std::sqrt(image->halfScaledFrameWidth * image->halfScaledFrameWidth +
                     image->halfScaledFrameHeight * image->halfScaledFrameHeight);
}

// The collision-field sector of a coordinate.
inline uint16_t Cell(double coordinate, double origin, double scale)
{
    const double cell = (coordinate - origin) * scale + 128.0;
    if (!std::isfinite(cell) || cell <= -2147483648.0 || cell >= 2147483647.0)
        return 0;
    return static_cast<uint16_t>(static_cast<int32_t>(cell) & 0x7f);
}

// The game clock, and the length of its step.
template <class C>
double Now(const C& c)
{
    return c.videoTimer != nullptr ? c.videoTimer->clock : 0.0;
}

template <class C>
double FrameTime(const C& c)
{
    return c.videoTimer != nullptr ? c.videoTimer->FrameDuration() : VideoTimer::kStandardStep;
}

// The current player aircraft's position, bearing and velocity (0 without one).
template <class C>
void PlayerState(const C& c, double* px, double* py, double* pb, double* pvx, double* pvy)
{
    const PlayerAircraft* player = c.playerAircraftList != nullptr ? c.playerAircraftList->controlledAircraft : nullptr;
    *px = player != nullptr ? player->x : 0.0;
    *py = player != nullptr ? player->y : 0.0;
    *pb = player != nullptr ? player->heading : 0.0;
    if (pvx != nullptr)
        *pvx = player != nullptr ? player->GetVelocityX() : 0.0;
    if (pvy != nullptr)
        *pvy = player != nullptr ? player->GetVelocityY() : 0.0;
}

// The bearing from the craft to a point, in [0, 2 pi).
template <class C>
double BearingToward(const C& c, double tx, double ty)
{
    double b = kPi / 2.0 - std::atan2(ty - c.y, tx - c.x);
    if (b < 0.0)
        b += kTwoPi;
    return b;
}

// The craft's hit points, and those at which the second and third smoke
// points of the record start (-1: never).
template <class C, class R>
void SetHitPoints(C& c, const R& p, double hitPoints)
{
    c.hitPoints = hitPoints;
    c.maxHitPoints = c.hitPoints;
    c.secondSmokeThreshold = c.thirdSmokeThreshold = -1;
    if (p.hasSecondSmokePoint == 1)
    {
        if (p.hasThirdSmokePoint == 1)
        {
            c.secondSmokeThreshold = c.maxHitPoints * 2.0 / 3.0;
            c.thirdSmokeThreshold = c.maxHitPoints / 3.0;
        }
        else
            c.secondSmokeThreshold = c.maxHitPoints / 2.0;
    }
}

// The radius that holds the first `usedCircles` collision circles, and
// whether the death explosion stays at the centre (no circle explodes).
template <class C, class R>
void SetCollisionRadius(C& c, const R& p, uint32_t usedCircles)
{
    c.centreDeathExplosion = 1;
    c.collisionRadius = 0;
    const uint32_t circles = std::min(p.collisionCircleCount, usedCircles);
    for (uint32_t i = 0; i < circles; i++)
    {
        const double reach =
            std::hypot(double(p.collisionCircleX[i]), double(p.collisionCircleY[i])) + p.collisionCircleRadius[i];
        c.collisionRadius = std::max(c.collisionRadius, reach);
        if (p.collisionCircleExplodes[i] == 1)
            c.centreDeathExplosion = 0;
    }
    c.collisionRadiusSquared = c.collisionRadius * c.collisionRadius;
}

// The body, shadow and glow radii from the images (the collision radius
// without a body image), and no target yet.
template <class C, class R>
void SetImageRadii(C& c, const R& p, const SpriteImage* normal, const SpriteImage* glow)
{
    c.bodyRadius = normal != nullptr ? HalfDiagonal(normal) : c.collisionRadius;
    c.shadowRadius = c.bodyRadius + c.startAltitude;
    c.glowRadius = c.bodyRadius;
    if (p.hasGlow == 1)
        c.glowRadius = (glow != nullptr ? HalfDiagonal(glow) : c.bodyRadius) +
                       std::hypot(double(p.glowOffsetX), double(p.glowOffsetY));
    c.targetBearing = c.targetX = c.targetY = 0;
}

// A turn rate following the desired one at `acceleration` (at once when
// there is none).
inline double FollowedTurnRate(double turnRate, double desired, double acceleration, double dt)
{
    if (acceleration <= 0.0)
        return desired;
    if (desired > turnRate)
        return std::min(turnRate + dt * acceleration, desired);
    if (desired < turnRate)
        return std::max(turnRate - dt * acceleration, desired);
    return turnRate;
}

// The craft's turn rate follows the desired one at its turn acceleration.
template <class C>
void FollowTurnRate(C& c, double desired, double dt)
{
    c.turnRate = FollowedTurnRate(c.turnRate, desired, c.turnAcceleration, dt);
}

// The bearing turns by the turn rate and stays in [0, 2 pi); a programmed
// turn's target moves with the wrap.
template <class C>
void TurnBearing(C& c, double dt, bool programmed)
{
    c.bearing += dt * c.turnRate;
    if (c.bearing < 0.0)
    {
        c.bearing += kTwoPi;
        if (programmed && c.targetBearing < 0.0)
            c.targetBearing += kTwoPi;
    }
    else if (c.bearing >= kTwoPi)
    {
        c.bearing -= kTwoPi;
        if (programmed && c.targetBearing >= kTwoPi)
            c.targetBearing -= kTwoPi;
    }
}

} // namespace enemy_craft
