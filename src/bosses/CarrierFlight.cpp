// The carrier's world step: cruising on random headings or escorting towards
// a destination, the return into the map, the collision field, the turrets
// and their targets, the guide light rows, the landing capture, and the
// takeoff and landing runs that carry the player's aircraft along the deck.
//
// A run holds the controlled aircraft (its carrierControlled flag): the
// aircraft's own flight is suspended and the carrier puts it where the run
// has got to, every step, moving it with the deck as the carrier sails.
#include <algorithm>
#include <cmath>
#include <limits>

#include "BossList.h"
#include "Carrier.h"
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

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kRadiansPerDegree = 0.017453292519943295;
// The throttle of an aircraft standing on the deck.
constexpr float kDeckThrottle = 2.0f;
// A target this far away (squared) is no candidate at all.
constexpr double kFarthestTarget = 1e12;
// Seconds a takeoff holds the aircraft before it rolls; seconds a landed
// aircraft stands before it counts as landed.
constexpr double kHoldTime = 1.0;
constexpr double kParkTime = 2.0;
// The margin around the turning zone the carrier may sail into.
constexpr double kClampMargin = 512.0;

double Wrapped(double angle)
{
    if (angle > kPi)
        angle -= kTwoPi;
    else if (angle < -kPi)
        angle += kTwoPi;
    return angle;
}

double WrappedPositive(double angle)
{
    angle = std::fmod(angle, kTwoPi);
    return angle < 0 ? angle + kTwoPi : angle;
}

// The difference of two headings, brought into -pi to pi, taken absolute.
double HeadingGap(double a, double b)
{
    return std::fabs(Wrapped(WrappedPositive(a) - WrappedPositive(b)));
}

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

double BearingTo(double fromX, double fromY, double toX, double toY)
{
    return kPi / 2 - std::atan2(toY - fromY, toX - fromX);
}

PlayerAircraft* ControlledAircraft(const PlayerAircraftList* pool)
{
    return pool != nullptr ? pool->controlledAircraft : nullptr;
}

// A run may hold the aircraft only while it flies straight or strafes.
PlayerAircraft* HoldableAircraft(const PlayerAircraftList* pool)
{
    PlayerAircraft* aircraft = ControlledAircraft(pool);
    if (aircraft == nullptr || aircraft->active == 0 || aircraft->destroyed != 0 ||
        aircraft->mode != PlayerAircraft::Flying ||
        (aircraft->maneuver != PlayerAircraft::kNoManeuver && aircraft->maneuver != PlayerAircraft::kStrafe))
        return nullptr;
    return aircraft;
}

// The aircraft's top throttle: its full afterburner.
float MaximumThrottle(const PlayerAircraft& aircraft)
{
    return 1.0f + aircraft.flight.boostFraction;
}

void PutAircraft(PlayerAircraft& aircraft, double px, double py)
{
    aircraft.x = px;
    aircraft.y = py;
}

void TurnAircraft(PlayerAircraft& aircraft, double heading)
{
    heading = WrappedPositive(heading);
    aircraft.heading = heading;
    aircraft.trackHeading = static_cast<float>(heading);
    aircraft.headingSin = static_cast<float>(std::sin(heading));
    aircraft.headingCos = static_cast<float>(std::cos(heading));
}

// The guide speaks for the carrier only when its slot is free and the
// record gives the speech.
void GuideSpeech(HudItems* hud, HudKessaType type, const CarrierReference& speech)
{
    if (hud == nullptr || !hud->SpeechSlotFree() || speech.enabled != 1 || speech.index == Carrier::kNone)
        return;
    double duration = 0.0;
    hud->StartKessaEntry(type, speech.index, &duration, 1.0);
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
        const double dx = runX - x, dy = runY - y;
        runX = static_cast<float>(x + dx * c + dy * s);
        runY = static_cast<float>(y - dx * s + dy * c);
        if (PlayerAircraft* aircraft = ControlledAircraft(playerAircraftList);
            aircraft != nullptr && aircraft->carrierControlled != 0)
        {
            PutAircraft(*aircraft, runX, runY);
            TurnAircraft(*aircraft, aircraft->heading + delta);
        }
    }
    heading = bearing;
    // The deck's points are worked out from these: they follow the new bearing at once.
    sinHeading = static_cast<float>(std::sin(heading));
    cosHeading = static_cast<float>(std::cos(heading));
}

