/*
 * Describes the snake boss records to the shared record manager and adds what is particular to
 * them: resolving their references and checking their consistency. The family description gives
 * the base the record type, ID range, field tables and the validate, default and compare
 * functions. References then turns the IDs in a record into table indexes and loaded images, and
 * recounts its turrets and tentacles. The status checks read those results, so they mean something
 * only once the references are resolved. Each one passes a test for a single record to
 * CountPassing, which does the counting.
 */
#include "SnakeBossManager.h"

#include "BossRecordReferences.h"
#include "EnemyAircraftManager.h"
#include "ExplosionManager.h"
#include "FamilyStatusChecks.h"
#include "GoodyManager.h"
#include "ParticleManager.h"
#include "SoundCategoryManager.h"
#include "TentacleManager.h"
#include "TurretManager.h"

using namespace SnakeBossLayout;

// These designated initializers must stay in the order in which FamilyDescription declares its
// members, or the code doesn't compile.
const FamilyDescription<SnakeBossPropertiesResource> SnakeBossManager::kFamily{
    .name = "SnakeBoss", .noun = "snake boss", .capacityNoun = "snake bosses", .reportsMissingResource = false,
    .type = kType, .firstID = kFirstID, .lastID = kLastID, .fields = kFields, .ownFields = kOwnFields,
    .olderRecordsMayBeLonger = true, .validate = ValidateSnakeBossRecord, .makeDefault = MakeDefaultSnakeBossRecord,
    .same = SameSnakeBossValues};

// Works through the managers of the other families, so their records have to be loaded before a
// snake boss record can be resolved against them.
void SnakeBossManager::References(ReferenceWalk& walk, SnakeBossPropertiesResource& r, SnakeBossImages& out) const
{
    using namespace family_references;
    // The image pointers go into out and only the index into the record, which keeps the record
    // free of pointers. Each sprite's used flag is passed along with it.
    walk.Image(r.headImage.id, r.headImage.index, out.headImage, r.headImage.used == 1);
    walk.Image(r.tailImage.id, r.tailImage.index, out.tailImage, r.tailImage.used == 1);
    walk.Image(r.unitImage.id, r.unitImage.index, out.unitImage, r.unitImage.used == 1);
    // The counts are the number of IDs of their group that resolve.
    for (SnakeBossMounts* mounts : {&r.headTurrets, &r.tailTurrets, &r.unitTurrets})
        walk.CountedRun(turretManager, mounts->id, mounts->index, mounts->count, Flagged(mounts->used), kTurret);
    // Only the head and the tail carry tentacles, so there is no unit group here as there is for
    // the turrets.
    for (SnakeBossMounts* mounts : {&r.headTentacles, &r.tailTentacles})
        walk.CountedRun(tentacleManager, mounts->id, mounts->index, mounts->count, Flagged(mounts->used), kTentacle);
    walk(explosionManager, r.impactExplosion, kImpactExplosion);
    for (SnakeBossReference* ref :
         {&r.headDestructionExplosion, &r.tailDestructionExplosion, &r.unitDestructionExplosion})
        walk(explosionManager, *ref, kDeathExplosion);
    // Smoke goes by whether damageImages is non-zero, not by a used flag of its own.
    walk.Run(particleManager, r.smokeParticleID, r.smokeParticleIndex, NotZero(r.damageImages), kParticle);
    boss_references::LaunchBaysAndSounds(*this, walk, r);
    // A goody needs both its own flag and the record-wide goodiesEnabled to count as used.
    walk.Run(goodyManager, r.goodyID, r.goodyIndex, Flagged(r.goodyUsed, r.goodiesEnabled == 1), kGoody);
    boss_references::RadioMessages(*this, walk, r);
    for (SnakeBossReference* ref : {&r.headFinalExplosion, &r.tailFinalExplosion, &r.unitFinalExplosion,
                                    &r.headInitialExplosion, &r.tailInitialExplosion, &r.unitInitialExplosion})
        walk(explosionManager, *ref, kSecondDeathExplosion);
    for (SnakeBossReference* ref : {&r.finalDeathSound, &r.arrivalSound})
        walk(soundCategoryManager, *ref, kSoundCategory);
    // The trail has no used flag, so the resolved index itself tells which entries count.
    walk.Run(particleManager, r.trailParticleID, r.trailParticleIndex, WhereResolved(r.trailParticleIndex), kParticle);
}

namespace {

// Relies on the counts as References leaves them: a record that names only turrets that don't
// exist has none here.
bool HasTurrets(const SnakeBossPropertiesResource& r)
{
    return r.headTurrets.count != 0 || r.tailTurrets.count != 0 || r.unitTurrets.count != 0;
}

bool HasTentacles(const SnakeBossPropertiesResource& r)
{
    return r.headTentacles.count != 0 || r.tailTentacles.count != 0;
}

} // namespace

