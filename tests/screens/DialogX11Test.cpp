// A dialog driven by real X input: a shown window on the X server (Xvfb in
// the test run), its mouse and key events turned into MEventQueue events by
// the platform layer, and xdotool pressing the mouse and typing as a user
// would. Runs only on SDL's x11 driver with xdotool present (the
// screens_dialog_xvfb test); skipped elsewhere.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "DialogControls.h"
#include "DialogTestFixture.h"
#include "MEventQueue.h"
#include "PlatformWindow.h"
#include "VideoTimer.h"

namespace {

int32_t QueueWindowEvent(void*, const platform::InputEvent& event, void* window)
{
    eventQueue.AddNewEvent(event, static_cast<platform::Window*>(window));
    return platform::kNoError;
}

const platform::EventType kInputEvents[] = {
    {platform::kEventClassMouse, platform::kEventMouseMoved},
    {platform::kEventClassMouse, platform::kEventMouseDown},
    {platform::kEventClassMouse, platform::kEventMouseUp},
    {platform::kEventClassMouse, platform::kEventMouseDragged},
    {platform::kEventClassKeyboard, platform::kEventRawKeyDown},
    {platform::kEventClassKeyboard, platform::kEventRawKeyRepeat},
    {platform::kEventClassKeyboard, platform::kEventRawKeyUp},
};

enum : int16_t
{
    kOkay = 0,
    kCancel = 1,
    kCheck = 2,
    kName = 3,
};

class DialogX11Test : public DialogTestFixture
{
protected:
    void SetUp() override
    {
        DialogTestFixture::SetUp();
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        if (driver == nullptr || std::string(driver) != "x11" || std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "Needs SDL's x11 driver and an X display (run under xvfb-run).";
        if (std::system("command -v xdotool > /dev/null 2>&1") != 0)
            GTEST_SKIP() << "xdotool is not installed.";
        int32_t error = 0;
        window = platform::CreateDocumentWindow("Dialog input test", 0, 0, kWidth, kHeight, error);
        ASSERT_NE(window, nullptr) << error;
        ASSERT_TRUE(platform::ShowWindow(window));
        handler = platform::InstallWindowEventHandler(window, &QueueWindowEvent, kInputEvents,
                                                      static_cast<int>(std::size(kInputEvents)), window);
        ASSERT_NE(handler, nullptr);
        ASSERT_TRUE(eventQueue.Initialize());
        eventQueue.StartEventQueue();
        ASSERT_TRUE(AddDialogs({{10000,
                                 {Control(4, 500, 500, 620, 540, "OK"), Control(4, 640, 500, 760, 540, "Cancel"),
                                  Control(5, 100, 100, 300, 140, "Check"), Control(16, 100, 200, 400, 240, "")}}}));
        ASSERT_TRUE(InitializeDialogControls(10000));
        SetDefaultOkayButton(kOkay);
        SetDefaultCancelButton(kCancel);
        Pump(10);
        // Without a window manager the window takes the keyboard when asked.
        Run("xdotool search --sync --name 'Dialog input test' windowfocus --sync");
        Pump(10);
    }
    void TearDown() override
    {
        eventQueue.StopEventQueue();
        eventQueue.FlushEvents();
        if (handler != nullptr)
            platform::RemoveEventHandler(handler);
        if (window != nullptr)
            platform::DisposeWindow(window);
        DialogTestFixture::TearDown();
    }

    static void Run(const std::string& command)
    {
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    // Runs `frames` frames of the dialog, letting the X server deliver in
    // between; the activations seen, in order.
    std::vector<int32_t> Pump(int frames)
    {
        std::vector<int32_t> activated;
        for (int i = 0; i < frames; ++i)
        {
            platform::DispatchPendingEvents();
            const int32_t result = Frame();
            if (result != -1)
                activated.push_back(result);
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
        }
        return activated;
    }

    // A real click at the centre of a control: the button goes down, frames
    // run, it comes up (where `releaseMove` moves it first), frames run.
    std::vector<int32_t> Click(int16_t index, const std::string& releaseMove = "")
    {
        int x, y;
        Centre(index, &x, &y);
        Run("xdotool mousemove --sync " + std::to_string(x) + " " + std::to_string(y) + " mousedown 1");
        std::vector<int32_t> activated = Pump(8);
        Run("xdotool " + releaseMove + " mouseup 1");
        const std::vector<int32_t> more = Pump(8);
        activated.insert(activated.end(), more.begin(), more.end());
        return activated;
    }

    std::vector<int32_t> Keys(const std::string& xdotoolArguments)
    {
        Run("xdotool " + xdotoolArguments);
        return Pump(12);
    }

    platform::Window* window = nullptr;
    platform::EventHandlerRef handler = nullptr;
};

TEST_F(DialogX11Test, RealClicksAndKeysDriveTheDialog)
{
    // A click on the check box activates it once and turns it on; a second one off.
    EXPECT_EQ(Click(kCheck), std::vector<int32_t>{kCheck});
    EXPECT_EQ(GetDialogControlState(kCheck), 1u);
    EXPECT_EQ(Click(kCheck), std::vector<int32_t>{kCheck});
    EXPECT_EQ(GetDialogControlState(kCheck), 0u);

    // A press that leaves the button before the release activates nothing.
    EXPECT_TRUE(Click(kOkay, "mousemove --sync 20 20").empty());
    EXPECT_EQ(GetDialogControlState(kOkay), 0u);

    // Typing goes to the edit text, which has the focus; Backspace edits it.
    EXPECT_EQ(textFocus, kName);
    EXPECT_TRUE(Keys("type --delay 30 'Ace 7'").empty());
    EXPECT_STREQ(GetEditItemText(kName), "Ace 7");
    EXPECT_TRUE(Keys("key BackSpace BackSpace Left Left").empty());
    EXPECT_STREQ(GetEditItemText(kName), "Ace");
    EXPECT_EQ(controls[kName].insertionPoint, 1);
    Keys("type X");
    EXPECT_STREQ(GetEditItemText(kName), "AXce");

    // Return and Escape activate the default buttons.
    EXPECT_EQ(Keys("key Return"), std::vector<int32_t>{kOkay});
    EXPECT_EQ(Keys("key Escape"), std::vector<int32_t>{kCancel});

    // And a plain click on a push button.
    EXPECT_EQ(Click(kOkay), std::vector<int32_t>{kOkay});
    EXPECT_EQ(GetDialogControlState(kOkay), 1u);
    EXPECT_FALSE(sounds.empty());
}

} // namespace
