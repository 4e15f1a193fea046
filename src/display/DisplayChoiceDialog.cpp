/*
 * Holds the state of the display choice dialog's controls and turns mouse and key events into
 * changes of it. Reset fills the controls from a constant table and ties them to an owner;
 * MouseDown, MouseWheel and KeyDown then find the control concerned and pass it to Activate, which
 * changes its value and calls Send. Send marks the dialog for redrawing and lets the owner handle
 * the command before the event call returns. Control id 0 stands for no control and command 0 for
 * nothing to send.
 */
#include "DisplayChoiceDialog.h"

#include <cstring>

#include "DisplayControl.h"
#include "Logger.h"
#include "PlatformKeyboard.h"

namespace {

// Classic Mac OS character codes: the arrows arrive as 28 to 31, and the keypad's Enter as 3,
// apart from Return.
constexpr uint8_t kReturn = 13;
constexpr uint8_t kEnter = 3;
constexpr uint8_t kTab = 9;
constexpr uint8_t kEscape = 27;
constexpr uint8_t kSpace = 32;
constexpr uint8_t kLeftArrow = 28;
constexpr uint8_t kRightArrow = 29;
constexpr uint8_t kUpArrow = 30;
constexpr uint8_t kDownArrow = 31;

// The fixed part of a control, copied into a ChoiceControl by Reset. With command 0 a check box
// still toggles, but the owner is not told.
struct Layout
{
    int32_t id;
    ChoiceControlKind kind;
    int16_t left, top, right, bottom;
    uint32_t command;
    const char* label;
};

// The dialog's face: the miniature and the information on the left, the
// popups and the check boxes on the right, the buttons at the bottom.
constexpr Layout kLayout[DisplayChoiceDialog::kControlCount] = {
    {DisplayChoiceDialog::kMiniature, ChoiceControlKind::drawingArea, 16, 16, 304, 232,
     DisplayChoiceDialog::kCommandRedraw, ""},
    {DisplayChoiceDialog::kInformation, ChoiceControlKind::staticText, 16, 248, 704, 424, 0, ""},
    {DisplayChoiceDialog::kDisplayResolution, ChoiceControlKind::popup, 320, 32, 704, 52,
     DisplayChoiceDialog::kCommandDisplayResolution, "Display resolution:"},
    {DisplayChoiceDialog::kGameResolution, ChoiceControlKind::popup, 320, 76, 704, 96,
     DisplayChoiceDialog::kCommandGameResolution, "Game resolution:"},
    {DisplayChoiceDialog::kThousandsOfColours, ChoiceControlKind::checkbox, 320, 108, 704, 124, 0,
     "Thousands of colours (16 bits)"},
    {DisplayChoiceDialog::kScaleGraphics, ChoiceControlKind::checkbox, 320, 126, 704, 142, 0, "Scale graphics"},
    {DisplayChoiceDialog::kSquarePixels, ChoiceControlKind::checkbox, 320, 144, 704, 160, 0, "Square pixels"},
    {DisplayChoiceDialog::kFullScreenContext, ChoiceControlKind::checkbox, 320, 162, 704, 178, 0,
     "Full-screen drawing context"},
    {DisplayChoiceDialog::kRunInWindow, ChoiceControlKind::checkbox, 320, 180, 704, 196,
     DisplayChoiceDialog::kCommandWindow, "Run in a window"},
    {DisplayChoiceDialog::kRememberChoice, ChoiceControlKind::checkbox, 320, 198, 704, 214, 0,
     "Remember this choice"},
    {DisplayChoiceDialog::kCurrentResolution, ChoiceControlKind::checkbox, 320, 216, 704, 232, 0,
     "Use the current resolution"},
    {DisplayChoiceDialog::kQuitButton, ChoiceControlKind::button, 504, 440, 592, 466,
     DisplayChoiceDialog::kCommandQuit, "Quit"},
    {DisplayChoiceDialog::kOKButton, ChoiceControlKind::button, 608, 440, 704, 466, DisplayChoiceDialog::kCommandOK,
     "OK"},
};

// The kinds Activate can act on, while active. MoveFocus and MouseDown both use this test to
// decide what may hold the focus.
bool Focusable(const ChoiceControl& control)
{
    return control.active && (control.kind == ChoiceControlKind::popup || control.kind == ChoiceControlKind::checkbox ||
                              control.kind == ChoiceControlKind::button);
}

} // namespace

DisplayChoiceDialog::DisplayChoiceDialog() : focusedControl(0), ended(false), needsDrawing(false), owner(nullptr)
{
    Reset(nullptr);
}

void DisplayChoiceDialog::Reset(DisplayControl* newOwner)
{
    // Untraced: it also runs while statics are constructed, before the log exists.
    owner = newOwner;
    focusedControl = 0;
    ended = false;
    needsDrawing = true;
    std::memset(displayResolutionItems, 0, sizeof displayResolutionItems);
    std::memset(gameResolutionItems, 0, sizeof gameResolutionItems);
    int index = 0;
    for (const Layout& layout : kLayout)
    {
        ChoiceControl& control = controls[index++];
        // A fresh control first, so that value, maximum, text and item count from an earlier
        // showing do not survive.
        control = ChoiceControl();
        control.id = layout.id;
        control.kind = layout.kind;
        control.left = layout.left;
        control.top = layout.top;
        control.right = layout.right;
        control.bottom = layout.bottom;
        control.command = layout.command;
        control.label = layout.label;
        // The popups point into this object's own arrays, so a plain copy of the dialog would
        // share the original's texts.
        if (layout.id == kDisplayResolution)
            control.items = displayResolutionItems;
        else if (layout.id == kGameResolution)
            control.items = gameResolutionItems;
    }
    for (; index < kControlCount; ++index)
        controls[index] = ChoiceControl();
}

