#include "EnemyHelicopterManager.h"

#include "ExplosionManager.h"
#include "FamilyStatusChecks.h"
#include "Logger.h"
#include "MResource.h"
#include "ParticleManager.h"
#include "PropertiesReading.h"
#include "PropertiesReferences.h"
#include "ResourceListManager.h"
#include "SoundCategoryManager.h"
#include "SpriteManager.h"
#include "WeaponManager.h"

using namespace EnemyHelicopterLayout;

const FamilyDescription<EnemyHelicopterPropertiesResource> EnemyHelicopterManager::kFamily{
    "EnemyHelicopter", "enemy helicopter", "enemy helicopter", false, kType, kFirstID, kLastID, kFields, kOwnFields, true,
    ValidateEnemyHelicopterRecord, MakeDefaultEnemyHelicopterRecord, SameEnemyHelicopterValues};

namespace {

using EHI = EnemyHelicopterImages;

// The body, banked and pitched, and its two rotors.
constexpr enemy_records::BodyImage<EHR, EHI> kBodyImages[] = {
    {&EHR::hasNormalImage, &EHR::normalImageID, &EHR::normalImage, &EHI::normalImage},
    {&EHR::hasRollingImage, &EHR::rollingImageID, &EHR::rollingImage, &EHI::rollingImage},
    {&EHR::hasPitchingImage, &EHR::pitchingImageID, &EHR::pitchingImage, &EHI::pitchingImage},
    {&EHR::hasRotorImage, &EHR::rotorImageID, &EHR::rotorImage, &EHI::rotorImage},
    {&EHR::hasSecondRotorImage, &EHR::secondRotorImageID, &EHR::secondRotorImage, &EHI::secondRotorImage},
};

// The drone, impact, death and crash: a helicopter neither rolls nor loops.
constexpr enemy_records::SoundReference<EHR> kSounds[] = {
    {&EHR::hasDroneSound, &EHR::droneSoundID, &EHR::droneSoundIndex},
    {&EHR::hasImpactSound, &EHR::impactSoundID, &EHR::impactSoundIndex},
    {&EHR::hasDeathSound, &EHR::deathSoundID, &EHR::deathSoundIndex},
    {&EHR::hasCrashSound, &EHR::crashSoundID, &EHR::crashSoundIndex},
};

} // namespace

const enemy_records::KindReferences<EHR, EHI> EnemyHelicopterManager::kReferences{kBodyImages, kSounds};

bool EnemyHelicopterManager::ResolveRecord(EnemyHelicopterPropertiesResource* r, EnemyHelicopterImages* out) const
{
    const bool complete = enemy_records::ResolveReferences(*this, r, out, kReferences);
    // A glow that cannot be found is no longer named, so a record written
    // out again does not carry the dangling reference.
    if (out->glowImage == nullptr)
        r->glowImageID = kNone;
    return complete;
}

void EnemyHelicopterManager::RenumberRecord(EnemyHelicopterPropertiesResource* r, const RecordRenumbering& translate)
{
    enemy_records::RenumberReferences(r, translate, kReferences);
}

void EnemyHelicopterManager::AddResourceListInfo(uint32_t level, uint32_t resourceID) const
{
    enemy_records::ListReferences(*this, level, resourceID, kReferences);
}

bool EnemyHelicopterManager::StatusHelicopterHaveNormalImages(uint32_t* count) const
{
    return family_checks::NormalImages(*this, count);
}

bool EnemyHelicopterManager::StatusHelicopterHavePrimaryWeapons(uint32_t* count) const
{
    return CountPassing(count, family_checks::primaryWeapon);
}

bool EnemyHelicopterManager::StatusHelicopterHaveImpactExplosions(uint32_t* count) const
{
    return CountPassing(count, family_checks::impactExplosion);
}

bool EnemyHelicopterManager::StatusHelicopterHaveDeathExplosions(uint32_t* count) const
{
    return CountPassing(count, family_checks::deathExplosion);
}

bool EnemyHelicopterManager::StatusHelicopterHaveManufacturers(uint32_t* count) const
{
    return CountPassing(count, family_checks::manufacturer);
}

bool EnemyHelicopterManager::StatusHelicopterHaveCollisionDamages(uint32_t* count) const
{
    return CountPassing(count, family_checks::collisionDamage);
}

bool EnemyHelicopterManager::StatusHelicopterHaveCollisionCircles(uint32_t* count) const
{
    return CountPassing(count, family_checks::collisionCircle);
}

bool EnemyHelicopterManager::StatusHelicopterHaveDestructionScore(uint32_t* count) const
{
    return CountPassing(count, family_checks::destructionScore);
}

bool EnemyHelicopterManager::StatusHelicopterHaveAwarenessDistance(uint32_t* count) const
{
    return CountPassing(count, family_checks::awarenessDistance);
}
