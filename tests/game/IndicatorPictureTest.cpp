// The item indicator's arrows drawn by the game's draw pass in a real GL
// context over the demo's second level, saved in the build tree as
// "level2-indicator-arrows.png": with everything the level placed moved out
// of reach, an enemy aircraft beyond the right edge, a goody beyond the
// left, a time machine component above and a ground unit below each get an
// arrow of their category's colour on that edge, and the warp point one on
// the top left. None of the new arrows or labels reads as magenta to the
// keyboard pilot, who homes on the warp point's arrow by that colour alone.
// Then the aircraft's bomb sights, which show once a ground unit is within
// a screen ("level2-bomb-sights.png"), faint and dark while the bay reloads.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "../shell/ScreenReading.h"
#include "DemoWorld.h"
#include "DisplayControl.h"
#include "EnemyAircraftList.h"
#include "EnemyHelicopterList.h"
#include "GLBuffer.h"
#include "GLCanvas.h"
#include "GLTestContext.h"
#include "Game.h"
#include "GameControl.h"
#include "GameFramePicture.h"
#include "GameLoop.h"
#include "IndicatorReach.h"
#include "GoodyList.h"
#include "GroundUnitList.h"
#include "ItemIndicator.h"
#include "PlayerAircraftList.h"
#include "Radar.h"
#include "SavedGlobals.h"
#include "SharedWorld.h"
#include "Weapon.h"
#include "World.h"

namespace {

using game_frame::DrawFrame;
using game_frame::kHeight;
using game_frame::kWidth;
using game_frame::Mean;


// The second level built with a GL context, the aircraft flown for a moment,
// and every enemy aircraft, helicopter, ground unit and goody the level
// placed moved out of the indicator's reach.
class IndicatorPicture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!GLTestContext::Acquire(kWidth, kHeight))
            GTEST_SKIP() << "No OpenGL context: " << GLTestContext::FailureText();
        ASSERT_TRUE(demo_world::Load(true));
        demo_world::UseDisplaySize(kWidth, kHeight);
        saved.Save(glBuffer.initialized, displayControl.chosenGameWidth, displayControl.chosenGameHeight,
                   world.sources.controls);
        displayControl.chosenGameWidth = kWidth;
        displayControl.chosenGameHeight = kHeight;
        world.sources.controls = &game_frame::NoControls;
        world.start.worldStartClock = 1000.0;
        world.start.worldRandomSeed = 47;
        world.control.gameActive = 0;
        ASSERT_TRUE(BeginNewGame(world, 1));
        ASSERT_TRUE(InitializeGameMode(world));
        glBuffer.initialized = 1;
        loaded = true;
        ship = world.playerAircraftList.controlledAircraft;
        ASSERT_NE(ship, nullptr);
        ASSERT_EQ(world.effects.indicator->started, 1);
        // Flown for a moment near a ground unit the map places, inside the
        // map, so that the view centres on the aircraft.
        const GroundUnit* site = world.groundUnitList.GetFirstLinkedObject();
        ASSERT_NE(site, nullptr);
        const double atX = site->x - 220, atY = site->y - 300;
        for (int i = 0; i < 30; i++)
        {
            ship->x = atX;
            ship->y = atY;
            ship->heading = 0;
            ship->supplies.invincible = 1;
            UpdateGameObjects(world);
        }
        indicator_reach::MoveLevelTargetsAway(ship->x);
    }
    void TearDown() override
    {
        if (!loaded)
            return;
        world.effects.indicator->warpPointSet = 0;
        world.start.worldStartClock = -1.0;
        world.start.worldRandomSeed = -1;
        world.control.gameActive = 0;
        demo_world::Unload();
    }
    // One search of the indicator now, as the world step runs it.
    static void Search()
    {
        world.effects.indicator->lastUpdateTime = -1.0;
        world.effects.indicator->Update();
    }

    SavedGlobals saved;
    bool loaded = false;
    PlayerAircraft* ship = nullptr;
};

