// The turning top of an air barrier: its heading, and how it turns in the
// record's six modes (1 north, 2 with the barrier, 3 and 4 turning steadily
// one way, 5 swinging toward random bearings, 6 tracking the target). In
// modes 5 and 6 it gathers angular speed at its acceleration up to its
// turning speed and brakes within the angle it needs to stop.
//
// The barrier places the top's sprite and the turrets mounted on it from the
// heading and its sine and cosine, worked out here once a step.
#pragma once

#include <cstdint>

struct RandomGenerator;

class AirBarrierTopMotion
{
public:
    // The turning speed and acceleration (radians per second, and per second
    // squared) of a newly loaded record; the top starts at rest.
    void SetTurning(double speed, double acceleration);
    // The sine and cosine of the current heading.
    void Face();
    // One step. Frozen, the top keeps its heading (its wanted heading and its
    // angular speed still follow). Mode 6 aims from (fromX, fromY) at
    // (targetX, targetY); mode 5 draws its next bearing from `random`.
    void Update(uint32_t mode, bool frozen, double dt, double barrierHeading, double fromX, double fromY,
                double targetX, double targetY, RandomGenerator& random);

    // A heading brought back once into [0, a full turn) (the barrier's
    // spin wraps so too).
    static double WrapOnce(double angle);

    double heading = 0, headingSin = 0, headingCos = 1;
    double angularVelocity = 0, brakingAngle = 0, targetHeading = 0;
    double turningSpeed = 0, turningAcceleration = 0;
};
