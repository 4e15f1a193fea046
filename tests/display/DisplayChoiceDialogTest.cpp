// The display choice dialog driven by synthetic mouse, key and command events,
// without a window: what the controls show, what OK and Quit leave behind.
#include "DisplayChoiceDialog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "DisplayControl.h"
#include "FakeDisplayBackend.h"
#include "LogCapture.h"
#include "MPreferences.h"
#include "PlatformKeyboard.h"
#include "PreferencesFolder.h"
#include "TestEvents.h"

namespace {

using M = DisplayBackendMode;
using D = DisplayChoiceDialog;
constexpr char kPreferencesFile[] = "org.orvex.saltra.prefs";

// id is the backend's number for the mode, not its place in the dialog. The dialog lists modes of
// at least 1024 x 768 by growing size, so Mode(1, 1280, 1024) beside Mode(2, 1024, 768) comes out
// at index 1.
M Mode(int32_t id, int32_t width, int32_t height, float rate = 60, int32_t bits = 32)
{
    return FakeDisplayBackend::Mode(id, width, height, rate, bits);
}

// Events go straight into DisplayControl's dialog handler, so the state can be checked as soon as
// a helper returns. The library runs on backend, control gets its displays through the library,
// and what OK keeps is read back from store.
class DisplayChoiceDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        store = std::make_unique<MPreferences>();
        ASSERT_TRUE(store->Initialize(kPreferencesFile));
        control = std::make_unique<DisplayControl>();
        unattended = DisplayControl::acceptDialogDefault;
    }
    void TearDown() override
    {
        // Statics outlive the fixture, so the flag that some tests set is put back. The static
        // pointer is set to the global object before control is destroyed, so it cannot be left on
        // a freed one; control then goes before the library and the store.
        DisplayControl::acceptDialogDefault = unattended;
        DisplayControl::displayControl = &displayControl;
        control.reset();
        library.reset();
        store.reset();
    }
    // The library on the fake, the displays collected and the dialog opened.
    void Open()
    {
        library = std::make_unique<ModeloomFake>(backend);
        // The order matters: the displays are collected through the running library, and the
        // dialog shows what was collected. A failed ASSERT leaves Open but not the test that
        // called it.
        ASSERT_EQ(library->initializeResult, kMONoError);
        ASSERT_TRUE(control->Initialize(1024, 768));
        ASSERT_TRUE(control->CollectDisplayInformation());
        control->dialog.choiceDialog.Reset(control.get());
        ASSERT_TRUE(control->OpenDisplayChoiceDialog());
    }
    const ChoiceControl& Control(int32_t id) const
    {
        // An unknown id is a recorded failure, and the empty control lets the test go on without a
        // null pointer. It is static so that the returned reference stays valid.
        const ChoiceControl* found = control->dialog.choiceDialog.Find(id);
        EXPECT_NE(found, nullptr) << id;
        static const ChoiceControl none;
        return found != nullptr ? *found : none;
    }
    std::string Item(int32_t id) const
    {
        // value counts from 1, the item array from 0. A value outside the list, as in an empty
        // popup, gives an empty string.
        const ChoiceControl& popup = Control(id);
        if (popup.value < 1 || popup.value > popup.itemCount)
            return "";
        return popup.items[popup.value - 1];
    }
    // A click: `where` 0 is the control's left edge area, 1 its middle.
    void Click(int32_t id, bool leftEdge = false)
    {
        const ChoiceControl& c = Control(id);
        Dispatch(InputRecord::Mouse(platform::kEventMouseDown, leftEdge ? c.left + 2 : (c.left + c.right) / 2,
                                    (c.top + c.bottom) / 2, 1));
    }
    void ClickAt(int32_t x, int32_t y) { Dispatch(InputRecord::Mouse(platform::kEventMouseDown, x, y)); }
    void Key(uint8_t character, uint32_t modifiers = 0)
    {
        Dispatch(InputRecord::Key(platform::kEventRawKeyDown, character, 0, modifiers));
    }
    int32_t Command(uint32_t command) { return Dispatch(InputRecord::Command(command)); }
    int32_t Dispatch(const platform::InputEvent& event)
    {
        return DisplayControl::DialogEventHandler(nullptr, event, control.get());
    }
    DisplayInformation Saved() const
    {
        // A missing or wrongly sized resource fails the test and gives a zeroed record, so callers
        // can compare fields without a check of their own. The bytes are copied because they need
        // not be aligned for DisplayInformation.
        uint32_t length = 0;
        const uint8_t* data = store->GetPreferenceResource(kDisplayPreferenceID, &length);
        DisplayInformation info{};
        EXPECT_EQ(length, sizeof info);
        if (data != nullptr && length == sizeof info)
            std::memcpy(&info, data, sizeof info);
        return info;
    }

    int32_t unattended = 0;
    // Built before SetUp opens the store and destroyed after TearDown has released it.
    PreferencesFolder folder;
    FakeDisplayBackend backend;
    std::unique_ptr<MPreferences> store;
    std::unique_ptr<ModeloomFake> library;
    std::unique_ptr<DisplayControl> control;
};

