// Screen distortions without a window: presets to size and type, which slot
// a size takes at each detail level, the settings' switch, lifetimes, the
// intensity envelope of the wave types, following, the rings at both ends of
// a life, and the clipping of the copied square.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "DistortionList.h"
#include "EffectsTestState.h"
#include "GLTestContext.h"
#include "General.h"
#include "LogCapture.h"

namespace {

// Each test drives one pool on the timer inside state, with no window needed except in the texture
// tests. MakeList replaces the pool, so a reference obtained from Slot dies at the next MakeList
// and must be fetched again. Tests read and write the slots directly, which is how they see
// results that the pool's own calls don't return.
class DistortionListTest : public ::testing::Test
{
protected:
    // The pool holds a pointer to the timer in state, so it is dropped while state still exists.
    void TearDown() override { list.reset(); }
    // Builds a fresh pool in the order it needs: the clock before Initialize, which fails without
    // one, and the detail level before SetUpDistortions, which gives the slots their sizes from it
    // and works only once per pool.
    DistortionList& MakeList(int32_t detail)
    {
        list = std::make_unique<DistortionList>();
        list->videoTimer = &state.timer;
        // The address of the switch is handed over, not its value, so a test can flip
        // general.distortionsOff later and the pool sees it.
        EXPECT_TRUE(list->Initialize(&general.distortionsOff));
        list->detailLevel = detail;
        // EXPECT rather than ASSERT, because a gtest ASSERT returns without a value and this
        // function must return the list.
        EXPECT_TRUE(list->SetUpDistortions());
        return *list;
    }
    Distortion& Slot(int i) { return list->objects[i]; }
    int ActiveSlots()
    {
        int n = 0;
        for (int i = 0; i < DistortionList::kDistortionCount; ++i)
            n += Slot(i).objectActive ? 1 : 0;
        return n;
    }
    void Step(double seconds)
    {
        state.Run(seconds, [&] { list->Update(1.0); });
    }

    EffectsTestState state;
    std::unique_ptr<DistortionList> list;
};

// Presets run in threes, large, medium, small, with one type per group. Preset 41 gives (41 - 1) /
// 3 = 13 with remainder 1, so type 13, medium. Fourteen types make 42 the last valid preset, and
// 0, 43 and negatives are refused. Each case checks the bare mapping and then a real start.
TEST_F(DistortionListTest, PresetsMapToSizeAndType)
{
    struct
    {
        int preset;
        bool valid;
        Distortion::DistortionSize size;
        int type;
    } cases[] = {{1, true, Distortion::kLarge, 0},   {2, true, Distortion::kMedium, 0},
                 {3, true, Distortion::kSmall, 0},   {4, true, Distortion::kLarge, 1},
                 {40, true, Distortion::kLarge, 13}, {41, true, Distortion::kMedium, 13},
                 {42, true, Distortion::kSmall, 13}, {0, false, Distortion::kSmall, 0},
                 {43, false, Distortion::kSmall, 0}, {-5, false, Distortion::kSmall, 0}};
    MakeList(0);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "preset " << c.preset);
        Distortion::DistortionSize size = Distortion::kMedium;
        // No case expects type -1, so a valid preset that left the type unwritten would show up.
        Distortion::DistortionType type = -1;
        EXPECT_EQ(DistortionList::PresetToSizeAndType(c.preset, &size, &type), c.valid);
        EXPECT_EQ(list->StartDistortion(c.preset, 10, 10, false), c.valid);
        // For a refused preset only the return values count; what is left in size and type is not
        // checked.
        if (!c.valid)
            continue;
        EXPECT_EQ(size, c.size);
        EXPECT_EQ(type, c.type);
        // The first slot of each size at detail level 0: slot 0 is large, 1 to 4 are medium, 5 to
        // 12 are small.
        const int slot = c.size == Distortion::kLarge ? 0 : c.size == Distortion::kMedium ? 1 : 5;
        EXPECT_TRUE(Slot(slot).objectActive);
        EXPECT_EQ(Slot(slot).type, c.type);
        // Slots are freed by hand so that the next case finds its first slot idle. Without this,
        // preset 4 would be refused, because preset 1 still holds the only large slot.
        for (int i = 0; i < DistortionList::kDistortionCount; ++i)
            Slot(i).objectActive = false;
    }
}

