/*
 * Loads the sound effect records, builds a playable header from the WAVE data of each and hands
 * those headers out by index. Initialize must come first, because it sizes the two vectors that
 * run beside the record table. A record read from a file has its ready word cleared and its
 * settings converted, then UpdateExternalReferences builds its header and validation corrects its
 * settings. GetSoundHeader compares the owner noted for a header with the record now at that index
 * and rebuilds on a mismatch. Reading and deleting therefore forget all owners first, and deleting
 * also stops every voice before the samples go.
 */
#include "SoundEffectManager.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Logger.h"
#include "MAudioResource.h"
#include "MResource.h"
#include "MResourceIDTranslator.h"
#include "PlatformMixer.h"
#include "PropertiesReading.h"
#include "SoundCategoryManager.h"
#include "SoundEffects.h"

SoundEffectManager* SoundEffectManager::soundEffectManager = nullptr;
SoundEffectManager soundEffectManager;

namespace {

using Record = SoundEffectPropertiesResource;

// Copying through memcpy lets a field be read from raw record bytes without any demand on the
// alignment of the data pointer.
template <typename T>
T ReadField(const uint8_t* data, size_t offset)
{
    T value;
    std::memcpy(&value, data + offset, sizeof(T));
    return value;
}

template <typename T>
void WriteField(uint8_t* data, size_t offset, T value)
{
    std::memcpy(data + offset, &value, sizeof(T));
}

// Runs as the conversion hook of the reader. A ready word of 1 left over from the file would make
// UpdateExternalReferences skip the record, and its header would not be built. The length is
// tested first so that the write stays inside a record that is too short.
bool PrepareReadRecord(void* owner, uint32_t index)
{
    auto* manager = static_cast<SoundEffectManager*>(owner);
    // The stored header is never trusted: it is rebuilt for every record read.
    if (uint8_t* data = manager->GetResourceDataPointer(index);
        data != nullptr && manager->GetResourceDataLength(index) >= Record::kFixedSize)
        WriteField<uint32_t>(data, offsetof(Record, headerReady), 0);
    return manager->FlipNecessaryBytes(index);
}

} // namespace

bool SoundEffect::Initialize()
{
    initialized = 1;
    return true;
}

// Copies what follows the versioned header in the fixed part, without the audio. A null record
// leaves the properties as they were and still counts as success, unlike in
// ReloadSoundEffectProperties.
bool SoundEffect::InitializeSoundEffect(const SoundEffectPropertiesResource* record)
{
    if (record != nullptr)
        std::memcpy(properties, reinterpret_cast<const uint8_t*>(record) + VersionedRecordHeader::kSize,
                    sizeof(properties));
    return true;
}

bool SoundEffect::ReloadSoundEffectProperties(const SoundEffectPropertiesResource* record)
{
    if (record == nullptr)
        return false;
    InitializeSoundEffect(record);
    return true;
}

bool SoundEffectManager::Initialize()
{
    TRACE_FUNCTION();
    // Despite its name, RefuseSecondSetUp returns true when set-up may go on; false leads to the
    // failure path. RefuseBeforeSetUp is used in the same way below.
    if (!RefuseSecondSetUp(managerInitialized, "SoundEffectManager") ||
        !SetUpTable(Record::kType, kFirstID, kCapacity, "sound effects"))
    {
        TRACE_FAILURE();
        return false;
    }
    // One entry for each of the 1000 possible records, so that an index valid in the table is
    // valid in both vectors too.
    headers.assign(kCapacity, SoundHeader{});
    headerOwners.assign(kCapacity, nullptr);
    managerInitialized = 1;
    return true;
}

ResourceReadingRules SoundEffectManager::Rules(uint32_t firstID, uint32_t lastID) const
{
    // Records are of any length (their audio follows the fixed part), and the
    // fixed part is converted by the conversion step.
    static constexpr ReadingTexts kTexts{
        "SoundEffectManager object is not initialized.", "Could not load sound effect resources from the resource file.",
        "There were problems finding all the external references for the sound effect."};
    return ManagerReadingRules(firstID, lastID, 0, {}, false, kTexts);
}

