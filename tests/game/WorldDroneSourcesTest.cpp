// The world's drone sources in the demo's first level: the build installs
// them and starts the level's music track, an enemy aircraft near the
// controlled aircraft gets a drone channel within a step and loses it when it
// leaves play, and without a controlled aircraft no listener is read.
#include <gtest/gtest.h>

#include "AirBarrierList.h"
#include "AmbientSoundLayer.h"
#include "DemoWorld.h"
#include "EnemyAircraftList.h"
#include "EnemyHelicopterList.h"
#include "EnemyRogueList.h"
#include "GoodyList.h"
#include "GroundBossList.h"
#include "GroundUnitList.h"
#include "Game.h"
#include "GameLoop.h"
#include "MusicTrackPlayer.h"
#include "PlayerAircraftList.h"
#include "SavedGlobals.h"
#include "SharedWorld.h"
#include "SnakeBossList.h"
#include "SoundLoops.h"
#include "TeleporterList.h"
#include "VideoTimer.h"
#include "World.h"
#include "WorldDroneSources.h"

namespace {

// Runs the drone sources against live pools and checks both ends of the path: what a source
// reports for a slot, and which channel the drones then give it. The demo data is loaded once for
// the suite, and each test begins on a newly started level. A test places an object, reads it
// through the count, object or listener call, then steps the shared world so that the drones read
// the same sources. A channel is tied back to its object by source type and slot, so the helpers
// translate between pointers, slots and channels.
class WorldDroneSourcesTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(demo_world::Load()) << "the build makes the data folder"; }
    static void TearDownTestSuite() { demo_world::Unload(); }
    // A fatal failure here keeps the test body from running, so the tests can rely on a started
    // level.
    void SetUp() override { ASSERT_TRUE(demo_world::StartLevel(17)); }

    // The drone channel playing the enemy aircraft in `slot`, or null.
    static const SoundLoopsChannel* ChannelOf(uint32_t slot)
    {
        // Idle channels are passed over whatever type and index they hold, while one that is
        // fading in or out still counts. The returned pointer leads into the world's own channel
        // array, so a caller that keeps it sees later changes of state.
        for (const SoundLoopsChannel& channel : world.drones.channels)
            if (channel.state != soundLoopsIdle && channel.sourceType == soundSourceEnemyAircraft &&
                channel.sourceIndex == slot)
                return &channel;
        return nullptr;
    }
    static uint32_t SlotOf(const EnemyAircraft* aircraft)
    {
        // The slot is found by address, because the sources and channels know an enemy by its
        // index in the pool and not by pointer. SoundLoops::kNoChannel is borrowed as the answer
        // for an enemy that is not in the pool.
        for (uint16_t i = 0; i < world.enemyAircraftList.numberAllocated; ++i)
            if (world.enemyAircraftList.GetObject(i) == aircraft)
                return i;
        return SoundLoops::kNoChannel;
    }
    static EnemyAircraft* StartEnemyAt(double x, double y)
    {
        // The limit is asked for relative to what is in the pool now, so that the level's own
        // enemies cannot use up the room: with 3 objects it asks for 5.
        world.enemyAircraftList.RaiseActiveLimit(world.enemyAircraftList.numberObjects + 2);
        EnemyAircraft* enemy = nullptr;
        // EXPECT and not ASSERT, as a fatal assertion returns without a value and would not
        // compile in a function that returns a pointer. A failed start is recorded here, and
        // callers still have to check the pointer for null.
        EXPECT_TRUE(world.enemyAircraftList.StartEnemyAircraftWithResourceID(1000, x, y, 0.0, 32, nullptr, nullptr, nullptr,
                                                                       nullptr, 0, 0, 0, 0, 0, true, &enemy));
        return enemy;
    }
};

