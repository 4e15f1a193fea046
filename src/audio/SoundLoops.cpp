/*
 * Keeps looping drones playing on a fixed set of mixer voices, one for each channel and one more
 * for the player. After Initialize, the caller runs Update regularly: the first call starts the
 * nearest sources, and later ones follow the listener and the sources, step the fades, set the
 * gains and hand an idle channel to the next source. A loop is made of queued copies of one sound,
 * topped up as the mixer reports copies that ended. Channels, sources and listener live in the
 * DroneMemory that a DronesFor names, while the mixer voices and their tokens belong to the one
 * player and are shared.
 */
#include "SoundLoops.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "Logger.h"
#include "PlatformMixer.h"
#include "SoundEffects.h"
#include "SoundHeader.h"
#include "VideoTimer.h"

// The pointer gets its null before any constructor runs, so the value stored by the constructor of
// the object below is not overwritten afterwards.
SoundLoops* SoundLoops::soundLoops = nullptr;
SoundLoops soundLoops;

namespace {

constexpr double kPi = 3.14159265358979323846;

// When a family's drone may start (0: in any mode) and the modes that end a playing one.
struct FamilyRule
{
    uint32_t startMode;
    uint32_t endModes;  // bit n: mode n
};

// Turns a list of mode numbers into a bit set: Modes({2, 3}) is 4 | 8 = 12. Each mode has to be
// below 32.
constexpr uint32_t Modes(std::initializer_list<uint32_t> modes)
{
    uint32_t bits = 0;
    for (uint32_t mode : modes)
        bits |= 1u << mode;
    return bits;
}

// Indexed by source type, so the rows must stay in the order of the soundSource values. An enemy
// aircraft's drone, for example, starts in mode 1 alone and fades out once the aircraft is in mode
// 2 or 3.
constexpr FamilyRule kRules[14] = {
    {0, 0},                 // none
    {0, 0},                 // the player
    {1, Modes({2, 3})},     // enemy aircraft
    {1, Modes({2, 3})},     // helicopters
    {1, Modes({2})},        // goodies
    {0, Modes({3})},        // teleporters
    {0, Modes({3})},        // ground units
    {0, Modes({3})},        // the carrier
    {1, Modes({2, 3})},     // rogues
    {0, Modes({4})},        // air bosses
    {0, Modes({4})},        // ground bosses
    {0, Modes({4})},        // snake bosses
    {0, Modes({3})},        // air barriers
    {0, 0},                 // ambient emitters
};

// The order sources are gathered in: the ambient emitters first.
constexpr uint32_t kGatherOrder[] = {13, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

bool InMode(uint32_t bits, uint32_t mode)
{
    // The range test comes first because shifting a 32-bit value by 32 or more is undefined.
    return mode < 32 && (bits & (1u << mode)) != 0;
}

// Packs two gains into one word, left in the low half and right in the high half, each cut to a
// whole number from 0 to 65535. Word(128.9, 300.0) is 300 << 16 | 128 = 0x012C0080.
uint32_t Word(double left, double right)
{
    const auto side = [](double value) {
        const double t = std::trunc(value);
        return t <= 0.0 ? 0u : (t >= 65535.0 ? 65535u : static_cast<uint32_t>(t));
    };
    return (side(right) << 16) | side(left);
}

} // namespace

SoundLoops::SoundLoops()
{
    soundLoops = this;
}

// As the music track player's: the mixer is left alone.
SoundLoops::~SoundLoops()
{
    valid = 0;
    // The pointer is cleared only if it still names this object, so destroying one player does not
    // unhook another that was made later.
    if (soundLoops == this)
        soundLoops = nullptr;
}

const SoundEffectsFor* SoundLoops::Picks(const DronesFor& as) const
{
    // A DronesFor without its own picks shares the program's, reached through soundEffects, which
    // Initialize must have set.
    return as.picks != nullptr ? as.picks : &soundEffects->program;
}

double SoundLoops::Now(const DronesFor& as) const
{
    // Without a clock the time stays at 0, so fades do not advance.
    return as.clock != nullptr ? as.clock->clock : 0.0;
}

// Channel c maps to the c-th drone voice and kChannels to the player's. Larger numbers are held at
// the player's voice, so no voice beyond the drones' own is touched.
uint32_t SoundLoops::Voice(uint32_t channel)
{
    return platform::Mixer::kFirstDroneVoice + std::min(channel, kChannels);
}

uint32_t SoundLoops::VoiceNumberOf(const DronesFor& as, const SoundLoopsChannel& channel) const
{
    const DroneMemory& m = *as.memory;
    return &channel == &m.playerChannel ? kChannels : static_cast<uint32_t>(&channel - m.channels);
}

DroneVoice& SoundLoops::VoiceOf(const DronesFor& as, const SoundLoopsChannel& channel)
{
    return voices[VoiceNumberOf(as, channel)];
}

// Needs VideoTimer and SoundEffects to exist already, as it takes their static pointers. A second
// call after success returns true at once and ignores its arguments; after a failure `initialized`
// is still unset, so the call can be repeated.
bool SoundLoops::Initialize(const DroneSources& given, platform::Mixer* output)
{
    TRACE_FUNCTION();
    if (initialized != 0)
        return true;
    LOG_MESSAGE("Initializing SoundLoops object.");
    videoTimer = VideoTimer::videoTimer;
    soundEffects = SoundEffects::soundEffects;
    if (videoTimer == nullptr || soundEffects == nullptr)
    {
        TRACE_FAILURE();
        return false;
    }
    program.clock = videoTimer;
    DroneMemory& m = own;
    m.sources = given;
    mixer = output != nullptr ? output : &platform::SystemMixer();
    m.started = 0;
    m.dronesFaded = 0;
    CheckNewSoundManagerAvailability();
    if (newSoundManagerAvailable == 0)
    {
        LOG_MESSAGE("New sound manager not available, so SoundLoops initialization failed!");
        TRACE_FAILURE();
        return false;
    }
    // The mixer's drone voices exist for the whole run.
    for (uint32_t i = 0; i < kChannels; ++i)
    {
        LOG_FORMAT("Allocating sound channel %d.", static_cast<int>(i));
        m.channels[i].state = soundLoopsIdle;
        m.channels[i].sourceType = soundSourceNone;
    }
    m.playerChannel.state = soundLoopsIdle;
    enabled = 1;
    initialized = 1;
    valid = 1;
    m.lastSortTime = 0.0;
    // These three are squared distances, compared with dx * dx + dy * dy: 500, 1000 and 2000
    // units. cutDistance is a plain distance, compared with each axis separately.
    nearDistance = 250000.0;
    middleDistance = 1000000.0;
    farDistance = 4000000.0;
    cutDistance = kAxisCut;
    RefreshListener(program);
    for (SoundLoopsSource& source : m.sourceEntries)
        source = SoundLoopsSource{};
    m.sourceCount = 0;
    LOG_MESSAGE("SoundLoops object initialization was successful.");
    return true;
}

void SoundLoops::RefreshListener(const DronesFor& as)
{
    DroneMemory& m = *as.memory;
    m.listener = DroneListener{};
    // A callback that returns false may have filled in part of the listener, so it is reset again.
    // An absent listener counts as standing at 0, 0 with heading 0.
    if (m.sources.listener != nullptr && !m.sources.listener(m.sources.context, &m.listener))
        m.listener = DroneListener{};
    m.listenerX = m.listener.present ? m.listener.x : 0.0;
    m.listenerY = m.listener.present ? m.listener.y : 0.0;
    m.listenerHeading = m.listener.present ? m.listener.heading : 0.0;
}

// Channels and sources remember a type and an index instead of a pointer, and this fetches the
// object's present state for them. It fails, leaving `out` unfilled, when a callback is missing,
// the type is none or the player, or the pool is empty.
bool SoundLoops::LookUp(const DronesFor& as, uint32_t type, uint32_t index, DroneSourceObject* out) const
{
    const DroneSources& sources = as.memory->sources;
    if (!sources.Complete() || type < soundSourceEnemyAircraft || type > soundSourceAmbient)
        return false;
    const uint32_t count = sources.count(sources.context, type);
    if (count == 0)
        return false;
    // An index beyond the pool is taken as its last object.
    return sources.object(sources.context, type, std::min(index, count - 1), out);
}

// Rebuilds the source list from the pools, then orders it by distance through `sorted`, which
// holds entry numbers so that the entries themselves stay put. The rebuild forgets which source
// has a channel, so the last loop restores those links from the busy channels. Pointers to sources
// taken before this call no longer mean the same source.
void SoundLoops::SortSoundSources(const DronesFor& as)
{
    DroneMemory& m = *as.memory;
    const DroneSources& sources = m.sources;
    m.sourceCount = 0;
    if (sources.Complete())
    {
        for (uint32_t type : kGatherOrder)
        {
            const uint32_t count = sources.count(sources.context, type);
            for (uint32_t i = 0; i < count && m.sourceCount < kSources; ++i)
            {
                DroneSourceObject object;
                if (!sources.object(sources.context, type, i, &object))
                    continue;
                if (!object.alive || (type != soundSourceAmbient && !object.hasDrone))
                    continue;
                SoundLoopsSource& source = m.sourceEntries[m.sourceCount++];
                source.type = type;
                source.index = i;
                source.channel = kNoChannel;
                const double dx = object.x - m.listenerX;
                const double dy = object.y - m.listenerY;
                source.distanceSquared = dx * dx + dy * dy;
                // Bands run from 0 (near) to 3 (too far to be given a channel). An offset of 300
                // and 400 gives 250000, exactly nearDistance, and so band 1; 299 and 400 give
                // 249401 and band 0.
                source.status = source.distanceSquared > farDistance      ? 3
                                : source.distanceSquared > middleDistance ? 2
                                : source.distanceSquared >= nearDistance  ? 1
                                                                          : 0;
            }
            if (m.sourceCount >= kSources)
                break;
        }
    }
    // A full list gives up the entry gathered last, whatever its distance, so at most kSources - 1
    // take part.
    if (m.sourceCount >= kSources)
        m.sourceCount = kSources - 1;
    // Insertion in gathering order; among equal distances the later one comes first.
    for (uint32_t n = 0; n < m.sourceCount; ++n)
    {
        const double distance = m.sourceEntries[n].distanceSquared;
        uint32_t at = n;
        // A source farther than the last one sorted stays at the end without a search. Distances
        // 9, 4, 4 give the orders 0, then 1 0, then 2 1 0.
        if (n > 0 && distance <= Sorted(as, n - 1)->distanceSquared)
            for (uint32_t k = 0; k < n; ++k)
                if (Sorted(as, k)->distanceSquared >= distance)
                {
                    at = k;
                    break;
                }
        // Shifting from the top down moves each entry number before its slot is overwritten.
        for (uint32_t k = n; k > at; --k)
            m.sorted[k] = m.sorted[k - 1];
        m.sorted[at] = n;
    }
    // Without these links a source that is already heard would look unserved and could be given a
    // second channel. A channel whose object was not gathered this time finds no match and is left
    // as it is.
    for (uint32_t c = 0; c < channelLimit && c < kChannels; ++c)
        if (m.channels[c].state != soundLoopsIdle)
            if (SoundLoopsSource* source = FindSource(as, m.channels[c].sourceType, m.channels[c].sourceIndex))
                source->channel = c;
}

SoundLoopsSource* SoundLoops::FindSource(const DronesFor& as, uint32_t type, uint32_t index)
{
    for (uint32_t n = 0; n < as.memory->sourceCount; ++n)
        if (Sorted(as, n)->type == type && Sorted(as, n)->index == index)
            return Sorted(as, n);
    return nullptr;
}

// Measures from two points 8 units to either side of the listener, `a` for the left gain and `b`
// for the right; each gain grows as the source lies more to its side. Within reach, 128 units
// times `range`, distance does not weaken it; beyond that it falls as reach / distance. A source
// right on the listener has a = b = 8 and q = 256, so both distances are about 17.9, both gains
// about 0.724, and volume 1 gives 185 per side.
uint32_t SoundLoops::GetSimpleLocalizationVolume(const DronesFor& as, double x, double y, double volume, double range) const
{
    const double dy = y - as.memory->listenerY;
    // Close to the listener's line q is held at 256, and elsewhere dy * dy is at least 64, so
    // neither distance below can be 0.
    const double q = (dy > -8.0 && dy < 8.0) ? 256.0 : dy * dy;
    const double a = as.memory->listenerX - x + 8.0;
    const double b = x - as.memory->listenerX + 8.0;
    const double dA = std::sqrt(a * a + q);
    const double dB = std::sqrt(b * b + q);
    const double reach = range * 128.0;
    double gA = 0.5 + 0.5 * a / dA;
    double gB = 0.5 + 0.5 * b / dB;
    if (dA > reach)
        gA *= reach / dA;
    if (dB > reach)
        gB *= reach / dB;
    return Word(gA * volume * 256.0, gB * volume * 256.0);
}

// The player's own drone is placed on a circle around the listener instead of at a world position.
// A higher speedFactor makes the circle smaller and the drone louder; heading and bank decide how
// far it swings to a side. With heading 0 and speedFactor 0 it lies 384 units straight ahead, so
// each gain is about 0.510 x 128 / 384.1 = 0.170, and volume 1 gives 43 per side.
uint32_t SoundLoops::GetPlayerLocalizationVolume(const DronesFor& as, double volume) const
{
    const DroneListener& listener = as.memory->listener;
    const double k = listener.present ? 3.0 - listener.speedFactor : 3.0;
    const double s = std::sin(as.memory->listenerHeading);
    double bank = 0.0;
    if (listener.present)
        bank = (listener.maneuver == 3 || listener.maneuver == 4) ? listener.maneuverBankAngle : listener.bankAngle;
    // The heading is in radians and the bank in degrees. With level wings the swing is at most 45
    // degrees; bank scales it by a factor from -1 to 3.
    const double w = s * (kPi / 4.0) * (1.0 + 2.0 * std::sin(bank * kPi / 180.0));
    const double px = k * 128.0 * std::sin(w);
    const double py = k * 128.0 * std::cos(w);
    const double l = 8.0 - px;
    const double r = px + 8.0;
    const double dL = std::sqrt(l * l + py * py);
    const double dR = std::sqrt(r * r + py * py);
    // A drone placed on the listener has no side: it is heard on both alike.
    double gL = dL > 0.0 ? (l / dL + 1.0) * 0.5 : 1.0;
    double gR = dR > 0.0 ? (r / dR + 1.0) * 0.5 : 1.0;
    if (dL > 128.0)
        gL *= 128.0 / dL;
    if (dR > 128.0)
        gR *= 128.0 / dR;
    return Word(gL * volume * 256.0, gR * volume * 256.0);
}

// Queues one copy and right behind it a callback carrying the next token, so the token that
// appears in voice.finished tells how far the queue has played. tokenQueued grows by one per copy.
void SoundLoops::QueueCopy(const DronesFor& as, SoundLoopsChannel& channel)
{
    if (channel.soundHeader == nullptr)
        return;
    DroneVoice& voice = VoiceOf(as, channel);
    const uint32_t number = Voice(VoiceNumberOf(as, channel));
    mixer->Play(number, channel.soundHeader->sound);
    mixer->Callback(number, &voice.finished, ++voice.tokenQueued);
}

// Frees the channel at once, without a fade. The state is reset even when there is no mixer.
void SoundLoops::StopChannel(const DronesFor& as, SoundLoopsChannel& channel)
{
    DroneVoice& voice = VoiceOf(as, channel);
    if (mixer != nullptr)
        mixer->Stop(Voice(VoiceNumberOf(as, channel)));
    channel.state = soundLoopsIdle;
    channel.sourceType = soundSourceNone;
    // Copies dropped by the stop never report.
    voice.tokenSeen = voice.tokenQueued;
}

// Starts a drone from silence; the caller has already set soundHeader and fadeStart. The gain goes
// to 0 before anything is queued, so no copy is heard at the previous drone's volume. Two copies
// are queued so that the second follows on while the first one's end is being noticed.
void SoundLoops::StartSequence(const DronesFor& as, SoundLoopsChannel& channel)
{
    DroneVoice& voice = VoiceOf(as, channel);
    const uint32_t number = Voice(VoiceNumberOf(as, channel));
    mixer->Stop(number);
    channel.fadeFactor = 0.0;
    channel.volumeWord = 0;
    mixer->SetGain(number, 0);
    voice.tokenSeen = voice.tokenQueued;
    QueueCopy(as, channel);
    QueueCopy(as, channel);
    channel.state = soundLoopsFadingIn;
}

// Refuses a source that already has a channel, so one object is not heard twice. source->channel
// is set only at the end, after a sound was found, and ReassignSoundChannels relies on that to
// learn whether the start worked.
void SoundLoops::StartLocalizedDrone(const DronesFor& as, uint32_t c, SoundLoopsSource* source)
{
    if (!Usable() || newSoundManagerAvailable == 0 || source == nullptr || c >= kChannels ||
        source->type < soundSourceEnemyAircraft || source->type > soundSourceAmbient ||
        source->channel != kNoChannel)
        return;
    DroneSourceObject object;
    if (!LookUp(as, source->type, source->index, &object) || !object.alive)
        return;
    const bool ambient = source->type == soundSourceAmbient;
    if (!ambient)
    {
        // Ambient emitters skip these tests; they have a sound index of their own instead of a
        // category to pick from.
        const FamilyRule& rule = kRules[source->type];
        if (!object.hasDrone || object.droneCategory == kNoCategory ||
            (rule.startMode != 0 && object.mode != rule.startMode))
            return;
    }
    SoundLoopsChannel& channel = as.memory->channels[c];
    channel.sourceType = source->type;
    channel.sourceIndex = source->index;
    channel.fadeFactor = 0.0;
    channel.fadeStart = Now(as);
    double base = 0.0;
    const SoundHeader* header =
        ambient ? soundEffects->GetSoundEffectProperties(object.soundIndex, nullptr, &base)
                : soundEffects->PickRandomSound(*Picks(as), object.droneCategory, nullptr, nullptr, &base);
    channel.rangeFactor = 1.0;
    if (header == nullptr)
        return;
    channel.soundHeader = header;
    channel.baseVolume = base;
    StartSimpleLocalizedDrone(as, c, object);
    source->channel = c;
}

// For ambient emitters the percentages become factors: a rangePercent of 50 gives 0.5, which
// halves the reach from 128 to 64 units. Other sources use 1.0 for both.
void SoundLoops::StartSimpleLocalizedDrone(const DronesFor& as, uint32_t c, const DroneSourceObject& object)
{
    if (c >= kChannels || mixer == nullptr)
        return;
    SoundLoopsChannel& channel = as.memory->channels[c];
    const bool ambient = channel.sourceType == soundSourceAmbient;
    channel.sourceX = object.x;
    channel.sourceY = object.y;
    channel.rangeFactor = ambient ? object.rangePercent / 100.0 : 1.0;
    channel.level = ambient ? object.volumePercent / 100.0 : 1.0;
    StartSequence(as, channel);
}

// Does nothing while the listener is absent or has no drone. If a player drone is already playing,
// StartSequence stops it first and the new one fades in from silence.
void SoundLoops::StartLocalizedPlayerDrone(const DronesFor& as)
{
    const DroneListener& listener = as.memory->listener;
    if (!Usable() || !listener.present || !listener.hasDrone || listener.droneCategory == kNoCategory)
        return;
    SoundLoopsChannel& playerChannel = as.memory->playerChannel;
    playerChannel.sourceType = soundSourcePlayer;
    playerChannel.fadeFactor = 0.0;
    playerChannel.fadeStart = Now(as);
    double base = 0.0;
    const SoundHeader* header =
        soundEffects->PickRandomSound(*Picks(as), listener.droneCategory, nullptr, nullptr, &base);
    if (header == nullptr)
        return;
    playerChannel.soundHeader = header;
    playerChannel.baseVolume = base;
    StartSimpleLocalizedPlayerDrone(as);
}

void SoundLoops::StartSimpleLocalizedPlayerDrone(const DronesFor& as)
{
    if (mixer != nullptr)
        StartSequence(as, as.memory->playerChannel);
}

// Gives channels 0, 1, 2 and so on to the sources from the nearest outward, then starts the
// player's drone. Clearing dronesFaded lets Update assign channels again after an earlier
// FadeDroneSounds.
void SoundLoops::StartDroneSounds(const DronesFor& as)
{
    if (!Usable())
        return;
    DroneMemory& m = *as.memory;
    SortSoundSources(as);
    RefreshListener(as);
    uint32_t next = 0;
    for (uint32_t n = 0; n < m.sourceCount && next < channelLimit && next < kChannels; ++n)
    {
        SoundLoopsSource* source = Sorted(as, n);
        if (source->status == 3)
            continue;
        StartLocalizedDrone(as, next, source);
        // The number is used up even if the drone could not start; the channel then stays idle,
        // and a later Update offers it to a source again.
        source->channel = next++;
    }
    StartLocalizedPlayerDrone(as);
    m.started = 1;
    m.dronesFaded = 0;
}

// Advances one channel to `now`: fade first, then gain, then the queue. Passing kChannels selects
// the player's channel. A fade is computed from its start time, not from the previous step, so
// uneven calls do not distort it; a quarter of the way through a fade-out the factor is 0.75.
void SoundLoops::StepChannel(const DronesFor& as, uint32_t c, double now)
{
    const bool player = c == kChannels;
    SoundLoopsChannel& channel = player ? as.memory->playerChannel : as.memory->channels[c];
    if (channel.state == soundLoopsFadingOut)
    {
        if (now <= channel.fadeStart + kFadeOutTime)
            channel.fadeFactor = (channel.fadeStart + kFadeOutTime - now) / kFadeOutTime;
        else
        {
            StopChannel(as, channel);
            // StopChannel has made the channel idle and its voice silent, so there is no gain left
            // to set.
            return;
        }
    }
    else if (channel.state == soundLoopsFadingIn)
    {
        if (now <= channel.fadeStart + kFadeInTime)
            channel.fadeFactor = (now - channel.fadeStart) / kFadeInTime;
        else
        {
            channel.state = soundLoopsPlaying;
            channel.fadeFactor = 1.0;
        }
    }
    if (channel.state == soundLoopsIdle)
        return;
    // Recomputed on each step because the listener and the source move. The word is also kept in
    // the channel, where ResumeAllChannels finds it.
    channel.volumeWord =
        player ? GetPlayerLocalizationVolume(as, channel.baseVolume * channel.fadeFactor)
               : GetSimpleLocalizationVolume(as, channel.sourceX, channel.sourceY,
                                             channel.level * channel.baseVolume * channel.fadeFactor,
                                             channel.rangeFactor);
    mixer->SetGain(Voice(VoiceNumberOf(as, channel)), channel.volumeWord);
    if (player)
        ContinueLocalizedPlayerDrone(as);
    else
        ContinueLocalizedDrone(as, c);
}

void SoundLoops::ContinueLocalizedDrone(const DronesFor& as, uint32_t c)
{
    if (c < kChannels && as.memory->channels[c].state != soundLoopsIdle)
        QueueEndedCopies(as, as.memory->channels[c]);
}

void SoundLoops::ContinueLocalizedPlayerDrone(const DronesFor& as)
{
    if (as.memory->playerChannel.state != soundLoopsIdle)
        QueueEndedCopies(as, as.memory->playerChannel);
}

// Also runs while a channel fades out, so the loop does not break off before the fade is over.
void SoundLoops::QueueEndedCopies(const DronesFor& as, SoundLoopsChannel& channel)
{
    // One more copy for every copy that ended: two are always queued.
    DroneVoice& voice = VoiceOf(as, channel);
    const uint32_t finished = voice.finished.load(std::memory_order_acquire);
    // The signed difference survives the counter wrapping: 1 - 0xFFFFFFFF is 2. After a stop,
    // finished may lag behind tokenSeen, such as 3 against 5; the -2 then queues nothing.
    const auto ended = static_cast<int32_t>(finished - voice.tokenSeen);
    if (ended > 0)
    {
        voice.tokenSeen = finished;
        // However many copies ended since the last look, two are enough to refill the queue.
        for (int32_t i = 0; i < std::min(ended, 2); ++i)
            QueueCopy(as, channel);
    }
}

// Each call fills at most one idle channel. Moving channels from far sources to near ones is
// considered only when no channel is idle and kResortInterval has passed.
void SoundLoops::Update(const DronesFor& as)
{
    if (!Usable())
        return;
    DroneMemory& m = *as.memory;
    if (m.started == 0)
    {
        StartDroneSounds(as);
        return;
    }
    RefreshListener(as);
    const double now = Now(as);
    int32_t idle = -1;
    for (uint32_t c = 0; c < channelLimit && c < kChannels; ++c)
    {
        SoundLoopsChannel& channel = m.channels[c];
        if (channel.state == soundLoopsIdle)
        {
            if (idle < 0)
                idle = static_cast<int32_t>(c);
            continue;
        }
        DroneSourceObject object;
        const bool found = LookUp(as, channel.sourceType, channel.sourceIndex, &object);
        bool ends = !found || !object.alive;
        // The end modes count only once the fade-in is over; a dead or missing object ends the
        // drone during the fade-in as well.
        if (found && channel.sourceType != soundSourceAmbient && channel.state == soundLoopsPlaying &&
            InMode(kRules[channel.sourceType].endModes, object.mode))
            ends = true;
        // The test is made per axis, so the limit is a square around the listener, not a circle.
        if (found && (std::fabs(object.x - m.listenerX) > cutDistance ||
                      std::fabs(object.y - m.listenerY) > cutDistance))
            ends = true;
        // A channel already fading out is left alone; setting fadeStart again on each call would
        // keep the fade from finishing.
        if (ends && (channel.state == soundLoopsPlaying || channel.state == soundLoopsFadingIn))
        {
            channel.state = soundLoopsFadingOut;
            channel.fadeStart = now;
        }
        // When the object is gone, the channel keeps the last known position and fades out there.
        if (found)
        {
            channel.sourceX = object.x;
            channel.sourceY = object.y;
        }
        // A fade-out that finishes in this step leaves the channel idle, but `idle` was decided
        // above, so the channel is filled on the next call at the earliest.
        StepChannel(as, c, now);
    }
    // After FadeDroneSounds no channel is refilled until StartDroneSounds or Silence clears the
    // flag.
    if (m.dronesFaded == 0)
    {
        if (idle >= 0)
        {
            StopChannel(as, m.channels[idle]);
            // The sort has to come first: it marks which sources already have a channel, and
            // AssignNextSoundSource picks from the others.
            SortSoundSources(as);
            AssignNextSoundSource(as, static_cast<uint32_t>(idle));
        }
        else if (now - m.lastSortTime > kResortInterval)
        {
            m.lastSortTime = now;
            SortSoundSources(as);
            // Ends because each true result gives a channel to one more band 0 source, and their
            // number is limited.
            while (ReassignSoundChannels(as))
            {
            }
        }
    }
    if (m.playerChannel.state != soundLoopsIdle)
        StepChannel(as, kChannels, now);
}

// Tries the nearest source that has no channel and is not in band 3. One source is tried per call,
// whether or not its drone starts.
void SoundLoops::AssignNextSoundSource(const DronesFor& as, uint32_t c)
{
    DroneMemory& m = *as.memory;
    for (uint32_t n = 0; n < m.sourceCount; ++n)
        if (Sorted(as, n)->channel == kNoChannel && Sorted(as, n)->status != 3)
        {
            StartLocalizedDrone(as, c, Sorted(as, n));
            break;
        }
}

// Takes the channel of a source in band 2 and gives it to a near one in band 0. For example, a
// source 1500 units away (2250000, band 2) gives way to one at 300 units (90000, band 0). It
// returns true only if the near drone started.
bool SoundLoops::ReassignSoundChannels(const DronesFor& as)
{
    if (!Usable())
        return false;
    DroneMemory& m = *as.memory;
    SoundLoopsSource* far = nullptr;
    SoundLoopsSource* near = nullptr;
    for (uint32_t n = 0; n < m.sourceCount && (far == nullptr || near == nullptr); ++n)
    {
        SoundLoopsSource* source = Sorted(as, n);
        if (far == nullptr && source->status == 2 && source->channel != kNoChannel)
            far = source;
        if (near == nullptr && source->status == 0 && source->channel == kNoChannel)
            near = source;
    }
    if (far == nullptr || near == nullptr)
        return false;
    // The number is saved first, because far->channel is cleared before the near source takes the
    // channel over.
    const uint32_t c = far->channel;
    StopChannel(as, m.channels[c]);
    far->channel = kNoChannel;
    StartLocalizedDrone(as, c, near);
    // A near source whose drone cannot start would be paired again and again.
    return near->channel != kNoChannel;
}

// Starts the fade and returns; Update has to keep running for the fades to advance and the voices
// to stop.
void SoundLoops::FadeDroneSounds(const DronesFor& as)
{
    if (!Usable())
        return;
    const double now = Now(as);
    for (SoundLoopsChannel& channel : as.memory->channels)
        if (channel.state == soundLoopsPlaying || channel.state == soundLoopsFadingIn)
        {
            channel.state = soundLoopsFadingOut;
            channel.fadeStart = now;
        }
    FadeOutPlayerChannel(as);
    as.memory->dronesFaded = 1;
}

void SoundLoops::FadeOutPlayerChannel(const DronesFor& as)
{
    if (!Usable())
        return;
    SoundLoopsChannel& playerChannel = as.memory->playerChannel;
    if (playerChannel.state == soundLoopsPlaying || playerChannel.state == soundLoopsFadingIn)
    {
        playerChannel.state = soundLoopsFadingOut;
        playerChannel.fadeStart = Now(as);
    }
}

// Clearing `started` makes the next Update start all drones afresh, unlike FadeDroneSounds, after
// which they stay off.
void SoundLoops::Silence(const DronesFor& as)
{
    TRACE_FUNCTION();
    if (mixer == nullptr)
        return;
    // Every voice falls silent, whichever game's drone it played.
    for (SoundLoopsChannel& channel : as.memory->channels)
        StopChannel(as, channel);
    StopChannel(as, as.memory->playerChannel);
    as.memory->dronesFaded = 0;
    as.memory->started = 0;
}

// `started` is left alone, so Update does not bring the player's drone back by itself.
void SoundLoops::SilencePlayerChannel(const DronesFor& as)
{
    TRACE_FUNCTION();
    if (mixer != nullptr)
        StopChannel(as, as.memory->playerChannel);
}

// Only resets the bookkeeping; the next Update sorts the sources and starts the drones.
void SoundLoops::StartNewLevel(const DronesFor& as)
{
    if (initialized != 0 && valid != 0)
    {
        as.memory->started = 0;
        as.memory->lastSortTime = 0.0;
    }
}

void SoundLoops::SilenceChannel(const DronesFor& as, uint32_t channel)
{
    if (channel < kChannels && mixer != nullptr)
        StopChannel(as, as.memory->channels[channel]);
}

// Channels that are idle or already fading keep their state, so a repeated call does not prolong a
// fade.
void SoundLoops::FadeOutChannel(const DronesFor& as, uint32_t channel)
{
    if (channel >= kChannels)
        return;
    SoundLoopsChannel& fading = as.memory->channels[channel];
    if (fading.state == soundLoopsPlaying || fading.state == soundLoopsFadingIn)
    {
        fading.state = soundLoopsFadingOut;
        fading.fadeStart = Now(as);
    }
}

// With no idle channel the result is the low 16 bits of kNoChannel, so a caller has to compare
// with that masked value.
uint32_t SoundLoops::GetNextChannel(const DronesFor& as) const
{
    for (uint32_t c = 0; c < channelLimit && c < kChannels; ++c)
        if (as.memory->channels[c].state == soundLoopsIdle)
            return c;
    return kNoChannel & 0xFFFFu;
}

void SoundLoops::SetChannelLimit(uint32_t limit)
{
    // A limit of kChannels or more is ignored and the current one stays. A limit of 0 leaves the
    // player's drone alone.
    if (limit < kChannels)
        channelLimit = limit;
}

// Only the gains go to 0; the queues and channel states stay as they are. An Update in the
// meantime would set gains again, so it has to pause as well.
void SoundLoops::SuspendAllChannels()
{
    if (mixer == nullptr)
        return;
    for (uint32_t voice = 0; voice <= kChannels; ++voice)
        mixer->SetGain(Voice(voice), 0);
}

void SoundLoops::ResumeAllChannels(const DronesFor& as)
{
    if (mixer == nullptr)
        return;
    for (uint32_t c = 0; c < kChannels; ++c)
        mixer->SetGain(Voice(c), as.memory->channels[c].volumeWord);
    mixer->SetGain(Voice(kChannels), as.memory->playerChannel.volumeWord);
}

bool SoundLoops::CheckVersionNumber(const platform::NumVersion& version, uint8_t major, uint8_t minor,
                                    uint8_t revision)
{
    return SoundEffects::CheckVersionNumber(version, major, minor, revision);
}

void SoundLoops::CheckNewSoundManagerAvailability()
{
    newSoundManagerAvailable = CheckVersionNumber(platform::kAudioVersion, 3, 0, 0) ? 1 : 0;
}

// Silences the drones in the program's own memory. `initialized` stays set, so a later Initialize
// returns true without doing its work again.
void SoundLoops::ShutDown()
{
    Silence(program);
}

namespace {

// Plays `op` for `as` on the program's player; nothing without one.
void PlayFor(void (SoundLoops::*op)(const DronesFor&), const DronesFor& as)
{
    if (SoundLoops* const player = SoundLoops::soundLoops; player != nullptr)
        (player->*op)(as);
}

} // namespace

// This and the methods below pass the DronesFor to the one player. Once that has been destroyed
// its pointer is null and they do nothing.
void DronesFor::StartDroneSounds() const
{
    PlayFor(&SoundLoops::StartDroneSounds, *this);
}

void DronesFor::Update() const
{
    PlayFor(&SoundLoops::Update, *this);
}

void DronesFor::FadeDroneSounds() const
{
    PlayFor(&SoundLoops::FadeDroneSounds, *this);
}

void DronesFor::FadeOutPlayerChannel() const
{
    PlayFor(&SoundLoops::FadeOutPlayerChannel, *this);
}

void DronesFor::Silence() const
{
    PlayFor(&SoundLoops::Silence, *this);
}

void DronesFor::SilencePlayerChannel() const
{
    PlayFor(&SoundLoops::SilencePlayerChannel, *this);
}
