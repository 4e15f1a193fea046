#include "DebrisManager.h"

#include <cstring>

#include "Logger.h"
#include "MResource.h"
#include "MResourceIDTranslator.h"
#include "ParticleManager.h"
#include "PropertiesReading.h"
#include "RecordValidation.h"
#include "ResourceListManager.h"
#include "SingletonLookup.h"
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

} // namespace

DebrisManager::DebrisManager() {}

DebrisManager::~DebrisManager()
{
    managerInitialized = 0;
}

bool DebrisManager::Initialize()
{
    TRACE_FUNCTION();
    if (managerInitialized != 0)
    {
        LOG_MESSAGE("DebrisManager object is already initialized.");
        TRACE_FAILURE();
        return false;
    }
    if (!ObtainSingleton(spriteManager, SpriteManager::spriteManager,
                         "The SpriteManager singleton pointer could not be obtained.") ||
        !ObtainSingleton(particleManager, WorldTables::Records(tables, &WorldRecords::particles),
                         "The ParticleManager singleton pointer could not be obtained."))
    {
        TRACE_FAILURE();
        return false;
    }
    if (!ResourceManager::Initialize(Record::kType, kFirstID, kCapacity))
    {
        LOG_FORMAT("Could not initialize resource manager with %d debris.", static_cast<int>(kCapacity));
        TRACE_FAILURE();
        return false;
    }
    managerInitialized = 1;
    return true;
}

ResourceReadingRules DebrisManager::Rules() const
{
    return PropertiesReadingRules(kFirstID, kLastID, Record::kVersion, kRecordSize, kDebrisBodyFields,
                                  "DebrisManager object is not initialized.",
                                  "Could not load debris resources from the resource file.",
                                  "There were problems finding all the external references for the debris.");
}

ResourceReadingHooks DebrisManager::Hooks()
{
    return PropertiesReadingHooks<&DebrisManager::UpdateDebrisResource, &DebrisManager::UpdateExternalReferences,
                                  &DebrisManager::ValidateDebrisProperties>(this);
}

bool DebrisManager::ReadDebrisResources(MResourceFile* file, ResourceManager::ProgressCallback callback)
{
    TRACE_FUNCTION();
    if (!ReadManagedResources(managerInitialized != 0, file, Rules(), Hooks(), callback))
    {
        TRACE_FAILURE();
        return false;
    }
    return true;
}

bool DebrisManager::FlipNecessaryBytes(uint32_t index)
{
    return FlipPropertiesRecord(*this, index, kNoun, kRecordSize, kDebrisBodyFields);
}

bool DebrisManager::UpdateDebrisResource(uint32_t index)
{
    // No older layout differs: an older record is used as stored.
    return CheckedRecordData(index, kNoun, VersionedRecordHeader::kSize) != nullptr;
}

