// A snake boss's start from its record, its services, its activation, its
// step, and its answers to collision and target queries.
#include "SnakeBoss.h"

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
#include "ParticleList.h"
#include "PlayerAircraftList.h"
#include "RandomNumber.h"
#include "SoundEffects.h"
#include "SpriteImage.h"
#include "TextRenderer.h"
#include "VideoTimer.h"
#include "WorldTables.h"

using namespace SnakeBossLayout;


namespace {

// The display name: two texts stripped of blanks at both ends, joined by one
// blank when both have something. The stored texts need not end inside their
// fields, so neither is read past its end.
void JoinName(const char (&first)[256], const char (&second)[256], char (&out)[256])
{
    // Trims by moving two indices and writes nothing to the text. The second loop stops at
    // `begin`, so a text of blanks only gives a length of 0 and counts as empty below.
    auto stripped = [](const char (&text)[256], size_t* start) {
        size_t end = strnlen(text, sizeof(text));
        size_t begin = 0;
        while (begin < end && text[begin] == ' ')
            begin++;
        while (end > begin && text[end - 1] == ' ')
            end--;
        *start = begin;
        return end - begin;
    };
    size_t firstStart = 0, secondStart = 0;
    const size_t firstLength = stripped(first, &firstStart);
    const size_t secondLength = stripped(second, &secondStart);
    size_t length = 0;
    auto append = [&](const char* text, size_t count) {
        // Keeps one byte back for the closing zero, whatever the lengths. With trimmed texts of
        // 200 and 100 characters, the blank brings `length` to 201, `room` is 54, and the second
        // text is cut after 54 characters.
        const size_t room = sizeof(out) - 1 - length;
        const size_t taken = std::min(count, room);
        std::memcpy(out + length, text, taken);
        length += taken;
    };
    append(first + firstStart, firstLength);
    // Tests the trimmed lengths, so a suffix made only of blanks doesn't leave a trailing blank on
    // the name.
    if (firstLength != 0 && secondLength != 0)
        append(" ", 1);
    append(second + secondStart, secondLength);
    out[length] = 0;
}

} // namespace

// Overwrites the whole object with a default one. That also clears the lent services and
// `poolIndex`, so they must be set again before Initialize.
void SnakeBoss::ResetFields()
{
    *this = SnakeBoss();
}

double SnakeBoss::Now() const
{
    return videoTimer != nullptr ? videoTimer->clock : 0.0;
}

double SnakeBoss::FrameTime() const
{
    return videoTimer != nullptr ? videoTimer->FrameDuration() : VideoTimer::kStandardStep;
}

double SnakeBoss::Uniform(double low, double high) const
{
    // `random` is used unchecked, which holds because Initialize refuses a boss without one. The
    // leading `::` reaches the free function that this member's name would otherwise hide.
    return ::Uniform(*random, low, high);
}

bool SnakeBoss::OverCarrier(double x, double y) const
{
    return carrier != nullptr && carrier->InSafeZone(x, y);
}

void SnakeBoss::PlaySoundAt(const SnakeBossReference& sound, double x, double y) const
{
    // A reference counts only when `used` is exactly 1 and its index is set; otherwise the call
    // does nothing.
    if (sound.used == 1 && sound.index != kNone && soundEffects != nullptr)
        soundEffects->PlayLocalizedSound(sound.index, x, y, soundEffectsPriorityHigh, nullptr, 0.0, nullptr, false);
}

void SnakeBoss::PlaySoundNow(const SnakeBossReference& sound) const
{
    if (sound.used == 1 && sound.index != kNone && soundEffects != nullptr)
        soundEffects->PlaySound(sound.index, soundEffectsPriorityHigh, nullptr, 0.0, nullptr, false);
}

void SnakeBoss::Explode(const SnakeBossReference& explosion, SpriteImage* image, double x, double y, double bearing,
                        double velocityX, double velocityY) const
{
    // Explosions start at `startHeight` and not at `height`, which Update lowers while the boss is
    // dying.
    if (explosion.used == 1 && explosion.index != kNone && explosionManager != nullptr)
        explosionManager->StartExplosion(effects, explosion.index, image, x, y, startHeight, bearing, velocityX,
                                         velocityY);
}

