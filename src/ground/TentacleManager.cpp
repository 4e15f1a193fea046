#include "TentacleManager.h"

#include "ExplosionManager.h"
#include "ParticleManager.h"
#include "SoundCategoryManager.h"
#include "TurretManager.h"

using namespace TentacleLayout;

// Tentacle records have one layout: old or current, a record is exactly its
// size. A tentacle added by hand is resolved at once.
const FamilyDescription<TentaclePropertiesResource> TentacleManager::kFamily{
    .name = "Tentacle", .noun = "tentacle", .capacityNoun = "tentacle", .reportsMissingResource = true, .type = kType,
    .firstID = kFirstID, .lastID = kLastID, .fields = kFields, .ownFields = kOwnFields,
    .olderRecordsMayBeLonger = false, .validate = ValidateTentacleRecord, .makeDefault = MakeDefaultTentacleRecord,
    .same = SameTentacleValues, .resolveAfterAdding = true};

void TentacleManager::References(ReferenceWalk& walk, TentaclePropertiesResource& r, TentacleImages& out) const
{
    using namespace family_references;
    walk.Image(r.rootImageID, r.rootImage, out.root, r.rootImageFlag == 1);
    walk.Image(r.segmentImageID, r.segmentImage, out.segment, r.segmentImageFlag == 1);
    walk.Image(r.tipImageID, r.tipImage, out.tip, r.tipImageFlag == 1);
    walk(turretManager, "TURR", r.turretID, r.turretIndex, r.turretFlag == 1, kTurret);
    walk(explosionManager, "EXPL", r.impactExplosionID, r.impactExplosionIndex, r.impactExplosionFlag == 1,
         kImpactExplosion);
    walk(explosionManager, "EXPL", r.deathExplosionID, r.deathExplosionIndex, r.deathExplosionFlag == 1,
         kDeathExplosion);
        walk(soundCategoryManager, "SCAT", r.impactSoundID, r.impactSoundIndex, r.impactSoundFlag == 1, kSoundCategory);
    walk(soundCategoryManager, "SCAT", r.deathSoundID, r.deathSoundIndex, r.deathSoundFlag == 1, kSoundCategory);
    walk(particleManager, "PART", r.smokeParticleID, r.smokeParticleIndex, r.smokeFlag == 1, kParticle);
}

bool TentacleManager::TentacleHasTurret(uint32_t index) const
{
    const TentaclePropertiesResource* r = RecordAt(index);
    return r != nullptr && r->turretFlag == 1 && r->turretIndex != kNone;
}

bool TentacleManager::StatusTentaclesHaveImages(uint32_t* count) const
{
    return CountPassing(count, [this](const TentaclePropertiesResource&, uint32_t index) {
        const TentacleImages* loaded = ImagesAt(index);
        return loaded->root != nullptr || loaded->segment != nullptr;
    });
}

bool TentacleManager::StatusTentaclesHaveTurrets(uint32_t* count) const
{
    return CountPassing(count, [this](const TentaclePropertiesResource& r, uint32_t) {
        return r.turretFlag == 1 && r.turretIndex != kNone && TurretArmed(r.turretIndex);
    });
}

bool TentacleManager::StatusTentaclesHaveDeathExplosions(uint32_t* count) const
{
    return CountPassing(count, [](const TentaclePropertiesResource& r, uint32_t) {
        return r.deathExplosionFlag == 1 && r.deathExplosionIndex != kNone;
    });
}
