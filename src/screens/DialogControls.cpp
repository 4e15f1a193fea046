/*
 * Runs a dialog: loads its controls into a shared table, turns queued mouse and key events into
 * changes of state, text, selection and focus, and draws the result. InitializeDialogControls
 * comes first, because it sets the counts, focus and backdrop that the rest reads.
 * UpdateDialogControls then does one frame: it drains the events, looks up a press, settles a
 * release, and passes each visible control to RunControl, which handles held presses and draws. A
 * main dialog and an overlay occupy separate parts of the table, and while an overlay has controls
 * it takes the input. The accessors by index reach only the main dialog.
 */
#include "DialogControls.h"

#include <GL/gl.h>

#include <cmath>
#include <cstring>

#include "AudioManager.h"
#include "DialogList.h"
#include "DialogListItem.h"
#include "GLBuffer.h"
#include "GameGlobals.h"
#include "Logger.h"
#include "MEventQueue.h"
#include "SpriteManager.h"
#include "TextRenderer.h"

namespace {

// The default sound player; it stays silent while there is no audio manager.
void PlayThroughAudioManager(uint32_t category)
{
    if (AudioManager::audioManager != nullptr)
        AudioManager::audioManager->PlaySound(category, nullptr);
}

} // namespace

// A replaceable hook: dialog sounds go through this pointer, and setting it to null silences them.
DialogSoundPlayer dialogSoundPlayer = &PlayThroughAudioManager;

// The main dialog's controls start at slot 0 and the overlay's at kOverlayControlBase, so bringing
// up an overlay leaves the main dialog's live state in place. A slot is a position in this table;
// an index counts from the start of its own dialog.
DialogControl controls[2 * kMaxDialogControls];
int16_t numberControls = 0;
int16_t numberOverlayControls = 0;
int16_t mainDialogID = -1;
int16_t overlayDialogID = -1;
// Index of the main dialog's control that receives typing and list keys, or -1 for none.
int16_t textFocus = -1;
// This and the cancel button are stored as given and checked only when the key arrives. The index
// is applied to whichever dialog takes input then, so with an overlay up Return refers to the
// overlay's control.
int16_t defaultOkayButton = -1;
int16_t defaultCancelButton = -1;
// While set, HandleKey ignores Tab, Backspace and Delete. Loading a dialog clears it, so it has to
// be set after InitializeDialogControls.
bool specialKeyEventHandling = false;
SpriteImage* backdrop = nullptr;
// Holds a table slot rather than an index, so that a main and an overlay control with the same
// index count as different items for the roll-over sound.
int16_t lastItemOver = -1;

// The last known position in game coordinates. It persists between frames, since a frame without
// mouse events still needs it for hovering.
int16_t mouseX = 0, mouseY = 0;
bool mouseButtonDown = false;
bool mouseDragging = false;
bool shiftMouseDown = false;
// Index of the pressed control in the dialog that takes input, or -1 when the press hit nothing.
int32_t dialogItemClicked = -1;
// True from the frame a press is noticed until the end of the frame that sees the release, even if
// the press hit no control.
bool dialogButtonClicked = false;

