// Every game starts as fresh as the first: a seed played again after another
// game (another seed, the gun fired, the fleet lost to a game over) gives the
// same world, and a new game after a game over starts from the world the
// game before it started from. A level build starts the level's part of the
// world afresh and keeps what a game carries from level to level. A seeded
// world starts from its seed and controls alone: the level's group sizes are
// the same whatever drew on the generator before, and a trigger held when the
// game before ended is not held in the next game's first step.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "CollisionDetection.h"
#include "DamageRules.h"
#include "DemoWorld.h"
#include "Game.h"
#include "GameControl.h"
#include "GameLoop.h"
#include "GoodyEffects.h"
#include "GoodyInventory.h"
#include "GoodyPowers.h"
#include "LevelScript.h"
#include "PlayerAircraftList.h"
#include "ProjectileList.h"
#include "RandomNumber.h"
#include "SavedGlobals.h"
#include "SharedWorld.h"
#include "VideoTimer.h"
#include "WarpEffects.h"
#include "World.h"
#include "WorldTables.h"
#include "WorldView.h"

namespace {

// The world's value groups, as a copy to compare.
struct WorldValues
{
    World::Requests requests;
    World::Random random;
    World::Step step;
    World::Specials specials;
    World::MegaBall megaBall;
    World::MegaBomb megaBomb;
    World::Warp warp;
    World::View view;
    World::Panel panel;
    World::Missiles missiles;
    World::HitTimers hitTimers;
    World::Carried carried;
    World::Tutorial tutorial;
    World::Script script;
    World::Texts texts;

