// The sound effect player: every short sound of the game goes through it.
//
// It owns 64 voices of the mixer (its channels), groups the scenario's sound
// effect records into the scenario's sound categories, picks one member of a
// category per request by the category's order rule, refuses a category
// started less than 0.25 s before, takes a free channel or steals a busy one
// by priority and remaining time, and pans positional sounds around the
// listener point that the player's aircraft moves every world step.
//
// Threads: everything runs on the main thread except the end-of-sound
// notice, which the mixer's output stores into the channel's atomic token;
// the main thread compares it with the token of the sound it started when it
// looks for a channel. A record whose sound header is not ready is never a
// category member and never reaches a channel.
//
// One instance, the global `soundEffects`, reached through `SoundEffects::soundEffects`.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "PlatformAudioVersion.h"
#include "ProgramRandom.h"

class MAudioResource;
class SoundCategoryManager;
class SoundEffectManager;
class VideoTimer;
struct SoundHeader;

namespace platform {
class Mixer;
}

// The settings' volume factors (each volume setting / 10), read live at every
// play. The settings own them and sit above the audio layer: start-up hands
// them in.
struct SoundVolumeFactors
{
    const double* soundEffects = nullptr;
    const double* voice = nullptr;
    const double* drone = nullptr;

    bool Complete() const { return soundEffects != nullptr && voice != nullptr && drone != nullptr; }
};

enum SoundEffectsPriority : int32_t
{
    soundEffectsPriorityOrdinary = 0,  // any request may take its channel
    soundEffectsPriorityHigh = 1,      // only another high request, and only when no ordinary channel can be had
};

struct SoundEffectsChannel
{
    uint32_t voice = 0;  // the mixer voice this channel plays on
    int32_t free = 1;
    double endTime = 0.0;
    SoundEffectsPriority priority = soundEffectsPriorityOrdinary;
    int16_t leftVolume = 0;
    int16_t rightVolume = 0;
    // The token of the sound started last; the player's `finishedTokens`
    // holds the one its voice's output reached the end of last.
    uint32_t startedToken = 0;

    bool operator==(const SoundEffectsChannel&) const = default;
};

struct SoundEffectsCategoryMember
{
    uint32_t index = 0;  // sound effect record index
    double volume = 1.0;
    double duration = 0.0;
    uint32_t playCount = 0;
};

struct SoundEffectsCategory
{
    int32_t usable = 0;
    uint32_t memberCount = 0;
    double level = 1.0;
    uint32_t categoryID = 99999999;
    uint32_t orderMode = 1;
    uint32_t volumeClass = 1;
    std::vector<SoundEffectsCategoryMember> members;
};

struct SoundEffectsHistoryEntry
{
    uint32_t category = 99999999;
    double startTime = 0.0;

    bool operator==(const SoundEffectsHistoryEntry&) const = default;
};

// What the player's order rule remembers of a category's picks.
struct SoundEffectsPicks
{
    int32_t pickedBefore = 0;
    int32_t lastPick = -1;
    int32_t pickBeforeLast = -1;

    bool operator==(const SoundEffectsPicks&) const = default;
};

// What the player remembers of the sounds it played for one game: the use of
// its channels (the sound each started, until when, at what priority and
// gains), the repeat guard's history, each category's last picks and the
// listener point the positional sounds are panned around. Whether a sound
// plays, where, and which member of its category, follows from it. The
// player keeps one of its own for the sounds outside a world (the menus'); a
// world keeps one with its game and hands it with every sound it plays
// (SoundEffectsFor), so that two worlds, or two games one after the other,
// pick their sounds from what they played themselves.
struct SoundEffectsMemory
{
    static constexpr uint32_t kChannels = 64;
    static constexpr uint32_t kCategories = 200;
    static constexpr uint32_t kHistory = 20;

    // Channel i plays on the mixer's effect voice i.
    SoundEffectsMemory()
    {
        for (uint32_t i = 0; i < kChannels; i++)
            channels[i].voice = i;
    }

    SoundEffectsChannel channels[kChannels];
    SoundEffectsHistoryEntry history[kHistory];
    SoundEffectsPicks picks[kCategories];
    double listenerX = 0.0;
    double listenerY = 0.0;

