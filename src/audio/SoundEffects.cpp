/*
 * Turns a request for a sound into commands queued on one or two mixer voices. A category request
 * passes the repeat guard (unless told to skip it), then PickRandomSound, GetNextChannel and
 * StartOnChannel, in that order; a request by record index or audio resource goes straight to the
 * last two. Channel use, history and picks sit in the memory the caller passes in, while
 * categories, volume factors, mixer and end tokens are shared by all callers. Initialize must
 * succeed before anything plays, and CategorizeSoundEffects or NumberSoundsInCategory must have
 * built the categories before one can yield a sound.
 */
#include "SoundEffects.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Logger.h"
#include "MAudioResource.h"
#include "PlatformMixer.h"
#include "SingletonLookup.h"
#include "SoundCategoryManager.h"
#include "SoundEffectManager.h"
#include "SoundHeader.h"
#include "VideoTimer.h"

// The null is a constant initialisation, done before any constructor runs, so it cannot overwrite
// the address that the global below stores in its constructor.
SoundEffects* SoundEffects::soundEffects = nullptr;
SoundEffects soundEffects;

namespace {

// The channel's volume word: right x 65536 + left, each 0x100 at unity.
uint32_t GainWord(int32_t left, int32_t right)
{
    // Each side is held to 16 bits so that neither a negative nor an oversized gain can spill into
    // the other half. Left 256 and right 128 give 0x00800100.
    const auto side = [](int32_t v) { return static_cast<uint32_t>(std::clamp(v, 0, 0xFFFF)); };
    return (side(right) << 16) | side(left);
}

int16_t Volume16(int32_t value)
{
    // Channel records keep gains in signed 16 bits, so the stored copy tops out at 0x7FFF although
    // GainWord lets a side reach 0xFFFF. FadeChannel scales this stored copy.
    return static_cast<int16_t>(std::clamp(value, 0, 0x7FFF));
}

// A random member: the integer part of n x seed / 2^32 (taken modulo n).
uint32_t RandomMember(RandomGenerator& random, uint32_t n)
{
    // The draw is widened to 64 bits so that the product keeps its upper half: a seed of
    // 0x80000000 with n = 5 gives 2.5, hence member 2. n must not be 0, because the remainder
    // would divide by it; PickRandomSound turns empty categories away first.
    const uint64_t seed = random.Crank();
    return static_cast<uint32_t>((seed * n) >> 32) % n;
}

} // namespace

SoundEffects::SoundEffects()
{
    soundEffects = this;
}

SoundEffects::~SoundEffects()
{
    // A player built later may have taken over the pointer, so it is cleared only while it still
    // names this one.
    if (soundEffects == this)
        soundEffects = nullptr;
}

// The checks run in order of dependence: factors, record managers, mixer, then the mixer's
// version. The three flags that permit playing are set only after all of them pass, so a first
// call that fails leaves the player refusing every sound.
bool SoundEffects::Initialize(const SoundVolumeFactors& factors, platform::Mixer* output)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("Initializing sound channels.");
    if (!factors.Complete())
    {
        LOG_MESSAGE("The General singleton pointer was NULL.");
        TRACE_FAILURE();
        return false;
    }
    // Only the pointers are copied. The factors they point to must outlive the player's use of
    // them, since ClassFactor reads through them at every play.
    volumes = factors;
    if (!ObtainSingleton(videoTimer, VideoTimer::videoTimer, "The VideoTimer singleton pointer was NULL.") ||
        !ObtainSingleton(soundCategoryManager, SoundCategoryManager::soundCategoryManager,
                         "The SoundCategoryManager singleton pointer was NULL.") ||
        !ObtainSingleton(soundEffectManager, SoundEffectManager::soundEffectManager,
                         "The SoundEffectManager singleton pointer was NULL."))
    {
        TRACE_FAILURE();
        return false;
    }
    mixer = output != nullptr ? output : &platform::SystemMixer();
    // A mixer that is already open is used as it stands; the default rate applies only when it is
    // opened here.
    if (!mixer->IsOpen())
    {
        const char* reason = "";
        if (!mixer->Open(platform::Mixer::kDefaultRate, &reason))
        {
            // The game runs on without a sound card: sounds are mixed into
            // nothing, at the pace a card would take them, so that they end,
            // report their ends and free their voices as they would be heard.
            LOG_FORMAT("The sound output could not be opened (%s); sound is mixed without a device.", reason);
            mixer->OpenNull(platform::Mixer::kDefaultRate, platform::NullTiming::wallClock);
        }
    }
    // Has to follow the opening of the mixer, because a closed one counts as unavailable.
    CheckNewSoundManagerAvailability();
    if (!newSoundManagerAvailable)
    {
        LOG_MESSAGE("New sound manager was not available.");
        LOG_MESSAGE("SoundEffects object initialization failed!");
        TRACE_FAILURE();
        return false;
    }
    // Brings the voices and the player's own channel records to the same idle state. Memories held
    // by others are not touched here.
    for (uint32_t i = 0; i < kChannels; i++)
    {
        LOG_FORMAT("Allocating sound channel %d.", static_cast<int>(i));
        own.channels[i].voice = i;
        own.channels[i].free = 1;
        mixer->Stop(i);
    }
    enabled = 1;
    initialized = 1;
    valid = 1;
    localizationMode = 0;
    // Until this line the program's own context has no clock, and Now reads 0.0 for it.
    program.clock = videoTimer;
    LOG_MESSAGE("SoundEffects object initialization was successful.");
    return true;
}

