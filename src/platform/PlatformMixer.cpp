/*
 * Mixes queued sounds and a song stream into 16-bit stereo. The controlling side writes commands
 * into a voice's ring, and the output side (SDL's callback, the null clock thread or Render) takes
 * them out inside Mix. Mix works in chunks: each voice adds its samples to float buffers, the song
 * is added on top, and Limit turns the sum into integers. The two sides share only atomic
 * counters, which run freely, wrap at 32 bits and are compared through Ahead. A stop is a mark in
 * the same counter, which the output applies when it next looks.
 */
#include "PlatformMixer.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace platform {

namespace {

// Frames mixed per pass of the output; the mix buffers hold this many.
constexpr uint32_t kChunkFrames = 1024;
// Two to the power of minus 32: turns the low half of a 32.32 position into a fraction of a frame.
constexpr double kFractionScale = 1.0 / 4294967296.0;
// How often the null device's clock mixes what has come due, and the most
// it makes up after a stall (a stopped process does not hear a burst after).
constexpr std::chrono::milliseconds kNullClockPeriod{5};
constexpr double kNullClockLongestCatchUp = 0.25;  // seconds

void DeviceCallback(void* userData, Uint8* stream, int length)
{
    // SDL gives the length in bytes, and a stereo 16-bit frame takes 4, so 4096 bytes are 1024
    // frames.
    static_cast<Mixer*>(userData)->Mix(reinterpret_cast<int16_t*>(stream), static_cast<uint32_t>(length) / 4u);
}

// Signed distance from `from` to `to` on a wrapping 32-bit counter.
int32_t Ahead(uint32_t to, uint32_t from)
{
    // The unsigned difference wraps, so a counter that has passed zero still compares correctly:
    // to 2 from 0xFFFFFFFE gives 4. This holds while the two are less than 2^31 apart, which the
    // small rings ensure.
    return static_cast<int32_t>(to - from);
}

float GainOf(uint32_t word)
{
    // Only the low 16 bits count, so callers shift the word down for the right side. 0x100 gives
    // 1.0, and anything above 0x300 gives 3.0.
    return static_cast<float>(std::min<uint32_t>(word & 0xFFFFu, Mixer::kMaxGain)) * (1.0f / 256.0f);
}

// Brings each encoding to the range from -1 to just under 1. The 16-bit forms are put together
// byte by byte, so the result does not depend on the machine's byte order; the cast to int16_t
// restores the sign, as 0x8000 becomes -1.0.
template <MixerSampleFormat Format>
float SampleAt(const uint8_t* samples, uint32_t index)
{
    if constexpr (Format == MixerSampleFormat::unsigned8)
        return (static_cast<float>(samples[index]) - 128.0f) * (1.0f / 128.0f);
    else if constexpr (Format == MixerSampleFormat::signed16Little)
    {
        const uint8_t* at = samples + 2u * index;
        return static_cast<float>(static_cast<int16_t>(at[0] | (at[1] << 8))) * (1.0f / 32768.0f);
    }
    else
    {
        const uint8_t* at = samples + 2u * index;
        return static_cast<float>(static_cast<int16_t>((at[0] << 8) | at[1])) * (1.0f / 32768.0f);
    }
}

// Mixes up to `frames` output frames of one sound from `position` (32.32) on;
// returns the frames produced (fewer when the sound ends) and advances the position.
template <MixerSampleFormat Format, uint32_t Channels>
uint32_t MixSamples(const MixerSound& sound, uint64_t& position, uint64_t step, float gainLeft, float gainRight,
                    float* left, float* right, uint32_t frames)
{
    const uint64_t end = static_cast<uint64_t>(sound.frames) << 32;
    // Needs at least one frame, or this would wrap; MixVoice starts no sound without frames.
    const uint32_t last = sound.frames - 1;
    uint32_t produced = 0;
    while (produced < frames && position < end)
    {
        const uint32_t index = static_cast<uint32_t>(position >> 32);
        // The last frame has no successor and is blended with itself, so nothing past the end of
        // the samples is read.
        const uint32_t next = index < last ? index + 1 : last;
        const float fraction = static_cast<float>(static_cast<double>(position & 0xFFFFFFFFu) * kFractionScale);
        if constexpr (Channels == 1)
        {
            const float a = SampleAt<Format>(sound.samples, index);
            const float value = a + (SampleAt<Format>(sound.samples, next) - a) * fraction;
            left[produced] += value * gainLeft;
            right[produced] += value * gainRight;
        }
        else
        {
            const float a = SampleAt<Format>(sound.samples, 2 * index);
            const float b = SampleAt<Format>(sound.samples, 2 * index + 1);
            left[produced] += (a + (SampleAt<Format>(sound.samples, 2 * next) - a) * fraction) * gainLeft;
            right[produced] += (b + (SampleAt<Format>(sound.samples, 2 * next + 1) - b) * fraction) * gainRight;
        }
        // The position may step beyond the end here; the caller compares it with the end to learn
        // that the sound is over.
        position += step;
        ++produced;
    }
    return produced;
}

using MixFunction = uint32_t (*)(const MixerSound&, uint64_t&, uint64_t, float, float, float*, float*, uint32_t);

// Picks the instantiation once per run of frames, so the inner loop does not test format or
// channel count for each sample.
MixFunction MixFunctionFor(const MixerSound& sound)
{
    const bool stereo = sound.channels == 2;
    switch (sound.format)
    {
    case MixerSampleFormat::unsigned8:
        return stereo ? MixSamples<MixerSampleFormat::unsigned8, 2> : MixSamples<MixerSampleFormat::unsigned8, 1>;
    case MixerSampleFormat::signed16Little:
        return stereo ? MixSamples<MixerSampleFormat::signed16Little, 2>
                      : MixSamples<MixerSampleFormat::signed16Little, 1>;
    case MixerSampleFormat::signed16Big:
        return stereo ? MixSamples<MixerSampleFormat::signed16Big, 2> : MixSamples<MixerSampleFormat::signed16Big, 1>;
    }
    return nullptr;
}

} // namespace

