/*
 * Runs a DisplayControl against displays made up by each test and checks which modes it lists,
 * which it prefers, and when a saved choice may be used without asking. Displays go into the fake
 * backend, the library object is started on that backend, and the control is initialised with a
 * game size before it collects its records. The control is handed neither the library nor the
 * preferences store, yet its results depend on both, so the fixture keeps them alive around it.
 * SavedChoiceTest begins with a choice already stored, and most of its tests then build a new
 * control, which can know that choice only from the store.
 */
#include "DisplayControl.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FakeDisplayBackend.h"
#include "LogCapture.h"
#include "MPreferences.h"
#include "PlatformKeyboard.h"
#include "PreferencesFolder.h"

namespace {

using M = DisplayBackendMode;
// The round-trip test opens a second store under this same name to read back what the first one
// wrote.
constexpr char kPreferencesFile[] = "org.orvex.saltra.prefs";

// With the defaults a mode is plain, meaning valid but not stretched, at 60 Hz and 32 bits. The id
// is what the display reports for the mode, not its position in any list.
M Mode(int32_t id, int32_t width, int32_t height, float rate = 60, int32_t bits = 32,
       uint32_t flags = M::kFlagValid)
{
    return FakeDisplayBackend::Mode(id, width, height, rate, bits, flags);
}

constexpr uint32_t kStretched = M::kFlagValid | M::kFlagStretched;

class DisplayControlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        store = std::make_unique<MPreferences>();
        ASSERT_TRUE(store->Initialize(kPreferencesFile));
        control = std::make_unique<DisplayControl>();
    }
    void TearDown() override
    {
        // Taken down in reverse order of making, so the control goes while the library and the
        // store still exist.
        control.reset();
        library.reset();
        store.reset();
    }
    // Starts the library on the fake and initialises the display control for 1024 x 768.
    void Start(uint32_t width = 1024, uint32_t height = 768)
    {
        // A fatal assertion in here ends only this helper; the calling test carries on after it.
        library = std::make_unique<ModeloomFake>(backend);
        ASSERT_EQ(library->initializeResult, kMONoError);
        ASSERT_TRUE(control->Initialize(width, height));
    }
    // Gives the modes in the order the control lists them, with "s" after a stretched one, so a
    // single comparison checks filtering, merging and sorting together.
    std::vector<std::string> ListedModes(uint32_t display = 0) const
    {
        std::vector<std::string> listed;
        const DisplayRecord& record = control->listing.displays[display];
        for (uint32_t m = 0; m < record.modeCount; ++m)
            listed.push_back(std::to_string(record.modes[m].width) + "x" + std::to_string(record.modes[m].height) +
                             (record.modes[m].isStretched ? "s" : ""));
        return listed;
    }
    // Stores `bytes` as preference 4000.
    void StoreSaved(const void* bytes, uint32_t length)
    {
        // The saved-choice tests call this while a record is already stored and then expect the
        // new one to be found, so adding under a used number has to replace the old record.
        ASSERT_TRUE(store->AddPreferenceResource(kDisplayPreferenceID, "Display preferences", length, bytes));
    }

    // Declared first and so destroyed last, after the objects that work on the folder and the
    // backend.
    PreferencesFolder folder;
    FakeDisplayBackend backend;
    std::unique_ptr<MPreferences> store;
    std::unique_ptr<ModeloomFake> library;
    std::unique_ptr<DisplayControl> control;
};

// Both limits are inclusive, and each is tried one below with the other side at its minimum. A
// refused call leaves the control uninitialised but still able to accept a later, valid size.
TEST_F(DisplayControlTest, GameAreaHasAMinimum)
{
    backend.AddDisplay(0, 0, 1024, 768, {Mode(1, 1024, 768)});
    library = std::make_unique<ModeloomFake>(backend);
    EXPECT_FALSE(control->Initialize(799, 600));
    EXPECT_FALSE(control->Initialize(800, 599));
    EXPECT_EQ(control->initialized, 0);
    EXPECT_TRUE(control->Initialize(800, 600));
    EXPECT_EQ(control->chosenGameWidth, 800u);
    EXPECT_EQ(control->requestedGameHeight, 600u);
    EXPECT_EQ(DisplayControl::displayControl, control.get());
}

