// The song player on the null mixer with a hand-driven game clock, playing
// FLAC songs encoded here with their tags: the inventory and its cap, the
// pitch of what is heard, the title, the fade-out into another category, a
// file that does not decode, and the volume setting.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <string>
#include <vector>

#include "AudioProbe.h"
#include "LogCapture.h"
#include "Music.h"
#include "PlatformFolders.h"
#include "PlatformMixer.h"
#include "PlatformSong.h"
#include "RandomNumber.h"
#include "SavedGlobals.h"
#include "TempFolder.h"
#include "VideoTimer.h"

namespace {

constexpr uint32_t kSongRate = 22050;

// A stereo sine song of `frequency` Hz lasting `seconds`, with tags.
void WriteSong(const std::string& path, double frequency, double seconds, const platform::SongTags& tags)
{
    const auto frames = static_cast<uint32_t>(seconds * kSongRate);
    const auto samples = AudioProbe::Sine(frequency, kSongRate, frames, 2, 16000);
    std::string error;
    ASSERT_TRUE(platform::EncodeSong(path.c_str(), samples.data(), frames, kSongRate, tags, &error)) << error;
}

class Songs : public ::testing::Test
{
protected:
    Songs() : saved(VideoTimer::videoTimer->clock) {}

    void SetUp() override
    {
        VideoTimer::videoTimer->clock = 50.0;
        // The songs' picks draw from a generator of the test's own, so they
        // follow its seed whatever earlier tests drew from the program's.
        picks.Seed(777);
        music.program.random = &picks;
        ASSERT_TRUE(mixer.OpenNull(44100));
        music.gameAreaWidth = 640.0;
        music.gameAreaHeight = 480.0;
    }
    void TearDown() override
    {
        platform::SetApplicationFolderOverride("");
        mixer.Close();
    }

    std::string Folder(const char* category) { return folder.MakeFolder(std::string("Data/Music/") + category); }

    void Initialize(platform::Mixer* output = nullptr)
    {
        platform::SetApplicationFolderOverride(folder.Path());
        ASSERT_TRUE(music.Initialize("Data", output != nullptr ? output : &mixer));
    }

    // Moves the game clock and the output on in steps of 10 ms, updating the player after each.
    std::vector<int16_t> Advance(double seconds)
    {
        std::vector<int16_t> out;
        const auto steps = static_cast<int>(std::lround(seconds / 0.01));
        for (int i = 0; i < steps; ++i)
        {
            const auto part = AudioProbe::Render(mixer, 441);
            out.insert(out.end(), part.begin(), part.end());
            VideoTimer::videoTimer->clock += 0.01;
            music.Update();
        }
        return out;
    }

