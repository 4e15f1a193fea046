// The resolution confirmation window and the old verification dialog, driven
// from inside their modal loops by a timer of the test that sends the window
// what a user or the system would: commands, keys, closing, the idle timer.
// Real windows (SDL's offscreen driver by default); ConfirmationX11Test drives
// them with real X input. Without any video device (the CTest entry
// display_confirmation_novideo) neither can be made.
#include "ModeloomConfirmation.h"

#include <gtest/gtest.h>

#include <functional>

#include "FakeDisplayBackend.h"
#include "PlatformModalLoop.h"
#include "PlatformWindow.h"

namespace {

// Counts the passes of any modal loop run while it lives: a window or dialog
// that waits for its answer runs one.
class ModalLoopWatch
{
public:
    // The first delay is 0, so even a short loop is counted. The timer holds the address of
    // passes, which is why the class cannot be copied.
    ModalLoopWatch() : timer(platform::InstallModalLoopTimer(0.0, 1.0, &Count, &passes))
    {
        EXPECT_NE(timer, nullptr);
    }
    ~ModalLoopWatch() { platform::RemoveModalLoopTimer(timer); }
    ModalLoopWatch(const ModalLoopWatch&) = delete;
    ModalLoopWatch& operator=(const ModalLoopWatch&) = delete;
    int Passes() const { return passes; }

private:
    static void Count(void* counter) { ++*static_cast<int*>(counter); }
    // Declared before timer, so the counter is 0 before the timer that writes to it is installed.
    int passes = 0;
    platform::ModalTimerRef timer;
};

// Makes a small window and disposes it at once to learn whether a video device exists. The window
// tests skip when this fails, the test without video when it succeeds.
bool WindowsCanBeMade()
{
    int32_t error = 0;
    platform::Window* window = platform::CreateDocumentWindow("probe", 0, 0, 8, 8, error);
    if (window == nullptr)
        return false;
    platform::DisposeWindow(window);
    return true;
}

// What the test's timer does once, inside the modal loop.
std::function<void()> scripted;
int scriptedRuns = 0;

void RunScript(void*)
{
    ++scriptedRuns;
    if (scripted)
        scripted();
}

platform::InputEvent Command(uint32_t command)
{
    platform::InputEvent event;
    event.eventClass = platform::kEventClassCommand;
    event.eventKind = platform::kEventCommandProcess;
    event.commandID = command;
    return event;
}

platform::InputEvent Key(uint8_t character)
{
    platform::InputEvent event;
    event.eventClass = platform::kEventClassKeyboard;
    event.eventKind = platform::kEventRawKeyDown;
    event.character = character;
    return event;
}

platform::InputEvent WindowEvent(uint32_t kind)
{
    platform::InputEvent event;
    event.eventClass = platform::kEventClassWindow;
    event.eventKind = kind;
    return event;
}

// Reads the global window at the time of the call, so once an event has closed the window, a
// further call passes null.
int32_t SendToWindow(const platform::InputEvent& event)
{
    return AskIfNewResolutionWorksWindowEventHandler(nullptr, event, askIfNewResolutionWorksWindow);
}

class ResolutionConfirmationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // GoogleTest still runs TearDown after a skip here, so the checks there must also hold
        // when no window was ever made.
        if (!WindowsCanBeMade())
            GTEST_SKIP() << "No video device: ResolutionConfirmationNoVideo covers this.";
        scriptedRuns = 0;
    }
    void TearDown() override
    {
        scripted = nullptr;
        // Whatever gave the answer, window and handler must both be gone, or the next test would
        // start with a window that seems to be open.
        EXPECT_EQ(askIfNewResolutionWorksWindow, nullptr);
        EXPECT_EQ(askIfNewResolutionWorksWindowEventHandler, nullptr);
        EXPECT_FALSE(platform::IsModalLoopRunning());
    }

    // Asks, with `script` run 0.1 s into the window's modal loop; the answer.
    int32_t AskWith(std::function<void()> script)
    {
        scripted = std::move(script);
        // Delay 0.1 s and no repeat. The timer must be installed before the question is asked,
        // because AskIfNewResolutionWorks returns only after its modal loop has ended.
        platform::ModalTimerRef timer = platform::InstallModalLoopTimer(0.1, 0.0, &RunScript, nullptr);
        EXPECT_NE(timer, nullptr);
        const int32_t answer = AskIfNewResolutionWorks();
        platform::RemoveModalLoopTimer(timer);
        // Shows that the answer came with the script having run, not from a window that failed to
        // open. A test that asks more than once must set the counter back to 0 first.
        EXPECT_EQ(scriptedRuns, 1);
        return answer;
    }
};

