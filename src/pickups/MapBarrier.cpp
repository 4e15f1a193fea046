/*
 * Runs a barrier that is a straight segment between two points: it holds the geometry, draws the
 * middle and end sprites with two brightness pulses, and answers collision queries for ships,
 * enemy craft and projectiles. Initialize collects the services and has to succeed before a start;
 * StartMapBarrier then sets the ends, derives the geometry, copies the record, binds sprites and
 * caches the collision sectors. Update advances the pulses and enters those cached sectors in the
 * collision map. The queries change nothing in the barrier: they return a push-out position,
 * heading and contact point, and applying them is left to the caller. Directions are kept in two
 * forms, a mathematical angle from the x axis and a bearing from the y axis.
 */
#include "MapBarrier.h"

#include <algorithm>
#include <cmath>

#include "EnemyAircraftList.h"
#include "EnemyAircraftManager.h"
#include "ExplosionManager.h"
#include "ParticleList.h"
#include "PlayerAircraftList.h"
#include "SoundEffects.h"
#include "SpriteImage.h"
#include "TextRenderer.h"
#include "VideoTimer.h"
#include "WorldTables.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

// An angle brought into [0, 2 pi).
double Wrapped(double angle)
{
    // fmod keeps the sign of its first argument, so -pi/2 stays negative here and the next step
    // turns it into 3 pi/2.
    angle = std::fmod(angle, kTwoPi);
    if (angle < 0.0)
        angle += kTwoPi;
    // Adding a full turn to a tiny negative angle can round to exactly 2 pi, which lies outside
    // the promised range; it becomes 0.
    return angle >= kTwoPi ? 0.0 : angle;
}

// Lets a caller pass null for results it does not want. T is deduced from both arguments, so a
// float value for a double pointer does not compile and has to be widened first.
template <typename T>
void Store(T* out, T value)
{
    if (out != nullptr)
        *out = value;
}

} // namespace

MapBarrier::MapBarrier() = default;

void MapBarrier::ResetFields()
{
    // The sprites and the stateless helpers keep their objects; everything else
    // returns to what the constructor gives.
    videoTimer = nullptr;
    explosionManager = nullptr;
    particleList = nullptr;
    soundEffects = nullptr;
    // Initialize checks this pointer and the player aircraft list but does not fetch them, so both
    // must be set again after a reset before it can succeed.
    collisions = nullptr;
    enemyAircraftManager = nullptr;
    enemyAircraftList = nullptr;
    playerAircraftList = nullptr;
    textRenderer = nullptr;
    initialized = active = activated = 0;
    objectActive = false;
    record = MapBarrierPropertiesResource{};
    images = MapBarrierImages{};
    // The sprite objects survive the reset, so clearing the bound marks is what keeps Update and
    // Draw from using them with their old images.
    baseMiddleBound = overlayMiddleBound = baseEnd1Bound = baseEnd2Bound = overlayEnd1Bound = overlayEnd2Bound = 0;
    sectorCount = 0;
}

// Takes the services from effects and tables, which must be set beforehand along with the
// collisions and the player list. The marks are cleared first, so a failure leaves the slot
// inactive and uninitialized. A missing particle list does not count as a failure.
bool MapBarrier::Initialize()
{
    active = 0;
    objectActive = false;
    initialized = 0;
    particleList = effects != nullptr ? effects->particles : nullptr;
    // The chain stops at the first missing service, so pointers further down keep their earlier
    // values when it fails.
    if ((videoTimer = effects != nullptr ? effects->timer : nullptr) == nullptr ||
        (explosionManager = WorldTables::Records(tables, &WorldRecords::explosions)) == nullptr ||
        (soundEffects = EffectSounds(effects)) == nullptr ||
        collisions == nullptr ||
        playerAircraftList == nullptr ||
        (enemyAircraftManager = WorldTables::Records(tables, &WorldRecords::enemyAircraft)) == nullptr ||
        (textRenderer = TextRenderer::textRenderer) == nullptr)
        return false;
    initialized = 1;
    return true;
}

