// The dialog file the data builder made for the build tree: start-up's
// preloading reads all of its dialogs centred in the game area, each holds
// the controls its screen addresses, and every control text is a key of the
// strings table.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "DialogList.h"
#include "DialogResource.h"
#include "DialogTestFixture.h"
#include "GameGlobals.h"
#include "GameInitialize.h"
#include "LogCapture.h"
#include "MFile.h"
#include "MPath.h"
#include "MResourceFile.h"
#include "MStringLocalizer.h"

namespace {

// These tests compare the built dialog file with what the program expects of it. The fixture opens
// the file itself, and Stored reads single records straight from it, so loaded dialogs can be
// checked against raw data and not against themselves. Loaded dialogs go through the global
// dialogList, where a dialog must be added and then set up before currentDialog refers to it. The
// remaining tests look at control kinds, text keys and the layout of the saved game figures.
class DialogPreloadTest : public DialogTestFixture
{
protected:
    void SetUp() override
    {
        DialogTestFixture::SetUp();
        ASSERT_TRUE(folder.InitializePathToApplicationDirectory(const_cast<char*>("Orvex Saltra Data")))
            << "the data folder of the build tree";
        ASSERT_TRUE(file.OpenResourceFile(&folder, "Dialogs.orvx"));
    }
    void TearDown() override
    {
        // TearDown also runs when SetUp stops at a failed assertion, so the file may never have
        // been opened.
        if (file.IsOpen())
            file.CloseResourceFile();
        DialogTestFixture::TearDown();
    }

    // The stored record of a control, in the host's order.
    DialogControlProperties Stored(uint32_t dialog, int16_t index)
    {
        DialogResource reader;
        // A fatal assertion cannot be used in a function that returns a value, so failures are
        // recorded and the code goes on.
        EXPECT_TRUE(reader.InitializeFromResourceFile(&file, dialog));
        const DialogControlProperties* record = reader.GetDialogControlProperties(index);
        EXPECT_NE(record, nullptr) << dialog << "/" << index;
        // The copy starts zeroed, so a missing record gives zeros instead of a null pointer being
        // read. Copying also frees the caller from the lifetime of the local reader.
        DialogControlProperties copy{};
        if (record != nullptr)
            copy = *record;
        return copy;
    }

