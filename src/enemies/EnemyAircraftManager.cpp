#include "EnemyAircraftManager.h"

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

using namespace EnemyAircraftLayout;
using properties_references::ListThrough;
using properties_references::Resolve;

const FamilyDescription<EnemyAircraftPropertiesResource> EnemyAircraftManager::kFamily{
    "EnemyAircraft", "enemy aircraft", "enemy aircraft", false, kType, kFirstID, kLastID, kFields, kOwnFields, true,
    ValidateEnemyAircraftRecord, MakeDefaultEnemyAircraftRecord, SameEnemyAircraftValues};

bool EnemyAircraftManager::ResolveRecord(EnemyAircraftPropertiesResource* r, EnemyAircraftImages* out) const
{
    bool complete = true;
    const ImageLoading image{spriteManager, complete};
    image(r->normalImageID, r->normalImage, out->normalImage);
    image(r->rollingImageID, r->rollingImage, out->rollingImage);
    image(r->fullRollImageID, r->fullRollImage, out->fullRollImage);
    image(r->loopingImageID, r->loopingImage, out->loopingImage);
    complete &= Resolve(weaponManager, r->primaryWeaponID, &r->primaryWeaponIndex,
                        "Could not get index for weapon ID %d.");
    complete &= enemy_records::ResolveArmsAndGlow(*this, r, out);
    const char soundMessage[] = "Could not get index for sound category ID %d.";
    complete &= ResolveEach(soundCategoryManager,
                            {{r->droneSoundID, &r->droneSoundIndex}, {r->impactSoundID, &r->impactSoundIndex},
                             {r->deathSoundID, &r->deathSoundIndex}, {r->rollSoundID, &r->rollSoundIndex},
                             {r->loopSoundID, &r->loopSoundIndex}, {r->crashSoundID, &r->crashSoundIndex}},
                            soundMessage);
    return complete;
}

void EnemyAircraftManager::RenumberRecord(EnemyAircraftPropertiesResource* r, const RecordRenumbering& translate)
{
    for (uint32_t* id : {&r->normalImageID, &r->rollingImageID, &r->fullRollImageID, &r->loopingImageID,
                         &r->glowImageID})
        translate("SPRT", *id);
    translate("WEAP", r->primaryWeaponID);
    translate("WEAP", r->bombWeaponID);
    translate("EXPL", r->impactExplosionID);
    translate("EXPL", r->deathExplosionID);
    translate("PART", r->damageSmokeParticleID);
    for (uint32_t* id : {&r->droneSoundID, &r->impactSoundID, &r->deathSoundID, &r->rollSoundID, &r->loopSoundID,
                         &r->crashSoundID})
        translate("SCAT", *id);
}

void EnemyAircraftManager::AddResourceListInfo(uint32_t level, uint32_t resourceID) const
{
    ResourceListManager* lists = nullptr;
    const EnemyAircraftPropertiesResource* r = ListedRecord(resourceID, lists);
    if (r == nullptr)
        return;
    auto image = [&](uint32_t flag, uint32_t id) { ListImage(lists, level, resourceID, flag, id); };
    image(r->hasNormalImage, r->normalImageID);
    image(r->hasRollingImage, r->rollingImageID);
    image(r->hasFullRollImage, r->fullRollImageID);
    image(r->hasLoopingImage, r->loopingImageID);
    image(r->hasGlow, r->glowImageID);
    if (r->hasPrimaryWeapon == 1)
        ListThrough(weaponManager, level, r->primaryWeaponID);
    enemy_records::ListArms(*this, level, *r);
    ListEach(soundCategoryManager, level,
             {{r->hasDroneSound, r->droneSoundID}, {r->hasImpactSound, r->impactSoundID},
              {r->hasDeathSound, r->deathSoundID}, {r->hasRollSound, r->rollSoundID}, {r->hasLoopSound, r->loopSoundID},
              {r->hasCrashSound, r->crashSoundID}});
}

bool EnemyAircraftManager::StatusAircraftHaveNormalImages(uint32_t* count) const
{
    return family_checks::NormalImages(*this, count);
}

bool EnemyAircraftManager::StatusAircraftHavePrimaryWeapons(uint32_t* count) const
{
    return CountPassing(count, family_checks::primaryWeapon);
}

bool EnemyAircraftManager::StatusAircraftHaveImpactExplosions(uint32_t* count) const
{
    return CountPassing(count, family_checks::impactExplosion);
}

bool EnemyAircraftManager::StatusAircraftHaveDeathExplosions(uint32_t* count) const
{
    return CountPassing(count, family_checks::deathExplosion);
}

bool EnemyAircraftManager::StatusAircraftHaveManufacturers(uint32_t* count) const
{
    return CountPassing(count, family_checks::manufacturer);
}

bool EnemyAircraftManager::StatusAircraftHaveCollisionDamages(uint32_t* count) const
{
    return CountPassing(count, family_checks::collisionDamage);
}

bool EnemyAircraftManager::StatusAircraftHaveCollisionCircles(uint32_t* count) const
{
    return CountPassing(count, family_checks::collisionCircle);
}

bool EnemyAircraftManager::StatusAircraftHaveDestructionScore(uint32_t* count) const
{
    return CountPassing(count, family_checks::destructionScore);
}

bool EnemyAircraftManager::StatusAircraftHaveAwarenessDistance(uint32_t* count) const
{
    return CountPassing(count, family_checks::awarenessDistance);
}
