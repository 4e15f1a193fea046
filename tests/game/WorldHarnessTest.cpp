// The world of the demo scenario's first level, built and stepped headless:
// new, resumed and next-level starts put the right level, aircraft and money
// in place, and 10,000 steps of scripted controls give the same world, bit
// for bit, for the same seed, and another world for another seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>

#include "AudioManager.h"
#include "BossLayer.h"
#include "CollisionDetection.h"
#include "Collisions.h"
#include "DamageRules.h"
#include "EnemyAircraftList.h"
#include "EnemyAircraftManager.h"
#include "HitFeedback.h"
#include "ExtraLayer.h"
#include "Game.h"
#include "DemoWorld.h"
#include "GameControl.h"
#include "GameGlobals.h"
#include "GameInitialize.h"
#include "RadarKindPoints.h"
#include "WorldTables.h"
#include "GameLevelManager.h"
#include "GameLoop.h"
#include "GameScreen.h"
#include "GoodyList.h"
#include "GoodyPowers.h"
#include "SoundCategoryRecord.h"
#include "MEventQueue.h"
#include "MessageList.h"
#include "DebrisList.h"
#include "DialogControls.h"
#include "DoodadList.h"
#include "EffectsTestState.h"
#include "FaderList.h"
#include "WorldEffects.h"
#include "ParticleManager.h"
#include "SpriteImage.h"
#include "HudItems.h"
#include "SavedGlobals.h"
#include "General.h"
#include "MFile.h"
#include "Music.h"
#include "MusicTrackManager.h"
#include "MusicTrackPlayer.h"
#include "ParticleList.h"
#include "PlatformFolders.h"
#include "PlatformMixer.h"
#include "PlayerAircraftList.h"
#include "ProjectileList.h"
#include "ProgramRandom.h"
#include "ProjectileManager.h"
#include "Radar.h"
#include "RandomNumber.h"
#include "Scenario.h"
#include "ScenarioDiscovery.h"
#include "ScenarioLoading.h"
#include "ScenarioRecords.h"
#include "SoundEffects.h"
#include "SoundLoops.h"
#include "TeleporterList.h"
#include "Billboard.h"
#include "CloudList.h"
#include "TutorialPrompts.h"
#include "UserInfo.h"
#include "VideoTimer.h"
#include "World.h"
#include "WorldView.h"
#include "WiredWorld.h"
#include "ScenarioRecords.h"
#include "SharedWorld.h"

namespace {

constexpr int kSteps = 10000;

// Turns and thrust that change every few seconds of game time, a pause
// command never: the controls a player could give in 100 s of flight, at a
// world's step `step`.
WorldInput ScriptedInput(uint64_t step)
{
    WorldInput input;
    input.keyboard.turn = (step / 250) % 3 == 0 ? 1.0 : ((step / 250) % 3 == 1 ? -1.0 : 0.0);
    input.keyboard.thrust = (step / 700) % 2 == 0 ? 1.0 : 0.0;
    input.device.thrust = (step / 1100) % 2 == 0 ? 0.0 : 0.5;
    input.keyboard.strafe = (step % 900) < 40 ? 1 : 0;
    return input;
}

// The scripted controls of the shared world's next step.
void ScriptedControls(WorldControls* keyboard, WorldControls* device)
{
    const WorldInput input = ScriptedInput(world.counters.stepsRun);
    *keyboard = input.keyboard;
    *device = input.device;
}

// FNV-1a over the bytes of the values that make up the world's state.
class Checksum
{
public:
    template <class T>
    void Add(const T& value)
    {
        const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
        for (size_t i = 0; i < sizeof value; ++i)
            hash = (hash ^ bytes[i]) * 1099511628211ull;
    }
    uint64_t hash = 1469598103934665603ull;
};

uint64_t WorldChecksum(World& w = world)
{
    Checksum sum;
    const PlayerAircraft* aircraft = w.playerAircraftList.controlledAircraft;
    if (aircraft != nullptr)
    {
        sum.Add(aircraft->x);
        sum.Add(aircraft->y);
        sum.Add(aircraft->heading);
        sum.Add(aircraft->speed);
        sum.Add(aircraft->bank);
        sum.Add(aircraft->maneuver);
    }
    ParticleList& particles = *w.effects.particles;
    for (Particle* p = particles.GetFirstLinkedObject(); p != nullptr; p = particles.GetNextLinkedObject())
    {
        sum.Add(p->x);
        sum.Add(p->y);
        sum.Add(p->velocityX);
        sum.Add(p->velocityY);
    }
    sum.Add(particles.numberObjects);
    sum.Add(w.random.currentSeed);
    sum.Add(w.random.numberCranks);
    sum.Add(w.view.screenScale);
    sum.Add(w.viewTransform.shipTargetDisplayX);
    sum.Add(w.viewTransform.shipTargetDisplayY);
    sum.Add(w.control.levelClock);
    sum.Add(w.timer.clock);
    // The game's drones: which source each channel plays and how far it has faded.
    for (const SoundLoopsChannel& channel : w.drones.channels)
    {
        sum.Add(channel.sourceType);
        sum.Add(channel.sourceIndex);
        sum.Add(channel.state);
        sum.Add(channel.fadeFactor);
    }
    sum.Add(w.drones.started);
    return sum.hash;
}

// The drone channels of `w`'s game that play (or fade).
uint32_t DronesPlaying(const World& w)
{
    uint32_t playing = 0;
    for (const SoundLoopsChannel& channel : w.drones.channels)
        playing += channel.state != soundLoopsIdle ? 1u : 0u;
    return playing;
}

class WorldHarness : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(std::filesystem::is_directory("Orvex Saltra Data")) << "the build makes the data folder";
        // The sounds are mixed into the null device, whose output moves only
        // as the runs render it: whether a channel is free, and so whether a
        // sound plays and draws on the shared random numbers, then follows the
        // world's steps and not how fast this machine's audio thread runs.
        // A suite before may have opened the sound card, or the null device
        // that keeps its own time (the start-up opens one or the other): it
        // is closed for these runs and opened again after them.
        platform::Mixer& mixer = platform::SystemMixer();
        reopenAtRate = mixer.IsOpen() && !mixer.RendersByHand() ? mixer.DeviceRate() : 0;
        reopenNull = mixer.IsNull();
        if (reopenAtRate != 0)
            mixer.Close();
        if (!mixer.IsOpen())
        {
            ASSERT_TRUE(mixer.OpenNull());
        }
        ASSERT_TRUE(demo_world::ProgramGlobals());
        demo_world::Unload();
        platform::SetApplicationFolderOverride(std::filesystem::current_path().string());
        ASSERT_TRUE(FindAllScenarios());
        ASSERT_TRUE(StartScenarioLoad(scenarioDefaultIndex));
        for (int32_t step = 0; step < kNumberScenarioLoadSteps; step++)
            ReadScenarioItem(world, step);
        ASSERT_TRUE(EndScenarioLoad());
        platform::SetApplicationFolderOverride("");
        MFile::currentEndianness = MFile::hostEndianness;
    }
    static void TearDownTestSuite()
    {
        demo_world::Unload();
        if (reopenAtRate != 0)
        {
            platform::Mixer& mixer = platform::SystemMixer();
            mixer.Close();
            EXPECT_TRUE(reopenNull ? mixer.OpenNull(reopenAtRate, platform::NullTiming::wallClock)
                                   : mixer.Open(reopenAtRate));
        }
    }
    void SetUp() override
    {
        savedSource = world.sources.controls;
        world.sources.controls = &ScriptedControls;
        // No tutorial entry holds the world still, whether or not an earlier
        // suite set up the billboard.
        saved.Set(world.switches.billboardTutorialModeActive, 0);
        // Tests here install their own resumed-game source; the program's own comes back after.
        saved.Save(world.sources.cachedGame);
        world.start.worldStartClock = 1000.0;
        world.control.gameActive = 0;
    }
    void TearDown() override
    {
        world.sources.controls = savedSource;
        world.start.worldStartClock = -1.0;
        world.start.worldRandomSeed = -1;
        world.control.gameActive = 0;
    }
    // A new game on level 1 of `w`, its world built from `seed`.
    static void StartWorld(World& w, uint32_t seed)
    {
        w.control.gameActive = 0;
        demo_world::SoundPlayerAtStart();
        w.start.worldStartClock = 1000.0;
        w.start.worldRandomSeed = seed;
        EXPECT_TRUE(BeginNewGame(w, 0));
        w.counters.stepsRun = 0;
        EXPECT_TRUE(InitializeGameMode(w));
        // The level's music streams from its own decoding thread: when a song
        // ends, and the next is drawn from the shared random numbers, follows
        // that thread's pace. The runs play without it.
        musicTrackPlayer.StopPlayingTrack();
    }
    // A new game on level 1, its world built from `seed`, then `steps` steps.
    uint64_t RunWorld(uint32_t seed, int steps)
    {
        StartWorld(world, seed);
        for (int i = 0; i < steps; ++i)
        {
            UpdateGameObjects(world);
            RenderSoundOfOneStep();
        }
        return WorldChecksum();
    }
    // The null device's output of one 10 ms world step.
    static void RenderSoundOfOneStep()
    {
        platform::Mixer& mixer = platform::SystemMixer();
        if (!mixer.RendersByHand())
            return;
        static int16_t frames[2 * 4800];
        const uint32_t count = std::min<uint32_t>(mixer.DeviceRate() / 100, 4800);
        mixer.Render(frames, count);
    }
    WorldControlsSource savedSource = nullptr;
    SavedGlobals saved;
    static inline uint32_t reopenAtRate = 0;
    static inline bool reopenNull = false;
};