    bool operator==(const WorldValues&) const = default;
};

// The names of the groups in which two copies differ, for a failure to say
// where two plays parted.
std::string DifferingGroups(const WorldValues& a, const WorldValues& b)
{
    std::string names;
    auto check = [&names](bool same, const char* name) {
        if (!same)
            names += names.empty() ? name : std::string(", ") + name;
    };
    check(a.requests == b.requests, "requests");
    check(a.random == b.random, "random");
    check(a.step == b.step, "step");
    check(a.specials == b.specials, "specials");
    check(a.megaBall == b.megaBall, "megaBall");
    check(a.megaBomb == b.megaBomb, "megaBomb");
    check(a.warp == b.warp, "warp");
    check(a.view == b.view, "view");
    check(a.panel == b.panel, "panel");
    check(a.missiles == b.missiles, "missiles");
    check(a.hitTimers == b.hitTimers, "hitTimers");
    check(a.carried == b.carried, "carried");
    check(a.tutorial == b.tutorial, "tutorial");
    check(a.script == b.script, "script");
    check(a.texts == b.texts, "texts");
    return names;
}

std::unique_ptr<WorldValues> Values()
{
    return std::make_unique<WorldValues>(WorldValues{world.requests, world.random, world.step, world.specials, world.megaBall,
                                                     world.megaBomb, world.warp, world.view, world.panel, world.missiles,
                                                     world.hitTimers, world.carried, world.tutorial, world.script, world.texts});
}

// Turns now and then, the afterburner on and off: a pilot who never shoots.
void Cruise(WorldControls* keyboard, WorldControls*)
{
    const uint64_t step = world.counters.stepsRun;
    keyboard->turn = (step / 200) % 3 == 0 ? 1.0 : ((step / 200) % 3 == 1 ? -1.0 : 0.0);
    keyboard->thrust = (step / 300) % 2 == 0 ? 1.0 : 0.0;
}

// Every trigger held, turning hard: a pilot who shoots at everything.
void Shoot(WorldControls* keyboard, WorldControls*)
{
    keyboard->firePrimary = keyboard->fireSecondary = keyboard->fireTertiary = 1;
    keyboard->turn = 1.0;
}

// The sizes drawn for every group of the level's kinds, in order.
std::vector<uint32_t> GroupSizes(const GameLevel& level)
{
    std::vector<uint32_t> sizes;
    auto add = [&sizes](const auto& list) {
        for (uint32_t g = 0; g < list.number; ++g)
            sizes.push_back(list.groups[g].drawnCount);
        sizes.push_back(list.total);
    };
    add(level.enemyAircraft);
    add(level.enemyHelicopters);
    add(level.goodies);
    add(level.teleporters);
    add(level.clouds);
    add(level.waves);
    add(level.waveGoodies);
    add(level.finalWave);
    add(level.secondaryAircraft);
    return sizes;
}

// Whether any group of the level may draw more than one size.
bool HasARange(const GameLevel& level)
{
    bool range = false;
    auto look = [&range](const auto& list) {
        for (uint32_t g = 0; g < list.number; ++g)
            range |= list.groups[g].maximum > list.groups[g].minimum;
    };
    look(level.enemyAircraft);
    look(level.goodies);
    look(level.clouds);
    look(level.waves);
    return range;
}

// The commands of the next steps, one entry a step: whether every trigger
// is down.
std::vector<bool> triggers;
size_t triggerStep = 0;

void Triggers(WorldControls* keyboard, WorldControls*)
{
    const bool down = triggerStep < triggers.size() && triggers[triggerStep];
    keyboard->firePrimary = keyboard->fireSecondary = keyboard->fireTertiary = down ? 1 : 0;
    ++triggerStep;
}

class WorldFreshness : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(demo_world::Load()) << "the build makes the data folder"; }
    static void TearDownTestSuite() { demo_world::Unload(); }
    void SetUp() override
    {
        saved.Set(world.sources.controls, &NoWorldControls);
        saved.Set(world.switches.billboardTutorialModeActive, 0);
        saved.Save(world.statistics);
    }
    void TearDown() override
    {
        world.start.worldStartClock = -1.0;
        world.start.worldRandomSeed = -1;
        world.control.gameActive = 0;
        saved.Restore();
    }
    // A new game on the demo's first level built from `seed`, then `steps`
    // steps under `pilot`; the world's values at the end.
    static std::unique_ptr<WorldValues> Play(int64_t seed, int steps, WorldControlsSource pilot)
    {
        world.counters.stepsRun = 0;
        EXPECT_TRUE(demo_world::StartLevel(seed));
        world.sources.controls = pilot;
        for (int i = 0; i < steps; ++i)
            UpdateGameObjects(world);
        world.sources.controls = &NoWorldControls;
        return Values();
    }
    // The whole fleet lost with no money to buy another: the game ends.
    static void LoseTheGame()
    {
        world.control.money = 0;
        for (PlayerAircraft* a = world.playerAircraftList.GetFirstLinkedObject(); a != nullptr;
             a = world.playerAircraftList.GetNextLinkedObject())
            a->destroyed = 1;
        if (PlayerAircraft* ship = world.playerAircraftList.controlledAircraft; ship != nullptr)
            ship->SetMode(PlayerAircraft::Lost);
        for (int i = 0; i < 2000 && world.control.gameOver == 0; ++i)
            UpdateGameObjects(world);
    }
    // A new game on the demo's first level built from `seed`, its steps
    // (the level build's the first) with every trigger down or up as each
    // entry of `steps` says.
    static void PlayPressing(int64_t seed, const std::vector<bool>& steps)
    {
        triggers = steps;
        triggerStep = 0;
        world.sources.controls = &Triggers;
        // The level build's own step is the game's first: it reads the first entry.
        ASSERT_TRUE(demo_world::StartLevel(seed));
        while (triggerStep < steps.size())
            UpdateGameObjects(world);
        world.sources.controls = &NoWorldControls;
    }
    // The shots the controlled aircraft's three slots have fired this game.
    static std::vector<uint32_t> Shots()
    {
        const PlayerAircraft* ship = world.playerAircraftList.controlledAircraft;
        if (ship == nullptr)
            return {};
        return {ship->weapons.shotCounts[0], ship->weapons.shotCounts[1], ship->weapons.shotCounts[2]};
    }
    SavedGlobals saved;
};

TEST_F(WorldFreshness, TheSameSeedPlaysTheSameWorldWithAnotherLostGameBetween)
{
    const auto first = Play(31, 800, &Cruise);
    ASSERT_GT(first->step.gameLevelEventTime, 0.0);

    const auto other = Play(32, 600, &Shoot);
    EXPECT_GT(demo_world::LiveProjectiles(), 0u) << "the other game fires";
    EXPECT_FALSE(*other == *first);
    LoseTheGame();
    ASSERT_EQ(world.control.gameOver, 1) << "the other game ended with its fleet lost";

    const auto again = Play(31, 800, &Cruise);
    EXPECT_TRUE(*again == *first) << "the plays parted in: " << DifferingGroups(*again, *first);
}

