#include "ProjectileManager.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "Logger.h"
#include "MResource.h"
#include "ParticleManager.h"
#include "PropertiesReading.h"
#include "RandomNumber.h"
#include "ResourceListManager.h"
#include "ResourceListRouting.h"
#include "SoundCategoryManager.h"
#include "SpriteManager.h"
#include "WorldTables.h"

namespace {

using Record = ProjectilePropertiesResource;
constexpr const char* kNoun = "projectile";
constexpr double kRadiansPerDegree = 3.141592653589793 / 180.0;

bool ClampFlag(uint32_t& flag)
{
    if (flag > 1)
    {
        flag = 1;
        return true;
    }
    return false;
}

// A value that is not a number fails every comparison; it is taken as the low bound.
bool Clamp(float& value, float low, float high)
{
    if (!(value >= low))
    {
        value = low;
        return true;
    }
    if (value > high)
    {
        value = high;
        return true;
    }
    return false;
}

// Positive or the replacement (which a value that is not a number gets too).
bool Positive(float& value, float replacement)
{
    if (!(value > 0.0f))
    {
        value = replacement;
        return true;
    }
    return false;
}

// At least 0, or the replacement.
bool NotNegative(float& value, float replacement)
{
    if (!(value >= 0.0f))
    {
        value = replacement;
        return true;
    }
    return false;
}

bool Absolute(float& value)
{
    if (value < 0.0f)
    {
        value = -value;
        return true;
    }
    return false;
}

// Into [0, 360) by whole turns; a value that is not finite becomes 0.
bool WrapDegrees(float& value)
{
    if (!std::isfinite(value))
    {
        value = 0.0f;
        return true;
    }
    if (value >= 0.0f && value < 360.0f)
        return false;
    float turned = std::fmod(value, 360.0f);
    if (turned < 0.0f)
        turned += 360.0f;
    if (turned >= 360.0f)
        turned = 0.0f;
    value = turned;
    return true;
}

bool SwapIfGreater(float& low, float& high)
{
    if (low > high)
    {
        std::swap(low, high);
        return true;
    }
    return false;
}

bool KindWithin(uint32_t& value, uint32_t low, uint32_t high, uint32_t replacement)
{
    if (value < low || value > high)
    {
        value = replacement;
        return true;
    }
    return false;
}

bool AtMost(uint32_t& value, uint32_t highest)
{
    if (value > highest)
    {
        value = highest;
        return true;
    }
    return false;
}

// +1 or -1, one draw: +1 when the draw is at least one half.
double RandomSign(RandomGenerator& random)
{
    return random.Unit() >= 0.5 ? 1.0 : -1.0;
}

bool SameProjectileValues(const Record& held, const Record& candidate)
{
    return record_editing::SameStretches(reinterpret_cast<const uint8_t*>(&held),
                                         reinterpret_cast<const uint8_t*>(&candidate), kProjectileComparedStretches);
}

} // namespace

const FamilyDescription<ProjectilePropertiesResource> ProjectileManager::kFamily{
    "Projectile", kNoun, "projectiles", true, Record::kType, ProjectileLayout::kFirstID,
    ProjectileLayout::kLastID, ProjectileLayout::kFields, ProjectileLayout::kOwnFields, true, ValidateRecord,
    FillDefaultRecord, SameProjectileValues};

bool ProjectileManager::ResolveRecord(ProjectilePropertiesResource* r, NoFamilyImages*) const
{
    bool complete = true;
    auto index = [&](const ResourceManager* manager, uint32_t id, uint32_t& slot, const char* message) {
        complete &= ResolvePropertiesReference(manager, id, slot, message);
    };
    // An image named none is not looked up.
    auto image = [&](uint32_t id, const char* message) {
        if (id != Record::kNone && GetImage(id) == nullptr)
        {
            properties_references::LogMissing(message, id);
            complete = false;
        }
    };
    image(r->imageID, "Could not get sprite image for image resource %d.");
    index(particleManager, r->primaryParticleID, r->primaryParticleIndex,
          "Could not get index for primary particle ID %d.");
    index(particleManager, r->secondaryParticleID, r->secondaryParticleIndex,
          "Could not get index for secondary particle ID %d.");
    index(particleManager, r->flightParticleID, r->flightParticleIndex,
          "Could not get index for flight particle ID %d.");
    image(r->glowImageID, "Could not get image for projectile glow ID %d.");
    index(soundCategoryManager, r->deathSoundID, r->deathSoundIndex,
          "Could not get index for death sound category ID %d.");
    image(r->craterImageID, "Could not get image for bomb crater image ID %d.");
    image(r->waterSplashImageID, "Could not get image for water splash image ID %d.");
    index(soundCategoryManager, r->waterSoundID, r->waterSoundIndex,
          "Could not get index for water sound category ID %d.");
    index(particleManager, r->waterSplooshParticleID, r->waterSplooshParticleIndex,
          "Could not get index for water sploosh particle ID %d.");
    index(this, r->splitProjectileID, r->splitProjectileIndex, "Could not get index for split projectile ID %d.");
    return complete;
}

