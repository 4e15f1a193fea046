// The ships the information panel shows on the demo's levels: the losses the
// game takes before it is over (the aircraft in hand and the reserve the plan
// hands out at a loss), one fewer after each loss, and the same after the
// game is saved between levels and loaded as when it is flown on.
#include "DemoLevelWorld.h"
#include "InformationPanel.h"
#include "SavedGameManager.h"
#include "SharedWorld.h"
#include "World.h"

namespace {

// The parameter: the level index a game begins at.
class ShipCountTest : public DemoLevelWorld, public ::testing::WithParamInterface<int32_t>
{
protected:
    ShipCountTest() : DemoLevelWorld(0) {}
    void SetUp() override
    {
        DemoLevelWorld::SetUp();
        saved.Save(savedGameManager.informationCached);
        saved.Save(savedGameManager.workingRecord);
    }

    static bool StepUntil(bool (*done)(), double seconds)
    {
        for (int n = static_cast<int>(seconds * 100.0); n > 0; --n)
        {
            Steps(1);
            if (done())
                return true;
        }
        return false;
    }
    static bool ReplacedOrOver()
    {
        const PlayerAircraft* flying = world.playerAircraftList.controlledAircraft;
        return world.control.gameOver != 0 || (flying != nullptr && flying->destroyed == 0);
    }
    // The controlled aircraft lost as its death sequence leaves it; the world
    // runs until another flies or the game is over. False when neither came.
    static bool LoseOne()
    {
        PlayerAircraft* lost = world.playerAircraftList.controlledAircraft;
        if (lost == nullptr)
            return false;
        lost->SetMode(PlayerAircraft::Lost);
        lost->destroyed = 1;
        return StepUntil(&ReplacedOrOver, 12.0);
    }
    // Loses aircraft until the game is over: each loss takes one ship off
    // the row, and the game ends with the loss of the last one shown.
    void LoseEveryShip()
    {
        uint32_t shown = PanelShipCount(world);
        for (int loss = 0; loss < 8 && world.control.gameOver == 0; ++loss)
        {
            SCOPED_TRACE(::testing::Message() << "loss " << loss + 1 << " with " << shown << " ships shown");
            ASSERT_TRUE(LoseOne());
            if (world.control.gameOver != 0)
            {
                EXPECT_EQ(shown, 1u) << "the game is over with ships still shown";
                return;
            }
            ASSERT_GT(shown, 1u) << "the game goes on with no ship shown";
            EXPECT_EQ(PanelShipCount(world), shown - 1);
            shown = PanelShipCount(world);
        }
        EXPECT_NE(world.control.gameOver, 0);
    }
};

// From the start of the first level (the first aircraft and the reserve) and
// of the second (the second aircraft given there as well).
TEST_P(ShipCountTest, EachLossTakesOneShipOffTheRowAndTheLastEndsTheGame)
{
    world.control.gameActive = 0;
    ASSERT_TRUE(BeginNewGame(world, GetParam()) && InitializeGameMode(world));
    EXPECT_EQ(PanelShipCount(world), GetParam() == 0 ? 2u : 3u);
    LoseEveryShip();
}

// The parameter: the losses on the first level before it is saved.
class SavedShipCountTest : public ShipCountTest
{
};

// The game saved between levels (after a loss or without one) loads with the
// ships the game flown on has at the next level, and plays by them.
TEST_P(SavedShipCountTest, ASavedGameLoadsWithTheShipsItWouldHaveFlownOnWith)
{
    for (int32_t loss = 0; loss < GetParam(); ++loss)
        ASSERT_TRUE(LoseOne());
    ASSERT_EQ(world.control.gameOver, 0);
    ASSERT_TRUE(savedGameManager.CacheGameInformation()); // the save between levels

    ASSERT_TRUE(BeginNextLevel(world) && InitializeGameMode(world));
    const uint32_t flownOn = PanelShipCount(world);
    EXPECT_EQ(flownOn, GetParam() == 0 ? 3u : 2u) << "the second aircraft comes with the second level";

    world.control.gameActive = 0;
    ASSERT_TRUE(BeginNewGame(world, NewGameRequest{0, true}) && InitializeGameMode(world));
    ASSERT_EQ(world.control.levelIndex, 1);
    EXPECT_EQ(PanelShipCount(world), flownOn);
    LoseEveryShip();
}

INSTANTIATE_TEST_SUITE_P(Levels, ShipCountTest, ::testing::Values(0, 1));
INSTANTIATE_TEST_SUITE_P(LossesBeforeTheSave, SavedShipCountTest, ::testing::Values(0, 1));

} // namespace