TEST_F(WorldDroneSourcesTest, TheLevelBuildInstallsTheSourcesAndStartsTheMusicTrack)
{
    // The level build must have installed the same functions that WorldDroneSources hands out, so
    // the later checks can call those directly and still speak for what the drones use.
    EXPECT_EQ(world.drones.sources.count, WorldDroneSources(world).count);
    EXPECT_EQ(world.drones.sources.object, WorldDroneSources(world).object);
    EXPECT_EQ(world.drones.sources.listener, WorldDroneSources(world).listener);
    EXPECT_EQ(world.drones.started, 1);
    EXPECT_EQ(musicTrackPlayer.trackStarted, 1);
    EXPECT_EQ(musicTrackPlayer.playState, 1);

    // The listener follows the controlled aircraft from the next step on.
    const PlayerAircraft* aircraft = world.playerAircraftList.controlledAircraft;
    ASSERT_NE(aircraft, nullptr);
    UpdateGameObjects(world);
    // The listener is compared after the step with where the aircraft stands now. The drones
    // therefore have to read the aircraft after it has moved in that step; read earlier, the
    // listener would lag one step behind a flying ship.
    EXPECT_DOUBLE_EQ(world.drones.listenerX, aircraft->x);
    EXPECT_DOUBLE_EQ(world.drones.listenerY, aircraft->y);
    EXPECT_DOUBLE_EQ(world.drones.listenerHeading, aircraft->heading);
    // No kind of the player's aircraft carries an engine loop.
    EXPECT_EQ(world.drones.playerChannel.state, soundLoopsIdle);

    // The enemy aircraft, helicopter, teleporter, rogue, ground unit, air barrier, snake and ground boss
    // pools are the families of the world yet.
    EXPECT_EQ(WorldDroneSources(world).count(&world, soundSourceEnemyAircraft), EnemyAircraftList::kPoolSize);
    // The count of a pooled family is its fixed capacity and not the number in play. Whoever walks
    // the sources has to ask each slot whether it is alive.
    EXPECT_EQ(WorldDroneSources(world).count(&world, soundSourceEnemyHelicopter), EnemyHelicopterList::kPoolSize);
    EXPECT_EQ(WorldDroneSources(world).count(&world, soundSourceTeleporter), TeleporterList::kCapacity);
    EXPECT_EQ(WorldDroneSources(world).count(&world, soundSourceRogue), EnemyRogueList::kPoolSize);
    EXPECT_EQ(WorldDroneSources(world).count(&world, soundSourceSnakeBoss), SnakeBossList::kPoolSize);
    DroneSourceObject idle;
    // An empty slot still answers true and reports itself as not alive. The answer false is kept
    // for types the world has no source for, which the loop further down checks.
    ASSERT_TRUE(WorldDroneSources(world).object(&world, soundSourceSnakeBoss, 0, &idle));
    EXPECT_FALSE(idle.alive) << "no snake boss is in play";
    EXPECT_EQ(WorldDroneSources(world).count(&world, soundSourceGroundBoss), GroundBossList::kCapacity);
    DroneSourceObject idleBoss;
    ASSERT_TRUE(WorldDroneSources(world).object(&world, soundSourceGroundBoss, 0, &idleBoss));
    EXPECT_FALSE(idleBoss.alive) << "no ground boss on this level";
    EXPECT_EQ(WorldDroneSources(world).count(&world, soundSourceGroundUnit), GroundUnitList::kCapacity);
    EXPECT_EQ(WorldDroneSources(world).count(&world, soundSourceAirBarrier), AirBarrierList::kCapacity);
    // The carrier is counted even on a level without one; as with the pools, its absence shows
    // only in the alive flag.
    EXPECT_EQ(WorldDroneSources(world).count(&world, soundSourceCarrier), 1u) << "the one carrier";
    EXPECT_EQ(WorldDroneSources(world).count(&world, soundSourceGoody), GoodyList::kCapacity);
    DroneSourceObject idleCarrier;
    ASSERT_TRUE(WorldDroneSources(world).object(&world, soundSourceCarrier, 0, &idleCarrier));
    EXPECT_FALSE(idleCarrier.alive) << "no carrier on this level";
    // The walk leans on the numeric order of the source types: it covers those between the
    // helicopter and the ambient type and skips the families checked above. A family that gains a
    // source has to join the skip list, or its count of 0 is expected here and the test fails.
    for (uint32_t type = soundSourceEnemyHelicopter + 1; type < soundSourceAmbient; ++type)
    {
        if (type == soundSourceTeleporter || type == soundSourceRogue || type == soundSourceSnakeBoss ||
            type == soundSourceGroundBoss || type == soundSourceGroundUnit || type == soundSourceAirBarrier ||
            type == soundSourceCarrier || type == soundSourceGoody)
            continue;
        DroneSourceObject object;
        EXPECT_EQ(WorldDroneSources(world).count(&world, type), 0u) << type;
        EXPECT_FALSE(WorldDroneSources(world).object(&world, type, 0, &object)) << type;
    }
    // The map's ambient emitters (the surf along the shore) are the other source.
    ASSERT_GT(world.layers.ambientSoundLayer.emitterCount(), 0u);
    // Unlike the pools, the ambient count follows the map: it is the number of emitters the level
    // really has.
    EXPECT_EQ(WorldDroneSources(world).count(&world, soundSourceAmbient),
              world.layers.ambientSoundLayer.emitterCount());
    const AmbientSoundLayer::AmbientSoundLayerEmitter* emitter = world.layers.ambientSoundLayer[0];
    ASSERT_NE(emitter, nullptr);
    DroneSourceObject object;
    ASSERT_TRUE(WorldDroneSources(world).object(&world, soundSourceAmbient, 0, &object));
    EXPECT_TRUE(object.alive) << "the demo's surf sound is found";
    EXPECT_EQ(object.soundIndex, emitter->soundIndex);
    EXPECT_DOUBLE_EQ(object.x, emitter->x);
    EXPECT_DOUBLE_EQ(object.y, emitter->y);
    // The source passes volume and strength on as percentages; the division by 100 comes later,
    // when a channel takes them over.
    EXPECT_DOUBLE_EQ(object.volumePercent, emitter->volume);
    EXPECT_DOUBLE_EQ(object.rangePercent, emitter->strength);
}