bool ProjectileManager::ValidateRecord(ProjectilePropertiesResource* record)
{
    Record& r = *record;
    bool changed = false;
    changed |= KindWithin(r.projectileType, 1, 4, 1);
    changed |= Positive(r.bulletLifetime, 1.0f);
    changed |= ClampFlag(r.bulletRandomSideDirection);
    changed |= NotNegative(r.bulletFadeTime, 0.5f);
    changed |= Absolute(r.forwardWaveFrequency);
    changed |= WrapDegrees(r.forwardWavePhase);
    changed |= Absolute(r.sideWaveFrequency);
    changed |= WrapDegrees(r.sideWavePhase);
    changed |= NotNegative(r.waveRampTime, 0.0f);
    changed |= ClampFlag(r.jitterEnabled);
    changed |= WrapDegrees(r.jitterAngle);
    changed |= NotNegative(r.jitterInterval, 1.0f);
    changed |= ClampFlag(r.randomSpinDirection);
    changed |= KindWithin(r.missileGuidance, 1, 2, 1);
    changed |= Positive(r.missileLifetime, 1.0f);
    changed |= SwapIfGreater(r.missileMinSpeed, r.missileMaxSpeed);
    changed |= SwapIfGreater(r.missileMinTurnRate, r.missileMaxTurnRate);
    changed |= NotNegative(r.missileFadeTime, 0.5f);
    changed |= Clamp(r.acquisitionHalfAngle, 1.0f, 180.0f);
    changed |= Clamp(r.acquisitionRange, 1.0f, HUGE_VALF);
    changed |= ClampFlag(r.showLockWarning);
    changed |= Clamp(r.splitBearingRandomness, 0.0f, 100.0f);
    changed |= Positive(r.beamLifetime, 1.0f);
    changed |= SwapIfGreater(r.beamMinSpeed, r.beamMaxSpeed);
    changed |= NotNegative(r.beamMaxLength, 100.0f);
    changed |= NotNegative(r.beamFadeTime, 0.5f);
    changed |= ClampFlag(r.useWaterSplooshParticles);
    changed |= AtMost(r.splitCount, 100);
    changed |= Clamp(r.splitSpread, 0.0f, 360.0f);
    changed |= Clamp(r.splitBearingOffset, 0.0f, 180.0f);
    changed |= AtMost(r.maxSplitDepth, 100);
    changed |= NotNegative(r.bombFallTime, 1.0f);
    changed |= KindWithin(r.bombAnimation, 1, 2, 2);
    changed |= NotNegative(r.bombBlastRadius, 0.0f);
    changed |= ClampFlag(r.useCraterImage);
    changed |= ClampFlag(r.useWaterSplashImage);
    changed |= ClampFlag(r.useWaterSound);
    changed |= ClampFlag(r.usePrimaryParticles);
    changed |= ClampFlag(r.useSecondaryParticles);
    changed |= ClampFlag(r.useFlightParticles);
    changed |= NotNegative(r.flightParticleRate, 0.0f);
    changed |= ClampFlag(r.useGlowImage);
    changed |= Clamp(r.glowRed, 0.0f, 1.0f);
    changed |= Clamp(r.glowGreen, 0.0f, 1.0f);
    changed |= Clamp(r.glowBlue, 0.0f, 1.0f);
    changed |= ClampFlag(r.drawAdditive);
    changed |= ClampFlag(r.useDeathSound);
    changed |= Clamp(r.lifetimeVariation, 0.0f, 100.0f);
    changed |= Clamp(r.bearingSpread, 0.0f, 180.0f);
    changed |= ClampFlag(r.continuesAfterHit);
    changed |= ClampFlag(r.animateOverLifetime);
    return changed;
}

SpriteImage* ProjectileManager::GetImage(uint32_t imageID) const
{
    if (spriteManager == nullptr || imageID == Record::kNone)
        return nullptr;
    return spriteManager->GetSpriteFromResourceID(imageID);
}

