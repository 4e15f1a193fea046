// The item indicator without a window: the edge position, label and
// justification of the arrow of each of the eleven categories for test
// objects around the player, which objects count, the distance limits, the
// search interval, the pulse and the ground-target flag.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "EffectsTestState.h"
#include "ItemIndicator.h"
#include "SavedGlobals.h"
#include "SpriteImage.h"
#include "WorldFakes.h"

namespace {

// Checks the arrows that point from the screen's edge at things out of sight. Targets made by
// Target go into fake pools, one per source, and the indicator's Update searches them for the
// nearest one that counts in a category and fills in a record with the arrow, label and bearing.
// The search runs at intervals of 0.05 s, so a test that changes a pool or the warp point moves
// the clock on by that much before it looks again. A fake aircraft supplies the player's position
// and takes the ground-target flag.
IndicatorTarget Target(double x, double y, int32_t state = 0, int32_t hidden = 0, int32_t component = 0,
                       const char* name = nullptr)
{
    IndicatorTarget target;
    target.x = x;
    target.y = y;
    target.state = state;
    target.hiddenFromRadar = hidden;
    target.timeMachineComponent = component;
    target.hasName = name != nullptr ? 1 : 0;
    target.name = name;
    return target;
}

// The indicator works with the timer, aircraft, pools and arrow of the fixture, which are declared
// before it and so outlive it.
class ItemIndicatorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        arrow = EffectsTestState::MakeSheet(1, 0.0, 0, 32);
        indicator = std::make_unique<ItemIndicator>();
        indicator->videoTimer = &state.timer;
        ASSERT_TRUE(indicator->Initialize(&aircraft.operations, &pools.sources));
        ASSERT_TRUE(indicator->StartIndicator(arrow.get()));
    }
    void TearDown() override { indicator.reset(); }
    // Runs the world step for `seconds`.
    void Run(double seconds)
    {
        state.Run(seconds, [&] { indicator->Update(); });
    }
    // Handed out by reference, so a test can add, replace or move targets between updates.
    std::vector<IndicatorTarget>& Pool(IndicatorTargetSource source) { return pools.pools[source]; }

    EffectsTestState state; // 1024 x 768
    SavedGlobals saved;
    FakeAircraft aircraft;
    FakePools pools;
    std::unique_ptr<SpriteImage> arrow;
    std::unique_ptr<ItemIndicator> indicator;
};

