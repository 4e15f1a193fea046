/*
 * Builds, places, hit tests and draws a large ground enemy made of a hull, a turning top, detail
 * sprites, and turrets and tentacles mounted on either. Initialize has to succeed first, because
 * the start-up path uses the random source and the mounts unchecked. StartGroundBoss then sets
 * position and heading, ReloadGroundBossProperties copies the record and derives radii, thresholds
 * and mounts from it, and Activate brings the boss to life. Later calls read that copied record,
 * and part positions come from the boss's centre and cached heading sines through Place, so those
 * sines must match the headings. Draw picks live parts or wrecks by state.
 */
#include "GroundBoss.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Carrier.h"
#include "Collisions.h"
#include "DistortionList.h"
#include "EffectPools.h"
#include "EnemyAircraftList.h"
#include "EnemyAircraftManager.h"
#include "ExplosionManager.h"
#include "GoodyList.h"
#include "GroundBossList.h"
#include "HudItems.h"
#include "ParticleList.h"
#include "PlayerAircraft.h"
#include "PlayerAircraftList.h"
#include "RandomNumber.h"
#include "SoundEffects.h"
#include "SpriteImage.h"
#include "ViewTransform.h"
#include "Trigonometry.h"
#include "VideoTimer.h"
#include "WorldTables.h"

using namespace GroundBossLayout;


namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegrees = 0.017453292519943295;

// Leading and trailing spaces off a record text that need not end in a zero.
void StripInto(const char* text, size_t size, const char** begin, size_t* length)
{
    // strnlen stops at the field's size, so a field filled to its last byte is not read past its
    // end. A text of spaces only moves start up to end and gives length 0.
    size_t start = 0, end = strnlen(text, size);
    while (start < end && text[start] == ' ')
        start++;
    // The end moves back only as far as start. For "  Ab " start is 2 and end drops from 5 to 4,
    // leaving the two letters.
    while (end > start && text[end - 1] == ' ')
        end--;
    *begin = text + start;
    *length = end - start;
}

} // namespace

double GroundBoss::Now() const
{
    // Without a timer the time is 0, and FrameTime does likewise.
    return videoTimer != nullptr ? videoTimer->clock : 0.0;
}

double GroundBoss::FrameTime() const
{
    return videoTimer != nullptr ? videoTimer->FrameDuration() : 0.0;
}

bool GroundBoss::InCarrierSafeZone() const
{
    return carrier != nullptr && carrier->InSafeZone(x, y);
}

// Turns an offset in a part's own frame into a world position, with headings counted clockwise
// from the positive y axis. At a heading of 90 degrees (sine 1, cosine 0) an offset of (0, 10)
// lands at (cx + 10, cy), and (5, 0) lands at (cx, cy - 5).
void GroundBoss::Place(double cx, double cy, double sinH, double cosH, double offsetX, double offsetY, double* outX,
                       double* outY)
{
    *outX = cx + offsetX * cosH + offsetY * sinH;
    *outY = cy - offsetX * sinH + offsetY * cosH;
}

// Stays silent when the record's flag is off, when the sound index is kNone, or when there is no
// sound player, so callers can pass record fields on without testing them.
void GroundBoss::PlayAt(uint32_t flag, uint32_t sound, double atX, double atY) const
{
    if (flag != 0 && sound != kNone && soundEffects != nullptr)
        soundEffects->PlayLocalizedSound(sound, atX, atY, soundEffectsPriorityHigh, nullptr, 0.0, nullptr, true);
}

// The position may be that of any part, but the image, heading and velocity handed over are always
// the hull's.
void GroundBoss::Explode(uint32_t explosionIndex, double atX, double atY) const
{
    if (explosionManager != nullptr)
        explosionManager->StartExplosion(effects, explosionIndex, images.hull, atX, atY, explosionHeight, hullHeading,
                                         velocityX, velocityY);
}

