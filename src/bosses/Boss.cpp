/*
 * Runs one large flying enemy whose traits come from a record copied into it. Initialize must bind
 * the services first; StartBoss then sets position and heading and lets ReloadBossProperties
 * derive hit points, thresholds, turning limits and part states. An Update of a live or dying boss
 * flies it, places sprites and turrets from the cached heading sine and cosine, and hands over to
 * the turret, damage and radio members, which work on this object's fields. The state field steers
 * Update and Draw: a killed boss goes through kDying, if its record asks for that, then kDestroyed
 * and kInactive.
 */
#include "Boss.h"

#include <cmath>
#include <cstring>

#include "Collisions.h"
#include "DistortionList.h"
#include "EffectPools.h"
#include "ExplosionManager.h"
#include "GoodyList.h"
#include "ParticleList.h"
#include "PlayerAircraft.h"
#include "PlayerAircraftList.h"
#include "RandomNumber.h"
#include "RecordValidation.h"
#include "SoundEffects.h"
#include "Trigonometry.h"
#include "TurretManager.h"
#include "VideoTimer.h"
#include "WorldTables.h"

// The two limits must stay equal: changing one alone stops the build.
static_assert(record_validation::kMostGoodiesDropped == GoodyList::kCapacity,
              "a record's goody count is bounded by the goody pool's size");


namespace {

constexpr double kDegrees = 3.14159265358979323846 / 180.0;
constexpr double kHalfDegree = 0.008726646;

} // namespace

double Boss::Now() const
{
    return videoTimer != nullptr ? videoTimer->clock : 0.0;
}

double Boss::FrameTime() const
{
    return videoTimer != nullptr ? videoTimer->FrameDuration() : 0.0;
}

// Turns an offset by the cached headingSin and headingCos, which must match heading when this
// runs. With sine 1 and cosine 0, offset (0, 10) lands at (x + 10, y) and (10, 0) at (x, y - 10).
// The arrival shake is not included.
void Boss::FramePoint(double offsetX, double offsetY, double* outX, double* outY) const
{
    *outX = x + offsetX * headingCos + offsetY * headingSin;
    *outY = y - offsetX * headingSin + offsetY * headingCos;
}

bool Boss::Initialize()
{
    objectActive = false;
    initialized = 0;
    videoTimer = effects != nullptr ? effects->timer : nullptr;
    turretManager = WorldTables::Records(tables, &WorldRecords::turrets);
    explosionManager = WorldTables::Records(tables, &WorldRecords::explosions);
    particleList = effects != nullptr ? effects->particles : nullptr;
    soundEffects = EffectSounds(effects);
    distortionList = effects != nullptr ? effects->distortions : nullptr;
    // The particle and distortion lists are not required: UpdateEmitters, EmitFromSpots and
    // StartDistortionAt check them for null.
    if (videoTimer == nullptr || turretManager == nullptr || explosionManager == nullptr ||
        soundEffects == nullptr || collisions == nullptr || playerAircraftList == nullptr || random == nullptr)
        return false;
    if (!mounts.InitializeTurrets(*this))
        return false;
    generation = 0;
    mounts.turretsAwake = 0;
    initialized = 1;
    return true;
}

bool Boss::StartBoss(const BossPropertiesResource* record, const BossImages* recordImages, uint32_t index, double atX,
                     double atY, double atHeading, int32_t parentGeneration)
{
    objectActive = true;
    alive = false;
    state = kInactive;
    // A boss without a parent passes -1, gets generation 0 and skips the limit below. A piece of a
    // generation 1 boss gets 2, which is refused when the record's maximum is 1.
    generation = parentGeneration + 1;
    if (parentGeneration != -1 && record != nullptr &&
        generation > static_cast<int32_t>(record->maximumGeneration))
    {
        LOG_FORMAT("The generation of %d is too large.", static_cast<int>(generation));
        return false;
    }
    // Position and heading must be set before the reload, which computes the sine and cosine and
    // places the parts from them.
    x = atX, y = atY;
    heading = targetHeading = static_cast<float>(atHeading);
    speed = 0;
    returnX = returnY = 0;
    recordIndex = index;
    ReloadBossProperties(record, recordImages);
    mounts.turretsAwake = 1;
    hitPoints = maximumHitPoints;
    for (uint32_t slot = 0; slot < kTurretSlots; slot++)
        if (properties.turretFlag[slot] == 1)
            mounts.StartTurretSlot(*this, slot);
    state = kAlive;
    headingMode = kStraight;
    nextHeadingModeTime = 0;
    StartDistortionAt(properties.startDistortion, true);
    return true;
}

