// The air barrier's start, property load, geometry, collision tests, damage,
// death and drawing. The per-step update is in AirBarrierUpdate.cpp.
#include "AirBarrier.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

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
#include "SingletonLookup.h"
#include "SoundEffects.h"
#include "SpriteImage.h"
#include "TextRenderer.h"
#include "TurretManager.h"
#include "VideoTimer.h"
#include "WorldTables.h"

using namespace AirBarrierLayout;


namespace {

// Runs a line-shaped barrier, built as a rear post, a row of equal segments and a front post, with
// a body, a turning top and turrets placed on that axis. Initialize gathers the shared services,
// StartAirBarrier sets the anchor and heading, and ReloadAirBarrierProperties copies a record and
// derives everything else from it. ComputeLayout turns anchor, heading and lengths into world
// points, which the collision tests, explosions and drawing then read. Directions run clockwise
// from +y, so forward is (sin, cos) and right is (cos, -sin). After a change of anchor or heading,
// the cached sine and cosine, the layout and the sprites have to be refreshed in that order.
constexpr double kPi = 3.14159265358979323846;
constexpr double kDegrees = 0.017453292519943295;
// Record angles of mounted parts turn with the single-precision factor.
constexpr double kMountDegrees = static_cast<double>(0.017453292f);

} // namespace

AirBarrier::AirBarrier() = default;

// Assigns a default-constructed barrier over this one, so state gathered since construction is
// dropped and Initialize has to run again before the next start.
void AirBarrier::ResetFields()
{
    *this = AirBarrier();
}

double AirBarrier::Now() const
{
    return videoTimer != nullptr ? videoTimer->clock : 0.0;
}

// Without a timer the step falls back to the standard length rather than to zero as the clock
// does.
double AirBarrier::FrameTime() const
{
    return videoTimer != nullptr ? videoTimer->FrameDuration() : VideoTimer::kStandardStep;
}

// Fetches the shared services afresh and reports whether the required ones are there. The particle
// and distortion lists may be null without failing it; distortionList is tested again at each use.
// On failure initialized stays 0 and the turret mount is left untouched.
bool AirBarrier::Initialize()
{
    active = initialized = 0;
    objectActive = false;
    videoTimer = effects != nullptr ? effects->timer : nullptr;
    turretManager = WorldTables::Records(tables, &WorldRecords::turrets);
    explosionManager = WorldTables::Records(tables, &WorldRecords::explosions);
    particleList = effects != nullptr ? effects->particles : nullptr;
    soundEffects = EffectSounds(effects);
    enemyAircraftManager = WorldTables::Records(tables, &WorldRecords::enemyAircraft);
    textRenderer = TextRenderer::textRenderer;
    distortionList = effects != nullptr ? effects->distortions : nullptr;
    // The first singleton missing ends it, without a message of its own.
    for (const void* singleton :
         {static_cast<const void*>(videoTimer), static_cast<const void*>(turretManager),
          static_cast<const void*>(explosionManager),
          static_cast<const void*>(soundEffects), static_cast<const void*>(collisions),
          static_cast<const void*>(playerAircraftList), static_cast<const void*>(enemyAircraftManager),
          static_cast<const void*>(textRenderer), static_cast<const void*>(random)})
        if (singleton == nullptr)
            return false;
    turrets.effects = effects;
    turrets.random = random;
    turrets.tables = tables;
    turrets.Initialize();
    turretsAwake = 0;
    initialized = 1;
    return true;
}

// A cheap square test that may accept points the exact tests reject. Circles are measured from the
// body and the beam from the middle, so the distance between the two is added to cover both. With
// a radius of 50, a body 30 from the middle and r = 5, the reach is 85 on each axis.
bool AirBarrier::WithinReach(double x, double y, double r) const
{
    const double reach = r + collisionRadius + std::hypot(bodyX - midX, bodyY - midY);
    return std::fabs(x - midX) <= reach && std::fabs(y - midY) <= reach;
}

bool AirBarrier::InsideCarrierSafeZone() const
{
    return carrier.InSafeZone(bodyX, bodyY);
}

