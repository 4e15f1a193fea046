#include "CloudManager.h"

#include <cstring>

#include "Logger.h"
#include "MResource.h"
#include "MResourceFile.h"
#include "MResourceIDTranslator.h"
#include "PropertiesReading.h"
#include "ResourceListManager.h"
#include "SingletonLookup.h"
#include "SpriteImage.h"
#include "SpriteManager.h"
#include "VersionedRecordHeader.h"

using namespace CloudLayout;

namespace {

const char kNoun[] = "cloud";
const char kExternalReferencesMessage[] = "There were problems finding all the external references for the cloud.";

} // namespace

CloudManager::CloudManager()
{
    spriteManager = nullptr;
}

CloudManager::~CloudManager()
{
    managerInitialized = 0;
}

bool CloudManager::Initialize()
{
    TRACE_FUNCTION();
    if (managerInitialized != 0)
    {
        LOG_MESSAGE("CloudManager object is already initialized.");
        TRACE_FAILURE();
        return false;
    }
    if (!ObtainSingleton(spriteManager, SpriteManager::spriteManager,
                         "The SpriteManager singleton pointer could not be obtained."))
    {
        TRACE_FAILURE();
        return false;
    }
    if (!ResourceManager::Initialize(kType, kFirstID, kCapacity))
    {
        LOG_FORMAT("Could not initialize resource manager with %d cloud.", static_cast<int>(kCapacity));
        TRACE_FAILURE();
        return false;
    }
    managerInitialized = 1;
    return true;
}

bool CloudManager::ReadCloudResources(MResourceFile* file, ProgressCallback callback)
{
    TRACE_FUNCTION();
    ResourceReadingRules rules = PropertiesReadingRules(
        kFirstID, kLastID, VersionedRecordHeader::kCurrentVersion, kRecordSize, kOwnFields,
        "CloudManager object is not initialized.", "Could not load cloud resources from the resource file.",
        kExternalReferencesMessage);
    // Cloud records have one layout: old or current, a record is exactly its size.
    rules.olderRecordsMayBeLonger = false;
    const ResourceReadingHooks hooks =
        PropertiesReadingHooks<&CloudManager::UpdateCloudResource, &CloudManager::UpdateExternalReferences,
                               &CloudManager::ValidateCloudProperties>(this);
    if (!ReadManagedResources(managerInitialized != 0, file, rules, hooks, callback))
    {
        TRACE_FAILURE();
        return false;
    }
    return true;
}

CloudPropertiesResource* CloudManager::GetCloudRecord(uint32_t index) const
{
    if (index >= table.Count() || table[index] == nullptr || table[index]->GetResourceDataPointer() == nullptr ||
        table[index]->GetResourceLength() < kRecordSize)
        return nullptr;
    return reinterpret_cast<CloudPropertiesResource*>(table[index]->GetResourceDataPointer());
}

SpriteImage* CloudManager::GetCloudImage(uint32_t index) const
{
    return index < images.size() && index < table.Count() ? images[index] : nullptr;
}

bool CloudManager::UpdateCloudResource(uint32_t index)
{
    // No older layout differs from the current one: the record stays as stored.
    return CheckedRecordData(index, kNoun, 0) != nullptr;
}

bool CloudManager::FlipNecessaryBytes(uint32_t index)
{
    return FlipPropertiesRecord(*this, index, kNoun, kRecordSize, kOwnFields);
}

bool CloudManager::ValidateCloudProperties(uint32_t index)
{
    uint8_t* data = CheckedRecordData(index, kNoun, kRecordSize);
    if (data == nullptr)
        return false;
    return ValidateCloudRecord(reinterpret_cast<CloudPropertiesResource*>(data));
}

bool CloudManager::UpdateExternalReferences()
{
    TRACE_FUNCTION();
    bool complete = true;
    images.fill(nullptr);
    for (uint32_t index = 0; index < table.Count() && index < images.size(); index++)
    {
        if (table[index] == nullptr)
        {
            LOG_FORMAT("Could not obtain cloud resource %d.", static_cast<int>(index));
            continue;
        }
        CloudPropertiesResource* r = GetCloudRecord(index);
        if (r == nullptr)
        {
            LOG_FORMAT("Could not obtain cloud resource data pointer %d.", static_cast<int>(index));
            continue;
        }
        // A found image keeps its stored index word; a missing one has it set to none.
        r->spriteImage = 0;
        images[index] = spriteManager != nullptr && r->spriteImageID != kNone
                            ? spriteManager->GetSpriteFromResourceID(r->spriteImageID)
                            : nullptr;
        if (images[index] == nullptr)
        {
            LOG_FORMAT("Could not get sprite image for image resource %d.", static_cast<int>(r->spriteImageID));
            r->spriteImageIndex = kNone;
            complete = false;
        }
    }
    if (!complete)
    {
        LOG_MESSAGE(kExternalReferencesMessage);
        TRACE_FAILURE();
    }
    return complete;
}

uint32_t CloudManager::CreateNewDefaultCloud(const MString& description)
{
    TRACE_FUNCTION();
    CloudPropertiesResource record;
    MakeDefaultCloudRecord(&record);
    const uint32_t index = AddNewRecord(kType, kFirstID, description.Data(), &record, kRecordSize, kNoun, kNoun);
    UpdateExternalReferences();
    LOG_FORMAT("Number of cloud resources now %d.", static_cast<int>(table.Count()));
    return index;
}

bool CloudManager::DoesResourceAlreadyExist(const MResource* candidate, uint32_t* foundID) const
{
    return FindMatchingRecord(
        candidate, kRecordSize,
        [](const uint8_t* data, const uint8_t* candidateData) {
            CloudPropertiesResource stored, given;
            std::memcpy(&stored, data, sizeof(stored));
            std::memcpy(&given, candidateData, sizeof(given));
            return SameCloudValues(stored, given);
        },
        foundID);
}

bool CloudManager::InitializeFromResource(MResource* resource, uint32_t* newID)
{
    return AddResourceAtNextUnusedID(resource, kFirstID, newID);
}

void CloudManager::TranslateResourceIDs(MResource* resource) const
{
    MResourceIDTranslator* translator = MResourceIDTranslator::resourceIDTranslator;
    if (translator == nullptr || resource == nullptr || resource->GetResourceDataPointer() == nullptr ||
        resource->GetResourceLength() < kRecordSize)
        return;
    auto* r = reinterpret_cast<CloudPropertiesResource*>(resource->GetResourceDataPointer());
    r->spriteImageID = translator->GetTranslatedResourceID(FourCharCode("SPRT"), r->spriteImageID);
}

bool CloudManager::AddResourceListInfo(uint32_t level, uint32_t cloudID) const
{
    ResourceListManager* lists = ResourceListManager::resourceListManager;
    uint32_t index = 0;
    if (lists == nullptr || !GetResourceIndex(cloudID, &index))
        return false;
    const CloudPropertiesResource* r = GetCloudRecord(index);
    if (r == nullptr)
        return false;
    lists->AddResource(level, FourCharCode("SPRT"), r->spriteImageID, kNoun, cloudID);
    return true;
}

void CloudManager::WriteRecord(const CloudPropertiesResource& record, int byteOrder, uint8_t* out)
{
    RecordLayout::Write(record, kFields, byteOrder != ResourceLayout::HostByteOrder(), out);
}