bool MapBarrier::StartMapBarrier(const MapBarrierPropertiesResource* startRecord, const MapBarrierImages* startImages,
                                 double startX1, double startY1, double startX2, double startY2)
{
    active = 1;
    objectActive = true;
    starts++;
    // The slot's sprites may still name images of an earlier start, which a
    // reload of the data has freed since: nothing is bound before the reload
    // below binds this record's images.
    baseMiddleBound = overlayMiddleBound = baseEnd1Bound = baseEnd2Bound = overlayEnd1Bound = overlayEnd2Bound = 0;
    SetEndPoints(startX1, startY1, startX2, startY2);
    // The geometry must be ready before the reload, because the reload places the sprites from the
    // ends, the midpoint and the bearing.
    RecomputeProperties();
    // A null record makes this call change nothing: the barrier then starts on the record it
    // already holds, with no sprite bound.
    ReloadMapBarrierProperties(startRecord, startImages);
    ResetPulses();
    activated = 1;
    ComputeSectors();
    return true;
}

// Changes just the raw ends. RecomputeProperties and ComputeSectors have to follow, or the derived
// geometry and the cached sectors still describe the old segment.
void MapBarrier::SetEndPoints(double newX1, double newY1, double newX2, double newY2)
{
    // Narrowing comes before the equality test, so ends that differ only beyond float precision
    // are also caught. Two ends at (10, 20) give a segment from (10, 20) to (10, 21).
    x1 = static_cast<float>(newX1);
    y1 = static_cast<float>(newY1);
    x2 = static_cast<float>(newX2);
    y2 = static_cast<float>(newY2);
    // A segment never has zero length.
    if (x1 == x2 && y1 == y2)
        y2 += 1.0f;
}

bool MapBarrier::ReloadMapBarrierProperties(const MapBarrierPropertiesResource* newRecord,
                                            const MapBarrierImages* newImages)
{
    if (newRecord == nullptr)
        return false;
    // The record is held by value, so later edits to the caller's record have no effect until the
    // next reload. The images are copied as pointers and must outlive their use here.
    record = *newRecord;
    images = newImages != nullptr ? *newImages : MapBarrierImages{};
    auto bind = [this](BaseSprite& sprite, uint32_t flag, SpriteImage* image) -> int32_t {
        if (flag != 1)
            return 0;
        // A sprite counts as bound only when its flag is exactly 1 and its initialization
        // succeeds; Update and Draw skip it otherwise.
        return sprite.Initialize(image, kImageHeight, 0.0, videoTimer) ? 1 : 0;
    };
    baseMiddleBound = bind(baseMiddle, record.baseMiddleFlag, images.baseMiddle);
    overlayMiddleBound = bind(overlayMiddle, record.overlayMiddleFlag, images.overlayMiddle);
    // Both ends share one flag and one image but need separate sprites, since each has its own
    // position and angle.
    baseEnd1Bound = bind(baseEnd1, record.baseEndFlag, images.baseEnd);
    baseEnd2Bound = bind(baseEnd2, record.baseEndFlag, images.baseEnd);
    overlayEnd1Bound = bind(overlayEnd1, record.overlayEndFlag, images.overlayEnd);
    overlayEnd2Bound = bind(overlayEnd2, record.overlayEndFlag, images.overlayEnd);
    damageFlag = record.damageFlag == 1 ? 1 : 0;
    damage = record.damage;
    shipPushFlag = record.shipPushFlag == 1 ? 1 : 0;
    // Percent becomes a fraction, so 50 gives 0.5. With the flag off the push is 0, whatever
    // percentage is stored.
    shipPush = shipPushFlag != 0 ? record.shipPushPercent / 100.0f : 0.0f;
    enemyPushFlag = record.enemyPushFlag == 1 ? 1 : 0;
    enemyPush = enemyPushFlag != 0 ? record.enemyPushPercent / 100.0f : 0.0f;
    deflectsProjectiles = record.deflectsProjectilesFlag == 1 ? 1 : 0;
    ResetPulses();
    PlaceSprites();
    return true;
}

