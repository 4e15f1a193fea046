/*
 * Describes the air boss records to the shared record manager and walks the references each one
 * holds. One walk, References, serves both to resolve resource IDs into table indices and to list
 * what a level needs, so a new reference has to be added there once. Listing also follows split
 * bosses: ListSplitBosses calls AddResourceListInfo for each piece, which comes back with a higher
 * generation until the limit is passed. The status checks count the records that meet a condition.
 */
#include "BossManager.h"

#include <algorithm>

#include "EnemyAircraftManager.h"
#include "ExplosionManager.h"
#include "FamilyStatusChecks.h"
#include "GoodyManager.h"
#include "MResource.h"
#include "ParticleManager.h"
#include "SoundCategoryManager.h"
#include "TurretManager.h"

using namespace BossLayout;

// A split names a record of this table: the whole table is resolved before a
// record is validated. An air boss added by hand is resolved at once.
const FamilyDescription<BossPropertiesResource> BossManager::kFamily{
    .name = "Boss", .noun = "boss", .capacityNoun = "bosss", .reportsMissingResource = true, .type = kType,
    .firstID = kFirstID, .lastID = kLastID, .fields = kFields, .ownFields = kOwnFields,
    .olderRecordsMayBeLonger = false, .validate = ValidateBossRecord, .makeDefault = MakeDefaultBossRecord,
    .same = SameBossValues, .resolveBeforeValidating = true, .resolveAfterAdding = true};

// The order of the calls is the order of a level's list. The flag conditions handed to the walk
// matter for listing, since resolving takes every reference whatever the flags say.
void BossManager::References(ReferenceWalk& walk, BossPropertiesResource& r, BossImages& out, uint32_t generation,
                             uint32_t generationLimit) const
{
    using namespace family_references;
    walk.Image(r.baseImageID, r.baseImage, out.base, r.baseImageFlag == 1);
    // Overlays are kept out of the list here and entered by ListImages below; the turrets are
    // split in the same way between CountedRun and ListRun.
    walk.CountedImages(r.overlayImageID, r.overlayImage, out.overlay, r.overlaysPresent, r.overlayCount);
    walk.CountedRun(turretManager, r.turretID, r.turretIndex, r.turretCount, kUnlisted, kTurret);
    ImpactAndDeathExplosions(walk, explosionManager, r);
    // A level's list takes the overlays and the turrets after the explosions.
    walk.ListImages(r.overlayImageID, Flagged(r.overlayFlag, r.overlaysPresent == 1));
    walk.ListRun(turretManager, r.turretID, Flagged(r.turretFlag));
    walk.Run(particleManager, r.damageSpotParticleID, r.damageSpotParticleIndex, Flagged(r.damageStageFlag), kParticle);
    for (BossReference* sound : {&r.sound1, &r.impactSound, &r.deathSound, &r.ambientSound, &r.destructionSound})
        walk(soundCategoryManager, *sound, kSoundCategory);
    // The split bosses are renumbered by their own merge step and listed
    // with the generations they are followed to.
    walk.ResolveOnly(this, r.bossSplitID, r.bossSplitIndex, "Could not get index for boss split ID %d.");
    // Only a listing walk follows the pieces, and only for a record that splits; the indices
    // themselves were resolved just above regardless of splitFlag.
    if (walk.Lists() && r.splitFlag == 1)
        ListSplitBosses(walk.Level(), r, generation, generationLimit);
    walk.Run(enemyAircraftManager, r.aircraftSplitID, r.aircraftSplitIndex,
             Flagged(r.aircraftSplitFlag, r.splitFlag == 1), "Could not get index for aircraft split ID %d.");
    walk.Run(goodyManager, r.goodyID, r.goodyIndex, Flagged(r.goodySlotFlag, r.goodyFlag == 1), kGoody);
    for (BossReference& entry : r.radio)
        walk(soundCategoryManager, entry, kSoundCategory);
    // The second death explosion depends on the dying sequence being switched on, while the
    // explosion and sounds after it carry no condition.
    walk(explosionManager, r.secondDeathExplosionID, r.secondDeathExplosionIndex, r.dyingSequenceFlag == 1,
         kSecondDeathExplosion);
    walk(explosionManager, r.preDeathExplosion, kPreDeathExplosion);
    walk(soundCategoryManager, r.finalSound, kSoundCategory);
    walk(soundCategoryManager, r.arrivalSound, kSoundCategory);
    // The emitter particles go by whether their index was resolved instead of by a flag.
    walk.Run(particleManager, r.emitterParticleID, r.emitterParticleIndex,
             WhereResolved(r.emitterParticleIndex), kParticle);
}

