// The controls of the display choice dialog and what the user does with them,
// apart from any window: their values, activation, popup items, layout in the
// dialog's local coordinates, keyboard focus, hit-testing, and the turning of
// mouse and key events into the dialog's commands and display clicks.
//
// The display control (DisplayControl.h) owns one and acts on it through the
// control IDs; DisplayChoicePainter draws it. Mouse: clicking the miniature
// selects a display, a check box toggles, a popup steps back in its left
// quarter and forward elsewhere (the wheel steps too), buttons press. Keys: Tab
// and Shift+Tab move the focus over the active controls, Space toggles or
// presses the focused one, the arrows step the focused popup, Return confirms
// and Escape quits. Main thread only.
#pragma once

#include <cstdint>

#include "PlatformWindow.h"

class DisplayControl;

enum class ChoiceControlKind
{
    drawingArea,
    staticText,
    popup,
    checkbox,
    button
};

struct ChoiceControl
{
    static constexpr int kMaxItems = 256;
    static constexpr int kItemLength = 96;
    static constexpr int kTextLength = 512;

    int32_t id = 0;
    ChoiceControlKind kind = ChoiceControlKind::staticText;
    int16_t left = 0, top = 0, right = 0, bottom = 0;
    int32_t value = 0;
    int32_t maximum = 0;
    bool active = true;
    uint32_t command = 0;    // sent when the user changes or presses it; 0 for none
    const char* label = "";  // check boxes and buttons
    char text[kTextLength] = "";  // static text
    int32_t itemCount = 0;   // popups
    char (*items)[kItemLength] = nullptr;  // popups: kMaxItems texts

    bool Contains(int32_t x, int32_t y) const { return x >= left && x < right && y >= top && y < bottom; }
};

class DisplayChoiceDialog
{
public:
    static constexpr int32_t kMiniature = 1002;
    static constexpr int32_t kInformation = 1003;
    static constexpr int32_t kDisplayResolution = 1004;
    static constexpr int32_t kThousandsOfColours = 1005;
    static constexpr int32_t kScaleGraphics = 1006;
    static constexpr int32_t kSquarePixels = 1007;
    static constexpr int32_t kFullScreenContext = 1008;
    static constexpr int32_t kRunInWindow = 1009;
    static constexpr int32_t kRememberChoice = 1010;
    static constexpr int32_t kCurrentResolution = 1011;
    static constexpr int32_t kGameResolution = 1012;
    static constexpr int32_t kOKButton = 1;
    static constexpr int32_t kQuitButton = 2;
    static constexpr int kControlCount = 13;

    static constexpr uint32_t kCommandOK = platform::FourCharCode("ok  ");
    static constexpr uint32_t kCommandQuit = platform::FourCharCode("quit");
    static constexpr uint32_t kCommandDisplayResolution = platform::FourCharCode("sres");
    static constexpr uint32_t kCommandGameResolution = platform::FourCharCode("gres");
    static constexpr uint32_t kCommandWindow = platform::FourCharCode("wind");
    static constexpr uint32_t kCommandRedraw = platform::FourCharCode("memo");

    static constexpr int kWidth = 720;
    static constexpr int kHeight = 480;

    DisplayChoiceDialog();
    DisplayChoiceDialog(const DisplayChoiceDialog&) = delete;
    DisplayChoiceDialog& operator=(const DisplayChoiceDialog&) = delete;

    // Back to the laid-out controls with cleared values, attached to `owner`.
    void Reset(DisplayControl* owner);
    ChoiceControl* Find(int32_t id);
    const ChoiceControl* Find(int32_t id) const;
    const ChoiceControl& ControlAt(int index) const { return controls[index]; }

    // Events in the dialog's local coordinates; the result is the command the
    // event sent (0 for none), after the display control has handled it.
    uint32_t MouseDown(int32_t x, int32_t y);
    uint32_t MouseWheel(int32_t x, int32_t y, int32_t delta);
    uint32_t KeyDown(uint8_t character, uint32_t modifiers);

    // The control holding the keyboard focus, or 0.
    int32_t focusedControl;
    // Set when a command has ended the dialog.
    bool ended;
    // Set when anything shown has changed since the last drawing.
    bool needsDrawing;

private:
    uint32_t Activate(ChoiceControl& control, int32_t step);
    uint32_t Send(uint32_t command);
    void MoveFocus(int direction);

    DisplayControl* owner;
    ChoiceControl controls[kControlCount];
    char displayResolutionItems[ChoiceControl::kMaxItems][ChoiceControl::kItemLength];
    char gameResolutionItems[ChoiceControl::kMaxItems][ChoiceControl::kItemLength];
};
