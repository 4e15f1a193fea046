// A rogue over the demo's third level, where the escort carrier sails: it
// flies carrier runs and drops its bombs over aim points inside the
// carrier's aim rectangle, which moves and turns with the world.carrier.
#include <gtest/gtest.h>

#include <cmath>

#include "Carrier.h"
#include "DamageRules.h"
#include "DemoLevelWorld.h"
#include "EnemyRogueList.h"
#include "SharedWorld.h"
#include "World.h"

namespace {

class RogueCarrierRunWorld : public DemoLevelWorld
{
protected:
    RogueCarrierRunWorld() : DemoLevelWorld(2, 1) {}
};

// The carrier-relative offset (ox, oy) in the carrier's frame, across and along.
void InCarrierFrame(double ox, double oy, double heading, double* across, double* along)
{
    *across = ox * std::cos(heading) - oy * std::sin(heading);
    *along = ox * std::sin(heading) + oy * std::cos(heading);
}

TEST_F(RogueCarrierRunWorld, ARogueBombsAimPointsInsideTheCarriersRectangle)
{
    ASSERT_EQ(world.carrier.active, 1);
    ASSERT_TRUE(world.carrier.present);
    ASSERT_NE(world.sources.levelScript.startRogue, nullptr);
    ASSERT_TRUE(world.sources.levelScript.startRogue(world, 0, world.carrier.x + 500, world.carrier.y - 300, 0.0, false, nullptr));
    EnemyRogue* rogue = nullptr;
    for (auto* r = world.enemyRogueList.firstObject; r != nullptr; r = r->nextInList)
        rogue = r;
    ASSERT_NE(rogue, nullptr);
    ASSERT_EQ(rogue->carrierRunsEnabled, 1u) << "the demo's rogue carries bombs";
    ASSERT_GT(rogue->bombTolerance, 0.0);
    EXPECT_EQ(rogue->carrierAimXMin, world.carrier.boxLeft);
    EXPECT_EQ(rogue->carrierAimYMax, world.carrier.boxTop);

    int drops = 0, runSteps = 0;
    double pickHeading = world.carrier.heading;
    double lastOffsetX = rogue->carrierAimOffsetX, lastOffsetY = rogue->carrierAimOffsetY;
    for (int step = 0; step < 6000 && drops < 4 && rogue->mode == EnemyRogue::kRogueFlying; step++)
    {
        const double fired = rogue->bombWeapon.lastFireTime;
        const double offsetX = rogue->carrierAimOffsetX, offsetY = rogue->carrierAimOffsetY;
        const double headingAtPick = pickHeading;
        Steps(1);
        if (rogue->maneuver == EnemyRogue::kManeuverCarrierRun)
            runSteps++;
        if (rogue->bombWeapon.lastFireTime != fired)
        {
            drops++;
            SCOPED_TRACE(drops);
            // Over the aim point it steered for when it dropped...
            EXPECT_LE(std::fabs(rogue->x - (world.carrier.x + offsetX)), rogue->bombTolerance + 3.0);
            EXPECT_LE(std::fabs(rogue->y - (world.carrier.y + offsetY)), rogue->bombTolerance + 3.0);
            // ...and that point lies in the carrier's aim rectangle.
            double across = 0, along = 0;
            InCarrierFrame(offsetX, offsetY, headingAtPick, &across, &along);
            EXPECT_GE(across, world.carrier.boxLeft - 1.0);
            EXPECT_LE(across, world.carrier.boxRight + 1.0);
            EXPECT_GE(along, world.carrier.boxBottom - 1.0);
            EXPECT_LE(along, world.carrier.boxTop + 1.0);
        }
        if (rogue->carrierAimOffsetX != lastOffsetX || rogue->carrierAimOffsetY != lastOffsetY)
        {
            pickHeading = world.carrier.heading;
            lastOffsetX = rogue->carrierAimOffsetX;
            lastOffsetY = rogue->carrierAimOffsetY;
        }
    }
    EXPECT_GT(runSteps, 0) << "it flew a carrier run";
    EXPECT_GE(drops, 2) << "and bombed more than once";
}

} // namespace