// Flying over the shore, the surf of the emitter below takes a drone channel
// with the emitter's volume and reach.
TEST_F(WorldDroneSourcesTest, TheSurfUnderThePlayerGetsADroneChannel)
{
    PlayerAircraft* aircraft = world.playerAircraftList.controlledAircraft;
    ASSERT_NE(aircraft, nullptr);
    // The test uses the emitter at index 4, so the map must have at least five.
    ASSERT_GT(world.layers.ambientSoundLayer.emitterCount(), 4u);
    const AmbientSoundLayer::AmbientSoundLayerEmitter* emitter = world.layers.ambientSoundLayer[4];
    ASSERT_NE(emitter, nullptr);
    const SoundLoopsChannel* surf = nullptr;
    // At a hundredth of a second a step, 120 steps are 1.2 seconds, enough for two of the
    // half-second sorts. The loop ends as soon as a channel is found.
    for (int step = 0; step < 120 && surf == nullptr; ++step)
    {
        // The aircraft is put back before every step, since it would otherwise fly on and leave
        // the emitter behind while the sort is awaited.
        aircraft->x = emitter->x;
        aircraft->y = emitter->y;
        UpdateGameObjects(world);
        for (const SoundLoopsChannel& channel : world.drones.channels)
            if (channel.state != soundLoopsIdle && channel.sourceType == soundSourceAmbient &&
                channel.sourceIndex == emitter->index)
                surf = &channel;
    }
    ASSERT_NE(surf, nullptr) << "the sources are sorted every half second";
    EXPECT_NE(surf->soundHeader, nullptr);
    // The channel holds factors where the emitter holds percentages: a volume of 80 becomes a
    // level of 0.8.
    EXPECT_DOUBLE_EQ(surf->level, emitter->volume / 100.0);
    EXPECT_DOUBLE_EQ(surf->rangeFactor, emitter->strength / 100.0);
}

