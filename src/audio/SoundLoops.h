// The drones: the looping engine sound of the player's current aircraft on a
// voice of its own, and the loops of the nearest sound sources of the world
// on 16 further voices. Every world step it follows the listener (the
// player's aircraft), fades drones in and out, keeps each loop going by
// queueing another copy whenever one ends, pans each voice from its source's
// position and hands voices from far sources to near ones.
//
// The world's families sit above the audio layer: they are reached through
// `DroneSources`, a table of operations the game hands to Initialize (or
// puts in the drones' memory it hands with each call).
//
// Threads: the mixer's output stores the token of a copy that ended into the
// channel's atomic; Update compares it with the tokens it queued and queues
// as many copies again. Everything else runs on the main thread.
//
// Times are seconds of the game clock (the video timer's clock).
//
// What a game's drones are (the sources, the channels' sources, fades and
// gains, the sort and the listener) is a `DroneMemory`. Each call names
// whose drones it plays (`DronesFor`: the memory, the clock, whom the sounds
// are picked for): a world hands its own, and the player keeps one of its
// own for the program (`program`), so two worlds, or two games one after
// the other, start and hand over their drones from what they played
// themselves. The mixer's voices and the end notices of the copies queued on
// them are the program's.
//
// One instance, the global `soundLoops`, reached through `SoundLoops::soundLoops`.
#pragma once

#include <atomic>
#include <cstdint>

#include "PlatformAudioVersion.h"

class SoundEffects;
struct SoundEffectsFor;
class VideoTimer;
struct SoundHeader;

namespace platform {
class Mixer;
}

// Source families, as stored in the channel records.
enum SoundLoopsSourceType : uint32_t
{
    soundSourceNone = 0,
    soundSourcePlayer = 1,
    soundSourceEnemyAircraft = 2,
    soundSourceEnemyHelicopter = 3,
    soundSourceGoody = 4,
    soundSourceTeleporter = 5,
    soundSourceGroundUnit = 6,
    soundSourceCarrier = 7,
    soundSourceRogue = 8,
    soundSourceBoss = 9,
    soundSourceGroundBoss = 10,
    soundSourceSnakeBoss = 11,
    soundSourceAirBarrier = 12,
    soundSourceAmbient = 13,
};

// What a family tells of one object of its pool (of one emitter of the
// ambient sound layer).
struct DroneSourceObject
{
    bool alive = false;  // an emitter: active
    uint32_t mode = 0;   // the family's own life-state number
    bool hasDrone = false;
    uint32_t droneCategory = 99999999;  // sound category index; 99999999 none
    double x = 0.0;
    double y = 0.0;
    // Ambient emitters only.
    uint32_t soundIndex = 99999999;  // sound effect record index
    double rangePercent = 100.0;
    double volumePercent = 100.0;

    bool operator==(const DroneSourceObject&) const = default;
};

// The player's current aircraft.
struct DroneListener
{
    bool present = false;
    double x = 0.0;
    double y = 0.0;
    double heading = 0.0;      // radians
    double speedFactor = 0.0;
    double bankAngle = 0.0;    // degrees
    double maneuverBankAngle = 0.0;
    uint32_t maneuver = 0;
    bool hasDrone = false;
    uint32_t droneCategory = 99999999;

    bool operator==(const DroneListener&) const = default;
};

struct DroneSources
{
    void* context = nullptr;
    // How many objects (slots) the family of `type` holds.
    uint32_t (*count)(void* context, uint32_t type) = nullptr;
    // The object in slot `index` of the family; false when there is none.
    bool (*object)(void* context, uint32_t type, uint32_t index, DroneSourceObject* out) = nullptr;
    // The player's current aircraft; false when there is none.
    bool (*listener)(void* context, DroneListener* out) = nullptr;

    bool Complete() const { return count != nullptr && object != nullptr && listener != nullptr; }
    bool operator==(const DroneSources&) const = default;
};

enum SoundLoopsChannelState : uint32_t
{
    soundLoopsIdle = 0,
    soundLoopsPlaying = 1,
    soundLoopsFadingOut = 2,
    soundLoopsFadingIn = 3,
};

// A drone channel of a game: the source it plays, its fade and its gains.
// Channel c plays on the mixer's drone voice c, the player's channel on the
// voice after the sixteen (SoundLoops::Voice).
struct SoundLoopsChannel
{
    uint32_t sourceType = soundSourceNone;
    uint32_t sourceIndex = 0;
    uint32_t state = soundLoopsIdle;
    double fadeStart = 0.0;
    double fadeFactor = 0.0;
    uint32_t volumeWord = 0;
    const SoundHeader* soundHeader = nullptr;
    double baseVolume = 0.0;
    double rangeFactor = 1.0;
    double level = 1.0;
    double sourceX = 0.0;
    double sourceY = 0.0;

