// The part of a textured quad that can change the picture.
//
// The menu background's lines, the particles and the weapons' glows are
// textured quads, the fragment being the texel times the quad's colour and
// alpha. Blended additively (the fragment's colour times its alpha added to
// the frame), where the texels are faint and the quad dim, what a pixel would
// add rounds to nothing at 8 bits a channel, and that pixel keeps its value
// whether the quad covers it or not; blended over (alpha and one minus
// alpha), a fragment of no alpha leaves its pixel as it was. On a software
// renderer those pixels still cost their blend, and a glow's dot or a line's
// glow fills a small part of its quad.
//
// The trim keeps, for each column and each row of the image, the brightest
// colour channel and the largest alpha of its texels. Given a quad's
// brightest colour channel and its alpha it gives the box of the image
// outside which no pixel can add a level however the renderer rounds: each
// product is taken rounded up and the colour and alpha a level high. A
// filtered sample blends the colours and alphas of neighbouring texels apart
// (a bright transparent texel beside a dark opaque one makes a sample that
// adds), so it is neighbouring columns (rows) together that are asked
// whether they may add, and the box reaches half a texel past the centres of
// those that may, and half a texel more of slack. Drawn over that box only
// (the same mapping, a smaller quad), a quad leaves the same picture; a quad
// turned on the screen may round a level apart at a few pixels, since the
// renderer works its slopes out from the new corners in float.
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
    // The same for a quad blended over what is there (alpha and one minus
    // alpha): only texels without alpha, and what filtering takes of them
    // alone, leave the frame as it was, whatever the quad's colour and
    // (non-zero) alpha.
    bool CoveredBox(double* left, double* right, double* top, double* bottom) const;

private:
    // Whether a texel of these 8-bit colour and alpha bounds may add a level.
    static bool MayAdd(int texelColour, int texelAlpha, int colourLevel, int alphaLevel);
    // The box of the columns and rows some of whose neighbours together
    // satisfy `mayChange` (colour, alpha); false when none do.
    template <typename MayChange>
    bool Box(MayChange mayChange, double* left, double* right, double* top, double* bottom) const;

    int width = 0, height = 0;
    // The last LiveBox asked, by the levels it works with: a pool of
    // particles asks for the same few levels many times a frame.
    mutable int askedColourLevel = -1, askedAlphaLevel = -1;
    mutable bool answeredAny = false;
    mutable double answer[4] = {};
    // CoveredBox's answer, worked out with the measure.
    bool coveredAny = true;
    double covered[4] = {0.0, 1.0, 0.0, 1.0};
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

// The part of its frame to draw a quad over, as fractions like LiveBox's:
// additively blended in a colour whose brightest channel is `colour` and at
// `alpha` when `additive`, blended over otherwise. False when no part can
// change the picture (the quad need not be drawn). The whole frame when
// `trim` is null or unmeasured, and when the part reaches an edge of the
// frame: the part's corners on that edge would be other points of it, which
// the renderer snaps to its grid apart from the whole quad's, so a pixel
// whose centre lies on the edge, where texels add, could go in or out.
bool QuadPart(const GlowQuadTrim* trim, bool additive, double colour, double alpha, double* left, double* right,
              double* top, double* bottom);

// Cuts a quad (corners as TrimQuadCorners takes them) in place to the box
// (fractions of its frame as LiveBox gives them); the whole box leaves it as it is.
void CutQuadToBox(float positions[8], float textureCoordinates[8], double left, double right, double top,
                  double bottom);

// Cuts a quad (corners as TrimQuadCorners takes them) in place to its
// QuadPart; false, leaving it as it was, when no part need be drawn.
bool TrimQuad(const GlowQuadTrim* trim, bool additive, double colour, double alpha, float positions[8],
              float textureCoordinates[8]);