TEST_F(WorldHarness, SameSeedAndControlsGiveTheSameWorldAnotherSeedAnother)
{
    // The scripted afterburner empties the tank within the run, and the loss
    // that follows plays sounds: what the sounds remember is the world's
    // game's, new with each game, so the runs play alike all the same.
    const uint64_t first = RunWorld(12345, kSteps);
    const PlayerAircraft* aircraft = world.playerAircraftList.controlledAircraft;
    ASSERT_NE(aircraft, nullptr);
    // The aircraft flew and stayed on the map.
    EXPECT_GE(aircraft->x, world.view.minimumMapShipX);
    EXPECT_LE(aircraft->x, world.view.maximumMapShipX);
    EXPECT_GE(aircraft->y, world.view.minimumMapShipY);
    EXPECT_LE(aircraft->y, world.view.maximumMapShipY);
    // The level clock starts after the build's own step.
    EXPECT_NEAR(world.control.levelClock, kSteps * 0.01, 1e-6);

    EXPECT_EQ(RunWorld(12345, kSteps), first);
    EXPECT_NE(RunWorld(54321, kSteps), first);
}

// Another world of the program, wired as the start-up wires the program's.
using OwnWorld = WiredWorld;

// One world step of `w` with the scripted commands, and the sounds' drive after it.
void StepScripted(World& w)
{
    WorldStep(w, ScriptedInput(w.counters.stepsRun), VideoTimer::kStandardStep);
    DriveWorldSounds(w);
}

// Two worlds built from one seed and given the same commands, stepped in
// turn, each play the game one world made the same way plays alone: no flag,
// copy of the controlled aircraft, sound memory or manager of one reaches the
// other.
TEST_F(WorldHarness, TwoWorldsSteppedSideBySidePlayAsOneAlone)
{
    constexpr uint32_t kSeed = 2468;
    constexpr int kSteps = 4000;
    uint64_t alone = 0;
    {
        OwnWorld one;
        StartWorld(*one.w, kSeed);
        for (int i = 0; i < kSteps; ++i)
        {
            StepScripted(*one.w);
            RenderSoundOfOneStep();
        }
        alone = WorldChecksum(*one.w);
        ASSERT_GT(DronesPlaying(*one.w), 0u) << "the surf and the engines drone on the null device";
    }

    OwnWorld first, second;
    StartWorld(*first.w, kSeed);
    StartWorld(*second.w, kSeed);
    for (int i = 0; i < kSteps; ++i)
    {
        StepScripted(*first.w);
        StepScripted(*second.w);
        RenderSoundOfOneStep();
    }
    EXPECT_EQ(WorldChecksum(*first.w), alone);
    EXPECT_EQ(WorldChecksum(*second.w), alone);
    EXPECT_NEAR(first.w->control.levelClock, kSteps * 0.01, 1e-6);
    // Each world's drones play its own objects.
    EXPECT_EQ(first.w->drones.sources.context, first.w.get());
    EXPECT_EQ(second.w->drones.sources.context, second.w.get());

    // The program's world, wired by the start-up and holding a controls
    // source (the harness's script, which gives a turn, thrust and a strafe
    // at its first step), built beside a fresh one: its level build draws
    // what the fresh world's draws, and the two play alike.
    OwnWorld fresh;
    StartWorld(world, kSeed);
    StartWorld(*fresh.w, kSeed);
    ASSERT_NE(world.sources.controls, nullptr);
    EXPECT_EQ(world.random, fresh.w->random) << "the level builds drew alike";
    for (int i = 0; i < kSteps; ++i)
    {
        StepScripted(world);
        StepScripted(*fresh.w);
        RenderSoundOfOneStep();
    }
    EXPECT_EQ(WorldChecksum(world), alone);
    EXPECT_EQ(WorldChecksum(*fresh.w), alone);
}

// Another game between two plays of a seed, on a later clock, shooting at
// everything with its sounds mixed at another pace (three steps' worth of the null device's
// output a step, then none), leaves nothing the seed's world draws on.
TEST_F(WorldHarness, TheSameSeedPlaysTheSameWorldAfterAnotherGameAtAnotherSoundPace)
{
    SavedGlobals noBurn;
    noBurn.Set(general.fuelCheat, 2);
    const uint64_t first = RunWorld(777, 1500);

    // On a clock of its own, as a game played later in the run would be.
    world.control.gameActive = 0;
    world.start.worldRandomSeed = 778;
    world.start.worldStartClock = 5000.0;
    ASSERT_TRUE(BeginNewGame(world, 0) && InitializeGameMode(world));
    world.sources.controls = [](WorldControls* keyboard, WorldControls*) {
        keyboard->firePrimary = keyboard->fireSecondary = keyboard->fireTertiary = (world.counters.stepsRun / 20) % 2;
        keyboard->turn = 1.0;
        keyboard->thrust = 1.0;
    };
    for (int i = 0; i < 900; ++i)
    {
        UpdateGameObjects(world);
        for (int pace = 0; pace < (i < 450 ? 3 : 0); ++pace)
            RenderSoundOfOneStep();
    }
    world.sources.controls = &ScriptedControls;
    world.start.worldStartClock = 1000.0;

    EXPECT_EQ(RunWorld(777, 1500), first);
}

// A ship the game before left invincible (a goody's or a warp's invincibility
// still running when it ended) hands none of it to the ship of the next game
// flown from the same slot: on the same clock and seed, the next game plays
// as the first did.
TEST_F(WorldHarness, InvincibilityLeftByTheGameBeforeDoesNotReachTheNext)
{
    SavedGlobals noBurn;
    noBurn.Set(general.fuelCheat, 2);
    const uint64_t first = RunWorld(777, 1500);
    PlayerAircraft* ship = world.playerAircraftList.controlledAircraft;
    ASSERT_NE(ship, nullptr);
    // Invincible for far longer than the next run lasts on its clock.
    ship->StartInvincibility(60.0, true);
    ASSERT_EQ(ship->supplies.invincible, 1u);

    world.control.gameActive = 0;
    world.start.worldRandomSeed = 777;
    ASSERT_TRUE(BeginNewGame(world, 0) && InitializeGameMode(world));
    ship = world.playerAircraftList.controlledAircraft;
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->supplies.invincible, 0u);
    EXPECT_EQ(ship->supplies.invincibleEndTime, 0.0);
    EXPECT_EQ(RunWorld(777, 1500), first);
}

// A sound picked between two games (a menu's) draws from the program's
// generator and leaves the world's seed and draws where the game left them;
// the same picks made for the world draw from the world's, as every other
// number of the game does. In the sounds' drive after a step the songs and
// the music track's chunks stay on the program's: when they move on follows
// the sound device's real time.
TEST_F(WorldHarness, SoundsBetweenGamesLeaveTheWorldsNumbersAlone)
{
    ASSERT_NE(Music::music, nullptr);
    ASSERT_NE(MusicTrackPlayer::musicTrackPlayer, nullptr);
    RunWorld(41, 60);
    const World::Random afterGame = world.random;
    const auto pickEvery = [](const SoundEffectsFor& as) {
        for (SoundEffectsPicks& picks : as.memory->picks)
            picks.pickedBefore = 0;
        for (uint32_t c = 0; c < SoundEffects::kCategories; ++c)
            for (int i = 0; i < 4; ++i)
            {
                uint32_t index = 0;
                as.PickRandomSound(c, &index, nullptr, nullptr);
            }
    };
    const uint32_t programBefore = programRandom.numberCranks;
    pickEvery(soundEffects.program);
    EXPECT_EQ(world.random, afterGame) << "a menu's sounds moved the world's numbers";
    const uint32_t menuDraws = programRandom.numberCranks - programBefore;
    ASSERT_GT(menuDraws, 0u) << "the demo's random categories drew";

    // The songs draw from whatever the call hands them: the level build's
    // music from the world's numbers, the drive after a step from the program's.
    EXPECT_EQ(WorldSongs(world).random, &world.random);
    EXPECT_EQ(WorldSongsTimed(world).random, &programRandom);
    EXPECT_EQ(WorldSongsTimed(world).clock, &world.timer);
    EXPECT_EQ(Music::music->program.random, &programRandom);
    EXPECT_EQ(soundEffects.program.random, &programRandom);
    const uint32_t programAtStep = programRandom.numberCranks;
    pickEvery(world.soundsFor);
    EXPECT_EQ(world.random.numberCranks - afterGame.numberCranks, menuDraws) << "the same picks, the same draws";
    EXPECT_EQ(programRandom.numberCranks, programAtStep);
}