bool SnakeBoss::Initialize()
{
    // Cleared before the checks, so a refused boss is left inactive.
    initialized = active = 0;
    objectActive = false;
    // Without an effects table there is no timer either, so the check further down refuses the
    // boss.
    videoTimer = effects != nullptr ? effects->timer : nullptr;
    explosionManager = WorldTables::Records(tables, &WorldRecords::explosions);
    particleList = effects != nullptr ? effects->particles : nullptr;
    soundEffects = EffectSounds(effects);
    enemyAircraftManager = WorldTables::Records(tables, &WorldRecords::enemyAircraft);
    textRenderer = TextRenderer::textRenderer;
    distortionList = effects != nullptr ? effects->distortions : nullptr;
    // The services are fetched, not demanded: one that is missing (a test
    // without sound, a start-up without a window) only silences its part;
    // the generator its moves and damage draw from is demanded.
    if (videoTimer == nullptr || random == nullptr)
        return false;
    armament.Initialize(effects, random, collisions, tables);
    initialized = 1;
    return true;
}

// The position and heading are stored first because the reload lays the body out behind the head
// along `motion.heading`. Activate follows the reload, since it fills the hit points from
// `maxHitPoints` and starts the mounts again.
bool SnakeBoss::StartSnakeBoss(const SnakeBossPropertiesResource* record, const SnakeBossImages* recordImages,
                               uint32_t index, double x, double y, double startHeading)
{
    active = 1;
    objectActive = true;
    resourceIndex = index;
    body.frontX = x;
    body.frontY = y;
    body.boundingCentreX = static_cast<float>(x);
    body.boundingCentreY = static_cast<float>(y);
    motion.heading = startHeading;
    ReloadSnakeBossProperties(record, recordImages);
    Activate();
    // Besides the starting point, the distortion gets pointers to `objectActive` and the head's
    // position inside this object. Update clears that flag when the boss leaves play.
    if (distortionList != nullptr)
        distortionList->StartDistortion(static_cast<DistortionList::DistortionListType>(properties.arrivalDistortion),
                                        body.frontX, body.frontY, false, &objectActive, &body.frontX, &body.frontY);
    return true;
}

