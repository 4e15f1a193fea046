// The drones on the null mixer with a hand-driven game clock and a fake
// world: voices handed from far sources to near ones, fades in and out, the
// cut at 2000 units per axis, the gains of an ambient emitter and of the
// player's own drone, and loops that never fall silent.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "AudioProbe.h"
#include "SharedWorld.h"
#include "SoundLoops.h"
#include "SoundRecordFixture.h"
#include "VideoTimer.h"

namespace {

// World tables that a test edits between steps. The loops read them through three static functions
// that get the world back as an untyped context pointer. A source is known by its family and its
// index in it, so the tests append entries or overwrite one in place, which keeps a playing
// source's identity.
struct FakeWorld
{
    // Indexed by source type; Count and Object check the type against the same 14, so the array
    // size and both checks must change together.
    std::vector<DroneSourceObject> families[14];
    DroneListener listener;

    static uint32_t Count(void* context, uint32_t type)
    {
        return type < 14 ? static_cast<uint32_t>(static_cast<FakeWorld*>(context)->families[type].size()) : 0;
    }
    // Copies one object out. An unknown type or an index past the end returns false and leaves
    // `out` untouched.
    static bool Object(void* context, uint32_t type, uint32_t index, DroneSourceObject* out)
    {
        auto* world = static_cast<FakeWorld*>(context);
        if (type >= 14 || index >= world->families[type].size())
            return false;
        *out = world->families[type][index];
        return true;
    }
    // Fills `out` even when no listener is present; the presence flag doubles as the return value.
    static bool Listener(void* context, DroneListener* out)
    {
        *out = static_cast<FakeWorld*>(context)->listener;
        return out->present;
    }
    // Hands out the address of this object, so the world must stay in place and outlive its user.
    // The fixture declares `world` before `loops` for that reason: members are destroyed in
    // reverse order.
    DroneSources Sources() { return {this, &Count, &Object, &Listener}; }
};

// A flying source whose drone is picked through category 0, the one category that SetUp loads.
// Fields not set here keep the defaults of the struct.
DroneSourceObject Aircraft(double x, double y, uint32_t mode = 1)
{
    DroneSourceObject object;
    object.alive = true;
    object.mode = mode;
    object.hasDrone = true;
    object.droneCategory = 0;
    object.x = x;
    object.y = y;
    return object;
}

// An ambient source names its sound effect directly by index, where an aircraft goes through a
// category. It sets neither a mode nor a drone.
DroneSourceObject Emitter(double x, double y)
{
    DroneSourceObject object;
    object.alive = true;
    object.soundIndex = 0;
    object.x = x;
    object.y = y;
    return object;
}

// Fixture tying the fake world, the game clock and the mixer together. SetUp loads one category
// with one short tone and leaves the player's drone off, so a test hears nothing until it adds
// sources or enables that drone.
class Drones : public SoundRecordFixture
{
protected:
    // Takes the global before the `loops` member is constructed, because `savedLoops` is declared
    // ahead of it. Swapping the two declarations would capture the global after that constructor
    // had run.
    Drones() : savedLoops(SoundLoops::soundLoops) {}

    void SetUp() override
    {
        SoundRecordFixture::SetUp();
        // The clock starts at 200 s, and in these tests nothing but Step moves it forward. Calling
        // AudioProbe::Render directly therefore plays sound without running an update.
        saved.Set(VideoTimer::videoTimer->clock, 200.0);
        const int order = ResourceLayout::kBigEndian;
        ContainerBuilder builder(order);
        builder.Add(SoundCategoryPropertiesResource::kType, 1000, SoundRecords::Category(1, 1, order));
        // The effect lists category 1000 as its own, which makes it the one sound an aircraft's
        // drone can pick.
        builder.Add(SoundEffectPropertiesResource::kType, 20000, SoundRecords::Effect({1000}, 1.0f, tone, order));
        Load(builder);
        world.listener.present = true;
        world.listener.hasDrone = false;
        // Comes after Load, so the records are already held when the loops start to use them.
        ASSERT_TRUE(loops.Initialize(world.Sources(), &mixer));
    }

