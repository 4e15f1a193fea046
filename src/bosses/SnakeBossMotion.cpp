// A snake boss's world step: laying the body out, steering the head, dragging
// the body, the collision field, smoke, launch bays, arrival, dying and trails.
#include "SnakeBoss.h"

#include <algorithm>
#include <cmath>

#include "Carrier.h"
#include "Collisions.h"
#include "EnemyAircraftList.h"
#include "ExplosionManager.h"
#include "HudItems.h"
#include "ParticleList.h"
#include "PlayerAircraftList.h"
#include "RandomNumber.h"
#include "SpriteImage.h"
#include "VideoTimer.h"

using namespace SnakeBossLayout;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kRadiansPerDegree = kPi / 180.0;

double Radians(double degrees)
{
    return degrees * kRadiansPerDegree;
}

double WrapPi(double angle)
{
    if (angle > kPi)
        angle -= kTwoPi;
    else if (angle < -kPi)
        angle += kTwoPi;
    return angle;
}

// The bearing of (tx, ty) seen from (fx, fy).
double BearingToward(double fx, double fy, double tx, double ty)
{
    return kPi / 2.0 - std::atan2(ty - fy, tx - fx);
}

// The overshoot of a circle beyond a zone.
double Overshoot(const CollisionZone& zone, double cx, double cy, double radius)
{
    return std::max({0.0, zone.minX - (cx - radius), (cx + radius) - zone.maxX, zone.minY - (cy - radius),
                     (cy + radius) - zone.maxY});
}

bool Inside(const CollisionZone& zone, double x, double y)
{
    return x >= zone.minX && x <= zone.maxX && y >= zone.minY && y <= zone.maxY;
}

// Moves a rear joint along the line to the joint in front until it lies one
// link behind it; the new bearing of the part.
double Follow(double frontX, double frontY, double link, double* rearX, double* rearY)
{
    const double dx = frontX - *rearX, dy = frontY - *rearY;
    const double bearing = BearingToward(*rearX, *rearY, frontX, frontY);
    const double distance = std::sqrt(dx * dx + dy * dy);
    const double move = distance - link;
    *rearX += move * std::sin(bearing);
    *rearY += move * std::cos(bearing);
    return bearing;
}

// Holds a part's bearing within `limit` of the part in front, the rear joint
// placed again one link behind the joint in front when it was held.
void Bend(double frontBearing, double limit, double jointX, double jointY, double link, double* bearing,
          double* rearX, double* rearY)
{
    const double b = WrapPi(*bearing - frontBearing);
    if (b > limit)
        *bearing = frontBearing + limit;
    else if (b < -limit)
        *bearing = frontBearing - limit;
    else
        return;
    *rearX = jointX - link * std::sin(*bearing);
    *rearY = jointY - link * std::cos(*bearing);
}

} // namespace

void SnakeBoss::BeginCenteringBearingMode()
{
    headingMode = kCentring;
    if (collisions != nullptr)
    {
        const CollisionZone& zone = collisions->targetFlightBoundary;
        targetX = Uniform(zone.minX, zone.maxX);
        targetY = Uniform(zone.minY, zone.maxY);
    }
    targetHeading = BearingToward(frontX, frontY, targetX, targetY);
}

