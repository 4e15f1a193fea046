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
#include "TileLayer.h"
#include "TypeLayer.h"
#include "World.h"

namespace {

constexpr int kWidth = 1024, kHeight = 768;

struct View
{
    double left, bottom;
    double right() const { return left + kWidth; }
    double top() const { return bottom + kHeight; }
};

// The terrain under a view whose lower left is (left, bottom): the meshes and
// the tiles, with the play field's transformation made the view's so that
// the placed objects draw where the overlays do.
void DrawTerrain(const View& v)
{
    glViewport(0, 0, kWidth, kHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, kWidth, 0, kHeight, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    world.viewTransform.shipTargetX = world.viewTransform.shipTargetDisplayX + v.left;
    world.viewTransform.shipTargetY = world.viewTransform.shipTargetDisplayY + v.bottom;
    backgroundLayer0.DrawBackgroundLayer(v.left, v.right(), v.bottom, v.top(), 0, 0);
    tileLayer.DrawTileLayer(v.left, v.right(), v.bottom, v.top(), 0, 0);
}

std::vector<uint8_t> Read()
{
    glFinish();
    std::vector<uint8_t> pixels(size_t(kWidth) * kHeight * 4);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// How many pixels of the square around (cx, cy) differ between two frames.
int Changed(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int cx, int cy, int half)
{
    int changed = 0;
    for (int y = std::max(0, cy - half); y <= std::min(kHeight - 1, cy + half); y++)
        for (int x = std::max(0, cx - half); x <= std::min(kWidth - 1, cx + half); x++)
        {
            const uint8_t* p = GLCanvas::Pixel(a, x, y, kWidth);
            const uint8_t* q = GLCanvas::Pixel(b, x, y, kWidth);
            changed += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 24 ? 1 : 0;
        }
    return changed;
}

void Colour(double r, double g, double b, double a)
{
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4d(r, g, b, a);
}

struct Shot
{
    const char* name;
    // Where the highlighted item lies, in map units; the view is centred on it.
    std::function<bool(double* x, double* y)> focus;
    // The layer's own drawing and its overlays for the view.
    std::function<void(const View&)> draw;
};

class EditingOverlayPicture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!GLTestContext::Acquire(kWidth, kHeight))
            GTEST_SKIP() << "No OpenGL context: " << GLTestContext::FailureText();
        ASSERT_TRUE(demo_world::Load(true));
        demo_world::UseDisplaySize(kWidth, kHeight);
        ASSERT_TRUE(demo_world::StartLevel(42));
    }
    void Take(const Shot& shot)
    {
        double fx = 0, fy = 0;
        ASSERT_TRUE(shot.focus(&fx, &fy)) << shot.name;
        const View view{std::floor(fx) - kWidth / 2, std::floor(fy) - kHeight / 2};
        DrawTerrain(view);
        const std::vector<uint8_t> plain = Read();
        DrawTerrain(view);
        shot.draw(view);
        const std::vector<uint8_t> drawn = Read();
        EXPECT_TRUE(GLCanvas::WritePNG(std::string("editing-") + shot.name + ".png", drawn, kWidth, kHeight));
        EXPECT_GT(Changed(plain, drawn, kWidth / 2, kHeight / 2, 40), 100) << shot.name;
    }
};