ResourceReadingHooks SoundEffectManager::Hooks()
{
    ResourceReadingHooks hooks =
        PropertiesReadingHooks<&SoundEffectManager::UpdateSoundEffectResource,
                               &SoundEffectManager::UpdateExternalReferences,
                               &SoundEffectManager::ValidateSoundEffectProperties>(this);
    // Puts PrepareReadRecord in the place of the plain conversion, so that the ready word is
    // cleared before FlipNecessaryBytes runs.
    hooks.flipNecessaryBytes = PrepareReadRecord;
    return hooks;
}

bool SoundEffectManager::ReadSoundEffectResources(MResourceFile* file, uint32_t firstID, uint32_t lastID,
                                                  ResourceManager::ProgressCallback callback)
{
    TRACE_FUNCTION();
    ForgetHeaders();
    return ReadManagedResources(orvexTraceScope_, managerInitialized != 0, file, Rules(firstID, lastID), Hooks(),
                                callback);
}

bool SoundEffectManager::ReadSoundEffectResource(MResourceFile* file, uint32_t resourceID)
{
    TRACE_FUNCTION();
    if (!RefuseBeforeSetUp(managerInitialized, "SoundEffectManager"))
    {
        TRACE_FAILURE();
        return false;
    }
    // A record already held is left exactly as it is (it was converted when read).
    if (ResourceExists(resourceID))
    {
        LOG_FORMAT("Trying to load another resource with resource ID %d.", static_cast<int>(resourceID));
        TRACE_FAILURE();
        return false;
    }
    ForgetHeaders();
    // First and last ID are the same, which narrows the reading range to the one record.
    const ResourceReadingRules rules = Rules(resourceID, resourceID);
    // The second test catches a read that reports success without having put the wanted record
    // into the table.
    if (!ReadManagedResources(true, file, rules, Hooks(), nullptr) || !ResourceExists(resourceID))
    {
        LOG_MESSAGE("Could not load sound effect resource from the resource file.");
        TRACE_FAILURE();
        return false;
    }
    return true;
}

bool SoundEffectManager::DeleteResources(uint32_t firstID, uint32_t lastID)
{
    TRACE_FUNCTION();
    // The channels play straight from the records' samples, and so do the
    // drones and the music tracks, each on voices of their own and for
    // whichever world they played: every voice of the output stops, and
    // none touches a sample once this returns.
    if (SoundEffects* const player = SoundEffects::soundEffects; player != nullptr)
    {
        // The player may be set up without a mixer, so the voices are stopped one by one only when
        // there is one.
        player->Silence(player->program);
        if (player->mixer != nullptr)
        {
            for (uint32_t voice = 0; voice < platform::Mixer::kVoiceCount; ++voice)
                player->mixer->Stop(voice);
            player->mixer->Synchronize();
        }
    }
    // The built headers describe samples inside the records, so their owners are cleared before
    // the records are deleted.
    ForgetHeaders();
    return ResourceManager::DeleteResources(firstID, lastID);
}

void SoundEffectManager::ForgetHeaders()
{
    // A freed record's memory may come back for another record at the same
    // index: after any change of the table every header is built anew.
    std::fill(headerOwners.begin(), headerOwners.end(), nullptr);
}

uint8_t* SoundEffectManager::CheckedRecord(uint32_t index) const
{
    // A record longer than 644 bytes is normal, as its audio follows the fixed part; only a
    // shorter one is refused.
    return CheckedSizedRecord(index, "sound effect", Record::kFixedSize, false,
                              "Sound effect resource %d is %u bytes, shorter than its %u-byte fixed part.");
}

SoundEffectPropertiesResource* SoundEffectManager::GetSoundEffect(uint32_t index) const
{
    return reinterpret_cast<Record*>(SizedRecordData(index, Record::kFixedSize, false));
}

bool SoundEffectManager::FlipNecessaryBytes(uint32_t index)
{
    uint8_t* data = CheckedRecord(index);
    if (data == nullptr)
        return false;
    // The field list leaves out the versioned header, which is converted when it is checked, and
    // the audio part, whose numbers are little-endian in every file.
    return FlipRecordFields(data, Record::kFixedSize, SoundEffectLayout::kOwnFields);
}

// An older record needs no change here; the result only tells whether the record is present with
// its whole fixed part.
bool SoundEffectManager::UpdateSoundEffectResource(uint32_t index)
{
    return CheckedRecord(index) != nullptr;
}