bool Boss::ReloadBossProperties(const BossPropertiesResource* record, const BossImages* recordImages)
{
    if (record == nullptr)
        return false;
    BossPropertiesResource& p = properties;
    // The boss keeps its own copy, so the sound flags cleared further down do not change the
    // shared record.
    p = *record;
    images = recordImages != nullptr ? *recordImages : BossImages{};
    altitude = startAltitude = p.altitude;

    baseReady = p.baseImageFlag == 1 && base.Initialize(images.base, altitude, 0.0, videoTimer) ? 1 : 0;
    for (uint32_t i = 0; i < BossLayout::kOverlays; i++)
        overlayReady[i] = p.overlaysPresent == 1 && p.overlayFlag[i] == 1 &&
                                  overlay[i].Initialize(images.overlay[i], p.overlayAltitude[i], 0.0, videoTimer)
                              ? 1
                              : 0;

    hitPoints = maximumHitPoints = static_cast<float>(
        WorldConversions::Of(tables).Damage(Uniform(*random, p.minimumHitPoints, p.maximumHitPoints)));
    static constexpr float kStages[4][4] = {
        {0.5f, -1, -1, -1}, {2.0f / 3, 1.0f / 3, -1, -1}, {0.75f, 0.5f, 0.25f, -1}, {0.8f, 0.6f, 0.4f, 0.2f}};
    for (float& threshold : damageThreshold)
        threshold = -1;
    // The highest flagged stage wins, and stage n has n + 1 thresholds. With stage 2 flagged and
    // 400 hit points they are 300, 200, 100 and -1, where -1 marks an unused entry.
    for (int stage = 3; stage >= 0; stage--)
        if (p.damageStageFlag[stage] == 1)
        {
            for (int i = 0; i < 4; i++)
                damageThreshold[i] = kStages[stage][i] < 0 ? -1 : kStages[stage][i] * maximumHitPoints;
            break;
        }

    headingSin = static_cast<float>(Trigonometry::Sin(heading));
    headingCos = static_cast<float>(Trigonometry::Cos(heading));

    boundingRadius = 0;
    explodeAtCentre = 1;
    // Update enters the boss in the collision grid as one circle around its centre, so the radius
    // must reach the far edge of each circle counted here. A circle at (30, 40) with radius 10
    // reaches 50 + 10 = 60. One circle with a death flag is enough to move the final explosion
    // away from the centre.
    for (uint32_t i = 0; i < p.circleCount && i < BossLayout::kCircles; i++)
    {
        const double reach = std::sqrt(static_cast<double>(p.circleX[i]) * p.circleX[i] +
                                       static_cast<double>(p.circleY[i]) * p.circleY[i]) +
                             p.circleRadius[i];
        if (reach > boundingRadius)
            boundingRadius = static_cast<float>(reach);
        if (p.circleDeathFlag[i] == 1)
            explodeAtCentre = 0;
    }
    boundingRadiusSquared = boundingRadius * boundingRadius;

    awarenessDistance = static_cast<float>(
        WorldConversions::Of(tables).Distance(p.awarenessDistance));
    awarenessDistanceSquared = awarenessDistance * awarenessDistance;
    goalX = goalY = 0;
    targetVelocity[0] = targetVelocity[1] = 0;
    turnRate = wantedTurnRate = 0;

    ComputeMotionParameters();

    for (uint32_t slot = 0; slot < kTurretSlots; slot++)
    {
        if (p.turretFlag[slot] == 1)
            mounts.StartTurretSlot(*this, slot);
        else
            mounts.StopTurretSlot(slot);
    }
    // Turret losses: each started turret goes when the hit points fall below
    // its share of the maximum.
    float sum = 0;
    // A turret takes the sum before its own share is added, so the first started one gets 0 and
    // higher slots are lost earlier. With 400 hit points and four turrets, all started, the
    // thresholds are 0, 100, 200 and 300. Without the loss flag they all stay 0.
    for (uint32_t slot = 0; slot < kTurretSlots; slot++)
    {
        if (mounts.turretStarted[slot] == 1)
        {
            mounts.turretLossThreshold[slot] = sum;
            mounts.turretDestroyed[slot] = 0;
            if (p.turretLossFlag == 1 && p.turretCount != 0)
                sum += maximumHitPoints / static_cast<float>(p.turretCount);
        }
        else
        {
            mounts.turretLossThreshold[slot] = 0;
            mounts.turretDestroyed[slot] = 1;
        }
    }
    shakeX = shakeY = 0;
    PlaceParts();

    damage.spotCount = 0;
    damage.spotCarry = 0;
    damage.spotKindCount = 0;
    // Packs the used kinds to the front, so that an index below spotKindCount finds a stored
    // particle index and not kNone.
    for (uint32_t kind = 0; kind < BossLayout::kSpotKinds; kind++)
        if (p.damageSpotParticleIndex[kind] != kNone)
            damage.spotKinds[damage.spotKindCount++] = p.damageSpotParticleIndex[kind];
    damage.spotsEnabled = p.damageSpotMaximum != 0 && damage.spotKindCount != 0 ? 1 : 0;
    damage.spotMaximum = p.damageSpotMaximum < kMaximumSpots ? p.damageSpotMaximum : kMaximumSpots;
    damage.nextSpotTime = 0;

    splitFlag = p.splitFlag == 1 ? 1 : 0;
    // The heading offset is drawn once, here, and kept until the split. An unused slot is reset,
    // so nothing from an earlier record stays active, and it takes no draw from the generator.
    auto split = [this](SplitSlot& slot, uint32_t flag, uint32_t index, float offsetX, float offsetY, float low,
                    float high) {
        if (flag == 1 && index != kNone)
            slot = SplitSlot{1, index, offsetX, offsetY, static_cast<float>(Uniform(*random, low, high))};
        else
            slot = SplitSlot{};
    };
    for (uint32_t i = 0; i < BossLayout::kSplits; i++)
        split(bossSplit[i], p.bossSplitFlag[i], p.bossSplitIndex[i], p.bossSplitX[i], p.bossSplitY[i],
              p.bossSplitMinimumHeading[i], p.bossSplitMaximumHeading[i]);
    for (uint32_t i = 0; i < BossLayout::kSplits; i++)
        split(aircraftSplit[i], p.aircraftSplitFlag[i], p.aircraftSplitIndex[i], p.aircraftSplitX[i],
              p.aircraftSplitY[i], p.aircraftSplitMinimumHeading[i], p.aircraftSplitMaximumHeading[i]);

    ambientOn = p.ambientSound.flag == 1 && p.ambientSound.index != kNone && p.radio[2].index == kNone ? 1 : 0;
    nextAmbientTime = 0;
    damage.spotRate = static_cast<float>(
        WorldConversions::Of(tables).Rate(p.damageSpotRate));

    // A freshly loaded boss counts as arrived, so BeginArrival has to come after StartBoss or a
    // reload; called earlier, its fade would be cancelled here.
    arrived = 1;
    arrivalFactor = 0;
    shakeX = shakeY = 0;
    arrivalStart = static_cast<float>(Now());

    radio.InitializePilotInteraction(*this);
    BuildPilotName();

    // Clearing the flag lets StartFinalDeathExplosion test the flag alone.
    if (p.finalSound.index == kNone)
        p.finalSound.flag = 0;
    if (p.arrivalSound.index == kNone)
        p.arrivalSound.flag = 0;
    const int32_t stage = tables != nullptr ? tables->LevelStage() : 0;
    if (stage != 0 && p.arrivalSound.flag == 1)
        PlaySound(p.arrivalSound.index);

    for (uint32_t i = 0; i < BossLayout::kEmitters; i++)
    {
        emitterOn[i] = p.emitterParticleIndex[i] != kNone ? 1 : 0;
        emitterCarry[i] = 0;
    }
    return true;
}