// What a game step starts in the world's effects draws on the world's
// numbers, and nothing else's.
TEST_F(WorldHarness, TheWorldsEffectsDrawOnItsNumbersOnly)
{
    RunWorld(43, 20);
    struct Start
    {
        const char* what;
        std::function<void()> start;
    };
    const Start starts[] = {
        {"a number message", [] { world.effects.messages->StartNumberMessage(0.0, 0.0, 100); }},
        {"a particle cluster", [] { world.effects.particles->StartParticleCluster(0, 2, 0.0, 0.0, 0.0, 0.0, 0.0); }},
        {"a debris cluster", [] { world.effects.debris->StartDebrisCluster(0, nullptr, 2, 0.0, 0.0, 10.0, 0.0, 0.0); }},
        {"a doodad", [] {
             SpriteImage* image = world.effects.particles->particleManager->GetParticleImage(0);
             ASSERT_NE(image, nullptr);
             world.effects.doodads->StartDoodad(image, 0.0, 0.0, false, 1.0);
         }},
        {"the level's groups", [] { world.control.level.DrawGroups(); }},
    };
    for (const Start& s : starts)
    {
        const uint32_t worldBefore = world.random.numberCranks, programBefore = programRandom.numberCranks;
        s.start();
        EXPECT_GT(world.random.numberCranks, worldBefore) << s.what;
        EXPECT_EQ(programRandom.numberCranks, programBefore) << s.what;
    }
}

// A sound, an explosion and the drones started for a world, after another
// world stepped last, go off in that world: the sound is remembered by its
// sound memory at its clock and picked with its generator, the explosion's
// particles start in its pool on its numbers, the drones start in its drone
// memory and fade on its clock, and nothing of the other world or of the
// program moves.
TEST_F(WorldHarness, ASoundAndAnExplosionForAWorldUseItsClockAndNumbers)
{
    const auto LiveParticles = [](World& w) {
        uint32_t live = 0;
        ParticleList& particles = *w.effects.particles;
        for (Particle* p = particles.GetFirstLinkedObject(); p != nullptr; p = particles.GetNextLinkedObject())
            live++;
        return live;
    };
    OwnWorld a, b;
    StartWorld(*a.w, 51);
    StartWorld(*b.w, 52);
    a.w->timer.clock = 2000.0;
    b.w->timer.clock = 5000.0;
    StepScripted(*b.w);
    RenderSoundOfOneStep();

    // A category whose members are picked at random, so a pick draws.
    uint32_t category = SoundEffects::kNoCategory;
    for (uint32_t c = 0; c < SoundEffects::kCategories && category == SoundEffects::kNoCategory; ++c)
        if (soundEffects.NumberSoundsInCategory(c) >= 2 &&
            soundEffects.categories[c].orderMode != SoundCategoryPropertiesResource::kSequentialOrder)
            category = c;
    ASSERT_NE(category, SoundEffects::kNoCategory) << "the demo has a category of random picks";
    const PlayerAircraft* ship = a.w->playerAircraftList.controlledAircraft;
    ASSERT_NE(ship, nullptr);
    ASSERT_EQ(ship->properties.deathExplosionEnabled, 1u) << "the demo's aircraft explodes";

    const World::Random bRandom = b.w->random, programBefore = programRandom;
    const SoundEffectsMemory bSounds = b.w->sounds, programSounds = soundEffects.own;
    const DroneMemory bDrones = b.w->drones, programDrones = soundLoops.own;
    ASSERT_EQ(b.w->drones.started, 1) << "the world stepped last plays its drones";
    const uint32_t bParticles = LiveParticles(*b.w);
    const uint32_t worldParticles = LiveParticles(world);

    uint32_t aDraws = a.w->random.numberCranks;
    PlaySpecialSound(*a.w, 1, category);
    EXPECT_EQ(a.w->sounds.history[0].category, category);
    EXPECT_DOUBLE_EQ(a.w->sounds.history[0].startTime, 2000.0) << "stamped on the world's own clock";
    EXPECT_GT(a.w->random.numberCranks, aDraws) << "the pick drew from the world's generator";

    aDraws = a.w->random.numberCranks;
    const uint32_t aParticles = LiveParticles(*a.w);
    ship->damage.StartDeathExplosion(*ship);
    EXPECT_GT(LiveParticles(*a.w), aParticles) << "the explosion's particles start in its pool";
    EXPECT_GT(a.w->random.numberCranks, aDraws) << "the explosion drew from the world's generator";

    a.w->dronesFor.StartDroneSounds();
    EXPECT_EQ(a.w->drones.started, 1);
    EXPECT_DOUBLE_EQ(a.w->drones.listenerX, ship->x) << "the drones are heard from the world's own aircraft";
    SoundLoopsChannel& last = a.w->drones.channels[SoundLoops::kChannels - 1];
    last.state = soundLoopsPlaying;
    a.w->dronesFor.FadeDroneSounds();
    EXPECT_EQ(last.state, soundLoopsFadingOut);
    EXPECT_DOUBLE_EQ(last.fadeStart, 2000.0) << "the drone fades on the world's own clock";
    a.w->dronesFor.Silence();

    EXPECT_EQ(b.w->random, bRandom) << "the world stepped last drew nothing";
    EXPECT_EQ(b.w->sounds, bSounds) << "the world stepped last heard nothing";
    EXPECT_EQ(b.w->drones, bDrones) << "the world stepped last started no drone";
    EXPECT_EQ(soundLoops.own, programDrones) << "the drones outside a world started nothing";
    EXPECT_EQ(LiveParticles(*b.w), bParticles);
    EXPECT_EQ(LiveParticles(world), worldParticles);
    EXPECT_EQ(programRandom, programBefore);
    EXPECT_EQ(soundEffects.own, programSounds) << "the sounds outside a world heard nothing";
}

// A fade between screens draws on the program's numbers and leaves every
// world's where its game left them: a world of the test's own, beside the
// program's, lends its faders the program's generator.
TEST_F(WorldHarness, AFadeDrawsOnTheProgramsNumbersAndNoWorlds)
{
    EffectsTestState state;
    ASSERT_TRUE(state.AddFaderSheets());
    const WiredWorld wired;
    World* const other = wired.w.get();
    const World::Random otherBefore = other->random, worldBefore = world.random;
    uint32_t programBefore = programRandom.numberCranks;
    ASSERT_TRUE(other->effects.faders->FaderInitialize(51000, 51001, 51002));
    EXPECT_GT(programRandom.numberCranks, programBefore) << "the glow tubes' colours";
    programBefore = programRandom.numberCranks;
    other->effects.faders->StartMassFadeOut();
    EXPECT_GT(programRandom.numberCranks, programBefore) << "the pattern and the faders' times";
    EXPECT_EQ(other->random, otherBefore);
    EXPECT_EQ(world.random, worldBefore);
}

// In the world step the controlled aircraft's fuel warning shows and asks
// the guide for its speech, and escorts started on it fly beside it.
TEST_F(WorldHarness, FuelWarningsShowAndEscortsFlyBesideTheAircraft)
{
    // The start-up here reads no HUD sprites; the game's start-up does.
    SavedGlobals hud;
    hud.Set(world.hud.initialized, 1);
    RunWorld(11, 0);
    PlayerAircraft* aircraft = world.playerAircraftList.controlledAircraft;
    ASSERT_NE(aircraft, nullptr);
    const uint32_t speeches = world.hud.speechRequests;
    aircraft->supplies.fuel = aircraft->supplies.lowFuelThreshold - 1;
    aircraft->StartEscortMode(10);
    for (int i = 0; i < 300; ++i)
        UpdateGameObjects(world);
    ASSERT_EQ(aircraft->mode, PlayerAircraft::Flying);
    bool shown = false;
    for (Message* m = world.effects.messages->GetFirstLinkedObject(); m != nullptr; m = world.effects.messages->GetNextLinkedObject())
        shown |= m->objectActive && std::strcmp(m->text, "Fuel level is low !") == 0;
    EXPECT_TRUE(shown);
    EXPECT_EQ(world.hud.speechRequests, speeches + 1);
    EXPECT_EQ(world.hud.lastSpeechSound, aircraft->properties.fuelLowSpeech.index);
    ASSERT_EQ(aircraft->escorts.escortActive, 1u);
    for (double d : {std::hypot(aircraft->escorts.escort1X - aircraft->x, aircraft->escorts.escort1Y - aircraft->y),
                     std::hypot(aircraft->escorts.escort2X - aircraft->x, aircraft->escorts.escort2Y - aircraft->y)})
    {
        EXPECT_GT(d, 10.0);
        EXPECT_LT(d, 200.0); // swung out in the scripted hard turns, never left behind
    }
}

