// Level 1 of the demo scenario drawn whole at 1024 x 768 in a real GL
// context, saved in the build tree as "level1-quiet.png" (a few seconds into
// the level) and "level1-crowded.png" (the pools filled: particles,
// projectiles, enemy aircraft, debris and two distortions). The frame shows
// the ground, the panel's texts, the distortions in their two passes, and a
// red damage flash over everything.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "DemoWorld.h"
#include "DistortionList.h"
#include "GLBuffer.h"
#include "GLCanvas.h"
#include "GLTestContext.h"
#include "Game.h"
#include "GameControl.h"
#include "GameFramePicture.h"
#include "GameGlobals.h"
#include "GameLoop.h"
#include "InformationPanel.h"
#include "PlayerAircraftList.h"
#include "SharedWorld.h"
#include "SpriteQuadBatch.h"
#include "ShellServices.h"
#include "VideoTimer.h"
#include "World.h"
#include "WorldView.h"

namespace {

using game_frame::kHeight;
using game_frame::kWidth;
using game_frame::DrawFrame;

std::vector<std::string> heard;

void Hear(const char* item)
{
    heard.emplace_back(item);
}

void Thrust(WorldControls* keyboard, WorldControls*)
{
    keyboard->thrust = 0.5;
}

// The bright pixels of a rectangle of the frame (text, glows; the ground is darker).
int WhitePixels(const std::vector<uint8_t>& pixels, int x0, int y0, int x1, int y1)
{
    int count = 0;
    for (int y = y0; y < y1; y++)
        for (int x = x0; x < x1; x++)
        {
            const uint8_t* p = GLCanvas::Pixel(pixels, x, y, kWidth);
            count += p[0] + p[1] + p[2] > 400 ? 1 : 0;
        }
    return count;
}

double MeanChannel(const std::vector<uint8_t>& pixels, int channel)
{
    double sum = 0;
    for (size_t i = static_cast<size_t>(channel); i < pixels.size(); i += 4)
        sum += pixels[i];
    return sum / (pixels.size() / 4);
}

// Loads the demo scenario for a frame of kWidth x kHeight, its aircraft
// flying on half thrust; `saved` gets the controls source EndShownLevel puts
// back.
::testing::AssertionResult LoadDemoWithThrust(WorldControlsSource* saved)
{
    if (!demo_world::Load(true))
        return ::testing::AssertionFailure() << "the demo scenario did not load";
    demo_world::UseDisplaySize(kWidth, kHeight);
    *saved = world.sources.controls;
    world.sources.controls = &Thrust;
    return ::testing::AssertionSuccess();
}

// The frame drawn so far, finished: RGBA, row 0 at the bottom.
std::vector<uint8_t> ReadFrame()
{
    glFinish();
    std::vector<uint8_t> pixels(static_cast<size_t>(kWidth) * kHeight * 4);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// Puts back what a test that showed a level changed, and unloads the demo.
void EndShownLevel(WorldControlsSource savedSource)
{
    glBuffer.initialized = 0;
    world.sources.controls = savedSource;
    world.start.worldStartClock = -1.0;
    world.start.worldRandomSeed = -1;
    world.control.gameActive = 0;
    demo_world::Unload();
}

TEST(DrawPassPicture, LevelOneQuietAndCrowded)
{
    if (!GLTestContext::Acquire(kWidth, kHeight))
        GTEST_SKIP() << "No OpenGL context: " << GLTestContext::FailureText();
    WorldControlsSource savedSource = nullptr;
    ASSERT_TRUE(LoadDemoWithThrust(&savedSource));
    ASSERT_TRUE(demo_world::StartLevel(11));
    for (int i = 0; i < 150; i++)
        UpdateGameObjects(world);
    glBuffer.initialized = 1;

    const std::vector<uint8_t> quiet = DrawFrame();
    EXPECT_TRUE(GLCanvas::WritePNG("level1-quiet.png", quiet, kWidth, kHeight));
    EXPECT_EQ(WhitePixels(quiet, 0, kHeight - 72, 8, kHeight), 0) << "left of the labels";
    EXPECT_GT(WhitePixels(quiet, 8, kHeight - 72, 120, kHeight), 100) << "the labels Score, Shield and Ships";
    EXPECT_GT(WhitePixels(quiet, 128, kHeight - 30, 260, kHeight), 50) << "the score's digits";

    demo_world::FillPools(8, 40);
    const PlayerAircraft* aircraft = world.playerAircraftList.controlledAircraft;
    ASSERT_NE(aircraft, nullptr);
    world.effects.distortions->StartDistortion(1, aircraft->x + 120, aircraft->y, true);
    world.effects.distortions->StartDistortion(2, aircraft->x - 120, aircraft->y, false);
    for (int i = 0; i < 5; i++)
        UpdateGameObjects(world);
    heard.clear();
    world.sources.drawPass = &Hear;
    const std::vector<uint8_t> crowded = DrawFrame();
    world.sources.drawPass = nullptr;
    EXPECT_TRUE(GLCanvas::WritePNG("level1-crowded.png", crowded, kWidth, kHeight));
    auto at = [](const char* item) { return std::find(heard.begin(), heard.end(), item) - heard.begin(); };
    if (world.effects.distortions->initialized && world.effects.distortions->numberObjects > 0)
    {
        EXPECT_LT(at("tile layer"), at("low distortions"));
        EXPECT_LT(at("low distortions"), at("projectile glows and projectiles"));
        EXPECT_LT(at("particles"), at("distortions"));
        EXPECT_LT(at("distortions"), at("information panel"));
    }
    EXPECT_LT(at("particles"), at("information panel"));

    // A hit: the whole frame turns red and darker for two seconds.
    world.panel.damageDisplayActive = 1;
    world.panel.damageDisplaySeverity = 1.0;
    world.panel.damageDisplayStartTime = world.timer.clock;
    const std::vector<uint8_t> hurt = DrawFrame();
    EXPECT_TRUE(GLCanvas::WritePNG("level1-hurt.png", hurt, kWidth, kHeight));
    EXPECT_GT(MeanChannel(hurt, 0), MeanChannel(crowded, 0) + 40);
    EXPECT_LT(MeanChannel(hurt, 2), MeanChannel(crowded, 2));
    world.panel.damageDisplayActive = 0;

    EndShownLevel(savedSource);
}

// The bytes of the world, to compare before and after a frame's draw.
std::vector<unsigned char> WorldBytes()
{
    std::vector<unsigned char> bytes(sizeof(World));
    std::memcpy(bytes.data(), static_cast<const void*>(&world), sizeof(World));
    return bytes;
}

// The member of the world that holds byte `offset`, to name what a draw changed.
std::string WorldMemberAt(size_t offset)
{
    const auto at = [](const void* member) {
        return static_cast<size_t>(static_cast<const unsigned char*>(member) -
                                   reinterpret_cast<const unsigned char*>(&world));
    };
    const struct
    {
        const char* name;
        size_t start;
    } members[] = {{"requests", at(&world.requests)},   {"start", at(&world.start)},
                   {"step", at(&world.step)},           {"specials", at(&world.specials)},
                   {"megaBall", at(&world.megaBall)},   {"megaBomb", at(&world.megaBomb)},
                   {"warp", at(&world.warp)},           {"view", at(&world.view)},
                   {"panel", at(&world.panel)},         {"missiles", at(&world.missiles)},
                   {"hitTimers", at(&world.hitTimers)}, {"tutorial", at(&world.tutorial)},   {"switches", at(&world.switches)},
                   {"script", at(&world.script)},       {"texts", at(&world.texts)},
                   {"control", at(&world.control)},     {"field", at(&world.field)},
                   {"inventory", at(&world.inventory)}, {"hud", at(&world.hud)},
                   {"radar", at(&world.radar)},         {"world.goodyMegaWeapon", at(&world.goodyMegaWeapon)},
                   {"viewTransform", at(&world.viewTransform)}};
    std::string name = "?";
    size_t best = 0;
    for (const auto& m : members)
        if (m.start <= offset && m.start >= best)
        {
            best = m.start;
            name = m.name;
        }
    return name + " + " + std::to_string(offset - best);
}

// Drawing a frame changes nothing of the world: over a few seconds of a
// seeded level with its pools filled, a damage flash, the specials' charts
// and the zoom on its way to its target, every byte of the world is the same
// after each frame's draw as before it. The frame's advance moves the zoom
// and the panel's flash before the draw.
TEST(DrawPassPicture, DrawingAFrameLeavesTheWorldAsItFoundIt)
{
    if (!GLTestContext::Acquire(kWidth, kHeight))
        GTEST_SKIP() << "No OpenGL context: " << GLTestContext::FailureText();
    WorldControlsSource savedSource = nullptr;
    ASSERT_TRUE(LoadDemoWithThrust(&savedSource));
    ASSERT_TRUE(demo_world::StartLevel(19));
    for (int i = 0; i < 50; i++)
        UpdateGameObjects(world);
    demo_world::FillPools(6, 20);
    glBuffer.initialized = 1;
    world.view.screenScale = 1.0;
    world.panel.damageDisplayActive = 1;
    world.panel.damageDisplaySeverity = 1.0;
    world.panel.damageDisplayStartTime = world.timer.clock;

    const double startScale = world.view.screenScale;
    for (int frame = 0; frame < 24; frame++)
    {
        SCOPED_TRACE(frame);
        UpdateGameObjects(world);
        AdvanceWorldFrame(world);
        // Every other frame with the charts of the timed specials and the
        // mega bomb's and ball's rings, set for the draw only.
        World::Specials specials = world.specials;
        if (frame % 2 == 1)
        {
            world.specials.goodyTimeStopActive = world.specials.goodyMegaWeaponActive = 1;
            world.specials.goodyMegaEscortActive = world.specials.goodyMegaBombActive = 1;
            world.specials.goodyMegaBallActive = 1;
        }
        glViewport(0, 0, kWidth, kHeight);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, kWidth, 0, kHeight, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glClear(GL_COLOR_BUFFER_BIT);
        const std::vector<unsigned char> before = WorldBytes();
        DrawWorldFrame(world);
        glFinish();
        const std::vector<unsigned char> after = WorldBytes();
        const auto changed = std::mismatch(before.begin(), before.end(), after.begin());
        ASSERT_TRUE(changed.first == before.end())
            << "the draw wrote the world's " << WorldMemberAt(static_cast<size_t>(changed.first - before.begin()));
        world.specials = specials;
    }
    EXPECT_NE(world.view.screenScale, startScale) << "the frames' advance moved the zoom";
    EXPECT_GT(world.panel.hudFlashFrame, 0.0) << "and the panel's flash";

    world.panel.damageDisplayActive = 0;
    EndShownLevel(savedSource);
}

uint32_t SurvivalGame()
{
    return 1;
}

// The panel in the cases that change what it shows: each case changes the
// world, draws a frame and looks for bright pixels (text, icons) in a region.
TEST(DrawPassPicture, ThePanelShowsGameOverHidesTheSurvivalRowAndReadsNoShipWithoutOne)
{
    if (!GLTestContext::Acquire(kWidth, kHeight))
        GTEST_SKIP() << "No OpenGL context: " << GLTestContext::FailureText();
    ASSERT_TRUE(demo_world::Load(true));
    demo_world::UseDisplaySize(kWidth, kHeight);
    ASSERT_TRUE(demo_world::StartLevel(3));
    glBuffer.initialized = 1;
    PlayerAircraft* aircraft = world.playerAircraftList.controlledAircraft;
    ASSERT_NE(aircraft, nullptr);
    const PlayerAircraft::PlayerAircraftMode savedMode = aircraft->mode;
    const float savedShield = aircraft->supplies.shield;

    struct Region
    {
        int x0, y0, x1, y1;
    };
    const Region centre{312, 334, 712, 434}, shipsRow{0, kHeight - 80, 300, kHeight - 50},
        shieldBars{125, kHeight - 48, 330, kHeight - 26};
    // How many more bright pixels the region has than in the frame of play.
    struct Case
    {
        const char* name;
        void (*change)(PlayerAircraft* aircraft);
        Region region;
        int moreThan, lessThan;
    };
    const Case cases[] = {
        {"lost, one aircraft left, game over: the notice",
         [](PlayerAircraft* a) {
             a->mode = PlayerAircraft::Lost;
             world.playerAircraftList.availableAircraft = 1;
             world.control.gameOver = 1;
         },
         centre, 200, 1 << 20},
        {"lost with two aircraft left: no notice",
         [](PlayerAircraft* a) {
             a->mode = PlayerAircraft::Lost;
             world.playerAircraftList.availableAircraft = 2;
             world.control.gameOver = 1;
         },
         centre, -(1 << 20), 5}, // the lost aircraft is no longer drawn there
        {"survival: no aircraft row", [](PlayerAircraft*) { shellServices.gameType = &SurvivalGame; }, shipsRow,
         -(1 << 20), -20},
        {"no controlled aircraft: an empty shield gauge",
         [](PlayerAircraft*) { world.playerAircraftList.controlledAircraft = nullptr; }, shieldBars, -(1 << 20), -20},
        {"a kind without shields: an empty gauge, not a division by zero",
         [](PlayerAircraft* a) { a->supplies.maxShield = 0.0f; }, shieldBars, -(1 << 20), -20},
    };
    const float savedMaxShield = aircraft->supplies.maxShield;
    aircraft->supplies.shield = aircraft->supplies.maxShield;
    const std::vector<uint8_t> playing = DrawFrame();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const uint32_t available = world.playerAircraftList.availableAircraft;
        c.change(aircraft);
        const std::vector<uint8_t> frame = DrawFrame();
        const Region& r = c.region;
        const int more = WhitePixels(frame, r.x0, r.y0, r.x1, r.y1) - WhitePixels(playing, r.x0, r.y0, r.x1, r.y1);
        EXPECT_GT(more, c.moreThan);
        EXPECT_LT(more, c.lessThan);
        aircraft->mode = savedMode;
        aircraft->supplies.maxShield = savedMaxShield;
        world.playerAircraftList.controlledAircraft = aircraft;
        world.playerAircraftList.availableAircraft = available;
        world.control.gameOver = 0;
        shellServices.gameType = nullptr;
    }
    aircraft->supplies.shield = savedShield;
    glBuffer.initialized = 0;
    world.start.worldStartClock = -1.0;
    world.start.worldRandomSeed = -1;
    world.control.gameActive = 0;
    demo_world::Unload();
}

// The frame of each of the first three levels, the pools full, the damage
// flash and the specials' charts on, drawn with the sprites' quads gathered
// into runs and drawn one by one: the same picture, but for pixels on the
// edge of a quad whose corners the processor and the matrix stack round
// apart.
TEST(DrawPassPicture, AFrameClearedForTheWorldGivesItsPixelsAndServesOneDrawOnly)
{
    if (!GLTestContext::Acquire(kWidth, kHeight))
        GTEST_SKIP() << "No OpenGL context: " << GLTestContext::FailureText();
    WorldControlsSource savedSource = nullptr;
    ASSERT_TRUE(LoadDemoWithThrust(&savedSource));
    // The frame cleared by hand to a colour and an opacity of 0, then drawn.
    const auto drawOver = [](float grey) {
        world_frame::Begin(kWidth, kHeight);
        glClearColor(grey, grey, grey, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        DrawWorldFrame(world);
        return ReadFrame();
    };
    for (int32_t level = 0; level < 3; ++level)
    {
        SCOPED_TRACE(testing::Message() << "level " << level + 1);
        ASSERT_TRUE(demo_world::StartLevel(23, level));
        for (int i = 0; i < 60; i++)
            UpdateGameObjects(world);
        glBuffer.initialized = 1;
        AdvanceWorldFrame(world);
        const std::vector<uint8_t> overBlack = drawOver(0.0f);
        const std::vector<uint8_t> overGrey = drawOver(0.5f);

        // Cleared as the game's screen clears it: the same bytes, opacity too.
        world_frame::BeginAsGame(kWidth, kHeight);
        DrawWorldFrame(world);
        EXPECT_TRUE(ReadFrame() == overBlack);

        // Told of a clear the frame no longer holds, the ground hides the
        // grey the stacks let through when blended; the next draw, told of
        // nothing, blends again.
        world_frame::BeginAsGame(kWidth, kHeight);
        glClearColor(0.5f, 0.5f, 0.5f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        DrawWorldFrame(world);
        EXPECT_GT(GLCanvas::Compare(ReadFrame(), overGrey).pixels, kWidth * kHeight / 50);
        EXPECT_TRUE(drawOver(0.5f) == overGrey);
    }
    EndShownLevel(savedSource);
}

TEST(DrawPassPicture, GatheredSpritesDrawTheFrameTheyDrawOneByOne)
{
    if (!GLTestContext::Acquire(kWidth, kHeight))
        GTEST_SKIP() << "No OpenGL context: " << GLTestContext::FailureText();
    WorldControlsSource savedSource = nullptr;
    ASSERT_TRUE(LoadDemoWithThrust(&savedSource));
    for (int32_t level = 0; level < 3; ++level)
    {
        SCOPED_TRACE(testing::Message() << "level " << level + 1);
        ASSERT_TRUE(demo_world::StartLevel(23, level));
        for (int i = 0; i < 60; i++)
            UpdateGameObjects(world);
        demo_world::FillPools(8, 30);
        glBuffer.initialized = 1;
        world.panel.damageDisplayActive = 1;
        world.panel.damageDisplaySeverity = 0.6;
        world.panel.damageDisplayStartTime = world.timer.clock;
        for (int frame = 0; frame < 3; frame++)
        {
            SCOPED_TRACE(frame);
            UpdateGameObjects(world);
            AdvanceWorldFrame(world);
            World::Specials specials = world.specials;
            world.specials.goodyTimeStopActive = world.specials.goodyMegaWeaponActive = frame % 2;
            const auto draw = [](bool gathered) {
                sprite_quad_batch::Allow(gathered);
                world_frame::Begin(kWidth, kHeight);
                DrawWorldFrame(world);
                return ReadFrame();
            };
            const std::vector<uint8_t> oneByOne = draw(false);
            const std::vector<uint8_t> gathered = draw(true);
            sprite_quad_batch::Allow(true);
            world.specials = specials;
            EXPECT_GT(WhitePixels(oneByOne, 8, kHeight - 72, 120, kHeight), 100) << "the panel is drawn";
            const GLCanvas::Difference difference = GLCanvas::Compare(oneByOne, gathered);
            EXPECT_LE(difference.pixels, kWidth * kHeight / 5000) << "largest difference " << difference.largest;
        }
        world.panel.damageDisplayActive = 0;
    }
    EndShownLevel(savedSource);
}

} // namespace
