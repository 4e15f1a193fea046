// The mixer: queued commands, gains, resampling and the song stream on the
// null device, and the SDL output on SDL's dummy driver.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "AudioProbe.h"
#include "PlatformMixer.h"

using platform::Mixer;
using platform::MixerSampleFormat;
using platform::MixerSound;

namespace {

constexpr uint32_t kRate = 44100;

// Samples (16-bit values) stored in `format`.
std::vector<uint8_t> Encode(const std::vector<int16_t>& values, MixerSampleFormat format)
{
    std::vector<uint8_t> bytes;
    for (int16_t v : values)
    {
        const auto u = static_cast<uint16_t>(v);
        switch (format)
        {
        case MixerSampleFormat::unsigned8:
            bytes.push_back(static_cast<uint8_t>((v >> 8) + 128));
            break;
        case MixerSampleFormat::signed16Little:
            bytes.push_back(static_cast<uint8_t>(u));
            bytes.push_back(static_cast<uint8_t>(u >> 8));
            break;
        case MixerSampleFormat::signed16Big:
            bytes.push_back(static_cast<uint8_t>(u >> 8));
            bytes.push_back(static_cast<uint8_t>(u));
            break;
        }
    }
    return bytes;
}

MixerSound SoundOf(const std::vector<uint8_t>& bytes, uint32_t frames, uint16_t channels, MixerSampleFormat format,
                   uint32_t rate)
{
    MixerSound sound;
    sound.samples = bytes.data();
    sound.frames = frames;
    sound.channels = channels;
    sound.format = format;
    sound.rate = rate << 16;
    return sound;
}

// A constant level for `frames` frames: what a gain does to it is read off directly.
struct LevelSound
{
    LevelSound(int16_t level, uint32_t frames)
        : bytes(Encode(std::vector<int16_t>(frames, level), MixerSampleFormat::signed16Little)),
          sound(SoundOf(bytes, frames, 1, MixerSampleFormat::signed16Little, kRate))
    {
    }
    std::vector<uint8_t> bytes;
    MixerSound sound;
};

class NullMixer : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(mixer.OpenNull(kRate)); }
    Mixer mixer;
};

TEST_F(NullMixer, GainWordScalesEachSideUpToThreeTimes)
{
    const struct
    {
        uint32_t word;
        int32_t left;
        int32_t right;
    } cases[] = {
        {0x01000100, 8192, 8192},    // unity
        {0x02000100, 8192, 16384},   // right doubled
        {0x00000300, 24576, 0},      // left only, at the limit
        {0x05000400, 24576, 24576},  // above the limit: held at 3x
        {0x00800040, 2048, 4096},    // quarter and half
        {0, 0, 0},
    };
    const LevelSound level(8192, 2000);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.word);
        mixer.SetGain(0, c.word);
        ASSERT_TRUE(mixer.Play(0, level.sound));
        const auto out = AudioProbe::Render(mixer, 1000);
        EXPECT_NEAR(out[2 * 500], c.left, 1);
        EXPECT_NEAR(out[2 * 500 + 1], c.right, 1);
        mixer.Stop(0);
        AudioProbe::Render(mixer, 16);
    }
}

// What the limiter lets through at most, as a 16-bit sample.
const int32_t kCeilingSample = static_cast<int32_t>(std::lround(Mixer::kLimiterCeiling * 32768.0));

TEST_F(NullMixer, LoudVoicesAreLimitedNotWrapped)
{
    const LevelSound level(16384, 500);
    for (uint32_t voice = 0; voice < 3; ++voice)
    {
        mixer.SetGain(voice, 0x03000300);
        ASSERT_TRUE(mixer.Play(voice, level.sound));
    }
    const auto out = AudioProbe::Render(mixer, 100);
    EXPECT_NEAR(out[100], kCeilingSample, 1);
    EXPECT_NEAR(out[101], kCeilingSample, 1);
}