TEST_F(DisplayChoiceDialogTest, OpensOnTheMainDisplayWithItsFirstValues)
{
    // The display runs at 1280 x 1024, but the dialog opens on the 1024 x 768 that Initialize was
    // given; the current mode is just marked in the list.
    backend.AddDisplay(0, 0, 1280, 1024, {Mode(1, 1280, 1024), Mode(2, 1024, 768, 75), Mode(3, 1152, 870)});
    Open();
    EXPECT_EQ(control->selectedDisplay, 0u);
    EXPECT_EQ(control->selectedMode, 0u);  // 1024 x 768, the exact size
    EXPECT_EQ(Item(D::kDisplayResolution), "1024 x 768 - 32 bits - 75 Hz");
    EXPECT_EQ(Control(D::kDisplayResolution).itemCount, 3);
    EXPECT_EQ(std::string(control->dialog.choiceDialog.Find(D::kDisplayResolution)->items[2]),
              "1280 x 1024 - 32 bits - 60 Hz [current]");
    EXPECT_EQ(Item(D::kGameResolution), "1024 x 768 pixels");
    EXPECT_EQ(Control(D::kFullScreenContext).value, 1);  // one display
    EXPECT_EQ(Control(D::kRememberChoice).value, 1);
    EXPECT_EQ(Control(D::kRunInWindow).value, 0);
    EXPECT_EQ(Control(D::kScaleGraphics).value, 0);  // the mode is no larger than the game area
    EXPECT_EQ(std::string(Control(D::kInformation).text).rfind("Main display: currently set at 1280 x 1024, 60 Hz", 0),
              0u)
        << Control(D::kInformation).text;
    EXPECT_FALSE(control->dialog.choiceDialog.ended);
}

TEST_F(DisplayChoiceDialogTest, ChoosingModesAndGameResolutionsWithTheMouse)
{
    backend.AddDisplay(0, 0, 1280, 1024, {Mode(1, 1280, 1024), Mode(2, 1024, 768), Mode(3, 1152, 870)});
    Open();
    // Two clicks in the middle step the mode from 0 to 1 to 2, which is 1280 x 1024. The three
    // listed sizes all fit in it as game areas, and as it is larger than the chosen 1024 x 768,
    // scaling switches on.
    Click(D::kDisplayResolution);
    Click(D::kDisplayResolution);
    EXPECT_EQ(control->selectedMode, 2u);
    EXPECT_EQ(Control(D::kGameResolution).itemCount, 3);
    EXPECT_EQ(Control(D::kScaleGraphics).value, 1);
    EXPECT_TRUE(Control(D::kScaleGraphics).active);
    // The game resolution popup steps back from its first item to its last.
    Click(D::kGameResolution, true);
    EXPECT_EQ(Item(D::kGameResolution), "1280 x 1024 pixels");
    EXPECT_EQ(control->chosenGameWidth, 1280u);
    // A smaller display mode keeps the largest game area that still fits.
    Click(D::kDisplayResolution, true);
    // Back from mode 2 to 1152 x 870, the 1280 x 1024 game area no longer fits, so the popup's
    // maximum drops to 2 and its value with it.
    EXPECT_EQ(control->selectedMode, 1u);
    EXPECT_EQ(Control(D::kGameResolution).value, 2);
    EXPECT_EQ(Control(D::kGameResolution).maximum, 2);
    EXPECT_EQ(control->chosenGameWidth, 1152u);
    EXPECT_EQ(control->chosenGameHeight, 870u);
}

