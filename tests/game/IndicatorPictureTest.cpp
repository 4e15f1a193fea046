// The item indicator's arrows drawn by the game's draw pass in a real GL
// context over the demo's second level, saved in the build tree as
// "level2-indicator-arrows.png": with everything the level placed moved out
// of reach, an enemy aircraft beyond the right edge, a goody beyond the
// left, a time machine component above and a ground unit below each get an
// arrow of their category's colour on that edge, and the warp point one on
// the top left. None of the new arrows or labels reads as magenta to the
// keyboard pilot, who homes on the warp point's arrow by that colour alone.
#include <gtest/gtest.h>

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
#include "GoodyList.h"
#include "GroundUnitList.h"
#include "ItemIndicator.h"
#include "PlayerAircraftList.h"
#include "SavedGlobals.h"

namespace {

using game_frame::DrawFrame;
using game_frame::kHeight;
using game_frame::kWidth;
using game_frame::Mean;

constexpr double kOutOfReach = 2.0e6;

TEST(IndicatorPicture, OffScreenTargetsGetArrowsOfTheirColoursAndNoneReadsAsTheWarpArrow)
{
    if (!GLTestContext::Acquire(kWidth, kHeight))
        GTEST_SKIP() << "No OpenGL context: " << GLTestContext::FailureText();
    ASSERT_TRUE(demo_world::Load(true));
    demo_world::UseDisplaySize(kWidth, kHeight);
    SavedGlobals saved(glBuffer.initialized, displayControl.chosenGameWidth, displayControl.chosenGameHeight,
                       worldControlsSource);
    displayControl.chosenGameWidth = kWidth;
    displayControl.chosenGameHeight = kHeight;
    worldControlsSource = &game_frame::NoControls;
    worldStartClock = 1000.0;
    worldRandomSeed = 47;
    startFromSavedGame = startFromCachedGame = 0;
    gameControl.gameActive = 0;
    ASSERT_TRUE(BeginNewGame(1));
    ASSERT_TRUE(InitializeGameMode());
    glBuffer.initialized = 1;
    PlayerAircraft* ship = playerAircraftList.controlledAircraft;
    ASSERT_NE(ship, nullptr);
    ASSERT_EQ(itemIndicator.started, 1);
    for (int i = 0; i < 30; i++)
    {
        ship->invincible = 1;
        UpdateGameObjects();
    }

    for (EnemyAircraft* a = enemyAircraftList.GetFirstLinkedObject(); a; a = enemyAircraftList.GetNextLinkedObject())
        a->x = ship->x + kOutOfReach;
    for (EnemyHelicopter* h = enemyHelicopterList.GetFirstLinkedObject(); h; h = enemyHelicopterList.GetNextLinkedObject())
        h->x = ship->x + kOutOfReach;
    for (GroundUnit* u = groundUnitList.GetFirstLinkedObject(); u; u = groundUnitList.GetNextLinkedObject())
        u->x = ship->x + kOutOfReach;
    for (Goody* g = goodyList.GetFirstLinkedObject(); g; g = goodyList.GetNextLinkedObject())
        g->x = static_cast<float>(ship->x + kOutOfReach);
    enemyAircraftList.RaiseActiveLimit(enemyAircraftList.numberObjects + 1);
    EnemyAircraft* enemy = nullptr;
    GroundUnit* unit = nullptr;
    Goody* goody = nullptr;
    Goody* component = nullptr;
    ASSERT_TRUE(enemyAircraftList.StartEnemyAircraft(0, ship->x + 1.5 * kWidth, ship->y, 0, 0, nullptr, nullptr,
                                                     nullptr, nullptr, 0, 0, 0, 0, 0, true, &enemy));
    ASSERT_TRUE(goodyList.StartGoody(0, ship->x - 1.5 * kWidth, ship->y, 32, false, &goody));
    ASSERT_TRUE(goodyList.StartGoody(1, ship->x, ship->y + 1.5 * kHeight, 32, false, &component));
    ASSERT_TRUE(groundUnitList.StartGroundUnit(0, ship->x, ship->y - 1.5 * kHeight, 0, 0, 0, 0, &unit));
    ASSERT_NE(enemy, nullptr);
    ASSERT_NE(goody, nullptr);
    ASSERT_NE(component, nullptr);
    ASSERT_NE(unit, nullptr);
    component->properties.componentFlag = 1;
    itemIndicator.warpPointSet = 1;
    itemIndicator.warpPointX = ship->x - 2.0 * kWidth;
    itemIndicator.warpPointY = ship->y + 2.0 * kHeight;
    itemIndicator.lastUpdateTime = -1.0;
    itemIndicator.Update();

    const std::vector<uint8_t> with = DrawFrame();
    EXPECT_TRUE(GLCanvas::WritePNG("level2-indicator-arrows.png", with, kWidth, kHeight));
    itemIndicator.started = 0;
    const std::vector<uint8_t> without = DrawFrame();
    itemIndicator.started = 1;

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
        ASSERT_EQ(itemIndicator.records[a.category].shown, 1);
        EXPECT_NEAR(itemIndicator.records[a.category].arrowX, a.x, 1e-6);
        EXPECT_NEAR(itemIndicator.records[a.category].arrowY, a.y, 1e-6);
        double added[3];
        for (int c = 0; c < 3; c++)
            added[c] = Mean(with, a.x, a.y, 6, c) - Mean(without, a.x, a.y, 6, c);
        const double colour[3] = {info.red, info.green, info.blue};
        // The channels the colour holds brighten; one it lacks stays as it was.
        for (int c = 0; c < 3; c++)
            if (colour[c] >= 0.5)
                EXPECT_GT(added[c], 25.0) << "channel " << c;
            else if (colour[c] == 0.0)
                EXPECT_LT(added[c], 8.0) << "channel " << c;
    }

    // The pixels the indicator changed that the pilot reads as magenta all
    // lie at the warp point's arrow and label in the top left corner.
    int warpMagenta = 0, strayMagenta = 0;
    for (int y = 0; y < kHeight; y++)
        for (int x = 0; x < kWidth; x++)
        {
            const uint8_t* p = GLCanvas::Pixel(with, x, y, kWidth);
            const uint8_t* q = GLCanvas::Pixel(without, x, y, kWidth);
            if (p[0] == q[0] && p[1] == q[1] && p[2] == q[2])
                continue;
            if (!screen_reading::Magenta(p[0], p[1], p[2]))
                continue;
            if (x < 200 && y > kHeight - 100)
                warpMagenta++;
            else
                strayMagenta++;
        }
    EXPECT_GE(warpMagenta, 12) << "the pilot finds the warp point's arrow";
    EXPECT_EQ(strayMagenta, 0);

    itemIndicator.warpPointSet = 0;
    glBuffer.initialized = 0;
    worldStartClock = -1.0;
    worldRandomSeed = -1;
    gameControl.gameActive = 0;
    demo_world::Unload();
}

} // namespace
