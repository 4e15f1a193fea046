/*
 * Reads and changes single dialog controls, named by a dialog ID and a control ID. SlotOf turns
 * the pair into an index of the shared control table, for the main dialog or for the overlay, and
 * nearly everything else goes through it by way of GetControlRef. Radio buttons, check boxes, tabs
 * and sliders keep their value in the control's state, while pop-up menus and list scrolling work
 * on the list attached to the control. When a control is not found, setters change nothing and
 * getters give 0, null or empty text. Setters only change the stored data; drawing is left to
 * RedrawControl, which the tab switch also calls.
 */
#include "ControlUtilities.h"

#include <cstring>

#include "DialogControls.h"
#include "DialogListItem.h"
#include "Logger.h"
#include "SpriteManager.h"

namespace {

// The table slot of a control of a dialog the runtime holds; -1 when there is none.
int32_t SlotOf(int16_t dialogID, int32_t controlID)
{
    if (controlID < 0)
        return -1;
    // In the main dialog the control ID is the slot itself. Overlay controls sit in the same table
    // from kOverlayControlBase on, so overlay control 3 has slot kOverlayControlBase + 3.
    if (dialogID == mainDialogID && controlID < numberControls)
        return controlID;
    if (dialogID == overlayDialogID && controlID < numberOverlayControls)
        return kOverlayControlBase + controlID;
    return -1;
}

// Null for a control that is not a list, and also for a list control with no list attached, so
// callers need just one test.
DialogListItem* MenuOf(int16_t dialogID, int32_t controlID)
{
    DialogControl* control = GetControlRef(dialogID, controlID);
    return control != nullptr && control->kind == kDialogList ? control->listItem : nullptr;
}

// most must be below the size of control.text, so that a zero byte remains after the copy. text
// must not point into that same buffer, which is wiped before the copy. A null text counts as
// empty and a longer one is cut.
void CopyText(DialogControl& control, const char* text, size_t most)
{
    if (text == nullptr)
        text = "";
    const size_t length = strnlen(text, most);
    std::memset(control.text, 0, sizeof(control.text));
    std::memcpy(control.text, text, length);
    control.textLength = static_cast<int32_t>(length);
    // The insertion point goes to the end and the selection is dropped, since the old positions
    // may lie past the new text.
    control.insertionPoint = control.textLength;
    control.selectionActive = 0;
}

void ReadText(const DialogControl* control, MString* text)
{
    if (text == nullptr)
        return;
    // Cleared before the control is tested, so a missing control gives an empty text and not the
    // caller's old one.
    text->Clear();
    if (control != nullptr)
        text->Assign(control->text);
}

// The range a list's scrolling has: its first row shown goes from 0 to the
// first row that still fills the list.
int32_t LastFirstRow(const DialogListItem& list)
{
    // With 20 rows of which 8 fit, the first row shown can go up to 12. With 5 rows it stays at 0.
    const int32_t last = list.itemCount - list.visibleItemCount;
    return last > 0 ? last : 0;
}

// A slider or scrollbar keeps its value in the same field that holds the on or off state of a
// button.
int32_t ValueOf(const DialogControl& control)
{
    return static_cast<int32_t>(control.state);
}

// Holds the value inside the control's range (a range set upside down holds
// it at the minimum).
void HoldValueInRange(DialogControl& control)
{
    // The minimum is tested last and so wins: with minimum 10 and maximum 5, a value of 7 first
    // becomes 5 and then 10.
    int32_t value = ValueOf(control);
    if (value > control.maximum)
        value = control.maximum;
    if (value < control.minimum)
        value = control.minimum;
    control.state = static_cast<ControlState>(value);
}

// Changing an end of the range can leave the value outside it, so the value is held again at once.
// SetMaximum does the same.
void SetMinimum(DialogControl& control, int32_t minimum)
{
    control.minimum = minimum;
    HoldValueInRange(control);
}

void SetMaximum(DialogControl& control, int32_t maximum)
{
    control.maximum = maximum;
    HoldValueInRange(control);
}

void SetValue(DialogControl& control, int32_t value)
{
    control.state = static_cast<ControlState>(value);
    HoldValueInRange(control);
}

// A control whose range this file may set: found, and not a list.
DialogControl* RangedControl(int16_t dialogID, int32_t controlID, bool* found)
{
    // A null result has two meanings, which found tells apart: false when there is no such
    // control, true when it is a list. SetScrollbarSize relies on this.
    DialogControl* control = GetControlRef(dialogID, controlID);
    *found = control != nullptr;
    if (control != nullptr && control->kind == kDialogList)
    {
        LOG_FORMAT("The range of list control %d follows its rows and is not set.", static_cast<int>(controlID));
        return nullptr;
    }
    return control;
}

bool SetRangeEnd(int16_t dialogID, int32_t controlID, int16_t value, bool minimum)
{
    bool found = false;
    DialogControl* control = RangedControl(dialogID, controlID, &found);
    if (control == nullptr)
        return false;
    const int32_t current = minimum ? control->minimum : control->maximum;
    // An end that already has this value counts as set, and the control's value is not touched.
    if (value == current)
        return true;
    if (minimum)
        SetMinimum(*control, value);
    else
        SetMaximum(*control, value);
    return true;
}

} // namespace

