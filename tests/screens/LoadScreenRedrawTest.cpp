// The load screen under a stream of record callbacks: a frame is drawn for a
// record only when a display refresh has passed since the last frame, since
// the screen would look the same.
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

class LoadScreenRedrawTest : public ::testing::Test
{
protected:
    // The frames between records are drawn on the world the start-up lends;
    // the program's, which is also what the start-up lends, stays lent.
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

TEST_F(LoadScreenRedrawTest, RecordsRedrawAtMostOncePerRefresh)
{
    // Without a display the refresh is taken as 60 Hz.
    constexpr double kPeriod = 1.0 / 60.0;
    clockNow = 100.0;
    LoadScreenDraw(world); // the step's own frame
    const uint32_t framesBefore = loadScreenFramesDrawn;
    const uint32_t itemsBefore = loadScreenItemCounter;

    struct Case { const char* name; double advance; int records; uint32_t frames; };
    const Case cases[] = {
        {"many records within one refresh", kPeriod / 200.0, 150, 0},
        {"a refresh passed", kPeriod, 1, 1},
        {"records across three refreshes", kPeriod / 2.0 + 1e-9, 6, 3},
        {"a slow record each", 0.2, 4, 4},
    };
    uint32_t expectedFrames = framesBefore;
    int records = 0;
    for (const Case& c : cases)
    {
        for (int i = 0; i < c.records; ++i)
        {
            clockNow += c.advance;
            LoadScreenCallback(static_cast<uint32_t>(i), 1000u + static_cast<uint32_t>(i), true);
        }
        records += c.records;
        expectedFrames += c.frames;
        EXPECT_EQ(loadScreenFramesDrawn, expectedFrames) << c.name;
    }
    // Every record is still counted, drawn or not.
    EXPECT_EQ(loadScreenItemCounter - itemsBefore, static_cast<uint32_t>(records));
}

TEST_F(LoadScreenRedrawTest, AClockThatWentBackDoesNotStopTheRedraws)
{
    clockNow = 500.0;
    LoadScreenDraw(world);
    const uint32_t before = loadScreenFramesDrawn;
    clockNow = 50.0;
    LoadScreenCallback(0, 1000, true);
    EXPECT_EQ(loadScreenFramesDrawn, before + 1);
}

TEST_F(LoadScreenRedrawTest, WithoutALentWorldRecordsAreCountedButNotDrawn)
{
    clockNow = 800.0;
    LoadScreenDraw(world);
    LendLoadScreenWorld(nullptr);
    const uint32_t frames = loadScreenFramesDrawn;
    const uint32_t items = loadScreenItemCounter;
    clockNow += 1.0;
    LoadScreenCallback(0, 1000, true);
    LoadScreenRedraw();
    EXPECT_EQ(loadScreenFramesDrawn, frames);
    EXPECT_EQ(loadScreenItemCounter, items + 1);
    LendLoadScreenWorld(&world);
    clockNow += 1.0;
    LoadScreenCallback(1, 1001, true);
    EXPECT_EQ(loadScreenFramesDrawn, frames + 1);
}

} // namespace
