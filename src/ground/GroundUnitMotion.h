// A ground unit's path and top motion: the constants a path needs (worked
// out at start and whenever the editor changes a path) and the steps that
// move a live unit along its path (back and forth, circles, roaming to points
// or on arcs, a rounded rectangle) and turn its top toward the player. The
// unit holds one as a member and hands itself to every call; the motion
// writes the unit's position, velocity and headings.
#pragma once

#include <cstdint>

class GroundUnit;

class GroundUnitMotion
{
public:
    // The motion constants of the path type, the path values and the record.
    void ComputeMotionParameters(GroundUnit& unit);
    void MotionStep(GroundUnit& unit);
    void TopStep(GroundUnit& unit);

    uint32_t pathType = 1;
    double phase = 0, phaseRate = 0;
    double roamingTurningSpeed = 0;
    double timer = 0, travelTime = 0, turnRate = 0;
    double cornerRadius = 0;
    double cornerA[4] = {}, cornerB[4] = {}; // across and along of the four corner centres
    double arcAngularSpeed = 0, acrossTime = 0, alongTime = 0, arcTime = 0;
    uint32_t segment = 0;
    double segmentStart = 0;
    double pathSpeed = 0;
    // A path whose sizes or speed leave nothing to follow: the unit stays at its origin.
    int32_t stationary = 0;
    double lastUpdateTime = 0;
    double topTarget = 0, topAngularVelocity = 0;
    double topTurningSpeed = 0, topTurningAcceleration = 0, topBrakingAngle = 0;

private:
    void RoamToPoints(GroundUnit& unit, double now, double dt);
    void RoamOnArcs(GroundUnit& unit, double now, double dt);
    void RoundedRectangle(GroundUnit& unit, double now, double dt);
    void PathPoint(const GroundUnit& unit, double a, double b, double* mapX, double* mapY) const;
};