bool ProjectileManager::KindIs(uint32_t index, uint32_t kind) const
{
    const Record* record = RecordAt(index);
    return record != nullptr && record->projectileType == kind;
}

bool ProjectileManager::MakeProperties(RandomGenerator& random, uint32_t index, ProjectileProperties* out) const
{
    const Record* record = RecordAt(index);
    if (record == nullptr || out == nullptr)
        return false;
    const Record& r = *record;
    ProjectileProperties& p = *out;
    p = ProjectileProperties{};
    p.projectileType = r.projectileType;
    switch (r.projectileType)
    {
    case Record::kMissile:
        p.missileGuidance = r.missileGuidance;
        p.missileLifetime = r.missileLifetime;
        p.missileMinSpeed = r.missileMinSpeed;
        p.missileMaxSpeed = r.missileMaxSpeed;
        p.missileAcceleration = r.missileAcceleration;
        p.missileMinTurnRate = r.missileMinTurnRate * kRadiansPerDegree;
        p.missileMaxTurnRate = r.missileMaxTurnRate * kRadiansPerDegree;
        p.missileFadeTime = r.missileFadeTime;
        p.acquisitionHalfAngle = r.acquisitionHalfAngle;
        p.acquisitionRange = r.acquisitionRange;
        p.acquisitionRangeSquared = p.acquisitionRange * p.acquisitionRange;
        p.showLockWarning = r.showLockWarning == 1;
        break;
    case Record::kBeam:
        p.beamLifetime = r.beamLifetime;
        p.beamMinSpeed = r.beamMinSpeed;
        p.beamMaxSpeed = r.beamMaxSpeed;
        p.beamAcceleration = r.beamAcceleration;
        p.beamMaxLength = r.beamMaxLength;
        p.beamFadeTime = r.beamFadeTime;
        break;
    case Record::kBomb:
        p.bombStartSpeed = r.bombStartSpeed;
        p.bombEndSpeed = r.bombEndSpeed;
        p.bombFallTime = r.bombFallTime;
        p.bombAnimation = r.bombAnimation;
        p.bombBlastRadius = r.bombBlastRadius;
        p.craterImage = r.useCraterImage == 1 ? GetImage(r.craterImageID) : nullptr;
        p.useCraterImage = p.craterImage != nullptr;
        p.waterSplashImage = r.useWaterSplashImage == 1 ? GetImage(r.waterSplashImageID) : nullptr;
        p.useWaterSplashImage = p.waterSplashImage != nullptr;
        p.useWaterSound = r.useWaterSound == 1 && r.waterSoundIndex != Record::kNone;
        p.waterSoundIndex = r.waterSoundIndex;
        p.useWaterSplooshParticles = r.useWaterSplooshParticles == 1 && r.waterSplooshParticleIndex != Record::kNone;
        p.waterSplooshParticleIndex = r.waterSplooshParticleIndex;
        p.waterSplooshParticleCount = r.waterSplooshParticleCount;
        break;
    default:
        p.bulletLifetime = r.bulletLifetime;
        p.bulletSpeed = r.bulletSpeed;
        p.bulletAcceleration = r.bulletAcceleration;
        p.bulletSideAcceleration = r.bulletSideAcceleration;
        if (r.bulletRandomSideDirection == 1)
            p.bulletSideAcceleration *= RandomSign(random);
        p.bulletFadeTime = r.bulletFadeTime;
        p.forwardWaveFrequency = r.forwardWaveFrequency;
        p.forwardWaveAmplitude = r.forwardWaveAmplitude;
        p.forwardWavePhase = r.forwardWavePhase;
        p.sideWaveFrequency = r.sideWaveFrequency;
        p.sideWaveAmplitude = r.sideWaveAmplitude;
        p.sideWavePhase = r.sideWavePhase;
        p.waveRampTime = r.waveRampTime;
        p.jitterEnabled = r.jitterEnabled == 1;
        p.jitterAngle = r.jitterAngle * kRadiansPerDegree;
        p.jitterInterval = r.jitterInterval;
        p.spinRate = r.spinRate * kRadiansPerDegree;
        if (r.randomSpinDirection == 1)
            p.spinRate *= RandomSign(random);
        break;
    }
    p.usePrimaryParticles = r.usePrimaryParticles == 1;
    p.primaryParticleIndex = r.primaryParticleIndex;
    p.primaryParticleCount = r.primaryParticleCount;
    p.useSecondaryParticles = r.useSecondaryParticles == 1;
    p.secondaryParticleIndex = r.secondaryParticleIndex;
    p.secondaryParticleCount = r.secondaryParticleCount;
    p.useFlightParticles = r.useFlightParticles == 1;
    p.flightParticleIndex = r.flightParticleIndex;
    p.flightParticleRate = r.flightParticleRate;
    p.useGlowImage = r.useGlowImage == 1;
    p.glowImage = p.useGlowImage ? GetImage(r.glowImageID) : nullptr;
    p.glowRed = r.glowRed;
    p.glowGreen = r.glowGreen;
    p.glowBlue = r.glowBlue;
    p.drawAdditive = r.drawAdditive == 1;
    p.useDeathSound = r.useDeathSound == 1;
    p.deathSoundIndex = r.deathSoundIndex;
    p.lifetimeVariation = r.lifetimeVariation;
    p.bearingSpread = r.bearingSpread;
    p.continuesAfterHit = r.continuesAfterHit == 1;
    p.animateOverLifetime = r.animateOverLifetime == 1;
    p.splits = r.splitProjectileIndex != Record::kNone;
    p.splitProjectileIndex = r.splitProjectileIndex;
    p.splitCount = r.splitCount;
    p.splitSpread = r.splitSpread * kRadiansPerDegree;
    p.splitBearingOffset = r.splitBearingOffset * kRadiansPerDegree;
    p.splitBearingRandomness = r.splitBearingRandomness * 0.01;
    p.maxSplitDepth = r.maxSplitDepth;
    return true;
}

