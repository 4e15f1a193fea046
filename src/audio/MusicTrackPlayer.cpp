/*
 * Keeps a track going by setting chunks up on mixer voices ahead of time and bringing the slots up
 * to date on each Update. Initialize binds the managers and the mixer, StartMusicTrackPlayer takes
 * a track, and StartPlayingTrack then sets up the first two chunks; the calls must come in that
 * order, since each checks state left by the one before. From then on Update drains the mixer's
 * notices, sets up another chunk once nextScheduleTime is reached and moves the fades along.
 * Chunks enter a slot through SetUpSound, which leaves behind nextScheduleTime and expectedEnd,
 * the times the next chunk is placed by.
 */
#include "MusicTrackPlayer.h"

#include <algorithm>
#include <cmath>

#include "Logger.h"
#include "PlatformMixer.h"
#include "SoundEffectManager.h"
#include "SoundEffects.h"
#include "SoundHeader.h"
#include "VideoTimer.h"

MusicTrackPlayer* MusicTrackPlayer::musicTrackPlayer = nullptr;
MusicTrackPlayer musicTrackPlayer;

namespace {

// Scales a level by 256 for one channel: 0.5 gives 128 and 1.0 gives 256. Negative levels give 0,
// and the cap at 65535 keeps the result within the 16 bits callers pack it into.
uint32_t Side(double level)
{
    const double value = std::trunc(level * 256.0);
    return value <= 0.0 ? 0u : (value >= 65535.0 ? 65535u : static_cast<uint32_t>(value));
}

} // namespace

MusicTrackPlayer::MusicTrackPlayer()
{
    musicTrackPlayer = this;
}

// The mixer is not touched here: the process's own may be gone already at
// exit. The voices play the sound effect manager's samples, not this object's;
// only the end notices point here, and an owner of a player of its own stops
// its voices (or closes its mixer) before it goes.
MusicTrackPlayer::~MusicTrackPlayer()
{
    // A player made later may have taken the pointer over, so only its current holder clears it.
    if (musicTrackPlayer == this)
        musicTrackPlayer = nullptr;
}

bool MusicTrackPlayer::Initialize(const double* musicFactorSource, platform::Mixer* output)
{
    TRACE_FUNCTION();
    videoTimer = VideoTimer::videoTimer;
    musicTrackManager = MusicTrackManager::musicTrackManager;
    soundEffectManager = SoundEffectManager::soundEffectManager;
    soundEffects = SoundEffects::soundEffects;
    if (videoTimer == nullptr || musicTrackManager == nullptr || soundEffectManager == nullptr ||
        soundEffects == nullptr)
    {
        TRACE_FAILURE();
        return false;
    }
    // Only the pointer is kept, so the value must still exist when StartMusicTrackPlayer reads it;
    // null counts as a factor of 1.0.
    musicVolume = musicFactorSource;
    // The voices exist for the whole run; the effect player opens the output.
    mixer = output != nullptr ? output : &platform::SystemMixer();
    for (uint32_t i = 0; i < kSlots; ++i)
    {
        slots[i].voice = platform::Mixer::kFirstMusicVoice + i;
        ResetSlot(slots[i]);
    }
    if (!track.Initialize())
    {
        LOG_MESSAGE("Could not initialize the music track.");
        TRACE_FAILURE();
        return false;
    }
    playState = 0;
    nextScheduleTime = 0.0;
    expectedEnd = 0.0;
    initialized = 1;
    return true;
}

// Leaves the slot's voice number and its two atomics alone, and does not stop the voice;
// StartPlayingTrack and StopPlayingTrack do that just before calling it.
void MusicTrackPlayer::ResetSlot(MusicTrackSlot& slot)
{
    slot.state = musicSlotFree;
    slot.done = 1;
    slot.startTime = 0.0;
    slot.fadeStart = 0.0;
    slot.fadeOutDuration = 0.0;
    slot.duration = 0.0;
    slot.volume = 0.0;
    slot.fadeFactor = 1.0;
    // Notices still on their way for the old chunk no longer match.
    slot.serial = 0;
    slot.startSeen = 0;
}

