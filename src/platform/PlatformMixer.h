// The game's own sound mixer: a fixed set of voices mixed into one stereo
// output stream, fed by an SDL2 audio callback or by a null device: one that
// keeps time on a thread of its own (a machine without sound output), or one
// that the caller renders by hand (tests and benchmarks).
//
// Contract:
// - Voices 0..kVoiceCount-1 exist for the whole run (64 effect voices, 16 drone
//   voices and the player's drone voice, 8 music-chunk voices), plus one song
//   stream fed with ready-made stereo frames.
// - The main thread queues commands on a voice: Wait(half-milliseconds),
//   Play(sound), Callback(target, value). The output runs them in order: a wait
//   delays what follows, a play lasts until its last frame has been heard, a
//   callback stores `value` into `*target` (an atomic the main thread polls).
//   Stop is immediate: the sound playing and every command queued so far are
//   dropped; commands queued after it run normally.
// - SetGain is immediate: one word, right gain x 65536 + left gain, 0x100 being
//   unity; each side is limited to 3x (0x300).
// - The sum of the voices and the song passes a peak limiter before it is
//   written: a sum that stays under kLimiterCeiling is written unchanged,
//   sample for sample; a louder one is turned down at once, by one gain for
//   both sides, just enough to stay under the ceiling. The gain is held for
//   kLimiterHoldSeconds after the last peak that asked for it (so that a
//   steady loud tone is not turned up and down within its periods) and then
//   rises back towards unity by kLimiterReleaseDecibels a second, an even
//   slope to the ear whatever the depth. The output never reaches full scale.
// - A sound plays at its own rate (16.16 fixed point Hz), resampled to the
//   device rate. Its samples must stay in memory until it has ended or the
//   voice was stopped and Synchronize() returned.
// - The output side takes no lock and allocates nothing: commands travel
//   through a fixed ring per voice with atomic indexes.
// - When no device can be opened, Open() fails and the caller may open the
//   null device instead: nothing is heard. Timed by the wall clock, it runs
//   the voices at the device rate on a thread of its own, as a device's
//   callback would; timed by Render(), time moves only by that call.
// - Each voice's commands have one consumer at a time: the device's callback,
//   the null device's own thread, or whoever calls Render() on the null
//   device timed by Render() (from one thread at a time).
// - The song stream plays at a rate (16.16 fixed point, kUnitSongRate as
//   written): above it the written frames are taken faster (higher and
//   shorter), below it slower, and at 0 the stream holds where it is, silent.
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

// Sample encodings a voice can play.
enum class MixerSampleFormat : uint8_t
{
    unsigned8,       // 8-bit, 0x80 is silence
    signed16Little,  // 16-bit two's complement, least significant byte first
    signed16Big,     // 16-bit two's complement, most significant byte first
};

// What moves the null device's output on.
enum class NullTiming : uint8_t
{
    byRender,   // only Render(): the caller decides when time passes
    wallClock,  // a thread of its own mixes at the device rate, as a device would
};

// One sound as the mixer plays it; frames are interleaved when stereo.
struct MixerSound
{
    const uint8_t* samples = nullptr;
    uint32_t frames = 0;
    uint16_t channels = 1;  // 1 or 2
    MixerSampleFormat format = MixerSampleFormat::unsigned8;
    uint32_t rate = 0;      // 16.16 fixed-point Hz
};

class Mixer
{
public:
    static constexpr uint32_t kEffectVoices = 64;
    static constexpr uint32_t kDroneVoices = 17;      // 16 drones and the player's own
    static constexpr uint32_t kMusicVoices = 8;
    static constexpr uint32_t kVoiceCount = kEffectVoices + kDroneVoices + kMusicVoices;
    static constexpr uint32_t kFirstDroneVoice = kEffectVoices;
    static constexpr uint32_t kFirstMusicVoice = kEffectVoices + kDroneVoices;
    static constexpr uint32_t kUnityGain = 0x100;
    static constexpr uint32_t kMaxGain = 0x300;
    static constexpr uint32_t kDefaultRate = 44100;
    // Commands a voice holds before the output has taken them.
    static constexpr uint32_t kQueueSize = 32;
    // Stereo frames the song stream buffers.
    static constexpr uint32_t kSongFrames = 1u << 15;
    // The limiter: the highest level written (a fraction of full scale,
    // -0.3 dBFS), how long a lowered gain is held and how fast it rises again.
    static constexpr float kLimiterCeiling = 0.966f;
    static constexpr double kLimiterHoldSeconds = 0.05;
    static constexpr double kLimiterReleaseDecibels = 24.0;
    static constexpr uint32_t kUnitSongRate = 0x10000;

    Mixer();
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Opens the machine's audio output (SDL2, stereo 16-bit) at `rate` Hz or
    // whatever rate the device offers; false (and `reason` filled) when no
    // output can be opened. True at once when already open.
    bool Open(uint32_t rate = kDefaultRate, const char** reason = nullptr);
    // Opens the null device: nothing is heard. Timed by Render(), only that
    // call advances the output; timed by the wall clock, the output moves on
    // by itself at `rate` frames a second and Render() is refused.
    bool OpenNull(uint32_t rate = kDefaultRate, NullTiming timing = NullTiming::byRender);
    // Stops the output and drops every voice's sound and commands.
    void Close();
    bool IsOpen() const { return open; }
    bool IsNull() const { return null; }
    // True for the null device timed by Render(): nothing else moves it on.
    bool RendersByHand() const { return open && null && !nullClock; }
    uint32_t DeviceRate() const { return deviceRate; }

