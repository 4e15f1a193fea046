#include "MapBarrierManager.h"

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
    const ImageLoading image{spriteManager, complete};
    image(r->baseMiddleID, r->baseMiddleImage, out->baseMiddle);
    image(r->overlayMiddleID, r->overlayMiddleImage, out->overlayMiddle);
    image(r->baseEndID, r->baseEndImage, out->baseEnd);
    image(r->overlayEndID, r->overlayEndImage, out->overlayEnd);
    complete &= Resolve(explosionManager, r->weaponImpactExplosionID, &r->weaponImpactExplosionIndex,
                        "Could not get index for weapon impact explosion ID %d.");
    complete &= Resolve(explosionManager, r->craftImpactExplosionID, &r->craftImpactExplosionIndex,
                        "Could not get index for craft impact explosion ID %d.");
    complete &= ResolveEach(soundCategoryManager,
                            {{r->weaponImpactSoundID, &r->weaponImpactSoundIndex},
                             {r->craftImpactSoundID, &r->craftImpactSoundIndex},
                             {r->thirdSoundID, &r->thirdSoundIndex}},
                            "Could not get index for sound category ID %d.");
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
    ResourceListManager* lists = nullptr;
    const MapBarrierPropertiesResource* r = ListedRecord(mapBarrierID, lists);
    if (r == nullptr)
        return;
    for (const Listed& image : {Listed{r->baseMiddleFlag, r->baseMiddleID},
                                Listed{r->overlayMiddleFlag, r->overlayMiddleID}, Listed{r->baseEndFlag, r->baseEndID},
                                Listed{r->overlayEndFlag, r->overlayEndID}})
        ListImage(lists, level, mapBarrierID, image.flag, image.id);
    ListEach(explosionManager, level,
             {{r->weaponImpactExplosionFlag, r->weaponImpactExplosionID},
              {r->craftImpactExplosionFlag, r->craftImpactExplosionID}});
    ListEach(soundCategoryManager, level,
             {{r->weaponImpactSoundFlag, r->weaponImpactSoundID},
              {r->craftImpactSoundFlag, r->craftImpactSoundID},
              {r->thirdSoundFlag, r->thirdSoundID}});
}