// Every voice and the song at three times unity, playing full-scale sounds in
// step (a square wave of 441 frames, a sine on the song): whatever the sum,
// no sample reaches full scale, and the mix is not turned down to nothing.
TEST_F(NullMixer, EveryVoiceAtItsLoudestStaysUnderFullScale)
{
    constexpr uint32_t kFrames = 44100;
    std::vector<int16_t> square(kFrames);
    for (uint32_t i = 0; i < kFrames; ++i)
        square[i] = (i / 441) % 2 == 0 ? 32767 : -32768;
    const std::vector<uint8_t> bytes = Encode(square, MixerSampleFormat::signed16Little);
    const MixerSound sound = SoundOf(bytes, kFrames, 1, MixerSampleFormat::signed16Little, kRate);
    for (uint32_t voice = 0; voice < Mixer::kVoiceCount; ++voice)
    {
        mixer.SetGain(voice, 0x03000300);
        ASSERT_TRUE(mixer.Play(voice, sound));
    }
    const std::vector<int16_t> song = AudioProbe::Sine(50.0, kRate, kFrames / 2, 2, 32767.0);
    mixer.SetSongGain(0x03000300);
    ASSERT_EQ(mixer.WriteSong(song.data(), kFrames / 2), kFrames / 2);
    const auto out = AudioProbe::Render(mixer, kFrames);
    int32_t highest = 0, lowest = 0;
    for (int16_t sample : out)
    {
        highest = std::max<int32_t>(highest, sample);
        lowest = std::min<int32_t>(lowest, sample);
    }
    EXPECT_LT(highest, 32767);
    EXPECT_GT(lowest, -32768);
    EXPECT_GE(highest, kCeilingSample - 1);
    EXPECT_LE(lowest, -kCeilingSample + 1);
}

// A mix that stays under the ceiling is written sample for sample as summed,
// also after a loud burst once the limiter has let go again; right after the
// burst the quiet sound is heard turned down, and it comes back smoothly.
TEST_F(NullMixer, TheLimiterLeavesQuietMixesAloneAndLetsGoAfterABurst)
{
    const LevelSound quiet(10000, 3 * kRate);
    for (uint32_t voice = 0; voice < 3; ++voice)
        ASSERT_TRUE(mixer.Play(voice, quiet.sound));
    auto out = AudioProbe::Render(mixer, 100);
    EXPECT_EQ(out[100], 30000);
    EXPECT_EQ(out[101], 30000);

    // A tenth of a second at about 4.5 times full scale on top.
    const LevelSound loud(32767, kRate / 10);
    for (uint32_t voice = 3; voice < 6; ++voice)
    {
        mixer.SetGain(voice, 0x01800180);
        ASSERT_TRUE(mixer.Play(voice, loud.sound));
    }
    out = AudioProbe::Side(AudioProbe::Render(mixer, kRate / 10 + 10), 0);
    EXPECT_NEAR(out[kRate / 20], kCeilingSample, 1);
    // The burst has ended: the quiet sum is held down, then rises by small steps.
    const auto after = AudioProbe::Side(AudioProbe::Render(mixer, kRate), 0);
    EXPECT_LT(after[0], 10000);
    int32_t largestStep = 0;
    for (size_t i = 1; i < after.size(); ++i)
    {
        EXPECT_GE(after[i], after[i - 1]) << "the gain only rises once the burst is over, frame " << i;
        largestStep = std::max(largestStep, after[i] - after[i - 1]);
    }
    EXPECT_LE(largestStep, 16);
    EXPECT_EQ(after.back(), 30000) << "back at unity a second after the burst";
}