    MPath folder;
    MResourceFile file;
};

TEST_F(DialogPreloadTest, StartUpReadsEveryDialogCentred)
{
    LogCapture log;
    ASSERT_TRUE(InitializeDialogs());
    EXPECT_EQ(dialogList.dialogCount, static_cast<int32_t>(kPreloadedDialogs.size()));
    // These are the margins around an 800 x 600 dialog. With the same margin on the opposite side
    // they add up to 1024 x 768.
    EXPECT_EQ(dialogList.xOffset, 112.0);
    EXPECT_EQ(dialogList.yOffset, 84.0);
    for (uint32_t id : kPreloadedDialogs)
    {
        EXPECT_TRUE(log.Contains("Dialog " + std::to_string(id) + " was added successfully."));
        ASSERT_TRUE(dialogList.SetUpDialog(static_cast<int16_t>(id))) << id;
        const DialogDefinition& dialog = *dialogList.currentDialog;
        // An empty dialog would skip the loop below and pass without any check.
        ASSERT_GT(dialog.controlCount, 0) << id;
        for (int16_t i = 0; i < dialog.controlCount; ++i)
        {
            // The record comes fresh from the file without offsets, so a stored left of 10 must
            // appear as 122 in the loaded control.
            const DialogControlProperties stored = Stored(id, i);
            const DialogControl& c = dialog.controlTable[i];
            EXPECT_EQ(c.bounds.left, stored.left + 112) << id << "/" << i;
            EXPECT_EQ(c.bounds.top, stored.top + 84) << id << "/" << i;
            EXPECT_EQ(c.bounds.right, stored.right + 112) << id << "/" << i;
            EXPECT_EQ(c.bounds.bottom, stored.bottom + 84) << id << "/" << i;
            // Inside the 800 x 600 dialog area.
            EXPECT_GE(stored.left, 0);
            EXPECT_LE(stored.right, 800);
            EXPECT_GE(stored.top, 0);
            EXPECT_LE(stored.bottom, 600);
        }
    }
}

TEST_F(DialogPreloadTest, EveryControlTextIsAKeyOfTheStringsTable)
{
    // A key the table lacks comes back as itself.
    for (uint32_t id : kPreloadedDialogs)
    {
        DialogResource reader;
        ASSERT_TRUE(reader.InitializeFromResourceFile(&file, id));
        for (int16_t i = 0; i < reader.controlCount; ++i)
        {
            const char* key = reader.GetDialogControlProperties(i)->text;
            // Controls without a text have no key to look up.
            if (key[0] == 0)
                continue;
            // Since an unknown key is returned unchanged, a result equal to the key means that the
            // table has no entry for it.
            EXPECT_STRNE(stringLocalizer.GetLocalizedString(key), key) << id << "/" << i;
        }
    }
}

// The kinds at the indexes the screens address.
TEST_F(DialogPreloadTest, TheScreensFindTheirControls)
{
    struct Range
    {
        uint32_t dialog;
        // Both ends are included, so 0 to 14 covers fifteen controls. Indexes that fall between
        // the ranges are not checked.
        int16_t first, last;
        DialogControlKind kind;
    };
    // When a dialog's layout changes, the ranges have to follow it, because the kinds are looked
    // up by position alone.
    const Range ranges[] = {
        {8000, 0, 0, kDialogPushButton},      {10000, 0, 14, kDialogPushButton},
        {10000, 28, 34, kDialogPushButton},   {11000, 0, 0, kDialogPushButton},
        {12000, 0, 2, kDialogPushButton},     {13000, 0, 0, kDialogPushButton},
        {14000, 0, 0, kDialogPushButton},     {14000, 3, 3, kDialogUserItem},
        {15001, 0, 1, kDialogPushButton},     {15001, 5, 9, kDialogRadioButton},
        {15001, 11, 15, kDialogRadioButton},  {15001, 17, 19, kDialogRadioButton},
        {15001, 21, 29, kDialogRadioButton},  {15001, 56, 56, kDialogCheckBox},
        {16001, 0, 1, kDialogPushButton},     {16001, 5, 15, kDialogRadioButton},
        {16001, 17, 27, kDialogRadioButton},  {16001, 29, 39, kDialogRadioButton},
        {16001, 41, 51, kDialogRadioButton},  {17000, 0, 1, kDialogPushButton},
        {17000, 5, 8, kDialogRadioButton},    {17000, 12, 12, kDialogEditText},
        {17000, 13, 14, kDialogPushButton},   {17000, 19, 19, kDialogEditText},
        {17000, 21, 21, kDialogEditText},     {17000, 22, 22, kDialogCheckBox},
        {18000, 5, 8, kDialogRadioButton},    {18000, 30, 37, kDialogRadioButton},
        {18000, 38, 45, kDialogPushButton},   {18000, 49, 49, kDialogEditText},
        {18000, 50, 50, kDialogPushButton},   {18000, 53, 53, kDialogPushButton},
        {19000, 9, 9, kDialogEditText},       {19000, 23, 34, kDialogStaticText},
        {19000, 36, 36, kDialogCheckBox},     {20000, 49, 49, kDialogEditText},
        {21000, 23, 34, kDialogStaticText},   {21000, 36, 36, kDialogCheckBox},
        {21000, 38, 38, kDialogPushButton},
        {21000, 39, 39, kDialogStaticText},   {22000, 0, 0, kDialogPushButton},
        {22001, 0, 0, kDialogPushButton},     {23000, 0, 1, kDialogPushButton},
        {23000, 5, 5, kDialogPushButton},     {24000, 0, 0, kDialogPushButton},
        {24000, 5, 5, kDialogPushButton},     {24000, 7, 8, kDialogPushButton},
        {24000, 10, 10, kDialogPushButton},   {24000, 16, 17, kDialogPushButton},
        {25000, 0, 1, kDialogPushButton},     {25000, 6, 6, kDialogEditText},
        {25000, 14, 16, kDialogPushButton},   {25000, 17, 20, kDialogRadioButton},
        {25001, 6, 6, kDialogEditText},       {26000, 0, 0, kDialogPushButton},
        {27000, 0, 0, kDialogPushButton},     {28000, 3, 52, kDialogPushButton},
        {29000, 0, 0, kDialogPushButton},     {29000, 4, 18, kDialogPushButton},
        {30000, 0, 2, kDialogPushButton},     {30000, 6, 6, kDialogUserItem},
        {30000, 28, 28, kDialogPushButton},   {31000, 0, 1, kDialogPushButton},
        {31000, 4, 4, kDialogEditText},       {32000, 0, 1, kDialogPushButton},
        {32000, 6, 8, kDialogRadioButton},    {32000, 9, 9, kDialogCheckBox},
        {32000, 24, 31, kDialogRadioButton},  {32000, 36, 40, kDialogCheckBox},
        {32000, 41, 41, kDialogStaticText},   {32001, 0, 0, kDialogPushButton},
        {32001, 1, 1, kDialogStaticText},     {32002, 0, 0, kDialogStaticText},
    };
    // The offsets are set by hand because this test adds its dialogs itself and does not run
    // InitializeDialogs.
    dialogList.xOffset = 112;
    dialogList.yOffset = 84;
    for (const Range& r : ranges)
    {
        // A dialog with several ranges is added once for each, such as 10000 twice in a row, so
        // adding an id that is already in the list has to succeed.
        ASSERT_TRUE(dialogList.AddNewDialog(&file, r.dialog)) << r.dialog;
        ASSERT_TRUE(dialogList.SetUpDialog(static_cast<int16_t>(r.dialog)));
        const DialogDefinition& dialog = *dialogList.currentDialog;
        // Stopping here keeps the loop from reading past the end of the control table when a
        // dialog is too short.
        ASSERT_GT(dialog.controlCount, r.last) << r.dialog;
        for (int16_t i = r.first; i <= r.last; ++i)
            EXPECT_EQ(dialog.controlTable[i].kind, r.kind) << r.dialog << "/" << i;
    }
}

// The progress overlay shows its message and nothing else: no button to
// click, none for a key.
TEST_F(DialogPreloadTest, TheProgressDialogHoldsItsMessageAlone)
{
    DialogResource reader;
    ASSERT_TRUE(reader.InitializeFromResourceFile(&file, 32002));
    ASSERT_EQ(reader.controlCount, 1);
    // Only the low 16 bits of the stored kind are compared; anything in the upper bits is ignored.
    EXPECT_EQ(Stored(32002, 0).kind & 0xFFFF, static_cast<int32_t>(kDialogStaticText));
}

// The load game screen's figures (score, level, pilot, ships, time) each
// stand right of a label of their own on the same row.
TEST_F(DialogPreloadTest, TheSavedGamesFiguresStandBesideTheirLabels)
{
    // The labels are controls 17 to 21 and the figures 22 to 26, paired in the same order, so
    // label 17 belongs to figure 22.
    for (int16_t k = 0; k < 5; ++k)
    {
        // Adds the pair's number to every failure message in this pass of the loop.
        SCOPED_TRACE(k);
        const DialogControlProperties label = Stored(30000, static_cast<int16_t>(17 + k));
        const DialogControlProperties figure = Stored(30000, static_cast<int16_t>(22 + k));
        EXPECT_EQ(label.kind & 0xFFFF, static_cast<int32_t>(kDialogStaticText));
        const char* key = label.text;
        ASSERT_NE(key[0], 0) << "the label has a text";
        const std::string shown = stringLocalizer.GetLocalizedString(key);
        // A result equal to the key would mean that the label has no entry in the strings table.
        EXPECT_NE(shown, key);
        EXPECT_FALSE(shown.empty());
        EXPECT_LT(label.right, figure.left) << "the label ends before its figure begins";
        EXPECT_GE(label.right - label.left, 100) << "room for the label's words";
        // The rows need not line up exactly; it is enough that the label's middle falls within the
        // figure's height. A label from 100 to 120 has its middle at 110, which fits a figure from
        // 96 to 124.
        const int middle = (label.top + label.bottom) / 2;
        EXPECT_GT(middle, figure.top);
        EXPECT_LT(middle, figure.bottom) << "on the figure's row";
    }
}

} // namespace