void Boss::ComputeMotionParameters()
{
    const BossPropertiesResource& p = properties;
    auto angular = [this](double degreesPerSecond) {
        return WorldConversions::Of(tables).AngularRate(degreesPerSecond) *
               kDegrees;
    };
    turnRateMinimum = static_cast<float>(angular(p.minimumTurnRate));
    turnRateMaximum = static_cast<float>(angular(p.maximumTurnRate));
    turnAcceleration = static_cast<float>(angular(p.maximumTurnAcceleration));
    // The angle the boss turns while it brakes from its fastest turn. A boss
    // whose turn rate cannot change has none (rather than a division by zero).
    if (turnAcceleration > 0)
    {
        // t is the time needed to brake to a standstill, and half the acceleration times t squared
        // is the angle covered meanwhile. If the world conversion leaves rates unchanged, 90
        // degrees per second at 45 per second squared gives t = 2 and 90 degrees, about 1.571
        // radians.
        const double t = turnRateMaximum / turnAcceleration;
        brakingWindow = static_cast<float>(t * p.maximumTurnAcceleration * kHalfDegree * t);
    }
    else
        brakingWindow = 0;
    speed = static_cast<float>(
        WorldConversions::Of(tables).Velocity(p.maximumSpeed));
}

// Joins text4 and text3, in that order, stripped of outer spaces and with one space between: "
// Red " and "Baron  " become "Red Baron". A blank part adds neither text nor separator, and two
// blank parts leave pilotNamed at 0.
void Boss::BuildPilotName()
{
    // The stored texts need not end inside their fields.
    const char* parts[2] = {properties.text4, properties.text3};
    size_t used = 0;
    pilotName[0] = 0;
    for (const char* part : parts)
    {
        size_t length = BossTextLength(part, BossLayout::kTextLength);
        size_t start = 0;
        while (start < length && part[start] == ' ')
            start++;
        while (length > start && part[length - 1] == ' ')
            length--;
        if (length == start)
            continue;
        if (used != 0 && used < sizeof pilotName - 1)
            pilotName[used++] = ' ';
        // One byte is held back for the terminator, so a longer name is cut at 255 characters.
        const size_t room = sizeof pilotName - 1 - used;
        const size_t take = length - start < room ? length - start : room;
        std::memcpy(pilotName + used, part + start, take);
        used += take;
        pilotName[used] = 0;
    }
    pilotNamed = used != 0 ? 1 : 0;
}