namespace {

// Returned in place of a control's text when the index is bad. Callers receive it writable, so its
// first character is cleared each time it is handed out.
char emptyText[DialogControl::kTextSize] = {};

void PlayDialogSound(uint32_t category)
{
    if (dialogSoundPlayer != nullptr)
        dialogSoundPlayer(category);
}

// The main dialog's control at `index`, or null (logged) when the index is
// not one of the current dialog's.
DialogControl* MainControl(int16_t index)
{
    if (index < 0 || index >= numberControls || index >= kMaxDialogControls)
    {
        LOG_FORMAT("Dialog control index %d is out of range.", static_cast<int>(index));
        return nullptr;
    }
    return &controls[index];
}

// Null covers three cases alike: a bad index, a control that is not a list, and a list control
// without contents.
DialogListItem* AttachedList(int16_t index)
{
    DialogControl* control = MainControl(index);
    if (control == nullptr || control->kind != kDialogList)
        return nullptr;
    return control->listItem;
}

// Judged by the control count alone, so an overlay dialog that has no controls does not block the
// main one.
bool OverlayUp()
{
    return numberOverlayControls > 0;
}

// The first slot and the count of the dialog that takes the mouse and keys.
int16_t InputBase()
{
    return OverlayUp() ? kOverlayControlBase : 0;
}
int16_t InputCount()
{
    return OverlayUp() ? numberOverlayControls : numberControls;
}

// Compares for equality rather than testing bits, so a modifier value that combines Shift with
// something else does not count as Shift.
bool IsShift(uint32_t modifier)
{
    return modifier == kDialogModifierShift || modifier == kDialogModifierRightShift;
}

// The focused edit text (active), or null.
DialogControl* FocusedEditText()
{
    if (textFocus < 0 || textFocus >= numberControls)
        return nullptr;
    DialogControl& control = controls[textFocus];
    return (control.kind == kDialogEditText && control.active != 0) ? &control : nullptr;
}

// The focused list with contents, or null (its active flag is not consulted).
DialogListItem* FocusedList()
{
    if (textFocus < 0 || textFocus >= numberControls)
        return nullptr;
    DialogControl& control = controls[textFocus];
    return control.kind == kDialogList ? control.listItem : nullptr;
}

// ---- editing ----

void ClampSelection(const DialogControl& control, int32_t* start, int32_t* end)
{
    *start = control.selectionStart < 0 ? 0 : control.selectionStart;
    *end = control.selectionEnd > control.textLength ? control.textLength : control.selectionEnd;
}

// Removes the characters from `start` up to `end` (both within the text) and
// puts the cursor at `start`.
void RemoveCharacters(DialogControl& control, int32_t start, int32_t end)
{
    // The tail's size is worked out from the old length, so the move must come before the
    // subtraction. Removing 1 to 3 from "abcdef" moves "def" down, giving "adef" with length 4 and
    // the cursor at 1. Zeroing the rest also terminates the text.
    std::memmove(control.text + start, control.text + end, static_cast<size_t>(control.textLength - end));
    control.textLength -= end - start;
    control.insertionPoint = start;
    std::memset(control.text + control.textLength, 0,
                static_cast<size_t>(DialogControl::kTextSize - control.textLength));
}

void DeleteSelection(DialogControl& control)
{
    control.selectionActive = 0;
    int32_t start, end;
    ClampSelection(control, &start, &end);
    // An empty or inverted range removes nothing; the cursor just goes to its start, held within
    // the text.
    if (start >= end)
    {
        control.insertionPoint = start > control.textLength ? control.textLength : start;
        return;
    }
    RemoveCharacters(control, start, end);
}

void TypeCharacter(DialogControl& control, char character)
{
    // At the length limit the key is dropped without a sound, whether or not characters are
    // selected.
    if (control.textLength >= kMaxEditTextLength)
        return;
    int32_t start, end;
    ClampSelection(control, &start, &end);
    if (control.selectionActive != 0 && start < end)
    {
        // The character takes the place of the selected ones.
        std::memmove(control.text + start + 1, control.text + end, static_cast<size_t>(control.textLength - end));
        // With 1 to 4 of "abcdef" selected and X typed, "ef" moves to position 2 and the length
        // drops by 3 - 1 to 4, giving "aXef". Position 1 is left free for the character stored
        // below.
        control.textLength -= (end - start) - 1;
        control.insertionPoint = start;
    }
    else
    {
        // The cursor is forced into the text first, because the move below uses the distance from
        // cursor to end as its byte count, and a negative value would turn into a huge size.
        if (control.insertionPoint < 0)
            control.insertionPoint = 0;
        if (control.insertionPoint > control.textLength)
            control.insertionPoint = control.textLength;
        std::memmove(control.text + control.insertionPoint + 1, control.text + control.insertionPoint,
                     static_cast<size_t>(control.textLength - control.insertionPoint));
        ++control.textLength;
    }
    // Both branches arrive here with the cursor on the freed position and the length already
    // counting the new character.
    control.text[control.insertionPoint] = character;
    ++control.insertionPoint;
    std::memset(control.text + control.textLength, 0, static_cast<size_t>(DialogControl::kTextSize - control.textLength));
    control.selectionActive = 0;
    PlayDialogSound(kDialogSoundKey);
}

// On an empty text this leaves an active selection of zero length, which TypeCharacter treats as a
// plain insertion.
void SelectAll(DialogControl& control)
{
    control.selectionActive = 1;
    control.selectionStart = 0;
    control.selectionEnd = control.textLength;
    control.insertionPoint = control.textLength;
}

// ---- lists ----

void ListStep(DialogListItem& list, bool down)
{
    // The selection stops at the first and last item instead of wrapping around.
    if (down)
    {
        if (list.selectedItem < list.itemCount - 1)
            ++list.selectedItem;
    }
    else if (list.selectedItem > 0)
        --list.selectedItem;
    // Scrolls just far enough to keep the selection in view. With 10 visible rows from item 5, the
    // view ends at 14; stepping to 15 sets the first row to 15 - 10 + 1 = 6.
    if (list.selectedItem < list.firstVisibleItem)
        list.firstVisibleItem = list.selectedItem;
    else if (list.selectedItem > list.firstVisibleItem + list.visibleItemCount - 1)
        list.firstVisibleItem = list.selectedItem - list.visibleItemCount + 1;
}

// Repeats the single step so that stopping at the ends and scrolling follow the same rules as the
// arrow keys.
void ListSteps(DialogListItem& list, int32_t steps, bool down)
{
    for (int32_t i = 0; i < steps; ++i)
        ListStep(list, down);
}

// ---- keys ----

void HandleKey(const MEventStructure& event, int32_t* result)
{
    // Copies are taken because the key filter may change the character and modifiers, while the
    // event itself is constant.
    uint32_t key = event.keyCharacter;
    uint32_t modifiers = event.modifiers;
    if (key == kDialogKeyReturn || key == kDialogKeyLineFeed)
    {
        // Reports the button as the frame's result without touching its state, unlike a mouse
        // release, which sets a push button's state to 1.
        if (defaultOkayButton >= 0 && defaultOkayButton < InputCount() &&
            controls[InputBase() + defaultOkayButton].active != 0)
            *result = defaultOkayButton;
        return;
    }
    if (key == kDialogKeyEscape)
    {
        // Escape belongs to the main dialog: no overlay is dismissed by it.
        if (!OverlayUp() && defaultCancelButton >= 0 && defaultCancelButton < numberControls &&
            controls[defaultCancelButton].active != 0)
            *result = defaultCancelButton;
        return;
    }
    // The rest edits the main dialog, so keys are swallowed here while an overlay covers it.
    if (OverlayUp())
        return;

    // At most one of these two is non-null, since both look at the same focused control and
    // require different kinds.
    DialogControl* edit = FocusedEditText();
    DialogListItem* list = FocusedList();
    // The edit text's key filter sees the key first; Tab moves the focus.
    if (edit != nullptr && edit->keyFilter != nullptr && key != kDialogKeyTab &&
        edit->keyFilter(edit, &key, &modifiers) == kDialogKeyBlock)
        return;
    switch (key)
    {
    case kDialogKeyTab:
        if (!specialKeyEventHandling && numberControls > 0)
        {
            // The search begins after the current focus and wraps. With 5 controls and the focus
            // on 3 it tries 4, 0, 1, 2 and finally 3, so a lone candidate keeps the focus. Without
            // a focus it begins at 0.
            const int16_t start = static_cast<int16_t>(textFocus < 0 ? 0 : textFocus + 1);
            for (int16_t n = 0; n < numberControls; ++n)
            {
                const int16_t i = static_cast<int16_t>((start + n) % numberControls);
                if (controls[i].kind == kDialogEditText || controls[i].kind == kDialogList)
                {
                    textFocus = i;
                    break;
                }
            }
        }
        return;
    case kDialogKeyBackspace:
    case kDialogKeyDelete:
        if (specialKeyEventHandling || edit == nullptr || edit->textLength < 1)
            return;
        if (edit->selectionActive != 0)
        {
            DeleteSelection(*edit);
            return;
        }
        // Backspace removes the character before the cursor and Delete the one after it. In "abc"
        // with the cursor at 2, Backspace leaves "ac" with the cursor at 1, while Delete leaves
        // "ab" with the cursor still at 2.
        if (key == kDialogKeyBackspace)
        {
            if (edit->insertionPoint > 0 && edit->insertionPoint <= edit->textLength)
                RemoveCharacters(*edit, edit->insertionPoint - 1, edit->insertionPoint);
        }
        else if (edit->insertionPoint >= 0 && edit->insertionPoint < edit->textLength)
            RemoveCharacters(*edit, edit->insertionPoint, edit->insertionPoint + 1);
        return;
    case kDialogKeyLeftArrow:
        if (edit == nullptr)
            return;
        if (IsShift(modifiers))
        {
            if (edit->insertionPoint > 0)
            {
                // The first shifted step anchors the end of the selection at the old cursor; later
                // steps move only the start. From cursor 3, two steps select 1 to 3.
                if (edit->selectionActive == 0)
                {
                    edit->selectionActive = 1;
                    edit->selectionEnd = edit->insertionPoint;
                }
                --edit->insertionPoint;
                edit->selectionStart = edit->insertionPoint;
            }
        }
        else
        {
            if (edit->insertionPoint > 0)
                --edit->insertionPoint;
            edit->selectionActive = 0;
        }
        return;
    case kDialogKeyRightArrow:
        if (edit == nullptr)
            return;
        if (IsShift(modifiers))
        {
            if (edit->insertionPoint < edit->textLength)
            {
                // The mirror of the left arrow: the start is anchored and the end follows the
                // cursor.
                if (edit->selectionActive == 0)
                {
                    edit->selectionActive = 1;
                    edit->selectionStart = edit->insertionPoint;
                }
                ++edit->insertionPoint;
                edit->selectionEnd = edit->insertionPoint;
            }
        }
        else
        {
            if (edit->insertionPoint < edit->textLength)
                ++edit->insertionPoint;
            edit->selectionActive = 0;
        }
        return;
    case kDialogKeyUpArrow:
    case kDialogKeyDownArrow:
        if (list != nullptr)
            ListStep(*list, key == kDialogKeyDownArrow);
        return;
    case kDialogKeyPageUp:
    case kDialogKeyPageDown:
        // A page moves the selection by one row less than fits, so nine rows in a list showing
        // ten. A list that shows a single row ignores the key.
        if (list != nullptr && list->visibleItemCount > 1)
            ListSteps(*list, list->visibleItemCount - 1, key == kDialogKeyPageDown);
        return;
    case kDialogKeyHome:
    case kDialogKeyEnd:
        if (list != nullptr)
        {
            // One step fewer than the item count is enough to reach either end from any row, and
            // the steps scroll the view along.
            if (list->itemCount > 1)
                ListSteps(*list, list->itemCount - 1, key == kDialogKeyEnd);
        }
        else if (edit != nullptr)
        {
            edit->selectionActive = 0;
            edit->insertionPoint = key == kDialogKeyHome ? 0 : edit->textLength;
        }
        return;
    default:
        break;
    }
    // Only printable ASCII is typed. The keys handled in the switch have returned by now, and this
    // test works on the character as the filter left it.
    if (key >= 32 && key <= 126 && edit != nullptr)
    {
        if (modifiers == kDialogModifierCommand && (key == 'a' || key == 'A'))
            SelectAll(*edit);
        else
            TypeCharacter(*edit, static_cast<char>(key));
    }
}

// ---- the mouse on edit texts and lists ----

double TextWidth(const char* text, TextRendererFontType font, int32_t count)
{
    // A count of zero is answered here without asking the renderer; callers pass -1 to measure the
    // whole string.
    if (TextRenderer::textRenderer == nullptr || count == 0)
        return 0.0;
    return TextRenderer::textRenderer->GetStringWidth(text, font, count);
}

// Called from RunControl in each frame of a press that began on the control, including the frame
// of the release. It places the cursor nearest the mouse, then adjusts the selection from the
// button, drag and Shift flags.
void EditTextMouse(DialogControl& control)
{
    const char* shown = ShownEditText(control);
    const double width = TextWidth(shown, control.fontType, -1);
    const double x0 = (control.bounds.left + control.bounds.right) / 2.0 - width / 2.0;
    const int32_t previous = control.insertionPoint;
    int32_t cursor;
    // A position beside the text needs no search: left of it means the start, right of it the end.
    if (mouseX < x0)
        cursor = 0;
    else if (mouseX > x0 + width)
        cursor = control.textLength;
    else
    {
        cursor = 0;
        double best = -1.0;
        // A text of n characters has n + 1 boundaries, hence the inclusive limit. With boundaries
        // at 100, 108 and 120 and the mouse at 114 the distances are 14, 6 and 6, and the cursor
        // becomes 2.
        for (int32_t i = 0; i <= control.textLength; ++i)
        {
            const double distance = std::fabs(x0 + TextWidth(shown, control.fontType, i) - mouseX);
            // The later boundary wins a tie.
            if (best < 0.0 || distance <= best)
            {
                best = distance;
                cursor = i;
            }
        }
    }
    control.insertionPoint = cursor;
    // In the release frame the cursor still follows the mouse, but the selection stays as the drag
    // left it.
    if (!mouseButtonDown)
        return;
    if (!mouseDragging)
    {
        if (control.selectionActive != 0)
        {
            // A shifted press stretches the existing selection: a cursor before its start moves
            // the start, and one anywhere else moves the end.
            if (shiftMouseDown)
            {
                if (cursor < control.selectionStart)
                    control.selectionStart = cursor;
                else
                    control.selectionEnd = cursor;
            }
            else
                control.selectionActive = 0;
        }
        else if (!shiftMouseDown)
        {
            control.selectionActive = 1;
            control.selectionStart = control.selectionEnd = cursor;
        }
        else
        {
            // Shift without a selection selects from the previous cursor to the new one, in
            // ascending order: from 2, a press at 7 gives 2 to 7 and a press at 0 gives 0 to 2.
            // Marking it as a drag sends the following frames of the same press to the drag rules
            // below.
            control.selectionActive = 1;
            control.selectionStart = previous < cursor ? previous : cursor;
            control.selectionEnd = previous < cursor ? cursor : previous;
            mouseDragging = true;
        }
        return;
    }
    control.selectionActive = 1;
    if (cursor < control.selectionStart)
        control.selectionStart = cursor;
    else if (cursor > control.selectionEnd)
        control.selectionEnd = cursor;
    else if (cursor > control.selectionStart && cursor < control.selectionEnd)
    {
        // Inside the selection the nearer end gives way, and a tie moves the end. For 2 to 10, a
        // cursor at 4 gives 4 to 10, and one at 6 gives 2 to 6.
        if (cursor - control.selectionStart < control.selectionEnd - cursor)
            control.selectionStart = cursor;
        else
            control.selectionEnd = cursor;
    }
}

// Runs in each frame of the press, so holding the mouse on an arrow scrolls one row per frame and
// holding it in the track drags the thumb.
void ListMouse(DialogControl& control)
{
    DialogListItem* list = control.listItem;
    if (list == nullptr)
        return;
    const int32_t dx = mouseX - control.bounds.left;
    const int32_t dy = mouseY - control.bounds.top;
    // Divides the scroll strip into 16 units of arrow at each end and the track between. In the
    // track, 24 units down is the middle of the thumb at its topmost position and gives fraction
    // 0; in a list 148 high, 74 units down gives 0.5.
    const int32_t height = static_cast<int32_t>(control.height);
    // When all rows fit there is no scroll bar, so the strip then counts as part of the rows.
    if (dx <= control.width - 16 || list->itemCount <= list->visibleItemCount)
    {
        if (control.fontHeight <= 0.0)
            return;
        // With a line height of 20, a press 45 units down falls in row 2.
        const int32_t row = static_cast<int32_t>(std::trunc(dy / control.fontHeight));
        const int32_t item = list->firstVisibleItem + row;
        // A press below the last item leaves the selection alone.
        if (row < list->visibleItemCount && item >= 0 && item < list->itemCount)
            list->selectedItem = item;
        return;
    }
    if (dy <= 16)
    {
        if (list->firstVisibleItem > 0)
            --list->firstVisibleItem;
    }
    else if (dy >= height - 16)
    {
        if (list->firstVisibleItem < list->itemCount - list->visibleItemCount)
            ++list->firstVisibleItem;
    }
    else if (height > 48)
        // A list of 48 units or less has no room for a thumb track to divide by.
        list->ScrollToFraction((dy - 24) / static_cast<double>(height - 48));
}

// ---- the controls pass ----

bool InsideBounds(const DialogControl& control)
{
    return PointInsideRectangle(mouseX, mouseY, control.bounds);
}

// The order matters: the frame goes beneath the look, and the mouse is applied to texts and lists
// before the look is drawn, so that a change shows in the same frame. Hover is reported as a slot,
// and where controls overlap the one run last wins.
void RunControl(int16_t slot, bool overlayControl, int16_t* hover)
{
    DialogControl& control = controls[slot];
    const int16_t index = static_cast<int16_t>(overlayControl ? slot - kOverlayControlBase : slot);
    DrawDialogControlFrame(control);
    // Main controls do not react to the mouse position while an overlay is up.
    const bool hovered = control.active != 0 && (!OverlayUp() || overlayControl) && InsideBounds(control);
    if (hovered)
        *hover = slot;
    // The clicked index is relative to the dialog that takes input. Without this check a press on
    // the overlay's control 2 would also press the main dialog's control 2.
    const bool takesMouse = OverlayUp() == overlayControl;
    // Does not ask whether the mouse is still over the control, so selecting text or dragging a
    // thumb goes on after the mouse slides off.
    const bool pressed = takesMouse && dialogButtonClicked && dialogItemClicked == index;
    if (pressed && control.kind == kDialogEditText && !OverlayUp() && control.active != 0)
        EditTextMouse(control);
    if (pressed && control.kind == kDialogList)
        ListMouse(control);
    DrawDialogControlLook(control, hovered, pressed, dialogButtonClicked,
                          !overlayControl && textFocus == index);
}

} // namespace

