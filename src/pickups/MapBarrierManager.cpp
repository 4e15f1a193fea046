#include "MapBarrierManager.h"

#include <utility>

#include "EnemyAircraftManager.h"
#include "ExplosionManager.h"
#include "MResource.h"
#include "ParticleManager.h"
#include "PropertiesReferences.h"
#include "ResourceListManager.h"
#include "SoundCategoryManager.h"
#include "SpriteImage.h"
#include "SpriteManager.h"

using namespace MapBarrierLayout;
using properties_references::ListThrough;
using properties_references::Resolve;

namespace {

const char kNoun[] = "map barrier";

} // namespace

// Map barrier records have one layout: old or current, a record is exactly its
// size. One added by hand is resolved at once.
const FamilyDescription<MapBarrierPropertiesResource> MapBarrierManager::kFamily{
    "MapBarrier", kNoun, "map barrier", true, kType, kFirstID, kLastID, kFields, kOwnFields, false,
    ValidateMapBarrierRecord, MakeDefaultMapBarrierRecord, SameMapBarrierValues, false, true};

bool MapBarrierManager::ResolveRecord(MapBarrierPropertiesResource* r, MapBarrierImages* out) const
{
    bool complete = true;
    auto image = [&](uint32_t id, uint32_t& slot, SpriteImage*& loaded) {
        complete &= LoadImage(spriteManager, id, kNone, slot, loaded);
    };
    image(r->baseMiddleID, r->baseMiddleImage, out->baseMiddle);
    image(r->overlayMiddleID, r->overlayMiddleImage, out->overlayMiddle);
    image(r->baseEndID, r->baseEndImage, out->baseEnd);
    image(r->overlayEndID, r->overlayEndImage, out->overlayEnd);
    complete &= Resolve(explosionManager, r->weaponImpactExplosionID, &r->weaponImpactExplosionIndex,
                        "Could not get index for weapon impact explosion ID %d.");
    complete &= Resolve(explosionManager, r->craftImpactExplosionID, &r->craftImpactExplosionIndex,
                        "Could not get index for craft impact explosion ID %d.");
    for (auto [id, index] : {std::pair{r->weaponImpactSoundID, &r->weaponImpactSoundIndex},
                             std::pair{r->craftImpactSoundID, &r->craftImpactSoundIndex},
                             std::pair{r->thirdSoundID, &r->thirdSoundIndex}})
        complete &= Resolve(soundCategoryManager, id, index, "Could not get index for sound category ID %d.");
    return complete;
}

void MapBarrierManager::RenumberRecord(MapBarrierPropertiesResource* r, const RecordRenumbering& translate)
{
    for (uint32_t* id : {&r->baseMiddleID, &r->overlayMiddleID, &r->baseEndID, &r->overlayEndID})
        translate("SPRT", *id);
    translate("EXPL", r->weaponImpactExplosionID);
    translate("EXPL", r->craftImpactExplosionID);
    for (uint32_t* id : {&r->weaponImpactSoundID, &r->craftImpactSoundID, &r->thirdSoundID})
        translate("SCAT", *id);
}

void MapBarrierManager::AddResourceListInfo(uint32_t level, uint32_t mapBarrierID) const
{
    ResourceListManager* lists = ResourceListManager::resourceListManager;
    uint32_t index = 0;
    if (lists == nullptr || !GetResourceIndex(mapBarrierID, &index))
        return;
    const MapBarrierPropertiesResource* r = RecordAt(index);
    if (r == nullptr)
        return;
    const uint32_t sprite = FourCharCode("SPRT");
    for (auto [flag, id] : {std::pair{r->baseMiddleFlag, r->baseMiddleID},
                            std::pair{r->overlayMiddleFlag, r->overlayMiddleID},
                            std::pair{r->baseEndFlag, r->baseEndID},
                            std::pair{r->overlayEndFlag, r->overlayEndID}})
        if (flag == 1)
            lists->AddResource(level, sprite, id, kNoun, mapBarrierID);
    if (r->weaponImpactExplosionFlag == 1)
        ListThrough(explosionManager, level, r->weaponImpactExplosionID);
    if (r->craftImpactExplosionFlag == 1)
        ListThrough(explosionManager, level, r->craftImpactExplosionID);
    for (auto [flag, id] : {std::pair{r->weaponImpactSoundFlag, r->weaponImpactSoundID},
                            std::pair{r->craftImpactSoundFlag, r->craftImpactSoundID},
                            std::pair{r->thirdSoundFlag, r->thirdSoundID}})
        if (flag == 1)
            ListThrough(soundCategoryManager, level, id);
}