// Looks up the shared services through effects and tables, so those two, the collisions, the
// aircraft list, the random source and slotNumber must be set beforehand. On failure initialized
// stays 0. objectActive is left false, which keeps Draw and IsColliding idle until
// StartGroundBoss.
bool GroundBoss::Initialize()
{
    alive = false;
    targetable = 0;
    initialized = 0;
    objectActive = false;
    videoTimer = effects != nullptr ? effects->timer : nullptr;
    explosionManager = WorldTables::Records(tables, &WorldRecords::explosions);
    particleList = effects != nullptr ? effects->particles : nullptr;
    soundEffects = EffectSounds(effects);
    enemyAircraftManager = WorldTables::Records(tables, &WorldRecords::enemyAircraft);
    distortionList = effects != nullptr ? effects->distortions : nullptr;
    // Only the services needed throughout are demanded here. The particle and distortion lists may
    // be null, which is why StartGroundBoss tests distortionList before using it.
    if (videoTimer == nullptr || explosionManager == nullptr || soundEffects == nullptr ||
        collisions == nullptr || playerAircraftList == nullptr || enemyAircraftManager == nullptr ||
        random == nullptr)
        return false;
    mounts.effects = effects;
    mounts.random = random;
    mounts.Initialize(collisions, tables);
    for (uint32_t i = 0; i < GroundBossMounts::kSlots; i++)
    {
        turret[i].present = 0;
        tentacle[i].present = 0;
        // Each boss slot gets a block of 16 identifiers: tentacle 3 of slot 2 becomes the base
        // plus 35. The blocks stay apart only while kSlots is no more than 16.
        mounts.SetTentacleIdentifier(i, kTentacleIdentifierBase + 16 * slotNumber + i);
    }
    turretsAwake = tentaclesAwake = 0;
    initialized = 1;
    shielded = 1;
    return true;
}

// The order matters: position, headings and path values are stored first because the reload
// derives sines and mount positions from them, and Activate comes after it because it reads the
// copied record and the hit points drawn there. The arrival distortion is also taken from that
// copy.
bool GroundBoss::StartGroundBoss(const GroundBossPropertiesResource* record, const GroundBossImages* loaded,
                                 uint32_t index, double atX, double atY, double heading, double size,
                                 double direction)
{
    objectActive = true;
    alive = true;
    targetable = 0; // until its first update has seen it arrived
    speed = 0.0;
    x = startX = atX;
    y = startY = atY;
    // Hull, top and the motion's reference all begin on the same heading; the hull and top keep
    // separate headings and sines from then on.
    hullHeading = motion.referenceHeading = topHeading = heading;
    motion.pathSize = size;
    motion.pathDirection = direction;
    propertiesIndex = index;
    ReloadGroundBossProperties(record, loaded);
    Activate();
    if (distortionList != nullptr)
        distortionList->StartDistortion(static_cast<int32_t>(properties.arrivalDistortion), x, y, true, &alive, &x,
                                        &y);
    return true;
}

