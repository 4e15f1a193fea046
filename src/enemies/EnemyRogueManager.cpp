#include "EnemyRogueManager.h"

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

using namespace EnemyRogueLayout;
using properties_references::ListThrough;
using properties_references::Resolve;

const FamilyDescription<EnemyRoguePropertiesResource> EnemyRogueManager::kFamily{
    "EnemyRogue", "enemy rogue", "enemy rogue", false, kType, kFirstID, kLastID, kFields, kOwnFields, true,
    ValidateEnemyRogueRecord, MakeDefaultEnemyRogueRecord, SameEnemyRogueValues};

bool EnemyRogueManager::ResolveRecord(EnemyRoguePropertiesResource* r, EnemyRogueImages* out) const
{
    bool complete = true;
    const ImageLoading image{spriteManager, complete};
    image(r->normalImageID, r->normalImage, out->normalImage);
    image(r->rollingImageID, r->rollingImage, out->rollingImage);
    image(r->fullRollImageID, r->fullRollImage, out->fullRollImage);
    image(r->loopingImageID, r->loopingImage, out->loopingImage);
    for (uint32_t i = 0; i < kPrimaryWeapons; ++i)
        complete &= Resolve(weaponManager, r->primaryWeaponID[i], &r->primaryWeaponIndex[i],
                            "Could not get index for weapon ID %d.");
    complete &= enemy_records::ResolveArmsAndGlow(*this, r, out);
    const char particleMessage[] = "Could not get index for particle ID %d.";
    const char soundMessage[] = "Could not get index for sound category ID %d.";
    complete &= ResolveEach(soundCategoryManager,
                            {{r->droneSoundID, &r->droneSoundIndex}, {r->impactSoundID, &r->impactSoundIndex},
                             {r->deathSoundID, &r->deathSoundIndex}, {r->rollSoundID, &r->rollSoundIndex},
                             {r->loopSoundID, &r->loopSoundIndex}, {r->crashSoundID, &r->crashSoundIndex}},
                            soundMessage);
    const bool parachuteFound = (image(r->parachuteImageID, r->parachuteImage, out->parachuteImage),
                                 out->parachuteImage != nullptr);
    if (!parachuteFound)
        r->parachuteImageSpare = kNone;
    complete &= Resolve(particleManager, r->bailOutParticleID, &r->bailOutParticleIndex, particleMessage);
    complete &= Resolve(particleManager, r->landingParticleID, &r->landingParticleIndex, particleMessage);
    complete &= ResolveEach(soundCategoryManager,
                            {{r->sightingMessageID, &r->sightingMessageIndex},
                             {r->outOfViewMessageID, &r->outOfViewMessageIndex},
                             {r->tauntMessageID, &r->tauntMessageIndex}, {r->defeatMessageID, &r->defeatMessageIndex}},
                            soundMessage);
    complete &= Resolve(particleManager, r->escapeParticlesAID, &r->escapeParticlesAIndex, particleMessage);
    complete &= Resolve(particleManager, r->escapeParticlesBID, &r->escapeParticlesBIndex, particleMessage);
    complete &= Resolve(soundCategoryManager, r->arrivalSoundID, &r->arrivalSoundIndex, soundMessage);
    complete &= Resolve(explosionManager, r->escapeUnitExplosionID, &r->escapeUnitExplosionIndex,
                        "Could not get index for escape unit explosion ID %d.");
    complete &= Resolve(soundCategoryManager, r->escapeUnitHitSoundID, &r->escapeUnitHitSoundIndex, soundMessage);
    complete &= Resolve(soundCategoryManager, r->escapeUnitCrySoundID, &r->escapeUnitCrySoundIndex, soundMessage);
    return complete;
}

void EnemyRogueManager::RenumberRecord(EnemyRoguePropertiesResource* r, const RecordRenumbering& translate)
{
    for (uint32_t* id : {&r->normalImageID, &r->rollingImageID, &r->fullRollImageID, &r->loopingImageID,
                         &r->glowImageID, &r->parachuteImageID})
        translate("SPRT", *id);
    for (uint32_t& id : r->primaryWeaponID)
        translate("WEAP", id);
    translate("WEAP", r->bombWeaponID);
    for (uint32_t* id : {&r->impactExplosionID, &r->deathExplosionID, &r->escapeUnitExplosionID})
        translate("EXPL", *id);
    for (uint32_t* id : {&r->damageSmokeParticleID, &r->bailOutParticleID, &r->landingParticleID,
                         &r->escapeParticlesAID, &r->escapeParticlesBID})
        translate("PART", *id);
    for (uint32_t* id : {&r->droneSoundID, &r->impactSoundID, &r->deathSoundID, &r->rollSoundID, &r->loopSoundID,
                         &r->crashSoundID, &r->sightingMessageID, &r->outOfViewMessageID, &r->tauntMessageID,
                         &r->defeatMessageID, &r->arrivalSoundID, &r->escapeUnitHitSoundID,
                         &r->escapeUnitCrySoundID})
        translate("SCAT", *id);
}

