/*
 * Takes raw or already prefixed sound bytes into one owned buffer, parses them, and answers
 * questions about the sound from the info block at the buffer's front. Both data entry points
 * funnel into TakeData, which empties the object, fills the buffer and runs ParseAudioData;
 * loading from a resource goes through the same path and then adds the ID and description. The
 * info and audio views point into the buffer, so they are set and dropped together with it. Copies
 * duplicate the bytes but need ParseAudioData before they have a sound header again.
 */
#include "MAudioResource.h"

#include <cstring>
#include <new>

#include "Logger.h"
#include "MResource.h"

namespace {
constexpr const char* kDefaultDescription = "Audio Resource";
}

MAudioResource::MAudioResource() : description(kDefaultDescription) {}

MAudioResource::~MAudioResource()
{
    delete[] dataBuffer;
}

// Unlike assignment, a copy constructed this way takes neither the ID nor the description of its
// source, only the sound bytes.
MAudioResource::MAudioResource(const MAudioResource& other) : description("")
{
    CopyFrom(other);
    resourceID = kNoResourceID;
}

MAudioResource& MAudioResource::operator=(const MAudioResource& other)
{
    return Assign(&other);
}

MAudioResource& MAudioResource::operator=(const MAudioResource* other)
{
    return Assign(other);
}

MAudioResource& MAudioResource::Assign(const MAudioResource& other)
{
    return Assign(&other);
}

MAudioResource& MAudioResource::Assign(const MAudioResource* other)
{
    TRACE_FUNCTION();
    if (other == nullptr)
    {
        LOG_MESSAGE("Trying to assign from a null resource pointer.");
        return *this;
    }
    // Self-assignment has to stop here, because the clearing below would free the very buffer that
    // is to be copied.
    if (other == this)
    {
        LOG_MESSAGE("Trying to copy one resource to itself.");
        return *this;
    }
    ClearAudioResource();
    CopyFrom(*other);
    resourceID = other->resourceID;
    description = other->description;
    return *this;
}

// Expects an empty object: the buffer pointer is overwritten without freeing an earlier one. With
// an invalid source or a failed allocation the object simply stays empty.
void MAudioResource::CopyFrom(const MAudioResource& other)
{
    if (other.valid == 0 || other.dataBuffer == nullptr)
        return;
    dataBuffer = new (std::nothrow) uint8_t[other.dataLength];
    if (dataBuffer == nullptr)
    {
        LOG_FORMAT("Could not allocate memory for %d bytes of data.", static_cast<int>(other.dataLength));
        return;
    }
    std::memcpy(dataBuffer, other.dataBuffer, other.dataLength);
    dataLength = other.dataLength;
    valid = 1;
    infoView = dataBuffer;
    audioView = dataBuffer + kInfoSize;
    // A built header lives inside its own object, so the source's pointer is not taken over; it
    // would dangle once the source is gone.
    soundHeaderView = nullptr;
}

// Leaves the ID and description alone; callers that need them changed set them afterwards.
void MAudioResource::ClearAudioResource()
{
    if (valid == 0)
        return;
    delete[] dataBuffer;
    dataBuffer = nullptr;
    valid = 0;
    dataLength = 0;
    infoView = nullptr;
    audioView = nullptr;
    soundHeaderView = nullptr;
}

// Requires `at` to be no greater than `length`, and `data` must not point into this object's own
// buffer, which is freed before the copy. The previous sound is lost even when the call fails.
bool MAudioResource::TakeData(const uint8_t* data, uint32_t length, uint32_t at)
{
    TRACE_FUNCTION();
    ClearAudioResource();
    // Also true of an object that was never valid but kept a stale view.
    soundHeaderView = nullptr;
    if (length < kInfoSize)
    {
        LOG_FORMAT("The audio data is %u bytes, too short for its %u-byte information block.", length, kInfoSize);
        TRACE_FAILURE();
        return false;
    }
    dataBuffer = new (std::nothrow) uint8_t[length];
    if (dataBuffer == nullptr)
    {
        LOG_FORMAT("Could not allocate memory for %d bytes of data.", static_cast<int>(length));
        TRACE_FAILURE();
        return false;
    }
    // Zeroes the space reserved for the info block when raw data is taken; with `at` 0 nothing is
    // cleared and the block comes from the data.
    std::memset(dataBuffer, 0, at);
    std::memcpy(dataBuffer + at, data, length - at);
    dataLength = length;
    valid = 1;
    infoView = dataBuffer;
    audioView = dataBuffer + kInfoSize;
    resourceID = kNoResourceID;
    description = kDefaultDescription;
    if (!ParseAudioData())
    {
        LOG_MESSAGE("Could not successfully parse the audio data.");
        ClearAudioResource();
        TRACE_FAILURE();
        return false;
    }
    return true;
}

bool MAudioResource::InitializeFromAudioData(const uint8_t* data, uint32_t length)
{
    TRACE_FUNCTION();
    if (data == nullptr)
    {
        LOG_MESSAGE("The pointer to the audio resource data was NULL.");
        TRACE_FAILURE();
        return false;
    }
    // Keeps the addition below from wrapping: a length of 4294967290 plus 20 would become 14.
    if (length > UINT32_MAX - kInfoSize)
    {
        LOG_FORMAT("Could not allocate memory for %d bytes of data.", -1);
        TRACE_FAILURE();
        return false;
    }
    if (!TakeData(data, length + kInfoSize, kInfoSize))
    {
        TRACE_FAILURE();
        return false;
    }
    return true;
}