TEST_F(DisplayControlTest, ModesAreFilteredMergedAndSorted)
{
    // Of six modes three entries remain: 640 x 480 is below the game area, mode 5 has only 8 bits,
    // and mode 6 joins mode 4 as the same size in another depth. Mode 2 stays separate because it
    // is stretched, and sorts behind the plain mode of its size.
    backend.AddDisplay(0, 0, 1280, 1024,
                       {Mode(1, 1280, 1024), Mode(2, 1024, 768, 60, 32, kStretched), Mode(3, 640, 480),
                        Mode(4, 1024, 768), Mode(5, 1600, 1200, 60, 8), Mode(6, 1024, 768, 60, 16)});
    Start();
    ASSERT_TRUE(control->CollectDisplayInformation());
    EXPECT_EQ(ListedModes(), (std::vector<std::string>{"1024x768", "1024x768s", "1280x1024"}));
    const DisplayRecord& record = control->listing.displays[0];
    EXPECT_EQ(record.modes[0].has16Bit, 16u) << "modes 4 and 6 merge";
    EXPECT_EQ(record.modes[0].has32Bit, 32u);
    EXPECT_EQ(record.modes[2].has16Bit, 0u);
    // The display's has16Bit is a plain flag, while the one in a mode holds the depth itself, 16
    // or 0.
    EXPECT_EQ(record.has16Bit, 1u);
    EXPECT_EQ(record.width, 1280);
    EXPECT_EQ(record.height, 1024);
    EXPECT_EQ(record.currentModeID, 1);
    EXPECT_EQ(record.currentModeIndex, 2u) << "the current mode's place in the sorted list";
    // The test sets neither of these values; they are what the fake reports by default.
    EXPECT_EQ(record.accelerated, 1u);
    EXPECT_EQ(record.videoMemory, 256);
}

