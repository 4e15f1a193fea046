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
using properties_references::Resolve;

namespace {

const char kNoun[] = "teleporter";
const char kParticleMessage[] = "Could not get index for particle ID %d.";

} // namespace

// Teleporter records have one layout: old or current, a record is exactly its
// size. One added by hand is resolved at once.
const FamilyDescription<TeleporterPropertiesResource> TeleporterManager::kFamily{
    "Teleporter", kNoun, "teleporters", true, kType, kFirstID, kLastID, kFields, kOwnFields, false,
    ValidateTeleporterRecord, MakeDefaultTeleporterRecord, SameTeleporterValues, false, true};

bool TeleporterManager::ResolveRecord(TeleporterPropertiesResource* r, TeleporterImages* out) const
{
    bool complete = true;
    const ImageLoading image{spriteManager, complete};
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
    complete &= ResolveEach(soundCategoryManager,
                            {{r->droneSoundID, &r->droneSoundIndex},
                             {r->impactSoundID, &r->impactSoundIndex},
                             {r->deathSoundID, &r->deathSoundIndex},
                             {r->teleportSoundID, &r->teleportSoundIndex},
                             {r->secondTeleportSoundID, &r->secondTeleportSoundIndex}},
                            "Could not get index for sound category ID %d.");
    complete &= ResolveEach(particleManager,
                            {{r->emergenceParticleID, &r->emergenceParticleIndex},
                             {r->secondEmergenceParticleID, &r->secondEmergenceParticleIndex}},
                            kParticleMessage);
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
    ResourceListManager* lists = nullptr;
    const TeleporterPropertiesResource* r = ListedRecord(teleporterID, lists);
    if (r == nullptr)
        return;
    for (const Listed& image : {Listed{r->bodyImageFlag, r->bodyImageID}, Listed{r->secondImageFlag, r->secondImageID},
                                Listed{r->glowImageFlag, r->glowImageID},
                                Listed{r->disarmedImageFlag, r->disarmedImageID}})
        ListImage(lists, level, teleporterID, image.flag, image.id);
    ListEach(explosionManager, level,
             {{r->impactExplosionFlag, r->impactExplosionID}, {r->deathExplosionFlag, r->deathExplosionID}});
    for (uint32_t stage = 0; stage < kStages; stage++)
        ListEach(particleManager, level, {{r->damageStageFlag[stage], r->damageStageParticleID[stage]}});
    ListEach(soundCategoryManager, level,
             {{r->droneSoundFlag, r->droneSoundID},
              {r->impactSoundFlag, r->impactSoundID},
              {r->deathSoundFlag, r->deathSoundID},
              {r->teleportSoundFlag, r->teleportSoundID},
              {r->secondTeleportSoundFlag, r->secondTeleportSoundID}});
    ListEach(particleManager, level,
             {{r->emergenceParticleFlag, r->emergenceParticleID},
              {r->secondEmergenceParticleFlag, r->secondEmergenceParticleID}});
}
