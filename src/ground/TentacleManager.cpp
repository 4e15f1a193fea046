#include "TentacleManager.h"

#include "ExplosionManager.h"
#include "MResource.h"
#include "ParticleManager.h"
#include "PropertiesReferences.h"
#include "ResourceListManager.h"
#include "SoundCategoryManager.h"
#include "SpriteManager.h"
#include "TurretManager.h"

using namespace TentacleLayout;
using properties_references::ListThrough;
using properties_references::Resolve;

namespace {

const char kNoun[] = "tentacle";

} // namespace

// Tentacle records have one layout: old or current, a record is exactly its
// size. A tentacle added by hand is resolved at once.
const FamilyDescription<TentaclePropertiesResource> TentacleManager::kFamily{
    "Tentacle", kNoun, "tentacle", true, kType, kFirstID, kLastID, kFields, kOwnFields, false,
    ValidateTentacleRecord, MakeDefaultTentacleRecord, SameTentacleValues, false, true};

bool TentacleManager::ResolveRecord(TentaclePropertiesResource* r, TentacleImages* out) const
{
    bool complete = true;
    const ImageLoading image{spriteManager, complete};
    image(r->rootImageID, r->rootImage, out->root);
    image(r->segmentImageID, r->segmentImage, out->segment);
    image(r->tipImageID, r->tipImage, out->tip);
    complete &= Resolve(turretManager, r->turretID, &r->turretIndex, "Could not get index for turret ID %d.");
    complete &= Resolve(explosionManager, r->impactExplosionID, &r->impactExplosionIndex,
                        "Could not get index for impact explosion ID %d.");
    complete &= Resolve(explosionManager, r->deathExplosionID, &r->deathExplosionIndex,
                        "Could not get index for death explosion ID %d.");
    const char kSoundMessage[] = "Could not get index for sound category ID %d.";
    complete &= Resolve(soundCategoryManager, r->impactSoundID, &r->impactSoundIndex, kSoundMessage);
    complete &= Resolve(soundCategoryManager, r->deathSoundID, &r->deathSoundIndex, kSoundMessage);
    complete &= Resolve(particleManager, r->smokeParticleID, &r->smokeParticleIndex,
                        "Could not get index for particle ID %d.");
    return complete;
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

void TentacleManager::RenumberRecord(TentaclePropertiesResource* r, const RecordRenumbering& translate)
{
    for (uint32_t* id : {&r->rootImageID, &r->segmentImageID, &r->tipImageID})
        translate("SPRT", *id);
    translate("TURR", r->turretID);
    translate("EXPL", r->impactExplosionID);
    translate("EXPL", r->deathExplosionID);
    translate("SCAT", r->impactSoundID);
    translate("SCAT", r->deathSoundID);
    translate("PART", r->smokeParticleID);
}

void TentacleManager::AddResourceListInfo(uint32_t level, uint32_t tentacleID) const
{
    ResourceListManager* lists = nullptr;
    const TentaclePropertiesResource* r = ListedRecord(tentacleID, lists);
    if (r == nullptr)
        return;
    const uint32_t sprite = FourCharCode("SPRT");
    const struct
    {
        uint32_t flag, id;
    } images[] = {{r->rootImageFlag, r->rootImageID},
                  {r->segmentImageFlag, r->segmentImageID},
                  {r->tipImageFlag, r->tipImageID}};
    for (const auto& image : images)
        if (image.flag == 1)
            lists->AddResource(level, sprite, image.id, kNoun, tentacleID);
    if (r->turretFlag == 1)
        ListThrough(turretManager, level, r->turretID);
    if (r->impactExplosionFlag == 1)
        ListThrough(explosionManager, level, r->impactExplosionID);
    if (r->deathExplosionFlag == 1)
        ListThrough(explosionManager, level, r->deathExplosionID);
    if (r->impactSoundFlag == 1)
        ListThrough(soundCategoryManager, level, r->impactSoundID);
    if (r->deathSoundFlag == 1)
        ListThrough(soundCategoryManager, level, r->deathSoundID);
    if (r->smokeFlag == 1)
        ListThrough(particleManager, level, r->smokeParticleID);
}