TEST_F(WorldDroneSourcesTest, AnEnemyNearThePlayerGetsADroneChannelAndLosesItWhenItLeavesPlay)
{
    const PlayerAircraft* aircraft = world.playerAircraftList.controlledAircraft;
    ASSERT_NE(aircraft, nullptr);
    // About 224 units away (200 across, 100 up), which has to be within the drone's reach for the
    // channel checks below.
    EnemyAircraft* enemy = StartEnemyAt(aircraft->x + 200, aircraft->y + 100);
    ASSERT_NE(enemy, nullptr);
    const uint32_t slot = SlotOf(enemy);
    ASSERT_LT(slot, static_cast<uint32_t>(EnemyAircraftList::kPoolSize));

    DroneSourceObject object;
    // The source is asked before any step has run, so it must read the pool directly and not a
    // copy made during a step.
    ASSERT_TRUE(WorldDroneSources(world).object(&world, soundSourceEnemyAircraft, slot, &object));
    EXPECT_TRUE(object.alive);
    EXPECT_EQ(object.mode, enemy->mode);
    EXPECT_TRUE(object.hasDrone) << "the demo's enemy kinds carry the engine drone";
    EXPECT_EQ(object.droneCategory, enemy->properties.droneSoundIndex);
    // Without this the comparison above could pass with both sides meaning no category at all.
    EXPECT_NE(object.droneCategory, SoundLoops::kNoCategory);
    EXPECT_DOUBLE_EQ(object.x, enemy->x);
    EXPECT_DOUBLE_EQ(object.y, enemy->y);

    UpdateGameObjects(world);
    const SoundLoopsChannel* channel = ChannelOf(slot);
    ASSERT_NE(channel, nullptr) << "a drone channel within a step";
    EXPECT_NE(channel->soundHeader, nullptr);
    EXPECT_EQ(channel->state, soundLoopsFadingIn);
    // One second of game time, which has to outlast the fade-in. The same channel must still hold
    // the enemy afterwards, so a later sort may not move a playing drone elsewhere.
    for (int i = 0; i < 100; ++i)
        UpdateGameObjects(world);
    ASSERT_EQ(ChannelOf(slot), channel);
    EXPECT_EQ(channel->state, soundLoopsPlaying);

    // Taken out of play, its drone fades out and frees the channel.
    enemy->active = 0;
    UpdateGameObjects(world);
    // Read through the pointer kept from before. The channel stays with its source while it fades,
    // and only the end of the fade releases it.
    EXPECT_EQ(channel->state, soundLoopsFadingOut);
    // These 70 steps, 0.7 seconds, have to cover the rest of the fade-out.
    for (int i = 0; i < 70; ++i)
        UpdateGameObjects(world);
    EXPECT_EQ(ChannelOf(slot), nullptr);
}

// The drones are the game's: a new game begins with none playing and none
// remembered, the player's own (the menus') untouched, and its level build
// starts them again from the world's sources.
TEST_F(WorldDroneSourcesTest, ANewGameStartsTheDronesAfresh)
{
    const PlayerAircraft* aircraft = world.playerAircraftList.controlledAircraft;
    ASSERT_NE(aircraft, nullptr);
    ASSERT_NE(StartEnemyAt(aircraft->x + 200, aircraft->y + 100), nullptr);
    for (int i = 0; i < 100; ++i)
        UpdateGameObjects(world);
    uint32_t playing = 0;
    for (const SoundLoopsChannel& channel : world.drones.channels)
        playing += channel.state == soundLoopsPlaying ? 1u : 0u;
    // Something must be playing first, or the comparison with an empty memory after the new game
    // would prove nothing.
    ASSERT_GT(playing, 0u);
    ASSERT_EQ(world.drones.started, 1);
    // A copy by value, taken before the new game, so that a change to the player's own drones
    // would show.
    const DroneMemory own = soundLoops.own;

    world.control.gameActive = 0;
    ASSERT_TRUE(BeginNewGame(world, 0));
    EXPECT_TRUE(world.drones == DroneMemory{}) << "no channel, source, sort or listener of the game before";
    EXPECT_TRUE(soundLoops.own == own) << "the game's drones were never the player's own";

    // Beginning a game only empties the drone memory; the sources come back with the level build,
    // which is why the two calls are checked apart.
    ASSERT_TRUE(InitializeGameMode(world));
    EXPECT_EQ(world.drones.sources, WorldDroneSources(world));
    EXPECT_EQ(world.drones.started, 1);
}

// Each case removes one condition for a channel and keeps the other: the near enemy has no drone,
// and the far one has a drone but is out of reach.
TEST_F(WorldDroneSourcesTest, AnEnemyWithoutADroneOrFarAwayGetsNoChannel)
{
    const PlayerAircraft* aircraft = world.playerAircraftList.controlledAircraft;
    ASSERT_NE(aircraft, nullptr);
    struct Case
    {
        const char* name;
        double dx, dy;
        uint32_t hasDrone;
    };
    const Case cases[] = {
        {"silent kind nearby", 150, 0, 0},
        // The demo map is 2176 units wide: only its length leaves room for a far one.
        {"out of reach up the map", 0, 2500, 1},
    };
    for (const Case& c : cases)
    {
        // A new start for each case, with the controlled aircraft looked up again after it and not
        // through the pointer read above.
        ASSERT_TRUE(demo_world::StartLevel(17));
        EnemyAircraft* enemy = StartEnemyAt(world.playerAircraftList.controlledAircraft->x + c.dx,
                                            world.playerAircraftList.controlledAircraft->y + c.dy);
        ASSERT_NE(enemy, nullptr) << c.name;
        // Set on this one enemy after its start. The source has to take the flag from the enemy's
        // own properties for the next check to hold.
        enemy->properties.hasDroneSound = c.hasDrone;
        const uint32_t slot = SlotOf(enemy);
        DroneSourceObject object;
        ASSERT_TRUE(WorldDroneSources(world).object(&world, soundSourceEnemyAircraft, slot, &object));
        EXPECT_EQ(object.hasDrone, c.hasDrone == 1) << c.name;
        if (c.hasDrone == 0)
        {
            EXPECT_EQ(object.droneCategory, SoundLoops::kNoCategory) << c.name;
        }
        UpdateGameObjects(world);
        // One step is a fair test, because an enemy with a drone within reach has its channel
        // after a single step.
        EXPECT_EQ(ChannelOf(slot), nullptr) << c.name;
    }
}

