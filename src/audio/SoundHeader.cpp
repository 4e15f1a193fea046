/*
 * Turns stored sound bytes into an info block and a header the mixer can play, and writes the
 * stored forms back. Both parsers take the same path: check the length, read fields at fixed
 * offsets, check shape and rate, cut the sample length to the whole frames that are present, and
 * fill the outputs only after the last check has passed. The samples are not copied, so the
 * caller's buffer has to outlive the header. WriteWave produces the layout ParseWave accepts, and
 * StoreHeader packs a header into its fixed record. The functions share no state.
 */
#include "SoundHeader.h"

#include <cmath>
#include <cstring>

#include "Logger.h"

namespace SoundData {

namespace {

// Builds the number byte by byte, so the result is the same on every host and `at` needs no
// alignment: the bytes 0x44 0xAC give 0xAC44, which is 44100.
uint16_t Little16(const uint8_t* at)
{
    return static_cast<uint16_t>(at[0] | (at[1] << 8));
}

uint32_t Little32(const uint8_t* at)
{
    // Each byte is widened before the shift; as a plain int, a top byte of 0x80 or more shifted by
    // 24 would run into the sign bit.
    return static_cast<uint32_t>(at[0]) | (static_cast<uint32_t>(at[1]) << 8) |
           (static_cast<uint32_t>(at[2]) << 16) | (static_cast<uint32_t>(at[3]) << 24);
}

uint16_t Big16(const uint8_t* at)
{
    return static_cast<uint16_t>((at[0] << 8) | at[1]);
}

uint32_t Big32(const uint8_t* at)
{
    return (static_cast<uint32_t>(at[0]) << 24) | (static_cast<uint32_t>(at[1]) << 16) |
           (static_cast<uint32_t>(at[2]) << 8) | static_cast<uint32_t>(at[3]);
}

// The five-element array parameter admits a four-character literal with its terminator, so a tag
// of another length does not compile. The caller has to know that four bytes are present at `at`.
bool IsTag(const uint8_t* at, const char (&tag)[5])
{
    return std::memcmp(at, tag, 4) == 0;
}

// The 16.16 rate field cannot hold 65536 Hz or more.
constexpr uint32_t kHighestRate = 65535;

// Refuses 0 and any rate that would lose its high bits when HeaderRateForWaveRate shifts it left
// by 16: 65536 << 16 is 0 in 32 bits.
bool CheckRate(uint32_t rate)
{
    if (rate == 0 || rate > kHighestRate)
    {
        LOG_FORMAT("The sample rate of %u Hz cannot be played.", rate);
        return false;
    }
    return true;
}

// Has to pass before UsableLength is called, since that divides by channels times bytes per
// sample; 0 channels or fewer than 8 bits would make the divisor 0.
bool CheckShape(uint32_t channels, uint32_t bits)
{
    if (channels != 1 && channels != 2)
    {
        LOG_FORMAT("The number of channels is %d, not 1 or 2.", static_cast<int>(channels));
        return false;
    }
    if (bits != 8 && bits != 16)
    {
        LOG_FORMAT("The number of bits per sample is %d, not 8 or 16.", static_cast<int>(bits));
        return false;
    }
    return true;
}

// The sample bytes a sound may use: what it declares, cut to what is present
// and to whole frames.
uint32_t UsableLength(uint64_t declared, uint32_t present, uint32_t channels, uint32_t bits)
{
    uint64_t usable = declared;
    if (declared > present)
    {
        LOG_FORMAT("The sound data claims %llu bytes, but only %u are present.",
                   static_cast<unsigned long long>(declared), present);
        usable = present;
    }
    // Example: 1003 declared bytes of 16-bit stereo with 1001 present are first cut to 1001; block
    // is 4, the remainder 1 is dropped, and 1000 bytes or 250 frames are left.
    const uint32_t block = channels * (bits / 8);
    return static_cast<uint32_t>(usable - usable % block);
}

// Fills the mixer's view of the sound. `samples` stays a pointer into the caller's bytes, and
// `rate` is the 16.16 value, not whole Hz.
void FillSound(SoundHeader* header, const uint8_t* samples, uint32_t frames, uint32_t channels,
               platform::MixerSampleFormat format, uint32_t rate)
{
    header->sound.samples = samples;
    header->sound.frames = frames;
    header->sound.channels = static_cast<uint16_t>(channels);
    header->sound.format = format;
    header->sound.rate = rate;
}

// Copies in the host's byte order. Going through memcpy also allows offsets that are not aligned
// for T, such as the 32-bit frame count at byte 22.
template <typename T>
void Put(uint8_t* out, uint32_t offset, T value)
{
    std::memcpy(out + offset, &value, sizeof(T));
}

} // namespace

uint32_t HeaderRateForWaveRate(uint32_t rate)
{
    // The constants are 16.16 values: 0x56EE is 22254 and 0x8BA3 / 65536 is about 0.5455. Other
    // rates are shifted directly, so 44100 becomes 0xAC440000. A rate above 65535 would lose its
    // high bits, which CheckRate rules out for ParseWave.
    if (rate == 22000)
        return 0x56EE8BA3u;
    if (rate == 11000)
        return 0x2B7745D1u;
    return rate << 16;
}

// `samples` must hold frames x channels values. The byte counts are 32-bit, so the sample bytes
// plus 36 have to fit in that. `bits` is expected to be 8 or 16; whatever does not come to one
// byte per sample is written as two.
std::vector<uint8_t> WriteWave(uint32_t rate, uint32_t bits, uint32_t channels, const int16_t* samples,
                               uint32_t frames)
{
    const uint32_t bytesPerSample = bits / 8;
    const uint32_t dataLength = frames * channels * bytesPerSample;
    std::array<uint8_t, WaveLayout::kHeaderSize> header{};
    const auto put32 = [&header](size_t at, uint32_t v) {
        for (size_t i = 0; i < 4; ++i)
            header[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    const auto put16 = [&header](size_t at, uint32_t v) {
        header[at] = static_cast<uint8_t>(v);
        header[at + 1] = static_cast<uint8_t>(v >> 8);
    };
    const auto tag = [&header](size_t at, const char* text) { std::memcpy(header.data() + at, text, 4); };
    tag(0, "RIFF");
    // The RIFF length counts what follows its own 8-byte tag and length: 44 - 8 = 36 header bytes,
    // plus the samples.
    put32(4, 36 + dataLength);
    tag(8, "WAVE");
    tag(12, "fmt ");
    put32(16, WaveLayout::kFormatLength);
    // Tag 1 marks uncompressed samples, the one value ParseWave accepts.
    put16(20, 1);
    put16(22, channels);
    put32(24, rate);
    put32(28, rate * channels * bytesPerSample);
    put16(32, channels * bytesPerSample);
    put16(34, bits);
    tag(36, "data");
    put32(WaveLayout::kDataLength, dataLength);
    std::vector<uint8_t> wave(header.begin(), header.end());
    wave.reserve(header.size() + dataLength);
    for (uint32_t i = 0; i < frames * channels; ++i)
    {
        const auto value = static_cast<uint16_t>(samples[i]);
        // The top byte is signed, while 8-bit WAVE samples are unsigned around 128: -32768 becomes
        // 0, 0 becomes 128 and 32767 becomes 255.
        if (bytesPerSample == 1)
            wave.push_back(static_cast<uint8_t>((samples[i] >> 8) + 128));
        else
        {
            wave.push_back(static_cast<uint8_t>(value));
            wave.push_back(static_cast<uint8_t>(value >> 8));
        }
    }
    return wave;
}

uint32_t FramesOf(uint32_t dataLength, uint32_t bits, uint32_t channels)
{
    if (bits == 0 || channels == 0)
        return 0;
    // The product is taken in 64 bits because dataLength x 8 overflows 32 bits from 536870912
    // bytes up. 1000 bytes of 16-bit stereo give 8000 / 16 / 2 = 250 frames.
    return static_cast<uint32_t>(static_cast<uint64_t>(dataLength) * 8u / bits / channels);
}

bool ParseWave(const uint8_t* wave, uint32_t length, WaveTagNote note, AudioInfoBlock* info, SoundHeader* header)
{
    // The fixed offsets read below reach up to byte 43, so this check has to come before any of
    // them.
    if (wave == nullptr || length < WaveLayout::kHeaderSize)
    {
        LOG_FORMAT("The WAVE data is %u bytes, shorter than its %u-byte header.", length, WaveLayout::kHeaderSize);
        return false;
    }
    if (!IsTag(wave + 12, "fmt "))
    {
        LOG_MESSAGE("The format chunk ID is not 'fmt '.");
        return false;
    }
    const uint32_t formatLength = Little32(wave + 16);
    const uint16_t tag = Little16(wave + 20);
    const uint32_t channels = Little16(wave + 22);
    const uint32_t rate = Little32(wave + 24);
    const uint32_t bits = Little16(wave + 34);
    if (tag != 1)
    {
        LOG_MESSAGE("The wave file is not uncompressed.");
        return false;
    }
    // A longer format chunk would move the data chunk away from byte 36, where its tag is looked
    // for below.
    if (formatLength != WaveLayout::kFormatLength)
    {
        LOG_FORMAT("The format chunk is %d bytes, not 16.", static_cast<int>(formatLength));
        return false;
    }
    LOG_FORMAT("The format chunk is %d bytes, as expected.", static_cast<int>(formatLength));
    if (note == WaveTagNote::uncompressedFile)
        LOG_FORMAT("Found format tag 0x%04X for uncompressed WAV file.", tag);
    else
        LOG_FORMAT("Found format tag 0x%04X as expected.", tag);
    if (!CheckShape(channels, bits))
        return false;
    if (channels == 1)
        LOG_FORMAT("Sound has %d channel for mono sound.", static_cast<int>(channels));
    else
        LOG_FORMAT("Sound has %d channels for stereo sound.", static_cast<int>(channels));
    LOG_FORMAT("Sound uses %d bits per sample.", static_cast<int>(bits));
    LOG_FORMAT("Sound sample frequency is %d Hz.", static_cast<int>(rate));
    if (!IsTag(wave + 36, "data"))
    {
        LOG_MESSAGE("The data chunk ID is not 'data'.");
        return false;
    }
    if (!CheckRate(rate))
        return false;
    // The subtraction cannot wrap, because length was compared with the header size at the top.
    const uint32_t dataLength =
        UsableLength(Little32(wave + WaveLayout::kDataLength), length - WaveLayout::kHeaderSize, channels, bits);

    *info = AudioInfoBlock{0, rate, bits, channels, dataLength};
    *header = SoundHeader{};
    header->numberChannels = channels;
    // This is also the rate handed to the mixer, so a file marked 22000 Hz plays at about 22254.5
    // Hz, while info and declaredRate keep 22000.
    header->sampleRate = HeaderRateForWaveRate(rate);
    header->encode = SoundHeader::kCompressedEncode;
    header->baseFrequency = SoundHeader::kBaseFrequency;
    header->numberFrames = FramesOf(dataLength, bits, channels);
    header->declaredRate = rate;
    header->format = bits == 8 ? SoundHeader::kRawFormat : SoundHeader::kSwappedFormat;
    header->compressionID = -1;
    header->sampleSize = static_cast<uint16_t>(bits);
    FillSound(header, wave + WaveLayout::kHeaderSize, header->numberFrames, channels,
              bits == 8 ? platform::MixerSampleFormat::unsigned8 : platform::MixerSampleFormat::signed16Little,
              header->sampleRate);
    return true;
}

bool ParseSoundResource(const uint8_t* data, uint32_t length, AudioInfoBlock* info, SoundHeader* header)
{
    using namespace SoundResourceLayout;
    // 42 bytes are enough for a standard header; the extended one is 42 bytes longer and is
    // checked again once the encoding is known.
    if (data == nullptr || length < kHeader + kStandardHeaderSize)
    {
        LOG_FORMAT("The sound resource is %u bytes, too short for its header.", length);
        return false;
    }
    const uint16_t format = Big16(data);
    if (format != 1)
    {
        LOG_FORMAT("The format, 0x%04X, was not 0x0001.", format);
        return false;
    }
    const uint16_t command = Big16(data + kCommand);
    // Only the low byte is compared, so a command word of 0x8051 passes as well: 0x51 is 81.
    if ((command & 0xFF) != kBufferCommand)
    {
        LOG_FORMAT("The command was %d, but the 81 expected as bufferCmd.", command);
        return false;
    }
    const uint8_t* sound = data + kHeader;
    const uint32_t headerRate = Big32(sound + 8);
    // The whole Hz are the upper 16 bits, so 0x56EE8BA3 gives 22254. The result cannot exceed
    // 65535, which leaves 0 as the one rate CheckRate can refuse here.
    const uint32_t rate = headerRate >> 16;
    const uint8_t encode = sound[20];
    uint32_t bits = 8;
    uint32_t channels = 1;
    uint64_t declared = 0;
    uint32_t headerSize = kLongHeaderSize;
    switch (encode)
    {
    case SoundHeader::kStandardEncode:
        LOG_MESSAGE("Sound has standard header.");
        declared = Big32(sound + 4);
        headerSize = kStandardHeaderSize;
        break;
    case SoundHeader::kCompressedEncode:
        // Its samples may be in any of the old compressed formats, which
        // nothing here can decode.
        LOG_MESSAGE("Sound has a compressed header.");
        LOG_MESSAGE("Compressed sound data cannot be played.");
        return false;
    case SoundHeader::kExtendedEncode:
        LOG_MESSAGE("Sound has an extended header.");
        if (length < kHeader + kLongHeaderSize)
        {
            LOG_FORMAT("The sound resource is %u bytes, too short for its header.", length);
            return false;
        }
        // An extended header has its channel count in the word where a standard header has its
        // byte length.
        channels = Big32(sound + 4);
        bits = Big16(sound + 48);
        // A 32-bit frame count times channels and bytes can pass 4 GiB, hence the 64-bit product.
        // It is worked out before CheckShape has seen the values, but is used only if that check
        // passes.
        declared = static_cast<uint64_t>(Big32(sound + 22)) * channels * (bits / 8);
        break;
    default:
        LOG_FORMAT("The sound header encoding 0x%02X is not known.", encode);
        return false;
    }
    if (!CheckShape(channels, bits) || !CheckRate(rate))
        return false;
    const uint32_t dataLength = UsableLength(declared, length - kHeader - headerSize, channels, bits);
    *info = AudioInfoBlock{1, rate, bits, channels, dataLength};
    *header = SoundHeader{};
    header->numberChannels = channels;
    header->sampleRate = headerRate;
    header->encode = encode;
    header->baseFrequency = sound[21];
    header->numberFrames = FramesOf(dataLength, bits, channels);
    header->declaredRate = rate;
    header->format = bits == 8 ? SoundHeader::kRawFormat : FourCharCode("twos");
    header->sampleSize = static_cast<uint16_t>(bits);
    FillSound(header, sound + headerSize, header->numberFrames, channels,
              bits == 8 ? platform::MixerSampleFormat::unsigned8 : platform::MixerSampleFormat::signed16Big,
              headerRate);
    return true;
}

void StoreExtended(double value, uint8_t* out)
{
    std::memset(out, 0, 10);
    // The negated comparison catches NaN too. NaN, infinity, zero and negative values leave ten
    // zero bytes.
    if (!(value > 0.0) || !std::isfinite(value))
        return;
    int exponent = 0;
    const double fraction = std::frexp(value, &exponent);  // value = fraction x 2^exponent, fraction in [0.5, 1)
    // Example: 22050 is about 0.6729 x 2^15, so the mantissa starts 0xAC44 and biased is 15 - 1 +
    // 16383 = 0x400D; the bytes are 40 0D AC 44 and six zeros. As the fraction is at least 0.5,
    // the mantissa's top bit is set, which this format stores explicitly.
    const uint64_t mantissa = static_cast<uint64_t>(std::ldexp(fraction, 64));
    const uint32_t biased = static_cast<uint32_t>(exponent - 1 + 16383);
    out[0] = static_cast<uint8_t>((biased >> 8) & 0x7F);
    out[1] = static_cast<uint8_t>(biased);
    for (int i = 0; i < 8; ++i)
        out[2 + i] = static_cast<uint8_t>(mantissa >> (56 - 8 * i));
}

void StoreHeader(const SoundHeader& header, uint32_t sampleOffset, uint8_t* out)
{
    using namespace SoundHeaderLayout;
    // Clearing first gives the loop points and the gaps between fields, which nothing below
    // writes, a fixed value of 0. `out` must have room for all 64 bytes.
    std::memset(out, 0, kSize);
    Put<uint32_t>(out, kSampleOffset, sampleOffset);
    Put<uint32_t>(out, kChannels, header.numberChannels);
    Put<uint32_t>(out, kRate, header.sampleRate);
    out[kEncode] = header.encode;
    out[kBaseFrequency] = header.baseFrequency;
    Put<uint32_t>(out, kFrames, header.numberFrames);
    StoreExtended(header.declaredRate, out + kExtendedRate);
    Put<uint32_t>(out, kFormat, header.format);
    Put<int16_t>(out, kCompressionID, header.compressionID);
    Put<uint16_t>(out, kSampleSize, header.sampleSize);
}

} // namespace SoundData