bool DebrisManager::ValidateDebrisProperties(uint32_t index)
{
    uint8_t* data = CheckedRecordData(index, kNoun, kRecordSize);
    if (data == nullptr)
        return false;
    Record& r = *reinterpret_cast<Record*>(data);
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

bool DebrisManager::UpdateExternalReferences()
{
    TRACE_FUNCTION();
    bool complete = true;
    for (uint32_t i = 0; i < table.Count(); i++)
    {
        if (table[i] == nullptr)
        {
            LOG_FORMAT("Could not obtain debris resource %d.", static_cast<int>(i));
            continue;
        }
        if (table[i]->GetResourceDataPointer() == nullptr)
        {
            LOG_FORMAT("Could not obtain debris resource data pointer %d.", static_cast<int>(i));
            continue;
        }
        Record* r = GetDebris(i);
        if (r == nullptr)
            continue;
        if (r->imageID != Record::kNone && GetDebrisImage(i) == nullptr)
        {
            LOG_FORMAT("Could not get sprite image for image resource %d.", static_cast<int>(r->imageID));
            complete = false;
        }
        complete &= properties_references::ResolveTrailParticles(particleManager, *r);
        if (r->glowImageID != Record::kNone && GetDebrisGlowImage(i) == nullptr)
        {
            LOG_FORMAT("Could not get image for debris glow ID %d.", static_cast<int>(r->glowImageID));
            complete = false;
        }
    }
    if (!complete)
    {
        LOG_MESSAGE("There were problems finding all the external references for the debris.");
        TRACE_FAILURE();
    }
    return complete;
}

DebrisPropertiesResource* DebrisManager::GetDebris(uint32_t index) const
{
    if (index >= table.Count() || table[index] == nullptr || table[index]->GetResourceDataPointer() == nullptr ||
        table[index]->GetResourceLength() < kRecordSize)
        return nullptr;
    return reinterpret_cast<Record*>(table[index]->GetResourceDataPointer());
}

SpriteImage* DebrisManager::GetDebrisImage(uint32_t index) const
{
    const Record* record = GetDebris(index);
    if (record == nullptr || spriteManager == nullptr)
        return nullptr;
    return spriteManager->GetSpriteFromResourceID(record->imageID);
}

SpriteImage* DebrisManager::GetDebrisGlowImage(uint32_t index) const
{
    const Record* record = GetDebris(index);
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

void DebrisManager::WriteRecord(const DebrisPropertiesResource& record, int byteOrder, uint8_t* out)
{
    RecordLayout::Write(record, kDebrisFields, byteOrder != ResourceLayout::HostByteOrder(), out);
}

uint32_t DebrisManager::CreateNewDefaultDebris(const MString& description)
{
    TRACE_FUNCTION();
    Record record;
    FillDefaultRecord(&record);
    const uint32_t index = AddNewRecord(Record::kType, kFirstID, description.Data(), &record, kRecordSize, kNoun, kNoun);
    LOG_FORMAT("Number of debris resources now %d.", static_cast<int>(table.Count()));
    return index;
}

bool DebrisManager::DoesResourceAlreadyExist(const MResource* candidate, uint32_t* foundID) const
{
    return FindMatchingRecord(
        candidate, kRecordSize,
        [](const uint8_t* data, const uint8_t* given) {
            // Floats compare as floats (0 equals -0), whole words as words.
            for (const ResourceLayout::LayoutField& field : kDebrisBodyFields)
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
        },
        foundID);
}

bool DebrisManager::InitializeFromResource(MResource* resource, uint32_t* newID)
{
    return AddResourceAtNextUnusedID(resource, kFirstID, newID);
}

void DebrisManager::TranslateResourceIDs(MResource* resource) const
{
    MResourceIDTranslator* translator = MResourceIDTranslator::resourceIDTranslator;
    if (translator == nullptr || resource == nullptr || resource->GetResourceDataPointer() == nullptr ||
        resource->GetResourceLength() < kRecordSize)
        return;
    auto* r = reinterpret_cast<Record*>(resource->GetResourceDataPointer());
    const uint32_t sprite = FourCharCode("SPRT");
    const uint32_t particle = FourCharCode("PART");
    r->imageID = translator->GetTranslatedResourceID(sprite, r->imageID);
    r->glowImageID = translator->GetTranslatedResourceID(sprite, r->glowImageID);
    r->primaryParticleID = translator->GetTranslatedResourceID(particle, r->primaryParticleID);
    r->secondaryParticleID = translator->GetTranslatedResourceID(particle, r->secondaryParticleID);
    r->flightParticleID = translator->GetTranslatedResourceID(particle, r->flightParticleID);
}

void DebrisManager::AddResourceListInfo(uint32_t level, uint32_t debrisID) const
{
    ResourceListManager* list = ResourceListManager::resourceListManager;
    uint32_t index = 0;
    if (list == nullptr || !GetResourceIndex(debrisID, &index))
        return;
    const Record* r = GetDebris(index);
    if (r == nullptr)
        return;
    list->AddResource(level, FourCharCode("SPRT"), r->imageID, kNoun, debrisID);
    if (particleManager != nullptr)
    {
        if (r->primaryParticleUsed == 1)
            particleManager->AddResourceListInfo(level, r->primaryParticleID);
        if (r->secondaryParticleUsed == 1)
            particleManager->AddResourceListInfo(level, r->secondaryParticleID);
        if (r->flightParticleUsed == 1)
            particleManager->AddResourceListInfo(level, r->flightParticleID);
    }
    if (r->glowUsed == 1)
        list->AddResource(level, FourCharCode("SPRT"), r->glowImageID, kNoun, debrisID);
}

bool DebrisManager::StatusDebrisHaveImages(uint32_t* count) const
{
    uint32_t withImage = 0;
    uint32_t withData = 0;
    for (uint32_t i = 0; i < table.Count(); i++)
    {
        if (table[i] == nullptr || table[i]->GetResourceDataPointer() == nullptr)
            continue;
        withData++;
        if (GetDebrisImage(i) != nullptr)
            withImage++;
    }
    if (count != nullptr)
        *count = withImage;
    return withImage == withData;
}
