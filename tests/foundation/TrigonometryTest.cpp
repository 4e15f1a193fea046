/*
 * Checks sine and cosine read from tables, then the mapping from world to screen and the
 * visibility test of the view. The tables are static and shared by all tests in the process, so
 * the check of the unfilled state has to run before any fixture test fills them. The fixture calls
 * Initialize before each of its tests, which relies on repeated calls leaving filled tables alone.
 * The view tests use no shared state and each build their own view.
 */
#include "Trigonometry.h"
#include "ViewTransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double kPi = 3.141592653589793;

// Runs first in this program: the tables are filled once per process.
TEST(TrigonometryBeforeInitialize, LookupsGiveZero)
{
    if (Trigonometry::initialized != 0)
        GTEST_SKIP() << "tables already filled by an earlier test in this process";
    EXPECT_EQ(Trigonometry::Sin(1.0), 0.0);
    // Filled tables would give 1 here, so this is the check that really tells the two states
    // apart.
    EXPECT_EQ(Trigonometry::Cos(0.0), 0.0);
}

class TrigonometryTest : public ::testing::Test
{
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test reads tables that
    // could not be filled.
    void SetUp() override { ASSERT_TRUE(trigonometry.Initialize()); }
};

TEST_F(TrigonometryTest, TablesAreFilledByRepeatedSteps)
{
    EXPECT_DOUBLE_EQ(Trigonometry::angle360, 2.0 * kPi);
    // The step is a full turn divided by 7199, not 7200, so entry 0 and entry 7199 both lie on the
    // same heading, one full turn apart.
    EXPECT_DOUBLE_EQ(Trigonometry::angleDelta, 0.0008727858462535889);
    EXPECT_EQ(Trigonometry::sinTable[0], 0.0);
    EXPECT_EQ(Trigonometry::cosTable[0], 1.0);
    EXPECT_NEAR(Trigonometry::sinTable[7199], 0.0, 1e-9);
    EXPECT_NEAR(Trigonometry::cosTable[1800], std::cos(1800 * Trigonometry::angleDelta), 1e-12);
    // A second call keeps the tables.
    double* tableBefore = Trigonometry::sinTable;
    EXPECT_TRUE(trigonometry.Initialize());
    EXPECT_EQ(Trigonometry::sinTable, tableBefore);
}

TEST_F(TrigonometryTest, AnglesReadTheirEntries)
{
    struct Case { double angle; int index; };
    // Positions are cut down, not rounded: a quarter turn is 7199 / 4 = 1799.75 and reads entry
    // 1799. Whole turns are removed first, so 2 pi reads entry 0, while an angle just below it
    // reads 7198. The angle -7 needs two turns added to become positive.
    const Case cases[] = {
        {0.0, 0},
        {kPi / 2.0, 1799},
        {-2.0 * kPi, 0},
        {2.0 * kPi, 0},
        {-0.5, static_cast<int>((2.0 * kPi - 0.5) * Trigonometry::kIndexScale)},
        {7.0, static_cast<int>((7.0 - 2.0 * kPi) * Trigonometry::kIndexScale)},
        {-7.0, static_cast<int>((-7.0 + 4.0 * kPi) * Trigonometry::kIndexScale)},
        {2.0 * kPi - 1e-12, 7198},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Trigonometry::TableIndex(c.angle), c.index) << c.angle;
        EXPECT_EQ(Trigonometry::Sin(c.angle), Trigonometry::sinTable[c.index]) << c.angle;
        EXPECT_EQ(Trigonometry::Cos(c.angle), Trigonometry::cosTable[c.index]) << c.angle;
    }
    EXPECT_EQ(Trigonometry::Sin(-0.5), Trigonometry::Sin(2.0 * kPi - 0.5));
    // Entry 1799 lies three quarters of a step before the peak, which costs about 2e-7, well
    // inside the tolerance.
    EXPECT_NEAR(Trigonometry::Sin(kPi / 2.0), 1.0, 1e-6);
    EXPECT_NEAR(Trigonometry::Cos(kPi), -1.0, 1e-5);
}

