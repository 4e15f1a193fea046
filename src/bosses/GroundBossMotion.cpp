// How a ground boss moves: its hull along one of seven patterns and its top
// turning on its own toward what it aims at.
#include "GroundBossMotion.h"

#include <algorithm>
#include <cmath>

#include "GroundBoss.h"
#include "RandomNumber.h"
#include "WorldTables.h"

using namespace GroundBossLayout;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

// Into [-pi, pi] by whole turns.
double Wrapped(double angle)
{
    // Full turns are taken off in a loop, so an angle several turns out still comes back into
    // range: 5 pi becomes 3 pi, then pi.
    while (angle > kPi)
        angle -= kTwoPi;
    while (angle < -kPi)
        angle += kTwoPi;
    return angle;
}

// Back by one turn: a heading a step has carried just out of [0, 2 pi).
double OneTurnBack(double heading)
{
    // A single correction is enough only while one step turns by less than a full turn.
    if (heading >= kTwoPi)
        heading -= kTwoPi;
    else if (heading < 0.0)
        heading += kTwoPi;
    return heading;
}

// Headings here run from the +y axis toward +x, so x goes with the sine and y with the cosine. A
// target straight along +x gives atan2 = 0 and a bearing of pi / 2. The result lies between -pi /
// 2 and 3 pi / 2.
double Bearing(double fromX, double fromY, double toX, double toY)
{
    return kPi / 2.0 - std::atan2(toY - fromY, toX - fromX);
}

} // namespace

// Reads wanderTurnRate but does not set it, so that rate must be in place before the call. The
// later divisions by speed, path size and wander rate in MotionStep rely on the fallback to
// pattern 1 made here.
void GroundBossMotion::ComputeMotionParameters(GroundBoss& boss)
{
    const GroundBossPropertiesResource& r = boss.properties;
    const double v = WorldConversions::Of(boss.tables).Velocity(r.speed);
    pathSize = r.patternSize;
    motionPattern = r.movementPattern;
    // A path without size (or a wander that cannot turn) has no finite
    // motion: such a boss stands at its start point.
    const bool noPath = !(pathSize > 0.0) || (motionPattern == 6 && !(wanderTurnRate > 0.0)) || !(v > 0.0);
    if (motionPattern < 1 || motionPattern > kLastMovementPattern || (motionPattern != 1 && noPath))
        motionPattern = 1;
    switch (motionPattern)
    {
    case 2:
    case 3:
        boss.speed = v;
        referenceHeading = 0.0;
        // One cycle runs out half the length, back across the whole and home again, 2 L in all.
        // With a size of 200 and a speed of 100 the rate is 0.25, a cycle of four seconds.
        phaseRate = v / (2.0 * pathSize);
        break;
    case 4:
    case 5:
        boss.speed = v;
        referenceHeading = 0.0;
        // The size is the circle's diameter, so one cycle covers pi times the size.
        phaseRate = v / (kPi * pathSize);
        break;
    case 6:
    case 7:
        boss.speed = v;
        phaseRate = v;
        // With zero end times, the first step whose clock is above zero chooses a new leg,
        // provided no turn is under way in the wander.
        legEndTime = legTravelTime = 0.0;
        break;
    default:
        boss.speed = 0.0;
        phaseRate = 0.0;
        break;
    }
}