    bool operator==(const SoundLoopsChannel&) const = default;
};

struct SoundLoopsSource
{
    uint32_t type = soundSourceNone;
    uint32_t index = 0;
    uint32_t status = 3;  // 0 near, 1 middle, 2 far, 3 out of range
    uint32_t channel = 99999999;
    double distanceSquared = 1e12;

    bool operator==(const SoundLoopsSource&) const = default;
};

// What the drone player remembers of one game's drones: the world's sources,
// the sixteen channels and the player's own, the sources as last sorted (by
// their places in `sourceEntries`), when they were sorted, the listener as
// last heard, and whether the drones were started or faded. Whether a drone
// starts, on which channel, and so whether its sound is picked, follows from
// it. A world keeps one with its game (a new game starts from none).
struct DroneMemory
{
    static constexpr uint32_t kChannels = 16;
    static constexpr uint32_t kSources = 100;

    DroneSources sources;
    SoundLoopsChannel playerChannel;
    SoundLoopsChannel channels[kChannels];
    SoundLoopsSource sourceEntries[kSources];
    uint32_t sorted[kSources] = {};
    uint32_t sourceCount = 0;
    double lastSortTime = 0.0;
    DroneListener listener;
    double listenerX = 0.0;
    double listenerY = 0.0;
    double listenerHeading = 0.0;
    int32_t started = 0;
    int32_t dronesFaded = 0;

    bool operator==(const DroneMemory&) const = default;
};

// Whose drones the player plays: what they are remembered by, the clock
// their fades are timed by and whom their sounds are picked for (none: the
// sound effects' own for the program). A world holds one over its own parts
// and hands it with every call; the player holds one over its own memory and
// the program's clock (`SoundLoops::program`). Nothing is ever lent.
//
// Its operations are the player's, played for it: each goes to the program's
// player (`SoundLoops::soundLoops`) and does nothing without one.
struct DronesFor
{
    DroneMemory* memory = nullptr;
    const SoundEffectsFor* picks = nullptr;
    const VideoTimer* clock = nullptr;

    void StartDroneSounds() const;
    void Update() const;
    void FadeDroneSounds() const;
    void FadeOutPlayerChannel() const;
    void Silence() const;
    void SilencePlayerChannel() const;
};

// One of the mixer's drone voices: the copies queued on it (each ends with
// its own token) and the token of the copy that ended last, which the
// output stores. The program's, whichever game's drone plays on it.
struct DroneVoice
{
    uint32_t tokenQueued = 0;
    uint32_t tokenSeen = 0;
    std::atomic<uint32_t> finished{0};
};

class SoundLoops
{
public:
    static constexpr uint32_t kChannels = DroneMemory::kChannels;
    static constexpr uint32_t kSources = DroneMemory::kSources;
    static constexpr uint32_t kNoChannel = 99999999;
    static constexpr uint32_t kNoCategory = 99999999;
    static constexpr double kFadeInTime = 0.9;
    static constexpr double kFadeOutTime = 0.6;
    static constexpr double kResortInterval = 0.5;
    static constexpr double kAxisCut = 2000.0;

    static SoundLoops* soundLoops;

    SoundLoops();
    ~SoundLoops();
    SoundLoops(const SoundLoops&) = delete;
    SoundLoops& operator=(const SoundLoops&) = delete;

    // `sources` are the program's drones' (`own`); `output` is the mixer
    // (the process's own when null). True at once when already initialized.
    bool Initialize(const DroneSources& sources = {}, platform::Mixer* output = nullptr);
    void StartDroneSounds(const DronesFor& as);
    void Update(const DronesFor& as);
    void FadeDroneSounds(const DronesFor& as);
    void FadeOutPlayerChannel(const DronesFor& as);
    void Silence(const DronesFor& as);
    void SilencePlayerChannel(const DronesFor& as);
    void Draw() {}
    void StartNewLevel(const DronesFor& as);
    void SilenceChannel(const DronesFor& as, uint32_t channel);
    void FadeOutChannel(const DronesFor& as, uint32_t channel);
    uint32_t GetNextChannel(const DronesFor& as) const;
    uint32_t GetChannelLimit() const { return channelLimit; }
    void SetChannelLimit(uint32_t limit);
    void SuspendAllChannels();
    void ResumeAllChannels(const DronesFor& as);
    void ShutDown();
    // The sound output is of major version 3 or later.
    void CheckNewSoundManagerAvailability();
    // As the effect player's: whether `version` is `major`.`minor`.`revision` or later.
    static bool CheckVersionNumber(const platform::NumVersion& version, uint8_t major, uint8_t minor,
                                   uint8_t revision);

