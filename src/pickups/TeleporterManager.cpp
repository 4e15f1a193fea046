#include "TeleporterManager.h"

#include "ExplosionManager.h"
#include "MResource.h"
#include "ParticleManager.h"
#include "PropertiesReferences.h"
#include "ResourceListManager.h"
#include "SoundCategoryManager.h"
#include "SpriteImage.h"
#include "SpriteManager.h"

using namespace TeleporterLayout;
using properties_references::ListThrough;
using properties_references::Resolve;

namespace {

const char kNoun[] = "teleporter";
const char kParticleMessage[] = "Could not get index for particle ID %d.";
const char kSoundMessage[] = "Could not get index for sound category ID %d.";

} // namespace

// Teleporter records have one layout: old or current, a record is exactly its
// size. One added by hand is resolved at once.
const FamilyDescription<TeleporterPropertiesResource> TeleporterManager::kFamily{
    "Teleporter", kNoun, "teleporters", true, kType, kFirstID, kLastID, kFields, kOwnFields, false,
    ValidateTeleporterRecord, MakeDefaultTeleporterRecord, SameTeleporterValues, false, true};

bool TeleporterManager::ResolveRecord(TeleporterPropertiesResource* r, TeleporterImages* out) const
{
    bool complete = true;
    auto image = [&](uint32_t id, uint32_t& slot, SpriteImage*& loaded) {
        complete &= LoadImage(spriteManager, id, kNone, slot, loaded);
    };
    image(r->bodyImageID, r->bodyImage, out->body);
    image(r->secondImageID, r->secondImage, out->second);
    image(r->glowImageID, r->glowImage, out->glow);
    image(r->disarmedImageID, r->disarmedImage, out->disarmed);
    complete &= Resolve(explosionManager, r->impactExplosionID, &r->impactExplosionIndex,
                        "Could not get index for impact explosion ID %d.");
    complete &= Resolve(explosionManager, r->deathExplosionID, &r->deathExplosionIndex,
                        "Could not get index for death explosion ID %d.");
    for (uint32_t stage = 0; stage < kStages; stage++)
        complete &= Resolve(particleManager, r->damageStageParticleID[stage], &r->damageStageParticleIndex[stage],
                            kParticleMessage);
    const struct
    {
        uint32_t id;
        uint32_t* index;
    } sounds[] = {{r->droneSoundID, &r->droneSoundIndex},
                  {r->impactSoundID, &r->impactSoundIndex},
                  {r->deathSoundID, &r->deathSoundIndex},
                  {r->teleportSoundID, &r->teleportSoundIndex},
                  {r->secondTeleportSoundID, &r->secondTeleportSoundIndex}};
    for (const auto& sound : sounds)
        complete &= Resolve(soundCategoryManager, sound.id, sound.index, kSoundMessage);
    complete &= Resolve(particleManager, r->emergenceParticleID, &r->emergenceParticleIndex, kParticleMessage);
    complete &=
        Resolve(particleManager, r->secondEmergenceParticleID, &r->secondEmergenceParticleIndex, kParticleMessage);
    return complete;
}

void TeleporterManager::RenumberRecord(TeleporterPropertiesResource* r, const RecordRenumbering& translate)
{
    for (uint32_t* id : {&r->bodyImageID, &r->secondImageID, &r->glowImageID, &r->disarmedImageID})
        translate("SPRT", *id);
    translate("EXPL", r->impactExplosionID);
    translate("EXPL", r->deathExplosionID);
    for (uint32_t& id : r->damageStageParticleID)
        translate("PART", id);
    for (uint32_t* id : {&r->droneSoundID, &r->impactSoundID, &r->deathSoundID, &r->teleportSoundID,
                         &r->secondTeleportSoundID})
        translate("SCAT", *id);
    translate("PART", r->emergenceParticleID);
    translate("PART", r->secondEmergenceParticleID);
}

void TeleporterManager::AddResourceListInfo(uint32_t level, uint32_t teleporterID) const
{
    ResourceListManager* lists = ResourceListManager::resourceListManager;
    uint32_t index = 0;
    if (lists == nullptr || !GetResourceIndex(teleporterID, &index))
        return;
    const TeleporterPropertiesResource* r = RecordAt(index);
    if (r == nullptr)
        return;
    const uint32_t sprite = FourCharCode("SPRT");
    const struct
    {
        uint32_t flag, id;
    } images[] = {{r->bodyImageFlag, r->bodyImageID},
                  {r->secondImageFlag, r->secondImageID},
                  {r->glowImageFlag, r->glowImageID},
                  {r->disarmedImageFlag, r->disarmedImageID}};
    for (const auto& image : images)
        if (image.flag == 1)
            lists->AddResource(level, sprite, image.id, kNoun, teleporterID);
    if (r->impactExplosionFlag == 1)
        ListThrough(explosionManager, level, r->impactExplosionID);
    if (r->deathExplosionFlag == 1)
        ListThrough(explosionManager, level, r->deathExplosionID);
    for (uint32_t stage = 0; stage < kStages; stage++)
        if (r->damageStageFlag[stage] == 1)
            ListThrough(particleManager, level, r->damageStageParticleID[stage]);
    const struct
    {
        uint32_t flag, id;
    } sounds[] = {{r->droneSoundFlag, r->droneSoundID},
                  {r->impactSoundFlag, r->impactSoundID},
                  {r->deathSoundFlag, r->deathSoundID},
                  {r->teleportSoundFlag, r->teleportSoundID},
                  {r->secondTeleportSoundFlag, r->secondTeleportSoundID}};
    for (const auto& sound : sounds)
        if (sound.flag == 1)
            ListThrough(soundCategoryManager, level, sound.id);
    if (r->emergenceParticleFlag == 1)
        ListThrough(particleManager, level, r->emergenceParticleID);
    if (r->secondEmergenceParticleFlag == 1)
        ListThrough(particleManager, level, r->secondEmergenceParticleID);
}
