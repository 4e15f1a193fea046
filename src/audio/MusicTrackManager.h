// The music track records ('MUTR'): a level's adaptive music, a set of short
// pieces (chunks) of four kinds (intro, normal, boss, escort) played back to
// back in random order. Each chunk is a sound effect record named by its
// resource ID; reading resolves the IDs into record indexes beside them.
//
// `MusicTrack` turns one record into chunk tables and picks the next chunk
// of a kind, with the fallback order of kinds when one has none.
//
// One manager, the global `musicTrackManager`, reached through
// `MusicTrackManager::musicTrackManager`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "FixedRecordManager.h"
#include "InstanceSlot.h"
#include "MString.h"
#include "MusicTrackRecord.h"
#include "ProgramRandom.h"
#include "RecordLayout.h"
#include "ResourceManager.h"
#include "VersionedRecordHeader.h"

class MResource;
class MResourceFile;
class SoundEffectManager;
class SoundEffects;
class VideoTimer;
struct SoundHeader;

class MusicTrack
{
public:
    enum MusicTrackChunkType : uint32_t
    {
        chunkIntro = 1,
        chunkNormal = 2,
        chunkBoss = 3,
        chunkEscort = 4,
    };
    static constexpr uint32_t kNone = 99999999;
    // The chunks a table plays: the first slots of each kind in the record.
    static constexpr uint32_t kTableSizes[4] = {4, 16, 8, 8};

    struct Chunk
    {
        uint32_t index = kNone;  // sound effect record index
        const SoundHeader* header = nullptr;
        double duration = 0.0;
        double cueTime = 0.0;
        double volume = 0.0;
    };
    struct ChunkTable
    {
        uint32_t count = 0;
        Chunk chunks[16];
    };

    bool Initialize();
    bool StartMusicTrack(const MusicTrackPropertiesResource* record);
    bool ReloadMusicTrackProperties(const MusicTrackPropertiesResource* record);
    // The chunk draw comes from `random`.
    bool PickNextChunk(uint32_t type, const SoundHeader** header, double* duration, double* cueTime, double* volume,
                       RandomGenerator& random = programRandom);

    const ChunkTable& Table(uint32_t type) const { return tables[type - 1]; }

    VideoTimer* videoTimer = nullptr;
    SoundEffectManager* soundEffectManager = nullptr;
    SoundEffects* soundEffects = nullptr;
    int32_t initialized = 0;
    int32_t started = 0;
    MusicTrackPropertiesResource properties{};
    ChunkTable tables[4];
    uint32_t lastType = 0;
    uint32_t lastChunk = kNone;
};

class MusicTrackManager
    : public FixedRecordManager<MusicTrackManager, MusicTrackPropertiesResource, MusicTrackLayout::kFields>
{
public:
    static MusicTrackManager* musicTrackManager;

    MusicTrackManager();

    // Binds the sound effects the tracks name, and sets the table up.
    bool Initialize();
    bool ReadMusicTrackResources(MResourceFile* file, ResourceManager::ProgressCallback callback);
    // The upgrade step of an older record: nothing to change; false when the record is missing.
    bool UpdateMusicTrackResource(uint32_t index) const { return UpdateRecordResource(index); }
    bool UpdateExternalReferences();
    bool ValidateMusicTrackProperties(uint32_t index);
    uint32_t CreateNewDefaultMusicTrack(const MString& name, uint32_t firstID);
    bool DoesResourceAlreadyExist(const MResource* resource, uint32_t* outID) const;
    void TranslateResourceIDs(MResource* resource);
    void AddResourceListInfo(uint32_t level, uint32_t trackID);

    // The record at `index`; null when out of range or of the wrong size.
    MusicTrackPropertiesResource* GetMusicTrack(uint32_t index) const;
    // A new record (host order): the header, every slot empty, crossfade 1 s, start delay 0.5 s.
    static void FillDefaultRecord(MusicTrackPropertiesResource* record);

    SoundEffectManager* soundEffectManager = nullptr;

private:
    // Resolves one record's ID slots into its index slots; false when any lookup failed.
    bool ResolveRecord(MusicTrackPropertiesResource* record);
    // Last, so that `musicTrackManager` names this one only while it is whole.
    InstanceSlot<MusicTrackManager> instanceSlot{musicTrackManager, this};
};

extern MusicTrackManager musicTrackManager;