TEST_F(WorldHarness, TheLevelBuildSetsTheFieldFromTheMapAndPlacesTheAircraftInside)
{
    RunWorld(7, 0);
    const Collisions& field = world.field;
    // The demo's first map: 2176 x 3840 from the origin (its middle layer).
    EXPECT_DOUBLE_EQ(field.mapMinX, 0.0);
    EXPECT_GT(field.mapMaxX, 2000.0);
    EXPECT_GT(field.mapMaxY, 3500.0);
    const PlayerAircraft* aircraft = world.playerAircraftList.controlledAircraft;
    ASSERT_NE(aircraft, nullptr);
    EXPECT_EQ(aircraft->mode, PlayerAircraft::Flying);
    EXPECT_TRUE(world.playerAircraftList.bounds.set);
    EXPECT_DOUBLE_EQ(world.playerAircraftList.bounds.highX, field.mapMaxX);
    // The start lies in the map's player area, low on the map.
    EXPECT_GT(aircraft->x, field.mapMinX);
    EXPECT_LT(aircraft->x, field.mapMaxX);
    EXPECT_LT(aircraft->y, 640.0);
    // Full but for the build's own step of flight.
    EXPECT_NEAR(aircraft->supplies.fuel, aircraft->supplies.maxFuel, aircraft->supplies.burnRate * 0.05);
}

TEST_F(WorldHarness, NewResumedAndNextLevelStarts)
{
    // A fresh game: the first level, no score, the scenario's money, one aircraft flying.
    ASSERT_TRUE(BeginNewGame(world, 0));
    EXPECT_EQ(world.control.gameActive, 1);
    EXPECT_EQ(world.control.levelIndex, 0);
    EXPECT_EQ(world.control.score, 0u);
    EXPECT_EQ(world.control.money, static_cast<int32_t>(scenario.startingMoney));
    ASSERT_NE(world.playerAircraftList.controlledAircraft, nullptr);
    EXPECT_EQ(world.playerAircraftList.availableAircraft, 1u);
    EXPECT_EQ(world.control.levelRecord, gameLevelManager.GetGameLevel(world.control.levelResourceIndex));

    // The next level, until the last, which refuses and stays.
    const uint32_t levels = world.control.NumberLevels();
    ASSERT_GE(levels, 2u);
    world.requests.startNextLevel = 1;
    world.control.levelClock = 12.5;
    world.carried.skipShootGoodyWarning = 1;
    EXPECT_TRUE(BeginNextLevel(world));
    EXPECT_EQ(world.control.levelIndex, 1);
    EXPECT_EQ(world.requests.startNextLevel, 0);
    EXPECT_DOUBLE_EQ(world.control.totalGameTime, 12.5);
    EXPECT_DOUBLE_EQ(world.control.levelClock, 0.0);
    EXPECT_EQ(world.carried.skipShootGoodyWarning, 0) << "the next level warns of a goody shot again";
    world.control.levelIndex = static_cast<int32_t>(levels - 1);
    world.carried.skipShootGoodyWarning = 1;
    EXPECT_FALSE(BeginNextLevel(world));
    EXPECT_EQ(world.control.levelIndex, static_cast<int32_t>(levels - 1));
    EXPECT_EQ(world.carried.skipShootGoodyWarning, 0) << "cleared even when there is no next level";

    // A level index past the list starts at the first level.
    world.control.gameActive = 0;
    ASSERT_TRUE(BeginNewGame(world, static_cast<int32_t>(levels)));
    EXPECT_EQ(world.control.levelIndex, 0);

    // A resumed game continues after the level its saved game records.
    world.sources.cachedGame = [](ResumedGame* game) {
        game->levelIndex = 0;
        game->score = 4200;
        game->money = 77;
        game->totalGameTime = 321.0;
        return true;
    };
    world.control.gameActive = 0;
    ASSERT_TRUE(BeginNewGame(world, NewGameRequest{0, true}));
    EXPECT_EQ(world.control.levelIndex, 1);
    EXPECT_EQ(world.control.score, 4200u);
    EXPECT_EQ(world.control.money, 77);
    EXPECT_DOUBLE_EQ(world.control.totalGameTime, 321.0);
    ASSERT_NE(world.playerAircraftList.controlledAircraft, nullptr);

    // The resume flags are the mode loop's, out of the world's reach: a
    // fresh game asked for is one.
    world.control.gameActive = 0;
    ASSERT_TRUE(BeginNewGame(world, 0));
    EXPECT_EQ(world.control.levelIndex, 0);
    EXPECT_EQ(world.control.score, 0u);

    // Asking to resume without a cached game starts a fresh game at the level asked for.
    world.sources.cachedGame = [](ResumedGame*) { return false; };
    world.control.gameActive = 0;
    ASSERT_TRUE(BeginNewGame(world, NewGameRequest{1, true}));
    EXPECT_EQ(world.control.levelIndex, 1);
    EXPECT_EQ(world.control.score, 0u);
}

// Unloading the scenario while a level is set up takes the level's record,
// the extra layer's decorations, the live particles and the music tracks
// with it: nothing holds them afterwards, and a load after the unload has its
// tracks again and plays the same world.
TEST_F(WorldHarness, AfterAnUnloadNothingHoldsTheLevelAndAReloadPlaysTheSameWorld)
{
    const uint64_t first = RunWorld(5, 150);
    ASSERT_NE(world.control.CurrentLevelRecord(), nullptr);
    const uint32_t tracks = musicTrackManager.ResourceCount();
    ASSERT_GT(tracks, 0u);
    ASSERT_GT(world.layers.extraLayer.placementCount(), 0u);
    ASSERT_GT(world.effects.particles->numberObjects, 0u) << "the first level's chimneys smoke";
    world.control.gameActive = 0;
    TearDownTestSuite();
    EXPECT_EQ(world.control.CurrentLevelRecord(), nullptr);
    // The decorations showed sheets of the scenario: none is left to animate.
    EXPECT_EQ(world.layers.extraLayer.placementCount(), 0u);
    // Its particles showed them too: none is left alive.
    EXPECT_EQ(world.effects.particles->numberObjects, 0u);
    // The tracks go with the sounds they play.
    EXPECT_EQ(musicTrackManager.ResourceCount(), 0u);
    SetUpTestSuite();
    EXPECT_EQ(musicTrackManager.ResourceCount(), tracks);
    EXPECT_EQ(RunWorld(5, 150), first);
    EXPECT_EQ(world.control.CurrentLevelRecord(), gameLevelManager.GetGameLevel(world.control.levelResourceIndex));
}

TEST_F(WorldHarness, WithoutAControlledAircraftTheStepSkipsTheShip)
{
    RunWorld(3, 0);
    PlayerAircraft* kept = world.playerAircraftList.controlledAircraft;
    world.playerAircraftList.controlledAircraft = nullptr;
    for (int i = 0; i < 100; ++i)
        UpdateGameObjects(world);
    EXPECT_NEAR(world.control.levelClock, 1.0, 1e-9);
    world.playerAircraftList.controlledAircraft = kept;
}

// Pause commands: held, they ask again on every step; they drop a tutorial
// entry at once and end the freeze, whose span goes to the timer's offset.
TEST_F(WorldHarness, APauseCommandEndsTheFreezeAndAsksForThePauseScreen)
{
    RunWorld(5, 10);
    world.sources.controls = [](WorldControls* keyboard, WorldControls*) { keyboard->secondPause = 1; };
    world.step.freezeAction = world.step.freezeStarted = 1;
    world.step.freezeStartTime = world.timer.clock - 2.0;
    world.effects.billboard->tutorial = 1;
    world.effects.billboard->state = Billboard::kHolding;
    const double offset = world.timer.clockOffset;
    const double clock = world.timer.clock;
    world.requests.restartGameWhenPausingGame = 0;
    UpdateGameObjects(world);
    EXPECT_EQ(world.requests.restartGameWhenPausingGame, 1);
    EXPECT_EQ(world.step.freezeAction, 0);
    EXPECT_EQ(world.effects.billboard->state, Billboard::kIdle);
    EXPECT_NEAR(world.timer.clockOffset - offset, 2.01, 1e-9);
    EXPECT_NEAR(world.timer.clock - clock, 0.01, 1e-9);
    world.requests.restartGameWhenPausingGame = 0;
    UpdateGameObjects(world);
    EXPECT_EQ(world.requests.restartGameWhenPausingGame, 1) << "a held pause command asks again";
    world.requests.restartGameWhenPausingGame = 0;

    // Back from the pause screen, the game clock is where the game was left.
    world.carried.gamePauseTime = world.timer.clock;
    world.timer.clock += 50.0;
    EXPECT_TRUE(RestartPausedGame(world));
    EXPECT_DOUBLE_EQ(world.timer.clock, world.carried.gamePauseTime);
    EXPECT_EQ(world.step.gameOverStarted, 0);
}