TEST_F(TrigonometryTest, UnusableAnglesStayInsideTheTables)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    const double angles[] = {nan, -nan, infinity, -infinity, 1e300, -1e300, 1e15, -1e15,
                             std::numeric_limits<double>::max(), std::numeric_limits<double>::denorm_min(),
                             -std::numeric_limits<double>::denorm_min()};
    for (double angle : angles)
    {
        // Converting NaN, infinity or a huge double straight to int is undefined in C++, so the
        // index has to be settled before any such cast.
        const int index = Trigonometry::TableIndex(angle);
        EXPECT_GE(index, 0) << angle;
        EXPECT_LT(index, Trigonometry::kTableSize) << angle;
        EXPECT_TRUE(std::isfinite(Trigonometry::Sin(angle))) << angle;
        EXPECT_TRUE(std::isfinite(Trigonometry::Cos(angle))) << angle;
    }
    // NaN reads as angle 0 does, giving a cosine of exactly 1.
    EXPECT_EQ(Trigonometry::Cos(nan), 1.0);
    // Large but exact angles still land on the right heading.
    EXPECT_NEAR(Trigonometry::Sin(1e15), std::sin(1e15), 2e-3);
    // One table step is about 0.0009, so 2e-3 leaves little slack. Taking off whole turns with 2
    // pi rounded to a double would drift by about 0.04 over the 1.6e14 turns in 1e15 and fail
    // here.
    EXPECT_NEAR(Trigonometry::Cos(-1e15), std::cos(-1e15), 2e-3);
}

TEST(ViewTransform, AFreshViewShowsTheStartArea)
{
    const ViewTransform view;
    EXPECT_EQ(view.visibleAreaLeft, 0.0);
    EXPECT_EQ(view.visibleAreaRight, 128.0);
    EXPECT_EQ(view.visibleAreaBottom, 0.0);
    EXPECT_EQ(view.visibleAreaTop, 128.0);
    EXPECT_EQ(view.visibleAreaHalfWidth, 64.0);
    EXPECT_EQ(view.visibleAreaHalfHeight, 64.0);
    EXPECT_EQ(view.shipTargetX, 0.0);
    EXPECT_EQ(view.shipTargetY, 0.0);
    EXPECT_EQ(view.shipTargetDisplayX, 0.0);
    EXPECT_EQ(view.shipTargetDisplayY, 0.0);
}

// The screen position is the world position minus the target plus the display point: 990 - 1000 +
// 400 = 390. Y runs the same way as X and is not flipped: -200 + 250 + 300 = 350.
TEST(ViewTransform, AWorldPointIsShownOffsetByTheFollowedPoint)
{
    ViewTransform view;
    view.shipTargetX = 1000.0;
    view.shipTargetY = -250.0;
    view.shipTargetDisplayX = 400.0;
    view.shipTargetDisplayY = 300.0;
    // The followed point is shown at its display point; others keep their offset from it.
    EXPECT_EQ(view.ScreenX(1000.0), 400.0);
    EXPECT_EQ(view.ScreenY(-250.0), 300.0);
    EXPECT_EQ(view.ScreenX(990.0), 390.0);
    EXPECT_EQ(view.ScreenY(-200.0), 350.0);
}

TEST(ViewTransform, ACircleMustReachIntoTheVisibleArea)
{
    ViewTransform view;
    view.SetVisibleArea(800.0, 600.0);
    EXPECT_EQ(view.visibleAreaRight, 800.0);
    EXPECT_EQ(view.visibleAreaTop, 600.0);
    EXPECT_EQ(view.visibleAreaHalfWidth, 400.0);
    EXPECT_EQ(view.visibleAreaHalfHeight, 300.0);
    struct Case
    {
        double x, y;
        bool reaches;
    };
    // Radius 10: touching an edge is not enough, a hair inside is.
    const Case cases[] = {{400, 300, true},   {-10, 300, false},  {-9.5, 300, true}, {810, 300, false},
                          {809.5, 300, true}, {400, -10, false},  {400, 610, false}, {400, 609.5, true},
                          {-9.5, -9.5, true}, {-20, -20, false}};
    // Each axis is tested by itself. The circle at (-9.5, -9.5) reaches 0.5 past both edges and
    // counts, although the corner is about 13.4 away, more than its radius of 10.
    for (const Case& c : cases)
        EXPECT_EQ(view.Reaches(c.x, c.y, 10.0), c.reaches) << c.x << ", " << c.y;
}

} // namespace
