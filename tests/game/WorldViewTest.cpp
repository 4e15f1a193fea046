// The view's edge curves: where the ship is shown near the map edges, its
// clamp limits and the limits past which it is turned back, for a large map
// and for maps too small for a full screen.
#include <gtest/gtest.h>

#include "Collisions.h"
#include "Game.h"
#include "GameGlobals.h"
#include "WorldView.h"

namespace {

struct CurveCase
{
    const char* name;
    double mapWidth;
    double scale;
    double minimumFree, maximumFree;
};

class WorldViewCurves : public ::testing::TestWithParam<CurveCase>
{
protected:
    void SetUp() override
    {
        savedWidth = gameAreaWidth;
        savedHeight = gameAreaHeight;
        savedShipX = shipX;
        savedShipY = shipY;
        gameAreaWidth = 800;
        gameAreaHeight = 600;
        shipX = 400;
        shipY = 300;
    }
    void TearDown() override
    {
        gameAreaWidth = savedWidth;
        gameAreaHeight = savedHeight;
        shipX = savedShipX;
        shipY = savedShipY;
    }
    uint32_t savedWidth = 0, savedHeight = 0;
    double savedShipX = 0, savedShipY = 0;
};

const CurveCase kCurveCases[] = {
    {"large map", 4000, 1.0, 800, 3200},
    {"large map zoomed out", 4000, 0.8, 1000, 3000},
    {"narrower than two screens: the free limits meet at their mean", 1000, 1.0, 500, 500},
    {"free limits on the clamp limits: no division by zero", 64, 1.0, 32, 32},
};

TEST_P(WorldViewCurves, FreeLimitsClampLimitsAndEdgeAvoidance)
{
    const CurveCase& c = GetParam();
    collisions.SetCollisionField(0, c.mapWidth, 0, 4000);
    ComputeEdgeCurves(world.view, 32, 32, c.scale);
    EXPECT_DOUBLE_EQ(world.view.minimumFreeShipX, c.minimumFree);
    EXPECT_DOUBLE_EQ(world.view.maximumFreeShipX, c.maximumFree);
    EXPECT_DOUBLE_EQ(world.view.minimumMapShipX, 32);
    EXPECT_DOUBLE_EQ(world.view.maximumMapShipX, c.mapWidth - 32);
    EXPECT_DOUBLE_EQ(world.view.edgeAvoidanceMinimumMapShipX, 256);
    EXPECT_DOUBLE_EQ(world.view.edgeAvoidanceMaximumMapShipX, c.mapWidth - 256);
    EXPECT_DOUBLE_EQ(world.view.minimumShipDisplayInsetX, 32 * c.scale);
    EXPECT_DOUBLE_EQ(world.view.maximumShipDisplayInsetX, 800 - 32 * c.scale);
    EXPECT_DOUBLE_EQ(world.view.shipDisplayInsetX, 32);
}

INSTANTIATE_TEST_SUITE_P(Maps, WorldViewCurves, ::testing::ValuesIn(kCurveCases),
                         [](const ::testing::TestParamInfo<CurveCase>& info) { return std::to_string(info.index); });

TEST(WorldViewZoom, TargetsFollowTheLevelState)
{
    const int32_t saved = gameLevelMode;
    struct Case
    {
        int32_t mode;
        double target;
    };
    for (const Case c : {Case{0, 0.8}, Case{6, 0.667}, Case{29, 0.667}, Case{30, 0.8}, Case{40, 0.5}})
    {
        gameLevelMode = c.mode;
        EXPECT_DOUBLE_EQ(ZoomTarget(world), c.target) << c.mode;
    }
    world.view.key7Down = 1;
    gameLevelMode = 40;
    EXPECT_DOUBLE_EQ(ZoomTarget(world), 2.0) << "the close view wins over the warp";
    world.view.key7Down = 0;
    gameLevelMode = saved;
}

} // namespace
