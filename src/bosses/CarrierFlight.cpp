// The carrier's world step: cruising on random headings or escorting towards
// a destination, the return into the map, the collision field and the
// turrets on the deck; the turrets' targets are chosen by its targeting part
// (CarrierTurretTargets.cpp); the guide light rows, the landing capture and the run
// under way are stepped by its runs (CarrierRuns.cpp), the damage points by
// its damage (CarrierDamage.cpp).
#include <algorithm>
#include <cmath>
#include <limits>

#include "BossList.h"
#include "Carrier.h"
#include "CarrierSteering.h"
#include "Collisions.h"
#include "CombatStatistics.h"
#include "EnemyAircraftList.h"
#include "EnemyHelicopterList.h"
#include "EnemyRogueList.h"
#include "HudItems.h"
#include "PlayerAircraft.h"
#include "PlayerAircraftList.h"
#include "RandomNumber.h"
#include "SoundEffects.h"
#include "SpriteImage.h"
#include "VideoTimer.h"

using namespace CarrierSteering;

namespace {

// The margin around the turning zone the carrier may sail into.
constexpr double kClampMargin = 512.0;

double MoveToward(double value, double target, double step)
{
    return value < target ? std::min(value + step, target) : std::max(value - step, target);
}

bool OutsideX(const CollisionZone& zone, double px)
{
    return px < zone.minX || px > zone.maxX;
}

bool OutsideY(const CollisionZone& zone, double py)
{
    return py < zone.minY || py > zone.maxY;
}

} // namespace

double Carrier::RunNow() const
{
    return videoTimer != nullptr ? videoTimer->clock : 0.0;
}

double Carrier::RunStep() const
{
    return videoTimer != nullptr ? videoTimer->FrameDuration() : 0.0;
}

void Carrier::ComputeMotionParameters()
{
    speed = properties.cruiseSpeed;
    velocityX = static_cast<float>(speed * std::sin(heading));
    velocityY = static_cast<float>(speed * std::cos(heading));
}

void Carrier::SetNewBearing(double bearing)
{
    if (runPhase == kLanded)
    {
        const double delta = bearing - heading;
        const double c = std::cos(delta), s = std::sin(delta);
        const double dx = runs.runX - x, dy = runs.runY - y;
        runs.runX = static_cast<float>(x + dx * c + dy * s);
        runs.runY = static_cast<float>(y - dx * s + dy * c);
        if (PlayerAircraft* aircraft = ControlledAircraft(playerAircraftList);
            aircraft != nullptr && aircraft->carrierControlled != 0)
        {
            PutAircraft(*aircraft, runs.runX, runs.runY);
            TurnAircraft(*aircraft, aircraft->heading + delta);
        }
    }
    heading = bearing;
    // The deck's points are worked out from these: they follow the new bearing at once.
    sinHeading = static_cast<float>(std::sin(heading));
    cosHeading = static_cast<float>(std::cos(heading));
}




