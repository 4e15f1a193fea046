// The view's edge curves: where the ship is shown near the map edges, its
// clamp limits and the limits past which it is turned back, for a large map
// and for maps too small for a full screen.
#include <gtest/gtest.h>

#include <memory>

#include "Collisions.h"
#include "Game.h"
#include "GameGlobals.h"
#include "GameLoop.h"
#include "MessageList.h"
#include "PlayerAircraftList.h"
#include "SavedGlobals.h"
#include "SharedWorld.h"
#include "VideoTimer.h"
#include "World.h"
#include "WiredWorld.h"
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
    world.field.SetCollisionField(0, c.mapWidth, 0, 4000);
    ComputeEdgeCurves(world, 32, 32, c.scale);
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
    const int32_t saved = world.step.gameLevelMode;
    struct Case
    {
        int32_t mode;
        double target;
    };
    for (const Case c : {Case{0, 0.8}, Case{6, 0.667}, Case{29, 0.667}, Case{30, 0.8}, Case{40, 0.5}})
    {
        world.step.gameLevelMode = c.mode;
        EXPECT_DOUBLE_EQ(ZoomTarget(world), c.target) << c.mode;
    }
    world.view.key7Down = 1;
    world.step.gameLevelMode = 40;
    EXPECT_DOUBLE_EQ(ZoomTarget(world), 2.0) << "the close view wins over the warp";
    world.view.key7Down = 0;
    world.step.gameLevelMode = saved;
}

// The view over a map for an aircraft flying from one clamp limit to the
// other at each game width the options offer.
class WorldViewOnScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        saved.Set(world.playerAircraftList.controlledAircraft, &ship);
        saved.Set(world.step.gameLevelMode, 0);
        saved.Set(world.view.key7Down, 0);
        fieldBefore[0] = world.field.mapMinX;
        fieldBefore[1] = world.field.mapMaxX;
        fieldBefore[2] = world.field.mapMinY;
        fieldBefore[3] = world.field.mapMaxY;
        ship.imageHalfWidth = 32.0f;
        ship.imageHalfHeight = 24.0f;
    }
    void TearDown() override
    {
        world.field.SetCollisionField(fieldBefore[0], fieldBefore[1], fieldBefore[2], fieldBefore[3]);
    }

    void GameArea(uint32_t width, uint32_t height)
    {
        gameAreaWidth = displayAreaWidth = width;
        gameAreaHeight = displayAreaHeight = height;
        shipX = width * 0.5;
        shipY = height * 0.5;
    }

    // Where the map's edges are shown (display units) for the current view,
    // the zoom centred on the ship's display point.
    struct Edges
    {
        double left, right, bottom, top;
    };
    Edges ShownEdges() const
    {
        const double s = world.view.screenScale;
        return {world.viewTransform.shipTargetDisplayX - s * (world.viewTransform.shipTargetX - world.field.mapMinX),
                world.viewTransform.shipTargetDisplayX + s * (world.field.mapMaxX - world.viewTransform.shipTargetX),
                world.viewTransform.shipTargetDisplayY - s * (world.viewTransform.shipTargetY - world.field.mapMinY),
                world.viewTransform.shipTargetDisplayY + s * (world.field.mapMaxY - world.viewTransform.shipTargetY)};
    }

    SavedGlobals saved{gameAreaWidth,
                       gameAreaHeight,
                       displayAreaWidth,
                       displayAreaHeight,
                       shipX,
                       shipY,
                       world.view,
                       world.viewTransform.shipTargetX,
                       world.viewTransform.shipTargetY,
                       world.viewTransform.shipTargetDisplayX,
                       world.viewTransform.shipTargetDisplayY,
                       world.viewTransform.visibleAreaLeft,
                       world.viewTransform.visibleAreaRight,
                       world.viewTransform.visibleAreaBottom,
                       world.viewTransform.visibleAreaTop,
                       world.viewTransform.visibleAreaHalfWidth,
                       world.viewTransform.visibleAreaHalfHeight};
    double fieldBefore[4] = {};
    PlayerAircraft ship;
    // The zoom moves by the world's clock, in fixed steps of 0.01 s.
    HeldWorldClock clock;
};

struct GameSize
{
    uint32_t width, height;
};
constexpr GameSize kGameSizes[] = {{800, 600},   {1024, 768},  {1152, 864},
                                   {1280, 1024}, {1600, 1200}, {1920, 1080}};