bool AirBarrier::StartAirBarrier(const AirBarrierPropertiesResource* source, const AirBarrierImages* loaded,
                                 uint32_t index, double x, double y, double startHeading)
{
    acquireable = 0;
    recordIndex = index;
    active = 1;
    objectActive = true;
    starts++;
    // Anchor and heading are set before the reload, because the layout and the turret starts
    // inside it are worked out from them.
    anchorX = x;
    anchorY = y;
    heading = topMotion.heading = startHeading;
    driftSpeed = 0;
    ReloadAirBarrierProperties(source, loaded);
    turretsAwake = 1;
    hitPoints = maximumHitPoints;
    state = kActive;
    // This reads the newly loaded record, so it has to follow the reload. A kind of 0 means no
    // distortion.
    if (distortionList != nullptr && record.startDistortion != 0)
        distortionList->StartDistortion(static_cast<DistortionList::DistortionListType>(record.startDistortion),
                                        anchorX, anchorY, false, nullptr, nullptr, nullptr);
    return true;
}

// Moves the barrier by its anchor, not its middle. The sine and cosine are renewed first because
// ComputeLayout reads them, and PlaceSprites then copies the new points. The top keeps its own
// heading, and the turret slots are not placed here.
void AirBarrier::SetPlacement(double x, double y, double newHeading)
{
    anchorX = x;
    anchorY = y;
    heading = static_cast<float>(newHeading);
    headingSin = std::sin(heading);
    headingCos = std::cos(heading);
    ComputeLayout();
    PlaceSprites();
}

// Splits the hit points evenly by the highest damage stage flag that is set; lower flags are then
// ignored. With 100 hit points, the fourth flag gives 80, 60, 40 and 20, while the first flag
// alone gives a single threshold of 50.
void AirBarrier::ComputeDamageThresholds()
{
    const double m = maximumHitPoints;
    const uint32_t* f = record.damageStageFlags;
    // Unused stages hold -1, which lies below the 0 that DamageAirBarrier stops at.
    const double none[4] = {-1, -1, -1, -1};
    std::copy(none, none + 4, damageThresholds);
    if (f[3] == 1)
    {
        const double t[4] = {0.8 * m, 0.6 * m, 0.4 * m, 0.2 * m};
        std::copy(t, t + 4, damageThresholds);
    }
    else if (f[2] == 1)
    {
        const double t[3] = {0.75 * m, 0.5 * m, 0.25 * m};
        std::copy(t, t + 3, damageThresholds);
    }
    else if (f[1] == 1)
    {
        damageThresholds[0] = static_cast<double>(2.0f / 3.0f) * m;
        damageThresholds[1] = static_cast<double>(1.0f / 3.0f) * m;
    }
    else if (f[0] == 1)
        damageThresholds[0] = 0.5 * m;
}

// Finds the radius around the body that encloses every circle in use, whether or not its collision
// flag is set. A circle at (30, 40) with radius 10 reaches hypot(30, 40) + 10 = 60. This covers
// circles only; the reload widens the result for the beam afterwards.
void AirBarrier::ComputeCollisionRadius()
{
    collisionRadius = 0;
    deathAtBody = 1;
    const uint32_t count = std::min(record.circleCount, kMostCirclesUsed);
    for (uint32_t i = 0; i < count; i++)
    {
        const double reach = std::hypot(record.circleX[i], record.circleY[i]) + record.circleRadius[i];
        collisionRadius = std::max(collisionRadius, reach);
        // One circle marked for death is enough to move the body's death explosion from its centre
        // to the marked circles.
        if (record.circleDeathFlags[i] == 1)
            deathAtBody = 0;
    }
}