void Carrier::Update()
{
    if (active == 0)
        return;
    if (state == kInactive)
    {
        active = 0;
        return;
    }
    if (state == kDestroyed)
    {
        // A carrier that sinks under an aircraft lets it fly on.
        if (runPhase != kNoRun)
            runs.ReleaseAircraft(*this);
        runPhase = kNoRun;
        active = 0;
        state = kInactive;
        return;
    }
    Collisions* field = collisions;
    const CarrierPropertiesResource& p = properties;
    if (state == kTestPose)
    {
        if (hullBound == 1)
            hull.Update();
        x = y = heading = 0;
        sinHeading = 0, cosHeading = 1;
        hull.x = x, hull.y = y, hull.angle = heading;
        if (field != nullptr)
            field->AddLargeUnit(x, y, boundingRadius, 0, kCollisionCarrier);
        PlaceDeck();
        for (uint32_t i = 0; i < kTurrets; i++)
            if (p.turretEnabled[i] == 1)
            {
                turretStarted[i] = 0;
                if (turrets[i].active != 0)
                    turrets[i].state = Turret::kInactive;
            }
        return;
    }
    if (state != kAlive && state != kHit)
        return;

    const double now = RunNow(), dt = RunStep();
    // 1. The sprites' animation.
    if (hullBound == 1)
        hull.Update();
    for (uint32_t i = 0; i < kOverlays; i++)
        if (overlayBound[i] == 1)
            overlays[i].Update();

    // 2. Near the field's edge the carrier slows when heading out and turns faster.
    double speedFactor = 1.0, turnFactor = 1.0;
    if (field != nullptr && (OutsideX(field->openZone, x) || OutsideY(field->openZone, y)))
        field->GetEdgeMovementParameters(x, y, heading, &speedFactor, &turnFactor);

    // 3. Steering; a run freezes the heading.
    double delta = 0.0;
    if (runPhase == kNoRun)
        Steer(dt, turnFactor, &delta);
    sinHeading = static_cast<float>(std::sin(heading));
    cosHeading = static_cast<float>(std::cos(heading));

    // 4. The escort speed: full ahead far off, slowing down close to the destination.
    if (escortMode == 1)
    {
        const double dx = escortDestinationX - x, dy = escortDestinationY - y, d2 = dx * dx + dy * dy;
        const double close = 2.0 * boundingRadiusSquared;
        double wanted = close > 0 ? p.escortSpeed * d2 / close : p.escortSpeed;
        if (d2 < close && std::fabs(delta) > kPi / 16)
            wanted = 0;
        wanted = std::min<double>(wanted, p.escortSpeed);
        escortSpeed = static_cast<float>(
            std::clamp<double>(MoveToward(escortSpeed, wanted, p.escortAcceleration * dt), 0.0, p.escortSpeed));
    }

    // 5. The move.
    const double moving = escortMode == 1 ? escortSpeed : speed * speedFactor;
    velocityX = static_cast<float>(moving * sinHeading);
    velocityY = static_cast<float>(moving * cosHeading);
    const double oldX = x, oldY = y;
    x += velocityX * dt;
    y += velocityY * dt;

    // 6. Back into the map when it has sailed out of the return zone.
    if (field != nullptr)
    {
        const bool outX = OutsideX(field->openZone, x), outY = OutsideY(field->openZone, y);
        if (returning == 0 && (outX || outY))
        {
            returning = 1;
            returnX = field->mapMinX + field->mapWidth * (0.25 + 0.5 * random->Unit());
            returnY = field->mapMinY + field->mapHeight * (0.25 + 0.5 * random->Unit());
            targetHeading = static_cast<float>(BearingTo(x, y, returnX, returnY));
        }
        else if (returning == 1)
        {
            if (outX != outY)
                targetHeading = static_cast<float>(BearingTo(x, y, returnX, returnY));
            else if (!outX && !outY)
                returning = 0;
        }
        // 7. Never farther out than the turning zone and its margin.
        x = std::clamp(x, field->edgeZone.minX - kClampMargin, field->edgeZone.maxX + kClampMargin);
        y = std::clamp(y, field->edgeZone.minY - kClampMargin, field->edgeZone.maxY + kClampMargin);
    }
    stepDeltaX = x - oldX;
    stepDeltaY = y - oldY;

    // 8-9. The hull in the collision field, the overlays and the turrets on the deck.
    hull.x = x, hull.y = y, hull.angle = heading;
    if (field != nullptr)
        field->AddLargeUnit(x, y, boundingRadius, 0, kCollisionCarrier);
    PlaceDeck();

    // 10. The turrets' targets.
    for (uint32_t i = 0; i < kTurrets; i++)
    {
        if (p.turretEnabled[i] != 1)
            continue;
        if (turretDestroyed[i] == 0)
            targeting.AimTurret(*this, i, now);
        turrets[i].UpdateProperties(turretWorldX[i], turretWorldY[i], velocityX, velocityY, turretWorldAngle[i],
                                    p.turretHeight[i]);
        turrets[i].Update();
    }

    // 11. The guide light rows along the approach areas, and their pulse.
    runs.PlaceLightRows(*this);
    runs.lightPhase = static_cast<float>(runs.lightPhase + 4 * kPi * dt);
    if (runs.lightPhase >= kTwoPi)
        runs.lightPhase = static_cast<float>(runs.lightPhase - kTwoPi);

    // 12. An aircraft lining up on the runway is taken down onto it.
    if (runPhase == kNoRun && landingEnabled == 1)
        runs.LookForLanding(*this);

    // 13. The chevrons run along the lit approach.
    if (runs.frontLightsOn == 1 || runs.rearLightsOn == 1)
    {
        runs.chevronPhase += 2 * dt;
        if (runs.chevronPhase >= 1)
            runs.chevronPhase -= 1;
    }

    // 14. The run under way.
    if (runPhase != kNoRun)
        runs.StepRun(*this, now, dt);

    // 15-16. The damage points, decals and smoke ride with the deck.
    damage.UpdateDamage(*this, dt);

    // 17. The glow ring's animation.
    if (p.glowEnabled == 1 && glowImage != nullptr && glowImage->frameCount > 0)
        for (uint32_t i = 0; i < std::min(p.glowCount, kGlows); i++)
        {
            glowFrame[i] += dt * glowImage->frameRate;
            if (glowFrame[i] >= glowImage->frameCount)
                glowFrame[i] = 0;
        }
}

