/*
 * Keeps the music track records and picks the chunks of sound that a running track plays one after
 * another. The manager turns the sound IDs in each record into indexes of the sound effect
 * manager; this has to happen before a track is started, since MusicTrack reads only the indexes.
 * StartMusicTrack copies a record and builds one table of usable chunks per kind, and
 * PickNextChunk draws from these tables, remembering the last draw to avoid repeats. Kinds count
 * from 0 in the tables and slots, while the requested types count from 1.
 */
#include "MusicTrackManager.h"

#include <cstring>

#include "Logger.h"
#include "MResource.h"
#include "MResourceIDTranslator.h"
#include "PropertiesReading.h"
#include "ResourceListManager.h"
#include "SingletonLookup.h"
#include "SoundEffectManager.h"
#include "SoundEffects.h"
#include "VideoTimer.h"

MusicTrackManager* MusicTrackManager::musicTrackManager = nullptr;
MusicTrackManager musicTrackManager;

namespace {

using Record = MusicTrackPropertiesResource;

// The tracks' words (the sound categories' in places); a record of any
// other size would be read past its end: it is refused.
constexpr FixedRecordKind kKind{
    "MusicTrackManager", "sound effects", "sound category", "Music track resource %d is %u bytes, not %u.", true,
    {"MusicTrackManager object is not initialized.", "Could not load sound category resources from the resource file.",
     "There were problems finding all the external references for the sound category."}};

// The ID and index slots of one chunk kind (0 intro, 1 normal, 2 boss, 3 escort).
struct KindSlots
{
    // These pointers lead into the record given to SlotsOf: writing through them changes that
    // record, and they must not be used after it is gone.
    uint32_t* ids;
    uint32_t* indexes;
    uint32_t count;
    const char* name;
};

// Lets the other methods treat the four kinds in one loop although each has its own arrays and
// slot count. Any number above 2 is taken as escort, so callers keep to 0 to 3.
KindSlots SlotsOf(Record& record, uint32_t kind)
{
    switch (kind)
    {
    case 0:
        return {record.introSoundIDs, record.introSoundIndexes, Record::kIntroSlots, "intro"};
    case 1:
        return {record.normalSoundIDs, record.normalSoundIndexes, Record::kNormalSlots, "normal"};
    case 2:
        return {record.bossSoundIDs, record.bossSoundIndexes, Record::kBossSlots, "boss"};
    default:
        return {record.escortSoundIDs, record.escortSoundIndexes, Record::kEscortSlots, "escort"};
    }
}

// The kinds tried, in order, for a requested kind that has no chunk.
constexpr uint32_t kFallbackOrder[4][4] = {
    {1, 2, 3, 4},  // intro
    {2, 3, 4, 1},  // normal
    {3, 4, 2, 1},  // boss
    {4, 2, 3, 1},  // escort
};

// Scales a 32-bit random number to 0 up to n - 1. With n = 3 and a seed of 0xC0000000 the product
// shifted down by 32 bits is 2. n must not be 0, which would divide by zero.
uint32_t DrawChunk(RandomGenerator& random, uint32_t n)
{
    const uint32_t seed = random.Crank();
    return static_cast<uint32_t>((static_cast<uint64_t>(n) * seed) >> 32) % n;
}

} // namespace

// The kind is a compile-time constant, so it is ready when the global manager is constructed at
// program start.
MusicTrackManager::MusicTrackManager() : FixedRecordManager(kKind)
{
}

// ---- MusicTrack ----

bool MusicTrack::Initialize()
{
    // Stays 0 unless all three singletons exist, and the track then refuses to start or reload.
    // They have to be created before this is called.
    initialized = 0;
    videoTimer = VideoTimer::videoTimer;
    soundEffectManager = SoundEffectManager::soundEffectManager;
    soundEffects = SoundEffects::soundEffects;
    if (videoTimer == nullptr || soundEffectManager == nullptr || soundEffects == nullptr)
        return false;
    initialized = 1;
    return true;
}