    // Queued commands; false when the voice does not exist or its queue is full.
    bool Wait(uint32_t voice, uint32_t halfMilliseconds);
    bool Play(uint32_t voice, const MixerSound& sound);
    bool Callback(uint32_t voice, std::atomic<uint32_t>* target, uint32_t value);
    // Immediate commands.
    void Stop(uint32_t voice);
    void SetGain(uint32_t voice, uint32_t gainWord);
    uint32_t Gain(uint32_t voice) const;

    // The song stream: appends interleaved stereo 16-bit frames; returns how
    // many were taken (the rest did not fit). Its gain word works as a voice's.
    uint32_t WriteSong(const int16_t* frames, uint32_t count);
    uint32_t SongFramesQueued() const;
    void StopSong();
    void SetSongGain(uint32_t gainWord);
    // Immediate: the rate the song stream's frames are taken at (16.16).
    void SetSongRate(uint32_t rate);
    uint32_t SongRate() const { return songRate.load(std::memory_order_relaxed); }

    // True while the voice plays or holds commands the output has not run.
    bool IsBusy(uint32_t voice) const;
    // Output frames produced since the device was opened.
    uint64_t FramesRendered() const { return framesRendered.load(std::memory_order_acquire); }

    // Null device timed by Render() only: mixes `frames` stereo frames into
    // `out` (interleaved, 2 x frames values). On any other device it does
    // nothing and returns false: the output has a consumer of its own.
    bool Render(int16_t* out, uint32_t frames);
    // Returns once the output is not inside a mix, so everything it held before
    // the call (stopped sounds included) is no longer touched.
    void Synchronize();

    // The output side: mixes `frames` frames into `out`. Called by the device.
    void Mix(int16_t* out, uint32_t frames);

private:
    enum class CommandKind : uint8_t { wait, play, callback };
    struct Command
    {
        CommandKind kind = CommandKind::wait;
        uint32_t value = 0;
        std::atomic<uint32_t>* target = nullptr;
        MixerSound sound;
    };
    struct Voice
    {
        // Written by the main thread, read by the output.
        std::array<Command, kQueueSize> queue;
        std::atomic<uint32_t> writeIndex{0};
        std::atomic<uint32_t> flushMark{0};
        std::atomic<uint32_t> gain{kUnityGain | (kUnityGain << 16)};
        // Written by the output, read by the main thread.
        std::atomic<uint32_t> readIndex{0};
        std::atomic<uint32_t> playing{0};
        // The output's own state.
        uint32_t seenFlushMark = 0;
        bool active = false;
        MixerSound sound;
        uint64_t position = 0;   // 32.32 fixed-point frame position in the sound
        uint64_t step = 0;       // 32.32 frames of the sound per output frame
        uint32_t waitFrames = 0;
    };

    bool Enqueue(uint32_t voice, const Command& command);
    bool StartDevice(uint32_t rate, bool nullDevice, const char** reason);
    // The null device's own thread when timed by the wall clock: mixes what
    // the clock says is due into a buffer nobody hears, until Close().
    void RunNullClock();
    void StopNullClock();
    // Drops the voice's sound and the commands before its last stop, once per stop.
    void ApplyStop(Voice& voice);
    void MixVoice(Voice& voice, float* left, float* right, uint32_t frames);
    void MixSong(float* left, float* right, uint32_t frames);
    // Writes the mixed frames as 16-bit samples through the limiter.
    void Limit(const float* left, const float* right, int16_t* out, uint32_t frames);

    std::array<Voice, kVoiceCount> voices;
    std::vector<float> mixLeft;
    std::vector<float> mixRight;
    std::vector<int16_t> songRing;
    std::atomic<uint32_t> songWrite{0};
    std::atomic<uint32_t> songRead{0};
    std::atomic<uint32_t> songFlushMark{0};
    std::atomic<uint32_t> songGain{kUnityGain | (kUnityGain << 16)};
    std::atomic<uint32_t> songRate{kUnitSongRate};
    uint32_t songSeenFlush = 0;
    // The limiter's state, the output's own: the gain now, the frames it is
    // still held for, and the factor it rises by per frame after that.
    float limiterGain = 1.0f;
    uint32_t limiterHold = 0;
    uint32_t limiterHoldFrames = 0;
    float limiterRelease = 1.0f;
    uint32_t songFraction = 0;  // the output's place between two song frames (16-bit fraction)
    std::atomic<uint64_t> framesRendered{0};
    uint32_t deviceRate = kDefaultRate;
    uint32_t device = 0;
    bool open = false;
    bool null = false;
    // The null device timed by the wall clock. Its thread holds `clockMutex`
    // while it mixes (Synchronize() waits on it); `clockStopping`, guarded by
    // the mutex, ends the thread.
    bool nullClock = false;
    std::thread clockThread;
    std::mutex clockMutex;
    std::condition_variable clockWake;
    bool clockStopping = false;
    std::vector<int16_t> clockOut;
};

// The process's one mixer, used by the sound players.
Mixer& SystemMixer();

} // namespace platform