bool InitializeDialogControls(int16_t dialogID)
{
    TRACE_FUNCTION();
    // These resets come before loading, so a failed load also takes down the overlay and forgets
    // the default buttons, while the main dialog's controls remain.
    defaultOkayButton = -1;
    defaultCancelButton = -1;
    numberOverlayControls = 0;
    if (DialogList::dialogList == nullptr || !DialogList::dialogList->SetUpDialog(dialogID))
    {
        TRACE_FAILURE();
        return false;
    }
    const DialogDefinition& dialog = *DialogList::dialogList->currentDialog;
    backdrop = SpriteManager::spriteManager != nullptr
                   ? SpriteManager::spriteManager->GetSpriteFromResourceID(kOverlayBackdropID)
                   : nullptr;
    const bool overlay = dialogID == kAlertDialogID || dialogID == kProgressDialogID;
    // Controls beyond the limit are dropped, since a larger count would run past the dialog's part
    // of the table.
    int16_t count = static_cast<int16_t>(dialog.controlCount > kMaxDialogControls ? kMaxDialogControls
                                                                                   : dialog.controlCount);
    if (!dialog.controlTable)
        count = 0;
    // An overlay replaces only its own count and id. A main dialog replaces the main ones, and its
    // overlay count was already set to zero above.
    if (overlay)
    {
        numberOverlayControls = count;
        overlayDialogID = dialogID;
    }
    else
    {
        numberControls = count;
        mainDialogID = dialogID;
    }
    // A first edit text that lies beyond the loaded controls leaves the dialog without a focus.
    textFocus = dialog.firstEditText < count ? dialog.firstEditText : -1;
    specialKeyEventHandling = false;
    const int16_t base = overlay ? kOverlayControlBase : 0;
    // Copied member by member: later changes to state or text stay out of the definition, but
    // image and list pointers refer to the same objects as the definition's.
    for (int16_t i = 0; i < count; ++i)
        controls[base + i] = dialog.controlTable[i];
    // Forgets the old position and button so that a mouse still held from the previous dialog is
    // not taken for a press in this one.
    mouseX = 0;
    mouseY = 0;
    mouseButtonDown = false;
    return true;
}

