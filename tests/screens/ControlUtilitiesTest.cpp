// The control utilities over a dialog made current by the dialog runtime:
// the tab switch, the popup default, the lookups by dialog and control
// number, and the properties each operation reads or changes.
#include <gtest/gtest.h>

#include <cstring>

#include "ControlUtilities.h"
#include "DialogControls.h"
#include "DialogListItem.h"
#include "DialogTestFixture.h"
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

} // namespace