TEST_F(WorldFreshness, ANewGameAfterAGameOverStartsFromTheWorldTheGameBeforeStartedFrom)
{
    const auto atStart = Play(40, 0, nullptr);
    Play(40, 700, &Shoot);
    LoseTheGame();
    ASSERT_EQ(world.control.gameOver, 1);
    ASSERT_FALSE(*Values() == *atStart) << "the game moved the world on";

    const auto again = Play(40, 0, nullptr);
    // Group by group, so that a failure names what a game left behind.
    EXPECT_TRUE(again->requests == atStart->requests);
    EXPECT_TRUE(again->random == atStart->random);
    EXPECT_TRUE(again->step == atStart->step);
    EXPECT_TRUE(again->specials == atStart->specials);
    EXPECT_TRUE(again->megaBall == atStart->megaBall);
    EXPECT_TRUE(again->megaBomb == atStart->megaBomb);
    EXPECT_TRUE(again->warp == atStart->warp);
    EXPECT_TRUE(again->view == atStart->view);
    EXPECT_TRUE(again->panel == atStart->panel);
    EXPECT_TRUE(again->missiles == atStart->missiles);
    EXPECT_TRUE(again->hitTimers == atStart->hitTimers) << "a seeded world's clock starts its hit limits afresh";
    EXPECT_TRUE(again->carried == atStart->carried);
    EXPECT_TRUE(again->tutorial == atStart->tutorial);
    EXPECT_TRUE(again->script == atStart->script);
    EXPECT_TRUE(again->texts == atStart->texts);
}

// A level build clears what belongs to the level before (a running special,
// the warp-out) and keeps what the game carries: the score, the money, the
// goodies held, the view's zoom, the goody warning given. The hit limits
// carry over too: a seeded world's clock starts again from its start, and
// they with it; on the machine's clock they stay as they were, already past
// when the next level begins.
TEST_F(WorldFreshness, ALevelStartsItsOwnPartAfreshAndKeepsWhatTheGameCarries)
{
    Play(50, 100, &Cruise);
    world.control.score = 1234;
    world.control.money = 567;
    const double zoom = world.view.screenScale;
    const uint32_t held = world.inventory.numberEntries;
    world.carried.skipShootGoodyWarning = 1;
    world.specials.goodyMegaBombActive = world.specials.warpIsReady = world.specials.playerSpinActive = 1;
    world.specials.goodyTimeStopTimeRemaining = 3.0;
    world.warp.warpItems[0].live = 1;
    world.step.freezeAction = 1;
    world.hitTimers.nextEnemyAircraftHitTime = world.hitTimers.nextUngrabbableGoodyTime = 1.0e9;

    ASSERT_TRUE(InitializeGameMode(world));
    EXPECT_NEAR(world.timer.clock, world.start.worldStartClock, 0.015) << "the level build's own step";
    EXPECT_TRUE(world.hitTimers == World::HitTimers{}) << "started again with the seeded world's clock";
    EXPECT_EQ(world.specials.goodyMegaBombActive, 0);
    EXPECT_EQ(world.specials.warpIsReady, 0);
    EXPECT_EQ(world.specials.playerSpinActive, 0);
    EXPECT_EQ(world.specials.goodyTimeStopTimeRemaining, 0.0);
    EXPECT_EQ(world.warp.warpItems[0].live, 0);
    EXPECT_EQ(world.step.freezeAction, 0);
    EXPECT_EQ(world.control.score, 1234u);
    EXPECT_EQ(world.control.money, 567);
    EXPECT_EQ(world.inventory.numberEntries, held);
    EXPECT_EQ(world.view.screenScale, zoom);
    EXPECT_EQ(world.carried.skipShootGoodyWarning, 1) << "the level started again gives no second warning";
    EXPECT_STRNE(world.texts.goOrvexWarriorString, "") << "the texts of the game stay";

    // On the machine's clock the limits are kept; one further ahead of the
    // level's clock than its interval was set on a run of the clock that went
    // ahead of the machine's time, and has passed.
    world.start.worldStartClock = -1.0;
    const double limit = VideoTimer::GetCurrentTime() + 0.3;
    world.hitTimers.nextMapBarrierDamageTime = world.hitTimers.nextTentacleHitTime = limit;
    world.hitTimers.nextUngrabbableGoodyTime = limit + 4.0;
    world.hitTimers.nextFlakHitTime = limit + 100.0;
    world.hitTimers.nextEnemyRogueOuchTime = limit + 100.0;
    ASSERT_TRUE(InitializeGameMode(world));
    EXPECT_EQ(world.hitTimers.nextMapBarrierDamageTime, limit);
    EXPECT_EQ(world.hitTimers.nextTentacleHitTime, limit);
    EXPECT_EQ(world.hitTimers.nextUngrabbableGoodyTime, limit + 4.0) << "within its 5 s";
    EXPECT_EQ(world.hitTimers.nextFlakHitTime, 0.0);
    EXPECT_EQ(world.hitTimers.nextEnemyRogueOuchTime, 0.0);
}

