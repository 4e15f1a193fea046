/*
 * Runs a chain of segments that hangs from a boss, turns toward a target, takes damage and can
 * carry a turret at its tip. Initialize gathers the shared services, StartTentacle copies a record
 * and lays out the chain, and a call such as Activate must then set a state before the next
 * Update. UpdateProperties carries the chain along with the boss, while Update turns the segments,
 * reports the collision bounds and runs animation, turret and smoke. The state decides what
 * collides and draws; Destroy only changes the state, and the following Update clears active.
 * Headings count from +y toward +x, so a step along one adds its sine to x and its cosine to y.
 */
#include "Tentacle.h"

#include <algorithm>
#include <cmath>

#include "Collisions.h"
#include "ExplosionManager.h"
#include "Logger.h"
#include "ParticleList.h"
#include "RandomNumber.h"
#include "SoundEffects.h"
#include "SpriteImage.h"
#include "TentacleManager.h"
#include "Trigonometry.h"
#include "VideoTimer.h"
#include "WorldTables.h"


namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kRadiansPerDegree = 0.017453292519943295;
// The segment length of a tentacle drawn without a segment image.
constexpr double kPlainSegmentLength = 16.0;
// The braking angle's share of speed² / acceleration, by slow zone 1 to 4.
constexpr double kSlowZoneFactors[] = {0.5, 0.25, 0.1, 0.01};
// No step starts more smoke particles per segment than the particle pool holds.
constexpr double kMostParticlesPerStep = ParticleList::kCapacity;
// Random draws for one more damaged segment before the pick counts as made.
constexpr int kDamageDraws = 100;

double Sin(double angle)
{
    return Trigonometry::Sin(angle);
}

double Cos(double angle)
{
    return Trigonometry::Cos(angle);
}

// A difference of headings brought into [-π, π] by one turn either way.
double OneTurnAround(double difference)
{
    // A segment at 350° that wants 10° has a difference of -340°, which becomes 20°, the short way
    // round. One turn is enough only for differences within 3π of zero.
    if (difference > kPi)
        return difference - kTwoPi;
    if (difference < -kPi)
        return difference + kTwoPi;
    return difference;
}

// A heading brought into [0, 2π) by one turn either way.
double OneTurnInto(double angle)
{
    // For example -10° becomes 350°. Callers must not be more than one turn outside the range.
    if (angle >= kTwoPi)
        return angle - kTwoPi;
    if (angle < 0.0)
        return angle + kTwoPi;
    return angle;
}

// Returns 1 only if the record asks for the image, the image exists and the sprite accepts it.
// Callers keep the result as the bound flag that guards later updates and draws. An image with a
// single frame is not animated.
uint32_t BindSprite(BaseSprite& sprite, uint32_t flag, SpriteImage* image, double height, const VideoTimer* clock)
{
    if (flag != 1 || image == nullptr || !sprite.Initialize(image, height, 0.0, clock))
        return 0;
    sprite.animating = image->lastFrame > image->firstFrame ? 1 : 0;
    return 1;
}

void Place(BaseSprite& sprite, double x, double y, double angle)
{
    sprite.x = x;
    sprite.y = y;
    sprite.angle = angle;
}

double Between(double root, double tip, double t)
{
    return root + t * (tip - root);
}

} // namespace

// Without a timer no time passes, so nothing turns or smokes.
double Tentacle::FrameTime() const
{
    return videoTimer != nullptr ? videoTimer->FrameDuration() : 0.0;
}

// The owner must have set effects, tables, random and collisions before this call. It fails if a
// required service is absent, and initialized then stays 0, which makes Update do nothing.
bool Tentacle::Initialize()
{
    initialized = 0;
    active = 0;
    videoTimer = effects != nullptr ? effects->timer : nullptr;
    tentacleManager = WorldTables::Records(tables, &WorldRecords::tentacles);
    explosionManager = WorldTables::Records(tables, &WorldRecords::explosions);
    // The particle list is not among the required services below; Smoke tests for it instead.
    particleList = effects != nullptr ? effects->particles : nullptr;
    // The turret takes its services from the tentacle and needs them before its own Initialize
    // runs.
    turret.effects = effects;
    turret.random = random;
    turret.tables = tables;
    soundEffects = EffectSounds(effects);
    if (videoTimer == nullptr || tentacleManager == nullptr || explosionManager == nullptr ||
        soundEffects == nullptr || collisions == nullptr || random == nullptr || !turret.Initialize())
        return false;
    initialized = 1;
    return true;
}

