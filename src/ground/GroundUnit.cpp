/*
 * Carries a ground unit from its start to its wreck. Initialize gathers the services;
 * StartGroundUnit then sets the pose and has ReloadGroundUnitProperties derive hit points,
 * thresholds, collision reach, motion and turrets from a copied record. In play, Update moves the
 * unit, refreshes the cached sines and cosines, and places top, slots and sprites from them, in
 * that order, before the turrets and attacks act. The state chooses which branch Update and Draw
 * take, and DamageGroundUnit leads to Destroy when the hit points run out. The motion and attack
 * helpers work on the unit passed to them.
 */
#include "GroundUnit.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Collisions.h"
#include "DistortionList.h"
#include "EffectPools.h"
#include "EnemyAircraftList.h"
#include "EnemyAircraftManager.h"
#include "ExplosionManager.h"
#include "GoodyList.h"
#include "ParticleList.h"
#include "PlayerAircraftList.h"
#include "RandomNumber.h"
#include "SoundEffects.h"
#include "SpriteImage.h"
#include "TextRenderer.h"
#include "TurretManager.h"
#include "VideoTimer.h"
#include "WorldTables.h"

using namespace GroundUnitLayout;


namespace {

constexpr double kDegrees = 0.017453292519943295;
// The goody pool's capacity: no slot drops more.
constexpr uint32_t kMostGoodies = 100;

} // namespace

GroundUnit::GroundUnit() = default;

void GroundUnit::ResetFields()
{
    // The sprites and the stateless helpers keep their objects; everything
    // else returns to what the constructor gives.
    videoTimer = nullptr;
    turretManager = nullptr;
    explosionManager = nullptr;
    particleList = nullptr;
    soundEffects = nullptr;
    collisions = nullptr;
    playerAircraftList = nullptr;
    enemyAircraftManager = nullptr;
    enemyAircraftList = nullptr;
    textRenderer = nullptr;
    goodyList = nullptr;
    carrier = CarrierFacts();
    distortionList = nullptr;
    initialized = active = alive = 0;
    state = kInactive;
    objectActive = false;
    awarenessOverride = 0;
    attacks.smokeAccumulator = 0;
    collisionRadius = collisionRadiusSquared = 0;
    bodyBound = topBound = bodyWreckBound = topWreckBound = 0;
}

double GroundUnit::Now() const
{
    return videoTimer != nullptr ? videoTimer->clock : 0.0;
}

double GroundUnit::FrameTime() const
{
    return videoTimer != nullptr ? videoTimer->FrameDuration() : 0.0;
}

bool GroundUnit::Initialize()
{
    initialized = active = alive = 0;
    objectActive = false;
    videoTimer = effects != nullptr ? effects->timer : nullptr;
    turretManager = WorldTables::Records(tables, &WorldRecords::turrets);
    explosionManager = WorldTables::Records(tables, &WorldRecords::explosions);
    particleList = effects != nullptr ? effects->particles : nullptr;
    soundEffects = EffectSounds(effects);
    enemyAircraftManager = WorldTables::Records(tables, &WorldRecords::enemyAircraft);
    textRenderer = TextRenderer::textRenderer;
    distortionList = effects != nullptr ? effects->distortions : nullptr;
    // The collisions, player list and generator are not fetched here, so they must be lent before
    // this call. Particles and distortions are fetched but not required: a unit can be initialized
    // without them.
    if (videoTimer == nullptr || turretManager == nullptr || explosionManager == nullptr ||
        soundEffects == nullptr || collisions == nullptr || playerAircraftList == nullptr ||
        enemyAircraftManager == nullptr || textRenderer == nullptr || random == nullptr)
        return false;
    InitializeTurrets();
    for (TurretSlot& slot : turretSlots)
        slot.started = 0;
    turretsAwake = 0;
    initialized = 1;
    return true;
}

bool GroundUnit::StartGroundUnit(const GroundUnitPropertiesResource* r, const GroundUnitImages* loaded, double startX,
                                 double startY, double startHeading, double length, double width, double angle)
{
    active = alive = 1;
    objectActive = true;
    starts++;
    // Pose and path are stored before the reload, which places the top, the slots and the sprites
    // from them.
    x = originX = startX;
    y = originY = startY;
    heading = placementHeading = topHeading = startHeading;
    speed = 0;
    pathLength = length;
    pathWidth = width;
    pathAngle = angle;
    velocityX = velocityY = 0;
    awarenessOverride = 0;
    ReloadGroundUnitProperties(r, loaded);
    // The reload has already activated each turret that started, so the shared flag begins as
    // awake.
    turretsAwake = 1;
    hitPoints = maximumHitPoints;
    state = kAlive;
    return true;
}

