// The sound effect records ('SEFF'): every sound a level plays. A record is a
// 644-byte fixed part (the versioned header, the record's settings, room for
// the built sound header) followed by an audio info block and a canonical
// WAVE file, whose numbers are little-endian whatever order the container has.
//
// Reading converts the settings by the container's byte order through the
// record's one field table, rebuilds each record's sound header and duration
// and corrects out-of-range settings. The playable header of record i (the
// mixer's view of its samples) is kept beside the table, never inside the
// record's 32-bit words; a record whose WAVE part is unusable keeps header
// ready 0 and is never handed to a channel.
//
// One instance, the global `soundEffectManager`, reached through
// `SoundEffectManager::soundEffectManager`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <vector>

#include "MString.h"
#include "RecordLayout.h"
#include "ResourceManager.h"
#include "SoundHeader.h"
#include "VersionedRecordHeader.h"

class MAudioResource;
class MResource;
class MResourceFile;

// The fixed part of a 'SEFF' record, in file order; the audio info block and
// the WAVE file follow it (their numbers are little-endian in every file).
struct SoundEffectPropertiesResource
{
    static constexpr uint32_t kType = FourCharCode("SEFF");
    static constexpr uint32_t kCategorySlots = 4;
    static constexpr uint32_t kEmptySlot = 99999999;
    static constexpr uint32_t kFixedSize = 644;
    static constexpr uint32_t kAudioOffset = kFixedSize;
    static constexpr uint32_t kWaveOffset = kAudioOffset + 20;
    static constexpr uint32_t kSamplesOffset = kWaveOffset + 44;
    static constexpr uint32_t kHeaderSize = 68;

    uint32_t header[8];  // the versioned record header
    uint32_t reserved;
    uint32_t soundCategories[kCategorySlots];
    float volume;
    float duration;
    uint32_t headerReady;
    uint32_t numberFrames;
    uint32_t cueFlag;
    uint32_t cuePoint;
    uint8_t reservedSettings[244];
    uint8_t soundHeader[kHeaderSize];
    uint8_t reservedTail[256];
};
static_assert(sizeof(SoundEffectPropertiesResource) == SoundEffectPropertiesResource::kFixedSize);
static_assert(offsetof(SoundEffectPropertiesResource, reserved) == 32);
static_assert(offsetof(SoundEffectPropertiesResource, soundCategories) == 36);
static_assert(offsetof(SoundEffectPropertiesResource, volume) == 52);
static_assert(offsetof(SoundEffectPropertiesResource, headerReady) == 60);
static_assert(offsetof(SoundEffectPropertiesResource, cuePoint) == 72);
static_assert(offsetof(SoundEffectPropertiesResource, reservedSettings) == 76);
static_assert(offsetof(SoundEffectPropertiesResource, soundHeader) == 320);
static_assert(offsetof(SoundEffectPropertiesResource, reservedTail) == 388);

// Every field of the fixed part. Header ready, the sound header and the
// reserved areas are bytes as far as the byte order goes: the first two are
// rebuilt whenever a record is read, the others are zero.
inline constexpr ResourceLayout::LayoutField kSoundEffectFields[] = {
    RECORD_ARRAY(SoundEffectPropertiesResource, header, ResourceLayout::kSwapAlways),
    RECORD_FIELD(SoundEffectPropertiesResource, reserved, ResourceLayout::kSwapAlways),
    RECORD_ARRAY(SoundEffectPropertiesResource, soundCategories, ResourceLayout::kSwapAlways),
    RECORD_FIELD(SoundEffectPropertiesResource, volume, ResourceLayout::kSwapAlways),
    RECORD_FIELD(SoundEffectPropertiesResource, duration, ResourceLayout::kSwapAlways),
    RECORD_FIELD(SoundEffectPropertiesResource, headerReady, ResourceLayout::kText),
    RECORD_FIELD(SoundEffectPropertiesResource, numberFrames, ResourceLayout::kSwapAlways),
    RECORD_FIELD(SoundEffectPropertiesResource, cueFlag, ResourceLayout::kSwapAlways),
    RECORD_FIELD(SoundEffectPropertiesResource, cuePoint, ResourceLayout::kSwapAlways),
    RECORD_FIELD(SoundEffectPropertiesResource, reservedSettings, ResourceLayout::kText),
    RECORD_FIELD(SoundEffectPropertiesResource, soundHeader, ResourceLayout::kText),
    RECORD_FIELD(SoundEffectPropertiesResource, reservedTail, ResourceLayout::kText),
};
static_assert(RecordLayout::Fits(kSoundEffectFields, sizeof(SoundEffectPropertiesResource)));
// The record's own settings, as a manager converts a record it has read (the
// versioned header is converted when it is checked).
inline constexpr std::span<const ResourceLayout::LayoutField> kSoundEffectSettingsFields(kSoundEffectFields + 1,
                                                                                          std::size(kSoundEffectFields) - 1);

