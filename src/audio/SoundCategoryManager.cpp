#include "SoundCategoryManager.h"

#include <cstring>
#include <new>

#include "Logger.h"
#include "MResource.h"
#include "PropertiesReading.h"
#include "ResourceListManager.h"
#include "SoundEffectManager.h"

SoundCategoryManager* SoundCategoryManager::soundCategoryManager = nullptr;
SoundCategoryManager soundCategoryManager;

namespace {
using Record = SoundCategoryPropertiesResource;
}

SoundCategoryManager::SoundCategoryManager()
{
    soundCategoryManager = this;
}

SoundCategoryManager::~SoundCategoryManager()
{
    if (soundCategoryManager == this)
        soundCategoryManager = nullptr;
}

bool SoundCategoryManager::Initialize()
{
    TRACE_FUNCTION();
    if (managerInitialized != 0)
    {
        LOG_MESSAGE("SoundCategoryManager object is already initialized.");
        TRACE_FAILURE();
        return false;
    }
    if (!ResourceManager::Initialize(Record::kType, kFirstID, kCapacity))
    {
        LOG_FORMAT("Could not initialize resource manager with %d sound categories.", static_cast<int>(kCapacity));
        TRACE_FAILURE();
        return false;
    }
    managerInitialized = 1;
    return true;
}

bool SoundCategoryManager::ReadSoundCategoryResources(MResourceFile* file)
{
    TRACE_FUNCTION();
    ResourceReadingRules rules;
    rules.firstID = kFirstID;
    rules.lastID = kLastID;
    rules.currentVersion = VersionedRecordHeader::kCurrentVersion;
    rules.recordSize = Record::kSize;
    rules.notInitializedMessage = "SoundCategoryManager object is not initialized.";
    rules.loadFailureMessage = "Could not load sound category resources from the resource file.";
    rules.externalReferencesMessage = "There were problems finding all the external references for the sound category.";
    const ResourceReadingHooks hooks =
        ManagerReadingHooks<&SoundCategoryManager::UpdateSoundCategoryResource,
                            &SoundCategoryManager::FlipNecessaryBytes,
                            &SoundCategoryManager::UpdateExternalReferences,
                            &SoundCategoryManager::ValidateSoundCategoryProperties>(this);
    if (!ReadManagedResources(managerInitialized != 0, file, rules, hooks, nullptr))
    {
        TRACE_FAILURE();
        return false;
    }
    return true;
}

uint8_t* SoundCategoryManager::CheckedRecord(uint32_t index) const
{
    uint8_t* data = CheckedRecordData(index, "sound category", 0);
    if (data == nullptr)
        return nullptr;
    // Records of older versions are not size-checked when read.
    if (table[index]->GetResourceLength() < Record::kSize)
    {
        LOG_FORMAT("Sound category resource %d is %u bytes, not %u.", static_cast<int>(table[index]->GetResourceID()),
                   table[index]->GetResourceLength(), Record::kSize);
        return nullptr;
    }
    return data;
}

SoundCategoryPropertiesResource* SoundCategoryManager::GetSoundCategory(uint32_t index) const
{
    if (index >= table.Count() || table[index] == nullptr || table[index]->GetResourceLength() < Record::kSize)
        return nullptr;
    return reinterpret_cast<Record*>(table[index]->GetResourceDataPointer());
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
    for (uint32_t i = 0; i < table.Count(); i++)
    {
        if (table[i] == nullptr)
            LOG_FORMAT("Could not obtain sound category resource %d.", static_cast<int>(i));
        else if (table[i]->GetResourceDataPointer() == nullptr)
            LOG_FORMAT("Could not obtain sound category resource data pointer %d.", static_cast<int>(i));
    }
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
    if (resource == nullptr || resource->GetResourceLength() < Record::kSize)
        return false;
    const uint8_t* given = resource->GetResourceDataPointer();
    const MString description = resource->GetResourceDescription();
    for (uint32_t i = 0; i < table.Count(); i++)
    {
        const MResource* held = table[i];
        if (held == nullptr || held->GetResourceLength() != resource->GetResourceLength() ||
            held->GetResourceDescription() != description)
            continue;
        if (std::memcmp(held->GetResourceDataPointer() + offsetof(Record, orderMode),
                        given + offsetof(Record, orderMode), 12) == 0)
        {
            if (outID != nullptr)
                *outID = held->GetResourceID();
            return true;
        }
    }
    return false;
}

bool SoundCategoryManager::InitializeFromResource(MResource* resource, uint32_t* outID)
{
    return AddResourceAtNextUnusedID(resource, kFirstID, outID);
}

uint32_t SoundCategoryManager::CreateNewDefaultSoundCategory(const MString& description)
{
    TRACE_FUNCTION();
    const uint32_t id = GetNextUnusedResourceID(kFirstID);
    MResource* resource = new (std::nothrow) MResource();
    if (resource == nullptr)
    {
        LOG_MESSAGE("Could not create a new sound category resource.");
        TRACE_FAILURE();
        return 0;
    }
    Record record;
    FillDefaultRecord(&record);
    if (!resource->CreateResource(Record::kType, id, description.Data(), sizeof(record), &record))
    {
        LOG_MESSAGE("Could not create the resource data for the new sound category.");
        delete resource;
        TRACE_FAILURE();
        return 0;
    }
    uint32_t index = 0;
    if (!AddResource(resource, &index))
    {
        LOG_MESSAGE("Could not add new sound category resource to sound category list.");
        delete resource;
        TRACE_FAILURE();
        return 0;
    }
    ValidateResourcePointers();
    LOG_FORMAT("Number of sound category resources now %d.", static_cast<int>(table.Count()));
    return index;
}