void SoundEffects::CheckNewSoundManagerAvailability()
{
    newSoundManagerAvailable =
        mixer != nullptr && mixer->IsOpen() && CheckVersionNumber(platform::kAudioVersion, 3, 0, 0);
}

bool SoundEffects::CheckVersionNumber(const platform::NumVersion& version, uint8_t major, uint8_t minor,
                                      uint8_t revision)
{
    if (version.majorRev != major)
        return version.majorRev > major;
    // The minor and bug-fix numbers share one byte, four bits each: 0x12 is minor 1, bug fix 2.
    const uint32_t versionMinor = version.minorAndBugRev >> 4;
    const uint32_t versionBug = version.minorAndBugRev & 0x0Fu;
    if (versionMinor != minor)
        return versionMinor > minor;
    return versionBug >= revision;
}

bool SoundEffects::Playable() const
{
    return enabled != 0 && initialized != 0 && valid != 0 && newSoundManagerAvailable && mixer != nullptr;
}

double SoundEffects::Now(const SoundEffectsFor& as)
{
    return as.clock != nullptr ? as.clock->clock : 0.0;
}

double SoundEffects::ClassFactor(uint32_t volumeClass) const
{
    // Without a full set of factors a sound plays unscaled rather than silent, and no null pointer
    // is followed.
    if (!volumes.Complete())
        return 1.0;
    switch (volumeClass)
    {
    case SoundCategoryPropertiesResource::kEffectsVolume:
        return *volumes.soundEffects;
    case SoundCategoryPropertiesResource::kVoiceVolume:
        return *volumes.voice;
    case SoundCategoryPropertiesResource::kDroneVolume:
        return *volumes.drone;
    default:
        return 1.0;
    }
}

uint32_t SoundEffects::NextToken()
{
    // Zero is skipped when the counter wraps, because it is the value that unused channels and
    // untouched finished tokens start with. One counter serves all memories, so a token names one
    // start whichever memory asked for it.
    if (++tokenSerial == 0)
        ++tokenSerial;
    return tokenSerial;
}

void SoundEffects::PollChannels(const SoundEffectsFor& as)
{
    // A channel becomes free only when its voice reports the very token it was started with. A
    // notice left over from an earlier sound on that voice carries another token and cannot free
    // the newer sound's channel.
    for (SoundEffectsChannel& channel : as.memory->channels)
        if (channel.free == 0 && channel.voice < kChannels &&
            finishedTokens[channel.voice].load(std::memory_order_acquire) == channel.startedToken)
            channel.free = 1;
}

// Does more than test: an accepted request is written to the history at once, even if no sound or
// channel is found for it afterwards. A refused one leaves the history alone, so repeated requests
// do not extend the wait. After a start at 10.0, a request at 10.2 is refused and one at 10.25 is
// accepted.
bool SoundEffects::SoundCategoryCanBePlayed(const SoundEffectsFor& as, uint32_t category, double time)
{
    SoundEffectsHistoryEntry* const history = as.memory->history;
    for (uint32_t k = 0; k < kHistory; k++)
    {
        const SoundEffectsHistoryEntry& entry = history[k];
        if (entry.category != category)
            continue;
        if (time - entry.startTime < kRepeatGuard)
            return false;
        // Entries run from newest to oldest, so the first match is the latest start and older ones
        // cannot matter.
        break;
    }
    // Moves from the back, so each entry is copied before it is overwritten. The oldest drops out,
    // and a category pushed out by 20 later starts is no longer guarded.
    for (uint32_t i = kHistory - 1; i > 0; i--)
        history[i] = history[i - 1];
    history[0] = {category, time};
    return true;
}

