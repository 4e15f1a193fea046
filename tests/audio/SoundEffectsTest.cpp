// The sound effect player and the interface sounds on the null mixer: the
// pick among category members, the repeat guard, channel stealing by
// priority, panning, start delays, end notices, and the interface categories.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "AudioManager.h"
#include "AudioProbe.h"
#include "ContainerBuilder.h"
#include "LogCapture.h"
#include "MPath.h"
#include "MResource.h"
#include "MResourceFile.h"
#include "ProgramRandom.h"
#include "RandomNumber.h"
#include "SavedGlobals.h"
#include "SharedWorld.h"
#include "SoundRecordFixture.h"
#include "TempFolder.h"
#include "VideoTimer.h"
#include "World.h"

namespace {

using Effect = SoundEffectPropertiesResource;

// Categories 1000-1004 in table order: 1, 2, 3 and 5 members picked by the
// random rules, and 4 members in sequence. Every member is its own record.
class SoundEffectsPlayer : public SoundRecordFixture
{
protected:
    static constexpr uint32_t kMembers[] = {1, 2, 3, 5, 4};

    void SetUp() override
    {
        SoundRecordFixture::SetUp();
        saved.Set(VideoTimer::videoTimer->clock, 100.0);
        const int order = ResourceLayout::kBigEndian;
        ContainerBuilder builder(order);
        uint32_t id = 20000;
        for (uint32_t c = 0; c < 5; ++c)
        {
            builder.Add(Category::kType, 1000 + c, SoundRecords::Category(c == 4 ? 2 : 1, 1, order));
            firstMember.push_back(id - 20000);
            for (uint32_t m = 0; m < kMembers[c]; ++m)
                builder.Add(Effect::kType, id++, SoundRecords::Effect({1000 + c}, 1.0f, tone, order));
        }
        Load(builder);
        ASSERT_EQ(effects.ResourceCount(), 15u);
    }

    // The member number of the next pick of category `c`, for `as` (the
    // sounds outside a world when none).
    int32_t Pick(uint32_t c, const SoundEffectsFor* as = nullptr)
    {
        uint32_t index = 0;
        if (player.PickRandomSound(as != nullptr ? *as : player.program, c, &index, nullptr, nullptr) == nullptr)
            return -1;
        return static_cast<int32_t>(index - firstMember[c]);
    }

