/*
 * Renders a set of darkening quads once and keeps the darkened part of the window as a texture
 * that later frames are multiplied by. Quads are collected first, then Build projects them to a
 * window box, draws them, scans the pixels read back and copies the smallest darkened rectangle;
 * Apply lays that rectangle over a frame. The texture name, the built flag and the box change
 * together: built with texture 0 means the shadows darken nothing, and Apply then returns at once.
 */
#include "ShadowMask.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "Logger.h"

// No GL call at exit: the program's context, made once, frees its textures when it goes.
ShadowMask::~ShadowMask() = default;

bool ShadowMask::AddCorners(const float positions[8])
{
    if (quadCount >= kMaxQuads)
        return false;
    // quadCount is the next free slot and grows in the same expression, so the limit test above
    // has to come first.
    std::copy(positions, positions + 8, corners[quadCount++]);
    return true;
}

// Forget leaves the corner count alone because Build also calls it and still needs the corners.
// Zeroing the count here lets the next AddCorners start again at slot 0.
void ShadowMask::Reset()
{
    Forget();
    quadCount = 0;
}

// Needs the drawing context current when a texture is held, since it deletes it.
void ShadowMask::Forget()
{
    if (texture != 0)
    {
        const GLuint name = texture;
        glDeleteTextures(1, &name);
    }
    // With the name back at 0, a second call deletes nothing and Apply draws nothing.
    texture = 0;
    built = false;
    left = bottom = width = height = 0;
}

