// Small operations on one control of a dialog, for tools built on the dialog
// runtime: each finds the control by its number in the dialog and reads or
// changes one of its properties. A dialog is addressed by its ID; only the
// dialogs the runtime holds (the current main dialog and the overlay) have
// controls to find. The game's screens use the runtime's own operations.
//
// A setter answering bool answers false when the control is not found; a
// getter answers 0 (or null) then; the others do nothing then.
//
// A popup menu is a list control (its DialogListItem is the menu, its value
// the selected item counted from 1); a scroll bar is the scrolling of a list
// control (its value the first row shown); a tab control's value, a check
// box's, a radio button's and a slider's are the control's state.
//
// A control's value has a range (minimum and maximum) and a view size. A
// list's are its rows': from 0 to the first row that still fills the list,
// with as many rows in view as fit; they follow the rows, so setting them is
// refused. Elsewhere they are the control's own, and the value is held
// inside them whenever one of them or the value is set here.
#pragma once

#include <cstdint>

#include "DialogControl.h"
#include "MString.h"

class DialogListItem;

DialogControl* GetControlRef(int16_t dialogID, int32_t controlID);
bool SetControlActive(int16_t dialogID, int32_t controlID, bool active);
bool SetControlVisible(int16_t dialogID, int32_t controlID, bool visible);
// Moves the control to `bounds` (mouse coordinates); its text and image move with it.
bool SetControlRectangle(int16_t dialogID, int32_t controlID, const ControlBounds& bounds);
bool GetControlRectangle(int16_t dialogID, int32_t controlID, ControlBounds* bounds);

// The control's text (cut to what the control holds).
void SetControlText(int16_t dialogID, int32_t controlID, const char* text);
void SetControlEditText(int16_t dialogID, int32_t controlID, const char* text);
void GetControlText(int16_t dialogID, int32_t controlID, MString* text);
void GetControlEditText(int16_t dialogID, int32_t controlID, MString* text);

int32_t GetRadioButton(int16_t dialogID, int32_t controlID);
void SetRadioButton(int16_t dialogID, int32_t controlID, int16_t value);
int32_t GetCheckbox(int16_t dialogID, int32_t controlID);
// Checks the box for a flag of 1, clears it for anything else.
void SetCheckbox(int16_t dialogID, int32_t controlID, uint8_t flag);
void SetTabValue(int16_t dialogID, int32_t controlID, int16_t value);
int16_t GetTabValue(int16_t dialogID, int32_t controlID);

// Selects menu item `value` (from 1) of a popup; an item the menu does not have selects nothing new.
bool SetPopupMenuValue(int16_t dialogID, int32_t controlID, int16_t value);
int16_t GetPopupMenuValue(int16_t dialogID, int32_t controlID);
bool SetPopupMenuRef(int16_t dialogID, int32_t controlID, DialogListItem* menu);
DialogListItem* GetPopupMenuRef(int16_t dialogID, int32_t controlID);
// Selects `item`, or the last item when the menu has fewer; nothing without a menu.
void SetPopupMenuDefault(int16_t dialogID, int32_t controlID, int16_t item);
// Scrolls a list so that row `value` is the first shown (held to the rows there are).
bool SetScrollbarValue(int16_t dialogID, int32_t controlID, int16_t value);
int16_t GetScrollbarValue(int16_t dialogID, int32_t controlID);

// Draws the control at once as the dialog shows it (nothing for a hidden one).
bool RedrawControl(int16_t dialogID, int32_t controlID);
// Change the range only when the value differs from the current one.
bool SetControlMinimumValue(int16_t dialogID, int32_t controlID, int16_t value);
bool SetControlMaximumValue(int16_t dialogID, int32_t controlID, int16_t value);
int16_t GetControlMinimumValue(int16_t dialogID, int32_t controlID);
int16_t GetControlMaximumValue(int16_t dialogID, int32_t controlID);
// The minimum, then the maximum, then the value.
void SetSliderValue(int16_t dialogID, int32_t controlID, int32_t minimum, int32_t maximum, int32_t value);
int32_t GetSliderValue(int16_t dialogID, int32_t controlID);
// The key filter of an edit text (null: none).
bool SetControlTextFilter(int16_t dialogID, int32_t controlID, DialogKeyFilter filter);
// The minimum, the maximum, the view size, then the value; a list takes only
// the value (its first row shown).
bool SetScrollbarSize(int16_t dialogID, int32_t controlID, int16_t minimum, int16_t maximum, int16_t viewSize,
                      int16_t value);

// Gives the control the keyboard focus.
bool SetControlKeyboardFocus(int16_t dialogID, int32_t controlID);
// Shows sprite `iconID` as the control's image.
bool SetControlIcon(int16_t dialogID, int32_t controlID, int16_t iconID);
// Empties a menu.
void DeleteAllMenuItems(DialogListItem* menu);

// Shows pane `selectedTab` (from 1) of the `paneCount` panes numbered from
// `firstPaneID` and hides the others; a tab outside 1 .. paneCount hides
// them all. The shown pane takes the keyboard focus away from the dialog.
void SwitchItemOfTabControl(int16_t dialogID, int32_t tabControlID, int16_t selectedTab, int16_t paneCount,
                            int32_t firstPaneID);