// A null record returns false before anything has changed. Hit points and motion phase are drawn
// at random, so loading the same record twice can give different values. The numbered steps build
// on each other: sines before Place, the top's position before the mounts, and the mounts before
// the loss thresholds.
bool GroundBoss::ReloadGroundBossProperties(const GroundBossPropertiesResource* record,
                                            const GroundBossImages* loaded)
{
    if (record == nullptr)
        return false;
    // r refers to the boss's own copy, so the sound flags cleared further down change this boss
    // only and leave the shared record as it was.
    const GroundBossPropertiesResource& r = properties = *record;
    images = loaded != nullptr ? *loaded : GroundBossImages{};
    const double now = Now();
    // 1, 2. Heights and sprites.
    hullHeight = explosionHeight = r.height;
    // A sprite is ready only if the record asks for it, the image exists and Initialize succeeds.
    // The tests run in that order, so a null image never reaches Initialize.
    auto ready = [this](uint32_t flag, SpriteImage* image, BaseSprite& sprite, double height) -> uint32_t {
        return flag == 1 && image != nullptr && sprite.Initialize(image, height, 0.0, videoTimer) ? 1 : 0;
    };
    hullReady = ready(r.hullImageFlag, images.hull, hull, hullHeight);
    hullWreckReady = ready(r.hullWreckImageFlag, images.hullWreck, hullWreck, hullHeight);
    topReady = ready(r.topImageFlag, images.top, top, r.topHeight);
    topWreckReady = ready(r.topWreckImageFlag, images.topWreck, topWreck, r.topHeight);
    for (uint32_t i = 0; i < kDetails; i++)
        detailReady[i] = r.detailsPresent == 1 && r.detailUsed[i] == 1 ? ready(1, images.detail[i], detail[i], 0.0) : 0;
    // 3, 4. Hit points and the smoke stages.
    hitPoints = maximumHitPoints =
        WorldConversions::Of(tables).Damage(Uniform(*random, r.hitPointsMin, r.hitPointsMax));
    // The row is chosen by the highest damage image in use, and its entries are shares of the
    // maximum hit points; -1 marks a stage that is not used. With image 1 as the highest and 300
    // hit points, the thresholds become 200, 100, -1 and -1.
    static constexpr double kStageShares[4][4] = {
        {0.5, -1, -1, -1}, {2.0 / 3.0, 1.0 / 3.0, -1, -1}, {0.75, 0.5, 0.25, -1}, {0.8, 0.6, 0.4, 0.2}};
    int highest = -1;
    // Searches from the top down and stops at the first image in use, so gaps among the lower
    // flags do not change the row.
    for (int i = 3; i >= 0 && highest < 0; i--)
        if (r.damageImages[i] == 1)
            highest = i;
    // With no damage image at all, highest stays -1; testing it first keeps it from being used as
    // an index into the table.
    for (int i = 0; i < 4; i++)
        smokeThreshold[i] =
            highest < 0 || kStageShares[highest][i] < 0 ? -1.0 : kStageShares[highest][i] * maximumHitPoints;
    // 5. Headings.
    hullSin = Trigonometry::Sin(hullHeading);
    hullCos = Trigonometry::Cos(hullHeading);
    // The top has its own sine and cosine because parts mounted on it follow topHeading, not the
    // hull.
    topSin = Trigonometry::Sin(topHeading);
    topCos = Trigonometry::Cos(topHeading);
    // 6. Collision extent.
    boundingRadius = 0.0;
    // Explosions default to the centre until some circle is marked as an explosion point.
    explodeAtCentre = 1;
    // The second bound keeps a record with too large a count from reading past the circle arrays.
    for (uint32_t k = 0; k < r.circleCount && k < kCircles; k++)
    {
        // The farthest point of a circle from the boss's centre: one at (30, 40) with radius 10
        // reaches 60. The largest reach becomes the bounding radius.
        const double reach =
            std::hypot(static_cast<double>(r.circleX[k]), static_cast<double>(r.circleY[k])) + r.circleRadius[k];
        boundingRadius = std::max(boundingRadius, reach);
        if (r.circleExplosionPoint[k] == 1)
            explodeAtCentre = 0;
    }
    // Half the diagonal of the hull's frame, so the whole sprite fits inside at any heading; half
    // sizes of 60 and 80 give 100. Without a hull image the collision extent stands in.
    visualRadius = r.hullImageFlag == 1 && images.hull != nullptr
                       ? std::hypot(images.hull->halfScaledFrameWidth, images.hull->halfScaledFrameHeight)
                       : boundingRadius;
    boundingRadiusSquared = boundingRadius * boundingRadius;
    visualRadiusWithHeight = visualRadius + hullHeight;
    // 7, 8. Target and top turning.
    targetX = targetY = targetVelocityX = targetVelocityY = 0.0;
    motion.topAngularVelocity = 0.0;
    motion.topAimAngle = 0.0;
    motion.topTurnSpeed = WorldConversions::Of(tables).AngularRate(r.topTurnRate) *
                   kDegrees;
    motion.topAcceleration =
        WorldConversions::Of(tables).AngularRate(r.topTurnAcceleration) *
        kDegrees;
    // Time to reach full turning speed from rest; no acceleration gives 0 rather than a division
    // by zero.
    motion.topAccelerationTime = motion.topAcceleration > 0.0 ? motion.topTurnSpeed / motion.topAcceleration : 0.0;
    // The angle covered while stopping from full speed, half the acceleration times the time
    // squared. A speed of 0.6 and an acceleration of 0.3 take 2 seconds and 0.6 radians.
    motion.topBrakingAngle = motion.topAccelerationTime * motion.topAccelerationTime * motion.topAcceleration / 2.0;
    // 9. Motion, smoke rate and awareness.
    motion.phase = random->Unit();
    speed = 0.0;
    weapons.smokeRate = WorldConversions::Of(tables).Rate(r.smokeRate);
    awarenessDistance =
        WorldConversions::Of(tables).Distance(r.awarenessDistance);
    awarenessSquared = awarenessDistance * awarenessDistance;
    motion.wanderTurnRate = r.patternAngle * kDegrees;
    motion.ComputeMotionParameters(*this);
    motion.turnRate = 0.0;
    // 10. The top on the hull.
    Place(x, y, hullSin, hullCos, r.topPivotX, r.topPivotY, &topX, &topY);
    // 11, 12. Turrets and tentacles.
    StartMountsAtReload();
    // 13. Loss thresholds.
    SetLossThresholds();
    // 14. Launch bays.
    weapons.SetUpLaunchBays(*this, now);
    // 15. Sprite placement.
    PlaceParts(0.0, 0.0);
    // PlaceParts does not move the wreck sprites, so they get their position and angle here.
    hullWreck.x = x;
    hullWreck.y = y;
    hullWreck.angle = hullHeading;
    topWreck.x = topX;
    topWreck.y = topY;
    topWreck.angle = topHeading;
    // 16 to 18.
    weapons.SetUpFlakAndSearchlight(*this);
    // The boss counts as arrived after a reload; DrawParts fades it only while this is 0.
    arrived = 1;
    arrivalStart = now;
    arrivalFactor = shakeX = shakeY = 0.0;
    radio.InitializePilotInteraction(*this);
    // 19. The name: both texts stripped, one space between them.
    const char *first = nullptr, *second = nullptr;
    size_t firstLength = 0, secondLength = 0;
    StripInto(r.name, sizeof(r.name), &first, &firstLength);
    StripInto(r.nameSuffix, sizeof(r.nameSuffix), &second, &secondLength);
    // One byte is kept back for the closing zero, so a long name is cut instead of overrunning the
    // buffer.
    size_t length = std::min(firstLength, sizeof(name) - 1);
    std::memcpy(name, first, length);
    // The space is added only when both texts hold something and there is room: "Iron " and "
    // Crab" give "Iron Crab", while an empty suffix leaves no trailing space.
    if (firstLength > 0 && secondLength > 0 && length < sizeof(name) - 1)
        name[length++] = ' ';
    // Whatever room is left limits the suffix; if the first text filled the buffer, this is 0 and
    // nothing is copied.
    const size_t rest = std::min(secondLength, sizeof(name) - 1 - length);
    std::memcpy(name + length, second, rest);
    length += rest;
    name[length] = 0;
    hasName = length > 0 ? 1 : 0;
    // 20. Sounds that did not resolve are off; the arrival sound plays once a level is set up.
    if (properties.finalDeathSound.index == kNone)
        properties.finalDeathSound.used = 0;
    if (properties.arrivalSound.index == kNone)
        properties.arrivalSound.used = 0;
    const int32_t stage = tables != nullptr ? tables->LevelStage() : 0;
    if (stage != 0 && properties.arrivalSound.used != 0 && soundEffects != nullptr)
        soundEffects->PlaySound(properties.arrivalSound.index, soundEffectsPriorityHigh, nullptr, 0.0, nullptr, false);
    // 21. Trail emitters.
    for (uint32_t i = 0; i < kTrails; i++)
    {
        trailActive[i] = r.trailParticleIndex[i] != kNone ? 1 : 0;
        trailAccumulator[i] = 0.0f;
    }
    return true;
}

