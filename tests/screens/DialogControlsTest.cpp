// The dialog runtime: making dialogs current, the accessors, and
// UpdateDialogControls driven by synthetic input events (presses, moves,
// releases, keys, editing, lists, the overlay).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "DialogControls.h"
#include "DialogList.h"
#include "DialogListItem.h"
#include "DialogTestFixture.h"
#include "FontSheetBuilder.h"
#include "GameGlobals.h"
#include "MFile.h"
#include "TextRenderer.h"

namespace {

// The tests drive a live dialog as a player would: helpers such as MouseDown and Key supply input
// events, and the next Frame() handles them and returns the index of the activated control, or -1.
// What happened is then read from shared globals such as controls, textFocus, the default buttons
// and the recorded sounds. Because that state outlives a single check, several tests call
// InitializeDialogControls again before each case. The enumerators are positions in the dialog
// built by SetUp, so their order and the order of the Control entries there must change together.
enum : int16_t
{
    kButton = 0,
    kCheck = 1,
    kRadio = 2,
    kEdit = 3,
    kStatic = 4,
    kUserItem = 5,
    // It starts as a plain user item and becomes a list once SetDialogListItem is called on it.
    // Its height of 200 holds eight rows of 24.
    kListArea = 6,
    kSecondEdit = 7,
    kOtherButton = 8,
    // At 48 units high it holds two rows of 24, which leaves no height for a scroll track.
    kShortList = 9,
    // This is also the first index outside the main dialog, which Accessors uses to test the range
    // checks.
    kControlCount = 10,
};

// Each test starts with dialog 10000 current and a list of twenty rows that no control shows yet;
// a test attaches the list itself when it needs one.
class DialogControlsTest : public DialogTestFixture
{
protected:
    void SetUp() override
    {
        DialogTestFixture::SetUp();
        // The position of each entry becomes its control index, so inserting one in the middle
        // shifts every enumerator after it. The alert is only added here; a test puts it up by
        // making it current.
        ASSERT_TRUE(AddDialogs({{10000,
                                 {Control(4, 10, 10, 110, 40, "OK"), Control(5, 10, 50, 110, 80, "Check"),
                                  Control(6, 10, 90, 110, 120, "Radio"), Control(16, 200, 10, 400, 40, "abc"),
                                  Control(8, 200, 50, 400, 80, "Static"), Control(0, 200, 90, 400, 120),
                                  Control(0, 10, 200, 310, 400), Control(16, 200, 130, 400, 160, ""),
                                  Control(4, 500, 10, 600, 40, "Other"), Control(0, 500, 200, 600, 248)}},
                                {kAlertDialogID, {Control(4, 300, 300, 500, 340, "Alert OK")}}}));
        ASSERT_TRUE(InitializeDialogControls(10000));
        list = std::make_unique<DialogListItem>();
        // The capacity has to be set before rows are added. The twenty rows give scroll limits
        // that the list tests rely on, such as 20 - 8 = 12 for the tall list.
        list->Initialize(100);
        for (int i = 0; i < 20; ++i)
            list->AddItemText(("Row " + std::to_string(i)).c_str());
    }

    // Sends a full click (down in one frame, up in the next) at a control's centre.
    int32_t Click(int16_t index)
    {
        int x, y;
        Centre(index, &x, &y);
        MouseDown(x, y);
        // The result of the press frame is dropped, since an ordinary click reports its control on
        // release.
        Frame();
        MouseUp(x, y);
        return Frame();
    }