void ProjectileManager::FillDefaultRecord(ProjectilePropertiesResource* record)
{
    std::memset(record, 0, sizeof(*record));
    const VersionedRecordHeader header = VersionedRecordHeader::Make(Record::kType, Record::kVersion);
    std::memcpy(record->header, &header, sizeof(record->header));
    Record& r = *record;
    r.projectileType = Record::kBullet;
    r.bulletLifetime = 1.0f;
    r.bulletSpeed = 100.0f;
    r.bulletRandomSideDirection = 1;
    r.bulletFadeTime = 0.5f;
    r.forwardWaveFrequency = r.sideWaveFrequency = 1.0f;
    r.missileGuidance = 1;
    r.missileLifetime = 1.0f;
    r.missileMinSpeed = r.missileMaxSpeed = 100.0f;
    r.missileMinTurnRate = r.missileMaxTurnRate = 180.0f;
    r.missileFadeTime = 0.5f;
    r.acquisitionHalfAngle = 90.0f;
    r.acquisitionRange = 300.0f;
    r.beamLifetime = 1.0f;
    r.beamMinSpeed = r.beamMaxSpeed = 100.0f;
    r.beamMaxLength = 100.0f;
    r.beamFadeTime = 0.5f;
    r.waterSplooshParticleID = r.waterSplooshParticleIndex = Record::kNone;
    r.splitProjectileID = r.splitProjectileIndex = Record::kNone;
    r.splitCount = 2;
    r.splitSpread = 90.0f;
    r.maxSplitDepth = 1;
    r.bombStartSpeed = 100.0f;
    r.bombEndSpeed = 25.0f;
    r.bombFallTime = 1.0f;
    r.bombAnimation = 1;
    r.craterImageID = r.waterSplashImageID = Record::kNone;
    r.waterSoundID = r.waterSoundIndex = Record::kNone;
    r.primaryParticleID = r.primaryParticleIndex = Record::kNone;
    r.secondaryParticleID = r.secondaryParticleIndex = Record::kNone;
    r.flightParticleID = r.flightParticleIndex = Record::kNone;
    r.glowImageID = Record::kNone;
    r.glowRed = r.glowGreen = r.glowBlue = 1.0f;
}

void ProjectileManager::TranslateResourceIDs(MResource* resource) const
{
    record_editing::TranslateReferences(resource, kRecordSize, kProjectileReferences);
}

void ProjectileManager::AddResourceListInfo(uint32_t level, uint32_t resourceID) const
{
    if (ResourceListManager::resourceListManager == nullptr)
        return;
    ForEachListedReference(resourceID, kRecordSize, kProjectileReferences,
                           [&](uint32_t type, uint32_t id, const char* label) {
                               ListReferencedResource(tables, level, type, id, label, resourceID);
                           });
}

bool ProjectileManager::StatusProjectilesHaveImages(uint32_t* count)
{
    return CountPassing(count, [this](const Record& r, uint32_t) { return GetImage(r.imageID) != nullptr; });
}