    using Category = SoundCategoryPropertiesResource;
    const MAudioResource tone = SoundRecords::Tone(22050, 2205);  // 0.1 s
    std::vector<uint32_t> firstMember;
};

TEST_F(SoundEffectsPlayer, PicksFollowTheRuleOfTheMemberCount)
{
    for (uint32_t c = 0; c < 5; ++c)
        EXPECT_EQ(player.NumberSoundsInCategory(c), kMembers[c]) << c;
    EXPECT_EQ(player.NumberSoundsInCategory(5), 0u);

    // One member: always it.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Pick(0), 0);
    // Two: strict alternation from a random first pick.
    int32_t last = Pick(1);
    for (int i = 0; i < 10; ++i)
    {
        const int32_t m = Pick(1);
        EXPECT_EQ(m, 1 - last);
        last = m;
    }
    // Three: one of the other two, chosen by bit 16 of the next draw.
    last = Pick(2);
    for (int i = 0; i < 200; ++i)
    {
        const bool bit = ((player.program.random->currentSeed * RandomNumber::kMultiplier + RandomNumber::kIncrement) &
                          0x10000u) != 0;
        const int32_t expected = last == 0 ? (bit ? 2 : 1) : last == 1 ? (bit ? 2 : 0) : (bit ? 1 : 0);
        const int32_t m = Pick(2);
        ASSERT_EQ(m, expected) << "after " << last;
        last = m;
    }
    // Five: never either of the last two picks, and every member in time.
    int32_t before = -1;
    last = Pick(3);
    std::set<int32_t> seen;
    for (int i = 0; i < 500; ++i)
    {
        const int32_t m = Pick(3);
        ASSERT_NE(m, last);
        ASSERT_NE(m, before);
        seen.insert(m);
        before = last;
        last = m;
    }
    EXPECT_EQ(seen.size(), 5u);
    // In sequence: 0, 1, 2, 3, 0, 1, ...
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(Pick(4), i % 4);
    // Nothing for an index beyond the slots or a silent category.
    EXPECT_EQ(Pick(200), -1);
    player.categories[0].level = 0.0;
    EXPECT_EQ(Pick(0), -1);
}

// The picks draw from the generator of whom they are for, the program's for
// the sounds outside a world, a world's for its own: whatever a menu's sounds
// pick, the game's numbers stay where they were, and the other way round.
TEST_F(SoundEffectsPlayer, PicksDrawOnlyFromTheGeneratorOfWhomTheyAreFor)
{
    EXPECT_EQ(player.program.random, &programRandom);
    SavedGlobals savedRandom{world.random.currentSeed, world.random.numberCranks, programRandom.currentSeed,
                             programRandom.numberCranks};
    world.random.Seed(99);
    for (RandomGenerator* lent : {&programRandom, static_cast<RandomGenerator*>(nullptr)})
    {
        RandomGenerator own;
        own.Seed(7);
        programRandom.Seed(7);
        SoundEffectsMemory memory;
        const SoundEffectsFor as{&memory, VideoTimer::videoTimer, lent != nullptr ? lent : &own};
        RandomGenerator& drawn = *as.random;
        RandomGenerator& untouched = lent != nullptr ? own : programRandom;
        Pick(3, &as);
        for (int i = 0; i < 20; ++i)
            Pick(3, &as);
        EXPECT_GE(drawn.numberCranks, 21u) << "the first pick and every later one of five members draw";
        EXPECT_EQ(untouched.numberCranks, 0u);
        EXPECT_EQ(world.random.currentSeed, 99u);
        EXPECT_EQ(world.random.numberCranks, 0u);
    }
    EXPECT_EQ(player.program.random, &programRandom);
}

TEST_F(SoundEffectsPlayer, ACategoryStartedLessThanAQuarterSecondAgoIsRefused)
{
    const struct
    {
        double gap;
        bool skip;
        bool second;
    } cases[] = {{0.2, false, false}, {0.2499, false, false}, {0.25, false, true}, {0.3, false, true},
                 {0.0, true, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.gap);
        VideoTimer::videoTimer->clock += 10.0;
        ASSERT_TRUE(player.PlaySound(player.program, 0, soundEffectsPriorityHigh, nullptr, 0.0, nullptr, c.skip));
        VideoTimer::videoTimer->clock += c.gap;
        double duration = -1.0;
        EXPECT_EQ(player.PlaySound(player.program, 0, soundEffectsPriorityHigh, &duration, 0.0, nullptr, c.skip), c.second);
        EXPECT_EQ(duration, c.second ? 0.1f : -1.0) << "the duration is written only when a sound starts";
        EXPECT_EQ(player.PlayLocalizedSound(player.program, 1, 0, 0, soundEffectsPriorityHigh, nullptr, 0.0, nullptr, false), true);
    }
    // The guard looks at the most recent start of the category only.
    EXPECT_TRUE(player.SoundCategoryCanBePlayed(player.program, 7, 500.0));
    EXPECT_FALSE(player.SoundCategoryCanBePlayed(player.program, 7, 500.1));
    EXPECT_TRUE(player.SoundCategoryCanBePlayed(player.program, 7, 500.3));
}

TEST_F(SoundEffectsPlayer, BusyChannelsAreTakenByPriorityAndRemainingTime)
{
    const double now = VideoTimer::videoTimer->clock;
    const auto fill = [&](SoundEffectsPriority priority, double remaining) {
        for (SoundEffectsChannel& channel : player.program.memory->channels)
        {
            channel.free = 0;
            channel.priority = priority;
            channel.endTime = now + remaining;
            channel.startedToken = 1;
        }
        for (std::atomic<uint32_t>& token : player.finishedTokens)
            token = 0;
    };
    struct Case
    {
        const char* name;
        void (*arrange)(SoundEffectsChannel*, double now);
        int32_t ordinary;  // the channel an ordinary request gets
        int32_t high;      // the channel a high request gets
    };
    const Case cases[] = {
        {"all high", [](SoundEffectsChannel*, double) {}, -1, 0},
        {"channel 0 free", [](SoundEffectsChannel* c, double) { c[0].free = 1; }, 0, 0},
        {"one ordinary", [](SoundEffectsChannel* c, double) { c[10].priority = soundEffectsPriorityOrdinary; }, 10, 10},
        {"the high one ending soonest",
         [](SoundEffectsChannel* c, double n) { c[20].endTime = n + 2.7; c[30].endTime = n + 2.5; c[40].endTime = n + 1.5; },
         -1, 40},
        {"a later one only when a whole second sooner",
         [](SoundEffectsChannel* c, double n) { c[20].endTime = n + 2.7; c[30].endTime = n + 2.1; }, -1, 20},
        {"an ordinary one before any high one",
         [](SoundEffectsChannel* c, double n) {
             c[5].endTime = n + 0.1;
             c[50].priority = soundEffectsPriorityOrdinary;
             c[60].priority = soundEffectsPriorityOrdinary;
             c[60].endTime = n - 3.0;
         },
         60, 60},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        fill(soundEffectsPriorityHigh, 5.0);
        c.arrange(player.program.memory->channels, now);
        EXPECT_EQ(player.GetNextChannel(player.program, soundEffectsPriorityOrdinary), c.ordinary);
        EXPECT_EQ(player.GetNextChannel(player.program, soundEffectsPriorityHigh), c.high);
    }
    // A request that finds no channel plays nothing; one that does takes it over.
    fill(soundEffectsPriorityHigh, 5.0);
    int16_t channel = -1;
    EXPECT_FALSE(player.PlaySound(player.program, 0, soundEffectsPriorityOrdinary, nullptr, 0.0, &channel, true));
    EXPECT_EQ(channel, -1);
    EXPECT_TRUE(player.PlaySound(player.program, 0, soundEffectsPriorityHigh, nullptr, 0.0, &channel, true));
    EXPECT_EQ(channel, 0);
    EXPECT_DOUBLE_EQ(player.program.memory->channels[0].endTime, now + 0.1f);
    player.SetChannelLimit(64);  // ignored
    EXPECT_EQ(player.GetChannelLimit(), 64);
    player.SetChannelLimit(0);
    EXPECT_EQ(player.GetNextChannel(player.program, soundEffectsPriorityHigh), -1);
}

TEST_F(SoundEffectsPlayer, PositionalSoundsArePannedAroundTheListener)
{
    const struct
    {
        double x, y;
        int16_t left, right;
    } cases[] = {
        {0, 0, 255, 255},       // at the listener: both ears alike
        {50, 5, 255, 255},      // within the ears' span
        {300, 0, 1, 204},       // to the right: the left ear hears almost nothing, the right falls off past 400
        {-300, 0, 204, 1},
        {0, 1000, 75, 75},      // far ahead: quieter on both
        {1000, -1000, 15, 61},
    };
    player.program.memory->listenerX = 1000.0;
    player.program.memory->listenerY = -500.0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        player.Silence(player.program);
        int16_t channel = -1;
        double duration = 0.0;
        ASSERT_TRUE(player.PlayLocalizedSound(player.program, 0, 1000.0 + c.x, -500.0 + c.y, soundEffectsPriorityHigh, &duration, 0.0,
                                              &channel, true));
        ASSERT_GE(channel, 0);
        EXPECT_FLOAT_EQ(duration, 0.1f);
        EXPECT_EQ(player.program.memory->channels[channel].leftVolume, c.left);
        EXPECT_EQ(player.program.memory->channels[channel].rightVolume, c.right);
        EXPECT_EQ(mixer.Gain(player.program.memory->channels[channel].voice),
                  (static_cast<uint32_t>(c.right) << 16) | static_cast<uint32_t>(c.left));
    }
    // A directed sound 1000 units away sounds like one 400 units away in the same direction.
    player.Silence(player.program);
    int16_t far = -1;
    int16_t near = -1;
    ASSERT_TRUE(player.PlayDirectedSound(player.program, 0, 1000.0 + 1000.0, -500.0, soundEffectsPriorityHigh, nullptr, 0.0, &far));
    VideoTimer::videoTimer->clock += 1.0;
    ASSERT_TRUE(player.PlayLocalizedSound(player.program, 0, 1000.0 + 400.0, -500.0, soundEffectsPriorityHigh, nullptr, 0.0, &near, true));
    EXPECT_EQ(player.program.memory->channels[far].leftVolume, player.program.memory->channels[near].leftVolume);
    EXPECT_EQ(player.program.memory->channels[far].rightVolume, player.program.memory->channels[near].rightVolume);
}

