// The part of a sprite sheet that can change what lies beneath it, and the
// scissor boxes that confine a draw of the sheet to the window pixels of
// that part.
//
// A texel with every channel zero (a sheet whose format holds an alpha
// channel) adds nothing and takes nothing away under the blends that
// multiply the texel by a colour and add it over the rest (premultiplied,
// GL_ONE / GL_ONE_MINUS_SRC_ALPHA, or additive, GL_SRC_ALPHA / GL_ONE): the
// pixel stays as it was, to the bit. Soft sheets (clouds, puffs) are mostly
// such texels around their middle. A software renderer still shades and
// blends every pixel the quad covers; the scissor boxes leave the ones that
// cannot change out of the draw. The pixels inside them are drawn from the
// very same quad, each once, so every pixel comes out as without the boxes.
#pragma once

#include <cstdint>

class SpriteImage;
class SpriteSheet;

// Texels [left, right) x [top, bottom) of the whole sheet, rows counted from
// the first row of its pixels (the texture's t = 0). Empty when every texel
// is zero.
struct TexelBox
{
    uint32_t left = 0, top = 0, right = 0, bottom = 0;

    bool Empty() const { return right <= left || bottom <= top; }
    bool operator==(const TexelBox&) const = default;
};

// The smallest box holding every texel that is not all zero. The whole sheet
// when its format has no alpha channel (its texels are opaque) or its pixels
// are not at hand.
TexelBox VisibleTexelBox(const SpriteSheet& sheet);

// The same box cut into bands of rows of (nearly) equal height, each
// narrowed to the columns its own rows show: a round shape loses its
// corners. Bands with nothing to show are empty.
struct TexelBands
{
    static constexpr int kCount = 8;
    TexelBox bands[kCount];

    bool operator==(const TexelBands&) const = default;
};
TexelBands VisibleTexelBands(const SpriteSheet& sheet);

// Strips of the window, one above the other, that together hold every
// window pixel a draw of `image` by DrawScaled (same position, frame, angle
// and scales) under the current matrices and viewport can change, given the
// sheet's visible bands. Next() sets the next strip's scissor box (a box
// already set is narrowed, never widened) and the caller draws the quad
// once per strip; there is always a first strip, empty when nothing can
// show. Afterwards the scissor test and box are as they were. For blends
// under which a zero texel leaves the pixel as it was (see above).
class VisibleTexelStrips
{
public:
    static constexpr int kMostStrips = 8;

    VisibleTexelStrips(const SpriteImage& image, const TexelBands& visible, double x, double y, unsigned short frame,
                       double angle, double xScaleFactor, double yScaleFactor);
    ~VisibleTexelStrips();
    VisibleTexelStrips(const VisibleTexelStrips&) = delete;
    VisibleTexelStrips& operator=(const VisibleTexelStrips&) = delete;

    bool Next();
    // The box the last Next() set: x, y, width, height in window pixels.
    const int* Box() const { return strips[current > 0 ? current : 0]; }

private:
    bool wasEnabled = false, narrowing = false;
    int previous[4] = {};
    // Strips to draw, bottom to top; none narrowed: the one box as found.
    int strips[kMostStrips][4] = {};
    int count = 0, current = -1;
    void Add(int left, int bottom, int right, int top);
};
