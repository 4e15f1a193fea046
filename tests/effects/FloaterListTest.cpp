// Floaters without a window: the fade-in, hold and fade-out with their
// drift, the delay, the directional presets, the burst, and the starts that
// are refused before they take a slot.
#include <gtest/gtest.h>

#include <memory>

#include "EffectsTestState.h"
#include "FloaterList.h"
#include "SpriteImage.h"
#include "WorldFakes.h"

namespace {

// Checks the life of a floater, an image that fades in, holds while it drifts and fades out again,
// together with the starts that are refused. The fixture lends the list a clock, a random
// generator and a particle recorder, so time advances just as far as a test lets it and a burst
// leaves a record instead of real particles. Tests start a floater, take it from the end of the
// list, step the list's Update and read the floater's fields.
class FloaterListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(state.AddSheet(kSprite, 1, 0.0, 0, 32));
        list = std::make_unique<FloaterList>();
        list->random.lent = &state.random;
        list->videoTimer = &state.timer;
        ASSERT_TRUE(list->Initialize(&particles.operations));
    }
    void TearDown() override { list.reset(); }
    void Run(double seconds)
    {
        state.Run(seconds, [&] { list->Update(); });
    }

    static constexpr uint32_t kSprite = 53100;
    EffectsTestState state;
    FakeParticles particles;
    std::unique_ptr<FloaterList> list;
};

TEST_F(FloaterListTest, FadesInStillThenDriftsWhileHoldingAndFadingOut)
{
    ASSERT_TRUE(list->StartHorizontalFloater(kSprite, 100, 200, true, false));
    Floater* floater = list->lastObject;
    EXPECT_EQ(floater->state, Floater::kFadingIn);
    EXPECT_DOUBLE_EQ(floater->fadeLevel, 1.0);
    // Visible about 3 s, moving only in the last 2.5 s.
    double visible = 0, firstMove = -1, elapsed = 0;
    state.RunUntil([&] { return !floater->objectActive; },
                   [&] {
                       list->Update();
                       elapsed += 0.01;
                       // The range counts on kFadingIn, the hold and kFadingOut following one
                       // another in the enum; the waiting, finished and idle states must lie
                       // outside it.
                       if (floater->state >= Floater::kFadingIn && floater->state <= Floater::kFadingOut)
                           visible += 0.01;
                       if (firstMove < 0 && floater->x != 100)
                           firstMove = elapsed;
                   },
                   10);
    EXPECT_NEAR(visible, 3.0, 0.03);
    EXPECT_NEAR(firstMove, 0.5, 0.03);
    EXPECT_DOUBLE_EQ(floater->y, 200);
    // Hold 1 s at 32/s^2 then 1.5 s at 48/s^2: about 16 + 32 x 1.5 + 24 x 1.5^2 units.
    EXPECT_NEAR(floater->x - 100, 16 + 48 + 54, 2.0);
    EXPECT_EQ(floater->state, Floater::kIdle);
    EXPECT_TRUE(list->IsInactive());
}

TEST_F(FloaterListTest, DirectionalPresets)
{
    struct Case
    {
        bool horizontal, positive;
        double accelerationX, accelerationY;
    };
    // For the vertical ones a true flag gives a negative y acceleration.
    const Case cases[] = {
        {true, true, 32, 0}, {true, false, -32, 0}, {false, true, 0, -32}, {false, false, 0, 32}};
    for (const Case& c : cases)
    {
        ASSERT_TRUE(c.horizontal ? list->StartHorizontalFloater(kSprite, 0, 0, c.positive, false)
                                 : list->StartVerticalFloater(kSprite, 0, 0, c.positive, false));
        const Floater* floater = list->lastObject;
        EXPECT_DOUBLE_EQ(floater->accelerationX, c.accelerationX);
        EXPECT_DOUBLE_EQ(floater->accelerationY, c.accelerationY);
        EXPECT_DOUBLE_EQ(floater->fadeInTime, 0.5);
        EXPECT_DOUBLE_EQ(floater->holdTime, 1.0);
        EXPECT_DOUBLE_EQ(floater->fadeOutTime, 1.5);
    }
    EXPECT_TRUE(particles.started.empty());
}