    // The fixture owns the list and controls get a bare pointer to it, so tests can read
    // selections and scrolling straight from this object.
    std::unique_ptr<DialogListItem> list;
};

TEST_F(DialogControlsTest, MakingADialogCurrent)
{
    EXPECT_EQ(numberControls, kControlCount);
    EXPECT_EQ(numberOverlayControls, 0);
    // The first edit text in the dialog gets the focus without any click.
    EXPECT_EQ(textFocus, kEdit);
    EXPECT_EQ(defaultOkayButton, -1);
    EXPECT_STREQ(controls[kButton].text, "OK");

    // The overlay takes the upper half and leaves the main dialog alone.
    SetDefaultOkayButton(kButton);
    // The state is set by hand as a marker: if the alert overwrote the main dialog's controls, the
    // check for 1 below would fail.
    controls[kButton].state = 1;
    ASSERT_TRUE(InitializeDialogControls(kAlertDialogID));
    EXPECT_EQ(numberControls, kControlCount);
    EXPECT_EQ(numberOverlayControls, 1);
    EXPECT_EQ(controls[kButton].state, 1u);
    // Overlay controls live in the same array as the main ones, starting at kOverlayControlBase,
    // which is how both dialogs can be held at once.
    EXPECT_STREQ(controls[kOverlayControlBase].text, "Alert OK");
    // The default set just before the alert was made current is gone, so a screen has to set its
    // defaults after each InitializeDialogControls, not before.
    EXPECT_EQ(defaultOkayButton, -1);
    // The alert has no edit text, so nothing holds the focus.
    EXPECT_EQ(textFocus, -1);

    // A dialog that cannot be made current changes nothing but the defaults.
    SetDefaultCancelButton(2);
    EXPECT_FALSE(InitializeDialogControls(4242));
    EXPECT_EQ(defaultCancelButton, -1);
    // The failed call still takes the overlay down: its count goes from 1 to 0, while the ten main
    // controls stay.
    EXPECT_EQ(numberOverlayControls, 0);
    EXPECT_EQ(numberControls, kControlCount);
}

// Each case replays a list of mouse steps and compares the result of every frame, the sounds in
// order and the button's final state. A click counts only when press and release both land on the
// same control.
TEST_F(DialogControlsTest, PressMoveAndReleaseDecideTheActivation)
{
    int bx, by, ox, oy;
    Centre(kButton, &bx, &by);
    Centre(kUserItem, &ox, &oy);
    // The fixture shifts controls right by 112, so the leftmost edge is at 122 and this point lies
    // clear of all of them.
    const int outsideX = 5, outsideY = 5;
    struct Step
    {
        char what; // d down, u up, m move, g drag
        int x, y;
        // False leaves the step to be handled in the same frame as the next one, which is how a
        // slow frame is imitated.
        bool endFrame;
    };
    const struct
    {
        const char* name;
        std::vector<Step> steps;
        // There is one entry for each step that ends a frame, so the one-frame cases have a single
        // result for two steps.
        std::vector<int32_t> results;
        // Order matters: the two-frame click expects {2, 0}, while the same click within one frame
        // expects {0, 2}.
        std::vector<uint32_t> sounds;
        ControlState buttonState;
    } cases[] = {
        {"click", {{'d', bx, by, true}, {'u', bx, by, true}}, {-1, kButton}, {2, 0}, 1},
        {"press, move off, release",
         {{'d', bx, by, true}, {'g', outsideX, outsideY, true}, {'u', outsideX, outsideY, true}},
         {-1, -1, -1},
         {2, 0},
         0},
        {"press outside, move on, release",
         {{'d', outsideX, outsideY, true}, {'g', bx, by, true}, {'u', bx, by, true}},
         {-1, -1, -1},
         {2},
         0},
        // A quick click on a slow frame is still a click; one that went down
        // outside and came up on the button is not.
        {"press and release in one frame", {{'d', bx, by, false}, {'u', bx, by, true}}, {kButton}, {0, 2}, 1},
        {"press outside and release on it in one frame",
         {{'d', outsideX, outsideY, false}, {'u', bx, by, true}},
         {-1},
         {2},
         0},
        {"release on another control", {{'d', bx, by, true}, {'g', ox, oy, true}, {'u', ox, oy, true}},
         {-1, -1, -1}, {2, 2, 0}, 0},
    };
    for (const auto& c : cases)
    {
        // The click case leaves the button at state 1, so the dialog is made current afresh to
        // bring it back to 0 for the cases that expect no activation.
        ASSERT_TRUE(InitializeDialogControls(10000));
        Frame();
        // Parking the pointer away from the controls ends any hover left by the previous case.
        // Otherwise a press on the same button would not count as newly entering it, and the
        // expected sounds would differ.
        MouseMove(1, 1);
        Frame();
        // Sounds from the preparation frames are dropped here, so only those of the steps are
        // compared.
        sounds.clear();
        std::vector<int32_t> results;
        for (const Step& step : c.steps)
        {
            switch (step.what)
            {
            case 'd': MouseDown(step.x, step.y); break;
            case 'u': MouseUp(step.x, step.y); break;
            case 'm': MouseMove(step.x, step.y); break;
            case 'g': MouseDrag(step.x, step.y); break;
            }
            if (step.endFrame)
                results.push_back(Frame());
        }
        EXPECT_EQ(results, c.results) << c.name;
        EXPECT_EQ(sounds, c.sounds) << c.name;
        EXPECT_EQ(controls[kButton].state, c.buttonState) << c.name;
        // Every case ends with a release, so no press may remain pending afterwards, whether or
        // not it activated something.
        EXPECT_FALSE(dialogButtonClicked) << c.name;
        EXPECT_EQ(dialogItemClicked, -1) << c.name;
    }
}

// A check box flips between 0 and 1, a radio button is only ever set, and a state other than those
// two is left alone by a click.
TEST_F(DialogControlsTest, ClickingChangesStatesByKind)
{
    EXPECT_EQ(Click(kCheck), kCheck);
    EXPECT_EQ(controls[kCheck].state, 1u);
    EXPECT_EQ(Click(kCheck), kCheck);
    EXPECT_EQ(controls[kCheck].state, 0u);
    controls[kCheck].state = 7; // a value of the screen's own stays
    EXPECT_EQ(Click(kCheck), kCheck);
    EXPECT_EQ(controls[kCheck].state, 7u);

    EXPECT_EQ(Click(kRadio), kRadio);
    EXPECT_EQ(Click(kRadio), kRadio);
    // The second click leaves the radio button on. Turning off the others in a group is not tested
    // here.
    EXPECT_EQ(controls[kRadio].state, 1u);

    // The user item is pressed like a button; the static text is not active.
    EXPECT_EQ(Click(kUserItem), kUserItem);
    EXPECT_EQ(Click(kStatic), -1);

    // Releasing on an edit text gives it the focus.
    EXPECT_EQ(Click(kSecondEdit), kSecondEdit);
    EXPECT_EQ(textFocus, kSecondEdit);

    // Visibility takes no part in the press; an inactive control takes no click.
    SetDialogControlVisible(kOtherButton, false);
    EXPECT_EQ(Click(kOtherButton), kOtherButton);
    SetDialogControlActive(kOtherButton, false);
    EXPECT_EQ(Click(kOtherButton), -1);
}

// Hover and press search in opposite directions when controls overlap, so the same point can
// highlight one control and activate another.
TEST_F(DialogControlsTest, HoverTakesTheHighestIndexAndPlaysTheRollOver)
{
    int x, y;
    Centre(kButton, &x, &y);
    // An overlapping later control wins the hover; the press takes the earlier one.
    controls[kUserItem].bounds = controls[kButton].bounds;
    int16_t hover = 0;
    MouseMove(x, y);
    Frame(&hover);
    EXPECT_EQ(hover, kUserItem);
    EXPECT_EQ(sounds, std::vector<uint32_t>{kDialogSoundRollOver});
    Frame(&hover);
    // The pointer rests on the same control in the second frame, so the roll-over sound is not
    // repeated.
    EXPECT_EQ(sounds.size(), 1u);
    MouseDown(x, y);
    Frame();
    MouseUp(x, y);
    // The user item at index 5 has the hover, yet the button at index 0 covers the same area and
    // takes the click.
    EXPECT_EQ(Frame(), kButton);

    // Hidden controls are not hover-tested.
    SetDialogControlVisible(kUserItem, false);
    // No mouse event precedes this frame. The hover is worked out again from the resting pointer,
    // and with the user item hidden it falls to the button.
    Frame(&hover);
    EXPECT_EQ(hover, kButton);
}

// Return answers with the default OK button and Escape with the default Cancel button, provided
// one is set. The OK button must also be active, and an overlay lets Return through but not
// Escape.
TEST_F(DialogControlsTest, ReturnAndEscape)
{
    const struct
    {
        const char* name;
        // A value of -1 means that no default is set.
        int16_t okay, cancel;
        bool okayActive, overlay;
        uint32_t key;
        int32_t result;
    } cases[] = {
        {"Return without default", -1, -1, true, false, kDialogKeyReturn, -1},
        {"Return", kButton, -1, true, false, kDialogKeyReturn, kButton},
        {"Line Feed", kButton, -1, true, false, kDialogKeyLineFeed, kButton},
        {"Return on an inactive default", kButton, -1, false, false, kDialogKeyReturn, -1},
        {"Escape", -1, kOtherButton, true, false, kDialogKeyEscape, kOtherButton},
        {"Escape under the overlay", 0, kOtherButton, true, true, kDialogKeyEscape, -1},
        // Not even a default Cancel button of the overlay's own answers it.
        {"Escape under the overlay, on its control 0", -1, 0, true, true, kDialogKeyEscape, -1},
        {"Return under the overlay", 0, -1, true, true, kDialogKeyReturn, 0},
        {"keypad Enter is not a dialog key", kButton, -1, true, false, 3, -1},
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE(InitializeDialogControls(10000));
        SetDialogControlActive(kButton, c.okayActive);
        if (c.overlay)
        {
            ASSERT_TRUE(InitializeDialogControls(kAlertDialogID));
        }
        // Both defaults are set after the last InitializeDialogControls, because that call resets
        // them to -1.
        SetDefaultOkayButton(c.okay);
        SetDefaultCancelButton(c.cancel);
        Key(c.key);
        EXPECT_EQ(Frame(), c.result) << c.name;
    }

    // Keys in queue order, each overriding; a release comes last.
    ASSERT_TRUE(InitializeDialogControls(10000));
    SetDefaultOkayButton(kButton);
    SetDefaultCancelButton(kOtherButton);
    Key(kDialogKeyReturn);
    Key(kDialogKeyEscape);
    // Both keys are handled in one frame. Return alone would give 0, but Escape follows it and
    // replaces the result with 8.
    EXPECT_EQ(Frame(), kOtherButton);
    int x, y;
    Centre(kCheck, &x, &y);
    MouseDown(x, y);
    Frame();
    Key(kDialogKeyReturn);
    MouseUp(x, y);
    // Return would answer with the button at index 0, yet the completed click on the check box
    // decides the frame.
    EXPECT_EQ(Frame(), kCheck);
}

// Editing keys on the focused edit text.
TEST_F(DialogControlsTest, EditingKeys)
{
    // One marker serves both the starting state and the expected one; as an expected start it
    // means the selection must be off.
    constexpr int kNone = -1;
    // The string is as long as typing allows, so one more character has to be refused. It must
    // outlive the table, which keeps pointers into it.
    const std::string full(kMaxEditTextLength, 'z');
    // Each case sets up text, cursor and selection, sends its keys in one frame and compares the
    // outcome. Typing over 2 to 5 in "abcdef" gives "abXf" with the cursor at 3. A selection of 1
    // to 40 in "abc" is cut to 1 to 3, so Delete leaves "a". An empty selection at 3 makes
    // Backspace erase nothing: it only ends the selection and moves the cursor to 3.
    const struct
    {
        const char* name;
        const char* text;
        int32_t cursor;
        int selectionStart, selectionEnd; // kNone: selection off
        std::vector<std::pair<uint32_t, uint32_t>> keys;  // key, modifier
        const char* expected;
        int32_t cursorAfter;
        int startAfter, endAfter;
        // Only an accepted character makes the key sound; refused characters, deletions and cursor
        // moves expect 0.
        size_t keySounds;
    } cases[] = {
        {"type at the cursor", "abc", 1, kNone, kNone, {{'X', 0}}, "aXbc", 2, kNone, kNone, 1},
        {"selection replaced", "abcdef", 6, 2, 5, {{'X', 0}}, "abXf", 3, kNone, kNone, 1},
        {"33rd character refused", full.c_str(), 32, kNone, kNone, {{'y', 0}}, full.c_str(), 32, kNone, kNone, 0},
        {"full text with a selection refused", full.c_str(), 32, 0, 4, {{'y', 0}}, full.c_str(), 32, 0, 4, 0},
        {"backspace", "abcdef", 3, kNone, kNone, {{kDialogKeyBackspace, 0}}, "abdef", 2, kNone, kNone, 0},
        {"backspace at the start", "abc", 0, kNone, kNone, {{kDialogKeyBackspace, 0}}, "abc", 0, kNone, kNone, 0},
        {"backspace on an empty selection", "abcdef", 5, 3, 3, {{kDialogKeyBackspace, 0}}, "abcdef", 3, kNone,
         kNone, 0},
        {"backspace on a selection", "abcdef", 6, 1, 4, {{kDialogKeyBackspace, 0}}, "aef", 1, kNone, kNone, 0},
        {"delete", "abcdef", 3, kNone, kNone, {{kDialogKeyDelete, 0}}, "abcef", 3, kNone, kNone, 0},
        {"delete at the end", "abc", 3, kNone, kNone, {{kDialogKeyDelete, 0}}, "abc", 3, kNone, kNone, 0},
        {"selection past the text is clamped", "abc", 3, 1, 40, {{kDialogKeyDelete, 0}}, "a", 1, kNone, kNone, 0},
        {"left and right", "abc", 1, 0, 2, {{kDialogKeyRightArrow, 0}, {kDialogKeyRightArrow, 0},
                                           {kDialogKeyRightArrow, 0}, {kDialogKeyLeftArrow, 0}},
         "abc", 2, kNone, kNone, 0},
        {"shift left twice", "abcd", 3, kNone, kNone,
         {{kDialogKeyLeftArrow, kDialogModifierShift}, {kDialogKeyLeftArrow, kDialogModifierRightShift}}, "abcd",
         1, 1, 3, 0},
        {"shift right at the end", "ab", 2, kNone, kNone, {{kDialogKeyRightArrow, kDialogModifierShift}}, "ab", 2,
         kNone, kNone, 0},
        {"shift right twice", "abcd", 1, kNone, kNone,
         {{kDialogKeyRightArrow, kDialogModifierShift}, {kDialogKeyRightArrow, kDialogModifierShift}}, "abcd", 3,
         1, 3, 0},
        {"home and end", "abcd", 2, 1, 2, {{kDialogKeyHome, 0}}, "abcd", 0, kNone, kNone, 0},
        {"end", "abcd", 1, kNone, kNone, {{kDialogKeyEnd, 0}}, "abcd", 4, kNone, kNone, 0},
        {"command A selects all", "abcd", 1, kNone, kNone, {{'a', kDialogModifierCommand}}, "abcd", 4, 0, 4, 0},
        {"select all, then type", "abcd", 1, kNone, kNone, {{'A', kDialogModifierCommand}, {'q', 0}}, "q", 1,
         kNone, kNone, 1},
        {"characters outside 32-126 are not typed", "ab", 2, kNone, kNone, {{127, 0}, {31, 0}, {200, 0}}, "ab", 2,
         kNone, kNone, 0},
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE(InitializeDialogControls(10000));
        // The text goes in first, then cursor and selection are written directly, so that each
        // case starts from exactly the values in its row.
        SetEditItemText(kEdit, c.text);
        // This is a reference to the live control, so the checks after Frame() see what the keys
        // did.
        DialogControl& edit = controls[kEdit];
        edit.insertionPoint = c.cursor;
        edit.selectionActive = c.selectionStart != kNone ? 1 : 0;
        edit.selectionStart = c.selectionStart;
        edit.selectionEnd = c.selectionEnd;
        for (const auto& [key, modifier] : c.keys)
            Key(key, modifier);
        sounds.clear();
        Frame();
        EXPECT_STREQ(edit.text, c.expected) << c.name;
        // The stored length is kept apart from the characters, so every edit has to update both.
        EXPECT_EQ(edit.textLength, static_cast<int32_t>(std::strlen(c.expected))) << c.name;
        EXPECT_EQ(edit.insertionPoint, c.cursorAfter) << c.name;
        // The ends are compared only while a selection is on, since their values are not part of
        // what is expected once it is off.
        EXPECT_EQ(edit.selectionActive != 0, c.startAfter != kNone) << c.name;
        if (c.startAfter != kNone)
        {
            EXPECT_EQ(edit.selectionStart, c.startAfter) << c.name;
            EXPECT_EQ(edit.selectionEnd, c.endAfter) << c.name;
        }
        // Only key sounds are counted, as other sounds may be recorded too. The cast keeps the
        // comparison between signed numbers.
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), kDialogSoundKey), static_cast<long>(c.keySounds))
            << c.name;
    }
}