// Forgets the previous picks and loads the record. Type 0 stands for no type yet, since the real
// ones begin at 1.
bool MusicTrack::StartMusicTrack(const MusicTrackPropertiesResource* record)
{
    if (initialized == 0 || record == nullptr)
        return false;
    started = 1;
    lastType = 0;
    lastChunk = kNone;
    return ReloadMusicTrackProperties(record);
}

// Can also be called on a track that is running: it replaces the properties and tables but leaves
// the memory of the last pick alone, which StartMusicTrack resets.
bool MusicTrack::ReloadMusicTrackProperties(const MusicTrackPropertiesResource* record)
{
    if (initialized == 0 || record == nullptr)
        return false;
    // The track works on its own copy, so it does not depend on the manager's record staying where
    // it is.
    std::memcpy(&properties, record, sizeof(properties));
    for (uint32_t kind = 0; kind < 4; ++kind)
    {
        ChunkTable& table = tables[kind];
        table = ChunkTable{};
        const KindSlots slots = SlotsOf(properties, kind);
        // Limited by both sizes, so neither the table nor the record's slots are overrun if the
        // two differ.
        for (uint32_t s = 0; s < kTableSizes[kind] && s < slots.count; ++s)
        {
            const uint32_t index = slots.indexes[s];
            if (index == kNone)
                continue;
            const SoundEffectPropertiesResource* effect = soundEffectManager->GetSoundEffect(index);
            const SoundHeader* header = soundEffectManager->GetSoundHeader(index);
            // Empty slots and sounds that cannot be found are left out, and the table closes up:
            // if only slots 0 and 3 are usable, they become entries 0 and 1. PickNextChunk can
            // then draw any number below the count.
            if (effect == nullptr || header == nullptr)
                continue;
            Chunk& chunk = table.chunks[table.count++];
            chunk.index = index;
            chunk.header = header;
            chunk.duration = effect->duration;
            chunk.volume = effect->volume;
            // Without a cue point of its own, a chunk's cue time is its full length.
            chunk.cueTime = effect->duration;
            // Converts the cue point from frames into the unit of the duration. With a duration of
            // 8, 400000 frames and a cue point at frame 300000, the cue time is 6. The cast comes
            // first so that the division keeps its fraction, and the test keeps a sound with no
            // frames from dividing by zero.
            if (effect->cueFlag != 0 && effect->numberFrames != 0)
                chunk.cueTime = static_cast<double>(effect->cuePoint) * effect->duration / effect->numberFrames;
        }
    }
    return true;
}

// Draws a chunk of the requested type, or of the nearest type in the fallback order that has any.
// Each output pointer may be null if the caller does not need the value. When it returns false,
// neither the outputs nor the memory of the last pick have changed.
bool MusicTrack::PickNextChunk(uint32_t type, const SoundHeader** header, double* duration, double* cueTime,
                               double* volume, RandomGenerator& random)
{
    // With at least one chunk somewhere, the search below must find a type, because each fallback
    // row names all four. Without this test `found` could stay 0 and the table index would wrap
    // around.
    if (tables[0].count + tables[1].count + tables[2].count + tables[3].count == 0)
        return false;
    if (type < chunkIntro || type > chunkEscort)
        return false;
    uint32_t found = 0;
    // The requested type comes first in its own row. If boss is wanted and only normal chunks
    // exist, the row 3, 4, 2, 1 passes over boss and escort and stops at 2.
    for (uint32_t candidate : kFallbackOrder[type - 1])
        if (tables[candidate - 1].count > 0)
        {
            found = candidate;
            break;
        }
    // The last pick is a position in one table and means nothing in another, so a change of type
    // forgets it.
    if (found != lastType)
        lastChunk = kNone;
    const ChunkTable& table = tables[found - 1];
    uint32_t number = DrawChunk(random, table.count);
    // Keeps the same chunk from coming twice in a row. Intros are exempt, and a table with a
    // single chunk has to be, since the loop would never find another number.
    if (found != chunkIntro && table.count >= 2)
        while (number == lastChunk)
            number = DrawChunk(random, table.count);
    const Chunk& chunk = table.chunks[number];
    // Looked up again: the manager's headers move when it reads more records.
    if (header != nullptr)
        *header = soundEffectManager != nullptr ? soundEffectManager->GetSoundHeader(chunk.index) : chunk.header;
    if (duration != nullptr)
        *duration = chunk.duration;
    if (cueTime != nullptr)
        *cueTime = chunk.cueTime;
    if (volume != nullptr)
        *volume = chunk.volume;
    // The type actually used is remembered, not the one asked for, so repeats are also avoided
    // when the same fallback serves several requests.
    lastType = found;
    lastChunk = number;
    return true;
}