// Replaces the record and images and rebuilds all derived state in dependency order: sprites, hit
// points, lengths, layout, turrets, launch bays. A null source leaves everything as it was and
// returns false. The random draws share one generator, so changing their order changes which value
// each property gets.
bool AirBarrier::ReloadAirBarrierProperties(const AirBarrierPropertiesResource* source, const AirBarrierImages* loaded)
{
    if (source == nullptr)
        return false;
    record = *source;
    // Missing images become an empty set, so each part below stays unbound instead of keeping a
    // picture from the previous record.
    images = loaded != nullptr ? *loaded : AirBarrierImages{};
    altitude = record.altitude;

    // A part is bound only when its flag is 1, its image exists and the sprite accepts it. The
    // bound value later decides both whether the part is drawn and whether it adds to the
    // barrier's length.
    auto bind = [this](BaseSprite& sprite, int32_t& bound, uint32_t flag, SpriteImage* image, double height) {
        bound = flag == 1 && image != nullptr && sprite.Initialize(image, height, 0.0, videoTimer) ? 1 : 0;
        if (bound == 1)
            sprite.animating = image->firstFrame < image->lastFrame ? 1 : 0;
        else
            sprite.active = 0;
    };
    bind(body, bodyBound, record.bodyImageFlag, images.body, altitude);
    bind(segment, segmentBound, record.segmentImageFlag, images.segment, altitude);
    bind(frontPost, frontPostBound, record.frontPostImageFlag, images.frontPost, altitude);
    bind(rearPost, rearPostBound, record.rearPostImageFlag, images.rearPost, altitude);
    bind(top, topBound, record.topImageFlag, images.top, record.topHeight);

    // A draw between the two limits: 80 to 120 with a random value of 0.25 gives 90, before the
    // conversion to game units.
    const double drawn = record.hitPointsMinimum +
                         (static_cast<double>(record.hitPointsMaximum) - record.hitPointsMinimum) * random->Unit();
    hitPoints = maximumHitPoints = WorldConversions::Of(tables).Damage(drawn);
    ComputeDamageThresholds();

    headingSin = std::sin(heading);
    headingCos = std::cos(heading);
    topMotion.Face();

    ComputeCollisionRadius();
    // Taken before the beam widens collisionRadius, so the target size does not grow with the
    // barrier's length. A body image replaces it with its half diagonal: halves of 30 and 40 give
    // 50.
    targetRadius = collisionRadius;
    if (record.bodyImageFlag == 1 && images.body != nullptr)
        targetRadius = std::hypot(images.body->halfScaledFrameWidth, images.body->halfScaledFrameHeight);
    targetX = targetY = 0;
    spinRate = 0;
    topMotion.SetTurning(WorldConversions::Of(tables).AngularRate(record.topTurningSpeed) * kDegrees,
                         WorldConversions::Of(tables).AngularRate(record.topTurningAcceleration) * kDegrees);

    // Has to come before the turrets start, since they are handed the drift chosen here.
    ComputeMotionParameters();

    // An unbound part counts as length 0, so the remaining parts close up without a gap.
    auto length = [](int32_t bound, const SpriteImage* image) {
        return bound == 1 && image != nullptr ? image->scaledFrameHeight : 0.0;
    };
    segmentLength = length(segmentBound, images.segment);
    frontPostLength = length(frontPostBound, images.frontPost);
    rearPostLength = length(rearPostBound, images.rearPost);
    // Four segments of 32 with posts of 20 and 10 give 4 * 32 + 20 + 10 = 158.
    barrierLength = record.segmentCount * segmentLength + frontPostLength + rearPostLength;
    beamHalfWidth = record.beamHalfWidth;
    beamHalfWidthSquared = beamHalfWidth * beamHalfWidth;
    // The circles may lie well inside a long beam, so the radius grows to half the length plus the
    // half width: 158 and 8 give 87. The square is taken only after this.
    if (barrierLength / 2.0 + beamHalfWidth > collisionRadius)
        collisionRadius = barrierLength / 2.0 + beamHalfWidth;
    collisionRadiusSquared = collisionRadius * collisionRadius;

    // The layout needs the lengths just found, and the sprites need the layout.
    ComputeLayout();
    PlaceSprites();
    PlaceTurretSlots();

    for (uint32_t i = 0; i < kTurrets; i++)
    {
        AirBarrierTurretMount::Slot& slot = turrets.slots[i];
        // Each slot is stopped and marked not alive before its flag is looked at, so a slot the
        // new record leaves out does not carry over the old turret.
        turrets.Stop(i);
        slot.alive = 0;
        if (record.turretFlags[i] != 1)
            continue;
        slot.alive = turrets.Start(i, record.turretIDs[i], record.turretIndexes[i], driftSpeed * headingSin,
                                   driftSpeed * headingCos, record.turretAngles[i] * kMountDegrees, topMotion.heading,
                                   altitude)
                         ? 1
                         : 0;
        if (slot.alive == 1)
        {
            turrets.Place(i, driftVX, driftVY, altitude);
            turrets.Activate(i);
        }
    }
    // Live turrets get rising thresholds and fall from the last to the first as hit points drop.
    // With 100 hit points and a count of 4 they are 0, 25, 50 and 75. Without the thresholds flag
    // all of them stay at 0.
    double running = 0;
    for (AirBarrierTurretMount::Slot& slot : turrets.slots)
    {
        if (slot.alive == 1)
        {
            slot.threshold = running;
            slot.destroyed = 0;
            if (record.turretThresholdsFlag == 1 && record.turretCount != 0)
                running += maximumHitPoints / record.turretCount;
        }
        else
        {
            slot.threshold = 0;
            // Marking an empty slot as destroyed keeps DamageAirBarrier from destroying a turret
            // that never started.
            slot.destroyed = 1;
        }
    }

    const double now = Now();
    launchBays.Start(*this, now);

    smokeRate = WorldConversions::Of(tables).Rate(record.smokeRate);
    awarenessDistance =
        WorldConversions::Of(tables).Distance(record.awarenessDistance);
    awarenessDistanceSquared = awarenessDistance * awarenessDistance;

    const double rate = record.spinRateMinimum +
                        (static_cast<double>(record.spinRateMaximum) - record.spinRateMinimum) * random->Unit();
    spinRate = WorldConversions::Of(tables).AngularRate(rate) * kDegrees;
    // The second draw happens only when the direction is random, because the flag is tested first;
    // otherwise the rate keeps the sign it was drawn with.
    if (record.randomSpinDirection == 1 && random->Unit() < 0.5)
        spinRate = -spinRate;

    shipDamage = record.shipDamageFlag == 1 ? record.shipDamage : 0.0;
    pushFlag = record.pushFlag == 1 ? 1 : 0;
    pushStrength = record.pushFlag == 1 ? record.pushStrength : 0.0;
    // The barrier counts as fully appeared at once. Draw uses the fade only while appeared is 0.
    appeared = 1;
    appearanceStart = now;
    appearanceFade = 0;
    return true;
}

