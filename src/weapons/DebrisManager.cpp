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
    "Debris", kNoun, kNoun, true, Record::kType, DebrisLayout::kFirstID, DebrisLayout::kLastID,
    DebrisLayout::kFields, DebrisLayout::kOwnFields, true, ValidateDebrisRecord, MakeDefaultDebrisRecord,
    SameDebrisValues};

SpriteImage* DebrisManager::Sprite(uint32_t id) const
{
    return spriteManager != nullptr ? spriteManager->GetSpriteFromResourceID(id) : nullptr;
}

bool DebrisManager::ResolveRecord(DebrisPropertiesResource* r, NoFamilyImages*) const
{
    // The sheets are only looked for: a piece looks its own up when it starts.
    bool complete = true;
    if (r->imageID != Record::kNone && Sprite(r->imageID) == nullptr)
    {
        LOG_FORMAT("Could not get sprite image for image resource %d.", static_cast<int>(r->imageID));
        complete = false;
    }
    complete &= properties_references::ResolveTrailParticles(particleManager, *r);
    if (r->glowImageID != Record::kNone && Sprite(r->glowImageID) == nullptr)
    {
        LOG_FORMAT("Could not get image for debris glow ID %d.", static_cast<int>(r->glowImageID));
        complete = false;
    }
    return complete;
}

void DebrisManager::RenumberRecord(DebrisPropertiesResource* r, const RecordRenumbering& translate)
{
    translate("SPRT", r->imageID);
    translate("SPRT", r->glowImageID);
    translate("PART", r->primaryParticleID);
    translate("PART", r->secondaryParticleID);
    translate("PART", r->flightParticleID);
}

SpriteImage* DebrisManager::GetDebrisImage(uint32_t index) const
{
    const Record* record = RecordAt(index);
    if (record == nullptr || spriteManager == nullptr)
        return nullptr;
    return spriteManager->GetSpriteFromResourceID(record->imageID);
}

SpriteImage* DebrisManager::GetDebrisGlowImage(uint32_t index) const
{
    const Record* record = RecordAt(index);
    if (record == nullptr || spriteManager == nullptr || record->glowImageID == Record::kNone)
        return nullptr;
    return spriteManager->GetSpriteFromResourceID(record->glowImageID);
}

void DebrisManager::AddResourceListInfo(uint32_t level, uint32_t debrisID) const
{
    ResourceListManager* lists = nullptr;
    const Record* r = ListedRecord(debrisID, lists);
    if (r == nullptr)
        return;
    // The image is listed whatever it names.
    ListImage(lists, level, debrisID, 1, r->imageID);
    ListEach(particleManager, level,
             {{r->primaryParticleUsed, r->primaryParticleID},
              {r->secondaryParticleUsed, r->secondaryParticleID},
              {r->flightParticleUsed, r->flightParticleID}});
    ListImage(lists, level, debrisID, r->glowUsed, r->glowImageID);
}

bool DebrisManager::StatusDebrisHaveImages(uint32_t* count) const
{
    return CountEntriesWithData(count, [this](uint32_t i) { return GetDebrisImage(i) != nullptr; });
}
