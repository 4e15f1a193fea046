// Stored dialogs: the 'DLOG' length and count rules in both byte orders, the
// controls built from the records (kinds, bounds, anchors, looks, texts) and
// the dialog list.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "ContainerBuilder.h"
#include "DialogControls.h"
#include "DialogList.h"
#include "DialogTestFixture.h"
#include "DisplayControl.h"
#include "LogCapture.h"
#include "MFile.h"
#include "MResource.h"
#include "SpriteRecordBuilder.h"

namespace {

// Checks how stored dialog records turn into a dialog's control table. The length tests hand raw
// bytes from RawDialog straight to a DialogResource reader, while the others write records with
// AddDialogs, call SetUpDialog and inspect currentDialog->controlTable. Control takes the stored
// kind, then left, top, right and bottom, then the optional text and tag string. Game size and
// offsets live in shared objects, so a test that changes them does so before SetUpDialog, which
// builds the controls from them. A test that loads the same dialog ID again calls
// dialogList.Initialize first, because the list keeps dialogs it already holds.
class DialogResourceTest : public DialogTestFixture
{
protected:
    // A resource of `length` bytes whose count word holds `countWord`, in the host's order.
    static MResource* RawDialog(uint32_t countWord, int64_t length)
    {
        // A negative length gives an empty buffer, since converting it to size_t directly would
        // ask for a huge allocation.
        std::vector<uint8_t> bytes(static_cast<size_t>(length < 0 ? 0 : length), 0);
        // The count word is written just when the whole header fits, so short test resources are
        // not written past their end.
        if (bytes.size() >= DialogLayout::kHeaderSize)
            std::memcpy(bytes.data() + DialogLayout::kCountOffset, &countWord, 4);
        auto* resource = new MResource();
        resource->CreateResource(DialogLayout::kType, 5, "Dialog", static_cast<uint32_t>(bytes.size()),
                                 bytes.data());
        return resource;
    }
};

TEST_F(DialogResourceTest, LengthMustMatchTheCount)
{
    // An accepted length is 100 header bytes plus 596 per control: 3 controls need 100 + 3 * 596 =
    // 1888, so 1887 and 1889 are both refused.
    const struct
    {
        uint32_t countWord;
        int64_t length;
        bool accepted;
        // The control count expected afterwards, which is 0 for each refused resource.
        int16_t count;
    } cases[] = {
        {0, 100, true, 0},
        {3, 1888, true, 3},
        {3, 1887, false, 0},
        {3, 1889, false, 0},
        {0x00050002, 1292, true, 2},         // only the low 16 bits count
        {128, DialogLayout::ResourceLength(128), true, 128},
        {129, DialogLayout::ResourceLength(129), false, 0},  // more than the run-time table holds
        {0xFFFF, 100 - 596, false, 0},        // a negative count
        {0, 40, false, 0},                    // shorter than the header
    };
    // The byte order is static state shared by all MFile users. RawDialog writes its count in host
    // order, so reading must use that order too, and the old value is put back after the loop. The
    // checks inside the loop are EXPECTs, which don't return early and skip that restore.
    const int32_t savedOrder = MFile::currentEndianness;
    MFile::currentEndianness = MFile::hostEndianness;
    for (const auto& c : cases)
    {
        // A new capture and reader for each case keep one case's messages and count from
        // satisfying the next.
        LogCapture log;
        DialogResource reader;
        EXPECT_EQ(reader.InitializeFromResource(RawDialog(c.countWord, c.length), 5), c.accepted)
            << c.countWord << " / " << c.length;
        EXPECT_EQ(reader.controlCount, c.count);
        // The two length messages are checked for refusals caused by a length mismatch alone. Here
        // those are 1887 and 1889 with count 3, both logging an expected length of 1888; 129
        // controls and the lengths below 100 are left out.
        if (!c.accepted && c.length >= 100 && c.countWord < 0x8000 && c.countWord <= 128)
        {
            EXPECT_TRUE(log.Contains("The dialog resource length is   " + std::to_string(c.length) + "."));
            EXPECT_TRUE(log.Contains("The expected resource length is " +
                                     std::to_string(DialogLayout::ResourceLength(c.countWord)) + "."));
        }
        // An accepted dialog with no controls still has no record at index 0.
        EXPECT_EQ(reader.GetDialogControlProperties(0) != nullptr, c.accepted && c.count > 0);
        // Valid indexes run from 0 to count - 1, so the count itself and -1 must both give null.
        EXPECT_EQ(reader.GetDialogControlProperties(c.count), nullptr);
        EXPECT_EQ(reader.GetDialogControlProperties(-1), nullptr);
    }
    MFile::currentEndianness = savedOrder;
}

TEST_F(DialogResourceTest, MissingFileOrResourceIsRefused)
{
    LogCapture log;
    DialogResource reader;
    EXPECT_FALSE(reader.InitializeFromResourceFile(nullptr, 1));
    EXPECT_TRUE(log.Contains("The resource file pointer is NULL."));
    // This file object is never opened, which separates the "not initialized" refusal from the
    // null pointer one above.
    MResourceFile closed;
    EXPECT_FALSE(reader.InitializeFromResourceFile(&closed, 1));
    EXPECT_TRUE(log.Contains("The resource file is not initialized."));
    // The file is valid and holds dialog 10, so asking for 11 fails on the missing resource and
    // not on the file.
    ASSERT_TRUE(AddDialogs({{10, {Control(4, 0, 0, 10, 10)}}}));
    EXPECT_FALSE(reader.InitializeFromResourceFile(DialogFile(), 11));
    EXPECT_TRUE(log.Contains("The dialog resource with ID 11 could not be read."));
}

// Both byte orders give the same controls.
TEST_F(DialogResourceTest, BothByteOrdersReadAlike)
{
    for (int order : {ResourceLayout::kBigEndian, ResourceLayout::kLittleEndian})
    {
        // Empties the list so that the second pass reads dialog 10000 in the new byte order
        // instead of finding the first pass's copy.
        dialogList.Initialize();
        // These offsets centre an 800 x 600 dialog area in a 1024 x 768 game: (1024 - 800) / 2 =
        // 112 and (768 - 600) / 2 = 84.
        dialogList.xOffset = 112;
        dialogList.yOffset = 84;
        DialogControlProperties button = Control(4, 10, 20, 110, 40, "OK", "<tj=R>");
        // Four different bytes make a missing or wrong swap visible.
        button.reserved[3] = 0x01020304;
        ASSERT_TRUE(AddDialogs({{10000, {Control(8, 5, 6, 7, 8, "Title"), button}}}, order));
        ASSERT_TRUE(dialogList.SetUpDialog(10000));
        const DialogDefinition& dialog = *dialogList.currentDialog;
        ASSERT_EQ(dialog.controlCount, 2);
        const DialogControl& c = dialog.controlTable[1];
        EXPECT_EQ(c.kind, kDialogPushButton) << order;
        // Left is 10 + 112 = 122, and bottom below is 40 + 84 = 124.
        EXPECT_EQ(c.bounds.left, 122);
        EXPECT_EQ(c.bounds.bottom, 124);
        // The tag overrides the centred default of a push button.
        EXPECT_EQ(c.justification, kJustifyRight);
        EXPECT_STREQ(c.text, "OK");

        // The reserved word is checked on the record itself, so a second reader loads the same
        // dialog directly from the file.
        DialogResource reader;
        ASSERT_TRUE(reader.InitializeFromResourceFile(DialogFile(), 10000));
        EXPECT_EQ(reader.GetDialogControlProperties(1)->reserved[3], 0x01020304u);
    }
}

TEST_F(DialogResourceTest, StoredKindsBecomeControlKinds)
{
    // The kind comes from the low 16 bits with the 128 bit ignored: 132 is 128 + 4, a push button,
    // and 0x70004 also reduces to 4. Values with no match, such as 256 or -1, give kDialogNone.
    const struct
    {
        int32_t stored;
        DialogControlKind kind;
        uint32_t active;
    } kinds[] = {
        {0, kDialogUserItem, 1},     {4, kDialogPushButton, 1},  {5, kDialogCheckBox, 1},
        {6, kDialogRadioButton, 1},  {8, kDialogStaticText, 0},  {16, kDialogEditText, 1},
        {132, kDialogPushButton, 1}, {136, kDialogStaticText, 0}, {0x70004, kDialogPushButton, 1},
        {256, kDialogNone, 0},       {1, kDialogNone, 0},        {7, kDialogNone, 0},
        {128, kDialogUserItem, 1},   {-1, kDialogNone, 0},
    };
    // Records are added in table order, so controlTable[i] belongs to kinds[i].
    std::vector<DialogControlProperties> records;
    for (const auto& k : kinds)
        records.push_back(Control(k.stored, 10, 20, 110, 40, "Text"));
    ASSERT_TRUE(AddDialogs({{500, records}}));
    ASSERT_TRUE(dialogList.SetUpDialog(500));
    const DialogDefinition& dialog = *dialogList.currentDialog;
    for (size_t i = 0; i < std::size(kinds); ++i)
    {
        const DialogControl& c = dialog.controlTable[i];
        EXPECT_EQ(c.kind, kinds[i].kind) << kinds[i].stored;
        EXPECT_EQ(c.active, kinds[i].active) << kinds[i].stored;
        // Static text is visible though not active; a control of kind none is neither.
        EXPECT_EQ(c.visible, kinds[i].kind == kDialogNone ? 0u : 1u) << kinds[i].stored;
        if (kinds[i].kind == kDialogNone)
        {
            // A control of kind none gets no anchors or look. With its left edge at 10 and an
            // offset of 112, a positioned static text would have textX at 122 instead of 0.
            EXPECT_EQ(c.textX, 0.0);
            EXPECT_EQ(c.shadowDistance, 0.0);
        }
    }
    // This is an index into the control table: the stored kind 16 is the sixth record.
    EXPECT_EQ(dialog.firstEditText, 5);
}

TEST_F(DialogResourceTest, BoundsAreShiftedNotScaled)
{
    const struct
    {
        uint32_t width, height;
        // Values are listed as top, left, bottom, right. At 1024 x 768 the top is 20 + 84 = 104,
        // and drawBounds flips it against the game height: 768 - 104 = 664. The 1025 case shifts
        // left to 122.5, which is cut to 122.
        ControlBounds bounds, drawBounds;
        double textY;
    } cases[] = {
        {1024, 768, {104, 122, 124, 222}, {664, 122, 644, 222}, 654.0},
        {1025, 768, {104, 122, 124, 222}, {664, 122, 644, 222}, 654.0},  // x offset 112.5, cut
        {800, 600, {20, 10, 40, 110}, {580, 10, 560, 110}, 570.0},
    };
    for (const auto& c : cases)
    {
        dialogList.Initialize();
        displayControl.chosenGameWidth = c.width;
        displayControl.chosenGameHeight = c.height;
        // Half the space left over around an 800 x 600 area, so both offsets are 0 at 800 x 600.
        dialogList.xOffset = (c.width - 800.0) / 2.0;
        dialogList.yOffset = (c.height - 600.0) / 2.0;
        ASSERT_TRUE(AddDialogs({{600, {Control(8, 10, 20, 110, 40, "Static")}}}));
        ASSERT_TRUE(dialogList.SetUpDialog(600));
        const DialogControl& k = dialogList.currentDialog->controlTable[0];
        EXPECT_EQ(k.bounds.top, c.bounds.top) << c.width;
        EXPECT_EQ(k.bounds.left, c.bounds.left) << c.width;
        EXPECT_EQ(k.bounds.bottom, c.bounds.bottom) << c.width;
        EXPECT_EQ(k.bounds.right, c.bounds.right) << c.width;
        EXPECT_EQ(k.drawBounds.top, c.drawBounds.top) << c.width;
        EXPECT_EQ(k.drawBounds.bottom, c.drawBounds.bottom) << c.width;
        // The rectangle takes its x values from bounds and its y values from the flipped
        // drawBounds, so its top is numerically greater than its bottom.
        EXPECT_EQ(k.rectangle.left, c.bounds.left);
        EXPECT_EQ(k.rectangle.bottom, c.drawBounds.bottom);
        EXPECT_EQ(k.rectangle.right, c.bounds.right);
        EXPECT_EQ(k.rectangle.top, c.drawBounds.top);
        // The size stays at 110 - 10 = 100 by 40 - 20 = 20 at each game size, which is what shows
        // that nothing is scaled.
        EXPECT_EQ(k.width, 100.0);
        EXPECT_EQ(k.height, 20.0);
        // The text anchor is the vertical middle of the flipped bounds, for example (664 + 644) /
        // 2 = 654.
        EXPECT_EQ(k.textY, c.textY);
        EXPECT_EQ(k.textX, k.rectangle.left);
    }
}

// Stored positions at the 16-bit limits stay at the limits once shifted.
TEST_F(DialogResourceTest, BoundsAtTheLimitsAreHeld)
{
    ASSERT_TRUE(AddDialogs({{610, {Control(4, 32760, -32768, 32767, 32700, "Far")}}}));
    ASSERT_TRUE(dialogList.SetUpDialog(610));
    const DialogControl& c = dialogList.currentDialog->controlTable[0];
    // 32760 + 112 = 32872 exceeds the 16-bit maximum and is held at 32767 instead of wrapping to a
    // negative position.
    EXPECT_EQ(c.bounds.left, 32767);
    EXPECT_EQ(c.bounds.right, 32767);
    EXPECT_EQ(c.bounds.top, -32768 + 84);
    EXPECT_EQ(c.bounds.bottom, 32767);
    EXPECT_EQ(c.drawBounds.top, 32767);        // 768 + 32768 - 84
    // The flip uses the bottom before it is limited: 768 - (32700 + 84) = -32016. Starting from
    // the limited 32767 would give -31999.
    EXPECT_EQ(c.drawBounds.bottom, 768 - 32700 - 84);
}

TEST_F(DialogResourceTest, DefaultsAndTagsMakeTheLooks)
{
    // The first two controls have no tags and so show the defaults for their kinds; the last two
    // show tags replacing defaults.
    ASSERT_TRUE(AddDialogs({{700,
                             {Control(16, 0, 0, 200, 30, "Name"), Control(4, 0, 40, 200, 70, "Go"),
                              Control(8, 0, 80, 200, 110, "Shaded", "<tc=99000050><bg=00009900><bd=99999900><bw=3>"),
                              Control(5, 0, 120, 200, 150, "Check", "<tf=B><th=4><sd=5><ts=150>")}}}));
    ASSERT_TRUE(dialogList.SetUpDialog(700));
    const DialogControl* c = dialogList.currentDialog->controlTable.get();
    // Edit text: centred, yellow, its own background.
    EXPECT_EQ(c[0].justification, kJustifyCenter);
    // Centred text is anchored at the middle of the control: (0 + 200) / 2 plus the x offset of
    // 112.
    EXPECT_EQ(c[0].textX, 112 + 100.0);
    EXPECT_EQ(c[0].backgroundOn, 1u);
    EXPECT_EQ(c[0].backgroundColor.alpha, 0.5);
    EXPECT_EQ(c[0].textColor.blue, 0.0);
    EXPECT_EQ(c[0].fontType, kOrvxBlueFont);
    EXPECT_EQ(c[0].fontAscent, 10.0);
    EXPECT_EQ(c[0].fontHeight, 24.0);
    // The insertion point starts after the last character of "Name".
    EXPECT_EQ(c[0].insertionPoint, 4);
    EXPECT_EQ(c[0].textLength, 4);
    // Push button: centred with a wider shadow, no images.
    EXPECT_EQ(c[1].shadowDistance, 2.0);
    EXPECT_EQ(c[1].imageNormal, nullptr);
    EXPECT_EQ(c[1].borderOn, 0u);
    EXPECT_EQ(c[1].textHighlight, 0.2);
    // Colour tags: the text colour holds a transparency, background and border switch on.
    EXPECT_FALSE(c[1].useTextColor);
    EXPECT_TRUE(c[2].useTextColor);
    // The control's text colour keeps the stored pair as it is, 50 / 99. The tag parser itself
    // returns the complement, 49 / 99, so the value is turned round again on the way to the
    // control.
    EXPECT_NEAR(c[2].textColor.alpha, 50 / 99.0, 1e-12);
    EXPECT_EQ(c[2].backgroundOn, 1u);
    EXPECT_EQ(c[2].borderOn, 1u);
    EXPECT_EQ(c[2].borderWidth, 3);
    EXPECT_EQ(c[3].fontType, kBoldFont);
    EXPECT_EQ(c[3].fontHeight, 28.0);
    // The tag digit counts tenths, so 4 replaces the default with 0.4, while the scale tag below
    // is in percent: 150 gives 1.5.
    EXPECT_NEAR(c[3].textHighlight, 0.4, 1e-12);
    EXPECT_EQ(c[3].shadowDistance, 5.0);
    EXPECT_EQ(c[3].textScale, 1.5);
}

TEST_F(DialogResourceTest, ImagesFallBackAndPlaceTheirAnchors)
{
    // A sheet of one 32 x 32 frame as the normal image.
    const std::vector<uint8_t> sheet = SpriteRecordBuilder(ResourceLayout::HostByteOrder())
                                           .ResourceID(55100)
                                           .Size(32, 32)
                                           .Grid(1, 1)
                                           .Fill({255, 255, 255, 255})
                                           .Build();
    ASSERT_TRUE(manager->InitializeNewSpriteFromData(sheet.data(), static_cast<uint32_t>(sheet.size()), 55100));
    ASSERT_TRUE(AddDialogs({{800,
                             {Control(4, 0, 0, 100, 40, "Button", "<in=55100>"),
                              Control(5, 0, 50, 200, 90, "Check", "<in=55100><io=55999><ib=55998>")}}}));
    ASSERT_TRUE(dialogList.SetUpDialog(800));
    const DialogControl* c = dialogList.currentDialog->controlTable.get();
    SpriteImage* image = manager->GetSpriteFromResourceID(55100);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(c[0].imageNormal, image);
    // Without their own tags, the over and click images fall back to the normal image, and the
    // stored over ID follows it.
    EXPECT_EQ(c[0].imageOver, image);
    EXPECT_EQ(c[0].imageClick, image);
    EXPECT_EQ(c[0].imageOverResourceID, 55100u);
    // On a centred control the image and the text share one anchor, the middle of 0 to 100 plus
    // 112.
    EXPECT_EQ(c[0].imageX, 112 + 50.0);
    EXPECT_EQ(c[0].textX, 112 + 50.0);
    EXPECT_EQ(c[0].imageY, c[0].textY);
    // Left-justified beside its image: the text starts 4 units after it.
    EXPECT_EQ(c[1].imageOver, image);
    EXPECT_EQ(c[1].imageBadge, nullptr);
    // The image is anchored by its centre, half of its 32 pixels from the left edge; the text
    // anchor is then 32 + 4 = 36 from that edge.
    EXPECT_EQ(c[1].imageX, 112 + 16.0);
    EXPECT_EQ(c[1].textX, 112 + 36.0);
}

// Image ID 0 names no image, even with sprite 0 (a pilot's portrait) loaded:
// a control without an image tag, or one naming 0, draws no picture.
TEST_F(DialogResourceTest, ImageZeroIsNoImageWhenSpriteZeroIsLoaded)
{
    const std::vector<uint8_t> sheet = SpriteRecordBuilder(ResourceLayout::HostByteOrder())
                                           .ResourceID(0)
                                           .Size(32, 32)
                                           .Grid(1, 1)
                                           .Fill({255, 255, 255, 255})
                                           .Build();
    ASSERT_TRUE(manager->InitializeNewSpriteFromData(sheet.data(), static_cast<uint32_t>(sheet.size()), 0));
    // Sprite 0 must really be found here, or the null images below would prove nothing.
    ASSERT_NE(manager->GetSpriteFromResourceID(0), nullptr);
    ASSERT_TRUE(AddDialogs({{801,
                             {Control(4, 0, 0, 100, 40, "Button"),
                              Control(5, 0, 50, 200, 90, "Check", "<in=0><io=0><ib=0>")}}}));
    ASSERT_TRUE(dialogList.SetUpDialog(801));
    const DialogControl* c = dialogList.currentDialog->controlTable.get();
    // Control 0 has no image tags and control 1 names 0 in its normal, over and badge tags; both
    // must end the same way.
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(c[i].imageNormal, nullptr) << i;
        EXPECT_EQ(c[i].imageOver, nullptr) << i;
        EXPECT_EQ(c[i].imageClick, nullptr) << i;
        EXPECT_EQ(c[i].imageBadge, nullptr) << i;
    }
}