// Starts each mount the record uses, gives it its world position and angle, steps it once there
// and only then activates it. It needs the sines, topX and topY to be up to date. A mount that
// fails to start is left with present at 0, which SetLossThresholds then reads.
void GroundBoss::StartMountsAtReload()
{
    const GroundBossPropertiesResource& r = properties;
    const double vx = speed * hullSin, vy = speed * hullCos;
    for (uint32_t i = 0; i < GroundBossMounts::kSlots; i++)
    {
        Mount& t = turret[i];
        if (r.turretUsed[i] == 1)
        {
            t.present = mounts.StartTurret(i, r.turretID[i], r.turretX[i], r.turretY[i], vx, vy,
                                           r.turretAngle[i] * kDegrees, topHeading, r.turretHeight)
                            ? 1
                            : 0;
            if (t.present == 1)
            {
                // A mount rides on the hull or on the top, and centre, sines and heading must all
                // come from the same one. A turret set at 30 degrees on a hull heading 90 points
                // at 120, whatever the top is doing.
                const bool onHull = r.turretOnHull[i] == 1;
                Place(onHull ? x : topX, onHull ? y : topY, onHull ? hullSin : topSin, onHull ? hullCos : topCos,
                      r.turretX[i], r.turretY[i], &t.x, &t.y);
                t.angle = r.turretAngle[i] * kDegrees + (onHull ? hullHeading : topHeading);
                mounts.StepTurret(i, t.x, t.y, vx, vy, t.angle, r.turretHeight);
                mounts.ActivateTurret(i);
            }
        }
        else
        {
            // Stopping unused slots clears away a mount that an earlier record may have started
            // there.
            t.present = 0;
            mounts.StopTurret(i);
        }
        Mount& c = tentacle[i];
        if (r.tentacleUsed[i] == 1)
        {
            c.present = mounts.StartTentacle(i, r.tentacleID[i], r.tentacleX[i], r.tentacleY[i], vx, vy,
                                             r.tentacleAngle[i] * kDegrees, r.topHeight)
                            ? 1
                            : 0;
            if (c.present == 1)
            {
                const bool onHull = r.tentacleOnHull[i] == 1;
                Place(onHull ? x : topX, onHull ? y : topY, onHull ? hullSin : topSin, onHull ? hullCos : topCos,
                      r.tentacleX[i], r.tentacleY[i], &c.x, &c.y);
                c.angle = r.tentacleAngle[i] * kDegrees + (onHull ? hullHeading : topHeading);
                mounts.StepTentacle(i, c.x, c.y, vx, vy, c.angle, r.topHeight);
                mounts.ActivateTentacle(i);
                // A tentacle without hit points cannot be shot off, so it is marked as not
                // shielding the boss.
                tentacleDoesNotShield[i] = mounts.TentacleHasHitPoints(i) ? 0 : 1;
            }
        }
        else
        {
            c.present = 0;
            mounts.StopTentacle(i);
        }
    }
}

