#include "VisibleTexels.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "GLUtilities.h"
#include "SpriteImage.h"
#include "SpriteSheet.h"

namespace {

bool HasAlpha(const SpriteSheet& sheet)
{
    return sheet.glFormat == sprite_format::kGLRGBA || sheet.glFormat == sprite_format::kGLAlpha ||
           sheet.glFormat == sprite_format::kGLLuminanceAlpha;
}

// Whether the texels are read from the pixels (else the whole sheet shows).
bool Readable(const SpriteSheet& sheet)
{
    return HasAlpha(sheet) && sheet.pixels != nullptr && sheet.width != 0 && sheet.height != 0;
}

// The columns [left, right) of a row's texels that are not all zero (left
// >= right when none). Rows lie packed, as the texture is uploaded (an
// unpack alignment of 1).
void RowSpan(const SpriteSheet& sheet, uint32_t row, uint32_t* left, uint32_t* right)
{
    const uint32_t bytes = SpriteSheet::BytesPerPixelOf(sheet.glFormat);
    const uint8_t* texel = sheet.pixels + static_cast<size_t>(row) * sheet.width * bytes;
    *left = sheet.width;
    *right = 0;
    for (uint32_t column = 0; column < sheet.width; ++column, texel += bytes)
    {
        bool zero = true;
        for (uint32_t k = 0; k < bytes; ++k)
            zero = zero && texel[k] == 0;
        if (zero)
            continue;
        *left = std::min(*left, column);
        *right = column + 1;
    }
}

// The visible texels of rows [top, bottom), or an empty box.
TexelBox RowsBox(const SpriteSheet& sheet, uint32_t top, uint32_t bottom)
{
    if (!Readable(sheet))
        return top < bottom ? TexelBox{0, top, sheet.width, bottom} : TexelBox{};
    TexelBox box{sheet.width, bottom, 0, top};
    for (uint32_t row = top; row < bottom; ++row)
    {
        uint32_t left = 0, right = 0;
        RowSpan(sheet, row, &left, &right);
        if (left >= right)
            continue;
        box.left = std::min(box.left, left);
        box.right = std::max(box.right, right);
        box.top = std::min(box.top, row);
        box.bottom = row + 1;
    }
    return box.Empty() ? TexelBox{} : box;
}

} // namespace

TexelBox VisibleTexelBox(const SpriteSheet& sheet)
{
    return RowsBox(sheet, 0, sheet.height);
}

TexelBands VisibleTexelBands(const SpriteSheet& sheet)
{
    TexelBands bands;
    const TexelBox whole = VisibleTexelBox(sheet);
    if (whole.Empty())
        return bands;
    const uint32_t height = whole.bottom - whole.top;
    for (int b = 0; b < TexelBands::kCount; ++b)
        bands.bands[b] = RowsBox(sheet, whole.top + height * b / TexelBands::kCount,
                                 whole.top + height * (b + 1) / TexelBands::kCount);
    return bands;
}

namespace {

// A window coordinate as a scissor edge, held where an int keeps it.
int Edge(double value)
{
    constexpr double kLimit = 1 << 24;
    return static_cast<int>(std::clamp(value, -kLimit, kLimit));
}

} // namespace

VisibleTexelStrips::VisibleTexelStrips(const SpriteImage& image, const TexelBands& visible, double x, double y,
                                       unsigned short frame, double angle, double xScaleFactor, double yScaleFactor)
{
    wasEnabled = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
    glGetIntegerv(GL_SCISSOR_BOX, previous);
    // Until narrowed, one draw with the scissor state as found.
    count = 1;
    std::copy(previous, previous + 4, strips[0]);
    // The quad's corners: 0 at (left, top) of the frame's texture box, 1 at
    // (left, bottom), 3 at (right, top).
    float positions[8], coordinates[8];
    image.QuadCorners(x, y, frame, angle, xScaleFactor, yScaleFactor, positions, coordinates);
    const double u0 = coordinates[0], v0 = coordinates[1], u1 = coordinates[6], v1 = coordinates[3];
    if (image.width == 0 || image.height == 0 || u1 == u0 || v1 == v0)
        return;
    double modelView[16], projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    // Each band's window box: left, bottom, right, top.
    int boxes[TexelBands::kCount][4];
    int shown = 0;
    const double width = image.width, height = image.height;
    const auto within = [](double value, double a, double b) {
        return std::clamp(value, std::min(a, b), std::max(a, b));
    };
    for (const TexelBox& band : visible.bands)
    {
        if (band.Empty())
            continue;
        // A pixel's bilinear sample reaches half a texel beyond its texel:
        // one texel of margin on every side, held inside the frame.
        const double us[2] = {within((band.left - 1.0) / width, u0, u1), within((band.right + 1.0) / width, u0, u1)};
        const double vs[2] = {within((band.top - 1.0) / height, v0, v1),
                              within((band.bottom + 1.0) / height, v0, v1)};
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
        int* box = boxes[shown++];
        box[0] = Edge(std::floor(least[0]) - 1.0);
        box[1] = Edge(std::floor(least[1]) - 1.0);
        box[2] = Edge(std::ceil(most[0]) + 1.0);
        box[3] = Edge(std::ceil(most[1]) + 1.0);
    }
    narrowing = true;
    count = 0;
    if (shown > 0)
    {
        int bottom = boxes[0][1], top = boxes[0][3];
        for (int b = 1; b < shown; ++b)
        {
            bottom = std::min(bottom, boxes[b][1]);
            top = std::max(top, boxes[b][3]);
        }
        // Strips of equal height, each as wide as the bands it meets.
        const int step = std::max(1, (top - bottom + kMostStrips - 1) / kMostStrips);
        for (int stripBottom = bottom; stripBottom < top && count < kMostStrips; stripBottom += step)
        {
            const int stripTop = std::min(top, stripBottom + step);
            int left = 0, right = 0;
            bool met = false;
            for (int b = 0; b < shown; ++b)
            {
                if (boxes[b][3] <= stripBottom || boxes[b][1] >= stripTop)
                    continue;
                left = met ? std::min(left, boxes[b][0]) : boxes[b][0];
                right = met ? std::max(right, boxes[b][2]) : boxes[b][2];
                met = true;
            }
            if (met)
                Add(left, stripBottom, right, stripTop);
        }
    }
    // Nothing to show: one draw that touches no pixel.
    if (count == 0)
    {
        std::fill(strips[0], strips[0] + 4, 0);
        count = 1;
    }
}

void VisibleTexelStrips::Add(int left, int bottom, int right, int top)
{
    if (wasEnabled)
    {
        left = std::max(left, previous[0]);
        bottom = std::max(bottom, previous[1]);
        right = std::min(right, previous[0] + previous[2]);
        top = std::min(top, previous[1] + previous[3]);
    }
    if (right <= left || top <= bottom)
        return;
    int* strip = strips[count++];
    strip[0] = left;
    strip[1] = bottom;
    strip[2] = right - left;
    strip[3] = top - bottom;
}

bool VisibleTexelStrips::Next()
{
    if (current + 1 >= count)
        return false;
    ++current;
    if (narrowing)
    {
        glEnable(GL_SCISSOR_TEST);
        glScissor(strips[current][0], strips[current][1], strips[current][2], strips[current][3]);
    }
    return true;
}

VisibleTexelStrips::~VisibleTexelStrips()
{
    if (!narrowing)
        return;
    glScissor(previous[0], previous[1], previous[2], previous[3]);
    if (!wasEnabled)
        glDisable(GL_SCISSOR_TEST);
}
