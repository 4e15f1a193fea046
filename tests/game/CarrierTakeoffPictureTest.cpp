// The demo's third level as it begins, drawn in a real GL context: the
// player's aircraft stands on the escort carrier's deck for its takeoff run,
// and a moment later has rolled up the runway; the frames are saved in the
// build tree as "level3-carrier-start.png" and "level3-carrier-takeoff.png".
// Then the carrier with both landing approaches lit: two rows of pulsing
// guide lights ahead of the bow and two behind the stern, and between each
// pair two cyan chevrons that slide toward the deck, saved as
// "carrier-guide-lights.png".
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "Carrier.h"
#include "DemoWorld.h"
#include "GLBuffer.h"
#include "GLCanvas.h"
#include "GLTestContext.h"
#include "GameFramePicture.h"
#include "Game.h"
#include "GameControl.h"
#include "GameLoop.h"
#include "LevelScript.h"
#include "PlayerAircraftList.h"
#include "SavedGlobals.h"
#include "SharedWorld.h"
#include "WorldFrame.h"
#include "WorldView.h"
#include "World.h"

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
    *sx = static_cast<int>(std::lround(world.viewTransform.ScreenX(x)));
    *sy = static_cast<int>(std::lround(world.viewTransform.ScreenY(y)));
}

// The third level begun as the game begins it, its world built from `seed`:
// the carrier sails with it.
void BeginThirdLevel(SavedGlobals& saved, int64_t seed)
{
    ASSERT_TRUE(demo_world::Load(true));
    demo_world::UseDisplaySize(kWidth, kHeight);
    saved.Save(world.sources.levelScript);
    saved.Set(world.sources.controls, &NoControls);
    InstallLevelScriptWorld(world);
    world.start.worldStartClock = 1000.0;
    world.start.worldRandomSeed = seed;
    world.control.gameActive = 0;
    ASSERT_TRUE(BeginNewGame(world, 2) && InitializeGameMode(world));
    glBuffer.initialized = 1;
}

TEST(CarrierTakeoffPicture, TheThirdLevelBeginsOnTheCarriersDeck)
{
    if (!GLTestContext::Acquire(kWidth, kHeight))
        GTEST_SKIP() << "No OpenGL context: " << GLTestContext::FailureText();
    SavedGlobals saved;
    BeginThirdLevel(saved, 17);
    if (HasFatalFailure())
        return;
    PlayerAircraft* ship = world.playerAircraftList.controlledAircraft;
    ASSERT_NE(ship, nullptr);
    ASSERT_EQ(world.carrier.active, 1);
    ASSERT_EQ(ship->carrierControlled, 1u) << "the level begins with a takeoff run";
    UpdateGameObjects(world);

    const double startX = ship->x, startY = ship->y;
    const std::vector<uint8_t> start = world_frame::Draw(kWidth, kHeight);
    EXPECT_TRUE(GLCanvas::WritePNG("level3-carrier-start.png", start, kWidth, kHeight));
    world.carrier.active = 0;
    const std::vector<uint8_t> noCarrier = world_frame::Draw(kWidth, kHeight);
    world.carrier.active = 1;
    int cx = 0, cy = 0;
    OnScreen(world.carrier.x, world.carrier.y, &cx, &cy);
    ASSERT_GT(cx, 60);
    ASSERT_LT(cx, kWidth - 60);
    ASSERT_GT(cy, 60);
    ASSERT_LT(cy, kHeight - 60);
    // The deck covers a good part of the square around the carrier's middle.
    EXPECT_GT(Changed(start, noCarrier, cx, cy, 20), 41 * 41 / 2);

    // The run carries the aircraft up the deck on the carrier's heading.
    for (int i = 0; i < 120 && ship->carrierControlled != 0; i++)
        UpdateGameObjects(world);
    const std::vector<uint8_t> rolled = world_frame::Draw(kWidth, kHeight);
    EXPECT_TRUE(GLCanvas::WritePNG("level3-carrier-takeoff.png", rolled, kWidth, kHeight));
    const double moved = std::hypot(ship->x - startX, ship->y - startY);
    EXPECT_GT(moved, 10.0);
    world.control.gameActive = 0;
    world.start.worldStartClock = -1.0;
    world.start.worldRandomSeed = -1;
}

// Where a world point shows: the view's point, then its zoom about the ship's display point.
void OnZoomedScreen(double x, double y, int* sx, int* sy)
{
    const double vx = world.viewTransform.ScreenX(x);
    const double vy = world.viewTransform.ScreenY(y);
    *sx = static_cast<int>(
        std::lround(world.view.shipDisplayX + (vx - world.view.shipDisplayX) * world.view.screenScale));
    *sy = static_cast<int>(
        std::lround(world.view.shipDisplayY + (vy - world.view.shipDisplayY) * world.view.screenScale));
}