void SnakeBoss::Steer(double now)
{
    (void)now;
    const double degrees = kPi / 180.0;
    switch (headingMode)
    {
    case kCentring:
        if (collisions != nullptr && Inside(collisions->openZone, frontX, frontY))
            headingMode = kStraight;
        else
            targetHeading = BearingToward(frontX, frontY, targetX, targetY);
        break;
    case kWander:
        if (heading == targetHeading)
        {
            heading = std::fmod(heading, kTwoPi);
            if (heading < 0)
                heading += kTwoPi;
            const double sign = random->Unit() < 0.5 ? 1.0 : -1.0;
            const double a = sign * Uniform(properties.wanderAngleMin, properties.wanderAngleMax) * degrees;
            targetHeading = heading + a;
            turnRate = Uniform(wanderTurnRateMin, maxTurnRate);
            const double radius = turnRate != 0.0 ? 1.0 / turnRate : 1024.0;
            if (collisions != nullptr)
            {
                const double rightX = std::cos(heading), rightY = -std::sin(heading);
                const double side = a > 0 ? 1.0 : -1.0;
                const double cx = frontX + side * radius * rightX, cy = frontY + side * radius * rightY;
                const double overshoot = Overshoot(collisions->edgeZone, cx, cy, radius);
                if (overshoot > 0)
                {
                    const double mx = frontX - side * radius * rightX, my = frontY - side * radius * rightY;
                    turnRate = maxTurnRate;
                    if (Overshoot(collisions->edgeZone, mx, my, radius) < overshoot)
                        targetHeading = heading - a;
                }
            }
        }
        break;
    case kChase:
    case kTrail:
    {
        const PlayerAircraft* player = playerAircraftList != nullptr ? playerAircraftList->controlledAircraft : nullptr;
        targetX = player != nullptr ? player->x : 0.0;
        targetY = player != nullptr ? player->y : 0.0;
        if (headingMode == kTrail && player != nullptr)
        {
            targetX -= 256.0 * Trigonometry::Sin(player->heading);
            targetY -= 256.0 * Trigonometry::Cos(player->heading);
        }
        targetHeading = BearingToward(frontX, frontY, targetX, targetY);
        break;
    }
    default: break;
    }
    // The field's limits.
    if (collisions == nullptr)
        return;
    const double minX = collisions->mapMinX - headExtent, maxX = collisions->mapMaxX + headExtent;
    const double minY = collisions->mapMinY - headExtent, maxY = collisions->mapMaxY + headExtent;
    if (frontX < minX || frontX > maxX || frontY < minY || frontY > maxY)
    {
        const CollisionZone& zone = collisions->targetFlightBoundary;
        targetX = Uniform(zone.minX, zone.maxX);
        targetY = Uniform(zone.minY, zone.maxY);
        headingMode = kCentring;
        targetHeading = BearingToward(std::clamp(frontX, minX, maxX), std::clamp(frontY, minY, maxY), targetX, targetY);
    }
    else if (headingMode != kCentring && !Inside(collisions->edgeZone, frontX, frontY))
        BeginCenteringBearingMode();
}

void SnakeBoss::Move(double dt)
{
    // Turn demand, ramped down near the target heading.
    const double d = WrapPi(targetHeading - heading);
    if (d >= turnRampAngle && d != 0.0)
        desiredTurnRate = maxTurnRate;
    else if (d <= -turnRampAngle && d != 0.0)
        desiredTurnRate = -maxTurnRate;
    else if (d == 0.0)
        desiredTurnRate = 0;
    else
        desiredTurnRate = d * maxTurnRate / turnRampAngle;
    if (turnRate < desiredTurnRate)
        turnRate = std::min(turnRate + turnAcceleration * dt, desiredTurnRate);
    else if (turnRate > desiredTurnRate)
        turnRate = std::max(turnRate - turnAcceleration * dt, desiredTurnRate);
    double speedFactor = 1.0, turnFactor = 1.0;
    if (headingMode == kCentring && collisions != nullptr)
        collisions->GetEdgeMovementParameters(frontX, frontY, heading, &speedFactor, &turnFactor);
    if (!EnemiesFrozen(effects))
    {
        double turn = dt * turnRate, step = dt * speed;
        if (headingMode == kCentring)
        {
            turn *= turnFactor;
            step *= speedFactor;
        }
        else if (state == kDying)
        {
            turn *= 1.0 - dyingProgress;
            step *= 1.0 - dyingProgress;
        }
        heading += turn;
        if (heading >= kTwoPi)
        {
            heading -= kTwoPi;
            targetHeading -= kTwoPi;
        }
        else if (heading < 0)
        {
            heading += kTwoPi;
            targetHeading += kTwoPi;
        }
        frontX += step * std::sin(heading);
        frontY += step * std::cos(heading);
    }
    headingSin = std::sin(heading);
    headingCos = std::cos(heading);
}

