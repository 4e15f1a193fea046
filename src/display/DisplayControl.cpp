// The display control put together: its construction, Initialize, CleanUp and
// the chosen mode's size that others read.
#include "DisplayControl.h"

#include "GLBuffer.h"
#include "Logger.h"
#include "MPreferences.h"
#include "SingletonLookup.h"

// Holds the one registered display control and takes it from construction to shutdown. The
// constructor puts the instance into the static pointer other subsystems go through; Initialize
// then fetches the singletons, checks and stores the game area and has the listing build its
// display information. ChosenModeWidth and ChosenModeHeight look up the current selection in that
// listing, so they depend on its counts still being filled in. CleanUp and the destructor release
// the same two things, the display list and the selected screen.
DisplayControl* DisplayControl::displayControl = nullptr;
MOWindow DisplayControl::displayControlWindow = nullptr;
int32_t DisplayControl::userSelectedQuit = 0;
int32_t DisplayControl::acceptDialogDefault = 0;

DisplayControl displayControl;

DisplayControl::DisplayControl()
{
    displayControlWindow = nullptr;
    userSelectedQuit = 0;
    // The instance built last becomes the registered one; the destructor clears the pointer only
    // if it still names itself.
    displayControl = this;
}

DisplayControl::~DisplayControl()
{
    listing.ReleaseDisplayList();
    if (gameMode.selectedScreen != nullptr)
    {
        DisposeScreenRef(gameMode.selectedScreen);
        // Nulling the pointer here and in CleanUp keeps a screen from being disposed twice when
        // the destructor runs after CleanUp.
        gameMode.selectedScreen = nullptr;
    }
    // An instance that goes away must not stay registered as the one users reach.
    if (displayControl == this)
        displayControl = nullptr;
}

bool DisplayControl::Initialize(uint32_t width, uint32_t height)
{
    TRACE_FUNCTION();
    if (!ObtainSingleton(drawingContext, GLBuffer::glBuffer, "The GLBuffer singleton pointer could not be obtained.") ||
        !ObtainSingleton(preferencesStore, MPreferences::preferences,
                         "The MPreferences singleton pointer could not be obtained."))
    {
        TRACE_FAILURE();
        return false;
    }
    // Both sizes are checked before either is stored, so a refused call leaves the earlier sizes
    // alone. A width of 799 is refused, 800 passes.
    if (width < kMinimumGameWidth)
    {
        LOG_FORMAT("The new game area width is %d.", static_cast<int>(width));
        LOG_FORMAT("The minimum allowed is %d.", static_cast<int>(kMinimumGameWidth));
        TRACE_FAILURE();
        return false;
    }
    if (height < kMinimumGameHeight)
    {
        LOG_FORMAT("The new game area height is %d.", static_cast<int>(height));
        LOG_FORMAT("The minimum allowed is %d.", static_cast<int>(kMinimumGameHeight));
        TRACE_FAILURE();
        return false;
    }
    requestedGameWidth = chosenGameWidth = width;
    requestedGameHeight = chosenGameHeight = height;
    LOG_FORMAT("The new game area width is  %d.", static_cast<int>(width));
    LOG_FORMAT("The new game area height is %d.", static_cast<int>(height));

    LOG_MESSAGE("Building the display information.");
    if (!listing.BuildDisplayInformation())
    {
        LOG_MESSAGE("Building the display information failed!");
        TRACE_FAILURE();
        return false;
    }
    if (gameMode.directDisplayLoaded == 0 && RunningOnCarbonX())
        gameMode.LoadDirectDisplayFunctionPointers();
    initialized = 1;
    return true;
}

bool DisplayControl::RunningOnCarbonX()
{
    TRACE_FUNCTION();
    // The platform's display functions are always there; no system version to test.
    return true;
}

uint32_t DisplayControl::ChosenModeWidth() const
{
    // Before a choice, selectedDisplay is kNone (0xFFFFFFFF), which fails the first test and gives
    // 0. The display tests must come first because the last one indexes displays with it.
    if (selectedDisplay >= listing.numberOfDisplays || selectedDisplay >= kMaxDisplays ||
        selectedMode >= listing.displays[selectedDisplay].modeCount)
        return 0;
    return listing.displays[selectedDisplay].modes[selectedMode].width;
}

uint32_t DisplayControl::ChosenModeHeight() const
{
    if (selectedDisplay >= listing.numberOfDisplays || selectedDisplay >= kMaxDisplays ||
        selectedMode >= listing.displays[selectedDisplay].modeCount)
        return 0;
    return listing.displays[selectedDisplay].modes[selectedMode].height;
}

bool DisplayControl::CleanUp()
{
    TRACE_FUNCTION();
    listing.ReleaseDisplayList();
    if (gameMode.selectedScreen != nullptr)
    {
        DisposeScreenRef(gameMode.selectedScreen);
        gameMode.selectedScreen = nullptr;
    }
    return true;
}