// Change is noticed by the record counts alone. Tables swapped for others of the same size need
// categorizationDone set to 0 to be read again.
bool SoundEffects::CategorizationRequired() const
{
    const uint32_t categoryCount = soundCategoryManager != nullptr ? soundCategoryManager->ResourceCount() : 0;
    const uint32_t soundCount = soundEffectManager != nullptr ? soundEffectManager->ResourceCount() : 0;
    return categorizationDone == 0 || categoryCount != categorizedCategories || soundCount != categorizedSoundEffects;
}

// Rebuilds every slot from the record tables, or does nothing when the counts still match. It
// returns true in either case, and also without managers, so the result does not show that
// categories exist. The ID range is inclusive at both ends.
bool SoundEffects::CategorizeSoundEffects(uint32_t firstID, uint32_t lastID)
{
    TRACE_FUNCTION();
    if (soundCategoryManager == nullptr || soundEffectManager == nullptr)
        return true;
    if (!CategorizationRequired())
        return true;
    categorizationDone = 0;
    for (SoundEffectsCategory& slot : categories)
    {
        // Clearing all slots first also drops those past the new category count. The picks live in
        // each caller's memory and survive this, so a remembered pick may be larger than the new
        // member count.
        slot = SoundEffectsCategory{};
    }
    categorizedCategories = soundCategoryManager->ResourceCount();
    categorizedSoundEffects = soundEffectManager->ResourceCount();
    categorizationDone = 1;
    // A slot's number is the category's index in its table, not its ID; indices from 200 up get no
    // slot.
    const uint32_t count = std::min(categorizedCategories, kCategories);
    for (uint32_t c = 0; c < count; c++)
    {
        SoundEffectsCategory& slot = categories[c];
        const SoundCategoryPropertiesResource* record = soundCategoryManager->GetSoundCategory(c);
        if (record == nullptr)
            continue;
        slot.categoryID = soundCategoryManager->GetResourceIDFromIndex(c);
        slot.orderMode = record->orderMode;
        slot.volumeClass = record->volumeClass;
        for (uint32_t i = 0; i < soundEffectManager->ResourceCount(); i++)
        {
            const uint32_t id = soundEffectManager->GetResourceIDFromIndex(i);
            const SoundEffectPropertiesResource* effect = soundEffectManager->GetSoundEffect(i);
            // An effect lists the IDs of the categories it belongs to, so one effect may become a
            // member of several slots.
            if (effect == nullptr || id < firstID || id > lastID ||
                std::find(std::begin(effect->soundCategories), std::end(effect->soundCategories), slot.categoryID) ==
                    std::end(effect->soundCategories))
                continue;
            // A record without a playable sound is no member: it could never be heard.
            if (soundEffectManager->GetSoundHeader(i) == nullptr)
            {
                LOG_FORMAT("Sound effect %d has no playable sound; it is left out of its categories.",
                           static_cast<int>(id));
                continue;
            }
            // Stores the record's index, not its ID, along with copies of its volume and duration
            // as they are now.
            slot.members.push_back({i, effect->volume, effect->duration, 0});
        }
        slot.memberCount = static_cast<uint32_t>(slot.members.size());
        slot.usable = slot.memberCount > 0 ? 1 : 0;
    }
    return true;
}

uint32_t SoundEffects::NumberSoundsInCategory(uint32_t category)
{
    // Builds the categories on demand, which PickRandomSound does not do. A caller that relies on
    // picks can ask for a count first.
    if (CategorizationRequired())
        CategorizeSoundEffects(SoundEffectManager::kFirstID, SoundEffectManager::kFirstID + 1000);
    if (category >= kCategories || category >= categorizedCategories)
        return 0;
    return categories[category].memberCount;
}

