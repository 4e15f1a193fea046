/*
 * Supplies what the shared record manager needs to handle ground unit records, and answers
 * consistency questions about the loaded ones. The family description gives the record's type, ID
 * range, field tables and the functions that validate, default and compare a record. References
 * walks one record's links to images and to other families' records, pairing each stored ID with
 * the index or image slot that belongs to it. The status checks run after that, since some of them
 * depend on what the walk resolved: they hand a test to the shared counter, which reports through
 * `count` how many records pass.
 */
#include "GroundUnitManager.h"

#include "EnemyAircraftManager.h"
#include "ExplosionManager.h"
#include "FamilyStatusChecks.h"
#include "GoodyManager.h"
#include "ParticleManager.h"
#include "SoundCategoryManager.h"
#include "TurretManager.h"

using namespace GroundUnitLayout;

// One layout: old or current, a record is exactly its size. A record added by
// hand is resolved at once.
const FamilyDescription<GroundUnitPropertiesResource> GroundUnitManager::kFamily{
    .name = "GroundUnit", .noun = "ground unit", .capacityNoun = "ground units", .reportsMissingResource = true,
    .type = kType, .firstID = kFirstID, .lastID = kLastID, .fields = kFields, .ownFields = kOwnFields,
    .olderRecordsMayBeLonger = false, .validate = ValidateGroundUnitRecord,
    .makeDefault = MakeDefaultGroundUnitRecord, .same = SameGroundUnitValues, .resolveAfterAdding = true};

// The order of the calls is part of the result, because a level's list takes its entries in the
// order they are visited here. Moving a line therefore changes that list even where the resolved
// indexes stay the same.
void GroundUnitManager::References(ReferenceWalk& walk, GroundUnitPropertiesResource& r, GroundUnitImages& out) const
{
    using namespace family_references;
    walk.Image(r.bodyImageID, r.bodyImage, out.body, r.bodyImageFlag == 1);
    walk.Image(r.topImageID, r.topImage, out.top, r.topImageFlag == 1);
    walk.Image(r.bodyWreckImageID, r.bodyWreckImage, out.bodyWreck, r.bodyWreckImageFlag == 1);
    walk.Image(r.topWreckImageID, r.topWreckImage, out.topWreck, r.topWreckImageFlag == 1);
    // The count is passed along with the slots because it is rewritten to the number of turrets
    // that resolved; StatusGroundUnitsHaveTurretWeapons relies on it.
    walk.CountedRun(turretManager, r.turretID, r.turretIndex, r.turretCount, Flagged(r.turretFlag), kTurret);
    ImpactAndDeathExplosions(walk, explosionManager, r);
    walk.Run(particleManager, r.damageStageParticleID, r.damageStageParticleIndex,
             Flagged(r.damageStageFlag), kParticle);
    // A bay's own flag is combined with launchFlag, and a goody's below with goodyDropFlag, so the
    // record's general switch counts as well as the slot's.
    walk.Run(enemyAircraftManager, r.bayAircraftID, r.bayAircraftIndex,
             Flagged(r.bayFlag, r.launchFlag == 1), kEnemyAircraft);
    walk(soundCategoryManager, r.droneSoundID, r.droneSoundIndex, r.droneSoundFlag == 1, kSoundCategory);
    walk(soundCategoryManager, r.impactSoundID, r.impactSoundIndex, r.impactSoundFlag == 1, kSoundCategory);
    walk(soundCategoryManager, r.deathSoundID, r.deathSoundIndex, r.deathSoundFlag == 1, kSoundCategory);
    walk(soundCategoryManager, r.fourthSoundID, r.fourthSoundIndex, r.fourthSoundFlag == 1, kSoundCategory);
    walk.Run(goodyManager, r.goodyID, r.goodyIndex, Flagged(r.goodyFlag, r.goodyDropFlag == 1), kGoody);
    // The searchlight's index word only records that its image is missing.
    walk.ImageOrNone(r.searchlightImageID, r.searchlightImageIndex, r.searchlightImage, out.searchlight, false);
    // Passes false so that the sound is resolved here without being listed; the List call after
    // the particle enters it under flakFlag.
    walk(soundCategoryManager, r.flakSoundID, r.flakSoundIndex, false, kSoundCategory);
    walk(particleManager, r.flakParticleID, r.flakParticleIndex, r.flakFlag == 1, kParticle);
    // A level's list takes the flak's particle before its sound, then the
    // searchlight's image and sound.
    walk.List(soundCategoryManager, r.flakSoundID, r.flakFlag == 1);
    // The image was resolved above with false, so its place in the list comes from this call.
    walk.ListImage(r.searchlightImageID, r.searchlightFlag == 1);
    walk(soundCategoryManager, r.searchlightSoundID, r.searchlightSoundIndex, r.searchlightFlag == 1, kSoundCategory);
}

bool GroundUnitManager::StatusGroundUnitsHaveImages(uint32_t* count) const
{
    return family_checks::BodyOrTopImages(*this, count);
}

bool GroundUnitManager::StatusGroundUnitsHaveTurrets(uint32_t* count) const
{
    return CountPassing(count, family_checks::turrets);
}

bool GroundUnitManager::StatusGroundUnitsHaveTurretWeapons(uint32_t* count) const
{
    // A record without a resolved turret fails before its turret indexes are looked at.
    return CountPassing(count, [this](const GroundUnitPropertiesResource& r, uint32_t) {
        return r.turretCount != 0 && TurretsArmed(r.turretFlag, r.turretIndex);
    });
}

bool GroundUnitManager::StatusGroundUnitsHaveImpactExplosions(uint32_t* count) const
{
    return CountPassing(count, family_checks::impactExplosion);
}

bool GroundUnitManager::StatusGroundUnitsHaveDeathExplosions(uint32_t* count) const
{
    return CountPassing(count, family_checks::deathExplosion);
}

bool GroundUnitManager::StatusGroundUnitsHaveCollisionCircles(uint32_t* count) const
{
    return CountPassing(count, [](const GroundUnitPropertiesResource& r, uint32_t) {
        return FirstCircleReady(r.collisionCircleCount, r.circleFlag, r.circleRadius);
    });
}

bool GroundUnitManager::StatusGroundUnitsHaveDestructionScore(uint32_t* count) const
{
    return CountPassing(count, family_checks::destructionScore);
}

bool GroundUnitManager::StatusGroundUnitsHaveAwarenessDistance(uint32_t* count) const
{
    return CountPassing(count, family_checks::awarenessDistance);
}