// The pointer leads into the control table itself, so changes made through it take effect there.
// The caller must not free it.
DialogControl* GetControlRef(int16_t dialogID, int32_t controlID)
{
    const int32_t slot = SlotOf(dialogID, controlID);
    return slot >= 0 ? &controls[slot] : nullptr;
}

bool SetControlActive(int16_t dialogID, int32_t controlID, bool active)
{
    DialogControl* control = GetControlRef(dialogID, controlID);
    if (control == nullptr)
        return false;
    control->active = active ? 1 : 0;
    return true;
}

bool SetControlVisible(int16_t dialogID, int32_t controlID, bool visible)
{
    DialogControl* control = GetControlRef(dialogID, controlID);
    if (control == nullptr)
        return false;
    control->visible = visible ? 1 : 0;
    return true;
}

bool SetControlRectangle(int16_t dialogID, int32_t controlID, const ControlBounds& bounds)
{
    DialogControl* control = GetControlRef(dialogID, controlID);
    if (control == nullptr)
        return false;
    DialogControl& c = *control;
    // Mouse y grows downwards, drawing y upwards.
    const double dx = bounds.left - c.bounds.left;
    // Both shifts are taken from the old bounds, so they have to be worked out before the new
    // bounds are stored below.
    const double dy = -(bounds.top - c.bounds.top);
    c.drawBounds.left = bounds.left;
    c.drawBounds.right = bounds.right;
    // The drawing edges move by the same amount as the mouse edges but the other way: if the top
    // goes from 100 to 120 in mouse coordinates, a drawing top of 380 becomes 360.
    c.drawBounds.top = static_cast<int16_t>(c.drawBounds.top - (bounds.top - c.bounds.top));
    c.drawBounds.bottom = static_cast<int16_t>(c.drawBounds.bottom - (bounds.bottom - c.bounds.bottom));
    c.bounds = bounds;
    // Uses the drawing edges just updated, so top is the larger y and the height below comes out
    // positive.
    c.rectangle = {static_cast<double>(bounds.left), static_cast<double>(c.drawBounds.bottom),
                   static_cast<double>(bounds.right), static_cast<double>(c.drawBounds.top)};
    c.width = c.rectangle.right - c.rectangle.left;
    c.height = c.rectangle.top - c.rectangle.bottom;
    // Text and image follow the top left corner. A change of size that leaves this corner in place
    // does not move them.
    c.textX += dx;
    c.textY += dy;
    c.imageX += dx;
    c.imageY += dy;
    return true;
}

// A null bounds is treated like a missing control: it is logged and gives false.
bool GetControlRectangle(int16_t dialogID, int32_t controlID, ControlBounds* bounds)
{
    const DialogControl* control = GetControlRef(dialogID, controlID);
    if (control == nullptr || bounds == nullptr)
    {
        LOG_FORMAT("Could not find control with ID %d.", static_cast<int>(controlID));
        return false;
    }
    *bounds = control->bounds;
    LOG_FORMAT("Got control bounds for control with ID %d.", static_cast<int>(controlID));
    return true;
}