// A steady tone over the ceiling is turned down once and then kept at one
// gain: every period peaks at the same level (no pumping).
TEST_F(NullMixer, ASteadyLoudToneKeepsOneLevel)
{
    constexpr uint32_t kFrames = kRate;
    const std::vector<int16_t> sine = AudioProbe::Sine(100.0, kRate, kFrames, 1, 30000.0);
    const std::vector<uint8_t> bytes = Encode(sine, MixerSampleFormat::signed16Little);
    const MixerSound sound = SoundOf(bytes, kFrames, 1, MixerSampleFormat::signed16Little, kRate);
    for (uint32_t voice = 0; voice < 8; ++voice)
        ASSERT_TRUE(mixer.Play(voice, sound));
    const auto left = AudioProbe::Side(AudioProbe::Render(mixer, kFrames - 100), 0);
    constexpr uint32_t kPeriod = kRate / 100;
    for (uint32_t period = 1; period + 1 < left.size() / kPeriod; ++period)
    {
        SCOPED_TRACE(period);
        int32_t peak = 0, trough = 0;
        for (uint32_t i = period * kPeriod; i < (period + 1) * kPeriod; ++i)
        {
            peak = std::max<int32_t>(peak, left[i]);
            trough = std::min<int32_t>(trough, left[i]);
        }
        EXPECT_NEAR(peak, kCeilingSample, 1);
        EXPECT_NEAR(trough, -kCeilingSample, 1);
    }
}

TEST_F(NullMixer, WaitDelaysWhatFollowsByHalfMilliseconds)
{
    const LevelSound level(8192, 1000);
    ASSERT_TRUE(mixer.Wait(Mixer::kFirstMusicVoice, 200));  // 100 ms
    ASSERT_TRUE(mixer.Play(Mixer::kFirstMusicVoice, level.sound));
    const auto left = AudioProbe::Side(AudioProbe::Render(mixer, 8000), 0);
    EXPECT_EQ(AudioProbe::FirstHeard(left), 4410);
}

TEST_F(NullMixer, CallbackRunsWhenTheSoundBeforeItHasPlayed)
{
    const LevelSound level(8192, 1000);
    std::atomic<uint32_t> flag{0};
    ASSERT_TRUE(mixer.Play(5, level.sound));
    ASSERT_TRUE(mixer.Callback(5, &flag, 7));
    AudioProbe::Render(mixer, 999);
    EXPECT_EQ(flag.load(), 0u);
    EXPECT_TRUE(mixer.IsBusy(5));
    AudioProbe::Render(mixer, 2);
    EXPECT_EQ(flag.load(), 7u);
    EXPECT_FALSE(mixer.IsBusy(5));
}

TEST_F(NullMixer, StopDropsTheSoundAndEveryCommandQueuedBeforeIt)
{
    const LevelSound first(4096, 4000);
    const LevelSound second(12288, 1000);
    std::atomic<uint32_t> flag{0};
    ASSERT_TRUE(mixer.Play(3, first.sound));
    ASSERT_TRUE(mixer.Callback(3, &flag, 5));
    AudioProbe::Render(mixer, 100);
    mixer.Stop(3);
    EXPECT_FALSE(mixer.IsBusy(3));
    ASSERT_TRUE(mixer.Play(3, second.sound));
    ASSERT_TRUE(mixer.Callback(3, &flag, 9));
    const auto left = AudioProbe::Side(AudioProbe::Render(mixer, 4000), 0);
    EXPECT_NEAR(left[0], 12288, 1);      // the second sound at once
    EXPECT_EQ(left[1500], 0);            // and nothing of the first after it
    EXPECT_EQ(flag.load(), 9u);          // the first sound's notice never came
}

TEST_F(NullMixer, AFullQueueRefusesMoreCommands)
{
    for (uint32_t i = 0; i < Mixer::kQueueSize; ++i)
        ASSERT_TRUE(mixer.Wait(1, 1)) << i;
    EXPECT_FALSE(mixer.Wait(1, 1));
    EXPECT_FALSE(mixer.Wait(Mixer::kVoiceCount, 1));
    AudioProbe::Render(mixer, 4000);
    EXPECT_TRUE(mixer.Wait(1, 1));
}

