/*
 * Paints the pictures of the sprite sheets in code, from distance functions and brightness
 * formulas, with no image files read. A sheet painter takes its size, variant, text and frame
 * count from the SheetPlan, builds a ProceduralCanvas, lays shapes on it from back to front, and
 * hands the result to the caller's frame list, which Begin has emptied first. Later shapes cover
 * earlier ones, so the order of the Fill and Glow calls is part of each drawing. Lettering,
 * Placard and Splash also need the FontRasterizer; Splash returns its picture directly instead of
 * filling a list. No painter keeps state between calls, and the scattered values come from fixed
 * seeds, so equal plans give equal pictures.
 */
#include "SpriteArt.h"

#include <algorithm>
#include <iterator>
#include <cmath>

#include "ProceduralCanvas.h"

namespace {

constexpr float kPi = 3.14159265358979f;
const CanvasColor kWhite{1, 1, 1, 1};

// Shorthand for colours with components from 0 to 1; alpha defaults to opaque, so only see-through
// shapes pass a fourth value.
CanvasColor Rgb(float r, float g, float b, float a = 1)
{
    return CanvasColor{r, g, b, a};
}

// A soft falloff: 1 at distance 0, 0 at `radius`.
float Falloff(float distance, float radius)
{
    // The clamp gives full strength for negative distances, which is what a point inside a filled
    // shape yields, and 0 beyond the radius. The radius must not be 0.
    const float t = std::clamp(1.0f - distance / radius, 0.0f, 1.0f);
    // Squaring makes the light drop quickly near the source and fade out without a visible rim:
    // distance 6 of radius 12 gives 0.5, then 0.25.
    return t * t;
}

// A bell curve that is 1 at distance 0 and about 0.61 at one sigma. The distance is squared, so
// its sign doesn't matter and callers may pass signed offsets. It never cuts off at a fixed radius
// as Falloff does.
float Gauss(float distance, float sigma)
{
    return std::exp(-(distance * distance) / (2 * sigma * sigma));
}

// A deterministic value in [0, 1) for a seed, for stars and jitter.
float Hash(uint32_t seed)
{
    // Shifts and multiplications mix the bits so that neighbouring seeds give unrelated values.
    // The arithmetic wraps at 32 bits, which unsigned integers define, so the result is the same
    // everywhere. Changing a constant moves every star and puff lump.
    seed ^= seed >> 16;
    seed *= 0x7feb352dU;
    seed ^= seed >> 15;
    seed *= 0x846ca68bU;
    seed ^= seed >> 16;
    // Only the low 24 bits are used because a float holds them exactly. The largest result is
    // 16777215 / 16777216, so rounding can't lift it to 1.
    return float(seed & 0xFFFFFF) / float(0x1000000);
}

// Empties the caller's list so that a reused one keeps no old pictures, and returns the same list
// so that single-picture painters can chain push_back. Painters with several frames call it once,
// before their loop.
SpriteArt::Frames& Begin(const SheetPlan& plan, SpriteArt::Frames& frames)
{
    frames.clear();
    frames.reserve(plan.frames);
    return frames;
}

} // namespace

void SpriteArt::SoftSquare(const SheetPlan& plan, FontRasterizer&, Frames& frames)
{
    // The half sizes are 4 pixels short of the canvas, leaving a clear margin on each side for the
    // soft edge.
    ProceduralCanvas canvas(plan.width, plan.height);
    const float w = float(plan.width), h = float(plan.height);
    canvas.Fill(ProceduralCanvas::Box(w / 2, h / 2, w / 2 - 4, h / 2 - 4, 8), Rgb(1, 1, 1, 0.5f));
    Begin(plan, frames).push_back(canvas.ToPicture());
}

void SpriteArt::WhiteSquare(const SheetPlan& plan, FontRasterizer&, Frames& frames)
{
    ProceduralCanvas canvas(plan.width, plan.height);
    // A constant negative distance means every pixel counts as inside, so this covers the whole
    // canvas, right into the corners. The full backgrounds further down use the same trick.
    canvas.Fill([](float, float) { return -1.0f; }, kWhite);
    Begin(plan, frames).push_back(canvas.ToPicture());
}

// Draws one cell of a pipe system. The variant packs two choices: the remainder by 11 picks which
// edges the tube reaches, the quotient picks the look. Variant 25, for example, is type 3 (up,
// down, left) with look 2, the beaded tube.
void SpriteArt::GlowPiece(const SheetPlan& plan, FontRasterizer&, Frames& frames)
{
    // Pipe pieces: which cell edges (up, down, left, right) the tube of each
    // base type reaches. The fader's neighbour rule joins them into pipes.
    static const bool kEdges[11][4] = {
        {true, true, false, false},  {false, false, true, false}, {true, true, true, true},
        {true, true, true, false},   {false, true, true, true},   {true, true, false, true},
        {true, false, true, true},   {false, true, true, false},  {false, true, false, true},
        {true, false, false, true},  {true, false, false, false},
    };
    const uint32_t type = plan.variant % 11, look = plan.variant / 11;
    const float w = float(plan.width), h = float(plan.height), cx = w / 2, cy = h / 2;
    // The end points stand in the same order as the columns of kEdges: up, down, left, right. Each
    // is the middle of a cell edge, so tubes of neighbouring cells meet there.
    const float ends[4][2] = {{cx, 0}, {cx, h}, {0, cy}, {w, cy}};
    ProceduralCanvas canvas(plan.width, plan.height);
    std::vector<ProceduralCanvas::Distance> tubes;
    // One arm per open edge, each starting at the centre. The thickness is 0, so the result is the
    // bare distance to the line; the looks below subtract their own half widths from it.
    for (int e = 0; e < 4; ++e)
        if (kEdges[type][e])
            tubes.push_back(ProceduralCanvas::Segment(cx, cy, ends[e][0], ends[e][1], 0));
    auto distance = [tubes](float x, float y) {
        // The nearest arm decides, which merges the arms into one shape without seams at the
        // centre. Every row of kEdges has at least one open edge, so the large start value is
        // always replaced.
        float best = 1e9f;
        for (const auto& tube : tubes)
            best = std::min(best, tube(x, y));
        return best;
    };
    // A soft halo, then the bright core; the variants are a double tube and a
    // beaded tube.
    canvas.Glow([&](float x, float y) { return 0.45f * Falloff(distance(x, y), 12); }, kWhite);
    // Look 0 is a solid tube 5 pixels wide. Look 1 keeps the band around distance 4, from 2.8 to
    // 5.2 pixels, which leaves two parallel walls with a hollow between them. Any higher look is a
    // thin thread with one round bead in the cell's centre.
    if (look == 0)
        canvas.Fill([&](float x, float y) { return distance(x, y) - 2.5f; }, kWhite);
    else if (look == 1)
        canvas.Fill([&](float x, float y) { return std::fabs(distance(x, y) - 4) - 1.2f; }, kWhite);
    else
    {
        canvas.Fill([&](float x, float y) { return distance(x, y) - 1.2f; }, kWhite);
        canvas.Fill(ProceduralCanvas::Circle(cx, cy, 6), kWhite);
    }
    Begin(plan, frames).push_back(canvas.ToPicture());
}

