// How a snake boss's head moves: its heading and speed, the turn rate that
// ramps toward a target heading, and the heading modes it switches between
// (straight on, back toward the middle of the field, wandering, chasing the
// player, trailing behind the player). The front point it moves belongs to
// the boss's body; the motion reaches it, the record and the world's
// collision field through the boss it is handed.
//
// Units: speeds in map units per second; headings and turn rates in radians
// (per second), 0 along +y.
#pragma once

#include <cstdint>

class SnakeBoss;
struct SnakeBossPropertiesResource;
struct WorldTables;

class SnakeBossMotion
{
public:
    // A speed drawn from the record's range.
    void ComputeMotionParameters(SnakeBoss& boss);
    // The turning limits from the record through the world's conversions
    // (turn rates scale with the difficulty as speeds do).
    void SetTurning(const SnakeBossPropertiesResource& record, const WorldTables* tables);
    // Points the head along `bearing`.
    void Face(double bearing);
    // Heads for a point drawn in the field's target flight area.
    void BeginCenteringBearingMode(SnakeBoss& boss);
    // The target heading of the current mode, and the field's limits.
    void Steer(SnakeBoss& boss);
    // Turns toward the target heading and moves the front point (not while frozen).
    void Move(SnakeBoss& boss, double dt);
    // Outside the centring mode a new mode is drawn every 5 to 10 seconds.
    void ChooseMode(SnakeBoss& boss, double now);

    double heading = 0, headingSin = 0, headingCos = 1;
    uint32_t headingMode = 0; // SnakeBoss::HeadingMode
    double speed = 0;
    double turnRate = 0, desiredTurnRate = 0;
    double turnRampTime = 0, turnRampAngle = 0;
    double nextHeadingModeTime = 0;
    double wanderTurnRateMin = 0, maxTurnRate = 0, turnAcceleration = 0;
    double targetX = 0, targetY = 0, targetHeading = 0;
};
