// Quads drawn in runs from vertex arrays against the same quads drawn one by
// one in immediate mode: the same pixels, whatever the runs and however
// often the buffer fills.
#include "GLDrawingFixture.h"

#include <GL/gl.h>

#include <vector>

#include "QuadRuns.h"

namespace {

using QuadRunsTest = GLDrawingFixture;

struct Quad
{
    uint32_t sheet; // 0 or 1
    uint32_t additive;
    float positions[8], textureCoordinates[8];
    float colour[4];
};

void Blend(uint32_t additive)
{
    glBlendFunc(GL_SRC_ALPHA, additive != 0 ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
}

std::vector<uint8_t> ReadAll()
{
    std::vector<uint8_t> pixels(GLDrawingFixture::kSize * GLDrawingFixture::kSize * 4);
    glReadPixels(0, 0, GLDrawingFixture::kSize, GLDrawingFixture::kSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// The quads in immediate mode, one glBegin/glEnd each, over a cleared canvas.
void DrawOneByOne(const std::vector<Quad>& quads, const uint32_t (&textures)[2])
{
    GLDrawingFixture::ClearTo(30, 60, 90);
    glEnable(GL_BLEND);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    for (const Quad& q : quads)
    {
        Blend(q.additive);
        glBindTexture(GL_TEXTURE_2D, textures[q.sheet]);
        glColor4fv(q.colour);
        glBegin(GL_QUADS);
        for (int k = 0; k < 4; ++k)
        {
            glTexCoord2f(q.textureCoordinates[2 * k], q.textureCoordinates[2 * k + 1]);
            glVertex2f(q.positions[2 * k], q.positions[2 * k + 1]);
        }
        glEnd();
    }
}

// A quad of side `w` at (x, y), its far edge shifted by `turn` of its side,
// showing its whole sheet.
void PlaceParallelogram(Quad* q, float x, float y, float w, float turn)
{
    const float corners[8] = {x, y, x + turn * w, y + w, x + w + turn * w, y + w, x + w, y};
    const float uv[8] = {0, 0, 0, 1, 1, 1, 1, 0};
    for (int k = 0; k < 8; ++k)
    {
        q->positions[k] = corners[k];
        q->textureCoordinates[k] = uv[k];
    }
}

TEST_F(QuadRunsTest, RunsDrawThePictureOfTheQuadsDrawnOneByOne)
{
    std::unique_ptr<SpriteImage> sheets[2];
    for (int k = 0; k < 2; ++k)
    {
        sheets[k] = LoadSheet(HostSheet().Size(16, 16).Pixels([k](uint32_t x, uint32_t y, uint8_t* p) {
            p[0] = static_cast<uint8_t>(x * 16);
            p[1] = static_cast<uint8_t>(k == 0 ? y * 16 : 255 - y * 16);
            p[2] = static_cast<uint8_t>(k * 200);
            p[3] = static_cast<uint8_t>((x + y) * 8);
        }));
        ASSERT_NE(sheets[k], nullptr);
    }
    const uint32_t textures[2] = {sheets[0]->Texture(), sheets[1]->Texture()};
    ASSERT_NE(textures[0], textures[1]);

    // Overlapping quads, turned a little, in runs of varying length of one
    // sheet and blending, and single quads that break the runs.
    std::vector<Quad> quads;
    for (uint32_t i = 0; i < 37; ++i)
    {
        Quad q{};
        q.sheet = (i / 3) % 2;
        q.additive = (i / 5) % 2;
        const float x = 4.0f + static_cast<float>((i * 7) % 40), y = 3.0f + static_cast<float>((i * 11) % 44);
        const float w = 10.0f + static_cast<float>(i % 9), turn = 0.1f * static_cast<float>(i % 4);
        PlaceParallelogram(&q, x, y, w, turn);
        q.colour[0] = 0.2f + 0.02f * static_cast<float>(i);
        q.colour[1] = 1.0f - 0.02f * static_cast<float>(i);
        q.colour[2] = 0.5f;
        q.colour[3] = 0.3f + 0.015f * static_cast<float>(i);
        quads.push_back(q);
    }

    DrawOneByOne(quads, textures);
    GLfloat oneByOneColour[4], oneByOneTexture[4];
    glGetFloatv(GL_CURRENT_COLOR, oneByOneColour);
    glGetFloatv(GL_CURRENT_TEXTURE_COORDS, oneByOneTexture);
    const std::vector<uint8_t> oneByOne = ReadAll();

    // A buffer of 37 quads holds them all; one of 8 draws in parts.
    for (const uint32_t capacity : {37u, 8u})
    {
        ClearTo(30, 60, 90);
        glEnable(GL_BLEND);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        OrderedQuadRuns runs(capacity, &Blend);
        for (const Quad& q : quads)
            runs.Add(textures[q.sheet], q.additive, q.positions, q.textureCoordinates, q.colour[0], q.colour[1],
                     q.colour[2], q.colour[3]);
        EXPECT_EQ(runs.QuadCount(), capacity == 37u ? 37u : 37u % 8u);
        const uint32_t draws = runs.Draw();
        EXPECT_EQ(runs.QuadCount(), 0u);
        // Runs break where the sheet or the blending changes (at every 3rd
        // and 5th quad: 17 breaks) and, in the small buffer, where a part
        // ends (at quads 8, 16 and 32; 24 breaks anyway).
        EXPECT_EQ(draws, capacity == 37u ? 18u : 21u);
        const std::vector<uint8_t> batched = ReadAll();
        int differing = 0;
        for (size_t i = 0; i < batched.size(); i += 4)
            differing += batched[i] != oneByOne[i] || batched[i + 1] != oneByOne[i + 1] ||
                         batched[i + 2] != oneByOne[i + 2];
        EXPECT_EQ(differing, 0) << "capacity " << capacity;
        GLfloat colour[4], texture[4];
        glGetFloatv(GL_CURRENT_COLOR, colour);
        glGetFloatv(GL_CURRENT_TEXTURE_COORDS, texture);
        for (int k = 0; k < 4; ++k)
        {
            EXPECT_FLOAT_EQ(colour[k], oneByOneColour[k]);
            EXPECT_FLOAT_EQ(texture[k], oneByOneTexture[k]);
        }
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ(static_cast<uint32_t>(bound), textures[quads.back().sheet]);
    }
    // Not a blank comparison: the quads changed most of the backdrop.
    int changed = 0;
    for (size_t i = 0; i < oneByOne.size(); i += 4)
        changed += oneByOne[i] != 30 || oneByOne[i + 1] != 60 || oneByOne[i + 2] != 90;
    EXPECT_GT(changed, kSize * kSize / 3);
}

// One run far longer than a single draw takes, its quads overlapping and
// many crossing the canvas's edges (clipped): the run is drawn in parts, in
// order, and gives the pixels of its quads drawn one by one.
TEST_F(QuadRunsTest, ALongRunCrossingTheEdgesGivesThePictureOfItsQuadsOneByOne)
{
    const auto texel = [](uint32_t x, uint32_t y, uint8_t* p) {
        p[0] = static_cast<uint8_t>(x * 16);
        p[1] = static_cast<uint8_t>(y * 16);
        p[2] = 120;
        p[3] = static_cast<uint8_t>(60 + (x ^ y) * 8);
    };
    std::unique_ptr<SpriteImage> sheet = LoadSheet(HostSheet().Size(16, 16).Pixels(texel));
    ASSERT_NE(sheet, nullptr);
    const uint32_t textures[2] = {sheet->Texture(), sheet->Texture()};
    constexpr uint32_t kQuads = 300;
    std::vector<Quad> quads;
    for (uint32_t i = 0; i < kQuads; ++i)
    {
        Quad q{};
        const float x = -12.0f + static_cast<float>((i * 13) % (kSize + 16));
        const float y = -12.0f + static_cast<float>((i * 29) % (kSize + 16));
        const float w = 9.0f + static_cast<float>(i % 7), turn = 0.15f * static_cast<float>(i % 3);
        PlaceParallelogram(&q, x, y, w, turn);
        q.colour[0] = static_cast<float>(i % 10) / 10.0f;
        q.colour[1] = 1.0f - static_cast<float>(i % 5) / 5.0f;
        q.colour[2] = 0.7f;
        q.colour[3] = 0.25f + static_cast<float>(i % 4) * 0.2f;
        quads.push_back(q);
    }
    DrawOneByOne(quads, textures);
    const std::vector<uint8_t> oneByOne = ReadAll();

    ClearTo(30, 60, 90);
    glEnable(GL_BLEND);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    OrderedQuadRuns runs(kQuads, &Blend);
    for (const Quad& q : quads)
        runs.Add(textures[0], 0, q.positions, q.textureCoordinates, q.colour[0], q.colour[1], q.colour[2],
                 q.colour[3]);
    EXPECT_EQ(runs.Draw(), 1u); // one run
    const std::vector<uint8_t> batched = ReadAll();
    int differing = 0, changed = 0;
    for (size_t i = 0; i < batched.size(); i += 4)
    {
        differing += batched[i] != oneByOne[i] || batched[i + 1] != oneByOne[i + 1] ||
                     batched[i + 2] != oneByOne[i + 2];
        changed += oneByOne[i] != 30 || oneByOne[i + 1] != 60 || oneByOne[i + 2] != 90;
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(changed, kSize * kSize / 2);
}

TEST_F(QuadRunsTest, AnEmptyBufferDrawsNothing)
{
    OrderedQuadRuns runs(4, &Blend);
    EXPECT_EQ(runs.Draw(), 0u);
}

} // namespace