// The release of Escape reaches the step in its input, not from the event
// queue: with it the step asks for the pause screen, and a release left in the
// queue alone asks nothing. Neither ends the game.
TEST_F(WorldHarness, AnEscapeInTheInputAsksForThePauseScreenAndTheModeLoopIsLeftAlone)
{
    RunWorld(5, 10);
    world.sources.controls = &NoWorldControls;
    SavedGlobals modes(programQuitting, MEventQueue::eventQueue);
    programQuitting = 0;
    MEventQueue queue;
    queue.numberEvents = 1;
    queue.events[0] = MEventStructure{};
    queue.events[0].eventType = eventKeyUp;
    queue.events[0].keyCharacter = kDialogKeyEscape;
    MEventQueue::eventQueue = &queue;
    world.requests.restartGameWhenPausingGame = 0;
    WorldStep(world, ReadWorldControls(world), VideoTimer::kStandardStep);
    EXPECT_EQ(world.requests.restartGameWhenPausingGame, 0) << "the queue is the screen's to read";
    EXPECT_EQ(queue.numberEvents, 1) << "and the step takes no event from it";

    WorldInput input = ReadWorldControls(world);
    input.escapeReleased = 1;
    WorldStep(world, input, VideoTimer::kStandardStep);
    EXPECT_EQ(world.requests.restartGameWhenPausingGame, 1);
    EXPECT_EQ(world.control.gameActive, 1);
    EXPECT_EQ(world.requests.quitGame, 0);
    EXPECT_EQ(world.requests.abandonGame, 0);
    world.requests.restartGameWhenPausingGame = 0;
    queue.numberEvents = 0;
}

// What the in-game dialog did and the program's quit reach the step in its
// input and become the requests the in-game screen serves; the step itself
// ends no game.
TEST_F(WorldHarness, TheDialogsResultAndTheQuitInTheInputBecomeTheRequestsToLeave)
{
    struct Case
    {
        const char* name;
        int32_t dialogControl;
        int32_t quitting;
        int32_t abandonGame;
        int32_t quitGame;
    };
    const Case cases[] = {
        {"the abandon button", kInGameAbandonControl, 0, 1, 0},
        {"no control", -1, 0, 0, 0},
        {"another control", kInGameAbandonControl + 1, 0, 0, 0},
        {"the program quits", -1, 1, 0, 1},
        {"both", kInGameAbandonControl, 1, 1, 1},
    };
    RunWorld(5, 10);
    world.sources.controls = &NoWorldControls;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        world.requests.abandonGame = world.requests.quitGame = 0;
        WorldInput input = ReadWorldControls(world);
        input.dialogControl = c.dialogControl;
        input.quitting = c.quitting;
        WorldStep(world, input, VideoTimer::kStandardStep);
        EXPECT_EQ(world.requests.abandonGame, c.abandonGame);
        EXPECT_EQ(world.requests.quitGame, c.quitGame);
        EXPECT_EQ(world.requests.restartGameWhenPausingGame, 0);
        EXPECT_EQ(world.control.gameActive, 1) << "the screen ends the game, not the step";
    }
    world.requests.abandonGame = world.requests.quitGame = 0;
}

// The level's goodies are placed on the map when the level is built, and the
// ship flying over one hands it to the pick-up rule once a step.
TEST_F(WorldHarness, TheLevelsGoodiesArePlacedAndTheShipPicksOneUp)
{
    RunWorld(21, 0);
    const GameLevel& level = world.control.level;
    uint32_t placed = 0;
    for (uint32_t g = 0; g < level.goodies.number; ++g)
        placed += level.goodies.groups[g].drawnCount;
    ASSERT_GT(placed, 0u) << "the demo's first level places goodies";
    EXPECT_EQ(world.goodies.numberObjects, placed);
    for (Goody* goody = world.goodies.GetFirstLinkedObject(); goody != nullptr; goody = world.goodies.GetNextLinkedObject())
    {
        EXPECT_EQ(goody->state, Goody::kActive);
        EXPECT_NE(goody->images.sprite, nullptr) << "its sheet is loaded with the scenario";
        EXPECT_GE(goody->x, world.field.mapMinX + 100);
        EXPECT_LE(goody->x, world.field.mapMaxX - 100);
    }

    static std::vector<std::pair<Goody*, bool>> contacts;
    contacts.clear();
    SavedGlobals rule(world.sources.goodyPickUp);
    world.sources.goodyPickUp = [](World&, bool byShip, Goody* goody, double, double) {
        contacts.emplace_back(goody, byShip);
        return false;
    };
    world.sources.controls = [](WorldControls*, WorldControls*) {};
    PlayerAircraft* aircraft = world.playerAircraftList.controlledAircraft;
    ASSERT_NE(aircraft, nullptr);
    Goody* target = world.goodies.GetFirstLinkedObject();
    ASSERT_NE(target, nullptr);
    // Not while it arrives: the ship waits over it for the first two seconds.
    for (int i = 0; i < 150; ++i)
    {
        aircraft->x = target->x;
        aircraft->y = target->y;
        UpdateGameObjects(world);
    }
    EXPECT_TRUE(std::none_of(contacts.begin(), contacts.end(), [&](auto& c) { return c.first == target; }));
    for (int i = 0; i < 60; ++i)
        UpdateGameObjects(world);
    ASSERT_EQ(target->arrivalDone, 1u);
    contacts.clear();
    aircraft->x = target->x;
    aircraft->y = target->y;
    UpdateGameObjects(world);
    EXPECT_EQ(std::count(contacts.begin(), contacts.end(), std::make_pair(target, true)), 1)
        << "one call for the goody in one step, however many sectors it covers";
}

// The level's clouds are started over the map, 512 units inside its edges,
// drift on every step, and are gone when the next level's world is built.
TEST_F(WorldHarness, TheLevelsCloudsDriftOverTheMapUntilTheNextLevel)
{
    RunWorld(21, 0);
    const GameLevel& level = world.control.level;
    uint32_t placed = 0;
    for (uint32_t g = 0; g < level.clouds.number; ++g)
        placed += level.clouds.groups[g].drawnCount;
    ASSERT_GT(placed, 0u) << "the demo's first level places clouds";
    ASSERT_EQ(world.clouds.numberObjects, placed);
    std::vector<std::pair<float, float>> start;
    for (Cloud* cloud = world.clouds.GetFirstLinkedObject(); cloud != nullptr; cloud = world.clouds.GetNextLinkedObject())
    {
        EXPECT_NE(cloud->image, nullptr) << "its sheet is loaded with the scenario";
        EXPECT_GT(cloud->speed, 0.0f);
        // The build runs one step: allow its travel.
        EXPECT_GE(cloud->x, world.field.mapMinX + 511);
        EXPECT_LE(cloud->x, world.field.mapMaxX - 511);
        EXPECT_GE(cloud->y, world.field.mapMinY + 511);
        EXPECT_LE(cloud->y, world.field.mapMaxY - 511);
        start.emplace_back(cloud->x, cloud->y);
    }
    for (int i = 0; i < 200; ++i)
        UpdateGameObjects(world);
    size_t k = 0;
    for (Cloud* cloud = world.clouds.GetFirstLinkedObject(); cloud != nullptr; cloud = world.clouds.GetNextLinkedObject(), ++k)
    {
        const double moved = std::hypot(cloud->x - start[k].first, cloud->y - start[k].second);
        EXPECT_NEAR(moved, 2.0 * cloud->speed, 0.05 * cloud->speed + 1.0) << "two seconds of drift";
    }

    // The next level's build switches the first level's clouds off before placing its own.
    world.requests.startNextLevel = 1;
    ASSERT_TRUE(BeginNextLevel(world));
    ASSERT_TRUE(InitializeGameMode(world));
    uint32_t next = 0;
    for (uint32_t g = 0; g < world.control.level.clouds.number; ++g)
        next += world.control.level.clouds.groups[g].drawnCount;
    EXPECT_EQ(world.clouds.numberObjects, next);
}

// The radar sees every live goody of the level at its place, a
// time-machine component as variant 1; the tutorial is pointed only at a goody
// that has arrived, the first in pool order, and stops where its visitor says.
TEST_F(WorldHarness, TheRadarAndTheTutorialSeeTheLevelsGoodies)
{
    RunWorld(21, 0);
    ASSERT_GT(world.goodies.numberObjects, 1u);
    Goody* first = world.goodies.GetFirstLinkedObject();
    ASSERT_NE(first, nullptr);
    first->properties.componentFlag = 1;
    first->properties.componentCount = 2;

    static std::vector<RadarObject> seen;
    seen.clear();
    radar_kind_points::Visit(WorldRadarSources(world), world, "goodies",
        [](void*, const RadarObject& o) { seen.push_back(o); }, nullptr);
    ASSERT_EQ(seen.size(), world.goodies.numberObjects);
    EXPECT_EQ(seen[0].x, static_cast<double>(first->x));
    EXPECT_EQ(seen[0].y, static_cast<double>(first->y));
    EXPECT_EQ(seen[0].variant, 1u);
    EXPECT_TRUE(std::all_of(seen.begin() + 1, seen.end(), [](const RadarObject& o) { return o.variant == 0; }));
    seen.clear();
    radar_kind_points::Visit(WorldRadarSources(world), world, "helicopters",
        [](void*, const RadarObject& o) { seen.push_back(o); }, nullptr);
    EXPECT_TRUE(seen.empty()) << "a family that is not in the world visits nothing";

    static std::vector<TutorialTarget> targets;
    auto collect = [](void* stopAfterOne, const TutorialTarget& t) {
        targets.push_back(t);
        return stopAfterOne != nullptr;
    };
    int stop = 1;
    // While they arrive, no goody is pointed at.
    for (Goody* g = world.goodies.GetFirstLinkedObject(); g != nullptr; g = world.goodies.GetNextLinkedObject())
        g->arrivalDone = 0;
    targets.clear();
    worldTutorialTargetSources.visit(world, kTutorialGoodies, collect, nullptr);
    EXPECT_TRUE(targets.empty());
    world.goodies.GetFirstLinkedObject();
    Goody* second = world.goodies.GetNextLinkedObject();
    ASSERT_NE(second, nullptr);
    second->arrivalDone = 1;
    worldTutorialTargetSources.visit(world, kTutorialGoodies, collect, &stop);
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(targets[0].highlightX, static_cast<double>(second->x));
    EXPECT_EQ(targets[0].radius, static_cast<double>(second->radius));
    targets.clear();
    worldTutorialTargetSources.visit(world, kTutorialTeleporters, collect, nullptr);
    EXPECT_TRUE(targets.empty());
}