// Overlays and turrets get the arrival shake here. The base does not, because Draw adds it just
// for the moment of drawing.
void Boss::PlaceParts()
{
    const BossPropertiesResource& p = properties;
    if (baseReady == 1)
    {
        base.x = x, base.y = y;
        base.angle = heading;
    }
    if (p.overlaysPresent == 1)
        for (uint32_t i = 0; i < BossLayout::kOverlays; i++)
            if (overlayReady[i] == 1)
            {
                FramePoint(p.overlayX[i], p.overlayY[i], &overlay[i].x, &overlay[i].y);
                overlay[i].x += shakeX, overlay[i].y += shakeY;
                overlay[i].angle = heading + p.overlayAngle[i] * kDegrees;
            }
    for (uint32_t slot = 0; slot < kTurretSlots; slot++)
        if (p.turretFlag[slot] == 1)
        {
            double wx = 0, wy = 0;
            FramePoint(p.turretX[slot], p.turretY[slot], &wx, &wy);
            mounts.turretWorldX[slot] = static_cast<float>(wx + shakeX);
            mounts.turretWorldY[slot] = static_cast<float>(wy + shakeY);
            mounts.turretWorldAngle[slot] = static_cast<float>(heading + p.turretAngle[slot] * kDegrees);
        }
}