// Wherever the aircraft flies, shaken by a hit or not, the screen shows no
// ground past the map's edges: on a map of two screens or more the edge
// curves see to it, on the demo's narrower map (8.5 by 15 triangles of 256)
// the display point is held where an edge meets the screen's edge, and a map
// narrower than the view is centred on the screen.
TEST_F(WorldViewOnScreen, TheMapsEdgesStayOffTheScreenWhereverTheAircraftFlies)
{
    struct Map
    {
        const char* name;
        double width, height;
    };
    const Map maps[] = {{"two screens or more", 8000, 8000}, {"the demo's", 2176, 3840}};
    for (const GameSize size : kGameSizes)
        for (const Map& map : maps)
            for (const double scale : {0.8, 0.667})
                for (const float shake : {0.0f, 6.0f, -6.0f})
                {
                    SCOPED_TRACE(::testing::Message() << size.width << " x " << size.height << ", " << map.name
                                                      << " map, zoom " << scale << ", shake " << shake);
                    GameArea(size.width, size.height);
                    world.field.SetCollisionField(0, map.width, 0, map.height);
                    world.view.screenScale = scale;
                    ship.damage.hitShakeX = ship.damage.hitShakeY = shake;
                    const bool fillsX = map.width * scale >= size.width;
                    const bool fillsY = map.height * scale >= size.height;
                    for (int k = 0; k <= 64; ++k)
                    {
                        ship.x = 32.0 + (map.width - 64.0) * k / 64.0;
                        ship.y = 24.0 + (map.height - 48.0) * (64 - k) / 64.0;
                        UpdateWorldView(world);
                        const Edges edges = ShownEdges();
                        if (fillsX)
                        {
                            ASSERT_LE(edges.left, 1e-6) << "x " << ship.x;
                            ASSERT_GE(edges.right, size.width - 1e-6) << "x " << ship.x;
                        }
                        else
                        {
                            ASSERT_NEAR(edges.left, size.width - edges.right, 1e-6) << "x " << ship.x;
                        }
                        if (fillsY)
                        {
                            ASSERT_LE(edges.bottom, 1e-6) << "y " << ship.y;
                            ASSERT_GE(edges.top, size.height - 1e-6) << "y " << ship.y;
                        }
                        else
                        {
                            ASSERT_NEAR(edges.bottom, size.height - edges.top, 1e-6) << "y " << ship.y;
                        }
                        // The aircraft itself stays on the screen.
                        ASSERT_GE(world.viewTransform.shipTargetDisplayX, 0.0);
                        ASSERT_LE(world.viewTransform.shipTargetDisplayX, size.width);
                    }
                }
}

// Away from the edges of a large map the aircraft keeps the display point the
// curves give: the centre.
TEST_F(WorldViewOnScreen, InTheMiddleOfALargeMapTheAircraftStaysAtTheCentre)
{
    GameArea(1280, 1024);
    world.field.SetCollisionField(0, 8000, 0, 8000);
    world.view.screenScale = 0.8;
    ship.x = ship.y = 4000.0;
    ship.damage.hitShakeX = ship.damage.hitShakeY = 6.0f;
    UpdateWorldView(world);
    EXPECT_DOUBLE_EQ(world.viewTransform.shipTargetDisplayX, 640.0);
    EXPECT_DOUBLE_EQ(world.viewTransform.shipTargetDisplayY, 512.0);
    EXPECT_DOUBLE_EQ(world.view.backgroundXOffset, 4006.0 - 640.0);
}

// The zoom goes out no further than the map fills the game area: on the
// demo's map a 1920 wide game stays at 1920 / 2176 instead of 0.8, and the
// warp's 0.5 becomes 1280 / 2176 on a 1280 wide one; a map large enough
// keeps the level state's targets.
TEST_F(WorldViewOnScreen, TheZoomStopsWhereTheMapStillFillsTheGameArea)
{
    struct Case
    {
        GameSize size;
        double mapWidth;
        int32_t levelMode;
        double zoom;
    };
    const Case cases[] = {
        {{1920, 1080}, 2176, 0, 1920.0 / 2176.0},
        {{1280, 1024}, 2176, 40, 1280.0 / 2176.0},
        {{1280, 1024}, 2176, 6, 0.667},
        {{1920, 1080}, 8000, 0, 0.8},
        {{800, 600}, 2176, 40, 0.5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.size.width << " wide, map " << c.mapWidth << ", level mode "
                                          << c.levelMode);
        GameArea(c.size.width, c.size.height);
        world.field.SetCollisionField(0, c.mapWidth, 0, 3840);
        world.step.gameLevelMode = c.levelMode;
        world.view.screenScale = 0.8;
        for (int frame = 0; frame < 3000; ++frame)
            MoveZoom(world);
        EXPECT_NEAR(world.view.screenScale, c.zoom, 1e-9);
    }
}

// A frame whose zoom moves out is drawn with the view worked out at that
// zoom: the map's edge does not slide onto the screen while the zoom moves.
TEST_F(WorldViewOnScreen, AFrameWhoseZoomMovesOutShowsNothingPastTheMap)
{
    GameArea(1024, 768);
    world.field.SetCollisionField(0, 8000, 0, 8000);
    ship.x = 8000.0 - 32.0;
    ship.y = 4000.0;
    world.view.screenScale = 0.8;
    world.step.gameLevelMode = 6; // a boss fight: the zoom goes out to 0.667
    for (int frame = 0; frame < 20; ++frame)
    {
        AdvanceWorldFrame(world);
        DrawWorld(world);
        ASSERT_LT(world.view.screenScale, 0.8);
        ASSERT_GE(ShownEdges().right, 1024.0 - 1e-6) << "frame " << frame;
    }
}

// What decides in a step by what is on the screen, and where a message at a
// world point starts, follow the view of the world they belong to, not the
// program's.
TEST(WorldViewLent, AWorldLendsItsOwnViewToItsEffectsTableAndItsMessages)
{
    const WiredWorld wired;
    World* const other = wired.w.get();
    EXPECT_EQ(other->effects.view, &other->viewTransform);
    ASSERT_NE(other->effects.messages, nullptr);
    EXPECT_EQ(other->effects.messages->view, &other->viewTransform);
    EXPECT_EQ(world.effects.view, &world.viewTransform);
    EXPECT_EQ(world.effects.messages->view, &world.viewTransform);
}

} // namespace