// Id 0 finds nothing, so a focusedControl of 0 can be passed straight in.
ChoiceControl* DisplayChoiceDialog::Find(int32_t id)
{
    for (ChoiceControl& control : controls)
        if (control.id == id && id != 0)
            return &control;
    return nullptr;
}

const ChoiceControl* DisplayChoiceDialog::Find(int32_t id) const
{
    for (const ChoiceControl& control : controls)
        if (control.id == id && id != 0)
            return &control;
    return nullptr;
}

uint32_t DisplayChoiceDialog::Send(uint32_t command)
{
    // Set even for command 0, as a check box without a command has still changed its look.
    needsDrawing = true;
    if (command != 0 && owner != nullptr)
        owner->ProcessDialogCommand(command);
    return command;
}

// A check box toggles, a popup moves by `step` items (wrapping), a button presses.
uint32_t DisplayChoiceDialog::Activate(ChoiceControl& control, int32_t step)
{
    if (!control.active)
        return 0;
    switch (control.kind)
    {
    case ChoiceControlKind::checkbox:
        control.value = control.value != 0 ? 0 : 1;
        return Send(control.command);
    case ChoiceControlKind::popup:
    {
        // An empty popup has nothing to step to, and wrapping would give it the value 0 or 1
        // without an item.
        if (control.maximum <= 0)
            return 0;
        // Values count from 1. With a maximum of 5, stepping on from 5 gives 6 and wraps to 1, and
        // stepping back from 1 gives 0 and wraps to 5.
        int32_t value = control.value + step;
        if (value < 1)
            value = control.maximum;
        if (value > control.maximum)
            value = 1;
        control.value = value;
        return Send(control.command);
    }
    case ChoiceControlKind::button:
        return Send(control.command);
    default:
        return 0;
    }
}

// The first control under the point takes the click, and the search ends there even if that
// control is inactive.
uint32_t DisplayChoiceDialog::MouseDown(int32_t x, int32_t y)
{
    TRACE_FUNCTION();
    for (ChoiceControl& control : controls)
    {
        if (control.id == 0 || !control.Contains(x, y))
            continue;
        // The owner works out which display was hit. No command is sent, so the result is 0 even
        // when the selection changed.
        if (control.kind == ChoiceControlKind::drawingArea)
        {
            if (owner != nullptr && owner->dialog.SelectNewDisplay(x, y))
                needsDrawing = true;
            return 0;
        }
        if (!control.active)
            return 0;
        if (Focusable(control))
            focusedControl = control.id;
        // For a popup from 320 to 704 a quarter is 96 pixels, so clicks left of 416 step back.
        // Other kinds ignore the step.
        const int32_t step = (control.kind == ChoiceControlKind::popup &&
                              x < control.left + (control.right - control.left) / 4)
                                 ? -1
                                 : 1;
        return Activate(control, step);
    }
    return 0;
}

// One event moves one item, whatever the size of delta, and a positive delta steps back. The focus
// stays where it is.
uint32_t DisplayChoiceDialog::MouseWheel(int32_t x, int32_t y, int32_t delta)
{
    TRACE_FUNCTION();
    for (ChoiceControl& control : controls)
        if (control.kind == ChoiceControlKind::popup && control.Contains(x, y) && control.active && delta != 0)
            return Activate(control, delta > 0 ? -1 : 1);
    return 0;
}

void DisplayChoiceDialog::MoveFocus(int direction)
{
    int current = -1;
    for (int i = 0; i < kControlCount; ++i)
        if (controls[i].id == focusedControl && focusedControl != 0)
            current = i;
    // Up to kControlCount tries, the last of which returns to the current control, so a lone
    // focusable control keeps the focus.
    for (int tried = 1; tried <= kControlCount; ++tried)
    {
        // The remainder of a negative number is negative in C++, hence the added count: from slot
        // 0 backwards, -1 becomes 12 of 13. Without a focus the search starts at the first slot
        // going forward and at the last going back.
        int index = current < 0 ? (direction > 0 ? tried - 1 : kControlCount - tried)
                                : ((current + direction * tried) % kControlCount + kControlCount) % kControlCount;
        if (Focusable(controls[index]))
        {
            focusedControl = controls[index].id;
            needsDrawing = true;
            return;
        }
    }
    focusedControl = 0;
}

uint32_t DisplayChoiceDialog::KeyDown(uint8_t character, uint32_t modifiers)
{
    TRACE_FUNCTION();
    ChoiceControl* focused = Find(focusedControl);
    // The focused control may have been made inactive since it got the focus; it then counts as
    // none.
    if (focused != nullptr && !focused->active)
        focused = nullptr;
    switch (character)
    {
    case kReturn:
    case kEnter:
        // Return and Enter confirm whichever control has the focus; pressing the focused button is
        // left to Space.
        return Send(kCommandOK);
    case kEscape:
        return Send(kCommandQuit);
    case kTab:
        MoveFocus((modifiers & (platform::kMacShiftKey | platform::kMacRightShiftKey)) != 0 ? -1 : 1);
        return 0;
    case kSpace:
        return focused != nullptr ? Activate(*focused, 1) : 0;
    case kLeftArrow:
    case kUpArrow:
        // Limited to popups because Activate ignores the step for other kinds, so an arrow would
        // toggle a check box or press a button.
        return focused != nullptr && focused->kind == ChoiceControlKind::popup ? Activate(*focused, -1) : 0;
    case kRightArrow:
    case kDownArrow:
        return focused != nullptr && focused->kind == ChoiceControlKind::popup ? Activate(*focused, 1) : 0;
    default:
        return 0;
    }
}