void SnakeBoss::FollowHead()
{
    const SnakeBossPropertiesResource& r = properties;
    headBearing = Follow(frontX, frontY, headLinkLength, &headRearX, &headRearY);
    headCentreX = headRearX + headRearToCentre * std::sin(headBearing);
    headCentreY = headRearY + headRearToCentre * std::cos(headBearing);
    const uint32_t unitCount = std::min(r.unitCount, kMaxUnits);
    double jointX = headRearX, jointY = headRearY, frontBearing = headBearing;
    for (uint32_t k = 0; k < unitCount; k++)
    {
        SnakeBossUnit& unit = units[k];
        unit.bearing = Follow(jointX, jointY, unit.linkLength, &unit.rearX, &unit.rearY);
        if (r.bendLimited == 1)
            Bend(frontBearing, unit.bendLimit, jointX, jointY, unit.linkLength, &unit.bearing, &unit.rearX,
                 &unit.rearY);
        unit.centreX = unit.rearX + unitRearToCentre * std::sin(unit.bearing);
        unit.centreY = unit.rearY + unitRearToCentre * std::cos(unit.bearing);
        jointX = unit.rearX;
        jointY = unit.rearY;
        frontBearing = unit.bearing;
    }
    // The tail is always held within a bend limit.
    tailBearing = Follow(jointX, jointY, tailLinkLength, &tailRearX, &tailRearY);
    const double limit = unitCount > 0 ? units[unitCount - 1].bendLimit : r.bendLimitFirst * kPi / 180.0;
    Bend(frontBearing, limit, jointX, jointY, tailLinkLength, &tailBearing, &tailRearX, &tailRearY);
    tailCentreX = tailRearX + tailRearToCentre * std::sin(tailBearing);
    tailCentreY = tailRearY + tailRearToCentre * std::cos(tailBearing);
    PlaceEndSprites();
}

void SnakeBoss::ComputeBounds()
{
    boundsMinX = boundsMaxX = frontX;
    boundsMinY = boundsMaxY = frontY;
    auto widen = [&](double x, double y, double extent) {
        boundsMinX = std::min(boundsMinX, x - extent);
        boundsMaxX = std::max(boundsMaxX, x + extent);
        boundsMinY = std::min(boundsMinY, y - extent);
        boundsMaxY = std::max(boundsMaxY, y + extent);
    };
    widen(headCentreX, headCentreY, headExtent);
    const uint32_t unitCount = std::min(properties.unitCount, kMaxUnits);
    for (uint32_t k = 0; k < unitCount; k++)
        widen(units[k].centreX, units[k].centreY, unitExtent);
    widen(tailCentreX, tailCentreY, tailExtent);
    boundingCentreX = (boundsMinX + boundsMaxX) / 2;
    boundingCentreY = (boundsMinY + boundsMaxY) / 2;
    boundingRadius = std::max(boundsMaxX - boundsMinX, boundsMaxY - boundsMinY) / 2 + headExtent + tailExtent + unitExtent;
    boundingRadiusSquared = boundingRadius * boundingRadius;
}

void SnakeBoss::EmitSmoke(double dt)
{
    if (!(hitPoints < maxHitPoints) || smokeCount == 0 || OverCarrier(boundingCentreX, boundingCentreY))
        return;
    smokeAccumulator += dt * smokeRate;
    if (smokeAccumulator < 1.0)
        return;
    smokeAccumulator -= 1.0;
    if (particleList == nullptr)
        return;
    auto puff = [&](uint32_t particle, double centreX, double centreY, double bearing, double x, double y) {
        double wx, wy;
        ToWorld(centreX, centreY, bearing, x, y, &wx, &wy);
        particleList->StartParticle(particle, wx, wy, bearing, speed * std::sin(bearing), speed * std::cos(bearing));
    };
    if (headSmoking != 0)
        puff(headSmokeParticle, headCentreX, headCentreY, headBearing, headSmokeX, headSmokeY);
    const uint32_t unitCount = std::min(properties.unitCount, kMaxUnits);
    for (uint32_t k = 0; k < unitCount; k++)
        if (units[k].smoking != 0)
            puff(units[k].smokeParticle, units[k].centreX, units[k].centreY, units[k].bearing, units[k].smokeX,
                 units[k].smokeY);
    if (tailSmoking != 0)
        puff(tailSmokeParticle, tailCentreX, tailCentreY, tailBearing, tailSmokeX, tailSmokeY);
}