namespace {

// The guide Kessa, in flat shapes: a pilot in a flight jacket.
void DrawGuide(ProceduralCanvas& canvas, float cx, float top, float scale, bool upper, bool lower)
{
    const CanvasColor skin = Rgb(0.93f, 0.76f, 0.62f), hair = Rgb(0.55f, 0.18f, 0.12f);
    const CanvasColor jacket = Rgb(0.20f, 0.33f, 0.55f), trim = Rgb(0.85f, 0.65f, 0.20f);
    const CanvasColor trousers = Rgb(0.18f, 0.20f, 0.24f), boots = Rgb(0.10f, 0.08f, 0.07f);
    auto s = [scale](float v) { return v * scale; };
    if (upper)
    {
        // Hair goes down first and the face over it, so the hair shows only as a border round the
        // head. The neck precedes the jacket for the same reason: the collar covers its lower end.
        canvas.Fill(ProceduralCanvas::Circle(cx, top + s(58), s(44)), hair);
        canvas.Fill(ProceduralCanvas::Box(cx, top + s(110), s(46), s(40), s(20)), hair);
        canvas.Fill(ProceduralCanvas::Box(cx, top + s(70), s(30), s(38), s(26)), skin);
        canvas.Fill(ProceduralCanvas::Circle(cx - s(11), top + s(66), s(4)), Rgb(0.15f, 0.25f, 0.35f));
        canvas.Fill(ProceduralCanvas::Circle(cx + s(11), top + s(66), s(4)), Rgb(0.15f, 0.25f, 0.35f));
        canvas.Fill(ProceduralCanvas::Segment(cx - s(8), top + s(90), cx + s(8), top + s(90), s(2)),
                    Rgb(0.7f, 0.3f, 0.3f));
        canvas.Fill(ProceduralCanvas::Box(cx, top + s(114), s(10), s(12)), skin);
        canvas.Fill(ProceduralCanvas::Polygon({cx - s(80), top + s(256), cx - s(70), top + s(150), cx - s(24),
                                               top + s(126), cx + s(24), top + s(126), cx + s(70), top + s(150),
                                               cx + s(80), top + s(256)}),
                    jacket);
        canvas.Fill(ProceduralCanvas::Polygon({cx - s(24), top + s(126), cx, top + s(170), cx + s(24), top + s(126)}),
                    trim);
        canvas.Fill(ProceduralCanvas::Segment(cx, top + s(170), cx, top + s(256), s(2)), trim);
        canvas.Fill(ProceduralCanvas::Box(cx - s(48), top + s(190), s(12), s(8), s(2)), trim);
    }
    if (lower)
    {
        // The start of the lower half. The jacket box below reaches from 2 units above this line
        // to 62 below it, so in the full figure it overlaps the upper jacket and leaves no gap at
        // the join.
        const float base = top + s(256);
        canvas.Fill(ProceduralCanvas::Box(cx, base + s(30), s(74), s(32), s(8)), jacket);
        canvas.Fill(ProceduralCanvas::Box(cx, base + s(62), s(66), s(6)), Rgb(0.35f, 0.25f, 0.15f));
        canvas.Fill(ProceduralCanvas::Polygon({cx - s(64), base + s(66), cx - s(6), base + s(66), cx - s(14),
                                               base + s(220), cx - s(54), base + s(220)}),
                    trousers);
        canvas.Fill(ProceduralCanvas::Polygon({cx + s(6), base + s(66), cx + s(64), base + s(66), cx + s(54),
                                               base + s(220), cx + s(14), base + s(220)}),
                    trousers);
        // The boots end at 254 of the 256 units, just inside the picture, and cover the trouser
        // ends at 220.
        canvas.Fill(ProceduralCanvas::Box(cx - s(36), base + s(236), s(24), s(18), s(6)), boots);
        canvas.Fill(ProceduralCanvas::Box(cx + s(36), base + s(236), s(24), s(18), s(6)), boots);
    }
}

} // namespace

void SpriteArt::GuideUpper(const SheetPlan& plan, FontRasterizer&, Frames& frames)
{
    ProceduralCanvas canvas(plan.width, plan.height);
    // The upper half alone fills the height, so 256 units map to the full picture.
    DrawGuide(canvas, float(plan.width) / 2, 0, float(plan.height) / 256.0f, true, false);
    Begin(plan, frames).push_back(canvas.ToPicture());
}

void SpriteArt::GuideLower(const SheetPlan& plan, FontRasterizer&, Frames& frames)
{
    ProceduralCanvas canvas(plan.width, plan.height);
    const float scale = float(plan.height) / 256.0f;
    // Moving the figure up by one half puts the belt line at y = 0, so the lower half starts at
    // the top edge of the canvas. At height 256 the scale is 1 and `top` is -256.
    DrawGuide(canvas, float(plan.width) / 2, -256.0f * scale, scale, false, true);
    Begin(plan, frames).push_back(canvas.ToPicture());
}

void SpriteArt::GuideFull(const SheetPlan& plan, FontRasterizer&, Frames& frames)
{
    ProceduralCanvas canvas(plan.width, plan.height);
    // Both halves share the height here, hence 512 units. A full picture 512 pixels high has the
    // same scale as two half pictures of 256 each.
    DrawGuide(canvas, float(plan.width) / 2, 0, float(plan.height) / 512.0f, true, true);
    Begin(plan, frames).push_back(canvas.ToPicture());
}

void SpriteArt::MapPicture(const SheetPlan& plan, FontRasterizer&, Frames& frames)
{
    ProceduralCanvas canvas(plan.width, plan.height);
    const float w = float(plan.width), h = float(plan.height);
    canvas.Fill([](float, float) { return -1.0f; },
                [h](float, float y) { return CanvasColor{0.05f, 0.18f + 0.2f * y / h, 0.38f + 0.25f * y / h, 1.0f}; });
    // The coast runs down the left side; each map has its own islands.
    const float bend = 0.08f * float(plan.variant + 1);
    // The land is everything left of a wavy line, since x minus the coast's position is negative
    // there. For variant 0 the bend is 0.08, so the coast swings between 0.14 and 0.30 of the
    // width, nearly one whole wave from top to bottom. Higher variants swing wider.
    canvas.Fill([w, h, bend](float x, float y) { return x - w * (0.22f + bend * std::sin(y / h * 6.0f)); },
                CanvasColor{0.24f, 0.42f, 0.2f, 1.0f});
    // Each variant adds one island to the three of variant 0.
    for (uint32_t i = 0; i < 3 + plan.variant; ++i)
    {
        // The remainders spread the islands over 4 columns and 5 rows instead of random places.
        // For variant 0, island 1 lands in column 1 (0.58 of the width) and row 3 (0.75 of the
        // height). Columns and rows cycle with different lengths, so a place repeats only after 20
        // islands.
        const float cx = w * (0.45f + 0.13f * float((i * 5 + plan.variant * 3) % 4));
        const float cy = h * (0.15f + 0.2f * float((i * 3 + plan.variant) % 5));
        canvas.Fill(ProceduralCanvas::Circle(cx, cy, w * (0.04f + 0.02f * float(i % 3))),
                    CanvasColor{0.5f, 0.45f, 0.28f, 1.0f});
    }
    // Seven lines each way divide the map into 8 by 8 fields. They come last and mostly
    // transparent, so they tint both sea and land.
    for (int line = 1; line < 8; ++line)
    {
        const float at = float(line) / 8.0f;
        canvas.Fill(ProceduralCanvas::Segment(w * at, 0, w * at, h, 0.6f), CanvasColor{0.7f, 0.85f, 1.0f, 0.25f});
        canvas.Fill(ProceduralCanvas::Segment(0, h * at, w, h * at, 0.6f), CanvasColor{0.7f, 0.85f, 1.0f, 0.25f});
    }
    Begin(plan, frames).push_back(canvas.ToPicture());
}