TEST_F(DialogControlsTest, KeysThatDoNotApply)
{
    SetEditItemText(kEdit, "abc");
    // Special key handling leaves Tab, Backspace and Delete to the screen.
    SetSpecialKeyEventHandling();
    Key(kDialogKeyTab);
    Key(kDialogKeyBackspace);
    Key(kDialogKeyDelete);
    Frame();
    // Tab would otherwise have moved the focus to the second edit text, and Backspace or Delete
    // could have changed "abc".
    EXPECT_EQ(textFocus, kEdit);
    EXPECT_STREQ(controls[kEdit].text, "abc");

    // An inactive edit text takes no keys.
    ASSERT_TRUE(InitializeDialogControls(10000));
    SetEditItemText(kEdit, "abc");
    SetDialogControlActive(kEdit, false);
    Key('x');
    Frame();
    EXPECT_STREQ(controls[kEdit].text, "abc");

    // Under an overlay no key but Return reaches anything.
    ASSERT_TRUE(InitializeDialogControls(10000));
    SetEditItemText(kEdit, "abc");
    ASSERT_TRUE(InitializeDialogControls(kAlertDialogID));
    // Putting up the alert sets the focus to -1. It is put back by hand so that the key is held
    // off by the overlay and not merely by a missing focus.
    textFocus = kEdit;
    Key('x');
    Key(kDialogKeyTab);
    Frame();
    EXPECT_STREQ(controls[kEdit].text, "abc");
    EXPECT_EQ(textFocus, kEdit);
}

