// Doodads without a window: how long each kind lives (a sheet without a frame
// rate lives its lifetime), the start frame and direction, persistence near
// the view, the 2-s fade, and the pool's limit.
#include <gtest/gtest.h>

#include <memory>

#include "DoodadList.h"
#include "EffectsTestState.h"
#include "LogCapture.h"
#include "SpriteImage.h"
#include "ViewTransform.h"

namespace {

// Random numbers and time both come from state, so a test decides how far the clock moves between
// updates. Doodad pointers point into the pool's own slots and can still be read after a doodad
// has ended, until the pool itself goes.
class DoodadListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The random source and the clock are lent before Initialize, which refuses a pool without
        // a clock.
        list = std::make_unique<DoodadList>();
        list->random.lent = &state.random;
        list->videoTimer = &state.timer;
        ASSERT_TRUE(list->Initialize(state.view));
        list->InitializeScreenSize(state.view);
    }
    void TearDown() override
    {
        // The pool points at the random source and timer in state, so it is destroyed before them.
        list.reset();
    }
    // Seconds until the doodad is no longer active (up to `limit`).
    double LifeOf(Doodad* doodad, double limit)
    {
        // An end is noticed only at an update, so the result can lie up to a step past the exact
        // time; callers allow 0.011 s.
        return state.RunUntil([&] { return !doodad->objectActive; }, [&] { list->Update(); }, limit);
    }

    EffectsTestState state;
    std::unique_ptr<DoodadList> list;
};

// The expected life is the longer of the lifetime and one pass, frames / rate. Eight frames at 4
// per second take 2 s and beat 0.5 s; at 40 per second they take 0.2 s and the lifetime wins.
TEST_F(DoodadListTest, NonPersistentDoodadsLiveTheirLifetimeOrOnePassOfTheAnimation)
{
    struct
    {
        uint32_t frames;
        double rate, lifetime, expected;
    } cases[] = {
        {8, 4.0, 0.5, 2.0},  // the animation (8 frames at 4 per second) outlasts the lifetime
        {8, 40.0, 0.5, 0.5}, // the lifetime outlasts the animation
        {1, 4.0, 0.5, 0.5},  // one frame: exactly the lifetime
        {8, 0.0, 0.5, 0.5},  // no frame rate: no pass to wait for, the lifetime holds
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.frames << " frames at " << c.rate);
        // The doodad draws on this sheet without owning it. The sheet is freed at the end of each
        // round, by which time LifeOf has seen the doodad end.
        std::unique_ptr<SpriteImage> sheet = EffectsTestState::MakeSheet(c.frames, c.rate, 0);
        ASSERT_TRUE(sheet);
        Doodad* doodad = nullptr;
        ASSERT_TRUE(list->StartDoodad(sheet.get(), 50, 60, false, c.lifetime, &doodad));
        ASSERT_NE(doodad, nullptr);
        EXPECT_EQ(doodad->currentFrame, 0);
        EXPECT_DOUBLE_EQ(doodad->x, 50.0);
        // Having more than one frame is enough to count as animating, even in the case whose rate
        // is 0.
        EXPECT_EQ(doodad->animating, c.frames > 1 ? 1 : 0);
        EXPECT_NEAR(LifeOf(doodad, 10.0), c.expected, 0.011);
        EXPECT_EQ(doodad->fading, 0) << "no fade for a non-persistent doodad";
    }
}

// With four frames, 0 to 3, a persistent doodad may start on 0, 1 or 2. The start is random, so 60
// rounds are used to see both directions.
TEST_F(DoodadListTest, PersistentDoodadsStartOnAnyFrameButTheLast)
{
    std::unique_ptr<SpriteImage> sheet = EffectsTestState::MakeSheet(4, 10.0, 1);
    ASSERT_TRUE(sheet);
    bool sawForward = false, sawBackward = false;
    for (int i = 0; i < 60; ++i)
    {
        Doodad* doodad = nullptr;
        ASSERT_TRUE(list->StartDoodad(sheet.get(), 0, 0, true, 30, &doodad));
        EXPECT_LT(doodad->currentFrame, 3);
        EXPECT_GE(doodad->startAngle, 0.0f);
        // Just above two pi, so the start angle may be anywhere in a full turn, in radians.
        EXPECT_LT(doodad->startAngle, 6.2832f);
        sawForward |= doodad->frameDirection > 0;
        sawBackward |= doodad->frameDirection < 0;
        // Ends the doodad by hand; the update then takes it out of the pool before the next round.
        doodad->objectActive = false;
        list->Update();
    }
    EXPECT_TRUE(sawForward && sawBackward) << "back and forth starts either way";
}

