// The part of an additive glow quad that can change the picture.
//
// The menu background's lines are textured quads blended as the fragment's
// colour times its alpha added to the frame, the fragment being the texel
// times the line's colour and intensity. Where the texels are faint and the
// line dim, what a pixel would add rounds to nothing at 8 bits a channel, and
// that pixel keeps its value whether the quad covers it or not; on a software
// renderer those pixels still cost their blend. A line's glow falls off fast
// across it, so a good part of each quad adds nothing.
//
// The trim keeps, for each column and each row of the image, the brightest
// colour channel and the largest alpha of its texels. Given a line's
// brightest colour channel and its intensity it gives the box of the image
// outside which no pixel can add a level however the renderer rounds: each
// product is taken rounded up and the colour and intensity a level high.
// Filtering blends a texel into samples up to a texel from its centre, so
// the box keeps a texel more on each side of the texels that can add. Drawn over that box
// only (the same mapping, a smaller quad), a line leaves the same picture.
#pragma once

#include <cstdint>

class GlowQuadTrim
{
public:
    // Images larger than this a side are not measured (nothing is trimmed).
    static constexpr int kMaxTexels = 256;

    // Measures the frame's texels: 8-bit RGBA, `stride` bytes from a row to
    // the next, the first row the one at the frame's top texture edge (its
    // `top` in SpriteImage::QuadCorners). False, forgetting any earlier
    // measure, when the size is empty or above kMaxTexels.
    bool Measure(const uint8_t* rgba, int width, int height, int stride);
    bool Measured() const { return width > 0; }

    // The part of the frame that can add to the picture for a fragment
    // colour of `colour` (its brightest channel, 0 to 1) and alpha scale
    // `alpha` (0 to 1): fractions of the frame across (`left` to `right`)
    // and from its top edge (`top` to `bottom`). False when no texel can add
    // anything (the quad need not be drawn). Unmeasured: the whole frame.
    bool LiveBox(double colour, double alpha, double* left, double* right, double* top, double* bottom) const;

private:
    // Whether a texel of these 8-bit colour and alpha bounds may add a level.
    static bool MayAdd(int texelColour, int texelAlpha, int colourLevel, int alphaLevel);

    int width = 0, height = 0;
    uint8_t columnColour[kMaxTexels] = {}, columnAlpha[kMaxTexels] = {};
    uint8_t rowColour[kMaxTexels] = {}, rowAlpha[kMaxTexels] = {};
};

// Corners of the part of a quad that a box of its texture frame covers, from
// the whole quad's corners as SpriteImage::QuadCorners gives them (positions
// and texture coordinates of the frame's top left, bottom left, bottom right
// and top right corners, in that order). The mapping from the frame to the
// screen is the quad's own, so every pixel of the part samples where it did.
void TrimQuadCorners(const float positions[8], const float textureCoordinates[8], double left, double right,
                     double top, double bottom, float trimmedPositions[8], float trimmedTextureCoordinates[8]);