// Spreads the loss of mounts over the boss's hit points, turrets and tentacles separately. Run it
// after the mounts have started, since it goes by their present flags.
void GroundBoss::SetLossThresholds()
{
    const GroundBossPropertiesResource& r = properties;
    auto thresholds = [this](Mount* parts, uint32_t count, uint32_t progressive) {
        double running = 0.0;
        for (uint32_t i = 0; i < GroundBossMounts::kSlots; i++)
        {
            if (parts[i].present == 1)
            {
                // The first part present gets 0 and each later one a share more. With 400 hit
                // points, a count of 4 and four parts, the thresholds are 0, 100, 200 and 300.
                // Empty slots take no share, and without the progressive flag all stay at 0.
                parts[i].lossThreshold = running;
                parts[i].destroyed = 0;
                // A count of 0 (nothing resolved) adds nothing rather than dividing by it.
                if (progressive == 1 && count > 0)
                    running += maximumHitPoints / count;
            }
            else
            {
                // An empty slot counts as already destroyed, so nothing has to wait for its loss.
                parts[i].lossThreshold = 0.0;
                parts[i].destroyed = 1;
            }
        }
    };
    thresholds(turret, r.turretCount, r.turretsDieWithDamage);
    thresholds(tentacle, r.tentacleCount, r.tentaclesDieWithDamage);
}

