#include "EnemyHelicopterManager.h"

#include "EnemyFamilyServices.h"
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

const FamilyDescription<EnemyHelicopterPropertiesResource> EnemyHelicopterManager::kFamily{
    "EnemyHelicopter", "enemy helicopter", "enemy helicopter", false, kType, kFirstID, kLastID, kFields, kOwnFields, true,
    ValidateEnemyHelicopterRecord, MakeDefaultEnemyHelicopterRecord, SameEnemyHelicopterValues};

bool EnemyHelicopterManager::ResolveRecord(EnemyHelicopterPropertiesResource* r, EnemyHelicopterImages* out) const
{
    bool complete = true;
    const ImageLoading image{spriteManager, complete};
    image(r->normalImageID, r->normalImage, out->normalImage);
    image(r->rollingImageID, r->rollingImage, out->rollingImage);
    image(r->pitchingImageID, r->pitchingImage, out->pitchingImage);
    image(r->rotorImageID, r->rotorImage, out->rotorImage);
    image(r->secondRotorImageID, r->secondRotorImage, out->secondRotorImage);
    complete &= Resolve(weaponManager, r->primaryWeaponID, &r->primaryWeaponIndex,
                        "Could not get index for weapon ID %d.");
    complete &= enemy_records::ResolveArmsAndGlow(*this, r, out);
    // A glow that cannot be found is no longer named, so a record written
    // out again does not carry the dangling reference.
    if (out->glowImage == nullptr)
        r->glowImageID = kNone;
    const char soundMessage[] = "Could not get index for sound category ID %d.";
    complete &= ResolveEach(soundCategoryManager,
                            {{r->droneSoundID, &r->droneSoundIndex}, {r->impactSoundID, &r->impactSoundIndex},
                             {r->deathSoundID, &r->deathSoundIndex}, {r->crashSoundID, &r->crashSoundIndex}},
                            soundMessage);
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
    auto image = [&](uint32_t flag, uint32_t id) { ListImage(lists, level, resourceID, flag, id); };
    image(r->hasNormalImage, r->normalImageID);
    image(r->hasRollingImage, r->rollingImageID);
    image(r->hasPitchingImage, r->pitchingImageID);
    image(r->hasRotorImage, r->rotorImageID);
    image(r->hasSecondRotorImage, r->secondRotorImageID);
    image(r->hasGlow, r->glowImageID);
    if (r->hasPrimaryWeapon == 1)
        ListThrough(weaponManager, level, r->primaryWeaponID);
    enemy_records::ListArms(*this, level, *r);
    ListEach(soundCategoryManager, level,
             {{r->hasDroneSound, r->droneSoundID}, {r->hasImpactSound, r->impactSoundID},
              {r->hasDeathSound, r->deathSoundID}, {r->hasCrashSound, r->crashSoundID}});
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
