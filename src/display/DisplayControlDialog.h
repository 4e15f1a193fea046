// What the display choice dialog keeps while the display control runs it
// (DisplayControlDialog.cpp): its window, the controls' model, the drawn
// miniature's bounds and the game area sizes it offers.
#pragma once

#include <cstdint>

#include "DisplayChoiceDialog.h"
#include "DisplayInformation.h"
#include "Modeloom.h"

namespace platform {
class DialogWindow;
}

struct DisplayDialogState
{
    static MOWindow displayControlWindow;
    static int32_t userSelectedQuit;
    // Set for unattended runs (the start-up smoke test): the display choice
    // dialog is not shown and its first choice is confirmed as it stands.
    static int32_t acceptDialogDefault;

    // The bounds of the miniature of all displays, in the dialog's coordinates.
    MORect miniatureArea = {};
    uint32_t gameResolutionCount = 0;
    uint32_t gameResolutionWidths[kMaxDisplayModes] = {};
    uint32_t gameResolutionHeights[kMaxDisplayModes] = {};
    DisplayChoiceDialog choiceDialog;
    // Set when the dialog's confirmation could not finalize the choice.
    uint32_t dialogFinalizeFailed = 0;

protected:
    platform::DialogWindow* dialogWindow = nullptr;
};