TEST_F(IndicatorPicture, OffScreenTargetsGetArrowsOfTheirColoursAndNoneReadsAsTheWarpArrow)
{
    world.enemyAircraftList.RaiseActiveLimit(world.enemyAircraftList.numberObjects + 1);
    EnemyAircraft* enemy = nullptr;
    GroundUnit* unit = nullptr;
    Goody* goody = nullptr;
    Goody* component = nullptr;
    ASSERT_TRUE(world.enemyAircraftList.StartEnemyAircraft(0, ship->x + 1.5 * kWidth, ship->y, 0, 0, nullptr, nullptr,
                                                     nullptr, nullptr, 0, 0, 0, 0, 0, true, &enemy));
    ASSERT_TRUE(world.goodies.StartGoody(0, ship->x - 1.5 * kWidth, ship->y, 32, false, &goody));
    ASSERT_TRUE(world.goodies.StartGoody(1, ship->x, ship->y + 1.5 * kHeight, 32, false, &component));
    ASSERT_TRUE(world.groundUnitList.StartGroundUnit(0, ship->x, ship->y - 1.5 * kHeight, 0, 0, 0, 0, &unit));
    ASSERT_NE(enemy, nullptr);
    ASSERT_NE(goody, nullptr);
    ASSERT_NE(component, nullptr);
    ASSERT_NE(unit, nullptr);
    component->properties.componentFlag = 1;
    world.effects.indicator->warpPointSet = 1;
    world.effects.indicator->warpPointX = ship->x - 2.0 * kWidth;
    world.effects.indicator->warpPointY = ship->y + 2.0 * kHeight;
    Search();

    const std::vector<uint8_t> with = DrawFrame();
    EXPECT_TRUE(GLCanvas::WritePNG("level2-indicator-arrows.png", with, kWidth, kHeight));
    world.effects.indicator->started = 0;
    const std::vector<uint8_t> without = DrawFrame();
    world.effects.indicator->started = 1;

    // Each arrow sits 32 pixels in from its edge and adds its colour there.
    struct Arrow
    {
        ItemIndicatorCategory category;
        int x, y;
    };
    const Arrow arrows[] = {
        {kIndicatorEnemy, kWidth - 32, kHeight / 2},
        {kIndicatorGoody, 32, kHeight / 2},
        {kIndicatorTimeMachineComponent, kWidth / 2, kHeight - 32},
        {kIndicatorGroundUnit, kWidth / 2, 32},
    };
    for (const Arrow& a : arrows)
    {
        const ItemIndicator::CategoryInfo& info = ItemIndicator::kCategories[a.category];
        SCOPED_TRACE(info.label);
        ASSERT_EQ(world.effects.indicator->records[a.category].shown, 1);
        // Goodies stand at single-precision points.
        EXPECT_NEAR(world.effects.indicator->records[a.category].arrowX, a.x, 1e-3);
        EXPECT_NEAR(world.effects.indicator->records[a.category].arrowY, a.y, 1e-3);
        // The arrow's middle takes its category's colour over the ground: the
        // channel the colour holds most well above the one it holds least,
        // and every channel in the colour's order.
        double shown[3], changed = 0;
        for (int c = 0; c < 3; c++)
        {
            shown[c] = Mean(with, a.x, a.y, 3, c);
            changed += std::fabs(shown[c] - Mean(without, a.x, a.y, 3, c));
        }
        EXPECT_GT(changed, 60.0);
        const double colour[3] = {info.red, info.green, info.blue};
        int most = 0, least = 0;
        for (int c = 1; c < 3; c++)
        {
            most = colour[c] > colour[most] ? c : most;
            least = colour[c] < colour[least] ? c : least;
        }
        EXPECT_GT(shown[most] - shown[least], 40.0);
        for (int i = 0; i < 3; i++)
            for (int j = 0; j < 3; j++)
            {
                if (colour[i] >= colour[j] + 0.2)
                {
                    EXPECT_GT(shown[i], shown[j]) << "channels " << i << " and " << j;
                }
            }
    }

    // The pixels the indicator turned into what the pilot reads as magenta
    // all lie at the warp point's arrow and label in the top left corner.
    // The radar, which the pilot does not read either, is left out: its
    // sweep moves between the two frames.
    int warpMagenta = 0, strayMagenta = 0;
    for (int y = 0; y < kHeight; y++)
        for (int x = 0; x < kWidth; x++)
        {
            if (x >= world.radar.left - 2 && x <= world.radar.right + 2 && y >= world.radar.bottom - 2 &&
                y <= world.radar.top + 2)
                continue;
            const uint8_t* p = GLCanvas::Pixel(with, x, y, kWidth);
            const uint8_t* q = GLCanvas::Pixel(without, x, y, kWidth);
            if (!screen_reading::Magenta(p[0], p[1], p[2]) || screen_reading::Magenta(q[0], q[1], q[2]))
                continue;
            if (x < 200 && y > kHeight - 100)
                warpMagenta++;
            else
                strayMagenta++;
        }
    EXPECT_GE(warpMagenta, 12) << "the pilot finds the warp point's arrow";
    EXPECT_EQ(strayMagenta, 0);
}