TEST_F(SoundEffectsPlayer, StartDelaysAreHeardAndHeldAtTheLongestQueuedWait)
{
    const struct
    {
        double delay;
        int64_t firstFrame;
    } cases[] = {
        {0.0, 0},
        {0.5, 22050},
        {40.0, 65535LL * 44100 / 2000},  // held at 32.77 s, not wrapped to 0.3 s
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.delay);
        player.Silence(player.program);
        int16_t channel = -1;
        ASSERT_TRUE(player.PlaySound(player.program, 0, soundEffectsPriorityHigh, nullptr, c.delay, &channel, true));
        const uint32_t frames = static_cast<uint32_t>(c.firstFrame) + 1000;
        const auto left = AudioProbe::Side(AudioProbe::Render(mixer, frames), 0);
        const int64_t heard = AudioProbe::FirstHeard(left, 16);
        EXPECT_GE(heard, c.firstFrame);
        EXPECT_LE(heard, c.firstFrame + 20);  // the tone starts at a zero crossing
    }
}

TEST_F(SoundEffectsPlayer, ChannelsComeFreeWhenTheOutputReachesTheirEnd)
{
    int16_t channel = -1;
    ASSERT_TRUE(player.PlaySoundEffectResource(player.program, 3, soundEffectsPriorityHigh, nullptr, 0.0, true, &channel));
    EXPECT_EQ(channel, 0);
    // The voice setting (0.5) scales a voice sound.
    EXPECT_EQ(player.program.memory->channels[0].leftVolume, 128);
    EXPECT_EQ(player.GetNextChannel(player.program, soundEffectsPriorityOrdinary), 1);
    AudioProbe::Render(mixer, 4400);  // 0.1 s is 4410 frames of output
    EXPECT_EQ(player.GetNextChannel(player.program, soundEffectsPriorityOrdinary), 1);  // still playing
    AudioProbe::Render(mixer, 20);
    EXPECT_EQ(player.GetNextChannel(player.program, soundEffectsPriorityOrdinary), 0);
    EXPECT_EQ(player.program.memory->channels[0].free, 1);
    // Taken out of service, the player plays nothing.
    player.initialized = 0;
    EXPECT_FALSE(player.PlaySound(player.program, 0, soundEffectsPriorityHigh, nullptr, 0.0, nullptr, true));
    EXPECT_FALSE(player.PlaySoundEffectResource(player.program, 3, soundEffectsPriorityHigh, nullptr, 0.0, false, nullptr));
}