// A size whose slots are all busy is refused even while slots of other sizes are idle: the second
// large request fails with twelve slots free.
TEST_F(DistortionListTest, EachSizeTakesOnlyItsOwnSlots)
{
    MakeList(0);
    EXPECT_TRUE(list->StartDistortion(Distortion::kLarge, 0, 0, 0, false));
    EXPECT_FALSE(list->StartDistortion(Distortion::kLarge, 0, 0, 0, false)) << "slot 0 only";
    for (int i = 1; i <= 4; ++i)
    {
        EXPECT_TRUE(list->StartDistortion(Distortion::kMedium, 1, 0, 0, false));
        EXPECT_TRUE(Slot(i).objectActive) << "lowest idle medium slot first";
    }
    EXPECT_FALSE(list->StartDistortion(Distortion::kMedium, 1, 0, 0, false));
    for (int i = 5; i <= 12; ++i)
        EXPECT_TRUE(list->StartDistortion(Distortion::kSmall, 2, 0, 0, false));
    EXPECT_FALSE(list->StartDistortion(Distortion::kSmall, 2, 0, 0, false)) << "a ninth small one";
    // One large, four medium and eight small slots make 13, so the whole pool is now busy.
    EXPECT_EQ(ActiveSlots(), 13);
    EXPECT_FALSE(list->StartDistortion(static_cast<Distortion::DistortionSize>(3), 0, 0, 0, false));
    EXPECT_FALSE(list->StartDistortion(Distortion::kSmall, 14, 0, 0, false)) << "no such type";
}

// As the detail number rises the big slots shrink: slot 0 goes from large to medium to small,
// while slot 12 stays small throughout. A request for a large distortion still goes to slot 0,
// whatever size that slot now has.
TEST_F(DistortionListTest, DetailLevelSetsTheSlotSizes)
{
    struct
    {
        int detail;
        int large, medium; // sizes of slot 0 and slots 1-4
    } cases[] = {{0, 2, 1}, {1, 1, 1}, {2, 0, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "detail " << c.detail);
        MakeList(c.detail);
        EXPECT_EQ(Slot(0).size, c.large);
        EXPECT_EQ(Slot(3).size, c.medium);
        EXPECT_EQ(Slot(12).size, Distortion::kSmall);
        // A large request at level 1 gets slot 0 as set up: medium, 1.75 s.
        ASSERT_TRUE(list->StartDistortion(1, 0, 0, false));
        // The lifetime follows the size of the slot, not the size asked for.
        EXPECT_DOUBLE_EQ(Slot(0).lifetime, Distortion::LifetimeOf(static_cast<Distortion::DistortionSize>(c.large)));
        // Each step down in size halves the texture's width: 1024, 512, 256.
        EXPECT_EQ(Slot(0).textureWidth, c.large == 2 ? 1024 : c.large == 1 ? 512 : 256);
    }
    EXPECT_FALSE(list->SetUpDistortions()) << "set up once";
}

// MakeList can't be used here, since it passes the switch and expects success. The clock is lent
// all the same, so the null setting is the only reason left for the failure.
TEST_F(DistortionListTest, RefusesToStartWithoutTheSetting)
{
    LogCapture log;
    list = std::make_unique<DistortionList>();
    list->videoTimer = &state.timer;
    EXPECT_FALSE(list->Initialize(nullptr));
    EXPECT_TRUE(log.Contains("The General singleton pointer could not be obtained."));
    EXPECT_EQ(list->initialized, 0);
}

// Two separate reasons for refusal: at level 3 the slots are never set up, while at level 0 they
// are ready but the switch blocks each start, by preset or by size.
TEST_F(DistortionListTest, NothingStartsAtLevelThreeOrWhileSwitchedOff)
{
    MakeList(3);
    EXPECT_EQ(Slot(0).setUp, 0);
    EXPECT_FALSE(list->StartDistortion(3, 0, 0, false));
    EXPECT_FALSE(list->StartDistortion(Distortion::kSmall, 0, 0, 0, false));
    EXPECT_EQ(ActiveSlots(), 0);

    MakeList(0);
    // Set after Initialize, so the refusal shows that the switch is read at the time of the start.
    // Putting it back to 0 lets the same pool start again at once.
    general.distortionsOff = 1;
    EXPECT_FALSE(list->StartDistortion(3, 0, 0, false));
    EXPECT_FALSE(list->StartDistortion(Distortion::kSmall, 0, 0, 0, false));
    general.distortionsOff = 0;
    EXPECT_TRUE(list->StartDistortion(3, 0, 0, false));
}