    SavedGlobals saved;
    TempFolder folder;
    platform::Mixer mixer;
    RandomGenerator picks;
    Music music;  // registers itself; the program's own is put back when it goes
};

TEST_F(Songs, ATaggedSongPlaysAtItsPitchWithItsTitleAndFadesIntoTheNextCategory)
{
    WriteSong(Folder("Interface") + "/menu.flac", 523.25, 3.0, {"Harbour Lights", "The Tallies", "Night Ferry"});
    WriteSong(Folder("Game") + "/level.flac", 330.0, 20.0, {"Level", "", ""});
    Initialize();
    ASSERT_EQ(music.NumberSongs(musicSongInterface), 1);
    ASSERT_EQ(music.NumberSongs(musicSongGame), 1);
    ASSERT_EQ(music.NumberSongs(musicSongWin), 0);

    music.StartPlayingSong(musicSongInterface);
    ASSERT_EQ(music.mode, Music::modePlaying);
    EXPECT_STREQ(music.name, "Harbour Lights");
    EXPECT_STREQ(music.artist, "The Tallies");
    EXPECT_STREQ(music.album, "Night Ferry");
    EXPECT_EQ(music.titleShowing, 1);
    EXPECT_DOUBLE_EQ(music.nameX, 630.0);
    EXPECT_DOUBLE_EQ(music.slideStartTime, 58.0);

    // It starts at once at full volume, at its own pitch on both sides.
    const auto first = Advance(1.0);
    EXPECT_LT(AudioProbe::FirstHeard(AudioProbe::Side(first, 0), 2000), 2 * 441);
    const auto steady = std::vector<int16_t>(first.begin() + 44100, first.end());
    EXPECT_NEAR(AudioProbe::Frequency(AudioProbe::Side(steady, 0), 44100), 523.25, 1.0);
    EXPECT_NEAR(AudioProbe::Frequency(AudioProbe::Side(steady, 1), 44100), 523.25, 1.0);
    EXPECT_NEAR(AudioProbe::Peak(AudioProbe::Side(steady, 0)), 16000, 400);

    // A fade-out over a second into a song of the game category.
    music.FadeOutAndRestart(musicSongGame);
    EXPECT_EQ(music.mode, Music::modeFadeThenRestart);
    const auto fade = Advance(0.5);
    const auto late = std::vector<int16_t>(fade.end() - 441 * 2, fade.end());
    EXPECT_NEAR(AudioProbe::Peak(AudioProbe::Side(late, 0)), 0.51 * 16000, 300) << "half way through the fade";
    Advance(0.6);
    EXPECT_EQ(music.mode, Music::modePlaying);
    EXPECT_EQ(music.currentCategory, musicSongGame);
    EXPECT_STREQ(music.name, "Level");
    EXPECT_EQ(music.hasArtist, 0);
    const auto game = Advance(0.8);
    EXPECT_NEAR(AudioProbe::Frequency(AudioProbe::Side(std::vector<int16_t>(game.begin() + 22050, game.end()), 0),
                                      44100),
                330.0, 1.0);

    // The title stands for 8 s, slides and fades over the next 8, then ends.
    Advance(7.5);
    EXPECT_NEAR(music.titleFade, (VideoTimer::videoTimer->clock - music.slideStartTime) * 0.125, 1e-9);
    Advance(9.0);
    EXPECT_EQ(music.titleShowing, 0);
}

TEST_F(Songs, ASongThatDoesNotDecodeIsSkippedAndTheNextOnePlays)
{
    const std::string interface = Folder("Interface");
    WriteSong(interface + "/good.flac", 440.0, 1.0, {"Good", "", ""});
    folder.WriteFile("Data/Music/Interface/broken.flac", std::string("fLaC") + std::string(200, '\x55'));
    Initialize();
    ASSERT_EQ(music.NumberSongs(musicSongInterface), 2);
    LogCapture log;
    for (int i = 0; i < 6; ++i)
    {
        music.StartPlayingSong(musicSongInterface);
        ASSERT_EQ(music.mode, Music::modePlaying);
        EXPECT_STREQ(music.Song(0, music.currentSong)->fileName, "good.flac");
        music.PauseSong();
    }
    EXPECT_TRUE(log.Contains("broken.flac"));

    // The song ends: the next song of the same category follows.
    music.StartPlayingSong(musicSongInterface);
    Advance(1.2);
    const auto after = Advance(0.3);
    EXPECT_EQ(music.currentCategory, musicSongInterface);
    EXPECT_EQ(music.mode, Music::modePlaying);
    EXPECT_GT(AudioProbe::Peak(AudioProbe::Side(after, 0)), 10000);
}

TEST_F(Songs, TheVolumeSettingPausesAndRestarts)
{
    WriteSong(Folder("Common") + "/shared.flac", 440.0, 2.0, {});
    Initialize();
    EXPECT_EQ(music.NumberSongs(musicSongInterface), 1);
    EXPECT_EQ(music.NumberSongs(musicSongWin), 1) << "Common serves every category";
    music.StartPlayingSong(musicSongInterface);
    EXPECT_EQ(music.hasTitle, 0);
    music.SetVolumeLevel(0.0);
    EXPECT_EQ(music.mode, Music::modeStopped);
    EXPECT_LT(AudioProbe::Peak(AudioProbe::Side(Advance(0.2), 0)), 8);
    music.SetVolumeLevel(0.5);
    EXPECT_EQ(music.mode, Music::modePlaying);
    EXPECT_NEAR(AudioProbe::Peak(AudioProbe::Side(Advance(0.3), 0)), 8000, 300);

    LogCapture log;
    music.StartPlayingSong(3);
    EXPECT_TRUE(log.Contains("New song category is out of range."));
}

// The rate goes through the mixer's song stream: twice the rate is an
// octave up and takes the song twice as fast, half the rate an octave down,
// 0 holds it silent where it is; a song restarts, and the next one starts,
// at its own rate.
TEST_F(Songs, ThePlaybackRateChangesThePitchAndTheSpeedOfTheSong)
{
    WriteSong(Folder("Interface") + "/menu.flac", 440.0, 4.0, {"Menu", "", ""});
    WriteSong(Folder("Game") + "/level.flac", 330.0, 20.0, {"Level", "", ""});
    Initialize();
    music.SetPlaybackRate(2.0);
    EXPECT_EQ(mixer.SongRate(), platform::Mixer::kUnitSongRate) << "no song: nothing changes";

    music.StartPlayingSong(musicSongInterface);
    ASSERT_EQ(music.mode, Music::modePlaying);
    const auto tail = [](const std::vector<int16_t>& stereo, double seconds) {
        const auto frames = static_cast<size_t>(seconds * 44100);
        return AudioProbe::Side(std::vector<int16_t>(stereo.end() - 2 * frames, stereo.end()), 0);
    };
    EXPECT_NEAR(AudioProbe::Frequency(tail(Advance(0.5), 0.4), 44100), 440.0, 1.5);

    music.SetPlaybackRate(2.0);
    EXPECT_EQ(mixer.SongRate(), 0x20000u);
    const auto fast = Advance(0.5);
    EXPECT_NEAR(AudioProbe::Frequency(tail(fast, 0.4), 44100), 880.0, 3.0);
    EXPECT_NEAR(AudioProbe::Peak(tail(fast, 0.4)), 16000, 500);

    music.SetPlaybackRate(0.5);
    EXPECT_EQ(mixer.SongRate(), 0x8000u);
    EXPECT_NEAR(AudioProbe::Frequency(tail(Advance(0.5), 0.4), 44100), 220.0, 1.5);

    // Held: silent, and nothing of the song is used up.
    music.SetPlaybackRate(0.0);
    const uint32_t queued = mixer.SongFramesQueued();
    EXPECT_LT(AudioProbe::Peak(AudioProbe::Side(Advance(0.3), 0)), 8);
    EXPECT_EQ(mixer.SongFramesQueued(), queued);
    EXPECT_EQ(music.mode, Music::modePlaying);
    music.SetPlaybackRate(-1.0);
    EXPECT_EQ(mixer.SongRate(), 0u) << "the stream cannot run backwards";

    // 0.5 s at 1, 0.5 s at 2 and 0.5 s at half rate took 1.75 s of the 4 s
    // song: at twice the rate the rest ends within 1.2 s.
    music.SetPlaybackRate(2.0);
    Advance(1.3);
    EXPECT_EQ(music.mode, Music::modePlaying);
    EXPECT_STREQ(music.name, "Menu") << "the song ends and the next pick is from the same category";
    EXPECT_EQ(mixer.SongRate(), platform::Mixer::kUnitSongRate) << "the next song starts at its own rate";
    EXPECT_NEAR(AudioProbe::Frequency(tail(Advance(0.5), 0.4), 44100), 440.0, 1.5);

    music.SetPlaybackRate(1.5);
    music.PauseSong();
    music.RestartSong();
    EXPECT_EQ(mixer.SongRate(), platform::Mixer::kUnitSongRate);
}

TEST_F(Songs, OnTheSystemsOutputTheSongIsTakenAsItPlays)
{
    WriteSong(Folder("Interface") + "/menu.flac", 440.0, 3.0, {"Menu", "", ""});
    mixer.Close();
    // The process's own output when an earlier test left it open (one device at a time).
    platform::Mixer& system = platform::SystemMixer();
    platform::Mixer* output = system.IsOpen() && !system.IsNull() ? &system : &mixer;
    const char* reason = "";
    if (output == &mixer && !mixer.Open(44100, &reason))
        GTEST_SKIP() << "no audio output: " << reason;
    Initialize(output);
    music.StartPlayingSong(musicSongInterface);
    ASSERT_EQ(music.mode, Music::modePlaying);
    EXPECT_GT(output->SongFramesQueued(), 0u);
    // The output thread takes frames on its own; Update keeps the stream filled.
    // The output thread runs in real time: a busy machine may give it little
    // of the processor, so the wait ends on the frames, or after a time no
    // machine takes.
    const uint64_t rendered = output->FramesRendered();
    for (int i = 0; i < 3000 && output->FramesRendered() < rendered + 8820; ++i)
    {
        SDL_Delay(10);
        music.Update();
    }
    EXPECT_GE(output->FramesRendered(), rendered + 8820);
    EXPECT_EQ(music.mode, Music::modePlaying);
    music.ShutDown();
}

TEST_F(Songs, TheInventoryHoldsAtMost128SongsACategory)
{
    Folder("Interface");
    for (int i = 0; i < 130; ++i)
        folder.WriteFile("Data/Music/Interface/song" + std::to_string(i) + ".flac", "x");
    LogCapture log;
    Initialize();
    EXPECT_EQ(music.NumberSongs(musicSongInterface), Music::kMaxSongs);
    EXPECT_EQ(music.NumberSongs(musicSongGame), 0);
    EXPECT_TRUE(log.Contains("already holds 128 songs"));
}

} // namespace