// Chooses a member by the category's order rule and works out its volume, without starting
// anything. The choice is remembered in the caller's memory even when the sound turns out to be
// missing, so that member's turn is used up. The output pointers may be null, and are written only
// when a header is returned.
const SoundHeader* SoundEffects::PickRandomSound(const SoundEffectsFor& as, uint32_t category, uint32_t* soundIndex,
                                                 double* duration, double* volume)
{
    if (category >= kCategories)
        return nullptr;
    SoundEffectsCategory& slot = categories[category];
    // Refuses empty or unbuilt slots, a member count that disagrees with the list, and a category
    // whose level has been set to 0.
    if (slot.usable == 0 || slot.memberCount == 0 || slot.members.size() != slot.memberCount || slot.level == 0.0)
        return nullptr;
    const uint32_t n = slot.memberCount;
    SoundEffectsPicks& picks = as.memory->picks[category];
    const int32_t last = picks.lastPick;
    uint32_t m = 0;
    if (picks.pickedBefore == 0)
    {
        m = slot.orderMode == SoundCategoryPropertiesResource::kSequentialOrder ? 0 : RandomMember(*as.random, n);
        picks.pickedBefore = 1;
    }
    else if (slot.orderMode == SoundCategoryPropertiesResource::kSequentialOrder)
        m = static_cast<uint32_t>(last + 1) >= n ? 0 : static_cast<uint32_t>(last + 1);
    else if (n == 1)
        m = 0;
    else if (n == 2)
        m = last == 0 ? 1 : 0;
    else if (n == 3)
    {
        // With three members, one random bit decides between the two that were not played last.
        // The pick before last is not considered, as excluding it too would leave no choice.
        const bool bit = (as.random->Crank() & 0x10000u) != 0;
        if (last == 0)
            m = bit ? 2 : 1;
        else if (last == 1)
            m = bit ? 2 : 0;
        else
            m = bit ? 1 : 0;
    }
    else
    {
        uint32_t tried = 0;
        for (int attempt = 1; attempt <= 21; attempt++)
        {
            // With four or more members the last two picks are both avoided. Up to 11 random draws
            // are made; if all hit an excluded member, the search steps upwards from the last
            // draw. As at most two members are excluded, two steps suffice: with n = 5 and picks 4
            // and 0 excluded, a final draw of 4 steps to 0, then to 1.
            tried = attempt <= 11 ? RandomMember(*as.random, n) : (tried + 1 >= n ? 0 : tried + 1);
            if (static_cast<int32_t>(tried) != last && static_cast<int32_t>(tried) != picks.pickBeforeLast)
                break;
        }
        m = tried;
    }
    picks.pickBeforeLast = last;
    picks.lastPick = static_cast<int32_t>(m);
    SoundEffectsCategoryMember& member = slot.members[m];
    member.playCount++;
    // The table may have changed since the categories were made.
    const SoundHeader* header =
        soundEffectManager != nullptr ? soundEffectManager->GetSoundHeader(member.index) : nullptr;
    if (header == nullptr)
        return nullptr;
    if (soundIndex != nullptr)
        *soundIndex = member.index;
    if (duration != nullptr)
        *duration = member.duration;
    // A class factor of 0.5, a level of 1.0 and a member volume of 0.8 give 0.4, which PlaySound
    // turns into gain 102 of 256.
    if (volume != nullptr)
        *volume = ClassFactor(slot.volumeClass) * slot.level * member.volume;
    return header;
}

// Returns the lowest free channel under the limit, else a busy one to take over, else -1. The
// channel is not reserved: it still counts as it did until StartOnChannel marks it busy.
int32_t SoundEffects::GetNextChannel(const SoundEffectsFor& as, SoundEffectsPriority priority)
{
    PollChannels(as);
    if (channelLimit == 0)
        return -1;
    const double now = Now(as);
    int32_t candidate[2] = {-1, -1};
    double bound[2] = {std::trunc(now), std::trunc(now)};
    for (uint32_t i = 0; i < channelLimit && i < kChannels; i++)
    {
        const SoundEffectsChannel& channel = as.memory->channels[i];
        if (channel.free != 0)
            return static_cast<int32_t>(i);
        const int32_t p = channel.priority;
        // The priority indexes the two-element arrays below, so any other value must be passed
        // over.
        if (p != 0 && p != 1)
            continue;
        const double remaining = channel.endTime - now;
        // The bound keeps only whole seconds, so the choice is not strictly the shortest
        // remainder. After a channel with 2.7 s left sets the bound to 2, one with 2.3 s does not
        // replace it, but one with 1.9 s does.
        if (remaining < bound[p])
        {
            candidate[p] = static_cast<int32_t>(i);
            bound[p] = std::trunc(remaining);
        }
    }
    // An ordinary channel is given up first, whoever asks. A high one is given up only to a high
    // request, so an ordinary request fails when only high channels are left.
    if (candidate[0] >= 0)
        return candidate[0];
    if (priority == soundEffectsPriorityHigh)
        return candidate[1];
    return -1;
}