// Rebuilds what depends on the record, around the current position and heading. A null record
// returns false before anything has changed. The order matters: sprites come before hit points and
// layout, which take the sprites' ready flags, and layout comes before the mounts.
bool SnakeBoss::ReloadSnakeBossProperties(const SnakeBossPropertiesResource* record,
                                          const SnakeBossImages* recordImages)
{
    if (record == nullptr)
        return false;
    // A reference, not a copy, so after the assignment below `r` reads the new record's values.
    const SnakeBossPropertiesResource& r = properties;
    // The copy every value is read from, and the height.
    properties = *record;
    // A missing image set is replaced by an empty one, so no sprites of an earlier record stay
    // behind.
    images = recordImages != nullptr ? *recordImages : SnakeBossImages{};
    height = startHeight = r.height;

    // Sprites, the parts that count and their hit points, the smoke list.
    drawing.StartSprites(r, images, height, videoTimer);
    damage.ShareHitPoints(*this, drawing.headSpriteReady, drawing.unitSpriteReady, drawing.tailSpriteReady);
    damage.StartSmokeList(r, tables);

    // The heading's sine and cosine, the parts' reach.
    motion.Face(motion.heading);
    body.MeasureExtents(r);

    // Steering at rest, a speed drawn.
    motion.turnRate = 0;
    playerX = playerY = playerVelocityX = playerVelocityY = 0;
    motion.targetX = motion.targetY = motion.targetHeading = 0;
    ComputeMotionParameters();

    // The body lies in a straight line behind the head (laid out before the
    // mounts so that they start at their parts).
    body.LayOut(r, images, drawing.headSpriteReady, drawing.unitSpriteReady, drawing.tailSpriteReady, motion.heading);

    // Turrets and tentacles with their thresholds, the launch bays.
    armament.StartMounts(*this, true);
    const double now = Now();
    bays.Start(*this, now);
    drawing.PlaceEndSprites(body);

    // Awareness and turning through the world's conversions.
    armament.SetAwareness(r, tables);
    motion.SetTurning(r, tables);

    // Targets and arrival.
    const uint32_t unitCount = std::min(r.unitCount, kMaxUnits);
    // The 10 is the head, the tail and eight tentacles. With 5 units there are 15 targets: head 0,
    // units 1 to 5, tail 6, head tentacles 7 to 10 and tail tentacles 11 to 14. These numbers must
    // stay in step with the target queries.
    targetCount = static_cast<uint16_t>(unitCount + 10);
    firstUnitTarget = 1;
    tailTarget = static_cast<uint16_t>(unitCount + 1);
    firstHeadTentacleTarget = static_cast<uint16_t>(unitCount + 2);
    firstTailTentacleTarget = static_cast<uint16_t>(unitCount + 6);
    // The boss starts as already arrived. A starter that wants the fade and shake must call
    // BeginArrival after this, or it is undone here.
    arrived = 1;
    arrivalStartTime = static_cast<float>(now);
    fadeFactor = shakeX = shakeY = 0;

    // Radio messages.
    InitializePilotInteraction();
    pilotInteraction = r.pilotInteraction;

    // The name.
    JoinName(r.name, r.nameSuffix, displayName);
    hasName = displayName[0] != 0 ? 1 : 0;

    // Sounds without a sound are off; the arrival is heard once a level runs.
    if (properties.finalDeathSound.index == kNone)
        properties.finalDeathSound.used = 0;
    // Changes only the boss's own copy; the shared record keeps its value.
    if (properties.arrivalSound.index == kNone)
        properties.arrivalSound.used = 0;
    if (tables != nullptr && tables->LevelStage() != 0)
        PlaySoundNow(properties.arrivalSound);

    // Trail emitters.
    for (uint32_t i = 0; i < kTrailEmitters; i++)
    {
        trailOn[i] = r.trailParticleIndex[i] != kNone ? 1 : 0;
        // Starting from zero makes each emitter wait a full interval before its first particle.
        trailAccumulator[i] = 0;
    }
    damage.dyingProgress = 0;
    body.ComputeBounds(unitCount);
    return true;
}

// Brings the boss to life with full hit points and a straight heading. It relies on a record
// having been loaded, because it copies `maxHitPoints` as it stands.
void SnakeBoss::Activate()
{
    armament.Wake();
    hitPoints = maxHitPoints;
    armament.StartMounts(*this, false);
    motion.headingMode = kStraight;
    motion.nextHeadingModeTime = 0;
    state = kAlive;
}

void SnakeBoss::RunArrival(double now)
{
    if (arrived != 0)
        return;
    // Falls from 1 to 0 in four seconds. After two seconds it is 0.5, and the shake below stays
    // within 16 units either way instead of 32.
    fadeFactor = static_cast<float>(1.0 - 0.25 * (now - arrivalStartTime));
    if (fadeFactor >= 0)
    {
        shakeX = static_cast<float>(fadeFactor * (Uniform(0, 64) - 32));
        shakeY = static_cast<float>(fadeFactor * (Uniform(0, 64) - 32));
    }
    else
    {
        shakeX = shakeY = fadeFactor = 0;
        // From the next step on, Update enters the boss in the collision field, which it doesn't
        // do during the arrival.
        arrived = 1;
    }
}

// Each emitter adds its rate times the step and releases when the sum reaches 1. A rate of 2 with
// steps of 0.125 seconds adds 0.25 a step, so it releases on every fourth one.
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
        // Subtracting 1 instead of clearing keeps the fraction, so the average rate holds when
        // steps and intervals don't match. It is done before the particle list check, so the sum
        // doesn't pile up without a list.
        trailAccumulator[i] -= 1.0;
        if (particleList == nullptr)
            continue;
        // Turns the record's offset into the part's frame: `trailY` runs along the bearing and
        // `trailX` to its right. At a bearing of a quarter turn, an offset of (3, -10) lands at
        // (-10, -3) from the joint.
        auto emit = [&](double jointX, double jointY, double bearing) {
            const double s = Trigonometry::Sin(bearing), c = Trigonometry::Cos(bearing);
            const double x = jointX + c * r.trailX[i] + s * r.trailY[i];
            const double y = jointY - s * r.trailX[i] + c * r.trailY[i];
            particleList->StartParticle(r.trailParticleIndex[i], x, y, motion.heading, 0.0, 0.0);
        };
        // Emitters 0 to 2 sit at the rear of the head and 3 to 5 at the rear of the tail. Each
        // later one releases a particle at every unit, so its cost grows with the body.
        if (i < 3)
            emit(body.headRearX, body.headRearY, body.headBearing);
        else if (i < 6)
            emit(body.tailRearX, body.tailRearY, body.tailBearing);
        else
            for (uint32_t k = 0; k < unitCount; k++)
                emit(body.units[k].rearX, body.units[k].rearY, body.units[k].bearing);
    }
}