// Tab looks for the next control that can hold the focus and starts over at the end. From -1 it
// takes the first one, the edit text at index 3.
TEST_F(DialogControlsTest, TabMovesTheFocusAndWraps)
{
    const struct
    {
        int16_t from, to;
    } cases[] = {{kEdit, kSecondEdit}, {kSecondEdit, kEdit}, {-1, kEdit}};
    for (const auto& c : cases)
    {
        textFocus = c.from;
        Key(kDialogKeyTab);
        Frame();
        EXPECT_EQ(textFocus, c.to) << c.from;
    }
    // Once the area at index 6 is a list it joins the Tab order, so it comes before the second
    // edit text at index 7.
    SetDialogListItem(kListArea, list.get());
    textFocus = kEdit;
    Key(kDialogKeyTab);
    Frame();
    EXPECT_EQ(textFocus, kListArea);
}

// The keys move the selection, and the list scrolls just far enough to keep the selected row in
// view.
TEST_F(DialogControlsTest, ListKeysMoveTheSelectionAndScroll)
{
    SetDialogListItem(kListArea, list.get());
    ASSERT_EQ(list->visibleItemCount, 8);
    textFocus = kListArea;
    // The steps build on each other, so their order matters. Page Down goes to the last visible
    // row, 7; Down then selects 8 and scrolls by one. End selects 19 with row 12 on top, Page Up
    // goes to the top visible row 12, and Up selects 11 and scrolls with it.
    const struct
    {
        uint32_t key;
        int32_t selected, first;
    } steps[] = {
        {kDialogKeyUpArrow, 0, 0},   {kDialogKeyPageDown, 7, 0}, {kDialogKeyDownArrow, 8, 1},
        {kDialogKeyEnd, 19, 12},     {kDialogKeyDownArrow, 19, 12}, {kDialogKeyPageUp, 12, 12},
        {kDialogKeyUpArrow, 11, 11}, {kDialogKeyHome, 0, 0},
    };
    for (const auto& s : steps)
    {
        Key(s.key);
        Frame();
        EXPECT_EQ(list->selectedItem, s.selected) << s.key;
        EXPECT_EQ(list->firstVisibleItem, s.first) << s.key;
    }

    // An empty list and a one-row list do not move.
    DialogListItem empty;
    empty.Initialize(10);
    ASSERT_TRUE(InitializeDialogControls(10000));
    SetDialogListItem(kListArea, &empty);
    textFocus = kListArea;
    Key(kDialogKeyHome);
    Key(kDialogKeyEnd);
    Frame();
    // With no rows, the last index would be 0 - 1 = -1; End must not store that as the selection.
    EXPECT_EQ(empty.selectedItem, 0);
    ASSERT_TRUE(InitializeDialogControls(10000));
    SetDialogListItem(kShortList, list.get());
    ASSERT_EQ(list->visibleItemCount, 2);
    // The control is tall enough for two rows, so the count is forced to one here, after
    // attaching.
    list->ComputeNumberVisibleItems(24);
    textFocus = kShortList;
    list->selectedItem = 3;
    list->firstVisibleItem = 3;
    Key(kDialogKeyPageDown);
    Frame();
    // With a single visible row, the last visible row is 3 + 1 - 1 = 3, which is already selected,
    // so Page Down has nowhere to go.
    EXPECT_EQ(list->selectedItem, 3);
}