bool SoundEffects::StartOnChannel(const SoundEffectsFor& as, int32_t index, const SoundHeader* header,
                                  SoundEffectsPriority priority, double duration, int32_t left, int32_t right,
                                  double delay)
{
    // Checked before the record is touched, so a bad header or index leaves the channel and
    // whatever it is playing as they were.
    if (header == nullptr || !header->Playable() || index < 0 || index >= static_cast<int32_t>(kChannels))
        return false;
    SoundEffectsChannel& channel = as.memory->channels[index];
    channel.free = 0;
    // Used to rank channels for takeover, not to free them. It counts from the call and does not
    // include the delay.
    channel.endTime = Now(as) + duration;
    channel.priority = priority;
    channel.leftVolume = Volume16(left);
    channel.rightVolume = Volume16(right);
    // The old sound is stopped before the gain is changed, so that it is not heard at the new
    // sound's volume.
    mixer->Stop(channel.voice);
    mixer->SetGain(channel.voice, GainWord(left, right));
    bool queued = true;
    if (delay > 0.0)
    {
        // A delay of 0.5 s becomes 1000 half-milliseconds; 40 s would be 80000 and is held at
        // 65535. The limit is applied before the conversion, so a huge delay cannot overflow the
        // integer.
        const double halfMilliseconds = std::min(delay * 2000.0, static_cast<double>(kLongestDelay));
        queued = mixer->Wait(channel.voice, static_cast<uint32_t>(halfMilliseconds));
    }
    // The token must be in the record before the callback is queued with it, since PollChannels
    // compares the two. The callback follows the play command so that it reports the end of the
    // sound, not its start.
    channel.startedToken = NextToken();
    queued = queued && mixer->Play(channel.voice, header->sound) &&
             mixer->Callback(channel.voice, &finishedTokens[channel.voice], channel.startedToken);
    if (!queued)
    {
        // Clears whatever part was queued. Without its callback the channel would never be
        // reported finished, so it is freed by hand.
        mixer->Stop(channel.voice);
        channel.free = 1;
        return false;
    }
    return true;
}

bool SoundEffects::PlaySound(const SoundEffectsFor& as, uint32_t category, SoundEffectsPriority priority,
                             double* duration, double delay, int16_t* channelOut, bool skipRepeatGuard)
{
    if (enabled == 0 || initialized == 0)
    {
        std::puts("SoundEffects::PlaySound() - Not enabled");
        return false;
    }
    if (!newSoundManagerAvailable || mixer == nullptr)
    {
        std::puts("SoundEffects::PlaySound() - Sound manager not available");
        return false;
    }
    if (valid == 0)
    {
        std::puts("SoundEffects::PlaySound() - Not valid");
        return false;
    }
    // The guard comes before the pick, so a refused request neither advances the category's order
    // nor draws from the generator. When no channel is found later, both the history entry and the
    // pick stay used.
    if (!skipRepeatGuard && !SoundCategoryCanBePlayed(as, category, Now(as)))
        return false;
    double length = 0.0;
    double volume = 0.0;
    const SoundHeader* header = PickRandomSound(as, category, nullptr, &length, &volume);
    if (header == nullptr)
    {
        std::puts("SoundEffects::PlaySound() - Could not pick random sound");
        return false;
    }
    const int32_t channel = GetNextChannel(as, priority);
    if (channel < 0)
    {
        std::puts("SoundEffects::PlaySound() - Could not get channel");
        return false;
    }
    // Gain 256 is unity, and the same value on both sides keeps the sound centred.
    const int32_t gain = static_cast<int32_t>(volume * 256.0);
    if (!StartOnChannel(as, channel, header, priority, length, gain, gain, delay))
        return false;
    if (channelOut != nullptr)
        *channelOut = static_cast<int16_t>(channel);
    if (duration != nullptr)
        *duration = length;
    return true;
}

bool SoundEffects::PlayLocalizedSound(const SoundEffectsFor& as, uint32_t category, double x, double y,
                                      SoundEffectsPriority priority, double* duration, double delay,
                                      int16_t* channel, bool skipRepeatGuard)
{
    if (!Playable())
        return false;
    if (!skipRepeatGuard && !SoundCategoryCanBePlayed(as, category, Now(as)))
        return false;
    const double dx = x - as.memory->listenerX;
    const double dy = y - as.memory->listenerY;
    // The mode picks the panning method: 0 uses one voice with two gains, 1 uses a voice for each
    // side. Other values play nothing, though the guard has by then recorded the request.
    if (localizationMode == 0)
        return PlaySimpleLocalizedSound(as, category, dx, dy, priority, duration, delay, channel);
    if (localizationMode == 1)
        return PlayComplexLocalizedSound(as, category, dx, dy, priority, duration, delay, channel);
    return false;
}

bool SoundEffects::PlayDirectedSound(const SoundEffectsFor& as, uint32_t category, double x, double y,
                                     SoundEffectsPriority priority, double* duration, double delay, int16_t* channel)
{
    double dx = x - as.memory->listenerX;
    double dy = y - as.memory->listenerY;
    const double squared = dx * dx + dy * dy;
    // 160000 is 400 squared, so the root is taken only for distant sources. These are drawn in to
    // 400 units in the same direction: an offset of (600, 800) is 1000 away, is scaled by 0.4 and
    // becomes (240, 320).
    if (squared > 160000.0)
    {
        const double scale = 400.0 / std::sqrt(squared);
        dx *= scale;
        dy *= scale;
    }
    // The listener's position is added back because PlayLocalizedSound subtracts it again. The
    // repeat guard is always in force on this path.
    return PlayLocalizedSound(as, category, as.memory->listenerX + dx, as.memory->listenerY + dy, priority, duration,
                              delay, channel, false);
}