// The aircraft is turned back from the map edges and never leaves the clamp
// limits, frozen or not; the x edge wins when both apply.
TEST_F(WorldHarness, TheAircraftIsTurnedBackAndClampedAtTheEdges)
{
    RunWorld(9, 1);
    world.sources.controls = [](WorldControls*, WorldControls*) {};
    PlayerAircraft* aircraft = world.playerAircraftList.controlledAircraft;
    ASSERT_NE(aircraft, nullptr);
    struct Case
    {
        const char* name;
        double x, y;
        bool frozen;
        double clampX, clampY;
    };
    const Case cases[] = {
        {"beyond both low edges", -500, -500, false, world.view.minimumMapShipX, world.view.minimumMapShipY},
        {"beyond both high edges, frozen", 1e6, 1e6, true, world.view.maximumMapShipX, world.view.maximumMapShipY},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        aircraft->maneuver = PlayerAircraft::kNoManeuver;
        aircraft->x = c.x;
        aircraft->y = c.y;
        world.step.freezeAction = world.step.freezeStarted = c.frozen ? 1 : 0;
        world.step.freezeStartTime = world.timer.clock;
        world.effects.billboard->tutorial = c.frozen ? 1 : 0;
        world.effects.billboard->state = c.frozen ? Billboard::kHolding : Billboard::kIdle;
        UpdateGameObjects(world);
        EXPECT_DOUBLE_EQ(aircraft->x, c.clampX);
        EXPECT_DOUBLE_EQ(aircraft->y, c.clampY);
        if (!c.frozen)
        {
            EXPECT_EQ(aircraft->maneuver, PlayerAircraft::kSpecialLoop);
        }
    }
    world.effects.billboard->tutorial = 0;
    world.effects.billboard->state = Billboard::kIdle;
    world.step.freezeAction = world.step.freezeStarted = 0;
}