bool SoundEffectManager::SetUpAudioHeader(uint8_t* audioPart, uint32_t length, uint8_t* storedHeader,
                                          float* duration, SoundHeader* built)
{
    TRACE_FUNCTION();
    constexpr uint32_t kInfo = sizeof(AudioInfoBlock);
    // The tags sit at bytes 0 to 3 and 8 to 11 of the WAVE file, so at least 12 bytes must follow
    // the info block. The length is tested before the tags are read, which keeps both comparisons
    // inside the data.
    if (audioPart == nullptr || length < kInfo + 12 || std::memcmp(audioPart + kInfo, "RIFF", 4) != 0 ||
        std::memcmp(audioPart + kInfo + 8, "WAVE", 4) != 0)
    {
        LOG_MESSAGE("The sound data found was not in WAVE format.");
        TRACE_FAILURE();
        return false;
    }
    // The results go into local variables first: when parsing fails, the info block and the stored
    // header of the record keep their old content.
    AudioInfoBlock info{};
    SoundHeader header;
    if (!SoundData::ParseWave(audioPart + kInfo, length - kInfo, SoundData::WaveTagNote::asExpected, &info, &header))
    {
        TRACE_FAILURE();
        return false;
    }
    std::memcpy(audioPart, &info, sizeof(info));
    // The position of the samples is counted from the start of the audio part, so it includes the
    // info block as well as the WAVE header.
    SoundData::StoreHeader(header, kInfo + WaveLayout::kHeaderSize, storedHeader);
    // Bits of sound data divided by the bits played per second. For 176400 bytes at 44100 Hz, 16
    // bits and 2 channels: 1411200 / 44100 = 32, / 16 = 2, / 2 = 1 second.
    if (duration != nullptr)
        *duration = static_cast<float>(info.dataLength) * 8.0f / static_cast<float>(info.sampleRate) /
                    static_cast<float>(info.bitsPerSample) / static_cast<float>(info.numberChannels);
    if (built != nullptr)
        *built = header;
    LOG_MESSAGE("Audio data parsed correctly.");
    return true;
}

// Builds the playable header beside the table and brings the record's duration, ready word and
// frame count in line with its WAVE data. Returns false, with no owner noted, when the record is
// missing or its audio cannot be used.
bool SoundEffectManager::BuildHeader(uint32_t index)
{
    uint8_t* data = CheckedRecord(index);
    if (data == nullptr)
        return false;
    auto* record = reinterpret_cast<Record*>(data);
    const uint32_t length = table[index]->GetResourceLength();
    float duration = 0.0f;
    // Cleared before the attempt, so that after a failure the old header is not taken for one that
    // belongs to this record. CheckedRecord has already made sure of 644 bytes, so the subtraction
    // below cannot wrap around.
    headerOwners[index] = nullptr;
    if (!SetUpAudioHeader(data + Record::kAudioOffset, length - Record::kAudioOffset, record->soundHeader,
                          &duration, &headers[index]))
        return false;
    WriteField<float>(data, offsetof(Record, duration), duration);
    WriteField<uint32_t>(data, offsetof(Record, headerReady), 1);
    // Read back only now, because SetUpAudioHeader has just replaced the info block with the
    // values found in the WAVE file.
    AudioInfoBlock info;
    std::memcpy(&info, data + Record::kAudioOffset, sizeof(info));
    WriteField<uint32_t>(data, offsetof(Record, numberFrames),
                         SoundData::FramesOf(info.dataLength, info.bitsPerSample, info.numberChannels));
    // Noted last, once the header and all fields derived from it are in place; GetSoundHeader
    // relies on this match.
    headerOwners[index] = table[index];
    return true;
}

// Builds the header of each record that is not marked ready. Records already built are passed
// over, so repeated calls cost little for them, while a record with unusable audio stays at 0 and
// is tried again each time. The result is true even if some header could not be built.
bool SoundEffectManager::UpdateExternalReferences()
{
    TRACE_FUNCTION();
    ForEachRecordWithData("sound effect", [this](uint32_t i, const uint8_t* data) {
        if (table[i]->GetResourceLength() >= Record::kFixedSize &&
            ReadField<uint32_t>(data, offsetof(Record, headerReady)) != 1)
            BuildHeader(i);
    });
    return true;
}

