// Shadows that stay where they are over a moving picture, drawn as one pass.
//
// A shadow draw only darkens what lies under it: each pixel is multiplied by
// a factor of its own (1 - intensity * texel alpha). Several shadows that do
// not move multiply every frame's pixels by the same product of factors. The
// mask draws them once onto white, keeps the product (at the window's
// resolution, over the box they cover) in a texture, and multiplies each
// frame by it in one pass instead of one blended pass per shadow over the
// same pixels. The picture is the same up to the rounding of one product
// instead of several (a level or two of 255 where shadows overlap).
//
// Build and Apply run with the drawing context current and the frame's
// matrices, viewport and (absent) scissor set; Build draws into the back
// buffer, so it runs before a frame's clear. Main thread only.
#pragma once

#include <cstdint>
#include <functional>

class ShadowMask
{
public:
    ShadowMask() = default;
    ~ShadowMask();
    ShadowMask(const ShadowMask&) = delete;
    ShadowMask& operator=(const ShadowMask&) = delete;

    static constexpr int kMaxQuads = 8;
    // One quad of the shadows, its four corners in drawing coordinates (as
    // SpriteImage::QuadCorners gives them): the box the mask covers holds
    // them all. False when kMaxQuads are held already.
    bool AddCorners(const float positions[8]);
    // Draws the shadows (`draw`, with their own blending) onto white inside
    // the box of the corners added, and keeps the result over the smallest
    // box holding every pixel they darken (none when they darken nothing).
    // False (nothing kept, Apply does nothing) when the box lies outside the
    // viewport or no texture can be had.
    bool Build(const std::function<void()>& draw);
    // Multiplies the frame by the kept shadows.
    void Apply() const;
    // Built: Apply lays the shadows over a frame.
    bool Ready() const { return built; }
    // Forgets the shadows and the corners (and frees the texture).
    void Reset();
    // The box the mask covers, in window pixels (empty when the shadows darken nothing).
    int32_t Left() const { return left; }
    int32_t Bottom() const { return bottom; }
    int32_t Width() const { return width; }
    int32_t Height() const { return height; }

private:
    // Frees the texture and forgets what was kept, keeping the corners.
    void Forget();

    uint32_t texture = 0;
    bool built = false;
    int32_t left = 0, bottom = 0, width = 0, height = 0;
    float corners[kMaxQuads][8] = {};
    int quadCount = 0;
};