// Flying out across any edge of the flight area, the aircraft loops back
// into the field and comes out of the loop flying inward, under control and
// able to fire again, rather than looping at the edge for good.
TEST_F(WorldHarness, TheEdgeLoopBringsTheAircraftBackFlyingInward)
{
    RunWorld(9, 1);
    world.sources.controls = [](WorldControls*, WorldControls*) {};
    PlayerAircraft* aircraft = world.playerAircraftList.controlledAircraft;
    ASSERT_NE(aircraft, nullptr);
    constexpr double kPi = 3.14159265358979323846;
    const double midX = world.field.fieldCenterX, midY = world.field.fieldCenterY;
    struct Case
    {
        const char* name;
        double x, y, outwardHeading;
        int inwardX, inwardY; // the sign of the velocity into the field
    };
    const Case cases[] = {
        {"low x", world.view.edgeAvoidanceMinimumMapShipX - 1, midY, -kPi / 2, 1, 0},
        {"high x", world.view.edgeAvoidanceMaximumMapShipX + 1, midY, kPi / 2, -1, 0},
        {"low y", midX, world.view.edgeAvoidanceMinimumMapShipY - 1, kPi, 0, 1},
        {"high y", midX, world.view.edgeAvoidanceMaximumMapShipY + 1, 0.0, 0, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        aircraft->maneuver = PlayerAircraft::kNoManeuver;
        aircraft->flight.maneuverTime = 0;
        aircraft->pitch = aircraft->bank = 0;
        aircraft->flight.turnRate = 0;
        aircraft->x = c.x;
        aircraft->y = c.y;
        aircraft->heading = c.outwardHeading;
        aircraft->trackHeading = static_cast<float>(c.outwardHeading);
        UpdateGameObjects(world);
        ASSERT_EQ(aircraft->maneuver, PlayerAircraft::kSpecialLoop);
        int steps = 0;
        for (; steps < 500 && aircraft->maneuver != PlayerAircraft::kNoManeuver; ++steps)
            UpdateGameObjects(world);
        ASSERT_LT(steps, 500) << "the loop ends; maneuver " << aircraft->maneuver;
        // A second of flight later it is still out of any maneuver, inside the
        // area, heading in.
        for (int step = 0; step < 100; ++step)
        {
            UpdateGameObjects(world);
            ASSERT_EQ(aircraft->maneuver, PlayerAircraft::kNoManeuver) << "step " << step;
        }
        EXPECT_GE(aircraft->x, world.view.edgeAvoidanceMinimumMapShipX);
        EXPECT_LE(aircraft->x, world.view.edgeAvoidanceMaximumMapShipX);
        EXPECT_GE(aircraft->y, world.view.edgeAvoidanceMinimumMapShipY);
        EXPECT_LE(aircraft->y, world.view.edgeAvoidanceMaximumMapShipY);
        EXPECT_GT(c.inwardX * aircraft->velocityX + c.inwardY * aircraft->velocityY, 0.0f);
    }
}

// The keyboard's turn wins over the device's.
TEST_F(WorldHarness, TheKeyboardsTurnWins)
{
    RunWorld(13, 1);
    world.sources.controls = [](WorldControls* keyboard, WorldControls* device) {
        keyboard->turn = -1.0;
        device->turn = 1.0;
        keyboard->thrust = 1.0;
        device->thrust = 0.5;
    };
    PlayerAircraft* aircraft = world.playerAircraftList.controlledAircraft;
    ASSERT_NE(aircraft, nullptr);
    // In the middle of the map, where nothing turns it back from an edge.
    aircraft->x = world.field.fieldCenterX;
    aircraft->y = world.field.fieldCenterY;
    aircraft->heading = 1.0;
    aircraft->maneuver = PlayerAircraft::kNoManeuver;
    for (int i = 0; i < 20; ++i)
        UpdateGameObjects(world);
    EXPECT_LT(aircraft->heading, 1.0) << "turning left lowers the heading";
}

TEST_F(WorldHarness, TeleportersPastTheBossLayerSlotsTakeARandomPointInside)
{
    RunWorld(11, 0);
    // The first map's boss layer places no teleporter; slot 20 and later
    // are never read, even when a map's editor switched them on.
    ASSERT_EQ(world.layers.bossLayer.initialized, 1u);
    ASSERT_EQ(world.layers.bossLayer.AnyPlacementOn(BossLayer::kTeleporter), 0u);
    world.layers.bossLayer.AddNewBoss(BossLayer::kTeleporter, 20, world.field.mapMinX, world.field.mapMinY);
    for (uint32_t number : {0u, 19u, 20u, 25u})
    {
        double x = 0, y = 0;
        TeleporterStartPoint(world, number, &x, &y);
        EXPECT_GE(x, world.field.mapMinX + 512) << number;
        EXPECT_LE(x, world.field.mapMaxX - 512) << number;
        EXPECT_GE(y, world.field.mapMinY + 512) << number;
        EXPECT_LE(y, world.field.mapMaxY - 512) << number;
    }
}

TEST_F(WorldHarness, TeleportersOfASwitchedOnBossLayerSlotStartWhereItSays)
{
    RunWorld(11, 0);
    ASSERT_TRUE(world.layers.bossLayer.AddNewBoss(BossLayer::kTeleporter, 0, -12.5, 300.0));
    ASSERT_TRUE(world.layers.bossLayer.AddNewBoss(BossLayer::kTeleporter, 19, 40.0, -7.25));
    const struct
    {
        uint32_t number;
        double x, y;
    } cases[] = {{0, -12.5, 300.0}, {19, 40.0, -7.25}};
    for (const auto& c : cases)
    {
        double x = 0, y = 0;
        TeleporterStartPoint(world, c.number, &x, &y);
        EXPECT_EQ(x, c.x) << c.number;
        EXPECT_EQ(y, c.y) << c.number;
    }
    world.layers.bossLayer.SetBossPlacementOff(BossLayer::kTeleporter, 0);
    double x = 0, y = 0;
    TeleporterStartPoint(world, 0, &x, &y);
    EXPECT_GE(x, world.field.mapMinX + 512) << "a slot switched off takes a random point";
}

TEST_F(WorldHarness, LevelsThatCannotBeSetUpDoNotStart)
{
    // An empty level list refuses a new game.
    const uint32_t savedCount = gameLevelManager.progression.levelCount;
    gameLevelManager.progression.levelCount = 0;
    EXPECT_FALSE(BeginNewGame(world, 0));
    EXPECT_EQ(world.control.gameActive, 0);
    gameLevelManager.progression.levelCount = savedCount;

    // A level entry whose record is missing: no game, and the mode loop goes
    // back to the main menu with an alert.
    GameLevelProgressionEntry& entry = gameLevelManager.progression.entries[0];
    const uint32_t savedIndex = entry.gameLevelIndex;
    entry.gameLevelIndex = 9999;
    EXPECT_FALSE(BeginNewGame(world, 0));
    EXPECT_EQ(world.control.gameActive, 0);
    ModeLoop loop;
    SetUpNextGameStage(loop, world, 0);
    EXPECT_EQ(loop.comingMode, MainScreenMode);
    EXPECT_EQ(loop.requestedMode, AlertMode);
    entry.gameLevelIndex = savedIndex;
}

// The projectiles in flight fired by `owner`'s side.
uint32_t ProjectilesOf(Projectile::ProjectileOwner owner)
{
    uint32_t count = 0;
    ProjectileList& shots = *world.effects.projectiles;
    for (uint16_t slot = 0; slot < shots.Count(); ++slot)
        count += shots[slot].active && shots[slot].owner == owner ? 1u : 0u;
    return count;
}

// How often the sound category of a weapon's fire sound has been picked.
uint32_t FireSoundsPlayed(const Weapon& weapon)
{
    if (weapon.hasFireSound != 1 || weapon.fireSoundIndex >= SoundEffects::kCategories)
        return 0;
    uint32_t played = 0;
    for (const SoundEffectsCategoryMember& member : soundEffects.categories[weapon.fireSoundIndex].members)
        played += member.playCount;
    return played;
}

// Which fire commands the script holds in this step.
uint32_t heldSlots = 0;

void HoldSlots(WorldControls* keyboard, WorldControls* device)
{
    keyboard->firePrimary = heldSlots & 1;
    device->fireSecondary = (heldSlots >> 1) & 1; // either set fires
    keyboard->fireTertiary = (heldSlots >> 2) & 1;
}

// Each slot fires in its own trigger mode from the step's commands: its
// projectiles launch, its fire sound is asked for, the aircraft and the
// pilot count the shots. A power-charge slot fires when it is released.
TEST_F(WorldHarness, TheControlledAircraftFiresItsThreeSlotsWithSound)
{
    RunWorld(21, 1);
    PlayerAircraft* aircraft = world.playerAircraftList.controlledAircraft;
    ASSERT_NE(aircraft, nullptr);
    world.sources.controls = &HoldSlots;
    Weapon* weapons[3] = {&aircraft->weapons.primaryWeapon, &aircraft->weapons.secondaryWeapon, &aircraft->weapons.tertiaryWeapon};
    for (uint32_t slot = 0; slot < 3; slot++)
    {
        const Weapon& weapon = *weapons[slot];
        SCOPED_TRACE(testing::Message() << "slot " << slot << ", trigger mode " << weapon.triggerMode);
        ASSERT_EQ(weapon.started, 1u);
        ASSERT_EQ(weapon.hasFireSound, 1u);
        // In the middle of the map, flying straight, each slot from rest.
        aircraft->x = world.field.fieldCenterX;
        aircraft->y = world.field.fieldCenterY;
        aircraft->maneuver = PlayerAircraft::kNoManeuver;
        world.effects.projectiles->TerminateAll();
        world.effects.projectiles->Update();
        for (heldSlots = 0; heldSlots == 0 && weapon.lastFireTime + 2.0 > world.timer.clock;)
            UpdateGameObjects(world);
        const uint32_t before[3] = {aircraft->weapons.shotCounts[0], aircraft->weapons.shotCounts[1], aircraft->weapons.shotCounts[2]};
        const uint32_t shots = before[slot];
        const uint32_t pilotShots = userInfo.GetUserInformation()->counters[2 + slot];
        const uint32_t sounds = FireSoundsPlayed(weapon);

        // Held for 2 s, then released for a step. A bomb may have landed
        // and gone by the end: what flew at any time counts.
        heldSlots = 1u << slot;
        uint32_t mostInFlight = 0;
        for (int step = 0; step < 200; step++)
        {
            UpdateGameObjects(world);
            mostInFlight = std::max(mostInFlight, ProjectilesOf(Projectile::kProjectileOwnerPlayer));
        }
        heldSlots = 0;
        UpdateGameObjects(world);
        mostInFlight = std::max(mostInFlight, ProjectilesOf(Projectile::kProjectileOwnerPlayer));
        const uint32_t fired = aircraft->weapons.shotCounts[slot] - shots;
        switch (weapon.triggerMode)
        {
        case Weapon::kWeaponTriggerMachineGun: EXPECT_GT(fired, 5u) << "a held machine gun repeats"; break;
        case Weapon::kWeaponTriggerPowerCharge: EXPECT_EQ(fired, 1u) << "one charged volley on release"; break;
        default: EXPECT_EQ(fired, 1u) << "one shot per pull"; break;
        }
        EXPECT_GT(mostInFlight, 0u);
        EXPECT_EQ(userInfo.GetUserInformation()->counters[2 + slot] - pilotShots, fired);
        for (uint32_t other = 0; other < 3; other++)
            if (other != slot)
            {
                EXPECT_EQ(aircraft->weapons.shotCounts[other], before[other]) << "slot " << other << " stayed silent";
            }
        EXPECT_EQ(FireSoundsPlayed(weapon) - sounds, fired) << "every volley plays its fire sound";
    }
    heldSlots = 0;
}

// The level build lends the enemies the collision field, lets the level's
// number of aircraft fly at once and empties the pool; in the step an
// enemy flies and, with the player inside its awareness distance, fires its
// own weapon's projectiles at it.
TEST_F(WorldHarness, AnEnemyInTheWorldFliesAndFiresAtThePlayer)
{
    RunWorld(2, 1);
    world.sources.controls = [](WorldControls*, WorldControls*) {};
    const EnemyFlightField& field = world.enemyAircraftList.field;
    EXPECT_TRUE(field.set);
    EXPECT_DOUBLE_EQ(field.maxX, world.field.mapMaxX);
    EXPECT_DOUBLE_EQ(field.steerBack.minX, world.field.edgeZone.minX);
    EXPECT_DOUBLE_EQ(field.reentry.maxY, world.field.openZone.maxY);
    EXPECT_DOUBLE_EQ(field.centring.minY, world.field.targetFlightBoundary.minY);
    EXPECT_DOUBLE_EQ(field.gridOriginX, world.field.fieldMinX);
    const uint32_t levelMaximum = world.control.level.maximumEnemyAircraftAtOnce;
    EXPECT_EQ(world.enemyAircraftList.activeLimit, levelMaximum > 1 ? levelMaximum : 1u);

    PlayerAircraft* player = world.playerAircraftList.controlledAircraft;
    ASSERT_NE(player, nullptr);
    const double px = world.field.fieldCenterX, py = world.field.fieldCenterY;
    EnemyAircraft* enemy = nullptr;
    ASSERT_TRUE(world.enemyAircraftList.StartEnemyAircraftWithResourceID(1000, px + 150, py, 0.0, 32, nullptr, nullptr,
                                                                   nullptr, nullptr, 0, 0, 0, 0, 0, true, &enemy));
    ASSERT_NE(enemy, nullptr);
    ASSERT_EQ(enemy->primaryWeaponStarted, 1u) << "the record's weapon is in the demo data";
    const double startX = enemy->x, startY = enemy->y;
    bool fired = false;
    for (int step = 0; step < 600 && !fired; step++)
    {
        // The player hangs 150 units off the enemy, inside its awareness
        // distance wherever it turns, until its first burst comes.
        player->x = enemy->x - 150;
        player->y = enemy->y;
        UpdateGameObjects(world);
        fired = ProjectilesOf(Projectile::kProjectileOwnerAirEnemy) > 0;
    }
    EXPECT_TRUE(fired) << "the enemy's gun fired within 6 s";
    EXPECT_EQ(enemy->primaryWeaponFiring, 1u);
    EXPECT_GT(std::hypot(enemy->x - startX, enemy->y - startY), 10.0) << "it flew";

    // The next build empties the pool and lets frozen enemies move again.
    EXPECT_EQ(world.enemyAircraftList.numberObjects, 1u);
    world.enemyFlags.enemyUnitsFrozen = 1;
    ASSERT_TRUE(InitializeGameMode(world));
    EXPECT_EQ(world.enemyAircraftList.numberObjects, 0u);
    EXPECT_EQ(enemy->active, 0u);
    EXPECT_EQ(world.enemyFlags.enemyUnitsFrozen, 0u);
}

// Combat in the world of the demo's first level: the ship hangs in the middle
// of the map, heading north, while the world steps.
class WorldCombat : public WorldHarness
{
protected:
    void SetUp() override
    {
        WorldHarness::SetUp();
        RunWorld(21, 1);
        aircraft = world.playerAircraftList.controlledAircraft;
        ASSERT_NE(aircraft, nullptr);
        aircraft->maneuver = PlayerAircraft::kNoManeuver;
        aircraft->supplies.invincible = 0;
        Hold();
        ASSERT_TRUE(world.enemyAircraftList.field.set) << "the level build lends the enemies the collision field";
    }
    void TearDown() override
    {
        world.enemyFlags.enemyUnitsFrozen = 0;
        heldSlots = 0;
        WorldHarness::TearDown();
    }
    // In the middle of the map, heading north, where no edge turns it.
    void Hold()
    {
        aircraft->x = world.field.fieldCenterX;
        aircraft->y = world.field.fieldCenterY;
        aircraft->heading = 0;
    }

    PlayerAircraft* aircraft = nullptr;
};

TEST_F(WorldCombat, ThePlayersShotsDestroyAnEnemyAircraft)
{
    EnemyAircraft* enemy = nullptr;
    ASSERT_TRUE(world.enemyAircraftList.StartEnemyAircraft(0, aircraft->x, aircraft->y + 160, 0, 32, nullptr, nullptr,
                                                     nullptr, nullptr, 0, 0, 0, 0, 0, true, &enemy));
    ASSERT_NE(enemy, nullptr);
    // Held still ahead of the guns, and of a kind without acrobatics: a craft
    // in a roll or loop cannot be hit, and this one would evade the fire.
    world.enemyFlags.enemyUnitsFrozen = 1;
    enemy->properties.canRoll = enemy->properties.canLoop = 0;
    enemy->properties.canInvert = enemy->properties.canBank = 0;
    enemy->maneuver = EnemyAircraft::kManeuverCruise;
    enemy->roll = enemy->loop = 0;
    world.sources.controls = &HoldSlots;
    heldSlots = 1;
    const uint32_t scoreBefore = world.control.score;
    const uint32_t killsBefore = world.statistics.events[kCombatEnemyAircraftDestroyed];
    const double startHitPoints = enemy->hitPoints;
    int steps = 0;
    for (; steps < 2000 && enemy->mode == EnemyAircraft::kAircraftFlying; ++steps)
    {
        Hold();
        UpdateGameObjects(world);
    }
    EXPECT_LT(steps, 2000) << "hit points left " << enemy->hitPoints << " of " << startHitPoints;
    EXPECT_NE(enemy->mode, EnemyAircraft::kAircraftFlying);
    EXPECT_EQ(world.control.score - scoreBefore,
              KillScore(world, enemy->properties.destructionScore, enemy->properties.destructionScorePerLevel));
    EXPECT_EQ(world.statistics.events[kCombatEnemyAircraftDestroyed], killsBefore + 1);
}

TEST_F(WorldCombat, EnemyFireTakesTheShieldsDownToTheAircraftsDeath)
{
    // The first bullet kind of the scenario, fired from ahead at the ship
    // every tenth step.
    uint32_t bullet = ProjectilePropertiesResource::kNone;
    for (uint32_t i = 0; i < projectileManager.ResourceCount() && bullet == ProjectilePropertiesResource::kNone; ++i)
        if (projectileManager.GetProjectile(i)->projectileType == ProjectilePropertiesResource::kBullet)
            bullet = i;
    ASSERT_NE(bullet, ProjectilePropertiesResource::kNone);
    static uint32_t firedKind = 0;
    firedKind = bullet;
    world.sources.controls = [](WorldControls*, WorldControls*) {
        PlayerAircraft* ship = world.playerAircraftList.controlledAircraft;
        if (ship == nullptr || world.counters.stepsRun % 10 != 0)
            return;
        world.effects.projectiles->StartAimedProjectile(firedKind, ship->x, ship->y + 120, ship->x, ship->y, 0, 15,
                                                        0, 0, nullptr, Projectile::kProjectileOwnerAirEnemy, false,
                                                        1.0);
    };
    const uint32_t hitsBefore = world.hitReport.hits;
    float lowest = aircraft->supplies.shield;
    bool neverRose = true;
    int steps = 0;
    for (; steps < 5000 && aircraft->mode == PlayerAircraft::Flying; ++steps)
    {
        Hold();
        UpdateGameObjects(world);
        // Regeneration may give a little back between hits; no hit adds any.
        neverRose = neverRose && aircraft->supplies.shield <= lowest + 1.0f;
        lowest = std::min(lowest, aircraft->supplies.shield);
    }
    EXPECT_LT(steps, 5000) << "shield left " << aircraft->supplies.shield;
    EXPECT_NE(aircraft->mode, PlayerAircraft::Flying);
    EXPECT_LE(aircraft->supplies.shield, 0.0f);
    EXPECT_TRUE(neverRose);
    EXPECT_GT(world.hitReport.hits, hitsBefore);
}

} // namespace