bool SoundEffects::PlaySimpleLocalizedSound(const SoundEffectsFor& as, uint32_t category, double dx, double dy,
                                            SoundEffectsPriority priority, double* duration, double delay,
                                            int16_t* channelOut)
{
    double length = 0.0;
    double volume = 0.0;
    const SoundHeader* header = PickRandomSound(as, category, nullptr, &length, &volume);
    if (header == nullptr)
        return false;
    // Set as soon as a sound is picked, so the caller may receive a duration even when the call
    // then fails for want of a channel.
    if (duration != nullptr)
        *duration = length;
    const int32_t channel = GetNextChannel(as, priority);
    if (channel < 0)
        return false;
    // Two ears 100 units either side of the listener (further apart for a
    // source more than 100 units to the side), a distance falloff beyond 400.
    const double q = (dy > -8.0 && dy < 8.0) ? 256.0 : dy * dy;
    double hL = 100.0;
    double hR = 100.0;
    if (dx < -100.0 || dx > 100.0)
    {
        hL = 200.0 - dx;
        hR = dx + 200.0;
    }
    const double dL = std::sqrt(hL * hL + q);
    const double dR = std::sqrt(hR * hR + q);
    // Each ear's gain runs from near 0, with the source on its far side, to near 1, with the
    // source straight out on its own side. At dx = 300 and dy = 0, hL is -100 and hR is 500,
    // giving about 0.006 and 1.0. Within 100 units to either side both ears match and the sound is
    // centred.
    const double gL = 0.5 + 0.5 * hL / dL;
    const double gR = 0.5 + 0.5 * hR / dR;
    const double aL = dL > 400.0 ? gL * 400.0 / dL : gL;
    const double aR = dR > 400.0 ? gR * 400.0 / dR : gR;
    // Lifts both sides so that the louder ear gets the square root of its gain. At least one of hL
    // and hR is positive, so the larger gain exceeds 0.5 and the factor stays below about 1.42.
    const double n = std::sqrt(1.0 / std::max(gL, gR));
    const int32_t left = static_cast<int32_t>(aL * n * volume * 256.0);
    const int32_t right = static_cast<int32_t>(aR * n * volume * 256.0);
    if (!StartOnChannel(as, channel, header, priority, length, left, right, delay))
        return false;
    if (channelOut != nullptr)
        *channelOut = static_cast<int16_t>(channel);
    return true;
}

bool SoundEffects::PlayComplexLocalizedSound(const SoundEffectsFor& as, uint32_t category, double dx, double dy,
                                             SoundEffectsPriority priority, double* duration, double delay,
                                             int16_t* channelOut)
{
    double length = 0.0;
    double volume = 0.0;
    const SoundHeader* header = PickRandomSound(as, category, nullptr, &length, &volume);
    if (header == nullptr)
        return false;
    if (duration != nullptr)
        *duration = length;
    const int32_t first = GetNextChannel(as, priority);
    if (first < 0)
        return false;
    // The first is counted as busy while the second is sought.
    const int32_t savedFree = as.memory->channels[first].free;
    as.memory->channels[first].free = 0;
    const int32_t second = GetNextChannel(as, priority);
    as.memory->channels[first].free = savedFree;
    if (second < 0 || second == first)
        return false;
    double gainLeft = 1.0;
    double gainRight = 1.0;
    if (dx != 0.0)
    {
        // The far ear is turned down more the further the source lies to the side: dx = 100 and dy
        // = 50 give r = 2 and a quarter of the gain on the left. When dy is 0 the ratio is
        // infinite and that ear is silent; dx = 0 skips this and leaves both at full.
        const double r = std::fabs(dx / dy);
        if (dx >= 0.0)
            gainLeft = 1.0 / (r + 2.0);
        else
            gainRight = 1.0 / (r + 2.0);
    }
    const double distance = std::sqrt(dx * dx + dy * dy);
    // Beyond 400 units the volume falls in proportion to distance, so at 800 it is halved.
    if (distance > 400.0)
        volume *= 400.0 / distance;
    // Both voices are queued before the output's next pass, so the two halves
    // start together; the far ear's delay is below one output frame.
    const bool started =
        StartOnChannel(as, first, header, priority, length, static_cast<int32_t>(gainLeft * volume * 256.0), 0,
                       delay) &&
        StartOnChannel(as, second, header, priority, length, 0, static_cast<int32_t>(gainRight * volume * 256.0),
                       delay);
    if (!started)
        return false;
    syncIdentifier++;
    if (channelOut != nullptr)
        *channelOut = static_cast<int16_t>(first);
    return true;
}