void Carrier::ReleaseAircraft()
{
    // Whatever became of the aircraft, the carrier lets go of it: a flag
    // left set would keep it from flying once it is in the air again.
    if (PlayerAircraft* aircraft = ControlledAircraft(playerAircraftList); aircraft != nullptr)
        aircraft->carrierControlled = 0;
}

void Carrier::StopTurret(uint32_t slot)
{
    Turret& turret = turrets[slot];
    if (turret.active != 0 && (turret.state == Turret::kActive || turret.state == Turret::kHit))
        turret.Park();
}

void Carrier::DropTarget(uint32_t slot)
{
    turretHasTarget[slot] = 0;
    turretTargetActive[slot] = nullptr;
    turretTargetX[slot] = turretTargetY[slot] = nullptr;
    turretRetargetTime[slot] = 0;
}

bool Carrier::SelectNewTarget(uint32_t slot)
{
    if (slot >= kTurrets)
        return false;
    const EnemyAircraftList* aircraftPool = targetAircraft;
    const EnemyHelicopterList* helicopterPool = targetHelicopters;
    const EnemyRogueList* roguePool = targetRogues;
    const BossList* bossPool = targetBosses;
    const uint32_t enemies = (aircraftPool != nullptr ? aircraftPool->numberObjects : 0) +
                             (helicopterPool != nullptr ? helicopterPool->numberObjects : 0) +
                             (roguePool != nullptr ? roguePool->numberObjects : 0) +
                             (bossPool != nullptr ? bossPool->numberObjects : 0);
    if (enemies == 0 || (escortMode == 1 && (runPhase == kParked || runPhase == kLanded)))
        return false;
    const double tx = turretWorldX[slot], ty = turretWorldY[slot];
    double nearest = kFarthestTarget;
    const uint32_t* active = nullptr;
    const double *targetX = nullptr, *targetY = nullptr;
    // Aircraft and helicopters the game does not let be aimed at are left alone.
    auto consider = [&](auto* unit) {
        if (unit->targetable == 0)
            return;
        const double d2 = (unit->x - tx) * (unit->x - tx) + (unit->y - ty) * (unit->y - ty);
        if (d2 < nearest)
        {
            nearest = d2;
            active = &unit->active;
            targetX = &unit->x;
            targetY = &unit->y;
        }
    };
    if (aircraftPool != nullptr)
        for (auto* unit = aircraftPool->firstObject; unit != nullptr; unit = unit->nextInList)
            consider(unit);
    if (helicopterPool != nullptr)
        for (auto* unit = helicopterPool->firstObject; unit != nullptr; unit = unit->nextInList)
            consider(unit);
    if (active == nullptr || !(nearest < awarenessDistanceSquared))
        return false;
    turretHasTarget[slot] = 1;
    turretTargetActive[slot] = active;
    turretTargetX[slot] = targetX;
    turretTargetY[slot] = targetY;
    turretRetargetTime[slot] = static_cast<float>(RunNow());
    return true;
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
            ReleaseAircraft();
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
            AimTurret(i, now);
        turrets[i].UpdateProperties(turretWorldX[i], turretWorldY[i], velocityX, velocityY, turretWorldAngle[i],
                                    p.turretHeight[i]);
        turrets[i].Update();
    }

    // 11. The guide light rows along the approach areas, and their pulse.
    PlaceLightRows();
    lightPhase = static_cast<float>(lightPhase + 4 * kPi * dt);
    if (lightPhase >= kTwoPi)
        lightPhase = static_cast<float>(lightPhase - kTwoPi);

    // 12. An aircraft lining up on the runway is taken down onto it.
    if (runPhase == kNoRun && landingEnabled == 1)
        LookForLanding();

    // 13. The chevrons run along the lit approach.
    if (frontLightsOn == 1 || rearLightsOn == 1)
    {
        chevronPhase += 2 * dt;
        if (chevronPhase >= 1)
            chevronPhase -= 1;
    }

    // 14. The run under way.
    if (runPhase != kNoRun)
        StepRun(now, dt);

    // 15-16. The damage points, decals and smoke ride with the deck.
    UpdateDamage(dt);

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