TEST_F(WorldDroneSourcesTest, WithoutAControlledAircraftNoListenerIsReadAndNoPlayerDronePlays)
{
    SavedGlobals saved;
    // The cast gives the null the pointer type of the variable being set. The aircraft is put back
    // when the saved set goes out of scope.
    saved.Set(world.playerAircraftList.controlledAircraft, static_cast<PlayerAircraft*>(nullptr));
    DroneListener listener;
    listener.present = true;
    EXPECT_FALSE(WorldDroneSources(world).listener(&world, &listener));

    // The drones are silenced, started and updated directly instead of through a world step, so
    // only their own code meets the missing aircraft. With no listener to read, its position has
    // to be at the origin.
    world.dronesFor.Silence();
    world.dronesFor.SilencePlayerChannel();
    world.dronesFor.StartDroneSounds();
    world.dronesFor.Update();
    EXPECT_EQ(world.drones.playerChannel.state, soundLoopsIdle);
    EXPECT_DOUBLE_EQ(world.drones.listenerX, 0.0);
    EXPECT_DOUBLE_EQ(world.drones.listenerY, 0.0);
}

// A goody whose record gives it a looping sound is a drone source while it is
// in play and loses its channel when it fades out; one without is none.
TEST_F(WorldDroneSourcesTest, AGoodyWithALoopingSoundHumsUntilItFadesOut)
{
    const PlayerAircraft* aircraft = world.playerAircraftList.controlledAircraft;
    ASSERT_NE(aircraft, nullptr);
    for (const uint32_t looping : {1u, 0u})
    {
        SCOPED_TRACE(looping == 1 ? "looping sound" : "silent");
        ASSERT_TRUE(demo_world::StartLevel(17));
        Goody* goody = nullptr;
        ASSERT_TRUE(world.goodies.StartGoody(0, aircraft->x + 700, aircraft->y + 60, 32, false, &goody));
        ASSERT_NE(goody, nullptr);
        goody->properties.loopingSoundFlag = looping;
        // The demo's goodies are silent: lend one the enemy kind's engine loop.
        EnemyAircraft* donor = StartEnemyAt(aircraft->x, aircraft->y + 2500);
        ASSERT_NE(donor, nullptr);
        // The index has to be copied while the donor is at hand; the donor is then taken out of
        // play before any step runs, so its own engine loop cannot claim a channel.
        goody->properties.loopingSoundIndex = donor->properties.droneSoundIndex;
        donor->active = 0;
        // A goody's source index is its slot in the pool, searched for by address; the search
        // stops at the allocated count, which the next check reads as not found.
        uint32_t slot = 0;
        while (slot < world.goodies.numberAllocated && world.goodies.GetObject(static_cast<uint16_t>(slot)) != goody)
            ++slot;
        ASSERT_LT(slot, static_cast<uint32_t>(world.goodies.numberAllocated));

        DroneSourceObject object;
        ASSERT_TRUE(WorldDroneSources(world).object(&world, soundSourceGoody, slot, &object));
        EXPECT_TRUE(object.alive);
        EXPECT_EQ(object.mode, goody->state);
        EXPECT_EQ(object.hasDrone, looping == 1);
        // The silent goody has a valid sound index too, so this shows that the flag decides and
        // the index alone gives no drone.
        EXPECT_EQ(object.droneCategory, looping == 1 ? goody->properties.loopingSoundIndex : SoundLoops::kNoCategory);
        EXPECT_DOUBLE_EQ(object.x, goody->x);
        EXPECT_DOUBLE_EQ(object.y, goody->y);

        // The return type is spelled out because the two returns, a channel's address and a null,
        // would not deduce to one type.
        auto channelOf = [&]() -> const SoundLoopsChannel* {
            for (const SoundLoopsChannel& channel : world.drones.channels)
                if (channel.state != soundLoopsIdle && channel.sourceType == soundSourceGoody &&
                    channel.sourceIndex == slot)
                    return &channel;
            return nullptr;
        };
        // Beyond the range that draws goodies to the ship, within the drones' reach.
        for (int i = 0; i < 100; ++i)
            UpdateGameObjects(world);
        // The goody must still be in play after the second of flight; had it been collected or
        // faded, a missing channel would say nothing about its sound.
        ASSERT_EQ(goody->state, Goody::kActive);
        if (looping == 0)
        {
            EXPECT_EQ(channelOf(), nullptr) << "a silent goody gets no channel";
            continue;
        }
        const SoundLoopsChannel* channel = channelOf();
        ASSERT_NE(channel, nullptr) << "a drone channel for the goody";
        EXPECT_EQ(channel->state, soundLoopsPlaying);
        goody->state = Goody::kFadingOut; // a fade of one second begins
        goody->fadeStart = static_cast<float>(world.timer.clock);
        // With a second to fade, the goody is only a hundredth of the way through after the next
        // step. The drone therefore ends because of the fading state, and not because the goody
        // has gone.
        goody->fadeEnd = goody->fadeStart + 1.0f;
        UpdateGameObjects(world);
        EXPECT_EQ(channel->state, soundLoopsFadingOut) << "fading out ends its drone";
    }
}