// Whoever changes `heading` or `topHeading` must call this before placing or testing anything: the
// placement, collision and explosion code reads the cached values, not the angles.
void GroundUnit::RefreshAngles()
{
    headingSin = Trigonometry::Sin(heading);
    headingCos = Trigonometry::Cos(heading);
    topHeadingSin = Trigonometry::Sin(topHeading);
    topHeadingCos = Trigonometry::Cos(topHeading);
}

// Turns the top's offset by the body's heading. At heading 0 an offset of (0, 10) lies 10 above
// the unit; at a quarter turn it lies 10 to the +x side. RefreshAngles must have run first.
void GroundUnit::PlaceTop()
{
    const double tx = record.topX, ty = record.topY;
    topPositionX = x + tx * headingCos + ty * headingSin;
    topPositionY = y - tx * headingSin + ty * headingCos;
}

// A slot on the body hangs from the unit's position and heading, any other from the top's.
// PlaceTop must therefore run before this, or turrets on the top would trail behind it. The
// record's angle is in degrees, so 90 adds about 1.571 to the heading.
void GroundUnit::PlaceSlot(uint32_t i)
{
    TurretSlot& slot = turretSlots[i];
    const double tx = record.turretX[i], ty = record.turretY[i];
    const double angle = record.turretAngle[i] * kDegrees;
    if (record.turretOnBody[i] == 1)
    {
        slot.x = static_cast<float>(x + tx * headingCos + ty * headingSin);
        slot.y = static_cast<float>(y - tx * headingSin + ty * headingCos);
        slot.heading = static_cast<float>(heading + angle);
    }
    else
    {
        slot.x = static_cast<float>(topPositionX + tx * topHeadingCos + ty * topHeadingSin);
        slot.y = static_cast<float>(topPositionY - tx * topHeadingSin + ty * topHeadingCos);
        slot.heading = static_cast<float>(topHeading + angle);
    }
}