void SetDialogControlState(int16_t index, ControlState state)
{
    if (DialogControl* control = MainControl(index))
        control->state = state;
}

ControlState GetDialogControlState(int16_t index)
{
    const DialogControl* control = MainControl(index);
    // A bad index reads as 0, the same as a control that is off.
    return control != nullptr ? control->state : 0;
}

void DialogControlOn(int16_t index)
{
    SetDialogControlState(index, 1);
}

void DialogControlOff(int16_t index)
{
    SetDialogControlState(index, 0);
}

void SetDialogControlActive(int16_t index, bool active)
{
    // An inactive control does not hover and is passed over when a press is looked up.
    if (DialogControl* control = MainControl(index))
        control->active = active ? 1 : 0;
}

bool GetDialogControlActive(int16_t index)
{
    const DialogControl* control = MainControl(index);
    return control != nullptr && control->active != 0;
}

void SetDialogControlVisible(int16_t index, bool visible)
{
    // Visibility governs only whether RunControl is called. The press look-up ignores it, so a
    // hidden control that must not be pressed has to be made inactive as well.
    if (DialogControl* control = MainControl(index))
        control->visible = visible ? 1 : 0;
}

void SetDefaultOkayButton(int16_t index)
{
    defaultOkayButton = index;
}

void SetDefaultCancelButton(int16_t index)
{
    defaultCancelButton = index;
}

