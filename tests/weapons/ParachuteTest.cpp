// The canopy's own sprite: its frames run while it sails down, and the
// parachute, not the sprite, decides its height.
#include <gtest/gtest.h>

#include <set>

#include "EffectsTestState.h"
#include "Parachute.h"
#include "ParticleList.h"
#include "RandomNumber.h"
#include "SpriteImage.h"

namespace {

class ParachuteTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        effects.particles = &particles;
        effects.random = &state.random;
        effects.timer = &state.timer;
        parachute.effects = &effects;
        state.random.Seed(77);
        ASSERT_TRUE(parachute.Initialize());
    }

    // The frames the sprite showed over `seconds` of steps, and whether the
    // sprite kept the parachute's height at every one of them.
    std::set<uint16_t> FramesShown(double seconds, bool* heightFollowed)
    {
        std::set<uint16_t> frames;
        *heightFollowed = true;
        state.Run(seconds, [&] {
            parachute.Update();
            if (parachute.active == 0)
                return;
            frames.insert(parachute.sprite.currentFrame);
            *heightFollowed = *heightFollowed && parachute.sprite.height == parachute.height;
        });
        return frames;
    }

    EffectsTestState state;
    ParticleList particles;
    EffectPools effects;
    Parachute parachute;
};

TEST_F(ParachuteTest, AnAnimatedCanopyRunsThroughItsFramesAndAStillOneKeepsItsFrame)
{
    const struct
    {
        uint32_t frames;
        size_t shown;
    } cases[] = {{4, 4}, {1, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.frames);
        const std::unique_ptr<SpriteImage> canopy = EffectsTestState::MakeSheet(c.frames, 10.0, 0);
        parachute.StartParachute(canopy.get(), false, 0, 0, false, 0, 0, 0.0, 0.0, 100.0, false, 0.0);
        ASSERT_EQ(parachute.active, 1u);
        bool heightFollowed = false;
        EXPECT_EQ(FramesShown(1.0, &heightFollowed).size(), c.shown);
        EXPECT_TRUE(heightFollowed) << "the canopy has no fall of its own";
        parachute.active = 0;
    }
}

} // namespace