namespace {

// Turns a failed allocation into false, so that Build can put the GL state back before it leaves.
bool TryResize(std::vector<uint8_t>& bytes, size_t size)
{
    try
    {
        bytes.resize(size);
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    return true;
}

// Build has switched the scissor test on by the time this runs, so it needs undoing only where it
// was off before.
void RestoreState(GLboolean scissoring, const GLint scissorBox[4], const GLfloat clearColor[4])
{
    glClearColor(clearColor[0], clearColor[1], clearColor[2], clearColor[3]);
    glScissor(scissorBox[0], scissorBox[1], scissorBox[2], scissorBox[3]);
    if (scissoring == GL_FALSE)
        glDisable(GL_SCISSOR_TEST);
}

} // namespace

bool ShadowMask::Build(const std::function<void()>& draw)
{
    Forget();
    if (quadCount == 0)
        return false;
    // The corners in window coordinates, through the frame's matrices and viewport.
    GLdouble modelView[16], projection[16];
    // The zeros count as an empty viewport if the query writes nothing, and Build then leaves
    // before changing any state.
    GLint viewport[4] = {0, 0, 0, 0};
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (viewport[2] <= 0 || viewport[3] <= 0)
        return false;
    // Inverted infinities let the first corner set both ends of the range.
    double low[2] = {INFINITY, INFINITY}, high[2] = {-INFINITY, -INFINITY};
    for (int q = 0; q < quadCount; ++q)
        for (int c = 0; c < 4; ++c)
        {
            const double in[4] = {corners[q][2 * c], corners[q][2 * c + 1], 0.0, 1.0};
            double eye[4] = {}, clip[4] = {};
            // OpenGL matrices are stored by column, so row r of column k is element k * 4 + r.
            for (int row = 0; row < 4; ++row)
                for (int k = 0; k < 4; ++k)
                    eye[row] += modelView[k * 4 + row] * in[k];
            for (int row = 0; row < 4; ++row)
                for (int k = 0; k < 4; ++k)
                    clip[row] += projection[k * 4 + row] * eye[k];
            // A corner at or behind the eye plane has no usable window position, so no box can be
            // drawn around the quads.
            if (clip[3] <= 0.0)
                return false;
            for (int axis = 0; axis < 2; ++axis)
            {
                // Maps -1..1 onto the viewport: with an origin of 100 and a width of 800, 0.5
                // becomes 100 + 1.5 * 0.5 * 800 = 700.
                const double window =
                    viewport[axis] + (clip[axis] / clip[3] + 1.0) * 0.5 * viewport[axis + 2];
                low[axis] = std::min(low[axis], window);
                high[axis] = std::max(high[axis], window);
            }
        }
    // Whole pixels holding every pixel centre a quad can cover, inside the viewport.
    auto x0 = static_cast<GLint>(std::max<double>(std::floor(low[0]), viewport[0]));
    auto y0 = static_cast<GLint>(std::max<double>(std::floor(low[1]), viewport[1]));
    auto x1 = static_cast<GLint>(std::min<double>(std::ceil(high[0]), viewport[0] + viewport[2]));
    auto y1 = static_cast<GLint>(std::min<double>(std::ceil(high[1]), viewport[1] + viewport[3]));
    if (x1 <= x0 || y1 <= y0)
        return false;

    // The shadows onto white inside the box: each pixel ends as the product
    // of their factors.
    const GLboolean scissoring = glIsEnabled(GL_SCISSOR_TEST);
    GLint scissorBox[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_SCISSOR_BOX, scissorBox);
    GLfloat clearColor[4] = {0, 0, 0, 0};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColor);
    // glClear obeys the scissor box, which keeps the white inside the box.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x0, y0, x1 - x0, y1 - y0);
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    draw();
    // Only the pixels the shadows darken need the pass: the box shrinks to them.
    const GLint boxWidth = x1 - x0, boxHeight = y1 - y0;
    std::vector<uint8_t> pixels;
    if (!TryResize(pixels, static_cast<size_t>(boxWidth) * static_cast<size_t>(boxHeight) * 3))
    {
        RestoreState(scissoring, scissorBox, clearColor);
        LOG_MESSAGE("The shadows could not be kept in a texture; they are drawn one by one.");
        return false;
    }
    GLint packAlignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
    // Rows must be packed without padding: at an alignment of 4, a row of 5 pixels would take 16
    // bytes instead of 15 and the row offsets below would be wrong.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x0, y0, boxWidth, boxHeight, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
    // The range starts inverted; a highX still at -1 after the scan means no pixel was darkened.
    GLint lowX = boxWidth, lowY = boxHeight, highX = -1, highY = -1;
    for (GLint y = 0; y < boxHeight; ++y)
    {
        const uint8_t* row = pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(boxWidth) * 3;
        // The three bytes ANDed give 255 only when each is 255, so one channel below white is
        // enough to count.
        for (GLint x = 0; x < boxWidth; ++x)
            if ((row[3 * x] & row[3 * x + 1] & row[3 * x + 2]) != 255)
            {
                lowX = std::min(lowX, x);
                highX = std::max(highX, x);
                lowY = std::min(lowY, y);
                highY = std::max(highY, y);
            }
    }
    built = true;
    if (highX < 0)
    {
        // Nothing is darkened: nothing to lay over a frame.
        RestoreState(scissoring, scissorBox, clearColor);
        return true;
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture(GL_TEXTURE_2D, name);
    // The default minifying filter expects mipmaps, and with level 0 alone the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Older errors are drained so that the check after the copy speaks for the copy alone.
    while (glGetError() != GL_NO_ERROR)
    {
    }
    // The far edges are taken from the old origin before it moves: x0 = 100, lowX = 5 and highX =
    // 9 give x1 = 110, then x0 = 105, a width of 5.
    x1 = x0 + highX + 1;
    y1 = y0 + highY + 1;
    x0 += lowX;
    y0 += lowY;
    glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, x0, y0, x1 - x0, y1 - y0, 0);
    const bool copied = glGetError() == GL_NO_ERROR;
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    RestoreState(scissoring, scissorBox, clearColor);
    if (!copied)
    {
        LOG_MESSAGE("The shadows could not be kept in a texture; they are drawn one by one.");
        glDeleteTextures(1, &name);
        built = false;
        return false;
    }
    texture = name;
    left = x0;
    bottom = y0;
    width = x1 - x0;
    height = y1 - y0;
    return true;
}

void ShadowMask::Apply() const
{
    if (texture == 0)
        return;
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (viewport[2] <= 0 || viewport[3] <= 0)
        return;
    // Window pixels one to one: each texel lands on the pixel it was copied from.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(viewport[0], viewport[0] + viewport[2], viewport[1], viewport[1] + viewport[3], -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    glEnable(GL_BLEND);
    // The result is the frame's colour times the texel: 200 under a texel of 128 becomes about
    // 100, and white leaves the frame as it is.
    glBlendFunc(GL_ZERO, GL_SRC_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    const auto x0 = static_cast<GLfloat>(left), y0 = static_cast<GLfloat>(bottom);
    const auto x1 = static_cast<GLfloat>(left + width), y1 = static_cast<GLfloat>(bottom + height);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(x0, y0);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(x1, y0);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(x1, y1);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(x0, y1);
    glEnd();
    // The texture environment most drawing expects; every draw sets its own blending.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    // Popping this matrix last leaves the modelview mode current. Texturing, blending and the
    // texture binding stay as set above.
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}
