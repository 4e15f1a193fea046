// The music track player: strings the chunks of one music track together on
// the mixer's 8 music voices so that each chunk starts at the cue time of the
// one before, always one chunk queued ahead, and switches between the chunk
// kinds (intro, normal, boss, escort) with a crossfade.
//
// Times are seconds of the system's monotonic up-time
// (VideoTimer::GetCurrentTime, replaceable through the platform clock).
//
// Threads: the mixer's output reports that a slot's delayed start was reached
// or that its chunk ended by storing the slot's serial into one of the slot's
// two atomics; Update drains them on the main thread, which alone changes the
// slots' state, done flag and start time.
//
// One instance, the global `musicTrackPlayer`, reached through
// `MusicTrackPlayer::musicTrackPlayer`.
#pragma once

#include <atomic>
#include <cstdint>

#include "MusicTrackManager.h"
#include "ProgramRandom.h"

class SoundEffectManager;
class SoundEffects;
class VideoTimer;
struct SoundHeader;

namespace platform {
class Mixer;
}

enum MusicTrackSlotState : uint32_t
{
    musicSlotFree = 0,
    musicSlotQueued = 1,
    musicSlotPlaying = 2,
    musicSlotFadingIn = 3,
    musicSlotWaiting = 4,
    musicSlotFadingOut = 5,
};

struct MusicTrackSlot
{
    uint32_t state = musicSlotFree;
    uint32_t voice = 0;  // the mixer voice of the slot
    int32_t done = 1;
    double startTime = 0.0;
    double fadeStart = 0.0;
    double fadeOutDuration = 0.0;
    double duration = 0.0;
    double volume = 0.0;
    double fadeFactor = 1.0;
    // The chunk set up last, and what the output reported of it.
    uint32_t serial = 0;
    uint32_t startSeen = 0;
    std::atomic<uint32_t> startReached{0};
    std::atomic<uint32_t> finished{0};
};

class MusicTrackPlayer
{
public:
    static constexpr uint32_t kSlots = 8;
    static constexpr uint32_t kNoTrack = 99999999;
    static constexpr double kTrackFadeTime = 1.0;
    // Delays are queued as waits of at most 8 s; none at all from 600 s on.
    static constexpr double kLongestWaitPiece = 8.0;
    static constexpr double kLongestDelay = 600.0;
    // A voice holds 32 commands: past this many pieces the rest is one wait.
    static constexpr uint32_t kMostWaitPieces = 16;

    static MusicTrackPlayer* musicTrackPlayer;

    MusicTrackPlayer();
    ~MusicTrackPlayer();
    MusicTrackPlayer(const MusicTrackPlayer&) = delete;
    MusicTrackPlayer& operator=(const MusicTrackPlayer&) = delete;

    // `musicFactor`: the settings' music volume factor (setting / 10), read
    // when a track is given; `output`: the mixer (the process's own when null).
    bool Initialize(const double* musicFactor = nullptr, platform::Mixer* output = nullptr);
    bool StartMusicTrackPlayer(uint32_t trackIndex);
    // The chunks are picked with `random`: a world's as its level starts and
    // its script changes the chunk kind, the program's (no argument) as the
    // loop keeps the track going.
    void StartPlayingTrack(RandomGenerator& random);
    void StartPlayingTrack() { StartPlayingTrack(programRandom); }
    void Update(RandomGenerator& random);
    void Update() { Update(programRandom); }
    void SetChunkType(RandomGenerator& random, uint32_t type);
    void SetChunkType(uint32_t type) { SetChunkType(programRandom, type); }
    void FadeOutTrack();
    void StopPlayingTrack();
    void SetUpSound(uint32_t slot, uint32_t type, double now, const SoundHeader* header, double duration, double cue,
                    double delay, double volume, bool fadeIn);

    // The half-millisecond waits a delay is queued as; returns their number.
    static uint32_t SplitDelay(double delay, uint32_t (&waits)[kMostWaitPieces]);

    bool Active() const { return playState != 0; }

    VideoTimer* videoTimer = nullptr;
    MusicTrackManager* musicTrackManager = nullptr;
    SoundEffectManager* soundEffectManager = nullptr;
    SoundEffects* soundEffects = nullptr;
    const double* musicVolume = nullptr;
    platform::Mixer* mixer = nullptr;
    int32_t initialized = 0;
    // Set when a track was given; taking sound out of service clears it.
    int32_t trackStarted = 0;
    MusicTrack track;
    MusicTrackSlot slots[kSlots];
    double nextScheduleTime = 0.0;
    double expectedEnd = 0.0;
    const MusicTrackPropertiesResource* record = nullptr;
    // 0 off, 1 playing, 2 fading out.
    int32_t playState = 0;
    uint32_t currentType = MusicTrack::chunkIntro;
    double crossfadeTime = 0.1;
    double startDelay = 0.0;
    double musicFactor = 1.0;
    double trackFadeStart = 0.0;

private:
    bool Ready() const { return initialized != 0 && trackStarted != 0; }
    void ResetSlot(MusicTrackSlot& slot);
    void SendVolume(MusicTrackSlot& slot, double level);
    // Takes the output's notices of delayed starts and ended chunks.
    void DrainNotices(double now);
    uint32_t serialCounter = 0;
};

extern MusicTrackPlayer musicTrackPlayer;
