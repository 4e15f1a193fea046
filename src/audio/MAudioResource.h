// One sound in memory: a single owned buffer holding the 20-byte audio info
// block followed by the sound data exactly as stored (a canonical WAVE file or
// an old sound resource with one buffer command). Parsing rewrites the info
// block from the data and builds the sound header a channel plays.
//
// The interface sounds are 'SDFX' resources of this layout; the sound effect
// records embed the same layout after their fixed part.
#pragma once

#include <cstdint>

#include "MString.h"
#include "SoundHeader.h"

class MResource;

class MAudioResource
{
public:
    static constexpr uint32_t kInfoSize = sizeof(AudioInfoBlock);
    static constexpr uint32_t kNoResourceID = 99999999;
    static constexpr uint32_t kResourceType = FourCharCode("SDFX");

    MAudioResource();
    ~MAudioResource();
    // A copy owns its own buffer but has no sound header until parsed again.
    MAudioResource(const MAudioResource& other);
    MAudioResource& operator=(const MAudioResource& other);
    MAudioResource& operator=(const MAudioResource* other);
    MAudioResource& Assign(const MAudioResource& other);
    MAudioResource& Assign(const MAudioResource* other);

    void ClearAudioResource();
    // Raw sound data (a WAVE file or a sound resource); an info block is put in front.
    bool InitializeFromAudioData(const uint8_t* data, uint32_t length);
    // Data that already start with an info block (an 'SDFX' resource's data).
    bool InitializeFromAudioResourceData(const uint8_t* data, uint32_t length);
    bool InitializeFromResource(const MResource* resource);
    bool ParseAudioData();
    // A new 'SDFX' resource of the whole buffer, owned by the caller; null on failure.
    MResource* CreateAudioResource(uint32_t resourceID, const char* description);

    uint8_t* GetResourceDataPointer() const { return valid != 0 ? dataBuffer : nullptr; }
    uint8_t* GetAudioDataPointer() const { return valid != 0 ? audioView : nullptr; }
    const SoundHeader* GetSoundHeaderPointer() const { return valid != 0 ? soundHeaderView : nullptr; }
    uint32_t GetAudioFormat() const { return InfoWord(&AudioInfoBlock::format); }
    uint32_t GetSampleRate() const { return InfoWord(&AudioInfoBlock::sampleRate); }
    uint32_t GetBitsPerSample() const { return InfoWord(&AudioInfoBlock::bitsPerSample); }
    uint32_t GetNumberChannels() const { return InfoWord(&AudioInfoBlock::numberChannels); }
    uint32_t GetAudioDataLength() const { return InfoWord(&AudioInfoBlock::dataLength); }
    uint32_t GetDataLength() const { return valid != 0 ? dataLength : 0; }
    // Seconds; 0 when empty or when the info block cannot give a duration.
    double GetSoundDuration() const;
    uint32_t GetNumberSamples() const;
    uint32_t GetResourceID() const { return resourceID; }
    const MString& GetDescription() const { return description; }

private:
    uint32_t InfoWord(uint32_t AudioInfoBlock::*field) const;
    // Empties the object, takes a buffer of `length` bytes, copies `data` to
    // `at` inside it and parses.
    bool TakeData(const uint8_t* data, uint32_t length, uint32_t at);
    void CopyFrom(const MAudioResource& other);

    int32_t valid = 0;
    uint8_t* dataBuffer = nullptr;
    uint32_t dataLength = 0;
    uint8_t* infoView = nullptr;
    uint8_t* audioView = nullptr;
    const SoundHeader* soundHeaderView = nullptr;
    SoundHeader builtHeader;
    uint32_t resourceID = kNoResourceID;
    MString description;
};