void Carrier::AimTurret(uint32_t slot, double now)
{
    if (escortMode == 1 && (runPhase == kParked || runPhase == kLanded))
    {
        // The guns fall silent over an aircraft standing on the deck.
        DropTarget(slot);
        turretRetargetTime[slot] = static_cast<float>(now + 1.0);
        StopTurret(slot);
        return;
    }
    if (turretHasTarget[slot] == 1)
    {
        const uint32_t* alive = turretTargetActive[slot];
        if (alive != nullptr && *alive == 1)
        {
            const double dx = *turretTargetX[slot] - turretWorldX[slot];
            const double dy = *turretTargetY[slot] - turretWorldY[slot];
            if (dx * dx + dy * dy < awarenessDistanceSquared)
            {
                turrets[slot].SetTarget(*turretTargetX[slot], *turretTargetY[slot], 0.0, 0.0);
                return;
            }
        }
        DropTarget(slot);
        StopTurret(slot);
        return;
    }
    StopTurret(slot);
    if (!(now > turretRetargetTime[slot]))
        return;
    if (SelectNewTarget(slot))
        turrets[slot].Activate();
    else
        turretRetargetTime[slot] = static_cast<float>(now + 1.0);
}

void Carrier::PlaceLightRows()
{
    const double length = properties.approachLength;
    const double dirX = sinHeading, dirY = cosHeading;
    // The rear rows start at the rear approach area, which lies as far behind
    // the rear end as the front area lies ahead of the front end.
    const float startY[2] = {frontNearY, rearNearY};
    for (int row = 0; row < 2; row++)
    {
        const double sign = row == 0 ? 1.0 : -1.0;
        const float sideX[2] = {captureLeftX, captureRightX};
        for (int side = 0; side < 2; side++)
        {
            double sx = 0, sy = 0;
            ToWorld(sideX[side], startY[row], &sx, &sy);
            const int start = row * 4 + side, end = row * 4 + 2 + side;
            lightRowX[start] = static_cast<float>(sx);
            lightRowY[start] = static_cast<float>(sy);
            lightRowX[end] = static_cast<float>(sx + sign * length * dirX);
            lightRowY[end] = static_cast<float>(sy + sign * length * dirY);
        }
    }
}