// Patterns 2 to 5 compute the position afresh from the phase, while 6 and 7 add to the boss's
// present position and heading, so those must carry over from step to step.
void GroundBossMotion::MotionStep(GroundBoss& boss, double dt, double now)
{
    phase += dt * phaseRate;
    if (phase >= 1.0)
        phase -= 1.0;
    const double p = phase, L = pathSize, v = boss.speed;
    const double dx = std::sin(pathDirection), dy = std::cos(pathDirection);
    // Dying slows only patterns 6 and 7: at a progress of 0.25 they move and turn at 0.75 of their
    // rate.
    const double slow = boss.state == GroundBoss::kDying ? 1.0 - boss.destruction.dyingProgress : 1.0;
    switch (motionPattern)
    {
    case 2:
    case 3:
    {
        // Pattern 2 keeps one heading along the line; pattern 3 spins the hull one full turn per
        // cycle.
        boss.hullHeading = motionPattern == 2 ? referenceHeading : referenceHeading + kTwoPi * p - kPi / 2.0;
        double along = 0.0, sense = 1.0;
        // The three pieces join without a jump: at p = 0.25 the first two both give L / 2, and at
        // 0.75 the last two both give -L / 2.
        if (p < 0.25)
            along = 2.0 * L * p;
        else if (p <= 0.75)
        {
            along = 2.0 * L * (0.5 - p);
            sense = -1.0;
        }
        else
            along = 2.0 * L * (p - 1.0);
        boss.x = boss.startX + along * dx;
        boss.y = boss.startY + along * dy;
        boss.velocityX = sense * v * dx;
        boss.velocityY = sense * v * dy;
        break;
    }
    case 4:
    {
        const double theta = kTwoPi * p;
        // The quarter turn points the hull along the velocity below, since sin(theta + pi / 2) is
        // cos(theta).
        boss.hullHeading = referenceHeading + theta + kPi / 2.0;
        boss.x = boss.startX + L / 2.0 * std::sin(theta);
        boss.y = boss.startY + L / 2.0 * std::cos(theta);
        boss.velocityX = v * std::cos(theta);
        boss.velocityY = -v * std::sin(theta);
        break;
    }
    case 5:
    {
        const double theta = kTwoPi * p;
        // This circle runs the other way round, starting from the -y side, so the heading falls as
        // the phase grows.
        boss.hullHeading = referenceHeading + kTwoPi * (1.0 - p) + kPi / 2.0;
        boss.x = boss.startX + L / 2.0 * std::sin(theta);
        boss.y = boss.startY - L / 2.0 * std::cos(theta);
        boss.velocityX = v * std::cos(theta);
        boss.velocityY = v * std::sin(theta);
        break;
    }
    case 6:
    {
        // A nonzero turnRate marks the turning half of a leg. The hull first turns on the spot
        // toward a random point on the circle, then drives straight for the travel time worked out
        // here.
        if (now > legEndTime && turnRate == 0.0)
        {
            const double phi = boss.random->Unit() * kTwoPi;
            const double px = boss.startX + L / 2.0 * std::sin(phi), py = boss.startY + L / 2.0 * std::cos(phi);
            legTravelTime = std::hypot(px - boss.x, py - boss.y) / v;
            const double turn = Wrapped(Bearing(boss.x, boss.y, px, py) - boss.hullHeading);
            if (turn < 0.0)
            {
                turnRate = -wanderTurnRate;
                // The turn is negative here, so subtracting it puts the end in the future: -pi / 2
                // at a rate of pi / 4 ends two seconds from now.
                legEndTime = now - turn / wanderTurnRate;
            }
            else
            {
                turnRate = wanderTurnRate;
                legEndTime = now + turn / wanderTurnRate;
            }
        }
        else if (now > legEndTime && turnRate != 0.0)
        {
            turnRate = 0.0;
            legEndTime = now + legTravelTime;
        }
        if (turnRate != 0.0)
            boss.hullHeading = OneTurnBack(boss.hullHeading + dt * turnRate * slow);
        else
        {
            boss.velocityX = v * std::sin(boss.hullHeading) * slow;
            boss.velocityY = v * std::cos(boss.hullHeading) * slow;
            boss.x += boss.velocityX * dt;
            boss.y += boss.velocityY * dt;
        }
        break;
    }
    case 7:
    {
        // Each leg is an arc. The radius is chosen so that the full circle it belongs to would
        // stay inside the square.
        if (now > legEndTime)
        {
            const double ca = std::cos(pathDirection), sa = std::sin(pathDirection);
            const double rx = boss.x - boss.startX, ry = boss.y - boss.startY;
            // The frame of the square, rotated so that ly runs along the path direction.
            const double lx = rx * ca - ry * sa, ly = rx * sa + ry * ca;
            const double c = std::cos(boss.hullHeading - pathDirection), s = std::sin(boss.hullHeading - pathDirection);
            const double h = L / 2.0;
            // A zero denominator means that side sets no limit on the radius, so its term is
            // skipped.
            auto smallest = [](std::initializer_list<std::pair<double, double>> terms) {
                double best = 1e12;
                bool any = false;
                for (const auto& [numerator, denominator] : terms)
                    if (denominator != 0.0)
                    {
                        const double value = numerator / denominator;
                        best = any ? std::min(best, value) : value;
                        any = true;
                    }
                return best;
            };
            // The largest radius for a falling heading (down) and a rising one (up), one term per
            // side of the square. At the centre, heading along the path, both come to h / 2: 20
            // for a size of 80.
            double down = smallest({{lx + h, c + 1.0}, {lx - h, c - 1.0}, {h - ly, s + 1.0}, {-h - ly, s - 1.0}});
            double up = smallest({{-h - lx, c - 1.0}, {h - lx, c + 1.0}, {ly - h, s - 1.0}, {h + ly, s + 1.0}});
            const double eighth = L / 8.0;
            if (down > eighth)
                down = eighth + (down - eighth) * boss.random->Unit();
            if (up > eighth)
                up = eighth + (up - eighth) * boss.random->Unit();
            bool increasing;
            // When one side has at least four times the room of the other, the boss turns that
            // way; otherwise a random bit decides.
            if (down >= 4.0 * up || up >= 4.0 * down)
                increasing = !(up < down);
            else
                increasing = (boss.random->Crank() & 0x10000u) != 0;
            // A radius that came out at or below zero (a boss outside its square) turns at the tightest eighth.
            const double radius = std::max(increasing ? up : down, eighth);
            turnRate = (increasing ? 1.0 : -1.0) * v / radius;
            // The arc covers between an eighth of a turn and half a turn, whatever its radius.
            legEndTime = now + (kPi / 4.0 + boss.random->Unit() * 3.0 * kPi / 4.0) / std::fabs(turnRate);
        }
        // Turn and speed are slowed by the same factor, so a dying boss keeps its radius.
        boss.hullHeading = OneTurnBack(boss.hullHeading + dt * turnRate * slow);
        boss.velocityX = v * std::sin(boss.hullHeading) * slow;
        boss.velocityY = v * std::cos(boss.hullHeading) * slow;
        boss.x += boss.velocityX * dt;
        boss.y += boss.velocityY * dt;
        break;
    }
    default:
        boss.hullHeading = referenceHeading;
        boss.x = boss.startX;
        boss.y = boss.startY;
        boss.velocityX = boss.velocityY = 0.0;
        break;
    }
}