void SetControlText(int16_t dialogID, int32_t controlID, const char* text)
{
    if (DialogControl* control = GetControlRef(dialogID, controlID))
        CopyText(*control, text, DialogControl::kTextSize - 1);
}

// Differs from SetControlText only for edit texts, which are cut at kMaxEditTextLength.
void SetControlEditText(int16_t dialogID, int32_t controlID, const char* text)
{
    DialogControl* control = GetControlRef(dialogID, controlID);
    if (control == nullptr)
        return;
    // An edit text holds only as many characters as can be typed into it.
    CopyText(*control, text, control->kind == kDialogEditText ? kMaxEditTextLength : DialogControl::kTextSize - 1);
}

void GetControlText(int16_t dialogID, int32_t controlID, MString* text)
{
    ReadText(GetControlRef(dialogID, controlID), text);
}

void GetControlEditText(int16_t dialogID, int32_t controlID, MString* text)
{
    ReadText(GetControlRef(dialogID, controlID), text);
}

// A missing control gives 0, the same answer as a button that is off.
int32_t GetRadioButton(int16_t dialogID, int32_t controlID)
{
    const DialogControl* control = GetControlRef(dialogID, controlID);
    return control != nullptr ? static_cast<int32_t>(control->state) : 0;
}

void SetRadioButton(int16_t dialogID, int32_t controlID, int16_t value)
{
    // The value is stored as given, without being held inside the control's minimum and maximum.
    if (DialogControl* control = GetControlRef(dialogID, controlID))
        control->state = static_cast<ControlState>(value);
}

int32_t GetCheckbox(int16_t dialogID, int32_t controlID)
{
    return GetRadioButton(dialogID, controlID);
}

void SetCheckbox(int16_t dialogID, int32_t controlID, uint8_t flag)
{
    // Only a flag of exactly 1 switches the box on; 2, for example, switches it off.
    if (DialogControl* control = GetControlRef(dialogID, controlID))
        control->state = flag == 1 ? 1 : 0;
}

// A tab control keeps its selected tab in the state field, so the radio button functions serve it
// too.
void SetTabValue(int16_t dialogID, int32_t controlID, int16_t value)
{
    SetRadioButton(dialogID, controlID, value);
}

int16_t GetTabValue(int16_t dialogID, int32_t controlID)
{
    return static_cast<int16_t>(GetRadioButton(dialogID, controlID));
}

bool SetPopupMenuValue(int16_t dialogID, int32_t controlID, int16_t value)
{
    if (GetControlRef(dialogID, controlID) == nullptr)
        return false;
    DialogListItem* menu = MenuOf(dialogID, controlID);
    // Menu values count from 1, the list's rows from 0. In a menu of 3 items the value 3 selects
    // row 2, while 0 or 4 leaves the selection alone. The result is still true, as it only tells
    // that the control exists.
    if (menu != nullptr && value >= 1 && value <= menu->itemCount)
        menu->selectedItem = value - 1;
    return true;
}

int16_t GetPopupMenuValue(int16_t dialogID, int32_t controlID)
{
    const DialogListItem* menu = MenuOf(dialogID, controlID);
    // 0 stands for no list or an empty one, since real items start at 1.
    return menu != nullptr && menu->itemCount > 0 ? static_cast<int16_t>(menu->selectedItem + 1) : 0;
}

// Attaching a list also turns the control into a list control. Passing null detaches the list but
// leaves the control's kind as it is.
bool SetPopupMenuRef(int16_t dialogID, int32_t controlID, DialogListItem* menu)
{
    DialogControl* control = GetControlRef(dialogID, controlID);
    if (control == nullptr)
        return false;
    // Only the pointer is stored, and the list attached before is not deleted here. The new list
    // has to stay alive while it is attached.
    control->listItem = menu;
    if (menu != nullptr)
    {
        control->kind = kDialogList;
        // The number of rows that fit follows from the control's height. SetControlRectangle does
        // not work it out again.
        menu->ComputeNumberVisibleItems(static_cast<int16_t>(control->bounds.bottom - control->bounds.top));
    }
    return true;
}

DialogListItem* GetPopupMenuRef(int16_t dialogID, int32_t controlID)
{
    return MenuOf(dialogID, controlID);
}