void SetEditItemText(int16_t index, const char* text)
{
    DialogControl* control = MainControl(index);
    if (control == nullptr || text == nullptr)
        return;
    // The buffer is cleared before the new text is measured, so the argument must not point into
    // this control's own text.
    std::memset(control->text, 0, sizeof(control->text));
    size_t length = std::strlen(text);
    // A text of 256 characters or more is not cut short: the control ends up empty. The longest
    // text accepted is 255, which leaves room for the terminator.
    if (length >= DialogControl::kTextSize)
        length = 0;
    std::memcpy(control->text, text, length);
    control->textLength = static_cast<int32_t>(length);
    control->insertionPoint = control->textLength;
}

// Hands out the live buffer, not a copy. Writing through it does not update textLength or the
// cursor; SetEditItemText does.
char* GetEditItemText(int16_t index)
{
    DialogControl* control = MainControl(index);
    if (control == nullptr)
    {
        emptyText[0] = 0;
        return emptyText;
    }
    return control->text;
}

// Selects the text but does not move the focus, so the highlight shows only if the control already
// has it.
void SetEditItemSelection(int16_t index)
{
    if (DialogControl* control = MainControl(index))
        SelectAll(*control);
}

void SetEditItemMasked(int16_t index, bool masked)
{
    if (DialogControl* control = MainControl(index))
        control->masked = masked;
}