TEST_F(ResolutionConfirmationTest, TheCommandsAnswerAndCloseTheWindow)
{
    struct Case
    {
        const char* what;
        platform::InputEvent event;
        int32_t answer;
    };
    const Case cases[] = {
        {"keep command", Command(kCommandResolutionWorks), kMONoError},
        {"revert command", Command(kCommandResolutionFails), kMOResolutionNotAvailable},
        {"Return", Key(13), kMONoError},
        {"Enter", Key(3), kMONoError},
        {"Escape", Key(27), kMOResolutionNotAvailable},
        {"closing the window", WindowEvent(platform::kEventWindowClose), kMOResolutionNotAvailable},
    };
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.what);
        scriptedRuns = 0;
        int32_t handled = -1;
        // Capturing by reference is fine because the script runs before AskWith returns. An ASSERT
        // inside it leaves only the lambda, not the test.
        EXPECT_EQ(AskWith([&] {
                      ASSERT_NE(askIfNewResolutionWorksWindow, nullptr);
                      handled = SendToWindow(item.event);
                      EXPECT_EQ(askIfNewResolutionWorksWindow, nullptr) << "the window is gone";
                  }),
                  item.answer);
        // kNoError means that the handler took the event; one it leaves to others gives
        // kEventNotHandled.
        EXPECT_EQ(handled, platform::kNoError);
    }
}

TEST_F(ResolutionConfirmationTest, OtherEventsAndCommandsAreNotTaken)
{
    EXPECT_EQ(AskWith([] {
                  EXPECT_EQ(SendToWindow(Command(platform::FourCharCode("quit"))), platform::kEventNotHandled);
                  platform::InputEvent otherKind = Command(kCommandResolutionWorks);
                  // The command is the one that would keep the resolution, but the kind is not the
                  // processing of a command. The handler must therefore look at class and kind
                  // before the command.
                  otherKind.eventKind = 2;
                  EXPECT_EQ(SendToWindow(otherKind), platform::kEventNotHandled);
                  EXPECT_EQ(SendToWindow(WindowEvent(platform::kEventWindowShown)), platform::kEventNotHandled);
                  platform::InputEvent application;
                  application.eventClass = platform::kEventClassApplication;
                  application.eventKind = platform::kEventAppActivated;
                  EXPECT_EQ(SendToWindow(application), platform::kEventNotHandled);
                  // Still up and unanswered; then kept.
                  ASSERT_NE(askIfNewResolutionWorksWindow, nullptr);
                  // The answer stands at revert until something confirms it, so a window that ends
                  // without an answer does not keep the resolution.
                  EXPECT_EQ(resolutionWorks, 0);
                  EXPECT_EQ(SendToWindow(Command(kCommandResolutionWorks)), platform::kNoError);
              }),
              kMONoError);
    // Without a window, nothing is taken.
    EXPECT_EQ(AskIfNewResolutionWorksWindowEventHandler(nullptr, Command(kCommandResolutionWorks), nullptr),
              platform::kEventNotHandled);
}

TEST_F(ResolutionConfirmationTest, TheIdleTimerReverts)
{
    EXPECT_EQ(AskWith([] {
                  // Set to keep first, so that the 0 below is the timer's own work and not the
                  // starting value. The timer function is called directly, which spares the test
                  // the real waiting time.
                  resolutionWorks = 1;
                  AskIfNewResolutionWorksWindowIdleTimer(askIfNewResolutionWorksWindow);
                  EXPECT_EQ(resolutionWorks, 0);
                  EXPECT_EQ(askIfNewResolutionWorksWindow, nullptr);
              }),
              kMOResolutionNotAvailable);
}

TEST_F(ResolutionConfirmationTest, TheWindowCanBeAskedAgain)
{
    // A later round works only if the one before has cleared the window and handler globals.
    for (int round = 0; round < 3; ++round)
    {
        scriptedRuns = 0;
        EXPECT_EQ(AskWith([] { SendToWindow(Command(kCommandResolutionWorks)); }), kMONoError);
    }
}

TEST_F(ResolutionConfirmationTest, AWindowCannotBeAskedFromInsideAnother)
{
    int32_t inner = -1;
    EXPECT_EQ(AskWith([&] {
                  // The inner question is refused at once with the revert code. It must not touch
                  // the shared globals, since the outer window still needs them for its own
                  // answer.
                  inner = AskIfNewResolutionWorks();
                  EXPECT_NE(askIfNewResolutionWorksWindow, nullptr) << "the outer window stays";
                  SendToWindow(Command(kCommandResolutionWorks));
              }),
              kMONoError);
    EXPECT_EQ(inner, kMOResolutionNotAvailable);
}

