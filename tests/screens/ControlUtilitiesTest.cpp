// The control utilities over a dialog made current by the dialog runtime:
// the tab switch, the popup default, the lookups by dialog and control
// number, and the properties each operation reads or changes.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>

#include "ControlUtilities.h"
#include "DialogControls.h"
#include "DialogListItem.h"
#include "DialogTestFixture.h"
#include "GLCanvas.h"
#include "LogCapture.h"

namespace {

constexpr int16_t kDialog = 700;
constexpr int16_t kOtherDialog = 701;

// Control 0 the tab control, 1 to 3 its panes, 4 an edit text, 5 a check
// box, 6 a static text that becomes a list.
class ControlUtilitiesTest : public DialogTestFixture
{
protected:
    void SetUp() override
    {
        DialogTestFixture::SetUp();
        ASSERT_TRUE(AddDialogs({{kDialog,
                                 {Control(4, 10, 10, 110, 40, "Tabs"), Control(8, 10, 50, 300, 200, "Pane 1"),
                                  Control(8, 10, 50, 300, 200, "Pane 2"), Control(8, 10, 50, 300, 200, "Pane 3"),
                                  Control(16, 10, 210, 200, 240, "Edit"), Control(5, 10, 250, 200, 280, "Box"),
                                  Control(8, 10, 300, 200, 420, "")}},
                                {kOtherDialog, {Control(4, 10, 10, 110, 40, "Elsewhere")}}}));
        ASSERT_TRUE(InitializeDialogControls(kDialog));
        for (int16_t pane = 1; pane <= 3; pane++)
            controls[pane].visible = 1;
        menu.Initialize(16);
        for (const char* item : {"One", "Two", "Three", "Four", "Five"})
            menu.AddItemText(item);
        ASSERT_TRUE(SetPopupMenuRef(kDialog, 6, &menu));
    }

    static std::vector<uint32_t> PanesShown()
    {
        return {controls[1].visible, controls[2].visible, controls[3].visible};
    }