// The left part of a list picks rows, while a strip at its right edge holds the scroll arrows with
// the track between them.
TEST_F(DialogControlsTest, ListMouseSelectsAndScrolls)
{
    SetDialogListItem(kListArea, list.get());
    const ControlBounds& b = controls[kListArea].bounds;
    // A row: the third one.
    MouseDown(b.left + 20, b.top + 2 * 24 + 5);
    Frame();
    MouseUp(b.left + 20, b.top + 2 * 24 + 5);
    EXPECT_EQ(Frame(), kListArea);
    // The press was 2 * 24 + 5 = 53 units below the top, and 53 / 24 gives row 2.
    EXPECT_EQ(list->selectedItem, 2);
    EXPECT_EQ(textFocus, kListArea);

    // Holding the down arrow scrolls one row a frame, never past the end.
    MouseDown(b.right - 8, b.bottom - 4);
    for (int frame = 0; frame < 10; ++frame)
        Frame();
    // No further mouse event is sent while the button is held, yet each of the ten frames moves
    // the list on by one row.
    EXPECT_EQ(list->firstVisibleItem, 10);
    for (int frame = 0; frame < 10; ++frame)
        Frame();
    // Twenty rows with eight visible leave 12 as the highest first row, so only two of these ten
    // frames scroll.
    EXPECT_EQ(list->firstVisibleItem, 12);
    MouseUp(b.right - 8, b.bottom - 4);
    Frame();
    // The up arrow.
    MouseDown(b.right - 8, b.top + 4);
    Frame();
    Frame();
    MouseUp(b.right - 8, b.top + 4);
    Frame();
    // Three frames ran from press to release and each scrolled one row, the release frame
    // included: 12 - 3 = 9.
    EXPECT_EQ(list->firstVisibleItem, 9);
    // The track: the middle of the bar scrolls to the middle of the list.
    const int middle = b.top + 24 + (b.bottom - b.top - 48) / 2;
    MouseDown(b.right - 8, middle);
    Frame();
    MouseUp(b.right - 8, middle);
    Frame();
    // The bar is 200 high and the formula leaves 24 at each end, so the press is 24 + 76 = 100
    // below the top. Half of the scroll limit 12 is 6.
    EXPECT_EQ(list->firstVisibleItem, 6);

    // A list of 48 units has no track to divide by: pressing its bar between
    // the arrows moves nothing.
    ASSERT_TRUE(InitializeDialogControls(10000));
    SetDialogListItem(kShortList, list.get());
    list->firstVisibleItem = 4;
    const ControlBounds& s = controls[kShortList].bounds;
    // Each offset from 17 to 31 is clicked separately, so the whole stretch around the middle of
    // the bar is covered.
    for (int dy = 17; dy < 32; ++dy)
    {
        MouseDown(s.right - 8, s.top + dy);
        Frame();
        MouseUp(s.right - 8, s.top + dy);
        Frame();
    }
    EXPECT_EQ(list->firstVisibleItem, 4);
}

