/*
 * Plugs the air barrier records into the shared record manager. A description constant hands over
 * the field table and the functions that validate, default and compare a record, References passes
 * a record's links to other resources to a walk, and the status methods count the records that
 * pass a test. The managers used by References are the services BindManagers asks for in the
 * header, so a new kind of reference needs a change in both places.
 */
#include "AirBarrierManager.h"

#include "EnemyAircraftManager.h"
#include "ExplosionManager.h"
#include "FamilyStatusChecks.h"
#include "GoodyManager.h"
#include "ParticleManager.h"
#include "SoundCategoryManager.h"
#include "TurretManager.h"

using namespace AirBarrierLayout;

// One layout: old or current, a record is exactly its size. A record added by
// hand is resolved at once.
const FamilyDescription<AirBarrierPropertiesResource> AirBarrierManager::kFamily{
    .name = "AirBarrier", .noun = "air barrier", .capacityNoun = "air barriers", .reportsMissingResource = true,
    .type = kType, .firstID = kFirstID, .lastID = kLastID, .fields = kFields, .ownFields = kOwnFields,
    .olderRecordsMayBeLonger = false, .validate = ValidateAirBarrierRecord,
    .makeDefault = MakeDefaultAirBarrierRecord, .same = SameAirBarrierValues, .resolveAfterAdding = true};

void AirBarrierManager::References(ReferenceWalk& walk, AirBarrierPropertiesResource& r, AirBarrierImages& out) const
{
    using namespace family_references;
    // A flag counts as set only when it is exactly 1, and the image goes to the walk whether or
    // not it is set. The sprite pointer is kept in `out`, because the record's 32-bit slot cannot
    // hold one.
    walk.Image(r.bodyImageID, r.bodyImage, out.body, r.bodyImageFlag == 1);
    walk.Image(r.topImageID, r.topImage, out.top, r.topImageFlag == 1);
    walk.Image(r.segmentImageID, r.segmentImage, out.segment, r.segmentImageFlag == 1);
    walk.Image(r.frontPostImageID, r.frontPostImage, out.frontPost, r.frontPostImageFlag == 1);
    walk.Image(r.rearPostImageID, r.rearPostImage, out.rearPost, r.rearPostImageFlag == 1);
    // Every slot whose turret is held counts, flag or no flag.
    walk.CountedRun(turretManager, r.turretIDs, r.turretIndexes, r.turretCount, Flagged(r.turretFlags), kTurret);
    ImpactAndDeathExplosions(walk, explosionManager, r);
    walk.Run(particleManager, r.smokeParticleIDs, r.smokeParticleIndexes, Flagged(r.damageStageFlags), kParticle);
    walk.Run(enemyAircraftManager, r.enemyAircraftIDs, r.enemyAircraftIndexes,
             Flagged(r.launchBayFlags, r.launchFlag == 1), kEnemyAircraft);
    // The list holds pointers so that the walk works on the record's own references; an index
    // filled into a copy would be lost.
    for (AirBarrierReference* sound : {&r.droneSound, &r.impactSound, &r.deathSound, &r.fourthSound, &r.fifthSound})
        walk(soundCategoryManager, *sound, kSoundCategory);
    walk.Run(goodyManager, r.goodyIDs, r.goodyIndexes, Flagged(r.goodySlotFlags, r.goodyFlag == 1), kGoody);
}

bool AirBarrierManager::StatusAirBarriersHaveImages(uint32_t* count) const
{
    return family_checks::BodyOrTopImages(*this, count);
}

bool AirBarrierManager::StatusAirBarriersHaveTurrets(uint32_t* count) const
{
    return CountPassing(count, family_checks::turrets);
}

bool AirBarrierManager::StatusAirBarriersHaveTurretWeapons(uint32_t* count) const
{
    // A record without turrets fails before its weapons are looked at. The turret count is filled
    // at load, so this answer means something only once the references have been resolved.
    return CountPassing(count, [this](const AirBarrierPropertiesResource& r, uint32_t) {
        return r.turretCount != 0 && TurretsArmed(r.turretFlags, r.turretIndexes);
    });
}

bool AirBarrierManager::StatusAirBarriersHaveImpactExplosions(uint32_t* count) const
{
    return CountPassing(count, family_checks::impactExplosion);
}

bool AirBarrierManager::StatusAirBarriersHaveDeathExplosions(uint32_t* count) const
{
    return CountPassing(count, family_checks::deathExplosion);
}

bool AirBarrierManager::StatusAirBarriersHaveCollisionCircles(uint32_t* count) const
{
    // Only the count, flags and radii are judged; where a circle lies plays no part.
    return CountPassing(count, [](const AirBarrierPropertiesResource& r, uint32_t) {
        return FirstCircleReady(r.circleCount, r.circleFlags, r.circleRadius);
    });
}

bool AirBarrierManager::StatusAirBarriersHaveDestructionScore(uint32_t* count) const
{
    return CountPassing(count, family_checks::destructionScore);
}

bool AirBarrierManager::StatusAirBarriersHaveAwarenessDistance(uint32_t* count) const
{
    return CountPassing(count, family_checks::awarenessDistance);
}
