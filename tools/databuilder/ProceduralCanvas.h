// A small painting surface for the data builder's procedural sprites:
// premultiplied RGBA in floats, shapes given by signed distance (negative
// inside) and painted with one pixel of anti-aliasing, composited "over".
// Coordinates are pixels with y growing downwards: row 0 is the top edge,
// the edge a sprite frame shows on its upper side.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "PlatformPicture.h"

struct CanvasColor
{
    float red = 1, green = 1, blue = 1, alpha = 1;
};

class ProceduralCanvas
{
public:
    using Distance = std::function<float(float x, float y)>;
    using Paint = std::function<CanvasColor(float x, float y)>;

    ProceduralCanvas(uint32_t width, uint32_t height);

    uint32_t Width() const { return width; }
    uint32_t Height() const { return height; }

    // Paints where the distance is negative (anti-aliased edge).
    void Fill(const Distance& shape, CanvasColor color);
    void Fill(const Distance& shape, const Paint& paint);
    // Adds light: colour x intensity(x, y), premultiplied, clamped.
    void Glow(const std::function<float(float x, float y)>& intensity, CanvasColor color);
    // Paints one pixel's coverage (0..1) of a colour, for glyph bitmaps.
    void Cover(int x, int y, float coverage, CanvasColor color);

    // Shapes.
    static Distance Circle(float cx, float cy, float radius);
    static Distance Ring(float cx, float cy, float radius, float halfThickness);
    static Distance Segment(float x1, float y1, float x2, float y2, float halfWidth);
    static Distance Box(float cx, float cy, float halfWidth, float halfHeight, float cornerRadius = 0);
    static Distance Polygon(std::vector<float> points); // x0, y0, x1, y1, ...
    static Distance Union(Distance a, Distance b);
    static Distance Subtract(Distance a, Distance b);
    static Distance Rotated(Distance shape, float cx, float cy, float angle);

    // Premultiplied 8-bit pixels, as the sprite sheets store them.
    platform::Picture ToPicture() const;

private:
    void Blend(size_t index, CanvasColor color, float coverage);

    uint32_t width, height;
    std::vector<float> pixels; // premultiplied R G B A
};
