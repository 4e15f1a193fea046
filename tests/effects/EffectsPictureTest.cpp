// The overlay effects drawn in a real GL context, each saved as a PNG in the
// build tree: a transition half way (and the screen fully covered), messages,
// distortions over a striped picture, doodads, a tutorial billboard, the warp
// nexus in three phases, the item indicator's arrows, flying texts, floaters
// and a weather layer. The transition, the messages, the billboard, the
// nexus, the indicator, the texts and the floaters use the data builder's
// sheets and fonts from the data folder.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Billboard.h"
#include "DistortionList.h"
#include "DoodadList.h"
#include "EffectsTestState.h"
#include "FaderList.h"
#include "FloaterList.h"
#include "FlyingTextList.h"
#include "GLBuffer.h"
#include "GLCanvas.h"
#include "GLTestContext.h"
#include "General.h"
#include "ItemIndicator.h"
#include "MPath.h"
#include "MResourceFile.h"
#include "MessageList.h"
#include "RandomNumber.h"
#include "SavedGlobals.h"
#include "SpriteImage.h"
#include "SpriteRecordBuilder.h"
#include "TextRenderer.h"
#include "WarpNexus.h"
#include "WeatherEffects.h"
#include "WorldFakes.h"

namespace {

// Side in pixels of the one canvas everything is drawn on. The tests count on 256: 4 x 3 tiles are
// written out as 1024 x 768, and the single-canvas tests mix kTile with plain 256 coordinates.
constexpr int kTile = GLCanvas::kSize;

// Draws a scene of tilesAcross x tilesDown canvases (one game unit per pixel) and puts them together.
std::vector<uint8_t> DrawTiled(int tilesAcross, int tilesDown, const std::function<void()>& draw)
{
    const int width = tilesAcross * kTile;
    std::vector<uint8_t> scene(static_cast<size_t>(width) * tilesDown * kTile * 4);
    for (int ty = 0; ty < tilesDown; ++ty)
        for (int tx = 0; tx < tilesAcross; ++tx)
        {
            // Begin comes before each draw with the tile's lower left corner in game units, so the
            // same drawing code yields a different part of the scene.
            GLCanvas::Begin(tx * kTile, ty * kTile);
            draw();
            const std::vector<uint8_t> tile = GLCanvas::Read();
            // A tile's rows are not contiguous in the wider scene, so they are copied one by one.
            // Row 3 of tile (1, 2) in a scene 1024 wide starts at pixel (2 * 256 + 3) * 1024 + 256
            // = 527616, which is byte 2110464.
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

// Puts pictures of equal height side by side.
std::vector<uint8_t> SideBySide(const std::vector<std::vector<uint8_t>>& pictures, int width, int height)
{
    const int total = width * static_cast<int>(pictures.size());
    std::vector<uint8_t> joined(static_cast<size_t>(total) * height * 4);
    for (size_t i = 0; i < pictures.size(); ++i)
        for (int y = 0; y < height; ++y)
            std::copy(pictures[i].begin() + static_cast<long>(y) * width * 4,
                      pictures[i].begin() + static_cast<long>(y + 1) * width * 4,
                      joined.begin() + (static_cast<long>(y) * total + static_cast<long>(i) * width) * 4);
    return joined;
}

// A bright striped picture in game units [0, width) x [0, height), dimmed by `brightness`.
void DrawStripes(double width, double height, double brightness = 1.0)
{
    glDisable(GL_TEXTURE_2D);
    // Without blending the stripes replace what was there, so their brightness is known exactly.
    // Blending stays off on return; an effect drawn next has to turn it on for itself.
    glDisable(GL_BLEND);
    glBegin(GL_QUADS);
    // A width of 0 draws no stripe but still goes through the state changes around the loop. A
    // width that is no multiple of 16 is overshot by the last stripe.
    for (int i = 0; i * 16 < width; ++i)
    {
        if (i % 2 == 0)
            glColor3d(0.95 * brightness, 0.8 * brightness, 0.2 * brightness);
        else
            glColor3d(0.2 * brightness, 0.5 * brightness, 0.95 * brightness);
        glVertex2d(i * 16, 0);
        glVertex2d(i * 16 + 16, 0);
        glVertex2d(i * 16 + 16, height);
        glVertex2d(i * 16, height);
    }
    glEnd();
    // The current colour outlives glEnd. Left blue or yellow, it would tint the textures of
    // whatever is drawn next.
    glColor3d(1, 1, 1);
    glEnable(GL_TEXTURE_2D);
}

// Holds what must outlive a test's own objects. The effect lists are locals of the test bodies and
// borrow the clock, the random numbers and the sprites of `state`, so they are destroyed first,
// then the renderer in TearDown, and `state` last with the fixture.
class EffectsPictureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A machine without OpenGL skips the test instead of failing it. GoogleTest then leaves
        // out the body but still calls TearDown, which therefore has to cope with a renderer that
        // was never made.
        if (!GLCanvas::Begin())
            GTEST_SKIP() << "No OpenGL context: " << GLTestContext::FailureText();
        saved.Save(TextRenderer::textRenderer);
    }
    void TearDown() override
    {
        // The renderer goes before the globals are put back, so that the saved text renderer
        // pointer is the last value written. It also goes while the sprites in `state` still
        // exist.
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
    // The font sheets are loaded before the renderer is initialized. The renderer is kept in the
    // fixture so that it lasts through the test's drawing and is destroyed by TearDown.
    bool LoadFonts()
    {
        if (!LoadData("Fonts.orvx", 50000, 50047))
            return false;
        renderer = std::make_unique<TextRenderer>();
        return renderer->Initialize();
    }

    // Made by each test as its first step, with the width and height in game units that its scene
    // is drawn at.
    std::unique_ptr<EffectsTestState> state;
    std::unique_ptr<TextRenderer> renderer;
    // What a test replaces, put back even when it stops half way.
    SavedGlobals saved;
};

TEST_F(EffectsPictureTest, TransitionHalfWayAndFullyCovered)
{
    state = std::make_unique<EffectsTestState>(1024, 768);
    ASSERT_TRUE(LoadData("Miscellaneous.orvx", 51000, 51044)) << "the data builder's sheets";
    auto faders = std::make_unique<FaderList>();
    // The list draws from the test's generator, so the seed chosen below decides the pattern and
    // the run is repeatable.
    faders->random.lent = &state->random;
    ASSERT_TRUE(faders->FaderInitialize(51000, 51001, 51002));
    // Pattern 5 clears from the centre out.
    for (uint32_t seed = 1;; ++seed)
    {
        state->random.Seed(seed);
        if (std::floor(8 * state->random.Unit()) == 5)
        {
            state->random.Seed(seed);
            break;
        }
    }
    faders->StartMassFadeOut();
    auto draw = [&] {
        DrawStripes(1024, 768);
        faders->Draw();
    };
    // Taken before the first Update, while the tiles still lie where the fade-out put them.
    const std::vector<uint8_t> covered = DrawTiled(4, 3, draw);
    state->Run(0.45, [&] { faders->Update(); });
    const std::vector<uint8_t> halfWay = DrawTiled(4, 3, draw);
    EXPECT_TRUE(GLCanvas::WritePNG("effects_transition.png", halfWay, 1024, 768));

    // Mean of the bare stripes, 459. The limits below are shares of it: 0.3 is about 138 and 0.45
    // about 207.
    const double stripes = (0.95 + 0.8 + 0.2 + 0.2 + 0.5 + 0.95) / 2 * 255;
    EXPECT_LT(MeanBrightness(covered, 1024, 0, 0, 1024, 768), 0.3 * stripes) << "covered at the start";
    // A square of 200 x 200 around the screen's centre (512, 384), compared with one in the lower
    // left corner. The difference between them shows the direction of the pattern, which a mean
    // over the whole screen could not.
    const double centre = MeanBrightness(halfWay, 1024, 412, 284, 612, 484);
    const double corner = MeanBrightness(halfWay, 1024, 0, 0, 150, 150);
    EXPECT_GT(centre, 0.45 * stripes) << "the centre shows through first";
    EXPECT_GT(centre, corner + 0.2 * stripes);

    // A fade-in that has finished leaves the screen covered.
    faders->StartMassFadeIn();
    // The 1.5 bounds the wait, so a fade that never ends fails at the assertion below instead of
    // hanging.
    state->RunUntil([&] { return faders->IsDoneFading(); }, [&] { faders->Update(); }, 1.5);
    ASSERT_TRUE(faders->IsDoneFading());
    const std::vector<uint8_t> closed = DrawTiled(4, 3, draw);
    EXPECT_TRUE(GLCanvas::WritePNG("effects_covered.png", closed, 1024, 768));
    EXPECT_LT(MeanBrightness(closed, 1024, 0, 0, 1024, 768), 0.3 * stripes);
}

// The faders drawn as one vertex array give the pixels of their own draws
// one after another: the very pixels on the still grid of a fade's start
// (one draw for all tiles and one per overlay sheet), and while tiles fly off
// and over each other, or come back, pixels at most one level apart in a few
// places: the batch puts each quad's corners in place in double precision
// where the one-by-one draws have the GL's float matrices do it, so a moving
// edge may sample its texture a hair apart. A quad drawn out of order would
// show a tile over an overlay or the other way round, far more than a level.
TEST_F(EffectsPictureTest, BatchedTransitionMatchesFaderByFaderDraws)
{
    state = std::make_unique<EffectsTestState>(1024, 768);
    ASSERT_TRUE(LoadData("Miscellaneous.orvx", 51000, 51044)) << "the data builder's sheets";
    auto faders = std::make_unique<FaderList>();
    faders->random.lent = &state->random;
    ASSERT_TRUE(faders->FaderInitialize(51000, 51001, 51002));
    uint32_t draws = 0;
    const auto batched = [&] {
        DrawStripes(1024, 768);
        // Overwritten by each of the 12 tiles, so after a comparison it holds the draw count of
        // the last tile, not a sum.
        draws = faders->Draw();
    };
    const auto oneByOne = [&] {
        DrawStripes(1024, 768);
        // The qualified call goes past FaderList::Draw to the base list's own, which draws the
        // faders one after another. This is the reference picture.
        faders->LinkedObjectList<Fader>::Draw();
    };
    // Differing pixels and the largest difference of a channel.
    const auto compare = [&](const std::string& moment, size_t allowedPixels, int allowedLevels) {
        const std::vector<uint8_t> expected = DrawTiled(4, 3, oneByOne);
        const std::vector<uint8_t> got = DrawTiled(4, 3, batched);
        size_t differing = 0;
        int largest = 0;
        for (size_t i = 0; i < expected.size(); i += 4)
        {
            // A pixel counts once, by its worst channel, alpha included. Two channels off by 1
            // make one differing pixel and a largest difference of 1.
            int pixelLargest = 0;
            for (size_t c = 0; c < 4; ++c)
                pixelLargest = std::max(pixelLargest, std::abs(int(expected[i + c]) - int(got[i + c])));
            differing += pixelLargest != 0 ? 1 : 0;
            largest = std::max(largest, pixelLargest);
        }
        EXPECT_LE(differing, allowedPixels) << moment;
        EXPECT_LE(largest, allowedLevels) << moment;
        // A picture is saved only for a moment that fails, with the one-by-one drawing on the left
        // and the batch on the right.
        if (differing > allowedPixels || largest > allowedLevels)
        {
            EXPECT_TRUE(GLCanvas::WritePNG("effects_batch_" + moment + ".png",
                                           SideBySide({expected, got}, 1024, 768), 2048, 768));
        }
    };
    // A thousandth of the screen: 786432 / 1000 gives 786 pixels in whole numbers.
    constexpr size_t kFewPixels = 1024 * 768 / 1000;
    for (uint32_t pattern = 0; pattern < 8; ++pattern)
    {
        // The same search as in the test above, for each pattern in turn: pattern p needs a first
        // number in [p/8, (p + 1)/8).
        for (uint32_t seed = 1;; ++seed)
        {
            state->random.Seed(seed);
            if (std::floor(8 * state->random.Unit()) == pattern)
            {
                state->random.Seed(seed);
                break;
            }
        }
        const std::string name = "pattern" + std::to_string(pattern);
        faders->StartMassFadeOut();
        compare(name + "-start", 0, 0);
        // Uses the count left by the comparison just made, so it has to stay right after it,
        // before tiles move.
        EXPECT_LE(draws, 1u + FaderList::kGlowImages) << name << ": the still grid";
        state->Run(0.3, [&] { faders->Update(); });
        compare(name + "-flying-off", kFewPixels, 1);
        // Starts while the fade-out is still under way at 0.3, so the comparison also covers
        // faders turned round in flight.
        faders->StartMassFadeIn();
        state->Run(0.35, [&] { faders->Update(); });
        compare(name + "-flying-in", kFewPixels, 1);
    }
}

TEST_F(EffectsPictureTest, Messages)
{
    state = std::make_unique<EffectsTestState>(768, 512);
    ASSERT_TRUE(LoadFonts()) << "the data builder's fonts";
    auto messages = std::make_unique<MessageList>();
    messages->view = &state->view;
    messages->random.lent = &state->random;
    messages->videoTimer = &state->timer;
    ASSERT_TRUE(messages->Initialize());
    messages->StartMessage("WARP READY", kMessageGreen, 1, 1, 0, true, false);
    messages->StartMessage("BOSS APPROACHING", kMessageRed, 1, 1, 0, true, false);
    messages->StartMessage("SHIELDS LOW", kMessageYellow, 1, 1, 0, true, true);
    messages->StartNumberMessage(200, 120, 250);
    messages->StartMessage("FUEL", kMessageCyan, 560, 160, 0.5, false, false);
    // Gives the messages 1.2 on the test clock to come in before the picture is taken.
    state->Run(1.2, [&] { messages->Update(); });
    const std::vector<uint8_t> scene = DrawTiled(3, 2, [&] {
        // Message::Draw is called on each list member directly, so the picture holds the messages
        // alone.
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
    // On a screen 512 high, row 0 lies at 0.80 * 512 = 410 and row 1 at 0.74 * 512 = 379. The two
    // bands lie around these heights and do not overlap.
    EXPECT_GT(count(400, 420, 1), 50) << "green row 0";
    EXPECT_GT(count(370, 389, 0), 50) << "red row 1";
    EXPECT_EQ(count(0, 60, 1) + count(0, 60, 0), 0) << "nothing at the bottom";
}

TEST_F(EffectsPictureTest, Distortions)
{
    state = std::make_unique<EffectsTestState>(256, 256);
    // Matches the globals to the test canvas for the length of this test. Set remembers the old
    // values, which TearDown puts back even if an assertion ends the test early.
    saved.Set(glBuffer.drawableWidth, kTile);
    saved.Set(glBuffer.drawableHeight, kTile);
    auto distortions = std::make_unique<DistortionList>();
    distortions->videoTimer = &state->timer;
    ASSERT_TRUE(distortions->Initialize(&general.distortionsOff));
    // Chosen before SetUpDistortions and MakeTextures, so that both work with the small size.
    distortions->detailLevel = 2; // every slot small: 128-pixel radius
    ASSERT_TRUE(distortions->SetUpDistortions());
    distortions->MakeTextures();
    // OpenGL never hands out 0 as a texture name, so 0 here would mean the texture was not made.
    ASSERT_NE(distortions->objects[5].textureName, 0u);
    ASSERT_TRUE(distortions->StartDistortion(Distortion::kSmall, 8, 128, 128, false));
    ASSERT_TRUE(distortions->StartDistortion(Distortion::kSmall, 1, 230, 20, true)); // half off the surface
    // Starting it succeeds all the same. With a radius of 128 it reaches no further right than
    // -272.
    ASSERT_TRUE(distortions->StartDistortion(Distortion::kSmall, 0, -400, 100, false)); // wholly off: skipped
    state->Run(0.4, [&] { distortions->Update(1.0); });
    GLCanvas::Begin();
    DrawStripes(256, 256);
    // Read between the stripes and the distortions on one canvas. There is no second Begin, since
    // the rings are to bend the stripes already drawn.
    const std::vector<uint8_t> before = GLCanvas::Read();
    // The two calls swap their last two flags, and the picture is read after both.
    distortions->Draw(state->view, 1.0, false, true);
    distortions->Draw(state->view, 1.0, true, false);
    const std::vector<uint8_t> after = GLCanvas::Read();
    EXPECT_TRUE(GLCanvas::WritePNG("effects_distortions.png", SideBySide({before, after}, kTile, kTile), 2 * kTile,
                                   kTile));

    int changedInside = 0;
    for (int y = 64; y < 192; ++y)
        for (int x = 64; x < 192; ++x)
            changedInside += std::abs(GLCanvas::Pixel(before, x, y)[0] - GLCanvas::Pixel(after, x, y)[0]) > 40;
    EXPECT_GT(changedInside, 1000) << "the stripes bend under the rings";
    // The top left corner is out of reach: its nearest pixel (15, 240) is about 159 from the ring
    // at (128, 128), whose radius is 128. ASSERT stops at the first bad pixel instead of reporting
    // up to 256 of them.
    for (int y = 240; y < 256; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(GLCanvas::Pixel(before, x, y)[0], GLCanvas::Pixel(after, x, y)[0])
                << "outside every ring at " << x << ", " << y;
}

TEST_F(EffectsPictureTest, Doodads)
{
    state = std::make_unique<EffectsTestState>(256, 256);
    // A disc in a 64 x 64 sprite: dark 40 out to radius 20, a bright rim of 230 from there to 30,
    // clear beyond. The record is declared before the sprite made from it and so outlives it.
    std::vector<uint8_t> record = SpriteRecordBuilder(ResourceLayout::HostByteOrder())
                                      .Format(SpriteRecord::kRGBA)
                                      .Size(64, 64)
                                      .Pixels([](uint32_t x, uint32_t y, uint8_t* pixel) {
                                          const double r = std::hypot(x - 31.5, y - 31.5);
                                          const uint8_t rim = r < 30 ? (r > 20 ? 230 : 40) : 0;
                                          const uint8_t alpha = r < 30 ? 255 : 0;
                                          // Colour is multiplied by alpha. As alpha is 0 or 255
                                          // here, a rim pixel keeps about (230, 138, 69) and one
                                          // outside the disc becomes 0 in every channel.
                                          pixel[0] = static_cast<uint8_t>(rim * alpha / 255);
                                          pixel[1] = static_cast<uint8_t>(rim * 0.6 * alpha / 255);
                                          pixel[2] = static_cast<uint8_t>(rim * 0.3 * alpha / 255);
                                          pixel[3] = alpha;
                                      })
                                      .Build();
    // Declared ahead of the doodad list, which is given its address, so it is destroyed after the
    // list.
    SpriteImage crater;
    ASSERT_TRUE(crater.InitializeFromMemory(record.data(), static_cast<uint32_t>(record.size())));
    auto doodads = std::make_unique<DoodadList>();
    doodads->random.lent = &state->random;
    doodads->videoTimer = &state->timer;
    ASSERT_TRUE(doodads->Initialize(state->view));
    doodads->InitializeScreenSize(state->view);
    Doodad* fading = nullptr;
    ASSERT_TRUE(doodads->StartDoodad(&crater, 64, 128, true, 30));
    ASSERT_TRUE(doodads->StartDoodad(&crater, 192, 190, false, 5));
    ASSERT_TRUE(doodads->StartDoodad(&crater, 192, 64, true, 0.1, &fading));
    fading->InitializeScreenSize(10, 10); // off its small view at once: it fades
    state->Run(1.11, [&] { doodads->Update(); });
    // Pins the fade at half before anything is drawn, so that a failure of the colour checks below
    // points to the drawing and not to the timing.
    ASSERT_EQ(fading->fading, 1);
    EXPECT_NEAR(fading->fadeLevel, 0.5, 0.01);
    GLCanvas::Begin(0, 0, 0.5, 0.5, 0.5);
    doodads->Draw(state->view);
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


// Lives at namespace scope because the billboard reaches its tables through a plain function
// pointer, which cannot capture a local of the test.
BillboardTables pictureTables;

const BillboardTables* PictureTables(const void*)
{
    return &pictureTables;
}

// Count of pixels of a rectangle within 40 of a colour (0 to 1 a channel) that is not black.
int CountColored(const std::vector<uint8_t>& pixels, int width, int x0, int y0, int x1, int y1, double red,
                 double green, double blue)
{
    const double want[3] = {red * 255, green * 255, blue * 255};
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
        {
            const uint8_t* p = GLCanvas::Pixel(pixels, x, y, width);
            // Keeps the black ground out. Without it a dark colour sought, such as (0, 0.1, 0),
            // would match every black pixel, as each channel is within 40.
            bool match = p[0] + p[1] + p[2] > 60;
            for (int c = 0; c < 3; ++c)
                match = match && std::fabs(p[c] - want[c]) < 40;
            n += match ? 1 : 0;
        }
    return n;
}

TEST_F(EffectsPictureTest, TutorialBillboardWithItsHighlight)
{
    state = std::make_unique<EffectsTestState>(1024, 768);
    ASSERT_TRUE(LoadData("Graphics.orvx", 53000, 53067));
    // Starts from empty tables and has the old contents put back afterwards, so the entry filled
    // in below does not leak into another test.
    saved.Set(pictureTables, BillboardTables());
    FakeAircraft aircraft;
    aircraft.present = true;
    aircraft.x = 300;
    aircraft.y = 200;
    auto board = std::make_unique<Billboard>();
    board->videoTimer = &state->timer;
    ASSERT_TRUE(board->Initialize(&aircraft.operations, &PictureTables));
    board->highlightImage = state->sprites->GetSpriteFromResourceID(53065);
    // A reference into the global tables, not a copy, so filling it in is what the billboard will
    // read through PictureTables.
    BillboardTableEntry& entry = pictureTables.tutorials[3];
    entry.present = 1;
    entry.image = state->sprites->GetSpriteFromResourceID(53005); // a 256 x 64 placard
    entry.moveType = kBillboardLeftHoldCentre;
    // The entry is to stop in the centre and hold. With a minimum time of 4.0 it is still there
    // when the picture is taken at 2.0.
    entry.minimumTime = 4.0;
    entry.scale = 200.0;
    pictureTables.anyTutorial = 1;
    ASSERT_NE(entry.image, nullptr);
    // 800, 600 is the point the highlight is drawn around; the ring checks at the end measure from
    // it.
    ASSERT_TRUE(board->StartBillboardTutorialEntry(3, 0.0, nullptr, true, 800, 600));
    state->Run(2.0, [&] { board->Update(); });
    ASSERT_EQ(board->state, Billboard::kHolding);
    const std::vector<uint8_t> scene = DrawTiled(4, 3, [&] {
        DrawStripes(1024, 768);
        board->Draw();
        board->DrawHighlight(state->view);
    });
    EXPECT_TRUE(GLCanvas::WritePNG("effects_billboard.png", scene, 1024, 768));

    const double stripes = (0.95 + 0.8 + 0.2 + 0.2 + 0.5 + 0.95) / 2 * 255;
    EXPECT_NEAR(MeanBrightness(scene, 1024, 0, 0, 100, 100), 0.3 * stripes, 0.05 * stripes)
        << "the backdrop darkens the screen to 30 %";
    const double bandX = board->x;
    // A band 400 wide around the billboard's own x and 20 high around the middle of the screen,
    // 768 / 2 = 384. Its limit of 0.35 is just above the 0.3 of the darkened stripes alone.
    const double picture = MeanBrightness(scene, 1024, static_cast<int>(bandX) - 200, 374,
                                          static_cast<int>(bandX) + 200, 394);
    EXPECT_GT(picture, 0.35 * stripes) << "the placard shows over the backdrop";
    // The highlight is a ring of 128 units at twice its size for tutorial 3, around its target.
    EXPECT_GT(MeanBrightness(scene, 1024, 895, 590, 915, 610), 0.5 * stripes) << "the ring's right side";
    EXPECT_LT(MeanBrightness(scene, 1024, 790, 590, 810, 610), 0.4 * stripes) << "its hollow middle";
}

TEST_F(EffectsPictureTest, WarpNexusFieldReadyAndCollapsed)
{
    state = std::make_unique<EffectsTestState>(512, 512);
    ASSERT_TRUE(LoadData("Graphics.orvx", 53000, 53067));
    auto nexus = std::make_unique<WarpNexus>();
    nexus->videoTimer = &state->timer;
    ASSERT_TRUE(nexus->Initialize());
    // Hands over the two sheets the nexus draws with. The pointers are checked next, since a sheet
    // that was not found would otherwise only show as a blank picture.
    nexus->StartStandyMode(state->sprites->GetSpriteFromResourceID(53002),
                           state->sprites->GetSpriteFromResourceID(53003));
    ASSERT_NE(nexus->nexusImage, nullptr);
    ASSERT_NE(nexus->blackHoleImage, nullptr);
    nexus->StartWarpField(256, 256);
    auto update = [&] { nexus->Update(); };
    // A dim ground, on which the additive glow shows.
    auto draw = [&] {
        DrawStripes(512, 512, 0.3);
        nexus->Draw(state->view);
        nexus->DrawBlackHole(state->view);
    };
    // The phases follow on from each other on one clock, so the order of these steps matters: each
    // picture is drawn before the next phase starts. The collapse is reached 3.0 + 3.5 = 6.5 after
    // activation.
    state->Run(3.0, update);
    const std::vector<uint8_t> field = DrawTiled(2, 2, draw);
    nexus->StartReadyPhase();
    state->Run(5.0, update);
    const std::vector<uint8_t> ready = DrawTiled(2, 2, draw);
    nexus->StartActivationPhase();
    state->Run(3.0, update);
    const std::vector<uint8_t> activating = DrawTiled(2, 2, draw);
    state->Run(3.5, update);
    ASSERT_EQ(nexus->phase, WarpNexus::kCollapsed);
    const std::vector<uint8_t> collapsed = DrawTiled(2, 2, draw);
    EXPECT_TRUE(GLCanvas::WritePNG("effects_warp_nexus.png",
                                   SideBySide({field, ready, activating, collapsed}, 512, 512), 2048, 512));

    // The dimmed stripes' mean, 0.3 * 459 = 138. The dim ground leaves the glow room to add light
    // before channels reach 255.
    const double ground = 0.3 * (0.95 + 0.8 + 0.2 + 0.2 + 0.5 + 0.95) / 2 * 255;
    EXPECT_GT(MeanBrightness(field, 512, 236, 236, 276, 276), ground + 20) << "the field glows";
    EXPECT_NEAR(MeanBrightness(field, 512, 0, 0, 40, 40), ground, 3) << "small while a field";
    // Light added over the whole picture, as a mean. The field is small among 262144 pixels, so
    // even a limit as low as 0.02 stands for about 5200 levels in sum.
    const double fieldGlow = MeanBrightness(field, 512, 0, 0, 512, 512) - ground;
    const double readyGlow = MeanBrightness(ready, 512, 0, 0, 512, 512) - ground;
    EXPECT_GT(fieldGlow, 0.02);
    EXPECT_GT(readyGlow, 4 * fieldGlow) << "larger and brighter when ready";
    EXPECT_GT(MeanBrightness(activating, 512, 0, 0, 512, 512), ground + 200) << "half way the grey layers flare";
    EXPECT_LT(MeanBrightness(collapsed, 512, 0, 0, 512, 512), 0.1 * ground) << "the black hole covers it all";
}

TEST_F(EffectsPictureTest, ItemIndicatorArrowsAndLabels)
{
    state = std::make_unique<EffectsTestState>(1024, 768);
    ASSERT_TRUE(LoadFonts());
    ASSERT_TRUE(LoadData("Graphics.orvx", 53000, 53067));
    FakeAircraft aircraft;
    FakePools pools;
    auto indicator = std::make_unique<ItemIndicator>();
    indicator->videoTimer = &state->timer;
    ASSERT_TRUE(indicator->Initialize(&aircraft.operations, &pools.sources));
    ASSERT_TRUE(indicator->StartIndicator(state->sprites->GetSpriteFromResourceID(53000)));
    // One target per category, each in its own direction far off the screen.
    const double far = 5000;
    for (int source = 0; source < kIndicatorTargetSourceCount; ++source)
    {
        // Spreads eleven directions evenly, about 32.7 degrees apart, so that no two arrows cover
        // each other. 0 points straight up and the angle grows clockwise: source 1 sits near
        // (2703, 4206).
        const double bearing = source * 2 * M_PI / 11;
        IndicatorTarget target;
        target.x = far * std::sin(bearing);
        target.y = far * std::cos(bearing);
        target.state = 1;
        pools.pools[source].push_back(target);
    }
    IndicatorTarget component;
    // Directions 9 and 10 of the eleven go to the component and the warp point. The component
    // joins the goody pool beside the ordinary target put there by the loop, and only its mark
    // sets it apart.
    component.x = far * std::sin(9 * 2 * M_PI / 11);
    component.y = far * std::cos(9 * 2 * M_PI / 11);
    component.timeMachineComponent = 1;
    pools.pools[kGoodyTargets].push_back(component);
    // The warp point is held by the indicator itself and has no pool, so it is set directly,
    // before the Update that works out the arrows.
    indicator->warpPointSet = 1;
    indicator->warpPointX = far * std::sin(10 * 2 * M_PI / 11);
    indicator->warpPointY = far * std::cos(10 * 2 * M_PI / 11);
    indicator->Update();
    for (int category = 0; category < kIndicatorCategoryCount; ++category)
        ASSERT_EQ(indicator->records[category].shown, 1) << category;
    const std::vector<uint8_t> scene = DrawTiled(4, 3, [&] {
        // With no size this draws nothing; it is called for the GL state it leaves, texturing on
        // and white as the colour.
        DrawStripes(0, 0);
        indicator->Draw();
    });
    EXPECT_TRUE(GLCanvas::WritePNG("effects_indicator.png", scene, 1024, 768));
    for (int category = 0; category < kIndicatorCategoryCount; ++category)
    {
        const ItemIndicator::IndicatorRecord& record = indicator->records[category];
        const ItemIndicator::CategoryInfo& info = ItemIndicator::kCategories[category];
        const int x = static_cast<int>(record.arrowX), y = static_cast<int>(record.arrowY);
        // Drawn at fade 0.5: the category colour less a half, over black.
        EXPECT_GT(CountColored(scene, 1024, std::max(0, x - 16), std::max(0, y - 16), std::min(1024, x + 16),
                               std::min(768, y + 16), std::max(0.0, info.red - 0.5), std::max(0.0, info.green - 0.5),
                               std::max(0.0, info.blue - 0.5)),
                  20)
            << info.label << " arrow at " << x << ", " << y;
    }

    // The warp point's arrow pulses: at the peak of its pulse it all but vanishes.
    indicator->highlight = 6;
    indicator->highlightPhase = M_PI / 2;
    const std::vector<uint8_t> pulsed = DrawTiled(4, 3, [&] { indicator->Draw(); });
    const ItemIndicator::IndicatorRecord& warp = indicator->records[kIndicatorWarpPoint];
    const ItemIndicator::IndicatorRecord& enemy = indicator->records[kIndicatorEnemy];
    auto around = [&](const std::vector<uint8_t>& picture, const ItemIndicator::IndicatorRecord& record) {
        const int x = static_cast<int>(record.arrowX), y = static_cast<int>(record.arrowY);
        return MeanBrightness(picture, 1024, std::max(0, x - 12), std::max(0, y - 12), std::min(1024, x + 12),
                              std::min(768, y + 12));
    };
    EXPECT_LT(around(pulsed, warp), 0.5 * around(scene, warp));
    EXPECT_NEAR(around(pulsed, enemy), around(scene, enemy), 1.0) << "the others do not pulse";
}

TEST_F(EffectsPictureTest, FlyingTextsSpringSlideAndLeave)
{
    state = std::make_unique<EffectsTestState>(768, 512);
    ASSERT_TRUE(LoadFonts());
    FakeParticles particles;
    auto texts = std::make_unique<FlyingTextList>();
    texts->random.lent = &state->random;
    texts->videoTimer = &state->timer;
    ASSERT_TRUE(texts->Initialize(&particles.operations, state->view));
    ASSERT_TRUE(texts->StartFlyingText(kFlyingTextSpring, "CREDITS", 384, 440, kBoldFont, kJustifyCenter, 1, 1, 1, 0,
                                       1, 3, 0));
    ASSERT_TRUE(texts->StartFlyingText(kFlyingTextFromLeft, "ENEMIES DESTROYED", 384, 320, kLargeFont,
                                       kJustifyCenter, 0.3, 1, 0.3, 0, 1, 0, 0));
    // The 2.87 holds this text back. Of the 2.5 + 0.4 = 2.9 that the test runs, about 0.03 is left
    // for its slide, which is why the picture catches it on the way.
    ASSERT_TRUE(texts->StartFlyingText(kFlyingTextFromRight, "SHOTS FIRED", 384, 200, kLargeFont, kJustifyCenter, 1,
                                       0.8, 0.2, 0, 1, 0, 2.87));
    ASSERT_TRUE(texts->StartFlyingText(kFlyingTextSpring, "GOODBYE", 384, 80, kBoldFont, kJustifyCenter, 1, 0.3, 0.3,
                                       0, 1, 0, 0));
    // The list's last object is the text just started, GOODBYE. Another text started before this
    // line would be picked instead.
    FlyingText* leaving = texts->lastObject;
    state->Run(2.5, [&] { texts->Update(); });
    leaving->leaving = 1;
    // The departure is timed from the present clock, so the next Run of 0.4 shows exactly 0.4 of
    // it.
    leaving->leaveStartTime = state->timer.clock;
    state->Run(0.4, [&] { texts->Update(); });
    // The text must still be in the list when drawn. Otherwise the dark band found below would
    // show that it was removed, not that it faded.
    ASSERT_TRUE(leaving->objectActive);
    const std::vector<uint8_t> scene = DrawTiled(3, 2, [&] {
        for (FlyingText* text = texts->GetFirstLinkedObject(); text != nullptr; text = texts->GetNextLinkedObject())
            text->Draw();
    });
    EXPECT_TRUE(GLCanvas::WritePNG("effects_flying_text.png", scene, 768, 512));
    // The rectangles are centred on the positions the texts were started with: x 384, and y 440,
    // 320 and 80 in turn.
    EXPECT_GT(MeanBrightness(scene, 768, 300, 425, 468, 455), 40) << "the spring settled on its line";
    EXPECT_GT(CountColored(scene, 768, 200, 305, 568, 335, 0.3, 1, 0.3), 200) << "the slide arrived";
    EXPECT_LT(MeanBrightness(scene, 768, 300, 65, 468, 95), 10) << "the leaving text has faded";
    // The right-hand text is half way in: beyond the target, short of the edge.
    EXPECT_GT(MeanBrightness(scene, 768, 560, 190, 760, 210), 20);
    EXPECT_LT(MeanBrightness(scene, 768, 200, 190, 300, 210), 5);
}

TEST_F(EffectsPictureTest, FloatersFadingInHoldingAndFadingOut)
{
    state = std::make_unique<EffectsTestState>(256, 256);
    ASSERT_TRUE(LoadData("Titles.orvx", 52000, 52053));
    FakeParticles particles;
    auto floaters = std::make_unique<FloaterList>();
    floaters->random.lent = &state->random;
    floaters->videoTimer = &state->timer;
    ASSERT_TRUE(floaters->Initialize(&particles.operations));
    // A wing nut that drifts up, one held at its start, one fading out; started so that all three show at once.
    ASSERT_TRUE(floaters->StartVerticalFloater(52007, 48, 60, false, true));
    ASSERT_TRUE(floaters->StartFloater(52007u, 128, 128, 0, 0, 0.5, 1.5, 5.0, 0.0, false));
    // Fading in and holding take 0.1 each and are over by 0.2. At 1.2 the fade-out of 2.0 is half
    // done, which gives the picture a floater between full and gone.
    ASSERT_TRUE(floaters->StartFloater(52007u, 208, 196, 0, 0, 0.1, 2.0, 0.1, 0.0, false));
    state->Run(1.2, [&] { floaters->Update(); });
    const Floater* rising = floaters->GetObject(0);
    const Floater* holding = floaters->GetObject(1);
    const Floater* fading = floaters->GetObject(2);
    // The states are checked before the picture, as the brightness checks compare a held floater
    // with a fading one and mean nothing if either is in another state.
    ASSERT_EQ(rising->state, Floater::kHolding);
    ASSERT_EQ(holding->state, Floater::kHolding);
    ASSERT_EQ(fading->state, Floater::kFadingOut);
    GLCanvas::Begin(0, 0, 0.1, 0.1, 0.2);
    floaters->Draw();
    const std::vector<uint8_t> scene = GLCanvas::Read();
    EXPECT_TRUE(GLCanvas::WritePNG("effects_floaters.png", scene, kTile, kTile));
    EXPECT_GT(rising->y, 60 + 5) << "drifting up";
    // The fake keeps what the floaters ask of the particle system, so the burst can be counted by
    // kind without drawing particles.
    EXPECT_EQ(particles.Count(FloaterList::kBurstParticleKind), 100);
    // Squares of 32 x 32 around the starts of the two floaters that stay put, (128, 128) and (208,
    // 196). The ground is taken from a patch at the left edge, away from all three.
    const double held = MeanBrightness(scene, kTile, 112, 112, 144, 144);
    const double faded = MeanBrightness(scene, kTile, 192, 180, 224, 212);
    const double ground = MeanBrightness(scene, kTile, 0, 200, 20, 220);
    EXPECT_GT(held, ground + 30);
    EXPECT_GT(faded, ground + 5);
    EXPECT_LT(faded, held - 15);
}

TEST_F(EffectsPictureTest, WeatherLayerTiledWithFlickeringCorners)
{
    state = std::make_unique<EffectsTestState>(256, 256);
    // Two layers of soft dots, the second offset, 32 units apart.
    for (uint32_t layer = 0; layer < 2; ++layer)
    {
        std::vector<uint8_t> record = SpriteRecordBuilder(ResourceLayout::HostByteOrder())
                                          .Format(SpriteRecord::kRGBA)
                                          .Size(32, 32)
                                          .Pixels([layer](uint32_t x, uint32_t y, uint8_t* pixel) {
                                              // The dot sits at the centre of the sheet in layer 0
                                              // and 8 pixels nearer the origin in layer 1, so the
                                              // two layers can be told apart in the picture.
                                              const double c = layer == 0 ? 15.5 : 7.5;
                                              const double r = std::hypot(x - c, y - c);
                                              // The dot falls from 255 at its centre to 165 at
                                              // radius 3 and about 75 at its edge. The cut at 6
                                              // keeps the value positive; further out 255 - r * 30
                                              // would go below 0 and not fit a byte.
                                              const uint8_t v = r < 6 ? static_cast<uint8_t>(255 - r * 30) : 0;
                                              pixel[0] = static_cast<uint8_t>(v * 0.7);
                                              pixel[1] = static_cast<uint8_t>(v * 0.8);
                                              pixel[2] = v;
                                              pixel[3] = v;
                                          })
                                          .Build();
        // The layers get neighbouring ids, 57000 and 57001, as SetUpWeatherEffect is given just
        // the first id and the number of layers.
        ASSERT_TRUE(state->sprites->InitializeNewSpriteFromData(record.data(), static_cast<uint32_t>(record.size()),
                                                                57000 + layer));
    }
    auto weather = std::make_unique<WeatherEffects>();
    weather->random.lent = &state->random;
    weather->videoTimer = &state->timer;
    ASSERT_TRUE(weather->Initialize());
    ASSERT_TRUE(weather->SetUpWeatherEffect(57000, 2, true, 1.0, 0.9, 0.5, 1.0, 1.0, 256, 256));
    GLCanvas::Begin(0, 0, 0.05, 0.05, 0.1);
    weather->Draw(0, 0, 0, 0, 0, 0, 1.0);
    const std::vector<uint8_t> beforeStart = GLCanvas::Read();
    // The bare ground measures (0.05 + 0.05 + 0.1) * 255 = 51, so 60 leaves little room for
    // anything drawn on it.
    EXPECT_LT(MeanBrightness(beforeStart, kTile, 0, 0, kTile, kTile), 60) << "nothing before a start";
    weather->StartWeatherEffects();
    state->Run(1.3, [&] { weather->Update(); });
    // By 1.3 the effect must have moved on from layer 0, so the picture shows that layers change
    // with time.
    ASSERT_EQ(weather->currentLayer, 1);
    GLCanvas::Begin(0, 0, 0.05, 0.05, 0.1);
    weather->Draw(0, 0, 0, 0, 5, 0, 1.0);
    const std::vector<uint8_t> scene = GLCanvas::Read();
    EXPECT_TRUE(GLCanvas::WritePNG("effects_weather.png", scene, kTile, kTile));
    // The dots repeat every 32 units across the screen.
    int repeats = 0;
    // Compares blue along row 128 with the pixel one tile of 32 further right. That makes 224
    // pairs, of which more than 200 must agree to within 40; the rest allows for corners that
    // flicker differently.
    for (int x = 0; x + 32 < kTile; ++x)
        repeats += std::abs(GLCanvas::Pixel(scene, x, 128)[2] - GLCanvas::Pixel(scene, x + 32, 128)[2]) < 40;
    EXPECT_GT(repeats, 200);
    EXPECT_GT(MeanBrightness(scene, kTile, 0, 0, kTile, kTile), 30);
}

} // namespace
