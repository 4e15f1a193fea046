// The effects' pools and overlays run on the clock they were lent (a world's),
// never on the program's: here the two clocks stand at different times and
// move by different steps. An effect lent no clock is not made ready.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "Billboard.h"
#include "DistortionList.h"
#include "DoodadList.h"
#include "EffectsTestState.h"
#include "FloaterList.h"
#include "FlyingTextList.h"
#include "FontSheetBuilder.h"
#include "General.h"
#include "ItemIndicator.h"
#include "LogCapture.h"
#include "MessageList.h"
#include "SavedGlobals.h"
#include "SpriteImage.h"
#include "TextRenderer.h"
#include "WarpNexus.h"
#include "WeatherEffects.h"
#include "WorldFakes.h"

namespace {

// Stands in for the table lookup that Billboard's Initialize asks for, so that the missing clock
// is the only thing wrong with that call.
const BillboardTables* NoTables(const void*)
{
    return nullptr;
}

// Holds two clocks kept far apart, so a time read from the wrong one can't pass for the right one.
// The world's clock is a member and therefore outlives the pools that each test creates and points
// at it.
class EffectClockTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Saved before a renderer is created, so the global pointer can be put back afterwards.
        // The font sheets follow, and only then is the renderer initialized.
        saved.Save(TextRenderer::textRenderer);
        ASSERT_TRUE(FontSheetBuilder::LoadSheets(state.sprites.get(), FontSheetBuilder::GlyphStyle::kBlock));
        renderer = std::make_unique<TextRenderer>();
        ASSERT_TRUE(renderer->Initialize());
        ASSERT_TRUE(state.AddSheet(kSprite, 1, 0.0, 0, 32));
        // The program's clock (the state's) stands at 100 s and steps by
        // 0.5 s; the world's at 500 s and steps by 0.02 s.
        state.timer.fixedStep = 0.5;
        // In fixed-step mode TimeFrame moves the clock by fixedStep instead of by real time. The
        // time and step are set after the reset so that the reset can't replace them.
        worldClock.ResetTiming(videoTimerFixedStep);
        worldClock.clock = 500.0;
        worldClock.fixedStep = 0.02;
    }
    // The renderer goes first, while the saved globals and the sprites in state still exist.
    void TearDown() override { renderer.reset(); }

    static constexpr uint32_t kSprite = 53100;
    EffectsTestState state;
    SavedGlobals saved;
    std::unique_ptr<TextRenderer> renderer;
    VideoTimer worldClock;
    FakeParticles particles;
};

