// The red damage flash a hit on the controlled ship starts: none while the
// shield stays at 95 % or more, a fresh or strengthened one below, the
// hardest once the aircraft has gone, and the panel fades it over 2 s.
#include <gtest/gtest.h>

#include "Billboard.h"
#include "HitFeedback.h"
#include "InformationPanel.h"
#include "PlayerAircraftList.h"
#include "SavedGlobals.h"
#include "SharedWorld.h"
#include "VideoTimer.h"
#include "World.h"

namespace {

class HitFeedbackTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ship.mode = PlayerAircraft::Flying;
        ship.supplies.maxShield = 100.0f;
        ship.supplies.inverseMaxShield = 0.01f;
        ship.supplies.shield = 100.0f;
        // A billboard without the level's tables: nothing shows the aircraft's loss.
        world.effects.billboard->currentTables = nullptr;
    }

    SavedGlobals saved{world.playerAircraftList.controlledAircraft,
                       world.effects.billboard->currentTables, world.hitReport};
    // The panel the flash is raised on.
    World::Panel panel;
    // The hits come on the world's clock.
    HeldWorldClock held{50.0};
    VideoTimer& timer = held.timer;
    PlayerAircraft ship;
    void Control() { world.playerAircraftList.controlledAircraft = &ship; }
};

TEST_F(HitFeedbackTest, TheFlashFollowsTheShieldLeftAndWhatIsLeftOfTheLastFlash)
{
    Control();
    const struct
    {
        const char* what;
        float shieldAfter;
        double damage;
        int32_t runningActive;
        double runningSeverity, runningAge;
        int32_t active;
        double severity;
    } cases[] = {
        {"a hit that leaves 96 % shows nothing", 96.0f, 5.0, 0, 0.0, 0.0, 0, 0.0},
        {"the first hit below starts from 0.5", 93.0f, 2.0, 0, 0.0, 0.0, 1, 0.5 + 2.0 * (0.1 + 1.5 / 95.0)},
        {"one second into a flash of 1.0 it builds on 0.25", 90.0f, 2.0, 1, 1.0, 1.0, 1,
         0.25 + 2.0 * (0.1 + 1.5 / 92.0)},
        {"never above 1.5", 10.0f, 40.0, 1, 1.5, 0.0, 1, 1.5},
        {"a ship without a maximum shows the hardest", 0.0f, 5.0, 0, 0.0, 0.0, 1, 1.5},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ship.supplies.shield = c.shieldAfter;
        if (c.shieldAfter == 0.0f)
            ship.supplies.maxShield = ship.supplies.inverseMaxShield = 0.0f;
        panel.damageDisplayActive = c.runningActive;
        panel.damageDisplaySeverity = c.runningSeverity;
        panel.damageDisplayStartTime = timer.clock - c.runningAge;
        PlayerShipDamaged(world, panel, c.damage);
        EXPECT_EQ(panel.damageDisplayActive, c.active);
        EXPECT_NEAR(panel.damageDisplaySeverity, c.severity, 1e-6);
        if (c.active == 1)
        {
            EXPECT_EQ(panel.damageDisplayStartTime, timer.clock);
            EXPECT_NEAR(UpdateDamageFlash(panel, timer.clock + 1.0), c.severity / 4.0, 1e-6)
                << "halfway through the fade";
        }
    }
}

// A hard hit at the end of one game leaves no flash for the next: the panel
// a new game sets up starts without it, though the game clock has not moved.
TEST_F(HitFeedbackTest, ANewGamesPanelStartsWithoutTheLastGamesFlash)
{
    Control();
    ship.supplies.shield = 10.0f;
    PlayerShipDamaged(world, panel, 90.0);
    ASSERT_EQ(panel.damageDisplayActive, 1);
    ASSERT_GT(UpdateDamageFlash(panel, timer.clock), 0.0);
    SetUpInformationPanel(panel, "");
    EXPECT_EQ(panel.damageDisplayActive, 0);
    EXPECT_EQ(UpdateDamageFlash(panel, timer.clock), 0.0);
}

TEST_F(HitFeedbackTest, AGoneAircraftShowsTheHardestFlashAndNoShipNone)
{
    PlayerShipDamaged(world, panel, 10.0);
    EXPECT_EQ(panel.damageDisplayActive, 0) << "no controlled aircraft";
    Control();
    ship.mode = PlayerAircraft::Destroyed;
    PlayerShipDamaged(world, panel, 0.5);
    EXPECT_EQ(panel.damageDisplayActive, 1);
    EXPECT_EQ(panel.damageDisplaySeverity, 1.5);
    EXPECT_EQ(world.hitReport.lastDamage, 0.5);
}

} // namespace