TEST_F(DisplayChoiceDialogTest, TheWindowCheckBoxGreysOutTheFullScreenControls)
{
    backend.AddDisplay(0, 0, 1280, 1024, {Mode(1, 1280, 1024), Mode(2, 1024, 768)});
    Open();
    // Checking the box also moves the choice from the opening 1024 x 768 to the display's current
    // mode, since a window leaves the display as it is.
    Click(D::kRunInWindow);
    EXPECT_EQ(Control(D::kRunInWindow).value, 1);
    EXPECT_EQ(Control(D::kCurrentResolution).value, 1);
    EXPECT_EQ(Item(D::kDisplayResolution), "1280 x 1024 - 32 bits - 60 Hz [current]");
    // kCurrentResolution ends up both checked and greyed out, because running in a window settles
    // it; the game area can still be chosen.
    for (int32_t id : {D::kDisplayResolution, D::kThousandsOfColours, D::kScaleGraphics, D::kSquarePixels,
                       D::kFullScreenContext, D::kCurrentResolution})
        EXPECT_FALSE(Control(id).active) << id;
    for (int32_t id : {D::kRunInWindow, D::kRememberChoice, D::kGameResolution})
        EXPECT_TRUE(Control(id).active) << id;
    // A greyed-out control does not react.
    const uint32_t mode = control->selectedMode;
    Click(D::kDisplayResolution);
    EXPECT_EQ(control->selectedMode, mode);
    const int32_t square = Control(D::kSquarePixels).value;
    Click(D::kSquarePixels);
    EXPECT_EQ(Control(D::kSquarePixels).value, square);

    // Unchecking gives the controls back but keeps 1280 x 1024 chosen, which is why scaling is
    // available.
    Click(D::kRunInWindow);
    EXPECT_EQ(Control(D::kCurrentResolution).value, 0);
    EXPECT_TRUE(Control(D::kDisplayResolution).active);
    EXPECT_TRUE(Control(D::kFullScreenContext).active);  // the main display
    EXPECT_TRUE(Control(D::kScaleGraphics).active);      // 1280 x 1024 is larger than the game area
}

TEST_F(DisplayChoiceDialogTest, ClickingTheMiniatureSelectsDisplays)
{
    backend.AddDisplay(0, 0, 1280, 1024, {Mode(1, 1280, 1024), Mode(2, 1024, 768)});
    backend.AddDisplay(1280, 0, 1024, 768, {Mode(7, 1024, 768, 75)});
    Open();
    // The second display starts at x = 1280, where the first ends, so the miniatures share an
    // edge. At one scale, 1024 rows against 768 put the first one's bottom lower.
    const DisplayRecord& first = control->listing.displays[0];
    const DisplayRecord& second = control->listing.displays[1];
    // Side by side, the same scale, centred in the drawing area.
    EXPECT_EQ(first.miniatureRight, second.miniatureLeft);
    EXPECT_EQ(first.miniatureTop, second.miniatureTop);
    EXPECT_GT(first.miniatureBottom, second.miniatureBottom);
    EXPECT_EQ(Control(D::kFullScreenContext).value, 0);  // two displays

    ClickAt(second.centreX, second.centreY);
    EXPECT_EQ(control->selectedDisplay, 1u);
    EXPECT_EQ(Item(D::kDisplayResolution), "1024 x 768 - 32 bits - 75 Hz [current]");
    // The full-screen context is offered for the main display alone, so it goes grey here and
    // comes back with the click on the first.
    EXPECT_FALSE(Control(D::kFullScreenContext).active);
    EXPECT_EQ(std::string(Control(D::kInformation).text).rfind("Display 2: currently set at", 0), 0u);
    // Below the smaller display lies no display.
    ClickAt(second.centreX, second.miniatureBottom + 2);
    EXPECT_EQ(control->selectedDisplay, 1u);
    ClickAt(first.centreX, first.centreY);
    EXPECT_EQ(control->selectedDisplay, 0u);
    EXPECT_TRUE(Control(D::kFullScreenContext).active);
}

