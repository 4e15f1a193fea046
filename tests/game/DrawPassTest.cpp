// The frame's order for worlds of the demo level (what is drawn, in what
// order, heard through the draw pass's recorder without a drawing context),
// the zoom's move per frame, and the information panel's gauges, boss choice
// and damage flash.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "AirBarrierList.h"
#include "Billboard.h"
#include "BossList.h"
#include "DemoWorld.h"
#include "EnemyAircraftList.h"
#include "GLBuffer.h"
#include "Game.h"
#include "GameControl.h"
#include "GameGlobals.h"
#include "GameLoop.h"
#include "InformationPanel.h"
#include "ItemIndicator.h"
#include "WarpNexus.h"
#include "MessageList.h"
#include "ParticleList.h"
#include "PlayerAircraftList.h"
#include "ProjectileList.h"
#include "SavedGlobals.h"
#include "SharedWorld.h"
#include "SnakeBossList.h"
#include "VideoTimer.h"
#include "WarpNexus.h"
#include "World.h"
#include "WorldTables.h"
#include "WorldView.h"

namespace {

std::vector<std::string> heard;

void Hear(const char* item)
{
    heard.emplace_back(item);
}

std::vector<std::string> FrameOrder()
{
    heard.clear();
    // Only the order is heard: nothing is drawn, whatever drawing context
    // and buffer an earlier test of the process left in place.
    SavedGlobals quiet(glBuffer.contextDisabled);
    glBuffer.contextDisabled = 1;
    world.sources.drawPass = &Hear;
    DrawGameObjects(world);
    world.sources.drawPass = nullptr;
    return heard;
}

void ScriptedControls(WorldControls* keyboard, WorldControls*)
{
    keyboard->thrust = 1.0;
}

class DrawPass : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(demo_world::Load()) << "the build makes the data folder"; }
    static void TearDownTestSuite() { demo_world::Unload(); }
    void SetUp() override
    {
        savedSource = world.sources.controls;
        world.sources.controls = &ScriptedControls;
        ASSERT_TRUE(demo_world::StartLevel(7));
        for (int i = 0; i < 50; i++)
            UpdateGameObjects(world);
    }
    void TearDown() override
    {
        world.sources.controls = savedSource;
        world.start.worldStartClock = -1.0;
        world.start.worldRandomSeed = -1;
        world.control.gameActive = 0;
        world.step.gameLevelMode = 0;
        world.view.key7Down = 0;
    }
    WorldControlsSource savedSource = nullptr;
    // The zoom tests leave the view zoomed: the next suites' frames start at
    // the scale they found.
    SavedGlobals view{world.view.screenScale, world.view.screenScaleTarget};
};

// The ground up: the layers the demo map has and its map barriers, the player's aircraft below or
// above the air objects by its height, debris and particles over them, the
// panel in display coordinates and the faders last.
TEST_F(DrawPass, TheFrameIsDrawnFromTheGroundUpInTheDocumentedOrder)
{
    // The level's opening fades and message may still run; end them for a quiet frame.
    for (Message* m = world.effects.messages->GetFirstLinkedObject(); m != nullptr; m = world.effects.messages->GetNextLinkedObject())
        m->objectActive = false;
    world.effects.messages->Update();

    struct Case
    {
        const char* world;
        bool low;     // the controlled aircraft below its base height
        bool crowded; // the pools filled: projectiles, enemy aircraft, debris, particles
        std::vector<std::string> ground, air;
    };
    // The demo map's decorations lie on the tiles and its fences stand above them,
    // under every object (the first level has no ground units).
    const std::vector<std::string> ground = {"background layer 0", "background layer 1", "background layer 2",
                                             "tile layer", "extra layer", "map barriers"};
    // The demo level places its goodies: they lie under the other air objects;
    // its chimneys smoke from the start, so there are always particles; its
    // clouds drift over everything that flies; the ground units' searchlights
    // glow over the aircraft, under the debris.
    const Case cases[] = {
        {"quiet, at height", false, false, ground,
         {"goody glows", "goodies", "player aircraft glows", "player aircraft", "particles",
          "clouds"}},
        {"quiet, flying low", true, false, ground,
         {"player aircraft glows", "player aircraft", "goody glows", "goodies", "particles",
          "clouds"}},
        {"crowded, at height",
         false,
         true,
         ground,
         {"goody glows", "goodies", "projectile glows and projectiles", "enemy aircraft glows", "enemy aircraft",
          "player aircraft glows", "player aircraft", "debris glows", "debris", "particles",
          "clouds"}},
        {"crowded, flying low",
         true,
         true,
         ground,
         {"player aircraft glows", "player aircraft", "goody glows", "goodies", "projectile glows and projectiles",
          "enemy aircraft glows", "enemy aircraft", "debris glows", "debris", "particles",
          "clouds"}},
    };
    // The item indicator, the billboard and the warp nexus are the start-up's,
    // set up with a drawing context: this frame is heard without them set up,
    // whatever an earlier test of this process set up.
    SavedGlobals interface;
    interface.Set(world.effects.indicator->initialized, 0);
    interface.Set(world.effects.billboard->initialized, 0);
    interface.Set(world.effects.warpNexus->initialized, 0);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.world);
        if (c.crowded)
            demo_world::FillPools(6, 20);
        PlayerAircraft* aircraft = world.playerAircraftList.controlledAircraft;
        ASSERT_NE(aircraft, nullptr);
        aircraft->height = c.low ? aircraft->cruiseHeight - 1.0f : aircraft->cruiseHeight;
        std::vector<std::string> expected = c.ground;
        expected.insert(expected.end(), c.air.begin(), c.air.end());
        // Without a drawing context the distortions, the item indicator, the
        // billboard and the warp nexus are not set up; the panel is always drawn.
        expected.emplace_back("information panel");
        std::vector<std::string> order = FrameOrder();
        // The faders are drawn last, when any runs.
        if (!order.empty() && order.back() == "faders")
            order.pop_back();
        EXPECT_EQ(order, expected);
    }
}