// Takes the track without making a sound. Setting playState to 1 is what lets StartPlayingTrack
// run; with an unknown index or a track that fails to start, it stays 0.
bool MusicTrackPlayer::StartMusicTrackPlayer(uint32_t trackIndex)
{
    TRACE_FUNCTION();
    if (initialized == 0)
        return false;
    playState = 0;
    const MusicTrackPropertiesResource* given =
        trackIndex == kNoTrack ? nullptr : musicTrackManager->GetMusicTrack(trackIndex);
    if (given == nullptr || !track.StartMusicTrack(given))
        return false;
    record = given;
    playState = 1;
    // Update divides by the crossfade time, so it must stay above zero.
    crossfadeTime = std::max(static_cast<double>(given->crossfadeTime), 0.1);
    startDelay = std::max(static_cast<double>(given->startDelay), 0.0);
    // std::max returns its first argument when that is NaN, so a NaN from the record passes the
    // limits above and has to be caught separately.
    if (std::isnan(crossfadeTime))
        crossfadeTime = 0.1;
    if (std::isnan(startDelay))
        startDelay = 0.0;
    trackStarted = 1;
    // Sampled once here: a later change of the setting is heard only after a track is given again.
    musicFactor = musicVolume != nullptr ? *musicVolume : 1.0;
    return true;
}

// Counts in half milliseconds, so a full 8 s piece is 16000. A delay of 20 s becomes 16000, 16000
// and 8000. At most 15 full pieces are written, leaving the last entry for the whole rest: 200 s
// gives 15 pieces and then one of 160000. Zero, negative and NaN delays give no pieces, and
// neither does a rest shorter than half a millisecond.
uint32_t MusicTrackPlayer::SplitDelay(double delay, uint32_t (&waits)[kMostWaitPieces])
{
    if (!(delay > 0.0) || delay >= kLongestDelay)
        return 0;
    uint32_t count = 0;
    double rest = delay;
    while (rest >= kLongestWaitPiece && count + 1 < kMostWaitPieces)
    {
        waits[count++] = static_cast<uint32_t>(kLongestWaitPiece * 2000.0);
        rest -= kLongestWaitPiece;
    }
    const auto last = static_cast<uint32_t>(rest * 2000.0);
    if (last > 0)
        waits[count++] = last;
    return count;
}

void MusicTrackPlayer::SetUpSound(uint32_t s, uint32_t, double now, const SoundHeader* header, double duration,
                                  double cue, double delay, double volume, bool fadeIn)
{
    if (!Ready() || s >= kSlots || mixer == nullptr)
        return;
    MusicTrackSlot& slot = slots[s];
    slot.volume = volume;
    mixer->Stop(slot.voice);
    // A chunk that fades in starts silent; Update raises the gain from there.
    const uint32_t side = fadeIn ? 0u : Side(volume * musicFactor);
    mixer->SetGain(slot.voice, (side << 16) | side);
    // Serial 0 means that no notice is expected, so the counter skips it when it wraps around.
    slot.serial = ++serialCounter == 0 ? ++serialCounter : serialCounter;
    slot.startSeen = 0;
    if (delay <= 0.0)
    {
        slot.state = fadeIn ? musicSlotFadingIn : musicSlotPlaying;
        slot.fadeFactor = fadeIn ? 0.0 : 1.0;
        if (fadeIn)
            slot.fadeStart = now;
    }
    else
    {
        slot.state = musicSlotQueued;
        uint32_t waits[kMostWaitPieces];
        const uint32_t count = SplitDelay(delay, waits);
        for (uint32_t i = 0; i < count; ++i)
            mixer->Wait(slot.voice, waits[i]);
        // Queued between the waits and the sound, so the notice comes when the delay has run out.
        // A chunk without a delay gets no such notice, as its state is already final.
        mixer->Callback(slot.voice, &slot.startReached, slot.serial);
        if (fadeIn)
        {
            slot.state = musicSlotWaiting;
            slot.fadeFactor = 0.0;
            slot.fadeStart = now + delay;
        }
        else
            slot.fadeFactor = 1.0;
    }
    if (header != nullptr)
        mixer->Play(slot.voice, header->sound);
    slot.done = 0;
    slot.startTime = now + std::max(delay, 0.0);
    slot.duration = duration;
    // The next chunk is set up once this one starts, and is placed to begin at this one's cue
    // time. Started at 100 s with a cue of 12 s, this chunk has Update choose a successor at 100 s
    // to begin at 112 s.
    nextScheduleTime = slot.startTime;
    expectedEnd = slot.startTime + cue;
    mixer->Callback(slot.voice, &slot.finished, slot.serial);
}

