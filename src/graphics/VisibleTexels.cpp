#include "VisibleTexels.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "SpriteImage.h"
#include "SpriteSheet.h"

TexelBox VisibleTexelBox(const SpriteSheet& sheet)
{
    const TexelBox whole{0, 0, sheet.width, sheet.height};
    const bool withAlpha = sheet.glFormat == sprite_format::kGLRGBA || sheet.glFormat == sprite_format::kGLAlpha ||
                           sheet.glFormat == sprite_format::kGLLuminanceAlpha;
    if (!withAlpha || sheet.pixels == nullptr || sheet.width == 0 || sheet.height == 0)
        return whole;
    // Rows lie packed, as the texture is uploaded (an unpack alignment of 1).
    const uint32_t bytes = SpriteSheet::BytesPerPixelOf(sheet.glFormat);
    const size_t rowBytes = static_cast<size_t>(sheet.width) * bytes;
    TexelBox box{sheet.width, sheet.height, 0, 0};
    for (uint32_t row = 0; row < sheet.height; ++row)
    {
        const uint8_t* texel = sheet.pixels + row * rowBytes;
        for (uint32_t column = 0; column < sheet.width; ++column, texel += bytes)
        {
            bool zero = true;
            for (uint32_t k = 0; k < bytes; ++k)
                zero = zero && texel[k] == 0;
            if (zero)
                continue;
            box.left = std::min(box.left, column);
            box.right = std::max(box.right, column + 1);
            box.top = std::min(box.top, row);
            box.bottom = std::max(box.bottom, row + 1);
        }
    }
    return box.Empty() ? TexelBox{} : box;
}

namespace {

// A model-view point in window coordinates; false behind the eye.
bool WindowPoint(const double (&modelView)[16], const double (&projection)[16], const GLint (&viewport)[4], double x,
                 double y, double* windowX, double* windowY)
{
    double eye[4];
    for (int row = 0; row < 4; ++row)
        eye[row] = modelView[row] * x + modelView[4 + row] * y + modelView[12 + row];
    double clip[4];
    for (int row = 0; row < 4; ++row)
        clip[row] = projection[row] * eye[0] + projection[4 + row] * eye[1] + projection[8 + row] * eye[2] +
                    projection[12 + row] * eye[3];
    if (!(clip[3] > 0.0))
        return false;
    *windowX = viewport[0] + (clip[0] / clip[3] + 1.0) * 0.5 * viewport[2];
    *windowY = viewport[1] + (clip[1] / clip[3] + 1.0) * 0.5 * viewport[3];
    return true;
}

// A window coordinate as a scissor edge, held where an int keeps it.
int Edge(double value)
{
    constexpr double kLimit = 1 << 24;
    return static_cast<int>(std::clamp(value, -kLimit, kLimit));
}

} // namespace

VisibleTexelScissor::VisibleTexelScissor(const SpriteImage& image, const TexelBox& visible, double x, double y,
                                         unsigned short frame, double angle, double xScaleFactor,
                                         double yScaleFactor)
{
    wasEnabled = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
    glGetIntegerv(GL_SCISSOR_BOX, previous);
    std::copy(previous, previous + 4, box);
    // The quad's corners: 0 at (left, top) of the frame's texture box, 1 at
    // (left, bottom), 3 at (right, top).
    float positions[8], coordinates[8];
    image.QuadCorners(x, y, frame, angle, xScaleFactor, yScaleFactor, positions, coordinates);
    const double u0 = coordinates[0], v0 = coordinates[1], u1 = coordinates[6], v1 = coordinates[3];
    if (image.width == 0 || image.height == 0 || u1 == u0 || v1 == v0)
        return;
    int narrowed[4] = {0, 0, 0, 0};
    if (!visible.Empty())
    {
        // A pixel's bilinear sample reaches half a texel beyond its texel:
        // one texel of margin on every side, held inside the frame.
        const double width = image.width, height = image.height;
        const auto within = [](double value, double a, double b) {
            return std::clamp(value, std::min(a, b), std::max(a, b));
        };
        const double us[2] = {within((visible.left - 1.0) / width, u0, u1),
                              within((visible.right + 1.0) / width, u0, u1)};
        const double vs[2] = {within((visible.top - 1.0) / height, v0, v1),
                              within((visible.bottom + 1.0) / height, v0, v1)};
        double modelView[16], projection[16];
        GLint viewport[4];
        glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glGetIntegerv(GL_VIEWPORT, viewport);
        double least[2] = {HUGE_VAL, HUGE_VAL}, most[2] = {-HUGE_VAL, -HUGE_VAL};
        for (const double u : us)
            for (const double v : vs)
            {
                const double s = (u - u0) / (u1 - u0), t = (v - v0) / (v1 - v0);
                const double px = positions[0] + s * (positions[6] - positions[0]) + t * (positions[2] - positions[0]);
                const double py = positions[1] + s * (positions[7] - positions[1]) + t * (positions[3] - positions[1]);
                double wx = 0, wy = 0;
                if (!WindowPoint(modelView, projection, viewport, px, py, &wx, &wy))
                    return;
                least[0] = std::min(least[0], wx);
                least[1] = std::min(least[1], wy);
                most[0] = std::max(most[0], wx);
                most[1] = std::max(most[1], wy);
            }
        // A pixel is drawn when its centre lies in the quad: a pixel more on
        // every side covers any rounding of the corners.
        narrowed[0] = Edge(std::floor(least[0]) - 1.0);
        narrowed[1] = Edge(std::floor(least[1]) - 1.0);
        narrowed[2] = Edge(std::ceil(most[0]) + 1.0) - narrowed[0];
        narrowed[3] = Edge(std::ceil(most[1]) + 1.0) - narrowed[1];
    }
    if (wasEnabled)
    {
        const int left = std::max(narrowed[0], previous[0]), bottom = std::max(narrowed[1], previous[1]);
        const int right = std::min(narrowed[0] + narrowed[2], previous[0] + previous[2]);
        const int top = std::min(narrowed[1] + narrowed[3], previous[1] + previous[3]);
        narrowed[0] = left;
        narrowed[1] = bottom;
        narrowed[2] = right - left;
        narrowed[3] = top - bottom;
    }
    if (narrowed[2] <= 0 || narrowed[3] <= 0)
        narrowed[0] = narrowed[1] = narrowed[2] = narrowed[3] = 0;
    std::copy(narrowed, narrowed + 4, box);
    glEnable(GL_SCISSOR_TEST);
    glScissor(box[0], box[1], box[2], box[3]);
}

VisibleTexelScissor::~VisibleTexelScissor()
{
    glScissor(previous[0], previous[1], previous[2], previous[3]);
    if (!wasEnabled)
        glDisable(GL_SCISSOR_TEST);
}
