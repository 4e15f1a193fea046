#include "GlowQuadTrim.h"

#include <algorithm>
#include <cmath>

template <typename MayChange>
bool GlowQuadTrim::Box(MayChange mayChange, double* left, double* right, double* top, double* bottom) const
{
    *left = *top = 0.0;
    *right = *bottom = 1.0;
    if (width == 0)
        return true;
    // Neighbours i and i + 1 (i from -1 to count - 1, a texel past an edge
    // standing for the edge texel itself) are what a sample between their
    // centres blends. The first and last such pairs that may change a pixel.
    const auto span = [&](const uint8_t* colours, const uint8_t* alphas, int count, int* first, int* last) {
        *first = count;
        *last = -2;
        for (int pair = -1; pair < count; ++pair)
        {
            const int one = std::max(pair, 0), other = std::min(pair + 1, count - 1);
            if (mayChange(std::max(colours[one], colours[other]), std::max(alphas[one], alphas[other])))
            {
                *first = std::min(*first, pair);
                *last = pair;
            }
        }
        return *last >= -1;
    };
    int firstColumn = 0, lastColumn = 0, firstRow = 0, lastRow = 0;
    if (!span(columnColour, columnAlpha, width, &firstColumn, &lastColumn) ||
        !span(rowColour, rowAlpha, height, &firstRow, &lastRow))
        return false;
    // A texture that wraps blends its edge texels into each other: where one
    // may change a pixel, the whole width (height) is kept.
    if (firstColumn == -1 || lastColumn == width - 1)
        firstColumn = -1, lastColumn = width;
    if (firstRow == -1 || lastRow == height - 1)
        firstRow = -1, lastRow = height;
    // Pair i is sampled between the centres of its texels, from i + 1/2 to
    // i + 3/2 of the frame's texels; half a texel more of slack each side.
    *left = std::max(0.0, firstColumn / double(width));
    *right = std::min(1.0, (lastColumn + 2.0) / width);
    *top = std::max(0.0, firstRow / double(height));
    *bottom = std::min(1.0, (lastRow + 2.0) / height);
    return true;
}

bool GlowQuadTrim::Measure(const uint8_t* rgba, int imageWidth, int imageHeight, int stride)
{
    width = height = 0;
    askedColourLevel = askedAlphaLevel = -1;
    coveredAny = true;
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
    coveredAny = Box([](int, int texelAlpha) { return texelAlpha > 0; }, &covered[0], &covered[1], &covered[2],
                     &covered[3]);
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
    // A level above what a value rounds to (a value of nothing stays
    // nothing: it multiplies to nothing whatever the rounding).
    const auto level = [](double value) {
        const double clamped = std::clamp(value, 0.0, 1.0);
        return clamped == 0.0 ? 0 : std::min(255, static_cast<int>(std::ceil(clamped * 255.0)) + 1);
    };
    const int colourLevel = level(colour), alphaLevel = level(alpha);
    if (width == 0 || colourLevel != askedColourLevel || alphaLevel != askedAlphaLevel)
    {
        answeredAny = Box(
            [&](int texelColour, int texelAlpha) { return MayAdd(texelColour, texelAlpha, colourLevel, alphaLevel); },
            &answer[0], &answer[1], &answer[2], &answer[3]);
        askedColourLevel = colourLevel;
        askedAlphaLevel = alphaLevel;
    }
    *left = answer[0];
    *right = answer[1];
    *top = answer[2];
    *bottom = answer[3];
    return answeredAny;
}

bool GlowQuadTrim::CoveredBox(double* left, double* right, double* top, double* bottom) const
{
    if (width == 0)
        return Box([](int, int) { return true; }, left, right, top, bottom);
    *left = covered[0];
    *right = covered[1];
    *top = covered[2];
    *bottom = covered[3];
    return coveredAny;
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

bool QuadPart(const GlowQuadTrim* trim, bool additive, double colour, double alpha, double* left, double* right,
              double* top, double* bottom)
{
    *left = *top = 0.0;
    *right = *bottom = 1.0;
    if (trim == nullptr || !trim->Measured())
        return true;
    double l = 0.0, r = 1.0, t = 0.0, b = 1.0;
    if (!(additive ? trim->LiveBox(colour, alpha, &l, &r, &t, &b) : trim->CoveredBox(&l, &r, &t, &b)))
        return false;
    if (l > 0.0 && r < 1.0 && t > 0.0 && b < 1.0)
    {
        *left = l;
        *right = r;
        *top = t;
        *bottom = b;
    }
    return true;
}

void CutQuadToBox(float positions[8], float textureCoordinates[8], double left, double right, double top,
                  double bottom)
{
    if (left <= 0.0 && right >= 1.0 && top <= 0.0 && bottom >= 1.0)
        return;
    float trimmedPositions[8], trimmedTextureCoordinates[8];
    TrimQuadCorners(positions, textureCoordinates, left, right, top, bottom, trimmedPositions,
                    trimmedTextureCoordinates);
    std::copy(trimmedPositions, trimmedPositions + 8, positions);
    std::copy(trimmedTextureCoordinates, trimmedTextureCoordinates + 8, textureCoordinates);
}

bool TrimQuad(const GlowQuadTrim* trim, bool additive, double colour, double alpha, float positions[8],
              float textureCoordinates[8])
{
    double left = 0.0, right = 1.0, top = 0.0, bottom = 1.0;
    if (!QuadPart(trim, additive, colour, alpha, &left, &right, &top, &bottom))
        return false;
    CutQuadToBox(positions, textureCoordinates, left, right, top, bottom);
    return true;
}
