// The map editor's overlays of every layer drawn over the first demo map in a
// real GL context: for each layer a view centred on one of its items, the
// terrain (and the layer's own drawing) under the overlays the editor shows
// (outlines, corner squares, the highlight with its labels, the grid of
// handles and guides, a selection and the preview of its move). Each frame
// is saved in the build tree as "editing-<layer>.png"; the overlays must
// change the frame around the highlighted item.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "AmbientSoundLayer.h"
#include "BackgroundLayer.h"
#include "DemoWorld.h"
#include "ExtraLayer.h"
#include "GLCanvas.h"
#include "GLTestContext.h"
#include "GroundUnitLayer.h"
#include "GroundUnitManager.h"
#include "MResource.h"
#include "MapBarrierLayer.h"
#include "ParticleLayer.h"
#include "SharedWorld.h"
#include "TileLayer.h"
#include "TypeLayer.h"
#include "World.h"

namespace {

// Draws each map layer's overlays at one pixel per map unit and checks that they change the
// picture around a chosen item. Each Shot gives Take two callbacks: focus finds the item, and draw
// paints the layer and its overlays. Take runs focus first, builds the View from the position
// found, reads back a frame of bare terrain, then paints the terrain again, calls draw and
// compares the two frames. The callbacks work on the shared world that SetUp prepares, and
// DrawTerrain rewrites that world's view transformation, so it has to run before draw.
constexpr int kWidth = 1024, kHeight = 768;

// A kWidth by kHeight window on the map, fixed by its lower left corner in map units. One unit is
// one pixel, so a left edge of 388 gives a right edge of 1412, and map x 900 shows at pixel 512.
struct View
{
    double left, bottom;
    double right() const { return left + kWidth; }
    double top() const { return bottom + kHeight; }
};

// The terrain under a view whose lower left is (left, bottom): the meshes and
// the tiles, with the play field's transformation made the view's so that
// the placed objects draw where the overlays do.
void DrawTerrain(const World::Layers& map, const View& v)
{
    glViewport(0, 0, kWidth, kHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // One GL unit per pixel with the origin at the lower left. The projection knows nothing of the
    // map position, so the draw calls must subtract the view's corner themselves.
    glOrtho(0, kWidth, 0, kHeight, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 0, 1);
    // Clearing keeps pixels of the previous frame from showing through where neither the mesh nor
    // a tile covers the view, which would upset the comparison.
    glClear(GL_COLOR_BUFFER_BIT);
    // The target's map position minus its display position becomes the view's lower left corner.
    // These values stay in the shared world after the call, and the ground unit and map barrier
    // drawing is handed the same transformation.
    world.viewTransform.shipTargetX = world.viewTransform.shipTargetDisplayX + v.left;
    world.viewTransform.shipTargetY = world.viewTransform.shipTargetDisplayY + v.bottom;
    map.backgroundLayer0.DrawBackgroundLayer(v.left, v.right(), v.bottom, v.top(), 0, 0);
    map.tileLayer.DrawTileLayer(v.left, v.right(), v.bottom, v.top(), 0, 0);
}

std::vector<uint8_t> Read()
{
    glFinish();
    // Four bytes a pixel make 3,145,728 bytes. A row is 4096 bytes, a multiple of GL's default
    // pack alignment of 4, so no padding is added and the buffer fits exactly.
    std::vector<uint8_t> pixels(size_t(kWidth) * kHeight * 4);
    // GL returns the bottom row first, so y in this buffer grows upwards like the map's.
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// How many pixels of the square around (cx, cy) differ between two frames.
int Changed(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int cx, int cy, int half)
{
    int changed = 0;
    // The square is clipped to the frame, so a centre near an edge counts fewer pixels instead of
    // reading outside the buffer. Both ends are included: half 40 covers up to 81 by 81, or 6561
    // pixels.
    for (int y = std::max(0, cy - half); y <= std::min(kHeight - 1, cy + half); y++)
        for (int x = std::max(0, cx - half); x <= std::min(kWidth - 1, cx + half); x++)
        {
            const uint8_t* p = GLCanvas::Pixel(a, x, y, kWidth);
            const uint8_t* q = GLCanvas::Pixel(b, x, y, kWidth);
            // The differences of red, green and blue are summed and alpha is ignored. The sum must
            // exceed 24: a change of 8 in each channel does not count, while 9, 8 and 8 does.
            changed += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 24 ? 1 : 0;
        }
    return changed;
}

// Sets GL state that lasts until something changes it, so one call can serve several overlays
// drawn after it. With alpha 0.35, 35% of the colour is mixed with 65% of what is already in the
// frame.
void Colour(double r, double g, double b, double a)
{
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4d(r, g, b, a);
}

// One picture to take. Both callbacks get the map as non-const, and focus may add an item to it;
// when focus returns false, the shot fails before anything is drawn.
struct Shot
{
    const char* name;
    // Where the highlighted item lies, in map units; the view is centred on it.
    std::function<bool(World::Layers& map, double* x, double* y)> focus;
    // The layer's own drawing and its overlays for the view.
    std::function<void(World::Layers& map, const View&)> draw;
};

class EditingOverlayPicture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The context comes first, since the drawing needs it. A skip in SetUp also keeps the test
        // body from running, so a machine without OpenGL reports a skip and not a failure.
        if (!GLTestContext::Acquire(kWidth, kHeight))
            GTEST_SKIP() << "No OpenGL context: " << GLTestContext::FailureText();
        ASSERT_TRUE(demo_world::Load(true));
        // The display gets the same size as the viewport and the frames read back, and it is set
        // before the level starts.
        demo_world::UseDisplaySize(kWidth, kHeight);
        ASSERT_TRUE(demo_world::StartLevel(42));
    }
    // Its ASSERT_TRUE leaves only this method, so the caller's loop goes on to the next shot after
    // one whose item was not found.
    void Take(const Shot& shot)
    {
        double fx = 0, fy = 0;
        ASSERT_TRUE(shot.focus(world.layers, &fx, &fy)) << shot.name;
        // Rounding down keeps the corner on whole units, so map units line up with pixels. An item
        // at (900, 1300) gives the corner (388, 916) and lands on pixel (512, 384), the centre
        // that is compared below.
        const View view{std::floor(fx) - kWidth / 2, std::floor(fy) - kHeight / 2};
        DrawTerrain(world.layers, view);
        const std::vector<uint8_t> plain = Read();
        // The second frame starts from freshly cleared terrain like the first, so what differs
        // between them comes from shot.draw.
        DrawTerrain(world.layers, view);
        shot.draw(world.layers, view);
        const std::vector<uint8_t> drawn = Read();
        // Written before the comparison, and with EXPECT, so the picture is there to look at even
        // when the check below fails.
        EXPECT_TRUE(GLCanvas::WritePNG(std::string("editing-") + shot.name + ".png", drawn, kWidth, kHeight));
        // More than 100 of the 6561 pixels around the centre must change. The plain frame holds
        // only terrain, so the layer's own drawing counts here along with its overlays.
        EXPECT_GT(Changed(plain, drawn, kWidth / 2, kHeight / 2, 40), 100) << shot.name;
    }
};

TEST_F(EditingOverlayPicture, EveryLayerShowsItsOverlaysOverTheDemoMap)
{
    const Shot shots[] = {
        {"background",
         [](World::Layers& map, double* x, double* y) {
             // Node (4, 6) is also the one highlighted and given the grid below; the indices must
             // stay the same for the overlays to fall at the centre.
             return map.backgroundLayer0.ConvertNodeLocationToPosition(4, 6, x, y);
         },
         [](World::Layers& map, const View& v) {
             // Outlines and nodes go first, then the selection, the highlight and the grid, since
             // later drawing lies over earlier drawing.
             map.backgroundLayer0.DrawBackgroundLayerTriangleEdges(v.left, v.right(), v.bottom, v.top());
             map.backgroundLayer0.DrawBackgroundLayerTriangleNodes(v.left, v.right(), v.bottom, v.top(), 1);
             BackgroundLayer::NodeSelection selection;
             // The rectangle is in map units, 360 by 260, near the view's lower left corner. A
             // failure here ends only this callback: the later overlays are left out, but Take
             // still saves and compares the frame.
             ASSERT_TRUE(map.backgroundLayer0.ConvertRectangleToNodeLocations(v.left + 40, v.bottom + 40, v.left + 400,
                                                                              v.bottom + 300, 0, 0, &selection, nullptr,
                                                                              nullptr, nullptr));
             Colour(0, 1, 1, 0.8);
             EXPECT_TRUE(map.backgroundLayer0.DrawRectangleOfNodes(selection, v.left, v.bottom, 1));
             Colour(1, 1, 0, 1);
             EXPECT_TRUE(map.backgroundLayer0.DrawHighlightedNode(4u, 6u, v.left, v.bottom, 1, nullptr, nullptr));
             Colour(1, 1, 1, 0.9);
             EXPECT_TRUE(map.backgroundLayer0.DrawNodeGrid(4u, 6u, v.left, v.bottom, 1));
         }},
        {"tiles",
         [](World::Layers& map, double* x, double* y) {
             *x = map.tileLayer.Tile(6, 5)->gridX, *y = map.tileLayer.Tile(6, 5)->gridY;
             // Tile (6, 5) must exist in the demo map, as its pointer is used directly. The
             // highlight and the grid below name the same tile.
             return true;
         },
         [](World::Layers& map, const View& v) {
             map.tileLayer.DrawTileLayerTileEdges(v.left, v.right(), v.bottom, v.top());
             map.tileLayer.DrawTileLayerTileNodes(v.left, v.right(), v.bottom, v.top(), 1);
             Colour(0, 1, 1, 0.35);
             EXPECT_TRUE(map.tileLayer.DrawRectangleOfTiles({1, 3, 1, 3}, v.left, v.bottom, 1));
             Colour(1, 1, 0, 1);
             EXPECT_TRUE(map.tileLayer.DrawHighlightedTile(6u, 5u, v.left, v.bottom, 1));
             Colour(1, 1, 1, 1);
             EXPECT_TRUE(map.tileLayer.DrawTileGrid(6u, 5u, v.left, v.bottom, 1));
         }},
        {"types",
         [](World::Layers& map, double* x, double* y) {
             *x = 8.5 * map.typeLayer.cellWidth, *y = 12.5 * map.typeLayer.cellHeight;
             // The half cells aim at the middle of cell (8, 12), the one highlighted below: with
             // cells 100 wide, 8.5 gives x 850, halfway between 800 and 900.
             return true;
         },
         [](World::Layers& map, const View& v) {
             map.typeLayer.DrawTypeLayer(TypeLayer::kOutsideEnemyArea, v.left, v.right(), v.bottom, v.top());
             map.typeLayer.DrawTypeLayerTileEdges(0, v.left, v.right(), v.bottom, v.top());
             map.typeLayer.DrawTypeLayerTileNodes(0, v.left, v.right(), v.bottom, v.top(), 1);
             Colour(1, 0, 1, 0.35);
             EXPECT_TRUE(map.typeLayer.DrawRectangleOfTiles({2, 4, 8, 10}, v.left, v.bottom, 1));
             Colour(1, 1, 0, 1);
             EXPECT_TRUE(map.typeLayer.DrawHighlightedTile(0, 8u, 12u, v.left, v.bottom, 1, 3));
             Colour(1, 1, 1, 1);
             EXPECT_TRUE(map.typeLayer.DrawTypeLayerGrid(8u, 12u, v.left, v.bottom, 1));
         }},
        {"decorations",
         [](World::Layers& map, double* x, double* y) {
             // Without this check the first element of an empty list would be read; returning
             // false makes Take report the shot by name.
             if (map.extraLayer.Sprites().empty())
                 return false;
             *x = map.extraLayer.Sprites()[0].x, *y = map.extraLayer.Sprites()[0].y;
             return true;
         },
         [](World::Layers& map, const View& v) {
             // The shadows come before the sprites so that the sprites cover them.
             map.extraLayer.DrawExtraLayerShadow(v.left, v.right(), v.bottom, v.top(), 0, 0);
             map.extraLayer.DrawExtraLayer(v.left, v.right(), v.bottom, v.top(), 0, 0);
             map.extraLayer.DrawExtraLayerSpriteEdges(v.left, v.right(), v.bottom, v.top());
             map.extraLayer.DrawExtraLayerSpriteNodes(v.left, v.right(), v.bottom, v.top(), 1);
             const ExtraLayer::ExtraLayerSprite& first = map.extraLayer.Sprites()[0];
             // The rectangle lies to the left of the first sprite's position and above it, 240 by
             // 200 units.
             EXPECT_TRUE(map.extraLayer.ConvertRectangleToSpriteLocations(first.x - 380, first.y + 60, first.x - 140,
                                                                          first.y + 260));
             // The same rectangle with a move of (420, -40). Its x range of -380 to -140 from the
             // sprite becomes 40 to 280, and its y range of 60 to 260 becomes 20 to 220, so the
             // preview falls just right of the centre.
             map.extraLayer.DrawRectangleOfMovedSprites(first.x - 380, first.y + 60, first.x - 140, first.y + 260, 420,
                                                        -40, v.left, v.bottom, 1);
             Colour(1, 1, 0, 1);
             ExtraLayer::ExtraLayerSprite* picked = nullptr;
             // The point is given relative to the view's corner, not in map units. The call fills
             // picked, which the grid below needs, so the highlight has to come first.
             EXPECT_TRUE(map.extraLayer.DrawHighlightedSprite(first.x - v.left, first.y - v.bottom, v.left, v.bottom,
                                                              &picked, 1));
             Colour(1, 1, 1, 1);
             EXPECT_TRUE(map.extraLayer.DrawSpriteGrid(picked, v.left, v.bottom, 1));
         }},
        {"ground-units",
         [](World::Layers& map, double* x, double* y) {
             // The first map places none: the editor adds one of the first kind.
             const MResource* kind = map.groundUnitLayer.groundUnitManager != nullptr
                                         ? map.groundUnitLayer.groundUnitManager->GetResource(0)
                                         : nullptr;
             // Without a manager or a first kind nothing is added, and the check below fails the
             // shot. An added unit stays in the shared map for the shots that follow.
             if (map.groundUnitLayer.Placements().empty() && kind != nullptr)
                 map.groundUnitLayer.AddNewGroundUnitWithProperties(kind->GetResourceID(), 900, 1300, 0, 0.6, 360, 260);
             if (map.groundUnitLayer.Placements().empty())
                 return false;
             *x = map.groundUnitLayer.Placements().front().x, *y = map.groundUnitLayer.Placements().front().y;
             return true;
         },
         [](World::Layers& map, const View& v) {
             // Uses the transformation DrawTerrain has just matched to this view; with an older
             // one the unit would appear away from its outline.
             map.groundUnitLayer.DrawGroundUnitLayer(world.viewTransform, v.left, v.right(), v.bottom, v.top());
             map.groundUnitLayer.DrawGroundUnitLayerGroundUnitEdges(v.left, v.right(), v.bottom, v.top());
             const GroundUnitLayer::GroundUnitLayerGroundUnit& first = map.groundUnitLayer.Placements().front();
             // The unit's box is widened by one unit on each side so that it lies wholly inside
             // the selection, and the move is (260, -180).
             map.groundUnitLayer.DrawRectangleOfMovedGroundUnits(first.boxMinX - 1, first.boxMinY - 1,
                                                                 first.boxMaxX + 1, first.boxMaxY + 1, 260, -180,
                                                                 v.left, v.bottom, 1);
             Colour(1, 1, 0, 1);
             GroundUnitLayer::GroundUnitLayerGroundUnit* picked = nullptr;
             EXPECT_TRUE(map.groundUnitLayer.DrawHighlightedGroundUnit(first.x - v.left, first.y - v.bottom, v.left,
                                                                       v.bottom, &picked, 1));
             Colour(1, 1, 1, 1);
             EXPECT_TRUE(map.groundUnitLayer.DrawGroundUnitGrid(picked, v.left, v.bottom, 1));
         }},
        {"emitters",
         [](World::Layers& map, double* x, double* y) {
             if (map.ambientSoundLayer.Emitters().empty())
                 return false;
             *x = map.ambientSoundLayer.Emitters()[0].x, *y = map.ambientSoundLayer.Emitters()[0].y;
             return true;
         },
         [](World::Layers& map, const View& v) {
             map.ambientSoundLayer.DrawAmbientSoundLayer(v.left, v.right(), v.bottom, v.top());
             map.ambientSoundLayer.DrawAmbientSoundLayerEmitterEdges(v.left, v.right(), v.bottom, v.top());
             map.ambientSoundLayer.DrawAmbientSoundLayerEmitterNodes(v.left, v.right(), v.bottom, v.top(), 1);
             // The particle emitters share this shot with the sound emitters, but the view is
             // centred on a sound emitter only.
             map.particleLayer.DrawParticleLayerEmitterEdges(v.left, v.right(), v.bottom, v.top());
             map.particleLayer.DrawParticleLayerEmitterNodes(v.left, v.right(), v.bottom, v.top(), 1);
             const AmbientSoundLayer::AmbientSoundLayerEmitter& first = map.ambientSoundLayer.Emitters()[0];
             // A square of 600 units centred on the first emitter, so the selection holds the
             // highlighted item itself.
             map.ambientSoundLayer.DrawRectangleOfMovedEmitters(first.x - 300, first.y - 300, first.x + 300,
                                                                first.y + 300, 120, 90, v.left, v.bottom, 1);
             Colour(1, 1, 0, 1);
             // No grid follows in this shot, so the picked emitter is not asked for.
             EXPECT_TRUE(map.ambientSoundLayer.DrawHighlightedEmitter(first.x - v.left, first.y - v.bottom, v.left,
                                                                      v.bottom, nullptr, 1));
             // Particle emitters are optional here: with none, the highlight is left out and the
             // shot can still pass. The result is not checked.
             if (!map.particleLayer.Emitters().empty())
             {
                 const ParticleLayer::ParticleLayerEmitter& smoke = map.particleLayer.Emitters()[0];
                 map.particleLayer.DrawHighlightedEmitter(smoke.x - v.left, smoke.y - v.bottom, v.left, v.bottom,
                                                          nullptr, 1);
             }
         }},
        {"map-barriers",
         [](World::Layers& map, double* x, double* y) {
             if (map.mapBarrierLayer.Placements().empty())
                 return false;
             *x = map.mapBarrierLayer.Placements()[0].centerX, *y = map.mapBarrierLayer.Placements()[0].centerY;
             return true;
         },
         [](World::Layers& map, const View& v) {
             map.mapBarrierLayer.DrawMapBarrierLayer(world.viewTransform, v.left, v.right(), v.bottom, v.top());
             map.mapBarrierLayer.DrawMapBarrierLayerMapBarrierEdges(v.left, v.right(), v.bottom, v.top());
             map.mapBarrierLayer.DrawMapBarrierLayerMapBarrierNodes(v.left, v.right(), v.bottom, v.top(), 1);
             const MapBarrierLayer::MapBarrierLayerMapBarrier& first = map.mapBarrierLayer.Placements()[0];
             // As with the ground unit, one unit of margin puts the whole barrier inside the
             // selection; the move is (150, -200).
             map.mapBarrierLayer.DrawRectangleOfMovedMapBarriers(first.minX - 1, first.minY - 1, first.maxX + 1,
                                                                 first.maxY + 1, 150, -200, v.left, v.bottom, 1);
             Colour(1, 1, 0, 1);
             MapBarrierLayer::MapBarrierLayerMapBarrier* picked = nullptr;
             EXPECT_TRUE(map.mapBarrierLayer.DrawHighlightedMapBarrier(first.centerX - v.left, first.centerY - v.bottom,
                                                                       v.left, v.bottom, &picked, 1));
             Colour(1, 1, 1, 1);
             EXPECT_TRUE(map.mapBarrierLayer.DrawMapBarrierGrid(picked, v.left, v.bottom, 1));
         }},
    };
    // The shots run in order on one loaded map, so changes made by an earlier one remain for the
    // later ones.
    for (const Shot& shot : shots)
        Take(shot);
}

} // namespace
