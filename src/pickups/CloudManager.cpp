#include "CloudManager.h"

using namespace CloudLayout;

// Cloud records have one layout: old or current, a record is exactly its
// size. A cloud added by hand is resolved at once.
const FamilyDescription<CloudPropertiesResource> CloudManager::kFamily{
    .name = "Cloud", .noun = "cloud", .capacityNoun = "cloud", .reportsMissingResource = true, .type = kType,
    .firstID = kFirstID, .lastID = kLastID, .fields = kFields, .ownFields = kOwnFields,
    .olderRecordsMayBeLonger = false, .validate = ValidateCloudRecord, .makeDefault = MakeDefaultCloudRecord,
    .same = SameCloudValues, .resolveAfterAdding = true};

void CloudManager::References(ReferenceWalk& walk, CloudPropertiesResource& r, CloudImages& out) const
{
    // Every cloud is drawn: a record naming no image is as incomplete as one
    // whose image is missing. A found image keeps its stored index word; a
    // missing one has it set to none. A level always lists it.
    walk.RequiredImage(r.spriteImageID, r.spriteImageIndex, r.spriteImage, out.sprite, true);
}