// Plays one record by its table index. No category is involved, so neither the repeat guard nor
// the picks are consulted or changed.
bool SoundEffects::PlaySoundEffectResource(const SoundEffectsFor& as, uint32_t index, SoundEffectsPriority priority,
                                           double* duration, double delay, bool voice, int16_t* channelOut)
{
    if (!Playable() || soundEffectManager == nullptr)
        return false;
    const SoundEffectPropertiesResource* record = soundEffectManager->GetSoundEffect(index);
    const SoundHeader* header = soundEffectManager->GetSoundHeader(index);
    if (record == nullptr || header == nullptr)
        return false;
    const int32_t channel = GetNextChannel(as, priority);
    if (channel < 0)
        return false;
    // The caller states whether the record is speech, which decides the volume setting that scales
    // it.
    const double factor = ClassFactor(voice ? SoundCategoryPropertiesResource::kVoiceVolume
                                            : SoundCategoryPropertiesResource::kEffectsVolume);
    const int32_t gain = static_cast<int32_t>(record->volume * factor * 256.0);
    if (!StartOnChannel(as, channel, header, priority, record->duration, gain, gain, delay))
        return false;
    if (duration != nullptr)
        *duration = record->duration;
    if (channelOut != nullptr)
        *channelOut = static_cast<int16_t>(channel);
    return true;
}

bool SoundEffects::PlayAudioResource(const SoundEffectsFor& as, const MAudioResource* audio,
                                     SoundEffectsPriority priority, double volume, double* duration, double delay,
                                     int16_t* channelOut)
{
    if (!Playable() || audio == nullptr || audio->GetSoundHeaderPointer() == nullptr)
        return false;
    const int32_t channel = GetNextChannel(as, priority);
    if (channel < 0)
        return false;
    const double factor = ClassFactor(SoundCategoryPropertiesResource::kEffectsVolume);
    // The caller's volume stands in for a record's own, and the effects setting still applies to
    // it.
    const int32_t gain = static_cast<int32_t>(volume * 256.0 * factor);
    const double length = audio->GetSoundDuration();
    if (!StartOnChannel(as, channel, audio->GetSoundHeaderPointer(), priority, length, gain, gain, delay))
        return false;
    if (duration != nullptr)
        *duration = length;
    if (channelOut != nullptr)
        *channelOut = static_cast<int16_t>(channel);
    return true;
}

bool SoundEffects::GetSoundEffectDuration(uint32_t index, double* duration)
{
    if (!Playable() || soundEffectManager == nullptr)
        return false;
    const SoundEffectPropertiesResource* record = soundEffectManager->GetSoundEffect(index);
    if (record == nullptr)
        return false;
    if (duration != nullptr)
        *duration = record->duration;
    return true;
}

const SoundHeader* SoundEffects::GetSoundEffectProperties(uint32_t index, double* duration, double* volume)
{
    if (!Playable() || soundEffectManager == nullptr)
        return nullptr;
    const SoundEffectPropertiesResource* record = soundEffectManager->GetSoundEffect(index);
    const SoundHeader* header = soundEffectManager->GetSoundHeader(index);
    if (record == nullptr || header == nullptr)
        return nullptr;
    if (duration != nullptr)
        *duration = record->duration;
    // Starts nothing: the header and volume go to a caller that plays the sound itself. The drone
    // setting is applied as it is now, so a later change needs a new call.
    if (volume != nullptr)
        *volume = record->volume * ClassFactor(SoundCategoryPropertiesResource::kDroneVolume);
    return header;
}

void SoundEffects::SilenceChannel(const SoundEffectsFor& as, int16_t channel)
{
    if (channel < 0 || channel >= static_cast<int16_t>(kChannels))
        return;
    if (mixer != nullptr)
        mixer->Stop(as.memory->channels[channel].voice);
    // Freed at once instead of waiting for the end notice, which a sound cut short need not
    // deliver.
    as.memory->channels[channel].free = 1;
}

void SoundEffects::Silence(const SoundEffectsFor& as)
{
    TRACE_FUNCTION();
    // Covers all 64 channels whatever the channel limit, since sounds begun before the limit was
    // lowered may still be playing above it.
    for (int16_t i = 0; i < static_cast<int16_t>(kChannels); i++)
        SilenceChannel(as, i);
    // Once this returns, no stopped sound's samples are touched again.
    if (mixer != nullptr)
        mixer->Synchronize();
}

