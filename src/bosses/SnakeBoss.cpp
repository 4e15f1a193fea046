// A snake boss's start from its record, its services and its activation.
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

constexpr double kPi = 3.14159265358979323846;
constexpr double kRadiansPerDegree = kPi / 180.0;

double Radians(double degrees)
{
    return degrees * kRadiansPerDegree;
}

// The largest reach of a part's circles below its count, enabled or not; and
// whether none of them is an explosion point.
template <uint32_t N>
double Extent(const SnakeBossCircles<N>& circles, uint32_t* noExplosionPoint)
{
    double extent = 0;
    *noExplosionPoint = 1;
    for (uint32_t i = 0; i < circles.count && i < N; i++)
    {
        extent = std::max(extent, std::sqrt(double(circles.x[i]) * circles.x[i] + double(circles.y[i]) * circles.y[i]) +
                                      circles.radius[i]);
        if (circles.explosionPoint[i] != 0)
            *noExplosionPoint = 0;
    }
    return extent;
}

// The display name: two texts stripped of blanks at both ends, joined by one
// blank when both have something. The stored texts need not end inside their
// fields, so neither is read past its end.
void JoinName(const char (&first)[256], const char (&second)[256], char (&out)[256])
{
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
        const size_t room = sizeof(out) - 1 - length;
        const size_t taken = std::min(count, room);
        std::memcpy(out + length, text, taken);
        length += taken;
    };
    append(first + firstStart, firstLength);
    if (firstLength != 0 && secondLength != 0)
        append(" ", 1);
    append(second + secondStart, secondLength);
    out[length] = 0;
}

} // namespace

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
    return ::Uniform(*random, low, high);
}

void SnakeBoss::ToWorld(double centreX, double centreY, double bearing, double x, double y, double* outX,
                        double* outY)
{
    const double c = std::cos(bearing), s = std::sin(bearing);
    *outX = centreX + c * x + s * y;
    *outY = centreY - s * x + c * y;
}

bool SnakeBoss::OverCarrier(double x, double y) const
{
    return carrier != nullptr && carrier->InSafeZone(x, y);
}

void SnakeBoss::PlaySoundAt(const SnakeBossReference& sound, double x, double y) const
{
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
    if (explosion.used == 1 && explosion.index != kNone && explosionManager != nullptr)
        explosionManager->StartExplosion(explosion.index, image, x, y, startHeight, bearing, velocityX, velocityY);
}

bool SnakeBoss::Initialize()
{
    initialized = active = 0;
    objectActive = false;
    videoTimer = effects != nullptr ? effects->timer : nullptr;
    explosionManager = WorldTables::Records(tables, &WorldRecords::explosions);
    particleList = effects != nullptr ? effects->particles : nullptr;
    soundEffects = SoundEffects::soundEffects;
    enemyAircraftManager = WorldTables::Records(tables, &WorldRecords::enemyAircraft);
    textRenderer = TextRenderer::textRenderer;
    distortionList = effects != nullptr ? effects->distortions : nullptr;
    // The services are fetched, not demanded: one that is missing (a test
    // without sound, a start-up without a window) only silences its part;
    // the generator its moves and damage draw from is demanded.
    if (videoTimer == nullptr || random == nullptr)
        return false;
    // A turret that cannot bind its services stays unstarted; the boss runs without it.
    for (Turret* group : {headTurrets, tailTurrets})
        for (uint32_t i = 0; i < kSlots; i++)
        {
            group[i].effects = effects;
            group[i].random = random;
            group[i].Initialize();
        }
    for (SnakeBossUnit& unit : units)
        for (Turret& turret : unit.turrets)
        {
            turret.effects = effects;
            turret.random = random;
            turret.Initialize();
        }
    for (Tentacle* group : {headTentacles, tailTentacles})
        for (uint32_t i = 0; i < kSlots; i++)
        {
            group[i].effects = effects;
            group[i].random = random;
            group[i].collisions = collisions;
            group[i].tables = tables;
            group[i].Initialize();
        }
    for (SnakeBossMountSlots* slots : {&headTurretSlots, &tailTurretSlots, &headTentacleSlots, &tailTentacleSlots})
        *slots = SnakeBossMountSlots{};
    for (SnakeBossUnit& unit : units)
        std::fill(std::begin(unit.turretActive), std::end(unit.turretActive), 0u);
    headTurretsAwake = tailTurretsAwake = headTentaclesAwake = tailTentaclesAwake = 0;
    std::fill(std::begin(unitTurretsAwake), std::end(unitTurretsAwake), 0u);
    tentacleShield = 1;
    initialized = 1;
    return true;
}