void Carrier::Steer(double dt, double turnFactor, double* delta)
{
    const CarrierPropertiesResource& p = properties;
    double target = targetHeading, limit = p.cruiseYawRate, acceleration = p.cruiseYawAcceleration;
    if (escortMode == 1)
    {
        target = BearingTo(x, y, escortDestinationX, escortDestinationY);
        targetHeading = static_cast<float>(target);
        const double dx = escortDestinationX - x, dy = escortDestinationY - y;
        // Close to the destination the turn eases off; a carrier without a
        // size has no "close".
        const double k = boundingRadiusSquared > 0 ? (dx * dx + dy * dy) / boundingRadiusSquared
                                                   : std::numeric_limits<double>::infinity();
        limit = std::min<double>(p.escortYawRate, p.escortYawRate * k);
        acceleration = std::min<double>(p.escortYawAcceleration, p.escortYawAcceleration * k);
    }
    *delta = Wrapped(target - heading);
    const double ramp = cruiseRampAngle;
    double command = 0.0;
    if (*delta >= ramp && *delta != 0.0)
        command = limit;
    else if (*delta <= -ramp && *delta != 0.0)
        command = -limit;
    else if (*delta != 0.0)
    {
        // Inside the ramp the turn rate falls off towards the target heading;
        // escorting, by the escort's own ramp, but never past the limit.
        const double escortRamp = escortRampAngle;
        if (escortMode == 1)
            command = escortRamp > 0 ? std::clamp(limit * *delta / escortRamp, -limit, limit)
                                     : std::copysign(limit, *delta);
        else
            command = limit * *delta / ramp;
    }
    yawRate = static_cast<float>(MoveToward(yawRate, command, acceleration * dt));

    const double before = heading;
    heading += yawRate * dt * turnFactor;
    const double after = heading;
    const double oldTarget = targetHeading;
    if (heading >= kTwoPi)
    {
        heading -= kTwoPi;
        targetHeading = static_cast<float>(targetHeading - kTwoPi);
    }
    else if (heading < 0)
    {
        heading += kTwoPi;
        targetHeading = static_cast<float>(targetHeading + kTwoPi);
    }
    // Reached (or crossed) the heading it was turning to: a new one at random.
    const bool crossed = std::min(before, after) <= oldTarget && oldTarget <= std::max(before, after);
    const bool close = std::fabs(WrappedPositive(targetHeading) - WrappedPositive(heading)) < kPi / 160;
    if (returning == 0 && (crossed || close))
        targetHeading = static_cast<float>(random->Unit() * kTwoPi);
}

void Carrier::PlaceDeck()
{
    const CarrierPropertiesResource& p = properties;
    for (uint32_t i = 0; i < kOverlays; i++)
        if (overlayBound[i] == 1)
        {
            ToWorld(p.overlayX[i], p.overlayY[i], &overlays[i].x, &overlays[i].y);
            overlays[i].angle = p.overlayRotation[i] * kRadiansPerDegree + heading;
        }
    for (uint32_t i = 0; i < kTurrets; i++)
        if (p.turretEnabled[i] == 1)
        {
            double wx = 0, wy = 0;
            ToWorld(p.turretX[i], p.turretY[i], &wx, &wy);
            turretWorldX[i] = static_cast<float>(wx);
            turretWorldY[i] = static_cast<float>(wy);
            turretWorldAngle[i] = static_cast<float>(p.turretAngle[i] * kRadiansPerDegree + heading);
        }
}