// Places the chain and fills it from the record with the given ID. A failed lookup returns false
// with active at 0 and state at kInactive, after the position and owner have already been stored.
bool Tentacle::StartTentacle(uint32_t id, double startX, double startY, double startVelocityX, double startVelocityY,
                             double heading, double startHeight, Projectile::ProjectileOwner startOwner)
{
    TRACE_FUNCTION();
    x = static_cast<float>(startX);
    y = static_cast<float>(startY);
    bossHeading = chainHeading = static_cast<float>(heading);
    chainSin = static_cast<float>(Sin(chainHeading));
    chainCos = static_cast<float>(Cos(chainHeading));
    velocityX = static_cast<float>(startVelocityX);
    velocityY = static_cast<float>(startVelocityY);
    height = static_cast<float>(startHeight);
    resourceID = id;
    owner = startOwner;
    active = 0;
    // The state stays kInactive even when the start succeeds. Activate, Park, Damage or
    // TestCollision must follow, or the next Update takes the tentacle out of use.
    state = kInactive;

    TentacleManager* manager = tentacleManager;
    uint32_t index = kNone;
    if (manager == nullptr || !manager->GetResourceIndex(id, &index))
    {
        LOG_FORMAT("Could not get tentacle resource index from resource %d.", static_cast<int>(id));
        TRACE_FAILURE();
        return false;
    }
    resourceIndex = index;
    if (manager->GetResource(index) == nullptr)
    {
        LOG_MESSAGE("The resource pointer was NULL.");
        TRACE_FAILURE();
        return false;
    }
    const TentaclePropertiesResource* record = manager->GetTentacleRecord(index);
    if (record == nullptr)
    {
        LOG_MESSAGE("The resource data pointer was NULL.");
        TRACE_FAILURE();
        return false;
    }
    // The tentacle works from its own copy of the record, so later changes to the manager's record
    // do not reach it until the next start.
    properties = *record;
    images = *manager->GetTentacleImages(index);
    const TentaclePropertiesResource& p = properties;
    // The sprites are bound before the layout because the segment length below depends on whether
    // the segment image could be bound.
    rootBound = BindSprite(root, p.rootImageFlag, images.root, height, videoTimer);
    segmentBound = BindSprite(segmentSprite, p.segmentImageFlag, images.segment, height, videoTimer);
    tipBound = BindSprite(tip, p.tipImageFlag, images.tip, height, videoTimer);

    for (Segment& segment : segments)
        segment = Segment{};
    const double length = segmentBound == 1 ? images.segment->frameHeight * images.segment->yScale
                                            : kPlainSegmentLength;
    // Overlaps shorten the distance from joint to joint. With a length of 16, a start overlap of 2
    // and an end overlap of 3, joints lie 11 apart and each centre lies 8 - 2 = 6 past its joint.
    chainStep = static_cast<float>(length - p.startOverlap - p.endOverlap);
    centreOffset = static_cast<float>(length / 2.0 - p.startOverlap);
    collisionRadius = p.collisionRadius;
    collisionRadiusSquared = collisionRadius * collisionRadius;

    // The record's validation holds the count to 3 to 100; a record copied
    // in by hand is held to the room there is.
    segmentCount = std::clamp<uint32_t>(p.segmentCount, 1, kMostSegments);
    // Slow zones outside 1 to 4 use the nearest one. With factor 0.5 the braking angle is the
    // exact stopping distance: at 90°/s and 180°/s² it is 0.5 * 8100 / 180 = 22.5°. Smaller
    // factors make a segment start braking later.
    const double factor = kSlowZoneFactors[std::clamp<uint32_t>(p.slowZone, 1, 4) - 1];
    for (uint32_t i = 0; i < segmentCount; i++)
    {
        Segment& segment = segments[i];
        // Runs from 0 at the root to 1 at the tip, so five segments get 0, 0.25, 0.5, 0.75 and 1.
        // A single segment takes the root values, which avoids dividing by zero.
        const double t = segmentCount > 1 ? static_cast<double>(i) / (segmentCount - 1) : 0.0;
        segment.active = 1;
        segment.heading = chainHeading;
        segment.length = chainStep;
        // Without the flag the limit is half a turn, and TurnSegments does not test it.
        segment.bendLimit = static_cast<float>(
            p.bendLimitFlag == 1 ? Between(p.rootBendLimit, p.tipBendLimit, t) * kRadiansPerDegree : kPi);
        segment.angularVelocity = 0;
        const double speed = Between(p.rootTurningSpeed, p.tipTurningSpeed, t) * kRadiansPerDegree;
        const double acceleration =
            Between(p.rootTurningAcceleration, p.tipTurningAcceleration, t) * kRadiansPerDegree;
        segment.turningSpeed = static_cast<float>(speed);
        segment.turningAcceleration = static_cast<float>(acceleration);
        // Without acceleration a segment never gathers speed: no braking angle to divide by.
        segment.brakingAngle = static_cast<float>(acceleration > 0.0 ? factor * speed * speed / acceleration : 0.0);
        segment.height = height;
    }
    // Must come before the turret starts, since it works out turretX and turretY.
    ComputeProperties();

    if (p.turretFlag == 1 && p.turretID != kNone)
    {
        turret.StartTurret(p.turretID, turretX, turretY, velocityX, velocityY, chainHeading, chainHeading, height,
                           owner);
        turret.Activate();
        hasTurret = 1;
    }
    else
    {
        // The object can be started again, so a turret still active from an earlier run is told to
        // stop.
        hasTurret = 0;
        if (turret.active != 0)
            turret.state = Turret::kInactive;
    }

    targetX = targetY = targetVelocityX = targetVelocityY = 0;
    // Without the hit point flag both values are 0 and noHitPoints becomes 1, which keeps Update
    // from adding the tentacle to the large collision units.
    hitPoints = maximumHitPoints = p.hitPointFlag == 1 ? p.hitPoints : 0.0f;
    noHitPoints = hitPoints > 0.0f ? 0 : 1;
    smokeCarry = 0;
    shipCollides = p.shipCollisionFlag;
    active = 1;
    return true;
}

