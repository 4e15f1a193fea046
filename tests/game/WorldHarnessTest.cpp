// The world of the demo scenario's first level, built and stepped headless:
// new, resumed and next-level starts put the right level, aircraft and money
// in place, and 10,000 steps of scripted controls give the same world, bit
// for bit, for the same seed, and another world for another seed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "Collisions.h"
#include "Game.h"
#include "GameControl.h"
#include "GameGlobals.h"
#include "GameInitialize.h"
#include "GameLevelManager.h"
#include "GameLoop.h"
#include "GameScreen.h"
#include "MFile.h"
#include "MusicTrackPlayer.h"
#include "ParticleList.h"
#include "PlatformFolders.h"
#include "PlayerAircraftList.h"
#include "ProjectileList.h"
#include "RandomNumber.h"
#include "Scenario.h"
#include "ScenarioDiscovery.h"
#include "ScenarioLoading.h"
#include "SoundEffects.h"
#include "SoundLoops.h"
#include "Billboard.h"
#include "Transformation.h"
#include "VideoTimer.h"
#include "WorldView.h"

namespace {

constexpr int kSteps = 10000;

// Turns and thrust that change every few seconds of game time, a pause
// command never: the controls a player could give in 100 s of flight.
void ScriptedControls(WorldControls* keyboard, WorldControls* device)
{
    const uint64_t step = worldStepsRun;
    keyboard->turn = (step / 250) % 3 == 0 ? 1.0 : ((step / 250) % 3 == 1 ? -1.0 : 0.0);
    keyboard->thrust = (step / 700) % 2 == 0 ? 1.0 : 0.0;
    device->thrust = (step / 1100) % 2 == 0 ? 0.0 : 0.5;
    keyboard->strafe = (step % 900) < 40 ? 1 : 0;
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

uint64_t WorldChecksum()
{
    Checksum sum;
    const PlayerAircraft* aircraft = playerAircraftList.controlledAircraft;
    if (aircraft != nullptr)
    {
        sum.Add(aircraft->x);
        sum.Add(aircraft->y);
        sum.Add(aircraft->heading);
        sum.Add(aircraft->speed);
        sum.Add(aircraft->bank);
        sum.Add(aircraft->maneuver);
    }
    for (Particle* p = particleList.GetFirstLinkedObject(); p != nullptr; p = particleList.GetNextLinkedObject())
    {
        sum.Add(p->x);
        sum.Add(p->y);
        sum.Add(p->velocityX);
        sum.Add(p->velocityY);
    }
    sum.Add(particleList.numberObjects);
    sum.Add(RandomNumber::currentSeed);
    sum.Add(RandomNumber::numberCranks);
    sum.Add(screenScale);
    sum.Add(Transformation::shipTargetDisplayX);
    sum.Add(Transformation::shipTargetDisplayY);
    sum.Add(gameControl.levelClock);
    sum.Add(videoTimer.clock);
    return sum.hash;
}

class WorldHarness : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(std::filesystem::is_directory("Orvex Saltra Data")) << "the build makes the data folder";
        static bool globals = InitializeGlobals();
        ASSERT_TRUE(globals);
        platform::SetApplicationFolderOverride(std::filesystem::current_path().string());
        ASSERT_TRUE(FindAllScenarios());
        ASSERT_TRUE(StartScenarioLoad(scenarioDefaultIndex));
        for (int32_t step = 0; step < kNumberScenarioLoadSteps; step++)
            ReadScenarioItem(step);
        ASSERT_TRUE(EndScenarioLoad());
        platform::SetApplicationFolderOverride("");
        MFile::currentEndianness = MFile::hostEndianness;
    }
    static void TearDownTestSuite()
    {
        // The level's sounds and music track may still be playing from the scenario's data.
        musicTrackPlayer.StopPlayingTrack();
        soundEffects.Silence();
        soundLoops.Silence();
        soundLoops.SilencePlayerChannel();
        DestroyScenarioData();
    }
    void SetUp() override
    {
        savedSource = worldControlsSource;
        worldControlsSource = &ScriptedControls;
        worldStartClock = 1000.0;
        startFromSavedGame = startFromCachedGame = 0;
        gameControl.gameActive = 0;
    }
    void TearDown() override
    {
        worldControlsSource = savedSource;
        worldStartClock = -1.0;
        worldRandomSeed = -1;
        cachedGameSource = nullptr;
        gameControl.gameActive = 0;
    }
    // A new game on level 1, its world built from `seed`, then `steps` steps.
    uint64_t RunWorld(uint32_t seed, int steps)
    {
        gameControl.gameActive = 0;
        // The level's group sizes are drawn when the game starts, and the
        // level script's arrivals follow them.
        RandomNumber::Seed(seed);
        EXPECT_TRUE(BeginNewGame(0));
        worldRandomSeed = seed;
        worldStepsRun = 0;
        EXPECT_TRUE(InitializeGameMode());
        for (int i = 0; i < steps; ++i)
            UpdateGameObjects();
        return WorldChecksum();
    }
    WorldControlsSource savedSource = nullptr;
};

