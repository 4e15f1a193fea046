// The world's three parts by lifetime: a new level puts back exactly the
// level part, a new game the game and level parts, and neither touches the
// program part (what the world is handed, counts over its life, and the
// wiring of its objects).
#include <gtest/gtest.h>

#include <memory>

#include "CollisionDetection.h"
#include "DemoWorld.h"
#include "Game.h"
#include "GoodyEffects.h"
#include "SavedGlobals.h"
#include "SharedWorld.h"
#include "TutorialPrompts.h"
#include "World.h"
#include "WorldEffects.h"
#include "WorldTables.h"

namespace {

// A value in every group of the level part, none its start value.
void MarkLevel(World& w)
{
    w.step.freezeAction = 1;
    w.step.gameLevelMode = 3;
    w.specials.warpIsReady = 1;
    w.specials.goodyTimeStopTimeRemaining = 2.5;
    w.megaBall.goodyMegaBallCurrentRadius = 40.0;
    w.megaBomb.goodyMegaBombCurrentRadius = 60.0;
    w.megaBombStruck.aircraft[3] = 1;
    w.warp.playerSpinAngle = 1.25;
    w.missiles.incomingMissile = 1;
    w.script.warpPointX = 812.0;
    w.script.billboardAircraftDestroyedShown = 1;
    w.step.gameOverStarted = 1;
    w.enemyFlags = {1, 0, 0};
}

// A value in every group of the game part, none its start value.
void MarkGame(World& w)
{
    w.requests.startNextLevel = 1;
    w.view.screenScale = 0.5;
    w.panel.hudFlashFrame = 7.0;
    w.tutorial.billboardTutorialShipsShown = 1;
    w.texts.goOrvexWarriorString[0] = 'G';
    w.carried.gamePauseTime = 321.0;
    w.carried.skipShootGoodyWarning = 1;
    w.sounds.history[0] = {12, 99.0};
    w.sounds.picks[5].lastPick = 2;
    w.sounds.channels[9].free = 0;
    w.sounds.listenerX = 640.0;
    w.drones.channels[3].state = soundLoopsPlaying;
    w.drones.channels[3].sourceType = soundSourceEnemyAircraft;
    w.drones.sorted[0] = 7;
    w.drones.sourceCount = 12;
    w.drones.listenerY = 900.0;
    w.drones.started = 1;
}

class WorldLifetimes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The start-up's wiring of the shared world: its pools are ready to
        // be emptied by a new game.
        ASSERT_TRUE(demo_world::ProgramGlobals());
        saved.Save(world.switches, world.counters, world.pace, world.hitReport, world.hitTimers, world.start);
        world.start = {};
        // What the program part holds over the world's whole life.
        world.switches.billboardTutorialMinimumWaitTime = 9.5;
        world.counters.stepsRun = 4321;
        world.pace.lastUpdateTime = 77.0;
        world.hitReport.hits = 13;
        world.hitTimers.nextFlakHitTime = 1.0e9;
        world.hitTimers.nextEnemyRogueOuchTime = 2.0e9;
    }
    void TearDown() override { saved.Restore(); }

    void ExpectProgramPartKept() const
    {
        EXPECT_EQ(world.switches.billboardTutorialMinimumWaitTime, 9.5);
        EXPECT_EQ(world.counters.stepsRun, 4321u);
        EXPECT_EQ(world.pace.lastUpdateTime, 77.0);
        EXPECT_EQ(world.hitReport.hits, 13u);
        // The hit limits on the machine's clock, which only moves on.
        EXPECT_EQ(world.hitTimers.nextFlakHitTime, 1.0e9);
        EXPECT_EQ(world.hitTimers.nextEnemyRogueOuchTime, 2.0e9);
        // The wiring into the parts outlives their reset.
        EXPECT_EQ(world.effects.enemies, &world.enemyFlags);
        EXPECT_EQ(world.effects.timer, &world.timer);
        EXPECT_EQ(world.effects.random, &world.random);
    }

    SavedGlobals saved;
};

TEST_F(WorldLifetimes, ANewLevelPutsBackTheLevelPartAndKeepsTheGamePart)
{
    MarkLevel(world);
    MarkGame(world);
    const auto game = std::make_unique<WorldGame>(static_cast<const WorldGame&>(world));
    ASSERT_FALSE(*game == WorldGame{});
    ASSERT_FALSE(static_cast<const WorldLevel&>(world) == WorldLevel{});

    FreshWorld(world, WorldStart::NewLevel);

    EXPECT_TRUE(static_cast<const WorldLevel&>(world) == WorldLevel{}) << "the level part is as a level starts it";
    EXPECT_EQ(world.enemyFlags, EnemyWorldFlags{}) << "no enemy stays frozen into the next level";
    EXPECT_TRUE(static_cast<const WorldGame&>(world) == *game) << "the game part carries into the next level";
    EXPECT_EQ(world.carried.gamePauseTime, 321.0);
    EXPECT_EQ(world.carried.skipShootGoodyWarning, 1) << "a level started again warns no more";
    EXPECT_EQ(world.sounds.picks[5].lastPick, 2);
    EXPECT_EQ(world.drones.channels[3].state, soundLoopsPlaying) << "the drones carry into the next level";
    ExpectProgramPartKept();
}

