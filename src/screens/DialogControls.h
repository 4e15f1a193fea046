// The dialog runtime: the controls of the current dialog, and of an overlay
// dialog shown on top of it, in one static table, the operations by which the
// screens read and change them, and UpdateDialogControls, which runs the
// dialog for one frame (input from MEventQueue, activation, hover, drawing
// and interface sounds).
//
// Table: slots 0 to 127 hold the current main dialog (control k in slot k),
// slots 128 to 255 the overlay dialog (the alert 32001 and progress 32002
// dialogs). The accessors address the main dialog only; an index outside
// 0 .. numberControls - 1 is refused (a setter does nothing, a getter answers
// as for no control). Everything is static; nothing allocates. Main thread only.
#pragma once

#include <cstdint>

#include "DialogControl.h"

class SpriteImage;
class DialogListItem;
struct MEventStructure;

constexpr int16_t kMaxDialogControls = 128;
constexpr int16_t kOverlayControlBase = 128;
constexpr int16_t kAlertDialogID = 32001;
constexpr int16_t kProgressDialogID = 32002;
// An edit text holds at most this many characters.
constexpr int32_t kMaxEditTextLength = 32;
// The sprite drawn behind an overlay dialog.
constexpr uint32_t kOverlayBackdropID = 52053;

// The game's own key codes that dialogs act on (MEventQueue's character codes).
enum DialogKey : uint32_t
{
    kDialogKeyHome = 2,
    kDialogKeyEnd = 4,
    kDialogKeyBackspace = 7,
    kDialogKeyTab = 8,
    kDialogKeyLineFeed = 9,
    kDialogKeyPageUp = 11,
    kDialogKeyPageDown = 13,
    kDialogKeyReturn = 14,
    kDialogKeyEscape = 20,
    kDialogKeyLeftArrow = 22,
    kDialogKeyRightArrow = 23,
    kDialogKeyUpArrow = 24,
    kDialogKeyDownArrow = 25,
    kDialogKeyDelete = 26,
};

// Modifier values of an event (one value, not a mask).
constexpr uint32_t kDialogModifierCommand = 2;
constexpr uint32_t kDialogModifierShift = 4;
constexpr uint32_t kDialogModifierRightShift = 64;

// The interface sound categories the runtime plays.
enum DialogSound : uint32_t
{
    kDialogSoundClick = 0,
    kDialogSoundKey = 1,
    kDialogSoundRollOver = 2,
};
// Plays an interface sound; by default through the audio manager. Tests put
// a recorder here.
using DialogSoundPlayer = void (*)(uint32_t category);
extern DialogSoundPlayer dialogSoundPlayer;

extern DialogControl controls[2 * kMaxDialogControls];
extern int16_t numberControls;
extern int16_t numberOverlayControls;
// The dialogs whose controls the table holds (-1 before the first).
extern int16_t mainDialogID;
extern int16_t overlayDialogID;
extern int16_t textFocus;
// The controls Return and Escape activate (-1 none). Return's is looked up
// in the dialog that takes the keys (the overlay's while one is up); Escape
// does nothing while an overlay is up.
extern int16_t defaultOkayButton;
extern int16_t defaultCancelButton;
extern bool specialKeyEventHandling;
extern SpriteImage* backdrop;
extern int16_t lastItemOver;

// The mouse state of the per-frame loop.
extern int16_t mouseX, mouseY;
extern bool mouseButtonDown;
extern bool mouseDragging;
extern bool shiftMouseDown;
extern int32_t dialogItemClicked;
extern bool dialogButtonClicked;

// Makes a dialog current (the overlay range for 32001 and 32002).
bool InitializeDialogControls(int16_t dialogID);

void SetDialogControlState(int16_t index, ControlState state);
ControlState GetDialogControlState(int16_t index);
void DialogControlOn(int16_t index);
void DialogControlOff(int16_t index);
void SetDialogControlActive(int16_t index, bool active);
bool GetDialogControlActive(int16_t index);
void SetDialogControlVisible(int16_t index, bool visible);
void SetDefaultOkayButton(int16_t index);
void SetDefaultCancelButton(int16_t index);
void SetEditItemText(int16_t index, const char* text);
// The control's own text buffer (empty text for a refused index).
char* GetEditItemText(int16_t index);
void SetEditItemSelection(int16_t index);
void SetEditItemMasked(int16_t index, bool masked);
void GetDialogControlRectangle(int16_t index, ControlRectangle* rectangle);
char* GetDialogControlTextInfo(int16_t index, double* textX, double* textY, TextRendererFontType* font,
                               TextRendererJustification* justification);
void SetDialogListItem(int16_t index, DialogListItem* list);
bool SetDialogListSelection(int16_t index, int32_t row);
int32_t GetDialogListSelection(int16_t index);
const char* GetDialogListSelectedText(int16_t index);
const char* GetDialogListSelectedText(DialogListItem* list, int32_t item);
bool DeleteDialogListSelection(int16_t index);
bool IsDialogListEmpty(int16_t index);
void SetDialogControlBorderOn(int16_t index, int16_t width);
void SetDialogControlBorderOff(int16_t index);
void SetSpecialKeyEventHandling();
void ExpandDialogControlHorizontally(int16_t index);
bool PointInsideRectangle(int16_t x, int16_t y, const ControlBounds& bounds);
void SetUpDialogBackground();
void DrawDialogBackground();

// Runs the current dialog for one frame: drains the event queue, applies the
// events, draws every visible control and returns the index (within its
// dialog) of the control activated in this frame, -1 for none. `hover` gets
// the control under the mouse (128 + k for overlay control k), -1 for none;
// `event`, when given, receives each event drained (the last one stays).
int32_t UpdateDialogControls(int16_t* hover, MEventStructure* event);

// The looks of one control (DialogControlDrawing.cpp): its background and
// border, and the look of its kind. `hovered` and `pressed` are as the
// per-frame loop judged them; `focused` when it holds the text focus.
void DrawDialogControlFrame(const DialogControl& control);
void DrawDialogControlLook(const DialogControl& control, bool hovered, bool pressed, bool pressInProgress,
                           bool focused);
// The veil over the whole visible area and the backdrop behind an overlay.
void DrawDialogOverlayVeil();
// The text an edit text shows: its text, or the mask of a masked one.
const char* ShownEditText(const DialogControl& control);