TEST_F(DistortionListTest, GrowingTypesEndAfterTheirLifetimeWithTheRingsFullyOpen)
{
    MakeList(0);
    ASSERT_TRUE(list->StartDistortion(2, 0, 0, false)); // medium type 0: 1.75 s
    Distortion& d = Slot(1);
    Step(0.01);
    // For the growing types t is the elapsed share of the lifetime, here 0.01 of 1.75 s, or about
    // 0.0057.
    EXPECT_NEAR(d.t, 0.01 / 1.75, 1e-9);
    // Now 1.74 s in, just short of the end, because the slot must still be active for its rings to
    // be read.
    Step(1.73);
    ASSERT_TRUE(d.objectActive);
    const int rings = Distortion::RingCount(0);
    EXPECT_NEAR(d.ringRadii[rings - 1], 1.0, 1e-3) << "full radius at the end";
    // A texture radius of half the ring radius is the undistorted picture, so the image shows no
    // jump when the distortion disappears.
    for (int k = 0; k < rings; ++k)
        EXPECT_NEAR(d.textureRadii[k], 0.5 * d.ringRadii[k], 1e-3) << "no texture offset left, ring " << k;
    // At 1.76 s the lifetime of 1.75 s has passed and the slot is idle, which lets the next start
    // take slot 1 again.
    Step(0.02);
    EXPECT_FALSE(d.objectActive);

    // Early on the pushed rings differ from the picture.
    ASSERT_TRUE(list->StartDistortion(Distortion::kMedium, 3, 0, 0, false));
    Step(0.3);
    Distortion& e = Slot(1);
    EXPECT_GT(std::fabs(e.textureRadii[1] - 0.5 * e.ringRadii[1]), 1e-3);
    // Rings 0 and 5 keep the undistorted half ratio even while ring 1 is pushed away from it.
    EXPECT_DOUBLE_EQ(e.textureRadii[0], 0.5 * e.ringRadii[0]);
    EXPECT_DOUBLE_EQ(e.textureRadii[5], 0.5 * e.ringRadii[5]);
}

// The offset is the followed position minus the start position: 110 - 100 = 10 and 220 - 200 = 20.
// Following needs all three pointers, and it doesn't prolong a growing type.
TEST_F(DistortionListTest, FollowingMovesTheCentreButNotTheLifetime)
{
    MakeList(0);
    bool alive = true;
    double fx = 110, fy = 220;
    ASSERT_TRUE(list->StartDistortion(3, 100, 200, false, &alive, &fx, &fy)); // small type 0
    Distortion& d = Slot(5);
    EXPECT_EQ(d.following, 1);
    EXPECT_DOUBLE_EQ(d.followOffsetX, 10);
    EXPECT_DOUBLE_EQ(d.followOffsetY, 20);
    // Two of three pointers: no following.
    ASSERT_TRUE(list->StartDistortion(3, 100, 200, false, &alive, &fx, nullptr));
    EXPECT_EQ(Slot(6).following, 0);
    // The flag alive stays true throughout, yet the small distortion ends at 1.25 s.
    Step(1.3);
    EXPECT_FALSE(d.objectActive) << "1.25 s whatever the followed object does";
}

// Type 13 has an intensity envelope in place of a fixed lifetime. Unfollowed it lasts 1 + 2 = 3 s;
// followed, it holds until the flag turns false and only then spends its 2 s fading.
TEST_F(DistortionListTest, WaveTypesFadeInAndOutAroundTheirFollowedObject)
{
    MakeList(0);
    // Without following: 1 s in, then 2 s out.
    ASSERT_TRUE(list->StartDistortion(40, 0, 0, false));
    Distortion& wave = Slot(0);
    EXPECT_DOUBLE_EQ(wave.intensity, 0.0);
    Step(0.5);
    EXPECT_NEAR(wave.intensity, 0.5, 1e-6);
    // At 1.02 s the one second of fading in is over, so the flag for fading out is set.
    Step(0.52);
    EXPECT_EQ(wave.fadingOut, 1);
    Step(1.0);
    // About 1.02 s into the 2 s fade the intensity is near 0.49; the tolerance covers the part of
    // a step by which the fade began late.
    EXPECT_NEAR(wave.intensity, 0.5, 0.02);
    Step(1.0);
    EXPECT_FALSE(wave.objectActive);

    // Following a live object: full strength until it dies, then 2 s out.
    bool alive = true;
    double fx = 0, fy = 0;
    ASSERT_TRUE(list->StartDistortion(41, 0, 0, false, &alive, &fx, &fy));
    Distortion& follow = Slot(1);
    // Longer than the 3 s an unfollowed wave lasts, so only the living object can be keeping it
    // going.
    Step(5.0);
    EXPECT_TRUE(follow.objectActive);
    EXPECT_DOUBLE_EQ(follow.intensity, 1.0);
    // Here t is a repeating phase and not a share of a lifetime, so it stays below 1 even after 5
    // s.
    EXPECT_GE(follow.t, 0.0);
    EXPECT_LT(follow.t, 1.0) << "the wave phase wraps every second";
    alive = false;
    // Halfway through the 2 s fade the intensity should be near 0.5; another 1.05 s takes it past
    // the end.
    Step(1.0);
    EXPECT_TRUE(follow.objectActive);
    EXPECT_LT(follow.intensity, 0.6);
    Step(1.05);
    EXPECT_FALSE(follow.objectActive);
}