bool SnakeBoss::StartSnakeBoss(const SnakeBossPropertiesResource* record, const SnakeBossImages* recordImages,
                               uint32_t index, double x, double y, double startHeading)
{
    active = 1;
    objectActive = true;
    resourceIndex = index;
    frontX = x;
    frontY = y;
    boundingCentreX = static_cast<float>(x);
    boundingCentreY = static_cast<float>(y);
    heading = startHeading;
    ReloadSnakeBossProperties(record, recordImages);
    Activate();
    if (distortionList != nullptr)
        distortionList->StartDistortion(static_cast<DistortionList::DistortionListType>(properties.arrivalDistortion),
                                        frontX, frontY, false, &objectActive, &frontX, &frontY);
    return true;
}

bool SnakeBoss::ReloadSnakeBossProperties(const SnakeBossPropertiesResource* record,
                                          const SnakeBossImages* recordImages)
{
    if (record == nullptr)
        return false;
    const SnakeBossPropertiesResource& r = properties;
    // 1-2. The copy every value is read from, and the height.
    properties = *record;
    images = recordImages != nullptr ? *recordImages : SnakeBossImages{};
    height = startHeight = r.height;

    // 3-4. Sprites and the parts that count.
    auto sprite = [&](const SnakeBossReference& reference, SpriteImage* image, BaseSprite& out) -> uint32_t {
        if (reference.used != 1 || image == nullptr)
            return 0;
        if (!out.Initialize(image, height, 0.0, videoTimer))
            return 0;
        out.animating = image->firstFrame < image->lastFrame ? 1 : 0;
        return 1;
    };
    headSpriteReady = sprite(r.headImage, images.headImage, headSprite);
    tailSpriteReady = sprite(r.tailImage, images.tailImage, tailSprite);
    unitSpriteReady = sprite(r.unitImage, images.unitImage, unitSprite);
    const uint32_t unitCount = std::min(r.unitCount, kMaxUnits);
    partCount = static_cast<uint16_t>(headSpriteReady + (unitSpriteReady != 0 ? unitCount : 0) + tailSpriteReady);

    // 5. Hit points, shared out over the parts.
    const double drawn = Uniform(r.hitPointsMin, r.hitPointsMax);
    hitPoints = maxHitPoints =
        static_cast<float>(WorldConversions::Of(tables).Damage(drawn));
    hitPointsPerPart = partCount != 0 ? hitPoints / partCount : hitPoints;
    headHitPoints = headSpriteReady != 0 ? hitPointsPerPart : 0.0f;
    headAlive = headSpriteReady;
    tailHitPoints = tailSpriteReady != 0 ? hitPointsPerPart : 0.0f;
    tailAlive = tailSpriteReady;
    for (uint32_t k = 0; k < kMaxUnits; k++)
    {
        units[k].alive = k < unitCount ? 1 : 0;
        units[k].hitPoints = k < unitCount ? hitPointsPerPart : 0.0f;
    }

    // 6. Damage-image thresholds, the stage with the most images first.
    static const float kStages[4][4] = {
        {0.5f, -1, -1, -1}, {2.0f / 3.0f, 1.0f / 3.0f, -1, -1}, {0.75f, 0.5f, 0.25f, -1}, {0.8f, 0.6f, 0.4f, 0.2f}};
    std::fill(std::begin(damageThresholds), std::end(damageThresholds), -1.0f);
    for (int stage = 3; stage >= 0; stage--)
        if (r.damageImages[stage] != 0)
        {
            for (int i = 0; i < 4; i++)
                damageThresholds[i] = kStages[stage][i] < 0 ? -1.0f : kStages[stage][i] * maxHitPoints;
            break;
        }

    // 7. The smoke list.
    smokeCount = 0;
    for (uint32_t particle : r.smokeParticleIndex)
        if (particle != kNone)
            smokeParticles[smokeCount++] = particle;
    smokeAccumulator = 0;
    headSmoking = tailSmoking = 0;
    headSmokeParticle = tailSmokeParticle = kNone;
    headSmokeX = headSmokeY = tailSmokeX = tailSmokeY = 0;

    // 8-9. The heading's sine and cosine, the parts' reach.
    headingSin = std::sin(heading);
    headingCos = std::cos(heading);
    headExtent = Extent(r.headCircles, &headNoExplosionPoint);
    tailExtent = Extent(r.tailCircles, &tailNoExplosionPoint);
    unitExtent = Extent(r.unitCircles, &unitNoExplosionPoint);
    headExtentSquared = headExtent * headExtent;
    tailExtentSquared = tailExtent * tailExtent;
    unitExtentSquared = unitExtent * unitExtent;

    // 10-11. Steering at rest, a speed drawn.
    turnRate = 0;
    playerX = playerY = playerVelocityX = playerVelocityY = 0;
    targetX = targetY = targetHeading = 0;
    ComputeMotionParameters();

    // 17-19. The body lies in a straight line behind the head (laid out before
    // the mounts so that they start at their parts).
    LayOutBody();

    // 12-15. Turrets and tentacles, their thresholds and the damage mode.
    spreadDamage = r.spreadDamage;
    pulsePhase = 0;
    StartMounts(true);

    // 16. Launch bays.
    const double now = Now();
    warningDuration = 0.1 * r.launchInterval;
    for (uint32_t i = 0; i < kSlots; i++)
    {
        if (r.launchBayUsed[i] == 1)
        {
            warningStart[i] = now + r.launchInterval * (1.0 + random->Unit());
            launchTime[i] = warningStart[i] + warningDuration;
            const EnemyAircraftImages* aircraft =
                enemyAircraftManager != nullptr && enemyAircraftManager->GetAircraftRecord(r.launchBayAircraftIndex[i]) != nullptr
                    ? enemyAircraftManager->GetAircraftImages(r.launchBayAircraftIndex[i])
                    : nullptr;
            warningImage[i] = aircraft != nullptr ? aircraft->normalImage : nullptr;
        }
        else
        {
            warningStart[i] = launchTime[i] = 0;
            warningImage[i] = nullptr;
        }
        ToWorld(frontX, frontY, heading, r.launchBayX[i], r.launchBayY[i], &bayX[i], &bayY[i]);
        bayBearing[i] = heading + Radians(r.launchBayAngle[i]);
        bayAlpha[i] = 1.0f;
    }

    // 20. Sprites at their parts.
    PlaceEndSprites();

    // 21-22. Smoke rate, awareness and turning through the world's conversions.
    smokeRate = WorldConversions::Of(tables).Rate(r.smokeRate);
    awarenessDistance = WorldConversions::Of(tables).Distance(r.awarenessDistance);
    awarenessDistanceSquared = awarenessDistance * awarenessDistance;
    // Turn rates scale with the difficulty as speeds do.
    auto angular = [&](double degrees) {
        return Radians(WorldConversions::Of(tables).Velocity(degrees));
    };
    wanderTurnRateMin = angular(r.wanderTurnRateMin);
    maxTurnRate = angular(r.maxTurnRate);
    turnAcceleration = angular(r.turnAcceleration);
    // Without any acceleration the turn rate never changes: there is no ramp
    // (dividing by it would put an infinite ramp, and then no number, into
    // every turn).
    if (turnAcceleration > 0.0)
    {
        turnRampTime = maxTurnRate / turnAcceleration;
        turnRampAngle = turnRampTime * turnRampTime * r.turnAcceleration * kPi / 360.0;
    }
    else
        turnRampTime = turnRampAngle = 0;

    // 23. Targets and arrival.
    targetCount = static_cast<uint16_t>(unitCount + 10);
    firstUnitTarget = 1;
    tailTarget = static_cast<uint16_t>(unitCount + 1);
    firstHeadTentacleTarget = static_cast<uint16_t>(unitCount + 2);
    firstTailTentacleTarget = static_cast<uint16_t>(unitCount + 6);
    arrived = 1;
    arrivalStartTime = static_cast<float>(now);
    fadeFactor = shakeX = shakeY = 0;

    // 24. Radio messages.
    InitializePilotInteraction();
    pilotInteraction = r.pilotInteraction;

    // 25. The name.
    JoinName(r.name, r.nameSuffix, displayName);
    hasName = displayName[0] != 0 ? 1 : 0;

    // 26. Sounds without a sound are off; the arrival is heard once a level runs.
    if (properties.finalDeathSound.index == kNone)
        properties.finalDeathSound.used = 0;
    if (properties.arrivalSound.index == kNone)
        properties.arrivalSound.used = 0;
    if (tables != nullptr && tables->LevelStage() != 0)
        PlaySoundNow(properties.arrivalSound);

    // 27. Trail emitters.
    for (uint32_t i = 0; i < kTrailEmitters; i++)
    {
        trailOn[i] = r.trailParticleIndex[i] != kNone ? 1 : 0;
        trailAccumulator[i] = 0;
    }
    dyingProgress = 0;
    ComputeBounds();
    return true;
}

void SnakeBoss::Activate()
{
    headTurretsAwake = tailTurretsAwake = headTentaclesAwake = tailTentaclesAwake = 1;
    std::fill(std::begin(unitTurretsAwake), std::end(unitTurretsAwake), 1u);
    tentacleShield = 1;
    hitPoints = maxHitPoints;
    StartMounts(false);
    headingMode = kStraight;
    nextHeadingModeTime = 0;
    state = kAlive;
}