// Picks a drift speed within the record's limits and a direction of its own, independent of the
// way the barrier points.
void AirBarrier::ComputeMotionParameters()
{
    const double drawn = record.driftSpeedMinimum +
                         (static_cast<double>(record.driftSpeedMaximum) - record.driftSpeedMinimum) * random->Unit();
    driftSpeed = WorldConversions::Of(tables).Velocity(drawn);
    driftHeading = random->Angle();
    driftVX = driftSpeed * Trigonometry::Sin(driftHeading);
    driftVY = driftSpeed * Trigonometry::Cos(driftHeading);
}

// Derives every world point from the anchor, the cached sine and cosine and the lengths, so those
// have to be current. Positions along the barrier are percentages from the rear end: 0 puts the
// anchor at the rear, 50 in the middle and 100 at the front.
void AirBarrier::ComputeLayout()
{
    const double ux = headingSin, uy = headingCos;
    const double L = barrierLength;
    const double anchorShift = (record.anchorPosition / 100.0 - 0.5) * L;
    midX = anchorX - anchorShift * ux;
    midY = anchorY - anchorShift * uy;
    const double bodyShift = (record.bodyPosition / 100.0 - 0.5) * L;
    bodyX = midX + bodyShift * ux;
    bodyY = midY + bodyShift * uy;
    frontPostX = midX + (L - frontPostLength) / 2.0 * ux;
    frontPostY = midY + (L - frontPostLength) / 2.0 * uy;
    rearPostX = midX - (L - rearPostLength) / 2.0 * ux;
    rearPostY = midY - (L - rearPostLength) / 2.0 * uy;
    // The distance from the middle back to the first segment's centre. With a length of 158, a
    // rear post of 10 and segments of 32 it is 79 - 10 - 16 = 53, so that segment spans 69 to 37
    // behind the middle and meets the post exactly.
    const double back = L / 2.0 - rearPostLength - segmentLength / 2.0;
    firstSegmentX = midX - back * ux;
    firstSegmentY = midY - back * uy;
    segmentStepX = segmentLength * ux;
    segmentStepY = segmentLength * uy;
    // The offset is given as right and forward and turns with the barrier, not with the top. At a
    // heading of 90 degrees an offset of (3, 10) lands at (+10, -3) from the body.
    topPointX = bodyX + record.topX * headingCos + record.topY * headingSin;
    topPointY = bodyY - record.topX * headingSin + record.topY * headingCos;
}