// Puts the boss in its fighting state: shield up, mounts awake, hit points full. The maximum is
// the one drawn at the last reload, not a new draw.
void GroundBoss::Activate()
{
    const GroundBossPropertiesResource& r = properties;
    // While this is set, IsColliding reports no hit at all.
    shielded = 1;
    turretsAwake = tentaclesAwake = 1;
    hitPoints = maximumHitPoints;
    const double vx = speed * hullSin, vy = speed * hullCos;
    for (uint32_t i = 0; i < GroundBossMounts::kSlots; i++)
    {
        if (r.turretUsed[i] == 1)
        {
            // The reload may already have started this mount, so it is stopped before being
            // started afresh.
            mounts.StopTurret(i);
            if (mounts.StartTurret(i, r.turretID[i], r.turretX[i], r.turretY[i], vx, vy, r.turretAngle[i] * kDegrees,
                                   topHeading, r.turretHeight))
            {
                turret[i].present = 1;
                mounts.ActivateTurret(i);
            }
        }
        if (r.tentacleUsed[i] == 1)
        {
            mounts.StopTentacle(i);
            // The tentacle hangs from its mount at the mount's angle on the boss's heading.
            if (mounts.StartTentacle(i, r.tentacleID[i], r.tentacleX[i], r.tentacleY[i], vx, vy,
                                     r.tentacleAngle[i] * kDegrees + hullHeading, r.topHeight))
            {
                tentacle[i].present = 1;
                mounts.ActivateTentacle(i);
                tentacleDoesNotShield[i] = mounts.TentacleHasHitPoints(i) ? 0 : 1;
            }
        }
    }
    // Set last, once the mounts are running; IsColliding and the drawing of live parts depend on
    // this state.
    state = kAlive;
}

// Moves every live sprite and mount to match the boss's position and headings. The offset shifts
// only where parts are shown: x, y, topX and topY stay without it, so repeated calls do not add up
// and collision circles do not shake.
void GroundBoss::PlaceParts(double offsetX, double offsetY)
{
    const GroundBossPropertiesResource& r = properties;
    hull.x = x + offsetX;
    hull.y = y + offsetY;
    hull.angle = hullHeading;
    // The top's pivot is found before the mounts, because those riding on the top are placed from
    // topX and topY.
    Place(x, y, hullSin, hullCos, r.topPivotX, r.topPivotY, &topX, &topY);
    top.x = topX + offsetX;
    top.y = topY + offsetY;
    top.angle = topHeading;
    if (r.detailsPresent == 1)
        for (uint32_t i = 0; i < kDetails; i++)
            if (detailReady[i] == 1)
            {
                Place(x, y, hullSin, hullCos, r.detailX[i], r.detailY[i], &detail[i].x, &detail[i].y);
                detail[i].x += offsetX;
                detail[i].y += offsetY;
                detail[i].angle = r.detailAngle[i] * kDegrees + hullHeading;
            }
    for (uint32_t i = 0; i < GroundBossMounts::kSlots; i++)
    {
        auto place = [&](Mount& m, uint32_t onHullFlag, float mx, float my, float angle) {
            const bool onHull = onHullFlag == 1;
            Place(onHull ? x : topX, onHull ? y : topY, onHull ? hullSin : topSin, onHull ? hullCos : topCos, mx, my,
                  &m.x, &m.y);
            // Added after Place, whose centre carries no offset, so each mount is shifted exactly
            // once.
            m.x += offsetX;
            m.y += offsetY;
            m.angle = angle * kDegrees + (onHull ? hullHeading : topHeading);
        };
        if (r.turretUsed[i] == 1)
            place(turret[i], r.turretOnHull[i], r.turretX[i], r.turretY[i], r.turretAngle[i]);
        if (r.tentacleUsed[i] == 1)
            place(tentacle[i], r.tentacleOnHull[i], r.tentacleX[i], r.tentacleY[i], r.tentacleAngle[i]);
    }
}

