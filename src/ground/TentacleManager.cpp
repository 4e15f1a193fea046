/*
 * Supplies what is specific to tentacle records and leaves reading, storing and walking them to
 * the shared family base. kFamily gives that base the ID range, field tables and record functions,
 * while References pairs each ID in a record with the slot its resolved sprite or index belongs
 * in. The queries below read those slots instead of looking IDs up again, so they give useful
 * answers only once references have been resolved.
 */
#include "TentacleManager.h"

#include "ExplosionManager.h"
#include "FamilyStatusChecks.h"
#include "ParticleManager.h"
#include "SoundCategoryManager.h"
#include "TurretManager.h"

using namespace TentacleLayout;
using properties_references::UsedAndResolved;

// Tentacle records have one layout: old or current, a record is exactly its
// size. A tentacle added by hand is resolved at once.
const FamilyDescription<TentaclePropertiesResource> TentacleManager::kFamily{
    .name = "Tentacle", .noun = "tentacle", .capacityNoun = "tentacle", .reportsMissingResource = true, .type = kType,
    .firstID = kFirstID, .lastID = kLastID, .fields = kFields, .ownFields = kOwnFields,
    .olderRecordsMayBeLonger = false, .validate = ValidateTentacleRecord, .makeDefault = MakeDefaultTentacleRecord,
    .same = SameTentacleValues, .resolveAfterAdding = true};

// Both the record and the sprite set are changed here although the method is const, since they
// come in as references. Each flag is passed as a comparison with 1, so a stored 2 counts as not
// set.
void TentacleManager::References(ReferenceWalk& walk, TentaclePropertiesResource& r, TentacleImages& out) const
{
    using namespace family_references;
    walk.Image(r.rootImageID, r.rootImage, out.root, r.rootImageFlag == 1);
    walk.Image(r.segmentImageID, r.segmentImage, out.segment, r.segmentImageFlag == 1);
    walk.Image(r.tipImageID, r.tipImage, out.tip, r.tipImageFlag == 1);
    walk(turretManager, r.turretID, r.turretIndex, r.turretFlag == 1, kTurret);
    ImpactAndDeathExplosions(walk, explosionManager, r);
    walk(soundCategoryManager, r.impactSoundID, r.impactSoundIndex, r.impactSoundFlag == 1, kSoundCategory);
    walk(soundCategoryManager, r.deathSoundID, r.deathSoundIndex, r.deathSoundFlag == 1, kSoundCategory);
    walk(particleManager, r.smokeParticleID, r.smokeParticleIndex, r.smokeFlag == 1, kParticle);
}

bool TentacleManager::TentacleHasTurret(uint32_t index) const
{
    // An index without a record gives false, so callers need not check it first.
    const TentaclePropertiesResource* r = RecordAt(index);
    return r != nullptr && UsedAndResolved(r->turretFlag, r->turretIndex);
}

bool TentacleManager::StatusTentaclesHaveImages(uint32_t* count) const
{
    return CountPassing(count, [this](const TentaclePropertiesResource&, uint32_t index) {
        const TentacleImages* loaded = ImagesAt(index);
        // Either sprite is enough: a record with only a segment image passes, one with only a tip
        // image fails.
        return loaded->root != nullptr || loaded->segment != nullptr;
    });
}

bool TentacleManager::StatusTentaclesHaveTurrets(uint32_t* count) const
{
    return CountPassing(count, [this](const TentaclePropertiesResource& r, uint32_t) {
        // Stricter than TentacleHasTurret: the turret must also have a weapon, so a tentacle with
        // an unarmed turret is not counted. The null test comes before the call because the turret
        // manager is a bound service.
        return UsedAndResolved(r.turretFlag, r.turretIndex) && turretManager != nullptr &&
               turretManager->TurretHasWeapon(r.turretIndex);
    });
}

bool TentacleManager::StatusTentaclesHaveDeathExplosions(uint32_t* count) const
{
    return CountPassing(count, family_checks::deathExplosion);
}