TEST(MixerResampling, EveryFormatPlaysAtItsOwnPitchOnEveryDeviceRate)
{
    const struct
    {
        uint32_t soundRate;
        uint32_t deviceRate;
        MixerSampleFormat format;
        uint16_t channels;
    } cases[] = {
        {11025, 44100, MixerSampleFormat::unsigned8, 1},
        {22050, 44100, MixerSampleFormat::signed16Little, 2},
        {44100, 44100, MixerSampleFormat::signed16Big, 1},
        {48000, 44100, MixerSampleFormat::signed16Little, 1},
        {8000, 48000, MixerSampleFormat::unsigned8, 2},
        {44100, 22050, MixerSampleFormat::signed16Little, 2},
    };
    constexpr double kPitch = 441.0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.soundRate) + " Hz sound on a " + std::to_string(c.deviceRate) + " Hz device");
        Mixer mixer;
        ASSERT_TRUE(mixer.OpenNull(c.deviceRate));
        const uint32_t frames = c.soundRate;  // one second
        const auto bytes = Encode(AudioProbe::Sine(kPitch, c.soundRate, frames, c.channels, 16000), c.format);
        ASSERT_TRUE(mixer.Play(0, SoundOf(bytes, frames, c.channels, c.format, c.soundRate)));
        const auto out = AudioProbe::Render(mixer, c.deviceRate / 2);
        const auto left = AudioProbe::Side(out, 0);
        const auto right = AudioProbe::Side(out, 1);
        EXPECT_NEAR(AudioProbe::Frequency(left, c.deviceRate), kPitch, kPitch * 0.01);
        EXPECT_NEAR(AudioProbe::Peak(left), 16000, 400);
        // A mono sound is heard on both sides; a stereo one keeps its right channel.
        EXPECT_NEAR(AudioProbe::Peak(right), c.channels == 2 ? 8000 : 16000, 400);
    }
}

TEST_F(NullMixer, SongStreamPlaysWhatWasWrittenAtItsGain)
{
    std::vector<int16_t> frames(2 * 1000);
    for (size_t i = 0; i < frames.size(); i += 2)
    {
        frames[i] = 1000;
        frames[i + 1] = -2000;
    }
    EXPECT_EQ(mixer.WriteSong(frames.data(), 1000), 1000u);
    EXPECT_EQ(mixer.SongFramesQueued(), 1000u);
    mixer.SetSongGain(0x01000200);
    auto out = AudioProbe::Render(mixer, 400);
    EXPECT_EQ(out[0], 2000);
    EXPECT_EQ(out[1], -2000);
    EXPECT_EQ(mixer.SongFramesQueued(), 600u);
    mixer.StopSong();
    EXPECT_EQ(mixer.SongFramesQueued(), 0u);
    out = AudioProbe::Render(mixer, 10);
    EXPECT_EQ(out[0], 0);
    // The ring takes no more than it holds.
    std::vector<int16_t> many(2 * (Mixer::kSongFrames + 10));
    EXPECT_EQ(mixer.WriteSong(many.data(), Mixer::kSongFrames + 10), Mixer::kSongFrames);
}

