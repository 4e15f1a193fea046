/*
 * Checks reading, setting and fading of gamma tables against a fake display backend with a clock
 * of its own, so a fade becomes a fixed series of sets that can be counted. A test adds fake
 * displays first, then makes the ModeloomFake over the backend, and only then opens them by
 * rectangle. Calls go through the public functions, and the outcome is read from the FakeDisplay:
 * its samples, its history of red values and its count of sets. Failures are planted there too, by
 * error code and number of the failing call.
 */
#include "Modeloom.h"

#include <gtest/gtest.h>

#include <vector>

#include "FakeDisplayBackend.h"

namespace {

MOGammaTable Flat(float red, float green, float blue)
{
    MOGammaTable table;
    for (int i = 0; i < 256; ++i)
    {
        table.red[i] = red;
        table.green[i] = green;
        table.blue[i] = blue;
    }
    return table;
}

// TearDown runs after the test body's locals are destroyed, so displays left in opened are
// disposed when the test's ModeloomFake is already gone, while backend, a member, still lives.
class GammaFadeTest : public ::testing::Test
{
protected:
    FakeDisplay& Add()
    {
        // Displays stand side by side: the first starts at x = 0, the second at 1024. Open relies
        // on this layout to find a display by its index.
        return backend.AddDisplay(static_cast<float>(1024 * backend.displays.size()), 0, 1024, 768,
                                  {FakeDisplayBackend::Mode(1, 1024, 768, 60, 32)});
    }
    MODisplay* Open(int index)
    {
        // The order is top, left, bottom, right; index 1 gives left 1024 and right 2048. The
        // coordinates are 16 bits wide, so the right edge fits up to index 30 (31744).
        MORect rect{0, static_cast<int16_t>(1024 * index), 768, static_cast<int16_t>(1024 * index + 1024)};
        int32_t error = 0;
        MODisplay* display = NewScreenRef(&rect, &error);
        opened.push_back(display);
        return display;
    }
    void TearDown() override
    {
        for (MODisplay* display : opened)
            DisposeScreenRef(display);
    }