// The world's teleporters: one whose record gives a drone is a source until
// it is destroyed, whose mode ends the drone; one without is silent.
TEST_F(WorldDroneSourcesTest, AnActiveTeleporterWithADroneIsADroneSourceUntilItIsDestroyed)
{
    TeleporterList& pool = world.teleporterList;
    ASSERT_NE(pool.initialized, 0);
    const PlayerAircraft* ship = world.playerAircraftList.controlledAircraft;
    ASSERT_NE(ship, nullptr);
    Teleporter* droning = nullptr;
    Teleporter* silent = nullptr;
    ASSERT_TRUE(pool.StartTeleporter(0, 1, ship->x + 120, ship->y - 40, 0.0, 32.0, &droning));
    ASSERT_TRUE(pool.StartTeleporter(0, 1, ship->x, ship->y, 0.0, 32.0, &silent));
    ASSERT_NE(droning, nullptr);
    ASSERT_NE(silent, nullptr);
    // Both flags are set by hand after the start, so the result does not hang on what the
    // teleporter's record says.
    droning->properties.droneSoundFlag = 1;
    droning->properties.droneSoundIndex = 2;
    // Lets the damage at the end of the test take effect.
    droning->properties.damageable = 1;
    silent->properties.droneSoundFlag = 0;
    EXPECT_EQ(WorldDroneSources(world).count(&world, soundSourceTeleporter), TeleporterList::kCapacity);
    DroneSourceObject object;
    ASSERT_TRUE(WorldDroneSources(world).object(&world, soundSourceTeleporter, droning->slotNumber, &object));
    EXPECT_TRUE(object.alive);
    EXPECT_TRUE(object.hasDrone);
    EXPECT_EQ(object.droneCategory, 2u);
    EXPECT_NEAR(object.x, ship->x + 120, 1e-3);
    // The same object is filled again and still holds true from the droning teleporter, so the
    // source has to write false and not merely leave the field alone.
    ASSERT_TRUE(WorldDroneSources(world).object(&world, soundSourceTeleporter, silent->slotNumber, &object));
    EXPECT_FALSE(object.hasDrone);
    droning->DamageTeleporter(1000, 0, 0);
    // No step runs after the damage, so the destroyed mode must be visible to the sources at once.
    // The check ends at the reported mode and follows no channel.
    ASSERT_TRUE(WorldDroneSources(world).object(&world, soundSourceTeleporter, droning->slotNumber, &object));
    EXPECT_EQ(object.mode, static_cast<uint32_t>(Teleporter::kDestroyed)) << "the mode that ends a drone";
}

} // namespace
