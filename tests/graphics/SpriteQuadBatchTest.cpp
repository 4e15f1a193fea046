// Sprites drawn inside a SpriteQuadBatch scope against the same draws made
// one by one: the same pixels and the same state left behind, for scenes
// that mix sheets, overlaps, turns, colour modes, untextured shapes, clipped
// draws and text-like runs.
#include "GLDrawingFixture.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

#include "GLUtilities.h"
#include "QuadRuns.h"
#include "SpriteQuadBatch.h"

namespace {

constexpr int kSize = GLDrawingFixture::kSize;

// Filled by the fixture's SetUp and handed to scenes by plain reference, because drawing and
// tinting act on the sheets themselves. A value a scene stores in one therefore outlives that
// scene.
struct Sheets
{
    std::unique_ptr<SpriteImage> warm, cool, grey;
};

// Premultiplied sheets with soft edges, so that order shows where they overlap.
std::unique_ptr<SpriteImage> Gradient(int red, int green, int blue)
{
    return GLDrawingFixture::LoadSheet(
        GLDrawingFixture::HostSheet().Format(SpriteRecord::kRGBA).Size(16, 16).Grid(2, 2).Frames(0, 3).Pixels(
            [=](uint32_t x, uint32_t y, uint8_t* p) {
                // Alpha runs from 80 at a frame's first pixel to 80 + 7 * 20 + 7 * 3 = 241 at its
                // last. It never reaches 255, so whatever lies beneath always shows through and a
                // swapped order changes the pixels.
                const int alpha = 80 + static_cast<int>((x % 8) * 20 + (y % 8) * 3);
                // Frames count row by row through the 2 x 2 grid of 8-pixel cells: pixel (9, 3) is
                // in frame 1, pixel (3, 9) in frame 2.
                const int frame = static_cast<int>((y / 8) * 2 + x / 8);
                // Red falls by 30 a frame so that the four frames can be told apart. It stops at
                // zero, since a negative value would wrap in the cast: a red of 60 gives 60, 30,
                // 0, 0.
                p[0] = static_cast<uint8_t>((red - frame * 30 > 0 ? red - frame * 30 : 0) * alpha / 255);
                p[1] = static_cast<uint8_t>(green * alpha / 255);
                p[2] = static_cast<uint8_t>(blue * alpha / 255);
                p[3] = static_cast<uint8_t>(alpha);
            }));
}

// What a caller could notice after drawing. Two of these are compared field by field, so a new
// field also needs its own expectation in the scene test.
struct State
{
    GLint texture = 0, source = 0, destination = 0, environment = 0, matrixMode = 0;
    GLfloat colour[4] = {};
    GLboolean textured = GL_FALSE, blended = GL_FALSE;
};

// Has to be called after a batch's scope has closed, or it would miss what the closing draws do to
// the state.
State ReadState()
{
    State s;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &s.texture);
    glGetIntegerv(GL_BLEND_SRC, &s.source);
    glGetIntegerv(GL_BLEND_DST, &s.destination);
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &s.environment);
    glGetIntegerv(GL_MATRIX_MODE, &s.matrixMode);
    glGetFloatv(GL_CURRENT_COLOR, s.colour);
    s.textured = glIsEnabled(GL_TEXTURE_2D);
    s.blended = glIsEnabled(GL_BLEND);
    return s;
}