// The one segment sprite is parked at the first segment; DrawParts moves it along the row. The top
// takes its own heading, the other parts the barrier's.
void AirBarrier::PlaceSprites()
{
    auto place = [](BaseSprite& sprite, double x, double y, double angle) {
        sprite.x = x;
        sprite.y = y;
        sprite.angle = angle;
    };
    place(body, bodyX, bodyY, heading);
    place(segment, firstSegmentX, firstSegmentY, heading);
    place(frontPost, frontPostX, frontPostY, heading);
    place(rearPost, rearPostX, rearPostY, heading);
    place(top, topPointX, topPointY, topMotion.heading);
}

// Tests a point against the circles in record order, then against the beam, and reports the first
// hit. When the opening check refuses, no output is written; when nothing is hit, only damageable
// is, so callers should not read the hit values after false.
bool AirBarrier::IsColliding(double x, double y, double* hitX, double* hitY, double* hitSize, bool* damageable) const
{
    if (active != 1 || (state != kActive && state != kHit) || record.solidFlag != 1)
        return false;
    const uint32_t count = std::min(record.circleCount, kMostCirclesUsed);
    for (uint32_t i = 0; i < count; i++)
    {
        if (record.circleFlags[i] != 1)
            continue;
        const double cx = bodyX + record.circleX[i] * headingCos + record.circleY[i] * headingSin;
        const double cy = bodyY - record.circleX[i] * headingSin + record.circleY[i] * headingCos;
        const double r = record.circleRadius[i];
        if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r)
        {
            if (hitX != nullptr)
                *hitX = cx;
            if (hitY != nullptr)
                *hitY = cy;
            if (hitSize != nullptr)
                *hitSize = r * r;
            // For a circle the size reported is its squared radius; for the beam it is the squared
            // distance from the axis.
            if (damageable != nullptr)
                *damageable = record.circlesDamageable == 1;
            return true;
        }
    }
    // The beam, from the rear end along the axis; a barrier of no length has none.
    const double ex = midX - barrierLength / 2.0 * headingSin, ey = midY - barrierLength / 2.0 * headingCos;
    const double dx = barrierLength * headingSin, dy = barrierLength * headingCos;
    const double dd = dx * dx + dy * dy;
    if (dd > 0.0)
    {
        // The position along the axis, 0 at the rear end and 1 at the front. For a barrier of
        // length 100 at heading 0 around (0, 0), the point (5, 20) gives t = 0.7 and a squared
        // distance of 25, a hit when the half width is 8.
        const double t = ((x - ex) * dx + (y - ey) * dy) / dd;
        const double qx = ex + t * dx, qy = ey + t * dy;
        const double d2 = (x - qx) * (x - qx) + (y - qy) * (y - qy);
        if (t >= 0.0 && t <= 1.0 && d2 < beamHalfWidthSquared)
        {
            if (hitX != nullptr)
                *hitX = qx;
            if (hitY != nullptr)
                *hitY = qy;
            if (hitSize != nullptr)
                *hitSize = d2;
            if (damageable != nullptr)
                *damageable = record.beamDamageable == 1;
            return true;
        }
    }
    if (damageable != nullptr)
        *damageable = false;
    return false;
}

// Tests a ship's circle against the beam alone and works out where to put it and which way to turn
// it. It does not look at active, state or solidFlag, and the outputs are written only on a hit.
bool AirBarrier::IsShipColliding(double x, double y, double radius, double* outX, double* outY,
                                 double* outHeading) const
{
    const double ex = midX - barrierLength / 2.0 * headingSin, ey = midY - barrierLength / 2.0 * headingCos;
    const double dx = barrierLength * headingSin, dy = barrierLength * headingCos;
    const double dd = dx * dx + dy * dy;
    if (!(dd > 0.0))
        return false;
    const double t = ((x - ex) * dx + (y - ey) * dy) / dd;
    const double qx = ex + t * dx, qy = ey + t * dy;
    const double d2 = (x - qx) * (x - qx) + (y - qy) * (y - qy);
    // The limit is the sum of the squares: a radius of 30 and a half width of 8 touch within about
    // 31 of the axis. The point handed back lies 30 + 8 = 38 away, so a ship moved there is clear
    // of this test.
    if (t < 0.0 || t > 1.0 || d2 >= radius * radius + beamHalfWidthSquared)
        return false;
    const double k = radius + beamHalfWidth;
    // The barrier's right-hand direction: turn((1, 0), heading).
    const double rx = headingCos, ry = -headingSin;
    // Negative means the ship is on the right-hand side. At heading 0 the axis is (0, L), so a
    // ship to the right gives -L times its offset. It is put out on its own side, facing away; one
    // exactly on the axis goes left.
    const double cross = dx * (y - qy) - dy * (x - qx);
    double px, py, h;
    if (cross < 0.0)
    {
        px = qx + k * rx;
        py = qy + k * ry;
        h = heading + kPi / 2.0;
    }
    else
    {
        px = qx - k * rx;
        py = qy - k * ry;
        h = heading - kPi / 2.0;
    }
    if (outX != nullptr)
        *outX = px;
    if (outY != nullptr)
        *outY = py;
    if (outHeading != nullptr)
        *outHeading = h;
    return true;
}