    // The output stores end notices into the channels: it stops before they go.
    void TearDown() override { mixer.Close(); }

    // Advances sound and game time together in 10 ms slices: 441 frames at 44100 Hz, then the
    // clock, then one update. Rendering first lets that update see copies which ended within the
    // slice. Step(0.51) makes 51 slices, or 22491 frames.
    void Step(double seconds)
    {
        // Rounded, since the division can land just below a whole number and a plain cast would
        // then lose a slice.
        const auto steps = static_cast<int>(std::lround(seconds / 0.01));
        for (int i = 0; i < steps; ++i)
        {
            const auto part = AudioProbe::Render(mixer, 441);
            rendered.insert(rendered.end(), part.begin(), part.end());
            VideoTimer::videoTimer->clock += 0.01;
            loops.Update(loops.program);
        }
    }

    // The channel holding the source of `type` and `index`; -1 when none.
    int32_t ChannelOf(uint32_t type, uint32_t index) const
    {
        // Idle channels are skipped, so a match means that the source is being played, fading
        // included. The player's own channel lies outside this array and is not searched.
        for (uint32_t c = 0; c < SoundLoops::kChannels; ++c)
            if (loops.own.channels[c].state != soundLoopsIdle && loops.own.channels[c].sourceType == type &&
                loops.own.channels[c].sourceIndex == index)
                return static_cast<int32_t>(c);
        return -1;
    }