TEST_F(ItemIndicatorTest, EachCategoryPointsFromTheScreenEdgeAtItsNearestTarget)
{
    // A player away from (0, 0) makes positions relative to the player differ from positions in
    // the world, which the last part of the test uses.
    aircraft.present = true;
    aircraft.x = 1000;
    aircraft.y = 2000;
    const double px = 1000, py = 2000;
    struct Case
    {
        ItemIndicatorCategory category;
        IndicatorTargetSource source;
        IndicatorTarget target; // relative to the player
        double arrowX, arrowY, labelX, labelY;
        TextRendererJustification justification;
        double bearing;
    };
    // The screen is 1024 x 768 with its centre at (512, 384) and y upwards. Arrows lie on a frame
    // 32 units inside the edge, labels on one 64 inside. For the ground boss at (2048, 768) the
    // side is met first: the arrow's y is 384 + 768 x 480 / 2048 = 564 and the label's 384 + 768 x
    // 448 / 2048 = 552. Bearings run clockwise from straight up. Text on the right edge is
    // right-justified and so grows inwards.
    const Case cases[] = {
        {kIndicatorEnemy, kEnemyAircraftTargets, Target(1228.8, 0), 992, 384, 960, 384, kJustifyRight, M_PI / 2},
        {kIndicatorHelo, kEnemyHelicopterTargets, Target(0, 1152), 512, 736, 512, 704, kJustifyCenter, 0},
        {kIndicatorCarrier, kCarrierTargets, Target(-2048, 0), 32, 384, 64, 384, kJustifyLeft, 1.5 * M_PI},
        {kIndicatorRogue, kEnemyRogueTargets, Target(0, -1536, 0, 0, 0, "Vask"), 512, 32, 512, 64, kJustifyCenter,
         M_PI},
        {kIndicatorGroundBoss, kGroundBossTargets, Target(2048, 768, 1), 992, 564, 960, 552, kJustifyRight,
         M_PI / 2 - std::atan2(768, 2048)},
        {kIndicatorSnakeBoss, kSnakeBossTargets, Target(1024, 2304, 2), 512 + 1024 * 352 / 2304.0, 736,
         512 + 1024 * 320 / 2304.0, 704, kJustifyCenter, std::atan2(1024, 2304)},
        {kIndicatorBoss, kBossTargets, Target(-3072, -768), 32, 264, 64, 272, kJustifyLeft,
         1.5 * M_PI - std::atan2(768, 3072)},
        {kIndicatorGroundUnit, kGroundUnitTargets, Target(-1024, 2304, 2), 512 - 1024 * 352 / 2304.0, 736,
         512 - 1024 * 320 / 2304.0, 704, kJustifyCenter, 2 * M_PI - std::atan2(1024, 2304)},
        {kIndicatorGoody, kGoodyTargets, Target(-500, -2000, 0, 0, 0, "Shield"), 424, 32, 432, 64, kJustifyCenter,
         M_PI + std::atan2(500, 2000)},
        {kIndicatorTimeMachineComponent, kGoodyTargets, Target(3000, -100, 0, 0, 1), 992, 368, 960,
         384 - 100 * 448 / 3000.0, kJustifyRight, M_PI / 2 + std::atan2(100, 3000)},
    };
    for (const Case& c : cases)
    {
        IndicatorTarget target = c.target;
        target.x += px;
        target.y += py;
        // Goodies and components share one pool; the component flag decides which of the two
        // categories a target belongs to.
        Pool(c.source).push_back(target);
    }
    // Objects that do not count, nearer than those above, and counting ones farther away.
    Pool(kEnemyAircraftTargets).push_back(Target(px - 1300, py, 0, 1));      // hidden from the radar
    Pool(kEnemyAircraftTargets).push_back(Target(px + 3000, py));            // farther
    Pool(kEnemyHelicopterTargets).push_back(Target(px - 1300, py, 0, 1));    // hidden
    // 1300 is beyond a screen's width, so distance does not rule this one out; it is nearer than
    // the 2187 of the boss that counts, and its state alone keeps it from being chosen.
    Pool(kGroundBossTargets).push_back(Target(px - 1300, py, 0));            // not present
    Pool(kGroundBossTargets).push_back(Target(px - 1300, py, 3));            // not present
    Pool(kSnakeBossTargets).push_back(Target(px - 1300, py, 0));             // not present
    Pool(kGroundUnitTargets).push_back(Target(px - 1300, py, 1, 1));         // hidden
    Pool(kGoodyTargets).push_back(Target(px + 5000, py, 0, 0, 0, "Fuel"));   // a farther goody
    Pool(kGoodyTargets).push_back(Target(px + 5000, py - 10, 0, 0, 1));      // a farther component
    indicator->warpPointSet = 1;
    // 614.4 is 0.6 of the width: too near for an aircraft's arrow, far enough for the warp point.
    indicator->warpPointX = px + 614.4;
    indicator->warpPointY = py;

    indicator->Update();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(ItemIndicator::kCategories[c.category].label);
        const ItemIndicator::IndicatorRecord& record = indicator->records[c.category];
        ASSERT_EQ(record.shown, 1);
        EXPECT_NEAR(record.arrowX, c.arrowX, 1e-9);
        EXPECT_NEAR(record.arrowY, c.arrowY, 1e-9);
        EXPECT_NEAR(record.labelX, c.labelX, 1e-9);
        EXPECT_NEAR(record.labelY, c.labelY, 1e-9);
        EXPECT_EQ(record.justification, c.justification);
        EXPECT_NEAR(record.arrowBearing, c.bearing, 1e-9);
        EXPECT_STREQ(record.label, ItemIndicator::kCategories[c.category].label);
    }
    EXPECT_STREQ(indicator->records[kIndicatorRogue].name, "Vask");
    EXPECT_STREQ(indicator->records[kIndicatorGoody].name, "Shield");
    EXPECT_EQ(indicator->records[kIndicatorTimeMachineComponent].hasName, 0);
    // The warp point counts from half a screen away.
    const ItemIndicator::IndicatorRecord& warp = indicator->records[kIndicatorWarpPoint];
    ASSERT_EQ(warp.shown, 1);
    EXPECT_NEAR(warp.arrowX, 992, 1e-9);
    EXPECT_NEAR(warp.arrowY, 384, 1e-9);
    EXPECT_EQ(warp.justification, kJustifyRight);

    // Without the controlled aircraft, distances are taken from (0, 0).
    aircraft.present = false;
    state.Advance(0.05);
    indicator->Update();
    // (2228.8, 2000) from the origin is on the top edge.
    EXPECT_NEAR(indicator->records[kIndicatorEnemy].arrowX, 512 + 2228.8 * 352 / 2000, 1e-9);
    EXPECT_NEAR(indicator->records[kIndicatorEnemy].arrowY, 736, 1e-9);
}