// Start times are checked first, then a single step, then the end of a life, because an effect
// could take its start from one clock and its movement from another.
TEST_F(EffectClockTest, EffectsStartAndMoveByTheWorldsClockNotTheProgramsClock)
{
    auto doodads = std::make_unique<DoodadList>();
    auto messages = std::make_unique<MessageList>();
    auto distortions = std::make_unique<DistortionList>();
    auto floaters = std::make_unique<FloaterList>();
    auto texts = std::make_unique<FlyingTextList>();
    auto nexus = std::make_unique<WarpNexus>();
    // One chained assignment lends all six the same clock. It has to come before the Initialize
    // calls, which fail without one.
    doodads->videoTimer = messages->videoTimer = distortions->videoTimer = floaters->videoTimer =
        texts->videoTimer = nexus->videoTimer = &worldClock;
    messages->view = &state.view;
    ASSERT_TRUE(doodads->Initialize(state.view));
    doodads->InitializeScreenSize(state.view);
    ASSERT_TRUE(messages->Initialize());
    ASSERT_TRUE(distortions->Initialize(&general.distortionsOff));
    ASSERT_TRUE(distortions->SetUpDistortions());
    ASSERT_TRUE(floaters->Initialize(&particles.operations));
    ASSERT_TRUE(texts->Initialize(&particles.operations, state.view));
    ASSERT_TRUE(nexus->Initialize());
    nexus->StartStandyMode(nullptr, nullptr);

    std::unique_ptr<SpriteImage> sheet = EffectsTestState::MakeSheet(1, 0.0, 0);
    ASSERT_TRUE(sheet);
    Doodad* doodad = nullptr;
    ASSERT_TRUE(doodads->StartDoodad(sheet.get(), 0, 0, false, 1.0, &doodad));
    messages->StartMessage("HIT", kMessageCyan, 10, 20, 0.0, false, false);
    Message* message = messages->lastObject;
    ASSERT_NE(message, nullptr);
    // A large distortion of a type that fades in by the clock and cycles by the step.
    ASSERT_TRUE(distortions->StartDistortion(34, 10, 10, false));
    // Preset 34 gives (34 - 1) / 3 = 11 with remainder 0, a large distortion of type 11, so it
    // sits in slot 0.
    Distortion& distortion = distortions->objects[0];
    ASSERT_TRUE(floaters->StartFloater(kSprite, 0, 0, 0, 0, 0.5, 0.5, 1.0, 2.0, false));
    ASSERT_TRUE(texts->StartFlyingText(kFlyingTextSpring, "SCORE", 500, 300, kBoldFont, kJustifyCenter, 1, 1, 1, 0,
                                       1, 0, 3.0));
    nexus->StartWarpField(0, 0);

    // Started at the world's time.
    EXPECT_DOUBLE_EQ(doodad->endTime, 501.0);
    EXPECT_DOUBLE_EQ(message->fadeStartTime, 503.0);
    EXPECT_DOUBLE_EQ(distortion.startTime, 500.0);
    EXPECT_DOUBLE_EQ(floaters->lastObject->startTime, 502.0);
    EXPECT_DOUBLE_EQ(texts->lastObject->startTime, 503.0);
    EXPECT_DOUBLE_EQ(nexus->phaseStartTime, 500.0);

    // One world step moves them by the world's step.
    const double messageY = message->y;
    // Only the world's clock is stepped here; the program's stays where it was.
    worldClock.TimeFrame();
    doodads->Update();
    messages->Update();
    distortions->Update(1.0);
    // At the program's step of 0.5 s the drift would be 25 times as large.
    EXPECT_NEAR(message->y - messageY, 0.02 * MessageList::kPlainDriftSpeed, 1e-9)
        << "the world's step, not the program's";
    // The phase goes round once a second, so a step of 0.02 s moves it by 0.02. The intensity
    // gains the same amount, because fading in takes one second.
    EXPECT_NEAR(distortion.t, 0.02, 1e-12);
    EXPECT_NEAR(distortion.intensity, 0.02, 1e-9);

    // The program's clock running far ahead ends nothing; the world's does.
    state.Advance(10.0);
    doodads->Update();
    EXPECT_TRUE(doodad->objectActive);
    // Set to exactly the doodad's end time, which shows that the life is over when the clock
    // reaches it, not only once it has passed.
    worldClock.clock = 501.0;
    doodads->Update();
    EXPECT_FALSE(doodad->objectActive);
}

// Each case builds a temporary effect, gives Initialize otherwise usable arguments and leaves out
// the clock. The call must return false and name the effect in the log.
TEST_F(EffectClockTest, AnEffectLentNoClockIsNotMadeReady)
{
    FakeAircraft aircraft;
    FakePools pools;
    const struct
    {
        // The end of the expected log line, so it must match the effect's own wording exactly.
        const char* lentTo;
        // Wrapping the calls lets unrelated types with different Initialize arguments share one
        // table. The lambdas hold references to aircraft and pools, which are therefore declared
        // first.
        std::function<bool()> initialize;
    } cases[] = {
        {"billboard", [&] { return Billboard().Initialize(&aircraft.operations, &NoTables); }},
        {"item indicator", [&] { return ItemIndicator().Initialize(&aircraft.operations, &pools.sources); }},
        {"warp nexus", [] { return WarpNexus().Initialize(); }},
        {"weather effects", [] { return WeatherEffects().Initialize(); }},
        {"pool of the doodads", [&] { return DoodadList().Initialize(state.view); }},
        {"pool of the messages", [] { return MessageList().Initialize(); }},
        {"pool of the distortions", [] { return DistortionList().Initialize(&general.distortionsOff); }},
        {"pool of the floaters", [&] { return FloaterList().Initialize(&particles.operations); }},
        {"pool of the flying texts",
         [&] { return FlyingTextList().Initialize(&particles.operations, state.view); }},
    };
    // Without this the test would prove less: a program clock must exist for the effects to be
    // seen not falling back on it.
    ASSERT_NE(VideoTimer::videoTimer, nullptr) << "the program's clock is there all along";
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.lentTo);
        // A new capture for each case, so a message logged by an earlier effect can't satisfy this
        // one.
        LogCapture log;
        EXPECT_FALSE(c.initialize());
        EXPECT_TRUE(log.Contains(std::string("No clock was lent to the ") + c.lentTo));
    }
}

} // namespace