// Replaces the whole normal step while the state is `kTestPose`: no steering, dragging, smoke or
// launches, but the boss is still entered in the collision field.
void SnakeBoss::UpdateTestPose()
{
    drawing.AnimateSprites(EnemiesFrozen(effects));
    motion.Face(0);
    body.frontX = body.frontY = 0;
    drawing.PlaceEndSprites(body);
    collisions->AddLargeUnit(body.boundingCentreX, body.boundingCentreY, body.boundingRadius, poolIndex,
                                 kCollisionSnakeBoss);
    armament.ParkMountsForTestPose(*this);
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
    // Leaving play takes two updates: this one moves the state to `kInactive`, and the next clears
    // `active` and `objectActive`.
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
    drawing.AnimateSprites(EnemiesFrozen(effects));
    // The head moves first, then the chain is dragged after it, and only then are sprites and
    // bounds worked out. Entering the collision field earlier would use the last step's circle.
    motion.Steer(*this);
    motion.Move(*this, dt);
    body.Follow(properties);
    drawing.PlaceEndSprites(body);
    body.ComputeBounds(std::min(properties.unitCount, kMaxUnits));
    // A dying boss sinks, at a progress of 0.25 to three quarters of its height, and is no longer
    // entered in the collision field.
    if (state == kDying)
        height = (1.0 - damage.dyingProgress) * properties.height;
    else if (arrived == 1)
        collisions->AddLargeUnit(body.boundingCentreX, body.boundingCentreY, body.boundingRadius, poolIndex,
                                 kCollisionSnakeBoss);
    motion.ChooseMode(*this, now);
    armament.UpdateMounts(*this);
    // Freezing holds back smoke, the pulse and launches. The arrival, the dying sequence and the
    // trails below are still run.
    if (!EnemiesFrozen(effects))
    {
        damage.EmitSmoke(*this, dt);
        damage.Pulse(dt);
        bays.Run(*this, now);
    }
    RunArrival(now);
    damage.RunDying(*this, now);
    RunTrails(dt);
    UpdatePilotInteraction();
}

// Returns false without passing the hit on when the boss is dying, posed or inactive, or while the
// tentacle shield is up.
bool SnakeBoss::DamageSnakeBoss(double amount, double x, double y)
{
    if (active != 1 || (state != kAlive && state != kDamaged) || armament.tentacleShield != 0)
        return false;
    return damage.Hit(*this, amount, x, y);
}

void SnakeBoss::Damage()
{
    state = kDamaged;
    // Sets the total just under the threshold at index 3, so hit points and the damaged state
    // agree.
    hitPoints = damage.damageThresholds[3] - 0.01f;
    StartImpactExplosion();
}

void SnakeBoss::TestCollision(uint32_t circle)
{
    if (active != 1)
        return;
    state = kTestPose;
    double x = 0, y = 0;
    bool found = false;
    // Each range is shifted to the part's own numbering, so circle 13 is the tail's circle 1.
    // Units are represented by unit 0 alone.
    if (circle < 8)
        found = body.HeadCircle(properties, circle, &x, &y);
    else if (circle < 12)
        found = body.UnitCircle(properties, 0, circle - 8, &x, &y);
    else if (circle < 16)
        found = body.TailCircle(properties, circle - 12, &x, &y);
    // An unknown circle leaves nothing to shift by, whatever the query may have written.
    if (!found)
        x = y = 0;
    body.Shift(x, y);
}