// The song stream at other rates: on a ramp of written frames each output
// frame reads the ramp where the rate has carried it (between two frames the
// value between them), the place within a frame carries from one mix to the
// next, a rate of 0 holds the stream silent, and the stream ends with what
// was written.
TEST_F(NullMixer, SongStreamPlaysAtItsRate)
{
    const auto ramp = [](uint32_t count) {
        std::vector<int16_t> frames(2 * count);
        for (uint32_t i = 0; i < count; ++i)
        {
            frames[2 * i] = static_cast<int16_t>(10 * i);
            frames[2 * i + 1] = static_cast<int16_t>(-10 * static_cast<int32_t>(i));
        }
        return frames;
    };
    const auto frames = ramp(1000);
    ASSERT_EQ(mixer.WriteSong(frames.data(), 1000), 1000u);
    EXPECT_EQ(mixer.SongRate(), Mixer::kUnitSongRate);

    mixer.SetSongRate(0x18000);  // 1.5
    auto out = AudioProbe::Render(mixer, 100);
    for (uint32_t k : {0u, 1u, 2u, 3u, 99u})
    {
        EXPECT_EQ(out[2 * k], static_cast<int16_t>(15 * k)) << "frame " << k;
        EXPECT_EQ(out[2 * k + 1], static_cast<int16_t>(-15 * static_cast<int32_t>(k))) << "frame " << k;
    }
    EXPECT_EQ(mixer.SongFramesQueued(), 850u);

    // A quarter rate reads between frames, carrying its place across mixes.
    mixer.SetSongRate(0x4000);
    out = AudioProbe::Render(mixer, 3);
    const auto more = AudioProbe::Render(mixer, 3);
    const int16_t expected[] = {1500, 1503, 1505, 1508, 1510, 1513};  // 1500 + 2.5 k, to the nearest
    for (int k = 0; k < 3; ++k)
    {
        EXPECT_NEAR(out[2 * k], expected[k], 1) << k;
        EXPECT_NEAR(more[2 * k], expected[k + 3], 1) << k + 3;
    }
    EXPECT_EQ(mixer.SongFramesQueued(), 849u);

    // Held: silence, nothing taken.
    mixer.SetSongRate(0);
    out = AudioProbe::Render(mixer, 50);
    EXPECT_EQ(AudioProbe::Peak(out), 0);
    EXPECT_EQ(mixer.SongFramesQueued(), 849u);

    // Twice the rate to the end: the stream ends with the last written frame.
    mixer.StopSong();
    const auto few = ramp(10);
    ASSERT_EQ(mixer.WriteSong(few.data(), 10), 10u);
    mixer.SetSongRate(0x20000);
    out = AudioProbe::Render(mixer, 8);
    const int16_t left[] = {0, 20, 40, 60, 80, 0, 0, 0};
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(out[2 * k], left[k]) << k;
    EXPECT_EQ(mixer.SongFramesQueued(), 0u);

    // Back at the unit rate the written frames play as they are.
    mixer.SetSongRate(Mixer::kUnitSongRate);
    ASSERT_EQ(mixer.WriteSong(few.data(), 10), 10u);
    out = AudioProbe::Render(mixer, 4);
    EXPECT_EQ(out[6], 30);
    EXPECT_EQ(mixer.SongFramesQueued(), 6u);
}