    FakeDisplayBackend backend;
    std::vector<MODisplay*> opened;
};

TEST_F(GammaFadeTest, ShortTablesAreResampledTo256Entries)
{
    FakeDisplay& display = Add();
    ModeloomFake library(backend);
    MODisplay* screen = Open(0);
    MOGammaTable table;
    ASSERT_EQ(GetGamma(screen, &table), kMONoError);
    for (int i = 0; i < 256; ++i)
        ASSERT_FLOAT_EQ(table.green[i], i / 255.0f) << "256 samples stay as they are";

    display.gammaRed.clear();
    display.gammaGreen.clear();
    display.gammaBlue.clear();
    for (int i = 0; i < 128; ++i)
    {
        // 16129 is 127 squared, so red runs from 0 to 1 along a curve. Its uneven steps show which
        // two samples an entry was made from, which the straight green line would show less
        // clearly.
        display.gammaRed.push_back(static_cast<float>(i * i) / 16129.0f);
        display.gammaGreen.push_back(static_cast<float>(i) / 127.0f);
        display.gammaBlue.push_back(0.5f);
    }
    ASSERT_EQ(GetGamma(screen, &table), kMONoError);
    // Even entries are samples, odd ones lie halfway between two: entry 3 lies between samples 1
    // and 2, (1 + 4) / 2 / 16129. The loop stops at 254 because entry 255 would need sample 128,
    // one past the end; it takes the last sample instead.
    for (int i = 0; i < 255; ++i)
    {
        const std::vector<float>& red = display.gammaRed;
        float expected = (i % 2 == 0) ? red[i / 2] : red[(i - 1) / 2] + 0.5f * (red[(i + 1) / 2] - red[(i - 1) / 2]);
        ASSERT_FLOAT_EQ(table.red[i], expected) << i;
        ASSERT_FLOAT_EQ(table.blue[i], 0.5f) << i;
    }
    EXPECT_FLOAT_EQ(table.red[255], display.gammaRed[127]);
    EXPECT_FLOAT_EQ(table.green[255], 1.0f);

    // A platform that answers no samples has no table to give.
    display.gammaRed.clear();
    display.gammaGreen.clear();
    display.gammaBlue.clear();
    EXPECT_NE(GetGamma(screen, &table), kMONoError);
    EXPECT_EQ(GetGamma(screen, nullptr), kMONoError);
    EXPECT_EQ(GetGamma(nullptr, &table), kMONoDisplay);
}

TEST_F(GammaFadeTest, FadeStepsAlongTheClockAndEndsOnTheTarget)
{
    FakeDisplay& display = Add();
    ModeloomFake library(backend);
    MODisplay* screen = Open(0);
    MOGammaTable black = Flat(0, 0, 0);
    ASSERT_EQ(SetGamma(screen, &black), kMONoError);
    // Drops the set to black, so that the history holds the fade alone.
    display.redHistory.clear();
    MOGammaTable white = Flat(1, 1, 1);

    // The clock moves 0.25 s per reading: steps at t = 0.25, 0.5, 0.75, then the target.
    ASSERT_EQ(FadeToGamma(screen, &white, 1.0), kMONoError);
    // From black to white the red value equals the elapsed share of the duration. Quarters are
    // exact in binary, so the floats can be compared for equality.
    EXPECT_EQ(display.redHistory, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
}

TEST_F(GammaFadeTest, FadeCases)
{
    struct Case
    {
        const char* what;
        double seconds;
        // Counts from 1; 0 lets every set succeed.
        int failSetOnCall;
        int32_t readError;
        int32_t expected;
        // Failed calls count as well. With call 2 failing, the fade makes one good step, one
        // failed step and the final set: 3.
        int expectedSets;
        float finalRed;
    };
    // From the linear table (red 0 at entry 0... 1 at 255) to red 1.0, green and blue 0.
    const Case cases[] = {
        {"zero duration sets the target at once", 0.0, 0, 0, kMONoError, 1, 1.0f},
        {"negative duration sets the target at once", -3.0, 0, 0, kMONoError, 1, 1.0f},
        {"a failed step still ends on the target", 1.0, 2, 0, kMONoError, 3, 1.0f},
        {"a failed final set is the result", 0.0, 1, 0, -77, 1, 0.0f},
        {"an unreadable table sets nothing", 1.0, 0, -33, -33, 0, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // An empty backend puts the next display back at x = 0, where Open(0) looks for it.
        backend.displays.clear();
        FakeDisplay& display = Add();
        display.failGammaSetOnCall = c.failSetOnCall;
        display.gammaSetError = -77;
        display.gammaReadError = c.readError;
        ModeloomFake library(backend);
        MODisplay* screen = Open(0);
        MORGBColor red{65535, 0, 0};
        EXPECT_EQ(FadeToColor(screen, &red, c.seconds), c.expected);
        EXPECT_EQ(display.gammaSetCalls, c.expectedSets);
        // Entry 0 of red starts at 0, so 1.0 can only come from the target. Green at 255 and blue
        // at 128 start above 0 for the same reason.
        EXPECT_FLOAT_EQ(display.gammaRed[0], c.finalRed);
        if (c.expected == kMONoError)
        {
            EXPECT_FLOAT_EQ(display.gammaGreen[255], 0.0f);
            EXPECT_FLOAT_EQ(display.gammaBlue[128], 0.0f);
        }
        DisposeScreenRef(screen);
        // The display is disposed just above; left in the list, it would be disposed again in
        // TearDown.
        opened.clear();
    }
}

TEST_F(GammaFadeTest, FadeArgumentsAreChecked)
{
    Add();
    ModeloomFake library(backend);
    MODisplay* screen = Open(0);
    MOGammaTable table = Flat(0, 0, 0);
    MORGBColor black{0, 0, 0};
    EXPECT_EQ(FadeToGamma(nullptr, nullptr, 1.0), kMOParameterError) << "the target is tested first";
    EXPECT_EQ(FadeToGamma(nullptr, &table, 1.0), kMONoDisplay);
    EXPECT_EQ(FadeToColor(nullptr, &black, 1.0), kMONoDisplay);
    EXPECT_EQ(FadeToColor(screen, nullptr, 1.0), kMOParameterError);
    EXPECT_EQ(FadeToGammaMultiple(&screen, 1, nullptr, 1.0), kMOParameterError);
    EXPECT_EQ(FadeToGammaMultiple(nullptr, 1, &table, 1.0), kMOParameterError);
    EXPECT_EQ(FadeToGammaMultiple(&screen, -1, &table, 1.0), kMOParameterError);
}

TEST_F(GammaFadeTest, SeveralDisplaysFadeTogether)
{
    FakeDisplay& first = Add();
    // The reference to the first display is used after this second Add, so the backend must not
    // move its displays when it grows.
    FakeDisplay& second = Add();
    ModeloomFake library(backend);
    MODisplay* screens[2] = {Open(0), Open(1)};
    ASSERT_NE(screens[0], screens[1]);

    MOGammaTable targets[2] = {Flat(0.2f, 0.3f, 0.4f), Flat(0.9f, 0.8f, 0.7f)};
    EXPECT_EQ(FadeToGammaMultiple(screens, 2, targets, 1.0), kMONoError);
    // Both displays share one clock reading per step. A reading for each display would use up the
    // second in fewer steps.
    EXPECT_EQ(first.redHistory.size(), 4u) << "three steps and the target";
    EXPECT_FLOAT_EQ(first.gammaBlue[17], 0.4f);
    EXPECT_FLOAT_EQ(second.gammaRed[200], 0.9f);

    first.redHistory.clear();
    second.redHistory.clear();
    MORGBColor black{0, 0, 0};
    EXPECT_EQ(FadeToColorMultiple(screens, 2, &black, 0.0), kMONoError);
    EXPECT_EQ(first.redHistory.size(), 1u);
    EXPECT_EQ(second.redHistory.size(), 1u);
    EXPECT_FLOAT_EQ(second.gammaGreen[255], 0.0f);

    // A missing display: nothing is set anywhere.
    first.redHistory.clear();
    // The good display comes first, so an empty history proves that the whole array is checked
    // before the first set.
    MODisplay* withGap[2] = {screens[0], nullptr};
    EXPECT_EQ(FadeToGammaMultiple(withGap, 2, targets, 1.0), kMONoDisplay);
    EXPECT_TRUE(first.redHistory.empty());

    // A failed step ends the stepping, its code is the result, and every target is still set.
    first.failGammaSetOnCall = first.gammaSetCalls + 2;
    // The call count runs on through the test, so the failing call is given relative to it: the
    // first step succeeds, the second fails. FadeToColor on one display reports success in this
    // situation, while here the step's code is returned.
    first.gammaSetError = -5;
    EXPECT_EQ(FadeToGammaMultiple(screens, 2, targets, 1.0), -5);
    EXPECT_FLOAT_EQ(first.gammaRed[0], 0.2f);
    EXPECT_FLOAT_EQ(second.gammaRed[0], 0.9f);
}

} // namespace