TEST_F(ItemIndicatorTest, TargetsWithinAScreenGetNoArrow)
{
    struct Case
    {
        double dx, dy;
        int32_t enemyShown, warpShown;
    };
    // A target is out of sight once it is more than a screen away in x or in y; for the warp point
    // half a screen will do. Exactly (1024, 768) still counts as within, and at (0, 0) there is no
    // direction, yet the arrow must stay finite.
    const Case cases[] = {
        {0.6 * 1024, 0, 0, 1},  {1.2 * 1024, 0, 1, 1}, {0.4 * 1024, 0, 0, 0}, {1024, 768, 0, 1},
        {0, 0.6 * 768, 0, 1},   {0, -1.01 * 768, 1, 1}, {0, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        Pool(kEnemyAircraftTargets) = {Target(c.dx, c.dy)};
        indicator->warpPointSet = 1;
        indicator->warpPointX = c.dx;
        indicator->warpPointY = c.dy;
        state.Advance(0.05);
        indicator->Update();
        EXPECT_EQ(indicator->records[kIndicatorEnemy].shown, c.enemyShown);
        EXPECT_EQ(indicator->records[kIndicatorWarpPoint].shown, c.warpShown);
        EXPECT_TRUE(std::isfinite(indicator->records[kIndicatorEnemy].arrowX));
    }
    indicator->warpPointSet = 0;
    state.Advance(0.05);
    indicator->Update();
    EXPECT_EQ(indicator->records[kIndicatorWarpPoint].shown, 0) << "no warp point placed";
    Pool(kEnemyAircraftTargets).clear();
    state.Advance(0.05);
    indicator->Update();
    EXPECT_EQ(indicator->records[kIndicatorEnemy].shown, 0) << "an empty pool";
}

TEST_F(ItemIndicatorTest, TheSearchRunsEveryFiftyMillisecondsAndThePulseEveryStep)
{
    Pool(kBossTargets) = {Target(3000, 0)};
    indicator->Update();
    ASSERT_EQ(indicator->records[kIndicatorBoss].shown, 1);
    indicator->highlight = 6;
    // The target jumps to the other side, so the arrow tells whether a new search has run: not
    // after 0.04 s, but after 0.05 s.
    Pool(kBossTargets)[0].x = -3000;
    Run(0.04);
    EXPECT_NEAR(indicator->records[kIndicatorBoss].arrowX, 992, 1e-9) << "between searches";
    EXPECT_NEAR(indicator->highlightPhase, 8 * M_PI * 0.04, 1e-9);
    Run(0.01);
    EXPECT_NEAR(indicator->records[kIndicatorBoss].arrowX, 32, 1e-9);
    Run(0.2);
    // 0.25 s in all is one full turn. The remainder takes a phase just under 2 pi and one just
    // over 0 as the same, since rounding may leave it on either side of the wrap.
    EXPECT_NEAR(std::remainder(indicator->highlightPhase, 2 * M_PI), 0.0, 1e-9) << "four pulses a second";
    EXPECT_LT(indicator->highlightPhase, 2 * M_PI);
    indicator->highlight = 0;
    const double phase = indicator->highlightPhase;
    Run(0.1);
    EXPECT_DOUBLE_EQ(indicator->highlightPhase, phase);
}

TEST_F(ItemIndicatorTest, TheAircraftLearnsWhetherAGroundTargetIsNear)
{
    struct Case
    {
        bool bossNear, unitNear;
        int32_t unitState;
        int32_t expected;
    };
    const Case cases[] = {
        {false, false, 1, 0}, {true, false, 1, 1}, {false, true, 1, 1}, {false, true, 0, 0}, {true, true, 2, 1},
    };
    aircraft.present = true;
    for (const Case& c : cases)
    {
        // 900 is within a screen's width and 700 within its height, so near here means what gets
        // no arrow. A unit in state 0 does not count however near it is.
        Pool(kGroundBossTargets) = {Target(c.bossNear ? 900 : 3000, 0, 1)};
        Pool(kGroundUnitTargets) = {Target(0, c.unitNear ? -700 : -3000, c.unitState)};
        state.Advance(0.05);
        indicator->Update();
        EXPECT_EQ(aircraft.groundTarget, c.expected) << c.bossNear << c.unitNear << c.unitState;
    }
    aircraft.present = false;
    // -1 is neither answer, so it shows whether the update writes the flag at all.
    aircraft.groundTarget = -1;
    state.Advance(0.05);
    indicator->Update();
    EXPECT_EQ(aircraft.groundTarget, -1) << "nothing to tell without an aircraft";
}

TEST_F(ItemIndicatorTest, StartsOnlyWhenReady)
{
    EXPECT_FALSE(indicator->StartIndicator(nullptr));
    ItemIndicator fresh;
    EXPECT_FALSE(fresh.StartIndicator(arrow.get()));
    EXPECT_EQ(fresh.started, 0);
    // No timer is set yet; an indicator that has not been started returns before it needs one.
    fresh.Update(); // nothing before a start
    fresh.videoTimer = &state.timer;
    EXPECT_FALSE(fresh.Initialize(nullptr, &pools.sources));
    EXPECT_FALSE(fresh.Initialize(&aircraft.operations, nullptr));
    // A new level clears what the last one showed.
    Pool(kBossTargets) = {Target(3000, 0)};
    indicator->warpPointSet = 1;
    indicator->Update();
    ASSERT_EQ(indicator->records[kIndicatorBoss].shown, 1);
    ASSERT_TRUE(indicator->StartIndicator(arrow.get()));
    EXPECT_EQ(indicator->records[kIndicatorBoss].shown, 0);
    EXPECT_EQ(indicator->warpPointSet, 0);
    // Zero lies far behind the clock, so the first update after a start searches at once.
    EXPECT_DOUBLE_EQ(indicator->lastUpdateTime, 0.0);
}

} // namespace