TEST_F(DisplayChoiceDialogTest, OKSavesTheChoiceOrForgetsIt)
{
    backend.AddDisplay(0, 0, 1280, 1024, {Mode(1, 1280, 1024), Mode(2, 1024, 768)});
    Open();
    // Remember is checked on opening, so OK writes the choice. In a window the display can stay as
    // it is: needResolutionChange is 0 and no mode is switched.
    Click(D::kRunInWindow);
    Click(D::kOKButton);
    EXPECT_TRUE(control->dialog.choiceDialog.ended);
    EXPECT_EQ(DisplayControl::userSelectedQuit, 0);
    ASSERT_TRUE(store->ResourceExists(kDisplayPreferenceID));
    const DisplayInformation saved = Saved();
    EXPECT_EQ(saved.runInWindow, 1u);
    EXPECT_EQ(saved.saveChoice, 1u);
    EXPECT_EQ(saved.selectedDisplay, 0u);
    EXPECT_EQ(saved.selectedMode, 1u);  // the current mode, 1280 x 1024
    EXPECT_EQ(control->needResolutionChange, 0u);
    EXPECT_TRUE(backend.displays[0].switchedModes.empty());

    // Again, with "remember" cleared: the saved choice goes.
    control->dialog.choiceDialog.Reset(control.get());
    // The window box is not carried over from the first opening, so this OK means full screen and
    // needs a resolution change. With remember cleared, OK also removes the resource saved above,
    // or the old choice would still be there.
    ASSERT_TRUE(control->OpenDisplayChoiceDialog());
    Click(D::kRememberChoice);
    EXPECT_EQ(Control(D::kRememberChoice).value, 0);
    Click(D::kOKButton);
    EXPECT_TRUE(control->dialog.choiceDialog.ended);
    EXPECT_FALSE(store->ResourceExists(kDisplayPreferenceID));
    EXPECT_EQ(control->runInWindow, 0u);
    EXPECT_EQ(control->needResolutionChange, 1u);
}

TEST_F(DisplayChoiceDialogTest, TheKeyboardReachesEveryControl)
{
    backend.AddDisplay(0, 0, 1280, 1024, {Mode(1, 1280, 1024), Mode(2, 1024, 768)});
    Open();
    constexpr uint8_t kTab = 9, kSpace = 32, kRight = 29, kReturn = 13;
    // Tab from nothing reaches the display resolution popup first.
    Key(kTab);
    EXPECT_EQ(control->dialog.choiceDialog.focusedControl, D::kDisplayResolution);
    Key(kRight);
    EXPECT_EQ(control->selectedMode, 1u);
    // At most 20 Tabs: if the focus does not reach the check box, the ASSERT below fails instead
    // of the loop running on.
    int guard = 0;
    while (control->dialog.choiceDialog.focusedControl != D::kRunInWindow && guard++ < 20)
        Key(kTab);
    ASSERT_EQ(control->dialog.choiceDialog.focusedControl, D::kRunInWindow);
    Key(kSpace);
    EXPECT_EQ(Control(D::kRunInWindow).value, 1);
    EXPECT_EQ(Control(D::kCurrentResolution).value, 1);
    // Shift+Tab goes back over greyed-out controls to the game resolution popup.
    Key(kTab, platform::kMacShiftKey);
    EXPECT_EQ(control->dialog.choiceDialog.focusedControl, D::kGameResolution);
    // Return confirms even while the focus is on a popup.
    Key(kReturn);
    EXPECT_TRUE(control->dialog.choiceDialog.ended);
    EXPECT_EQ(Saved().runInWindow, 1u);
}