void Carrier::LookForLanding()
{
    const PlayerAircraft* aircraft = ControlledAircraft(playerAircraftList);
    const double px = aircraft != nullptr ? aircraft->x : 0.0, py = aircraft != nullptr ? aircraft->y : 0.0;
    double fx = 0, fy = 0, bx = 0, by = 0;
    ToWorld(runwayCentreX, frontNearY, &fx, &fy);
    ToWorld(runwayCentreX, rearNearY, &bx, &by);
    const double r = captureRadius;
    const bool nearFront = std::fabs(px - fx) <= r && std::fabs(py - fy) <= r;
    const bool nearRear = std::fabs(px - bx) <= r && std::fabs(py - by) <= r;
    if (!nearFront && !nearRear)
    {
        frontLightsOn = rearLightsOn = 0;
        return;
    }
    const double dx = px - x, dy = py - y;
    const double lx = dx * cosHeading - dy * sinHeading, ly = dx * sinHeading + dy * cosHeading;
    playerLocalX = static_cast<float>(lx);
    playerLocalY = static_cast<float>(ly);
    captureState = 0;
    const double tolerance = properties.captureAngle * kRadiansPerDegree;
    const bool across = lx >= captureLeftX && lx <= captureRightX;
    const double aircraftHeading = aircraft != nullptr ? aircraft->heading : 0.0;
    // Ahead of the carrier the front area counts, behind it the rear one
    // (the two squares overlap over the deck, where an aircraft behind the
    // carrier may be as near the front point as the rear one).
    if (nearFront && ly >= 0)
    {
        frontLightsOn = 1, rearLightsOn = 0;
        if (across && ly >= frontNearY && ly <= frontFarY)
        {
            captureState = 1;
            if (HeadingGap(aircraftHeading, heading + kPi) < tolerance)
            {
                captureState = 2;
                BeginLandingRun(false);
            }
        }
        return;
    }
    if (!nearRear || ly > 0)
        return;
    frontLightsOn = 0, rearLightsOn = 1;
    if (across && ly >= rearFarY && ly <= rearNearY)
    {
        captureState = 1;
        if (HeadingGap(aircraftHeading, heading) < tolerance)
        {
            captureState = 2;
            BeginLandingRun(true);
        }
    }
}

bool Carrier::BeginTakeoffRun()
{
    PlayerAircraft* aircraft = HoldableAircraft(playerAircraftList);
    if (aircraft == nullptr)
        return false;
    const double v = aircraft->GetVelocity(), length = properties.runwayLength;
    // Without speed there is no run: its times would be endless.
    if (!(v > 0.0) || !(length > 0.0))
        return false;
    aircraft->carrierControlled = 1;
    runPhase = kTakeoffHeld;
    abortRun = 0;
    takeoffDirection = nextTakeoffDirection;
    sinHeading = static_cast<float>(std::sin(heading));
    cosHeading = static_cast<float>(std::cos(heading));
    double startX = 0, startY = 0;
    if (takeoffDirection == 1)
    {
        runHeading = static_cast<float>(heading);
        ToWorld(properties.runwayX, properties.runwayY - length / 2, &startX, &startY);
    }
    else
    {
        runHeading = static_cast<float>(heading >= kPi ? heading - kPi : heading + kPi);
        ToWorld(properties.runwayX, properties.runwayY + length / 2, &startX, &startY);
    }
    runX = static_cast<float>(startX);
    runY = static_cast<float>(startY);
    PutAircraft(*aircraft, startX, startY);
    TurnAircraft(*aircraft, runHeading);
    aircraft->look.carrierFade = 1.0f;
    runSpeed = static_cast<float>(v);
    phaseStartTime = static_cast<float>(RunNow());
    runThrottle = kDeckThrottle;
    takeoffRollTime = static_cast<float>(length / 2 / v);
    takeoffAcceleration = static_cast<float>(v * v / length);
    takeoffAccelerationTime = static_cast<float>(length / v);
    takeoffThrottleRate = (MaximumThrottle(*aircraft) - kDeckThrottle) / takeoffRollTime;
    aircraft->throttle = kDeckThrottle;
    aircraft->onCarrier = 1;
    GuideSpeech(hud, kHudKessaGoodNews, properties.takeoffSpeech);
    return true;
}

