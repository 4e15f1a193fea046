// The overlay effects drawn in a real GL context, each saved as a PNG in the
// build tree: a transition half way (and the screen fully covered), messages,
// distortions over a striped picture, and doodads. The transition and the
// messages use the data builder's sheets and fonts from the data folder.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "DistortionList.h"
#include "DoodadList.h"
#include "EffectsTestState.h"
#include "FaderList.h"
#include "GLBuffer.h"
#include "GLCanvas.h"
#include "GLTestContext.h"
#include "General.h"
#include "MPath.h"
#include "MResourceFile.h"
#include "MessageList.h"
#include "RandomNumber.h"
#include "SavedGlobals.h"
#include "SpriteImage.h"
#include "SpriteRecordBuilder.h"
#include "TextRenderer.h"

namespace {

constexpr int kTile = GLCanvas::kSize;

// Draws a scene of tilesAcross x tilesDown canvases (one game unit per pixel) and puts them together.
std::vector<uint8_t> DrawTiled(int tilesAcross, int tilesDown, const std::function<void()>& draw)
{
    const int width = tilesAcross * kTile;
    std::vector<uint8_t> scene(static_cast<size_t>(width) * tilesDown * kTile * 4);
    for (int ty = 0; ty < tilesDown; ++ty)
        for (int tx = 0; tx < tilesAcross; ++tx)
        {
            GLCanvas::Begin(tx * kTile, ty * kTile);
            draw();
            const std::vector<uint8_t> tile = GLCanvas::Read();
            for (int y = 0; y < kTile; ++y)
                std::copy(tile.begin() + static_cast<long>(y) * kTile * 4,
                          tile.begin() + static_cast<long>(y + 1) * kTile * 4,
                          scene.begin() + ((static_cast<long>(ty) * kTile + y) * width + tx * kTile) * 4);
        }
    return scene;
}

// Mean of red + green + blue (0 to 765) over a rectangle of an RGBA picture.
double MeanBrightness(const std::vector<uint8_t>& pixels, int width, int x0, int y0, int x1, int y1)
{
    double sum = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
        {
            const uint8_t* p = GLCanvas::Pixel(pixels, x, y, width);
            sum += p[0] + p[1] + p[2];
        }
    return sum / ((x1 - x0) * (y1 - y0));
}

// A bright striped picture in game units [0, width) x [0, height).
void DrawStripes(double width, double height)
{
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glBegin(GL_QUADS);
    for (int i = 0; i * 16 < width; ++i)
    {
        if (i % 2 == 0)
            glColor3d(0.95, 0.8, 0.2);
        else
            glColor3d(0.2, 0.5, 0.95);
        glVertex2d(i * 16, 0);
        glVertex2d(i * 16 + 16, 0);
        glVertex2d(i * 16 + 16, height);
        glVertex2d(i * 16, height);
    }
    glEnd();
    glColor3d(1, 1, 1);
    glEnable(GL_TEXTURE_2D);
}

class EffectsPictureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!GLCanvas::Begin())
            GTEST_SKIP() << "No OpenGL context: " << GLTestContext::FailureText();
        saved.Save(TextRenderer::textRenderer);
    }
    void TearDown() override
    {
        renderer.reset();
        saved.Restore();
    }
    // Loads a range of the data builder's sheets from the data folder.
    bool LoadData(const char* fileName, uint32_t first, uint32_t last)
    {
        MPath folder;
        MResourceFile file;
        if (!folder.InitializePathToApplicationDirectory("Orvex Saltra Data") ||
            !file.OpenResourceFile(&folder, fileName))
            return false;
        const bool loaded = state->sprites->InitializeNewSprites(&file, first, last, nullptr);
        file.CloseResourceFile();
        return loaded;
    }
    bool LoadFonts()
    {
        if (!LoadData("Fonts.orvx", 50000, 50047))
            return false;
        renderer = std::make_unique<TextRenderer>();
        return renderer->Initialize();
    }

    std::unique_ptr<EffectsTestState> state;
    std::unique_ptr<TextRenderer> renderer;
    // What a test replaces, put back even when it stops half way.
    SavedGlobals saved;
};