void GetDialogControlRectangle(int16_t index, ControlRectangle* rectangle)
{
    const DialogControl* control = MainControl(index);
    // On a bad index the caller's rectangle is left untouched.
    if (control != nullptr && rectangle != nullptr)
        *rectangle = control->rectangle;
}

char* GetDialogControlTextInfo(int16_t index, double* textX, double* textY, TextRendererFontType* font,
                               TextRendererJustification* justification)
{
    DialogControl* control = MainControl(index);
    if (control == nullptr)
    {
        emptyText[0] = 0;
        return emptyText;
    }
    // Each output is optional. On a bad index none of them is written, so callers should set their
    // variables beforehand.
    if (textX != nullptr)
        *textX = control->textX;
    if (textY != nullptr)
        *textY = control->textY;
    if (font != nullptr)
        *font = control->fontType;
    if (justification != nullptr)
        *justification = control->justification;
    return control->text;
}

// Turns the control into a list at run time. Only the pointer is stored, so the list must outlive
// its use by the dialog.
void SetDialogListItem(int16_t index, DialogListItem* list)
{
    DialogControl* control = MainControl(index);
    if (control == nullptr || list == nullptr)
        return;
    control->listItem = list;
    control->kind = kDialogList;
    // The number of rows that fit follows from the control's height, so it has to be computed
    // again for each control the list is attached to.
    list->ComputeNumberVisibleItems(static_cast<int16_t>(control->bounds.bottom - control->bounds.top));
    if (control->backgroundOn == 0)
        control->backgroundColor = defaultListBackgroundColor;
    // An existing focus, on an edit text for instance, is kept. Otherwise the first list in the
    // dialog gets it, which need not be the one just attached.
    if (textFocus == -1)
        for (int16_t i = 0; i < numberControls; ++i)
            if (controls[i].kind == kDialogList)
            {
                textFocus = i;
                break;
            }
}

