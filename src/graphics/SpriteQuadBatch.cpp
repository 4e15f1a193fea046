#include "SpriteQuadBatch.h"

#include <GL/gl.h>

#include <memory>

#include "QuadRuns.h"

namespace sprite_quad_batch {

namespace {

// Quads held before the batch draws what it has and goes on.
constexpr uint32_t kCapacity = 2048;

// The blend factors and texture environments a run's state tag names, by
// their place in these tables.
constexpr GLenum kFactors[] = {GL_ZERO,
                               GL_ONE,
                               GL_SRC_COLOR,
                               GL_ONE_MINUS_SRC_COLOR,
                               GL_SRC_ALPHA,
                               GL_ONE_MINUS_SRC_ALPHA,
                               GL_DST_ALPHA,
                               GL_ONE_MINUS_DST_ALPHA,
                               GL_DST_COLOR,
                               GL_ONE_MINUS_DST_COLOR,
                               GL_SRC_ALPHA_SATURATE};
constexpr GLenum kEnvironments[] = {GL_MODULATE, GL_REPLACE, GL_DECAL, GL_BLEND};
constexpr uint32_t kNone = ~0u;

template <size_t N>
uint32_t PlaceIn(const GLenum (&table)[N], GLint value)
{
    for (uint32_t i = 0; i < N; ++i)
        if (static_cast<GLint>(table[i]) == value)
            return i;
    return kNone;
}

// Source factor, destination factor, environment and whether texturing is on.
uint32_t TagOf(uint32_t source, uint32_t destination, uint32_t environment, bool textured)
{
    return source | destination << 4 | environment << 8 | (textured ? 1u : 0u) << 12;
}

void ApplyTag(uint32_t tag)
{
    glBlendFunc(kFactors[tag & 15], kFactors[(tag >> 4) & 15]);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<GLint>(kEnvironments[(tag >> 8) & 15]));
    if (((tag >> 12) & 1) != 0)
        glEnable(GL_TEXTURE_2D);
    else
        glDisable(GL_TEXTURE_2D);
}

// The live state's tag; kNone when the batch does not carry it.
uint32_t CurrentTag()
{
    if (glIsEnabled(GL_SCISSOR_TEST) || glIsEnabled(GL_ALPHA_TEST))
        return kNone;
    GLint source = 0, destination = 0, environment = 0;
    glGetIntegerv(GL_BLEND_SRC, &source);
    glGetIntegerv(GL_BLEND_DST, &destination);
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &environment);
    const uint32_t s = PlaceIn(kFactors, source), d = PlaceIn(kFactors, destination);
    const uint32_t e = PlaceIn(kEnvironments, environment);
    if (s == kNone || d == kNone || e == kNone)
        return kNone;
    return TagOf(s, d, e, glIsEnabled(GL_TEXTURE_2D) == GL_TRUE);
}

std::unique_ptr<OrderedQuadRuns> runs;
int depth = 0;
bool flushing = false;
bool allowed = true;

} // namespace

Scope::Scope()
{
    if (!runs)
        runs = std::make_unique<OrderedQuadRuns>(kCapacity, &ApplyTag);
    ++depth;
}

Scope::~Scope()
{
    if (--depth == 0)
        Flush();
}

void Allow(bool gather)
{
    Flush();
    allowed = gather;
}

bool Gathering()
{
    return allowed && depth > 0 && !flushing;
}

bool Add(uint32_t texture, const double local[6], double x0, double y0, double x1, double y1, double u0, double v0,
         double u1, double v1)
{
    if (!Gathering())
        return false;
    const uint32_t tag = CurrentTag();
    GLfloat m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    // Only a model-view matrix that keeps the quad flat in z = 0 and affine
    // is carried; the batch draws in the plane.
    if (tag == kNone || m[2] != 0.0f || m[6] != 0.0f || m[14] != 0.0f || m[3] != 0.0f || m[7] != 0.0f ||
        m[15] != 1.0f)
    {
        Flush();
        return false;
    }
    // The corners in the order the immediate draw gives them.
    const double cornerX[4] = {x0, x0, x1, x1}, cornerY[4] = {y0, y1, y1, y0};
    const double cornerU[4] = {u0, u0, u1, u1}, cornerV[4] = {v0, v1, v1, v0};
    float positions[8], textureCoordinates[8];
    for (int i = 0; i < 4; ++i)
    {
        const double lx = local[0] * cornerX[i] + local[2] * cornerY[i] + local[4];
        const double ly = local[1] * cornerX[i] + local[3] * cornerY[i] + local[5];
        positions[2 * i] = static_cast<float>(m[0] * lx + m[4] * ly + m[12]);
        positions[2 * i + 1] = static_cast<float>(m[1] * lx + m[5] * ly + m[13]);
        textureCoordinates[2 * i] = static_cast<float>(cornerU[i]);
        textureCoordinates[2 * i + 1] = static_cast<float>(cornerV[i]);
    }
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    // A full batch is drawn here, with the live state given back, rather
    // than by the runs themselves.
    if (runs->QuadCount() == kCapacity)
        Flush();
    runs->Add(texture, tag, positions, textureCoordinates, colour[0], colour[1], colour[2], colour[3]);
    // What drawing it at once would have left current.
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexCoord2d(u1, v0);
    return true;
}

void Flush()
{
    if (flushing || !runs || runs->QuadCount() == 0)
        return;
    flushing = true;
    // The live state, given back after the runs.
    GLint texture = 0, source = 0, destination = 0, environment = 0, matrixMode = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    glGetIntegerv(GL_BLEND_SRC, &source);
    glGetIntegerv(GL_BLEND_DST, &destination);
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &environment);
    glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
    GLfloat colour[4], textureCoordinate[4], modelView[16];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    glGetFloatv(GL_CURRENT_TEXTURE_COORDS, textureCoordinate);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
    const GLboolean textured = glIsEnabled(GL_TEXTURE_2D), blended = glIsEnabled(GL_BLEND);
    // Every quad held was taken with neither test on (a draw that comes
    // with one flushes them first).
    const GLboolean scissored = glIsEnabled(GL_SCISSOR_TEST), alphaTested = glIsEnabled(GL_ALPHA_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_ALPHA_TEST);

    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_BLEND);
    runs->Draw();

    glLoadMatrixf(modelView);
    glMatrixMode(static_cast<GLenum>(matrixMode));
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
    glBlendFunc(static_cast<GLenum>(source), static_cast<GLenum>(destination));
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, environment);
    glColor4fv(colour);
    glTexCoord4fv(textureCoordinate);
    if (textured)
        glEnable(GL_TEXTURE_2D);
    else
        glDisable(GL_TEXTURE_2D);
    if (!blended)
        glDisable(GL_BLEND);
    if (scissored)
        glEnable(GL_SCISSOR_TEST);
    if (alphaTested)
        glEnable(GL_ALPHA_TEST);
    flushing = false;
}

} // namespace sprite_quad_batch