// The channels, the drones and the music tracks all play straight from the
// records' samples, each on voices of their own: deleting the records stops
// every voice, whoever started it, before the samples go.
TEST_F(SoundEffectsPlayer, DeletingTheRecordsStopsEveryVoiceBeforeTheSamplesGo)
{
    const SoundHeader* header = effects.GetSoundHeader(0);
    ASSERT_NE(header, nullptr);
    // A channel's voice, a drone's, a music track's and the last one; the
    // tone lasts 4410 frames of output, longer than the 4 x 200 rendered here.
    const uint32_t voices[] = {0, platform::Mixer::kFirstDroneVoice, platform::Mixer::kFirstMusicVoice,
                               platform::Mixer::kVoiceCount - 1};
    for (uint32_t voice : voices)
    {
        ASSERT_TRUE(mixer.Play(voice, header->sound));
        mixer.SetGain(voice, platform::Mixer::kUnityGain);
        EXPECT_GT(AudioProbe::Peak(AudioProbe::Side(AudioProbe::Render(mixer, 200), 0)), 1000)
            << "voice " << voice << " plays";
    }
    effects.DeleteResources(20000, 21000);
    EXPECT_EQ(effects.ResourceCount(), 0u);
    // Without the stop, this reads the freed samples.
    EXPECT_EQ(AudioProbe::Peak(AudioProbe::Side(AudioProbe::Render(mixer, 1000), 0)), 0) << "a voice still plays";
}