bool MAudioResource::InitializeFromAudioResourceData(const uint8_t* data, uint32_t length)
{
    TRACE_FUNCTION();
    if (data == nullptr)
    {
        LOG_MESSAGE("The pointer to the audio resource data was NULL.");
        TRACE_FAILURE();
        return false;
    }
    if (!TakeData(data, length, 0))
    {
        TRACE_FAILURE();
        return false;
    }
    return true;
}

bool MAudioResource::InitializeFromResource(const MResource* resource)
{
    TRACE_FUNCTION();
    if (resource == nullptr)
    {
        LOG_MESSAGE("The pointer to the resource object was NULL.");
        TRACE_FAILURE();
        return false;
    }
    if (!InitializeFromAudioResourceData(resource->GetResourceDataPointer(), resource->GetResourceLength()))
    {
        TRACE_FAILURE();
        return false;
    }
    // Must follow the initialization, since TakeData resets both the ID and the description to
    // their defaults.
    resourceID = resource->GetResourceID();
    description = resource->GetResourceDescription();
    return true;
}

bool MAudioResource::ParseAudioData()
{
    TRACE_FUNCTION();
    if (valid == 0 || dataLength < kInfoSize)
    {
        LOG_MESSAGE("The audio resource has not been initialized yet.");
        TRACE_FAILURE();
        return false;
    }
    const uint32_t audioLength = dataLength - kInfoSize;
    AudioInfoBlock info{};
    bool parsed = false;
    // The length test comes first so that the comparisons, which read up to byte 11, stay inside
    // the data. Anything without both WAVE marks is tried as a sound resource.
    if (audioLength >= 12 && std::memcmp(audioView, "RIFF", 4) == 0 && std::memcmp(audioView + 8, "WAVE", 4) == 0)
        parsed = SoundData::ParseWave(audioView, audioLength, SoundData::WaveTagNote::uncompressedFile, &info,
                                      &builtHeader);
    else
        parsed = SoundData::ParseSoundResource(audioView, audioLength, &info, &builtHeader);
    if (!parsed)
    {
        soundHeaderView = nullptr;
        TRACE_FAILURE();
        return false;
    }
    // Writes the parsed values into the buffer itself, so the getters and CreateAudioResource both
    // see them instead of the block that was loaded.
    std::memcpy(infoView, &info, sizeof(info));
    soundHeaderView = &builtHeader;
    return true;
}

MResource* MAudioResource::CreateAudioResource(uint32_t id, const char* newDescription)
{
    TRACE_FUNCTION();
    if (valid == 0)
    {
        LOG_MESSAGE("The audio resource has not been initialized yet.");
        TRACE_FAILURE();
        return nullptr;
    }
    MResource* resource = new (std::nothrow) MResource();
    if (resource == nullptr)
    {
        LOG_FORMAT("Could not allocate %d bytes for a new MResource object.", static_cast<int>(sizeof(MResource)));
        TRACE_FAILURE();
        return nullptr;
    }
    // A given description also replaces this object's own, while `id` goes only to the new
    // resource; null keeps the current description.
    if (newDescription != nullptr)
        description = newDescription;
    if (!resource->CreateResource(kResourceType, id, description.Data(), dataLength, dataBuffer))
    {
        LOG_MESSAGE("Could not create the new resource for this audio data.");
        delete resource;
        TRACE_FAILURE();
        return nullptr;
    }
    LOG_MESSAGE("Successfully created the new resource.");
    return resource;
}

// Copies the block out of the byte buffer, so no alignment is assumed, then picks the requested
// field through the member pointer. An empty object yields 0, which the calculations below rely
// on.
uint32_t MAudioResource::InfoWord(uint32_t AudioInfoBlock::*field) const
{
    if (valid == 0 || infoView == nullptr)
        return 0;
    AudioInfoBlock info;
    std::memcpy(&info, infoView, sizeof(info));
    return info.*field;
}

double MAudioResource::GetSoundDuration() const
{
    const double rate = GetSampleRate();
    const double bits = GetBitsPerSample();
    const double channels = GetNumberChannels();
    // An info block without a rate, a sample size or channels gives no duration.
    if (rate == 0.0 || bits == 0.0 || channels == 0.0)
        return 0.0;
    // For example, 176400 bytes at 44100 Hz, 16 bits and 2 channels give 1411200 bits, and
    // dividing by each in turn leaves 1.0 second.
    return static_cast<double>(GetAudioDataLength()) * 8.0 / rate / bits / channels;
}

uint32_t MAudioResource::GetNumberSamples() const
{
    const double bits = GetBitsPerSample();
    const double channels = GetNumberChannels();
    if (bits == 0.0 || channels == 0.0)
        return 0;
    // Counts samples per channel, dropping any fraction: 176400 bytes at 16 bits and 2 channels
    // give 44100. Working in double keeps the multiplication by 8 from overflowing 32 bits.
    return static_cast<uint32_t>(static_cast<double>(GetAudioDataLength()) * 8.0 / bits / channels);
}
