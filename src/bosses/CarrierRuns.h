// The carrier's takeoff and landing runs: the runway and its capture areas in
// the carrier's frame, the guide light rows and chevrons of the lit
// approaches, the landing capture, and the run that holds the player's
// aircraft on the deck. The carrier holds one as a member and hands itself to
// every call (its position, heading, record, the aircraft pool and the run
// phase it keeps, which the world reads).
#pragma once

#include <cstdint>

class Carrier;
struct ViewTransform;

class CarrierRuns
{
public:
    // Takes the controlled aircraft onto the runway and launches it; false
    // when it cannot be held (not flying, in a maneuver, or without speed).
    bool BeginTakeoffRun(Carrier& carrier);
    // Takes the controlled aircraft from its capture point down onto the
    // runway; false when it cannot be held or has no speed to land with.
    bool BeginLandingRun(Carrier& carrier, bool fromBehind);
    // The pilot steers during a landing approach: the approach is given up.
    void PlayerAttemptingManeuver(Carrier& carrier);
    // Lets the aircraft it holds go (its own controls take over).
    void ReleaseAircraft(Carrier& carrier);
    // The guide light rows along the approach areas, placed on the deck.
    void PlaceLightRows(Carrier& carrier);
    // An aircraft lining up on the runway is taken down onto it.
    void LookForLanding(Carrier& carrier);
    // One step of the run under way.
    void StepRun(Carrier& carrier, double now, double dt);
    // The guide light rows and landing chevrons of the lit approaches.
    void DrawGuideLights(const Carrier& carrier, const ViewTransform& view) const;

    // The runway and its capture areas, in the carrier's frame.
    float runwayCentreX = 0, runwayFrontY = 0, runwayRearY = 0;
    float captureLeftX = 0, captureRightX = 0;
    float frontNearY = 0, frontFarY = 0, rearNearY = 0, rearFarY = 0;
    float captureRadius = 0, captureRadiusSquared = 0;
    uint32_t lightCount = 0;
    float lightSpacing = 0, inverseLightCount = 0;

    uint32_t takeoffDirection = 0, nextTakeoffDirection = 0;

    float captureState = 0;
    float lightPhase = 0;
    uint32_t frontLightsOn = 0, rearLightsOn = 0;
    double chevronPhase = 0;
    // Front row left/right start, front row left/right end, then the rear row's.
    float lightRowX[8] = {}, lightRowY[8] = {};

    // The run: where the aircraft is put and how it turns, and the timing of each phase.
    float runX = 0, runY = 0, runHeading = 0;
    float runSpeed = 0, runThrottle = 0, phaseStartTime = 0;
    float takeoffAcceleration = 0, takeoffAccelerationTime = 0, takeoffRollTime = 0, takeoffThrottleRate = 0;
    float playerLocalX = 0, playerLocalY = 0;
    float approachTime = 0, approachDistance = 0;
    uint32_t abortRun = 0;
    float rollOutDeceleration = 0, touchdownTime = 0, rollOutTime = 0, landingThrottleRate = 0;
    float headingChange = 0, headingChangeRate = 0, approachDirection = 0, speedChangeRate = 0;
    float approachSin = 0, approachCos = 1;

private:
    void DrawApproach(const Carrier& carrier, const ViewTransform& view, uint32_t row) const;
};
