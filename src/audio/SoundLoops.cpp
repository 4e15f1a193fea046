#include "SoundLoops.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "Logger.h"
#include "PlatformMixer.h"
#include "SoundEffects.h"
#include "SoundHeader.h"
#include "VideoTimer.h"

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

constexpr uint32_t Modes(std::initializer_list<uint32_t> modes)
{
    uint32_t bits = 0;
    for (uint32_t mode : modes)
        bits |= 1u << mode;
    return bits;
}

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
    return mode < 32 && (bits & (1u << mode)) != 0;
}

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
    if (soundLoops == this)
        soundLoops = nullptr;
}

double SoundLoops::Now() const
{
    return videoTimer != nullptr ? videoTimer->clock : 0.0;
}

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
    sources = given;
    mixer = output != nullptr ? output : &platform::SystemMixer();
    started = 0;
    dronesFaded = 0;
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
        channels[i].voice = platform::Mixer::kFirstDroneVoice + i;
        channels[i].state = soundLoopsIdle;
        channels[i].sourceType = soundSourceNone;
    }
    playerChannel.voice = platform::Mixer::kFirstDroneVoice + kChannels;
    playerChannel.state = soundLoopsIdle;
    enabled = 1;
    initialized = 1;
    valid = 1;
    lastSortTime = 0.0;
    nearDistance = 250000.0;
    middleDistance = 1000000.0;
    farDistance = 4000000.0;
    cutDistance = kAxisCut;
    RefreshListener();
    for (SoundLoopsSource& source : sourceEntries)
        source = SoundLoopsSource{};
    sourceCount = 0;
    LOG_MESSAGE("SoundLoops object initialization was successful.");
    return true;
}

void SoundLoops::RefreshListener()
{
    listener = DroneListener{};
    if (sources.listener != nullptr && !sources.listener(sources.context, &listener))
        listener = DroneListener{};
    listenerX = listener.present ? listener.x : 0.0;
    listenerY = listener.present ? listener.y : 0.0;
    listenerHeading = listener.present ? listener.heading : 0.0;
}

bool SoundLoops::LookUp(uint32_t type, uint32_t index, DroneSourceObject* out) const
{
    if (!sources.Complete() || type < soundSourceEnemyAircraft || type > soundSourceAmbient)
        return false;
    const uint32_t count = sources.count(sources.context, type);
    if (count == 0)
        return false;
    // An index beyond the pool is taken as its last object.
    return sources.object(sources.context, type, std::min(index, count - 1), out);
}

void SoundLoops::SortSoundSources()
{
    sourceCount = 0;
    if (sources.Complete())
    {
        for (uint32_t type : kGatherOrder)
        {
            const uint32_t count = sources.count(sources.context, type);
            for (uint32_t i = 0; i < count && sourceCount < kSources; ++i)
            {
                DroneSourceObject object;
                if (!sources.object(sources.context, type, i, &object))
                    continue;
                if (!object.alive || (type != soundSourceAmbient && !object.hasDrone))
                    continue;
                SoundLoopsSource& source = sourceEntries[sourceCount++];
                source.type = type;
                source.index = i;
                source.channel = kNoChannel;
                const double dx = object.x - listenerX;
                const double dy = object.y - listenerY;
                source.distanceSquared = dx * dx + dy * dy;
                source.status = source.distanceSquared > farDistance      ? 3
                                : source.distanceSquared > middleDistance ? 2
                                : source.distanceSquared >= nearDistance  ? 1
                                                                          : 0;
            }
            if (sourceCount >= kSources)
                break;
        }
    }
    if (sourceCount >= kSources)
        sourceCount = kSources - 1;
    // Insertion in gathering order; among equal distances the later one comes first.
    for (uint32_t n = 0; n < sourceCount; ++n)
    {
        SoundLoopsSource* source = &sourceEntries[n];
        uint32_t at = n;
        if (n > 0 && source->distanceSquared <= sorted[n - 1]->distanceSquared)
            for (uint32_t k = 0; k < n; ++k)
                if (sorted[k]->distanceSquared >= source->distanceSquared)
                {
                    at = k;
                    break;
                }
        for (uint32_t k = n; k > at; --k)
            sorted[k] = sorted[k - 1];
        sorted[at] = source;
    }
    for (uint32_t c = 0; c < channelLimit && c < kChannels; ++c)
        if (channels[c].state != soundLoopsIdle)
            if (SoundLoopsSource* source = FindSource(channels[c].sourceType, channels[c].sourceIndex))
                source->channel = c;
}

