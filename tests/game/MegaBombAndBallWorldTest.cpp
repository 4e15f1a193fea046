// The mega bomb and the mega ball in the demo's second level, which has
// helicopters, air barriers and the snake boss: the ring and the beams strike
// each of them, and fling or push only the helicopter.
#include <cmath>

#include "AirBarrier.h"
#include "AirBarrierList.h"
#include "BeamTargetKind.h"
#include "Collisions.h"
#include "EnemyHelicopter.h"
#include "EnemyHelicopterList.h"
#include "EnemyHelicopterManager.h"
#include "GoodyEffects.h"
#include "GoodyFixture.h"
#include "MegaBall.h"
#include "MegaBomb.h"
#include "ScenarioRecords.h"
#include "SnakeBoss.h"
#include "SnakeBossList.h"
#include "GoodyPowers.h"
#include "SharedWorld.h"
#include "World.h"

namespace {

// Starts a level, sets a helicopter, an air barrier and a snake boss around the player's ship,
// then applies a goody carrying either the mega bomb or the mega ball. The shared fixture places
// and freezes the targets. Each test fills in a goody record, applies it by index and steps the
// world until the power's active flag drops. Hits are read from falling hit points and pushes from
// the helicopter's push flag, so the tests judge the effect on the targets.
constexpr double kPi = 3.14159265358979323846;

class MegaBombAndBallWorld : public GoodyWorld
{
protected:
    void SetUp() override
    {
        GoodyWorld::SetUp();
        world.control.gameActive = 0;
        // Level index 1 is the second level, as levels count from 0.
        ASSERT_TRUE(BeginNewGame(world, 1) && InitializeGameMode(world));
        ship = world.playerAircraftList.controlledAircraft;
        ASSERT_NE(ship, nullptr);
        // The middle of the map, clear of its edges.
        ship->x = 0.5 * (world.field.mapMinX + world.field.mapMaxX);
        ship->y = 0.5 * (world.field.mapMinY + world.field.mapMaxY);

        // One of each family, 250 units from the ship in three directions.
        saved.Set(world.enemyHelicopterList.activeLimit, uint32_t(EnemyHelicopterList::kPoolSize));
        // The helicopter below is started from resource 0, so at least one must be loaded.
        ASSERT_GT(enemyHelicopterManager.ResourceCount(), 0u);
        ASSERT_TRUE(world.enemyHelicopterList.StartEnemyHelicopter(0, ship->x + 250, ship->y, 0.0, 0.0, nullptr, nullptr,
                                                             nullptr, nullptr, 0.0, 0.0, 0.0, 0.0, 0.0,
                                                             &helicopter));
        ASSERT_NE(helicopter, nullptr);
        helicopter->arrived = 1;
        // The barrier is one the map already placed, moved to the ship's left; the helicopter and
        // the snake are started here.
        barrier = world.airBarrierList.GetFirstLinkedObject();
        ASSERT_NE(barrier, nullptr) << "the second map places air barriers";
        // Without spin or drift the barrier keeps the placement given next.
        barrier->record.spinFlag = barrier->record.driftFlag = 0;
        barrier->SetPlacement(ship->x - 250, ship->y, 0.0);
        ASSERT_TRUE(world.snakeBossList.StartSnakeBoss(0, ship->x, ship->y + 250, kPi / 2, &snake));
        ASSERT_NE(snake, nullptr);
        ASSERT_GT(snake->hitPoints, 0.0f);
        // Everything stays where it is put.
        SetEnemyFamiliesFrozen(world, 1);
    }
    void TearDown() override
    {
        // The freeze is set on the shared world, so it is lifted before the base fixture tears
        // down.
        SetEnemyFamiliesFrozen(world, 0);
        GoodyWorld::TearDown();
    }

