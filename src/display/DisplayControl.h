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
// Main thread only.
#pragma once

#include <cstdint>

#include "DisplayChoiceDialog.h"
#include "DisplayInformation.h"
#include "MWindow.h"
#include "Modeloom.h"

class GLBuffer;
class MPreferences;
namespace platform {
class DialogWindow;
}

struct DisplayModeRecord
{
    uint32_t modeID;
    uint32_t width;
    uint32_t height;
    uint32_t refreshRate;   // whole hertz; 0 for a display that reports none
    uint32_t chosenDepth;   // written on entering the game display mode
    uint32_t has16Bit;      // 16 or 0
    uint32_t has32Bit;      // 32 or 0
    uint32_t isSafe;
    uint32_t isStretched;
};

struct DisplayRecord
{
    uint32_t currentModeIndex;
    int32_t width;
    int32_t height;
    uint32_t currentDepth;
    uint32_t currentRefreshRate;
    int32_t currentModeID;
    uint32_t currentStretched;
    uint32_t currentFlag2;
    int16_t globalLeft, globalRight, globalTop, globalBottom;
    int16_t miniatureLeft, miniatureRight, miniatureTop, miniatureBottom;
    int32_t centreX, centreY;
    uint32_t has16Bit;
    uint32_t has32Bit;
    uint32_t modeCount;
    int32_t defaultMode;
    uint32_t accelerated;
    char rendererText[128];
    int32_t videoMemory;    // megabytes
    DisplayModeRecord modes[kMaxDisplayModes];
};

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

    // Selection and the saved choice.
    bool Initialize(uint32_t width, uint32_t height);
    bool HandleDisplaySelection(bool force);
    bool CollectDisplayInformation();
    bool BuildDisplayInformation();
    bool DisplaysHaveChanged();
    bool NeedToSelectDisplay();
    bool FindDefaultDisplaySelection();
    bool SetDefaultDisplaySelection(uint32_t display, uint32_t mode);
    bool SetParametersFromSavedInformation();
    bool FinalizeSettings();
    bool SaveDisplayInformation(bool save);
    bool RunningOnCarbonX();

    // The display choice dialog; runs inside HandleDisplaySelection. The
    // controls live in `choiceDialog`; its window only draws them and feeds
    // them events. OpenDisplayChoiceDialog lays the dialog out and selects the
    // main display, as showing it does (tests drive it from there).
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

    // Entering, pausing and leaving the game display mode.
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
    bool CleanUp();

    // The chosen mode's size; 0 before a choice is made.
    uint32_t ChosenModeWidth() const;
    uint32_t ChosenModeHeight() const;

    int32_t initialized;
    GLBuffer* drawingContext;
    MPreferences* preferencesStore;
    uint32_t requestedGameWidth;
    uint32_t requestedGameHeight;
    uint32_t numberOfDisplays;
    uint32_t selectedDisplay;
    uint32_t selectedMode;
    uint32_t mainDisplay;
    uint32_t singleDisplay;
    DisplayRecord displays[kMaxDisplays];
    int16_t displayBoundsWidth, displayBoundsHeight;
    MORect* displayList;
    uint32_t displayListCount;
    int16_t displayBoundsLeft, displayBoundsRight, displayBoundsTop, displayBoundsBottom;
    MORect miniatureArea;
    uint32_t chosenGameWidth;
    uint32_t chosenGameHeight;
    uint32_t use16BitGraphics;
    uint32_t scaleGraphics;
    uint32_t useSquarePixels;
    uint32_t useFullScreen;
    uint32_t runInWindow;
    uint32_t saveChoice;
    uint32_t useCurrentResolution;
    uint32_t needResolutionChange;
    uint32_t resolutionChanged;
    uint32_t needCapture;
    uint32_t displayCaptured;
    MORect selectedDisplayRect;
    uint32_t colourDepth;
    const platform::PlatformDisplay* selectedDevice;
    MOWindow drawingWindow;
    MWindow displayWindow;
    DisplayInformation displayInformation;
    // The saved record, copied out of the preferences store when it has the exact
    // size (so it never dangles when the store replaces it), or null.
    const DisplayInformation* savedInformation;
    uint32_t savedChoiceUsed;
    // Set when the choice cannot come from the saved record: the display choice
    // dialog must be shown.
    uint32_t displayChoiceDialogNeeded;
    uint32_t directDisplayLoaded;
    uint32_t allDisplaysCaptured;
    uint32_t gameResolutionCount;
    uint32_t gameResolutionWidths[kMaxDisplayModes];
    uint32_t gameResolutionHeights[kMaxDisplayModes];
    uint32_t gammaRead;
    uint32_t screenFaded;
    MODisplay* selectedScreen;
    MOGammaTable savedGamma;
    int32_t blankingWindowClass;
    int32_t previousGroupLevel;
    DisplayChoiceDialog choiceDialog;
    // Set when the dialog's confirmation could not finalize the choice.
    uint32_t dialogFinalizeFailed;

private:
    // The graphics device whose display lies under the rectangle, or null.
    const platform::PlatformDisplay* GetMaxDevice(const MORect& rect) const;
    // True when the saved choice names a display and mode that exist now.
    bool SavedChoiceInRange() const;
    void LogModes(const MOInfo* list, uint32_t count) const;
    bool HoldingDisplayChoiceKeys(bool logModifiers) const;
    void ReleaseDisplayList();
    // What a failed entry into the game display mode had taken: the held
    // desktop, the switched mode, all displays and the fade to black.
    void GiveBackDisplay();
    void ComposeInformationText(uint32_t display);
    void SaveDialogPicture(const platform::DialogWindow& window);
    platform::DialogWindow* dialogWindow;

    DisplayInformation savedCopy;
};

extern DisplayControl displayControl;