void SnakeBoss::RunLaunchBays(double now)
{
    const SnakeBossPropertiesResource& r = properties;
    if (r.launchBaysEnabled != 1)
        return;
    for (uint32_t i = 0; i < kSlots; i++)
    {
        if (r.launchBayUsed[i] != 1)
            continue;
        const bool room = enemyAircraftList != nullptr && enemyAircraftList->initialized != 0 &&
                          enemyAircraftList->numberObjects < enemyAircraftList->activeLimit;
        bool restart = !room;
        if (room)
        {
            ToWorld(frontX, frontY, heading, r.launchBayX[i], r.launchBayY[i], &bayX[i], &bayY[i]);
            bayBearing[i] = heading + r.launchBayAngle[i] * kPi / 180.0;
            if (now < launchTime[i])
            {
                if (now > warningStart[i] && warningDuration > 0)
                    bayAlpha[i] = static_cast<float>(1.0 - (now - warningStart[i]) / warningDuration);
                continue;
            }
            bayAlpha[i] = 1.0f;
            const CarrierLaunch launch = CarrierLaunchValues(carrier);
            enemyAircraftList->StartEnemyAircraft(r.launchBayAircraftIndex[i], bayX[i], bayY[i], bayBearing[i], 32.0,
                                                  launch.present, launch.x, launch.y, launch.heading, launch.halfSize,
                                                  launch.minX, launch.maxX, launch.minY, launch.maxY, false, nullptr);
            restart = true;
        }
        if (restart)
        {
            warningStart[i] = now + r.launchInterval;
            launchTime[i] = warningStart[i] + warningDuration;
        }
    }
}

void SnakeBoss::RunArrival(double now)
{
    if (arrived != 0)
        return;
    fadeFactor = static_cast<float>(1.0 - 0.25 * (now - arrivalStartTime));
    if (fadeFactor >= 0)
    {
        shakeX = static_cast<float>(fadeFactor * (Uniform(0, 64) - 32));
        shakeY = static_cast<float>(fadeFactor * (Uniform(0, 64) - 32));
    }
    else
    {
        shakeX = shakeY = fadeFactor = 0;
        arrived = 1;
    }
}

void SnakeBoss::RunDying(double now)
{
    if (state != kDying)
        return;
    if (now <= dyingEnd)
    {
        // A dying sequence of no length is over at once.
        const double duration = properties.dyingDuration;
        dyingProgress = duration > 0 ? std::clamp((now - dyingStart) / duration, 0.0, 1.0) : 1.0;
        if (now > nextExplosionTime)
        {
            nextExplosionTime = now + 0.1 + Uniform(0, 0.2);
            ExplodeAtRandomCircle(properties.headDestructionExplosion, images.headImage, kHead, 0);
            const uint32_t unitCount = std::min(properties.unitCount, kMaxUnits);
            for (uint32_t k = 0; k < unitCount; k++)
                ExplodeAtRandomCircle(properties.unitDestructionExplosion, images.unitImage, kUnit, k);
            ExplodeAtRandomCircle(properties.tailDestructionExplosion, images.tailImage, kTail, 0);
        }
    }
    if (now > dyingEnd || properties.dyingDuration <= 0)
        Destroy();
}

void SnakeBoss::RunTrails(double dt)
{
    const SnakeBossPropertiesResource& r = properties;
    const uint32_t unitCount = std::min(r.unitCount, kMaxUnits);
    for (uint32_t i = 0; i < kTrailEmitters; i++)
    {
        if (trailOn[i] == 0)
            continue;
        trailAccumulator[i] += dt * r.trailRate[i];
        if (trailAccumulator[i] < 1.0)
            continue;
        trailAccumulator[i] -= 1.0;
        if (particleList == nullptr)
            continue;
        auto emit = [&](double jointX, double jointY, double bearing) {
            const double s = Trigonometry::Sin(bearing), c = Trigonometry::Cos(bearing);
            const double x = jointX + c * r.trailX[i] + s * r.trailY[i];
            const double y = jointY - s * r.trailX[i] + c * r.trailY[i];
            particleList->StartParticle(r.trailParticleIndex[i], x, y, heading, 0.0, 0.0);
        };
        if (i < 3)
            emit(headRearX, headRearY, headBearing);
        else if (i < 6)
            emit(tailRearX, tailRearY, tailBearing);
        else
            for (uint32_t k = 0; k < unitCount; k++)
                emit(units[k].rearX, units[k].rearY, units[k].bearing);
    }
}

void SnakeBoss::UpdateTestPose()
{
    AnimateSprites();
    heading = 0;
    headingSin = 0;
    headingCos = 1;
    frontX = frontY = 0;
    PlaceEndSprites();
    if (collisions != nullptr)
        collisions->AddLargeUnit(boundingCentreX, boundingCentreY, boundingRadius, poolIndex, kCollisionSnakeBoss);
    ParkMountsForTestPose();
}

