// The ground boss's world step: motion along its pattern, the top's turning,
// waking and parking its turrets and tentacles, the arrival shake, the dying
// phase and the trail emitters.
#include <algorithm>
#include <cmath>

#include "Carrier.h"
#include "Collisions.h"
#include "ExplosionManager.h"
#include "GroundBoss.h"
#include "ParticleList.h"
#include "RandomNumber.h"
#include "Trigonometry.h"
#include "WorldTables.h"

using namespace GroundBossLayout;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

// Into [-pi, pi] by whole turns.
double Wrapped(double angle)
{
    while (angle > kPi)
        angle -= kTwoPi;
    while (angle < -kPi)
        angle += kTwoPi;
    return angle;
}

// Back by one turn: a heading a step has carried just out of [0, 2 pi).
double OneTurnBack(double heading)
{
    if (heading >= kTwoPi)
        heading -= kTwoPi;
    else if (heading < 0.0)
        heading += kTwoPi;
    return heading;
}

double Bearing(double fromX, double fromY, double toX, double toY)
{
    return kPi / 2.0 - std::atan2(toY - fromY, toX - fromX);
}

} // namespace

void GroundBoss::ComputeMotionParameters()
{
    const GroundBossPropertiesResource& r = properties;
    const double v = WorldConversions::Of(tables).Velocity(r.speed);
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
        speed = v;
        referenceHeading = 0.0;
        phaseRate = v / (2.0 * pathSize);
        break;
    case 4:
    case 5:
        speed = v;
        referenceHeading = 0.0;
        phaseRate = v / (kPi * pathSize);
        break;
    case 6:
    case 7:
        speed = v;
        phaseRate = v;
        legEndTime = legTravelTime = 0.0;
        break;
    default:
        speed = 0.0;
        phaseRate = 0.0;
        break;
    }
}