// Lays the chain out from root to tip using the present headings, without turning anything. Each
// joint is reached from the one before it, so the order of the loop matters.
void Tentacle::ComputeProperties()
{
    if (segmentCount == 0)
        return;
    const TentaclePropertiesResource& p = properties;
    // The record's offset turns with the boss: its y part points along the heading and its x part
    // to the right of it. At a heading of 90°, an offset of (0, 10) puts the root at x + 10.
    rootX = static_cast<float>(x + p.rootX * chainCos + p.rootY * chainSin);
    rootY = static_cast<float>(y - p.rootX * chainSin + p.rootY * chainCos);
    for (uint32_t i = 0; i < segmentCount; i++)
    {
        Segment& segment = segments[i];
        if (i == 0)
        {
            segment.x = rootX;
            segment.y = rootY;
        }
        else
        {
            const Segment& previous = segments[i - 1];
            segment.x = static_cast<float>(previous.x + previous.length * Sin(previous.heading));
            segment.y = static_cast<float>(previous.y + previous.length * Cos(previous.heading));
        }
        segment.centreX = static_cast<float>(segment.x + centreOffset * Sin(segment.heading));
        segment.centreY = static_cast<float>(segment.y + centreOffset * Cos(segment.heading));
    }
    const Segment& last = segments[segmentCount - 1];
    const double tipSin = Sin(last.heading), tipCos = Cos(last.heading);
    // The tip lies one chain step past the last joint, and the turret's offset is then turned by
    // the last segment's heading.
    tipX = last.x + chainStep * tipSin;
    tipY = last.y + chainStep * tipCos;
    tipHeading = last.heading;
    turretX = static_cast<float>(tipX + p.turretX * tipCos + p.turretY * tipSin);
    turretY = static_cast<float>(tipY - p.turretX * tipSin + p.turretY * tipCos);
}