// The returned pointer leads into the headers vector, so a later rebuild for the same index
// changes what it points to. Callers have to expect null for a missing, unready or unplayable
// record.
const SoundHeader* SoundEffectManager::GetSoundHeader(uint32_t index)
{
    const Record* record = GetSoundEffect(index);
    if (record == nullptr || ReadField<uint32_t>(reinterpret_cast<const uint8_t*>(record), offsetof(Record, headerReady)) != 1)
        return nullptr;
    // The table moves records when others are added or deleted: the header
    // beside it is rebuilt for the record now at this index.
    if (headerOwners[index] != table[index] && !BuildHeader(index))
        return nullptr;
    return headers[index].Playable() ? &headers[index] : nullptr;
}

// Returns true only when a setting had to be corrected; false covers both a record that was in
// order and one that is missing.
bool SoundEffectManager::ValidateSoundEffectProperties(uint32_t index)
{
    TRACE_FUNCTION();
    // Must come before the frames are counted below, because building a header rewrites the info
    // block they are counted from.
    UpdateExternalReferences();
    uint8_t* data = CheckedRecord(index);
    if (data == nullptr)
    {
        TRACE_FAILURE();
        return false;
    }
    bool changed = false;
    // The accepted range is 0 to 2: 2.5 becomes 2 and -0.1 becomes 0. A NaN fails every ordered
    // comparison, so it passes the first test by and is caught by the negated second one.
    float volume = ReadField<float>(data, offsetof(Record, volume));
    // A volume that is not a number is taken as silence.
    if (volume > 2.0f)
        volume = 2.0f, changed = true;
    else if (!(volume >= 0.0f))
        volume = 0.0f, changed = true;
    WriteField<float>(data, offsetof(Record, volume), volume);
    // The flag is either 0 or 1; a larger value such as 5 is taken as set.
    if (ReadField<uint32_t>(data, offsetof(Record, cueFlag)) > 1)
    {
        WriteField<uint32_t>(data, offsetof(Record, cueFlag), 1);
        changed = true;
    }
    // A record that ends before its audio info block does has no frames.
    uint32_t frames = 0;
    if (table[index]->GetResourceLength() >= Record::kAudioOffset + sizeof(AudioInfoBlock))
    {
        AudioInfoBlock info;
        std::memcpy(&info, data + Record::kAudioOffset, sizeof(info));
        frames = SoundData::FramesOf(info.dataLength, info.bitsPerSample, info.numberChannels);
    }
    else
        LOG_FORMAT("Sound effect resource %d is %u bytes, too short for its audio information.",
                   static_cast<int>(table[index]->GetResourceID()), table[index]->GetResourceLength());
    // For a record whose header was just built the two counts agree, since BuildHeader stores the
    // result of the same calculation.
    if (ReadField<uint32_t>(data, offsetof(Record, numberFrames)) != frames)
    {
        WriteField<uint32_t>(data, offsetof(Record, numberFrames), frames);
        changed = true;
    }
    // Clearing the reserved bytes is not reported as a change.
    std::memset(data + offsetof(Record, reservedSettings), 0, sizeof(Record::reservedSettings));
    return changed;
}

void SoundEffectManager::FillDefaultRecord(SoundEffectPropertiesResource* record)
{
    std::memset(record, 0, sizeof(*record));
    const VersionedRecordHeader header = VersionedRecordHeader::Make(Record::kType);
    std::memcpy(record->header, &header, sizeof(record->header));
    // An empty slot is marked by 99999999, not by the 0 that the memset left there.
    for (uint32_t& slot : record->soundCategories)
        slot = Record::kEmptySlot;
    record->volume = 1.0f;
}

std::vector<uint8_t> SoundEffectManager::MakeRecordData(const SoundEffectPropertiesResource& fixed,
                                                        const MAudioResource& audio, int byteOrder)
{
    // The vector starts out zeroed, so the audio part stays zero if the audio resource has no data
    // pointer. With 1000 bytes of audio the record has 1644 bytes.
    std::vector<uint8_t> data(Record::kFixedSize + audio.GetDataLength());
    RecordLayout::Write(fixed, SoundEffectLayout::kFields, byteOrder != ResourceLayout::HostByteOrder(), data.data());
    // Copied unchanged for either byte order, as the numbers in the audio part are little-endian
    // in every container.
    if (audio.GetResourceDataPointer() != nullptr)
        std::memcpy(data.data() + Record::kFixedSize, audio.GetResourceDataPointer(), audio.GetDataLength());
    return data;
}