    bool operator==(const SoundEffectsMemory&) const = default;
};

class SoundEffects;

// Whom the player plays a sound for: what the sound is remembered by (the
// channels' use, the repeat guard, the picks, the listener), the clock it is
// timed by and the generator its picks draw from. A world holds one over its
// own parts and hands it to whatever plays its sounds; the player holds one
// over its own memory, the program's clock and the program's generator for
// the sounds outside a world (`SoundEffects::program`). Nothing is ever lent:
// each call names whom it plays for.
//
// Its operations are the player's, played for it: each goes to the program's
// player (`SoundEffects::soundEffects`) and fails (false, or none) without one.
struct SoundEffectsFor
{
    SoundEffectsMemory* memory = nullptr;
    const VideoTimer* clock = nullptr;
    RandomGenerator* random = nullptr;

    bool PlaySound(uint32_t category, SoundEffectsPriority priority, double* duration, double delay,
                   int16_t* channel, bool skipRepeatGuard) const;
    bool PlayLocalizedSound(uint32_t category, double x, double y, SoundEffectsPriority priority, double* duration,
                            double delay, int16_t* channel, bool skipRepeatGuard) const;
    bool PlayDirectedSound(uint32_t category, double x, double y, SoundEffectsPriority priority, double* duration,
                           double delay, int16_t* channel) const;
    bool PlaySoundEffectResource(uint32_t index, SoundEffectsPriority priority, double* duration, double delay,
                                 bool voice, int16_t* channel) const;
    bool PlayAudioResource(const MAudioResource* audio, SoundEffectsPriority priority, double volume,
                           double* duration, double delay, int16_t* channel) const;
    const SoundHeader* PickRandomSound(uint32_t category, uint32_t* soundIndex, double* duration,
                                       double* volume) const;
    bool GetSoundEffectDuration(uint32_t index, double* duration) const;
    void Silence() const;
    void SilenceChannel(int16_t channel) const;
    void FadeChannel(int16_t channel, double factor) const;
};

class SoundEffects
{
public:
    static constexpr uint32_t kChannels = SoundEffectsMemory::kChannels;
    static constexpr uint32_t kCategories = SoundEffectsMemory::kCategories;
    static constexpr uint32_t kHistory = SoundEffectsMemory::kHistory;
    static constexpr uint32_t kNoCategory = 99999999;
    static constexpr double kRepeatGuard = 0.25;
    // A start delay is queued in half-milliseconds in a 16-bit field: longer
    // delays are held at its largest value (about 32.77 s).
    static constexpr uint32_t kLongestDelay = 0xFFFF;

    static SoundEffects* soundEffects;

    SoundEffects();
    ~SoundEffects();
    SoundEffects(const SoundEffects&) = delete;
    SoundEffects& operator=(const SoundEffects&) = delete;

    // Binds the volume factors and the record managers and takes the mixer's
    // effect voices; `output` is the mixer to play on (the process's own when
    // null), opened when it is not yet.
    bool Initialize(const SoundVolumeFactors& factors, platform::Mixer* output = nullptr);

    bool PlaySound(const SoundEffectsFor& as, uint32_t category, SoundEffectsPriority priority, double* duration,
                   double delay, int16_t* channel, bool skipRepeatGuard);
    bool PlayLocalizedSound(const SoundEffectsFor& as, uint32_t category, double x, double y,
                            SoundEffectsPriority priority, double* duration, double delay, int16_t* channel,
                            bool skipRepeatGuard);
    bool PlayDirectedSound(const SoundEffectsFor& as, uint32_t category, double x, double y,
                           SoundEffectsPriority priority, double* duration, double delay, int16_t* channel);
    bool PlaySimpleLocalizedSound(const SoundEffectsFor& as, uint32_t category, double dx, double dy,
                                  SoundEffectsPriority priority, double* duration, double delay, int16_t* channel);
    bool PlayComplexLocalizedSound(const SoundEffectsFor& as, uint32_t category, double dx, double dy,
                                   SoundEffectsPriority priority, double* duration, double delay,
                                   int16_t* channel);
    bool PlaySoundEffectResource(const SoundEffectsFor& as, uint32_t index, SoundEffectsPriority priority,
                                 double* duration, double delay, bool voice, int16_t* channel);
    bool PlayAudioResource(const SoundEffectsFor& as, const MAudioResource* audio, SoundEffectsPriority priority,
                           double volume, double* duration, double delay, int16_t* channel);

