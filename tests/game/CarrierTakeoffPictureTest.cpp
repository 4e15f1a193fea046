// The demo's third level as it begins, drawn in a real GL context: the
// player's aircraft stands on the escort carrier's deck for its takeoff run,
// and a moment later has rolled up the runway; the frames are saved in the
// build tree as "level3-carrier-start.png" and "level3-carrier-takeoff.png".
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "Carrier.h"
#include "DemoWorld.h"
#include "GLBuffer.h"
#include "GLCanvas.h"
#include "GLTestContext.h"
#include "Game.h"
#include "GameControl.h"
#include "GameLoop.h"
#include "LevelScript.h"
#include "PlayerAircraftList.h"
#include "SavedGlobals.h"
#include "Transformation.h"
#include "WorldFrame.h"

namespace {

constexpr int kWidth = 1024, kHeight = 768;

void NoControls(WorldControls*, WorldControls*) {}

// How many pixels of a square around (cx, cy) differ between two frames.
int Changed(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int cx, int cy, int half)
{
    return world_frame::Changed(a, b, kWidth, kHeight, cx, cy, half);
}

// Where a world point shows on the screen.
void OnScreen(double x, double y, int* sx, int* sy)
{
    *sx = static_cast<int>(std::lround(x + Transformation::shipTargetDisplayX - Transformation::shipTargetX));
    *sy = static_cast<int>(std::lround(y + Transformation::shipTargetDisplayY - Transformation::shipTargetY));
}

TEST(CarrierTakeoffPicture, TheThirdLevelBeginsOnTheCarriersDeck)
{
    if (!GLTestContext::Acquire(kWidth, kHeight))
        GTEST_SKIP() << "No OpenGL context: " << GLTestContext::FailureText();
    ASSERT_TRUE(demo_world::Load(true));
    demo_world::UseDisplaySize(kWidth, kHeight);
    SavedGlobals saved;
    saved.Save(levelScriptWorld);
    saved.Set(worldControlsSource, &NoControls);
    InstallLevelScriptWorld();
    worldStartClock = 1000.0;
    worldRandomSeed = 17;
    gameControl.gameActive = 0;
    ASSERT_TRUE(BeginNewGame(2) && InitializeGameMode());
    glBuffer.initialized = 1;
    PlayerAircraft* ship = playerAircraftList.controlledAircraft;
    ASSERT_NE(ship, nullptr);
    ASSERT_EQ(carrier.active, 1);
    ASSERT_EQ(ship->carrierControlled, 1u) << "the level begins with a takeoff run";
    UpdateGameObjects();

    const double startX = ship->x, startY = ship->y;
    const std::vector<uint8_t> start = world_frame::Draw(kWidth, kHeight);
    EXPECT_TRUE(GLCanvas::WritePNG("level3-carrier-start.png", start, kWidth, kHeight));
    carrier.active = 0;
    const std::vector<uint8_t> noCarrier = world_frame::Draw(kWidth, kHeight);
    carrier.active = 1;
    int cx = 0, cy = 0;
    OnScreen(carrier.x, carrier.y, &cx, &cy);
    ASSERT_GT(cx, 60);
    ASSERT_LT(cx, kWidth - 60);
    ASSERT_GT(cy, 60);
    ASSERT_LT(cy, kHeight - 60);
    // The deck covers a good part of the square around the carrier's middle.
    EXPECT_GT(Changed(start, noCarrier, cx, cy, 20), 41 * 41 / 2);

    // The run carries the aircraft up the deck on the carrier's heading.
    for (int i = 0; i < 120 && ship->carrierControlled != 0; i++)
        UpdateGameObjects();
    const std::vector<uint8_t> rolled = world_frame::Draw(kWidth, kHeight);
    EXPECT_TRUE(GLCanvas::WritePNG("level3-carrier-takeoff.png", rolled, kWidth, kHeight));
    const double moved = std::hypot(ship->x - startX, ship->y - startY);
    EXPECT_GT(moved, 10.0);
    gameControl.gameActive = 0;
    worldStartClock = -1.0;
    worldRandomSeed = -1;
}

} // namespace