TEST_F(DoodadListTest, PersistentDoodadStaysNearTheViewThenFades)
{
    std::unique_ptr<SpriteImage> sheet = EffectsTestState::MakeSheet(1, 0.0, 0);
    Doodad* near = nullptr;
    Doodad* far = nullptr;
    ASSERT_TRUE(list->StartDoodad(sheet.get(), 100, 100, true, 30, &near));
    // One unit more than the visible width of 1024, the nearest whole distance that counts as away
    // from the view.
    ASSERT_TRUE(list->StartDoodad(sheet.get(), 100 + 1025, 100, true, 30, &far));
    EXPECT_DOUBLE_EQ(near->visibleWidth, 1024);
    EXPECT_DOUBLE_EQ(near->visibleHeight, 768);
    state.Advance(29.99);
    list->Update();
    EXPECT_EQ(far->fading, 0);
    // Now at 30.01 s, just past the lifetime of 30, so the two doodads part ways here.
    state.Advance(0.02);
    list->Update();
    EXPECT_EQ(far->fading, 1) << "more than a visible width away when its life ends";
    EXPECT_EQ(near->fading, 0);
    state.Advance(1.0);
    list->Update();
    // One second into the 2 s fade leaves half the level.
    EXPECT_NEAR(far->fadeLevel, 0.5, 1e-6);
    state.Advance(1.01);
    list->Update();
    EXPECT_FALSE(far->objectActive);
    // The level is back at full once the doodad has ended, so the slot carries no faded value
    // onward.
    EXPECT_DOUBLE_EQ(far->fadeLevel, 1.0);

    // In view it stays 300 s past its end, then fades over 2 s.
    state.Advance(296.99);
    list->Update();
    EXPECT_EQ(near->fading, 0);
    state.Advance(1.0);
    list->Update();
    EXPECT_EQ(near->fading, 1);
    EXPECT_NEAR(LifeOf(near, 5.0), 2.0, 0.011);
}

// Two refusals that treat the caller's pointer differently: a full pool sets it to null, a missing
// image leaves it alone.
TEST_F(DoodadListTest, ThePoolHoldsNinetyNineAndRefusesMissingImages)
{
    std::unique_ptr<SpriteImage> sheet = EffectsTestState::MakeSheet(1, 0.0, 0);
    for (int i = 0; i < DoodadList::kDoodadCount - 1; ++i)
        ASSERT_TRUE(list->StartDoodad(sheet.get(), i, 0, true, 30));
    LogCapture log;
    // A non-null address that is never followed; it only shows whether the call overwrites the
    // pointer.
    Doodad* started = reinterpret_cast<Doodad*>(&log);
    EXPECT_FALSE(list->StartDoodad(sheet.get(), 0, 0, true, 30, &started));
    EXPECT_EQ(started, nullptr);
    EXPECT_TRUE(log.Contains("A new doodad could not be started."));

    // Empties the pool, so that the next refusal can only come from the missing image.
    list->ClearDoodads();
    EXPECT_EQ(list->numberObjects, 0);
    Doodad* untouched = reinterpret_cast<Doodad*>(&log);
    EXPECT_FALSE(list->StartDoodad(nullptr, 0, 0, true, 30, &untouched));
    EXPECT_EQ(untouched, reinterpret_cast<Doodad*>(&log)) << "left as it was";
    EXPECT_TRUE(log.Contains("The doodad could not be started."));
    // The failed start leaves its slot linked until an update runs, so the count is checked after
    // one.
    list->Update();
    EXPECT_EQ(list->numberObjects, 0) << "the slot taken for it is unlinked again";
}

} // namespace