TEST_F(FloaterListTest, ADelayedFloaterWaitsUntilTheClockHasPassedItsStart)
{
    ASSERT_TRUE(list->StartFloater(kSprite, 0, 0, 0, 10, 0.2, 0.2, 0.2, 1.0, false));
    Floater* floater = list->lastObject;
    EXPECT_EQ(floater->state, Floater::kWaiting);
    EXPECT_DOUBLE_EQ(floater->startTime, 101.0);
    Run(0.99);
    EXPECT_EQ(floater->state, Floater::kWaiting);
    // Set by hand, since adding up steps of 0.01 need not give exactly 101.
    state.timer.clock = 101.0; // exactly at the start: still waiting
    list->Update();
    EXPECT_EQ(floater->state, Floater::kWaiting);
    Run(0.01);
    EXPECT_EQ(floater->state, Floater::kFadingIn);

    // Fades of no length pass in a step each instead of dividing by zero.
    ASSERT_TRUE(list->StartFloater(kSprite, 0, 0, 0, 0, 0.0, 0.0, 0.0, 0.0, false));
    Floater* instant = list->lastObject;
    const double ran = state.RunUntil([&] { return !instant->objectActive; }, [&] { list->Update(); }, 1.0);
    EXPECT_LE(ran, 0.05);
    EXPECT_DOUBLE_EQ(instant->fadeLevel, 1.0);
}

TEST_F(FloaterListTest, DoneFadingOnlyWhenEveryActiveFloaterHasFinished)
{
    EXPECT_TRUE(list->IsDoneFading());
    EXPECT_TRUE(list->IsInactive());
    ASSERT_TRUE(list->StartFloater(kSprite, 0, 0, 0, 0, 0.1, 0.1, 0.1, 0, false));
    ASSERT_TRUE(list->StartFloater(kSprite, 0, 0, 0, 0, 0.1, 0.5, 0.1, 0, false));
    // The first lasts 0.3 s in all and the second 0.7 s, so the first finishes while the second
    // still holds.
    Floater* quick = list->firstObject;
    Floater* slow = list->lastObject;
    state.RunUntil([&] { return quick->state == Floater::kFinished; }, [&] { list->Update(); }, 2);
    EXPECT_FALSE(list->IsDoneFading());
    state.RunUntil([&] { return slow->state == Floater::kFinished; }, [&] { list->Update(); }, 2);
    EXPECT_FALSE(quick->objectActive) << "finished floaters leave at their next update";
    // Finishing and leaving take two updates: a finished floater already counts as done but keeps
    // its slot until the next one, hence done and not yet inactive.
    EXPECT_TRUE(list->IsDoneFading());
    EXPECT_FALSE(list->IsInactive());
    list->Update();
    EXPECT_TRUE(list->IsInactive());
}

TEST_F(FloaterListTest, ABurstScattersAHundredParticlesOverTheImage)
{
    ASSERT_TRUE(list->StartVerticalFloater(kSprite, 300, 400, false, true));
    ASSERT_EQ(particles.Count(FloaterList::kBurstParticleKind), 100);
    ASSERT_EQ(particles.started.size(), 100u);
    for (const FakeParticles::Started& p : particles.started)
    {
        // The image is 32 units wide and high, so particles start within 16 units of its centre at
        // (300, 400): 284 up to but not including 316 across.
        EXPECT_GE(p.x, 300 - 16);
        EXPECT_LT(p.x, 300 + 16);
        EXPECT_GE(p.y, 400 - 16);
        EXPECT_LT(p.y, 400 + 16);
    }
}

TEST_F(FloaterListTest, StartsWithoutAnImageAreRefusedBeforeTakingASlot)
{
    const uint16_t linked = list->numberObjects;
    EXPECT_FALSE(list->StartHorizontalFloater(99999999, 0, 0, true, true));
    EXPECT_FALSE(list->StartVerticalFloater(4242, 0, 0, true, false));
    EXPECT_FALSE(list->StartFloater(4242u, 0, 0, 0, 0, 1, 1, 1, 0, false));
    // The null pointer picks another overload than the resource ID above. Both this start and the
    // first ask for a burst, which must not go off for a refused floater.
    EXPECT_FALSE(list->StartFloater(nullptr, 0, 0, 0, 0, 1, 1, 1, 0, true));
    EXPECT_EQ(list->numberObjects, linked);
    EXPECT_TRUE(particles.started.empty());
    // A full pool refuses too (999 live of 1000 slots).
    int started = 0;
    // No update runs in this loop, so no slot comes free and it ends at the first refusal.
    while (list->StartFloater(kSprite, 0, 0, 0, 0, 1, 1, 1, 0, false))
        ++started;
    EXPECT_EQ(started, FloaterList::kFloaterCount - 1);
    FloaterList unready;
    EXPECT_FALSE(unready.StartHorizontalFloater(kSprite, 0, 0, true, false));
    unready.videoTimer = &state.timer;
    EXPECT_FALSE(unready.Initialize(nullptr));
}

} // namespace