void MapBarrier::RecomputeProperties()
{
    midX = (x1 + x2) * 0.5f;
    midY = (y1 + y2) * 0.5f;
    dx = x2 - x1;
    dy = y2 - y1;
    absDx = std::fabs(dx);
    absDy = std::fabs(dy);
    length = static_cast<float>(std::hypot(static_cast<double>(dx), static_cast<double>(dy)));
    // The angle is kept in double for the sine and cosine, so the float rounding of direction does
    // not feed into them.
    const double theta = std::atan2(static_cast<double>(dy), static_cast<double>(dx));
    direction = static_cast<float>(theta);
    directionCos = static_cast<float>(std::cos(theta));
    directionSin = static_cast<float>(std::sin(theta));
    // Converts from an angle counted from the x axis to one counted from the y axis in the
    // opposite sense. A segment from (0, 0) to (0, 100) has theta pi/2 and bearing 0; one to (100,
    // 0) has theta 0 and bearing pi/2. The result is not wrapped and can be negative.
    bearing = static_cast<float>(kPi / 2.0 - theta);
    bearingCos = static_cast<float>(std::cos(static_cast<double>(bearing)));
    bearingSin = static_cast<float>(std::sin(static_cast<double>(bearing)));
    minX = std::min(x1, x2);
    maxX = std::max(x1, x2);
    minY = std::min(y1, y2);
    maxY = std::max(y1, y2);
    auto stretch = [this](int32_t bound, const BaseSprite& sprite) {
        // An unbound sprite or a frame height that is not positive gives a neutral 1, which also
        // avoids a division by zero.
        if (bound == 0 || sprite.spriteImage == nullptr || !(sprite.spriteImage->scaledFrameHeight > 0.0))
            return 1.0f;
        // A length of 300 over a scaled frame height of 100 gives a stretch of 3.
        return static_cast<float>(length / sprite.spriteImage->scaledFrameHeight);
    };
    stretchA = stretch(baseMiddleBound, baseMiddle);
    stretchB = stretch(overlayMiddleBound, overlayMiddle);
    PlaceSprites();
}

void MapBarrier::PlaceSprites()
{
    auto place = [](BaseSprite& sprite, double px, double py, double angle) {
        sprite.x = px;
        sprite.y = py;
        sprite.angle = angle;
    };
    const double beta = bearing;
    place(baseMiddle, midX, midY, beta);
    place(overlayMiddle, midX, midY, beta);
    // The cap at the first end is turned by half a circle, so that one image serves both ends and
    // points away from the segment at each.
    place(baseEnd1, x1, y1, beta + kPi);
    place(overlayEnd1, x1, y1, beta + kPi);
    place(baseEnd2, x2, y2, beta);
    place(overlayEnd2, x2, y2, beta);
}

// Restarts the pulses and sets activated, but not active: Update still returns at once in a slot
// it has already retired.
void MapBarrier::Activate()
{
    ResetPulses();
    activated = 1;
    ComputeSectors();
}

void MapBarrier::ResetPulses()
{
    auto reset = [](Pulse& pulse, float maximumPercent, float minimumPercent, float cycles) {
        pulse.maximum = maximumPercent / 100.0f;
        pulse.minimum = minimumPercent / 100.0f;
        pulse.cyclesPerSecond = cycles;
        pulse.angularRate = static_cast<float>(cycles * kTwoPi);
        // Equal limits switch the pulse off, and its value then stays at the maximum set below.
        pulse.on = pulse.maximum != pulse.minimum ? 1 : 0;
        pulse.value = pulse.maximum;
        pulse.phase = 0.0f;
    };
    reset(firstPulse, record.firstPulseMaximum, record.firstPulseMinimum, record.firstPulseCycles);
    reset(secondPulse, record.secondPulseMaximum, record.secondPulseMinimum, record.secondPulseCycles);
    // The start phase is in hundredths of a cycle and offsets the second pulse against the first.
    secondPulseStartPhase = static_cast<float>(record.secondPulseStartPhase * kTwoPi / 100.0);
    // Must follow the reset, which zeroes the phase. A stored 25 is a quarter cycle, pi/2. The
    // value itself still stands at the maximum until the next Update.
    secondPulse.phase = secondPulseStartPhase;
}

