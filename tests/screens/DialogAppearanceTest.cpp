// How the controls look: pixel checks of the flat parts (backgrounds,
// borders, frames, scroll bars, the overlay veil) through the per-frame loop,
// and two pictures saved to the build tree to look at: every control kind in
// every state ("dialog-controls.png"), and every dialog of the dialog file as
// the game shows it at 1024 x 768 ("dialogs/<id>.png").
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "DialogControls.h"
#include "DialogList.h"
#include "DialogListItem.h"
#include "DialogTestFixture.h"
#include "GLBuffer.h"
#include "GLCanvas.h"
#include "GLUtilities.h"
#include "GameInitialize.h"
#include "MFile.h"
#include "MPath.h"
#include "MResourceFile.h"
#include "TextRenderer.h"
#include "Trigonometry.h"

namespace {

// Colours as tag pairs (each 0-99) and as the bytes a fill of them gives.
int Byte(int pair)
{
    return static_cast<int>(pair / 99.0 * 255.0 + 0.5);
}

::testing::AssertionResult PixelIs(const std::vector<uint8_t>& pixels, int x, int y, int red, int green, int blue,
                                   int tolerance = 3)
{
    const uint8_t* p = GLCanvas::Pixel(pixels, x, y);
    if (std::abs(p[0] - red) <= tolerance && std::abs(p[1] - green) <= tolerance && std::abs(p[2] - blue) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << int(p[0]) << ", " << int(p[1])
                                         << ", " << int(p[2]) << " instead of " << red << ", " << green << ", "
                                         << blue;
}

class DialogAppearanceTest : public DialogTestFixture
{
protected:
    void SetUp() override
    {
        DialogTestFixture::SetUp();
        if (!haveContext)
            GTEST_SKIP() << "No OpenGL context.";
        savedView[0] = glBuffer.viewLeft;
        savedView[1] = glBuffer.viewBottom;
        savedView[2] = glBuffer.viewRight;
        savedView[3] = glBuffer.viewTop;
        glBuffer.viewLeft = 0;
        glBuffer.viewBottom = 0;
        glBuffer.viewRight = kWidth;
        glBuffer.viewTop = kHeight;
    }
    void TearDown() override
    {
        glBuffer.viewLeft = savedView[0];
        glBuffer.viewBottom = savedView[1];
        glBuffer.viewRight = savedView[2];
        glBuffer.viewTop = savedView[3];
        DialogTestFixture::TearDown();
    }

    // One frame of the runtime drawn onto a canvas whose lower left corner is
    // at (left, bottom) of the game area; the pixels, row 0 at the bottom.
    std::vector<uint8_t> DrawFrame(double left, double bottom, double grey = 0.0)
    {
        GLCanvas::Begin(left, bottom, grey, grey, grey);
        Frame();
        return GLCanvas::Read();
    }

    double savedView[4] = {};
};

TEST_F(DialogAppearanceTest, BackgroundBorderAndHiddenControls)
{
    // Two user items with a background (20, 40, 60) and a border (90, 10, 10) of width 3.
    const char* look = "<bg=20406099><bd=90101099><bw=3>";
    ASSERT_TRUE(AddDialogs({{100, {Control(0, 10, 10, 110, 60, "", look), Control(0, 130, 10, 230, 60, "", look)}}}));
    ASSERT_TRUE(InitializeDialogControls(100));
    SetDialogControlVisible(1, false);
    const ControlRectangle& r = controls[0].rectangle;
    const std::vector<uint8_t> pixels = DrawFrame(r.left - 10, r.bottom - 10);
    // Inside: background; the outer three rows: border; outside: nothing.
    EXPECT_TRUE(PixelIs(pixels, 60, 35, Byte(20), Byte(40), Byte(60)));
    EXPECT_TRUE(PixelIs(pixels, 60, 10 + 50 - 1, Byte(90), Byte(10), Byte(10)));
    EXPECT_TRUE(PixelIs(pixels, 11, 35, Byte(90), Byte(10), Byte(10)));
    EXPECT_TRUE(PixelIs(pixels, 60, 11, Byte(90), Byte(10), Byte(10)));
    EXPECT_TRUE(PixelIs(pixels, 60, 5, 0, 0, 0));
    // The hidden control, 20 units to the right: not even its background.
    EXPECT_TRUE(PixelIs(pixels, 10 + 120 + 50, 35, 0, 0, 0));
}

TEST_F(DialogAppearanceTest, EditTextFrameShowsTheFocus)
{
    // Opaque backgrounds, so that the frames are measured against a known fill.
    const char* look = "<bg=00009999>";
    ASSERT_TRUE(AddDialogs({{101, {Control(16, 10, 10, 110, 40, "", look), Control(16, 10, 60, 110, 90, "", look)}}}));
    ASSERT_TRUE(InitializeDialogControls(101));
    ASSERT_EQ(textFocus, 0);
    const ControlRectangle& focused = controls[0].rectangle;
    const ControlRectangle& plain = controls[1].rectangle;
    // On grey, so that the black frame shows.
    const std::vector<uint8_t> pixels = DrawFrame(plain.left - 10, plain.bottom - 10, 0.5);
    const int dy = static_cast<int>(focused.bottom - plain.bottom);
    // The focused frame: two units of (0.2, 0.7, 0.7) outside the rectangle.
    EXPECT_TRUE(PixelIs(pixels, 10 - 2, 10 + dy + 15, 51, 179, 179));
    EXPECT_TRUE(PixelIs(pixels, 10 + 50, 10 + dy + 30 + 1, 51, 179, 179));
    EXPECT_TRUE(PixelIs(pixels, 10 - 3, 10 + dy + 15, 128, 128, 128));
    // The other: one unit of black, and nothing beyond it.
    EXPECT_TRUE(PixelIs(pixels, 10 - 1, 10 + 15, 0, 0, 0));
    EXPECT_TRUE(PixelIs(pixels, 10 - 2, 10 + 15, 128, 128, 128));
    EXPECT_TRUE(PixelIs(pixels, 10 + 50, 10 + 15, 0, 0, 255));
}

TEST_F(DialogAppearanceTest, ListScrollBarArrowsAndThumb)
{
    ASSERT_TRUE(AddDialogs({{102, {Control(0, 10, 10, 110, 130), Control(0, 130, 10, 230, 130)}}}));
    ASSERT_TRUE(InitializeDialogControls(102));
    DialogListItem many, few;
    many.Initialize(20);
    few.Initialize(20);
    for (int i = 0; i < 12; ++i)
        many.AddItemText("Item");
    few.AddItemText("Item");
    SetDialogListItem(0, &many);
    SetDialogListItem(1, &few);
    // An opaque background, so that the colours do not depend on what lies below.
    for (int i = 0; i < 2; ++i)
    {
        controls[i].backgroundColor = {0.0, 0.0, 0.4, 0.0};
        controls[i].textHighlight = 0.2;
    }
    textFocus = -1;
    many.firstVisibleItem = many.itemCount - many.visibleItemCount; // the last scroll position
    const ControlRectangle& r = controls[0].rectangle;
    const std::vector<uint8_t> pixels = DrawFrame(r.left - 10, r.bottom - 10);
    const int right = 10 + 100, bottom = 10, top = 10 + 120;
    // Scroll bar: the background brightened by the highlight.
    const int bar[3] = {Byte(20), Byte(20), Byte(60)};
    // Thumb: (0 - 0.2 + 0.75, 0 - 0.2 + 0.25, 0.4 - 0.2); its lower edge 17 units above the bottom.
    EXPECT_TRUE(PixelIs(pixels, right - 8, bottom + 17 + 1, 140, 13, 51));
    EXPECT_TRUE(PixelIs(pixels, right - 8, bottom + 17 - 1, bar[0], bar[1], bar[2]));
    // Arrows: (0 - 0.2 + 0.25, 0 - 0.2 + 0.75, 0.4 - 0.2).
    EXPECT_TRUE(PixelIs(pixels, right - 8, top - 10, 13, 140, 51));
    EXPECT_TRUE(PixelIs(pixels, right - 8, bottom + 10, 13, 140, 51));
    // The list whose items fit: its bar without arrows.
    EXPECT_TRUE(PixelIs(pixels, 130 + 100 - 8, top - 10, bar[0], bar[1], bar[2]));
    // Item area: the background, and the selected row brighter.
    EXPECT_TRUE(PixelIs(pixels, right - 20, bottom + 30, 0, 0, 102));
}

TEST_F(DialogAppearanceTest, TheOverlayVeilsTheDialogBelow)
{
    ASSERT_TRUE(AddDialogs({{103, {Control(0, 10, 10, 110, 60, "", "<bg=99999999>")}},
                            {kAlertDialogID, {Control(0, 300, 300, 400, 350, "", "<bg=00990099>")}}}));
    ASSERT_TRUE(InitializeDialogControls(103));
    const ControlRectangle& r = controls[0].rectangle;
    std::vector<uint8_t> pixels = DrawFrame(r.left - 10, r.bottom - 10);
    EXPECT_TRUE(PixelIs(pixels, 60, 35, 255, 255, 255));
    ASSERT_TRUE(InitializeDialogControls(kAlertDialogID));
    pixels = DrawFrame(r.left - 10, r.bottom - 10);
    // Black at 0.8 over white leaves 0.2.
    EXPECT_TRUE(PixelIs(pixels, 60, 35, 51, 51, 51));
    const ControlRectangle& o = controls[kOverlayControlBase].rectangle;
    pixels = DrawFrame(o.left - 10, o.bottom - 10);
    EXPECT_TRUE(PixelIs(pixels, 60, 35, 0, 255, 0));
}

// ---- pictures ----

// A thin outline of the 800 x 600 dialog area.
void FillRectangleFrame(double left, double bottom, double right, double top)
{
    FillRectangle(left, bottom, right, bottom + 1, 0.15, 0.2, 0.3, 0.0);
    FillRectangle(left, top - 1, right, top, 0.15, 0.2, 0.3, 0.0);
    FillRectangle(left, bottom, left + 1, top, 0.15, 0.2, 0.3, 0.0);
    FillRectangle(right - 1, bottom, right, top, 0.15, 0.2, 0.3, 0.0);
}

constexpr int kPictureWidth = 1024, kPictureHeight = 768;

// Draws `scene` over the whole 1024 x 768 game area, 256 x 256 at a time.
std::vector<uint8_t> Picture(const std::function<void()>& scene)
{
    std::vector<uint8_t> picture(static_cast<size_t>(kPictureWidth) * kPictureHeight * 4);
    for (int ty = 0; ty < kPictureHeight / GLCanvas::kSize; ++ty)
        for (int tx = 0; tx < kPictureWidth / GLCanvas::kSize; ++tx)
        {
            GLCanvas::Begin(tx * GLCanvas::kSize, ty * GLCanvas::kSize, 0.03, 0.05, 0.10);
            scene();
            const std::vector<uint8_t> tile = GLCanvas::Read();
            for (int y = 0; y < GLCanvas::kSize; ++y)
                std::memcpy(&picture[(static_cast<size_t>(ty * GLCanvas::kSize + y) * kPictureWidth +
                                      tx * GLCanvas::kSize) * 4],
                            &tile[static_cast<size_t>(y) * GLCanvas::kSize * 4], GLCanvas::kSize * 4);
        }
    return picture;
}

// The pictures use the build tree's own fonts and interface sprites.
class DialogPictureTest : public DialogAppearanceTest
{
protected:
    void SetUp() override
    {
        DialogAppearanceTest::SetUp();
        if (IsSkipped())
            return;
        MPath folder;
        ASSERT_TRUE(folder.InitializePathToApplicationDirectory(const_cast<char*>("Orvex Saltra Data")));
        const struct
        {
            const char* file;
            uint32_t first, last;
        } sheets[] = {{"Fonts.orvx", 50000, 50047},
                      {"Interface.orvx", 55000, 55022},
                      {"Graphics.orvx", 53067, 53067},
                      {"Titles.orvx", 52053, 52053}};
        for (const auto& s : sheets)
        {
            MResourceFile file;
            ASSERT_TRUE(file.OpenResourceFile(&folder, s.file)) << s.file;
            manager->InitializeNewSprites(&file, s.first, s.last, nullptr);
            file.CloseResourceFile();
        }
        // Angled text turns through the sine and cosine tables.
        trigonometry.Initialize();
        savedRenderer = TextRenderer::textRenderer;
        renderer = std::make_unique<TextRenderer>();
        ASSERT_TRUE(renderer->Initialize());
        std::filesystem::create_directories("dialogs");
    }
    void TearDown() override
    {
        renderer.reset();
        TextRenderer::textRenderer = savedRenderer;
        DialogAppearanceTest::TearDown();
    }

    void Label(const char* text, double x, double y, TextRendererJustification justification = kJustifyLeft)
    {
        renderer->DrawTextString(text, kMiniGreenFont, x, y, kScreenCoordinates, justification, 1, 1, 1, 0, 1);
    }

    std::unique_ptr<TextRenderer> renderer;
    TextRenderer* savedRenderer = nullptr;
};

TEST_F(DialogPictureTest, EveryKindInEveryState)
{
    struct Row
    {
        const char* name;
        int32_t kind;
        const char* text;
        const char* look;
    };
    const Row rows[] = {
        {"user item", 0, "", "<bg=10203099><bd=40709999><bw=2>"},
        {"push button", 4, "Button", "<bg=03071060><bd=15408099>"},
        {"image button", 4, "Lever", "<in=55006><io=55008><ic=55010><ib=53067>"},
        {"check box", 5, "Check", "<bg=02040870>"},
        {"radio button", 6, "Radio", "<bg=02040870>"},
        {"static text", 8, "Static", ""},
        {"angled static", 8, "Angled", "<ta=20><tf=o>"},
        {"edit text", 16, "Pilot", ""},
        {"masked edit", 16, "secret", ""},
        {"list", 0, "", ""},
    };
    struct State
    {
        const char* name;
        bool hovered, pressed, on, inactive, focused, hidden;
    };
    const State states[] = {
        {"normal", false, false, false, false, false, false},  {"hovered", true, false, false, false, false, false},
        {"pressed", true, true, false, false, false, false},   {"on / selected", false, false, true, false, true, false},
        {"inactive", false, false, false, true, false, false}, {"focused", false, false, false, false, true, false},
        {"hidden", true, false, true, false, true, true},
    };
    constexpr int kColumnWidth = 128, kRowHeight = 68, kLeft = 112, kTop = 40;
    DialogDefinition definition;
    definition.spriteManager = manager.get();
    DialogListItem list;
    list.Initialize(20);
    for (int i = 0; i < 9; ++i)
        list.AddItemText(("Saved game " + std::to_string(i + 1)).c_str());

    std::vector<DialogControl> cells;
    std::vector<const State*> cellStates;
    for (size_t r = 0; r < std::size(rows); ++r)
        for (size_t c = 0; c < std::size(states); ++c)
        {
            const int left = kLeft + static_cast<int>(c) * kColumnWidth, top = kTop + static_cast<int>(r) * kRowHeight;
            DialogControl control;
            definition.BuildControl(Control(rows[r].kind, left, top, left + kColumnWidth - 12,
                                            top + kRowHeight - 14, rows[r].text, rows[r].look),
                                    control, kHeight);
            const State& s = states[c];
            control.masked = std::strcmp(rows[r].name, "masked edit") == 0;
            if (std::strcmp(rows[r].name, "list") == 0)
            {
                control.kind = kDialogList;
                control.listItem = &list;
                control.backgroundColor = defaultListBackgroundColor;
            }
            if (s.on)
            {
                control.state = 1;
                control.selectionActive = 1;
                control.selectionStart = 1;
                control.selectionEnd = 3;
            }
            if (s.inactive)
                control.active = 0;
            cells.push_back(control);
            cellStates.push_back(&s);
        }
    list.ComputeNumberVisibleItems(static_cast<int16_t>(kRowHeight - 14));
    list.selectedItem = 1;

    const std::vector<uint8_t> picture = Picture([&]() {
        glEnable(GL_BLEND);
        for (size_t c = 0; c < std::size(states); ++c)
            Label(states[c].name, kLeft + c * kColumnWidth + (kColumnWidth - 12) / 2.0, kHeight - kTop + 14,
                  kJustifyCenter);
        for (size_t r = 0; r < std::size(rows); ++r)
            Label(rows[r].name, 8, kHeight - (kTop + r * kRowHeight + (kRowHeight - 14) / 2.0));
        for (size_t i = 0; i < cells.size(); ++i)
        {
            const State& s = *cellStates[i];
            if (s.hidden)
                continue; // the runtime draws no invisible control
            DrawDialogControlFrame(cells[i]);
            DrawDialogControlLook(cells[i], s.hovered && cells[i].active != 0, s.pressed, s.pressed, s.focused);
        }
        glDisable(GL_BLEND);
    });
    ASSERT_TRUE(GLCanvas::WritePNG("dialog-controls.png", picture, kPictureWidth, kPictureHeight));

    // Something was drawn in every cell but the hidden ones.
    for (size_t r = 0; r < std::size(rows); ++r)
        for (size_t c = 0; c < std::size(states); ++c)
        {
            const int left = kLeft + static_cast<int>(c) * kColumnWidth;
            const int bottom = kHeight - (kTop + static_cast<int>(r) * kRowHeight + kRowHeight - 14);
            bool inked = false;
            for (int y = bottom; y < bottom + kRowHeight - 14 && !inked; ++y)
                for (int x = left; x < left + kColumnWidth - 12 && !inked; ++x)
                {
                    const uint8_t* p = GLCanvas::Pixel(picture, x, y, kPictureWidth);
                    inked = std::abs(p[0] - 8) > 12 || std::abs(p[1] - 13) > 12 || std::abs(p[2] - 26) > 12;
                }
            EXPECT_EQ(inked, !states[c].hidden) << rows[r].name << " / " << states[c].name;
        }
}

TEST_F(DialogPictureTest, EveryDialogOfTheDialogFile)
{
    ASSERT_TRUE(InitializeDialogs());
    for (uint32_t id : kPreloadedDialogs)
    {
        ASSERT_TRUE(InitializeDialogControls(static_cast<int16_t>(id)));
        const int16_t base = numberOverlayControls > 0 ? kOverlayControlBase : 0;
        const int16_t count = numberOverlayControls > 0 ? numberOverlayControls : numberControls;
        const std::vector<uint8_t> picture = Picture([&]() {
            glEnable(GL_BLEND);
            // The dialog area.
            const double left = dialogList.xOffset, bottom = dialogList.yOffset;
            FillRectangleFrame(left, bottom, left + 800, bottom + 600);
            if (base != 0)
                DrawDialogOverlayVeil();
            for (int16_t i = 0; i < count; ++i)
            {
                const DialogControl& c = controls[base + i];
                if (c.visible == 0)
                    continue;
                DrawDialogControlFrame(c);
                DrawDialogControlLook(c, false, false, false, base == 0 && textFocus == i);
                // Every control's index, to check against the screens' tables.
                if (c.kind != kDialogNone && (c.width > 0 || c.height > 0))
                    renderer->DrawTextString(std::to_string(i).c_str(), kMiniOrangeFont, c.rectangle.left + 2,
                                             c.rectangle.top - 5, kScreenCoordinates, kJustifyLeft, 1, 1, 1, 0.3, 1);
            }
            glDisable(GL_BLEND);
        });
        ASSERT_TRUE(GLCanvas::WritePNG("dialogs/" + std::to_string(id) + ".png", picture, kPictureWidth,
                                       kPictureHeight));
    }
}

// The pilots screen's online switch, as the dialog file makes it: a box left
// of its words, empty while the switch is off and ticked while it is on.
TEST_F(DialogPictureTest, TheOnlineSwitchShowsABoxTickedWhileItIsOn)
{
    constexpr int16_t kOnlineSwitch = 22;
    ASSERT_TRUE(InitializeDialogs());
    ASSERT_TRUE(InitializeDialogControls(17000));
    DialogControl& box = controls[kOnlineSwitch];
    ASSERT_EQ(box.kind, kDialogCheckBox);
    // Pixels of the control's left end (the box's room) that are the tick's
    // green, and those that are the frame's light blue.
    auto count = [&](int32_t state, int* green, int* frame) {
        box.state = state;
        const std::vector<uint8_t> picture = Picture([&]() {
            glEnable(GL_BLEND);
            DrawDialogControlFrame(box);
            DrawDialogControlLook(box, false, false, false, false);
            glDisable(GL_BLEND);
        });
        *green = *frame = 0;
        for (int y = int(box.rectangle.bottom); y < int(box.rectangle.top); ++y)
            for (int x = int(box.rectangle.left); x < int(box.rectangle.left) + 20; ++x)
            {
                const uint8_t* p = GLCanvas::Pixel(picture, x, y, kPictureWidth);
                *green += p[1] > 150 && p[1] > p[0] + 60 && p[1] > p[2] + 60 ? 1 : 0;
                *frame += p[2] > 150 && p[0] > 80 && p[0] < p[2] ? 1 : 0;
            }
        return picture;
    };
    int offGreen = 0, offFrame = 0, onGreen = 0, onFrame = 0;
    count(0, &offGreen, &offFrame);
    const std::vector<uint8_t> on = count(1, &onGreen, &onFrame);
    ASSERT_TRUE(GLCanvas::WritePNG("online-switch-on.png", on, kPictureWidth, kPictureHeight));
    EXPECT_GT(offFrame, 20) << "the box shows while the switch is off";
    EXPECT_EQ(offGreen, 0) << "no tick while the switch is off";
    EXPECT_GT(onFrame, 20);
    EXPECT_GT(onGreen, 12) << "the tick shows while the switch is on";
}

} // namespace