// Mode 2 copies the hull's heading, so MotionStep has to run first for the top to follow the
// current step.
void GroundBossMotion::TopStep(GroundBoss& boss, double dt)
{
    const uint32_t mode = boss.properties.topAimMode;
    switch (mode)
    {
    case 1: topAimAngle = 0.0; break;
    case 2: topAimAngle = boss.hullHeading; break;
    case 3: topAimAngle -= dt * topTurnSpeed; break;
    case 4: topAimAngle += dt * topTurnSpeed; break;
    case 5:
        // A new aim is drawn once the top is within pi / 16 of the old one or past it in its
        // turning direction. At zero velocity one of the two tests holds for any heading, so a
        // resting top gets a new aim at once.
        if ((topAngularVelocity >= 0.0 && boss.topHeading >= topAimAngle - kPi / 16.0) ||
            (topAngularVelocity <= 0.0 && boss.topHeading <= topAimAngle + kPi / 16.0))
            topAimAngle = boss.random->Unit() * kTwoPi;
        break;
    case 6: topAimAngle = Bearing(boss.topX, boss.topY, boss.targetX, boss.targetY); break;
    default: break;
    }
    if (mode == 5 || mode == 6)
    {
        double error = topAimAngle - boss.topHeading;
        if (mode == 6)
        {
            // Takes the short way round: an aim of 0.1 seen from a heading of 6.2 gives -6.1,
            // which becomes about 0.18.
            if (error > kPi)
                error -= kTwoPi;
            else if (error < -kPi)
                error += kTwoPi;
        }
        // Full speed outside the braking angle, then proportional to the error: at half the
        // braking angle the wanted speed is 0.625 of full. A braking angle of zero never reaches
        // the division.
        double wanted = 0.0;
        if (error >= topBrakingAngle && topBrakingAngle >= 0.0 && error != 0.0)
            wanted = topTurnSpeed;
        else if (error <= -topBrakingAngle && error != 0.0)
            wanted = -topTurnSpeed;
        else if (topBrakingAngle > 0.0)
            wanted = 1.25 * error * topTurnSpeed / topBrakingAngle;
        // The velocity changes by at most this much per step and is clamped at the wanted value,
        // so it cannot swing past it.
        const double change = dt * topAcceleration;
        if (topAngularVelocity < wanted)
            topAngularVelocity = std::min(topAngularVelocity + change, wanted);
        else if (topAngularVelocity > wanted)
            topAngularVelocity = std::max(topAngularVelocity - change, wanted);
        boss.topHeading += dt * topAngularVelocity;
    }
    else
        boss.topHeading = topAimAngle;
    // Mode 5 compares heading and aim as plain numbers, so wrapping the heading would upset its
    // arrival test.
    if (mode != 5)
        boss.topHeading = OneTurnBack(boss.topHeading);
}