// Moves the chain with its boss and returns false if the tentacle is not active. Only the first
// segment takes over the boss's turn; the others keep their headings in the world until
// TurnSegments moves them.
bool Tentacle::UpdateProperties(double newX, double newY, double newVelocityX, double newVelocityY,
                                double heading, double newHeight)
{
    if (active == 0)
        return false;
    // The first segment keeps its angle to the boss.
    if (segmentCount > 0)
        segments[0].heading =
            static_cast<float>(OneTurnInto(segments[0].heading + (heading - static_cast<double>(bossHeading))));
    x = static_cast<float>(newX);
    y = static_cast<float>(newY);
    velocityX = static_cast<float>(newVelocityX);
    velocityY = static_cast<float>(newVelocityY);
    height = static_cast<float>(newHeight);
    // bossHeading may change only now, because the turn above is measured from its earlier value.
    // With the boss going from 90° to 100°, a first segment at 120° goes to 130°.
    bossHeading = chainHeading = static_cast<float>(heading);
    chainSin = static_cast<float>(Sin(chainHeading));
    chainCos = static_cast<float>(Cos(chainHeading));
    ComputeProperties();
    // The turret follows last because its position and heading come from the layout just computed.
    if (hasTurret == 1)
        turret.UpdateProperties(turretX, turretY, velocityX, velocityY, tipHeading, height);
    return true;
}

// Turns each segment toward the target, from root to tip, so that the bend limit is measured
// against a neighbour already turned in this step. On the way it gathers the box and radius that
// Update gives to the collisions.
void Tentacle::TurnSegments(double frameTime)
{
    const TentaclePropertiesResource& p = properties;
    // The box starts inside out, so the first point sets all four sides.
    boxLeft = boxBottom = 1e12f;
    boxRight = boxTop = -1e12f;
    auto extend = [this](double px, double py) {
        boxLeft = static_cast<float>(std::min<double>(boxLeft, px));
        boxRight = static_cast<float>(std::max<double>(boxRight, px));
        boxBottom = static_cast<float>(std::min<double>(boxBottom, py));
        boxTop = static_cast<float>(std::max<double>(boxTop, py));
    };
    for (uint32_t i = 0; i < segmentCount; i++)
    {
        Segment& segment = segments[i];
        // A first segment that does not aim keeps the angle to the boss that UpdateProperties
        // maintains.
        if (i > 0 || p.firstSegmentAims == 1)
        {
            // atan2 counts from +x toward +y, so subtracting it from 90° gives a heading: a target
            // straight along +x yields 90°. The difference to a heading in [0, 2π) stays above
            // -2.5π, so one turn brings it into range.
            const double wanted = kPi / 2.0 - std::atan2(static_cast<double>(targetY) - segment.y,
                                                         static_cast<double>(targetX) - segment.x);
            const double difference = OneTurnAround(wanted - segment.heading);
            // Outside the braking angle the segment wants full speed; inside, the wanted speed
            // shrinks with the difference. At 90°/s and a braking angle of 22.5°, a difference of
            // 9° asks for 1.25 * 90 * 9 / 22.5 = 45°/s. A braking angle of 0 sends any nonzero
            // difference to a full speed branch, so it never becomes a divisor.
            const double speed = segment.turningSpeed, braking = segment.brakingAngle;
            double wantedVelocity = 0.0;
            if (difference == 0.0)
                wantedVelocity = 0.0;
            else if (difference >= braking)
                wantedVelocity = speed;
            else if (difference <= -braking)
                wantedVelocity = -speed;
            else
                wantedVelocity = 1.25 * speed * difference / braking; // braking > 0 here
            // The most the velocity may change in this step: 180°/s² over 1/60 s gives 3°/s. The
            // min and max below stop it at the wanted value instead of passing it.
            const double change = segment.turningAcceleration * frameTime;
            double velocity = segment.angularVelocity;
            if (wantedVelocity > velocity)
                velocity = std::min(velocity + change, wantedVelocity);
            else if (wantedVelocity < velocity)
                velocity = std::max(velocity - change, wantedVelocity);
            segment.angularVelocity = static_cast<float>(velocity);
            double heading = segment.heading;
            // A freeze holds the heading still, but the angular velocity above goes on changing.
            if (!EnemiesFrozen(effects))
                heading += velocity * frameTime;
            segment.heading = static_cast<float>(OneTurnInto(heading));
        }
        if (i == 0)
        {
            segment.x = rootX;
            segment.y = rootY;
        }
        else
        {
            const Segment& previous = segments[i - 1];
            if (p.bendLimitFlag == 1)
            {
                // With the previous segment at 350°, a limit of 30° and this one at 40°, the bend
                // is 50°, so the heading is set to 380°, which wraps to 20°.
                const double bend = OneTurnAround(static_cast<double>(segment.heading) - previous.heading);
                if (bend > segment.bendLimit)
                    segment.heading = static_cast<float>(OneTurnInto(previous.heading + segment.bendLimit));
                else if (bend < -segment.bendLimit)
                    segment.heading = static_cast<float>(OneTurnInto(previous.heading - segment.bendLimit));
            }
            segment.x = static_cast<float>(previous.x + previous.length * Sin(previous.heading));
            segment.y = static_cast<float>(previous.y + previous.length * Cos(previous.heading));
        }
        segment.centreX = static_cast<float>(segment.x + centreOffset * Sin(segment.heading));
        segment.centreY = static_cast<float>(segment.y + centreOffset * Cos(segment.heading));
        extend(segment.x, segment.y);
    }
    // The tip is still where ComputeProperties last put it; turning the segments does not move it
    // until the next UpdateProperties.
    extend(tipX, tipY);
    boxLeft -= centreOffset, boxBottom -= centreOffset;
    boxRight += centreOffset, boxTop += centreOffset;
    boxCentreX = 0.5f * (boxLeft + boxRight);
    boxCentreY = 0.5f * (boxBottom + boxTop);
    // Half the longer side plus four collision radii: a box of 100 by 40 with a radius of 5 gives
    // 50 + 20 = 70.
    boundingRadius = 0.5f * std::max(boxRight - boxLeft, boxTop - boxBottom) + 4.0f * collisionRadius;
    boundingRadiusSquared = boundingRadius * boundingRadius;
}