    const SoundHeader* PickRandomSound(const SoundEffectsFor& as, uint32_t category, uint32_t* soundIndex,
                                       double* duration, double* volume);
    int32_t GetNextChannel(const SoundEffectsFor& as, SoundEffectsPriority priority);
    bool SoundCategoryCanBePlayed(const SoundEffectsFor& as, uint32_t category, double time);
    bool CategorizeSoundEffects(uint32_t firstID, uint32_t lastID);
    bool CategorizationRequired() const;
    uint32_t NumberSoundsInCategory(uint32_t category);
    bool GetSoundEffectDuration(uint32_t index, double* duration);
    const SoundHeader* GetSoundEffectProperties(uint32_t index, double* duration, double* volume);

    // Stops every channel of `as`'s memory.
    void Silence(const SoundEffectsFor& as);
    void SilenceChannel(const SoundEffectsFor& as, int16_t channel);
    void FadeChannel(const SoundEffectsFor& as, int16_t channel, double factor);
    void ShutDown();
    int16_t GetChannelLimit() const { return static_cast<int16_t>(channelLimit); }
    void SetChannelLimit(int16_t limit);
    // The sound output is there and of major version 3 or later.
    void CheckNewSoundManagerAvailability();
    // Whether `version` is `major`.`minor`.`revision` or later: a higher
    // major number, or the same one with a higher minor number, or the same
    // minor number with a bug-fix number of at least `revision`.
    static bool CheckVersionNumber(const platform::NumVersion& version, uint8_t major, uint8_t minor,
                                   uint8_t revision);

    // Picks up the end-of-sound notices of the output for `as`'s channels.
    void PollChannels(const SoundEffectsFor& as);

    int32_t initialized = 0;
    int32_t valid = 0;
    int32_t enabled = 0;
    SoundVolumeFactors volumes;
    VideoTimer* videoTimer = nullptr;
    SoundCategoryManager* soundCategoryManager = nullptr;
    SoundEffectManager* soundEffectManager = nullptr;
    platform::Mixer* mixer = nullptr;
    uint32_t channelLimit = kChannels;
    uint32_t syncIdentifier = 1;
    uint32_t localizationMode = 0;
    // The token each effect voice's output reached the end of last (its
    // callback command stores it), compared with the started token of the
    // channel that plays on the voice.
    std::atomic<uint32_t> finishedTokens[kChannels] = {};
    bool newSoundManagerAvailable = false;
    // What the last categorisation was made for; all 0 makes the next one run in full.
    int32_t categorizationDone = 0;
    uint32_t categorizedCategories = 0;
    uint32_t categorizedSoundEffects = 0;
    SoundEffectsCategory categories[kCategories];
    // What the sounds outside a world are remembered by.
    SoundEffectsMemory own;
    // The sounds outside a world (the menus', the shell's): its own memory,
    // the program's clock (from Initialize) and the program's generator.
    SoundEffectsFor program{&own, nullptr, &programRandom};
    // Whom a sound is for: `lent` when there is a player and one is lent,
    // the sounds outside a world when none is; none without a player.
    static const SoundEffectsFor* For(const SoundEffectsFor* lent)
    {
        if (soundEffects == nullptr)
            return nullptr;
        return lent != nullptr ? lent : &soundEffects->program;
    }

private:
    // Every check the play operations share: enabled, valid, an output.
    bool Playable() const;
    static double Now(const SoundEffectsFor& as);
    double ClassFactor(uint32_t volumeClass) const;
    // Queues one sound on a channel: stop, gains, optional wait, play, end notice.
    bool StartOnChannel(const SoundEffectsFor& as, int32_t channel, const SoundHeader* header,
                        SoundEffectsPriority priority, double duration, int32_t left, int32_t right, double delay);
    uint32_t NextToken();

    uint32_t tokenSerial = 0;
};

extern SoundEffects soundEffects;