// Makes the unit anew from a record at its present pose. A null record returns false and changes
// nothing. The steps build on each other: angles before the top, the top before the slots, and
// started turrets before their thresholds.
bool GroundUnit::ReloadGroundUnitProperties(const GroundUnitPropertiesResource* r, const GroundUnitImages* loaded)
{
    if (r == nullptr)
        return false;
    // The unit keeps its own copy, so later changes to the resource reach it only through another
    // reload.
    std::memcpy(&record, r, sizeof(record));
    images = loaded != nullptr ? *loaded : GroundUnitImages{};
    height = record.bodyHeight;

    auto bind = [this](BaseSprite& sprite, int32_t& bound, uint32_t flag, SpriteImage* image, double spriteHeight) {
        // Bound means that the record asks for the sprite, its image is there and the sprite
        // accepted it. Updating and drawing test this flag, so a failed sprite is just left out.
        bound = flag == 1 && image != nullptr && sprite.Initialize(image, spriteHeight, 0.0, videoTimer) ? 1 : 0;
    };
    bind(body, bodyBound, record.bodyImageFlag, images.body, record.bodyHeight);
    bind(top, topBound, record.topImageFlag, images.top, record.topHeight);
    bind(bodyWreck, bodyWreckBound, record.bodyWreckImageFlag, images.bodyWreck, record.bodyHeight);
    bind(topWreck, topWreckBound, record.topWreckImageFlag, images.topWreck, record.topHeight);

    const double low = record.hitPointsMinimum, high = record.hitPointsMaximum;
    // The draw picks a point between the record's limits before conversion: limits 100 and 200
    // with a draw of 0.25 give 125. The thresholds below are shares of the result, so they differ
    // from unit to unit too.
    maximumHitPoints = hitPoints =
        static_cast<float>(WorldConversions::Of(tables).Damage(low + (high - low) * random->Unit()));

    // Stages without a threshold keep -1, which lies below the hit points of a unit that
    // DamageGroundUnit leaves standing.
    for (float& threshold : damageThreshold)
        threshold = -1.0f;
    const float m = maximumHitPoints;
    // The highest flagged stage alone decides the split; the lower flags are not looked at. With
    // 200 hit points, four stages give 160, 120, 80 and 40, and three give 150, 100 and 50.
    if (record.damageStageFlag[3] == 1)
    {
        damageThreshold[0] = 0.8f * m;
        damageThreshold[1] = 0.6f * m;
        damageThreshold[2] = 0.4f * m;
        damageThreshold[3] = 0.2f * m;
    }
    else if (record.damageStageFlag[2] == 1)
    {
        damageThreshold[0] = 0.75f * m;
        damageThreshold[1] = 0.5f * m;
        damageThreshold[2] = 0.25f * m;
    }
    else if (record.damageStageFlag[1] == 1)
    {
        damageThreshold[0] = 2.0f / 3.0f * m;
        damageThreshold[1] = 1.0f / 3.0f * m;
    }
    else if (record.damageStageFlag[0] == 1)
        damageThreshold[0] = 0.5f * m;

    // The slots and the top placed further down need the sines and cosines of the starting pose.
    RefreshAngles();

    // The circles up to the count, flags not tested; the count is at most 15
    // after validation, and kept within the arrays whatever a copy holds.
    double reach = 0.0;
    singleDeathExplosion = 1;
    const uint32_t circles = std::min(record.collisionCircleCount, kMaximumCircleCount);
    for (uint32_t i = 0; i < circles; i++)
    {
        const double cx = record.circleX[i], cy = record.circleY[i];
        // The reach is the farthest any circle extends from the unit's centre: one at (3, 4) with
        // radius 2 reaches 5 + 2 = 7. It does not depend on the heading, so it holds as the unit
        // turns.
        reach = std::max(reach, std::sqrt(cx * cx + cy * cy) + record.circleRadius[i]);
        // One circle with its own death explosion is enough to replace the single explosion at the
        // centre.
        if (record.circleDeathExplosionFlag[i] == 1)
            singleDeathExplosion = 0;
    }
    collisionRadius = static_cast<float>(reach);
    collisionRadiusSquared = static_cast<float>(reach * reach);

    motion.topTarget = 0;
    motion.topAngularVelocity = 0;
    playerX = playerY = 0;
    motion.turnRate = motion.timer = motion.travelTime = 0;
    motion.segment = 0;
    motion.segmentStart = 0;

    const WorldConversions& conversions = WorldConversions::Of(tables);
    // Speed and acceleration are stored in radians, and the braking angle below follows as v * v /
    // (2 * a): a speed of 2 with an acceleration of 4 needs an angle of 0.5 to stop.
    motion.topTurningSpeed =
        conversions.AngularRate(record.topTurningSpeed) * kDegrees;
    motion.topTurningAcceleration =
        conversions.AngularRate(record.topTurningAcceleration) * kDegrees;
    // A top without acceleration never gains speed; its braking angle stays 0
    // rather than divide by zero.
    motion.topBrakingAngle = motion.topTurningAcceleration > 0.0
        ? 0.5 * motion.topTurningSpeed * motion.topTurningSpeed / motion.topTurningAcceleration
        : 0.0;

    motion.pathType = record.pathType;
    motion.roamingTurningSpeed = record.roamingTurningSpeed * kDegrees;
    motion.phase = random->Unit();
    motion.ComputeMotionParameters(*this);

    PlaceTop();

    for (uint32_t i = 0; i < kTurrets; i++)
    {
        TurretSlot& slot = turretSlots[i];
        // Only a flagged slot whose turret really started is placed and activated. A slot the
        // record does not use has its turret stopped, so one left from an earlier record does not
        // carry on.
        if (record.turretFlag[i] == 1 && StartSlotTurret(i))
        {
            slot.started = 1;
            PlaceSlot(i);
            MoveSlotTurret(i);
            ActivateSlotTurret(i);
        }
        else
        {
            slot.started = 0;
            if (record.turretFlag[i] != 1)
                StopSlotTurret(i);
        }
    }
    // Reads the `started` marks, so it must follow the loop above.
    DeriveThresholds();

    attacks.SetUpAttacks(*this);

    attacks.smokeRate = static_cast<float>(
        conversions.Rate(record.smokeRate));
    awarenessDistance = static_cast<float>(
        conversions.Distance(record.awarenessDistance));
    awarenessDistanceSquared = awarenessDistance * awarenessDistance;

    body.x = bodyWreck.x = x;
    body.y = bodyWreck.y = y;
    body.angle = bodyWreck.angle = heading;
    top.x = topWreck.x = topPositionX;
    top.y = topWreck.y = topPositionY;
    top.angle = topWreck.angle = topHeading;
    motion.lastUpdateTime = Now();
    return true;
}