// Caches the sectors the segment crosses, so the walk along it is not repeated on each Update. It
// reads the current ends and has to run again when they move.
void MapBarrier::ComputeSectors()
{
    sectorCount = collisions != nullptr ? collisions->GetPrecomputedSectorCoordinates(
                                              x1, y1, x2, y2, kSectorBandHalfWidth, sectorColumns, sectorRows)
                                        : 0;
    sectorCount = std::min(sectorCount, Collisions::kMaxPrecomputedSectors);
}

void MapBarrier::Update()
{
    if (active == 0)
        return;
    // Clearing activated ends the barrier at its next Update, which returns before registering any
    // sectors.
    if (activated == 0)
    {
        active = 0;
        objectActive = false;
        return;
    }
    if (baseMiddleBound != 0)
        baseMiddle.Update();
    if (overlayMiddleBound != 0)
        overlayMiddle.Update();
    if (baseEnd1Bound != 0)
        baseEnd1.Update();
    if (baseEnd2Bound != 0)
        baseEnd2.Update();
    if (overlayEnd1Bound != 0)
        overlayEnd1.Update();
    if (overlayEnd2Bound != 0)
        overlayEnd2.Update();
    const double frameTime = videoTimer != nullptr ? videoTimer->FrameDuration() : 0.0;
    for (Pulse* pulse : {&firstPulse, &secondPulse})
    {
        if (pulse->on == 0)
            continue;
        // Without a timer the frame time is 0 and the phase stands still. The single subtraction
        // below suffices while a frame advances by less than a full cycle.
        double phase = pulse->phase + frameTime * pulse->angularRate;
        if (phase >= kTwoPi)
            phase -= kTwoPi;
        pulse->phase = static_cast<float>(phase);
        // A raised cosine between the limits: with minimum 0.2 and maximum 1.0, phase 0 gives 1.0,
        // pi/2 gives 0.6 and pi gives 0.2.
        pulse->value = static_cast<float>(pulse->minimum + (pulse->maximum - pulse->minimum) / 2.0 *
                                                                (1.0 + Trigonometry::Cos(phase)));
    }
    if (collisions != nullptr)
        collisions->AddPrecomputedSectorCoordinates(sectorCount, sectorColumns, sectorRows,
                                                    static_cast<uint16_t>(slotNumber & 0xFFFF), kCollisionMapBarrier);
}

void MapBarrier::Draw(const ViewTransform& view)
{
    if (!IsLive())
        return;
    // The first pulse drives the base sprites and the second the overlays. An overlay is drawn
    // only where its base is bound too.
    const double first = firstPulse.value, second = secondPulse.value;
    if (overlayMiddleBound != 0 && baseMiddleBound != 0)
        overlayMiddle.DrawScaled(view, 1.0, stretchB, PlayFieldGlow, second);
    if (overlayEnd1Bound != 0 && baseEnd1Bound != 0)
        overlayEnd1.Draw(view, PlayFieldGlow, second);
    if (overlayEnd2Bound != 0 && baseEnd2Bound != 0)
        overlayEnd2.Draw(view, PlayFieldGlow, second);
    if (baseMiddleBound != 0)
    {
        // The two modes take opposite scales, so the pulse is inverted for the fade: a value of
        // 0.75 becomes a fade of 0.25 or a glow of 0.75.
        if (record.baseMiddleAdditiveFlag == 0)
            baseMiddle.DrawScaled(view, 1.0, stretchA, PlayFieldFade, 1.0 - first);
        else
            baseMiddle.DrawScaled(view, 1.0, stretchA, PlayFieldGlow, first);
    }
    for (auto [bound, sprite] : {std::pair{baseEnd1Bound, &baseEnd1}, std::pair{baseEnd2Bound, &baseEnd2}})
    {
        if (bound == 0)
            continue;
        if (record.baseEndAdditiveFlag == 0)
            sprite->Draw(view, PlayFieldFade, 1.0 - first);
        else
            sprite->Draw(view, PlayFieldGlow, first);
    }
}

