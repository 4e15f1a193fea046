// The display choice dialog the display control runs when the choice cannot
// come from the saved record: its window, the controls' model, the drawn
// miniature of the displays and the game area sizes it offers. The user picks
// the display, its mode, the game area, window or full screen and whether the
// choice is remembered; the dialog writes the choice, and reads the listing,
// through the display control it belongs to.
#pragma once

#include <cstdint>

#include "DisplayChoiceDialog.h"
#include "DisplayInformation.h"
#include "Modeloom.h"

namespace platform {
class DialogWindow;
}

namespace platform {
struct InputEvent;
}

class DisplayControl;

class DisplayDialog
{
public:
    explicit DisplayDialog(DisplayControl& owner) : owner(owner) {}
    DisplayDialog(const DisplayDialog&) = delete;
    DisplayDialog& operator=(const DisplayDialog&) = delete;

    // Runs the dialog to its end; false when the user quit or nothing could
    // be chosen. The controls live in `choiceDialog`; its window only draws
    // them and feeds them events.
    bool RunDisplayChoiceDialog();
    // Lays the dialog out and selects the main display, as showing it does
    // (tests drive it from there).
    bool OpenDisplayChoiceDialog();
    // The window's events; `userData` is the display control.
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

    // The bounds of the miniature of all displays, in the dialog's coordinates.
    MORect miniatureArea = {};
    uint32_t gameResolutionCount = 0;
    uint32_t gameResolutionWidths[kMaxDisplayModes] = {};
    uint32_t gameResolutionHeights[kMaxDisplayModes] = {};
    DisplayChoiceDialog choiceDialog;
    // Set when the dialog's confirmation could not finalize the choice.
    uint32_t dialogFinalizeFailed = 0;

private:
    void ComposeInformationText(uint32_t display);
    void SaveDialogPicture(const platform::DialogWindow& window);

    platform::DialogWindow* dialogWindow = nullptr;
    DisplayControl& owner;
};