void SetPopupMenuDefault(int16_t dialogID, int32_t controlID, int16_t item)
{
    DialogListItem* menu = MenuOf(dialogID, controlID);
    if (menu == nullptr || menu->itemCount == 0)
        return;
    // Unlike SetPopupMenuValue, a number past the end picks the last item: 9 in a menu of 5
    // selects row 4. Numbers below 1 change nothing.
    const int32_t chosen = item > menu->itemCount ? menu->itemCount : item;
    if (chosen >= 1)
        menu->selectedItem = chosen - 1;
}

bool SetScrollbarValue(int16_t dialogID, int32_t controlID, int16_t value)
{
    if (GetControlRef(dialogID, controlID) == nullptr)
        return false;
    if (DialogListItem* menu = MenuOf(dialogID, controlID))
    {
        const int32_t last = LastFirstRow(*menu);
        // Held between the first row and the last useful one, so the list does not scroll past its
        // end. A control without a list is left alone, though the result is still true.
        menu->firstVisibleItem = value < 0 ? 0 : (value > last ? last : value);
    }
    return true;
}

int16_t GetScrollbarValue(int16_t dialogID, int32_t controlID)
{
    const DialogListItem* menu = MenuOf(dialogID, controlID);
    return menu != nullptr ? static_cast<int16_t>(menu->firstVisibleItem) : 0;
}

// True for a hidden control as well, which needs no drawing; false only when the control does not
// exist.
bool RedrawControl(int16_t dialogID, int32_t controlID)
{
    const int32_t slot = SlotOf(dialogID, controlID);
    if (slot < 0)
        return false;
    const DialogControl& control = controls[slot];
    if (control.visible == 0)
        return true;
    // As the frame's pass draws it, with no press under way.
    const bool overlayControl = slot >= kOverlayControlBase;
    const bool hovered = control.active != 0 && lastItemOver == slot;
    DrawDialogControlFrame(control);
    // Keyboard focus is shown for main dialog controls only. The two false values stand for no
    // press.
    DrawDialogControlLook(control, hovered, false, false, !overlayControl && textFocus == slot);
    return true;
}

bool SetControlMinimumValue(int16_t dialogID, int32_t controlID, int16_t value)
{
    return SetRangeEnd(dialogID, controlID, value, true);
}

bool SetControlMaximumValue(int16_t dialogID, int32_t controlID, int16_t value)
{
    return SetRangeEnd(dialogID, controlID, value, false);
}

int16_t GetControlMinimumValue(int16_t dialogID, int32_t controlID)
{
    const DialogControl* control = GetControlRef(dialogID, controlID);
    if (control == nullptr || control->kind == kDialogList)
        return 0;
    return static_cast<int16_t>(control->minimum);
}

// A list has no stored range: its maximum is worked out from its rows, and its minimum is 0.
int16_t GetControlMaximumValue(int16_t dialogID, int32_t controlID)
{
    const DialogControl* control = GetControlRef(dialogID, controlID);
    if (control == nullptr)
        return 0;
    if (control->kind == kDialogList)
        return control->listItem != nullptr ? static_cast<int16_t>(LastFirstRow(*control->listItem)) : 0;
    return static_cast<int16_t>(control->maximum);
}

void SetSliderValue(int16_t dialogID, int32_t controlID, int32_t minimum, int32_t maximum, int32_t value)
{
    bool found = false;
    DialogControl* control = RangedControl(dialogID, controlID, &found);
    if (control == nullptr)
        return;
    // The value goes last so that it is held in the new range and not the old one: 15 in a range
    // of 0 to 10 ends up as 10.
    SetMinimum(*control, minimum);
    SetMaximum(*control, maximum);
    SetValue(*control, value);
}

int32_t GetSliderValue(int16_t dialogID, int32_t controlID)
{
    const DialogControl* control = GetControlRef(dialogID, controlID);
    return control != nullptr ? ValueOf(*control) : 0;
}

bool SetControlTextFilter(int16_t dialogID, int32_t controlID, DialogKeyFilter filter)
{
    DialogControl* control = GetControlRef(dialogID, controlID);
    if (control == nullptr)
        return false;
    control->keyFilter = filter;
    return true;
}