bool Carrier::BeginLandingRun(bool fromBehind)
{
    PlayerAircraft* aircraft = HoldableAircraft(playerAircraftList);
    if (aircraft == nullptr)
        return false;
    const double v = aircraft->GetVelocity();
    const double v0 = static_cast<double>(aircraft->speed) * aircraft->throttle;
    const double length = properties.runwayLength;
    // Without speed the approach and the roll-out would never end.
    if (!(v > 0.0) || !(v + v0 > 0.0) || !(length > 0.0))
        return false;
    aircraft->carrierControlled = 1;
    float endY = 0;
    if (fromBehind)
    {
        takeoffDirection = nextTakeoffDirection = 0;
        runPhase = kApproachFromBehind;
        endY = runwayRearY;
    }
    else
    {
        takeoffDirection = nextTakeoffDirection = 1;
        runPhase = kApproachFromAhead;
        endY = runwayFrontY;
    }
    abortRun = 0;
    // Where the aircraft is on the carrier, whoever started the landing.
    const double dx = aircraft->x - x, dy = aircraft->y - y;
    const double lx = dx * cosHeading - dy * sinHeading, ly = dx * sinHeading + dy * cosHeading;
    playerLocalX = static_cast<float>(lx);
    playerLocalY = static_cast<float>(ly);
    approachDistance = static_cast<float>(std::hypot(properties.runwayX - lx, endY - ly));
    runSpeed = static_cast<float>(v0);
    approachTime = static_cast<float>(2.0 * approachDistance / (v + v0));
    const double landingHeading = fromBehind ? heading : heading + kPi;
    headingChange = static_cast<float>(Wrapped(std::remainder(landingHeading - aircraft->heading, kTwoPi)));
    // An aircraft already at the runway's end turns onto it at once.
    headingChangeRate = approachTime > 0 ? headingChange / approachTime : 0.0f;
    approachDirection = static_cast<float>(BearingTo(lx, ly, properties.runwayX, endY) + heading);
    approachSin = std::sin(approachDirection);
    approachCos = std::cos(approachDirection);
    speedChangeRate = approachTime > 0 ? static_cast<float>((v - v0) / approachTime) : 0.0f;
    rollOutTime = static_cast<float>(length / v);
    touchdownTime = static_cast<float>(length / 2 / v);
    rollOutDeceleration = static_cast<float>(v / rollOutTime);
    // The throttle eases from full down to the deck's over the touchdown.
    runThrottle = MaximumThrottle(*aircraft);
    landingThrottleRate = (kDeckThrottle - runThrottle) / touchdownTime;
    runX = static_cast<float>(aircraft->x);
    runY = static_cast<float>(aircraft->y);
    runHeading = static_cast<float>(approachTime > 0 ? aircraft->heading : landingHeading);
    phaseStartTime = static_cast<float>(RunNow());
    aircraft->onCarrier = 0;
    return true;
}

void Carrier::PlayerAttemptingManeuver()
{
    if (runPhase != kApproachFromBehind && runPhase != kApproachFromAhead)
        return;
    abortRun = 1;
    runPhase = kNoRun;
    ReleaseAircraft();
}