    void SortSoundSources(const DronesFor& as);
    void StartLocalizedDrone(const DronesFor& as, uint32_t channel, SoundLoopsSource* source);
    // The start sequence of drone channel `channel`, its sound already chosen:
    // the source's place (an emitter's range and level too), silence, then
    // two copies with their end notices; the channel fades in.
    void StartSimpleLocalizedDrone(const DronesFor& as, uint32_t channel, const DroneSourceObject& object);
    // The player's drone: its sound picked from the aircraft's drone category,
    // then the start sequence on the player's channel.
    void StartLocalizedPlayerDrone(const DronesFor& as);
    // The start sequence on the player's channel, its sound already chosen.
    void StartSimpleLocalizedPlayerDrone(const DronesFor& as);
    // One more copy queued on a busy channel for every copy that ended.
    void ContinueLocalizedDrone(const DronesFor& as, uint32_t channel);
    void ContinueLocalizedPlayerDrone(const DronesFor& as);
    // Starts, on drone channel `channel`, the first source in sorted order
    // that has no channel and is in range.
    void AssignNextSoundSource(const DronesFor& as, uint32_t channel);
    // One hand-over: the channel of the first far source holding one goes to
    // the first near source without one. True when a drone started on it (so
    // another hand-over may follow).
    bool ReassignSoundChannels(const DronesFor& as);
    uint32_t GetSimpleLocalizationVolume(const DronesFor& as, double x, double y, double volume, double range) const;
    uint32_t GetPlayerLocalizationVolume(const DronesFor& as, double volume) const;

    uint32_t NumberSources(const DronesFor& as) const { return as.memory->sourceCount; }
    const SoundLoopsSource* SortedSource(const DronesFor& as, uint32_t n) const
    {
        return n < as.memory->sourceCount ? &as.memory->sourceEntries[as.memory->sorted[n]] : nullptr;
    }
    // The mixer voice of channel `channel` (kChannels: the player's channel).
    static uint32_t Voice(uint32_t channel);

    int32_t initialized = 0;
    int32_t valid = 0;
    int32_t enabled = 0;
    uint32_t channelLimit = kChannels;
    VideoTimer* videoTimer = nullptr;
    SoundEffects* soundEffects = nullptr;
    platform::Mixer* mixer = nullptr;
    double nearDistance = 250000.0;
    double middleDistance = 1000000.0;
    double farDistance = 4000000.0;
    double cutDistance = kAxisCut;
    int32_t newSoundManagerAvailable = 0;
    // The voices of the sixteen channels, then the player's channel's.
    DroneVoice voices[kChannels + 1];
    // The program's drones, which its start-up, its shut-down and the quit's
    // silence play for, timed by the program's clock from Initialize.
    DroneMemory own;
    DronesFor program{&own, nullptr, nullptr};

private:
    bool Usable() const { return initialized != 0 && valid != 0 && enabled != 0; }
    double Now(const DronesFor& as) const;
    const SoundEffectsFor* Picks(const DronesFor& as) const;
    void RefreshListener(const DronesFor& as);
    // The object of a source; false when it is gone (no pool, empty pool, no object).
    bool LookUp(const DronesFor& as, uint32_t type, uint32_t index, DroneSourceObject* out) const;
    // The channel start sequence: silence, then two copies with their end notices.
    void StartSequence(const DronesFor& as, SoundLoopsChannel& channel);
    void QueueCopy(const DronesFor& as, SoundLoopsChannel& channel);
    void StopChannel(const DronesFor& as, SoundLoopsChannel& channel);
    // Fades, volume and re-queueing of one busy channel (kChannels: the player's).
    void StepChannel(const DronesFor& as, uint32_t channel, double now);
    void QueueEndedCopies(const DronesFor& as, SoundLoopsChannel& channel);
    SoundLoopsSource* FindSource(const DronesFor& as, uint32_t type, uint32_t index);
    SoundLoopsSource* Sorted(const DronesFor& as, uint32_t n) { return &as.memory->sourceEntries[as.memory->sorted[n]]; }
    // The voice of a channel of the memory in play.
    DroneVoice& VoiceOf(const DronesFor& as, const SoundLoopsChannel& channel);
    uint32_t VoiceNumberOf(const DronesFor& as, const SoundLoopsChannel& channel) const;
};

extern SoundLoops soundLoops;