void SnakeBoss::Update()
{
    if (active != 1)
        return;
    if (state == kInactive)
    {
        active = 0;
        objectActive = false;
        return;
    }
    if (state == kDestroyed)
    {
        state = kInactive;
        return;
    }
    if (state == kTestPose)
    {
        UpdateTestPose();
        return;
    }
    if (state != kAlive && state != kDamaged && state != kDying)
        return;
    const double now = Now(), dt = FrameTime();
    AnimateSprites();
    Steer(now);
    Move(dt);
    FollowHead();
    ComputeBounds();
    if (state == kDying)
        height = (1.0 - dyingProgress) * properties.height;
    else if (arrived == 1 && collisions != nullptr)
        collisions->AddLargeUnit(boundingCentreX, boundingCentreY, boundingRadius, poolIndex, kCollisionSnakeBoss);
    if (headingMode != kCentring && now > nextHeadingModeTime)
    {
        nextHeadingModeTime = now + 5.0 + Uniform(0, 5);
        static const uint32_t kModes[4] = {kStraight, kWander, kChase, kTrail};
        headingMode = kModes[std::min(3, static_cast<int>(4 * random->Unit()))];
    }
    UpdateMounts();
    if (!EnemiesFrozen(effects))
    {
        EmitSmoke(dt);
        if (spreadDamage != 0)
        {
            pulsePhase += dt * 2.0 * kTwoPi;
            if (pulsePhase >= kTwoPi)
                pulsePhase -= kTwoPi;
        }
        RunLaunchBays(now);
    }
    RunArrival(now);
    RunDying(now);
    RunTrails(dt);
    UpdatePilotInteraction();
}

void SnakeBoss::ComputeMotionParameters()
{
    speed = WorldConversions::Of(tables).Velocity(Uniform(properties.speedMin, properties.speedMax));
}

void SnakeBoss::LayOutBody()
{
    const SnakeBossPropertiesResource& r = properties;
    const double s = std::sin(heading), c = std::cos(heading);
    // A part's link (its length less both margins) and the distances from
    // its front and rear to its centre; no length without a ready sprite.
    auto lengths = [](const SpriteImage* image, uint32_t ready, float front, float rear, double* imageLength,
                      double* link, double* frontToCentre, double* rearToCentre) {
        *imageLength = image != nullptr && ready != 0 ? image->scaledFrameHeight : 0.0;
        *link = *imageLength - front - rear;
        *frontToCentre = *imageLength / 2 - front;
        *rearToCentre = *imageLength / 2 - rear;
    };
    // The head.
    lengths(images.headImage, headSpriteReady, r.headFrontMargin, r.headRearMargin, &headImageLength, &headLinkLength,
            &headFrontToCentre, &headRearToCentre);
    headBearing = heading;
    headRearX = frontX - headLinkLength * s;
    headRearY = frontY - headLinkLength * c;
    headCentreX = headRearX + headRearToCentre * s;
    headCentreY = headRearY + headRearToCentre * c;
    // The units, in a line behind the head.
    lengths(images.unitImage, unitSpriteReady, r.unitFrontMargin, r.unitRearMargin, &unitImageLength, &unitLinkLength,
            &unitFrontToCentre, &unitRearToCentre);
    const uint32_t unitCount = std::min(r.unitCount, kMaxUnits);
    double jointX = headRearX, jointY = headRearY;
    for (uint32_t k = 0; k < unitCount; k++)
    {
        SnakeBossUnit& unit = units[k];
        unit.bearing = heading;
        unit.rearX = jointX - unitLinkLength * s;
        unit.rearY = jointY - unitLinkLength * c;
        unit.centreX = unit.rearX + unitRearToCentre * s;
        unit.centreY = unit.rearY + unitRearToCentre * c;
        unit.bendLimit = Radians(r.bendLimitFirst + (r.bendLimitLast - r.bendLimitFirst) * double(k) / unitCount);
        unit.linkLength = unitLinkLength;
        unit.smoking = 0;
        unit.smokeParticle = kNone;
        unit.smokeX = unit.smokeY = 0;
        jointX = unit.rearX;
        jointY = unit.rearY;
    }
    // The tail.
    lengths(images.tailImage, tailSpriteReady, r.tailFrontMargin, r.tailRearMargin, &tailImageLength, &tailLinkLength,
            &tailFrontToCentre, &tailRearToCentre);
    tailBearing = heading;
    tailRearX = jointX - tailLinkLength * s;
    tailRearY = jointY - tailLinkLength * c;
    tailCentreX = tailRearX + tailRearToCentre * s;
    tailCentreY = tailRearY + tailRearToCentre * c;
}