// ---- MusicTrackManager ----

bool MusicTrackManager::Initialize()
{
    return InitializeBinding([this] {
        return ObtainSingleton(soundEffectManager, SoundEffectManager::soundEffectManager,
                               "The SoundEffectManager singleton pointer could not be obtained.");
    });
}

bool MusicTrackManager::ReadMusicTrackResources(MResourceFile* file, ResourceManager::ProgressCallback callback)
{
    return ReadRecords<&MusicTrackManager::ValidateMusicTrackProperties>(__func__, file, callback);
}

MusicTrackPropertiesResource* MusicTrackManager::GetMusicTrack(uint32_t index) const
{
    return RecordAt(index);
}

// Fills in the index slot for each sound ID of the record. It does not stop at a sound it cannot
// find, so that all missing ones are logged and every index slot is written. Returns false if any
// named sound was missing; empty slots do not count as missing.
bool MusicTrackManager::ResolveRecord(MusicTrackPropertiesResource* record)
{
    bool all = true;
    for (uint32_t kind = 0; kind < 4; ++kind)
    {
        const KindSlots slots = SlotsOf(*record, kind);
        for (uint32_t s = 0; s < slots.count; ++s)
        {
            uint32_t index = MusicTrack::kNone;
            // A slot naming none is not looked up.
            if (slots.ids[s] != MusicTrack::kNone &&
                (soundEffectManager == nullptr || !soundEffectManager->GetResourceIndex(slots.ids[s], &index)))
            {
                // Set again in case the failed lookup has written to it.
                // ReloadMusicTrackProperties passes over a slot marked this way.
                index = MusicTrack::kNone;
                LOG_FORMAT("Could not get index for %s sound ID %d.", slots.name, static_cast<int>(slots.ids[s]));
                all = false;
            }
            slots.indexes[s] = index;
        }
    }
    return all;
}

// Derives the indexes of all records again from their IDs, which stay unchanged. One bad record
// does not keep the others from being resolved. With no records the result is true.
bool MusicTrackManager::UpdateExternalReferences()
{
    bool all = true;
    ForEachRecordWithData("sound category", [this, &all](uint32_t i, uint8_t*) {
        Record* record = GetMusicTrack(i);
        if (record != nullptr && !ResolveRecord(record))
            all = false;
    });
    if (!all)
        LOG_MESSAGE("There were problems finding all the external references for the music track.");
    return all;
}

// Resolves the record's sounds and brings its times into range. The result tells whether a time
// was corrected, not whether the record is good: false also comes back when there is no usable
// record.
bool MusicTrackManager::ValidateMusicTrackProperties(uint32_t index)
{
    uint8_t* data = CheckedRecord(index);
    if (data == nullptr)
        return false;
    auto* record = reinterpret_cast<Record*>(data);
    // The result is not used, as a missing sound only leaves its slot without an index and has
    // already been logged.
    ResolveRecord(record);
    bool changed = false;
    // A NaN is no time at all: it takes the bound as well.
    if (!(record->crossfadeTime >= Record::kShortestCrossfade))
    {
        record->crossfadeTime = Record::kShortestCrossfade;
        changed = true;
    }
    if (!(record->startDelay >= 0.0f))
    {
        record->startDelay = 0.0f;
        changed = true;
    }
    // Clearing the reserved bytes is not reported as a change.
    std::memset(record->reserved, 0, sizeof(record->reserved));
    return changed;
}