TEST_F(DisplayChoiceDialogTest, QuitEndsWithoutChangingAnything)
{
    backend.AddDisplay(0, 0, 1280, 1024, {Mode(1, 1280, 1024), Mode(2, 1024, 768)});
    struct Case
    {
        const char* name;
        int how;  // 0 Escape, 1 Ctrl+Q's command, 2 the Quit button, 3 closing the window
    };
    for (const Case& c : {Case{"Escape", 0}, Case{"Ctrl+Q", 1}, Case{"Quit button", 2}, Case{"close box", 3}})
    {
        SCOPED_TRACE(c.name);
        // The library is started in the first round alone; later rounds reset the ended dialog and
        // open it again on the same control.
        if (library == nullptr)
            Open();
        else
        {
            control->dialog.choiceDialog.Reset(control.get());
            ASSERT_TRUE(control->OpenDisplayChoiceDialog());
        }
        // Cleared in each round, or the 1 from the round before would pass for this one's.
        DisplayControl::userSelectedQuit = 0;
        switch (c.how)
        {
        case 0: Key(27); break;
        case 1: EXPECT_EQ(Command(D::kCommandQuit), platform::kNoError); break;
        case 2: Click(D::kQuitButton); break;
        default: Dispatch(InputRecord::Window(platform::kEventWindowClose)); break;
        }
        EXPECT_TRUE(control->dialog.choiceDialog.ended);
        EXPECT_EQ(DisplayControl::userSelectedQuit, 1);
        // Remember is checked on opening, so a quit that took OK's path would leave a resource
        // here.
        EXPECT_FALSE(store->ResourceExists(kDisplayPreferenceID));
        EXPECT_TRUE(backend.displays[0].switchedModes.empty());
    }
}

TEST_F(DisplayChoiceDialogTest, ConfirmingWithoutAListedModeIsRefused)
{
    // Nothing is at least 1024 x 768: the display lists no mode.
    backend.AddDisplay(0, 0, 800, 600, {Mode(1, 800, 600), Mode(2, 640, 480)});
    Open();
    EXPECT_EQ(control->listing.displays[0].modeCount, 0u);
    LogCapture log;
    // The command counts as handled, hence kNoError, though the choice is refused and the dialog
    // stays open. Escape can still end it.
    EXPECT_EQ(Command(D::kCommandOK), platform::kNoError);
    EXPECT_FALSE(control->dialog.choiceDialog.ended);
    EXPECT_TRUE(log.Contains("No display mode is selected, so the choice cannot be confirmed."));
    EXPECT_FALSE(store->ResourceExists(kDisplayPreferenceID));
    Key(27);
    EXPECT_TRUE(control->dialog.choiceDialog.ended);
}

TEST_F(DisplayChoiceDialogTest, UnattendedRunsConfirmTheFirstChoice)
{
    backend.AddDisplay(0, 0, 1280, 1024, {Mode(1, 1280, 1024), Mode(2, 1024, 768)});
    // Open is not used here: HandleDisplaySelection collects the displays and runs the dialog
    // itself, and with acceptDialogDefault at 1 the opening choice is confirmed without an event.
    library = std::make_unique<ModeloomFake>(backend);
    ASSERT_TRUE(control->Initialize(1024, 768));
    DisplayControl::acceptDialogDefault = 1;
    ASSERT_TRUE(control->HandleDisplaySelection(false));
    EXPECT_EQ(control->savedChoiceUsed, 0u);
    EXPECT_EQ(control->selectedMode, 0u);
    EXPECT_TRUE(store->ResourceExists(kDisplayPreferenceID));
    EXPECT_EQ(Saved().saveChoice, 1u);
}

TEST_F(DisplayChoiceDialogTest, AFailedFinalizationIsAFailedSelection)
{
    backend.AddDisplay(0, 0, 1280, 1024, {Mode(1, 1280, 1024), Mode(2, 1024, 768)});
    // Without a device the failure comes in the finalization, after the choice has been confirmed.
    // userSelectedQuit stays 0, which tells this false result from a user's quit, and the choice
    // is not saved.
    backend.displays[0].hasDevice = false;
    library = std::make_unique<ModeloomFake>(backend);
    ASSERT_TRUE(control->Initialize(1024, 768));
    DisplayControl::acceptDialogDefault = 1;
    LogCapture log;
    EXPECT_FALSE(control->HandleDisplaySelection(true));
    EXPECT_EQ(DisplayControl::userSelectedQuit, 0);
    EXPECT_EQ(control->dialog.dialogFinalizeFailed, 1u);
    EXPECT_TRUE(log.Contains("Probably could not obtain graphics device handle."));
    EXPECT_FALSE(store->ResourceExists(kDisplayPreferenceID));
}

} // namespace