TEST_F(EffectsPictureTest, TransitionHalfWayAndFullyCovered)
{
    state = std::make_unique<EffectsTestState>(1024, 768);
    ASSERT_TRUE(LoadData("Miscellaneous.orvx", 51000, 51044)) << "the data builder's sheets";
    saved.Save(FaderList::faderList);
    auto faders = std::make_unique<FaderList>();
    ASSERT_TRUE(faders->FaderInitialize(51000, 51001, 51002));
    // Pattern 5 clears from the centre out.
    for (uint32_t seed = 1;; ++seed)
    {
        RandomNumber::Seed(seed);
        if (std::floor(8 * RandomNumber::Unit()) == 5)
        {
            RandomNumber::Seed(seed);
            break;
        }
    }
    faders->StartMassFadeOut();
    auto draw = [&] {
        DrawStripes(1024, 768);
        faders->Draw();
    };
    const std::vector<uint8_t> covered = DrawTiled(4, 3, draw);
    state->Run(0.45, [&] { faders->Update(); });
    const std::vector<uint8_t> halfWay = DrawTiled(4, 3, draw);
    EXPECT_TRUE(GLCanvas::WritePNG("effects_transition.png", halfWay, 1024, 768));

    const double stripes = (0.95 + 0.8 + 0.2 + 0.2 + 0.5 + 0.95) / 2 * 255;
    EXPECT_LT(MeanBrightness(covered, 1024, 0, 0, 1024, 768), 0.3 * stripes) << "covered at the start";
    const double centre = MeanBrightness(halfWay, 1024, 412, 284, 612, 484);
    const double corner = MeanBrightness(halfWay, 1024, 0, 0, 150, 150);
    EXPECT_GT(centre, 0.45 * stripes) << "the centre shows through first";
    EXPECT_GT(centre, corner + 0.2 * stripes);

    // A fade-in that has finished leaves the screen covered.
    faders->StartMassFadeIn();
    state->RunUntil([&] { return faders->IsDoneFading(); }, [&] { faders->Update(); }, 1.5);
    ASSERT_TRUE(faders->IsDoneFading());
    const std::vector<uint8_t> closed = DrawTiled(4, 3, draw);
    EXPECT_TRUE(GLCanvas::WritePNG("effects_covered.png", closed, 1024, 768));
    EXPECT_LT(MeanBrightness(closed, 1024, 0, 0, 1024, 768), 0.3 * stripes);
}

TEST_F(EffectsPictureTest, Messages)
{
    state = std::make_unique<EffectsTestState>(768, 512);
    ASSERT_TRUE(LoadFonts()) << "the data builder's fonts";
    saved.Save(MessageList::messageList);
    auto messages = std::make_unique<MessageList>();
    ASSERT_TRUE(messages->Initialize());
    messages->StartMessage("WARP READY", kMessageGreen, 1, 1, 0, true, false);
    messages->StartMessage("BOSS APPROACHING", kMessageRed, 1, 1, 0, true, false);
    messages->StartMessage("SHIELDS LOW", kMessageYellow, 1, 1, 0, true, true);
    messages->StartNumberMessage(200, 120, 250);
    messages->StartMessage("FUEL", kMessageCyan, 560, 160, 0.5, false, false);
    state->Run(1.2, [&] { messages->Update(); });
    const std::vector<uint8_t> scene = DrawTiled(3, 2, [&] {
        for (Message* m = messages->GetFirstLinkedObject(); m != nullptr; m = messages->GetNextLinkedObject())
            m->Draw();
    });
    EXPECT_TRUE(GLCanvas::WritePNG("effects_messages.png", scene, 768, 512));

    // Row 0 (0.80 H) holds green letters, row 1 (0.74 H) red ones.
    auto count = [&](int y0, int y1, int channel) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < 768; ++x)
            {
                const uint8_t* p = GLCanvas::Pixel(scene, x, y, 768);
                const int others = channel == 1 ? std::max(p[0], p[2]) : std::max(p[1], p[2]);
                n += p[channel] > 150 && p[channel] > others + 60 ? 1 : 0;
            }
        return n;
    };
    EXPECT_GT(count(400, 420, 1), 50) << "green row 0";
    EXPECT_GT(count(370, 389, 0), 50) << "red row 1";
    EXPECT_EQ(count(0, 60, 1) + count(0, 60, 0), 0) << "nothing at the bottom";
}