void MusicTrackManager::FillDefaultRecord(MusicTrackPropertiesResource* record)
{
    StartRecord(record);
    for (uint32_t kind = 0; kind < 4; ++kind)
    {
        const KindSlots slots = SlotsOf(*record, kind);
        // The slots point into the given record, so this empties the record itself, IDs and
        // indexes alike.
        for (uint32_t s = 0; s < slots.count; ++s)
            slots.ids[s] = slots.indexes[s] = Record::kEmptySlot;
    }
    record->crossfadeTime = 1.0f;
    record->startDelay = 0.5f;
}

uint32_t MusicTrackManager::CreateNewDefaultMusicTrack(const MString& name, uint32_t firstID)
{
    TRACE_FUNCTION();
    static constexpr NewRecordTexts kTexts{"Could not create a new sound effect resource.",
                                           "Could not create the resource data for the new music track resource.",
                                           "Could not add new music track resource to music track list."};
    // Built on the stack and handed over together with its size. The index starts at 0 and is
    // returned in either case; a failure is only traced.
    Record record;
    FillDefaultRecord(&record);
    uint32_t index = 0;
    if (!AddCountedRecord(Record::kType, firstID, name.Data(), &record, sizeof(record), kTexts,
                          "Number of music track resources now %d.", index, [](uint32_t) {}))
        TRACE_FAILURE();
    return index;
}

// Two tracks count as the same when all their sound slots match, even if crossfade time or start
// delay differ. The length is checked first so that the comparison stays within the given
// resource.
bool MusicTrackManager::DoesResourceAlreadyExist(const MResource* resource, uint32_t* outID) const
{
    if (resource == nullptr || resource->GetResourceLength() != Record::kSize)
        return false;
    // Every ID and index slot of the four kinds lies between these two offsets.
    constexpr size_t kFrom = offsetof(Record, introSoundIDs);
    constexpr size_t kTo = offsetof(Record, crossfadeTime);
    // Compares the whole stretch of slots as bytes, the index slots along with the IDs.
    return FindMatchingRecord(
        resource, Record::kSize,
        [](const uint8_t* held, const uint8_t* given) { return std::memcmp(held + kFrom, given + kFrom, kTo - kFrom) == 0; },
        outID);
}

// Rewrites the slots inside the resource's own data. A resource of another length is left alone,
// because its bytes could not be read as a record of this kind.
void MusicTrackManager::TranslateResourceIDs(MResource* resource)
{
    MResourceIDTranslator* translator = MResourceIDTranslator::resourceIDTranslator;
    if (translator == nullptr || resource == nullptr || resource->GetResourceLength() != Record::kSize)
        return;
    auto* record = reinterpret_cast<Record*>(resource->GetResourceDataPointer());
    for (uint32_t kind = 0; kind < 4; ++kind)
    {
        const KindSlots slots = SlotsOf(*record, kind);
        for (uint32_t s = 0; s < slots.count; ++s)
        {
            slots.ids[s] = translator->GetTranslatedResourceID(SoundEffectPropertiesResource::kType, slots.ids[s]);
            slots.indexes[s] =
                translator->GetTranslatedResourceID(SoundEffectPropertiesResource::kType, slots.indexes[s]);
        }
    }
}

// Enters the sounds a track names into the resource list of a level, together with the track's ID.
// A track that is not loaded adds nothing. The IDs are used rather than the indexes, so a sound
// that could not be resolved is listed too, and one named in two slots is handed over twice.
void MusicTrackManager::AddResourceListInfo(uint32_t level, uint32_t trackID)
{
    ResourceListManager* lists = ResourceListManager::resourceListManager;
    uint32_t index = 0;
    if (lists == nullptr || !GetResourceIndex(trackID, &index))
        return;
    Record* record = GetMusicTrack(index);
    if (record == nullptr)
        return;
    for (uint32_t kind = 0; kind < 4; ++kind)
    {
        const KindSlots slots = SlotsOf(*record, kind);
        for (uint32_t s = 0; s < slots.count; ++s)
            if (slots.ids[s] != Record::kEmptySlot)
                lists->AddResource(level, SoundEffectPropertiesResource::kType, slots.ids[s], "music track", trackID);
    }
}