TEST_F(DisplayControlTest, DefaultModeChoice)
{
    struct Case
    {
        const char* what;
        std::vector<M> modes;
        // An index into the sorted list, not a mode ID. In the "exact size plain" case 1280 x 1024
        // is reported first, but 1024 x 768 sorts ahead of it, so 0 is expected.
        int32_t expected;
    };
    // A plain mode wins over a stretched one even if it is larger, and a stretched one is taken
    // when nothing else is listed. For the run of one size, the 60 and 75 Hz modes of 1152 x 870
    // sit at 0 and 1, and the last of them, 1, is chosen.
    const std::vector<Case> cases = {
        {"exact size stretched: the next larger plain mode",
         {Mode(1, 1024, 768, 60, 32, kStretched), Mode(2, 1280, 800)},
         1},
        {"exact size plain", {Mode(1, 1280, 1024), Mode(2, 1024, 768)}, 0},
        {"no exact size: the first that is large enough", {Mode(1, 1280, 1024), Mode(2, 1152, 870)}, 0},
        {"the last mode of a run of one size",
         {Mode(1, 1152, 870, 60), Mode(2, 1152, 870, 75), Mode(3, 1280, 1024)},
         1},
        {"nothing listed", {Mode(1, 640, 480)}, -1},
        {"only stretched modes: the first safe one", {Mode(1, 1280, 1024, 60, 32, kStretched)}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        backend.displays.clear();
        backend.AddDisplay(0, 0, 1280, 1024, c.modes);
        library = std::make_unique<ModeloomFake>(backend);
        // The same control is initialised again for each case, so nothing may linger from the one
        // before: "nothing listed" follows four cases with modes and still has to give -1 and a
        // count of 0.
        ASSERT_TRUE(control->Initialize(1024, 768));
        ASSERT_TRUE(control->CollectDisplayInformation());
        EXPECT_EQ(control->listing.displays[0].defaultMode, c.expected);
        if (c.expected < 0)
        {
            EXPECT_EQ(control->listing.displays[0].modeCount, 0u);
        }
        // Dropped here because assigning the next one would construct it before destroying this
        // one, leaving two library objects alive at once.
        library.reset();
    }
}

TEST_F(DisplayControlTest, DisplaysAreCollectedWithTheirBounds)
{
    backend.AddDisplay(-1280, -100, 1280, 1024, {Mode(1, 1280, 1024)}).rendererReadable = false;
    FakeDisplay& main = backend.AddDisplay(0, 0, 1024, 768, {Mode(2, 1024, 768)});
    main.renderer.accelerated = false;
    main.renderer.haveRendererID = true;
    main.renderer.rendererID = 0x1234;
    Start();
    ASSERT_TRUE(control->CollectDisplayInformation());
    EXPECT_EQ(control->listing.numberOfDisplays, 2u);
    EXPECT_EQ(control->listing.mainDisplay, 1u);
    EXPECT_EQ(control->listing.singleDisplay, 0u);
    // The bounds enclose both displays. Horizontally they run from -1280 to 1024, which is 2304;
    // vertically from -100 to 924, the lower edge of the first display, which is 1024.
    EXPECT_EQ(control->listing.displayBoundsLeft, -1280);
    EXPECT_EQ(control->listing.displayBoundsTop, -100);
    EXPECT_EQ(control->listing.displayBoundsWidth, 2304);
    EXPECT_EQ(control->listing.displayBoundsHeight, 1024);
    EXPECT_EQ(control->listing.displays[0].accelerated, 0u);
    // The renderer ID is written with eight hexadecimal digits, so 0x1234 gains leading zeros.
    EXPECT_STREQ(control->listing.displays[1].rendererText, "Another renderer (0x00001234) is available");
    EXPECT_EQ(control->listing.displays[1].accelerated, 0u);
}

TEST_F(DisplayControlTest, CollectionFails)
{
    Start();
    LogCapture log;
    EXPECT_FALSE(control->CollectDisplayInformation());
    EXPECT_TRUE(log.Contains("Got number of displays as 0."));
    // Having no displays is a failure, not a reason to ask: the result is false and the dialog is
    // not requested.
    EXPECT_FALSE(control->HandleDisplaySelection(false));
    EXPECT_EQ(control->displayChoiceDialogNeeded, 0u);

    // Added after the library was started, so collecting has to ask for the displays anew. One
    // display whose current mode can't be read makes the whole collection fail.
    backend.AddDisplay(0, 0, 1024, 768, {Mode(1, 1024, 768)}).currentReadable = false;
    EXPECT_FALSE(control->CollectDisplayInformation());
    EXPECT_TRUE(log.Contains("Couldn't get the current screen setting."));
}

TEST_F(DisplayControlTest, LimitsOfTheRecordsAreKept)
{
    // The widths run from 1024 to 1323 without a repeat, so no modes merge and the limit is really
    // exceeded. Surplus modes and displays are dropped while collecting still succeeds.
    std::vector<M> many;
    for (int i = 0; i < 300; ++i)
        many.push_back(Mode(i, 1024 + i, 768));
    for (int d = 0; d < 18; ++d)
        backend.AddDisplay(static_cast<float>(2000 * d), 0, 1024, 768,
                           d == 0 ? many : std::vector<M>{Mode(1, 1024, 768)});
    Start();
    ASSERT_TRUE(control->CollectDisplayInformation());
    EXPECT_EQ(control->listing.numberOfDisplays, kMaxDisplays);
    EXPECT_EQ(control->listing.displays[0].modeCount, kMaxDisplayModes);
    EXPECT_EQ(control->listing.displayInformation.numberOfDisplays, kMaxDisplays);
    EXPECT_EQ(control->listing.displayInformation.displays[0].modeCount, kMaxDisplayModes);
}

// The display control of a run whose displays are the fake's, with a valid saved choice.
class SavedChoiceTest : public DisplayControlTest
{
protected:
    void SetUp() override
    {
        DisplayControlTest::SetUp();
        // Reported in a different order from the sorted one. Modes 2 and 3 merge into 1024 x 768
        // at index 0, which puts 1280 x 1024 at index 1, the mode selected below.
        backend.AddDisplay(0, 0, 1280, 1024, {Mode(1, 1280, 1024), Mode(2, 1024, 768), Mode(3, 1024, 768, 60, 16)});
        backend.AddDisplay(1280, 0, 1024, 768, {Mode(7, 1024, 768, 75)});
        Start();
        ASSERT_TRUE(control->CollectDisplayInformation());
        control->selectedDisplay = 0;
        control->selectedMode = 1;
        control->runInWindow = 1;
        control->saveChoice = 1;
        control->chosenGameWidth = 1024;
        control->chosenGameHeight = 768;
        // Settling comes before saving because it works out the colour depth that the stored block
        // carries.
        ASSERT_TRUE(control->FinalizeSettings());
        ASSERT_TRUE(control->SaveDisplayInformation(true));
    }
    DisplayInformation Saved()
    {
        uint32_t length = 0;
        const uint8_t* data = store->GetPreferenceResource(kDisplayPreferenceID, &length);
        DisplayInformation info{};
        // A check that doesn't stop the function, since a fatal assertion can't be used where a
        // value is returned. On a wrong length the caller gets a zeroed block.
        EXPECT_EQ(length, sizeof info);
        if (data != nullptr && length == sizeof info)
            std::memcpy(&info, data, sizeof info);
        return info;
    }
    // A new run: a new display control on the same displays and store.
    void Restart()
    {
        // The new control is built before the assignment destroys the old one. The old one is then
        // no longer the registered instance, so its going leaves the new registration alone.
        // Nothing is collected yet: HandleDisplaySelection does that itself, but a direct call to
        // NeedToSelectDisplay needs it done first.
        control = std::make_unique<DisplayControl>();
        ASSERT_TRUE(control->Initialize(1024, 768));
    }
};

TEST_F(SavedChoiceTest, ChoiceRoundTripsThroughThePreferencesFile)
{
    DisplayInformation saved = Saved();
    EXPECT_EQ(saved.numberOfDisplays, 2u);
    // This index refers to the sorted list, not to the modes in the saved block. There entry 1 is
    // 1024 x 768, while the choice means 1280 x 1024.
    EXPECT_EQ(saved.selectedMode, 1u);
    EXPECT_EQ(saved.colourDepth, 32u);
    EXPECT_EQ(saved.runInWindow, 1u);
    EXPECT_EQ(saved.saveChoice, 1u);
    EXPECT_EQ(saved.displays[0].modeCount, 2u) << "unsorted, as reported, 8-bit and small modes left out";
    EXPECT_EQ(saved.displays[0].modes[0].modeID, 1u);
    // Entry 1 is modes 2 and 3 merged. In the saved block the capability is 1, not the 16 found in
    // the listing.
    EXPECT_EQ(saved.displays[0].modes[1].has16Bit, 1u);
    EXPECT_EQ(saved.displays[1].modes[0].refreshRate, 75u);
    EXPECT_EQ(saved.displays[2].modeCount, 0u);

    ASSERT_TRUE(store->SavePreferencesFile());
    store = std::make_unique<MPreferences>();
    ASSERT_TRUE(store->Initialize(kPreferencesFile));
    ASSERT_TRUE(store->ReadPreferencesFile());
    Restart();
    LogCapture log;
    ASSERT_TRUE(control->HandleDisplaySelection(false));
    EXPECT_EQ(control->savedChoiceUsed, 1u);
    EXPECT_EQ(control->displayChoiceDialogNeeded, 0u);
    EXPECT_EQ(control->selectedDisplay, 0u);
    EXPECT_EQ(control->selectedMode, 1u);
    EXPECT_EQ(control->ChosenModeWidth(), 1280u) << "index 1 of the sorted list";
    EXPECT_EQ(control->ChosenModeHeight(), 1024u);
    EXPECT_EQ(control->runInWindow, 1u);
    EXPECT_EQ(control->needCapture, 0u);
    EXPECT_EQ(control->needResolutionChange, 0u);
    EXPECT_NE(control->selectedDevice, nullptr);
    EXPECT_TRUE(log.Contains("Manual selection of the display is not necessary."));
}

TEST_F(SavedChoiceTest, RecordsOfAnotherSizeAskForTheDialog)
{
    DisplayInformation saved = Saved();
    // One byte longer than the block, so that the oversized record can be stored without reading
    // past the end.
    std::vector<uint8_t> bytes(sizeof saved + 1, 0);
    std::memcpy(bytes.data(), &saved, sizeof saved);
    for (uint32_t length : {uint32_t(sizeof saved - 1), uint32_t(sizeof saved + 1), 1u})
    {
        SCOPED_TRACE(length);
        StoreSaved(bytes.data(), length);
        Restart();
        LogCapture log;
        control->HandleDisplaySelection(false);
        EXPECT_EQ(control->displayChoiceDialogNeeded, 1u);
        EXPECT_EQ(control->savedChoiceUsed, 0u);
        EXPECT_TRUE(log.Contains("The size of the saved DisplayInformation was " + std::to_string(length) + " bytes."));
        EXPECT_TRUE(log.Contains("Running interactive display selection dialog."));
    }
}

TEST_F(SavedChoiceTest, ChoicesOutsideTheTablesAskForTheDialog)
{
    struct Case
    {
        const char* what;
        uint32_t display;
        uint32_t mode;
    };
    // An index can be wrong in two ways: beyond what is present, as display 2 of two, or beyond
    // the table itself, as display 16 or mode 256. "None" is the largest unsigned value and has to
    // fail the same checks.
    const Case cases[] = {
        {"display past the displays", 2, 0},
        {"display past the records", 16, 0},
        {"display none", 0xFFFFFFFF, 0},
        {"mode past the display's modes", 1, 1},
        {"mode past the records", 0, 256},
        {"mode none", 0, 0xFFFFFFFF},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // From the second round on this reads the block stored by the previous round, which does
        // no harm as both indices are overwritten.
        DisplayInformation saved = Saved();
        saved.selectedDisplay = c.display;
        saved.selectedMode = c.mode;
        StoreSaved(&saved, sizeof saved);
        Restart();
        LogCapture log;
        control->HandleDisplaySelection(false);
        EXPECT_EQ(control->displayChoiceDialogNeeded, 1u);
        EXPECT_EQ(control->savedChoiceUsed, 0u);
        EXPECT_TRUE(log.Contains("does not exist, so manual selection is necessary."));
        // Applying the saved block has to refuse a bad index by itself, not just when reached
        // through HandleDisplaySelection.
        EXPECT_FALSE(control->SetParametersFromSavedInformation());
    }
}

TEST_F(SavedChoiceTest, ChangedDisplaysAreNoticed)
{
    struct Case
    {
        const char* what;
        void (*change)(FakeDisplayBackend&);
        bool changed;
        const char* message;
    };
    // Swapping gives display 0 one mode where two were saved, so the count is what differs. Mode 3
    // at 8 bits is filtered out, yet the count stays at two and 1024 x 768 merely loses its 16-bit
    // capability. A mode without its valid flag is still listed, but as not safe. Flag bit 2 is
    // left out of the comparison.
    const Case cases[] = {
        {"nothing", [](FakeDisplayBackend&) {}, false, "all display parameters are identical"},
        {"displays swapped",
         [](FakeDisplayBackend& b) { std::swap(b.displays[0].modes, b.displays[1].modes); },
         true, "Number of modes differ"},
        {"a mode added", [](FakeDisplayBackend& b) { b.displays[1].modes.push_back(Mode(8, 1280, 960)); }, true,
         "Number of modes differ"},
        {"a mode removed", [](FakeDisplayBackend& b) { b.displays[0].modes.erase(b.displays[0].modes.begin()); },
         true, "Number of modes differ"},
        {"a display added", [](FakeDisplayBackend& b) { b.AddDisplay(3000, 0, 1024, 768, {Mode(1, 1024, 768)}); },
         true, "Number of displays has changed"},
        {"refresh rate", [](FakeDisplayBackend& b) { b.displays[1].modes[0].refreshRate = 60; }, true,
         "The refresh rates are different"},
        {"16-bit capability", [](FakeDisplayBackend& b) { b.displays[0].modes[2].bitsPerPixel = 8; }, true,
         "The 16 bit capabilities are different"},
        {"safe flag", [](FakeDisplayBackend& b) { b.displays[1].modes[0].ioFlags = 0; }, true,
         "The isSafe parameters are different"},
        {"stretched flag", [](FakeDisplayBackend& b) { b.displays[1].modes[0].ioFlags |= M::kFlagStretched; }, true,
         "The isStretched parameters are different"},
        {"mode ID", [](FakeDisplayBackend& b) { b.displays[1].modes[0].mode = 70; }, true,
         "The resolution IDs are different"},
        {"flag bit 2 alone", [](FakeDisplayBackend& b) { b.displays[1].modes[0].ioFlags |= M::kFlagBit2; }, false,
         "all display parameters are identical"},
    };
    // Each case starts again from this copy, so it differs from the saved block by its own change
    // alone.
    const std::deque<FakeDisplay> original = backend.displays;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        backend.displays = original;
        c.change(backend);
        Restart();
        ASSERT_TRUE(control->CollectDisplayInformation());
        // Begun after collecting, so the messages searched are those of the comparison.
        LogCapture log;
        EXPECT_EQ(control->NeedToSelectDisplay(), c.changed);
        EXPECT_TRUE(log.Contains(c.message));
    }
}