TEST_F(DrawPass, WithoutAControlledAircraftThePlayersPoolIsDrawnAboveTheAir)
{
    demo_world::FillPools(2, 0);
    PlayerAircraft* saved = world.playerAircraftList.controlledAircraft;
    world.playerAircraftList.controlledAircraft = nullptr;
    const std::vector<std::string> order = FrameOrder();
    world.playerAircraftList.controlledAircraft = saved;
    auto at = [&](const char* item) { return std::find(order.begin(), order.end(), item) - order.begin(); };
    EXPECT_LT(at("enemy aircraft"), at("player aircraft glows"));
    EXPECT_LT(at("player aircraft"), at("particles"));
    EXPECT_NE(at("information panel"), static_cast<long>(order.size()));
}

// The air layer begins with the air barriers: a snake boss or an air boss
// over a barrier is drawn over it.
TEST_F(DrawPass, TheAirBarriersAreDrawnUnderTheSnakeAndAirBosses)
{
    const PlayerAircraft* aircraft = world.playerAircraftList.controlledAircraft;
    ASSERT_NE(aircraft, nullptr);
    AirBarrier* barrier = nullptr;
    Boss* airBoss = nullptr;
    SnakeBoss* snake = nullptr;
    ASSERT_TRUE(world.airBarrierList.StartAirBarrier(0, aircraft->x + 150, aircraft->y + 100, 0.0, &barrier));
    ASSERT_TRUE(world.bossList.StartBoss(0, aircraft->x + 150, aircraft->y + 100, 0.0, nullptr, &airBoss));
    ASSERT_TRUE(world.snakeBossList.StartSnakeBoss(0, aircraft->x + 150, aircraft->y + 100, 0.0, &snake));
    const std::vector<std::string> order = FrameOrder();
    auto at = [&](const char* item) { return std::find(order.begin(), order.end(), item) - order.begin(); };
    const long end = static_cast<long>(order.size());
    ASSERT_NE(at("air barriers"), end);
    ASSERT_NE(at("snake bosses"), end);
    ASSERT_NE(at("air bosses"), end);
    EXPECT_LT(at("air barriers"), at("snake boss glows"));
    EXPECT_LT(at("snake bosses"), at("air boss glows"));
    EXPECT_LT(at("air bosses"), at("goody glows"));
}

TEST_F(DrawPass, TheMapDetailSettingLeavesOutTheUpperGroundLayers)
{
    struct Case
    {
        uint32_t detail;
        std::vector<std::string> ground;
    };
    const Case cases[] = {
        {0, {"background layer 0", "background layer 1", "background layer 2", "tile layer"}},
        {1, {"background layer 0", "background layer 1", "tile layer"}},
        {2, {"background layer 0", "tile layer"}},
    };
    for (const Case& c : cases)
    {
        SavedGlobals detail;
        detail.Set(world.tables->mapDetail, &c.detail);
        std::vector<std::string> order = FrameOrder();
        detail.Restore();
        order.resize(std::min(order.size(), c.ground.size()));
        EXPECT_EQ(order, c.ground) << c.detail;
    }
}

TEST_F(DrawPass, EachFrameMovesTheZoomTowardsItsTargetAndNeverPast)
{
    struct Case
    {
        int32_t levelMode;
        double start, target;
    };
    for (const Case c : {Case{0, 1.0, 0.8}, Case{6, 0.8, 0.667}, Case{40, 0.667, 0.5}, Case{0, 0.5, 0.8}})
    {
        SCOPED_TRACE(c.levelMode);
        world.view.screenScale = c.start;
        UpdateGameObjects(world);
        EXPECT_EQ(world.view.screenScale, c.start) << "the world step leaves the zoom alone";
        // Set after the step, whose level script moves the level's state on.
        world.step.gameLevelMode = c.levelMode;
        double previous = world.view.screenScale;
        for (int frame = 0; frame < 2000; frame++)
        {
            DrawGameObjects(world);
            ASSERT_LE(std::abs(world.view.screenScale - c.target), std::abs(previous - c.target)) << frame;
            previous = world.view.screenScale;
        }
        EXPECT_EQ(world.view.screenScale, c.target);
        EXPECT_EQ(world.view.screenScaleTarget, c.target);
    }
}