    const MAudioResource tone = SoundRecords::Tone(22050, 2205);  // 0.1 s
    SavedGlobals savedLoops;
    FakeWorld world;
    SoundLoops loops;
    // Interleaved stereo from all Step calls so far, two samples a frame. Sound rendered directly
    // through AudioProbe is not added.
    std::vector<int16_t> rendered;
};

TEST_F(Drones, VoicesGoFromFarSourcesToNearOnesInOrderOfDistance)
{
    auto& aircraft = world.families[soundSourceEnemyAircraft];
    // Squared distances run from 2250000 for source 0 to 2250225 for source 15, so the order among
    // the far ones is fixed and source 15 is the last of all.
    for (int i = 0; i < 16; ++i)
        aircraft.push_back(Aircraft(1500.0, static_cast<double>(i)));  // far: 1000 to 2000
    aircraft.push_back(Aircraft(700.0, 0.0));                          // 16: middle
    loops.StartDroneSounds(loops.program);
    ASSERT_EQ(loops.NumberSources(loops.program), 17u);
    // Starts at 1 because each entry is compared with the one before it; the index is unsigned.
    for (uint32_t n = 1; n < loops.NumberSources(loops.program); ++n)
        EXPECT_LE(loops.SortedSource(loops.program, n - 1)->distanceSquared, loops.SortedSource(loops.program, n)->distanceSquared);
    EXPECT_EQ(ChannelOf(soundSourceEnemyAircraft, 16), 0) << "the nearest source takes the first voice";
    EXPECT_EQ(ChannelOf(soundSourceEnemyAircraft, 15), -1) << "sixteen voices for seventeen sources";

    Step(1.0);
    aircraft.push_back(Aircraft(100.0, 0.0));  // 17: near, no voice
    aircraft.push_back(Aircraft(0.0, 800.0));  // 18: middle, no voice
    Step(0.51);
    EXPECT_GE(ChannelOf(soundSourceEnemyAircraft, 17), 0) << "a near source takes a far one's voice";
    EXPECT_EQ(ChannelOf(soundSourceEnemyAircraft, 16), 0) << "a middle source keeps its voice";
    EXPECT_EQ(ChannelOf(soundSourceEnemyAircraft, 18), -1) << "and a middle source takes none";
    // Fifteen far sources had voices at the start, beside the middle one. The near newcomer took
    // one of them, which leaves 14. Source 18 is nearer than all of those and still gets none.
    uint32_t far = 0;
    for (uint32_t i = 0; i < 16; ++i)
        far += ChannelOf(soundSourceEnemyAircraft, i) >= 0 ? 1 : 0;
    EXPECT_EQ(far, 14u);
}

TEST_F(Drones, DronesFadeInAndOutAndEndBeyond2000UnitsAlongAnAxis)
{
    // Each row replaces the playing source in place. The first lies about 2121 units away in a
    // straight line and keeps playing, which shows that the limit applies to each axis and not to
    // the distance. The negative y checks that the sign does not matter.
    const struct
    {
        const char* what;
        DroneSourceObject moved;
        bool fades;
    } cases[] = {
        {"1500 along both axes", Aircraft(1500.0, 1500.0), false},
        {"2001 along x", Aircraft(2001.0, 0.0), true},
        {"2001 along y", Aircraft(0.0, -2001.0), true},
        {"not alive", [] { auto a = Aircraft(300.0, 0.0); a.alive = false; return a; }(), true},
        {"mode 2", Aircraft(300.0, 0.0, 2), true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Frees the voices of the previous row, so that the source lands on channel 0 again and
        // fades in from nothing.
        loops.Silence(loops.program);
        world.families[soundSourceEnemyAircraft] = {Aircraft(300.0, 0.0)};
        loops.StartDroneSounds(loops.program);
        const int32_t channel = ChannelOf(soundSourceEnemyAircraft, 0);
        ASSERT_EQ(channel, 0);
        const SoundLoopsChannel& record = loops.own.channels[channel];
        const uint32_t voice = SoundLoops::Voice(static_cast<uint32_t>(channel));
        EXPECT_EQ(record.state, soundLoopsFadingIn);
        EXPECT_EQ(mixer.Gain(voice), 0u) << "a fresh drone is silent";
        // Half the fade after 0.45 s fits a fade-in of 0.9 s; the next 0.5 s carries it past the
        // end.
        Step(0.45);
        EXPECT_NEAR(record.fadeFactor, 0.5, 0.02);
        Step(0.5);
        EXPECT_EQ(record.state, soundLoopsPlaying);
        EXPECT_EQ(mixer.Gain(voice), loops.GetSimpleLocalizationVolume(loops.program, 300.0, 0.0, record.baseVolume, 1.0));

        world.families[soundSourceEnemyAircraft][0] = c.moved;
        // One update is enough to notice the change and begin the fade-out. The two steps below
        // bring the total to 0.62 s, just over the 0.6 s it takes.
        Step(0.01);
        EXPECT_EQ(record.state, c.fades ? soundLoopsFadingOut : soundLoopsPlaying);
        if (!c.fades)
            continue;
        Step(0.3);
        EXPECT_NEAR(record.fadeFactor, 0.5, 0.02);
        Step(0.31);
        EXPECT_EQ(record.state, soundLoopsIdle) << "silent after 0.6 s, and the voice is free";
        EXPECT_EQ(record.sourceType, static_cast<uint32_t>(soundSourceNone));
    }
}

TEST_F(Drones, AnEmitterOnTheListenerIsHeardAlikeOnBothSides)
{
    world.families[soundSourceAmbient] = {Emitter(0.0, 0.0)};
    loops.StartDroneSounds(loops.program);
    Step(1.0);
    // 320 is 8² + 16², which gives a gain of about 0.724. Times 0.25 and 256 that is 46.3, cut to
    // 46 for each side.
    const double gain = 0.5 + 0.5 * 8.0 / std::sqrt(320.0);
    const auto side = static_cast<uint32_t>(gain * 0.25 * 256.0);  // record volume 1 x drone setting 0.25
    EXPECT_EQ(mixer.Gain(SoundLoops::Voice(0)), (side << 16) | side);
    // Heard without a gap once faded in: two copies queued, one more per copy ended.
    Step(2.0);
    // Windows of 20 ms over the faded-in part. The last ends before 2.97 s, inside the 3 s
    // rendered. A silence filling a whole window fails.
    for (double t = 1.0; t < 2.95; t += 0.02)
    {
        // Doubled after the cast, so the offset is even and side 0 of the window is the left
        // channel.
        const auto from = rendered.begin() + static_cast<std::ptrdiff_t>(t * 44100) * 2;
        const std::vector<int16_t> window(from, from + 882 * 2);
        ASSERT_GT(AudioProbe::Peak(AudioProbe::Side(window, 0)), 800) << t;
    }
}

TEST_F(Drones, OnlyTheFirst99SourcesTakePartAmbientEmittersFirst)
{
    // The emitters lie farther out than all the aircraft. Of 120 sources the limit takes 60
    // emitters and the first 39 aircraft, so it must apply while gathering, before the sort by
    // distance.
    for (int i = 0; i < 60; ++i)
    {
        world.families[soundSourceAmbient].push_back(Emitter(100.0 + i, 0.0));
        world.families[soundSourceEnemyAircraft].push_back(Aircraft(10.0, 0.0));
    }
    loops.SortSoundSources(loops.program);
    ASSERT_EQ(loops.NumberSources(loops.program), 99u);
    uint32_t ambient = 0;
    for (uint32_t n = 0; n < 99; ++n)
        ambient += loops.SortedSource(loops.program, n)->type == soundSourceAmbient ? 1 : 0;
    EXPECT_EQ(ambient, 60u);
    EXPECT_EQ(loops.SortedSource(loops.program, 0)->type, static_cast<uint32_t>(soundSourceEnemyAircraft))
        << "the nearest first; among equals the later gathered";
    // Aircraft 0 to 38 got in at equal distance, and the last of them stands first.
    EXPECT_EQ(loops.SortedSource(loops.program, 0)->index, 38u);
}

TEST_F(Drones, ThePlayersDroneIsPannedByHeadingAndBank)
{
    world.listener.hasDrone = true;
    world.listener.droneCategory = 0;
    world.listener.speedFactor = 1.0;
    // Headings are in radians. The last row repeats the heading of the second, but with a maneuver
    // and its own bank angle the sides come out alike.
    const struct
    {
        double heading;
        double bank;
        uint32_t maneuver;
        int side;  // -1 louder left, 0 alike, 1 louder right
    } cases[] = {
        {0.0, 0.0, 0, 0}, {M_PI / 2, 0.0, 0, 1}, {-M_PI / 2, 0.0, 0, -1}, {M_PI / 2, -30.0, 3, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.heading);
        world.listener.heading = c.heading;
        world.listener.bankAngle = 45.0;
        world.listener.maneuverBankAngle = c.bank;
        world.listener.maneuver = c.maneuver;
        loops.Silence(loops.program);
        loops.StartDroneSounds(loops.program);
        ASSERT_EQ(loops.own.playerChannel.state, soundLoopsFadingIn);
        // Rows without a maneuver level out after the start but before the first Step; the
        // maneuver row keeps its bank of 45 throughout.
        if (c.maneuver == 0)
            world.listener.bankAngle = 0.0;
        rendered.clear();
        Step(1.2);
        ASSERT_EQ(loops.own.playerChannel.state, soundLoopsPlaying);
        // The player's voice follows those of the localized channels. Its gain word holds the left
        // side in the low half and the right side in the high half.
        const uint32_t word = mixer.Gain(SoundLoops::Voice(SoundLoops::kChannels));
        const int left = static_cast<int>(word & 0xFFFF);
        const int right = static_cast<int>(word >> 16);
        EXPECT_GT(left + right, 0);
        // The difference of two comparisons yields -1, 0 or 1, with one unit of tolerance: left 10
        // and right 11 count as alike, left 10 and right 12 as louder right.
        EXPECT_EQ(c.side, (right > left + 1) - (left > right + 1)) << left << " " << right;
        // The last 4410 frames, 0.1 s, are one full length of the tone, long after the fade-in.
        // They check that the heard sound leans the same way as the gain word.
        const std::vector<int16_t> tail(rendered.end() - 8820, rendered.end());
        const int heardLeft = AudioProbe::Peak(AudioProbe::Side(tail, 0));
        const int heardRight = AudioProbe::Peak(AudioProbe::Side(tail, 1));
        EXPECT_EQ(c.side, (heardRight > heardLeft + 100) - (heardLeft > heardRight + 100));
    }
    // Straight ahead at speed factor 1: 256 units in front, gains (8 / d + 1) / 2 x 128 / d.
    world.listener.heading = 0.0;
    // Makes the loops read the listener again, so the volume below uses heading 0.
    loops.StartDroneSounds(loops.program);
    const double d = std::sqrt(64.0 + 256.0 * 256.0);
    // With d near 256.12 the product is about 65.97, and the cast cuts it to 65.
    const auto expected = static_cast<uint32_t>((8.0 / d + 1.0) * 0.5 * (128.0 / d) * 256.0);
    EXPECT_EQ(loops.GetPlayerLocalizationVolume(loops.program, 1.0), (expected << 16) | expected);
    loops.FadeDroneSounds(loops.program);
    Step(0.61);
    EXPECT_EQ(loops.own.playerChannel.state, soundLoopsIdle);
}

TEST_F(Drones, EachStepOfTheChannelsCanBePlayedOnItsOwn)
{
    auto& aircraft = world.families[soundSourceEnemyAircraft];
    DroneSourceObject emitter = Emitter(40.0, 0.0);
    emitter.rangePercent = 50.0;
    emitter.volumePercent = 80.0;
    world.families[soundSourceAmbient] = {emitter};
    // Sorted by distance this gives the emitter at 40, the aircraft at 100, then the one at 3000,
    // which is past the 2000 limit and must get no channel.
    aircraft = {Aircraft(100.0, 0.0), Aircraft(3000.0, 0.0)};  // near; out of range
    loops.SortSoundSources(loops.program);

    // The first source in sorted order without a channel, then the next; none out of range.
    loops.AssignNextSoundSource(loops.program, 5);
    EXPECT_EQ(ChannelOf(soundSourceAmbient, 0), 5);
    const SoundLoopsChannel& ambient = loops.own.channels[5];
    EXPECT_EQ(ambient.state, soundLoopsFadingIn);
    EXPECT_EQ(ambient.sourceX, 40.0);
    EXPECT_EQ(ambient.rangeFactor, 0.5);
    EXPECT_EQ(ambient.level, 0.8);
    EXPECT_EQ(mixer.Gain(SoundLoops::Voice(5)), 0u) << "a fresh drone is silent";
    // The caller chooses the channel; the source comes from the sorted list. With the emitter
    // already playing on channel 5, the nearer aircraft is next.
    loops.AssignNextSoundSource(loops.program, 9);
    EXPECT_EQ(ChannelOf(soundSourceEnemyAircraft, 0), 9);
    EXPECT_EQ(loops.own.channels[9].level, 1.0);
    EXPECT_EQ(loops.own.channels[9].rangeFactor, 1.0);
    loops.AssignNextSoundSource(loops.program, 10);
    EXPECT_EQ(ChannelOf(soundSourceEnemyAircraft, 1), -1);
    EXPECT_EQ(loops.own.channels[10].state, soundLoopsIdle);

    // Two copies of 0.1 s queued at the start; one more for each that ended.
    const DroneVoice& voice = loops.voices[9];
    // The difference between the two counters is the number of copies queued and not yet ended.
    EXPECT_EQ(voice.tokenQueued - voice.tokenSeen, 2u);
    AudioProbe::Render(mixer, 6615);  // 0.15 s: the first copy ended
    const uint32_t queued = voice.tokenQueued;
    loops.ContinueLocalizedDrone(loops.program, 9);
    EXPECT_EQ(voice.tokenQueued, queued + 1);
    loops.ContinueLocalizedDrone(loops.program, 9);
    EXPECT_EQ(voice.tokenQueued, queued + 1) << "no copy ended since";
    loops.ContinueLocalizedDrone(loops.program, 10);
    EXPECT_EQ(loops.voices[10].tokenQueued, 0u) << "an idle channel queues nothing";

    // The start sequence again on a channel whose sound is chosen: silent, fading in.
    loops.own.channels[9].fadeFactor = 1.0;
    loops.own.channels[9].state = soundLoopsPlaying;
    loops.StartSimpleLocalizedDrone(loops.program, 9, Aircraft(250.0, -60.0));
    EXPECT_EQ(loops.own.channels[9].state, soundLoopsFadingIn);
    EXPECT_EQ(loops.own.channels[9].fadeFactor, 0.0);
    EXPECT_EQ(loops.own.channels[9].sourceX, 250.0);
    EXPECT_EQ(loops.own.channels[9].sourceY, -60.0);

    // The player's drone: picked, then started; started again with its sound kept.
    world.listener.hasDrone = true;
    world.listener.droneCategory = 0;
    loops.StartDroneSounds(loops.program);  // refreshes the listener and starts the player's drone
    loops.SilencePlayerChannel(loops.program);
    ASSERT_EQ(loops.own.playerChannel.state, soundLoopsIdle);
    loops.StartLocalizedPlayerDrone(loops.program);
    EXPECT_EQ(loops.own.playerChannel.state, soundLoopsFadingIn);
    EXPECT_EQ(loops.own.playerChannel.sourceType, static_cast<uint32_t>(soundSourcePlayer));
    const SoundHeader* picked = loops.own.playerChannel.soundHeader;
    // Without this check the comparison after the restart would also hold for two null pointers.
    ASSERT_NE(picked, nullptr);
    loops.SilencePlayerChannel(loops.program);
    loops.StartSimpleLocalizedPlayerDrone(loops.program);
    EXPECT_EQ(loops.own.playerChannel.state, soundLoopsFadingIn);
    EXPECT_EQ(loops.own.playerChannel.soundHeader, picked);
    const DroneVoice& playerVoice = loops.voices[SoundLoops::kChannels];
    EXPECT_EQ(playerVoice.tokenQueued - playerVoice.tokenSeen, 2u);
    // 0.15 s lies between one and two tone lengths, so exactly one copy has ended and one call
    // queues one replacement.
    AudioProbe::Render(mixer, 6615);
    const uint32_t playerQueued = playerVoice.tokenQueued;
    loops.ContinueLocalizedPlayerDrone(loops.program);
    EXPECT_EQ(playerVoice.tokenQueued, playerQueued + 1);
}

TEST_F(Drones, AHandOverTakesAFarSourcesChannelForANearSourceOnce)
{
    auto& aircraft = world.families[soundSourceEnemyAircraft];
    for (int i = 0; i < 16; ++i)
        aircraft.push_back(Aircraft(1500.0, static_cast<double>(i)));  // far
    loops.StartDroneSounds(loops.program);
    // All sixteen sources already hold a channel, so there is nobody to hand one to.
    EXPECT_FALSE(loops.ReassignSoundChannels(loops.program)) << "no near source without a channel";

    aircraft.push_back(Aircraft(100.0, 0.0));  // 16: near
    DroneSourceObject mute = Aircraft(0.0, 120.0);
    mute.droneCategory = SoundLoops::kNoCategory;
    aircraft.push_back(mute);  // 17: near, but no drone to start
    // The hand-over works from the sorted list, so the two newcomers must be gathered first.
    // Sorting alone moves no channel, as the count of 16 confirms.
    loops.SortSoundSources(loops.program);
    uint32_t held = 0;
    for (uint32_t i = 0; i < 16; ++i)
        held += ChannelOf(soundSourceEnemyAircraft, i) >= 0 ? 1 : 0;
    ASSERT_EQ(held, 16u);

    // Sorted, the mute source (gathered later, farther) follows the other near one.
    EXPECT_TRUE(loops.ReassignSoundChannels(loops.program));
    EXPECT_GE(ChannelOf(soundSourceEnemyAircraft, 16), 0);
    // The next hand-over frees a far channel, but the mute source starts nothing on it.
    EXPECT_FALSE(loops.ReassignSoundChannels(loops.program));
    EXPECT_EQ(ChannelOf(soundSourceEnemyAircraft, 17), -1);
    held = 0;
    for (uint32_t i = 0; i < 16; ++i)
        held += ChannelOf(soundSourceEnemyAircraft, i) >= 0 ? 1 : 0;
    // Two far sources lost their channels, one to the near source and one to the attempt that
    // started nothing. A false result therefore does not mean that the channels are unchanged.
    EXPECT_EQ(held, 14u);
}

} // namespace