TEST_F(SavedChoiceTest, HeldKeysAskForTheDialog)
{
    const uint32_t keys[] = {platform::kMacOptionKey, platform::kMacRightOptionKey, platform::kMacCmdKey};
    const char* messages[] = {"Holding down the option key.", "Holding down the right option key.",
                              "Holding down the command key."};
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(messages[i]);
        backend.modifiers = keys[i];
        Restart();
        LogCapture log;
        control->HandleDisplaySelection(false);
        EXPECT_EQ(control->displayChoiceDialogNeeded, 1u);
        EXPECT_TRUE(log.Contains(messages[i]));
    }
    // Shift is a modifier too, but it doesn't ask for the dialog, and the saved choice is used.
    // Passing true then asks for it although no option or command key is held.
    backend.modifiers = platform::kMacShiftKey;
    Restart();
    EXPECT_TRUE(control->HandleDisplaySelection(false));
    control->HandleDisplaySelection(true);
    EXPECT_EQ(control->displayChoiceDialogNeeded, 1u);
}

TEST_F(SavedChoiceTest, DeletingTheChoice)
{
    // Passing false removes the stored record instead of writing one.
    EXPECT_TRUE(control->SaveDisplayInformation(false));
    EXPECT_FALSE(store->ResourceExists(kDisplayPreferenceID));
    EXPECT_TRUE(control->SaveDisplayInformation(false)) << "deleting what is not there is harmless";
    Restart();
    LogCapture log;
    control->HandleDisplaySelection(false);
    EXPECT_TRUE(log.Contains("No preferences information can be found for display selection."));
}

