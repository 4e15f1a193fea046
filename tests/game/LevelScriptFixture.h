// The level script against families of the test's own: live counts the test
// sets (an enemy is killed by lowering its family's count, as its destroyed
// state would), starts that count what they started, a progression whose
// money the test decides, and a billboard that takes every request but shows
// none, so the last requested event can be read back.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <vector>

#include "Billboard.h"
#include "Game.h"
#include "GameControl.h"
#include "GameScreen.h"
#include "ItemIndicator.h"
#include "LevelScript.h"
#include "RandomNumber.h"
#include "SavedGlobals.h"
#include "SharedWorld.h"
#include "ShellServices.h"
#include "VideoTimer.h"
#include "World.h"

namespace level_test {

struct FakeFamilies
{
    uint32_t aircraft = 0, helicopters = 0, rogues = 0, airBosses = 0, groundBosses = 0, snakeBosses = 0;
    std::vector<uint32_t> aircraftStarted, helicoptersStarted, goodiesStarted;
    std::vector<std::pair<double, double>> aircraftPlaces;
    uint32_t roguesStarted = 0, groundBossesStarted = 0, snakeBossesStarted = 0, airBossesStarted = 0;
    const char* rogueName = nullptr;
    bool refuseRogues = false;
    bool speechFree = true;
    bool carrierLanded = false;
    bool canBuy = false;
    uint32_t updates = 0;
    // What a purchase does (null: nothing is bought).
    bool (*buy)() = nullptr;
    uint32_t purchases = 0;
    std::vector<std::pair<PlayerAircraft*, double>> invincible;
};
inline FakeFamilies fake;

inline BillboardTables silentTables = [] {
    BillboardTables tables{};
    tables.anyEvent = 1; // requests are taken, no entry is shown
    return tables;
}();

inline LevelScriptWorld FakeWorld()
{
    LevelScriptWorld w;
    w.liveAircraft = [](World&) { return fake.aircraft; };
    w.liveHelicopters = [](World&) { return fake.helicopters; };
    w.liveRogues = [](World&) { return fake.rogues; };
    w.liveAirBosses = [](World&) { return fake.airBosses; };
    w.fightingGroundBosses = [](World&) { return fake.groundBosses; };
    w.fightingSnakeBosses = [](World&) { return fake.snakeBosses; };
    w.startAircraft = [](World&, uint32_t kind, double x, double y, double) {
        fake.aircraftStarted.push_back(kind);
        fake.aircraftPlaces.emplace_back(x, y);
        fake.aircraft++;
        return true;
    };
    w.startHelicopter = [](World&, uint32_t kind, double, double, double) {
        fake.helicoptersStarted.push_back(kind);
        fake.helicopters++;
        return true;
    };
    w.startRogue = [](World&, uint32_t, double, double, double, bool, const char** name) {
        if (fake.refuseRogues)
            return false;
        fake.roguesStarted++;
        fake.rogues++;
        *name = fake.rogueName;
        return true;
    };
    w.startGroundBoss = [](World&, uint32_t, double, double, double, const char**) {
        fake.groundBossesStarted++;
        fake.groundBosses++;
        return true;
    };
    w.startSnakeBoss = [](World&, uint32_t, double, double, const char**) {
        fake.snakeBossesStarted++;
        fake.snakeBosses++;
        return true;
    };
    w.startAirBoss = [](World&, uint32_t, double, double, const char**) {
        fake.airBossesStarted++;
        fake.airBosses++;
        return true;
    };
    w.startGoody = [](World&, uint32_t kind, double, double) {
        fake.goodiesStarted.push_back(kind);
        return true;
    };
    w.updateCurrentAircraft = [](World&) { fake.updates++; };
    w.canBuyAuthorizedPlane = [](World&) { return fake.canBuy; };
    w.automaticallyBuyBestPlane = [](World&) {
        fake.purchases++;
        return fake.buy != nullptr && fake.buy();
    };
    w.startInvincibility = [](World&, PlayerAircraft* aircraft, double seconds, bool force) {
        if (force)
            fake.invincible.emplace_back(aircraft, seconds);
    };
    w.speechSlotFree = [](World&) { return fake.speechFree; };
    w.carrierLanded = [](World&) { return fake.carrierLanded; };
    return w;
}

inline uint32_t gameTypeForTest = 0;

// The script's globals taken for a test and put back after it, and the
// test's families, billboard and level installed. The script runs on the
// world's clock: held at 500 for the test.
class LevelScriptSandbox
{
public:
    void Enter()
    {
        fake = FakeFamilies{};
        gameTypeForTest = 0;
        saved.Save(world.sources.levelScript, world.step.gameLevelMode, world.step.gameLevelEventTime, world.step.reinforcementsAllowed,
                   world.step.numberRemainingReinforcementWaves, world.step.numberExecutedReinforcementWaves, world.step.nextReinforcementWaveTime,
                   world.step.nextMinimumReinforcementWaveTime, world.step.hasEarlyReinforcementTrigger, world.step.secondaryAircraftNeeded,
                   world.step.secondaryAircraftDeployed, world.script.billboardAircraftDestroyedShown, world.specials.warpIsReady, world.specials.warpIsActive,
                   world.specials.playerSpinActive, world.step.gameOverStarted, world.step.gameOverStart, world.requests.startNextLevel, world.requests.restartGameWhenStartingLevel,
                   world.carried.gamePauseTime, world.script.nextAircraftUpdateTime, shellServices.gameType, world.effects.billboard->currentTables,
                   world.effects.billboard->state, world.effects.billboard->eventType, world.effects.billboard->tutorial, world.effects.indicator->highlight,
                   world.control.level, world.control.levelStageSetting, world.control.componentsCollected,
                   world.control.score, world.control.gameActive, world.control.gameOver, world.control.levelClock,
                   world.random.currentSeed, world.script.billboardNoComponmentsShown, world.script.billboardLandOnCarrierShown);
        world.sources.levelScript = FakeWorld();
        shellServices.gameType = [] { return gameTypeForTest; };
        world.effects.billboard->currentTables = [](const void*) { return static_cast<const BillboardTables*>(&silentTables); };
        world.effects.billboard->state = Billboard::kIdle;
        world.control.level = GameLevel{};
        stage = 1;
        world.control.levelStageSetting = &stage;
        world.control.componentsCollected = 0;
        world.control.gameActive = 1;
        world.control.gameOver = 0;
        clock.emplace(500.0);
        world.random.Seed(4321);
        world.step.gameLevelMode = 0;
        // As a level's start leaves it, whatever an earlier test's level showed.
        world.script.billboardAircraftDestroyedShown = 0;
        world.step.gameLevelEventTime = world.timer.clock;
        world.step.reinforcementsAllowed = 0;
        world.step.numberRemainingReinforcementWaves = world.step.numberExecutedReinforcementWaves = 0;
        world.step.secondaryAircraftNeeded = world.step.secondaryAircraftDeployed = 0;
        world.step.gameOverStarted = 0;
        world.requests.startNextLevel = world.requests.restartGameWhenStartingLevel = 0;
        world.script.nextAircraftUpdateTime = 0.0;
        ResetLevelScript(world);
    }
    void Leave()
    {
        saved.Restore();
        clock.reset();
    }