// Paints the text with an outline. The letters are first painted alone on a second canvas, whose
// alpha then serves as a coverage mask for both the outline and the gradient face, because the
// text painter itself takes only one flat colour.
void SpriteArt::Lettering(const SheetPlan& plan, FontRasterizer& fonts, Frames& frames)
{
    ProceduralCanvas canvas(plan.width, plan.height);
    const float w = float(plan.width), h = float(plan.height);
    float size = h * 0.62f;
    // Shrinks the text a point at a time until it leaves 12 pixels free on each side. The loop
    // stops at about size 8 even if the text is still wider, so a very long text stays readable
    // but may run over the edges.
    while (size > 8 && fonts.MeasureText("bold", plan.text, size) > w - 24)
        size -= 1;
    const float textWidth = fonts.MeasureText("bold", plan.text, size);
    // PaintText takes the baseline, not the middle. Lowering it by 0.36 of the size puts capitals
    // about 0.72 of the size tall at the middle of the height.
    const float x = (w - textWidth) / 2, baseline = h / 2 + size * 0.36f;
    // A dark outline, then a warm gradient face.
    ProceduralCanvas face(plan.width, plan.height);
    fonts.PaintText("bold", plan.text, size, x, baseline, face, kWhite);
    const platform::Picture mask = face.ToPicture();
    // The outline must be finished over the whole picture before any face pixel is laid, since it
    // reaches 3 pixels beyond each letter and would otherwise darken the neighbouring one.
    for (int pass = 0; pass < 2; ++pass)
        for (uint32_t y = 0; y < plan.height; ++y)
            for (uint32_t px = 0; px < plan.width; ++px)
            {
                if (pass == 0)
                {
                    // Widens the letters by taking the strongest mask value within 3 pixels. The
                    // test dx * dx + dy * dy <= 9 makes the reach a disc, so corners come out
                    // round, and taking the maximum keeps the mask's smooth edges. The bounds test
                    // keeps the search inside the mask.
                    float best = 0;
                    for (int dy = -3; dy <= 3; ++dy)
                        for (int dx = -3; dx <= 3; ++dx)
                        {
                            const int sx = int(px) + dx, sy = int(y) + dy;
                            if (sx >= 0 && sy >= 0 && sx < int(plan.width) && sy < int(plan.height) &&
                                dx * dx + dy * dy <= 9)
                                best = std::max(best, mask.At(uint32_t(sx), uint32_t(sy))[3] / 255.0f);
                        }
                    canvas.Cover(int(px), int(y), best, Rgb(0.05f, 0.05f, 0.15f));
                }
                else
                {
                    // Runs from 0 at the top of the picture to almost 1 at the bottom, so the face
                    // goes from pale yellow to orange by canvas height, not by letter height.
                    const float t = float(y) / h;
                    const float coverage = mask.At(px, y)[3] / 255.0f;
                    canvas.Cover(int(px), int(y), coverage, Rgb(1.0f, 0.95f - 0.5f * t, 0.35f - 0.3f * t));
                }
            }
    Begin(plan, frames).push_back(canvas.ToPicture());
}

void SpriteArt::WingNut(const SheetPlan& plan, FontRasterizer&, Frames& frames)
{
    ProceduralCanvas canvas(plan.width, plan.height);
    // The drawing uses a grid of 64 units taken from the width alone, for both axes, so it expects
    // a square picture.
    const float c = float(plan.width) / 2, r = float(plan.width) / 64.0f;
    // Six frames of a half turn: the nut looks the same after 180 degrees.
    const float angle = float(plan.variant) * kPi / 6.0f;
    auto wing = ProceduralCanvas::Union(ProceduralCanvas::Box(c - 19 * r, c - 6 * r, 10 * r, 14 * r, 6 * r),
                                        ProceduralCanvas::Box(c + 19 * r, c - 6 * r, 10 * r, 14 * r, 6 * r));
    auto nut = ProceduralCanvas::Union(wing, ProceduralCanvas::Circle(c, c + 4 * r, 13 * r));
    // The hole is cut after the wings and hub are joined, so it goes through all of them. Rotating
    // the finished shape then turns the hole with the rest.
    auto shape = ProceduralCanvas::Subtract(nut, ProceduralCanvas::Circle(c, c + 4 * r, 5 * r));
    auto turned = ProceduralCanvas::Rotated(shape, c, c, angle);
    // The shading follows the canvas height and isn't rotated, so the light stays at the top while
    // the nut turns through its variants.
    canvas.Fill(turned, [&](float, float y) {
        const float t = y / float(plan.height);
        return Rgb(0.85f - 0.4f * t, 0.87f - 0.4f * t, 0.9f - 0.35f * t);
    });
    Begin(plan, frames).push_back(canvas.ToPicture());
}

void SpriteArt::LineGlow(const SheetPlan& plan, FontRasterizer&, Frames& frames)
{
    ProceduralCanvas canvas(plan.width, plan.height);
    const float w = float(plan.width), h = float(plan.height);
    const bool dotted = plan.variant != 0;
    // Three factors multiply: a bell curve across the line, a fade over the last 12 pixels at both
    // ends, and, for the dotted variant, beads. The cosine has a period of 8 pixels, so beads peak
    // at y = 8, 16 and so on and vanish halfway between them.
    canvas.Glow(
        [&](float x, float y) {
            const float across = Gauss(x - w / 2, dotted ? 1.4f : 2.2f);
            const float along = std::min(1.0f, std::min(y, h - y) / 12.0f);
            const float beads = dotted ? 0.5f + 0.5f * std::cos(y * kPi / 4) : 1.0f;
            return across * along * beads;
        },
        kWhite);
    Begin(plan, frames).push_back(canvas.ToPicture());
}

void SpriteArt::Backdrop(const SheetPlan& plan, FontRasterizer&, Frames& frames)
{
    ProceduralCanvas canvas(plan.width, plan.height);
    const float w = float(plan.width), h = float(plan.height);
    canvas.Fill(ProceduralCanvas::Box(w / 2, h / 2, w / 2 - 2, h / 2 - 2, 24),
                [&](float, float y) { return Rgb(0.04f, 0.08f + 0.1f * y / h, 0.25f + 0.15f * y / h, 0.85f); });
    canvas.Fill(
        [&](float x, float y) { return std::fabs(ProceduralCanvas::Box(w / 2, h / 2, w / 2 - 6, h / 2 - 6, 20)(x, y)) - 1.5f; },
        Rgb(0.4f, 0.7f, 1.0f));
    Begin(plan, frames).push_back(canvas.ToPicture());
}

void SpriteArt::Arrow(const SheetPlan& plan, FontRasterizer&, Frames& frames)
{
    ProceduralCanvas canvas(plan.width, plan.height);
    // Points are given on a 32-unit grid scaled by the width, with the tip at the top, so the
    // arrow points up before any turning.
    const float s = float(plan.width) / 32.0f;
    canvas.Fill(ProceduralCanvas::Polygon({16 * s, 2 * s, 29 * s, 17 * s, 20 * s, 17 * s, 20 * s, 30 * s, 12 * s,
                                           30 * s, 12 * s, 17 * s, 3 * s, 17 * s}),
                kWhite);
    Begin(plan, frames).push_back(canvas.ToPicture());
}

void SpriteArt::LockBracket(const SheetPlan& plan, FontRasterizer&, Frames& frames)
{
    // The lower-left corner of a lock box; the game turns it to the other corners.
    ProceduralCanvas canvas(plan.width, plan.height);
    const float w = float(plan.width), h = float(plan.height);
    // The two strokes share the corner point at (4, h - 4), so the union is one continuous angle.
    // Its 4-pixel inset leaves room for the glow, which ends 5 pixels outside the strokes.
    auto bracket = ProceduralCanvas::Union(ProceduralCanvas::Segment(4, 4, 4, h - 4, 2),
                                           ProceduralCanvas::Segment(4, h - 4, w - 4, h - 4, 2));
    canvas.Glow([&](float x, float y) { return 0.5f * Falloff(bracket(x, y), 5); }, Rgb(1, 0.3f, 0.1f));
    canvas.Fill(bracket, Rgb(1, 0.55f, 0.2f));
    Begin(plan, frames).push_back(canvas.ToPicture());
}