// Takes a hit at (x, y) and returns true only when it destroys the barrier. The position serves
// the effects alone; which part was struck is not checked here, only that the circles or the beam
// can be damaged at all. A hit that does no damage still shows its impact.
bool AirBarrier::DamageAirBarrier(double damage, double x, double y)
{
    const bool canTakeDamage = (record.circlesDamageable != 0 || record.beamDamageable != 0) &&
                               record.solidFlag != 0 && active == 1 && (state == kActive || state == kHit);
    if (canTakeDamage)
    {
        hitPoints -= damage;
        // Turrets are compared before the hit points are held at 0, so a turret with threshold 0
        // falls only to a hit that takes them below zero.
        for (uint32_t i = 0; i < kTurrets; i++)
        {
            AirBarrierTurretMount::Slot& slot = turrets.slots[i];
            if (slot.alive == 1 && slot.destroyed == 0 && slot.threshold > hitPoints)
            {
                turrets.Destroy(i);
                slot.destroyed = 1;
            }
        }
        if (hitPoints <= 0.0)
        {
            hitPoints = 0;
            state = kDestroyed;
            StartDeathExplosion();
            DropGoodies();
            acquireable = 0;
            if (distortionList != nullptr && record.deathDistortion != 0)
                distortionList->StartDistortion(static_cast<DistortionList::DistortionListType>(record.deathDistortion),
                                                x, y, false, nullptr, nullptr, nullptr);
            // The destroying hit leaves here, so the death effects replace the impact effects
            // rather than adding to them.
            return true;
        }
        state = kHit;
    }
    if (record.impactExplosion.flag != 0)
        StartImpactExplosion(x, y);
    if (distortionList != nullptr && record.hitDistortion != 0)
        distortionList->StartDistortion(static_cast<DistortionList::DistortionListType>(record.hitDistortion), x, y,
                                        false, nullptr, nullptr, nullptr);
    return false;
}

void AirBarrier::DropGoodies()
{
    if (record.goodyFlag != 1 || goodyList == nullptr)
        return;
    for (uint32_t i = 0; i < kGoodySlots; i++)
    {
        if (record.goodySlotFlags[i] != 1)
            continue;
        const uint32_t minimum = record.goodyCountMinimum[i];
        // A minimum of 2 and a maximum of 5 give a range of 4; a random value of 0.6 gives 2.4,
        // cut to 2, so 4 goodies drop. The remainder turns a random value of exactly 1 back into
        // the minimum instead of one past the maximum.
        const uint16_t range = static_cast<uint16_t>(record.goodyCountMaximum[i] - minimum + 1);
        // A range that wraps to 0 in 16 bits adds nothing rather than dividing by zero.
        uint32_t count = minimum;
        if (range != 0)
            count += static_cast<uint16_t>(static_cast<uint16_t>(range * random->Unit()) % range);
        // The pool refuses once it is full; what would follow could not start either.
        for (uint32_t n = 0; n < count; n++)
            if (!goodyList->StartGoody(record.goodyIndexes[i], bodyX, bodyY, kGoodyHeight, true, nullptr))
                break;
    }
}

void AirBarrier::StartImpactExplosion(double x, double y)
{
    // This flag governs the sound as well, so a record with an impact sound but no impact
    // explosion stays silent.
    if (record.impactExplosion.flag == 0)
        return;
    if (explosionManager != nullptr && record.impactExplosion.index != kNone)
        explosionManager->StartExplosion(effects, record.impactExplosion.index, images.body, x, y, altitude, heading,
                                         driftVX, driftVY);
    if (record.impactSound.flag != 0 && soundEffects != nullptr && record.impactSound.index != kNone)
        soundEffects->PlayLocalizedSound(record.impactSound.index, x, y, soundEffectsPriorityHigh, nullptr, 0.0,
                                         nullptr, true);
}

