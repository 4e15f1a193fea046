// Reading sounds: canonical WAVE files and old sound resources, the checks of
// every length before a field is read, the built header, and WAVE files made
// by sox played through the mixer at their own pitch.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "AudioProbe.h"
#include "LogCapture.h"
#include "MAudioResource.h"
#include "MResource.h"
#include "PlatformMixer.h"
#include "SoundHeader.h"
#include "TempFolder.h"

namespace {

// Builds a 440 Hz tone as a WAVE file in memory. The tests patch it by position and count on a
// 44-byte header: format chunk at 12, channels at 22, rate at 24, bits at 34, data chunk at 36 and
// its length at 40.
std::vector<uint8_t> Wave(uint32_t rate, uint32_t bits, uint32_t channels, uint32_t frames)
{
    const auto samples = AudioProbe::Sine(440.0, rate, frames, channels, 12000);
    return SoundData::WriteWave(rate, bits, channels, samples.data(), frames);
}

// Overwrites two bytes in place, low byte first as WAVE files store numbers: 18 becomes 12 00 in
// hex. The vector must already reach past at + 1.
void Put16(std::vector<uint8_t>& bytes, size_t at, uint16_t v)
{
    bytes[at] = static_cast<uint8_t>(v);
    bytes[at + 1] = static_cast<uint8_t>(v >> 8);
}

// The four-byte form, also low byte first: 96000 is 0x00017700 and is stored as 00 77 01 00.
void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

TEST(MAudioResource, CanonicalWaveFilesFillTheInfoBlockAndHeader)
{
    // Each case has as many frames as its rate, hence one second of sound whatever the width and
    // channels.
    const struct
    {
        uint32_t rate, bits, channels, frames;
        // The playing rate in 16.16 fixed point: 44100 is 0xAC44, giving 0xAC440000. A declared
        // 22000 is expected as 22254.5454 and 11000 as half of that, 11127.2727, although
        // GetSampleRate and the duration keep to the declared rate.
        uint32_t headerRate;
        uint32_t format;
    } cases[] = {
        {22000, 8, 1, 22000, 0x56EE8BA3, SoundHeader::kRawFormat},
        {11000, 16, 1, 11000, 0x2B7745D1, SoundHeader::kSwappedFormat},
        {44100, 16, 2, 44100, 0xAC440000, SoundHeader::kSwappedFormat},
        {11025, 8, 2, 11025, 0x2B110000, SoundHeader::kRawFormat},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.rate);
        const auto wave = Wave(c.rate, c.bits, c.channels, c.frames);
        MAudioResource audio;
        ASSERT_TRUE(audio.InitializeFromAudioData(wave.data(), static_cast<uint32_t>(wave.size())));
        EXPECT_EQ(audio.GetAudioFormat(), 0u);
        EXPECT_EQ(audio.GetSampleRate(), c.rate);
        EXPECT_EQ(audio.GetBitsPerSample(), c.bits);
        EXPECT_EQ(audio.GetNumberChannels(), c.channels);
        // For the 44100 Hz stereo case this is 44100 x 2 x 16 / 8 = 176400 bytes.
        EXPECT_EQ(audio.GetAudioDataLength(), c.frames * c.channels * c.bits / 8);
        EXPECT_DOUBLE_EQ(audio.GetSoundDuration(), 1.0);
        EXPECT_EQ(audio.GetNumberSamples(), c.frames);
        // The object holds the whole file, its header included, plus an info block.
        EXPECT_EQ(audio.GetDataLength(), wave.size() + MAudioResource::kInfoSize);
        EXPECT_EQ(audio.GetResourceID(), MAudioResource::kNoResourceID);
        EXPECT_STREQ(audio.GetDescription().Data(), "Audio Resource");
        const SoundHeader* header = audio.GetSoundHeaderPointer();
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(header->sampleRate, c.headerRate);
        EXPECT_EQ(header->format, c.format);
        EXPECT_EQ(header->encode, SoundHeader::kCompressedEncode);
        EXPECT_EQ(header->baseFrequency, 60);
        EXPECT_EQ(header->compressionID, -1);
        EXPECT_EQ(header->numberFrames, c.frames);
        // The samples are not a separate copy: they lie in the held file behind its 44 header
        // bytes, so the header is usable only while the audio object keeps its data.
        EXPECT_EQ(header->sound.samples, audio.GetAudioDataPointer() + 44);
    }
}

