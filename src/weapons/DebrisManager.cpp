/*
 * Describes the debris family to the shared record reader and answers which sheets and particles a
 * record refers to. Image and glow are looked up by ID in the sprite manager on each call and kept
 * nowhere here, so the answer follows the sheets held at that moment.
 */
#include "DebrisManager.h"

#include "Logger.h"
#include "MResource.h"
#include "MResourceIDTranslator.h"
#include "ParticleManager.h"
#include "PropertiesReading.h"
#include "ResourceListManager.h"
#include "SpriteManager.h"
#include "WorldTables.h"

namespace {

using Record = DebrisPropertiesResource;
constexpr const char* kNoun = "debris";

} // namespace

const FamilyDescription<DebrisPropertiesResource> DebrisManager::kFamily{
    .name = "Debris", .noun = kNoun, .capacityNoun = kNoun, .reportsMissingResource = true, .type = kType,
    .firstID = DebrisLayout::kFirstID, .lastID = DebrisLayout::kLastID, .fields = DebrisLayout::kFields,
    .ownFields = DebrisLayout::kOwnFields, .olderRecordsMayBeLonger = true, .validate = ValidateDebrisRecord,
    .makeDefault = MakeDefaultDebrisRecord, .same = SameDebrisValues};

void DebrisManager::References(ReferenceWalk& walk, DebrisPropertiesResource& r, NoFamilyImages&) const
{
    // The sheets are only looked for: a piece looks its own up when it
    // starts. The image is listed whatever it names.
    walk.Sheet(r.imageID, true);
    family_references::TrailParticles(walk, particleManager, r, r.primaryParticleUsed == 1,
                                      r.secondaryParticleUsed == 1, r.flightParticleUsed == 1);
    // The glow, like the three particle kinds above, counts as used when its flag is exactly 1.
    walk.Sheet(r.glowImageID, r.glowUsed == 1, "Could not get image for debris glow ID %d.");
}

SpriteImage* DebrisManager::GetDebrisImage(uint32_t index) const
{
    const Record* record = RecordAt(index);
    if (record == nullptr || spriteManager == nullptr)
        return nullptr;
    return spriteManager->GetSpriteFromResourceID(record->imageID);
}

// An ID of kNone is turned away before the sprite manager is asked. The glowUsed flag is not
// consulted, so a record with its glow switched off but an ID still stored can return a sheet.
SpriteImage* DebrisManager::GetDebrisGlowImage(uint32_t index) const
{
    const Record* record = RecordAt(index);
    if (record == nullptr || spriteManager == nullptr || record->glowImageID == Record::kNone)
        return nullptr;
    return spriteManager->GetSpriteFromResourceID(record->glowImageID);
}

// Runs the same lookup a start uses, so an entry with no record counts as having no image, and so
// does every entry while there is no sprite manager.
bool DebrisManager::StatusDebrisHaveImages(uint32_t* count) const
{
    return CountEntriesWithData(count, [this](uint32_t i) { return GetDebrisImage(i) != nullptr; });
}
