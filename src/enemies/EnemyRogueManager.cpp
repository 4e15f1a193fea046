#include "EnemyRogueManager.h"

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
using properties_references::Resolve;

const FamilyDescription<EnemyRoguePropertiesResource> EnemyRogueManager::kFamily{
    "EnemyRogue", "enemy rogue", "enemy rogue", false, kType, kFirstID, kLastID, kFields, kOwnFields, true,
    ValidateEnemyRogueRecord, MakeDefaultEnemyRogueRecord, SameEnemyRogueValues};

bool EnemyRogueManager::ResolveRecord(EnemyRoguePropertiesResource* r, EnemyRogueImages* out) const
{
    bool complete = enemy_records::ResolveReferences(*this, r, out, kReferences);
    const char particleMessage[] = "Could not get index for particle ID %d.";
    const char soundMessage[] = "Could not get index for sound category ID %d.";
    const ImageLoading image{spriteManager, complete};
    if (!image(r->parachuteImageID, r->parachuteImage, out->parachuteImage))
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
    enemy_records::RenumberReferences(r, translate, kReferences);
    translate("SPRT", r->parachuteImageID);
    translate("EXPL", r->escapeUnitExplosionID);
    for (uint32_t* id : {&r->bailOutParticleID, &r->landingParticleID, &r->escapeParticlesAID, &r->escapeParticlesBID})
        translate("PART", *id);
    for (uint32_t* id : {&r->sightingMessageID, &r->outOfViewMessageID, &r->tauntMessageID, &r->defeatMessageID,
                         &r->arrivalSoundID, &r->escapeUnitHitSoundID, &r->escapeUnitCrySoundID})
        translate("SCAT", *id);
}

void EnemyRogueManager::AddResourceListInfo(uint32_t level, uint32_t resourceID) const
{
    ResourceListManager* lists = nullptr;
    const EnemyRoguePropertiesResource* r = enemy_records::ListImages(*this, level, resourceID, kReferences, lists);
    if (r == nullptr)
        return;
    ListImage(lists, level, resourceID, r->hasParachute, r->parachuteImageID);
    enemy_records::ListArms(*this, level, *r);
    ListEach(particleManager, level,
             {{r->hasBailOutParticles, r->bailOutParticleID}, {r->hasLandingParticles, r->landingParticleID},
              {r->hasEscapeParticlesA, r->escapeParticlesAID}, {r->hasEscapeParticlesB, r->escapeParticlesBID}});
    enemy_records::ListSounds(*this, level, *r, kReferences);
    ListEach(soundCategoryManager, level,
             {{r->hasSightingMessage, r->sightingMessageID}, {r->hasOutOfViewMessage, r->outOfViewMessageID},
              {r->hasTauntMessage, r->tauntMessageID}, {r->hasDefeatMessage, r->defeatMessageID},
              {r->hasArrivalSound, r->arrivalSoundID}});
    // The parachute hits' effects are listed only when the record says so.
    if (r->hasEscapeUnitEffects == 1)
    {
        ListEach(explosionManager, level, {{r->hasEscapeUnitExplosion, r->escapeUnitExplosionID}});
        ListEach(soundCategoryManager, level,
                 {{r->hasEscapeUnitHitSound, r->escapeUnitHitSoundID},
                  {r->hasEscapeUnitCrySound, r->escapeUnitCrySoundID}});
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
