// Flying texts without a window: sliding in from either side with a particle
// trail and a burst on arrival, the damped spring from above or below after a
// delay, leaving, and the pool's capacity.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "EffectsTestState.h"
#include "FlyingTextList.h"
#include "FontSheetBuilder.h"
#include "SavedGlobals.h"
#include "TextRenderer.h"
#include "WorldFakes.h"

namespace {

// Exercises texts that move to a target on the screen, either sliding in from a side or swinging
// in on a spring. Tests start a text through Start, step the list with a clock of their own and
// read the text's displacement, which is measured from the target, so 0 means it is there. A fake
// particle system records the trail and the burst. The block glyphs give strings a width, on which
// the start positions and the burst's spread depend.
class FlyingTextListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The global renderer pointer is saved before a renderer is made, and the font sheets are
        // in place before its Initialize.
        saved.Save(TextRenderer::textRenderer);
        ASSERT_TRUE(FontSheetBuilder::LoadSheets(state.sprites.get(), FontSheetBuilder::GlyphStyle::kBlock));
        renderer = std::make_unique<TextRenderer>();
        ASSERT_TRUE(renderer->Initialize());
        list = std::make_unique<FlyingTextList>();
        list->random.lent = &state.random;
        list->videoTimer = &state.timer;
        ASSERT_TRUE(list->Initialize(&particles.operations, state.view));
    }
    void TearDown() override
    {
        list.reset();
        renderer.reset();
    }
    FlyingText* Start(FlyingTextType type, double delay, double fade = 0.0)
    {
        if (!list->StartFlyingText(type, "HIGH SCORE", 500, 300, kBoldFont, kJustifyCenter, 1, 1, 1, fade, 1.0,
                                   0.0, delay))
            return nullptr;
        return list->lastObject;
    }
    void Run(double seconds)
    {
        state.Run(seconds, [&] { list->Update(); });
    }

    EffectsTestState state; // 1024 x 768
    SavedGlobals saved;
    FakeParticles particles;
    std::unique_ptr<TextRenderer> renderer;
    std::unique_ptr<FlyingTextList> list;
};

TEST_F(FlyingTextListTest, SlidingTextsTrailParticlesBurstOnArrivalAndCreepToRest)
{
    const double width = renderer->GetStringWidth("HIGH SCORE", kBoldFont, -1);
    // Without a real width the text would start on the screen's edge and the burst would have no
    // spread to check.
    ASSERT_GT(width, 50);
    struct Case
    {
        FlyingTextType type;
        double startX;
        double creepSign;
    };
    const Case cases[] = {
        {kFlyingTextFromLeft, -width / 2, 1.0},
        {kFlyingTextFromRight, 1024 + width / 2, -1.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        // Emptied so that the counts below belong to this case alone.
        particles.started.clear();
        FlyingText* text = Start(c.type, 0.0);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->motionState, FlyingText::kMoving);
        EXPECT_DOUBLE_EQ(text->targetX + text->displacementX, c.startX) << "half its width beyond the edge";
        EXPECT_DOUBLE_EQ(text->displacementY, 0.0) << "at the target's height";
        const double start = state.timer.clock;
        const double ran =
            state.RunUntil([&] { return text->arrived == 1; }, [&] { list->Update(); }, 1.0);
        // Sliding takes 25 steps, and rounding may add one more. The arrival time itself is
        // reckoned as start + 0.25 and not read from the clock at that step, so it is held to a
        // far smaller tolerance.
        EXPECT_NEAR(ran, 0.25, 0.011);
        EXPECT_NEAR(text->arrivalTime, start + 0.25, 1e-12);
        // The trail: 100 particles a second while sliding, at the text and with its speed.
        const int trail = particles.Count(FlyingText::kTrailParticleKind);
        EXPECT_GE(trail, 24);
        EXPECT_LE(trail, 26);
        // Distance over time: a text 200 wide from the left starts at -100 and covers 600 units in
        // 0.25 s, which is 2400 a second.
        EXPECT_NEAR(particles.started.front().velocityX, -(c.startX - 500) / 0.25, 1e-9);
        // The burst: 50 across the text's width on its line.
        ASSERT_EQ(particles.Count(FlyingText::kBurstParticleKind), 50);
        for (const FakeParticles::Started& p : particles.started)
            if (p.kind == FlyingText::kBurstParticleKind)
            {
                EXPECT_GE(p.x, 500 - width / 2);
                EXPECT_LT(p.x, 500 + width / 2);
                EXPECT_DOUBLE_EQ(p.y, 300);
            }
        // Then it creeps on in its travel direction at 1.5 to 6 units a second.
        EXPECT_GE(c.creepSign * text->velocityX, 1.5);
        EXPECT_LT(c.creepSign * text->velocityX, 6.0);
        EXPECT_DOUBLE_EQ(text->velocityY, 0.0);
        const double x = text->displacementX;
        Run(0.5);
        EXPECT_GT(c.creepSign * (text->displacementX - x), 0.5) << "it creeps on";
        // The creep dies away: a minute on, the text rests a few units past its
        // target instead of drifting into whatever stands beside it.
        Run(60.0);
        const double rested = text->displacementX;
        EXPECT_GT(c.creepSign * rested, 0.0);
        EXPECT_LT(c.creepSign * rested, 6.5);
        Run(30.0);
        EXPECT_NEAR(text->displacementX, rested, 1e-6) << "it has come to rest";
        EXPECT_EQ(particles.Count(FlyingText::kBurstParticleKind), 50) << "one burst only";
    }
}