// Interface sounds 1000-1002, 1010-1011 and 1500: three categories.
class InterfaceSounds : public SoundRecordFixture
{
protected:
    void SetUp() override
    {
        SoundRecordFixture::SetUp();
        ASSERT_TRUE(manager.Initialize(VolumeFactors()));
        for (uint32_t id : {1500u, 1000u, 1011u, 1002u, 1001u, 1010u})
            ASSERT_TRUE(Add(id));
    }
    bool Add(uint32_t id)
    {
        const MAudioResource tone = SoundRecords::Tone(11025, 1103);
        MAudioResource copy(tone);
        std::unique_ptr<MResource> resource(copy.CreateAudioResource(id, "Interface"));
        return resource != nullptr && manager.AddResource(resource.get());
    }
    AudioManager manager;
};

// A sound of the interface sounds file whose bytes no longer match their
// checksum is left out and counted (it would play as noise); the intact ones
// around it are taken.
TEST_F(SoundRecordFixture, DamagedInterfaceSoundRecordsAreLeftOutAndCounted)
{
    ContainerBuilder builder;
    for (uint32_t id : {2000u, 2001u, 2002u})
    {
        const MAudioResource tone = SoundRecords::Tone(11025, 1103);
        MAudioResource copy(tone);
        std::unique_ptr<MResource> resource(copy.CreateAudioResource(id, "Interface"));
        ASSERT_NE(resource, nullptr);
        const uint8_t* data = resource->GetResourceDataPointer();
        builder.Add(AudioManager::kResourceType, id, std::vector<uint8_t>(data, data + resource->GetResourceLength()));
    }
    std::vector<uint8_t> bytes = builder.Build();
    // One byte of the second record's samples is changed after it was written.
    const uint32_t offset = builder.GetWord(bytes, ContainerBuilder::TOCEntryPosition(1) + 12);
    const uint32_t length = builder.GetWord(bytes, ContainerBuilder::TOCEntryPosition(1) + 8);
    ASSERT_GT(length, 200u);
    bytes[offset + 64 + length - 100] ^= 0x5A;
    TempFolder temp;
    ASSERT_TRUE(ContainerBuilder::WriteBytes(temp.Join("Sounds.orvx"), bytes));
    MPath folder;
    FSRef reference{temp.Path()};
    ASSERT_TRUE(folder.InitializePathFromDirectoryFSRef(&reference));
    MResourceFile file;
    ASSERT_TRUE(file.OpenResourceFile(&folder, "Sounds.orvx"));
    AudioManager manager;
    ASSERT_TRUE(manager.Initialize(VolumeFactors()));
    LogCapture log;
    ASSERT_TRUE(manager.AddAudioResourcesFromFile(&file, 2000, 2500));
    file.CloseResourceFile();
    EXPECT_EQ(manager.damagedResourcesLeftOut, 1u);
    EXPECT_EQ(manager.NumberAudioResources(), 2u);
    EXPECT_TRUE(manager.AudioResourceExists(2000));
    EXPECT_FALSE(manager.AudioResourceExists(2001));
    EXPECT_TRUE(manager.AudioResourceExists(2002));
    EXPECT_TRUE(log.Contains("Audio resource 2001 is damaged: its bytes do not match their checksum."));
}

TEST_F(InterfaceSounds, RunsOfConsecutiveIDsAreCategories)
{
    ASSERT_EQ(manager.GetNumberAudioCategories(), 3u);
    const struct
    {
        uint32_t startIndex, firstID, count;
    } expected[] = {{0, 1000, 3}, {3, 1010, 2}, {5, 1500, 1}};
    for (uint32_t c = 0; c < 3; ++c)
    {
        const AudioCategory* category = manager.GetCategory(c);
        ASSERT_NE(category, nullptr);
        EXPECT_EQ(category->startIndex, expected[c].startIndex);
        EXPECT_EQ(category->firstID, expected[c].firstID);
        EXPECT_EQ(category->numberSounds, expected[c].count);
    }
    const auto picks = [&](uint32_t c, int n) {
        std::vector<uint32_t> out;
        for (int i = 0; i < n; ++i)
        {
            uint32_t index = 0;
            EXPECT_NE(manager.PickRandomSound(c, &index, nullptr), nullptr);
            out.push_back(index - manager.GetCategory(c)->startIndex);
        }
        return out;
    };
    EXPECT_EQ(picks(0, 6), (std::vector<uint32_t>{0, 1, 2, 0, 1, 2}));
    EXPECT_EQ(picks(1, 4), (std::vector<uint32_t>{0, 1, 0, 1}));
    EXPECT_EQ(picks(2, 3), (std::vector<uint32_t>{0, 0, 0}));

    // Adding 1003 makes category 0 four sounds and resets every setting.
    manager.SetCategoryAudioLevel(1, 0.5);
    ASSERT_TRUE(Add(1003));
    EXPECT_EQ(manager.GetNumberAudioCategories(), 3u);
    EXPECT_EQ(manager.GetCategory(0)->numberSounds, 4u);
    EXPECT_EQ(manager.GetCategoryAudioLevel(1), 1.0);
    LogCapture log;
    EXPECT_FALSE(Add(1003));
    EXPECT_TRUE(log.Contains("Trying to load another resource with resource ID 1003."));
    EXPECT_TRUE(manager.DeleteAudioResources(1000, 1003));
    EXPECT_EQ(manager.NumberAudioResources(), 3u);
    EXPECT_EQ(manager.GetNumberAudioCategories(), 2u);
}

