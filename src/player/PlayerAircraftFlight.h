// The flight model of the player's aircraft: the pilot's commands (turn,
// afterburner, strafe and the maneuvers), the maneuvers' run, throttle,
// heading, speed and position, and the extra push. The pose it moves (position,
// heading, speed, throttle, bank and pitch, the maneuver flown) is the
// aircraft's, which every part reads; what only the flight model keeps is here.
//
// Units: speeds in map units per second; `turnRate` in radians per second; the
// record's turn and bank rates in degrees.
#pragma once

#include <cstdint>

#include "PlayerAircraftKinds.h"

class PlayerAircraft;

class AircraftFlight : public PlayerAircraftKinds
{
public:
    // The pilot's commands.
    void TurnAircraft(PlayerAircraft& aircraft, double input);
    void ActivateAfterburner(PlayerAircraft& aircraft, double level);
    void SetStrafing(PlayerAircraft& aircraft);
    void StartRollManeuver(PlayerAircraft& aircraft, bool towardNegativeBank);
    void StartLoopManeuver(PlayerAircraft& aircraft);
    void StartAerobrakeManeuver(PlayerAircraft& aircraft);
    void StartSpecialLoopManeuver(PlayerAircraft& aircraft, double targetHeading);
    void InitiateExtraPush(const PlayerAircraft& aircraft, double magnitude, double bearing);
    // Counts a maneuver flown on the aircraft and in the pilots' statistics.
    void CountManeuver(const PlayerAircraft& aircraft, ManeuverCount counted);

    double GetVelocity(const PlayerAircraft& aircraft) const;
    double GetVelocityX(const PlayerAircraft& aircraft) const;
    double GetVelocityY(const PlayerAircraft& aircraft) const;

    // The record's rates and factors (the aircraft's reload runs it).
    void Reload(const PlayerAircraft& aircraft);
    // What a new mode starts afresh.
    void ResetForMode();
    // The commands of one step, consumed.
    void ClearCommands();

    // One flying step: the maneuver and the strafe, then (after the attitude's
    // cosines) throttle, heading and motion, or the hold of a carrier's run.
    void RunManeuver(PlayerAircraft& aircraft, double dt, double now);
    void UpdateThrottle(PlayerAircraft& aircraft, double dt);
    void IntegrateHeading(PlayerAircraft& aircraft, double dt);
    void UpdateVelocityAndPosition(PlayerAircraft& aircraft, double dt);
    void HoldForCarrier(PlayerAircraft& aircraft);
    void ClampPosition(PlayerAircraft& aircraft) const;

    float turnRate = 0;
    float throttleRate = 0, overspeed = 0;
    float aerobrakeFactor = 0, boostFraction = 0;
    float inverseBoostRange = 0, inverseCruiseSpeed = 0;

    // Commands of the step.
    float turnInput = 0;
    uint32_t loopHeld = 0, aerobrakeHeld = 0;
    float afterburnerInput = 0, afterburnerLevel = 0;
    uint32_t strafeRequested = 0;

    // Maneuver state.
    uint32_t maneuverPhase = 0;
    float maneuverTime = 0;
    int32_t tapFirst = 0, tapCount = 0, tapLast = 0;
    float tapTime = 0;
    uint32_t maneuverCounts[kManeuverCounts] = {};

    // Afterburner sound.
    uint32_t afterburnerSoundAvailable = 0;
    double afterburnerSoundTime = 0;

    // Strafe and aerobrake factors.
    float strafeForwardFactor = 0, strafeSideFactor = 0, aerobrakeWobble = 0, aerobrakeTurnFactor = 0;

    // Extra push.
    uint32_t pushActive = 0;
    float pushMagnitude = 0, pushBearing = 0, pushBearingCos = 0, pushBearingSin = 0, pushDecay = 0, pushHeading = 0;

    // Special loop.
    float specialTurnRate = 0, specialEndTime = 0;

private:
    void PlayManeuverSound(const PlayerAircraft& aircraft, uint32_t enabled, uint32_t index) const;
    void BeginManeuver(PlayerAircraft& aircraft, Maneuver started);
    void TurnAndBank(PlayerAircraft& aircraft, double dt, double rateFactor);
    void ClearDoubleTap();
    bool ManeuverAllowed(const PlayerAircraft& aircraft, uint32_t recordFlags) const;
    // The push's share of the speed along the heading.
    double PushAlongHeading(const PlayerAircraft& aircraft) const;
};