TEST(InformationPanel, ShieldBarsLightAtTheMiddleOfTheirShareAndFlashWhenLow)
{
    World::Panel panel;
    panel.hudShieldBarFraction = 0.02;
    struct Case
    {
        uint32_t bar;
        double fraction, flash;
        int32_t font;
        double grey;
    };
    const Case cases[] = {
        {0, 0.01, 0.0, kOrvxOrangeFont, 1.0},   // exactly the first bar's threshold: lit, low
        {0, 0.0099, 0.0, kOrvxBlueFont, 0.5},   // just under it: empty
        {10, 0.3333, 0.9, kOrvxBlueFont, 1.0},  // at a third: steady white
        {10, 0.3332, 0.5, kOrvxOrangeFont, 1.0}, // just under: flashing, white up to phase 0.5
        {10, 0.3332, 0.51, kOrvxOrangeFont, 0.7},
        {49, 1.0, 0.9, kOrvxBlueFont, 1.0},
        {49, 0.98, 0.0, kOrvxBlueFont, 0.5},
    };
    for (const Case& c : cases)
    {
        const GaugeBar bar = ShieldBar(panel, c.bar, c.fraction, c.flash);
        EXPECT_EQ(bar.font, c.font) << c.bar << " at " << c.fraction;
        EXPECT_EQ(bar.grey, c.grey) << c.bar << " at " << c.fraction;
    }
    panel.bossHealthBarFraction = 0.02;
    EXPECT_EQ(BossBar(panel, 0, 0.01).grey, 1.0);
    EXPECT_EQ(BossBar(panel, 1, 0.02).grey, 0.5);
}

TEST(InformationPanel, TheNearestBossWinsTheFirstOfEquals)
{
    const BossGaugeCandidate bosses[] = {{100, 0, 0.5, "ground"}, {0, 100, 0.2, "rogue"}, {50, 0, 1.0, nullptr},
                                         {0, 50, 1.0, "air"}};
    EXPECT_EQ(NearestBossCandidate(bosses, 4, 0, 0), 2) << "equals: the first found";
    EXPECT_EQ(NearestBossCandidate(bosses, 2, 0, 0), 0);
    EXPECT_EQ(NearestBossCandidate(bosses, 0, 0, 0), -1);
    const BossGaugeCandidate far[] = {{31623, 0, 1, nullptr}, {31622, 0, 1, nullptr}};
    EXPECT_EQ(NearestBossCandidate(far, 1, 0, 0), -1) << "at 1e9 squared or more: none";
    EXPECT_EQ(NearestBossCandidate(far, 2, 0, 0), 1);
}

TEST(InformationPanel, TheDamageFlashFadesOverTwoSecondsAndRestartsOnAHit)
{
    World::Panel panel;
    panel.damageDisplayActive = 1;
    panel.damageDisplayStartTime = 10.0;
    panel.damageDisplaySeverity = 0.8;
    EXPECT_DOUBLE_EQ(UpdateDamageFlash(panel, 10.0), 0.4);
    EXPECT_DOUBLE_EQ(UpdateDamageFlash(panel, 11.0), 0.2);
    EXPECT_DOUBLE_EQ(UpdateDamageFlash(panel, 12.0), 0.0);
    EXPECT_EQ(panel.damageDisplayActive, 1);
    panel.damageDisplayStartTime = 11.5;
    panel.damageDisplaySeverity = 1.0;
    EXPECT_DOUBLE_EQ(UpdateDamageFlash(panel, 12.5), 0.25) << "a second hit restarts it";
    EXPECT_EQ(UpdateDamageFlash(panel, 13.6), 0.0);
    EXPECT_EQ(panel.damageDisplayActive, 0);
}

TEST(InformationPanel, CriticalityColourGoesFromRedThroughYellowToGreen)
{
    struct Case
    {
        double value, red, green;
    };
    for (const Case c : {Case{1.0, 0.0, 1.0}, Case{0.75, 0.5, 1.0}, Case{0.5, 1.0, 1.0}, Case{0.25, 1.0, 0.5},
                         Case{0.0, 1.0, 0.0}})
    {
        double r = -1, g = -1, b = -1;
        CreateCriticalityColor(&r, &g, &b, c.value);
        EXPECT_DOUBLE_EQ(r, c.red) << c.value;
        EXPECT_DOUBLE_EQ(g, c.green) << c.value;
        EXPECT_EQ(b, 0.0);
    }
}

} // namespace