// While the alert is up, the main dialog's controls neither hover nor react, even with the pointer
// directly on them.
TEST_F(DialogControlsTest, OverlayTakesTheMouse)
{
    ASSERT_TRUE(InitializeDialogControls(kAlertDialogID));
    int16_t hover = 0;
    int x, y;
    Centre(kButton, &x, &y);
    MouseDown(x, y);
    Frame(&hover);
    EXPECT_EQ(hover, -1);
    MouseUp(x, y);
    EXPECT_EQ(Frame(), -1);
    const ControlBounds& b = controls[kOverlayControlBase].bounds;
    x = (b.left + b.right) / 2;
    y = (b.top + b.bottom) / 2;
    MouseDown(x, y);
    Frame(&hover);
    EXPECT_EQ(hover, kOverlayControlBase);
    MouseUp(x, y);
    // The two indexes are counted differently: hover reports the place in the controls array,
    // while the frame's result counts from the overlay's first control.
    EXPECT_EQ(Frame(), 0);
    EXPECT_EQ(controls[kOverlayControlBase].state, 1u);
    EXPECT_EQ(controls[kButton].state, 0u);
}

// The test computes where each gap between characters falls on the screen and clicks there, so it
// needs real font sheets and a working renderer.
TEST_F(DialogControlsTest, EditTextMousePlacesTheCaretAndSelects)
{
    // The sheets are in the host's order (the dialog file set the big-endian verdict).
    MFile::currentEndianness = MFile::hostEndianness;
    ASSERT_TRUE(FontSheetBuilder::LoadSheets(manager.get(), FontSheetBuilder::GlyphStyle::kMarker));
    // The current renderer is a static shared by the whole program, so it is remembered here and
    // put back at the end.
    TextRenderer* savedRenderer = TextRenderer::textRenderer;
    auto renderer = std::make_unique<TextRenderer>();
    ASSERT_TRUE(renderer->Initialize());
    SetEditItemText(kEdit, "abcdef");
    const DialogControl& edit = controls[kEdit];
    const double w = renderer->GetStringWidth("abcdef", edit.fontType, -1);
    // The text is centred in its box, so it starts half its width to the left of the box's middle.
    const double x0 = (edit.bounds.left + edit.bounds.right) / 2.0 - w / 2.0;
    // Gives the x of the gap before character i, so 2 lies between "b" and "c". For 0 the offset
    // is simply 0, without measuring.
    auto boundary = [&](int i) {
        return static_cast<int>(std::lround(x0 + (i > 0 ? renderer->GetStringWidth("abcdef", edit.fontType, i) : 0)));
    };
    const int y = (edit.bounds.top + edit.bounds.bottom) / 2;

    // A press on boundary 2 starts an empty selection there; dragging to 5 selects 2 to 5.
    MouseDown(boundary(2), y);
    Frame();
    EXPECT_EQ(edit.insertionPoint, 2);
    EXPECT_TRUE(edit.selectionActive);
    MouseDrag(boundary(5), y);
    Frame();
    MouseUp(boundary(5), y);
    EXPECT_EQ(Frame(), kEdit);
    EXPECT_EQ(edit.selectionStart, 2);
    EXPECT_EQ(edit.selectionEnd, 5);
    EXPECT_EQ(edit.insertionPoint, 5);

    // Shift-click extends the selection; a plain click ends it.
    MouseDown(boundary(1), y, kDialogModifierShift);
    Frame();
    MouseUp(boundary(1), y);
    Frame();
    // The click at 1 moves only the start; the end stays at 5.
    EXPECT_EQ(edit.selectionStart, 1);
    EXPECT_EQ(edit.selectionEnd, 5);
    MouseDown(boundary(3), y);
    Frame();
    // The same plain press behaves differently here: with no selection it started an empty one
    // above, but with one active it switches it off.
    EXPECT_FALSE(edit.selectionActive);
    MouseUp(boundary(3), y);
    Frame();

    // Left of the text: cursor 0; right of it: the end.
    MouseDown(edit.bounds.left + 2, y);
    Frame();
    EXPECT_EQ(edit.insertionPoint, 0);
    MouseUp(edit.bounds.left + 2, y);
    Frame();
    MouseDown(edit.bounds.right - 2, y);
    Frame();
    EXPECT_EQ(edit.insertionPoint, 6);
    MouseUp(edit.bounds.right - 2, y);
    Frame();

    // A masked text measures its mask, not its characters.
    SetEditItemMasked(kEdit, true);
    EXPECT_STREQ(ShownEditText(edit), "******");
    EXPECT_STREQ(edit.text, "abcdef");

    renderer.reset();
    // The static is restored after the renderer is destroyed, so the saved value is what later
    // tests find.
    TextRenderer::textRenderer = savedRenderer;
}

