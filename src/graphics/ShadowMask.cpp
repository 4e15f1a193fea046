#include "ShadowMask.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "Logger.h"

// No GL call at exit: the program's context, made once, frees its textures when it goes.
ShadowMask::~ShadowMask() = default;

bool ShadowMask::AddCorners(const float positions[8])
{
    if (quadCount >= kMaxQuads)
        return false;
    std::copy(positions, positions + 8, corners[quadCount++]);
    return true;
}

void ShadowMask::Reset()
{
    if (texture != 0)
    {
        const GLuint name = texture;
        glDeleteTextures(1, &name);
    }
    texture = 0;
    left = bottom = width = height = 0;
    quadCount = 0;
}

bool ShadowMask::Build(const std::function<void()>& draw)
{
    if (texture != 0)
    {
        const GLuint name = texture;
        glDeleteTextures(1, &name);
        texture = 0;
    }
    if (quadCount == 0)
        return false;
    // The corners in window coordinates, through the frame's matrices and viewport.
    GLdouble modelView[16], projection[16];
    GLint viewport[4] = {0, 0, 0, 0};
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (viewport[2] <= 0 || viewport[3] <= 0)
        return false;
    double low[2] = {INFINITY, INFINITY}, high[2] = {-INFINITY, -INFINITY};
    for (int q = 0; q < quadCount; ++q)
        for (int c = 0; c < 4; ++c)
        {
            const double in[4] = {corners[q][2 * c], corners[q][2 * c + 1], 0.0, 1.0};
            double eye[4] = {}, clip[4] = {};
            for (int row = 0; row < 4; ++row)
                for (int k = 0; k < 4; ++k)
                    eye[row] += modelView[k * 4 + row] * in[k];
            for (int row = 0; row < 4; ++row)
                for (int k = 0; k < 4; ++k)
                    clip[row] += projection[k * 4 + row] * eye[k];
            if (clip[3] <= 0.0)
                return false;
            for (int axis = 0; axis < 2; ++axis)
            {
                const double window =
                    viewport[axis] + (clip[axis] / clip[3] + 1.0) * 0.5 * viewport[axis + 2];
                low[axis] = std::min(low[axis], window);
                high[axis] = std::max(high[axis], window);
            }
        }
    // Whole pixels holding every pixel centre a quad can cover, inside the viewport.
    const auto x0 = static_cast<GLint>(std::max<double>(std::floor(low[0]), viewport[0]));
    const auto y0 = static_cast<GLint>(std::max<double>(std::floor(low[1]), viewport[1]));
    const auto x1 = static_cast<GLint>(std::min<double>(std::ceil(high[0]), viewport[0] + viewport[2]));
    const auto y1 = static_cast<GLint>(std::min<double>(std::ceil(high[1]), viewport[1] + viewport[3]));
    if (x1 <= x0 || y1 <= y0)
        return false;

    // The shadows onto white inside the box: each pixel ends as the product
    // of their factors.
    const GLboolean scissoring = glIsEnabled(GL_SCISSOR_TEST);
    GLint scissorBox[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_SCISSOR_BOX, scissorBox);
    GLfloat clearColor[4] = {0, 0, 0, 0};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColor);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x0, y0, x1 - x0, y1 - y0);
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    draw();
    GLuint name = 0;
    glGenTextures(1, &name);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    while (glGetError() != GL_NO_ERROR)
    {
    }
    glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, x0, y0, x1 - x0, y1 - y0, 0);
    const bool copied = glGetError() == GL_NO_ERROR;
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    glClearColor(clearColor[0], clearColor[1], clearColor[2], clearColor[3]);
    glScissor(scissorBox[0], scissorBox[1], scissorBox[2], scissorBox[3]);
    if (scissoring == GL_FALSE)
        glDisable(GL_SCISSOR_TEST);
    if (!copied)
    {
        LOG_MESSAGE("The shadows could not be kept in a texture; they are drawn one by one.");
        glDeleteTextures(1, &name);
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
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}