void BossManager::TranslateBossSplitResourceIDs(MResource* resource) const
{
    MResourceIDTranslator* translator = MResourceIDTranslator::resourceIDTranslator;
    // The length is checked before the cast, because a shorter resource would be read and written
    // past its end.
    if (translator == nullptr || resource == nullptr || resource->GetResourceDataPointer() == nullptr ||
        resource->GetResourceLength() < kRecordSize)
        return;
    auto* r = reinterpret_cast<BossPropertiesResource*>(resource->GetResourceDataPointer());
    // Every split slot is translated, flagged or not, and in place. The IDs are looked up under
    // this family's own type, since a split names another air boss.
    for (uint32_t& id : r->bossSplitID)
        id = translator->GetTranslatedResourceID(kType, id);
}

void BossManager::AddResourceListInfo(uint32_t level, uint32_t resourceID, uint32_t generation,
                                      uint32_t generationLimit) const
{
    ListReferences(level, resourceID, "air boss", generation, generationLimit);
}

// The limit is set once, from the record the listing began with, and handed down unchanged; the
// maximums of the pieces are ignored. This also ends a chain in which a boss splits into itself.
void BossManager::ListSplitBosses(uint32_t level, const BossPropertiesResource& r, uint32_t generation,
                                  uint32_t generationLimit) const
{
    // A record's own maximum generation could send the chain through
    // thousands of calls: it is followed no deeper than bosses can fly.
    const uint32_t limit =
        generation == 0 ? std::min(r.maximumGeneration, kDeepestListedGeneration) + 1 : generationLimit;
    if (generation == 0 || generation <= limit)
        for (uint32_t i = 0; i < kSplits; i++)
            if (r.bossSplitFlag[i] == 1)
                AddResourceListInfo(level, r.bossSplitID[i], generation + 1, limit);
}

bool BossManager::StatusBossesHaveBaseImages(uint32_t* passed) const
{
    // The flag alone is not enough: the sprite must have been loaded too, and it is found beside
    // the record by the same index.
    return CountPassing(passed, [this](const BPR& r, uint32_t i) {
        return r.baseImageFlag == 1 && ImagesAt(i)->base != nullptr;
    });
}

bool BossManager::StatusBossesHaveTurrets(uint32_t* passed) const
{
    return CountPassing(passed, family_checks::turrets);
}

bool BossManager::StatusBossesHaveTurretWeapons(uint32_t* passed) const
{
    // The count is tested first, so a record without turrets fails at once. The turrets are
    // reached through their indices, so the references must have been resolved before this check.
    return CountPassing(passed, [this](const BPR& r, uint32_t) {
        return r.turretCount != 0 && TurretsArmed(r.turretFlag, r.turretIndex);
    });
}

bool BossManager::StatusBossesHaveImpactExplosions(uint32_t* passed) const
{
    return CountPassing(passed, family_checks::impactExplosion);
}

bool BossManager::StatusBossesHaveDeathExplosions(uint32_t* passed) const
{
    return CountPassing(passed, family_checks::deathExplosion);
}

bool BossManager::StatusBossesHaveCollisionDamages(uint32_t* passed) const
{
    return CountPassing(passed, family_checks::collisionDamage);
}

bool BossManager::StatusBossesHaveCollisionCircles(uint32_t* passed) const
{
    // Looks at the first collision circle only, through the count, flags and radii together.
    return CountPassing(passed, [](const BPR& r, uint32_t) {
        return FirstCircleReady(r.circleCount, r.circleFlag, r.circleRadius);
    });
}

bool BossManager::StatusBossesHaveDestructionScore(uint32_t* passed) const
{
    return CountPassing(passed, family_checks::destructionScore);
}

bool BossManager::StatusBossesHaveAwarenessDistance(uint32_t* passed) const
{
    return CountPassing(passed, family_checks::awarenessDistance);
}