void SoundEffects::FadeChannel(const SoundEffectsFor& as, int16_t channel, double factor)
{
    if (channel < 0 || channel >= static_cast<int16_t>(kChannels) || mixer == nullptr)
        return;
    // Picks up finished sounds first, so that the gain of a voice that has already ended is left
    // alone.
    PollChannels(as);
    const SoundEffectsChannel& record = as.memory->channels[channel];
    if (record.free != 0)
        return;
    // The factor applies to the gains the sound started with, which stay unchanged in the record.
    // Fading by 0.5 twice therefore leaves a gain of 200 at 100, not 50, and a factor of 1.0
    // restores it.
    mixer->SetGain(record.voice, GainWord(static_cast<int32_t>(record.leftVolume * factor),
                                          static_cast<int32_t>(record.rightVolume * factor)));
}

void SoundEffects::ShutDown()
{
    TRACE_FUNCTION();
    Silence(program);
    // Makes Playable and PlaySound refuse from here on, although the enabled, initialized and
    // valid flags stay set. Another availability check against an open mixer would let sounds
    // through again.
    newSoundManagerAvailable = false;
}

void SoundEffects::SetChannelLimit(int16_t limit)
{
    // Accepts 0 to 63 and ignores anything else. With 0 GetNextChannel finds no channel at all;
    // sounds already playing above a lowered limit run on.
    if (limit >= 0 && limit < static_cast<int16_t>(kChannels))
        channelLimit = static_cast<uint32_t>(limit);
}

bool SoundEffectsFor::PlaySound(uint32_t category, SoundEffectsPriority priority, double* duration, double delay,
                                int16_t* channel, bool skipRepeatGuard) const
{
    SoundEffects* const player = SoundEffects::soundEffects;
    // The pointer is read afresh on each call, and without a player the output parameters are left
    // untouched. The same holds for the forwarding methods below.
    return player != nullptr && player->PlaySound(*this, category, priority, duration, delay, channel, skipRepeatGuard);
}

bool SoundEffectsFor::PlayLocalizedSound(uint32_t category, double x, double y, SoundEffectsPriority priority,
                                         double* duration, double delay, int16_t* channel, bool skipRepeatGuard) const
{
    SoundEffects* const player = SoundEffects::soundEffects;
    return player != nullptr &&
           player->PlayLocalizedSound(*this, category, x, y, priority, duration, delay, channel, skipRepeatGuard);
}

bool SoundEffectsFor::PlayDirectedSound(uint32_t category, double x, double y, SoundEffectsPriority priority,
                                        double* duration, double delay, int16_t* channel) const
{
    SoundEffects* const player = SoundEffects::soundEffects;
    return player != nullptr && player->PlayDirectedSound(*this, category, x, y, priority, duration, delay, channel);
}

bool SoundEffectsFor::PlaySoundEffectResource(uint32_t index, SoundEffectsPriority priority, double* duration,
                                              double delay, bool voice, int16_t* channel) const
{
    SoundEffects* const player = SoundEffects::soundEffects;
    return player != nullptr &&
           player->PlaySoundEffectResource(*this, index, priority, duration, delay, voice, channel);
}

bool SoundEffectsFor::PlayAudioResource(const MAudioResource* audio, SoundEffectsPriority priority, double volume,
                                        double* duration, double delay, int16_t* channel) const
{
    SoundEffects* const player = SoundEffects::soundEffects;
    return player != nullptr && player->PlayAudioResource(*this, audio, priority, volume, duration, delay, channel);
}

const SoundHeader* SoundEffectsFor::PickRandomSound(uint32_t category, uint32_t* soundIndex, double* duration,
                                                    double* volume) const
{
    SoundEffects* const player = SoundEffects::soundEffects;
    return player != nullptr ? player->PickRandomSound(*this, category, soundIndex, duration, volume) : nullptr;
}

bool SoundEffectsFor::GetSoundEffectDuration(uint32_t index, double* duration) const
{
    SoundEffects* const player = SoundEffects::soundEffects;
    return player != nullptr && player->GetSoundEffectDuration(index, duration);
}

void SoundEffectsFor::Silence() const
{
    // With no player there is nothing to stop, so the call does nothing; the channel records in
    // this memory are then left as they are.
    if (SoundEffects* const player = SoundEffects::soundEffects; player != nullptr)
        player->Silence(*this);
}

void SoundEffectsFor::SilenceChannel(int16_t channel) const
{
    if (SoundEffects* const player = SoundEffects::soundEffects; player != nullptr)
        player->SilenceChannel(*this, channel);
}

void SoundEffectsFor::FadeChannel(int16_t channel, double factor) const
{
    if (SoundEffects* const player = SoundEffects::soundEffects; player != nullptr)
        player->FadeChannel(*this, channel, factor);
}