void MusicTrackPlayer::StartPlayingTrack(RandomGenerator& random)
{
    TRACE_FUNCTION();
    if (!Ready() || playState == 0)
        return;
    // Stays 0 until both chunks are set up, so a failed pick leaves the player off and Update
    // idle.
    playState = 0;
    for (MusicTrackSlot& slot : slots)
    {
        mixer->Stop(slot.voice);
        ResetSlot(slot);
    }
    nextScheduleTime = 0.0;
    expectedEnd = 0.0;
    currentType = MusicTrack::chunkIntro;
    const SoundHeader* introHeader = nullptr;
    double introDuration = 0.0, introCue = 0.0, introVolume = 0.0;
    if (!track.PickNextChunk(currentType, &introHeader, &introDuration, &introCue, &introVolume, random))
        return;
    currentType = MusicTrack::chunkNormal;
    const SoundHeader* nextHeader = nullptr;
    double nextDuration = 0.0, nextCue = 0.0, nextVolume = 0.0;
    // Both picks come before any sound is set up, so a failure here does not leave an intro
    // playing with nothing after it.
    if (!track.PickNextChunk(currentType, &nextHeader, &nextDuration, &nextCue, &nextVolume, random))
        return;
    const double now = VideoTimer::GetCurrentTime();
    SetUpSound(0, MusicTrack::chunkIntro, now, introHeader, introDuration, introCue, 0.0, introVolume, false);
    // The intro's cue is this chunk's delay: with a cue of 10 s the intro starts now and this one
    // 10 s later.
    SetUpSound(1, currentType, now, nextHeader, nextDuration, nextCue, introCue, nextVolume, false);
    playState = 1;
    nextScheduleTime = now + introCue;
}

void MusicTrackPlayer::DrainNotices(double now)
{
    for (MusicTrackSlot& slot : slots)
    {
        // The atomics start at 0 and would otherwise match an idle slot.
        if (slot.serial == 0)
            continue;
        // startSeen makes each start notice count once, and a serial from an earlier chunk in the
        // slot never matches. The start is handled before the end, so a chunk with both notices
        // pending finishes as free.
        if (slot.startSeen != slot.serial && slot.startReached.load(std::memory_order_acquire) == slot.serial)
        {
            slot.startSeen = slot.serial;
            if (slot.state == musicSlotQueued)
            {
                slot.state = musicSlotPlaying;
                // Replaces the planned start with the time it was noticed; SetChunkType works out
                // the remaining play time from it.
                slot.startTime = now;
            }
            else if (slot.state == musicSlotWaiting)
            {
                slot.state = musicSlotFadingIn;
                slot.startTime = now;
            }
        }
        if (slot.finished.load(std::memory_order_acquire) == slot.serial)
        {
            slot.done = 1;
            slot.state = musicSlotFree;
            slot.serial = 0;
        }
    }
}

void MusicTrackPlayer::SendVolume(MusicTrackSlot& slot, double level)
{
    // With level 0.5, chunk volume 0.8 and music factor 0.5 the product is 0.2, which gives 51 on
    // both sides.
    const uint32_t side = Side(level * slot.volume * musicFactor);
    mixer->SetGain(slot.voice, (side << 16) | side);
}

void MusicTrackPlayer::Update(RandomGenerator& random)
{
    if (!Ready() || playState == 0)
        return;
    const double now = VideoTimer::GetCurrentTime();
    double g = 1.0;
    if (playState == 2)
    {
        if (now > trackFadeStart + kTrackFadeTime)
        {
            StopPlayingTrack();
            playState = 0;
            return;
        }
        // The track-wide factor, multiplied into the slots' own fades below: 0.25 s into the 1 s
        // fade it is 0.75.
        g = std::clamp(1.0 - (now - trackFadeStart) / kTrackFadeTime, 0.0, 1.0);
    }
    DrainNotices(now);
    // If no slot is done or the pick fails, nextScheduleTime stays as it is and the next Update
    // tries again. When expectedEnd has already passed, the delay is 0 and the chunk starts at
    // once.
    if (now >= nextScheduleTime)
    {
        for (uint32_t s = 0; s < kSlots; ++s)
        {
            if (slots[s].done == 0)
                continue;
            const SoundHeader* header = nullptr;
            double duration = 0.0, cue = 0.0, volume = 0.0;
            if (track.PickNextChunk(currentType, &header, &duration, &cue, &volume, random))
                SetUpSound(s, currentType, now, header, duration, cue, std::max(expectedEnd - now, 0.0), volume,
                           false);
            break;
        }
    }
    for (MusicTrackSlot& slot : slots)
    {
        switch (slot.state)
        {
        case musicSlotFadingIn:
            if (now < slot.fadeStart + crossfadeTime)
            {
                slot.fadeFactor = std::clamp((now - slot.fadeStart) / crossfadeTime, 0.0, 1.0);
                SendVolume(slot, g * slot.fadeFactor);
            }
            else
            {
                // The last step of a fade-in lands on the full level, not one frame short of it.
                slot.fadeFactor = g;
                slot.state = musicSlotPlaying;
                SendVolume(slot, g);
            }
            break;
        case musicSlotWaiting:
            // The clock can start the fade as well as the mixer's notice, whichever Update sees
            // first.
            if (now > slot.fadeStart)
                slot.state = musicSlotFadingIn;
            break;
        case musicSlotFadingOut:
            if (now < slot.fadeStart + slot.fadeOutDuration)
            {
                slot.fadeFactor = std::clamp(1.0 - (now - slot.fadeStart) / slot.fadeOutDuration, 0.0, 1.0);
                SendVolume(slot, g * slot.fadeFactor);
            }
            else
            {
                slot.state = musicSlotFree;
                slot.done = 1;
                slot.fadeFactor = 0.0;
                // The voice is stopped early, so a notice for this chunk may still arrive and must
                // not match.
                slot.serial = 0;
                mixer->Stop(slot.voice);
            }
            break;
        case musicSlotPlaying:
            // Outside a track fade the gain last sent still holds, so nothing needs sending.
            if (playState == 2)
                SendVolume(slot, g);
            break;
        default:
            break;
        }
    }
}