void Boss::Update()
{
    if (!objectActive)
        return;
    // Taken before the switch, so a boss in kDestroyed still counts as present in this update. It
    // then becomes kInactive, and the next update clears both present and objectActive.
    present = state != kInactive ? 1 : 0;
    targetable = 0;
    switch (state)
    {
    case kInactive:
        alive = false;
        objectActive = false;
        return;
    case kDestroyed:
        alive = false;
        state = kInactive;
        return;
    case kTestPose:
        if (baseReady == 1)
            base.Update();
        x = y = 0;
        heading = 0, headingSin = 0, headingCos = 1;
        PlaceParts();
        if (arrived == 1 && collisions != nullptr)
            collisions->AddLargeUnit(x, y, boundingRadius, static_cast<uint16_t>(slotNumber & 0xffff),
                                     kCollisionBoss);
        for (uint32_t slot = 0; slot < kTurretSlots; slot++)
            if (properties.turretFlag[slot] == 1)
            {
                mounts.turretsAwake = 0;
                mounts.RestTurret(slot);
            }
        return;
    default:
        break;
    }
    const double now = Now(), dt = FrameTime();
    alive = true;
    // A freeze holds back the sprite animation here and the ambient sound and damage spots below;
    // Fly, the dying phase and the emitters are still called.
    if (!EnemiesFrozen(effects))
    {
        if (baseReady == 1)
            base.Update();
        for (uint32_t i = 0; i < BossLayout::kOverlays; i++)
            if (overlayReady[i] == 1)
                overlay[i].Update();
    }
    Fly();
    if (baseReady == 1)
    {
        base.x = x, base.y = y;
        base.angle = heading;
    }
    // A dying boss sinks with dyingProgress, from altitude 200 to 150 at progress 0.25. It is no
    // longer entered in the collision grid, and one still arriving is not entered yet.
    if (state == kDying)
        altitude = static_cast<float>((1.0 - damage.dyingProgress) * properties.altitude);
    else if (arrived == 1 && collisions != nullptr)
        collisions->AddLargeUnit(x, y, boundingRadius, static_cast<uint16_t>(slotNumber & 0xffff), kCollisionBoss);
    DrawHeadingMode();
    PlaceParts();
    mounts.UpdateTurretsAndAwareness(*this);
    if (!EnemiesFrozen(effects))
    {
        if (ambientOn == 1 && now > nextAmbientTime && soundEffects != nullptr)
        {
            double length = 0;
            soundEffects->PlaySound(properties.ambientSound.index, soundEffectsPriorityHigh, &length, 0.0, nullptr,
                                    false);
            // The pause is the sound's length plus 15 to 45 seconds, so a length of 4 repeats 19
            // to 49 seconds after this start.
            nextAmbientTime = now + length + 15.0 + Uniform(*random, 0.0, 30.0);
        }
        if (damage.spotsEnabled == 1)
            damage.EmitFromSpots(*this, dt);
    }
    UpdateArrival(now);
    if (state == kDying)
        damage.UpdateDying(*this, now);
    UpdateEmitters(dt);
    radio.UpdatePilotInteraction(*this);
    // Worked out last, because the calls above can end the arrival or destroy the boss.
    targetable = CanBeHit() && arrived == 1 ? 1 : 0;
}



void Boss::UpdateArrival(double now)
{
    if (arrived == 1)
        return;
    // The factor falls from 1 to 0 in four seconds and scales the shake: after one second it is
    // 0.75, which limits each axis to 24 units either way.
    arrivalFactor = static_cast<float>(1.0 - 0.25 * (now - arrivalStart));
    if (arrivalFactor < 0)
    {
        arrived = 1;
        arrivalFactor = 0;
        shakeX = shakeY = 0;
        return;
    }
    shakeX = static_cast<float>(arrivalFactor * (Uniform(*random, 0.0, 64.0) - 32.0));
    shakeY = static_cast<float>(arrivalFactor * (Uniform(*random, 0.0, 64.0) - 32.0));
}


void Boss::UpdateEmitters(double dt)
{
    if (particleList == nullptr)
        return;
    for (uint32_t i = 0; i < BossLayout::kEmitters; i++)
    {
        if (emitterOn[i] != 1)
            continue;
        // The carry collects fractions of a particle. At 4 per second and frames of 0.1 seconds it
        // reaches 1.2 on the third call, starts one particle and keeps 0.2. A call starts at most
        // one per emitter, and a surplus stays in the carry.
        emitterCarry[i] += static_cast<float>(dt * properties.emitterRate[i]);
        if (emitterCarry[i] < 1.0f)
            continue;
        double ex = 0, ey = 0;
        FramePoint(properties.emitterX[i], properties.emitterY[i], &ex, &ey);
        particleList->StartParticle(properties.emitterParticleIndex[i], ex, ey, heading, velocityX, velocityY);
        emitterCarry[i] -= 1.0f;
    }
}




// Passes startAltitude because Update lowers altitude while the boss dies; the explosions keep to
// the record's height.
void Boss::Explode(uint32_t explosion, double atX, double atY)
{
    if (explosionManager != nullptr)
        explosionManager->StartExplosion(effects, explosion, images.base, atX, atY, startAltitude, heading, velocityX,
                                         velocityY);
}

void Boss::PlaySound(uint32_t sound)
{
    if (soundEffects != nullptr)
        soundEffects->PlaySound(sound, soundEffectsPriorityHigh, nullptr, 0.0, nullptr, false);
}