void EnemyRogueManager::AddResourceListInfo(uint32_t level, uint32_t resourceID) const
{
    ResourceListManager* lists = nullptr;
    const EnemyRoguePropertiesResource* r = ListedRecord(resourceID, lists);
    if (r == nullptr)
        return;
    auto image = [&](uint32_t flag, uint32_t id) { ListImage(lists, level, resourceID, flag, id); };
    image(r->hasNormalImage, r->normalImageID);
    image(r->hasRollingImage, r->rollingImageID);
    image(r->hasFullRollImage, r->fullRollImageID);
    image(r->hasLoopingImage, r->loopingImageID);
    image(r->hasGlow, r->glowImageID);
    image(r->hasParachute, r->parachuteImageID);
    for (uint32_t i = 0; i < kPrimaryWeapons; ++i)
        if (r->hasPrimaryWeapon[i] == 1)
            ListThrough(weaponManager, level, r->primaryWeaponID[i]);
    enemy_records::ListArms(*this, level, *r);
    ListEach(particleManager, level,
             {{r->hasBailOutParticles, r->bailOutParticleID}, {r->hasLandingParticles, r->landingParticleID},
              {r->hasEscapeParticlesA, r->escapeParticlesAID}, {r->hasEscapeParticlesB, r->escapeParticlesBID}});
    ListEach(soundCategoryManager, level,
             {{r->hasDroneSound, r->droneSoundID}, {r->hasImpactSound, r->impactSoundID},
              {r->hasDeathSound, r->deathSoundID}, {r->hasRollSound, r->rollSoundID}, {r->hasLoopSound, r->loopSoundID},
              {r->hasCrashSound, r->crashSoundID}, {r->hasSightingMessage, r->sightingMessageID},
              {r->hasOutOfViewMessage, r->outOfViewMessageID}, {r->hasTauntMessage, r->tauntMessageID},
              {r->hasDefeatMessage, r->defeatMessageID}, {r->hasArrivalSound, r->arrivalSoundID}});
    // The parachute hits' effects are listed only when the record says so.
    if (r->hasEscapeUnitEffects == 1)
    {
        if (r->hasEscapeUnitExplosion == 1)
            ListThrough(explosionManager, level, r->escapeUnitExplosionID);
        if (r->hasEscapeUnitHitSound == 1)
            ListThrough(soundCategoryManager, level, r->escapeUnitHitSoundID);
        if (r->hasEscapeUnitCrySound == 1)
            ListThrough(soundCategoryManager, level, r->escapeUnitCrySoundID);
    }
}

bool EnemyRogueManager::StatusRoguesHaveNormalImages(uint32_t* count) const
{
    return family_checks::NormalImages(*this, count);
}

bool EnemyRogueManager::StatusRoguesHavePrimaryWeapons(uint32_t* count) const
{
    return CountPassing(count, [](const EnemyRoguePropertiesResource& r, uint32_t) {
        for (uint32_t i = 0; i < kPrimaryWeapons; ++i)
            if (r.hasPrimaryWeapon[i] == 1 && r.primaryWeaponIndex[i] != kNone)
                return true;
        return false;
    });
}

bool EnemyRogueManager::StatusRoguesHaveImpactExplosions(uint32_t* count) const
{
    return CountPassing(count, family_checks::impactExplosion);
}

bool EnemyRogueManager::StatusRoguesHaveDeathExplosions(uint32_t* count) const
{
    return CountPassing(count, family_checks::deathExplosion);
}

bool EnemyRogueManager::StatusRoguesHaveNames(uint32_t* count) const
{
    return CountPassing(count,
                        [](const EnemyRoguePropertiesResource& r, uint32_t) { return r.nickname[0] != 0; });
}

bool EnemyRogueManager::StatusRoguesHaveCollisionDamages(uint32_t* count) const
{
    return CountPassing(count, family_checks::collisionDamage);
}

bool EnemyRogueManager::StatusRoguesHaveCollisionCircles(uint32_t* count) const
{
    return CountPassing(count, family_checks::collisionCircle);
}

bool EnemyRogueManager::StatusRoguesHaveDestructionScore(uint32_t* count) const
{
    return CountPassing(count, family_checks::destructionScore);
}

bool EnemyRogueManager::StatusRoguesHaveAwarenessDistance(uint32_t* count) const
{
    return CountPassing(count, family_checks::awarenessDistance);
}