void SpriteArt::Nexus(const SheetPlan& plan, FontRasterizer&, Frames& frames)
{
    ProceduralCanvas canvas(plan.width, plan.height);
    const float c = float(plan.width) / 2, radius = c - 4;
    canvas.Glow(
        [&](float x, float y) {
            const float dx = x - c, dy = y - c, r = std::hypot(dx, dy) / radius;
            // The arms' brightness uses (1 - r) squared, which would grow again beyond the rim;
            // leaving here keeps the corners dark.
            if (r >= 1)
                return 0.0f;
            // Five arms, because the cosine repeats five times round the circle; adding 9 * r
            // shifts the pattern with the radius and winds it into a spiral. The factor on the
            // angle must be a whole number, or a seam would show where atan2 jumps from pi to -pi.
            const float arms = 0.5f + 0.5f * std::cos(5 * std::atan2(dy, dx) + 9 * r);
            return (0.25f + 0.75f * arms) * (1 - r) * (1 - r) + 0.4f * Gauss(r, 0.12f);
        },
        Rgb(0.55f, 0.65f, 1.0f));
    Begin(plan, frames).push_back(canvas.ToPicture());
}

// A white disc whose transparency carries the drawing. Three spiral arms thin it out towards the
// rim: the centre is opaque, while at the rim alpha falls to 0 where the swirl is 1 and stays at
// 0.4 where it is 0.
void SpriteArt::BlackHole(const SheetPlan& plan, FontRasterizer&, Frames& frames)
{
    ProceduralCanvas canvas(plan.width, plan.height);
    const float c = float(plan.width) / 2;
    canvas.Fill(ProceduralCanvas::Circle(c, c, c - 2), [&](float x, float y) {
        const float r = std::hypot(x - c, y - c) / (c - 2);
        const float swirl = 0.5f + 0.5f * std::cos(3 * std::atan2(y - c, x - c) + 12 * r);
        return Rgb(1, 1, 1, std::clamp(1.2f - r * r * (0.8f + 0.4f * swirl), 0.0f, 1.0f));
    });
    Begin(plan, frames).push_back(canvas.ToPicture());
}

void SpriteArt::Band(const SheetPlan& plan, FontRasterizer&, Frames& frames)
{
    // A ribbon texture: soft across its width, even along its length.
    ProceduralCanvas canvas(plan.width, plan.height);
    const float w = float(plan.width);
    // Sigma as a share of the width. At the ribbon's edges the narrow core has faded to about 0.02
    // of full brightness, while the wide one still has about 0.22.
    const float core = plan.variant != 0 ? 0.18f : 0.3f;
    canvas.Glow([&](float x, float) { return Gauss((x - w / 2) / w, core) * 0.9f; }, kWhite);
    Begin(plan, frames).push_back(canvas.ToPicture());
}

void SpriteArt::Placard(const SheetPlan& plan, FontRasterizer& fonts, Frames& frames)
{
    ProceduralCanvas canvas(plan.width, plan.height);
    const float w = float(plan.width), h = float(plan.height);
    canvas.Fill(ProceduralCanvas::Box(w / 2, h / 2, w / 2 - 2, h / 2 - 2, 10), Rgb(0.55f, 0.02f, 0.02f, 0.9f));
    canvas.Fill([&](float x, float y) { return std::fabs(ProceduralCanvas::Box(w / 2, h / 2, w / 2 - 5, h / 2 - 5, 8)(x, y)) - 1.5f; },
                Rgb(1, 0.8f, 0.2f));
    // The same fitting as in Lettering, with 16 pixels free on each side to clear the rim. The
    // text goes straight onto the plate, as it needs no outline.
    float size = h * 0.45f;
    while (size > 8 && fonts.MeasureText("bold", plan.text, size) > w - 32)
        size -= 1;
    const float width = fonts.MeasureText("bold", plan.text, size);
    fonts.PaintText("bold", plan.text, size, (w - width) / 2, h / 2 + size * 0.36f, canvas, Rgb(1, 0.95f, 0.8f));
    Begin(plan, frames).push_back(canvas.ToPicture());
}

// Paints one small picture per blip, and the frame's index decides what it shows, so the order of
// the frames is fixed. Indices without a case of their own, such as 0, 11 and anything from 40 up,
// become a small grey dot.
void SpriteArt::RadarBlips(const SheetPlan& plan, FontRasterizer&, Frames& frames)
{
    Begin(plan, frames);
    const float s = float(plan.width), c = s / 2;
    for (uint32_t f = 0; f < plan.frames; ++f)
    {
        ProceduralCanvas canvas(plan.width, plan.height);
        // Takes the canvas by reference, so it has to be created anew for each frame's canvas.
        auto dot = [&](float radius, CanvasColor color) {
            canvas.Glow([&](float x, float y) { return Falloff(std::hypot(x - c, y - c), radius); }, color);
        };
        switch (f)
        {
        case 1: // the player's aircraft
            canvas.Fill(ProceduralCanvas::Polygon({c, 1, s - 2, s - 2, c, s - 5, 2, s - 2}), kWhite);
            break;
        case 2: canvas.Fill(ProceduralCanvas::Polygon({c, 3, s - 3, s - 3, 3, s - 3}), Rgb(1, 0.2f, 0.2f)); break;
        case 3: canvas.Fill(ProceduralCanvas::Polygon({c, 1, s - 1, c, c, s - 1, 1, c}), Rgb(1, 0.6f, 0.1f)); break;
        case 4: canvas.Fill(ProceduralCanvas::Box(c, c, 4, 4), Rgb(1, 1, 0.2f)); break;
        case 5: dot(6, Rgb(0.2f, 1, 0.3f)); break;
        case 6: dot(7, Rgb(0.2f, 0.9f, 1)); break;
        case 7: canvas.Fill(ProceduralCanvas::Ring(c, c, 5, 1.2f), Rgb(1, 0.3f, 1)); break;
        case 8: canvas.Fill(ProceduralCanvas::Box(c, c, 5, 5), Rgb(0.3f, 0.8f, 1)); break; // the carrier
        case 9: dot(8, Rgb(1, 0.1f, 0.1f)); break;
        case 10: dot(6, Rgb(0.7f, 0.1f, 0.1f)); break;
        case 12: canvas.Fill(ProceduralCanvas::Segment(2, c, s - 2, c, 1.5f), Rgb(0.7f, 0.7f, 0.8f)); break;
        case 13: canvas.Fill(ProceduralCanvas::Ring(c, c, 6, 1.5f), Rgb(0.6f, 0.8f, 1)); break;
        case 14: dot(5, Rgb(0.7f, 0.4f, 1)); break;
        case 15:
            canvas.Fill(ProceduralCanvas::Union(ProceduralCanvas::Segment(3, 3, s - 3, s - 3, 1.3f),
                                                ProceduralCanvas::Segment(s - 3, 3, 3, s - 3, 1.3f)),
                        Rgb(1, 0.35f, 0.35f));
            break;
        default:
            if (f >= 16 && f <= 39)
            {
                // Boss collision circles by size: air bosses red, ground bosses orange.
                const uint32_t step = (f - 16) % 12;
                const float radius = 2.0f + float(step) * (c - 3.0f) / 11.0f;
                canvas.Fill(ProceduralCanvas::Ring(c, c, radius, 0.9f), f < 28 ? Rgb(1, 0.2f, 0.2f) : Rgb(1, 0.6f, 0.1f));
            }
            else
                dot(3, Rgb(0.7f, 0.7f, 0.7f));
            break;
        }
        frames.push_back(canvas.ToPicture());
    }
}

