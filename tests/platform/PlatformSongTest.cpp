// The song decoder on files of other shapes than the game's own songs: a mono
// WAVE at 48 kHz comes out as stereo at the asked rate and pitch, a file cut
// short ends without reading past its data, and what is not audio is refused
// with a reason.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AudioProbe.h"
#include "PlatformSong.h"
#include "SoundHeader.h"
#include "TempFolder.h"

namespace {

// Reads blocks of 1000 stereo frames, two samples each, until a block comes back short. 44100
// frames take 44 full blocks and one of 100; a length that is an exact multiple of 1000 takes one
// more read, which gives 0. A short block does not tell an end from a failure, so callers ask the
// decoder.
std::vector<int16_t> DecodeAll(platform::SongDecoder& decoder)
{
    std::vector<int16_t> out;
    int16_t block[2 * 1000];
    while (true)
    {
        const uint32_t n = decoder.Read(block, 1000);
        out.insert(out.end(), block, block + 2 * n);
        if (n < 1000)
            return out;
    }
}

TEST(SongDecoder, AMonoWaveIsResampledToStereoAtItsPitch)
{
    TempFolder folder;
    const auto samples = AudioProbe::Sine(1000.0, 48000, 48000, 1, 10000);
    const auto wave = SoundData::WriteWave(48000, 16, 1, samples.data(), 48000);
    const std::string path =
        folder.WriteFile("tone.wav", std::string(reinterpret_cast<const char*>(wave.data()), wave.size()));
    platform::SongDecoder decoder;
    std::string error;
    ASSERT_TRUE(decoder.Open(path.c_str(), 44100, &error)) << error;
    EXPECT_TRUE(decoder.Tags().title.empty());
    const auto out = DecodeAll(decoder);
    EXPECT_TRUE(decoder.Ended());
    EXPECT_FALSE(decoder.Failed());
    // One second of sound is 48000 frames in the file and about 44100 at the asked rate. The
    // output holds two samples a frame, hence the halving.
    EXPECT_NEAR(static_cast<double>(out.size() / 2), 44100.0, 64.0);
    // Frames passed on without resampling would sound at 1000 * 44100 / 48000 = 918.75 Hz, far
    // outside the tolerance.
    EXPECT_NEAR(AudioProbe::Frequency(AudioProbe::Side(out, 0), 44100), 1000.0, 1.0);
    EXPECT_EQ(AudioProbe::Side(out, 0), AudioProbe::Side(out, 1)) << "a mono source is heard alike on both sides";
}

TEST(SongDecoder, CutFilesEndAndOtherFilesAreRefused)
{
    TempFolder folder;
    const auto samples = AudioProbe::Sine(500.0, 22050, 22050, 2, 10000);
    const std::string whole = folder.Join("whole.flac");
    std::string error;
    ASSERT_TRUE(platform::EncodeSong(whole.c_str(), samples.data(), 22050, 22050, {"T", "A", "B"}, &error)) << error;
    const std::string bytes = TempFolder::ReadFile(whole);
    // Makes sure that the 60-byte cut below is only a small part of the file.
    ASSERT_GT(bytes.size(), 2000u);

    const struct
    {
        const char* name;
        std::string content;
        // True demands that the file opens and its title is read; false accepts either a refusal
        // or a file that opens and gives no frame.
        bool opens;
    } cases[] = {
        {"half.flac", bytes.substr(0, bytes.size() / 2), true},
        {"empty.flac", "", false},
        {"text.flac", "These are not the sounds you are looking for.", false},
        {"header-only.flac", bytes.substr(0, 60), false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = folder.WriteFile(c.name, c.content);
        platform::SongDecoder decoder;
        std::string reason;
        const bool opened = decoder.Open(path.c_str(), 44100, &reason);
        if (opened && c.opens)
        {
            const auto out = DecodeAll(decoder);
            EXPECT_TRUE(decoder.Ended() || decoder.Failed());
            // The whole song lasts one second, 22050 frames at 22050 Hz or 44100 at the asked
            // rate, so half of the file must give fewer.
            EXPECT_LT(out.size() / 2, 44100u);
            EXPECT_EQ(decoder.Tags().title, "T");
        }
        else if (!opened)
        {
            EXPECT_FALSE(c.opens) << reason;
            EXPECT_FALSE(reason.empty());
            int16_t block[2];
            // Reading stays allowed after a refused open and gives nothing.
            EXPECT_EQ(decoder.Read(block, 1), 0u);
        }
        else
        {
            // Opened though nothing plays: reading gives no frame.
            EXPECT_TRUE(DecodeAll(decoder).empty());
        }
    }
}

} // namespace
