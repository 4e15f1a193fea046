// The load screen's redraws between the steps' own frames that no record
// asks for (the map's layers set up one after the other): drawn by the same
// rule as a record's, only when a display refresh has passed since the last
// frame, so a run of quick layers costs no frames the player never sees.
#include "LoadScreen.h"
#include "SharedWorld.h"

#include <gtest/gtest.h>

#include "PlatformClock.h"
#include "World.h"

namespace {

double clockNow = 100.0;
double TestClock()
{
    return clockNow;
}

class LoadScreenStepRedrawTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform::SetClockOverride(&TestClock);
        LendLoadScreenWorld(&world);
    }
    void TearDown() override
    {
        platform::SetClockOverride(nullptr);
        LendLoadScreenWorld(&world);
    }
};

TEST_F(LoadScreenStepRedrawTest, RedrawsBetweenStepsComeAtMostOncePerRefresh)
{
    // Without a display the refresh is taken as 60 Hz.
    constexpr double kPeriod = 1.0 / 60.0;
    clockNow = 2000.0;
    LoadScreenDraw(world); // the step's own frame
    const uint32_t itemsBefore = loadScreenItemCounter;

    struct Case { const char* name; double advance; int redraws; uint32_t frames; };
    const Case cases[] = {
        {"the map's thirteen layers within one refresh", kPeriod / 100.0, 13, 0},
        {"a refresh passed", kPeriod, 1, 1},
        {"layers across two refreshes", kPeriod / 3.0 + 1e-9, 6, 2},
        {"a slow layer each", 0.1, 3, 3},
    };
    for (const Case& c : cases)
    {
        const uint32_t before = loadScreenFramesDrawn;
        for (int i = 0; i < c.redraws; ++i)
        {
            clockNow += c.advance;
            LoadScreenRedraw();
        }
        EXPECT_EQ(loadScreenFramesDrawn - before, c.frames) << c.name;
    }
    // A redraw is not a record: the counter of the load's items stays.
    EXPECT_EQ(loadScreenItemCounter, itemsBefore);
}

TEST_F(LoadScreenStepRedrawTest, RecordsAndLayersShareOneRefresh)
{
    // A little over a 60 Hz refresh, so no rounding of the clock's sum makes it one short.
    constexpr double kPeriod = 1.01 / 60.0;
    clockNow = 3000.0;
    LoadScreenDraw(world);
    const uint32_t before = loadScreenFramesDrawn;
    // A refresh passed: the record's callback draws, and the layer right after it does not.
    clockNow += kPeriod;
    LoadScreenCallback(0, 1000, true);
    LoadScreenRedraw();
    EXPECT_EQ(loadScreenFramesDrawn, before + 1);
    // And the other way round.
    clockNow += kPeriod;
    LoadScreenRedraw();
    LoadScreenCallback(1, 1001, true);
    EXPECT_EQ(loadScreenFramesDrawn, before + 2);
}

} // namespace
