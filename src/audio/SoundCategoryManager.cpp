#include "SoundCategoryManager.h"

#include <cstring>

#include "Logger.h"
#include "MResource.h"
#include "PropertiesReading.h"
#include "ResourceListManager.h"
#include "SoundEffectManager.h"

SoundCategoryManager* SoundCategoryManager::soundCategoryManager = nullptr;
SoundCategoryManager soundCategoryManager;

namespace {
using Record = SoundCategoryPropertiesResource;

constexpr ReadingTexts kReadingTexts{
    "SoundCategoryManager object is not initialized.", "Could not load sound category resources from the resource file.",
    "There were problems finding all the external references for the sound category."};

constexpr ResourceManager::NewRecordTexts kNewRecordTexts{
    "Could not create a new sound category resource.",
    "Could not create the resource data for the new sound category.",
    "Could not add new sound category resource to sound category list."};
} // namespace

bool SoundCategoryManager::Initialize()
{
    TRACE_FUNCTION();
    if (!RefuseSecondSetUp(managerInitialized, "SoundCategoryManager") ||
        !SetUpTable(Record::kType, kFirstID, kCapacity, "sound categories"))
    {
        TRACE_FAILURE();
        return false;
    }
    managerInitialized = 1;
    return true;
}

bool SoundCategoryManager::ReadSoundCategoryResources(MResourceFile* file)
{
    TRACE_FUNCTION();
    // Every record is exactly its size; the reader converts its own fields.
    return ReadManagedResources(
        orvexTraceScope_, managerInitialized != 0, file,
        ManagerReadingRules(kFirstID, kLastID, Record::kSize, SoundCategoryLayout::kOwnFields, false, kReadingTexts),
        PropertiesReadingHooks<&SoundCategoryManager::UpdateSoundCategoryResource,
                               &SoundCategoryManager::UpdateExternalReferences,
                               &SoundCategoryManager::ValidateSoundCategoryProperties>(this),
        nullptr);
}

uint8_t* SoundCategoryManager::CheckedRecord(uint32_t index) const
{
    // Records of older versions are not size-checked when read.
    return CheckedSizedRecord(index, "sound category", Record::kSize, false,
                              "Sound category resource %d is %u bytes, not %u.");
}

SoundCategoryPropertiesResource* SoundCategoryManager::GetSoundCategory(uint32_t index) const
{
    return reinterpret_cast<Record*>(SizedRecordData(index, Record::kSize, false));
}

bool SoundCategoryManager::FlipNecessaryBytes(uint32_t index)
{
    uint8_t* data = CheckedRecord(index);
    return data != nullptr && FlipRecordFields(data, Record::kSize, SoundCategoryLayout::kOwnFields);
}

bool SoundCategoryManager::UpdateSoundCategoryResource(uint32_t index)
{
    return CheckedRecord(index) != nullptr;
}

bool SoundCategoryManager::UpdateExternalReferences()
{
    // A category refers to nothing: only missing records are reported.
    ForEachRecordWithData("sound category", [](uint32_t, uint8_t*) {});
    return true;
}

bool SoundCategoryManager::ValidateSoundCategoryProperties(uint32_t index)
{
    UpdateExternalReferences();
    uint8_t* data = CheckedRecord(index);
    if (data == nullptr)
        return false;
    auto* record = reinterpret_cast<Record*>(data);
    struct Limit
    {
        uint32_t Record::*field;
        uint32_t highest;
    };
    static constexpr Limit kLimits[] = {
        {&Record::orderMode, Record::kSequentialOrder},
        {&Record::reservedMode, 2},
        {&Record::volumeClass, Record::kDroneVolume},
    };
    bool changed = false;
    for (const Limit& limit : kLimits)
    {
        uint32_t& value = record->*limit.field;
        const uint32_t corrected = value == 0 ? 1 : (value > limit.highest ? limit.highest : value);
        if (corrected != value)
        {
            value = corrected;
            changed = true;
        }
    }
    return changed;
}

void SoundCategoryManager::AddResourceListInfo(uint32_t level, uint32_t categoryID)
{
    ResourceListManager* lists = ResourceListManager::resourceListManager;
    SoundEffectManager* effects = SoundEffectManager::soundEffectManager;
    uint32_t index = 0;
    if (lists == nullptr || effects == nullptr || !GetResourceIndex(categoryID, &index) ||
        GetResourceDataPointer(index) == nullptr)
        return;
    for (uint32_t i = 0; i < effects->ResourceCount(); i++)
    {
        const SoundEffectPropertiesResource* effect = effects->GetSoundEffect(i);
        const uint32_t id = effects->GetResourceIDFromIndex(i);
        if (effect == nullptr || id < SoundEffectManager::kFirstID || id > SoundEffectManager::kFirstID + 1000)
            continue;
        for (uint32_t slot : effect->soundCategories)
            if (slot == categoryID)
            {
                lists->AddResource(level, SoundEffectPropertiesResource::kType, id, "sound", categoryID);
                break;
            }
    }
}

void SoundCategoryManager::FillDefaultRecord(SoundCategoryPropertiesResource* record)
{
    std::memset(record, 0, sizeof(*record));
    const VersionedRecordHeader header = VersionedRecordHeader::Make(Record::kType);
    std::memcpy(record->header, &header, sizeof(record->header));
    record->orderMode = Record::kRandomOrder;
    record->reservedMode = 1;
    record->volumeClass = Record::kEffectsVolume;
}

std::vector<uint8_t> SoundCategoryManager::MakeRecordData(const SoundCategoryPropertiesResource& record,
                                                          int byteOrder)
{
    std::vector<uint8_t> data(sizeof(record));
    RecordLayout::Write(record, SoundCategoryLayout::kFields, byteOrder != ResourceLayout::HostByteOrder(), data.data());
    return data;
}

bool SoundCategoryManager::DoesResourceAlreadyExist(const MResource* resource, uint32_t* outID) const
{
    // The three settings decide; the header and the reserved bytes do not.
    return FindMatchingRecord(
        resource, Record::kSize,
        [](const uint8_t* held, const uint8_t* given) {
            return std::memcmp(held + offsetof(Record, orderMode), given + offsetof(Record, orderMode), 12) == 0;
        },
        outID);
}

bool SoundCategoryManager::InitializeFromResource(MResource* resource, uint32_t* outID)
{
    return AddResourceAtNextUnusedID(resource, kFirstID, outID);
}

uint32_t SoundCategoryManager::CreateNewDefaultSoundCategory(const MString& description)
{
    TRACE_FUNCTION();
    Record record;
    FillDefaultRecord(&record);
    uint32_t index = 0;
    if (!AddCountedRecord(Record::kType, kFirstID, description.Data(), &record, sizeof(record), kNewRecordTexts,
                          "Number of sound category resources now %d.", index,
                          [this](uint32_t) { ValidateResourcePointers(); }))
        TRACE_FAILURE();
    return index;
}
