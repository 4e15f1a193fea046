// The mixer under full load: every one of its 89 voices playing for 10 s of
// 44.1 kHz output, rendered offline on the null device in the device's
// buffer size. The goal is a rendering time under 2 % of the audio's
// duration; the counter "audio_fraction" is that fraction per run.
//
// The baseline renders the same 10 s through the same mixer and output
// buffer with every voice idle: what mixing costs beyond walking the voices
// and converting the output is the difference of the two.
//
// Run with --benchmark_repetitions=N --benchmark_enable_random_interleaving=true
// and read the medians (the defaults below do exactly that). The goal line is
// printed by BM_MixGoal, which times both renders in its own interleaved
// rounds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cmath>
#include <vector>

#include "InterleavedRatio.h"
#include "PlatformMixer.h"

namespace {

using platform::Mixer;
using platform::MixerSampleFormat;
using platform::MixerSound;

constexpr uint32_t kDeviceRate = 44100;
constexpr double kSeconds = 10.0;
constexpr uint32_t kBufferFrames = 1024;

// Four sounds of 11 s (longer than the run, so every voice plays throughout)
// in the shapes the game's data hold: 8-bit mono, 16-bit stereo, and rates
// that need resampling.
struct Sounds
{
    struct Shape
    {
        uint32_t rate;
        uint16_t channels;
        MixerSampleFormat format;
    };
    static constexpr Shape kShapes[] = {
        {22050, 1, MixerSampleFormat::unsigned8},
        {44100, 2, MixerSampleFormat::signed16Little},
        {11025, 1, MixerSampleFormat::signed16Little},
        {48000, 2, MixerSampleFormat::signed16Big},
    };

    Sounds()
    {
        for (const Shape& shape : kShapes)
        {
            const uint32_t frames = static_cast<uint32_t>(shape.rate * (kSeconds + 1.0));
            const uint32_t width = shape.format == MixerSampleFormat::unsigned8 ? 1 : 2;
            std::vector<uint8_t> bytes(static_cast<size_t>(frames) * shape.channels * width);
            for (size_t i = 0; i < bytes.size(); ++i)
                bytes[i] = static_cast<uint8_t>(128 + 100 * std::sin(static_cast<double>(i) * 0.01));
            data.push_back(std::move(bytes));
            MixerSound sound;
            sound.samples = data.back().data();
            sound.frames = frames;
            sound.channels = shape.channels;
            sound.format = shape.format;
            sound.rate = shape.rate << 16;
            sounds.push_back(sound);
        }
    }
    std::vector<std::vector<uint8_t>> data;
    std::vector<MixerSound> sounds;
};

const Sounds& TheSounds()
{
    static const Sounds sounds;
    return sounds;
}

// Starts every voice (playing one of the sounds, or left idle) and renders
// 10 s of output; the seconds the rendering took. False in `allPlayed` when
// a playing voice ended before the run did.
double RenderTenSeconds(Mixer& mixer, std::vector<int16_t>& buffer, bool playing, bool* allPlayed)
{
    const Sounds& sounds = TheSounds();
    const uint32_t total = static_cast<uint32_t>(kDeviceRate * kSeconds);
    for (uint32_t voice = 0; voice < Mixer::kVoiceCount; ++voice)
    {
        mixer.Stop(voice);
        mixer.SetGain(voice, 0x00400040);
        if (playing)
            mixer.Play(voice, sounds.sounds[voice % sounds.sounds.size()]);
    }
    const auto start = std::chrono::steady_clock::now();
    for (uint32_t done = 0; done < total; done += kBufferFrames)
        mixer.Render(buffer.data(), std::min(kBufferFrames, total - done));
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    benchmark::DoNotOptimize(buffer.data());
    if (playing)
        for (uint32_t voice = 0; voice < Mixer::kVoiceCount; ++voice)
            if (!mixer.IsBusy(voice))
                *allPlayed = false;
    return elapsed;
}

void RenderTenSeconds(benchmark::State& state, bool playing)
{
    Mixer mixer;
    mixer.OpenNull(kDeviceRate);
    std::vector<int16_t> buffer(2 * kBufferFrames);
    for (auto _ : state)
    {
        bool allPlayed = true;
        const double elapsed = RenderTenSeconds(mixer, buffer, playing, &allPlayed);
        state.SetIterationTime(elapsed);
        state.counters["audio_fraction"] = elapsed / kSeconds;
        if (!allPlayed)
            state.SkipWithError("a voice ended before the run did");
    }
}

void BM_Mix89VoicesTenSeconds(benchmark::State& state)
{
    RenderTenSeconds(state, true);
}
BENCHMARK(BM_Mix89VoicesTenSeconds)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_MixIdleVoicesTenSeconds(benchmark::State& state)
{
    RenderTenSeconds(state, false);
}
BENCHMARK(BM_MixIdleVoicesTenSeconds)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// The goal, judged in rounds of their own: each round renders the 10 s with
// every voice playing and with every voice idle, in an order that turns every
// round, each in a mixer of its own opened beforehand. The figure is the
// median over the rounds of the playing render's time against the audio's
// duration; the idle render's median is printed beside it.
void BM_MixGoal(benchmark::State& state)
{
    constexpr int kRounds = 9;
    std::vector<double> playingFractions, idleFractions;
    bool allPlayed = true;
    for (auto _ : state)
        for (int round = 0; round < kRounds + 1; ++round)
        {
            Mixer playingMixer, idleMixer;
            playingMixer.OpenNull(kDeviceRate);
            idleMixer.OpenNull(kDeviceRate);
            std::vector<int16_t> buffer(2 * kBufferFrames);
            double playing = 0, idle = 0;
            if (round % 2 == 0)
            {
                playing = RenderTenSeconds(playingMixer, buffer, true, &allPlayed);
                idle = RenderTenSeconds(idleMixer, buffer, false, &allPlayed);
            }
            else
            {
                idle = RenderTenSeconds(idleMixer, buffer, false, &allPlayed);
                playing = RenderTenSeconds(playingMixer, buffer, true, &allPlayed);
            }
            if (round == 0)
                continue; // warm-up
            playingFractions.push_back(playing / kSeconds);
            idleFractions.push_back(idle / kSeconds);
        }
    if (!allPlayed)
    {
        state.SkipWithError("a voice ended before the run did");
        std::printf("Mixing %u voices: a voice ended before the run did\n", Mixer::kVoiceCount);
        return;
    }
    const double playing = bench::Median(playingFractions);
    const double idle = bench::Median(idleFractions);
    state.counters["audio_fraction"] = playing;
    std::printf("Mixing %u voices for %.0f s: median %.1f ms, %.2f %% of the audio's duration, every voice idle "
                "%.1f ms (goal < 2.00 %%: %s)\n",
                Mixer::kVoiceCount, kSeconds, playing * kSeconds * 1e3, playing * 100.0, idle * kSeconds * 1e3,
                playing < 0.02 ? "met" : "missed");
}
BENCHMARK(BM_MixGoal)->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Interleaved repetitions and their medians unless the caller asks otherwise.
    std::vector<char*> args(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=9";
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    if (argc == 1)
    {
        args.push_back(repetitions.data());
        args.push_back(interleave.data());
        args.push_back(aggregates.data());
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