    DialogListItem menu;
};

TEST_F(ControlUtilitiesTest, ATabShowsItsPaneAndHidesTheOthersAndATabOutsideTheCountHidesThemAll)
{
    struct Case
    {
        int16_t tab;
        std::vector<uint32_t> shown;
    } const cases[] = {
        {2, {0, 1, 0}}, {1, {1, 0, 0}}, {3, {0, 0, 1}}, {0, {0, 0, 0}}, {4, {0, 0, 0}}, {-1, {0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.tab);
        for (int16_t pane = 1; pane <= 3; pane++)
            controls[pane].visible = 1;
        textFocus = 4;
        SwitchItemOfTabControl(kDialog, 0, c.tab, 3, 1);
        EXPECT_EQ(PanesShown(), c.shown);
        // Showing a pane takes the keyboard focus away; hiding them all leaves it.
        const bool anyShown = c.tab >= 1 && c.tab <= 3;
        EXPECT_EQ(textFocus, anyShown ? -1 : 4);
        EXPECT_EQ(controls[0].visible, 1u) << "the tab control itself stays";
    }
}

TEST_F(ControlUtilitiesTest, SwitchingTabsOfADialogNotHeldChangesNothing)
{
    SwitchItemOfTabControl(kOtherDialog, 0, 2, 3, 1);
    EXPECT_EQ(PanesShown(), (std::vector<uint32_t>{1, 1, 1}));
}

TEST_F(ControlUtilitiesTest, APopupDefaultPastItsItemsSelectsTheLastItem)
{
    struct Case
    {
        int16_t item;
        int16_t selected;
    } const cases[] = {{12, 5}, {5, 5}, {3, 3}, {1, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.item);
        SetPopupMenuDefault(kDialog, 6, c.item);
        EXPECT_EQ(GetPopupMenuValue(kDialog, 6), c.selected);
        EXPECT_STREQ(GetDialogListSelectedText(6), menu.GetItemText(c.selected - 1));
    }
    // Without a menu there is nothing to select.
    SetPopupMenuDefault(kDialog, 5, 2);
    EXPECT_EQ(controls[5].kind, kDialogCheckBox);
    EXPECT_EQ(GetPopupMenuValue(kDialog, 5), 0);
}

TEST_F(ControlUtilitiesTest, PopupValuesOutsideTheMenuKeepTheSelection)
{
    ASSERT_TRUE(SetPopupMenuValue(kDialog, 6, 4));
    EXPECT_EQ(GetPopupMenuValue(kDialog, 6), 4);
    for (int16_t value : {0, 6, -3})
    {
        EXPECT_TRUE(SetPopupMenuValue(kDialog, 6, value));
        EXPECT_EQ(GetPopupMenuValue(kDialog, 6), 4);
    }
    EXPECT_EQ(GetPopupMenuRef(kDialog, 6), &menu);
    DeleteAllMenuItems(&menu);
    EXPECT_EQ(menu.itemCount, 0);
    EXPECT_EQ(GetPopupMenuValue(kDialog, 6), 0);
    DeleteAllMenuItems(nullptr);
}

TEST_F(ControlUtilitiesTest, ControlsAreFoundOnlyByANumberOfTheDialogHeld)
{
    EXPECT_EQ(GetControlRef(kDialog, 4), &controls[4]);
    uint32_t activeBefore[7], visibleBefore[7];
    for (int32_t control = 0; control < 7; control++)
        activeBefore[control] = controls[control].active, visibleBefore[control] = controls[control].visible;
    struct Case
    {
        int16_t dialog;
        int32_t control;
    } const missing[] = {{kDialog, 7}, {kDialog, -1}, {kOtherDialog, 0}, {123, 0}};
    for (const Case& c : missing)
    {
        SCOPED_TRACE(c.control);
        EXPECT_EQ(GetControlRef(c.dialog, c.control), nullptr);
        EXPECT_FALSE(SetControlActive(c.dialog, c.control, false));
        EXPECT_FALSE(SetControlVisible(c.dialog, c.control, false));
        EXPECT_FALSE(SetControlKeyboardFocus(c.dialog, c.control));
        EXPECT_FALSE(SetPopupMenuValue(c.dialog, c.control, 1));
        EXPECT_EQ(GetCheckbox(c.dialog, c.control), 0);
        EXPECT_EQ(GetPopupMenuRef(c.dialog, c.control), nullptr);
        MString text("kept");
        GetControlText(c.dialog, c.control, &text);
        EXPECT_EQ(text, "");
        LogCapture log;
        ControlBounds bounds;
        EXPECT_FALSE(GetControlRectangle(c.dialog, c.control, &bounds));
    }
    for (int32_t control = 0; control < 7; control++)
    {
        EXPECT_EQ(controls[control].active, activeBefore[control]) << control;
        EXPECT_EQ(controls[control].visible, visibleBefore[control]) << control;
    }
}

TEST_F(ControlUtilitiesTest, EachOperationChangesItsOwnPropertyOfTheControl)
{
    ASSERT_TRUE(SetControlActive(kDialog, 5, false));
    EXPECT_EQ(controls[5].active, 0u);
    ASSERT_TRUE(SetControlVisible(kDialog, 5, false));
    EXPECT_EQ(controls[5].visible, 0u);

    for (uint8_t flag : {1, 2, 0})
    {
        SetCheckbox(kDialog, 5, flag);
        EXPECT_EQ(GetCheckbox(kDialog, 5), flag == 1 ? 1 : 0);
    }
    SetRadioButton(kDialog, 5, 3);
    EXPECT_EQ(GetRadioButton(kDialog, 5), 3);
    SetTabValue(kDialog, 0, 2);
    EXPECT_EQ(GetTabValue(kDialog, 0), 2);

    ASSERT_TRUE(SetControlKeyboardFocus(kDialog, 4));
    EXPECT_EQ(textFocus, 4);

    // An edit text keeps what can be typed into it; other controls their whole text.
    const std::string longText(300, 'x');
    SetControlEditText(kDialog, 4, longText.c_str());
    MString read;
    GetControlEditText(kDialog, 4, &read);
    EXPECT_EQ(read.Length(), kMaxEditTextLength);
    EXPECT_EQ(controls[4].insertionPoint, kMaxEditTextLength);
    SetControlText(kDialog, 1, longText.c_str());
    GetControlText(kDialog, 1, &read);
    EXPECT_EQ(read.Length(), DialogControl::kTextSize - 1);
    SetControlText(kDialog, 1, "Pane one");
    GetControlText(kDialog, 1, &read);
    EXPECT_EQ(read, "Pane one");
}

TEST_F(ControlUtilitiesTest, AMovedControlTakesItsTextAlongAndReportsItsNewBounds)
{
    const DialogControl before = controls[5];
    ControlBounds moved = before.bounds;
    moved.left += 20, moved.right += 20, moved.top += 10, moved.bottom += 10;
    ASSERT_TRUE(SetControlRectangle(kDialog, 5, moved));
    ControlBounds read;
    LogCapture log;
    ASSERT_TRUE(GetControlRectangle(kDialog, 5, &read));
    EXPECT_TRUE(log.Contains("Got control bounds for control with ID 5."));
    EXPECT_EQ(read.left, moved.left);
    EXPECT_EQ(read.bottom, moved.bottom);
    // Mouse y grows downwards, drawing y upwards.
    EXPECT_DOUBLE_EQ(controls[5].rectangle.left, before.rectangle.left + 20);
    EXPECT_DOUBLE_EQ(controls[5].rectangle.top, before.rectangle.top - 10);
    EXPECT_DOUBLE_EQ(controls[5].width, before.width);
    EXPECT_DOUBLE_EQ(controls[5].height, before.height);
    EXPECT_DOUBLE_EQ(controls[5].textX, before.textX + 20);
    EXPECT_DOUBLE_EQ(controls[5].textY, before.textY - 10);
}

TEST_F(ControlUtilitiesTest, TheScrollValueIsTheFirstRowShownHeldToTheRowsThereAre)
{
    for (int i = 0; i < 20; i++)
        menu.AddItemText("More");
    const int32_t last = menu.itemCount - menu.visibleItemCount;
    ASSERT_GT(last, 0);
    struct Case
    {
        int16_t value;
        int16_t first;
    } const cases[] = {{3, 3}, {-2, 0}, {1000, static_cast<int16_t>(last)}};
    for (const Case& c : cases)
    {
        ASSERT_TRUE(SetScrollbarValue(kDialog, 6, c.value));
        EXPECT_EQ(GetScrollbarValue(kDialog, 6), c.first);
    }
}

// Setting the minimum or maximum it already has changes nothing, not even a
// value that stands outside the range; a new end holds the value inside.
TEST_F(ControlUtilitiesTest, ARangeEndSetToItsCurrentValueChangesNothing)
{
    SetSliderValue(kDialog, 5, 5, 10, 7);
    SetRadioButton(kDialog, 5, 2);  // set past the range's checks
    ASSERT_TRUE(SetControlMinimumValue(kDialog, 5, 5));
    ASSERT_TRUE(SetControlMaximumValue(kDialog, 5, 10));
    EXPECT_EQ(GetSliderValue(kDialog, 5), 2);
    ASSERT_TRUE(SetControlMinimumValue(kDialog, 5, 4));
    EXPECT_EQ(GetControlMinimumValue(kDialog, 5), 4);
    EXPECT_EQ(GetSliderValue(kDialog, 5), 4);
    SetRadioButton(kDialog, 5, 30);
    ASSERT_TRUE(SetControlMaximumValue(kDialog, 5, 9));
    EXPECT_EQ(GetControlMaximumValue(kDialog, 5), 9);
    EXPECT_EQ(GetSliderValue(kDialog, 5), 9);
}

// The slider's range is set before its value, the minimum before the
// maximum: a value inside the new range is kept whatever the old range was.
TEST_F(ControlUtilitiesTest, ASliderTakesItsMinimumThenMaximumThenValue)
{
    struct Case
    {
        int32_t minimum, maximum, value;
        int32_t shown;
    } const cases[] = {
        {20, 30, 25, 25},          // wholly above the old range
        {-10, -5, -7, -7},         // wholly below it
        {-100000, 100000, 99999, 99999},  // beyond 16 bits
        {0, 10, 11, 10},           // a value past the end is held to it
        {0, 10, -1, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        SetSliderValue(kDialog, 5, 0, 10, 5);
        SetSliderValue(kDialog, 5, c.minimum, c.maximum, c.value);
        EXPECT_EQ(GetSliderValue(kDialog, 5), c.shown);
        EXPECT_EQ(controls[5].minimum, c.minimum);
        EXPECT_EQ(controls[5].maximum, c.maximum);
    }
    // The same order for a scroll bar of its own, with its view size.
    ASSERT_TRUE(SetScrollbarSize(kDialog, 0, 40, 60, 8, 50));
    EXPECT_EQ(GetControlMinimumValue(kDialog, 0), 40);
    EXPECT_EQ(GetControlMaximumValue(kDialog, 0), 60);
    EXPECT_EQ(controls[0].viewSize, 8);
    EXPECT_EQ(GetSliderValue(kDialog, 0), 50);
}

// A list's range is its rows': 0 to the first row that still fills it. It is
// not set from here; a scroll bar size on it scrolls it and no more.
TEST_F(ControlUtilitiesTest, AListsRangeFollowsItsRows)
{
    for (int i = 0; i < 20; i++)
        menu.AddItemText("More");
    const int16_t last = static_cast<int16_t>(menu.itemCount - menu.visibleItemCount);
    ASSERT_GT(last, 0);
    EXPECT_EQ(GetControlMinimumValue(kDialog, 6), 0);
    EXPECT_EQ(GetControlMaximumValue(kDialog, 6), last);
    LogCapture log;
    EXPECT_FALSE(SetControlMaximumValue(kDialog, 6, 3));
    EXPECT_FALSE(SetControlMinimumValue(kDialog, 6, 2));
    EXPECT_TRUE(log.Contains("The range of list control 6 follows its rows and is not set."));
    EXPECT_EQ(GetControlMaximumValue(kDialog, 6), last);
    const int32_t visible = menu.visibleItemCount;
    ASSERT_TRUE(SetScrollbarSize(kDialog, 6, 1, 2, 40, 4));
    EXPECT_EQ(GetScrollbarValue(kDialog, 6), 4);
    EXPECT_EQ(menu.visibleItemCount, visible);
    ASSERT_FALSE(menu.DeleteItem(0));
    EXPECT_EQ(GetControlMaximumValue(kDialog, 6), last - 1) << "one row fewer";
}

TEST_F(ControlUtilitiesTest, RangeOperationsOnAMissingControlAnswerAsForNone)
{
    EXPECT_FALSE(SetControlMinimumValue(kDialog, 7, 1));
    EXPECT_FALSE(SetControlMaximumValue(kOtherDialog, 0, 1));
    EXPECT_FALSE(SetScrollbarSize(kDialog, 7, 0, 1, 1, 1));
    EXPECT_FALSE(SetControlTextFilter(kDialog, -1, nullptr));
    EXPECT_FALSE(RedrawControl(kDialog, 7));
    SetSliderValue(kDialog, 7, 1, 2, 2);
    EXPECT_EQ(GetSliderValue(kDialog, 7), 0);
    EXPECT_EQ(GetControlMinimumValue(kDialog, 7), 0);
    EXPECT_EQ(GetControlMaximumValue(kDialog, 7), 0);
}

// Digits are dropped and letters typed upper case; the editing keys reach
// the filter too, Tab does not (it moves the focus).
DialogKeyFilterResult LettersUpperCase(DialogControl*, uint32_t* character, uint32_t*)
{
    if (*character >= '0' && *character <= '9')
        return kDialogKeyBlock;
    if (*character == kDialogKeyBackspace)
        return kDialogKeyBlock;
    if (*character >= 'a' && *character <= 'z')
        *character -= 'a' - 'A';
    return kDialogKeyPass;
}

TEST_F(ControlUtilitiesTest, AKeyFilterSeesTheKeysOfItsEditTextFirst)
{
    controls[4].active = 1;
    SetControlEditText(kDialog, 4, "");
    ASSERT_TRUE(SetControlTextFilter(kDialog, 4, &LettersUpperCase));
    ASSERT_TRUE(SetControlKeyboardFocus(kDialog, 4));
    for (uint32_t key : std::initializer_list<uint32_t>{'a', '1', 'b', '7', '!', kDialogKeyBackspace})
        Key(key);
    Frame();
    EXPECT_STREQ(controls[4].text, "AB!");
    // Without the filter every key counts again.
    ASSERT_TRUE(SetControlTextFilter(kDialog, 4, nullptr));
    for (uint32_t key : std::initializer_list<uint32_t>{'c', '2', kDialogKeyBackspace})
        Key(key);
    Frame();
    EXPECT_STREQ(controls[4].text, "AB!c");
    // Tab still moves the focus past a filtered text.
    ASSERT_TRUE(SetControlTextFilter(kDialog, 4, &LettersUpperCase));
    Key(kDialogKeyTab);
    Frame();
    EXPECT_NE(textFocus, 4);
}

// The control is drawn at once where it stands; a hidden one is not.
TEST_F(ControlUtilitiesTest, RedrawingDrawsTheControlNowAndNotAHiddenOne)
{
    if (!haveContext)
        GTEST_SKIP() << "no GL context";
    DialogControl& pane = controls[1];
    pane.backgroundOn = 1;
    pane.borderOn = 0;
    pane.text[0] = 0;
    pane.backgroundColor = {0.0, 1.0, 0.0, 1.0};
    const double left = pane.rectangle.left, bottom = pane.rectangle.bottom;
    for (bool visible : {false, true})
    {
        SCOPED_TRACE(visible);
        ASSERT_TRUE(GLCanvas::Begin(left, bottom));
        pane.visible = visible ? 1 : 0;
        ASSERT_TRUE(RedrawControl(kDialog, 1));
        const std::vector<uint8_t> pixels = GLCanvas::Read();
        const uint8_t* inside = GLCanvas::Pixel(pixels, 20, 20);
        EXPECT_EQ(inside[1], visible ? 255 : 0);
        EXPECT_EQ(inside[0], 0);
    }
}

} // namespace