// Each case damages a playable file and expects the matching complaint. The float case changes
// both the chunk length and the format tag and must report the tag, which fixes the order of those
// two checks. The rate of 96000 is refused because the whole part of a 16.16 number ends at 65535.
TEST(MAudioResource, RefusesWaveFilesItCannotPlayWithTheReason)
{
    const struct
    {
        const char* name;
        // Lambdas without captures convert to this plain function pointer, so every case can carry
        // its own damage.
        void (*patch)(std::vector<uint8_t>&);
        // A part of the expected log text. Every case returns false, so only this shows which
        // check refused the file.
        const char* message;
    } cases[] = {
        {"18-byte format chunk", [](std::vector<uint8_t>& w) { Put32(w, 16, 18); },
         "The format chunk is 18 bytes, not 16."},
        {"float tag before length", [](std::vector<uint8_t>& w) { Put32(w, 16, 18); Put16(w, 20, 3); },
         "The wave file is not uncompressed."},
        {"chunk before the data", [](std::vector<uint8_t>& w) { std::memcpy(w.data() + 36, "LIST", 4); },
         "The data chunk ID is not 'data'."},
        {"no format chunk", [](std::vector<uint8_t>& w) { std::memcpy(w.data() + 12, "JUNK", 4); },
         "The format chunk ID is not 'fmt '."},
        {"three channels", [](std::vector<uint8_t>& w) { Put16(w, 22, 3); }, "The number of channels is 3, not 1 or 2."},
        {"12 bits", [](std::vector<uint8_t>& w) { Put16(w, 34, 12); },
         "The number of bits per sample is 12, not 8 or 16."},
        {"rate 0", [](std::vector<uint8_t>& w) { Put32(w, 24, 0); }, "The sample rate of 0 Hz cannot be played."},
        {"rate beyond 16.16", [](std::vector<uint8_t>& w) { Put32(w, 24, 96000); },
         "The sample rate of 96000 Hz cannot be played."},
        {"another RIFF form", [](std::vector<uint8_t>& w) { std::memcpy(w.data() + 8, "AVI ", 4); },
         "was not 0x0001."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto wave = Wave(22050, 16, 1, 100);
        c.patch(wave);
        LogCapture log;
        MAudioResource audio;
        EXPECT_FALSE(audio.InitializeFromAudioData(wave.data(), static_cast<uint32_t>(wave.size())));
        EXPECT_TRUE(log.Contains(c.message)) << log.Content();
        EXPECT_TRUE(log.Contains("Could not successfully parse the audio data."));
        // A refusal must leave the object empty, with no data, header, rate or duration from the
        // part already read.
        EXPECT_EQ(audio.GetResourceDataPointer(), nullptr);
        EXPECT_EQ(audio.GetSoundHeaderPointer(), nullptr);
        EXPECT_EQ(audio.GetSampleRate(), 0u);
        EXPECT_EQ(audio.GetSoundDuration(), 0.0);
    }
}

TEST(MAudioResource, NeverReadsOrPlaysPastTheDataItHolds)
{
    // 50 stereo frames of 16 bits take 4 bytes each, so the file is 44 + 200 = 244 bytes long.
    const auto wave = Wave(22050, 16, 2, 50);
    // Every cut of the file: refused while the header is incomplete, then
    // playable with only the whole frames that are present.
    for (uint32_t length = 0; length <= wave.size(); ++length)
    {
        // A vector of exactly the cut length puts a read past the cut outside the buffer, where a
        // memory checker can notice it.
        std::vector<uint8_t> cut(wave.begin(), wave.begin() + length);
        MAudioResource audio;
        const bool read = audio.InitializeFromAudioData(cut.data(), length);
        // 44 bytes are enough: a complete header with no samples is accepted and holds zero
        // frames.
        EXPECT_EQ(read, length >= 44) << length;
        if (read)
        {
            // The division drops a partial frame: a cut at 51 bytes leaves 7 bytes of data, which
            // is 1 frame and 4 playable bytes.
            EXPECT_EQ(audio.GetSoundHeaderPointer()->sound.frames, (length - 44) / 4) << length;
            EXPECT_EQ(audio.GetAudioDataLength(), (length - 44) / 4 * 4) << length;
        }
    }
    LogCapture log;
    MAudioResource audio;
    std::vector<uint8_t> claims(wave);
    // Position 40 holds the length of the data chunk. The claim is cut to the 200 bytes present,
    // or 50 frames, instead of the file being refused.
    Put32(claims, 40, 1000000);
    ASSERT_TRUE(audio.InitializeFromAudioData(claims.data(), static_cast<uint32_t>(claims.size())));
    EXPECT_EQ(audio.GetNumberSamples(), 50u);
    EXPECT_TRUE(log.Contains("The sound data claims 1000000 bytes, but only 200 are present."));
    // Data that already start with an info block must at least hold one.
    EXPECT_FALSE(audio.InitializeFromAudioResourceData(wave.data(), 10));
    // The length alone must not be believed: a null pointer is refused even when 10 bytes are
    // announced.
    EXPECT_FALSE(audio.InitializeFromAudioData(nullptr, 10));
    EXPECT_TRUE(log.Contains("The pointer to the audio resource data was NULL."));
}

// An old sound resource, big-endian: format 1, one data format, one buffer command, a header at 20.
std::vector<uint8_t> SoundResource(uint8_t encode, uint16_t command, uint32_t rate16, uint32_t channels, uint16_t bits,
                                   uint32_t frames, uint32_t present)
{
    // The sound header starts at 20 and takes 22 bytes in the standard form and 64 in the long
    // one, so the samples begin at 42 or 84. Any encoding other than 0 gets the long form, the
    // compressed and unknown ones included. Bytes not set below stay zero.
    std::vector<uint8_t> bytes(encode == 0 ? 42 : 84);
    // High byte first, unlike Put16 above: command 81 is stored as 00 51 in hex.
    const auto put16 = [&](size_t at, uint16_t v) {
        bytes[at] = static_cast<uint8_t>(v >> 8);
        bytes[at + 1] = static_cast<uint8_t>(v);
    };
    const auto put32 = [&](size_t at, uint32_t v) {
        put16(at, static_cast<uint16_t>(v >> 16));
        put16(at + 2, static_cast<uint16_t>(v));
    };
    put16(0, 1);
    put16(2, 1);
    put16(10, 1);
    put16(12, command);
    // The buffer command's offset, which leads the reader to the sound header at byte 20.
    put32(16, 20);
    put32(28, rate16);
    bytes[40] = encode;
    bytes[41] = 60;
    // The standard header has the frame count where the long one has the channels. It stores
    // neither channels nor bits, so those two arguments have no effect here and the cases pass 1
    // and 8, the values expected back.
    if (encode == 0)
        put32(24, frames);
    else
    {
        put32(24, channels);
        put32(42, frames);
        put16(68, bits);
        put16(82, bits);
    }
    // The number of bytes added is independent of the frames claimed above, which lets a case
    // claim more than it brings.
    for (uint32_t i = 0; i < present; ++i)
        bytes.push_back(static_cast<uint8_t>(i * 7));
    return bytes;
}

TEST(MAudioResource, SoundResourcesByTheirHeaderKind)
{
    const struct
    {
        const char* name;
        std::vector<uint8_t> data;
        bool read;
        // In the order format, rate, bits, channels and data length. The rate is a whole number,
        // so 22254.5454 reads as 22254. With 1000 frames claimed but 100 bytes present, the length
        // becomes 100. Refused cases leave the block empty, as it is not compared.
        AudioInfoBlock info;
        const char* message;
    } cases[] = {
        {"standard, 22254.5454 Hz", SoundResource(0x00, 81, 0x56EE8BA3, 1, 8, 300, 300), true, {1, 22254, 8, 1, 300},
         "Sound has standard header."},
        {"data-offset flag on the command", SoundResource(0x00, 0x8051, 11025u << 16, 1, 8, 10, 10), true,
         {1, 11025, 8, 1, 10}, "Sound has standard header."},
        {"extended, 16-bit stereo", SoundResource(0xFF, 81, 44100u << 16, 2, 16, 25, 100), true,
         {1, 44100, 16, 2, 100}, "Sound has an extended header."},
        {"extended, claims more than present", SoundResource(0xFF, 81, 44100u << 16, 2, 16, 1000, 100), true,
         {1, 44100, 16, 2, 100}, "but only 100 are present."},
        {"compressed", SoundResource(0xFE, 81, 22050u << 16, 1, 16, 10, 20), false, {},
         "Compressed sound data cannot be played."},
        {"unknown encoding", SoundResource(0x42, 81, 22050u << 16, 1, 16, 10, 20), false, {},
         "The sound header encoding 0x42 is not known."},
        {"not a buffer command", SoundResource(0x00, 0x0052, 22050u << 16, 1, 8, 10, 10), false, {},
         "The command was 82, but the 81 expected as bufferCmd."},
        {"rate 0", SoundResource(0x00, 81, 0, 1, 8, 10, 10), false, {}, "The sample rate of 0 Hz cannot be played."},
        {"too short", std::vector<uint8_t>{0, 1, 0, 1}, false, {}, "too short for its header."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        LogCapture log;
        MAudioResource audio;
        ASSERT_EQ(audio.InitializeFromAudioData(c.data.data(), static_cast<uint32_t>(c.data.size())), c.read);
        EXPECT_TRUE(log.Contains(c.message)) << log.Content();
        // A refused resource is judged by its return value and message alone.
        if (!c.read)
            continue;
        // Sound resources report format 1, where the WAVE files above report 0.
        EXPECT_EQ(audio.GetAudioFormat(), c.info.format);
        EXPECT_EQ(audio.GetSampleRate(), c.info.sampleRate);
        EXPECT_EQ(audio.GetBitsPerSample(), c.info.bitsPerSample);
        EXPECT_EQ(audio.GetNumberChannels(), c.info.numberChannels);
        EXPECT_EQ(audio.GetAudioDataLength(), c.info.dataLength);
        const SoundHeader* header = audio.GetSoundHeaderPointer();
        ASSERT_NE(header, nullptr);
        // The end of everything the object holds. The frames in the built header must not reach
        // past it: 25 stereo frames of 16 bits span exactly 100 bytes, also when the resource
        // claimed 1000 frames.
        const uint8_t* end = audio.GetResourceDataPointer() + audio.GetDataLength();
        EXPECT_LE(header->sound.samples + header->sound.frames * header->numberChannels * header->sampleSize / 8, end);
    }
}

TEST(MAudioResource, ResourceRoundTripAndCopies)
{
    // 2205 frames at 22050 Hz last 0.1 seconds, the duration expected after loading.
    const auto wave = Wave(22050, 16, 1, 2205);
    MAudioResource audio;
    ASSERT_TRUE(audio.InitializeFromAudioData(wave.data(), static_cast<uint32_t>(wave.size())));
    // The caller owns the returned resource, so the smart pointer deletes it at the end of the
    // test.
    std::unique_ptr<MResource> resource(audio.CreateAudioResource(1203, "Click"));
    ASSERT_NE(resource, nullptr);
    EXPECT_EQ(resource->GetResourceType(), MAudioResource::kResourceType);
    EXPECT_EQ(resource->GetResourceLength(), audio.GetDataLength());

    MAudioResource loaded;
    ASSERT_TRUE(loaded.InitializeFromResource(resource.get()));
    EXPECT_EQ(loaded.GetResourceID(), 1203u);
    EXPECT_STREQ(loaded.GetDescription().Data(), "Click");
    EXPECT_DOUBLE_EQ(loaded.GetSoundDuration(), 0.1);
    EXPECT_NE(loaded.GetSoundHeaderPointer(), nullptr);

    // Copies own their bytes but play nothing until parsed again.
    MAudioResource copy(loaded);
    EXPECT_NE(copy.GetResourceDataPointer(), loaded.GetResourceDataPointer());
    // The copy constructor leaves the ID unset, whereas the assignment further down carries 1203
    // over.
    EXPECT_EQ(copy.GetResourceID(), MAudioResource::kNoResourceID);
    EXPECT_EQ(copy.GetSoundHeaderPointer(), nullptr);
    // Parsing rebuilds the header from the copy's own bytes, after which the copy can be played.
    EXPECT_TRUE(copy.ParseAudioData());
    EXPECT_NE(copy.GetSoundHeaderPointer(), nullptr);
    MAudioResource assigned;
    assigned = loaded;
    EXPECT_EQ(assigned.GetResourceID(), 1203u);
    EXPECT_EQ(assigned.GetSoundHeaderPointer(), nullptr);

    LogCapture log;
    assigned = &assigned;
    EXPECT_TRUE(log.Contains("Trying to copy one resource to itself."));
    // The cast selects the assignment from a pointer. Like the self-assignment before it, this one
    // is only logged and leaves the ID 1203 in place.
    assigned = static_cast<const MAudioResource*>(nullptr);
    EXPECT_TRUE(log.Contains("Trying to assign from a null resource pointer."));
    EXPECT_EQ(assigned.GetResourceID(), 1203u);
    MAudioResource empty;
    EXPECT_EQ(empty.CreateAudioResource(1, nullptr), nullptr);
    EXPECT_TRUE(log.Contains("The audio resource has not been initialized yet."));
}

// Reads the raw bytes to the end. A file that cannot be opened gives an empty vector, which the
// audio object then refuses, so the test stops there.
std::vector<uint8_t> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(MAudioResource, SoxMadeWaveFilesPlayAtTheirPitch)
{
    // A missing sox fails the test instead of skipping it.
    ASSERT_EQ(std::system("command -v sox > /dev/null 2>&1"), 0) << "sox is needed (scripts/install-deps installs it)";
    const struct
    {
        uint32_t rate, bits, channels;
        double heard;  // the pitch the mixer must give a 440 Hz tone
    } cases[] = {
        {8000, 8, 1, 440.0},
        {11025, 16, 2, 440.0},
        {22050, 8, 2, 440.0},
        {44100, 16, 1, 440.0},
        {48000, 16, 2, 440.0},
        // Files that declare 22000 Hz play at the old hardware's 22254.5454 Hz.
        {22000, 16, 1, 440.0 * 22254.5454 / 22000.0},
    };
    TempFolder folder;
    for (const auto& c : cases)
    {
        const std::string name = "tone-" + std::to_string(c.rate) + "-" + std::to_string(c.bits) + "-" +
                                 std::to_string(c.channels) + ".wav";
        SCOPED_TRACE(name);
        const std::string path = folder.Join(name);
        // The -D switch turns dithering off, so no random noise is added to the samples. The tone
        // lasts 0.6 seconds at half of full volume, which the duration and peak checks below rely
        // on.
        const std::string command = "sox -D -n -r " + std::to_string(c.rate) + " -b " + std::to_string(c.bits) +
                                    " -c " + std::to_string(c.channels) + " '" + path +
                                    "' synth 0.6 sine 440 vol 0.5";
        ASSERT_EQ(std::system(command.c_str()), 0);
        const auto bytes = ReadFile(path);
        MAudioResource audio;
        ASSERT_TRUE(audio.InitializeFromAudioData(bytes.data(), static_cast<uint32_t>(bytes.size())));
        EXPECT_EQ(audio.GetSampleRate(), c.rate);
        EXPECT_EQ(audio.GetBitsPerSample(), c.bits);
        EXPECT_EQ(audio.GetNumberChannels(), c.channels);
        EXPECT_NEAR(audio.GetSoundDuration(), 0.6, 0.001);

        platform::Mixer mixer;
        ASSERT_TRUE(mixer.OpenNull(44100));
        ASSERT_TRUE(mixer.Play(0, audio.GetSoundHeaderPointer()->sound));
        // Half a second at 44100 Hz. The tone lasts 0.6 seconds, or about 0.593 when 22000 plays
        // as 22254.5454, so the rendering ends before the sound does and holds no silent tail.
        const auto out = AudioProbe::Render(mixer, 22050);
        // Mono files must come out on both sides at the same pitch and level as stereo ones.
        for (int side = 0; side < 2; ++side)
        {
            const auto samples = AudioProbe::Side(out, side);
            // Half a percent of 440 Hz is 2.2 Hz. The 22000 Hz file should sound at about 445.1
            // Hz, so the tolerance is narrow enough to tell the two playing rates apart.
            EXPECT_NEAR(AudioProbe::Frequency(samples, 44100), c.heard, c.heard * 0.005) << "side " << side;
            // Half of the 16-bit full scale of 32768 is 16384. The margin leaves room for the
            // 8-bit files, whose steps are 256 wide on that scale.
            EXPECT_NEAR(AudioProbe::Peak(samples), 16384, 700) << "side " << side;
        }
    }
}

} // namespace