void Tentacle::Smoke(double frameTime)
{
    // The fraction is carried from step to step, so low rates still work at short frames. A rate
    // of 40 at 1/60 s adds 0.67 a step: the second step reaches 1.33, starts one particle and
    // keeps 0.33.
    smokeCarry = static_cast<float>(smokeCarry + frameTime * properties.smokeRate);
    const double whole = std::floor(smokeCarry);
    if (!(whole >= 1.0))
        return;
    smokeCarry = static_cast<float>(smokeCarry - whole);
    // The full number has already been taken off the carry, so particles above the cap are
    // dropped, not saved for a later step.
    const auto count = static_cast<uint32_t>(std::min(whole, kMostParticlesPerStep));
    for (uint32_t i = 0; i < segmentCount; i++)
        if (segments[i].damaged == 1 && particleList != nullptr)
            particleList->StartParticleCluster(properties.smokeParticleIndex, count, segments[i].centreX,
                                               segments[i].centreY, segments[i].heading, velocityX, velocityY);
}

void Tentacle::Update()
{
    if (initialized == 0 || active == 0)
        return;
    // Destroy only sets the state; the tentacle leaves use here, at the next Update.
    if (state == kInactive)
    {
        active = 0;
        return;
    }
    const double frameTime = FrameTime();
    // Must precede the collision entry below, which uses the box centre and radius computed there.
    TurnSegments(frameTime);
    if (noHitPoints == 0 && collisions != nullptr)
        collisions->AddLargeUnit(boxCentreX, boxCentreY, boundingRadius,
                                 static_cast<uint16_t>(collisionIdentifier & 0xFFFF), kCollisionFamily);
    Place(root, rootX, rootY, chainHeading);
    Place(tip, tipX, tipY, tipHeading);
    // A freeze stops the animation, the turret and the smoke, while the collision entry and sprite
    // positions above are still kept up.
    if (!EnemiesFrozen(effects))
    {
        if (rootBound == 1)
            root.Update();
        if (segmentBound == 1)
            segmentSprite.Update();
        if (tipBound == 1)
            tip.Update();
        // A parked tentacle neither aims nor updates its turret.
        if (properties.turretFlag == 1 && state != kParked)
        {
            turret.SetTarget(targetX, targetY, targetVelocityX, targetVelocityY);
            turret.Update();
        }
        // Smoke begins only after some hit points are lost, and Smoke itself limits it to damaged
        // segments.
        if (properties.smokeFlag == 1 && hitPoints < maximumHitPoints)
            Smoke(frameTime);
    }
}

