#include "GlowQuadTrim.h"

#include <algorithm>
#include <cmath>

bool GlowQuadTrim::Measure(const uint8_t* rgba, int imageWidth, int imageHeight, int stride)
{
    width = height = 0;
    if (rgba == nullptr || imageWidth <= 0 || imageHeight <= 0 || imageWidth > kMaxTexels ||
        imageHeight > kMaxTexels || stride < imageWidth * 4)
        return false;
    std::fill(columnColour, columnColour + kMaxTexels, uint8_t{0});
    std::fill(columnAlpha, columnAlpha + kMaxTexels, uint8_t{0});
    std::fill(rowColour, rowColour + kMaxTexels, uint8_t{0});
    std::fill(rowAlpha, rowAlpha + kMaxTexels, uint8_t{0});
    for (int y = 0; y < imageHeight; ++y)
    {
        const uint8_t* row = rgba + static_cast<size_t>(y) * static_cast<size_t>(stride);
        for (int x = 0; x < imageWidth; ++x)
        {
            const uint8_t* texel = row + 4 * x;
            const uint8_t colour = std::max({texel[0], texel[1], texel[2]});
            columnColour[x] = std::max(columnColour[x], colour);
            columnAlpha[x] = std::max(columnAlpha[x], texel[3]);
            rowColour[y] = std::max(rowColour[y], colour);
            rowAlpha[y] = std::max(rowAlpha[y], texel[3]);
        }
    }
    width = imageWidth;
    height = imageHeight;
    return true;
}

bool GlowQuadTrim::MayAdd(int texelColour, int texelAlpha, int colourLevel, int alphaLevel)
{
    // The fragment's channel and alpha at 8 bits, each product rounded up
    // (no renderer rounds it higher); what the blend adds, their product
    // over 255, rounds to nothing below half a level.
    const int colour = (texelColour * colourLevel + 254) / 255;
    const int alpha = (texelAlpha * alphaLevel + 254) / 255;
    return colour * alpha * 2 >= 255;
}

bool GlowQuadTrim::LiveBox(double colour, double alpha, double* left, double* right, double* top,
                           double* bottom) const
{
    *left = *top = 0.0;
    *right = *bottom = 1.0;
    if (width == 0)
        return true;
    // A level above what a value rounds to (a value of nothing stays
    // nothing: it multiplies to nothing whatever the rounding).
    const auto level = [](double value) {
        const double clamped = std::clamp(value, 0.0, 1.0);
        return clamped == 0.0 ? 0 : std::min(255, static_cast<int>(std::ceil(clamped * 255.0)) + 1);
    };
    const int colourLevel = level(colour), alphaLevel = level(alpha);
    // The first and last columns (rows) with a texel that may add.
    const auto span = [&](const uint8_t* colours, const uint8_t* alphas, int count, int* first, int* last) {
        *first = count;
        *last = -1;
        for (int i = 0; i < count; ++i)
            if (MayAdd(colours[i], alphas[i], colourLevel, alphaLevel))
            {
                *first = std::min(*first, i);
                *last = i;
            }
        return *last >= 0;
    };
    int firstColumn = 0, lastColumn = 0, firstRow = 0, lastRow = 0;
    if (!span(columnColour, columnAlpha, width, &firstColumn, &lastColumn) ||
        !span(rowColour, rowAlpha, height, &firstRow, &lastRow))
        return false;
    // A texture that wraps blends its edge texels into each other: where one
    // may add, the whole width (height) is kept.
    if (firstColumn == 0 || lastColumn == width - 1)
        firstColumn = -1, lastColumn = width;
    if (firstRow == 0 || lastRow == height - 1)
        firstRow = -1, lastRow = height;
    // Texel i spans [i, i + 1) of the frame, its centre at i + 1/2; a
    // filtered sample takes some of it when it lies less than a texel from
    // that centre, inside (i - 1/2, i + 3/2). Half a texel more of slack.
    *left = std::max(0.0, (firstColumn - 1.0) / width);
    *right = std::min(1.0, (lastColumn + 2.0) / width);
    *top = std::max(0.0, (firstRow - 1.0) / height);
    *bottom = std::min(1.0, (lastRow + 2.0) / height);
    return true;
}

void TrimQuadCorners(const float positions[8], const float textureCoordinates[8], double left, double right,
                     double top, double bottom, float trimmedPositions[8], float trimmedTextureCoordinates[8])
{
    // Corners 0 to 3 are the frame's top left, bottom left, bottom right and
    // top right. A point of the frame is found down its left and right edges,
    // then across between the two: corners that share a coordinate (a quad
    // square to the screen, which a renderer may fill as a rectangle) still
    // share it exactly, and a box edge at 0 or 1 gives the corner itself.
    const auto at = [](const float* corners, int axis, double across, double down) {
        const double leftEdge = corners[axis] + (double(corners[2 + axis]) - corners[axis]) * down;
        const double rightEdge = corners[6 + axis] + (double(corners[4 + axis]) - corners[6 + axis]) * down;
        return static_cast<float>(leftEdge + (rightEdge - leftEdge) * across);
    };
    const double across[4] = {left, left, right, right};
    const double down[4] = {top, bottom, bottom, top};
    for (int corner = 0; corner < 4; ++corner)
        for (int axis = 0; axis < 2; ++axis)
        {
            trimmedPositions[2 * corner + axis] = at(positions, axis, across[corner], down[corner]);
            trimmedTextureCoordinates[2 * corner + axis] =
                at(textureCoordinates, axis, across[corner], down[corner]);
        }
}