void AirBarrier::StartImpactExplosion()
{
    StartImpactExplosion(bodyX, bodyY);
}

// Gives each part its own explosion with its own image, so the whole length breaks up, and plays
// one sound at the body. The explosion flag gates all of it, the sound included.
void AirBarrier::StartDeathExplosion()
{
    if (record.deathExplosion.flag == 0)
        return;
    const uint32_t kind = record.deathExplosion.index;
    auto explode = [&](SpriteImage* image, double x, double y) {
        if (explosionManager != nullptr && kind != kNone)
            explosionManager->StartExplosion(effects, kind, image, x, y, altitude, heading, driftVX, driftVY);
    };
    if (deathAtBody == 1)
        explode(images.body, bodyX, bodyY);
    else
        for (uint32_t i = 0; i < AirBarrierLayout::kCircles; i++)
            if (record.circleDeathFlags[i] == 1)
                explode(images.body, bodyX + record.circleX[i] * headingCos + record.circleY[i] * headingSin,
                        bodyY - record.circleX[i] * headingSin + record.circleY[i] * headingCos);
    if (segmentBound == 1)
        for (uint32_t k = 0; k < record.segmentCount; k++)
            explode(images.segment, firstSegmentX + k * segmentStepX, firstSegmentY + k * segmentStepY);
    if (frontPostBound == 1)
        explode(images.frontPost, frontPostX, frontPostY);
    if (rearPostBound == 1)
        explode(images.rearPost, rearPostX, rearPostY);
    if (record.deathSound.flag != 0 && soundEffects != nullptr && record.deathSound.index != kNone)
        soundEffects->PlayLocalizedSound(record.deathSound.index, bodyX, bodyY, soundEffectsPriorityHigh, nullptr, 0.0,
                                         nullptr, false);
}

// Restores full hit points and restarts the flagged turrets under the record already loaded,
// keeping the placement and drift as they are.
void AirBarrier::Activate()
{
    turretsAwake = 1;
    hitPoints = maximumHitPoints;
    for (uint32_t i = 0; i < kTurrets; i++)
    {
        if (record.turretFlags[i] != 1)
            continue;
        turrets.Stop(i);
        turrets.slots[i].alive = turrets.Start(i, record.turretIDs[i], record.turretIndexes[i], driftSpeed * headingSin,
                                               driftSpeed * headingCos, record.turretAngles[i] * kMountDegrees,
                                               topMotion.heading, altitude)
                                     ? 1
                                     : 0;
        if (turrets.slots[i].alive == 1)
            turrets.Activate(i);
    }
    state = kActive;
}

// Destroys the barrier outright, whatever its hit points, with the explosion and goodies of a
// lethal hit but without the distortion. The state is not checked, so each call starts them again.
void AirBarrier::Destroy()
{
    state = kDestroyed;
    hitPoints = 0;
    StartDeathExplosion();
    DropGoodies();
}

void AirBarrier::Damage()
{
    state = kHit;
    hitPoints = damageThresholds[3] - 0.01;
    StartImpactExplosion();
}

// In this pose the barrier is still drawn, but IsColliding and DamageAirBarrier treat it as
// untouchable.
void AirBarrier::TestCollision()
{
    state = kTestPose;
}

// Returns 0 for an index past the count or the stored circles and for a circle that is switched
// off. Since 0 is also a possible coordinate, callers have to check the circle themselves.
double AirBarrier::GetCollisionCircleX(uint32_t i) const
{
    if (i >= record.circleCount || i >= AirBarrierLayout::kStoredCircles || record.circleFlags[i] == 0)
        return 0;
    return bodyX + record.circleX[i] * headingCos + record.circleY[i] * headingSin;
}

double AirBarrier::GetCollisionCircleY(uint32_t i) const
{
    if (i >= record.circleCount || i >= AirBarrierLayout::kStoredCircles || record.circleFlags[i] == 0)
        return 0;
    return bodyY - record.circleX[i] * headingSin + record.circleY[i] * headingCos;
}