void SpriteArt::BombSight(const SheetPlan& plan, FontRasterizer&, Frames& frames)
{
    Begin(plan, frames);
    const float c = float(plan.width) / 2;
    const CanvasColor color = plan.variant == 0 ? Rgb(0.3f, 1, 0.4f) : Rgb(1, 0.6f, 0.15f);
    for (uint32_t f = 0; f < plan.frames; ++f)
    {
        ProceduralCanvas canvas(plan.width, plan.height);
        // Dividing by the frame count, not by one less, means the last frame stops one step before
        // the cycle closes, so a looped animation doesn't show the same picture twice in a row.
        const float phase = float(f) / float(plan.frames);
        // The ring breathes once per cycle, between 0.4 and 0.7 of half the width. With 8 frames
        // it is widest at frame 2.
        const float radius = c * (0.55f + 0.15f * std::sin(phase * 2 * kPi));
        canvas.Fill(ProceduralCanvas::Ring(c, c, radius, 1.3f), color);
        for (int k = 0; k < 4; ++k)
        {
            // Four marks stand 90 degrees apart and turn by 90 degrees over the cycle, so each
            // ends where the next one began and the loop closes smoothly. Another number of marks
            // would need another turn.
            const float a = float(k) * kPi / 2 + phase * kPi / 2;
            canvas.Fill(ProceduralCanvas::Segment(c + std::cos(a) * (radius - 6), c + std::sin(a) * (radius - 6),
                                                  c + std::cos(a) * (radius + 8), c + std::sin(a) * (radius + 8), 1.5f),
                        color);
        }
        canvas.Fill(ProceduralCanvas::Circle(c, c, 2), color);
        frames.push_back(canvas.ToPicture());
    }
}

void SpriteArt::LockWarning(const SheetPlan& plan, FontRasterizer&, Frames& frames)
{
    ProceduralCanvas canvas(plan.width, plan.height);
    const float s = float(plan.width) / 32.0f;
    auto triangle = ProceduralCanvas::Polygon({16 * s, 2 * s, 30 * s, 28 * s, 2 * s, 28 * s});
    canvas.Fill(triangle, kWhite);
    // The exclamation mark: a black stroke and dot laid over the white triangle, on the same
    // 32-unit grid.
    canvas.Fill(ProceduralCanvas::Segment(16 * s, 11 * s, 16 * s, 19 * s, 1.8f * s), Rgb(0, 0, 0));
    canvas.Fill(ProceduralCanvas::Circle(16 * s, 24 * s, 1.8f * s), Rgb(0, 0, 0));
    Begin(plan, frames).push_back(canvas.ToPicture());
}

void SpriteArt::InventoryFrame(const SheetPlan& plan, FontRasterizer&, Frames& frames)
{
    ProceduralCanvas canvas(plan.width, plan.height);
    const float w = float(plan.width), h = float(plan.height);
    canvas.Fill(ProceduralCanvas::Box(w / 2, h / 2, w / 2 - 6, h / 2 - 6, 12), Rgb(0.05f, 0.1f, 0.2f, 0.5f));
    // Uses the same box as the fill, so the 4-pixel rim sits centred on the fill's edge and hides
    // it.
    canvas.Fill([&](float x, float y) { return std::fabs(ProceduralCanvas::Box(w / 2, h / 2, w / 2 - 6, h / 2 - 6, 12)(x, y)) - 2; },
                Rgb(0.5f, 0.8f, 1));
    Begin(plan, frames).push_back(canvas.ToPicture());
}

void SpriteArt::Streak(const SheetPlan& plan, FontRasterizer&, Frames& frames)
{
    ProceduralCanvas canvas(plan.width, plan.height);
    const float w = float(plan.width), h = float(plan.height);
    // The sine is 0 at both ends and 1 halfway, so the streak tapers to nothing lengthwise.
    // Across, the edges lie three sigmas out, where about 1 percent of the brightness is left.
    canvas.Glow([&](float x, float y) { return Gauss(x - w / 2, w / 6) * std::sin(kPi * y / h); }, Rgb(0.7f, 0.85f, 1));
    Begin(plan, frames).push_back(canvas.ToPicture());
}

void SpriteArt::WarpRing(const SheetPlan& plan, FontRasterizer&, Frames& frames)
{
    ProceduralCanvas canvas(plan.width, plan.height);
    const float c = float(plan.width) / 2;
    // The distance from the circle of radius c - 8, not from the centre, goes into the bell curve,
    // which gives a soft ring. At the picture's edge, 8 pixels further out, only about 3 percent
    // is left, so no hard cut shows.
    canvas.Glow([&](float x, float y) { return Gauss(std::hypot(x - c, y - c) - (c - 8), 3); }, Rgb(0.4f, 0.9f, 1));
    Begin(plan, frames).push_back(canvas.ToPicture());
}

void SpriteArt::GlowDot(const SheetPlan& plan, FontRasterizer&, Frames& frames)
{
    ProceduralCanvas canvas(plan.width, plan.height);
    const float c = float(plan.width) / 2;
    // The falloff radius is half the width, so the light reaches 0 exactly at the middle of each
    // edge and the corners stay empty.
    canvas.Glow([&](float x, float y) { return Falloff(std::hypot(x - c, y - c), c); }, Rgb(0.8f, 0.9f, 1));
    Begin(plan, frames).push_back(canvas.ToPicture());
}

void SpriteArt::WarpSquare(const SheetPlan& plan, FontRasterizer&, Frames& frames)
{
    static const CanvasColor kGroupColors[6] = {Rgb(0.3f, 0.6f, 1),  Rgb(0.3f, 1, 0.6f), Rgb(1, 0.4f, 0.9f),
                                                Rgb(1, 0.85f, 0.3f), Rgb(0.6f, 0.4f, 1), Rgb(0.3f, 1, 1)};
    ProceduralCanvas canvas(plan.width, plan.height);
    const float c = float(plan.width) / 2;
    canvas.Fill([&](float x, float y) { return std::fabs(ProceduralCanvas::Box(c, c, c - 4, c - 4, 2)(x, y)) - 1.5f; },
                kGroupColors[plan.variant % 6]);
    Begin(plan, frames).push_back(canvas.ToPicture());
}

void SpriteArt::Highlight(const SheetPlan& plan, FontRasterizer&, Frames& frames)
{
    ProceduralCanvas canvas(plan.width, plan.height);
    const float c = float(plan.width) / 2;
    const CanvasColor yellow = Rgb(1, 0.9f, 0.3f);
    canvas.Fill(ProceduralCanvas::Ring(c, c, c - 10, 2.5f), yellow);
    canvas.Fill(ProceduralCanvas::Ring(c, c, c - 22, 1.2f), yellow);
    // Four strokes at right, bottom, left and top. Each runs from 4 to 26 pixels inside the edge
    // and so crosses both rings, which lie at 10 and 22.
    for (int k = 0; k < 4; ++k)
    {
        const float a = float(k) * kPi / 2;
        canvas.Fill(ProceduralCanvas::Segment(c + std::cos(a) * (c - 4), c + std::sin(a) * (c - 4),
                                              c + std::cos(a) * (c - 26), c + std::sin(a) * (c - 26), 2),
                    yellow);
    }
    Begin(plan, frames).push_back(canvas.ToPicture());
}

