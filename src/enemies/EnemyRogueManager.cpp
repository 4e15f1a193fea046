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
using properties_references::ListThrough;
using properties_references::Resolve;

namespace {

const char kNoun[] = "enemy rogue";

} // namespace

const FamilyDescription<EnemyRoguePropertiesResource> EnemyRogueManager::kFamily{
    "EnemyRogue", kNoun, kNoun, false, kType, kFirstID, kLastID, kFields, kOwnFields, true,
    ValidateEnemyRogueRecord, MakeDefaultEnemyRogueRecord, SameEnemyRogueValues};

bool EnemyRogueManager::ResolveRecord(EnemyRoguePropertiesResource* r, EnemyRogueImages* out) const
{
    bool complete = true;
    auto image = [&](uint32_t id, uint32_t& slot, SpriteImage*& loaded) {
        complete &= LoadImage(spriteManager, id, kNone, slot, loaded);
    };
    image(r->normalImageID, r->normalImage, out->normalImage);
    image(r->rollingImageID, r->rollingImage, out->rollingImage);
    image(r->fullRollImageID, r->fullRollImage, out->fullRollImage);
    image(r->loopingImageID, r->loopingImage, out->loopingImage);
    for (uint32_t i = 0; i < kPrimaryWeapons; ++i)
        complete &= Resolve(weaponManager, r->primaryWeaponID[i], &r->primaryWeaponIndex[i],
                            "Could not get index for weapon ID %d.");
    complete &= Resolve(weaponManager, r->bombWeaponID, &r->bombWeaponIndex,
                        "Could not get index for bomb weapon ID %d.");
    complete &= Resolve(explosionManager, r->impactExplosionID, &r->impactExplosionIndex,
                        "Could not get index for impact explosion ID %d.");
    complete &= Resolve(explosionManager, r->deathExplosionID, &r->deathExplosionIndex,
                        "Could not get index for death explosion ID %d.");
    const char particleMessage[] = "Could not get index for particle ID %d.";
    complete &= Resolve(particleManager, r->damageSmokeParticleID, &r->damageSmokeParticleIndex, particleMessage);
    image(r->glowImageID, r->glowImage, out->glowImage);
    const char soundMessage[] = "Could not get index for sound category ID %d.";
    const struct
    {
        uint32_t id;
        uint32_t* index;
    } sounds[] = {{r->droneSoundID, &r->droneSoundIndex}, {r->impactSoundID, &r->impactSoundIndex},
                  {r->deathSoundID, &r->deathSoundIndex}, {r->rollSoundID, &r->rollSoundIndex},
                  {r->loopSoundID, &r->loopSoundIndex},   {r->crashSoundID, &r->crashSoundIndex}};
    for (const auto& sound : sounds)
        complete &= Resolve(soundCategoryManager, sound.id, sound.index, soundMessage);
    const bool parachuteFound = (image(r->parachuteImageID, r->parachuteImage, out->parachuteImage),
                                 out->parachuteImage != nullptr);
    if (!parachuteFound)
        r->parachuteImageSpare = kNone;
    complete &= Resolve(particleManager, r->bailOutParticleID, &r->bailOutParticleIndex, particleMessage);
    complete &= Resolve(particleManager, r->landingParticleID, &r->landingParticleIndex, particleMessage);
    const struct
    {
        uint32_t id;
        uint32_t* index;
    } messages[] = {{r->sightingMessageID, &r->sightingMessageIndex},
                    {r->outOfViewMessageID, &r->outOfViewMessageIndex},
                    {r->tauntMessageID, &r->tauntMessageIndex},
                    {r->defeatMessageID, &r->defeatMessageIndex}};
    for (const auto& message : messages)
        complete &= Resolve(soundCategoryManager, message.id, message.index, soundMessage);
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
    auto image = [&](uint32_t flag, uint32_t id) {
        if (flag == 1)
            lists->AddResource(level, FourCharCode("SPRT"), id, kNoun, resourceID);
    };
    image(r->hasNormalImage, r->normalImageID);
    image(r->hasRollingImage, r->rollingImageID);
    image(r->hasFullRollImage, r->fullRollImageID);
    image(r->hasLoopingImage, r->loopingImageID);
    image(r->hasGlow, r->glowImageID);
    image(r->hasParachute, r->parachuteImageID);
    for (uint32_t i = 0; i < kPrimaryWeapons; ++i)
        if (r->hasPrimaryWeapon[i] == 1)
            ListThrough(weaponManager, level, r->primaryWeaponID[i]);
    if (r->hasBombWeapon == 1)
        ListThrough(weaponManager, level, r->bombWeaponID);
    if (r->hasImpactExplosion == 1)
        ListThrough(explosionManager, level, r->impactExplosionID);
    if (r->hasDeathExplosion == 1)
        ListThrough(explosionManager, level, r->deathExplosionID);
    const struct
    {
        uint32_t flag, id;
    } particles[] = {{r->hasDamageSmoke, r->damageSmokeParticleID},
                     {r->hasBailOutParticles, r->bailOutParticleID},
                     {r->hasLandingParticles, r->landingParticleID},
                     {r->hasEscapeParticlesA, r->escapeParticlesAID},
                     {r->hasEscapeParticlesB, r->escapeParticlesBID}};
    for (const auto& p : particles)
        if (p.flag == 1)
            ListThrough(particleManager, level, p.id);
    const struct
    {
        uint32_t flag, id;
    } sounds[] = {{r->hasDroneSound, r->droneSoundID},       {r->hasImpactSound, r->impactSoundID},
                  {r->hasDeathSound, r->deathSoundID},       {r->hasRollSound, r->rollSoundID},
                  {r->hasLoopSound, r->loopSoundID},         {r->hasCrashSound, r->crashSoundID},
                  {r->hasSightingMessage, r->sightingMessageID}, {r->hasOutOfViewMessage, r->outOfViewMessageID},
                  {r->hasTauntMessage, r->tauntMessageID},   {r->hasDefeatMessage, r->defeatMessageID},
                  {r->hasArrivalSound, r->arrivalSoundID}};
    for (const auto& sound : sounds)
        if (sound.flag == 1)
            ListThrough(soundCategoryManager, level, sound.id);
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