TEST_F(EditingOverlayPicture, EveryLayerShowsItsOverlaysOverTheDemoMap)
{
    const Shot shots[] = {
        {"background",
         [](double* x, double* y) { return backgroundLayer0.ConvertNodeLocationToPosition(4, 6, x, y); },
         [](const View& v) {
             backgroundLayer0.DrawBackgroundLayerTriangleEdges(v.left, v.right(), v.bottom, v.top());
             backgroundLayer0.DrawBackgroundLayerTriangleNodes(v.left, v.right(), v.bottom, v.top(), 1);
             BackgroundLayer::NodeSelection selection;
             ASSERT_TRUE(backgroundLayer0.ConvertRectangleToNodeLocations(v.left + 40, v.bottom + 40, v.left + 400,
                                                                          v.bottom + 300, 0, 0, &selection, nullptr,
                                                                          nullptr, nullptr));
             Colour(0, 1, 1, 0.8);
             EXPECT_TRUE(backgroundLayer0.DrawRectangleOfNodes(selection, v.left, v.bottom, 1));
             Colour(1, 1, 0, 1);
             EXPECT_TRUE(backgroundLayer0.DrawHighlightedNode(4u, 6u, v.left, v.bottom, 1, nullptr, nullptr));
             Colour(1, 1, 1, 0.9);
             EXPECT_TRUE(backgroundLayer0.DrawNodeGrid(4u, 6u, v.left, v.bottom, 1));
         }},
        {"tiles",
         [](double* x, double* y) {
             *x = tileLayer.Tile(6, 5)->gridX, *y = tileLayer.Tile(6, 5)->gridY;
             return true;
         },
         [](const View& v) {
             tileLayer.DrawTileLayerTileEdges(v.left, v.right(), v.bottom, v.top());
             tileLayer.DrawTileLayerTileNodes(v.left, v.right(), v.bottom, v.top(), 1);
             Colour(0, 1, 1, 0.35);
             EXPECT_TRUE(tileLayer.DrawRectangleOfTiles({1, 3, 1, 3}, v.left, v.bottom, 1));
             Colour(1, 1, 0, 1);
             EXPECT_TRUE(tileLayer.DrawHighlightedTile(6u, 5u, v.left, v.bottom, 1));
             Colour(1, 1, 1, 1);
             EXPECT_TRUE(tileLayer.DrawTileGrid(6u, 5u, v.left, v.bottom, 1));
         }},
        {"types",
         [](double* x, double* y) {
             *x = 8.5 * typeLayer.cellWidth, *y = 12.5 * typeLayer.cellHeight;
             return true;
         },
         [](const View& v) {
             typeLayer.DrawTypeLayer(TypeLayer::kOutsideEnemyArea, v.left, v.right(), v.bottom, v.top());
             typeLayer.DrawTypeLayerTileEdges(0, v.left, v.right(), v.bottom, v.top());
             typeLayer.DrawTypeLayerTileNodes(0, v.left, v.right(), v.bottom, v.top(), 1);
             Colour(1, 0, 1, 0.35);
             EXPECT_TRUE(typeLayer.DrawRectangleOfTiles({2, 4, 8, 10}, v.left, v.bottom, 1));
             Colour(1, 1, 0, 1);
             EXPECT_TRUE(typeLayer.DrawHighlightedTile(0, 8u, 12u, v.left, v.bottom, 1, 3));
             Colour(1, 1, 1, 1);
             EXPECT_TRUE(typeLayer.DrawTypeLayerGrid(8u, 12u, v.left, v.bottom, 1));
         }},
        {"decorations",
         [](double* x, double* y) {
             if (extraLayer.Sprites().empty())
                 return false;
             *x = extraLayer.Sprites()[0].x, *y = extraLayer.Sprites()[0].y;
             return true;
         },
         [](const View& v) {
             extraLayer.DrawExtraLayerShadow(v.left, v.right(), v.bottom, v.top(), 0, 0);
             extraLayer.DrawExtraLayer(v.left, v.right(), v.bottom, v.top(), 0, 0);
             extraLayer.DrawExtraLayerSpriteEdges(v.left, v.right(), v.bottom, v.top());
             extraLayer.DrawExtraLayerSpriteNodes(v.left, v.right(), v.bottom, v.top(), 1);
             const ExtraLayer::ExtraLayerSprite& first = extraLayer.Sprites()[0];
             EXPECT_TRUE(extraLayer.ConvertRectangleToSpriteLocations(first.x - 380, first.y + 60, first.x - 140,
                                                                      first.y + 260));
             extraLayer.DrawRectangleOfMovedSprites(first.x - 380, first.y + 60, first.x - 140, first.y + 260, 420,
                                                    -40, v.left, v.bottom, 1);
             Colour(1, 1, 0, 1);
             ExtraLayer::ExtraLayerSprite* picked = nullptr;
             EXPECT_TRUE(extraLayer.DrawHighlightedSprite(first.x - v.left, first.y - v.bottom, v.left, v.bottom,
                                                          &picked, 1));
             Colour(1, 1, 1, 1);
             EXPECT_TRUE(extraLayer.DrawSpriteGrid(picked, v.left, v.bottom, 1));
         }},
        {"ground-units",
         [](double* x, double* y) {
             // The first map places none: the editor adds one of the first kind.
             const MResource* kind = groundUnitLayer.groundUnitManager != nullptr
                                         ? groundUnitLayer.groundUnitManager->GetResource(0)
                                         : nullptr;
             if (groundUnitLayer.Placements().empty() && kind != nullptr)
                 groundUnitLayer.AddNewGroundUnitWithProperties(kind->GetResourceID(), 900, 1300, 0, 0.6, 360, 260);
             if (groundUnitLayer.Placements().empty())
                 return false;
             *x = groundUnitLayer.Placements().front().x, *y = groundUnitLayer.Placements().front().y;
             return true;
         },
         [](const View& v) {
             groundUnitLayer.DrawGroundUnitLayer(world.viewTransform, v.left, v.right(), v.bottom, v.top());
             groundUnitLayer.DrawGroundUnitLayerGroundUnitEdges(v.left, v.right(), v.bottom, v.top());
             const GroundUnitLayer::GroundUnitLayerGroundUnit& first = groundUnitLayer.Placements().front();
             groundUnitLayer.DrawRectangleOfMovedGroundUnits(first.boxMinX - 1, first.boxMinY - 1, first.boxMaxX + 1,
                                                             first.boxMaxY + 1, 260, -180, v.left, v.bottom, 1);
             Colour(1, 1, 0, 1);
             GroundUnitLayer::GroundUnitLayerGroundUnit* picked = nullptr;
             EXPECT_TRUE(groundUnitLayer.DrawHighlightedGroundUnit(first.x - v.left, first.y - v.bottom, v.left,
                                                                   v.bottom, &picked, 1));
             Colour(1, 1, 1, 1);
             EXPECT_TRUE(groundUnitLayer.DrawGroundUnitGrid(picked, v.left, v.bottom, 1));
         }},
        {"emitters",
         [](double* x, double* y) {
             if (ambientSoundLayer.Emitters().empty())
                 return false;
             *x = ambientSoundLayer.Emitters()[0].x, *y = ambientSoundLayer.Emitters()[0].y;
             return true;
         },
         [](const View& v) {
             ambientSoundLayer.DrawAmbientSoundLayer(v.left, v.right(), v.bottom, v.top());
             ambientSoundLayer.DrawAmbientSoundLayerEmitterEdges(v.left, v.right(), v.bottom, v.top());
             ambientSoundLayer.DrawAmbientSoundLayerEmitterNodes(v.left, v.right(), v.bottom, v.top(), 1);
             particleLayer.DrawParticleLayerEmitterEdges(v.left, v.right(), v.bottom, v.top());
             particleLayer.DrawParticleLayerEmitterNodes(v.left, v.right(), v.bottom, v.top(), 1);
             const AmbientSoundLayer::AmbientSoundLayerEmitter& first = ambientSoundLayer.Emitters()[0];
             ambientSoundLayer.DrawRectangleOfMovedEmitters(first.x - 300, first.y - 300, first.x + 300,
                                                            first.y + 300, 120, 90, v.left, v.bottom, 1);
             Colour(1, 1, 0, 1);
             EXPECT_TRUE(ambientSoundLayer.DrawHighlightedEmitter(first.x - v.left, first.y - v.bottom, v.left,
                                                                  v.bottom, nullptr, 1));
             if (!particleLayer.Emitters().empty())
             {
                 const ParticleLayer::ParticleLayerEmitter& smoke = particleLayer.Emitters()[0];
                 particleLayer.DrawHighlightedEmitter(smoke.x - v.left, smoke.y - v.bottom, v.left, v.bottom,
                                                      nullptr, 1);
             }
         }},
        {"map-barriers",
         [](double* x, double* y) {
             if (mapBarrierLayer.Placements().empty())
                 return false;
             *x = mapBarrierLayer.Placements()[0].centerX, *y = mapBarrierLayer.Placements()[0].centerY;
             return true;
         },
         [](const View& v) {
             mapBarrierLayer.DrawMapBarrierLayer(world.viewTransform, v.left, v.right(), v.bottom, v.top());
             mapBarrierLayer.DrawMapBarrierLayerMapBarrierEdges(v.left, v.right(), v.bottom, v.top());
             mapBarrierLayer.DrawMapBarrierLayerMapBarrierNodes(v.left, v.right(), v.bottom, v.top(), 1);
             const MapBarrierLayer::MapBarrierLayerMapBarrier& first = mapBarrierLayer.Placements()[0];
             mapBarrierLayer.DrawRectangleOfMovedMapBarriers(first.minX - 1, first.minY - 1, first.maxX + 1,
                                                             first.maxY + 1, 150, -200, v.left, v.bottom, 1);
             Colour(1, 1, 0, 1);
             MapBarrierLayer::MapBarrierLayerMapBarrier* picked = nullptr;
             EXPECT_TRUE(mapBarrierLayer.DrawHighlightedMapBarrier(first.centerX - v.left, first.centerY - v.bottom,
                                                                   v.left, v.bottom, &picked, 1));
             Colour(1, 1, 1, 1);
             EXPECT_TRUE(mapBarrierLayer.DrawMapBarrierGrid(picked, v.left, v.bottom, 1));
         }},
    };
    for (const Shot& shot : shots)
        Take(shot);
}

} // namespace