// Every group has to pass, so a record with armed head turrets still fails if its tail group does
// not. HasTurrets comes first to turn away a record without a single turret.
bool SnakeBossManager::HasTurretWeapons(const SnakeBossPropertiesResource& r) const
{
    return HasTurrets(r) && TurretsArmed(r.headTurrets.used, r.headTurrets.index) &&
           TurretsArmed(r.tailTurrets.used, r.tailTurrets.index) &&
           TurretsArmed(r.unitTurrets.used, r.unitTurrets.index);
}

// The same rule as for the turrets, over the head and tail groups: both must pass, and there must
// be at least one tentacle.
bool SnakeBossManager::HasTentacleWeapons(const SnakeBossPropertiesResource& r) const
{
    return HasTentacles(r) && TentaclesArmed(r.headTentacles.used, r.headTentacles.index) &&
           TentaclesArmed(r.tailTentacles.used, r.tailTentacles.index);
}

// One sprite that is both flagged and loaded is enough. A record whose head image failed to load
// still passes on a loaded tail image that is in use.
bool SnakeBossManager::StatusSnakeBossesHaveImages(uint32_t* count) const
{
    return CountPassing(count, [this](const SnakeBossPropertiesResource& r, uint32_t i) {
        const SnakeBossImages* loaded = ImagesAt(i);
        return (r.headImage.used == 1 && loaded->headImage != nullptr) ||
               (r.tailImage.used == 1 && loaded->tailImage != nullptr) ||
               (r.unitImage.used == 1 && loaded->unitImage != nullptr);
    });
}

bool SnakeBossManager::StatusSnakeBossesHaveTurretsOrTentacles(uint32_t* count) const
{
    return CountPassing(count, [](const SnakeBossPropertiesResource& r, uint32_t) {
        return HasTurrets(r) || HasTentacles(r);
    });
}

bool SnakeBossManager::StatusSnakeBossesHaveTurrets(uint32_t* count) const
{
    return CountPassing(count, [](const SnakeBossPropertiesResource& r, uint32_t) { return HasTurrets(r); });
}

bool SnakeBossManager::StatusSnakeBossesHaveTentacles(uint32_t* count) const
{
    return CountPassing(count, [](const SnakeBossPropertiesResource& r, uint32_t) { return HasTentacles(r); });
}

bool SnakeBossManager::StatusSnakeBossesHaveTurretWeapons(uint32_t* count) const
{
    return CountPassing(count, [this](const SnakeBossPropertiesResource& r, uint32_t) { return HasTurretWeapons(r); });
}

bool SnakeBossManager::StatusSnakeBossesHaveTentacleWeapons(uint32_t* count) const
{
    return CountPassing(count,
                        [this](const SnakeBossPropertiesResource& r, uint32_t) { return HasTentacleWeapons(r); });
}

// A record with both kinds of weapon counts once, so the result isn't the sum of the two separate
// checks. If two of three records pass for turrets, two for tentacles and one of those for both,
// the count is 3, not 4.
bool SnakeBossManager::StatusSnakeBossesHaveTurretOrTentacleWeapons(uint32_t* count) const
{
    return CountPassing(count, [this](const SnakeBossPropertiesResource& r, uint32_t) {
        return HasTurretWeapons(r) || HasTentacleWeapons(r);
    });
}

bool SnakeBossManager::StatusSnakeBossesHaveImpactExplosions(uint32_t* count) const
{
    return CountPassing(count, family_checks::impactExplosion);
}

// Only the destruction explosions matter here, and one of the three is enough. The initial and
// final explosions that References also resolves don't make a record pass.
bool SnakeBossManager::StatusSnakeBossesHaveDeathExplosions(uint32_t* count) const
{
    return CountPassing(count, [](const SnakeBossPropertiesResource& r, uint32_t) {
        using properties_references::UsedAndResolved;
        return UsedAndResolved(r.headDestructionExplosion) || UsedAndResolved(r.tailDestructionExplosion) ||
               UsedAndResolved(r.unitDestructionExplosion);
    });
}

bool SnakeBossManager::StatusSnakeBossesHaveCollisionCircles(uint32_t* count) const
{
    return CountPassing(count, [](const SnakeBossPropertiesResource& r, uint32_t) {
        // Generic so that one test serves the head, tail and unit groups even where their types
        // differ. A single ready group lets the record pass.
        auto ready = [](const auto& circles) { return FirstCircleReady(circles.count, circles.used, circles.radius); };
        return ready(r.headCircles) || ready(r.tailCircles) || ready(r.unitCircles);
    });
}

bool SnakeBossManager::StatusSnakeBossesHaveDestructionScore(uint32_t* count) const
{
    return CountPassing(count, family_checks::destructionScore);
}

bool SnakeBossManager::StatusSnakeBossesHaveAwarenessDistance(uint32_t* count) const
{
    return CountPassing(count, family_checks::awarenessDistance);
}