void Carrier::StepRun(double now, double dt)
{
    PlayerAircraft* aircraft = ControlledAircraft(playerAircraftList);
    // The aircraft the run holds is gone (shot down, swapped): the run ends.
    if (aircraft == nullptr || aircraft->mode != PlayerAircraft::Flying || aircraft->carrierControlled == 0)
    {
        runPhase = kNoRun;
        ReleaseAircraft();
        return;
    }
    const double elapsed = now - phaseStartTime;
    const double dirX = sinHeading, dirY = cosHeading;
    const double takeoffSign = takeoffDirection == 1 ? 1.0 : -1.0;
    const double landingSign = runPhase == kTouchdownAgainst || runPhase == kRollOutAgainst ? -1.0 : 1.0;
    auto advance = [&](double distance, double sign) {
        runX = static_cast<float>(runX + distance * sign * dirX + stepDeltaX);
        runY = static_cast<float>(runY + distance * sign * dirY + stepDeltaY);
    };
    auto nextPhase = [&](uint32_t phase) {
        runPhase = phase;
        phaseStartTime = static_cast<float>(now);
    };
    bool turns = true;
    switch (runPhase)
    {
    case kTakeoffHeld:
        advance(0, 0);
        if (now <= phaseStartTime + kHoldTime)
            aircraft->look.carrierFade = static_cast<float>(1.0 - elapsed);
        else
        {
            nextPhase(kTakeoffRoll);
            aircraft->onCarrier = 0;
            aircraft->look.carrierFade = 0;
        }
        break;
    case kTakeoffRoll:
        advance(dt * elapsed * takeoffAcceleration, takeoffSign);
        if (elapsed >= takeoffAccelerationTime)
            nextPhase(kTakeoffFullSpeed);
        break;
    case kTakeoffFullSpeed:
        advance(dt * runSpeed, takeoffSign);
        runThrottle = std::min(runThrottle + static_cast<float>(dt) * takeoffThrottleRate, MaximumThrottle(*aircraft));
        aircraft->throttle = runThrottle;
        if (elapsed >= takeoffRollTime)
        {
            nextPhase(kNoRun);
            PutAircraft(*aircraft, runX, runY);
            TurnAircraft(*aircraft, runHeading);
            aircraft->throttle = MaximumThrottle(*aircraft);
            ReleaseAircraft();
            aircraft->StartInvincibility(0.0, false);
            return;
        }
        break;
    case kApproachFromBehind:
    case kApproachFromAhead:
        if (abortRun == 1)
        {
            runPhase = kNoRun;
            ReleaseAircraft();
            abortRun = 0;
            return;
        }
        runSpeed = static_cast<float>(runSpeed + dt * speedChangeRate);
        runX = static_cast<float>(runX + dt * runSpeed * approachSin + stepDeltaX);
        runY = static_cast<float>(runY + dt * runSpeed * approachCos + stepDeltaY);
        runHeading = static_cast<float>(runHeading + dt * headingChangeRate);
        if (elapsed >= approachTime)
        {
            const bool behind = runPhase == kApproachFromBehind;
            nextPhase(behind ? kTouchdownAlong : kTouchdownAgainst);
            runHeading = static_cast<float>(behind ? heading : WrappedPositive(heading + kPi));
            runSpeed = static_cast<float>(aircraft->GetVelocity());
            GuideSpeech(hud, kHudKessaCarrier, properties.landedSpeech);
        }
        break;
    case kTouchdownAlong:
    case kTouchdownAgainst:
        advance(dt * runSpeed, landingSign);
        runThrottle = static_cast<float>(runThrottle + dt * landingThrottleRate);
        aircraft->throttle = runThrottle;
        if (elapsed >= touchdownTime)
        {
            nextPhase(runPhase == kTouchdownAlong ? kRollOutAlong : kRollOutAgainst);
            aircraft->throttle = kDeckThrottle;
            aircraft->onCarrier = 1;
            if (aircraft->flight.afterburnerSoundAvailable != 0 && now - aircraft->flight.afterburnerSoundTime > 0.5 &&
                aircraft->soundEffects != nullptr)
            {
                aircraft->soundEffects->PlaySound(aircraft->properties.afterburnerSound.index,
                                                  soundEffectsPriorityHigh, nullptr, 0.0, nullptr, false);
                aircraft->flight.afterburnerSoundTime = now;
            }
            if (statistics != nullptr)
                statistics->Count(kCombatCarrierLanding);
        }
        break;
    case kRollOutAlong:
    case kRollOutAgainst:
        // Slowing to a stop, never rolling back.
        runSpeed = std::max(0.0f, static_cast<float>(runSpeed - dt * rollOutDeceleration));
        advance(dt * runSpeed, landingSign);
        if (elapsed >= rollOutTime)
            nextPhase(kParked);
        break;
    case kParked:
        advance(0, 0);
        turns = false;
        if (now > phaseStartTime + kParkTime)
            runPhase = kLanded;
        break;
    default: // landed: riding the deck
        advance(0, 0);
        turns = false;
        break;
    }
    PutAircraft(*aircraft, runX, runY);
    if (turns)
        TurnAircraft(*aircraft, runHeading);
}