TEST_F(WorldLifetimes, ANewGamePutsBackTheGameAndLevelParts)
{
    MarkLevel(world);
    MarkGame(world);

    FreshWorld(world, WorldStart::NewGame);

    EXPECT_TRUE(static_cast<const WorldLevel&>(world) == WorldLevel{});
    EXPECT_TRUE(static_cast<const WorldGame&>(world) == WorldGame{}) << "the game part is as a game starts it";
    EXPECT_EQ(world.carried.skipShootGoodyWarning, 0) << "a new game warns of the first goody shot again";
    EXPECT_EQ(world.sounds.history[0].category, SoundEffects::kNoCategory) << "no sound of the game before is remembered";
    EXPECT_EQ(world.sounds.channels[9].free, 1);
    EXPECT_EQ(world.sounds.channels[9].voice, 9u) << "a channel plays on its voice again";
    EXPECT_EQ(world.drones.channels[3].state, soundLoopsIdle) << "no drone of the game before plays on";
    EXPECT_EQ(world.drones.started, 0) << "the next level build starts the drones afresh";
    EXPECT_EQ(world.drones.sourceCount, 0u);
    ExpectProgramPartKept();
}

// A world whose clock starts from its start runs a new clock: the hit limits
// set on the clock's run before start again with it, at a new level as at a
// new game.
TEST_F(WorldLifetimes, AClockStartedFromTheWorldsStartStartsTheHitLimitsAgain)
{
    saved.Save(world.timer.clock);
    for (const WorldStart start : {WorldStart::NewLevel, WorldStart::NewGame})
    {
        world.hitTimers.nextAirBossHitTime = world.hitTimers.nextUngrabbableGoodyTime = 5000.0;
        world.start.worldStartClock = 1000.0;
        FreshWorld(world, start);
        EXPECT_EQ(world.timer.clock, 1000.0);
        EXPECT_TRUE(world.hitTimers == World::HitTimers{});
    }
}

} // namespace

namespace {

// The commands of a set that are given.
uint32_t CommandCount(const WorldControls& c)
{
    return c.pause + c.secondPause + (c.turn != 0.0 ? 1u : 0u) + (c.thrust != 0.0 ? 1u : 0u) + c.firePrimary + c.fireSecondary +
           c.fireTertiary + c.previousGoody + c.useGoody + c.nextGoody + c.strafe;
}

// A world is whole from its making: its table is the one it was made on,
// every entry of the effects' table it lends points at its own effects (the
// world's code reaches them without asking whether one is there), and every
// source it calls but the diagnostics has an answer.
TEST(WorldMade, EveryEffectItLendsAndEverySourceItCallsIsSetWhenItIsMade)
{
    WorldTables tables;
    const auto made = std::make_unique<World>(tables);
    const World& w = *made;
    EXPECT_EQ(w.tables, &tables);

    const WorldEffectPools& own = *w.effectPools;
    const struct
    {
        const char* entry;
        const void* lent;
        const void* owned;
    } entries[] = {
        {"particles", w.effects.particles, &own.particles},
        {"debris", w.effects.debris, &own.debris},
        {"distortions", w.effects.distortions, &own.distortions},
        {"messages", w.effects.messages, &own.messages},
        {"billboard", w.effects.billboard, &own.billboard},
        {"indicator", w.effects.indicator, &own.indicator},
        {"warp nexus", w.effects.warpNexus, &own.warpNexus},
        {"faders", w.effects.faders, &own.faders},
        {"flying texts", w.effects.flyingTexts, &own.flyingTexts},
        {"floaters", w.effects.floaters, &own.floaters},
        {"doodads", w.effects.doodads, &own.doodads},
        {"weather", w.effects.weather, &own.weather},
        {"projectiles", w.effects.projectiles, &own.projectiles},
        {"view", w.effects.view, &w.viewTransform},
        {"random", w.effects.random, &w.random},
        {"timer", w.effects.timer, &w.timer},
        {"enemies", w.effects.enemies, &w.enemyFlags},
    };
    for (const auto& e : entries)
        EXPECT_EQ(e.lent, e.owned) << e.entry;

    EXPECT_EQ(w.sources.controls, &NoWorldControls);
    EXPECT_EQ(w.sources.cachedGame, &SavedGameManagerCachedGame);
    EXPECT_EQ(w.sources.goodyPickUp, &PickUpGoody);
    EXPECT_EQ(w.sources.tutorialTargets.visit, worldTutorialTargetSources.visit);
    EXPECT_EQ(w.sources.drawPass, nullptr) << "a diagnostic, none in the game";
    EXPECT_EQ(w.sources.stepPass, nullptr) << "a diagnostic, none in the game";

    // A world nobody steers steps with no commands.
    const WorldInput input = ReadWorldControls(w);
    EXPECT_EQ(CommandCount(input.keyboard), 0u);
    EXPECT_EQ(CommandCount(input.device), 0u);
}

} // namespace
