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

#include "MString.h"
#include "RecordLayout.h"
#include "ResourceManager.h"
#include "VersionedRecordHeader.h"

class MResource;
class MResourceFile;

struct SoundCategoryPropertiesResource
{
    static constexpr uint32_t kType = FourCharCode("SCAT");
    static constexpr uint32_t kSize = 2088;
    // Order modes: the player's random rules, or the members in sequence.
    static constexpr uint32_t kRandomOrder = 1;
    static constexpr uint32_t kSequentialOrder = 2;
    // Volume classes: the sound effects, voice or drone setting.
    static constexpr uint32_t kEffectsVolume = 1;
    static constexpr uint32_t kVoiceVolume = 2;
    static constexpr uint32_t kDroneVolume = 3;

    uint32_t header[8];  // the versioned record header
    uint32_t orderMode;
    uint32_t reservedMode;
    uint32_t volumeClass;
    uint8_t reserved[2044];
};
static_assert(sizeof(SoundCategoryPropertiesResource) == SoundCategoryPropertiesResource::kSize);
static_assert(offsetof(SoundCategoryPropertiesResource, orderMode) == 32);
static_assert(offsetof(SoundCategoryPropertiesResource, volumeClass) == 40);
static_assert(offsetof(SoundCategoryPropertiesResource, reserved) == 44);

// Every field of the record.
inline constexpr ResourceLayout::LayoutField kSoundCategoryFields[] = {
    RECORD_ARRAY(SoundCategoryPropertiesResource, header, ResourceLayout::kSwapAlways),
    RECORD_FIELD(SoundCategoryPropertiesResource, orderMode, ResourceLayout::kSwapAlways),
    RECORD_FIELD(SoundCategoryPropertiesResource, reservedMode, ResourceLayout::kSwapAlways),
    RECORD_FIELD(SoundCategoryPropertiesResource, volumeClass, ResourceLayout::kSwapAlways),
    RECORD_FIELD(SoundCategoryPropertiesResource, reserved, ResourceLayout::kText),
};
static_assert(RecordLayout::Fits(kSoundCategoryFields, sizeof(SoundCategoryPropertiesResource)));
// The record's own fields, as a manager converts a record it has read.
inline constexpr std::span<const ResourceLayout::LayoutField> kSoundCategorySettingsFields(kSoundCategoryFields + 1, 3);

class SoundCategoryManager : public ResourceManager
{
public:
    static constexpr uint32_t kFirstID = 1000;
    static constexpr uint32_t kLastID = 1200;
    static constexpr uint32_t kCapacity = 200;

    static SoundCategoryManager* soundCategoryManager;

    SoundCategoryManager();
    ~SoundCategoryManager();
    SoundCategoryManager(const SoundCategoryManager&) = delete;
    SoundCategoryManager& operator=(const SoundCategoryManager&) = delete;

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
};

extern SoundCategoryManager soundCategoryManager;
