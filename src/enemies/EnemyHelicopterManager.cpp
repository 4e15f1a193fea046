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
using properties_references::ListThrough;
using properties_references::Resolve;

namespace {

const char kNoun[] = "enemy helicopter";

} // namespace

const FamilyDescription<EnemyHelicopterPropertiesResource> EnemyHelicopterManager::kFamily{
    "EnemyHelicopter", kNoun, kNoun, false, kType, kFirstID, kLastID, kFields, kOwnFields, true,
    ValidateEnemyHelicopterRecord, MakeDefaultEnemyHelicopterRecord, SameEnemyHelicopterValues};

bool EnemyHelicopterManager::ResolveRecord(EnemyHelicopterPropertiesResource* r, EnemyHelicopterImages* out) const
{
    bool complete = true;
    auto image = [&](uint32_t id, uint32_t& slot, SpriteImage*& loaded) {
        complete &= LoadImage(spriteManager, id, kNone, slot, loaded);
    };
    image(r->normalImageID, r->normalImage, out->normalImage);
    image(r->rollingImageID, r->rollingImage, out->rollingImage);
    image(r->pitchingImageID, r->pitchingImage, out->pitchingImage);
    image(r->rotorImageID, r->rotorImage, out->rotorImage);
    image(r->secondRotorImageID, r->secondRotorImage, out->secondRotorImage);
    complete &= Resolve(weaponManager, r->primaryWeaponID, &r->primaryWeaponIndex,
                        "Could not get index for weapon ID %d.");
    complete &= Resolve(weaponManager, r->bombWeaponID, &r->bombWeaponIndex,
                        "Could not get index for bomb weapon ID %d.");
    complete &= Resolve(explosionManager, r->impactExplosionID, &r->impactExplosionIndex,
                        "Could not get index for impact explosion ID %d.");
    complete &= Resolve(explosionManager, r->deathExplosionID, &r->deathExplosionIndex,
                        "Could not get index for death explosion ID %d.");
    complete &= Resolve(particleManager, r->damageSmokeParticleID, &r->damageSmokeParticleIndex,
                        "Could not get index for particle ID %d.");
    image(r->glowImageID, r->glowImage, out->glowImage);
    // A glow that cannot be found is no longer named, so a record written
    // out again does not carry the dangling reference.
    if (out->glowImage == nullptr)
        r->glowImageID = kNone;
    const char soundMessage[] = "Could not get index for sound category ID %d.";
    const struct
    {
        uint32_t id;
        uint32_t* index;
    } sounds[] = {{r->droneSoundID, &r->droneSoundIndex}, {r->impactSoundID, &r->impactSoundIndex},
                  {r->deathSoundID, &r->deathSoundIndex}, {r->crashSoundID, &r->crashSoundIndex}};
    for (const auto& sound : sounds)
        complete &= Resolve(soundCategoryManager, sound.id, sound.index, soundMessage);
    return complete;
}

void EnemyHelicopterManager::RenumberRecord(EnemyHelicopterPropertiesResource* r, const RecordRenumbering& translate)
{
    for (uint32_t* id : {&r->normalImageID, &r->rollingImageID, &r->pitchingImageID, &r->rotorImageID,
                         &r->secondRotorImageID, &r->glowImageID})
        translate("SPRT", *id);
    translate("WEAP", r->primaryWeaponID);
    translate("WEAP", r->bombWeaponID);
    translate("EXPL", r->impactExplosionID);
    translate("EXPL", r->deathExplosionID);
    translate("PART", r->damageSmokeParticleID);
    for (uint32_t* id : {&r->droneSoundID, &r->impactSoundID, &r->deathSoundID, &r->crashSoundID})
        translate("SCAT", *id);
}

void EnemyHelicopterManager::AddResourceListInfo(uint32_t level, uint32_t resourceID) const
{
    ResourceListManager* lists = nullptr;
    const EnemyHelicopterPropertiesResource* r = ListedRecord(resourceID, lists);
    if (r == nullptr)
        return;
    auto image = [&](uint32_t flag, uint32_t id) {
        if (flag == 1)
            lists->AddResource(level, FourCharCode("SPRT"), id, kNoun, resourceID);
    };
    image(r->hasNormalImage, r->normalImageID);
    image(r->hasRollingImage, r->rollingImageID);
    image(r->hasPitchingImage, r->pitchingImageID);
    image(r->hasRotorImage, r->rotorImageID);
    image(r->hasSecondRotorImage, r->secondRotorImageID);
    image(r->hasGlow, r->glowImageID);
    if (r->hasPrimaryWeapon == 1)
        ListThrough(weaponManager, level, r->primaryWeaponID);
    if (r->hasBombWeapon == 1)
        ListThrough(weaponManager, level, r->bombWeaponID);
    if (r->hasImpactExplosion == 1)
        ListThrough(explosionManager, level, r->impactExplosionID);
    if (r->hasDeathExplosion == 1)
        ListThrough(explosionManager, level, r->deathExplosionID);
    if (r->hasDamageSmoke == 1)
        ListThrough(particleManager, level, r->damageSmokeParticleID);
    const uint32_t flags[] = {r->hasDroneSound, r->hasImpactSound, r->hasDeathSound, r->hasCrashSound};
    const uint32_t ids[] = {r->droneSoundID, r->impactSoundID, r->deathSoundID, r->crashSoundID};
    for (size_t i = 0; i < std::size(flags); i++)
        if (flags[i] == 1)
            ListThrough(soundCategoryManager, level, ids[i]);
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