void MusicTrackPlayer::SetChunkType(RandomGenerator& random, uint32_t type)
{
    if (!Ready() || type == currentType)
        return;
    // Set before the pick, so later chunks from Update are of the new kind even if this pick fails
    // and the current chunk plays on.
    currentType = type;
    const SoundHeader* header = nullptr;
    double duration = 0.0, cue = 0.0, volume = 0.0;
    if (!track.PickNextChunk(type, &header, &duration, &cue, &volume, random))
        return;
    const double now = VideoTimer::GetCurrentTime();
    // Brings the slots up to date first, so that a chunk whose start was already reported is faded
    // out as playing and not dropped as queued.
    DrainNotices(now);
    for (MusicTrackSlot& slot : slots)
        if (slot.state == musicSlotPlaying)
        {
            // Over what is left of the chunk, kept between 0.1 s and the crossfade time.
            const double remaining = slot.startTime + slot.duration - now;
            slot.state = musicSlotFadingOut;
            slot.fadeStart = now;
            // With a crossfade of 1 s, 5 s left gives a fade of 1 s, 0.4 s left gives 0.4 s, and
            // an overdue chunk gives 0.1 s. The inner max keeps the upper bound from falling below
            // the lower one, which std::clamp requires.
            slot.fadeOutDuration = std::clamp(remaining, 0.1, std::max(crossfadeTime, 0.1));
            break;
        }
    int32_t firstFree = -1;
    for (uint32_t s = 0; s < kSlots; ++s)
    {
        MusicTrackSlot& slot = slots[s];
        if (firstFree < 0 && slot.state == musicSlotFree)
            firstFree = static_cast<int32_t>(s);
        // Queued chunks are of the old kind and have not been heard yet, so they are dropped
        // without a fade.
        if (slot.state == musicSlotQueued)
        {
            mixer->Stop(slot.voice);
            slot.state = musicSlotFree;
            slot.done = 1;
            slot.serial = 0;
        }
    }
    if (firstFree < 0)
        return;
    SetUpSound(static_cast<uint32_t>(firstFree), type, now, header, duration, cue, startDelay, volume, true);
    const SoundHeader* nextHeader = nullptr;
    double nextDuration = 0.0, nextCue = 0.0, nextVolume = 0.0;
    if (!track.PickNextChunk(type, &nextHeader, &nextDuration, &nextCue, &nextVolume, random))
        return;
    uint32_t target = static_cast<uint32_t>(firstFree);
    // The slot just set up is now waiting or fading in, so this search passes over it; a slot
    // freed from a queued chunk above can be used.
    for (uint32_t s = 0; s < kSlots; ++s)
        if (slots[s].state == musicSlotFree)
        {
            target = s;
            break;
        }
    // With a start delay of 0.5 s and a cue of 12 s, the first chunk begins 0.5 s from now and
    // this one at 12.5 s, at full level because only the first is part of the crossfade.
    SetUpSound(target, type, now, nextHeader, nextDuration, nextCue, startDelay + cue, nextVolume, false);
}

// Only marks the start of the fade; Update lowers the levels and stops the track once
// kTrackFadeTime has passed.
void MusicTrackPlayer::FadeOutTrack()
{
    if (!Ready())
        return;
    playState = 2;
    trackFadeStart = VideoTimer::GetCurrentTime();
}

// Silences every slot at once. As playState drops to 0, StartMusicTrackPlayer has to be called
// again before StartPlayingTrack will do anything.
void MusicTrackPlayer::StopPlayingTrack()
{
    if (!Ready())
        return;
    playState = 0;
    for (MusicTrackSlot& slot : slots)
    {
        if (mixer != nullptr)
            mixer->Stop(slot.voice);
        ResetSlot(slot);
    }
    nextScheduleTime = 0.0;
    expectedEnd = 0.0;
}
