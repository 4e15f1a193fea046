// The load screen under a stream of record callbacks: a frame is drawn for a
// record only when a display refresh has passed since the last frame, since
// the screen would look the same; the redraws between steps by the same rule.
#include "LoadScreen.h"
#include "SharedWorld.h"

#include <gtest/gtest.h>

#include "PlatformClock.h"
#include "DemoWorld.h"
#include "GameLoop.h"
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
    // The mode loop the screens under test run in.
    ModeLoop loop;
    // The frames between records are drawn on the loop and world the
    // start-up lends: here the test's loop on the program's world; the
    // start-up's are lent again at the end.
    void SetUp() override
    {
        platform::SetClockOverride(&TestClock);
        LendLoadScreenWorld(&loop, &world);
    }
    void TearDown() override
    {
        platform::SetClockOverride(nullptr);
        LendLoadScreenWorld(&demo_world::ProgramLoop(), &world);
    }
};

TEST_F(LoadScreenRedrawTest, RecordsRedrawAtMostOncePerRefresh)
{
    // Without a display the refresh is taken as 60 Hz.
    constexpr double kPeriod = 1.0 / 60.0;
    clockNow = 100.0;
    LoadScreenDraw(loop, world); // the step's own frame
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
    LoadScreenDraw(loop, world);
    const uint32_t before = loadScreenFramesDrawn;
    clockNow = 50.0;
    LoadScreenCallback(0, 1000, true);
    EXPECT_EQ(loadScreenFramesDrawn, before + 1);
}

TEST_F(LoadScreenRedrawTest, WithoutALentWorldRecordsAreCountedButNotDrawn)
{
    clockNow = 800.0;
    LoadScreenDraw(loop, world);
    LendLoadScreenWorld(nullptr, nullptr);
    const uint32_t frames = loadScreenFramesDrawn;
    const uint32_t items = loadScreenItemCounter;
    clockNow += 1.0;
    LoadScreenCallback(0, 1000, true);
    LoadScreenRedraw();
    EXPECT_EQ(loadScreenFramesDrawn, frames);
    EXPECT_EQ(loadScreenItemCounter, items + 1);
    LendLoadScreenWorld(&loop, &world);
    clockNow += 1.0;
    LoadScreenCallback(1, 1001, true);
    EXPECT_EQ(loadScreenFramesDrawn, frames + 1);
}

// The redraws between the steps' own frames that no record asks for (the
// map's layers set up one after the other) follow the same rule as a
// record's, so a run of quick layers costs no frames the player never sees.
TEST_F(LoadScreenRedrawTest, RedrawsBetweenStepsComeAtMostOncePerRefresh)
{
    // Without a display the refresh is taken as 60 Hz.
    constexpr double kPeriod = 1.0 / 60.0;
    clockNow = 2000.0;
    LoadScreenDraw(loop, world); // the step's own frame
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

TEST_F(LoadScreenRedrawTest, RecordsAndLayersShareOneRefresh)
{
    // A little over a 60 Hz refresh, so no rounding of the clock's sum makes it one short.
    constexpr double kPeriod = 1.01 / 60.0;
    clockNow = 3000.0;
    LoadScreenDraw(loop, world);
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
