// The demo level's goodies drawn in a real GL context: level 1 is built, its
// goodies have arrived, one of each kind is brought within the screen around
// the ship, and the frame is saved in the build tree as "level1-goodies.png".
// Each goody shows as a bright capsule with its ring and glow in its colour.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "DemoWorld.h"
#include "GLBuffer.h"
#include "GLCanvas.h"
#include "GLTestContext.h"
#include "Game.h"
#include "GameControl.h"
#include "GameFramePicture.h"
#include "GameLoop.h"
#include "GoodyList.h"
#include "PlayerAircraftList.h"
#include "SharedWorld.h"
#include "World.h"

namespace {

using game_frame::kHeight;
using game_frame::kWidth;
using game_frame::DrawFrame;
using game_frame::Mean;
using game_frame::NoControls;

TEST(GoodyPicture, EachKindOfTheFirstLevelShowsInItsColour)
{
    if (!GLTestContext::Acquire(kWidth, kHeight))
        GTEST_SKIP() << "No OpenGL context: " << GLTestContext::FailureText();
    ASSERT_TRUE(demo_world::Load(true));
    demo_world::UseDisplaySize(kWidth, kHeight);
    const WorldControlsSource savedSource = world.sources.controls;
    world.sources.controls = &NoControls;
    ASSERT_TRUE(demo_world::StartLevel(17));
    for (int i = 0; i < 250; i++)
        UpdateGameObjects(world);
    glBuffer.initialized = 1;
    const PlayerAircraft* aircraft = world.playerAircraftList.controlledAircraft;
    ASSERT_NE(aircraft, nullptr);

    // One goody of each kind on a ring of 300 units around the ship (out of
    // its pull), still for the frame.
    std::vector<Goody*> shown;
    std::vector<uint32_t> kinds;
    for (Goody* goody = world.goodies.GetFirstLinkedObject(); goody != nullptr; goody = world.goodies.GetNextLinkedObject())
        if (std::find(kinds.begin(), kinds.end(), goody->goodyIndex) == kinds.end())
        {
            kinds.push_back(goody->goodyIndex);
            shown.push_back(goody);
        }
    ASSERT_EQ(shown.size(), 6u) << "the first level places every kind";
    for (size_t i = 0; i < shown.size(); i++)
    {
        const double a = 2 * 3.14159265358979 * static_cast<double>(i) / static_cast<double>(shown.size());
        shown[i]->x = static_cast<float>(aircraft->x + 300 * std::sin(a));
        shown[i]->y = static_cast<float>(aircraft->y + 300 * std::cos(a));
        shown[i]->sprite.x = shown[i]->x;
        shown[i]->sprite.y = shown[i]->y;
        shown[i]->overlay.x = shown[i]->x;
        shown[i]->overlay.y = shown[i]->y;
    }
    const std::vector<uint8_t> frame = DrawFrame();
    EXPECT_TRUE(GLCanvas::WritePNG("level1-goodies.png", frame, kWidth, kHeight));
    for (const Goody* goody : shown)
    {
        SCOPED_TRACE(goody->goodyIndex);
        const int sx = static_cast<int>(std::lround(goody->x + world.viewTransform.shipTargetDisplayX -
                                                    world.viewTransform.shipTargetX));
        const int sy = static_cast<int>(std::lround(goody->y + world.viewTransform.shipTargetDisplayY -
                                                    world.viewTransform.shipTargetY));
        ASSERT_GT(sx, 40);
        ASSERT_LT(sx, kWidth - 40);
        // The capsule is bright; its dominant colour channel is the kind's.
        const double r = Mean(frame, sx, sy, 12, 0), g = Mean(frame, sx, sy, 12, 1), b = Mean(frame, sx, sy, 12, 2);
        EXPECT_GT(r + g + b, 300.0);
        const GoodyPropertiesResource& p = goody->properties;
        const double strongest = std::max({p.glowRed, p.glowGreen, p.glowBlue});
        if (p.glowRed == strongest)
        {
            EXPECT_GE(r, b);
        }
        if (p.glowBlue == strongest)
        {
            EXPECT_GE(b, r);
        }
    }

    glBuffer.initialized = 0;
    world.sources.controls = savedSource;
    world.start.worldStartClock = -1.0;
    world.start.worldRandomSeed = -1;
    world.control.gameActive = 0;
    demo_world::Unload();
}

} // namespace