bool SetDialogListSelection(int16_t index, int32_t row)
{
    DialogListItem* list = AttachedList(index);
    if (list == nullptr)
        return false;
    // The row counts from the top of the view: with item 5 at the top, row 2 selects item 7. True
    // means only that a list was found; a row outside it leaves the selection as it was.
    const int32_t item = row + list->firstVisibleItem;
    if (item >= 0 && item < list->itemCount)
        list->selectedItem = item;
    return true;
}

int32_t GetDialogListSelection(int16_t index)
{
    const DialogListItem* list = AttachedList(index);
    return list != nullptr ? list->selectedItem : -1;
}

const char* GetDialogListSelectedText(int16_t index)
{
    const DialogListItem* list = AttachedList(index);
    return list != nullptr ? list->GetItemText(list->selectedItem) : nullptr;
}

const char* GetDialogListSelectedText(DialogListItem* list, int32_t item)
{
    return list != nullptr ? list->GetItemText(item) : nullptr;
}

bool DeleteDialogListSelection(int16_t index)
{
    DialogListItem* list = AttachedList(index);
    return list != nullptr && list->DeleteSelectedItem();
}

bool IsDialogListEmpty(int16_t index)
{
    const DialogListItem* list = AttachedList(index);
    // False also when there is no list at that index, so it does not prove that there are items.
    return list != nullptr && list->itemCount == 0;
}

void SetDialogControlBorderOn(int16_t index, int16_t width)
{
    if (DialogControl* control = MainControl(index))
    {
        control->borderOn = 1;
        control->borderWidth = width;
    }
}

void SetDialogControlBorderOff(int16_t index)
{
    if (DialogControl* control = MainControl(index))
        control->borderOn = 0;
}

void SetSpecialKeyEventHandling()
{
    specialKeyEventHandling = true;
}

void ExpandDialogControlHorizontally(int16_t index)
{
    // Moves both vertical edges outwards by dialogXOffset, which keeps the middle, and with it the
    // text position, in place. A control closer to the left than the offset is left alone, so its
    // left bound cannot become negative. With an offset of 80, 80 to 560 becomes 0 to 640.
    DialogControl* control = MainControl(index);
    if (control == nullptr || control->bounds.left < dialogXOffset)
        return;
    const double d = dialogXOffset;
    // The mouse bounds are whole numbers, so an offset of 53.5 widens them by 53 on each side and
    // the drawing rectangle by the full 53.5.
    const int16_t n = static_cast<int16_t>(std::trunc(d));
    control->rectangle.left -= d;
    control->rectangle.right += d;
    control->bounds.left = static_cast<int16_t>(control->bounds.left - n);
    control->bounds.right = static_cast<int16_t>(control->bounds.right + n);
}

bool PointInsideRectangle(int16_t x, int16_t y, const ControlBounds& bounds)
{
    // Bounds of 10 and 20 accept 11 through 19, and bounds without extent contain no point.
    return bounds.left < x && x < bounds.right && bounds.top < y && y < bounds.bottom;
}

void SetUpDialogBackground()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("Set up dialog background parameters successfully.");
}

void DrawDialogBackground()
{
}

