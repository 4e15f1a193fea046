// Display selection: on which display, in which screen mode and colour depth,
// with which game area and whether in a window the game runs.
//
// One instance, the global `displayControl`, reached through
// DisplayControl::displayControl. Start-up calls Initialize(1024, 768), then
// HandleDisplaySelection(false), then EnterGameDisplayMode; shutdown calls
// ExitGameDisplayMode and CleanUp. Other subsystems read chosenGameWidth,
// chosenGameHeight, runInWindow, selectedDevice and ChosenModeWidth/Height()
// and never write them.
//
// The choice comes from preference 4000 (DisplayInformation.h) when it is there,
// readable, of its exact size, names a display and mode that exist and the
// displays have not changed; otherwise the display choice dialog must run
// (displayChoiceDialogNeeded says so). Displays come from the display-mode
// library (Modeloom.h); the renderer facts and the modifier keys from its backend.
//
// Four jobs, each in its own file with its own state: listing the displays
// (DisplayControlListing.*), the choice and its saved record (this class's own
// fields, DisplayControlChoice.cpp), the display choice dialog
// (DisplayControlDialog.*) and the game display mode (DisplayControlMode.*).
// The class puts them together so that users read one object.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "DisplayControlDialog.h"
#include "DisplayControlListing.h"
#include "DisplayControlMode.h"
#include "DisplayInformation.h"
#include "MWindow.h"
#include "Modeloom.h"

class GLBuffer;
class MPreferences;
namespace platform {
class DialogWindow;
}

class DisplayControl : public DisplayListing, public DisplayDialogState, public GameDisplayModeState
{
public:
    static constexpr uint32_t kMinimumGameWidth = 800;
    static constexpr uint32_t kMinimumGameHeight = 600;
    static constexpr uint32_t kNone = 0xFFFFFFFF;

    static DisplayControl* displayControl;

    DisplayControl();
    ~DisplayControl();
    DisplayControl(const DisplayControl&) = delete;
    DisplayControl& operator=(const DisplayControl&) = delete;

    bool Initialize(uint32_t width, uint32_t height);
    // Gives back the display list and the chosen screen at shutdown.
    bool CleanUp();
    bool RunningOnCarbonX();
    // The chosen mode's size; 0 before a choice is made.
    uint32_t ChosenModeWidth() const;
    uint32_t ChosenModeHeight() const;

    // Listing the displays (DisplayControlListing.cpp).
    bool CollectDisplayInformation();
    bool BuildDisplayInformation();

    // The choice and the saved choice (DisplayControlChoice.cpp).
    bool HandleDisplaySelection(bool force);
    bool DisplaysHaveChanged();
    bool NeedToSelectDisplay();
    bool FindDefaultDisplaySelection();
    bool SetDefaultDisplaySelection(uint32_t display, uint32_t mode);
    bool SetParametersFromSavedInformation();
    bool FinalizeSettings();
    bool SaveDisplayInformation(bool save);

    // The display choice dialog (DisplayControlDialog.cpp); runs inside
    // HandleDisplaySelection. The controls live in `choiceDialog`; its window
    // only draws them and feeds them events. OpenDisplayChoiceDialog lays the
    // dialog out and selects the main display, as showing it does (tests drive
    // it from there).
    bool RunDisplayChoiceDialog();
    bool OpenDisplayChoiceDialog();
    static int32_t DialogEventHandler(void* call, const platform::InputEvent& event, void* userData);
    // The dialog's commands ('ok  ', 'quit', 'sres', 'gres', 'wind', 'memo'):
    // 0 when handled, -9874 when the standard handling should also act.
    int32_t ProcessDialogCommand(uint32_t command);
    bool ComputeDialogParameters();
    void DrawScreenDisplay();
    bool SelectNewDisplay(int32_t x, int32_t y);
    void HandleNewDisplaySelection(uint32_t display);
    bool HandleNewDisplayResolutionSelection();
    bool HandleNewGameResolutionSelection();
    bool BuildAvailableGameResolutions(bool selectLargest);
    void SetDialogCheckboxes();
    void SetResolutionMenuToCurrentResolution();
    bool SetCheckbox(int32_t id, bool on);
    int32_t GetCheckbox(int32_t id);
    bool SetControlActive(int32_t id, bool active);
    bool SetResolutionMenuValue(int32_t value);

    // Entering, pausing and leaving the game display mode (DisplayControlMode.cpp).
    bool EnterGameDisplayMode();
    bool ExitGameDisplayMode();
    bool PauseGameDisplayMode();
    bool RestartGameDisplayMode();
    void FadeScreenOut();
    void FadeScreenIn();
    bool SetNewResolution();
    bool SetOldResolution();
    bool CaptureDisplay();
    bool ReleaseDisplay();
    bool CaptureAllDisplays();
    bool ReleaseAllDisplays();
    bool LoadDirectDisplayFunctionPointers();
    void ReleaseDirectDisplayFunctionPointers();

    // The singletons reached at Initialize.
    int32_t initialized = 0;
    GLBuffer* drawingContext = nullptr;
    MPreferences* preferencesStore = nullptr;

    // The choice: what the user or the saved record chose and what follows from it.
    uint32_t requestedGameWidth = 0;
    uint32_t requestedGameHeight = 0;
    uint32_t selectedDisplay = kNone;
    uint32_t selectedMode = kNone;
    uint32_t chosenGameWidth = 0;
    uint32_t chosenGameHeight = 0;
    uint32_t use16BitGraphics = 0;
    uint32_t scaleGraphics = 0;
    uint32_t useSquarePixels = 0;
    uint32_t useFullScreen = 0;
    uint32_t runInWindow = 0;
    uint32_t saveChoice = 0;
    uint32_t useCurrentResolution = 0;
    uint32_t needResolutionChange = 0;
    uint32_t needCapture = 0;
    MORect selectedDisplayRect = {};
    uint32_t colourDepth = 0;
    const platform::PlatformDisplay* selectedDevice = nullptr;
    // The saved record, copied out of the preferences store when it has the exact
    // size (so it never dangles when the store replaces it), or null.
    const DisplayInformation* savedInformation = nullptr;
    uint32_t savedChoiceUsed = 0;
    // Set when the choice cannot come from the saved record: the display choice
    // dialog must be shown.
    uint32_t displayChoiceDialogNeeded = 0;

private:
    // Listing.
    // The graphics device whose display lies under the rectangle, or null.
    const platform::PlatformDisplay* GetMaxDevice(const MORect& rect) const;
    void LogModes(const MOInfo* list, uint32_t count) const;
    void ReleaseDisplayList();

    // The choice.
    // True when the saved choice names a display and mode that exist now.
    bool SavedChoiceInRange() const;
    bool HoldingDisplayChoiceKeys(bool logModifiers) const;
    DisplayInformation savedCopy = {};

    // The dialog.
    void ComposeInformationText(uint32_t display);
    void SaveDialogPicture(const platform::DialogWindow& window);

    // The game display mode.
    // What a failed entry into the game display mode had taken: the held
    // desktop, the switched mode, all displays and the fade to black.
    void GiveBackDisplay();
};

extern DisplayControl displayControl;