    SavedGlobals saved;
    std::optional<HeldWorldClock> clock;
    int32_t stage = 1;
};

class LevelScriptFixture : public ::testing::Test
{
protected:
    void SetUp() override { sandbox.Enter(); }
    void TearDown() override { sandbox.Leave(); }

    // One world step's worth of time, then the state machine's case.
    void Step()
    {
        timer.clock += 0.01;
        world.effects.billboard->eventType = -1;
        RunLevelScript(world);
    }
    // Steps for `seconds` of game time.
    void StepFor(double seconds)
    {
        for (int n = static_cast<int>(seconds * 100.0 + 0.5); n > 0; --n)
            Step();
    }
    // Steps while the machine stays in `state` (at most a minute); the game
    // time it took to leave.
    double StepWhile(int32_t state)
    {
        int steps = 0;
        while (world.step.gameLevelMode == state && steps < 6000)
        {
            Step();
            ++steps;
        }
        return steps * 0.01;
    }
    template <uint32_t N>
    static void AddGroup(GameLevel::GroupList<N>& list, uint32_t kind, uint32_t count)
    {
        GameLevel::Group& group = list.groups[list.number++];
        group.resourceID = 3000 + kind;
        group.resourceIndex = kind;
        group.drawnCount = count;
        list.total += count;
    }
    static void AddBoss(GameLevel::BossList& list, uint32_t kind)
    {
        list.bosses[list.number].resourceID = 4000 + kind;
        list.bosses[list.number].resourceIndex = kind;
        list.number++;
    }

    LevelScriptSandbox sandbox;
    // The clock the script runs on: the world's.
    VideoTimer& timer = world.timer;
    int32_t& stage = sandbox.stage;
};

} // namespace level_test
