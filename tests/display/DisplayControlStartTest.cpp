// A display control as it is made: no choice, no display listed, nothing of the
// game display mode held, and registered as the one other subsystems reach.
#include "DisplayControl.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Puts the registered instance back: every test here makes and drops its own.
class DisplayControlStartTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        DisplayControl::displayControl = registered;
        DisplayControl::displayControlWindow = nullptr;
        DisplayControl::userSelectedQuit = 0;
    }

    DisplayControl* const registered = DisplayControl::displayControl;
};

TEST_F(DisplayControlStartTest, AFreshControlHasNoChoiceAndHoldsNothing)
{
    const auto control = std::make_unique<DisplayControl>();

    // No choice: the indices are "none", so no chosen mode has a size.
    EXPECT_EQ(control->selectedDisplay, DisplayControl::kNone);
    EXPECT_EQ(control->selectedMode, DisplayControl::kNone);
    EXPECT_EQ(control->ChosenModeWidth(), 0u);
    EXPECT_EQ(control->ChosenModeHeight(), 0u);
    EXPECT_EQ(control->chosenGameWidth, 0u);
    EXPECT_EQ(control->savedInformation, nullptr);
    EXPECT_EQ(control->initialized, 0);

    // No display listed, and none has a default mode yet.
    EXPECT_EQ(control->listing.numberOfDisplays, 0u);
    EXPECT_EQ(control->listing.displayList, nullptr);
    for (uint32_t i = 0; i < kMaxDisplays; i++)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(control->listing.displays[i].defaultMode, -1);
        EXPECT_EQ(control->listing.displays[i].modeCount, 0u);
        EXPECT_EQ(control->listing.displays[i].rendererText[0], '\0');
    }
    EXPECT_EQ(control->listing.displayInformation.numberOfDisplays, 0u);

    // The dialog offers nothing yet.
    EXPECT_EQ(control->dialog.gameResolutionCount, 0u);
    EXPECT_EQ(control->dialog.dialogFinalizeFailed, 0u);

    // Nothing of the game display mode is held: giving it back must find
    // nothing to undo.
    EXPECT_EQ(control->gameMode.selectedScreen, nullptr);
    EXPECT_EQ(control->gameMode.gammaRead, 0u);
    EXPECT_EQ(control->gameMode.screenFaded, 0u);
    EXPECT_EQ(control->gameMode.resolutionChanged, 0u);
    EXPECT_EQ(control->gameMode.displayCaptured, 0u);
    EXPECT_EQ(control->gameMode.allDisplaysCaptured, 0u);
    EXPECT_EQ(control->gameMode.directDisplayLoaded, 0u);
    EXPECT_EQ(control->gameMode.previousGroupLevel, -1);
    EXPECT_EQ(control->gameMode.drawingWindow, nullptr);
}

TEST_F(DisplayControlStartTest, MakingOneClearsTheDialogsEndAndRegistersIt)
{
    DisplayControl::userSelectedQuit = 1;
    int windowStandIn = 0;
    DisplayControl::displayControlWindow = &windowStandIn;

    const auto control = std::make_unique<DisplayControl>();

    EXPECT_EQ(DisplayControl::displayControl, control.get());
    EXPECT_EQ(DisplayControl::userSelectedQuit, 0);
    EXPECT_EQ(DisplayControl::displayControlWindow, nullptr);
}

TEST_F(DisplayControlStartTest, OnlyTheRegisteredOneUnregistersWhenItGoes)
{
    auto first = std::make_unique<DisplayControl>();
    auto second = std::make_unique<DisplayControl>();
    ASSERT_EQ(DisplayControl::displayControl, second.get());

    first.reset();
    EXPECT_EQ(DisplayControl::displayControl, second.get());

    second.reset();
    EXPECT_EQ(DisplayControl::displayControl, nullptr);
}

} // namespace