// Returns the index of the item chosen in this frame, or -1, counted within the dialog that took
// the input. The hover output is a table slot instead, so an overlay control is reported from
// kOverlayControlBase up. Both pointers may be null.
int32_t UpdateDialogControls(int16_t* hover, MEventStructure* event)
{
    glEnable(GL_BLEND);
    int16_t hovered = -1;
    int32_t result = -1;

    // A press whose release came in the same frame (a quick click on a slow
    // frame) is still a click: where it went down is kept for the look-up.
    bool pressArrived = false;
    int16_t pressX = 0, pressY = 0;
    MEventQueue* queue = MEventQueue::eventQueue;
    // Drains the whole queue, so several events can act in one frame; the caller's event receives
    // just the last of them.
    while (queue != nullptr && queue->EventPending())
    {
        const MEventStructure next = queue->GetNextEvent();
        switch (next.eventType)
        {
        case eventMouseDown: LOG_MESSAGE("Got a mouse down event."); break;
        case eventMouseUp: LOG_MESSAGE("Got a mouse up event."); break;
        case eventMouseDrag: LOG_MESSAGE("Got a mouse drag event."); break;
        case eventMouseMove: LOG_MESSAGE("Got a mouse move event."); break;
        case eventMouseWheel: LOG_MESSAGE("Got a mouse wheel event."); break;
        default: break;
        }
        // Relies on the mouse event types being consecutive from down to wheel. Key events leave
        // the mouse position alone.
        if (next.eventType >= eventMouseDown && next.eventType <= eventMouseWheel && GLBuffer::glBuffer != nullptr)
            GLBuffer::glBuffer->ConvertDisplayToGameCoordinates(next.mouseX, next.mouseY, &mouseX, &mouseY);
        if (event != nullptr)
            *event = next;
        switch (next.eventType)
        {
        case eventMouseDown:
            mouseDragging = false;
            mouseButtonDown = true;
            shiftMouseDown = IsShift(next.modifiers);
            // Only the first press of a frame is kept, as one frame can settle only one click.
            if (!pressArrived)
            {
                pressArrived = true;
                pressX = mouseX;
                pressY = mouseY;
            }
            break;
        case eventMouseUp:
            mouseButtonDown = false;
            mouseDragging = false;
            shiftMouseDown = false;
            break;
        case eventMouseMove:
            // A move without a drag means that no button is held, so it ends a press just as a
            // button-up event does.
            mouseButtonDown = false;
            shiftMouseDown = false;
            break;
        case eventMouseDrag:
            mouseDragging = true;
            break;
        case eventKeyDown:
        case eventKeyRepeat:
            HandleKey(next, &result);
            break;
        default:
            break;
        }
    }

    // The press: the first frame in which the button is seen down looks up
    // the lowest-indexed control under the mouse, visible or not.
    if ((mouseButtonDown || pressArrived) && !dialogButtonClicked)
    {
        const int16_t base = InputBase();
        const int16_t count = InputCount();
        // For a click that began and ended in this frame the look-up uses the place where it went
        // down. The release check below still uses the latest position, so a quick slide off the
        // control cancels it.
        const bool releasedAlready = !mouseButtonDown;
        for (int16_t i = 0; i < count; ++i)
        {
            const DialogControl& control = controls[base + i];
            const bool under = releasedAlready ? PointInsideRectangle(pressX, pressY, control.bounds)
                                               : InsideBounds(control);
            if (control.active != 0 && control.kind != kDialogNone && under)
            {
                dialogItemClicked = i;
                break;
            }
        }
        // Set even when nothing was hit; otherwise a held mouse sliding onto a control would press
        // it in a later frame.
        dialogButtonClicked = true;
    }

    // The release.
    if (!mouseButtonDown && dialogButtonClicked && dialogItemClicked != -1)
    {
        // The click sounds on release, even if the mouse has left the control and the press comes
        // to nothing.
        PlayDialogSound(kDialogSoundClick);
        const int16_t index = static_cast<int16_t>(dialogItemClicked);
        // The index is checked again because the dialog that takes input may have changed since
        // the press.
        DialogControl* control =
            index >= 0 && index < InputCount() ? &controls[InputBase() + index] : nullptr;
        // Letting go outside the control cancels the press, which also replaces a result set by a
        // key in the same frame.
        if (control == nullptr || !InsideBounds(*control) || control->active == 0)
            result = -1;
        else
        {
            switch (control->kind)
            {
            case kDialogPushButton:
                // The state stays 1 after the release; nothing in this function sets it back.
                control->state = 1;
                break;
            case kDialogCheckBox:
                // Only 0 and 1 are toggled; any other value is left as it is.
                if (control->state <= 1)
                    control->state = control->state == 0 ? 1 : 0;
                break;
            case kDialogRadioButton:
                // A radio button is only switched on here. Turning off the others of its group is
                // left to the caller, for example with DialogControlOff.
                if (control->state == 0)
                    control->state = 1;
                break;
            default:
                break;
            }
            // Kinds without a state change, such as user items and lists, still report their
            // index.
            result = dialogItemClicked;
            if (!OverlayUp() && (control->kind == kDialogEditText || control->kind == kDialogList))
                textFocus = index;
        }
    }

    // Runs after the input has been settled, so the drawing shows this frame's states.
    for (int16_t i = 0; i < numberControls; ++i)
        if (controls[i].visible != 0)
            RunControl(i, false, &hovered);
    if (OverlayUp())
    {
        DrawDialogOverlayVeil();
        for (int16_t i = 0; i < numberOverlayControls; ++i)
            if (controls[kOverlayControlBase + i].visible != 0)
                RunControl(static_cast<int16_t>(kOverlayControlBase + i), true, &hovered);
    }

    // Plays once on entering a control. Leaving to empty space stores -1, so coming back plays it
    // again.
    if (hovered != -1 && hovered != lastItemOver)
        PlayDialogSound(kDialogSoundRollOver);
    lastItemOver = hovered;

    // Cleared only after the controls have run, so that a click within one frame still reaches
    // EditTextMouse or ListMouse once.
    if (!mouseButtonDown)
    {
        dialogButtonClicked = false;
        dialogItemClicked = -1;
    }
    glDisable(GL_BLEND);
    if (hover != nullptr)
        *hover = hovered;
    return result;
}