// Nothing in the game uses it; kept with the record it copies.
class SoundEffect
{
public:
    bool Initialize();
    bool InitializeSoundEffect(const SoundEffectPropertiesResource* properties);
    bool ReloadSoundEffectProperties(const SoundEffectPropertiesResource* properties);

    int32_t initialized = 0;
    uint8_t properties[SoundEffectPropertiesResource::kFixedSize - VersionedRecordHeader::kSize] = {};
};

class SoundEffectManager : public ResourceManager
{
public:
    static constexpr uint32_t kFirstID = 20000;
    static constexpr uint32_t kCapacity = 1000;

    static SoundEffectManager* soundEffectManager;

    SoundEffectManager();
    ~SoundEffectManager();
    SoundEffectManager(const SoundEffectManager&) = delete;
    SoundEffectManager& operator=(const SoundEffectManager&) = delete;

    bool Initialize();
    bool ReadSoundEffectResources(MResourceFile* file, uint32_t firstID, uint32_t lastID,
                                  ResourceManager::ProgressCallback callback);
    bool ReadSoundEffectResource(MResourceFile* file, uint32_t resourceID);
    // Deletes the records of the range; sounds still playing from them are stopped first.
    bool DeleteResources(uint32_t firstID, uint32_t lastID);
    bool FlipNecessaryBytes(uint32_t index);
    bool UpdateSoundEffectResource(uint32_t index);
    bool UpdateExternalReferences();
    bool ValidateSoundEffectProperties(uint32_t index);
    // Checks the audio part (`length` bytes from the info block on), rewrites
    // its info block, stores the 64-byte header form at `storedHeader` and the
    // duration; `built` (may be null) receives the playable header.
    bool SetUpAudioHeader(uint8_t* audioPart, uint32_t length, uint8_t* storedHeader, float* duration,
                          SoundHeader* built);
    bool InitializeFromResource(MResource* resource, uint32_t* outID, uint32_t firstID);
    bool DoesResourceAlreadyExist(const MResource* resource, uint32_t* outID) const;
    void TranslateResourceIDs(MResource* resource);
    uint32_t CreateNewDefaultSoundEffect(const MString& description, const MAudioResource* audio, uint32_t firstID);

    // The record at `index` (null when out of range or too short for its fixed part).
    SoundEffectPropertiesResource* GetSoundEffect(uint32_t index) const;
    // The playable header of record `index`; null unless its header is ready.
    const SoundHeader* GetSoundHeader(uint32_t index);

    // Fills a new record's fixed part (host order): the header, no categories,
    // volume 1, everything else 0. The data builder makes its records with it.
    static void FillDefaultRecord(SoundEffectPropertiesResource* record);
    // A whole record as stored: `fixed` (host order) converted to `byteOrder`
    // with the record's field table, followed by the audio part of `audio`
    // (its info block and WAVE file). The data builder writes its records so.
    static std::vector<uint8_t> MakeRecordData(const SoundEffectPropertiesResource& fixed,
                                               const MAudioResource& audio, int byteOrder);

    int32_t managerInitialized = 0;

private:
    ResourceReadingRules Rules(uint32_t firstID, uint32_t lastID) const;
    ResourceReadingHooks Hooks();
    // Logs and refuses an index without a record or data.
    uint8_t* CheckedRecord(uint32_t index) const;
    bool BuildHeader(uint32_t index);
    void ForgetHeaders();

    // Beside the table: the built header of each record and the record it was built for.
    std::vector<SoundHeader> headers;
    std::vector<const MResource*> headerOwners;
};

extern SoundEffectManager soundEffectManager;