TEST(ResolutionVerificationTest, ANullDisplayIsConfirmedWithoutADialog)
{
    // Made before the call, so that a loop started by it could not go unnoticed.
    const ModalLoopWatch watch;
    EXPECT_EQ(AskIfNewResolutionWorksOld(nullptr), kMONoError);
    EXPECT_EQ(watch.Passes(), 0) << "a dialog shown would have waited for its answer in a modal loop";
    EXPECT_FALSE(platform::IsModalLoopRunning());
}

TEST(ResolutionVerificationTest, TheDialogIsCentredOnTheDisplay)
{
    struct Case
    {
        MORect display;
        MORect dialog;
    };
    // The dialog is 340 wide and 130 high, and rectangles are top, left, bottom, right. On the
    // first display, top is (0 + 1024 - 130) / 2 = 447 and left is (0 + 1280 - 340) / 2 = 470. On
    // a display that is too small the result is not clamped: (100 - 130) / 2 = -15, so the dialog
    // sticks out equally on both sides.
    const Case cases[] = {
        // 1280 x 1024 at the origin.
        {{0, 0, 1024, 1280}, {447, 470, 577, 810}},
        // A display left of the main one.
        {{0, -1280, 1024, 0}, {447, -810, 577, -470}},
        // Odd sums: halved toward zero, below zero too (floor would give -116 and -811).
        {{-101, -1281, 0, 0}, {-115, -810, 15, -470}},
        {{0, 0, 769, 1025}, {319, 342, 449, 682}},
        // A display smaller than the dialog.
        {{0, 0, 100, 200}, {-15, -70, 115, 270}},
    };
    for (const Case& item : cases)
    {
        const MORect bounds = ResolutionVerificationBounds(item.display);
        SCOPED_TRACE(item.display.right);
        EXPECT_EQ(bounds.top, item.dialog.top);
        EXPECT_EQ(bounds.left, item.dialog.left);
        EXPECT_EQ(bounds.bottom, item.dialog.bottom);
        EXPECT_EQ(bounds.right, item.dialog.right);
    }
}

TEST(ResolutionVerificationTest, TheItemListHasTheCancelAndKeepItems)
{
    ASSERT_NE(gDITL, nullptr);
    ASSERT_GE(gDITL->count, 3);
    // Item numbers count from 1 while the array counts from 0, hence the - 1.
    EXPECT_EQ(gDITL->items[kResolutionDialogRevertItem - 1].kind, ResolutionDialogItem::button);
    EXPECT_EQ(gDITL->items[kResolutionDialogKeepItem - 1].kind, ResolutionDialogItem::button);
    for (int i = 0; i < gDITL->count; ++i)
    {
        const MORect& item = gDITL->items[i].bounds;
        SCOPED_TRACE(i);
        // Item bounds are relative to the dialog's own corner. They must lie inside its width and
        // height and must not be empty.
        EXPECT_GE(item.left, 0);
        EXPECT_GE(item.top, 0);
        EXPECT_LE(item.right, kResolutionDialogWidth);
        EXPECT_LE(item.bottom, kResolutionDialogHeight);
        EXPECT_LT(item.left, item.right);
        EXPECT_LT(item.top, item.bottom);
    }
}

// Run with SDL_VIDEODRIVER naming no driver: no window can be made.
TEST(ResolutionConfirmationNoVideo, NeitherCanBeMadeAndTheAnswerIsRevertOrNoDialog)
{
    if (WindowsCanBeMade())
        GTEST_SKIP() << "Windows can be made here (display_confirmation_novideo runs this without video).";
    FakeDisplayBackend backend;
    // A real display is needed: with a null one the old dialog is confirmed before it tries to
    // make a window.
    backend.AddDisplay(0, 0, 1280, 1024, {FakeDisplayBackend::Mode(1, 1280, 1024, 60, 32)});
    ModeloomFake library(backend);
    ASSERT_EQ(library.initializeResult, kMONoError);
    MODisplay* display = NewScreenRef(nullptr, nullptr);
    ASSERT_NE(display, nullptr);
    const ModalLoopWatch watch;
    // The two report the same trouble differently. The window answers revert, so an unseen
    // resolution is not kept, while the old dialog gives an error code of its own.
    EXPECT_EQ(AskIfNewResolutionWorks(), kMOResolutionNotAvailable);
    EXPECT_EQ(AskIfNewResolutionWorksOld(display), kMOOutOfMemory);
    // Both calls must return without entering a modal loop, since nothing on screen could end it.
    EXPECT_EQ(watch.Passes(), 0) << "no window waited for an answer";
    EXPECT_EQ(askIfNewResolutionWorksWindow, nullptr);
    EXPECT_EQ(askIfNewResolutionWorksWindowEventHandler, nullptr);
    DisposeScreenRef(display);
}

} // namespace
