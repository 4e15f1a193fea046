/*
 * Supplies what is particular to rogues for the shared record manager: the family's description,
 * the walk over a record's references and the status counts. The base reaches the record rules
 * through the function pointers in kFamily, which are defined in EnemyRogueRecord.cpp. References
 * first lists what a level needs and then turns IDs into indexes, writing the indexes into the
 * record itself. The weapon status check reads those indexes, so it tells something useful after
 * the references have been resolved.
 */
#include "EnemyRogueManager.h"

#include "ExplosionManager.h"
#include "FamilyStatusChecks.h"
#include "ParticleManager.h"
#include "SoundCategoryManager.h"
#include "WeaponManager.h"

using namespace EnemyRogueLayout;

// The description ties the generic reading code to one stored layout. The table in kFields begins
// with the versioned header, while kOwnFields leaves it out because the header is converted when
// it is checked; passing the full table in its place would convert the header twice.
const FamilyDescription<EnemyRoguePropertiesResource> EnemyRogueManager::kFamily{
    .name = "EnemyRogue", .noun = "enemy rogue", .capacityNoun = "enemy rogue", .reportsMissingResource = false,
    .type = kType, .firstID = kFirstID, .lastID = kLastID, .fields = kFields, .ownFields = kOwnFields,
    .olderRecordsMayBeLonger = true, .validate = ValidateEnemyRogueRecord, .makeDefault = MakeDefaultEnemyRogueRecord,
    .same = SameEnemyRogueValues};

// The order of the calls is the order in which a level's list is filled, so moving a call changes
// the list even when the same indexes come out.
void EnemyRogueManager::References(ReferenceWalk& walk, EnemyRoguePropertiesResource& r,
                                   EnemyRogueImages& out) const
{
    using namespace family_references;
    // A level's list takes the parachute with the body images and the
    // rogue's own particles with the arms; they resolve after the sounds.
    enemy_records::AirframeImages(walk, r, out);
    walk.ListImage(r.parachuteImageID, r.hasParachute == 1);
    enemy_records::Arms(walk, *this, r, out);
    walk.List(particleManager, r.bailOutParticleID, r.hasBailOutParticles == 1);
    walk.List(particleManager, r.landingParticleID, r.hasLandingParticles == 1);
    walk.List(particleManager, r.escapeParticlesAID, r.hasEscapeParticlesA == 1);
    walk.List(particleManager, r.escapeParticlesBID, r.hasEscapeParticlesB == 1);
    enemy_records::AirframeSounds(walk, *this, r);

    // The loaded sprite goes to `out`, beside the record, while the record's own image word stays
    // a mere slot of the stored layout. The last argument is false because ListImage has already
    // taken the parachute under its flag; the particles below pass false for the same reason.
    walk.ImageOrNone(r.parachuteImageID, r.parachuteImageSpare, r.parachuteImage, out.parachuteImage, false);
    walk(particleManager, r.bailOutParticleID, r.bailOutParticleIndex, false, kParticle);
    walk(particleManager, r.landingParticleID, r.landingParticleIndex, false, kParticle);
    auto* sounds = soundCategoryManager;
    // The flag decides the listing and not the resolving, so a record with its message switched
    // off can still hold a valid index. This is why EnemyRogue::InitializePilotInteraction tests
    // both the flag and the index.
    walk(sounds, r.sightingMessageID, r.sightingMessageIndex, r.hasSightingMessage == 1, kSoundCategory);
    walk(sounds, r.outOfViewMessageID, r.outOfViewMessageIndex, r.hasOutOfViewMessage == 1, kSoundCategory);
    walk(sounds, r.tauntMessageID, r.tauntMessageIndex, r.hasTauntMessage == 1, kSoundCategory);
    walk(sounds, r.defeatMessageID, r.defeatMessageIndex, r.hasDefeatMessage == 1, kSoundCategory);
    walk(particleManager, r.escapeParticlesAID, r.escapeParticlesAIndex, false, kParticle);
    walk(particleManager, r.escapeParticlesBID, r.escapeParticlesBIndex, false, kParticle);
    walk(sounds, r.arrivalSoundID, r.arrivalSoundIndex, r.hasArrivalSound == 1, kSoundCategory);
    // The parachute hits' effects are listed only when the record says so.
    const bool effects = r.hasEscapeUnitEffects == 1;
    // The common flag and the effect's own flag must both be 1. With hasEscapeUnitEffects 0 and
    // hasEscapeUnitExplosion 1 the condition is false and the explosion stays off the list.
    walk(explosionManager, r.escapeUnitExplosionID, r.escapeUnitExplosionIndex,
         effects && r.hasEscapeUnitExplosion == 1, "Could not get index for escape unit explosion ID %d.");
    walk(sounds, r.escapeUnitHitSoundID, r.escapeUnitHitSoundIndex, effects && r.hasEscapeUnitHitSound == 1,
         kSoundCategory);
    walk(sounds, r.escapeUnitCrySoundID, r.escapeUnitCrySoundIndex, effects && r.hasEscapeUnitCrySound == 1,
         kSoundCategory);
}

bool EnemyRogueManager::StatusRoguesHaveNormalImages(uint32_t* count) const
{
    // This check hands over the whole manager, where the checks below give CountPassing a
    // predicate that sees one record at a time.
    return family_checks::NormalImages(*this, count);
}

bool EnemyRogueManager::StatusRoguesHavePrimaryWeapons(uint32_t* count) const
{
    // One usable slot is enough, and it needs both its flag and a resolved index. With the flags
    // 0, 1, 0, 0 and kNone as the index of slot 1, the record fails although a weapon is switched
    // on.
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
    // A nickname counts as soon as its first character is not the terminator, so a name made of a
    // single blank passes too.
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
