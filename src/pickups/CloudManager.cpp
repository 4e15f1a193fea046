#include "CloudManager.h"

#include "Logger.h"
#include "MResource.h"
#include "ResourceListManager.h"
#include "SpriteImage.h"
#include "SpriteManager.h"

using namespace CloudLayout;

namespace {

const char kNoun[] = "cloud";

} // namespace

// Cloud records have one layout: old or current, a record is exactly its
// size. A cloud added by hand is resolved at once.
const FamilyDescription<CloudPropertiesResource> CloudManager::kFamily{
    "Cloud", kNoun, kNoun, true, kType, kFirstID, kLastID, kFields, kOwnFields, false,
    ValidateCloudRecord, MakeDefaultCloudRecord, SameCloudValues, false, true};

bool CloudManager::ResolveRecord(CloudPropertiesResource* r, CloudImages* out) const
{
    // Every cloud is drawn: a record naming no image is as incomplete as one
    // whose image is missing. A found image keeps its stored index word; a
    // missing one has it set to none.
    r->spriteImage = 0;
    out->sprite = spriteManager != nullptr && r->spriteImageID != kNone
                      ? spriteManager->GetSpriteFromResourceID(r->spriteImageID)
                      : nullptr;
    if (out->sprite != nullptr)
        return true;
    LOG_FORMAT("Could not get sprite image for image resource %d.", static_cast<int>(r->spriteImageID));
    r->spriteImageIndex = kNone;
    return false;
}

bool CloudManager::AddResourceListInfo(uint32_t level, uint32_t cloudID) const
{
    ResourceListManager* lists = nullptr;
    const CloudPropertiesResource* r = ListedRecord(cloudID, lists);
    if (r == nullptr)
        return false;
    ListImage(lists, level, cloudID, 1, r->spriteImageID);
    return true;
}