TEST_F(FlyingTextListTest, ASpringTextWaitsForItsDelayThenSettlesOnItsTarget)
{
    FlyingText* text = Start(kFlyingTextSpring, 2.0);
    ASSERT_NE(text, nullptr);
    const double startX = text->targetX + text->displacementX;
    const double startY = text->targetY + text->displacementY;
    // x may be anywhere across the screen, while y is 64 units outside it: -64 or 832.
    EXPECT_GE(startX, 0.0);
    EXPECT_LT(startX, 1024.0);
    EXPECT_TRUE(startY == -64.0 || startY == 768.0 + 64.0) << startY;
    EXPECT_LT(std::fabs(text->velocityX), 64.0);
    Run(1.99);
    EXPECT_EQ(text->motionState, FlyingText::kWaiting) << "unseen during the delay";
    EXPECT_DOUBLE_EQ(text->targetY + text->displacementY, startY);
    // 1.99 + 0.03 s passes the 2 s delay; up to then the displacement must not change.
    Run(0.03);
    EXPECT_EQ(text->motionState, FlyingText::kMoving);
    // The spring settles; an axis under 2 units and 2 units a second snaps to the target.
    const double settled = state.RunUntil([&] { return text->displacementX == 0.0 && text->displacementY == 0.0; },
                                          [&] { list->Update(); }, 5.0);
    EXPECT_LT(settled, 5.0);
    // An exact 0 can be waited for because of the snap; a spring that merely decays would go on
    // getting smaller.
    EXPECT_DOUBLE_EQ(text->displacementX, 0.0);
    EXPECT_DOUBLE_EQ(text->displacementY, 0.0);
    Run(1.0);
    EXPECT_LT(std::fabs(text->displacementY), 2.0) << "it stays there";
    EXPECT_TRUE(particles.started.empty()) << "springs leave no particles";
}

TEST_F(FlyingTextListTest, LeavingFadesOverHalfASecondAndFreesTheSlot)
{
    FlyingText* text = Start(kFlyingTextFromLeft, 0.0, 0.2);
    ASSERT_NE(text, nullptr);
    Run(1.0);
    // Leaving needs the flag and its start time together: progress is the time since then over 0.5
    // s, so 0.25 s gives 0.5.
    text->leaving = 1;
    text->leaveStartTime = state.timer.clock;
    Run(0.25);
    EXPECT_NEAR(text->leaveProgress, 0.5, 1e-9);
    EXPECT_TRUE(text->objectActive);
    Run(0.26);
    EXPECT_FALSE(text->objectActive);
    EXPECT_EQ(text->motionState, FlyingText::kFinished);
    EXPECT_EQ(list->numberObjects, 0);
}

TEST_F(FlyingTextListTest, APoolOfAThousandHoldsNineHundredAndNinetyNine)
{
    for (int i = 0; i < FlyingTextList::kFlyingTextCount - 1; ++i)
        ASSERT_NE(Start(kFlyingTextSpring, 0.0), nullptr) << i;
    EXPECT_EQ(Start(kFlyingTextSpring, 0.0), nullptr);
    list->firstObject->leaving = 1;
    // Set a second back, beyond the half second of leaving, so that one update frees the slot.
    list->firstObject->leaveStartTime = state.timer.clock - 1.0;
    list->Update();
    EXPECT_NE(Start(kFlyingTextSpring, 0.0), nullptr) << "a freed slot is used again";
    EXPECT_FALSE(list->StartFlyingText(kFlyingTextSpring, nullptr, 0, 0, kBoldFont, kJustifyLeft, 1, 1, 1, 0, 1, 0,
                                       0));
    // A list without Initialize refuses even a good text.
    FlyingTextList unready;
    EXPECT_FALSE(unready.StartFlyingText(kFlyingTextSpring, "X", 0, 0, kBoldFont, kJustifyLeft, 1, 1, 1, 0, 1, 0, 0));
}

} // namespace