SoundLoopsSource* SoundLoops::FindSource(uint32_t type, uint32_t index)
{
    for (uint32_t n = 0; n < sourceCount; ++n)
        if (sorted[n]->type == type && sorted[n]->index == index)
            return sorted[n];
    return nullptr;
}

uint32_t SoundLoops::GetSimpleLocalizationVolume(double x, double y, double volume, double range) const
{
    const double dy = y - listenerY;
    const double q = (dy > -8.0 && dy < 8.0) ? 256.0 : dy * dy;
    const double a = listenerX - x + 8.0;
    const double b = x - listenerX + 8.0;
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

uint32_t SoundLoops::GetPlayerLocalizationVolume(double volume) const
{
    const double k = listener.present ? 3.0 - listener.speedFactor : 3.0;
    const double s = std::sin(listenerHeading);
    double bank = 0.0;
    if (listener.present)
        bank = (listener.maneuver == 3 || listener.maneuver == 4) ? listener.maneuverBankAngle : listener.bankAngle;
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

void SoundLoops::QueueCopy(SoundLoopsChannel& channel)
{
    if (channel.soundHeader == nullptr)
        return;
    mixer->Play(channel.voice, channel.soundHeader->sound);
    mixer->Callback(channel.voice, &channel.bufferFinished, ++channel.tokenQueued);
}

void SoundLoops::StopChannel(SoundLoopsChannel& channel)
{
    if (mixer != nullptr)
        mixer->Stop(channel.voice);
    channel.state = soundLoopsIdle;
    channel.sourceType = soundSourceNone;
    // Copies dropped by the stop never report.
    channel.tokenSeen = channel.tokenQueued;
}

void SoundLoops::StartSequence(SoundLoopsChannel& channel)
{
    mixer->Stop(channel.voice);
    channel.fadeFactor = 0.0;
    channel.volumeWord = 0;
    mixer->SetGain(channel.voice, 0);
    channel.tokenSeen = channel.tokenQueued;
    QueueCopy(channel);
    QueueCopy(channel);
    channel.state = soundLoopsFadingIn;
}

void SoundLoops::StartLocalizedDrone(uint32_t c, SoundLoopsSource* source)
{
    if (!Usable() || newSoundManagerAvailable == 0 || source == nullptr || c >= kChannels ||
        source->type < soundSourceEnemyAircraft || source->type > soundSourceAmbient ||
        source->channel != kNoChannel)
        return;
    DroneSourceObject object;
    if (!LookUp(source->type, source->index, &object) || !object.alive)
        return;
    const bool ambient = source->type == soundSourceAmbient;
    if (!ambient)
    {
        const FamilyRule& rule = kRules[source->type];
        if (!object.hasDrone || object.droneCategory == kNoCategory ||
            (rule.startMode != 0 && object.mode != rule.startMode))
            return;
    }
    SoundLoopsChannel& channel = channels[c];
    channel.sourceType = source->type;
    channel.sourceIndex = source->index;
    channel.fadeFactor = 0.0;
    channel.fadeStart = Now();
    double base = 0.0;
    const SoundHeader* header =
        ambient ? soundEffects->GetSoundEffectProperties(object.soundIndex, nullptr, &base)
                : soundEffects->PickRandomSound(object.droneCategory, nullptr, nullptr, &base);
    channel.rangeFactor = 1.0;
    if (header == nullptr)
        return;
    channel.soundHeader = header;
    channel.baseVolume = base;
    channel.sourceX = object.x;
    channel.sourceY = object.y;
    channel.rangeFactor = ambient ? object.rangePercent / 100.0 : 1.0;
    channel.level = ambient ? object.volumePercent / 100.0 : 1.0;
    StartSequence(channel);
    source->channel = c;
}

void SoundLoops::StartPlayerDrone()
{
    if (!Usable() || !listener.present || !listener.hasDrone || listener.droneCategory == kNoCategory)
        return;
    playerChannel.sourceType = soundSourcePlayer;
    playerChannel.fadeFactor = 0.0;
    playerChannel.fadeStart = Now();
    double base = 0.0;
    const SoundHeader* header = soundEffects->PickRandomSound(listener.droneCategory, nullptr, nullptr, &base);
    if (header == nullptr)
        return;
    playerChannel.soundHeader = header;
    playerChannel.baseVolume = base;
    StartSequence(playerChannel);
}

void SoundLoops::StartDroneSounds()
{
    if (!Usable())
        return;
    SortSoundSources();
    RefreshListener();
    uint32_t next = 0;
    for (uint32_t n = 0; n < sourceCount && next < channelLimit && next < kChannels; ++n)
    {
        SoundLoopsSource* source = sorted[n];
        if (source->status == 3)
            continue;
        StartLocalizedDrone(next, source);
        source->channel = next++;
    }
    StartPlayerDrone();
    started = 1;
    dronesFaded = 0;
}

void SoundLoops::StepChannel(SoundLoopsChannel& channel, double now, bool player)
{
    if (channel.state == soundLoopsFadingOut)
    {
        if (now <= channel.fadeStart + kFadeOutTime)
            channel.fadeFactor = (channel.fadeStart + kFadeOutTime - now) / kFadeOutTime;
        else
        {
            StopChannel(channel);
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
    channel.volumeWord =
        player ? GetPlayerLocalizationVolume(channel.baseVolume * channel.fadeFactor)
               : GetSimpleLocalizationVolume(channel.sourceX, channel.sourceY,
                                             channel.level * channel.baseVolume * channel.fadeFactor,
                                             channel.rangeFactor);
    mixer->SetGain(channel.voice, channel.volumeWord);
    // One more copy for every copy that ended: two are always queued.
    const uint32_t finished = channel.bufferFinished.load(std::memory_order_acquire);
    const auto ended = static_cast<int32_t>(finished - channel.tokenSeen);
    if (ended > 0)
    {
        channel.tokenSeen = finished;
        for (int32_t i = 0; i < std::min(ended, 2); ++i)
            QueueCopy(channel);
    }
}

void SoundLoops::Update()
{
    if (!Usable())
        return;
    if (started == 0)
    {
        StartDroneSounds();
        return;
    }
    RefreshListener();
    const double now = Now();
    int32_t idle = -1;
    for (uint32_t c = 0; c < channelLimit && c < kChannels; ++c)
    {
        SoundLoopsChannel& channel = channels[c];
        if (channel.state == soundLoopsIdle)
        {
            if (idle < 0)
                idle = static_cast<int32_t>(c);
            continue;
        }
        DroneSourceObject object;
        const bool found = LookUp(channel.sourceType, channel.sourceIndex, &object);
        bool ends = !found || !object.alive;
        if (found && channel.sourceType != soundSourceAmbient && channel.state == soundLoopsPlaying &&
            InMode(kRules[channel.sourceType].endModes, object.mode))
            ends = true;
        if (found && (std::fabs(object.x - listenerX) > cutDistance || std::fabs(object.y - listenerY) > cutDistance))
            ends = true;
        if (ends && (channel.state == soundLoopsPlaying || channel.state == soundLoopsFadingIn))
        {
            channel.state = soundLoopsFadingOut;
            channel.fadeStart = now;
        }
        if (found)
        {
            channel.sourceX = object.x;
            channel.sourceY = object.y;
        }
        StepChannel(channel, now, false);
    }
    if (dronesFaded == 0)
    {
        if (idle >= 0)
        {
            StopChannel(channels[idle]);
            SortSoundSources();
            for (uint32_t n = 0; n < sourceCount; ++n)
                if (sorted[n]->channel == kNoChannel && sorted[n]->status != 3)
                {
                    StartLocalizedDrone(static_cast<uint32_t>(idle), sorted[n]);
                    break;
                }
        }
        else if (now - lastSortTime > kResortInterval)
        {
            lastSortTime = now;
            SortSoundSources();
            while (true)
            {
                SoundLoopsSource* far = nullptr;
                SoundLoopsSource* near = nullptr;
                for (uint32_t n = 0; n < sourceCount && (far == nullptr || near == nullptr); ++n)
                {
                    if (far == nullptr && sorted[n]->status == 2 && sorted[n]->channel != kNoChannel)
                        far = sorted[n];
                    if (near == nullptr && sorted[n]->status == 0 && sorted[n]->channel == kNoChannel)
                        near = sorted[n];
                }
                if (far == nullptr || near == nullptr)
                    break;
                const uint32_t c = far->channel;
                StopChannel(channels[c]);
                far->channel = kNoChannel;
                StartLocalizedDrone(c, near);
                // A near source whose drone cannot start would be paired again and again.
                if (near->channel == kNoChannel)
                    break;
            }
        }
    }
    if (playerChannel.state != soundLoopsIdle)
        StepChannel(playerChannel, now, true);
}

void SoundLoops::FadeDroneSounds()
{
    if (!Usable())
        return;
    const double now = Now();
    for (SoundLoopsChannel& channel : channels)
        if (channel.state == soundLoopsPlaying || channel.state == soundLoopsFadingIn)
        {
            channel.state = soundLoopsFadingOut;
            channel.fadeStart = now;
        }
    FadeOutPlayerChannel();
    dronesFaded = 1;
}

void SoundLoops::FadeOutPlayerChannel()
{
    if (!Usable())
        return;
    if (playerChannel.state == soundLoopsPlaying || playerChannel.state == soundLoopsFadingIn)
    {
        playerChannel.state = soundLoopsFadingOut;
        playerChannel.fadeStart = Now();
    }
}

void SoundLoops::Silence()
{
    TRACE_FUNCTION();
    if (mixer == nullptr)
        return;
    for (SoundLoopsChannel& channel : channels)
        StopChannel(channel);
    StopChannel(playerChannel);
    dronesFaded = 0;
    started = 0;
}

void SoundLoops::SilencePlayerChannel()
{
    TRACE_FUNCTION();
    if (mixer != nullptr)
        StopChannel(playerChannel);
}

void SoundLoops::StartNewLevel()
{
    if (initialized != 0 && valid != 0)
    {
        started = 0;
        lastSortTime = 0.0;
    }
}

void SoundLoops::SilenceChannel(uint32_t channel)
{
    if (channel < kChannels && mixer != nullptr)
        StopChannel(channels[channel]);
}

void SoundLoops::FadeOutChannel(uint32_t channel)
{
    if (channel < kChannels &&
        (channels[channel].state == soundLoopsPlaying || channels[channel].state == soundLoopsFadingIn))
    {
        channels[channel].state = soundLoopsFadingOut;
        channels[channel].fadeStart = Now();
    }
}

uint32_t SoundLoops::GetNextChannel() const
{
    for (uint32_t c = 0; c < channelLimit && c < kChannels; ++c)
        if (channels[c].state == soundLoopsIdle)
            return c;
    return kNoChannel & 0xFFFFu;
}

void SoundLoops::SetChannelLimit(uint32_t limit)
{
    if (limit < kChannels)
        channelLimit = limit;
}

void SoundLoops::SuspendAllChannels()
{
    if (mixer == nullptr)
        return;
    for (SoundLoopsChannel& channel : channels)
        mixer->SetGain(channel.voice, 0);
    mixer->SetGain(playerChannel.voice, 0);
}

void SoundLoops::ResumeAllChannels()
{
    if (mixer == nullptr)
        return;
    for (SoundLoopsChannel& channel : channels)
        mixer->SetGain(channel.voice, channel.volumeWord);
    mixer->SetGain(playerChannel.voice, playerChannel.volumeWord);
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

void SoundLoops::ShutDown()
{
    Silence();
}