// Tests a point against the circles turned with the hull. Only a started, unshielded boss that is
// alive or hit can be struck; a dying or destroyed one lets everything through.
bool GroundBoss::IsColliding(double atX, double atY, double extra) const
{
    if (!objectActive || (state != kAlive && state != kHit) || shielded != 0)
        return false;
    const GroundBossPropertiesResource& r = properties;
    for (uint32_t k = 0; k < r.circleCount && k < kCircles; k++)
    {
        if (r.circleUsed[k] != 1)
            continue;
        double cx = 0, cy = 0;
        Place(x, y, hullSin, hullCos, r.circleX[k], r.circleY[k], &cx, &cy);
        const double dx = atX - cx, dy = atY - cy;
        // extra is added to the squared radius, so it is in squared units and not a distance:
        // radius 10 with an extra of 44 reaches out to 12. A point exactly on the edge counts as a
        // hit.
        if (dx * dx + dy * dy <= static_cast<double>(r.circleRadius[k]) * r.circleRadius[k] + extra)
            return true;
    }
    return false;
}

// Gives a circle's world position and radius regardless of state or shield, unlike IsColliding.
// Any output pointer may be null, and when it returns false nothing has been written.
bool GroundBoss::GetCollisionCircleInformation(uint32_t k, double* outX, double* outY, double* outRadius) const
{
    const GroundBossPropertiesResource& r = properties;
    if (k >= r.circleCount || k >= kCircles || r.circleUsed[k] != 1)
        return false;
    double cx = 0, cy = 0;
    Place(x, y, hullSin, hullCos, r.circleX[k], r.circleY[k], &cx, &cy);
    if (outX != nullptr)
        *outX = cx;
    if (outY != nullptr)
        *outY = cy;
    if (outRadius != nullptr)
        *outRadius = r.circleRadius[k];
    return true;
}

double GroundBoss::GetCollisionCircleX(uint32_t k) const
{
    // A circle that is missing or unused gives 0, which is also a possible coordinate; use
    // GetCollisionCircleInformation where the difference matters.
    double cx = 0;
    return GetCollisionCircleInformation(k, &cx, nullptr, nullptr) ? cx : 0.0;
}

double GroundBoss::GetCollisionCircleY(uint32_t k) const
{
    double cy = 0;
    return GetCollisionCircleInformation(k, nullptr, &cy, nullptr) ? cy : 0.0;
}

// Paints from bottom to top: details, hull, mounts on the hull, then the top and the mounts on it.
// While fading, every part is drawn with the same arrival factor so the boss appears as one piece.
void GroundBoss::DrawParts(const ViewTransform& view, bool fading)
{
    const GroundBossPropertiesResource& r = properties;
    const double factor = arrivalFactor;
    auto sprite = [&](uint32_t isReady, BaseSprite& s, bool dyingCast) {
        if (isReady != 1)
            return;
        // Fading takes precedence over the red tint of a dying boss. Details pass false for
        // dyingCast and so keep their normal colours.
        if (fading)
            s.Draw(view, PlayFieldFade, factor);
        else if (dyingCast && state == kDying)
            s.Draw(view, PlayFieldTintRed, destruction.dyingProgress);
        else
            s.Draw(view);
    };
    auto turrets = [&](uint32_t onHull) {
        for (uint32_t i = 0; i < GroundBossMounts::kSlots; i++)
            if (r.turretUsed[i] == 1 && r.turretOnHull[i] == onHull)
                fading ? mounts.DrawTurret(view, i, PlayFieldFade, factor) : mounts.DrawTurret(view, i);
    };
    auto tentacles = [&](uint32_t onHull) {
        for (uint32_t i = 0; i < GroundBossMounts::kSlots; i++)
            if (r.tentacleUsed[i] == 1 && r.tentacleOnHull[i] == onHull)
                fading ? mounts.DrawTentacle(view, i, PlayFieldFade, factor) : mounts.DrawTentacle(view, i);
    };
    // detailReady is 0 for details that are unused or switched off, so no further test of the
    // record is needed.
    for (uint32_t i = 0; i < kDetails; i++)
        sprite(detailReady[i], detail[i], false);
    sprite(hullReady, hull, true);
    turrets(1);
    tentacles(1);
    if (r.topDrawnLast == 0)
        sprite(topReady, top, true);
    tentacles(0);
    // Here the top covers its own tentacles, though its turrets still go above it. With
    // topDrawnLast at 0 the top has already been drawn beneath them.
    if (r.topDrawnLast == 1 && topReady == 1)
    {
        if (fading)
            top.Draw(view, PlayFieldFade, factor);
        else
        {
            // The shadow goes down first so that it falls on the hull and tentacles but not over
            // the top itself.
            top.DrawShadow(view);
            top.Draw(view);
        }
    }
    turrets(0);
}