TEST_F(SoundRecordFixture, AFullInterfaceSoundTableRefusesMoreSounds)
{
    AudioManager small(2);
    ASSERT_TRUE(small.Initialize(VolumeFactors()));
    const MAudioResource tone = SoundRecords::Tone(11025, 100);
    LogCapture log;
    for (uint32_t id : {1000u, 1001u, 1002u})
    {
        std::unique_ptr<MResource> resource(MAudioResource(tone).CreateAudioResource(id, "Interface"));
        EXPECT_EQ(small.AddResource(resource.get()), id != 1002u) << id;
    }
    EXPECT_EQ(small.NumberAudioResources(), 2u);
    EXPECT_TRUE(log.Contains("The audio resource table is full (2 resources); resource ID 1002 is not added."));
}

TEST_F(InterfaceSounds, CategorySettingsDecideWhetherAndHowLoudASoundPlays)
{
    const struct
    {
        const char* name;
        void (*arrange)(AudioManager&);
        int16_t volume;  // of the channel that plays category 0, -1 when nothing plays
        const char* message;
    } cases[] = {
        {"type 0", [](AudioManager&) {}, 256, nullptr},
        {"type 1: the voice setting", [](AudioManager& m) { m.SetAudioCategoryType(0, 1); }, 128, nullptr},
        {"type 2", [](AudioManager& m) { m.SetAudioCategoryType(0, 2); }, 256, nullptr},
        {"level above 2 held at 2, loudness unchanged", [](AudioManager& m) { m.SetCategoryAudioLevel(0, 5.0); }, 256,
         nullptr},
        {"level below 0", [](AudioManager& m) { m.SetCategoryAudioLevel(0, -0.5); }, -1,
         "Audio volume level has been set at 0%."},
        {"inactive", [](AudioManager& m) { m.SetCategoryActive(0, false); }, -1, "Category 0 is inactive."},
        {"out of service", [](AudioManager& m) { m.active = 0; }, -1, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        manager.active = 1;
        manager.IndentifyAudioCategories();
        manager.SetAudioCategoryType(0, 0);
        manager.SetCategoryAudioLevel(0, 1.0);
        manager.SetCategoryActive(0, true);
        player.Silence(player.program);
        c.arrange(manager);
        LogCapture log;
        double duration = 0.0;
        manager.PlaySound(0, &duration);
        if (c.volume < 0)
            EXPECT_EQ(player.program.memory->channels[0].free, 1);
        else
        {
            EXPECT_EQ(player.program.memory->channels[0].free, 0);
            EXPECT_EQ(player.program.memory->channels[0].leftVolume, c.volume);
            EXPECT_NEAR(duration, 0.1, 1e-3);
        }
        if (c.message != nullptr)
        {
            EXPECT_TRUE(log.Contains(c.message)) << log.Content();
        }
    }
    manager.active = 1;
    EXPECT_EQ(manager.GetCategoryAudioLevel(0), 1.0);
    manager.SetCategoryAudioLevel(0, 5.0);
    EXPECT_EQ(manager.GetCategoryAudioLevel(0), 2.0);
    LogCapture log;
    manager.PlaySound(7, nullptr);
    EXPECT_TRUE(log.Contains("The category 7 given is larger than the total number available."));
}

} // namespace
