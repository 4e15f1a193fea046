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

#include <cstdint>

#include "CloudPropertiesResource.h"
#include "FamilyRecordManager.h"
#include "FamilyServices.h"
#include "MString.h"

class SpriteImage;

// The loaded sprite of a record, kept beside it.
struct CloudImages
{
    SpriteImage* sprite = nullptr;
};

class CloudManager
    : public FamilyRecordManager<CloudManager, CloudPropertiesResource, CloudImages, CloudLayout::kCapacity>,
      public FamilyServices
{
public:
    static constexpr uint32_t kNone = CloudLayout::kNone;
    static const FamilyDescription<CloudPropertiesResource> kFamily;

    // Reads the scenario's records from the open container.
    bool ReadCloudResources(MResourceFile* file, ProgressCallback callback) { return ReadResources(file, callback); }
    // True when it changed a field.
    // The reader's upgrade step: every stored layout is the current one, so
    // the record stays as stored; false (logged) when it is missing.
    bool UpdateCloudResource(uint32_t index) { return Base::UpdateResource(index); }
    bool UpdateResource(uint32_t index) { return UpdateCloudResource(index); }
    bool ValidateCloudProperties(uint32_t index) { return ValidateProperties(index); }

    uint32_t CreateNewDefaultCloud(const MString& description) { return CreateNewDefault(description); }
    // Lists the image of the cloud with that ID in the level's resource list;
    // true when it was listed.
    bool AddResourceListInfo(uint32_t level, uint32_t cloudID) const
    {
        return ListReferences(level, cloudID, kFamily.noun);
    }

    CloudPropertiesResource* GetCloudRecord(uint32_t index) const { return RecordAt(index); }
    // The loaded sprite of the record at a table index; null for a bad index or a missing image.
    SpriteImage* GetCloudImage(uint32_t index) const { return ImagesAt(index)->sprite; }

private:
    friend Base;
    bool BindManagers()
    {
        using enum FamilyService;
        return BindServices({sprites});
    }
    void References(ReferenceWalk& walk, CloudPropertiesResource& record, CloudImages& images) const;
};
