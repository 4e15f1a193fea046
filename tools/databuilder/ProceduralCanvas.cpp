/*
 * Rasterises shapes into a float pixel buffer and converts the result to 8-bit. The static shape
 * functions return closures that give a distance for any point; they can be nested freely, and
 * nothing is drawn until Fill samples one at the pixel centres. Fill and Cover go through Blend,
 * which lays colour over what is there, while Glow adds light directly to the buffer. The order of
 * calls therefore decides what hides what. ToPicture reads the buffer without changing it, so
 * painting can go on afterwards.
 */
#include "ProceduralCanvas.h"

#include <algorithm>
#include <cmath>

ProceduralCanvas::ProceduralCanvas(uint32_t w, uint32_t h) : width(w), height(h), pixels(size_t(w) * h * 4, 0.0f) {}

// Takes a colour that is not premultiplied and multiplies it by its effective alpha here. White at
// alpha 0.5 over opaque black gives 0.5 in each colour and 0.5 + 1 * 0.5 = 1 in alpha. The index
// counts pixels, not floats.
void ProceduralCanvas::Blend(size_t index, CanvasColor color, float coverage)
{
    const float a = std::clamp(color.alpha * coverage, 0.0f, 1.0f);
    if (a <= 0.0f)
        return;
    float* p = &pixels[index * 4];
    p[0] = color.red * a + p[0] * (1 - a);
    p[1] = color.green * a + p[1] * (1 - a);
    p[2] = color.blue * a + p[2] * (1 - a);
    p[3] = a + p[3] * (1 - a);
}

void ProceduralCanvas::Fill(const Distance& shape, CanvasColor color)
{
    Fill(shape, [color](float, float) { return color; });
}

void ProceduralCanvas::Fill(const Distance& shape, const Paint& paint)
{
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
        {
            const float cx = float(x) + 0.5f, cy = float(y) + 0.5f;
            // The edge ramp is one pixel wide: distance -0.5 or less covers fully, 0 covers half,
            // 0.5 or more not at all. A shape scaled without correcting its distance would get a
            // blurred or jagged edge.
            const float coverage = std::clamp(0.5f - shape(cx, cy), 0.0f, 1.0f);
            if (coverage > 0.0f)
                Blend(size_t(y) * width + x, paint(cx, cy), coverage);
        }
}

// Alpha grows with the light, so a glow on an empty canvas becomes visible by itself. Sums stop at
// 1, so overlapping lights saturate.
void ProceduralCanvas::Glow(const std::function<float(float x, float y)>& intensity, CanvasColor color)
{
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
        {
            const float k = std::clamp(intensity(float(x) + 0.5f, float(y) + 0.5f), 0.0f, 1.0f) * color.alpha;
            if (k <= 0.0f)
                continue;
            float* p = &pixels[(size_t(y) * width + x) * 4];
            p[0] = std::min(1.0f, p[0] + color.red * k);
            p[1] = std::min(1.0f, p[1] + color.green * k);
            p[2] = std::min(1.0f, p[2] + color.blue * k);
            p[3] = std::min(1.0f, p[3] + k);
        }
}

void ProceduralCanvas::Cover(int x, int y, float coverage, CanvasColor color)
{
    // Pixels outside the canvas are dropped, so a glyph may overhang an edge.
    if (x < 0 || y < 0 || x >= int(width) || y >= int(height))
        return;
    Blend(size_t(y) * width + size_t(x), color, coverage);
}

ProceduralCanvas::Distance ProceduralCanvas::Circle(float cx, float cy, float radius)
{
    return [=](float x, float y) { return std::hypot(x - cx, y - cy) - radius; };
}

ProceduralCanvas::Distance ProceduralCanvas::Ring(float cx, float cy, float radius, float halfThickness)
{
    return [=](float x, float y) { return std::fabs(std::hypot(x - cx, y - cy) - radius) - halfThickness; };
}

ProceduralCanvas::Distance ProceduralCanvas::Segment(float x1, float y1, float x2, float y2, float halfWidth)
{
    return [=](float x, float y) {
        const float dx = x2 - x1, dy = y2 - y1;
        const float length2 = dx * dx + dy * dy;
        // Clamping t to the two ends gives round caps. A segment of zero length takes t = 0 and
        // becomes a disc.
        const float t = length2 > 0 ? std::clamp(((x - x1) * dx + (y - y1) * dy) / length2, 0.0f, 1.0f) : 0.0f;
        return std::hypot(x - (x1 + t * dx), y - (y1 + t * dy)) - halfWidth;
    };
}

ProceduralCanvas::Distance ProceduralCanvas::Box(float cx, float cy, float halfWidth, float halfHeight,
                                                 float cornerRadius)
{
    return [=](float x, float y) {
        // The box is shrunk by the corner radius and grown back at the end, so the half sizes
        // include the rounding. For half sizes 4, radius 1 and a point 6 to the right of the
        // centre, qx is 3, qy is -3, and the result is 3 - 1 = 2.
        const float qx = std::fabs(x - cx) - halfWidth + cornerRadius;
        const float qy = std::fabs(y - cy) - halfHeight + cornerRadius;
        const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
        return outside + std::min(std::max(qx, qy), 0.0f) - cornerRadius;
    };
}

ProceduralCanvas::Distance ProceduralCanvas::Polygon(std::vector<float> points)
{
    return [points = std::move(points)](float x, float y) {
        const size_t n = points.size() / 2;
        float best = 1e9f;
        bool inside = false;
        for (size_t i = 0, j = n - 1; i < n; j = i++)
        {
            const float xi = points[2 * i], yi = points[2 * i + 1], xj = points[2 * j], yj = points[2 * j + 1];
            const float ex = xj - xi, ey = yj - yi;
            const float length2 = ex * ex + ey * ey;
            const float t = length2 > 0 ? std::clamp(((x - xi) * ex + (y - yi) * ey) / length2, 0.0f, 1.0f) : 0.0f;
            best = std::min(best, std::hypot(x - (xi + t * ex), y - (yi + t * ey)));
            // Even-odd test: each edge crossed by a ray towards larger x flips the state. The
            // first condition also rules out horizontal edges, whose yj - yi would be a zero
            // divisor.
            if (((yi > y) != (yj > y)) && (x < (xj - xi) * (y - yi) / (yj - yi) + xi))
                inside = !inside;
        }
        return inside ? -best : best;
    };
}

ProceduralCanvas::Distance ProceduralCanvas::Union(Distance a, Distance b)
{
    return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}

ProceduralCanvas::Distance ProceduralCanvas::Subtract(Distance a, Distance b)
{
    return [=](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}

ProceduralCanvas::Distance ProceduralCanvas::Rotated(Distance shape, float cx, float cy, float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    // The sample point is turned back by the angle, which turns the shape forward; with y growing
    // downwards a positive angle looks clockwise.
    return [=](float x, float y) {
        const float dx = x - cx, dy = y - cy;
        return shape(cx + dx * c + dy * s, cy - dx * s + dy * c);
    };
}

platform::Picture ProceduralCanvas::ToPicture() const
{
    platform::Picture picture;
    picture.Resize(width, height);
    for (size_t i = 0; i < pixels.size(); ++i)
        picture.pixels[i] = static_cast<uint8_t>(std::lround(std::clamp(pixels[i], 0.0f, 1.0f) * 255.0f));
    // Keep colour within alpha, as premultiplied pixels must be.
    for (size_t i = 0; i < picture.pixels.size(); i += 4)
        for (int c = 0; c < 3; ++c)
            picture.pixels[i + c] = std::min(picture.pixels[i + c], picture.pixels[i + 3]);
    return picture;
}