void Tentacle::Activate()
{
    if (active == 0)
        return;
    state = kActive;
    if (hasTurret == 1)
        turret.Activate();
}

// Parking rests the turret but leaves the segments turning and the tentacle open to hits, as
// Collides shows.
void Tentacle::Park()
{
    if (active != 0)
        state = kParked;
}

// kHit passes the same tests in this code as kActive, so this also ends parking and wakes the
// turret.
void Tentacle::Damage()
{
    if (active == 0)
        return;
    state = kHit;
    if (hasTurret == 1)
        turret.Activate();
}

// In the test pose the tentacle is drawn without shadows and does not collide.
void Tentacle::TestCollision()
{
    if (active != 0)
        state = kTestPose;
}

bool Tentacle::FireTentacle()
{
    return false;
}

// A parked tentacle can still be hit. One that was destroyed cannot, even before Update has
// cleared active.
bool Tentacle::Collides() const
{
    return active == 1 && (state == kActive || state == kHit || state == kParked);
}

void Tentacle::StartImpactExplosion(double atX, double atY)
{
    // Without the explosion flag the impact sound is skipped too, whatever its own flag says.
    if (properties.impactExplosionFlag == 0)
        return;
    if (explosionManager != nullptr)
        explosionManager->StartExplosion(effects, properties.impactExplosionIndex, images.segment, atX, atY, height,
                                         chainHeading, velocityX, velocityY);
    // The impact sound goes with the explosion, past the repeat guard.
    if (properties.impactSoundFlag != 0 && soundEffects != nullptr)
        soundEffects->PlayLocalizedSound(properties.impactSoundIndex, atX, atY, soundEffectsPriorityHigh, nullptr,
                                         0.0, nullptr, true);
}

void Tentacle::StartImpactExplosion()
{
    StartImpactExplosion(x, y);
}

// Returns true only for the hit that destroys the tentacle. One that cannot collide loses no hit
// points and gives false.
bool Tentacle::DamageTentacle(double damage, double hitX, double hitY)
{
    if (!Collides())
        return false;
    hitPoints = static_cast<float>(hitPoints - damage);
    if (hitPoints <= 0.0f)
    {
        Destroy();
        return true;
    }
    state = kHit;
    StartImpactExplosion(hitX, hitY);
    // Runs after the hit points were lowered, because the number of damaged segments follows from
    // what is lost.
    DetermineDamagedSegments(hitX, hitY);
    return false;
}

void Tentacle::DetermineDamagedSegments(double hitX, double hitY)
{
    if (!(maximumHitPoints > 0.0f) || segmentCount == 0)
        return;
    const double lost = (maximumHitPoints - std::max(hitPoints, 0.0f)) / maximumHitPoints;
    // At most a third of the segments ever show damage, with both steps rounded down. Twenty
    // segments give 20 / 3 = 6, and half the hit points lost makes the target 3.
    const auto target = static_cast<uint32_t>(std::clamp((segmentCount / 3) * lost, 0.0, double(segmentCount)));
    uint32_t damaged = 0;
    // Counted afresh at each hit, so a random pick that failed earlier is made up for later.
    for (uint32_t i = 0; i < segmentCount; i++)
        damaged += segments[i].damaged;
    bool first = true;
    for (; damaged < target; damaged++)
    {
        if (first)
        {
            // The first goes to the undamaged segment nearest the hit.
            first = false;
            int nearest = -1;
            double best = 0;
            for (uint32_t i = 0; i < segmentCount; i++)
            {
                if (segments[i].damaged == 1)
                    continue;
                // Squared distances are enough to find the nearest one; at equal distance the
                // segment closer to the root is kept.
                const double dx = segments[i].centreX - hitX, dy = segments[i].centreY - hitY;
                const double d = dx * dx + dy * dy;
                if (nearest < 0 || d < best)
                    nearest = static_cast<int>(i), best = d;
            }
            if (nearest >= 0)
                segments[nearest].damaged = 1;
            continue;
        }
        // Draws that land on damaged segments are repeated, up to the limit, so this loop always
        // ends.
        for (int draw = 0; draw < kDamageDraws; draw++)
        {
            // The min keeps the index inside the chain even if the product were to reach
            // segmentCount.
            const auto pick = std::min(static_cast<uint32_t>(random->Unit() * segmentCount), segmentCount - 1);
            if (segments[pick].damaged == 0)
            {
                segments[pick].damaged = 1;
                break;
            }
        }
    }
}