// Gives the started turrets rising thresholds in slot order, so the last one falls first. With 300
// hit points and a turret count of 3 they are 0, 100 and 200. The share uses the record's count,
// so a turret that failed to start does not widen the steps. Without the thresholds flag all stay
// at 0. Slots that did not start are marked destroyed, which keeps damage from acting on them.
void GroundUnit::DeriveThresholds()
{
    float running = 0.0f;
    const float share = record.turretCount != 0 ? maximumHitPoints / static_cast<float>(record.turretCount) : 0.0f;
    for (TurretSlot& slot : turretSlots)
    {
        if (slot.started == 1)
        {
            slot.threshold = running;
            slot.destroyed = 0;
            if (record.turretThresholdsFlag == 1)
                running += share;
        }
        else
        {
            slot.threshold = 0.0f;
            slot.destroyed = 1;
        }
    }
}

bool GroundUnit::InsideCarrierZone(double px, double py) const
{
    return carrier.InSafeZone(px, py);
}

void GroundUnit::Update()
{
    if (active != 1)
        return;
    alive = state == kAlive || state == kHit ? 1 : 0;
    const bool frozen = EnemiesFrozen(effects);
    switch (state)
    {
    case kInactive:
        alive = active = 0;
        objectActive = false;
        return;
    case kDestroyed:
        // A wreck stays active, so it goes on being drawn, and only its animation runs. It makes
        // no collision entry.
        if (frozen)
            return;
        if (bodyWreckBound != 0)
            bodyWreck.Update();
        if (topWreckBound != 0)
            topWreck.Update();
        return;
    case kTestPose:
        if (!frozen)
        {
            if (bodyBound != 0)
                body.Update();
            if (topBound != 0)
                top.Update();
        }
        // The test pose puts the unit back at its origin facing 0 on each step, whatever its
        // motion had done, and still enters it for collisions.
        heading = topHeading = 0;
        x = originX;
        y = originY;
        RefreshAngles();
        body.x = x;
        body.y = y;
        body.angle = heading;
        if (collisions != nullptr)
            collisions->AddLargeUnit(x, y, collisionRadius, static_cast<uint16_t>(slotNumber), kCollisionFamily);
        PlaceTop();
        top.x = topPositionX;
        top.y = topPositionY;
        top.angle = topHeading;
        for (uint32_t i = 0; i < kTurrets; i++)
            if (record.turretFlag[i] == 1)
            {
                PlaceSlot(i);
                turretsAwake = 0;
                StopSlotTurret(i);
            }
        return;
    case kAlive:
    case kHit:
        break;
    default:
        return;
    }
    // While enemies are frozen the unit neither moves nor animates, but the placement, the
    // collision entry and ControlTurrets below still run. The attacks do not.
    if (!frozen)
    {
        if (bodyBound != 0)
            body.Update();
        if (topBound != 0)
            top.Update();
        motion.MotionStep(*this);
        motion.TopStep(*this);
    }
    // The motion may have changed both headings, so the cached values are renewed before anything
    // is placed by them.
    RefreshAngles();
    body.x = x;
    body.y = y;
    body.angle = heading;
    if (collisions != nullptr)
        collisions->AddLargeUnit(x, y, collisionRadius, static_cast<uint16_t>(slotNumber), kCollisionFamily);
    // The top goes before the slots mounted on it, and all the slots before the turrets are
    // controlled.
    PlaceTop();
    top.x = topPositionX;
    top.y = topPositionY;
    top.angle = topHeading;
    for (uint32_t i = 0; i < kTurrets; i++)
        if (record.turretFlag[i] == 1)
            PlaceSlot(i);
    ControlTurrets();
    if (frozen)
        return;
    attacks.Smoke(*this);
    attacks.UpdateLaunchBays(*this);
    attacks.UpdateFlak(*this);
    attacks.UpdateSearchlight(*this);
}