    // Steps while `running` holds, counting the steps in which each target lost hit points.
    template <typename Running>
    void StepCounting(Running running, int* helicopterHits, int* barrierHits, int* snakeHits,
                      bool* helicopterPushed)
    {
        // The condition is tested before each step, so the step in which the power ends still
        // counts. Nothing else ends the loop.
        while (running())
        {
            // Hit points are compared across a whole step: two losses within one step count as one
            // hit.
            const double h = helicopter->hitPoints, b = barrier->hitPoints;
            const float s = snake->hitPoints;
            // Cleared before each step, so a 1 afterwards comes from that step and not from an
            // earlier push.
            helicopter->pushActive = 0;
            UpdateGameObjects(world);
            *helicopterHits += helicopter->hitPoints < h ? 1 : 0;
            *barrierHits += barrier->hitPoints < b ? 1 : 0;
            *snakeHits += snake->hitPoints < s ? 1 : 0;
            *helicopterPushed = *helicopterPushed || helicopter->pushActive == 1;
        }
    }

    EnemyHelicopter* helicopter = nullptr;
    AirBarrier* barrier = nullptr;
    SnakeBoss* snake = nullptr;
};

// The radius of 600 takes in the targets 250 units away. Exactly one hit each shows that a target
// is not struck again in later steps while the bomb is active.
TEST_F(MegaBombAndBallWorld, TheBombsRingStrikesAHelicopterAnAirBarrierAndTheSerpentOnce)
{
    uint32_t index = 0;
    GoodyPropertiesResource& goody = NewGoody(&index);
    goody.megaBombFlag = 1;
    goody.megaBombTime = 2.0f;
    goody.megaBombRadius = 600.0f;
    goody.megaBombDamage = 1.0f;
    ApplyGoody(world, index);
    // Were the bomb not active here, the loop would take no step and every count would stay 0.
    ASSERT_EQ(world.specials.goodyMegaBombActive, 1);
    int helicopterHits = 0, barrierHits = 0, snakeHits = 0;
    bool pushed = false;
    StepCounting([] { return world.specials.goodyMegaBombActive == 1; }, &helicopterHits, &barrierHits, &snakeHits, &pushed);
    EXPECT_EQ(helicopterHits, 1);
    EXPECT_EQ(barrierHits, 1) << "struck by its anchor";
    EXPECT_EQ(snakeHits, 1) << "struck at its head";
    EXPECT_TRUE(pushed) << "the helicopter is flung away like an aircraft";
}

TEST_F(MegaBombAndBallWorld, TheBallsBeamsStrikeAHelicopterAnAirBarrierAndTheSerpent)
{
    uint32_t index = 0;
    GoodyPropertiesResource& goody = NewGoody(&index);
    goody.megaBallFlag = 1;
    goody.megaBallTime = 3.0f;
    goody.megaBallRadius = 300.0f;
    goody.megaBallDamage = 1.0f;
    ApplyGoody(world, index);
    ASSERT_EQ(world.specials.goodyMegaBallActive, 1);
    int helicopterHits = 0, barrierHits = 0, snakeHits = 0;
    // Set when an active beam on the snake bosses holds the address of this snake's head
    // coordinate; an equal value elsewhere would not do.
    bool pushed = false, followedTheHead = false;
    StepCounting(
        [&] {
            for (uint32_t b = 0; b < kMegaBallBeams; ++b)
                followedTheHead = followedTheHead || (world.megaBall.goodyMegaBallBeamActive[b] == 1 &&
                                                      BeamTargetKind(world, b) == "snake bosses" &&
                                                      world.megaBall.goodyMegaBallTargetX[b] == &snake->body.headCentreX);
            return world.specials.goodyMegaBallActive == 1;
        },
        &helicopterHits, &barrierHits, &snakeHits, &pushed);
    // At least one, not exactly one: a beam may take hit points in several steps.
    EXPECT_GE(helicopterHits, 1);
    EXPECT_GE(barrierHits, 1);
    EXPECT_GE(snakeHits, 1);
    EXPECT_TRUE(pushed);
    EXPECT_TRUE(followedTheHead) << "a beam on the serpent follows its head";
}

} // namespace