bool SetScrollbarSize(int16_t dialogID, int32_t controlID, int16_t minimum, int16_t maximum, int16_t viewSize,
                      int16_t value)
{
    bool found = false;
    DialogControl* control = RangedControl(dialogID, controlID, &found);
    // A list's range follows its rows, so for a list only the value is used and the sizes are
    // ignored. For a missing control found is false, and so is the result.
    if (control == nullptr)
        return found && SetScrollbarValue(dialogID, controlID, value);
    SetMinimum(*control, minimum);
    SetMaximum(*control, maximum);
    control->viewSize = viewSize;
    SetValue(*control, value);
    return true;
}

bool SetControlKeyboardFocus(int16_t dialogID, int32_t controlID)
{
    const int32_t slot = SlotOf(dialogID, controlID);
    if (slot < 0)
        return false;
    // The focus is stored as a table slot, not as the control ID; the two differ for overlay
    // controls.
    textFocus = static_cast<int16_t>(slot);
    return true;
}

bool SetControlIcon(int16_t dialogID, int32_t controlID, int16_t iconID)
{
    DialogControl* control = GetControlRef(dialogID, controlID);
    if (control == nullptr)
        return false;
    // Going through 16 unsigned bits keeps a negative ID from being sign-extended: -1 becomes
    // 65535.
    const uint32_t id = static_cast<uint32_t>(static_cast<uint16_t>(iconID));
    control->imageNormalResourceID = id;
    // Without a sprite manager the image becomes null, but the resource ID is kept and the result
    // is still true.
    control->imageNormal =
        SpriteManager::spriteManager != nullptr ? SpriteManager::spriteManager->GetSpriteFromResourceID(id) : nullptr;
    return true;
}

void DeleteAllMenuItems(DialogListItem* menu)
{
    if (menu == nullptr || menu->itemCount == 0)
        return;
    // Deletes from the last row to the first, so the indexes of the rows still to be deleted do
    // not shift.
    for (int32_t remaining = menu->itemCount; remaining > 0; remaining--)
        menu->DeleteItem(remaining - 1);
}

// Shows the pane of the selected tab and hides the others. Tabs count from 1 and the panes'
// control IDs must follow one another: with firstPaneID 10, tab 2 shows control 11. A selectedTab
// outside 1 to paneCount hides every pane.
void SwitchItemOfTabControl(int16_t dialogID, int32_t tabControlID, int16_t selectedTab, int16_t paneCount,
                            int32_t firstPaneID)
{
    TRACE_FUNCTION();
    LOG_FORMAT("Tab control index = %d", static_cast<int>(tabControlID));
    LOG_FORMAT("Tab control value = %d", static_cast<int>(selectedTab));
    DialogControl* selectedPane = nullptr;
    for (int32_t k = 1; k <= paneCount; k++)
    {
        const int32_t paneID = firstPaneID + k - 1;
        LOG_FORMAT("Handling index = %d", static_cast<int>(k));
        LOG_FORMAT("  Looking for tab control ID = %d", static_cast<int>(paneID));
        DialogControl* pane = GetControlRef(dialogID, paneID);
        if (k != selectedTab)
        {
            if (pane != nullptr)
                pane->visible = 0;
            LOG_FORMAT("  Setting visibility of tab %d to false.", static_cast<int>(k));
            continue;
        }
        // Only remembered here; it is made visible after the loop, when the other panes are
        // already hidden.
        selectedPane = pane;
        LOG_MESSAGE(pane != nullptr ? "  Got a good selected pane control ref." : "  The selected pane control ref is zero!");
        LOG_FORMAT("  Found index = currentTabValue = %d", static_cast<int>(k));
    }
    if (selectedPane != nullptr)
    {
        LOG_MESSAGE("Setting selected pane visibility to true.");
        // The field with the keyboard focus may be on a pane that has just been hidden, so the
        // focus is given up.
        textFocus = -1;
        selectedPane->visible = 1;
    }
    // Draws the tab control itself again, whether or not a pane was found. The panes are not drawn
    // here.
    RedrawControl(dialogID, tabControlID);
}