TEST_F(WorldHarness, SameSeedAndControlsGiveTheSameWorldAnotherSeedAnother)
{
    const uint64_t first = RunWorld(12345, kSteps);
    const PlayerAircraft* aircraft = playerAircraftList.controlledAircraft;
    ASSERT_NE(aircraft, nullptr);
    // The aircraft flew and stayed on the map.
    EXPECT_GE(aircraft->x, minimumMapShipX);
    EXPECT_LE(aircraft->x, maximumMapShipX);
    EXPECT_GE(aircraft->y, minimumMapShipY);
    EXPECT_LE(aircraft->y, maximumMapShipY);
    // The level clock starts after the build's own step.
    EXPECT_NEAR(gameControl.levelClock, kSteps * 0.01, 1e-6);

    EXPECT_EQ(RunWorld(12345, kSteps), first);
    EXPECT_NE(RunWorld(54321, kSteps), first);
}

TEST_F(WorldHarness, TheLevelBuildSetsTheFieldFromTheMapAndPlacesTheAircraftInside)
{
    RunWorld(7, 0);
    const Collisions& field = collisions;
    // The demo's first map: 2176 x 3840 from the origin (its middle layer).
    EXPECT_DOUBLE_EQ(field.mapMinX, 0.0);
    EXPECT_GT(field.mapMaxX, 2000.0);
    EXPECT_GT(field.mapMaxY, 3500.0);
    const PlayerAircraft* aircraft = playerAircraftList.controlledAircraft;
    ASSERT_NE(aircraft, nullptr);
    EXPECT_EQ(aircraft->mode, PlayerAircraft::Flying);
    EXPECT_TRUE(playerAircraftList.bounds.set);
    EXPECT_DOUBLE_EQ(playerAircraftList.bounds.highX, field.mapMaxX);
    // The start lies in the map's player area, low on the map.
    EXPECT_GT(aircraft->x, field.mapMinX);
    EXPECT_LT(aircraft->x, field.mapMaxX);
    EXPECT_LT(aircraft->y, 640.0);
    EXPECT_EQ(aircraft->fuel, aircraft->maxFuel);
}

