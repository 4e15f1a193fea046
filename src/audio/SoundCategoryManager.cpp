/*
 * Keeps the sound category records, corrects their settings and lists the sound effects that
 * belong to a category. Reading hands ValidateSoundCategoryProperties to the base class's reader,
 * so that the three settings of a record are brought into range. A record does not hold its
 * members: AddResourceListInfo finds them by searching the sound effect manager's records for the
 * category's ID. New records get default settings and are added through the base class, and the
 * search for a duplicate compares just the three settings.
 */
#include "SoundCategoryManager.h"

#include <cstring>

#include "Logger.h"
#include "MResource.h"
#include "PropertiesReading.h"
#include "ResourceListManager.h"
#include "SoundEffectManager.h"

// Null by constant initialization, which comes before the constructor of the global below runs, so
// the pointer set while that object is built is not wiped afterwards.
SoundCategoryManager* SoundCategoryManager::soundCategoryManager = nullptr;
SoundCategoryManager soundCategoryManager;

namespace {
using Record = SoundCategoryPropertiesResource;

// The categories' words; a record of an older version is not size-checked
// when read, so only a shorter one is refused.
constexpr FixedRecordKind kKind{
    "SoundCategoryManager", "sound categories", "sound category", "Sound category resource %d is %u bytes, not %u.",
    false,
    {"SoundCategoryManager object is not initialized.", "Could not load sound category resources from the resource file.",
     "There were problems finding all the external references for the sound category."}};

constexpr ResourceManager::NewRecordTexts kNewRecordTexts{
    "Could not create a new sound category resource.",
    "Could not create the resource data for the new sound category.",
    "Could not add new sound category resource to sound category list."};
} // namespace

SoundCategoryManager::SoundCategoryManager() : FixedRecordManager(kKind)
{
}

bool SoundCategoryManager::ReadSoundCategoryResources(MResourceFile* file)
{
    return ReadRecords<&SoundCategoryManager::ValidateSoundCategoryProperties>(__func__, file, nullptr);
}

SoundCategoryPropertiesResource* SoundCategoryManager::GetSoundCategory(uint32_t index) const
{
    return RecordAt(index);
}

bool SoundCategoryManager::UpdateExternalReferences()
{
    // A category refers to nothing: only missing records are reported.
    ForEachRecordWithData("sound category", [](uint32_t, uint8_t*) {});
    return true;
}

// Returns true only when a setting had to be corrected; false means either that all were in range
// or that the record is missing.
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
        // Zero becomes 1 and a value above the limit becomes the limit: volume class 0 turns into
        // 1, 7 into 3, and 2 stays as it is.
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
    // An unknown category, or one without data, adds nothing to the list.
    if (lists == nullptr || effects == nullptr || !GetResourceIndex(categoryID, &index) ||
        GetResourceDataPointer(index) == nullptr)
        return;
    for (uint32_t i = 0; i < effects->ResourceCount(); i++)
    {
        const SoundEffectPropertiesResource* effect = effects->GetSoundEffect(i);
        // Both ends of the accepted ID range count: 20000 to 21000.
        const uint32_t id = effects->GetResourceIDFromIndex(i);
        if (effect == nullptr || id < SoundEffectManager::kFirstID || id > SoundEffectManager::kFirstID + 1000)
            continue;
        for (uint32_t slot : effect->soundCategories)
            if (slot == categoryID)
            {
                // Leaving the slot loop after the first match lists an effect once, even if it
                // names the category in two slots.
                lists->AddResource(level, SoundEffectPropertiesResource::kType, id, "sound", categoryID);
                break;
            }
    }
}

void SoundCategoryManager::FillDefaultRecord(SoundCategoryPropertiesResource* record)
{
    // The values set below lie within the limits of ValidateSoundCategoryProperties, so validation
    // leaves a new record unchanged.
    StartRecord(record);
    record->orderMode = Record::kRandomOrder;
    record->reservedMode = 1;
    record->volumeClass = Record::kEffectsVolume;
}

bool SoundCategoryManager::DoesResourceAlreadyExist(const MResource* resource, uint32_t* outID) const
{
    // The three settings decide; the header and the reserved bytes do not.
    return FindMatchingRecord(
        resource, Record::kSize,
        [](const uint8_t* held, const uint8_t* given) {
            // Twelve bytes cover the three 32-bit settings at offsets 32, 36 and 40; the reserved
            // bytes start at 44.
            return std::memcmp(held + offsetof(Record, orderMode), given + offsetof(Record, orderMode), 12) == 0;
        },
        outID);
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
