// The escort carrier of the demo's third level with both landing approaches
// lit, drawn in a real GL context: two rows of pulsing guide lights ahead of
// the bow and two behind the stern, and between each pair two cyan chevrons
// that slide toward the deck. Saved in the build tree as
// "carrier-guide-lights.png".
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Carrier.h"
#include "DemoWorld.h"
#include "GLBuffer.h"
#include "GameControl.h"
#include "GameFramePicture.h"
#include "GameLoop.h"
#include "GLTestContext.h"
#include "LevelScript.h"
#include "PlayerAircraftList.h"
#include "SavedGlobals.h"
#include "Transformation.h"
#include "WorldView.h"

namespace {

using game_frame::DrawFrame;
using game_frame::kHeight;
using game_frame::kWidth;
using game_frame::Mean;
using game_frame::NoControls;

// Where a world point shows: the view's point, then its zoom about the ship's display point.
void OnScreen(double x, double y, int* sx, int* sy)
{
    const double vx = x + Transformation::shipTargetDisplayX - Transformation::shipTargetX;
    const double vy = y + Transformation::shipTargetDisplayY - Transformation::shipTargetY;
    *sx = static_cast<int>(std::lround(shipDisplayX + (vx - shipDisplayX) * screenScale));
    *sy = static_cast<int>(std::lround(shipDisplayY + (vy - shipDisplayY) * screenScale));
}

double Brightness(const std::vector<uint8_t>& frame, double x, double y, int half)
{
    int sx = 0, sy = 0;
    OnScreen(x, y, &sx, &sy);
    return Mean(frame, sx, sy, half, 0) + Mean(frame, sx, sy, half, 1) + Mean(frame, sx, sy, half, 2);
}

TEST(CarrierGuideLightPicture, BothApproachesLitWithTheirRowsAndChevrons)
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
    worldRandomSeed = 29;
    gameControl.gameActive = 0;
    ASSERT_TRUE(BeginNewGame(2) && InitializeGameMode());
    glBuffer.initialized = 1;
    ASSERT_EQ(carrier.active, 1);
    ASSERT_EQ(carrier.properties.guideLightImageEnabled, 1u) << "the demo carrier has its guide lights";
    ASSERT_NE(carrier.images.guideLight, nullptr);
    UpdateGameObjects();
    // Its heading turned a little, so that the rows run slanted; the view
    // follows the aircraft on its deck.
    carrier.SetNewBearing(carrier.heading + 0.3);
    UpdateGameObjects();
    ASSERT_EQ(carrier.lightCount, 7u) << "an approach of 96 units: one light per 16 and one more";

    const std::vector<uint8_t> unlit = DrawFrame();
    carrier.frontLightsOn = carrier.rearLightsOn = 1;
    carrier.lightPhase = 0.0f;
    carrier.chevronPhase = 0.4;
    const std::vector<uint8_t> lit = DrawFrame();
    EXPECT_TRUE(GLCanvas::WritePNG("carrier-guide-lights.png", lit, kWidth, kHeight));

    // Each row's first light, at full pulse, brightens its spot.
    const double dirX = std::sin(carrier.heading), dirY = std::cos(carrier.heading);
    for (int row = 0; row < 2; row++)
        for (int side = 0; side < 2; side++)
        {
            SCOPED_TRACE(row * 2 + side);
            const double x = carrier.lightRowX[row * 4 + side], y = carrier.lightRowY[row * 4 + side];
            EXPECT_GT(Brightness(lit, x, y, 2), Brightness(unlit, x, y, 2) + 150.0);
            // Its end point is the row's last light, one approach length along.
            const double sign = row == 0 ? 1.0 : -1.0;
            EXPECT_NEAR(carrier.lightRowX[row * 4 + 2 + side], x + sign * 96.0 * dirX, 0.01);
            EXPECT_NEAR(carrier.lightRowY[row * 4 + 2 + side], y + sign * 96.0 * dirY, 0.01);
        }
    // The chevrons lie on the runway's line between the rows: cyan, added to
    // what lies beneath. The front one nearer the end of the rows sits
    // 0.2 approach lengths in from the point one spacing past the last lights,
    // its notch a tenth of an approach further in.
    for (int row = 0; row < 2; row++)
    {
        SCOPED_TRACE(row);
        const double sign = row == 0 ? 1.0 : -1.0;
        const double past = carrier.lightCount * carrier.lightSpacing;
        const double midX = (carrier.lightRowX[row * 4] + carrier.lightRowX[row * 4 + 1]) / 2.0 + sign * past * dirX;
        const double midY = (carrier.lightRowY[row * 4] + carrier.lightRowY[row * 4 + 1]) / 2.0 + sign * past * dirY;
        // Between the chevron's notch and its tip, on the runway's line.
        const double along = 0.5 * 96.0 * 0.4 + 0.17 * 96.0;
        const double cx = midX - sign * along * dirX, cy = midY - sign * along * dirY;
        int sx = 0, sy = 0;
        OnScreen(cx, cy, &sx, &sy);
        const double green = Mean(lit, sx, sy, 1, 1) - Mean(unlit, sx, sy, 1, 1);
        const double blue = Mean(lit, sx, sy, 1, 2) - Mean(unlit, sx, sy, 1, 2);
        const double red = Mean(lit, sx, sy, 1, 0) - Mean(unlit, sx, sy, 1, 0);
        EXPECT_GT(green, 40.0);
        EXPECT_GT(blue, 40.0);
        EXPECT_LT(red, 10.0) << "no red is added";
    }

    carrier.frontLightsOn = carrier.rearLightsOn = 0;
    glBuffer.initialized = 0;
    gameControl.gameActive = 0;
    worldStartClock = -1.0;
    worldRandomSeed = -1;
}

} // namespace