TEST_F(WorldHarness, NewResumedAndNextLevelStarts)
{
    // A fresh game: the first level, no score, the scenario's money, one aircraft flying.
    ASSERT_TRUE(BeginNewGame(0));
    EXPECT_EQ(gameControl.gameActive, 1);
    EXPECT_EQ(gameControl.levelIndex, 0);
    EXPECT_EQ(gameControl.score, 0u);
    EXPECT_EQ(gameControl.money, static_cast<int32_t>(scenario.startingMoney));
    ASSERT_NE(playerAircraftList.controlledAircraft, nullptr);
    EXPECT_EQ(playerAircraftList.availableAircraft, 1u);
    EXPECT_EQ(gameControl.levelRecord, gameLevelManager.GetGameLevel(gameControl.levelResourceIndex));

    // The next level, until the last, which refuses and stays.
    const uint32_t levels = gameControl.NumberLevels();
    ASSERT_GE(levels, 2u);
    startNextLevel = 1;
    gameControl.levelClock = 12.5;
    EXPECT_TRUE(BeginNextLevel());
    EXPECT_EQ(gameControl.levelIndex, 1);
    EXPECT_EQ(startNextLevel, 0);
    EXPECT_DOUBLE_EQ(gameControl.totalGameTime, 12.5);
    EXPECT_DOUBLE_EQ(gameControl.levelClock, 0.0);
    gameControl.levelIndex = static_cast<int32_t>(levels - 1);
    EXPECT_FALSE(BeginNextLevel());
    EXPECT_EQ(gameControl.levelIndex, static_cast<int32_t>(levels - 1));

    // A level index past the list starts at the first level.
    gameControl.gameActive = 0;
    ASSERT_TRUE(BeginNewGame(static_cast<int32_t>(levels)));
    EXPECT_EQ(gameControl.levelIndex, 0);

    // A resumed game continues after the level its saved game records.
    cachedGameSource = [](ResumedGame* game) {
        game->levelIndex = 0;
        game->score = 4200;
        game->money = 77;
        game->totalGameTime = 321.0;
        return true;
    };
    startFromSavedGame = startFromCachedGame = 1;
    gameControl.gameActive = 0;
    ASSERT_TRUE(BeginNewGame(0));
    EXPECT_EQ(gameControl.levelIndex, 1);
    EXPECT_EQ(gameControl.score, 4200u);
    EXPECT_EQ(gameControl.money, 77);
    EXPECT_DOUBLE_EQ(gameControl.totalGameTime, 321.0);
    EXPECT_EQ(startFromCachedGame, 0);
    ASSERT_NE(playerAircraftList.controlledAircraft, nullptr);

    // Asking to resume without a cached game starts a fresh game at the level asked for.
    cachedGameSource = nullptr;
    startFromSavedGame = startFromCachedGame = 1;
    gameControl.gameActive = 0;
    ASSERT_TRUE(BeginNewGame(1));
    EXPECT_EQ(gameControl.levelIndex, 1);
    EXPECT_EQ(gameControl.score, 0u);
    EXPECT_EQ(startFromSavedGame, 0);
}

TEST_F(WorldHarness, WithoutAControlledAircraftTheStepSkipsTheShip)
{
    RunWorld(3, 0);
    PlayerAircraft* kept = playerAircraftList.controlledAircraft;
    playerAircraftList.controlledAircraft = nullptr;
    for (int i = 0; i < 100; ++i)
        UpdateGameObjects();
    EXPECT_NEAR(gameControl.levelClock, 1.0, 1e-9);
    playerAircraftList.controlledAircraft = kept;
}

// Pause commands: held, they ask again on every step; they drop a tutorial
// entry at once and end the freeze, whose span goes to the timer's offset.
TEST_F(WorldHarness, APauseCommandEndsTheFreezeAndAsksForThePauseScreen)
{
    RunWorld(5, 10);
    worldControlsSource = [](WorldControls* keyboard, WorldControls*) { keyboard->secondPause = 1; };
    freezeAction = freezeStarted = 1;
    freezeStartTime = videoTimer.clock - 2.0;
    billboard.tutorial = 1;
    billboard.state = Billboard::kHolding;
    const double offset = videoTimer.clockOffset;
    const double clock = videoTimer.clock;
    restartGameWhenPausingGame = 0;
    UpdateGameObjects();
    EXPECT_EQ(restartGameWhenPausingGame, 1);
    EXPECT_EQ(freezeAction, 0);
    EXPECT_EQ(billboard.state, Billboard::kIdle);
    EXPECT_NEAR(videoTimer.clockOffset - offset, 2.01, 1e-9);
    EXPECT_NEAR(videoTimer.clock - clock, 0.01, 1e-9);
    restartGameWhenPausingGame = 0;
    UpdateGameObjects();
    EXPECT_EQ(restartGameWhenPausingGame, 1) << "a held pause command asks again";
    restartGameWhenPausingGame = 0;

    // Back from the pause screen, the game clock is where the game was left.
    gamePauseTime = videoTimer.clock;
    videoTimer.clock += 50.0;
    EXPECT_TRUE(RestartPausedGame());
    EXPECT_DOUBLE_EQ(videoTimer.clock, gamePauseTime);
    EXPECT_EQ(gameOverStarted, 0);
}