TEST_F(WorldFreshness, TheLevelsGroupSizesComeFromTheSeedWhateverDrewBefore)
{
    std::vector<std::vector<uint32_t>> sizes;
    // Earlier draws (a menu, a test, a game before) leave the generator
    // anywhere; the level's groups are the seed's all the same.
    for (uint32_t before : {1u, 7u, 2024u, 0xDEADBEEFu, 99999u})
    {
        world.random.Seed(before);
        for (uint32_t i = 0; i < before % 13; ++i)
            world.random.Crank();
        PlayPressing(5, {});
        ASSERT_TRUE(HasARange(world.control.level)) << "the demo's first level has a group of a range of sizes";
        sizes.push_back(GroupSizes(world.control.level));
    }
    for (size_t i = 1; i < sizes.size(); ++i)
        EXPECT_EQ(sizes[i], sizes[0]) << "after the draws of start " << i;
}

TEST_F(WorldFreshness, ATriggerHeldAsTheGameBeforeEndedIsNotHeldInTheNextGamesFirstStep)
{
    // The first steps of a game: every trigger pressed at the first step and
    // let go at the next (a single-shot slot fires once, a charging slot
    // fires as it is let go).
    const std::vector<bool> opening = {true, false, false, false, false, false, false, false, false, false};

    // After a game that ended with its triggers up.
    PlayPressing(3, {true, true, false});
    PlayPressing(17, opening);
    const std::vector<uint32_t> afterReleased = Shots();
    ASSERT_EQ(afterReleased.size(), 3u);
    uint32_t fired = 0;
    for (uint32_t shots : afterReleased)
        fired += shots;
    ASSERT_GT(fired, 0u) << "the opening fires";

    // After a game that ended with its triggers held: the same opening fires
    // the same shots.
    PlayPressing(3, {true, true, true});
    PlayPressing(17, opening);
    EXPECT_EQ(Shots(), afterReleased);
}

// Item names the draw pass hands the recorder this test installs.
uint32_t itemsHeard = 0;
void HearItem(const char*)
{
    ++itemsHeard;
}

// What the world is handed (its table and the services it calls) and what it
// counts over its whole life (its steps, the hits on the ship, every combat
// event) outlive a new game and a new level; a new game puts back only the
// running game's own counts.
TEST_F(WorldFreshness, WhatTheWorldIsHandedAndCountsOverItsLifeOutlivesANewGame)
{
    saved.Save(world.sources.levelScript);
    InstallLevelScriptWorld(world);
    Play(60, 300, &Shoot);
    ASSERT_GT(world.statistics.game[kGameWeaponsFired], 0u) << "the game fired";
    saved.Set(world.sources.drawPass, &HearItem);
    saved.Save(world.hitReport);
    world.hitReport.hits = 7;
    const WorldTables* tables = world.tables;
    ASSERT_NE(tables, nullptr) << "the program's world is made with the shell's table";
    const World::Sources sources = world.sources;
    ASSERT_NE(sources.goodyPickUp, nullptr);
    const uint32_t gamesBegun = world.statistics.events[kCombatGameBegun];
    const uint64_t framesDrawn = world.counters.framesDrawn;

    itemsHeard = 0;
    ASSERT_TRUE(demo_world::StartLevel(61));
    DrawGameObjects(world);

    EXPECT_EQ(world.tables, tables);
    EXPECT_EQ(world.sources.drawPass, &HearItem);
    EXPECT_GT(itemsHeard, 0u) << "the draw pass tells the recorder the world keeps";
    EXPECT_EQ(world.sources.cachedGame, sources.cachedGame);
    EXPECT_EQ(world.sources.goodyPickUp, sources.goodyPickUp);
    EXPECT_EQ(world.sources.tutorialTargets.visit, sources.tutorialTargets.visit);
    EXPECT_EQ(world.sources.levelScript.liveAircraft, sources.levelScript.liveAircraft);
    EXPECT_EQ(world.hitReport.hits, 7u);
    EXPECT_GT(world.counters.framesDrawn, framesDrawn) << "frames go on counting";
    EXPECT_EQ(world.statistics.events[kCombatGameBegun], gamesBegun + 1);
    EXPECT_EQ(world.statistics.game[kGameWeaponsFired], 0u) << "a new game counts its own shots";
}

} // namespace
