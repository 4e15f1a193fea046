/*
 * Describes the map barrier family to the shared record manager and names the references each
 * record holds to other resources. The shared code does the reading, validating and adding, using
 * the table of constants and functions given here. References then pairs each stored ID with the
 * place its resolved image or index goes.
 */
#include "MapBarrierManager.h"

#include "ExplosionManager.h"
#include "ParticleManager.h"
#include "SoundCategoryManager.h"

using namespace MapBarrierLayout;

// Map barrier records have one layout: old or current, a record is exactly its
// size. One added by hand is resolved at once.
const FamilyDescription<MapBarrierPropertiesResource> MapBarrierManager::kFamily{
    .name = "MapBarrier", .noun = "map barrier", .capacityNoun = "map barrier", .reportsMissingResource = true,
    .type = kType, .firstID = kFirstID, .lastID = kLastID, .fields = kFields, .ownFields = kOwnFields,
    .olderRecordsMayBeLonger = false, .validate = ValidateMapBarrierRecord, .makeDefault = MakeDefaultMapBarrierRecord,
    .same = SameMapBarrierValues, .resolveAfterAdding = true};

void MapBarrierManager::References(ReferenceWalk& walk, MapBarrierPropertiesResource& r, MapBarrierImages& out) const
{
    using namespace family_references;
    // Loaded sprites go to the images kept beside the record, because the record's 32-bit slot
    // cannot hold a pointer. Only a flag of exactly 1 counts as set: a 2 is passed on as false.
    walk.Image(r.baseMiddleID, r.baseMiddleImage, out.baseMiddle, r.baseMiddleFlag == 1);
    walk.Image(r.overlayMiddleID, r.overlayMiddleImage, out.overlayMiddle, r.overlayMiddleFlag == 1);
    walk.Image(r.baseEndID, r.baseEndImage, out.baseEnd, r.baseEndFlag == 1);
    walk.Image(r.overlayEndID, r.overlayEndImage, out.overlayEnd, r.overlayEndFlag == 1);
    // Each explosion has its own message, so the log tells a bad weapon impact ID from a bad craft
    // impact one.
    walk(explosionManager, r.weaponImpactExplosionID, r.weaponImpactExplosionIndex,
         r.weaponImpactExplosionFlag == 1, "Could not get index for weapon impact explosion ID %d.");
    walk(explosionManager, r.craftImpactExplosionID, r.craftImpactExplosionIndex,
         r.craftImpactExplosionFlag == 1, "Could not get index for craft impact explosion ID %d.");
    // The three sounds share one message text, so the log wording alone does not tell which of
    // them failed.
    walk(soundCategoryManager, r.weaponImpactSoundID, r.weaponImpactSoundIndex, r.weaponImpactSoundFlag == 1,
         kSoundCategory);
    walk(soundCategoryManager, r.craftImpactSoundID, r.craftImpactSoundIndex, r.craftImpactSoundFlag == 1,
         kSoundCategory);
    walk(soundCategoryManager, r.thirdSoundID, r.thirdSoundIndex, r.thirdSoundFlag == 1, kSoundCategory);
}