// Tests the point against each circle turned with the body, using the cached sine and cosine.
// Circles whose flag is not 1 are skipped, though they count toward the reach. The allowance is
// added to the squared radius, so it is a squared length: radius 10 with an allowance of 21 gives
// 121, a reach of 11. A point exactly on the rim collides.
bool GroundUnit::IsColliding(double px, double py, double allowance) const
{
    if (!IsLive())
        return false;
    const uint32_t circles = std::min(record.collisionCircleCount, kMaximumCircleCount);
    for (uint32_t i = 0; i < circles; i++)
    {
        if (record.circleFlag[i] != 1)
            continue;
        const double cx = record.circleX[i], cy = record.circleY[i];
        const double centreX = x + cx * headingCos + cy * headingSin;
        const double centreY = y - cx * headingSin + cy * headingCos;
        const double r = record.circleRadius[i];
        const double dx = px - centreX, dy = py - centreY;
        if (dx * dx + dy * dy <= r * r + allowance)
            return true;
    }
    return false;
}

// Gives 0 for an index past the count or a circle that is switched off, so a caller must know that
// the circle is in use before reading 0 as a place.
double GroundUnit::GetCollisionCircleX(uint32_t i) const
{
    if (i >= std::min(record.collisionCircleCount, kCircles) || record.circleFlag[i] == 0)
        return 0.0;
    return x + record.circleX[i] * headingCos + record.circleY[i] * headingSin;
}

double GroundUnit::GetCollisionCircleY(uint32_t i) const
{
    if (i >= std::min(record.collisionCircleCount, kCircles) || record.circleFlag[i] == 0)
        return 0.0;
    return y - record.circleX[i] * headingSin + record.circleY[i] * headingCos;
}

void GroundUnit::StartImpactExplosion(double px, double py)
{
    // The sound depends on the explosion too: without the explosion flag or the manager, neither
    // happens.
    if (record.impactExplosionFlag == 0 || explosionManager == nullptr)
        return;
    explosionManager->StartExplosion(effects, record.impactExplosionIndex, images.body, px, py, height, heading,
                                     velocityX, velocityY);
    if (record.impactSoundFlag != 0 && soundEffects != nullptr)
        soundEffects->PlayLocalizedSound(record.impactSoundIndex, px, py, static_cast<SoundEffectsPriority>(1),
                                         nullptr, 0.0, nullptr, true);
}

void GroundUnit::StartImpactExplosion()
{
    StartImpactExplosion(x, y);
}

// Returns true only for the hit that destroys the unit; a unit that is not live takes nothing and
// gives false.
bool GroundUnit::DamageGroundUnit(double damage, double px, double py)
{
    if (!IsLive())
        return false;
    hitPoints = static_cast<float>(hitPoints - damage);
    for (uint32_t i = 0; i < kTurrets; i++)
    {
        TurretSlot& slot = turretSlots[i];
        // One heavy hit can take several turrets. With thresholds 0, 100 and 200, a fall from 250
        // to 80 destroys the second and third and spares the first. The `destroyed` mark keeps
        // each from being destroyed twice.
        if (slot.started == 1 && slot.destroyed == 0 && hitPoints < slot.threshold)
        {
            DestroySlotTurret(i);
            slot.destroyed = 1;
        }
    }
    if (hitPoints <= 0.0f)
    {
        Destroy();
        return true;
    }
    state = kHit;
    StartImpactExplosion(px, py);
    return false;
}

// Ends the unit in play and leaves its wreck. The wreck sprites take the last pose here, because
// Update no longer moves them once the state is kDestroyed.
void GroundUnit::Destroy()
{
    state = kDestroyed;
    hitPoints = 0;
    alive = 0;
    StartDeathExplosion();
    bodyWreck.x = x;
    bodyWreck.y = y;
    bodyWreck.angle = heading;
    topWreck.x = topPositionX;
    topWreck.y = topPositionY;
    topWreck.angle = topHeading;
    if (record.goodyDropFlag == 1 && goodyList != nullptr)
        for (uint32_t i = 0; i < kGoodies; i++)
        {
            if (record.goodyFlag[i] != 1)
                continue;
            // The counts are held within what the goody pool holds, so the
            // range (max - min + 1) always fits the 16 bits it is drawn with.
            const int32_t minimum = static_cast<int32_t>(std::min<uint32_t>(record.goodyMinimum[i], kMostGoodies));
            const int32_t maximum = static_cast<int32_t>(std::min<uint32_t>(record.goodyMaximum[i], kMostGoodies));
            // A maximum below the minimum still gives a range of 1, so the minimum is dropped.
            // With limits 2 and 4 the range is 3, and a draw of 0.5 adds 1, making 3 goodies.
            const int32_t range = std::max(maximum - minimum + 1, 1);
            const uint32_t count = static_cast<uint32_t>(minimum + static_cast<int32_t>(range * random->Unit()));
            for (uint32_t k = 0; k < count; k++)
                goodyList->StartGoody(record.goodyIndex[i], x, y, 32.0, true, nullptr);
        }
    // The record's value serves as both switch and type: 0 means no distortion, any other value is
    // passed on as the kind to start.
    if (distortionList != nullptr && record.deathDistortion != 0)
        distortionList->StartDistortion(static_cast<DistortionList::DistortionListType>(record.deathDistortion), x, y,
                                        false);
}

