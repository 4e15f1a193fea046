// A level of the demo scenario, built and stepped headless as the game runs
// it: the data folder is loaded once per suite, each test begins a new game
// on the chosen level from a fixed clock and seed with the level script's
// world installed, no controls source and the tutorial off, and puts back
// what it changed.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "DamageRules.h"
#include "DemoWorld.h"
#include "Game.h"
#include "GameControl.h"
#include "GameLoop.h"
#include "LevelScript.h"
#include "PlayerAircraftList.h"
#include "SavedGlobals.h"
#include "SharedWorld.h"
#include "World.h"

// A controls source that holds the primary trigger down.
inline void HoldTheGun(WorldControls* keyboard, WorldControls*)
{
    keyboard->firePrimary = 1;
}

class DemoLevelWorld : public ::testing::Test
{
protected:
    // The game begins at `level` (the index BeginNewGame takes) with its
    // world built from `seed`.
    explicit DemoLevelWorld(int32_t level = 1, int64_t seed = 99) : level(level), seed(seed) {}

    static void SetUpTestSuite() { ASSERT_TRUE(demo_world::Load()) << "the build makes the data folder"; }
    static void TearDownTestSuite() { demo_world::Unload(); }
    void SetUp() override
    {
        saved.Set(world.sources.controls, &NoWorldControls);
        saved.Set(world.switches.billboardTutorialModeActive, 0);
        saved.Save(world.statistics);
        saved.Save(world.sources.levelScript);
        InstallLevelScriptWorld(world);
        world.start.worldStartClock = 1000.0;
        world.start.worldRandomSeed = seed;
        world.control.gameActive = 0;
        demo_world::SoundPlayerAtStart();
        ASSERT_TRUE(BeginNewGame(world, level) && InitializeGameMode(world));
        ship = world.playerAircraftList.controlledAircraft;
        ASSERT_NE(ship, nullptr);
    }
    void TearDown() override
    {
        world.start.worldStartClock = -1.0;
        world.start.worldRandomSeed = -1;
        world.control.gameActive = 0;
    }
    static void Steps(int n)
    {
        for (int i = 0; i < n; ++i)
            UpdateGameObjects(world);
    }

    SavedGlobals saved;
    PlayerAircraft* ship = nullptr;

private:
    int32_t level;
    int64_t seed;
};
