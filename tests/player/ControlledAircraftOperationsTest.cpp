// The controlled aircraft as the overlay effects reach it: its position,
// the invincibility the tutorial gives it and the ground-target flag that
// shows its bomb sights.
#include "OverlayServices.h"
#include "PlayerAircraftFixture.h"

namespace {

using namespace player_test;

TEST_F(PlayerAircraftFixture, TheOverlaysReachTheControlledAircraft)
{
    ASSERT_TRUE(Load({RecordBytes(AgileRecord(), ResourceLayout::kBigEndian)}, ResourceLayout::kBigEndian));
    ASSERT_TRUE(MakePool());
    const ControlledAircraftOperations& ops = controlledAircraftOperations;
    double x = -1, y = -1;
    EXPECT_FALSE(ops.getPosition(&x, &y)) << "no aircraft yet";
    ops.startInvincibility(2.0, true);
    ops.setGroundTargetFlag(1);
    PlayerAircraft* aircraft = nullptr;
    ASSERT_TRUE(pool->StartPlayerAircraft(0, 0, 30, 40, 0, 32, &aircraft));
    ASSERT_TRUE(pool->SetControlledAircraft(0));
    aircraft->x = 30, aircraft->y = 40;
    EXPECT_TRUE(ops.getPosition(&x, &y));
    EXPECT_EQ(x, 30.0);
    EXPECT_EQ(y, 40.0);
    EXPECT_EQ(aircraft->invincible, 0u);
    ops.startInvincibility(2.0, true);
    EXPECT_EQ(aircraft->invincible, 1u);
    ops.setGroundTargetFlag(1);
    EXPECT_EQ(aircraft->bombSightsShown, 1u);
    ops.setGroundTargetFlag(0);
    EXPECT_EQ(aircraft->bombSightsShown, 0u);
}

} // namespace