// All buffers get their full size here, so that mixing never has to allocate. The song ring and
// the clock's buffer hold two values per frame.
Mixer::Mixer()
    : mixLeft(kChunkFrames), mixRight(kChunkFrames), songRing(2u * kSongFrames), clockOut(2u * kChunkFrames)
{
}

Mixer::~Mixer()
{
    // Besides releasing the device this joins the clock thread; destroying a std::thread that is
    // still joinable would end the process.
    Close();
}

bool Mixer::Open(uint32_t rate, const char** reason)
{
    return StartDevice(rate, false, reason);
}

bool Mixer::OpenNull(uint32_t rate, NullTiming timing)
{
    // An output that is already open is kept as it is, of whichever kind, and the rate and timing
    // asked for are ignored.
    if (open)
        return true;
    if (!StartDevice(rate, true, nullptr))
        return false;
    if (timing == NullTiming::wallClock)
    {
        // A previous Close() leaves this flag true, so it is cleared before the new thread can
        // test it.
        clockStopping = false;
        nullClock = true;
        clockThread = std::thread(&Mixer::RunNullClock, this);
    }
    return true;
}

void Mixer::RunNullClock()
{
    using Clock = std::chrono::steady_clock;
    // Due frames are counted from this one start rather than from wake to wake, so rounding does
    // not add up: at 44100 Hz, 5 ms is 220.5 frames, and the clock owes 220 after one period and
    // 441 after two.
    const Clock::time_point start = Clock::now();
    const auto catchUpLimit = static_cast<uint64_t>(kNullClockLongestCatchUp * deviceRate);
    uint64_t mixed = 0;
    std::unique_lock<std::mutex> lock(clockMutex);
    while (!clockStopping)
    {
        // The mutex is released only during this wait, which is when Synchronize() and
        // StopNullClock() can get in. An early wake does no harm, because what is due comes from
        // the clock and not from the number of wakes.
        clockWake.wait_for(lock, kNullClockPeriod);
        if (clockStopping)
            break;
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        const auto due = static_cast<uint64_t>(seconds * deviceRate);
        // At 44100 Hz the limit is 11025 frames. After a stall of one second the first 33075 are
        // skipped: the voices do not advance by them, and framesRendered does not count them.
        if (due - mixed > catchUpLimit)
            mixed = due - catchUpLimit;
        if (due == mixed)
        {
            // Woken by a full queue before a frame came due: the stops made
            // so far free their slots now, as the next mix would.
            for (Voice& voice : voices)
                ApplyStop(voice);
            continue;
        }
        while (mixed < due)
        {
            const auto n = static_cast<uint32_t>(std::min<uint64_t>(due - mixed, kChunkFrames));
            Mix(clockOut.data(), n);
            mixed += n;
        }
    }
}

