#include "ProjectileManager.h"

#include "Logger.h"
#include "MResource.h"
#include "ParticleManager.h"
#include "PropertiesReading.h"
#include "RandomNumber.h"
#include "ResourceListManager.h"
#include "SoundCategoryManager.h"
#include "SpriteManager.h"
#include "WorldTables.h"

namespace {

using Record = ProjectilePropertiesResource;
constexpr const char* kNoun = "projectile";
constexpr double kRadiansPerDegree = 3.141592653589793 / 180.0;

// +1 or -1, one draw: +1 when the draw is at least one half.
double RandomSign(RandomGenerator& random)
{
    return random.Unit() >= 0.5 ? 1.0 : -1.0;
}

} // namespace

const FamilyDescription<ProjectilePropertiesResource> ProjectileManager::kFamily{
    .name = "Projectile", .noun = kNoun, .capacityNoun = "projectiles", .reportsMissingResource = true,
    .type = Record::kType, .firstID = ProjectileLayout::kFirstID, .lastID = ProjectileLayout::kLastID,
    .fields = ProjectileLayout::kFields, .ownFields = ProjectileLayout::kOwnFields, .olderRecordsMayBeLonger = true,
    .validate = ValidateProjectileRecord, .makeDefault = MakeDefaultProjectileRecord, .same = SameProjectileValues};

void ProjectileManager::References(ReferenceWalk& walk, ProjectilePropertiesResource& r, NoFamilyImages&) const
{
    using namespace family_references;
    // A level's list takes the images and sounds first (the image whatever
    // its flag), then the particles; the water sploosh particles and the
    // split projectile are never listed.
    walk.ListImage(r.imageID, true);
    walk.ListImage(r.craterImageID, r.useCraterImage == 1);
    walk.ListImage(r.waterSplashImageID, r.useWaterSplashImage == 1);
    walk.ListImage(r.glowImageID, r.useGlowImage == 1);
    walk.List(soundCategoryManager, r.waterSoundID, r.useWaterSound == 1);
    walk.List(soundCategoryManager, r.deathSoundID, r.useDeathSound == 1);
    // The sheets are only looked for: a shot looks its own up when it starts.
    walk.Sheet(r.imageID, false);
    TrailParticles(walk, particleManager, r, r.usePrimaryParticles == 1, r.useSecondaryParticles == 1,
                   r.useFlightParticles == 1);
    walk.Sheet(r.glowImageID, false, "Could not get image for projectile glow ID %d.");
    walk(soundCategoryManager, "SCAT", r.deathSoundID, r.deathSoundIndex, false,
         "Could not get index for death sound category ID %d.");
    walk.Sheet(r.craterImageID, false, "Could not get image for bomb crater image ID %d.");
    walk.Sheet(r.waterSplashImageID, false, "Could not get image for water splash image ID %d.");
    walk(soundCategoryManager, "SCAT", r.waterSoundID, r.waterSoundIndex, false,
         "Could not get index for water sound category ID %d.");
    walk(particleManager, "PART", r.waterSplooshParticleID, r.waterSplooshParticleIndex, false,
         "Could not get index for water sploosh particle ID %d.");
    walk(this, "PROJ", r.splitProjectileID, r.splitProjectileIndex, false,
         "Could not get index for split projectile ID %d.");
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

bool ProjectileManager::StatusProjectilesHaveImages(uint32_t* count)
{
    return CountPassing(count, [this](const Record& r, uint32_t) { return GetImage(r.imageID) != nullptr; });
}
