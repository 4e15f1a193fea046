// One scene drawn in a real GL context and saved as scene.png in the build
// tree: sprites in several colour modes, every font, a text block, button
// labels and a thumbnail. The drawable is 256 x 256, so the 768 x 512 scene is
// drawn once per tile and the tiles are put together.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <vector>

#include "GLCanvas.h"
#include "PlayFieldTransform.h"
#include "SpriteImage.h"
#include "SpriteRecordBuilder.h"
#include "TextRenderer.h"
#include "TextRendererFixture.h"
#include "Thumbnail.h"

namespace {

// Draws a mixed scene of sprites, text and a thumbnail, assembles it from tiles, writes it out and
// checks a few places in it. The test first prepares the ball sprite, the portrait and the text
// block, then calls DrawScene once per tile with a shifted origin and copies each tile into one
// buffer. DrawScene therefore has to produce the same picture on each call, and the scene size has
// to be a whole multiple of the canvas size in both directions.
constexpr int kSceneWidth = 768, kSceneHeight = 512;
constexpr uint32_t kBallID = 20000;

class TextSceneTest : public TextRendererFixture
{
protected:
    TextSceneTest() : TextRendererFixture(FontSheetBuilder::GlyphStyle::kBlock) {}

    void DrawScene(SpriteImage* ball, const Thumbnail& portrait)
    {
        // Indexed by font number, so the order must follow the font enumeration. The mega entry
        // keeps the later names in step although the loop skips it.
        static const char* const kNames[kTextRendererFontCount] = {
            "Bold 0123", "Large 0123", "Medium 0123", "Machine 0123", "Micro 0123", "Mega",
            "Orvx blue", "Orvx green", "Orvx orange", "Mini blue", "Mini green", "Mini orange"};
        renderer->DrawTextStringWithShadow("Orvx Saltra", kMegaFont, 384, 470, 3, kScreenCoordinates,
                                           kJustifyCenter, 1, 0.9, 0.4, 0, 1);
        double y = 420;
        for (int font = 0; font < kTextRendererFontCount; ++font)
        {
            // The mega font already draws the title above.
            if (font == kMegaFont)
                continue;
            renderer->DrawTextString(kNames[font], static_cast<TextRendererFontType>(font), 20, y,
                                     kScreenCoordinates, kJustifyLeft, 1, 1, 1, 0, 1);
            // Small fonts are spaced as if 16 high, so a font of height 10 still moves the next
            // line down by 22.
            y -= (textRendererHeights[font] > 16 ? textRendererHeights[font] : 16) + 6;
        }
        // Draws the block that ReadTextBlock laid out beforehand; DrawScene supplies no text for
        // it.
        renderer->RenderTextBlock(300, 400, 20, 2, kJustifyLeft, 0.5, 1, 1, 0, 1);
        renderer->DrawButtonTextInactive("Start", 320, 180, kLargeFont, kJustifyLeft, 1, false, 0, 0, 0);
        renderer->DrawButtonTextActive("Options", 430, 180, kLargeFont, kJustifyLeft, 1, false, 0, 0, 0);
        renderer->DrawButtonTextClicked("Quit", 560, 180, kLargeFont, kJustifyLeft, 1, false, 0, 0, 0);
        renderer->DrawTextStringAngled("Angled", kMediumFont, 700, 200, M_PI / 6, kScreenCoordinates, kJustifyLeft,
                                       1, 0.5, 1, 0, 1);

        const PlayFieldTransform modes[] = {PlayFieldNormal,   PlayFieldShadow,    PlayFieldDarken,
                                            PlayFieldFlashRed, PlayFieldFade,      PlayFieldTintGreen,
                                            PlayFieldGlow,     PlayFieldColorFade, PlayFieldColorGlow};
        // Set again on each call, so that each tile starts from the same ball colours.
        ball->colorRed = 1.0;
        ball->colorGreen = 0.4;
        ball->colorBlue = 0.1;
        double x = 50;
        for (PlayFieldTransform mode : modes)
        {
            ball->Draw(x, 70, 0, 0.0, 1.0, mode, 0.5);
            // The ball's frame is 64 wide, so a step of 76 leaves a gap of 12 and puts the ninth
            // centre at 50 + 8 * 76 = 658.
            x += 76;
        }
        // Switched on explicitly, so that the textured portrait does not depend on the state left
        // by the sprite modes.
        glEnable(GL_TEXTURE_2D);
        portrait.Draw(690, 400, 112, 112, 0);
    }
};

std::vector<uint8_t> BallRecord()
{
    // Built in the host's byte order because the bytes go straight to the sprite manager without
    // passing through a container file.
    return SpriteRecordBuilder(ResourceLayout::HostByteOrder())
        .Name("Ball")
        .ResourceID(kBallID)
        .Format(1)
        .Size(64, 64)
        .Grid(1, 1)
        .Frames(0, 0)
        .Pixels([](uint32_t x, uint32_t y, uint8_t* pixel) {
            // 31.5 is the middle of pixels 0 to 63, which makes the disc symmetrical within its
            // frame.
            const double dx = x - 31.5, dy = y - 31.5, r = std::sqrt(dx * dx + dy * dy);
            const double a = r < 28 ? 1.0 : 0.0;
            const bool stripe = (static_cast<int>(y) / 8) % 2 == 0;
            // The colours are multiplied by the coverage, so pixels outside the disc are zero in
            // all four channels. Stripes change every 8 rows: rows 0 to 7 take the first colour,
            // rows 8 to 15 the second.
            pixel[0] = static_cast<uint8_t>(a * (stripe ? 255 : 60));
            pixel[1] = static_cast<uint8_t>(a * (stripe ? 200 : 120));
            pixel[2] = static_cast<uint8_t>(a * (stripe ? 40 : 255));
            pixel[3] = static_cast<uint8_t>(a * 255);
        })
        .Build();
}

} // namespace