// Draws from the ground up: shadows, posts, segments, body, the turrets on the body, the top and
// the remaining turrets. While fading, f is the part still missing: at 0.25, shadows and glowing
// parts have 0.75 of their strength, and at 0 they match the finished look.
void AirBarrier::DrawParts(const ViewTransform& view, bool fading, double f)
{
    const bool glow = record.glowFlag == 1, beamGlow = record.beamGlowFlag == 1;
    const double shadow = fading ? 1.0 - f : 1.0;
    auto eachSegment = [&](auto draw) {
        if (segmentBound != 1)
            return;
        for (uint32_t k = 0; k < record.segmentCount; k++)
        {
            segment.x = firstSegmentX + k * segmentStepX;
            segment.y = firstSegmentY + k * segmentStepY;
            draw();
        }
        // The shared sprite goes back to the first segment, where PlaceSprites left it.
        segment.x = firstSegmentX;
        segment.y = firstSegmentY;
    };
    auto drawIf = [](int32_t bound, BaseSprite& sprite, auto draw) {
        if (bound == 1)
            draw(sprite);
    };
    // Glowing parts cast no shadow. The posts go by the beam's flag here, together with the
    // segments.
    if (!beamGlow)
    {
        drawIf(rearPostBound, rearPost, [&](BaseSprite& s) { s.DrawShadow(view, shadow); });
        drawIf(frontPostBound, frontPost, [&](BaseSprite& s) { s.DrawShadow(view, shadow); });
        eachSegment([&] { segment.DrawShadow(view, shadow); });
    }
    if (!glow)
        drawIf(bodyBound, body, [&](BaseSprite& s) { s.DrawShadow(view, shadow); });
    // Posts: once appeared they follow the glow flag, while fading in the beam glow flag.
    auto drawPost = [&](BaseSprite& s) {
        if (!fading)
            glow ? s.Draw(view, PlayFieldGlow, 1.0) : s.Draw(view);
        else
            beamGlow ? s.Draw(view, PlayFieldGlow, 1.0 - f) : s.Draw(view, PlayFieldFade, f);
    };
    drawIf(rearPostBound, rearPost, drawPost);
    drawIf(frontPostBound, frontPost, drawPost);
    eachSegment([&] {
        if (!fading)
            beamGlow ? segment.Draw(view, PlayFieldGlow, 1.0) : segment.Draw(view);
        else
            beamGlow ? segment.Draw(view, PlayFieldGlow, 1.0 - f) : segment.Draw(view, PlayFieldFade, f);
    });
    auto drawBodyOrTop = [&](BaseSprite& s) {
        if (!fading)
            glow ? s.Draw(view, PlayFieldGlow, 1.0) : s.Draw(view);
        else
            glow ? s.Draw(view, PlayFieldGlow, 1.0 - f) : s.Draw(view, PlayFieldFade, f);
    };
    drawIf(bodyBound, body, drawBodyOrTop);
    // Draws only the turrets whose turretOnBody equals the argument, so one group lies beneath the
    // top and the other above it.
    auto drawTurrets = [&](uint32_t onBody) {
        for (uint32_t i = 0; i < kTurrets; i++)
        {
            if (record.turretFlags[i] != 1 || record.turretOnBody[i] != onBody)
                continue;
            if (fading)
                turrets.Draw(view, i, PlayFieldFade, f, (1.0 - f) * 0.5);
            else
                turrets.Draw(view, i);
        }
    };
    drawTurrets(1);
    if (topBound == 1)
    {
        // The top's shadow waits until the body is drawn, so that it falls on the body rather than
        // being covered by it.
        if (!glow)
            top.Draw(view, PlayFieldShadow, 0.5 * shadow);
        drawBodyOrTop(top);
    }
    drawTurrets(0);
}

void AirBarrier::Draw(const ViewTransform& view)
{
    if (active != 1)
        return;
    // Once destroyed, only the flagged turrets are still drawn; the other parts have given way to
    // their explosions.
    if (state == kDestroyed)
    {
        for (uint32_t i = 0; i < kTurrets; i++)
            if (record.turretFlags[i] == 1)
                turrets.Draw(view, i);
        return;
    }
    if (state != kActive && state != kHit && state != kTestPose)
        return;
    DrawParts(view, appeared == 0, appearanceFade);
    // Drawn last, so the warnings lie over the barrier and its turrets.
    if (record.launchFlag == 1)
        launchBays.DrawWarnings(*this, view);
}
