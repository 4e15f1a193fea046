#include "DebrisManager.h"

#include <cstring>

#include "Logger.h"
#include "MResource.h"
#include "MResourceIDTranslator.h"
#include "ParticleManager.h"
#include "PropertiesReading.h"
#include "RecordValidation.h"
#include "ResourceListManager.h"
#include "SpriteManager.h"
#include "WorldTables.h"

namespace {

using Record = DebrisPropertiesResource;
constexpr const char* kNoun = "debris";
using namespace record_validation;

// The offsets of the words DoesResourceAlreadyExist leaves out: filled at load.
bool IsLoadTimeWord(size_t offset)
{
    return offset == offsetof(Record, image) || offset == offsetof(Record, primaryParticleIndex) ||
           offset == offsetof(Record, secondaryParticleIndex) || offset == offsetof(Record, flightParticleIndex) ||
           offset == offsetof(Record, glowImage);
}

bool SameDebrisValues(const Record& held, const Record& candidate)
{
    const auto* data = reinterpret_cast<const uint8_t*>(&held);
    const auto* given = reinterpret_cast<const uint8_t*>(&candidate);
    // Floats compare as floats (0 equals -0), whole words as words.
    for (const ResourceLayout::LayoutField& field : DebrisLayout::kOwnFields)
    {
        for (uint32_t n = 0; n < field.count; n++)
        {
            const size_t offset = field.offset + n * field.width;
            if (IsLoadTimeWord(offset) || offset >= offsetof(Record, reserved))
                continue;
            if (std::memcmp(data + offset, given + offset, 4) == 0)
                continue;
            float a, b;
            std::memcpy(&a, data + offset, 4);
            std::memcpy(&b, given + offset, 4);
            if (!(a == 0.0f && b == 0.0f))
                return false;
        }
    }
    return true;
}

} // namespace

const FamilyDescription<DebrisPropertiesResource> DebrisManager::kFamily{
    "Debris", kNoun, kNoun, true, Record::kType, DebrisLayout::kFirstID, DebrisLayout::kLastID,
    DebrisLayout::kFields, DebrisLayout::kOwnFields, true, ValidateRecord, FillDefaultRecord, SameDebrisValues};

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

bool DebrisManager::ValidateRecord(DebrisPropertiesResource* record)
{
    Record& r = *record;
    bool changed = SwapIfGreater(r.speedMin, r.speedMax);
    changed |= Clamp(r.elevationMin, -180.0f, 180.0f);
    changed |= Clamp(r.elevationMax, -180.0f, 180.0f);
    changed |= SwapIfGreater(r.elevationMin, r.elevationMax);
    if (!(r.gravity > 0.0f))
        r.gravity = 1.0f, changed = true;
    if (!(r.lifetime > 0.0f))
        r.lifetime = 1.0f, changed = true;
    if (r.fadeTime < 0.0f)
        r.fadeTime = 0.5f, changed = true;
    changed |= ClampFlag(r.inheritVelocity);
    changed |= ClampFlag(r.useDrag);
    if (r.drag < 0.0f)
        r.drag = 0.0f, changed = true;
    changed |= ClampFlag(r.spins);
    changed |= SwapIfGreater(r.spinRateMin, r.spinRateMax);
    if (r.spinRateMin == 0.0f && r.spinRateMax == 0.0f && r.spins != 0)
        r.spins = 0, changed = true;
    changed |= ClampFlag(r.randomSpinDirection);
    changed |= ClampFlag(r.useSourceColor);
    changed |= ClampFlag(r.additive);
    changed |= ValidateDirectionRange(r.spreadStart, r.spreadEnd);
    changed |= ClampFlag(r.primaryParticleUsed);
    changed |= ClampFlag(r.secondaryParticleUsed);
    changed |= ClampFlag(r.flightParticleUsed);
    if (r.flightParticleRate < 0.0f)
        r.flightParticleRate = 0.0f, changed = true;
    changed |= ClampFlag(r.glowUsed);
    changed |= Clamp(r.glowRed, 0.0f, 1.0f);
    changed |= Clamp(r.glowGreen, 0.0f, 1.0f);
    changed |= Clamp(r.glowBlue, 0.0f, 1.0f);
    changed |= ClampFlag(r.randomStartFrame);
    changed |= SwapIfGreater(r.offsetMin, r.offsetMax);
    return changed;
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

void DebrisManager::FillDefaultRecord(DebrisPropertiesResource* record)
{
    std::memset(record, 0, sizeof(*record));
    const VersionedRecordHeader header = VersionedRecordHeader::Make(Record::kType, Record::kVersion);
    std::memcpy(record->header, &header, sizeof(record->header));
    Record& r = *record;
    r.speedMin = 200.0f, r.speedMax = 300.0f;
    r.elevationMin = 15.0f, r.elevationMax = 45.0f;
    r.lifetime = 10.0f;
    r.fadeTime = 0.1f;
    r.landingSpeedPercent = 25.0f;
    r.gravity = 200.0f;
    r.drag = 1.0f;
    r.randomSpinDirection = 1;
    r.useSourceColor = 1;
    r.spreadEnd = 360.0f;
    r.spreadJitter = 15.0f;
    r.primaryParticleID = r.primaryParticleIndex = Record::kNone;
    r.secondaryParticleID = r.secondaryParticleIndex = Record::kNone;
    r.flightParticleID = r.flightParticleIndex = Record::kNone;
    r.glowImageID = Record::kNone;
    r.glowRed = r.glowGreen = r.glowBlue = 1.0f;
    r.randomStartFrame = 1;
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