// Splits the centre into a distance along the segment and a signed distance across it, then treats
// the ends as points and the rest as two faces. For a barrier from (0, 0) to (100, 0), a circle at
// (30, 5) has along 30 and perp 5. Outputs are written only on a hit, and null outputs are
// skipped.
bool MapBarrier::IsCircleColliding(double x, double y, double vx, double vy, double radius, double* pushedX,
                                   double* pushedY, double* deflectHeading, double* speedFactor, double* contactX,
                                   double* contactY) const
{
    const double c = directionCos, s = directionSin, L = length;
    const double px1 = x1, py1 = y1;
    const double along = (x - px1) * c + (y - py1) * s;
    const double perp = (y - py1) * c - (x - px1) * s;
    if (along < -radius || along > L + radius)
        return false;
    if (along < 0.0 || along > L)
    {
        // End caps stop from both sides.
        const double ex = along < 0.0 ? px1 : static_cast<double>(x2);
        const double ey = along < 0.0 ? py1 : static_cast<double>(y2);
        const double ox = x - ex, oy = y - ey;
        const double distance = std::hypot(ox, oy);
        // The dot product is negative only when the circle approaches the end point, so a resting
        // or departing circle does not hit an end.
        if (distance >= radius || vx * ox + vy * oy >= 0.0)
            return false;
        // The circle moves towards the end point, so it is not on it: distance > 0.
        Store(pushedX, ex + (radius + 0.1) * ox / distance);
        Store(pushedY, ey + (radius + 0.1) * oy / distance);
        // The heading points from the end towards the circle's centre, converted to a bearing. A
        // circle straight along positive x from the end gets pi/2.
        Store(deflectHeading, Wrapped(kPi / 2.0 - std::atan2(oy, ox)));
        Store(speedFactor, 1.0);
        Store(contactX, ex);
        Store(contactY, ey);
        return true;
    }
    const double vAlong = vx * c + vy * s;
    const double vPerp = vy * c - vx * s;
    double nx = 0.0, ny = 0.0, headingBase = 0.0;
    if (perp >= 0.0)
    {
        // A one-sided barrier lets everything through on this side. Movement parallel to the
        // barrier, or none, still counts as a hit, which IsPlayerShipClose relies on.
        if (record.oneSidedFlag == 1 || vPerp > 0.0 || perp > radius)
            return false;
        // Places the centre one unit clear of touching: at (30, 5) with radius 10 over a barrier
        // on the x axis, the result is (30, 11).
        nx = px1 + along * c + (radius + 1.0) * -s;
        ny = py1 + along * s + (radius + 1.0) * c;
    }
    else
    {
        if (vPerp < 0.0 || perp < -radius)
            return false;
        headingBase = kPi;
        // With no movement across the barrier the step back below would divide by zero, so the
        // position is returned unchanged.
        if (vPerp == 0.0)
        {
            nx = x;
            ny = y;
        }
        else
        {
            const double speed = std::hypot(vx, vy);
            const double uA = vAlong / speed, uN = vPerp / speed;
            // Steps back against the movement. The limit of a quarter radius keeps a grazing path,
            // where uN is nearly 0, from being thrown far along the barrier. At (30, -5), radius
            // 10, moving straight up at a barrier on the x axis, t is min(6, 2.5) = 2.5, distance
            // is 12.51 and the result is (30, -12.51).
            const double t = std::min((perp + radius + 1.0) / uN, radius / 4.0);
            const double alongBack = along - t * uA;
            const double distance = radius + 0.01 + t * uN;
            nx = px1 + alongBack * c + distance * s;
            ny = py1 + alongBack * s - distance * c;
        }
    }
    Store(pushedX, nx);
    Store(pushedY, ny);
    Store(contactX, px1 + along * c);
    Store(contactY, py1 + along * s);
    // This is the bearing of the face's outward normal, not a mirrored path: for a barrier along x
    // it is 0 on the upper side and pi on the lower.
    Store(deflectHeading, Wrapped(headingBase - static_cast<double>(direction)));
    // The sine of the angle between movement and barrier: 1 for a head-on hit, 0.5 at 30 degrees,
    // close to 0 when grazing.
    Store(speedFactor, std::fabs(Trigonometry::Sin(std::atan2(vy, vx) - static_cast<double>(direction))));
    return true;
}