void GroundBoss::Draw(const ViewTransform& view)
{
    if (!objectActive)
        return;
    const GroundBossPropertiesResource& r = properties;
    // A destroyed boss shows its wreck sprites in place of hull and top, while the mounts are
    // still drawn from their own state; the beam and bay previews are left out.
    if (state == kDestroyed)
    {
        if (hullWreckReady == 1)
            hullWreck.Draw(view);
        if (topWreckReady == 1)
            topWreck.Draw(view);
        for (uint32_t i = 0; i < GroundBossMounts::kSlots; i++)
        {
            if (r.turretUsed[i] == 1)
                mounts.DrawTurret(view, i);
            if (r.tentacleUsed[i] == 1)
                mounts.DrawTentacle(view, i);
        }
        return;
    }
    if (state != kAlive && state != kHit && state != kDying && state != kTestPose)
        return;
    DrawParts(view, arrived == 0);
    DrawCaptureBeam(view);
    weapons.DrawBayPreviews(*this, view);
}

// Draws a beam from the boss to the player's aircraft while that aircraft is in the Stolen mode,
// in screen coordinates.
void GroundBoss::DrawCaptureBeam(const ViewTransform& view)
{
    const PlayerAircraft* aircraft = playerAircraftList != nullptr ? playerAircraftList->controlledAircraft : nullptr;
    if (aircraft == nullptr || aircraft->mode != PlayerAircraft::Stolen)
        return;
    // The bearing runs clockwise from the positive y axis, and its sine and cosine give the
    // direction across the beam. For an aircraft due east it is 90 degrees, so the edges are
    // displaced only vertically.
    const double bearing = kPi / 2.0 - std::atan2(aircraft->y - y, aircraft->x - x);
    const double s = Trigonometry::Sin(bearing), c = Trigonometry::Cos(bearing);
    const double bx = view.ScreenX(x), by = view.ScreenY(y);
    const double ax = view.ScreenX(aircraft->x), ay = view.ScreenY(aircraft->y);
    glDisable(GL_TEXTURE_2D);
    // Two quads share the bright centre line and fade to zero alpha at their outer edges, 10 units
    // out at the boss and 16 at the aircraft. The fade shows only if blending is already on, as it
    // is not enabled here.
    for (double side : {1.0, -1.0})
    {
        glBegin(GL_QUADS);
        glColor4f(0.3f, 0.5f, 0.7f, 0.0f);
        glVertex2d(bx - side * 10.0 * c, by + side * 10.0 * s);
        glColor4f(0.3f, 0.5f, 0.7f, 0.7f);
        glVertex2d(bx, by);
        glVertex2d(ax, ay);
        glColor4f(0.3f, 0.5f, 0.7f, 0.0f);
        glVertex2d(ax - side * 16.0 * c, ay + side * 16.0 * s);
        glEnd();
    }
    // Texturing was turned off for the plain coloured quads and is turned on again for what is
    // drawn next.
    glEnable(GL_TEXTURE_2D);
}

// Draw does not include the searchlight, so the caller has to ask for it separately.
void GroundBoss::DrawGlow(const ViewTransform& view)
{
    weapons.DrawSearchlight(*this, view);
}
