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

#include "InstanceSlot.h"
#include "MString.h"
#include "RecordLayout.h"
#include "ResourceManager.h"
#include "SoundEffectRecord.h"
#include "SoundHeader.h"
#include "VersionedRecordHeader.h"

class MAudioResource;
class MResource;
class MResourceFile;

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
    // Last, so that `soundEffectManager` names this one only while it is whole.
    InstanceSlot<SoundEffectManager> instanceSlot{soundEffectManager, this};
};

extern SoundEffectManager soundEffectManager;