void GroundBoss::MotionStep(double dt, double now)
{
    phase += dt * phaseRate;
    if (phase >= 1.0)
        phase -= 1.0;
    const double p = phase, L = pathSize, v = speed;
    const double dx = std::sin(pathDirection), dy = std::cos(pathDirection);
    const double slow = state == kDying ? 1.0 - dyingProgress : 1.0;
    switch (motionPattern)
    {
    case 2:
    case 3:
    {
        hullHeading = motionPattern == 2 ? referenceHeading : referenceHeading + kTwoPi * p - kPi / 2.0;
        double along = 0.0, sense = 1.0;
        if (p < 0.25)
            along = 2.0 * L * p;
        else if (p <= 0.75)
        {
            along = 2.0 * L * (0.5 - p);
            sense = -1.0;
        }
        else
            along = 2.0 * L * (p - 1.0);
        x = startX + along * dx;
        y = startY + along * dy;
        velocityX = sense * v * dx;
        velocityY = sense * v * dy;
        break;
    }
    case 4:
    {
        const double theta = kTwoPi * p;
        hullHeading = referenceHeading + theta + kPi / 2.0;
        x = startX + L / 2.0 * std::sin(theta);
        y = startY + L / 2.0 * std::cos(theta);
        velocityX = v * std::cos(theta);
        velocityY = -v * std::sin(theta);
        break;
    }
    case 5:
    {
        const double theta = kTwoPi * p;
        hullHeading = referenceHeading + kTwoPi * (1.0 - p) + kPi / 2.0;
        x = startX + L / 2.0 * std::sin(theta);
        y = startY - L / 2.0 * std::cos(theta);
        velocityX = v * std::cos(theta);
        velocityY = v * std::sin(theta);
        break;
    }
    case 6:
    {
        if (now > legEndTime && turnRate == 0.0)
        {
            const double phi = random->Unit() * kTwoPi;
            const double px = startX + L / 2.0 * std::sin(phi), py = startY + L / 2.0 * std::cos(phi);
            legTravelTime = std::hypot(px - x, py - y) / v;
            const double turn = Wrapped(Bearing(x, y, px, py) - hullHeading);
            if (turn < 0.0)
            {
                turnRate = -wanderTurnRate;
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
            hullHeading = OneTurnBack(hullHeading + dt * turnRate * slow);
        else
        {
            velocityX = v * std::sin(hullHeading) * slow;
            velocityY = v * std::cos(hullHeading) * slow;
            x += velocityX * dt;
            y += velocityY * dt;
        }
        break;
    }
    case 7:
    {
        if (now > legEndTime)
        {
            const double ca = std::cos(pathDirection), sa = std::sin(pathDirection);
            const double rx = x - startX, ry = y - startY;
            // The frame of the square, rotated so that ly runs along the path direction.
            const double lx = rx * ca - ry * sa, ly = rx * sa + ry * ca;
            const double c = std::cos(hullHeading - pathDirection), s = std::sin(hullHeading - pathDirection);
            const double h = L / 2.0;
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
            double down = smallest({{lx + h, c + 1.0}, {lx - h, c - 1.0}, {h - ly, s + 1.0}, {-h - ly, s - 1.0}});
            double up = smallest({{-h - lx, c - 1.0}, {h - lx, c + 1.0}, {ly - h, s - 1.0}, {h + ly, s + 1.0}});
            const double eighth = L / 8.0;
            if (down > eighth)
                down = eighth + (down - eighth) * random->Unit();
            if (up > eighth)
                up = eighth + (up - eighth) * random->Unit();
            bool increasing;
            if (down >= 4.0 * up || up >= 4.0 * down)
                increasing = !(up < down);
            else
                increasing = (random->Crank() & 0x10000u) != 0;
            // A radius that came out at or below zero (a boss outside its square) turns at the tightest eighth.
            const double radius = std::max(increasing ? up : down, eighth);
            turnRate = (increasing ? 1.0 : -1.0) * v / radius;
            legEndTime = now + (kPi / 4.0 + random->Unit() * 3.0 * kPi / 4.0) / std::fabs(turnRate);
        }
        hullHeading = OneTurnBack(hullHeading + dt * turnRate * slow);
        velocityX = v * std::sin(hullHeading) * slow;
        velocityY = v * std::cos(hullHeading) * slow;
        x += velocityX * dt;
        y += velocityY * dt;
        break;
    }
    default:
        hullHeading = referenceHeading;
        x = startX;
        y = startY;
        velocityX = velocityY = 0.0;
        break;
    }
}

void GroundBoss::TopStep(double dt)
{
    const uint32_t mode = properties.topAimMode;
    switch (mode)
    {
    case 1: topAimAngle = 0.0; break;
    case 2: topAimAngle = hullHeading; break;
    case 3: topAimAngle -= dt * topTurnSpeed; break;
    case 4: topAimAngle += dt * topTurnSpeed; break;
    case 5:
        if ((topAngularVelocity >= 0.0 && topHeading >= topAimAngle - kPi / 16.0) ||
            (topAngularVelocity <= 0.0 && topHeading <= topAimAngle + kPi / 16.0))
            topAimAngle = random->Unit() * kTwoPi;
        break;
    case 6: topAimAngle = Bearing(topX, topY, targetX, targetY); break;
    default: break;
    }
    if (mode == 5 || mode == 6)
    {
        double error = topAimAngle - topHeading;
        if (mode == 6)
        {
            if (error > kPi)
                error -= kTwoPi;
            else if (error < -kPi)
                error += kTwoPi;
        }
        double wanted = 0.0;
        if (error >= topBrakingAngle && topBrakingAngle >= 0.0 && error != 0.0)
            wanted = topTurnSpeed;
        else if (error <= -topBrakingAngle && error != 0.0)
            wanted = -topTurnSpeed;
        else if (topBrakingAngle > 0.0)
            wanted = 1.25 * error * topTurnSpeed / topBrakingAngle;
        const double change = dt * topAcceleration;
        if (topAngularVelocity < wanted)
            topAngularVelocity = std::min(topAngularVelocity + change, wanted);
        else if (topAngularVelocity > wanted)
            topAngularVelocity = std::max(topAngularVelocity - change, wanted);
        topHeading += dt * topAngularVelocity;
    }
    else
        topHeading = topAimAngle;
    if (mode != 5)
        topHeading = OneTurnBack(topHeading);
}

void GroundBoss::TurretStep(double distanceSquared, bool safe)
{
    const GroundBossPropertiesResource& r = properties;
    for (uint32_t i = 0; i < GroundBossMounts::kSlots; i++)
    {
        if (r.turretUsed[i] != 1 || turret[i].destroyed != 0)
            continue;
        if (turretsAwake == 0)
        {
            if (distanceSquared < awarenessSquared && !safe)
            {
                turretsAwake = 1;
                mounts.ActivateTurret(i);
            }
        }
        else if (distanceSquared <= awarenessSquared && !safe)
            mounts.AimTurret(i, targetX, targetY, targetVelocityX, targetVelocityY);
        else
        {
            turretsAwake = 0;
            mounts.ParkTurret(i);
        }
    }
    for (uint32_t i = 0; i < GroundBossMounts::kSlots; i++)
        if (r.turretUsed[i] == 1)
            mounts.StepTurret(i, turret[i].x, turret[i].y, velocityX, velocityY, turret[i].angle, r.turretHeight);
}

void GroundBoss::TentacleStep(double distanceSquared, bool safe)
{
    const GroundBossPropertiesResource& r = properties;
    for (uint32_t i = 0; i < GroundBossMounts::kSlots; i++)
    {
        if (r.tentacleUsed[i] != 1 || tentacle[i].destroyed != 0)
            continue;
        if (!mounts.TentacleActive(i))
        {
            tentacle[i].destroyed = 1; // it died on its own
            continue;
        }
        if (tentaclesAwake == 0)
        {
            if (distanceSquared < awarenessSquared && !safe)
            {
                tentaclesAwake = 1;
                mounts.ActivateTentacle(i);
            }
        }
        else if (distanceSquared <= awarenessSquared && !safe)
            mounts.AimTentacle(i, targetX, targetY, targetVelocityX, targetVelocityY);
        else
        {
            tentaclesAwake = 0;
            mounts.ParkTentacle(i);
        }
        if (tentacleDoesNotShield[i] == 0)
            shielded = 1;
    }
    for (uint32_t i = 0; i < GroundBossMounts::kSlots; i++)
        if (r.tentacleUsed[i] == 1)
            mounts.StepTentacle(i, tentacle[i].x, tentacle[i].y, velocityX, velocityY, tentacle[i].angle,
                                r.topHeight);
}

void GroundBoss::ArrivalStep(double now)
{
    if (arrived != 0)
        return;
    arrivalFactor = 1.0 - 0.25 * (now - arrivalStart);
    if (arrivalFactor >= 0.0)
    {
        shakeX = arrivalFactor * (random->Unit() * 64.0 - 32.0);
        shakeY = arrivalFactor * (random->Unit() * 64.0 - 32.0);
    }
    else
    {
        arrived = 1;
        arrivalFactor = shakeX = shakeY = 0.0;
    }
}

void GroundBoss::DyingStep(double now)
{
    const GroundBossPropertiesResource& r = properties;
    if (now <= dyingEnd)
    {
        dyingProgress = dyingEnd > dyingStart ? (now - dyingStart) / (dyingEnd - dyingStart) : 1.0;
        if (now > nextDyingExplosion)
        {
            nextDyingExplosion = now + 0.1 + 0.2 * random->Unit();
            double px = x, py = y;
            const uint32_t count = std::min(r.circleCount, kCircles);
            if (count > 0)
            {
                const uint32_t k = (static_cast<uint32_t>(random->Unit() * count) & 0xFFFF) % count;
                if (r.circleUsed[k] == 1)
                    Place(x, y, hullSin, hullCos, r.circleX[k], r.circleY[k], &px, &py);
            }
            Explode(r.destructionExplosion.index, px, py);
        }
    }
    else
        Destroy();
}

void GroundBoss::TrailStep(double dt)
{
    const GroundBossPropertiesResource& r = properties;
    for (uint32_t i = 0; i < kTrails; i++)
    {
        if (trailActive[i] == 0)
            continue;
        trailAccumulator[i] += static_cast<float>(dt * r.trailRate[i]);
        if (trailAccumulator[i] >= 1.0f)
        {
            double px = 0, py = 0;
            Place(x, y, hullSin, hullCos, r.trailX[i], r.trailY[i], &px, &py);
            if (particleList != nullptr)
                particleList->StartParticle(r.trailParticleIndex[i], px, py, hullHeading, velocityX, velocityY, -1);
            trailAccumulator[i] -= 1.0f;
        }
    }
}

void GroundBoss::TestPoseStep()
{
    if (hullReady == 1)
        hull.Update();
    if (topReady == 1)
        top.Update();
    x = startX;
    y = startY;
    hullHeading = topHeading = 0.0;
    hullSin = topSin = 0.0;
    hullCos = topCos = 1.0;
    if (collisions != nullptr)
        collisions->AddLargeUnit(x, y, boundingRadius, static_cast<uint16_t>(slotNumber), kCollisionKind);
    PlaceParts(0.0, 0.0);
    for (uint32_t i = 0; i < GroundBossMounts::kSlots; i++)
    {
        if (properties.turretUsed[i] == 1)
            mounts.StopTurret(i);
        if (properties.tentacleUsed[i] == 1)
            mounts.StopTentacle(i);
    }
    turretsAwake = tentaclesAwake = 0;
}

void GroundBoss::Update()
{
    if (!objectActive)
        return;
    alive = state >= kAlive && state <= kDying;
    switch (state)
    {
    case kInactive:
        objectActive = false;
        alive = false;
        return;
    case kDestroyed:
        if (hullWreckReady == 1)
            hullWreck.Update();
        if (topWreckReady == 1)
            topWreck.Update();
        return;
    case kTestPose: TestPoseStep(); return;
    case kAlive:
    case kHit:
    case kDying: break;
    default: return;
    }
    const double dt = FrameTime(), now = Now();
    const bool frozen = EnemiesFrozen(effects);
    // 3. Animation, motion and the top.
    if (!frozen)
    {
        if (hullReady == 1)
            hull.Update();
        if (topReady == 1)
            top.Update();
        for (uint32_t i = 0; i < kDetails; i++)
            if (detailReady[i] == 1)
                detail[i].Update();
        MotionStep(dt, now);
        TopStep(dt);
    }
    // 4 to 6. Headings, registration and the placement of every part.
    topSin = Trigonometry::Sin(topHeading);
    topCos = Trigonometry::Cos(topHeading);
    if (state != kDying && arrived != 0 && collisions != nullptr)
        collisions->AddLargeUnit(x, y, boundingRadius, static_cast<uint16_t>(slotNumber), kCollisionKind);
    hullSin = Trigonometry::Sin(hullHeading);
    hullCos = Trigonometry::Cos(hullHeading);
    PlaceParts(shakeX, shakeY);
    // 7 to 10.
    const double distanceSquared = (targetX - x) * (targetX - x) + (targetY - y) * (targetY - y);
    const bool safe = InCarrierSafeZone();
    if (!frozen)
        TurretStep(distanceSquared, safe);
    shielded = 0;
    TentacleStep(distanceSquared, safe);
    if (!frozen)
    {
        SmokeStep(dt, safe);
        LaunchBayStep(now);
        FlakStep(dt, now, distanceSquared);
        SearchlightStep(now, distanceSquared, safe);
    }
    // 11 to 14.
    ArrivalStep(now);
    if (state == kDying)
        DyingStep(now);
    TrailStep(dt);
    UpdatePilotInteraction();
}