// The aircraft is turned back from the map edges and never leaves the clamp
// limits, frozen or not; the x edge wins when both apply.
TEST_F(WorldHarness, TheAircraftIsTurnedBackAndClampedAtTheEdges)
{
    RunWorld(9, 1);
    worldControlsSource = [](WorldControls*, WorldControls*) {};
    PlayerAircraft* aircraft = playerAircraftList.controlledAircraft;
    ASSERT_NE(aircraft, nullptr);
    struct Case
    {
        const char* name;
        double x, y;
        bool frozen;
        double clampX, clampY;
    };
    const Case cases[] = {
        {"beyond both low edges", -500, -500, false, minimumMapShipX, minimumMapShipY},
        {"beyond both high edges, frozen", 1e6, 1e6, true, maximumMapShipX, maximumMapShipY},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        aircraft->maneuver = PlayerAircraft::kNoManeuver;
        aircraft->x = c.x;
        aircraft->y = c.y;
        freezeAction = freezeStarted = c.frozen ? 1 : 0;
        freezeStartTime = videoTimer.clock;
        billboard.tutorial = c.frozen ? 1 : 0;
        billboard.state = c.frozen ? Billboard::kHolding : Billboard::kIdle;
        UpdateGameObjects();
        EXPECT_DOUBLE_EQ(aircraft->x, c.clampX);
        EXPECT_DOUBLE_EQ(aircraft->y, c.clampY);
        if (!c.frozen)
        {
            EXPECT_EQ(aircraft->maneuver, PlayerAircraft::kSpecialLoop);
        }
    }
    billboard.tutorial = 0;
    billboard.state = Billboard::kIdle;
    freezeAction = freezeStarted = 0;
}

// The keyboard's turn wins over the device's.
TEST_F(WorldHarness, TheKeyboardsTurnWins)
{
    RunWorld(13, 1);
    worldControlsSource = [](WorldControls* keyboard, WorldControls* device) {
        keyboard->turn = -1.0;
        device->turn = 1.0;
        keyboard->thrust = 1.0;
        device->thrust = 0.5;
    };
    PlayerAircraft* aircraft = playerAircraftList.controlledAircraft;
    ASSERT_NE(aircraft, nullptr);
    // In the middle of the map, where nothing turns it back from an edge.
    aircraft->x = collisions.fieldCenterX;
    aircraft->y = collisions.fieldCenterY;
    aircraft->heading = 1.0;
    aircraft->maneuver = PlayerAircraft::kNoManeuver;
    for (int i = 0; i < 20; ++i)
        UpdateGameObjects();
    EXPECT_LT(aircraft->heading, 1.0) << "turning left lowers the heading";
}

TEST_F(WorldHarness, TeleportersPastTheBossLayerSlotsTakeARandomPointInside)
{
    RunWorld(11, 0);
    for (uint32_t number : {0u, 19u, 20u, 25u})
    {
        double x = 0, y = 0;
        TeleporterStartPoint(number, &x, &y);
        EXPECT_GE(x, collisions.mapMinX + 512) << number;
        EXPECT_LE(x, collisions.mapMaxX - 512) << number;
        EXPECT_GE(y, collisions.mapMinY + 512) << number;
        EXPECT_LE(y, collisions.mapMaxY - 512) << number;
    }
}

TEST_F(WorldHarness, LevelsThatCannotBeSetUpDoNotStart)
{
    // An empty level list refuses a new game.
    const uint32_t savedCount = gameLevelManager.progression.levelCount;
    gameLevelManager.progression.levelCount = 0;
    EXPECT_FALSE(BeginNewGame(0));
    EXPECT_EQ(gameControl.gameActive, 0);
    gameLevelManager.progression.levelCount = savedCount;

    // A level entry whose record is missing: no game, and the mode loop goes
    // back to the main menu with an alert.
    GameLevelProgressionEntry& entry = gameLevelManager.progression.entries[0];
    const uint32_t savedIndex = entry.gameLevelIndex;
    entry.gameLevelIndex = 9999;
    EXPECT_FALSE(BeginNewGame(0));
    EXPECT_EQ(gameControl.gameActive, 0);
    SetUpNextGameStage(0);
    EXPECT_EQ(comingMode, MainScreenMode);
    EXPECT_EQ(requestedMode, AlertMode);
    entry.gameLevelIndex = savedIndex;
    ResetGameModes();
}

} // namespace