TEST_F(IndicatorPicture, TheBombSightsShowWhileAGroundUnitIsWithinAScreen)
{
    const Weapon& bombs = ship->weapons.tertiaryWeapon;
    ASSERT_GT(bombs.bombSights[0].reachForward, 0.0) << "the demo aircraft carries a bomb bay";
    GroundUnit* unit = nullptr;
    ASSERT_TRUE(world.groundUnitList.StartGroundUnit(0, ship->x + 2.0 * kWidth, ship->y, 0, 0, 0, 0, &unit));
    Search();
    ASSERT_EQ(ship->look.bombSightsShown, 0u) << "no ground target within a screen";
    const std::vector<uint8_t> without = DrawFrame();
    unit->x = ship->x + 0.8 * kWidth;
    Search();
    ASSERT_EQ(ship->look.bombSightsShown, 1u);
    const std::vector<uint8_t> with = DrawFrame();
    EXPECT_TRUE(GLCanvas::WritePNG("level2-bomb-sights.png", with, kWidth, kHeight));

    // Where the bay's bombs would land: ahead along the heading, on the ground under the flight path.
    const Weapon::BombSight& sight = bombs.bombSights[0];
    const double across = sight.mountX + sight.reachSide, along = sight.mountY + sight.reachForward;
    const double sx = world.viewTransform.ScreenX(ship->x);
    const double sy = world.viewTransform.ScreenY(ship->y);
    const int x = static_cast<int>(std::lround(sx + across * ship->headingCos + along * ship->headingSin));
    const int y = static_cast<int>(std::lround(sy - across * ship->headingSin + along * ship->headingCos));
    ASSERT_GT(x, 40);
    ASSERT_LT(x, kWidth - 40);
    ASSERT_GT(y, 40);
    ASSERT_LT(y, kHeight - 40);
    // The sight is a green ring: green brightens over its square, far more than red.
    const double greenAdded = Mean(with, x, y, 24, 1) - Mean(without, x, y, 24, 1);
    const double redAdded = Mean(with, x, y, 24, 0) - Mean(without, x, y, 24, 0);
    EXPECT_GT(greenAdded, 6.0);
    EXPECT_GT(greenAdded, 2.0 * redAdded);
    // In the bay's refire delay its sight is a faint dark silhouette: no green, a little darker.
    ship->weapons.tertiaryWeapon.lastFireTime = 1.0e12;
    ASSERT_FALSE(ship->weapons.tertiaryWeapon.IsWeaponReadyToFire());
    const std::vector<uint8_t> waiting = DrawFrame();
    double darkened = 0;
    for (int c = 0; c < 3; c++)
        darkened += Mean(without, x, y, 24, c) - Mean(waiting, x, y, 24, c);
    EXPECT_LT(Mean(waiting, x, y, 24, 1) - Mean(without, x, y, 24, 1), 0.5);
    EXPECT_GT(darkened, 5.0);
    // Behind the aircraft, as far from it as the sight is ahead, the two frames agree.
    const int bx = static_cast<int>(std::lround(2 * sx - x)), by = static_cast<int>(std::lround(2 * sy - y));
    EXPECT_NEAR(Mean(with, bx, by, 8, 1), Mean(without, bx, by, 8, 1), 3.0);
}

} // namespace

