#include "ParticleManager.h"

#include <cmath>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "Logger.h"
#include "MFile.h"
#include "MResource.h"
#include "MResourceIDTranslator.h"
#include "PropertiesReading.h"
#include "RecordValidation.h"
#include "ResourceListManager.h"
#include "SpriteManager.h"

namespace {

using Record = ParticlePropertiesResource;
constexpr const char* kNoun = "particle";
using namespace record_validation;

// The words from offset 40 to 247 that are whole numbers; every other word of that stretch is a float.
constexpr size_t kWholeNumberOffsets[] = {
    offsetof(Record, directionRelativeToMotion), offsetof(Record, inheritVelocity),
    offsetof(Record, mirrorRelativeDirection), offsetof(Record, useDrag), offsetof(Record, useTurbulence),
    offsetof(Record, additive), offsetof(Record, randomColorChannels), offsetof(Record, colorCurve),
    offsetof(Record, fadeCurve), offsetof(Record, sizeCurve), offsetof(Record, frameMode),
    offsetof(Record, spins), offsetof(Record, randomSpinDirection),
};

bool IsWholeNumber(size_t offset)
{
    for (size_t whole : kWholeNumberOffsets)
        if (whole == offset)
            return true;
    return false;
}

bool SameParticleValues(const Record& held, const Record& candidate)
{
    const auto* data = reinterpret_cast<const uint8_t*>(&held);
    const auto* given = reinterpret_cast<const uint8_t*>(&candidate);
    if (std::memcmp(data + offsetof(Record, imageID), given + offsetof(Record, imageID), 4) != 0)
        return false;
    for (size_t offset = offsetof(Record, speedMin); offset < offsetof(Record, childParticleID); offset += 4)
    {
        if (IsWholeNumber(offset))
        {
            if (std::memcmp(data + offset, given + offset, 4) != 0)
                return false;
            continue;
        }
        float a, b;
        std::memcpy(&a, data + offset, 4);
        std::memcpy(&b, given + offset, 4);
        if (!(a == b))
            return false;
    }
    return true;
}

} // namespace

const FamilyDescription<ParticlePropertiesResource> ParticleManager::kFamily{
    "Particle", kNoun, "particles", true, Record::kType, ParticleLayout::kFirstID, ParticleLayout::kLastID,
    ParticleLayout::kFields, ParticleLayout::kOwnFields, true, ValidateRecord, FillDefaultRecord, SameParticleValues};

bool ParticleManager::ResolveRecord(ParticlePropertiesResource* record, NoFamilyImages*) const
{
    bool complete = true;
    const bool sheetLoaded =
        spriteManager != nullptr && spriteManager->GetSpriteFromResourceID(record->imageID) != nullptr;
    if (record->imageID != Record::kNone && !sheetLoaded)
    {
        LOG_FORMAT("Could not get sprite image for image resource %d.", static_cast<int>(record->imageID));
        complete = false;
    }
    complete &= ResolvePropertiesReference(this, record->childParticleID, record->childParticleIndex,
                                           "Could not get index for primary particle ID %d.");
    return complete;
}

void ParticleManager::RenumberRecord(ParticlePropertiesResource* record, const RecordRenumbering& translate)
{
    translate("SPRT", record->imageID);
    translate("PART", record->childParticleID);
}

bool ParticleManager::ValidateRecord(ParticlePropertiesResource* record)
{
    Record& r = *record;
    bool changed = false;
    changed |= SwapIfGreater(r.speedMin, r.speedMax);
    changed |= SwapIfGreater(r.endSpeedMin, r.endSpeedMax);
    changed |= SwapIfGreater(r.lifetimeMin, r.lifetimeMax);
    changed |= SwapIfGreater(r.offsetMin, r.offsetMax);
    changed |= ValidateDirectionRange(r.directionMin, r.directionMax);
    changed |= SwapIfGreater(r.delayMin, r.delayMax);
    changed |= ClampFlag(r.directionRelativeToMotion);
    changed |= ClampFlag(r.inheritVelocity);
    changed |= ClampFlag(r.mirrorRelativeDirection);
    changed |= ClampFlag(r.useDrag);
    if (r.drag < 0.0f)
        r.drag = 0.0f, changed = true;
    changed |= ClampFlag(r.useTurbulence);
    changed |= SwapIfGreater(r.turbulenceSpeedMin, r.turbulenceSpeedMax);
    if (r.turbulencePeriod < 0.0f)
        r.turbulencePeriod = 1.0f, changed = true;
    changed |= ValidateDirectionRange(r.turbulenceDirectionMin, r.turbulenceDirectionMax);
    changed |= ClampFlag(r.additive);
    for (float* bound = &r.startRedMin; bound <= &r.endAlphaMax; ++bound)
        changed |= Clamp(*bound, 0.0f, 1.0f);
    changed |= ClampFlag(r.randomColorChannels);
    changed |= ClampCurve(r.colorCurve, 6);
    changed |= ClampCurve(r.fadeCurve, 6);
    changed |= ClampCurve(r.sizeCurve, 6);
    changed |= ClampCurve(r.frameMode, 2);
    changed |= ClampFlag(r.spins);
    changed |= ClampFlag(r.randomSpinDirection);
    changed |= SwapIfGreater(r.spinRateMin, r.spinRateMax);
    changed |= Clamp(r.childJitterPercent, 0.0f, 100.0f);
    if (r.childCount > 100)
        r.childCount = 100, changed = true;
    changed |= Clamp(r.childSpread, 0.0f, 360.0f);
    changed |= Clamp(r.childAngleOffset, 0.0f, 180.0f);
    if (r.maxGeneration > 100)
        r.maxGeneration = 100, changed = true;
    // Too early a spawn is taken as "at the end of the life", not as the earliest allowed.
    if (r.childSpawnPercent < 10.0f || r.childSpawnPercent > 100.0f)
        r.childSpawnPercent = 100.0f, changed = true;
    return changed;
}