TEST_F(TextSceneTest, DrawsTheSceneIntoAPNG)
{
    const std::vector<uint8_t> record = BallRecord();
    ASSERT_TRUE(manager->InitializeNewSpriteFromData(record.data(), static_cast<uint32_t>(record.size()), kBallID));
    SpriteImage* ball = manager->GetSpriteFromResourceID(kBallID);
    ASSERT_NE(ball, nullptr);

    std::vector<uint8_t> image(64 * 64 * 3);
    for (uint32_t row = 0; row < 64; ++row)
        for (uint32_t column = 0; column < 64; ++column)
        {
            // Red follows the column and green the row, up to 63 * 4 = 252, so a mirrored or
            // turned portrait can be told by its corners. Blue switches between 40 and 240 in
            // squares of 8.
            uint8_t* pixel = &image[(row * 64 + column) * 3];
            pixel[0] = static_cast<uint8_t>(column * 4);
            pixel[1] = static_cast<uint8_t>(row * 4);
            pixel[2] = static_cast<uint8_t>(((row / 8 + column / 8) % 2) * 200 + 40);
        }
    Thumbnail portrait;
    ASSERT_TRUE(portrait.InitializeFromImageData(image.data(), GL_RGB, 64, 64, 0, 1, 2, 0, 3, 64 * 3));
    ASSERT_TRUE(renderer->ReadTextBlock("<c2>Text blocks\r<i2>break tagged paragraphs into lines for a width, "
                                        "carrying indent and colour onto the lines that continue them.\r\r"
                                        "<c8><fM>A red line in the medium font.",
                                        kBoldFont, 300));

    std::vector<uint8_t> scene(static_cast<size_t>(kSceneWidth) * kSceneHeight * 4);
    for (int tileY = 0; tileY < kSceneHeight / GLCanvas::kSize; ++tileY)
        for (int tileX = 0; tileX < kSceneWidth / GLCanvas::kSize; ++tileX)
        {
            ASSERT_TRUE(GLCanvas::Begin(tileX * GLCanvas::kSize, tileY * GLCanvas::kSize, 0.05, 0.07, 0.18));
            DrawScene(ball, portrait);
            const std::vector<uint8_t> tile = GLCanvas::Read();
            // Rows are copied singly because a scene row is three tiles wide. Tile (1, 1) begins
            // at pixel 256 * 768 + 256 = 196864, four bytes each.
            for (int row = 0; row < GLCanvas::kSize; ++row)
                std::copy_n(&tile[static_cast<size_t>(row) * GLCanvas::kSize * 4], GLCanvas::kSize * 4,
                            &scene[((static_cast<size_t>(tileY) * GLCanvas::kSize + row) * kSceneWidth +
                                    tileX * GLCanvas::kSize) * 4]);
        }
    // Makes the saved picture opaque whatever alpha the blending left in the frame buffer.
    for (size_t i = 3; i < scene.size(); i += 4)
        scene[i] = 255;
    ASSERT_TRUE(GLCanvas::WritePNG("scene.png", scene, kSceneWidth, kSceneHeight));

    // The scene holds what was drawn: the portrait with its row 0 at the top
    // (red grows to the right, green downwards) and the mega title's yellow.
    auto at = [&](int x, int y) { return &scene[(static_cast<size_t>(y) * kSceneWidth + x) * 4]; };
    // The portrait is 112 wide and centred on (690, 400), so it covers 634 to 746 across and 344
    // to 456 up. An offset of 50 samples 6 units inside a corner, where one channel is high and
    // the other low.
    EXPECT_GT(at(690 + 50, 400 + 50)[0], 200); // top right
    EXPECT_LT(at(690 + 50, 400 + 50)[1], 40);
    EXPECT_GT(at(690 - 50, 400 - 50)[1], 200); // bottom left
    EXPECT_LT(at(690 - 50, 400 - 50)[0], 40);
    int yellow = 0;
    for (int x = 200; x < 570; ++x)
        for (int y = 440; y < 500; ++y)
            yellow += at(x, y)[0] > 200 && at(x, y)[2] < 120 ? 1 : 0;
    EXPECT_GT(yellow, 500);
}