double Brightness(const std::vector<uint8_t>& frame, double x, double y, int half)
{
    int sx = 0, sy = 0;
    OnZoomedScreen(x, y, &sx, &sy);
    return game_frame::Mean(frame, sx, sy, half, 0) + game_frame::Mean(frame, sx, sy, half, 1) +
           game_frame::Mean(frame, sx, sy, half, 2);
}

TEST(CarrierGuideLightPicture, BothApproachesLitWithTheirRowsAndChevrons)
{
    if (!GLTestContext::Acquire(kWidth, kHeight))
        GTEST_SKIP() << "No OpenGL context: " << GLTestContext::FailureText();
    SavedGlobals saved(glBuffer.initialized, world.carrier.runs.frontLightsOn, world.carrier.runs.rearLightsOn);
    BeginThirdLevel(saved, 29);
    if (HasFatalFailure())
        return;
    ASSERT_EQ(world.carrier.active, 1);
    ASSERT_EQ(world.carrier.properties.guideLightImageEnabled, 1u) << "the demo carrier has its guide lights";
    ASSERT_NE(world.carrier.images.guideLight, nullptr);
    UpdateGameObjects(world);
    // Its heading turned a little, so that the rows run slanted; the view
    // follows the aircraft on its deck.
    world.carrier.SetNewBearing(world.carrier.heading + 0.3);
    UpdateGameObjects(world);
    ASSERT_EQ(world.carrier.runs.lightCount, 7u) << "an approach of 96 units: one light per 16 and one more";

    const std::vector<uint8_t> unlit = world_frame::Draw(kWidth, kHeight);
    world.carrier.runs.frontLightsOn = world.carrier.runs.rearLightsOn = 1;
    world.carrier.runs.lightPhase = 0.0f;
    world.carrier.runs.chevronPhase = 0.4;
    const std::vector<uint8_t> lit = world_frame::Draw(kWidth, kHeight);
    EXPECT_TRUE(GLCanvas::WritePNG("carrier-guide-lights.png", lit, kWidth, kHeight));

    // Each row's first light, at full pulse, brightens its spot.
    const double dirX = std::sin(world.carrier.heading), dirY = std::cos(world.carrier.heading);
    for (int row = 0; row < 2; row++)
        for (int side = 0; side < 2; side++)
        {
            SCOPED_TRACE(row * 2 + side);
            const double x = world.carrier.runs.lightRowX[row * 4 + side], y = world.carrier.runs.lightRowY[row * 4 + side];
            EXPECT_GT(Brightness(lit, x, y, 2), Brightness(unlit, x, y, 2) + 150.0);
            // Its end point is the row's last light, one approach length along.
            const double sign = row == 0 ? 1.0 : -1.0;
            EXPECT_NEAR(world.carrier.runs.lightRowX[row * 4 + 2 + side], x + sign * 96.0 * dirX, 0.01);
            EXPECT_NEAR(world.carrier.runs.lightRowY[row * 4 + 2 + side], y + sign * 96.0 * dirY, 0.01);
        }
    // The chevrons lie on the runway's line between the rows: cyan, added to
    // what lies beneath. The front one nearer the end of the rows sits
    // 0.2 approach lengths in from the point one spacing past the last lights,
    // its notch a tenth of an approach further in.
    for (int row = 0; row < 2; row++)
    {
        SCOPED_TRACE(row);
        const double sign = row == 0 ? 1.0 : -1.0;
        const double past = world.carrier.runs.lightCount * world.carrier.runs.lightSpacing;
        const double midX = (world.carrier.runs.lightRowX[row * 4] + world.carrier.runs.lightRowX[row * 4 + 1]) / 2.0 + sign * past * dirX;
        const double midY = (world.carrier.runs.lightRowY[row * 4] + world.carrier.runs.lightRowY[row * 4 + 1]) / 2.0 + sign * past * dirY;
        // Between the chevron's notch and its tip, on the runway's line.
        const double along = 0.5 * 96.0 * 0.4 + 0.17 * 96.0;
        const double cx = midX - sign * along * dirX, cy = midY - sign * along * dirY;
        int sx = 0, sy = 0;
        OnZoomedScreen(cx, cy, &sx, &sy);
        const double green = game_frame::Mean(lit, sx, sy, 1, 1) - game_frame::Mean(unlit, sx, sy, 1, 1);
        const double blue = game_frame::Mean(lit, sx, sy, 1, 2) - game_frame::Mean(unlit, sx, sy, 1, 2);
        const double red = game_frame::Mean(lit, sx, sy, 1, 0) - game_frame::Mean(unlit, sx, sy, 1, 0);
        EXPECT_GT(green, 40.0);
        EXPECT_GT(blue, 40.0);
        EXPECT_LT(red, 10.0) << "no red is added";
    }

    world.control.gameActive = 0;
    world.start.worldStartClock = -1.0;
    world.start.worldRandomSeed = -1;
}

} // namespace