TEST(MixerThreads, CommandsFromTheMainThreadMeetAnOutputRunningOnItsOwn)
{
    // The output renders on a thread of its own, as the device's callback does,
    // while this thread stops, restarts and fades voices and feeds the song.
    Mixer mixer;
    ASSERT_TRUE(mixer.OpenNull(kRate));
    const LevelSound shortSound(4096, 64);
    std::atomic<bool> running{true};
    std::atomic<uint64_t> heard{0};
    std::thread output([&] {
        std::vector<int16_t> buffer(2 * 256);
        while (running.load())
        {
            mixer.Render(buffer.data(), 256);
            for (int16_t s : buffer)
                heard.fetch_add(s != 0 ? 1 : 0, std::memory_order_relaxed);
        }
    });
    std::atomic<uint32_t> tokens[4] = {};
    std::vector<int16_t> song(2 * 64, 100);
    uint32_t token = 0;
    for (int round = 0; round < 3000; ++round)
    {
        const uint32_t voice = static_cast<uint32_t>(round % 4);
        ++token;
        // A queue the output has not emptied yet refuses; the round is made again.
        for (bool queued = false; !queued; std::this_thread::yield())
        {
            mixer.Stop(voice);
            mixer.SetGain(voice, 0x01000100u + static_cast<uint32_t>(round % 7));
            queued = (round % 3 != 0 || mixer.Wait(voice, 1)) && mixer.Play(voice, shortSound.sound) &&
                     mixer.Callback(voice, &tokens[voice], token);
        }
        mixer.WriteSong(song.data(), 64);
        if (round % 50 == 0)
            mixer.StopSong();
        if (round % 10 == 0)
            std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    // The last sound of every voice still plays to its end and reports it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    bool ended = false;
    while (!ended && std::chrono::steady_clock::now() < deadline)
    {
        ended = true;
        for (uint32_t voice = 0; voice < 4; ++voice)
            ended = ended && tokens[voice].load() == token - (3 - voice);
        std::this_thread::yield();
    }
    running.store(false);
    output.join();
    EXPECT_TRUE(ended);
    EXPECT_GT(heard.load(), 0u);
    for (uint32_t voice = 0; voice < 4; ++voice)
        EXPECT_FALSE(mixer.IsBusy(voice));
}

TEST(MixerNullClock, KeepsTakingSoundsOnOneVoiceAndPlaysThemInRealTime)
{
    // The null device as a game without sound output opens it: nobody
    // renders it, yet sound after sound on one voice is taken, as a device's
    // callback would take them, and each still lasts as long as it sounds.
    Mixer mixer;
    ASSERT_TRUE(mixer.OpenNull(kRate, platform::NullTiming::wallClock));
    EXPECT_TRUE(mixer.IsNull());
    EXPECT_FALSE(mixer.RendersByHand());
    std::vector<int16_t> out(8);
    EXPECT_FALSE(mixer.Render(out.data(), 4)) << "its own thread is the output's one consumer";

    // Three commands a sound, as the effect player queues them: far more
    // sounds than one voice's queue holds.
    const LevelSound blip(8192, 441);  // 10 ms
    std::atomic<uint32_t> ended{0};
    constexpr uint32_t kSounds = 100;
    // A command finding the queue full is refused after a short wait; on a
    // busy machine the output's thread may not have run meanwhile. Taken
    // means taken before the hang limit.
    auto taken = [](auto command) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!command())
            if (std::chrono::steady_clock::now() > limit)
                return false;
        return true;
    };
    for (uint32_t n = 1; n <= kSounds; ++n)
    {
        mixer.Stop(0);
        mixer.SetGain(0, 0x01000100u);
        ASSERT_TRUE(taken([&] { return mixer.Wait(0, 1); })) << n;
        ASSERT_TRUE(taken([&] { return mixer.Play(0, blip.sound); })) << n;
        ASSERT_TRUE(taken([&] { return mixer.Callback(0, &ended, n); })) << n;
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (ended.load() != kSounds && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(ended.load(), kSounds) << "the last sound ends and reports it";
    EXPECT_FALSE(mixer.IsBusy(0));

    // A sound of a second is not over before the wall clock has moved on by
    // most of it (the clock makes up at most a quarter second after a stall).
    const LevelSound second(8192, kRate);
    std::atomic<uint32_t> secondEnded{0};
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(mixer.Play(1, second.sound));
    ASSERT_TRUE(mixer.Callback(1, &secondEnded, 1));
    deadline = started + std::chrono::seconds(30);
    while (secondEnded.load() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_EQ(secondEnded.load(), 1u);
    EXPECT_GE(took, 0.5);
    EXPECT_GE(mixer.FramesRendered(), static_cast<uint64_t>(kRate));

    // Closed, its thread is gone: the device timed by Render() opens in its place.
    mixer.Close();
    ASSERT_TRUE(mixer.OpenNull(kRate));
    EXPECT_TRUE(mixer.RendersByHand());
    EXPECT_TRUE(mixer.Render(out.data(), 4));
}

TEST(MixerDevice, PlaysThroughSdlsDummyDriver)
{
    // The test programs run with SDL_AUDIODRIVER=dummy unless told otherwise.
    Mixer mixer;
    const char* reason = "";
    ASSERT_TRUE(mixer.Open(kRate, &reason)) << reason;
    EXPECT_FALSE(mixer.IsNull());
    EXPECT_GT(mixer.DeviceRate(), 0u);
    const LevelSound level(8192, 2205);  // 50 ms
    std::atomic<uint32_t> flag{0};
    ASSERT_TRUE(mixer.Play(0, level.sound));
    ASSERT_TRUE(mixer.Callback(0, &flag, 1));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (flag.load() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(flag.load(), 1u);
    EXPECT_GT(mixer.FramesRendered(), 2205u);
    std::vector<int16_t> out(8);
    EXPECT_FALSE(mixer.Render(out.data(), 4));  // only the null device renders by hand
    mixer.Stop(0);
    mixer.Synchronize();
    mixer.Close();
    EXPECT_FALSE(mixer.IsOpen());
}

} // namespace