TEST_F(DialogControlsTest, Accessors)
{
    const std::string text255(255, 'a'), text256(256, 'b');
    SetEditItemText(kEdit, text255.c_str());
    EXPECT_EQ(controls[kEdit].textLength, 255);
    EXPECT_EQ(std::string(GetEditItemText(kEdit)), text255);
    SetEditItemText(kEdit, text256.c_str());
    // A text of 256 characters is not cut to fit: the edit text ends up empty, with length and
    // cursor at 0.
    EXPECT_EQ(controls[kEdit].textLength, 0);
    EXPECT_EQ(controls[kEdit].insertionPoint, 0);
    EXPECT_STREQ(controls[kEdit].text, "");
    SetEditItemText(kEdit, "xy");
    controls[kEdit].insertionPoint = 1;
    SetEditItemText(kEdit, nullptr);
    EXPECT_STREQ(controls[kEdit].text, "xy");
    // A null text is ignored altogether; the cursor was moved to 1 beforehand to show that it is
    // not reset either.
    EXPECT_EQ(controls[kEdit].insertionPoint, 1);
    SetEditItemSelection(kEdit);
    EXPECT_TRUE(controls[kEdit].selectionActive);
    EXPECT_EQ(controls[kEdit].selectionEnd, 2);

    DialogControlOn(kCheck);
    EXPECT_EQ(GetDialogControlState(kCheck), 1u);
    DialogControlOff(kCheck);
    EXPECT_EQ(GetDialogControlState(kCheck), 0u);

    // Indexes outside the current dialog are refused, not written.
    controls[kControlCount].state = 9;
    // Index 10 exists in the array but not in the current dialog. The marker 9 must survive, which
    // shows that the limit is the dialog's count and not the array's size.
    SetDialogControlState(kControlCount, 3);
    EXPECT_EQ(controls[kControlCount].state, 9u);
    EXPECT_EQ(GetDialogControlState(-1), 0u);
    EXPECT_EQ(GetDialogControlState(300), 0u);
    EXPECT_FALSE(GetDialogControlActive(kControlCount));
    EXPECT_STREQ(GetEditItemText(500), "");
    SetEditItemText(kMaxDialogControls + 5, "nothing");
    EXPECT_STREQ(controls[kMaxDialogControls + 5].text, "");

    double x = 0, y = 0;
    // The font and justification start with values other than those expected, so the checks prove
    // that the call wrote to them.
    TextRendererFontType font = kBoldFont;
    TextRendererJustification justification = kJustifyLeft;
    EXPECT_STREQ(GetDialogControlTextInfo(kButton, &x, &y, &font, &justification), "OK");
    EXPECT_EQ(x, controls[kButton].textX);
    EXPECT_EQ(font, kOrvxBlueFont);
    EXPECT_EQ(justification, kJustifyCenter);
    ControlRectangle r;
    GetDialogControlRectangle(kButton, &r);
    // The left edge is 10 in the dialog plus the horizontal offset of 112.
    EXPECT_EQ(r.left, 122.0);

    SetDialogControlBorderOn(kButton, 3);
    EXPECT_EQ(controls[kButton].borderOn, 1u);
    EXPECT_EQ(controls[kButton].borderWidth, 3);
    SetDialogControlBorderOff(kButton);
    EXPECT_EQ(controls[kButton].borderOn, 0u);
}

