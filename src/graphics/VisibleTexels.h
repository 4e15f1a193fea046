// The part of a sprite sheet that can change what lies beneath it, and a
// scissor box that confines a draw of the sheet to the window pixels of that
// part.
//
// A texel with every channel zero (a sheet whose format holds an alpha
// channel) adds nothing and takes nothing away under the blends that
// multiply the texel by a colour and add it over the rest (premultiplied,
// GL_ONE / GL_ONE_MINUS_SRC_ALPHA, or additive, GL_SRC_ALPHA / GL_ONE): the
// pixel stays as it was, to the bit. Soft sheets (clouds, puffs) are mostly
// such texels around their middle. A software renderer still shades and
// blends every pixel the quad covers; the scissor box leaves the ones that
// cannot change out of the draw. The pixels inside the box are drawn from the
// very same quad, so every pixel comes out as without the box.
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

// While it lives, the scissor box holds only the window pixels that a draw
// of `image` by DrawScaled (same position, frame, angle and scales) under the
// current matrices and viewport can change, given the sheet's `visible`
// texels; a scissor box already set is narrowed, never widened. Afterwards
// the scissor test and box are as they were. For blends under which a zero
// texel leaves the pixel as it was (see above).
class VisibleTexelScissor
{
public:
    VisibleTexelScissor(const SpriteImage& image, const TexelBox& visible, double x, double y, unsigned short frame,
                        double angle, double xScaleFactor, double yScaleFactor);
    ~VisibleTexelScissor();
    VisibleTexelScissor(const VisibleTexelScissor&) = delete;
    VisibleTexelScissor& operator=(const VisibleTexelScissor&) = delete;

    // The box set: x, y, width, height in window pixels.
    const int* Box() const { return box; }

private:
    bool wasEnabled = false;
    int previous[4] = {};
    int box[4] = {};
};
