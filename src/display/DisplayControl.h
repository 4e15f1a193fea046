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
// The display control holds the choice and its saved record (this class,
// DisplayControlChoice.cpp) and is composed of three parts with their own
// state, each reaching the choice through the control it is built with:
//   listing   the connected displays and their modes (DisplayControlListing.*)
//   dialog    the display choice dialog (DisplayControlDialog.*)
//   gameMode  entering and leaving the game display mode, switching and
//             gamma (DisplayControlMode.*)
// Users call the operations they need on the control, which hands them on.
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

class DisplayControl
{
public:
    static constexpr uint32_t kMinimumGameWidth = 800;
    static constexpr uint32_t kMinimumGameHeight = 600;
    static constexpr uint32_t kNone = 0xFFFFFFFF;

    static DisplayControl* displayControl;
    static MOWindow displayControlWindow;
    static int32_t userSelectedQuit;
    // Set for unattended runs (the start-up smoke test): the display choice
    // dialog is not shown and its first choice is confirmed as it stands.
    static int32_t acceptDialogDefault;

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

    // The displays now connected (DisplayListing).
    bool CollectDisplayInformation() { return listing.CollectDisplayInformation(); }

    // The choice and the saved choice (DisplayControlChoice.cpp).
    bool HandleDisplaySelection(bool force);
    bool DisplaysHaveChanged();
    bool NeedToSelectDisplay();
    bool FindDefaultDisplaySelection();
    bool SetDefaultDisplaySelection(uint32_t display, uint32_t mode);
    bool SetParametersFromSavedInformation();
    bool FinalizeSettings();
    bool SaveDisplayInformation(bool save);

    // The display choice dialog (DisplayDialog); runs inside HandleDisplaySelection.
    bool OpenDisplayChoiceDialog() { return dialog.OpenDisplayChoiceDialog(); }
    static int32_t DialogEventHandler(void* call, const platform::InputEvent& event, void* userData)
    {
        return DisplayDialog::DialogEventHandler(call, event, userData);
    }
    int32_t ProcessDialogCommand(uint32_t command) { return dialog.ProcessDialogCommand(command); }

    // Entering, pausing and leaving the game display mode (GameDisplayMode).
    bool EnterGameDisplayMode() { return gameMode.EnterGameDisplayMode(); }
    bool ExitGameDisplayMode() { return gameMode.ExitGameDisplayMode(); }
    bool PauseGameDisplayMode() { return gameMode.PauseGameDisplayMode(); }
    bool RestartGameDisplayMode() { return gameMode.RestartGameDisplayMode(); }
    void FadeScreenIn() { gameMode.FadeScreenIn(); }
    bool SetNewResolution() { return gameMode.SetNewResolution(); }
    bool SetOldResolution() { return gameMode.SetOldResolution(); }
    bool ReleaseDisplay() { return gameMode.ReleaseDisplay(); }
    bool CaptureAllDisplays() { return gameMode.CaptureAllDisplays(); }

    // The parts.
    DisplayListing listing{*this};
    DisplayDialog dialog{*this};
    GameDisplayMode gameMode{*this};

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

    // True when the saved choice names a display and mode that exist now.
    bool SavedChoiceInRange() const;

private:
    bool HoldingDisplayChoiceKeys(bool logModifiers) const;
    DisplayInformation savedCopy = {};
};

extern DisplayControl displayControl;
