// The data manager of the cloud records ('MOLN' 1000 to 1100, room for 100).
//
// The cloud step of a scenario load reads every record (checking its
// versioned header and its exact length, converting its byte order by the
// record's field table), resolves each record's sprite and applies the
// validation rules. The loaded sprites are kept beside the records
// (GetCloudImage), never in the record's words.
//
// The shell owns the one instance (ScenarioRecords.h); the families reach it
// through the world's table (`WorldRecords`).
#pragma once

#include <array>
#include <cstdint>

#include "CloudPropertiesResource.h"
#include "MString.h"
#include "ResourceManager.h"

class MResource;
class MResourceFile;
class SpriteImage;
class SpriteManager;

class CloudManager : public ResourceManager
{
public:
    static constexpr uint32_t kNone = CloudLayout::kNone;
    static constexpr uint32_t kRecordSize = sizeof(CloudPropertiesResource);

    CloudManager();
    ~CloudManager();
    CloudManager(const CloudManager&) = delete;
    CloudManager& operator=(const CloudManager&) = delete;

    // Binds the sprite manager and sets up the table.
    bool Initialize();
    // Reads the scenario's records from the open container.
    bool ReadCloudResources(MResourceFile* file, ResourceManager::ProgressCallback callback);

    // The steps of the reader, by table index.
    bool UpdateCloudResource(uint32_t index);
    // Converts the record's own fields by the current byte order (the reader
    // does this itself through the field table; kept for records copied in by hand).
    bool FlipNecessaryBytes(uint32_t index);
    // True when it changed a field.
    bool ValidateCloudProperties(uint32_t index);
    bool UpdateExternalReferences();

    // Editing operations.
    uint32_t CreateNewDefaultCloud(const MString& description);
    bool DoesResourceAlreadyExist(const MResource* candidate, uint32_t* foundID) const;
    bool InitializeFromResource(MResource* resource, uint32_t* newID);
    // Renumbers the image reference of a record being merged into another file.
    void TranslateResourceIDs(MResource* resource) const;
    // Lists the image of the cloud with that ID in the level's resource list;
    // true when it was listed.
    bool AddResourceListInfo(uint32_t level, uint32_t cloudID) const;

    // The record at a table index, in host order; null when there is none of the full size.
    CloudPropertiesResource* GetCloudRecord(uint32_t index) const;
    // The loaded sprite of the record at a table index; null for a bad index or a missing image.
    SpriteImage* GetCloudImage(uint32_t index) const;

    // The record CreateNewDefaultCloud makes, in host order.
    static void FillDefaultRecord(CloudPropertiesResource* record) { MakeDefaultCloudRecord(record); }
    // The record's bytes as stored in a container of `byteOrder`.
    static void WriteRecord(const CloudPropertiesResource& record, int byteOrder, uint8_t* out);

    SpriteManager* spriteManager = nullptr;
    int32_t managerInitialized = 0;

private:
    std::array<SpriteImage*, CloudLayout::kCapacity> images{};
};