// A hit's view shake moves the view (and the ground under it) by the shake,
// while the aircraft's place on the screen stays where the edge curves put it.
TEST_F(WorldHarness, TheViewShakeMovesTheViewNotTheAircraftsDisplayPoint)
{
    RunWorld(7, 0);
    PlayerAircraft* aircraft = world.playerAircraftList.controlledAircraft;
    ASSERT_NE(aircraft, nullptr);
    aircraft->damage.hitShakeX = 0.0f;
    aircraft->damage.hitShakeY = 0.0f;
    UpdateWorldView(world);
    const double displayX = world.viewTransform.shipTargetDisplayX, displayY = world.viewTransform.shipTargetDisplayY;
    const double offsetX = world.view.backgroundXOffset, offsetY = world.view.backgroundYOffset;
    aircraft->damage.hitShakeX = 6.0f;
    aircraft->damage.hitShakeY = -4.0f;
    UpdateWorldView(world);
    EXPECT_DOUBLE_EQ(world.viewTransform.shipTargetDisplayX, displayX);
    EXPECT_DOUBLE_EQ(world.viewTransform.shipTargetDisplayY, displayY);
    EXPECT_DOUBLE_EQ(world.viewTransform.shipTargetX, aircraft->x + 6.0);
    EXPECT_DOUBLE_EQ(world.viewTransform.shipTargetY, aircraft->y - 4.0);
    EXPECT_DOUBLE_EQ(world.view.backgroundXOffset - offsetX, 6.0);
    EXPECT_DOUBLE_EQ(world.view.backgroundYOffset - offsetY, -4.0);
    aircraft->damage.hitShakeX = aircraft->damage.hitShakeY = 0.0f;
}

// The second level's portal pair is live: both stand armed in the grid, the
// radar and the tutorial see them, and the ship flown into one comes out of
// the other, which stays closed until the ship has gone and its delay is over.
TEST_F(WorldHarness, TheSecondLevelsPortalsTakeTheShipFromOneToTheOther)
{
    world.control.gameActive = 0;
    world.random.Seed(31);
    ASSERT_TRUE(BeginNewGame(world, 1));
    world.start.worldRandomSeed = 31;
    ASSERT_TRUE(InitializeGameMode(world));
    ASSERT_EQ(world.teleporterList.LinkedCount(), 2u);
    Teleporter* first = world.teleporterList.GetFirstLinkedObject();
    Teleporter* second = world.teleporterList.GetNextLinkedObject();
    ASSERT_NE(second, nullptr);
    for (const Teleporter* t : {first, second})
    {
        EXPECT_TRUE(t->CanTakeShip());
        EXPECT_EQ(t->bodyReady, 1u) << "the demo's portal ring is loaded";
        EXPECT_EQ(t->teleporterNumber, 1000u) << "numbered by the group's resource ID";
    }

    static std::vector<RadarObject> seen;
    seen.clear();
    radar_kind_points::Visit(WorldRadarSources(world), world, "teleporters",
        [](void*, const RadarObject& o) { seen.push_back(o); }, nullptr);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].x, static_cast<double>(second->x));
    static std::vector<TutorialTarget> targets;
    targets.clear();
    worldTutorialTargetSources.visit(world, 
        kTutorialTeleporters,
        [](void*, const TutorialTarget& t) {
            targets.push_back(t);
            return true;
        },
        nullptr);
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(targets[0].x, static_cast<double>(first->x));

    PlayerAircraft* ship = world.playerAircraftList.controlledAircraft;
    ASSERT_NE(ship, nullptr);
    const uint32_t teleports = world.statistics.game[kGameTeleportations];
    // The step moves everything before the collision pass: the ship is put
    // where the portal is, step after step, until it is taken.
    bool taken = false;
    for (int step = 0; step < 5 && !taken; step++)
    {
        ship->x = first->x;
        ship->y = first->y;
        UpdateGameObjects(world);
        taken = world.statistics.game[kGameTeleportations] > teleports;
    }
    ASSERT_TRUE(taken);
    EXPECT_EQ(world.statistics.game[kGameTeleportations], teleports + 1);
    EXPECT_EQ(second->armed, 0u);
    EXPECT_EQ(second->shipInside, 1u);
    EXPECT_LT(std::hypot(ship->x - second->x, ship->y - second->y), 40.0) << "the ship came out of the other portal";
}