void SpriteArt::RadarGrid(const SheetPlan& plan, FontRasterizer&, Frames& frames)
{
    ProceduralCanvas canvas(plan.width, plan.height);
    const float cell = float(plan.width) / 4;
    canvas.Fill(
        [&](float x, float y) {
            // The remainder restarts in each cell, so a line falls on the first pixel of every
            // quarter. With a width of 64 the lines lie at 0.5, 16.5, 32.5 and 48.5. There is none
            // along the far edge, so copies laid side by side don't get a double line.
            const float dx = std::fabs(std::fmod(x, cell) - 0.5f), dy = std::fabs(std::fmod(y, cell) - 0.5f);
            return std::min(dx, dy) - 0.6f;
        },
        Rgb(0.3f, 1, 0.4f, 0.8f));
    Begin(plan, frames).push_back(canvas.ToPicture());
}

// Draws a plane seen from above with its nose up at angle 0. The outline is given on a 32-unit
// grid whose middle, (16, 16), lands on (cx, cy), and `size` is the width of that grid in canvas
// pixels. ShipIcon and Splash both use it.
void SpriteArt::DrawAircraft(ProceduralCanvas& canvas, float cx, float cy, float size, float angle, CanvasColor body,
                             CanvasColor trim)
{
    const float k = size / 32.0f;
    auto at = [&](float x, float y) { return std::vector<float>{cx + (x - 16) * k, cy + (y - 16) * k}; };
    std::vector<float> points;
    // The outline runs once round the plane, from the nose down the right side and back up the
    // left. The order matters, since Polygon joins the points as they come; the inner loop
    // flattens the pairs into its x, y list.
    for (const auto& p : {at(16, 1), at(18, 8), at(18, 12), at(31, 19), at(31, 22), at(18, 20), at(17.5f, 26),
                          at(22, 29), at(22, 31), at(16, 30), at(10, 31), at(10, 29), at(14.5f, 26), at(14, 20),
                          at(1, 22), at(1, 19), at(14, 12), at(14, 8)})
        points.insert(points.end(), p.begin(), p.end());
    // Hull and canopy turn about the same point, (cx, cy), so the canopy keeps its place on the
    // hull at every angle.
    canvas.Fill(ProceduralCanvas::Rotated(ProceduralCanvas::Polygon(points), cx, cy, angle), body);
    canvas.Fill(ProceduralCanvas::Rotated(ProceduralCanvas::Box(cx, cy - 7 * k, 1.4f * k, 3 * k, 1.4f * k), cx, cy, angle),
                trim);
}

void SpriteArt::ShipIcon(const SheetPlan& plan, FontRasterizer&, Frames& frames)
{
    ProceduralCanvas canvas(plan.width, plan.height);
    const float c = float(plan.width) / 2;
    DrawAircraft(canvas, c, c, float(plan.width), 0, Rgb(0.85f, 0.88f, 0.95f), Rgb(0.2f, 0.5f, 1));
    Begin(plan, frames).push_back(canvas.ToPicture());
}

void SpriteArt::Lever(const SheetPlan& plan, FontRasterizer&, Frames& frames)
{
    // The lever's outline follows the backing shape the screen draws under it
    // (points relative to the lever position, y up), a little inside it.
    static const float kShapes[5][12] = {
        {-28, -7, -28, 0, -28, 7, 28, 7, 28, 0, 28, -7},         {-16, -9, -28, -4, -28, 9, 28, 9, 28, -4, 16, -9},
        {-15, -11, -28, -1, -28, 11, 28, 11, 28, -1, 15, -11},   {-14, -13, -28, 1, -28, 13, 28, 13, 28, 1, 14, -13},
        {-14, -13, -28, 2, -28, 14, 28, 14, 28, 2, 14, -13},
    };
    ProceduralCanvas canvas(plan.width, plan.height);
    const float cx = float(plan.width) / 2, cy = float(plan.height) / 2;
    const float* shape = kShapes[plan.variant % 5];
    std::vector<float> points;
    for (int i = 0; i < 6; ++i)
    {
        // Shrinking by 0.92 about the centre keeps the lever inside its backing. The table counts
        // y upwards and the canvas downwards, hence the minus sign below: the first point of shape
        // 0, (-28, -7), lands 25.76 left of the centre and 6.44 below it. The points are pixels
        // and don't scale with the picture.
        points.push_back(cx + shape[2 * i] * 0.92f);
        points.push_back(cy - shape[2 * i + 1] * 0.92f);
    }
    canvas.Fill(ProceduralCanvas::Polygon(points), [&](float, float y) {
        // Negative above the centre and positive below, so the upper half comes out lighter than
        // the base colour and the lower half darker.
        const float t = (y - cy) / float(plan.height);
        return Rgb(0.75f - t, 0.8f - t, 0.9f - 0.6f * t);
    });
    canvas.Fill(ProceduralCanvas::Segment(cx - 22, cy, cx + 22, cy, 1), Rgb(0.2f, 0.4f, 0.8f));
    Begin(plan, frames).push_back(canvas.ToPicture());
}

void SpriteArt::CheckBox(const SheetPlan& plan, FontRasterizer&, Frames& frames)
{
    ProceduralCanvas canvas(plan.width, plan.height);
    const float w = float(plan.width), h = float(plan.height);
    // The smaller side sets the size, so the box stays square on a picture that isn't.
    const float half = std::min(w, h) / 2 - 2;
    // A light frame around a dark well.
    canvas.Fill(ProceduralCanvas::Box(w / 2, h / 2, half, half, 3), Rgb(0.55f, 0.7f, 0.95f));
    // Painting a smaller dark box over the light one leaves a frame 2.5 pixels wide; the tick must
    // come after both.
    canvas.Fill(ProceduralCanvas::Box(w / 2, h / 2, half - 2.5f, half - 2.5f, 2), Rgb(0.02f, 0.04f, 0.12f));
    if (plan.variant == 1)
    {
        // The tick: a short stroke down to the right, a long one up to the right.
        const float x0 = w / 2 - half * 0.6f, y0 = h / 2;
        const float x1 = w / 2 - half * 0.15f, y1 = h / 2 + half * 0.5f;
        const float x2 = w / 2 + half * 0.65f, y2 = h / 2 - half * 0.6f;
        canvas.Fill(ProceduralCanvas::Union(ProceduralCanvas::Segment(x0, y0, x1, y1, 1.6f),
                                            ProceduralCanvas::Segment(x1, y1, x2, y2, 1.6f)),
                    Rgb(0.5f, 1.0f, 0.4f));
    }
    Begin(plan, frames).push_back(canvas.ToPicture());
}