void GroundUnit::StartDeathExplosion()
{
    if (record.deathExplosionFlag != 0 && explosionManager != nullptr)
    {
        // Either one explosion at the centre or one at each circle flagged for it, turned with the
        // body. The sound below plays once in both cases.
        if (singleDeathExplosion != 0)
            explosionManager->StartExplosion(effects, record.deathExplosionIndex, images.body, x, y, height, heading,
                                             velocityX, velocityY);
        else
            for (uint32_t i = 0; i < kCircles; i++)
                if (record.circleDeathExplosionFlag[i] == 1)
                {
                    const double cx = record.circleX[i], cy = record.circleY[i];
                    explosionManager->StartExplosion(
                        effects, record.deathExplosionIndex, images.body, x + cx * headingCos + cy * headingSin,
                        y - cx * headingSin + cy * headingCos, height, heading, velocityX, velocityY);
                }
    }
    if (record.deathSoundFlag != 0 && soundEffects != nullptr)
        soundEffects->PlayLocalizedSound(record.deathSoundIndex, x, y, static_cast<SoundEffectsPriority>(1), nullptr,
                                         0.0, nullptr, false);
}

// Brings the unit back to full hit points without a reload: the record, the position, the drawn
// maximum and the damage thresholds stay as they are.
void GroundUnit::Activate()
{
    turretsAwake = 1;
    hitPoints = maximumHitPoints;
    for (uint32_t i = 0; i < kTurrets; i++)
    {
        if (record.turretFlag[i] != 1)
            continue;
        StopSlotTurret(i);
        if (StartSlotTurret(i))
        {
            turretSlots[i].started = 1;
            ActivateSlotTurret(i);
        }
    }
    state = kAlive;
}

void GroundUnit::TestCollision()
{
    // The pose itself is taken up by the next Update, which also stops the turrets.
    state = kTestPose;
}

void GroundUnit::Damage()
{
    state = kHit;
    hitPoints = damageThreshold[3] - 0.01f;
    StartImpactExplosion();
}

void GroundUnit::Draw(const ViewTransform& view)
{
    if (active == 0)
        return;
    if (state == kAlive || state == kHit || state == kTestPose)
    {
        if (bodyBound != 0)
            body.Draw(view);
        // The drawing order is the stacking order: turrets on the body are drawn before the top,
        // which can cover them, and turrets on the top come after it.
        for (uint32_t i = 0; i < kTurrets; i++)
            if (record.turretFlag[i] == 1 && record.turretOnBody[i] == 1)
                DrawSlotTurret(view, i);
        if (topBound != 0)
            top.Draw(view);
        for (uint32_t i = 0; i < kTurrets; i++)
            if (record.turretFlag[i] == 1 && record.turretOnBody[i] != 1)
                DrawSlotTurret(view, i);
        attacks.DrawBayPreviews(*this, view);
    }
    else if (state == kDestroyed)
    {
        if (bodyWreckBound != 0)
            bodyWreck.Draw(view);
        if (topWreckBound != 0)
            topWreck.Draw(view);
        // On a wreck, the turrets of both mounts are drawn last, over both wreck sprites.
        for (uint32_t i = 0; i < kTurrets; i++)
            if (record.turretFlag[i] == 1)
                DrawSlotTurret(view, i);
    }
}

void GroundUnit::DrawGlow(const ViewTransform& view)
{
    // A wreck has no beam.
    if (active != 0 && (state == kAlive || state == kHit || state == kTestPose))
        attacks.DrawBeam(*this, view);
}