void Mixer::StopNullClock()
{
    if (!nullClock)
        return;
    {
        // The thread holds the mutex from testing the flag until it waits, so setting the flag
        // under the same mutex means the notification cannot fall between the two and be lost.
        const std::lock_guard<std::mutex> lock(clockMutex);
        clockStopping = true;
    }
    clockWake.notify_one();
    // Joined with the mutex already free, since the thread must take it again to leave its wait.
    clockThread.join();
    nullClock = false;
}

bool Mixer::StartDevice(uint32_t rate, bool nullDevice, const char** reason)
{
    if (open)
        return true;
    if (rate == 0)
        rate = kDefaultRate;
    if (!nullDevice)
    {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        {
            // The pointer leads into SDL's own error buffer, so the caller should use or copy the
            // text before another SDL error replaces it.
            if (reason != nullptr)
                *reason = SDL_GetError();
            return false;
        }
        SDL_AudioSpec wanted{};
        wanted.freq = static_cast<int>(rate);
        wanted.format = AUDIO_S16SYS;
        wanted.channels = 2;
        wanted.samples = 1024;
        wanted.callback = DeviceCallback;
        wanted.userdata = this;
        SDL_AudioSpec obtained{};
        // Only the frequency may differ from the request. Format and channel count stay as asked,
        // with SDL converting where needed, and DeviceCallback relies on that for its frame size.
        device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
        if (device == 0)
        {
            if (reason != nullptr)
                *reason = SDL_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        // The rate obtained, not the one requested, is what waits, resampling steps and limiter
        // times are worked out from.
        rate = static_cast<uint32_t>(obtained.freq);
    }
    deviceRate = rate;
    limiterGain = 1.0f;
    limiterHold = 0;
    // 0.05 seconds at 44100 Hz are 2205 frames.
    limiterHoldFrames = static_cast<uint32_t>(kLimiterHoldSeconds * rate);
    // The factor for one frame: multiplied by itself over one second of frames it gives
    // 10^(24/20), about 15.8, which is 24 dB.
    limiterRelease = static_cast<float>(std::pow(10.0, kLimiterReleaseDecibels / 20.0 / rate));
    null = nullDevice;
    open = true;
    framesRendered.store(0, std::memory_order_release);
    // SDL opens a device paused, so the callback first runs here, after the state it reads has
    // been set.
    if (!nullDevice)
        SDL_PauseAudioDevice(device, 0);
    return true;
}

void Mixer::Close()
{
    if (!open)
        return;
    if (!null)
    {
        // Returns only when the callback is no longer running, which the resets further down
        // depend on.
        SDL_CloseAudioDevice(device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        device = 0;
    }
    StopNullClock();
    // The output has stopped: its side of every voice may be reset here.
    for (Voice& voice : voices)
    {
        // The counters are not set back to zero: read index and marks are moved up to the write
        // index, which leaves the queue empty and no stop outstanding. Gains are left alone and
        // survive into the next Open.
        const uint32_t write = voice.writeIndex.load(std::memory_order_relaxed);
        voice.flushMark.store(write, std::memory_order_relaxed);
        voice.readIndex.store(write, std::memory_order_relaxed);
        voice.seenFlushMark = write;
        voice.active = false;
        voice.waitFrames = 0;
        voice.playing.store(0, std::memory_order_relaxed);
    }
    const uint32_t songEnd = songWrite.load(std::memory_order_relaxed);
    songRead.store(songEnd, std::memory_order_relaxed);
    songFlushMark.store(songEnd, std::memory_order_relaxed);
    songSeenFlush = songEnd;
    songFraction = 0;
    // Unlike the gains, the song's rate goes back to unity.
    songRate.store(kUnitSongRate, std::memory_order_relaxed);
    open = false;
    null = false;
}

// Expects one producing thread per voice: the write index is read relaxed and stored back plus
// one, so two callers at once could take the same slot.
bool Mixer::Enqueue(uint32_t voiceIndex, const Command& command)
{
    if (voiceIndex >= kVoiceCount)
        return false;
    Voice& voice = voices[voiceIndex];
    const uint32_t write = voice.writeIndex.load(std::memory_order_relaxed);
    // Only slots the output has passed may be reused (the read index, not the
    // stop mark: the output may still be reading a slot below the mark).
    if (Ahead(write, voice.readIndex.load(std::memory_order_acquire)) >= static_cast<int32_t>(kQueueSize))
    {
        // A running device drains a stopped voice within one buffer; a full
        // queue is waited for only that long. The null device timed by
        // Render() runs only when rendered: waiting would not help.
        if (!open || (null && !nullClock))
            return false;
        // Wakes the clock thread ahead of its period, so a stop that has just been made frees its
        // slots without waiting for the next mix.
        if (nullClock)
            clockWake.notify_one();
        // Up to 50 sleeps of at least a millisecond each, so a call on a full queue can hold its
        // thread for 50 ms or more before it fails.
        for (int tries = 0; tries < 50; ++tries)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (Ahead(write, voice.readIndex.load(std::memory_order_acquire)) < static_cast<int32_t>(kQueueSize))
                break;
        }
        if (Ahead(write, voice.readIndex.load(std::memory_order_acquire)) >= static_cast<int32_t>(kQueueSize))
            return false;
    }
    // The slot is filled before the index is released, so an output that sees the new index also
    // sees the whole command. The queue size divides 2^32, so slots stay in sequence when the
    // counter wraps: index 33 uses slot 1.
    voice.queue[write % kQueueSize] = command;
    voice.writeIndex.store(write + 1, std::memory_order_release);
    return true;
}

bool Mixer::Wait(uint32_t voice, uint32_t halfMilliseconds)
{
    Command command;
    command.kind = CommandKind::wait;
    command.value = halfMilliseconds;
    return Enqueue(voice, command);
}

bool Mixer::Play(uint32_t voice, const MixerSound& sound)
{
    Command command;
    command.kind = CommandKind::play;
    // Copies the description only; the sample pointer still leads to the caller's memory.
    command.sound = sound;
    return Enqueue(voice, command);
}

bool Mixer::Callback(uint32_t voice, std::atomic<uint32_t>* target, uint32_t value)
{
    Command command;
    command.kind = CommandKind::callback;
    command.target = target;
    command.value = value;
    return Enqueue(voice, command);
}

void Mixer::Stop(uint32_t voiceIndex)
{
    if (voiceIndex >= kVoiceCount)
        return;
    Voice& voice = voices[voiceIndex];
    // Only records how far the queue is void. With a write index of 5, commands up to number 4 are
    // dropped, and one queued next becomes number 5 and is kept. The output acts on the mark
    // later, so the samples may still be read when this returns.
    voice.flushMark.store(voice.writeIndex.load(std::memory_order_relaxed), std::memory_order_release);
}

void Mixer::SetGain(uint32_t voiceIndex, uint32_t gainWord)
{
    if (voiceIndex < kVoiceCount)
        voices[voiceIndex].gain.store(gainWord, std::memory_order_relaxed);
}

uint32_t Mixer::Gain(uint32_t voiceIndex) const
{
    return voiceIndex < kVoiceCount ? voices[voiceIndex].gain.load(std::memory_order_relaxed) : 0;
}

bool Mixer::IsBusy(uint32_t voiceIndex) const
{
    if (voiceIndex >= kVoiceCount)
        return false;
    const Voice& voice = voices[voiceIndex];
    const uint32_t write = voice.writeIndex.load(std::memory_order_relaxed);
    const uint32_t mark = voice.flushMark.load(std::memory_order_relaxed);
    const uint32_t read = voice.readIndex.load(std::memory_order_acquire);
    // Commands count from whichever is further on, the read index or the stop mark. With write 5,
    // read 2 and mark 5 nothing is pending, so a stopped voice reads as idle before the output has
    // applied the stop.
    const uint32_t pendingFrom = Ahead(read, mark) > 0 ? read : mark;
    if (write != pendingFrom)
        return true;
    const uint32_t playing = voice.playing.load(std::memory_order_acquire);
    // `playing` holds the stop mark the sound runs under, plus one so that 0 can mean idle. A
    // value of 6 fits mark 5; once a newer stop moves the mark to 7 it no longer matches, and the
    // old sound is disregarded.
    return playing != 0 && playing - 1 == mark;
}

uint32_t Mixer::WriteSong(const int16_t* frames, uint32_t count)
{
    const uint32_t write = songWrite.load(std::memory_order_relaxed);
    const uint32_t read = songRead.load(std::memory_order_acquire);
    // Room is measured from the read index, not the stop mark: frames dropped by StopSong() take
    // up space until the output has passed them. With 30000 frames held, 2768 more fit.
    const uint32_t room = kSongFrames - static_cast<uint32_t>(Ahead(write, read));
    const uint32_t taken = std::min(room, count);
    for (uint32_t i = 0; i < taken; ++i)
    {
        const uint32_t slot = (write + i) % kSongFrames;
        songRing[2 * slot] = frames[2 * i];
        songRing[2 * slot + 1] = frames[2 * i + 1];
    }
    // Released after the copy, so the output never reads a slot that is still being filled.
    songWrite.store(write + taken, std::memory_order_release);
    return taken;
}

uint32_t Mixer::SongFramesQueued() const
{
    const uint32_t write = songWrite.load(std::memory_order_acquire);
    const uint32_t read = songRead.load(std::memory_order_acquire);
    const uint32_t mark = songFlushMark.load(std::memory_order_acquire);
    // Counts from the later of read index and stop mark, so the result drops to 0 right after
    // StopSong().
    return static_cast<uint32_t>(Ahead(write, Ahead(read, mark) > 0 ? read : mark));
}

void Mixer::StopSong()
{
    songFlushMark.store(songWrite.load(std::memory_order_relaxed), std::memory_order_release);
}

void Mixer::SetSongGain(uint32_t gainWord)
{
    songGain.store(gainWord, std::memory_order_relaxed);
}

void Mixer::SetSongRate(uint32_t rate)
{
    songRate.store(rate, std::memory_order_relaxed);
}

bool Mixer::Render(int16_t* out, uint32_t frames)
{
    // When refused, `out` is left unwritten.
    if (!RendersByHand())
        return false;
    Mix(out, frames);
    return true;
}

void Mixer::Synchronize()
{
    if (open && !null)
    {
        // SDL holds this lock while the callback runs, so obtaining it once proves that any mix in
        // progress has ended. Nothing needs doing while it is held.
        SDL_LockAudioDevice(device);
        SDL_UnlockAudioDevice(device);
    }
    else if (nullClock)
    {
        // The clock thread mixes with this mutex held, so the same reasoning applies. A null
        // device driven by Render() has no thread of its own to wait for.
        const std::lock_guard<std::mutex> lock(clockMutex);
    }
}

void Mixer::ApplyStop(Voice& voice)
{
    const uint32_t mark = voice.flushMark.load(std::memory_order_acquire);
    // The mark is compared with the last one applied, so a stop takes effect once and does not cut
    // off sounds started after it.
    if (mark == voice.seenFlushMark)
        return;
    voice.active = false;
    voice.waitFrames = 0;
    // The index moves forward only. Storing it with release hands the skipped slots back to
    // Enqueue.
    if (Ahead(mark, voice.readIndex.load(std::memory_order_relaxed)) > 0)
        voice.readIndex.store(mark, std::memory_order_release);
    voice.seenFlushMark = mark;
}

// Goes through the chunk as a small state machine: use up a wait, else play the active sound, else
// take the next command. Since each step advances `done` by the frames it used, a sound can begin
// at any frame inside a chunk and the next can follow without a gap.
void Mixer::MixVoice(Voice& voice, float* left, float* right, uint32_t frames)
{
    ApplyStop(voice);
    // Read once per call, so a gain change is heard from the next chunk on and not in the middle
    // of this one.
    const uint32_t gainWord = voice.gain.load(std::memory_order_relaxed);
    const float gainLeft = GainOf(gainWord);
    const float gainRight = GainOf(gainWord >> 16);
    uint32_t done = 0;
    while (done < frames)
    {
        if (voice.waitFrames > 0)
        {
            const uint32_t n = std::min(voice.waitFrames, frames - done);
            voice.waitFrames -= n;
            done += n;
            continue;
        }
        if (voice.active)
        {
            MixFunction mix = MixFunctionFor(voice.sound);
            // Returns fewer frames than asked for when the sound ends; the loop then fills the
            // rest from the commands that follow.
            done += mix(voice.sound, voice.position, voice.step, gainLeft, gainRight, left + done, right + done,
                        frames - done);
            if (voice.position >= (static_cast<uint64_t>(voice.sound.frames) << 32))
                voice.active = false;
            continue;
        }
        if (voice.readIndex.load(std::memory_order_relaxed) == voice.writeIndex.load(std::memory_order_acquire))
            break;
        // A command queued after a stop is only seen together with that stop
        // (the stop mark is stored before the command): apply the stop first,
        // or the new sound would start and then be dropped with the old ones.
        if (voice.flushMark.load(std::memory_order_acquire) != voice.seenFlushMark)
        {
            ApplyStop(voice);
            continue;
        }
        const uint32_t read = voice.readIndex.load(std::memory_order_relaxed);
        const Command& command = voice.queue[read % kQueueSize];
        switch (command.kind)
        {
        case CommandKind::wait:
            // Half-milliseconds to frames: 1000 at 44100 Hz become 22050. The product is taken in
            // 64 bits because a long wait would overflow 32.
            voice.waitFrames = static_cast<uint32_t>(static_cast<uint64_t>(command.value) * deviceRate / 2000u);
            break;
        case CommandKind::play:
            // A sound that fails these checks is consumed silently and the next command runs at
            // once. The checks also protect the mixing code, which needs at least one frame, and
            // the division of the work into one or two channels.
            if (command.sound.samples != nullptr && command.sound.frames > 0 && command.sound.rate > 0 &&
                (command.sound.channels == 1 || command.sound.channels == 2))
            {
                voice.sound = command.sound;
                voice.position = 0;
                // A 16.16 rate shifted by 16 gives a 32.32 step: 22050 Hz on a 44100 Hz device
                // advances half a frame each time, 0x80000000.
                voice.step = (static_cast<uint64_t>(command.sound.rate) << 16) / deviceRate;
                // A step of zero would never reach the end of the sound and would block the voice
                // until it was stopped.
                if (voice.step == 0)
                    voice.step = 1;
                voice.active = true;
            }
            break;
        case CommandKind::callback:
            // Stored when the mix reaches this point, which is ahead of the moment the frames
            // around it are heard.
            if (command.target != nullptr)
                command.target->store(command.value, std::memory_order_release);
            break;
        }
        // Advanced only after the command has been carried out, because `command` refers to the
        // slot itself and Enqueue may overwrite it from here on.
        voice.readIndex.store(read + 1, std::memory_order_release);
    }
    const bool busy = voice.active || voice.waitFrames > 0;
    // Published once per chunk together with the stop mark it belongs to, for IsBusy to compare.
    voice.playing.store(busy ? voice.seenFlushMark + 1 : 0, std::memory_order_release);
}

void Mixer::MixSong(float* left, float* right, uint32_t frames)
{
    // The end of what was written first: a stop made before those frames is then seen as well.
    const uint32_t write = songWrite.load(std::memory_order_acquire);
    const uint32_t mark = songFlushMark.load(std::memory_order_acquire);
    if (mark != songSeenFlush)
    {
        if (Ahead(mark, songRead.load(std::memory_order_relaxed)) > 0)
            songRead.store(mark, std::memory_order_release);
        songSeenFlush = mark;
        songFraction = 0;
    }
    const uint32_t read = songRead.load(std::memory_order_relaxed);
    // The mark is loaded after the write index and can be newer. If 100 was read, and then frames
    // up to 150 were written and stopped, the read index is now 150 and the difference is -50,
    // which has to count as nothing available.
    const uint32_t available = static_cast<uint32_t>(std::max(Ahead(write, read), 0));
    const uint32_t rate = songRate.load(std::memory_order_relaxed);
    // At rate 0 the read index and fraction stay put, so the stream resumes at the same place.
    if (available == 0 || rate == 0)
        return;
    const uint32_t gainWord = songGain.load(std::memory_order_relaxed);
    // Brings 16-bit samples to the voices' scale and applies the gain in one multiplication.
    const float gainLeft = GainOf(gainWord) * (1.0f / 32768.0f);
    const float gainRight = GainOf(gainWord >> 16) * (1.0f / 32768.0f);
    if (rate == kUnitSongRate)
    {
        // When the stream runs short, the rest of the chunk simply gets no song added.
        const uint32_t n = std::min(available, frames);
        for (uint32_t i = 0; i < n; ++i)
        {
            const uint32_t slot = (read + i) % kSongFrames;
            left[i] += static_cast<float>(songRing[2 * slot]) * gainLeft;
            right[i] += static_cast<float>(songRing[2 * slot + 1]) * gainRight;
        }
        songFraction = 0;
        songRead.store(read + n, std::memory_order_release);
        return;
    }
    // Another rate: each output frame lies between two written ones.
    uint64_t position = songFraction;  // 16.16 frames from `read`
    for (uint32_t i = 0; i < frames; ++i)
    {
        const auto index = static_cast<uint32_t>(position >> 16);
        if (index >= available)
            break;
        const uint32_t slot = (read + index) % kSongFrames;
        // The neighbour is held to the last available frame, because the slot after it may contain
        // old data.
        const uint32_t next = (read + std::min(index + 1, available - 1)) % kSongFrames;
        const float fraction = static_cast<float>(position & 0xFFFFu) * (1.0f / 65536.0f);
        const auto blend = [&](uint32_t side) {
            const auto a = static_cast<float>(songRing[2 * slot + side]);
            return a + (static_cast<float>(songRing[2 * next + side]) - a) * fraction;
        };
        left[i] += blend(0) * gainLeft;
        right[i] += blend(1) * gainRight;
        position += rate;
    }
    const uint64_t whole = position >> 16;
    // At rate 0x18000 three output frames move the position to 4.5: four frames are taken and the
    // half is kept for the next call. If the position has run past what was available, everything
    // is taken and the fraction is dropped.
    const uint32_t taken = whole < available ? static_cast<uint32_t>(whole) : available;
    songFraction = whole < available ? static_cast<uint32_t>(position & 0xFFFFu) : 0;
    songRead.store(read + taken, std::memory_order_release);
}

void Mixer::Limit(const float* left, const float* right, int16_t* out, uint32_t frames)
{
    for (uint32_t i = 0; i < frames; ++i)
    {
        float l = left[i];
        float r = right[i];
        // One gain is derived from the louder side and used for both, which keeps the stereo
        // balance.
        const float peak = std::max(std::fabs(l), std::fabs(r));
        // Turned down at once, by exactly what keeps this frame under the ceiling.
        if (peak * limiterGain > kLimiterCeiling)
        {
            // A peak of 1.932 gives a gain of 0.5. Each new reduction starts the hold time afresh.
            limiterGain = kLimiterCeiling / peak;
            limiterHold = limiterHoldFrames;
        }
        else if (limiterHold > 0)
            --limiterHold;
        else if (limiterGain < 1.0f)
        {
            // Back up by even steps in decibels, never past what this frame allows.
            limiterGain = std::min(limiterGain * limiterRelease, 1.0f);
            // The raised gain could push this very frame over the ceiling, so it is checked again;
            // the hold is not restarted here.
            if (peak * limiterGain > kLimiterCeiling)
                limiterGain = kLimiterCeiling / peak;
        }
        // At unity the sum is written as it is: the quiet mix is untouched.
        if (limiterGain < 1.0f)
        {
            l *= limiterGain;
            r *= limiterGain;
        }
        // The ceiling of 0.966 comes to about 31654, so the rounded value fits 16 bits without
        // clipping.
        out[2 * i] = static_cast<int16_t>(std::lrintf(l * 32768.0f));
        out[2 * i + 1] = static_cast<int16_t>(std::lrintf(r * 32768.0f));
    }
}

void Mixer::Mix(int16_t* out, uint32_t frames)
{
    uint32_t done = 0;
    while (done < frames)
    {
        // The buffers hold one chunk, so a request for 2500 frames is mixed as 1024, 1024 and 452.
        const uint32_t n = std::min(kChunkFrames, frames - done);
        // Counted before the voices are mixed: a voice that ends in this chunk
        // reports its end from inside the mix, and whoever sees that end must
        // also see the chunk's frames counted.
        framesRendered.fetch_add(n, std::memory_order_acq_rel);
        float* left = mixLeft.data();
        float* right = mixRight.data();
        // Voices and song add to what is there, so each chunk must start from silence.
        std::fill_n(left, n, 0.0f);
        std::fill_n(right, n, 0.0f);
        for (Voice& voice : voices)
            MixVoice(voice, left, right, n);
        MixSong(left, right, n);
        Limit(left, right, out + 2u * done, n);
        done += n;
    }
}

Mixer& SystemMixer()
{
    // Constructed at the first call, which the language makes thread-safe; its destructor closes
    // the output at normal program exit.
    static Mixer mixer;
    return mixer;
}

} // namespace platform