bool SoundEffectManager::DoesResourceAlreadyExist(const MResource* resource, uint32_t* outID) const
{
    if (resource == nullptr)
        return false;
    const uint32_t length = resource->GetResourceLength();
    // The settings, the stored header past its ready word, and the audio part decide.
    return FindMatchingRecord(
        resource, Record::kFixedSize,
        [length](const uint8_t* data, const uint8_t* given) {
            constexpr size_t kStoredHeader = offsetof(Record, soundHeader) + 4;
            // The first comparison covers bytes 32 to 63, from the reserved word to the ready
            // word, so the frame count and the cue fields at 64 to 75 play no part. The second
            // covers bytes 324 to 387 of the stored header. The last runs to the end of the given
            // resource and so relies on both records having the same length.
            return std::memcmp(data + 32, given + 32, 32) == 0 &&
                   std::memcmp(data + kStoredHeader, given + kStoredHeader, Record::kHeaderSize - 4) == 0 &&
                   std::memcmp(data + Record::kAudioOffset, given + Record::kAudioOffset,
                               length - Record::kAudioOffset) == 0;
        },
        outID);
}

void SoundEffectManager::TranslateResourceIDs(MResource* resource)
{
    MResourceIDTranslator* translator = MResourceIDTranslator::resourceIDTranslator;
    if (translator == nullptr || resource == nullptr || resource->GetResourceLength() < Record::kFixedSize)
        return;
    auto* record = reinterpret_cast<Record*>(resource->GetResourceDataPointer());
    // The slots hold category IDs, so they are looked up under the category type and not the type
    // of the sound effect itself. The resource is changed in place.
    for (uint32_t& slot : record->soundCategories)
        slot = translator->GetTranslatedResourceID(SoundCategoryPropertiesResource::kType, slot);
}

bool SoundEffectManager::InitializeFromResource(MResource* resource, uint32_t* outID, uint32_t firstID)
{
    TRACE_FUNCTION();
    uint32_t id = 0, index = 0;
    if (!AddResourceAtNextUnusedID(resource, firstID, &id))
    {
        TRACE_FAILURE();
        return false;
    }
    if (outID != nullptr)
        *outID = id;
    // The table is addressed by index, so the ID just assigned has to be turned into one before
    // the header can be built.
    GetResourceIndex(id, &index);
    // The result is not looked at: a record with unusable audio is still added and reported as a
    // success, and GetSoundHeader returns null for it.
    BuildHeader(index);
    return true;
}

uint32_t SoundEffectManager::CreateNewDefaultSoundEffect(const MString& description, const MAudioResource* audio,
                                                         uint32_t firstID)
{
    TRACE_FUNCTION();
    static constexpr NewRecordTexts kTexts{"Could not create a new sound effect resource.",
                                           "Could not create the resource data for the new sound effect resource.",
                                           "Could not add new sound effect resource to sound effect list."};
    if (audio == nullptr || audio->GetResourceDataPointer() == nullptr)
    {
        LOG_MESSAGE("The pointer to the audio resource data was NULL.");
        TRACE_FAILURE();
        return 0;
    }
    Record fixed;
    FillDefaultRecord(&fixed);
    // The whole record is assembled in host byte order, so unlike in MakeRecordData no field is
    // converted.
    std::vector<uint8_t> buffer(Record::kFixedSize + audio->GetDataLength());
    std::memcpy(buffer.data(), &fixed, sizeof(fixed));
    std::memcpy(buffer.data() + Record::kFixedSize, audio->GetResourceDataPointer(), audio->GetDataLength());
    uint32_t index = 0;
    // The default fixed part has a ready word of 0, which is what makes UpdateExternalReferences
    // in the callback build the header of the new record.
    if (!AddCountedRecord(Record::kType, firstID, description.Data(), buffer.data(),
                          static_cast<uint32_t>(buffer.size()), kTexts, "Number of sound effects resources now %d.",
                          index, [this](uint32_t) {
                              ValidateResourcePointers();
                              UpdateExternalReferences();
                          }))
        TRACE_FAILURE();
    return index;
}