// The list functions work by control index and must give a harmless answer for a control without a
// list.
TEST_F(DialogControlsTest, ListAccessors)
{
    EXPECT_EQ(GetDialogListSelection(kButton), -1);
    // False here does not mean that there are rows, only that there is no empty list.
    EXPECT_FALSE(IsDialogListEmpty(kButton));
    EXPECT_EQ(GetDialogListSelectedText(kButton), nullptr);
    EXPECT_FALSE(DeleteDialogListSelection(kButton));
    EXPECT_FALSE(SetDialogListSelection(kButton, 0));
    EXPECT_EQ(GetDialogListSelectedText(nullptr, 0), nullptr);

    // The text focus already held by an edit text stays there; the default
    // list background shows when the control has none of its own.
    SetDialogListItem(kListArea, list.get());
    EXPECT_EQ(controls[kListArea].kind, kDialogList);
    EXPECT_EQ(textFocus, kEdit);
    EXPECT_EQ(controls[kListArea].backgroundColor.blue, 0.4);
    // The default colour is stored, but the control's background flag stays off.
    EXPECT_EQ(controls[kListArea].backgroundOn, 0u);
    controls[kUserItem].backgroundOn = 1;
    controls[kUserItem].backgroundColor = {0.9, 0.1, 0.1, 0.0};
    SetDialogListItem(kUserItem, list.get());
    EXPECT_EQ(controls[kUserItem].backgroundColor.red, 0.9);

    list->firstVisibleItem = 3;
    EXPECT_TRUE(SetDialogListSelection(kListArea, 2));
    // The row passed in counts from the first visible one: 3 + 2 = 5.
    EXPECT_EQ(GetDialogListSelection(kListArea), 5);
    EXPECT_STREQ(GetDialogListSelectedText(kListArea), "Row 5");
    EXPECT_TRUE(SetDialogListSelection(kListArea, -4));
    EXPECT_TRUE(SetDialogListSelection(kListArea, 40));
    // Rows -4 and 40 would mean items -1 and 43, both outside the list, so the selection stays at
    // 5. The calls still return true, so that result does not show that the selection moved.
    EXPECT_EQ(GetDialogListSelection(kListArea), 5);
    EXPECT_STREQ(GetDialogListSelectedText(list.get(), 7), "Row 7");
    EXPECT_FALSE(DeleteDialogListSelection(kListArea));
    // The false returned by the deletion goes with a row that was removed, since the count has
    // dropped from 20 to 19.
    EXPECT_EQ(list->itemCount, 19);
    EXPECT_FALSE(IsDialogListEmpty(kListArea));

    // Without an edit text holding the focus, the first list takes it.
    ASSERT_TRUE(InitializeDialogControls(10000));
    textFocus = -1;
    SetDialogListItem(kShortList, list.get());
    EXPECT_EQ(textFocus, kShortList);
}

TEST_F(DialogControlsTest, ExpandingIntoTheMarginsAndInsideTests)
{
    const ControlBounds before = controls[kButton].bounds;
    ExpandDialogControlHorizontally(kButton);
    // The button ran from 122 to 222 and now runs from 10 to 334, 112 further on each side.
    EXPECT_EQ(controls[kButton].bounds.left, before.left - 112);
    EXPECT_EQ(controls[kButton].bounds.right, before.right + 112);
    EXPECT_EQ(controls[kButton].rectangle.left, before.left - 112.0);
    // The width keeps its value of 100 although the bounds have grown, so it must not be used as
    // the expanded size.
    EXPECT_EQ(controls[kButton].width, 100.0);
    // Already reaching into the margin: nothing happens.
    const ControlBounds expanded = controls[kButton].bounds;
    ExpandDialogControlHorizontally(kButton);
    EXPECT_EQ(controls[kButton].bounds.left, expanded.left);

    // The four values are top, left, bottom and right, in that order. The edges themselves are
    // outside: x = 20 and x = 40 fail, while the point 21, 11 is inside.
    const ControlBounds b{10, 20, 30, 40};
    const struct
    {
        int16_t x, y;
        bool inside;
    } points[] = {{30, 20, true}, {20, 20, false}, {40, 20, false}, {30, 10, false}, {30, 30, false}, {21, 11, true}};
    for (const auto& p : points)
        EXPECT_EQ(PointInsideRectangle(p.x, p.y, b), p.inside) << p.x << "," << p.y;
}

} // namespace