TEST_F(SavedChoiceTest, SettingsFollowFromTheChoice)
{
    struct Case
    {
        uint32_t runInWindow, useCurrentResolution, use16Bit;
        uint32_t needResolutionChange, needCapture, colourDepth;
    };
    // Running in a window overrides the rest: no capture and no mode change, even with
    // useCurrentResolution set as in the last row. Full screen captures the display, and changes
    // the mode unless the current resolution is kept. The colour depth follows use16BitGraphics
    // alone.
    const Case cases[] = {
        {1, 0, 0, 0, 0, 32},
        {0, 1, 0, 0, 1, 32},
        {0, 0, 1, 1, 1, 16},
        {1, 1, 1, 0, 0, 16},
    };
    for (const Case& c : cases)
    {
        control->runInWindow = c.runInWindow;
        control->useCurrentResolution = c.useCurrentResolution;
        control->use16BitGraphics = c.use16Bit;
        ASSERT_TRUE(control->FinalizeSettings());
        EXPECT_EQ(control->needResolutionChange, c.needResolutionChange);
        EXPECT_EQ(control->needCapture, c.needCapture);
        EXPECT_EQ(control->colourDepth, c.colourDepth);
        EXPECT_EQ(control->selectedDisplayRect.right, 1280);
    }
    backend.displays[0].hasDevice = false;
    EXPECT_FALSE(control->FinalizeSettings());
    // Display 9 would fit in the table, but only two displays are listed.
    control->selectedDisplay = 9;
    EXPECT_FALSE(control->FinalizeSettings());
}