void SpriteArt::Portrait(const SheetPlan& plan, FontRasterizer&, Frames& frames)
{
    static const CanvasColor kSkins[] = {Rgb(0.93f, 0.76f, 0.62f), Rgb(0.80f, 0.60f, 0.45f),
                                         Rgb(0.55f, 0.38f, 0.26f), Rgb(0.96f, 0.82f, 0.70f)};
    static const CanvasColor kHair[] = {Rgb(0.12f, 0.08f, 0.05f), Rgb(0.55f, 0.18f, 0.12f), Rgb(0.85f, 0.70f, 0.35f),
                                        Rgb(0.35f, 0.35f, 0.38f)};
    static const CanvasColor kJackets[] = {Rgb(0.20f, 0.33f, 0.55f), Rgb(0.30f, 0.40f, 0.22f),
                                           Rgb(0.45f, 0.20f, 0.18f), Rgb(0.25f, 0.25f, 0.30f)};
    // Five pictures per character: 0 level mouth, 1 win, 2 loss, 3 side view, 4 from behind.
    // Variant 13 is the side view of character 2.
    const uint32_t character = plan.variant / 5, kind = plan.variant % 5;
    const CanvasColor skin = kSkins[character % 4], hair = kHair[(character * 3 + 1) % 4];
    // Skin and hair depend only on the character's remainder by 4. Adding character / 4 shifts the
    // jacket after each group of four, so characters 0 and 4 share skin and hair but not the
    // jacket; combinations repeat from character 16 on.
    const CanvasColor jacket = kJackets[(character + character / 4) % 4];
    const CanvasColor eye = Rgb(0.12f, 0.15f, 0.2f), mouth = Rgb(0.6f, 0.25f, 0.25f);
    const float w = float(plan.width), h = float(plan.height), cx = w / 2;
    const float s = w / 64.0f, headY = h * 0.42f;
    ProceduralCanvas canvas(plan.width, plan.height);
    canvas.Fill([](float, float) { return -1.0f; }, Rgb(0.10f, 0.14f, 0.22f));
    // Shoulders, neck and head; the side view turns the face right.
    canvas.Fill(ProceduralCanvas::Box(cx, h - 6 * s, 26 * s, 12 * s, 8 * s), jacket);
    canvas.Fill(ProceduralCanvas::Box(cx, headY + 16 * s, 5 * s, 8 * s), skin);
    const float faceX = kind == 3 ? cx + 3 * s : cx;
    // A disc larger than the face, painted before it, so hair shows around the head. It stays at
    // cx while the side view's face moves 3 units right, which leaves more hair at the back.
    canvas.Fill(ProceduralCanvas::Circle(cx, headY - 5 * s, 15 * s), hair);
    if (kind == 4)
    {
        // From behind: hair all over the head, a collar below.
        canvas.Fill(ProceduralCanvas::Box(cx, headY, 14 * s, 15 * s, 10 * s), hair);
        canvas.Fill(ProceduralCanvas::Box(cx, h - 17 * s, 9 * s, 2 * s, 1 * s), Rgb(0.85f, 0.65f, 0.2f));
        // The back view ends here, since face and fringe don't apply, and so it must add its own
        // frame before returning.
        Begin(plan, frames).push_back(canvas.ToPicture());
        return;
    }
    canvas.Fill(ProceduralCanvas::Box(faceX, headY + 1 * s, 12 * s, 14 * s, 9 * s), skin);
    if (kind == 3)
    {
        canvas.Fill(ProceduralCanvas::Polygon({faceX + 11 * s, headY - 1 * s, faceX + 16 * s, headY + 4 * s,
                                               faceX + 11 * s, headY + 6 * s}),
                    skin);
        canvas.Fill(ProceduralCanvas::Circle(faceX + 6 * s, headY - 2 * s, 1.6f * s), eye);
        canvas.Fill(ProceduralCanvas::Segment(faceX + 5 * s, headY + 9 * s, faceX + 10 * s, headY + 9 * s, 0.8f * s),
                    mouth);
    }
    else
    {
        canvas.Fill(ProceduralCanvas::Circle(faceX - 5 * s, headY - 2 * s, 1.8f * s), eye);
        canvas.Fill(ProceduralCanvas::Circle(faceX + 5 * s, headY - 2 * s, 1.8f * s), eye);
        // The mouth: a smile for a win, turned down for a loss, level otherwise.
        const float bend = kind == 1 ? 2.5f * s : kind == 2 ? -2.5f * s : 0.0f;
        const float my = headY + 8 * s;
        canvas.Fill(ProceduralCanvas::Union(ProceduralCanvas::Segment(faceX - 5 * s, my - bend, faceX, my, 0.9f * s),
                                            ProceduralCanvas::Segment(faceX, my, faceX + 5 * s, my - bend, 0.9f * s)),
                    mouth);
    }
    // A fringe over the forehead.
    canvas.Fill(ProceduralCanvas::Box(faceX, headY - 12 * s, 12 * s, 4 * s, 3 * s), hair);
    Begin(plan, frames).push_back(canvas.ToPicture());
}

platform::Picture SpriteArt::Splash(uint32_t width, uint32_t height, FontRasterizer& fonts)
{
    ProceduralCanvas canvas(width, height);
    const float w = float(width), h = float(height);
    canvas.Fill([](float, float) { return -1.0f; },
                [&](float, float y) { return Rgb(0.02f, 0.03f + 0.1f * y / h, 0.12f + 0.25f * y / h); });
    // Each star uses three consecutive seeds, for x, y and brightness: star 0 takes 1 to 3, star 1
    // takes 4 to 6. No seed is shared, so position and brightness don't follow each other. The
    // stars keep to the upper 70 percent of the picture.
    for (uint32_t i = 0; i < 220; ++i)
    {
        const float x = Hash(i * 3 + 1) * w, y = Hash(i * 3 + 2) * h * 0.7f, b = 0.3f + 0.7f * Hash(i * 3 + 3);
        canvas.Glow([&](float px, float py) { return b * Falloff(std::hypot(px - x, py - y), 1.6f); }, kWhite);
    }
    const char* title = "ORVEX SALTRA";
    float size = h * 0.16f;
    while (size > 8 && fonts.MeasureText("bold", title, size) > w * 0.85f)
        size -= 1;
    const float textWidth = fonts.MeasureText("bold", title, size);
    // The shadow, 3 pixels right and down, has to precede the title so that the letters cover it.
    fonts.PaintText("bold", title, size, (w - textWidth) / 2 + 3, h * 0.36f + 3, canvas, Rgb(0, 0, 0, 0.8f));
    fonts.PaintText("bold", title, size, (w - textWidth) / 2, h * 0.36f, canvas, Rgb(1, 0.8f, 0.25f));
    for (int i = 0; i < 3; ++i)
        DrawAircraft(canvas, w * (0.35f + 0.15f * float(i)), h * (0.72f - (i == 1 ? 0.06f : 0.0f)), 64, 0,
                     Rgb(0.75f, 0.8f, 0.9f), Rgb(1, 0.3f, 0.2f));
    return canvas.ToPicture();
}

namespace {

// Noise that repeats every `size` pixels in both axes: a sum of waves whose
// frequencies are whole multiples of the picture's size.
float PeriodicNoise(float x, float y, float size, uint32_t seed)
{
    const float k = 2.0f * 3.14159265f / size;
    float sum = 0, weight = 0;
    for (uint32_t i = 1; i <= 6; ++i)
    {
        // Whole wave numbers from -3 to 3 across and up, never both 0, so
        // that the waves cross in many directions.
        const float a = float(int((seed * 7 + i * 13) % 7) - 3);
        const float b = a == 0 ? float(1 + (seed + i) % 3) : float(int((seed * 3 + i * 5) % 7) - 3);
        const float phase = float((seed + i) * 37 % 100) / 100.0f * 6.2831853f;
        const float amplitude = 1.0f / float(i);
        // i / 3 is an integer division, giving factors of 1, 1, 2, 2, 2 and 3. They must stay
        // whole numbers, or the pattern would no longer repeat at the edge. The later waves are
        // thus finer as well as weaker.
        sum += amplitude * std::sin(k * (a * x + b * y) * float(1 + i / 3) + phase);
        weight += amplitude;
    }
    // Dividing by the summed amplitudes bounds the sum to -1 to 1 whatever the waves do, and the
    // rest moves it to 0 to 1, as the colour blend in Terrain expects.
    return 0.5f + 0.5f * sum / weight;
}

} // namespace