// The skips count the pixels cut from the left and bottom of the square, and the width and height
// are what remains. For a left edge of -56, 56 columns are skipped and 256 - 56 = 200 are copied;
// for 900, 1024 - 900 = 124 fit.
TEST_F(DistortionListTest, CopySquareIsClippedToTheSurface)
{
    struct
    {
        int left, bottom;
        int skipX, skipY, width, height;
    } cases[] = {
        {100, 100, 0, 0, 256, 256},    // inside
        {-56, 0, 56, 0, 200, 256},     // past the left edge
        {900, 600, 0, 0, 124, 168},    // past the right and top edges
        {-300, 100, 0, 0, 0, 0},       // wholly left: skipped
        {2000, 100, 0, 0, 0, 0},       // wholly right: skipped
        {100, -1000, 0, 0, 0, 0},      // wholly below: skipped
    };
    for (const auto& c : cases)
    {
        const Distortion::CopyRectangle copy = Distortion::ClipCopy(c.left, c.bottom, 256, 256, 1024, 768);
        SCOPED_TRACE(::testing::Message() << c.left << ", " << c.bottom);
        EXPECT_EQ(copy.width, c.width);
        EXPECT_EQ(copy.height, c.height);
        // With an empty rectangle there is nothing to copy, so its skips carry no meaning and
        // aren't compared.
        if (c.width > 0)
        {
            EXPECT_EQ(copy.skipX, c.skipX);
            EXPECT_EQ(copy.skipY, c.skipY);
        }
    }
}

// Parts of a square off the screen are never copied into, so every slot's
// texture must start black, at each size. Set-up makes none (start-up pays
// for no texture); the pool makes them all, and a slot started before that
// makes its own.
TEST_F(DistortionListTest, TexturesAreMadeAfterSetUpAndStartBlack)
{
    // Reading textures back needs a real GL context, so the test is skipped, not failed, on a
    // machine that can't provide one.
    if (!GLTestContext::Acquire())
        GTEST_SKIP() << GLTestContext::FailureText();
    DistortionList& made = MakeList(0);
    for (int i = 0; i < DistortionList::kDistortionCount; ++i)
        EXPECT_EQ(Slot(i).textureName, 0u) << "slot " << i << " before any game";
    const int small = DistortionList::kDistortionCount - 1;
    ASSERT_TRUE(made.StartDistortion(Distortion::kSmall, 0, 100.0, 100.0, false));
    ASSERT_TRUE(Slot(5).objectActive);
    EXPECT_NE(Slot(5).textureName, 0u) << "a started slot makes its texture";
    // Starting one slot makes that slot's texture alone; the last small slot still has none.
    EXPECT_EQ(Slot(small).textureName, 0u);
    // Kept to show that MakeTextures leaves an existing texture in place, even when called twice.
    const uint32_t startedTexture = Slot(5).textureName;
    made.MakeTextures();
    made.MakeTextures();
    EXPECT_EQ(Slot(5).textureName, startedTexture) << "made once";
    // One slot of each size: 0 is large, 1 medium and the last one small.
    for (int i : {0, 1, small})
    {
        SCOPED_TRACE(i);
        ASSERT_NE(Slot(i).textureName, 0u);
        int width = 0, height = 0;
        const std::vector<uint8_t> pixels = GLTestContext::ReadTexture(Slot(i).textureName, &width, &height);
        EXPECT_EQ(width, Slot(i).textureWidth);
        // Four bytes per pixel. The size is asserted first so that the loop below covers whole
        // pixels and the full texture.
        ASSERT_EQ(pixels.size(), size_t(width) * size_t(height) * 4);
        size_t lit = 0;
        // Only red, green and blue are tested; the fourth byte may hold anything.
        for (size_t p = 0; p < pixels.size(); p += 4)
            lit += (pixels[p] | pixels[p + 1] | pixels[p + 2]) != 0 ? 1 : 0;
        EXPECT_EQ(lit, 0u);
    }
    EXPECT_EQ(Slot(0).textureWidth, 1024);
}

// A detail level without distortions sets up no slot, so no texture is made.
TEST_F(DistortionListTest, NoTexturesWithoutDistortions)
{
    if (!GLTestContext::Acquire())
        GTEST_SKIP() << GLTestContext::FailureText();
    // The slots exist but were never set up, so MakeTextures has to pass over them.
    DistortionList& made = MakeList(DistortionList::kNoDistortions);
    made.MakeTextures();
    for (int i = 0; i < DistortionList::kDistortionCount; ++i)
        EXPECT_EQ(Slot(i).textureName, 0u) << "slot " << i;
}

} // namespace