// Ends the tentacle and its turret by state and plays the death effects. The segment positions
// stay valid, since active is cleared only by the next Update.
void Tentacle::Destroy()
{
    if (active == 0)
        return;
    state = kInactive;
    if (hasTurret == 1 && turret.active != 0)
        turret.state = Turret::kInactive;
    if (properties.deathExplosionFlag == 1 && explosionManager != nullptr)
    {
        // One explosion goes to the base position and one to each segment's centre, each with that
        // part's heading.
        explosionManager->StartExplosion(effects, properties.deathExplosionIndex, images.root, x, y, height,
                                         chainHeading, velocityX, velocityY);
        for (uint32_t i = 0; i < segmentCount; i++)
            explosionManager->StartExplosion(effects, properties.deathExplosionIndex, images.segment,
                                             segments[i].centreX, segments[i].centreY, segments[i].height,
                                             segments[i].heading, velocityX, velocityY);
    }
    if (properties.deathSoundFlag == 1 && soundEffects != nullptr)
        soundEffects->PlayLocalizedSound(properties.deathSoundIndex, x, y, soundEffectsPriorityHigh, nullptr, 0.0,
                                         nullptr, false);
}

// Shows the death explosions along the segments and plays the sound without changing the state, so
// the tentacle lives on.
void Tentacle::StartDeathExplosion()
{
    if (properties.deathExplosionFlag != 0 && explosionManager != nullptr)
        for (uint32_t i = 0; i < segmentCount; i++)
            explosionManager->StartExplosion(effects, properties.deathExplosionIndex, images.segment,
                                             segments[i].centreX, segments[i].centreY, height, segments[i].heading,
                                             velocityX, velocityY);
    if (properties.deathSoundFlag != 0 && soundEffects != nullptr)
        soundEffects->PlayLocalizedSound(properties.deathSoundIndex, x, y, soundEffectsPriorityHigh, nullptr, 0.0,
                                         nullptr, false);
}

// Gives -1 for the tip, a segment's index, or -2 if no circle holds the point. The tip is tried
// first, then the segments from the root, and a point exactly on the edge counts as inside.
int Tentacle::CircleHolding(double pointX, double pointY) const
{
    const double tdx = pointX - tipX, tdy = pointY - tipY;
    if (tdx * tdx + tdy * tdy <= collisionRadiusSquared)
        return -1;
    for (uint32_t i = 0; i < segmentCount; i++)
    {
        const double dx = pointX - segments[i].centreX, dy = pointY - segments[i].centreY;
        if (dx * dx + dy * dy <= collisionRadiusSquared)
            return static_cast<int>(i);
    }
    return -2;
}

// The outputs receive the centre of the circle that was hit. They may be null and are left
// untouched when there is no collision.
bool Tentacle::IsColliding(double pointX, double pointY, double* outX, double* outY) const
{
    if (!Collides())
        return false;
    const int circle = CircleHolding(pointX, pointY);
    if (circle == -2)
        return false;
    if (outX != nullptr)
        *outX = circle < 0 ? tipX : segments[circle].centreX;
    if (outY != nullptr)
        *outY = circle < 0 ? tipY : segments[circle].centreY;
    return true;
}