// A following distortion receives addresses inside this object, so the boss must stay at its place
// in memory while the distortion uses them.
void Boss::StartDistortionAt(uint32_t preset, bool follow)
{
    if (distortionList == nullptr)
        return;
    distortionList->StartDistortion(static_cast<DistortionList::DistortionListType>(preset), x, y, false,
                                    follow ? &alive : nullptr, follow ? &x : nullptr, follow ? &y : nullptr);
}





// On false the outputs keep their old values, which UpdateDying relies on to fall back to the
// boss's centre.
bool Boss::GetCollisionCircleInformation(uint32_t circle, double* outX, double* outY, double* radius) const
{
    if (circle >= properties.circleCount || circle >= BossLayout::kCircles || properties.circleFlag[circle] == 0)
        return false;
    double cx = 0, cy = 0;
    FramePoint(properties.circleX[circle], properties.circleY[circle], &cx, &cy);
    if (outX != nullptr)
        *outX = cx;
    if (outY != nullptr)
        *outY = cy;
    if (radius != nullptr)
        *radius = properties.circleRadius[circle];
    return true;
}

// Returns 0.0 for a circle that is out of range or switched off. That is also a possible
// coordinate, so GetCollisionCircleInformation is the way to tell the two apart.
double Boss::GetCollisionCircleX(uint32_t circle) const
{
    double cx = 0;
    return GetCollisionCircleInformation(circle, &cx, nullptr, nullptr) ? cx : 0.0;
}

double Boss::GetCollisionCircleY(uint32_t circle) const
{
    double cy = 0;
    return GetCollisionCircleInformation(circle, nullptr, &cy, nullptr) ? cy : 0.0;
}

// The extra is added to the squared radius and so is in squared units: radius 10 with an extra of
// 44 reaches to distance 12. Arrival is not tested here; Update keeps an arriving boss out of the
// grid instead.
bool Boss::IsShipColliding(double atX, double atY, double extra) const
{
    if (!CanBeHit())
        return false;
    for (uint32_t i = 0; i < properties.circleCount && i < BossLayout::kCircles; i++)
    {
        double cx = 0, cy = 0, r = 0;
        if (!GetCollisionCircleInformation(i, &cx, &cy, &r))
            continue;
        const double dx = atX - cx, dy = atY - cy;
        if (dx * dx + dy * dy <= r * r + extra)
            return true;
    }
    return false;
}

bool Boss::IsColliding(double atX, double atY) const
{
    return IsShipColliding(atX, atY, 0.0);
}

// Restores full hit points and straight flight from the record already loaded, without drawing new
// random values here.
void Boss::Activate()
{
    mounts.turretsAwake = 1;
    hitPoints = maximumHitPoints;
    for (uint32_t slot = 0; slot < kTurretSlots; slot++)
        if (properties.turretFlag[slot] == 1)
            mounts.StartTurretSlot(*this, slot);
    state = kAlive;
    headingMode = kStraight;
    nextHeadingModeTime = 0;
}


void Boss::TestCollision()
{
    state = kTestPose;
}

void Boss::DrawSprite(const ViewTransform& view, BaseSprite& sprite)
{
    if (arrived == 1)
    {
        sprite.Draw(view);
        return;
    }
    sprite.Draw(view, PlayFieldFade, arrivalFactor);
}

void Boss::Draw(const ViewTransform& view)
{
    if (!objectActive || state == kInactive || state == kDestroyed)
        return;
    if (baseReady == 1)
    {
        if (arrived == 1)
        {
            if (state == kDying)
                base.Draw(view, PlayFieldTintRed, damage.dyingProgress);
            else
                base.Draw(view);
        }
        else
        {
            // The shake is added for this draw only and taken back at once, so the base keeps the
            // boss's true position. Overlays already carry theirs from PlaceParts.
            base.x = x + shakeX, base.y = y + shakeY;
            base.Draw(view, PlayFieldFade, arrivalFactor);
            base.x = x, base.y = y;
        }
    }
    for (uint32_t i = 0; i < BossLayout::kOverlays; i++)
        if (overlayReady[i] == 1)
            DrawSprite(view, overlay[i]);
    for (uint32_t slot = 0; slot < kTurretSlots; slot++)
        if (properties.turretFlag[slot] == 1)
            mounts.DrawTurret(*this, view, slot, arrived != 1);
}
