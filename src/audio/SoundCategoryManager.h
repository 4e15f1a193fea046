// The sound category records ('SCAT'): the categories the object families
// name their sounds by. A category's members are the sound effect records that
// name its resource ID in one of their four category slots; the record itself
// holds only how the player picks among them and which volume setting
// scales them.
//
// One instance, the global `soundCategoryManager`, reached through
// `SoundCategoryManager::soundCategoryManager`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "InstanceSlot.h"
#include "MString.h"
#include "RecordLayout.h"
#include "ResourceManager.h"
#include "SoundCategoryRecord.h"
#include "VersionedRecordHeader.h"

class MResource;
class MResourceFile;

class SoundCategoryManager : public ResourceManager
{
public:
    static constexpr uint32_t kFirstID = 1000;
    static constexpr uint32_t kLastID = 1200;
    static constexpr uint32_t kCapacity = 200;

    static SoundCategoryManager* soundCategoryManager;

    bool Initialize();
    bool ReadSoundCategoryResources(MResourceFile* file);
    bool FlipNecessaryBytes(uint32_t index);
    bool UpdateSoundCategoryResource(uint32_t index);
    bool UpdateExternalReferences();
    bool ValidateSoundCategoryProperties(uint32_t index);
    void AddResourceListInfo(uint32_t level, uint32_t categoryID);
    bool InitializeFromResource(MResource* resource, uint32_t* outID);
    bool DoesResourceAlreadyExist(const MResource* resource, uint32_t* outID) const;
    uint32_t CreateNewDefaultSoundCategory(const MString& description);

    // The record at `index`; null when out of range or of the wrong size.
    SoundCategoryPropertiesResource* GetSoundCategory(uint32_t index) const;
    // A new record (host order): the header and the three fields 1, 1, 1.
    static void FillDefaultRecord(SoundCategoryPropertiesResource* record);
    // The record as stored: `record` (host order) converted to `byteOrder`
    // with the record's field table.
    static std::vector<uint8_t> MakeRecordData(const SoundCategoryPropertiesResource& record, int byteOrder);

    int32_t managerInitialized = 0;

private:
    uint8_t* CheckedRecord(uint32_t index) const;
    // Last, so that `soundCategoryManager` names this one only while it is whole.
    InstanceSlot<SoundCategoryManager> instanceSlot{soundCategoryManager, this};
};

extern SoundCategoryManager soundCategoryManager;