// Works like IsColliding and also gives a heading square to the part that was hit, pointing to the
// ship's side. The unnamed third argument has no effect.
bool Tentacle::IsShipColliding(double pointX, double pointY, double, double* outX, double* outY,
                               double* outHeading) const
{
    if (!Collides())
        return false;
    const int circle = CircleHolding(pointX, pointY);
    if (circle == -2)
        return false;
    const double cx = circle < 0 ? tipX : segments[circle].centreX;
    const double cy = circle < 0 ? tipY : segments[circle].centreY;
    const double h = circle < 0 ? tipHeading : segments[circle].heading;
    if (outX != nullptr)
        *outX = cx;
    if (outY != nullptr)
        *outY = cy;
    if (outHeading != nullptr)
    {
        // For a part heading 0°, a ship on its +x side gives side = 90° and the result is 90°; on
        // the other side it is -90°. The result is not wrapped into [0, 2π).
        const double side = OneTurnAround(kPi / 2.0 - std::atan2(pointY - cy, pointX - cx) - h);
        *outHeading = side >= 0.0 ? h + kPi / 2.0 : h - kPi / 2.0;
    }
    return true;
}

// An index past the chain gives 0, and the tip's circle is not reachable through these two
// getters.
double Tentacle::GetCollisionCircleX(uint32_t segment) const
{
    return segment < segmentCount ? segments[segment].centreX : 0.0;
}

double Tentacle::GetCollisionCircleY(uint32_t segment) const
{
    return segment < segmentCount ? segments[segment].centreY : 0.0;
}

// form 0: plain, 1: with a transform, 2: shadow, 3: shadow with an alpha.
void Tentacle::DrawParts(const ViewTransform& view, int form, PlayFieldTransform mode, double value)
{
    if (active == 0 || state == kInactive)
        return;
    const bool shadow = form >= 2;
    // The test pose has no shadow.
    if (shadow && state == kTestPose)
        return;
    // One segment sprite serves the whole chain, so it is placed anew before each draw.
    auto draw = [&](BaseSprite& sprite, double px, double py, double angle, double lift, bool isTip) {
        // A shadow lies offset by the part's own height.
        Place(sprite, shadow ? px + lift : px, shadow ? py - lift : py, angle);
        // Form 2 draws at a fixed 0.5 and ignores the given value; only forms 1 and 3 use it.
        switch (form)
        {
        case 0:
            sprite.Draw(view);
            break;
        case 1:
            sprite.Draw(view, mode, value);
            break;
        case 2:
            sprite.Draw(view, PlayFieldShadow, 0.5);
            break;
        default:
            if (isTip)
                sprite.DrawShadow(view, value);
            else
                sprite.Draw(view, PlayFieldShadow, value);
            break;
        }
    };
    // Parts are drawn from root to tip and the turret comes last, so each is drawn after the one
    // it is joined to.
    if (rootBound == 1)
        draw(root, rootX, rootY, chainHeading, height, false);
    if (segmentBound == 1)
        for (uint32_t i = 0; i < segmentCount; i++)
            draw(segmentSprite, segments[i].centreX, segments[i].centreY, segments[i].heading, segments[i].height,
                 false);
    if (tipBound == 1)
        draw(tip, tipX, tipY, tipHeading, height, true);
    // Shadow drawing has moved the root and tip sprites by the height. The segment sprite needs no
    // such reset, and the return also means the turret gets no shadow from here.
    if (shadow)
    {
        // Back where the update put them.
        Place(root, rootX, rootY, chainHeading);
        Place(tip, tipX, tipY, tipHeading);
        return;
    }
    if (hasTurret == 1)
    {
        if (form == 0)
            turret.Draw(view);
        else
            turret.Draw(view, mode, value);
    }
}

void Tentacle::Draw(const ViewTransform& view)
{
    DrawParts(view, 0, PlayFieldNormal, 1.0);
}

void Tentacle::Draw(const ViewTransform& view, PlayFieldTransform mode, double intensity)
{
    DrawParts(view, 1, mode, intensity);
}

void Tentacle::DrawShadow(const ViewTransform& view)
{
    DrawParts(view, 2, PlayFieldNormal, 0.5);
}

void Tentacle::DrawShadow(const ViewTransform& view, double alpha)
{
    DrawParts(view, 3, PlayFieldNormal, alpha);
}
