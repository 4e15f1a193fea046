// How a ground boss moves: the hull along one of seven patterns (standing,
// two lines, two circles, a wander and a square) from its start point, and
// the top turning toward its aim by its own rate and acceleration. The boss
// holds one as a member and hands itself to every call; the motion writes
// the boss's position, velocity and headings.
#pragma once

#include <cstdint>

class GroundBoss;

class GroundBossMotion
{
public:
    // The pattern, its rate along the path and its speed from the record;
    // a pattern that cannot move stands at the start point.
    void ComputeMotionParameters(GroundBoss& boss);
    // The hull one step along its pattern.
    void MotionStep(GroundBoss& boss, double dt, double now);
    // The top one step toward its aim.
    void TopStep(GroundBoss& boss, double dt);

    uint32_t motionPattern = 1;
    double phase = 0, phaseRate = 0;
    double pathSize = 0, pathDirection = 0;
    double wanderTurnRate = 0;
    double legEndTime = 0, legTravelTime = 0;
    double turnRate = 0;
    double referenceHeading = 0;
    double topAimAngle = 0;
    double topAngularVelocity = 0;
    double topAccelerationTime = 0, topBrakingAngle = 0;
    double topTurnSpeed = 0, topAcceleration = 0;
};
