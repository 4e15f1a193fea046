// The loss of the controlled aircraft: a usable aircraft takes over once the
// HUD speech slot is free, invincible for 3 s; with none left the best
// affordable one is bought and flown; without money the game ends 4 s later;
// a survival game ends at once; and a loss after the game is over changes
// nothing. The aircraft is lost as the player's death sequence leaves it.
#include "../player/PlayerAircraftFixture.h"
#include "LevelScriptFixture.h"
#include "SharedWorld.h"
#include "World.h"

namespace {

using namespace level_test;

class AircraftLossTest : public player_test::PlayerAircraftFixture
{
protected:
    void SetUp() override
    {
        PlayerAircraftFixture::SetUp();
        ASSERT_TRUE(Load({player_test::RecordBytes(player_test::AgileRecord(), ResourceLayout::HostByteOrder())},
                         ResourceLayout::HostByteOrder()));
        // The loss rules walk the world's pool: the test's aircraft fly
        // there, from the fixture's records; the pool gets back what it was
        // lent once the test ends.
        livePool.Save(pool->videoTimer, pool->playerAircraftManager, pool->controlledAircraft, pool->tables,
                      pool->initialized, pool->effects);
        // The world's table, as the start-up lends it: its clock is the
        // one the pool and its aircraft time by.
        pool->effects = &world.effects;
        recordsOnly.records.playerAircraft = manager.get();
        pool->tables = &recordsOnly;
        ASSERT_TRUE(pool->Initialize());
        sandbox.Enter();
        // The aircraft keep time with the world's clock the loss rules read.
        timer.ResetTiming(videoTimerFixedStep);
        timer.clock = world.timer.clock;
        poolForBuying = pool;
    }
    void TearDown() override
    {
        sandbox.Leave();
        poolForBuying = nullptr;
        pool->Clear();
        livePool.Restore();
        PlayerAircraftFixture::TearDown();
        // Its aircraft were made ready on the fixture's sprites and records:
        // made ready again on the program's, as the start-up left them.
        if (pool->initialized != 0)
            pool->Initialize();
    }
    // `count` owned aircraft, the first one controlled.
    void Own(uint32_t count)
    {
        for (uint32_t n = 0; n < count; ++n)
            ASSERT_TRUE(BuyOne());
        ASSERT_TRUE(pool->SetControlledAircraft(0));
        pool->CountAircraft();
        ASSERT_EQ(pool->availableAircraft, count);
    }
    static bool BuyOne()
    {
        PlayerAircraft* aircraft = nullptr;
        if (!poolForBuying->StartPlayerAircraft(poolForBuying->totalAircraft, 0, 0, 0, 0, 32, &aircraft))
            return false;
        aircraft->owned = 1;
        poolForBuying->CountAircraft();
        return true;
    }
    // The end of the controlled aircraft's death sequence.
    void LoseControlledAircraft()
    {
        pool->controlledAircraft->SetMode(PlayerAircraft::Lost);
        pool->controlledAircraft->destroyed = 1;
    }
    void Step()
    {
        world.timer.clock += 0.01;
        timer.clock = world.timer.clock;
        RunAircraftLoss(world);
    }