bool ParticleManager::UpdateParticleResource(uint32_t index)
{
    TRACE_FUNCTION();
    uint8_t* data = CheckedRecordData(index, kNoun, VersionedRecordHeader::kSize);
    if (data == nullptr)
    {
        TRACE_FAILURE();
        return false;
    }
    // The header is in host order here; the body still in the file's.
    VersionedRecordHeader header{};
    VersionedRecordHeader::Read(data, VersionedRecordHeader::kSize, false, &header);
    if (header.version != Record::kOlderVersion)
        return true;
    MResource* old = table[index];
    if (old->GetResourceLength() < Record::kOlderSize)
    {
        // Left short: the reader drops it rather than read past its end.
        LOG_FORMAT("The older particle resource %d is %d bytes, shorter than the %d bytes of its layout.",
                   static_cast<int>(old->GetResourceID()), static_cast<int>(old->GetResourceLength()),
                   static_cast<int>(Record::kOlderSize));
        TRACE_FAILURE();
        return false;
    }
    // The fields the older layout lacks, at their defaults and in the file's
    // byte order like the copied body, so the conversion that follows gives
    // the same values in either order.
    Record defaults;
    FillDefaultRecord(&defaults);
    uint8_t buffer[kRecordSize];
    RecordLayout::Write(defaults, ParticleLayout::kFields, MFile::currentEndianness != MFile::hostEndianness, buffer);
    std::memcpy(buffer, data, Record::kOlderSize);
    header.version = Record::kVersion;
    header.Write(buffer, false);

    const uint32_t id = old->GetResourceID();
    const MString description = old->GetResourceDescription();
    MResource* upgraded = new (std::nothrow) MResource();
    if (upgraded == nullptr || !upgraded->CreateResource(Record::kType, id, description.Data(), kRecordSize, buffer))
    {
        delete upgraded;
        LOG_FORMAT("Could not upgrade particle resource %d.", static_cast<int>(id));
        TRACE_FAILURE();
        return false;
    }
    DeleteResource(id, true);
    if (!AddResource(upgraded))
    {
        delete upgraded;
        TRACE_FAILURE();
        return false;
    }
    return true;
}

SpriteImage* ParticleManager::GetParticleImage(uint32_t index) const
{
    const Record* record = RecordAt(index);
    if (record == nullptr || spriteManager == nullptr)
        return nullptr;
    return spriteManager->GetSpriteFromResourceID(record->imageID);
}

void ParticleManager::FillDefaultRecord(ParticlePropertiesResource* record)
{
    std::memset(record, 0, sizeof(*record));
    const VersionedRecordHeader header = VersionedRecordHeader::Make(Record::kType, Record::kVersion);
    std::memcpy(record->header, &header, sizeof(record->header));
    Record& r = *record;
    r.imageID = 0;
    r.speedMin = r.speedMax = 100.0f;
    r.lifetimeMin = r.lifetimeMax = 1.0f;
    r.directionMax = 360.0f;
    r.drag = 1.0f;
    r.turbulenceSpeedMin = r.turbulenceSpeedMax = 100.0f;
    r.turbulencePeriod = 1.0f;
    r.turbulenceDirectionMax = 360.0f;
    for (float* bound = &r.startRedMin; bound <= &r.endAlphaMax; ++bound)
        *bound = 1.0f;
    r.colorCurve = r.fadeCurve = r.sizeCurve = 1;
    r.frameMode = 1;
    r.spinRateMin = r.spinRateMax = 360.0f;
    r.startScale = 1.0f;
    r.endScale = 0.0f;
    r.childParticleID = Record::kNone;
    r.childParticleIndex = Record::kNone;
    r.childCount = 2;
    r.childSpread = 90.0f;
    r.maxGeneration = 1;
    r.childSpawnPercent = 100.0f;
}

void ParticleManager::AddResourceListInfo(uint32_t level, uint32_t particleID) const
{
    ResourceListManager* list = ResourceListManager::resourceListManager;
    uint32_t index = 0;
    if (list == nullptr || !GetResourceIndex(particleID, &index))
        return;
    // The images of the kinds its particles spawn are needed as well: a kind
    // named only as a child would otherwise have no sheet in the level. The
    // walk ends at a kind without a child, and a chain that turns back on
    // itself ends once it has been as long as the table.
    uint32_t id = particleID;
    for (uint32_t generation = 0; generation < table.Count(); generation++)
    {
        const Record* record = RecordAt(index);
        if (record == nullptr)
            return;
        list->AddResource(level, FourCharCode("SPRT"), record->imageID, kNoun, id);
        if (record->childParticleID == particleID || !GetResourceIndex(record->childParticleID, &index))
            return;
        id = record->childParticleID;
    }
}

bool ParticleManager::StatusParticlesHaveImages(uint32_t* count)
{
    return CountEntriesWithData(count, [this](uint32_t i) { return GetParticleImage(i) != nullptr; });
}