bool MapBarrier::IsPlayerShipColliding(double x, double y, double vx, double vy, double radius, double* pushedX,
                                       double* pushedY, double* deflectHeading, double* speedFactor) const
{
    if (!IsLive() || record.blocksShipFlag != 1)
        return false;
    return IsCircleColliding(x, y, vx, vy, radius, pushedX, pushedY, deflectHeading, speedFactor, nullptr, nullptr);
}

bool MapBarrier::IsEnemyCraftColliding(double x, double y, double vx, double vy, double radius, double* pushedX,
                                       double* pushedY, double* deflectHeading, double* speedFactor) const
{
    if (!IsLive() || record.blocksEnemyCraftFlag != 1)
        return false;
    return IsCircleColliding(x, y, vx, vy, radius, pushedX, pushedY, deflectHeading, speedFactor, nullptr, nullptr);
}

// Passes zero velocity, which the end test rejects, so this reports closeness beside the segment
// and not around its ends. Live state and blocksShipFlag play no part here.
bool MapBarrier::IsPlayerShipClose(double x, double y, double radius, double* contactX, double* contactY) const
{
    return IsCircleColliding(x, y, 0.0, 0.0, radius, nullptr, nullptr, nullptr, nullptr, contactX, contactY);
}

bool MapBarrier::IsProjectileColliding(double x, double y, double vx, double vy, double radius, double* hitX,
                                       double* hitY, double* reflectedHeading) const
{
    if (!IsLive() || record.blocksProjectilesFlag != 1)
        return false;
    const double c = directionCos, s = directionSin;
    const double along = (x - x1) * c + (y - y1) * s;
    const double perp = (y - y1) * c - (x - x1) * s;
    // Projectiles have no end caps: one that passes just beyond an end misses, even within its
    // radius.
    if (along < 0.0 || along > length)
        return false;
    const double vAlong = vx * c + vy * s;
    const double vPerp = vy * c - vx * s;
    // The velocity tests are strict, so a projectile flying parallel to the barrier does not hit,
    // unlike a circle in IsCircleColliding.
    const bool hit = perp >= 0.0 ? record.oneSidedFlag != 1 && vPerp < 0.0 && perp <= radius
                                 : vPerp > 0.0 && perp >= -radius;
    if (!hit)
        return false;
    Store(hitX, x1 + along * c);
    Store(hitY, y1 + along * s);
    // Mirrors the path by negating the movement across the barrier. For a barrier along x and
    // velocity (1, -1), the angle is pi/4 and so is the heading. The result is not wrapped into
    // one turn.
    Store(reflectedHeading, kPi / 2.0 - (std::atan2(-vPerp, vAlong) + static_cast<double>(direction)));
    return true;
}

void MapBarrier::StartImpact(uint32_t explosionFlag, uint32_t explosionIndex, uint32_t soundFlag, uint32_t soundIndex,
                             double x, double y)
{
    // The explosion flag gates the sound as well: without an explosion the impact is silent,
    // whatever the sound flag says.
    if (explosionFlag != 1 || explosionManager == nullptr)
        return;
    explosionManager->StartExplosion(effects, explosionIndex, images.baseMiddle, x, y, 0.0, bearing, 0.0, 0.0);
    if (soundFlag == 1 && soundEffects != nullptr)
        soundEffects->PlayLocalizedSound(soundIndex, x, y, soundEffectsPriorityHigh, nullptr, 0.0, nullptr, false);
}

void MapBarrier::StartWeaponImpactExplosion(double x, double y)
{
    StartImpact(record.weaponImpactExplosionFlag, record.weaponImpactExplosionIndex, record.weaponImpactSoundFlag,
                record.weaponImpactSoundIndex, x, y);
}

void MapBarrier::StartCraftImpactExplosion(double x, double y)
{
    StartImpact(record.craftImpactExplosionFlag, record.craftImpactExplosionIndex, record.craftImpactSoundFlag,
                record.craftImpactSoundIndex, x, y);
}
