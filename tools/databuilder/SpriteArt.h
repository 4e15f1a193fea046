// The procedural pictures of the interface sprite sheets: one function per
// kind of picture, each filling the frames of one sheet. Every picture is
// premultiplied RGBA; pictures that the game tints (colour modes that
// multiply by a sheet colour) are drawn white.
#pragma once

#include <cstdint>
#include <vector>

#include "FontRasterizer.h"
#include "PlatformPicture.h"

struct SheetPlan;

class SpriteArt
{
public:
    using Frames = std::vector<platform::Picture>;
    // Draws the frames of `plan` (plan.frames pictures of its cell size).
    using Function = void (*)(const SheetPlan& plan, FontRasterizer& fonts, Frames& frames);

    static void SoftSquare(const SheetPlan&, FontRasterizer&, Frames&);
    static void WhiteSquare(const SheetPlan&, FontRasterizer&, Frames&);
    static void GlowPiece(const SheetPlan&, FontRasterizer&, Frames&);
    static void GuideUpper(const SheetPlan&, FontRasterizer&, Frames&);
    static void GuideLower(const SheetPlan&, FontRasterizer&, Frames&);
    static void GuideFull(const SheetPlan&, FontRasterizer&, Frames&);
    // The briefing's picture of a demo map (variant: the map index): sea,
    // a coast and islands under a faint chart grid.
    static void MapPicture(const SheetPlan&, FontRasterizer&, Frames&);
    static void Lettering(const SheetPlan&, FontRasterizer&, Frames&);
    static void WingNut(const SheetPlan&, FontRasterizer&, Frames&);
    static void LineGlow(const SheetPlan&, FontRasterizer&, Frames&);
    static void Backdrop(const SheetPlan&, FontRasterizer&, Frames&);
    static void Arrow(const SheetPlan&, FontRasterizer&, Frames&);
    static void LockBracket(const SheetPlan&, FontRasterizer&, Frames&);
    static void Nexus(const SheetPlan&, FontRasterizer&, Frames&);
    static void BlackHole(const SheetPlan&, FontRasterizer&, Frames&);
    static void Band(const SheetPlan&, FontRasterizer&, Frames&);
    static void Placard(const SheetPlan&, FontRasterizer&, Frames&);
    static void RadarBlips(const SheetPlan&, FontRasterizer&, Frames&);
    static void BombSight(const SheetPlan&, FontRasterizer&, Frames&);
    static void LockWarning(const SheetPlan&, FontRasterizer&, Frames&);
    static void InventoryFrame(const SheetPlan&, FontRasterizer&, Frames&);
    static void Streak(const SheetPlan&, FontRasterizer&, Frames&);
    static void WarpRing(const SheetPlan&, FontRasterizer&, Frames&);
    static void GlowDot(const SheetPlan&, FontRasterizer&, Frames&);
    static void WarpSquare(const SheetPlan&, FontRasterizer&, Frames&);
    static void Highlight(const SheetPlan&, FontRasterizer&, Frames&);
    static void RadarGrid(const SheetPlan&, FontRasterizer&, Frames&);
    static void ShipIcon(const SheetPlan&, FontRasterizer&, Frames&);
    static void Lever(const SheetPlan&, FontRasterizer&, Frames&);
    // A check box's square (variant 0 empty, 1 with its tick).
    static void CheckBox(const SheetPlan&, FontRasterizer&, Frames&);
    // A pilot character's portrait (variant: 5 x character + kind, the kinds
    // normal, win, lose, side and rear): a head and shoulders in flat shapes,
    // each character its own skin, hair and jacket.
    static void Portrait(const SheetPlan&, FontRasterizer&, Frames&);
    // Map textures that tile seamlessly (variant: 0 grass, 1 sand, 2 rock,
    // 3 water, 4 forest) and map tiles (0 landing pad, 1 road, 2 crater,
    // 3 rooftop).
    static void Terrain(const SheetPlan&, FontRasterizer&, Frames&);
    static void MapTile(const SheetPlan&, FontRasterizer&, Frames&);
    // Particle sheets, white so that the particles' colours tint them: a
    // round spark, and a puff of smoke that breaks up over its frames.
    static void ParticleSpark(const SheetPlan&, FontRasterizer&, Frames&);
    static void ParticlePuff(const SheetPlan&, FontRasterizer&, Frames&);

    // The splash picture: night sky, title lettering, a formation of aircraft.
    static platform::Picture Splash(uint32_t width, uint32_t height, FontRasterizer& fonts);
    // An aircraft seen from above, nose up, spanning `size` pixels around (cx, cy).
    static void DrawAircraft(class ProceduralCanvas& canvas, float cx, float cy, float size, float angle,
                             struct CanvasColor body, struct CanvasColor trim);
};

// One sheet of the data set: what it is and what its readers expect of it.
struct SheetPlan
{
    uint32_t id;
    const char* what;
    uint32_t frames;          // pictures drawn (the sheet rounds up to a power of two)
    uint32_t across, down;    // the grid the readers expect
    uint32_t width, height;   // one frame, pixels
    uint32_t loopFormat;      // 0 loop, 1 back and forth, 2 reverse
    double frameRate;
    uint32_t tiling;
    uint32_t variant;         // which picture of a family
    SpriteArt::Function art;
    const char* text;         // lettering, where the picture has some
};