TEST_F(DialogResourceTest, TheListLoadsEachDialogOnceAndHoldsFifty)
{
    LogCapture log;
    ASSERT_TRUE(AddDialogs({{1, {Control(4, 0, 0, 10, 10)}}}));
    EXPECT_TRUE(dialogList.AddNewDialog(DialogFile(), 1));
    EXPECT_EQ(dialogList.dialogCount, 1);

    // A dialog missing from the file stays counted under its id, with no controls.
    EXPECT_FALSE(dialogList.AddNewDialog(DialogFile(), 2));
    EXPECT_EQ(dialogList.dialogCount, 2);
    EXPECT_TRUE(log.Contains("The dialog with resource ID 2 could not be initialized."));
    // The failed entry is found by its ID, so the setup succeeds with an empty dialog.
    EXPECT_TRUE(dialogList.SetUpDialog(2));
    EXPECT_EQ(dialogList.currentDialog->controlCount, 0);

    // Not preloaded and no templates: cannot be set up.
    EXPECT_FALSE(dialogList.SetUpDialog(3));
    // The failed setup first tried to load the dialog, and that attempt used a slot of its own.
    EXPECT_EQ(dialogList.dialogCount, 3);

    // The IDs start at 103 and are new each time. The loop ends because an add takes a slot even
    // when its dialog is missing from the file.
    while (dialogList.dialogCount < DialogList::kMaxDialogs)
        dialogList.AddNewDialog(DialogFile(), static_cast<unsigned long>(100 + dialogList.dialogCount));
    ASSERT_TRUE(dialogList.SetUpDialog(1));
    DialogDefinition* current = dialogList.currentDialog;
    // With the list full, an unknown ID is refused and the current dialog stays selected; dialogs
    // already held can still be set up.
    EXPECT_FALSE(dialogList.SetUpDialog(4));
    EXPECT_EQ(dialogList.currentDialog, current);
    EXPECT_TRUE(dialogList.SetUpDialog(1));
    // A full list refuses an add even for an ID it already holds, whereas with room left a
    // repeated ID returns true, as checked below.
    EXPECT_FALSE(dialogList.AddNewDialog(DialogFile(), 1));

    // Ids are compared on their low 16 bits.
    dialogList.Initialize();
    EXPECT_TRUE(dialogList.AddNewDialog(DialogFile(), 1));
    // 0x10001 has the low 16 bits 1, so it matches the entry just added and the count stays at 1.
    EXPECT_TRUE(dialogList.AddNewDialog(DialogFile(), 0x10001));
    EXPECT_EQ(dialogList.dialogCount, 1);
}

TEST_F(DialogResourceTest, TextsAreLocalisedAndCut)
{
    // At 300 characters the string is longer than both text fields, which keep 255 characters
    // before the terminator.
    const std::string longKey(300, 'k');
    ASSERT_TRUE(AddDialogs({{900, {Control(8, 0, 0, 10, 10, longKey.c_str(), longKey.c_str())}}}));
    ASSERT_TRUE(dialogList.SetUpDialog(900));
    const DialogControl& c = dialogList.currentDialog->controlTable[0];
    EXPECT_EQ(std::strlen(c.text), 255u);
    EXPECT_EQ(std::strlen(c.propertiesText), 255u);
    // The stored length follows the cut text, not the 300 characters given.
    EXPECT_EQ(c.textLength, 255);
}

} // namespace