TEST_F(EffectsPictureTest, Distortions)
{
    state = std::make_unique<EffectsTestState>(256, 256);
    saved.Set(glBuffer.drawableWidth, kTile);
    saved.Set(glBuffer.drawableHeight, kTile);
    saved.Save(DistortionList::distortionList);
    auto distortions = std::make_unique<DistortionList>();
    ASSERT_TRUE(distortions->Initialize(&general.distortionsOff));
    distortions->detailLevel = 2; // every slot small: 128-pixel radius
    ASSERT_TRUE(distortions->SetUpDistortions());
    ASSERT_NE(distortions->objects[5].textureName, 0u);
    ASSERT_TRUE(distortions->StartDistortion(Distortion::kSmall, 8, 128, 128, false));
    ASSERT_TRUE(distortions->StartDistortion(Distortion::kSmall, 1, 230, 20, true)); // half off the surface
    ASSERT_TRUE(distortions->StartDistortion(Distortion::kSmall, 0, -400, 100, false)); // wholly off: skipped
    state->Run(0.4, [&] { distortions->Update(1.0); });
    GLCanvas::Begin();
    DrawStripes(256, 256);
    const std::vector<uint8_t> before = GLCanvas::Read();
    distortions->Draw(1.0, false, true);
    distortions->Draw(1.0, true, false);
    const std::vector<uint8_t> after = GLCanvas::Read();
    std::vector<uint8_t> pair(static_cast<size_t>(2 * kTile) * kTile * 4);
    for (int y = 0; y < kTile; ++y)
    {
        std::copy(before.begin() + y * kTile * 4, before.begin() + (y + 1) * kTile * 4,
                  pair.begin() + y * 2 * kTile * 4);
        std::copy(after.begin() + y * kTile * 4, after.begin() + (y + 1) * kTile * 4,
                  pair.begin() + (y * 2 * kTile + kTile) * 4);
    }
    EXPECT_TRUE(GLCanvas::WritePNG("effects_distortions.png", pair, 2 * kTile, kTile));

    int changedInside = 0;
    for (int y = 64; y < 192; ++y)
        for (int x = 64; x < 192; ++x)
            changedInside += std::abs(GLCanvas::Pixel(before, x, y)[0] - GLCanvas::Pixel(after, x, y)[0]) > 40;
    EXPECT_GT(changedInside, 1000) << "the stripes bend under the rings";
    for (int y = 240; y < 256; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(GLCanvas::Pixel(before, x, y)[0], GLCanvas::Pixel(after, x, y)[0])
                << "outside every ring at " << x << ", " << y;
}

TEST_F(EffectsPictureTest, Doodads)
{
    state = std::make_unique<EffectsTestState>(256, 256);
    saved.Set(Transformation::visibleAreaHalfWidth, 128);
    saved.Set(Transformation::visibleAreaHalfHeight, 128);
    std::vector<uint8_t> record = SpriteRecordBuilder(ResourceLayout::HostByteOrder())
                                      .Format(SpriteRecord::kRGBA)
                                      .Size(64, 64)
                                      .Pixels([](uint32_t x, uint32_t y, uint8_t* pixel) {
                                          const double r = std::hypot(x - 31.5, y - 31.5);
                                          const uint8_t rim = r < 30 ? (r > 20 ? 230 : 40) : 0;
                                          const uint8_t alpha = r < 30 ? 255 : 0;
                                          pixel[0] = static_cast<uint8_t>(rim * alpha / 255);
                                          pixel[1] = static_cast<uint8_t>(rim * 0.6 * alpha / 255);
                                          pixel[2] = static_cast<uint8_t>(rim * 0.3 * alpha / 255);
                                          pixel[3] = alpha;
                                      })
                                      .Build();
    SpriteImage crater;
    ASSERT_TRUE(crater.InitializeFromMemory(record.data(), static_cast<uint32_t>(record.size())));
    saved.Save(DoodadList::doodadList);
    auto doodads = std::make_unique<DoodadList>();
    ASSERT_TRUE(doodads->Initialize());
    doodads->InitializeScreenSize();
    Doodad* fading = nullptr;
    ASSERT_TRUE(doodads->StartDoodad(&crater, 64, 128, true, 30));
    ASSERT_TRUE(doodads->StartDoodad(&crater, 192, 190, false, 5));
    ASSERT_TRUE(doodads->StartDoodad(&crater, 192, 64, true, 0.1, &fading));
    fading->InitializeScreenSize(10, 10); // off its small view at once: it fades
    state->Run(1.11, [&] { doodads->Update(); });
    ASSERT_EQ(fading->fading, 1);
    EXPECT_NEAR(fading->fadeLevel, 0.5, 0.01);
    GLCanvas::Begin(0, 0, 0.5, 0.5, 0.5);
    doodads->Draw();
    const std::vector<uint8_t> scene = GLCanvas::Read();
    EXPECT_TRUE(GLCanvas::WritePNG("effects_doodads.png", scene, kTile, kTile));
    // The rims: full colour on the lasting doodad, half way to the ground on the fading one.
    const int solid = GLCanvas::Pixel(scene, 64 + 25, 128)[0];
    const int faded = GLCanvas::Pixel(scene, 192 + 25, 64)[0];
    const int ground = GLCanvas::Pixel(scene, 5, 5)[0];
    EXPECT_GT(solid, 200);
    EXPECT_NEAR(ground, 128, 2);
    EXPECT_GT(faded, ground + 20);
    EXPECT_LT(faded, solid - 20);
}

} // namespace