std::vector<uint8_t> ReadFrame()
{
    glFinish();
    std::vector<uint8_t> pixels(static_cast<size_t>(kSize) * kSize * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Four bytes a pixel in RGBA order, which lets the comparison tell the channel from the byte
    // index modulo 4.
    glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

struct SceneCase
{
    const char* name;
    std::function<void(Sheets&)> draw;
};

// Each scene runs twice, first plainly and then in a batch, so it must issue the same calls each
// time and not rely on anything the other run left behind.
const SceneCase kScenes[] = {
    {"overlapping sheets in turn",
     [](Sheets& s) {
         // The sheet changes with every sprite, so gathering the quads by texture alone would put
         // overlapping ones in the wrong order.
         for (int i = 0; i < 6; ++i)
         {
             SpriteImage& sheet = i % 2 == 0 ? *s.warm : *s.cool;
             sheet.Draw(14.0 + 6 * i, 20.0 + 3 * i, static_cast<unsigned short>(i % 4), 0.0, 1.5);
         }
     }},
    {"turned, stretched and scaled",
     [](Sheets& s) {
         s.warm->Draw(20, 20, 0.7);
         s.warm->DrawScaled(30, 34, 2, 1.1, 2.0, 0.75);
         s.cool->DrawScaledRotated(40, 30, 1, 0.5, -0.9, 2.5, 1.2);
         s.cool->Draw(26, 40, 3, -2.2, 1.8);
     }},
    {"colour modes, flashes and shadows",
     [](Sheets& s) {
         s.warm->Draw(24, 24, 0, 0.3, 2.0, PlayFieldShadow, 0.6);
         s.cool->Draw(30, 28, 1, 0.0, 2.0, PlayFieldFlashRed, 0.4);
         s.warm->Draw(34, 32, 2, -0.4, 2.0, PlayFieldGlow, 0.7);
         // The sheet keeps this tint after the scene. DrawScene sets it back to 1.0 before each
         // run, otherwise the second run would start from a different colour than the first.
         s.warm->colorRed = 0.2;
         s.warm->Draw(38, 36, 3, 0.0, 2.0, PlayFieldColorFade, 0.3);
         s.grey->Draw(28, 40, 0.2, 2.0);
     }},
    {"an untextured shape between sprites",
     [](Sheets& s) {
         s.warm->Draw(24, 24, 0, 0.0, 2.5);
         // The rectangle belongs above the first sprite and under the second, so quads gathered
         // before it must reach the frame before it does.
         FillRectangle(20, 20, 44, 30, 0.1, 0.3, 0.2, 0.6);
         glEnable(GL_TEXTURE_2D);
         s.cool->Draw(30, 28, 1, 0.2, 2.5);
     }},
    {"a clipped draw between sprites",
     [](Sheets& s) {
         s.warm->Draw(28, 28, 0, 0.0, 2.5);
         s.cool->Draw(32, 32, 0.3, 20, 20, 16, 16);
         s.warm->Draw(36, 30, 1, 0.0, 2.5);
     }},
    {"sprites under and over vertex array runs",
     [](Sheets& s) {
         s.warm->Draw(24, 30, 0, 0.0, 2.5);
         OrderedQuadRuns runs(4, nullptr);
         // Four corners with two coordinates each.
         float positions[8], textureCoordinates[8];
         // Only works out the corners here; the quad is drawn by the run below, between the two
         // sprites of the other sheet.
         s.cool->QuadCorners(32, 30, 2, 0.4, 2.5, 2.5, positions, textureCoordinates);
         // The sheet's colours are already multiplied by alpha, so the source factor is one.
         glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
         runs.Add(s.cool->Texture(), 0, positions, textureCoordinates, 1, 1, 1, 1);
         runs.Draw();
         s.warm->Draw(40, 30, 3, 0.0, 2.5);
     }},
    {"a model-view move around the draws",
     [](Sheets& s) {
         glPushMatrix();
         // The scale applies first, then the move: (20, 24) lands at 20 * 1.3 + 10 = 36 and 24 *
         // 1.3 - 4 = 27.2. The batch must use the matrix in force at each draw, since it is popped
         // before the last sprite and long before the scope ends.
         glTranslated(10.0, -4.0, 0.0);
         glScaled(1.3, 1.3, 1.3);
         s.warm->Draw(20, 24, 0, 0.3, 1.0);
         s.cool->Draw(26, 28, 1, 0.0, 1.0);
         glPopMatrix();
         s.warm->Draw(30, 30, 2, 0.0, 1.0);
     }},
    {"tinted bare quads",
     [](Sheets& s) {
         glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
         glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
         for (int i = 0; i < 5; ++i)
         {
             // The tint changes before every quad, so a batch has to keep a colour for each one.
             // Neither cast wraps: red goes from 255 down to 95 and green from 0 up to 240.
             glColor4ub(static_cast<GLubyte>(255 - 40 * i), static_cast<GLubyte>(60 * i), 200, 220);
             s.grey->RenderImage(16.0 + 7 * i, 32.0, 0, 0.2 * i, 2.0, 2.0);
         }
     }},
};

class SpriteQuadBatchTest : public GLDrawingFixture
{
protected:
    void SetUp() override
    {
        GLDrawingFixture::SetUp();
        // A skip in the base SetUp only returns from that function, so it has to be tested here
        // before any sheet is loaded.
        if (IsSkipped())
            return;
        sheets.warm = Gradient(250, 140, 40);
        sheets.cool = Gradient(60, 160, 250);
        // One flat grey of 150, the value the scope tests look for once their quads are drawn.
        sheets.grey = LoadSheet(HostSheet().Format(SpriteRecord::kLuminance).Size(16, 16).Fill({150}));
        ASSERT_TRUE(sheets.warm && sheets.cool && sheets.grey);
    }

    // The scene drawn from a cleared frame in a fresh state, with or without
    // a batch; the pixels and the state it leaves.
    std::vector<uint8_t> DrawScene(const SceneCase& scene, bool batched, State* after)
    {
        // The scene test repeats these three numbers as its background; change them together.
        ClearTo(51, 102, 153);
        glBlendFunc(GL_ONE, GL_ZERO);
        glColor4f(1, 1, 1, 1);
        sheets.warm->colorRed = sheets.warm->colorGreen = sheets.warm->colorBlue = 1.0;
        if (batched)
        {
            // The inner block ends the batch, which draws what is still gathered, before the state
            // and the pixels are read below.
            sprite_quad_batch::Scope batch;
            scene.draw(sheets);
        }
        else
        {
            scene.draw(sheets);
        }
        *after = ReadState();
        return ReadFrame();
    }

    Sheets sheets;
};

TEST_F(SpriteQuadBatchTest, BatchedScenesMatchTheirDrawsOneByOne)
{
    for (const SceneCase& scene : kScenes)
    {
        SCOPED_TRACE(scene.name);
        State oneByOneState, batchedState;
        const std::vector<uint8_t> oneByOne = DrawScene(scene, false, &oneByOneState);
        const std::vector<uint8_t> batched = DrawScene(scene, true, &batchedState);
        // The scene changes the frame, and the batch gives its pixels
        // (within the rounding of a matrix made on the processor).
        int changed = 0, differing = 0, worst = 0;
        for (size_t i = 0; i < oneByOne.size(); ++i)
        {
            // The clear colour for this byte's channel, with alpha taken as opaque.
            const int background = (i % 4 == 0) ? 51 : (i % 4 == 1) ? 102 : (i % 4 == 2) ? 153 : 255;
            // Counts channels, not pixels: a red of 60 is 9 away from 51 and counts, 59 does not.
            // Without this check two empty frames would pass as equal.
            changed += std::abs(oneByOne[i] - background) > 8;
            const int difference = std::abs(oneByOne[i] - batched[i]);
            // Up to eight channels may be off by more than 2. How far off is not limited; the
            // worst is only reported.
            differing += difference > 2;
            worst = std::max(worst, difference);
        }
        EXPECT_GT(changed, 100);
        EXPECT_LE(differing, 8) << "worst difference " << worst;
        EXPECT_EQ(oneByOneState.texture, batchedState.texture);
        EXPECT_EQ(oneByOneState.source, batchedState.source);
        EXPECT_EQ(oneByOneState.destination, batchedState.destination);
        EXPECT_EQ(oneByOneState.environment, batchedState.environment);
        EXPECT_EQ(oneByOneState.matrixMode, batchedState.matrixMode);
        EXPECT_EQ(oneByOneState.textured, batchedState.textured);
        EXPECT_EQ(oneByOneState.blended, batchedState.blended);
        for (int c = 0; c < 4; ++c)
            EXPECT_FLOAT_EQ(oneByOneState.colour[c], batchedState.colour[c]) << "colour channel " << c;
    }
}

TEST_F(SpriteQuadBatchTest, QuadsWaitForTheScopeToEnd)
{
    ClearTo(0, 0, 0);
    {
        sprite_quad_batch::Scope batch;
        EXPECT_TRUE(sprite_quad_batch::Gathering());
        sheets.grey->Draw(kSize / 2, kSize / 2, 0.0, 2.0);
        // Gathered: nothing on the frame yet, but the sheet's texture is
        // bound as the draw would leave it.
        EXPECT_TRUE(SameColor(ReadPixel(kSize / 2, kSize / 2), 0, 0, 0));
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ(static_cast<GLuint>(bound), sheets.grey->Texture());
    }
    EXPECT_FALSE(sprite_quad_batch::Gathering());
    // Opaque grey over black leaves the sheet's own value.
    EXPECT_TRUE(SameColor(ReadPixel(kSize / 2, kSize / 2), 150, 150, 150));
}

TEST_F(SpriteQuadBatchTest, NestedScopesDrawWhenTheOutermostEnds)
{
    ClearTo(0, 0, 0);
    {
        sprite_quad_batch::Scope outer;
        {
            sprite_quad_batch::Scope inner;
            sheets.grey->Draw(kSize / 2, kSize / 2, 0.0, 2.0);
        }
        // Still black, so the end of the inner scope did not draw.
        EXPECT_TRUE(SameColor(ReadPixel(kSize / 2, kSize / 2), 0, 0, 0));
    }
    EXPECT_TRUE(SameColor(ReadPixel(kSize / 2, kSize / 2), 150, 150, 150));
}

TEST_F(SpriteQuadBatchTest, MoreQuadsThanTheBatchHoldsKeepTheirOrder)
{
    // Thousands of alternating quads over one spot: the last one drawn is
    // the one on top, batched or not.
    const auto draw = [this] {
        // An odd count makes the last index, 5000, even, so the warm sheet ends on top. Losing the
        // order when the batch fills up would show a different mix, as both sheets are
        // translucent.
        for (int i = 0; i < 5001; ++i)
            (i % 2 == 0 ? *sheets.warm : *sheets.cool).Draw(kSize / 2, kSize / 2, 0, 0.0, 3.0);
    };
    ClearTo(0, 0, 0);
    draw();
    const GLDrawingFixture::Pixel oneByOne = ReadPixel(kSize / 2, kSize / 2);
    ClearTo(0, 0, 0);
    {
        sprite_quad_batch::Scope batch;
        draw();
    }
    EXPECT_TRUE(SameColor(ReadPixel(kSize / 2, kSize / 2), oneByOne[0], oneByOne[1], oneByOne[2]));
}

} // namespace