void SpriteArt::Terrain(const SheetPlan& plan, FontRasterizer&, Frames& frames)
{
    struct Palette
    {
        CanvasColor low, high;
    };
    static const Palette palettes[] = {
        {Rgb(0.18f, 0.42f, 0.14f), Rgb(0.36f, 0.62f, 0.22f)}, // grass
        {Rgb(0.70f, 0.60f, 0.38f), Rgb(0.90f, 0.80f, 0.55f)}, // sand
        {Rgb(0.34f, 0.32f, 0.30f), Rgb(0.60f, 0.57f, 0.52f)}, // rock
        {Rgb(0.05f, 0.20f, 0.45f), Rgb(0.16f, 0.42f, 0.68f)}, // water
        {Rgb(0.06f, 0.22f, 0.08f), Rgb(0.16f, 0.38f, 0.12f)}, // forest
    };
    const Palette& palette = palettes[plan.variant % std::size(palettes)];
    // The width serves as the period on both axes, so the tile joins seamlessly up and down only
    // if its height is the same or a whole multiple.
    const float size = float(plan.width);
    ProceduralCanvas canvas(plan.width, plan.height);
    canvas.Fill([](float, float) { return -1.0f; },
                [&](float x, float y) {
                    float t = PeriodicNoise(x, y, size, plan.variant);
                    // The added wave has 4 periods down and 2 across, both whole, so the tile
                    // still repeats. The weights 0.7 and 0.3 add up to 1, which keeps t in range.
                    if (plan.variant == 3) // water: long bright crests
                        t = 0.7f * t + 0.3f * (0.5f + 0.5f * std::sin(6.2831853f * (4 * y + 2 * x) / size));
                    // The product of two sines forms a grid of round bumps, 8 periods each way.
                    // Their number must stay whole for the same reason as the water's.
                    if (plan.variant == 4) // forest: round crowns
                        t = 0.5f * t + 0.5f * (0.5f + 0.5f * std::sin(6.2831853f * 8 * x / size) *
                                                             std::sin(6.2831853f * 8 * y / size));
                    return Rgb(palette.low.red + t * (palette.high.red - palette.low.red),
                               palette.low.green + t * (palette.high.green - palette.low.green),
                               palette.low.blue + t * (palette.high.blue - palette.low.blue));
                });
    Begin(plan, frames).push_back(canvas.ToPicture());
}

// Paints an object to lie on the ground, chosen by the variant; 3 and everything above it give the
// rooftop. No background is filled, so the area around the object keeps the canvas's empty ground.
void SpriteArt::MapTile(const SheetPlan& plan, FontRasterizer&, Frames& frames)
{
    using C = ProceduralCanvas;
    const float w = float(plan.width), h = float(plan.height), cx = w / 2, cy = h / 2;
    ProceduralCanvas canvas(plan.width, plan.height);
    switch (plan.variant)
    {
    case 0: // landing pad: a ringed disc with a bar cross
        canvas.Fill(C::Circle(cx, cy, w * 0.46f), Rgb(0.28f, 0.29f, 0.31f));
        canvas.Fill(C::Ring(cx, cy, w * 0.40f, 1.5f), Rgb(0.95f, 0.85f, 0.2f));
        canvas.Fill(C::Box(cx - w * 0.14f, cy, 2.5f, h * 0.2f), Rgb(0.95f, 0.95f, 0.95f));
        canvas.Fill(C::Box(cx + w * 0.14f, cy, 2.5f, h * 0.2f), Rgb(0.95f, 0.95f, 0.95f));
        canvas.Fill(C::Box(cx, cy, w * 0.14f, 2.5f), Rgb(0.95f, 0.95f, 0.95f));
        break;
    case 1: // road running up the tile, a dashed centre line
        // The road reaches a pixel past the top and bottom edges, so no softened end shows where
        // two road tiles meet.
        canvas.Fill(C::Box(cx, cy, w * 0.30f, h * 0.5f + 1), Rgb(0.22f, 0.22f, 0.24f));
        canvas.Fill(C::Box(cx - w * 0.27f, cy, 1.0f, h * 0.5f + 1), Rgb(0.8f, 0.8f, 0.8f));
        canvas.Fill(C::Box(cx + w * 0.27f, cy, 1.0f, h * 0.5f + 1), Rgb(0.8f, 0.8f, 0.8f));
        // The dashes cover 0.13 to 0.37 and 0.63 to 0.87 of the height. The gap between them is
        // 0.26, and so is the one across a tile border (0.13 + 0.13), so the dashes run on evenly
        // from tile to tile.
        canvas.Fill(C::Box(cx, h * 0.25f, 1.2f, h * 0.12f), Rgb(0.95f, 0.85f, 0.2f));
        canvas.Fill(C::Box(cx, h * 0.75f, 1.2f, h * 0.12f), Rgb(0.95f, 0.85f, 0.2f));
        break;
    case 2: // crater: a dark pit with a lighter rim
        canvas.Fill(C::Circle(cx, cy, w * 0.42f), Rgb(0.45f, 0.38f, 0.30f, 0.85f));
        // The pit is shifted by a pixel right and down, which leaves the rim slightly wider at the
        // upper left.
        canvas.Fill(C::Circle(cx + 1, cy + 1, w * 0.30f), Rgb(0.12f, 0.10f, 0.08f, 0.9f));
        break;
    default: // rooftop: a block with a vent
        canvas.Fill(C::Box(cx, cy, w * 0.42f, h * 0.36f, 2), Rgb(0.55f, 0.25f, 0.20f));
        canvas.Fill(C::Box(cx, cy, w * 0.38f, h * 0.32f, 2), Rgb(0.68f, 0.33f, 0.26f));
        canvas.Fill(C::Box(cx + w * 0.15f, cy - h * 0.1f, w * 0.08f, h * 0.08f), Rgb(0.3f, 0.3f, 0.32f));
        break;
    }
    Begin(plan, frames).push_back(canvas.ToPicture());
}

void SpriteArt::ParticleSpark(const SheetPlan& plan, FontRasterizer&, Frames& frames)
{
    ProceduralCanvas canvas(plan.width, plan.height);
    const float c = float(plan.width) / 2;
    // A wide falloff over the whole picture, then a tight core with a sixth of its reach, so the
    // spark has a bright centre and a faint surround.
    canvas.Glow([&](float x, float y) { return Falloff(std::hypot(x - c, y - c), c); }, kWhite);
    canvas.Glow([&](float x, float y) { return Gauss(std::hypot(x - c, y - c), c / 6); }, kWhite);
    Begin(plan, frames).push_back(canvas.ToPicture());
}

void SpriteArt::ParticlePuff(const SheetPlan& plan, FontRasterizer&, Frames& frames)
{
    Begin(plan, frames);
    const float c = float(plan.width) / 2;
    for (uint32_t frame = 0; frame < plan.frames; ++frame)
    {
        // Lumps around the centre that thin out and drift apart frame by frame.
        const float age = float(frame) / float(plan.frames);
        ProceduralCanvas canvas(plan.width, plan.height);
        for (uint32_t lump = 0; lump < 7; ++lump)
        {
            // The seeds depend on the lump and not on the frame, so each lump keeps its direction
            // and size and only moves straight outwards. Putting the frame into a seed would make
            // the puff flicker.
            const float angle = 2 * kPi * Hash(lump * 31 + 7);
            // The distance grows with age, from 0.15 towards 0.5 of half the width, and the hash
            // varies it per lump by a factor between 0.5 and 1.5, so the lumps don't form a ring.
            const float reach = c * (0.15f + 0.35f * age) * (0.5f + Hash(lump * 17 + 3));
            const float lx = c + reach * std::sin(angle), ly = c + reach * std::cos(angle);
            const float size = c * (0.35f + 0.1f * Hash(lump + 101));
            canvas.Glow([&](float x, float y) { return (0.55f - 0.45f * age) * Gauss(std::hypot(x - lx, y - ly), size / 2); },
                        kWhite);
        }
        frames.push_back(canvas.ToPicture());
    }
}