TEST_F(SavedChoiceTest, DefaultSelectionIsCheckedAndNotKept)
{
    EXPECT_FALSE(control->SetDefaultDisplaySelection(2, 0));
    EXPECT_FALSE(control->SetDefaultDisplaySelection(1, 1));
    ASSERT_TRUE(control->SetDefaultDisplaySelection(1, 0));
    EXPECT_EQ(control->useFullScreen, 1u);
    EXPECT_EQ(control->scaleGraphics, 1u);
    EXPECT_EQ(control->needCapture, 1u);
    // SetUp had stored a record, so choosing a default also removes the earlier saved choice.
    EXPECT_FALSE(store->ResourceExists(kDisplayPreferenceID));
}

TEST_F(DisplayControlTest, FirstStartAdjustsTheGameArea)
{
    struct Case
    {
        const char* what;
        std::vector<M> modes;
        uint32_t requestedWidth, requestedHeight;
        uint32_t chosenWidth, chosenHeight;
    };
    // Starting from 1024 x 768, the third case has no exact mode and moves up to height 800,
    // taking 1280 x 800 as the new game area. In the fourth, height 800 is skipped although it
    // also has a plain mode, because a stretched one shares it, and 1280 x 1024 is taken.
    const std::vector<Case> cases = {
        {"exact good mode", {Mode(1, 1024, 768), Mode(2, 1280, 1024)}, 1024, 768, 1024, 768},
        {"modes below the request are not in the block: nothing changes", {Mode(1, 800, 600), Mode(2, 900, 700)},
         1024, 768, 1024, 768},
        {"no exact mode: the next good height", {Mode(1, 1280, 800), Mode(2, 1440, 900)}, 1280, 800, 1280, 800},
        {"a height with a stretched mode is passed over",
         {Mode(1, 1280, 800, 60, 32, kStretched), Mode(2, 1280, 800), Mode(3, 1280, 1024)}, 1280, 1024, 1280, 1024},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        backend.displays.clear();
        backend.AddDisplay(0, 0, 1280, 1024, c.modes);
        library = std::make_unique<ModeloomFake>(backend);
        // A new control for each case, since the call under test changes the requested and chosen
        // game sizes.
        control = std::make_unique<DisplayControl>();
        ASSERT_TRUE(control->Initialize(1024, 768));
        // The result is false even where an exact mode exists, as no choice is stored; the effect
        // to check is the adjusted game area.
        EXPECT_FALSE(control->FindDefaultDisplaySelection());
        EXPECT_EQ(control->requestedGameWidth, c.requestedWidth);
        EXPECT_EQ(control->requestedGameHeight, c.requestedHeight);
        EXPECT_EQ(control->chosenGameWidth, c.chosenWidth);
        EXPECT_EQ(control->chosenGameHeight, c.chosenHeight);
        library.reset();
    }
}

} // namespace