    PlayerAircraftList* pool = &world.playerAircraftList;
    SavedGlobals livePool;
    static inline PlayerAircraftList* poolForBuying = nullptr;
    LevelScriptSandbox sandbox;
};

TEST_F(AircraftLossTest, ASecondAircraftTakesOverOnceTheSpeechEndsInvincibleForThreeSeconds)
{
    Own(2);
    PlayerAircraft* first = pool->controlledAircraft;
    LoseControlledAircraft();
    fake.speechFree = false;
    for (int n = 0; n < 50; ++n)
        Step();
    EXPECT_EQ(pool->controlledAircraft, first) << "nothing is decided while a speech runs";
    EXPECT_EQ(world.step.gameOverStarted, 0);

    fake.speechFree = true;
    Step();
    PlayerAircraft* second = pool->controlledAircraft;
    ASSERT_NE(second, first);
    EXPECT_EQ(second->destroyed, 0u);
    EXPECT_EQ(second->mode, PlayerAircraft::Flying);
    ASSERT_EQ(fake.invincible.size(), 1u);
    EXPECT_EQ(fake.invincible[0].first, second);
    EXPECT_EQ(fake.invincible[0].second, 3.0);
    EXPECT_EQ(world.carried.gamePauseTime, world.timer.clock);
    EXPECT_EQ(fake.purchases, 1u) << "one usable left: a spare is bought";
    EXPECT_EQ(world.control.gameOver, 0);
}

TEST_F(AircraftLossTest, TheLastAircraftLostWithMoneyBuysTheBestAndFliesIt)
{
    Own(1);
    LoseControlledAircraft();
    fake.canBuy = true;
    fake.buy = &BuyOne;
    Step();
    ASSERT_NE(pool->controlledAircraft, nullptr);
    EXPECT_EQ(pool->controlledAircraft->destroyed, 0u);
    EXPECT_EQ(pool->controlledAircraft->aircraftNumber, 1u);
    EXPECT_EQ(fake.purchases, 1u);
    ASSERT_EQ(fake.invincible.size(), 1u);
    EXPECT_EQ(fake.invincible[0].first, pool->controlledAircraft);
    EXPECT_EQ(world.step.gameOverStarted, 0);
}

// The progression hands out a reserve when the last aircraft is lost: that
// one aircraft flies on, and the game goes on.
TEST_F(AircraftLossTest, AReserveHandedOutAtTheLastLossFliesOn)
{
    Own(1);
    PlayerAircraft* first = pool->controlledAircraft;
    LoseControlledAircraft();
    world.sources.levelScript.updateCurrentAircraft = [](World&) {
        if (fake.updates++ == 0)
            BuyOne();
    };
    for (int n = 0; n < 600; ++n)
        Step();
    ASSERT_NE(pool->controlledAircraft, nullptr);
    EXPECT_NE(pool->controlledAircraft, first);
    EXPECT_EQ(pool->controlledAircraft->destroyed, 0u);
    EXPECT_EQ(world.step.gameOverStarted, 0);
    EXPECT_EQ(world.control.gameOver, 0);
    ASSERT_EQ(fake.invincible.size(), 1u);
    EXPECT_EQ(fake.invincible[0].first, pool->controlledAircraft);
}

TEST_F(AircraftLossTest, WithoutAircraftOrMoneyTheGameEndsFourSecondsLater)
{
    Own(1);
    LoseControlledAircraft();
    Step();
    EXPECT_EQ(world.step.gameOverStarted, 1);
    const double start = world.step.gameOverStart;
    while (world.timer.clock <= start + 4.0)
    {
        EXPECT_EQ(world.control.gameOver, 0);
        Step();
    }
    Step();
    EXPECT_EQ(world.control.gameOver, 1);
    EXPECT_EQ(world.control.gameActive, 0);
    EXPECT_EQ(fake.purchases, 0u);
}

TEST_F(AircraftLossTest, NoAircraftLeftToControlEndsTheGameLikeALoss)
{
    Own(1);
    pool->controlledAircraft->destroyed = 1;
    pool->CountAircraft();
    EXPECT_FALSE(pool->SetControlledAircraft(PlayerAircraftList::kNone));
    ASSERT_EQ(pool->controlledAircraft, nullptr);
    Step();
    ASSERT_EQ(world.step.gameOverStarted, 1);
    const double start = world.step.gameOverStart;
    while (world.timer.clock <= start + 4.0)
    {
        EXPECT_EQ(world.control.gameOver, 0);
        Step();
    }
    Step();
    EXPECT_EQ(world.control.gameOver, 1);
}

TEST_F(AircraftLossTest, ASurvivalGameEndsAtTheFirstLossWhateverRemains)
{
    Own(3);
    gameTypeForTest = 1;
    world.requests.startNextLevel = 1;
    LoseControlledAircraft();
    fake.speechFree = false; // not even a speech holds it
    Step();
    EXPECT_EQ(world.control.gameOver, 1);
    EXPECT_EQ(world.control.gameActive, 0);
    EXPECT_EQ(world.requests.startNextLevel, 0);
}

TEST_F(AircraftLossTest, ALossAfterTheGameIsOverOrWithTheShipSelectionPendingChangesNothing)
{
    struct Case
    {
        int32_t gameOver, shipSelection;
        uint32_t owned;
    };
    // The game over at the end of a single-level game; a visit to the ship selection pending.
    for (const Case c : {Case{1, 0, 1}, Case{0, 1, 2}})
    {
        ASSERT_TRUE(pool->Initialize()); // every slot free again
        Own(c.owned);
        PlayerAircraft* first = pool->controlledAircraft;
        world.control.gameOver = c.gameOver;
        world.requests.restartGameWhenStartingLevel = c.shipSelection;
        world.step.gameOverStarted = 0;
        LoseControlledAircraft();
        const uint32_t updates = fake.updates;
        Step();
        EXPECT_EQ(pool->controlledAircraft, first);
        EXPECT_EQ(fake.updates, updates + (c.shipSelection != 0 ? 1u : 0u));
        EXPECT_EQ(fake.purchases, 0u);
    }
}

TEST_F(AircraftLossTest, LandingOnTheCarrierSendsThePilotToTheShipSelectionUntilTheWarpIsReady)
{
    Own(1);
    fake.carrierLanded = true;
    struct Case
    {
        int32_t state;
        bool speechFree;
        int32_t request;
    };
    const Case cases[] = {{LevelObjectives, true, 1}, {LevelObjectives, false, 0}, {LevelWarpPointOpen, true, 1},
                          {LevelWarpPointReady, true, 0}, {LevelEnd, true, 0}};
    for (const Case& c : cases)
    {
        world.step.gameLevelMode = c.state;
        fake.speechFree = c.speechFree;
        world.requests.restartGameWhenStartingLevel = 0;
        Step();
        EXPECT_EQ(world.requests.restartGameWhenStartingLevel, c.request) << c.state << " " << c.speechFree;
    }
}

TEST_F(AircraftLossTest, TheProgressionIsRefreshedOncePerSecondWhileFlying)
{
    Own(1);
    for (int n = 0; n < 250; ++n)
        Step();
    EXPECT_EQ(fake.updates, 3u); // at the start, after 1 s and after 2 s
}

} // namespace
