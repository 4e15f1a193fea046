// What a sound channel plays: the description of one sound's samples (the
// "sound header"), the 20-byte audio info block stored in front of every
// sound, and the readers of the two stored sound formats (a canonical WAVE
// file, and the old sound resource with one buffer command), shared by the
// interface sounds (MAudioResource) and the sound effect records.
//
// Every reader checks the data's length before it reads a field: a header
// that does not fit is refused, and a data chunk that claims more bytes than
// are present is cut to what is there, so no sound ever plays past its data.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "PlatformMixer.h"
#include "ResourceContainerLayout.h"

// The audio info block: five unsigned words in the host's byte order.
struct AudioInfoBlock
{
    uint32_t format;         // 0 WAVE, 1 sound resource
    uint32_t sampleRate;     // whole Hz
    uint32_t bitsPerSample;
    uint32_t numberChannels;
    uint32_t dataLength;     // bytes of samples
};
static_assert(sizeof(AudioInfoBlock) == 20);
static_assert(offsetof(AudioInfoBlock, dataLength) == 16);

// The sound header built for a sound: the fields the old sound channels took
// (kept so that stored records can compare them), and the mixer's view of the
// same samples.
struct SoundHeader
{
    static constexpr uint8_t kStandardEncode = 0x00;
    static constexpr uint8_t kCompressedEncode = 0xFE;
    static constexpr uint8_t kExtendedEncode = 0xFF;
    static constexpr uint8_t kBaseFrequency = 60;
    static constexpr uint32_t kRawFormat = FourCharCode("raw ");
    static constexpr uint32_t kSwappedFormat = FourCharCode("sowt");

    uint32_t numberChannels = 0;
    uint32_t sampleRate = 0;  // 16.16 fixed point
    uint8_t encode = 0;
    uint8_t baseFrequency = 0;
    uint32_t numberFrames = 0;
    double declaredRate = 0;  // the rate as the data declare it
    uint32_t format = 0;
    int16_t compressionID = 0;
    uint16_t sampleSize = 0;
    platform::MixerSound sound;

    bool Playable() const { return sound.samples != nullptr && sound.frames > 0 && sound.rate > 0; }
};

// The 64-byte stored form of a header built for WAVE data (kept in a sound
// effect record; 4 spare bytes follow it there). The first word holds the
// samples' offset from the start of the audio info block, never an address.
namespace SoundHeaderLayout {
constexpr uint32_t kSize = 64;
constexpr uint32_t kSampleOffset = 0;
constexpr uint32_t kChannels = 4;
constexpr uint32_t kRate = 8;
constexpr uint32_t kLoopStart = 12;
constexpr uint32_t kLoopEnd = 16;
constexpr uint32_t kEncode = 20;
constexpr uint32_t kBaseFrequency = 21;
constexpr uint32_t kFrames = 22;
constexpr uint32_t kExtendedRate = 26;
constexpr uint32_t kFormat = 40;
constexpr uint32_t kCompressionID = 56;
constexpr uint32_t kSampleSize = 62;
static_assert(kSampleSize + 2 == kSize);
} // namespace SoundHeaderLayout

// The canonical WAVE file the readers accept: RIFF, WAVE, a 16-byte format
// chunk, then the data chunk; samples at byte 44.
namespace WaveLayout {
constexpr uint32_t kHeaderSize = 44;
constexpr uint32_t kFormatLength = 16;
constexpr uint32_t kDataLength = 40;
} // namespace WaveLayout

// The old sound resource with one data format and one buffer command.
namespace SoundResourceLayout {
constexpr uint32_t kCommand = 12;
constexpr uint32_t kHeader = 20;
constexpr uint16_t kBufferCommand = 81;
constexpr uint32_t kStandardHeaderSize = 22;  // samples follow at 42
constexpr uint32_t kLongHeaderSize = 64;      // samples follow at 84
} // namespace SoundResourceLayout

namespace SoundData {

// How the WAVE reader words its trace line for the format tag.
enum class WaveTagNote { uncompressedFile, asExpected };

// Reads a canonical WAVE file of `length` bytes: fills `info` (format 0) and
// `header`. Logs the reason and returns false for anything else.
bool ParseWave(const uint8_t* wave, uint32_t length, WaveTagNote note, AudioInfoBlock* info, SoundHeader* header);

// Reads a sound resource (big-endian on every host) of `length` bytes.
bool ParseSoundResource(const uint8_t* data, uint32_t length, AudioInfoBlock* info, SoundHeader* header);

// The header's 16.16 rate for a WAVE file's rate: 22000 and 11000 Hz meant
// the old hardware's 22254.5454 and 11127.2727 Hz; any other rate is itself.
uint32_t HeaderRateForWaveRate(uint32_t rate);

// Stores `header` in its 64-byte form, each number in the host's order;
// `sampleOffset` is the samples' distance from the audio info block.
void StoreHeader(const SoundHeader& header, uint32_t sampleOffset, uint8_t* out);

// Writes `value` as an 80-bit extended float (big-endian, as the stored form has it).
void StoreExtended(double value, uint8_t* out);

// A canonical WAVE file of `frames` interleaved frames given as 16-bit values
// (8-bit files keep their top byte, offset to unsigned).
std::vector<uint8_t> WriteWave(uint32_t rate, uint32_t bits, uint32_t channels, const int16_t* samples,
                               uint32_t frames);

// Frames of `dataLength` bytes: length x 8 / bits / channels, 0 when either is 0.
uint32_t FramesOf(uint32_t dataLength, uint32_t bits, uint32_t channels);

} // namespace SoundData
