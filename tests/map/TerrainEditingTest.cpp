// The map editor's operations on the terrain layers: painting and pushing
// single tiles and nodes, filling, moving and copying ranges (edges, corners,
// ranges partly or far off the grid, overlapping moves), turning a rectangle
// into a selection, and the random colour and push modifiers.
#include "TerrainFixture.h"

#include <climits>
#include <functional>
#include <sstream>
#include <string>

#include <GL/gl.h>

#include "BackgroundLayer.h"
#include "GLCanvas.h"
#include "PlatformRandom.h"
#include "TileLayer.h"
#include "TypeLayer.h"

namespace {

using EditingShape::CellRange;
constexpr uint32_t kTileBase = 40000;
constexpr uint32_t kTextureBase = 30000;
// The mesh tests compare node IDs with this value too, so tiles and nodes share one mark for
// "empty".
constexpr uint32_t kNone = TileLayer::kNone;

// Every tile of a 4 x 4 layer shows sprite 100 + its code, code = row x 10 +
// column; the grid reads back as rows from the bottom, "." for an empty tile.
class TileEditingTest : public TerrainFixture
{
protected:
    // Gives the tiles a push of (1, -1) and the colour 10, 20, 30, 40, so that a test can tell
    // carried or kept values from the defaults of an emptied tile. One test also calls it by hand,
    // to put the grid back between its cases.
    void SetUp() override
    {
        TerrainFixture::SetUp();
        ASSERT_TRUE(layer.InitializeLayer(4, 4, 64, 64, kTileBase));
        for (uint32_t row = 0; row < 4; ++row)
            for (uint32_t column = 0; column < 4; ++column)
                ASSERT_TRUE(layer.SetTileProperties(column, row, kTileBase + 100 + row * 10 + column, 1, -1, 10, 20,
                                                    30, 40));
    }
    // Turns the grid into one string, so that a case can state its whole expected result,
    // including the tiles that must not change. Code 0 is the tile at the bottom left.
    std::string Codes() const
    {
        std::ostringstream out;
        for (uint32_t row = 0; row < layer.rows; ++row)
        {
            for (uint32_t column = 0; column < layer.columns; ++column)
            {
                const uint32_t id = layer.GetTileResourceID(column, row);
                out << (column > 0 ? " " : "");
                // The empty mark has to be caught before the subtraction: the IDs are unsigned,
                // and taking the base from it would print a meaningless number.
                if (id == kNone)
                    out << ".";
                else
                    out << id - kTileBase - 100;
            }
            out << (row + 1 < layer.rows ? " | " : "");
        }
        return out.str();
    }
    TileLayer layer;
};

TEST_F(TileEditingTest, MovesAndCopiesRangesAsFromASnapshotAndOnlyOnTheGrid)
{
    struct Case
    {
        const char* what;
        bool move;
        // A range is first column, last column, first row, last row, with both ends included: {0,
        // 2, 0, 0} is three tiles of the bottom row.
        CellRange source, destination;
        bool result;
        const char* codes;
    };
    // In the overlapping copy, tile (1, 1) receives 0 while tile (2, 2) still receives the old 11;
    // a plain copy from the bottom left up would hand the fresh 0 on to (2, 2). A move empties a
    // source tile only if its destination is on the grid: in the fourth case 22 goes to (3, 3),
    // while 23 and 32 stay where they were. The widest ranges shift by one column, but their width
    // does not fit an int, and column 0 keeps its tile because its source would be column -1.
    const Case cases[] = {
        {"three columns one right", true, {0, 2, 0, 0}, {1, 3, 0, 0}, true,
         ". 0 1 2 | 10 11 12 13 | 20 21 22 23 | 30 31 32 33"},
        {"overlapping copy up and right", false, {0, 1, 0, 1}, {1, 2, 1, 2}, true,
         "0 1 2 3 | 10 0 1 13 | 20 10 11 23 | 30 31 32 33"},
        {"overlapping move down and left", true, {1, 2, 1, 2}, {0, 1, 0, 1}, true,
         "11 12 2 3 | 21 22 . 13 | 20 . . 23 | 30 31 32 33"},
        {"destination partly off the grid", true, {2, 3, 2, 3}, {3, 4, 3, 4}, true,
         "0 1 2 3 | 10 11 12 13 | 20 21 . 23 | 30 31 32 22"},
        {"source partly off the grid", false, {-1, 0, 0, 0}, {0, 1, 1, 1}, true,
         "0 1 2 3 | 10 0 12 13 | 20 21 22 23 | 30 31 32 33"},
        {"corner to corner", true, {3, 3, 3, 3}, {0, 0, 0, 0}, true,
         "33 1 2 3 | 10 11 12 13 | 20 21 22 23 | 30 31 32 ."},
        {"wholly off the grid", true, {5, 6, 5, 6}, {-3, -2, -3, -2}, true,
         "0 1 2 3 | 10 11 12 13 | 20 21 22 23 | 30 31 32 33"},
        {"the widest ranges, one column right", false, {INT_MIN, INT_MAX, INT_MIN, INT_MAX},
         {INT_MIN + 1, INT_MAX, INT_MIN, INT_MAX}, true, "0 0 1 2 | 10 10 11 12 | 20 20 21 22 | 30 30 31 32"},
        {"source equal to destination", true, {0, 1, 0, 1}, {0, 1, 0, 1}, false,
         "0 1 2 3 | 10 11 12 13 | 20 21 22 23 | 30 31 32 33"},
    };
    for (const Case& c : cases)
    {
        SetUp();
        // A move wholly off the grid changes nothing and still returns true. False is kept for a
        // source equal to its destination and for a layer that is not initialised.
        EXPECT_EQ(layer.MoveOrCopyRectangularArea(c.move, c.source, c.destination), c.result) << c.what;
        EXPECT_EQ(Codes(), c.codes) << c.what;
        // Takes the layer back to its uninitialised state, so that the SetUp of the next case
        // builds the grid anew and no tile of this case can reach it.
        layer.tiles.reset();
        layer.initialized = 0;
    }
}

// The codes of the test above show the images alone. This one follows a single tile from (0, 0) to
// (1, 0) and checks the remaining fields at both ends.
TEST_F(TileEditingTest, AMoveCarriesPushAndColourAndLeavesTheSourceEmptyWhiteAndUnpushed)
{
    ASSERT_TRUE(layer.MoveOrCopyRectangularArea(true, {0, 0, 0, 0}, {1, 1, 0, 0}));
    const TileLayer::TileLayerTile* moved = layer.Tile(1, 0);
    EXPECT_EQ(moved->resourceID, kTileBase + 100u);
    EXPECT_EQ(moved->xOffset, 1);
    EXPECT_EQ(moved->yOffset, -1);
    EXPECT_EQ(moved->red, 10);
    EXPECT_EQ(moved->alpha, 40);
    // Processed: the drawn place follows the push.
    EXPECT_FLOAT_EQ(moved->x, moved->gridX + 8.0f);
    const TileLayer::TileLayerTile* left = layer.Tile(0, 0);
    EXPECT_EQ(left->resourceID, kNone);
    EXPECT_EQ(left->xOffset, 0);
    EXPECT_EQ(left->yOffset, 0);
    // A component is a byte and cannot exceed 255, so the sum reaches 1020 only if all four are at
    // their maximum.
    EXPECT_EQ(left->red + left->green + left->blue + left->alpha, 4 * 255);
    // Source and destination differ here, so the false comes from the uninitialised layer and not
    // from the rule about equal ranges.
    EXPECT_FALSE(TileLayer().MoveOrCopyRectangularArea(true, {0, 0, 0, 0}, {1, 1, 0, 0}));
}

TEST_F(TileEditingTest, FillsTheImageOfTheCellsOfARangeOnTheGridOnly)
{
    // The range is cut to columns 0 to 1 and rows 2 to 3. Code 99 lies outside the codes 0 to 33
    // of the set-up, so a filled tile cannot be taken for an old one.
    ASSERT_TRUE(layer.FillRectangularArea(kTileBase + 100 + 99, {-5, 1, 2, 10}));
    EXPECT_EQ(Codes(), "0 1 2 3 | 10 11 12 13 | 99 99 22 23 | 99 99 32 33");
    EXPECT_EQ(layer.Tile(0, 3)->red, 10);  // only the image changes
    // As with moves, a range that misses the grid altogether is no failure: nothing is filled and
    // the result is true.
    EXPECT_TRUE(layer.FillRectangularArea(kNone, {100, 200, 100, 200}));
    EXPECT_FALSE(TileLayer().FillRectangularArea(kNone, {0, 1, 0, 1}));
}

// An imageIndex other than kNone serves as the sign that a tile has been processed.
// SetTileProperties leaves it at kNone, so the tiles prepared that way show afterwards which of
// them an edit has reached.
TEST_F(TileEditingTest, SetsTheImageAndColourOfTheTileUnderThePointAndProcessesItsNeighbours)
{
    // The sprite has to exist before the edits: processing can give a tile an imageIndex only for
    // an ID that it finds.
    AddSprite(kTileBase + 1);
    // A tile already showing the ID is left alone: nothing is processed.
    ASSERT_TRUE(layer.SetTileProperties(1, 1, kTileBase + 1, 0, 0, 255, 255, 255, 255));
    // The last two arguments are added to the point before the tile is looked up; here they are 0,
    // and 70 / 64 gives column 1 and row 1.
    EXPECT_TRUE(layer.SetNewTileImage(kTileBase + 1, 70, 70, 0, 0));
    EXPECT_EQ(layer.Tile(1, 1)->imageIndex, kNone);
    // Another tile takes it, and it and its neighbours (cut to the grid) are processed.
    ASSERT_TRUE(layer.SetTileProperties(1, 0, kTileBase + 1, 0, 0, 255, 255, 255, 255));
    // Tile (3, 3) shows the same sprite but is no neighbour of (0, 0), so it has to stay
    // unprocessed until the colour edit further down reaches it.
    ASSERT_TRUE(layer.SetTileProperties(3, 3, kTileBase + 1, 0, 0, 255, 255, 255, 255));
    EXPECT_TRUE(layer.SetNewTileImage(kTileBase + 1, 10, -10, 0, 10));  // map point (10, 0): tile (0, 0)
    EXPECT_NE(layer.Tile(0, 0)->imageIndex, kNone);
    EXPECT_NE(layer.Tile(1, 1)->imageIndex, kNone);
    EXPECT_NE(layer.Tile(1, 0)->imageIndex, kNone);
    EXPECT_EQ(layer.Tile(3, 3)->imageIndex, kNone);
    // The grid covers 0 to 256 map units both ways, so 256 is already the first value past its
    // right edge.
    EXPECT_FALSE(layer.SetNewTileImage(kTileBase + 1, -65, 0, 0, 0));
    EXPECT_FALSE(layer.SetNewTileImage(kTileBase + 1, 256, 0, 0, 0));

    EXPECT_TRUE(layer.SetNewTileColor(1, 2, 3, 4, 200, 200, 0, 0));
    uint8_t r, g, b, a;
    layer.GetTileColor(3, 3, &r, &g, &b, &a);
    EXPECT_EQ(r + g + b + a, 10);
    // This tile was still unprocessed after the image edits, so its index must come from the
    // change of colour: 200 / 64 is cell 3 in both directions.
    EXPECT_NE(layer.Tile(3, 3)->imageIndex, kNone);
    EXPECT_FALSE(layer.SetNewTileColor(1, 2, 3, 4, 0, 300, 0, 0));
}

// Guards the extent of the processing after an edit. The prepared block reaches two tiles beyond
// the expected neighbourhood above, below and to the right, so a pass over too many tiles would
// show.
TEST_F(TileEditingTest, ProcessesOnlyTheNeighbourhoodOfAChangedTile)
{
    AddSprite(kTileBase + 1);
    ASSERT_TRUE(layer.InitializeLayer(10, 40, 64, 64, kTileBase));
    for (uint32_t row = 17; row <= 23; ++row)
        for (uint32_t column = 0; column <= 3; ++column)
            ASSERT_TRUE(layer.SetTileProperties(column, row, kTileBase + 1, 0, 0, 255, 255, 255, 255));
    // The pushed tile is at the left edge, so its 3 x 3 neighbourhood is cut to columns 0 to 1 and
    // rows 19 to 21.
    layer.MoveTilePosition(0, 20, 1, 0);
    for (uint32_t row = 17; row <= 23; ++row)
        for (uint32_t column = 0; column <= 3; ++column)
            EXPECT_EQ(layer.Tile(column, row)->imageIndex != kNone, column <= 1 && row >= 19 && row <= 21)
                << column << ", " << row;
}

// The two ways of pushing differ: SetNewTilePosition sets the offset from the distance between the
// point and the tile's unpushed place, while MoveTilePosition adds steps to the present offset.
// Both hold the result between -3 and 3.
TEST_F(TileEditingTest, PushesATileTowardsAPointOrByStepsWithinThreeEighths)
{
    struct Case
    {
        double unitsRight, unitsUp;
        int16_t x, y;
    };
    // The offset unit is 64 / 8 = 8 map units.
    const Case cases[] = {{1.5, 0, 2, 0}, {-1.5, 0, -2, 0}, {10, -10, 3, -3}, {0.49, -0.5, 0, -1}, {0, 2.5, 0, 3}};
    for (const Case& c : cases)
    {
        const TileLayer::TileLayerTile* tile = layer.Tile(2, 1);
        // The 100 taken off the point comes back through the third argument, which shows that the
        // two are added. The tile keeps the push of the previous case, and the new one replaces
        // it.
        EXPECT_TRUE(layer.SetNewTilePosition(tile->gridX + 8 * c.unitsRight - 100, tile->gridY + 8 * c.unitsUp, 100,
                                             0, 2, 1));
        EXPECT_EQ(tile->xOffset, c.x) << c.unitsRight;
        EXPECT_EQ(tile->yOffset, c.y) << c.unitsUp;
        EXPECT_FLOAT_EQ(tile->x, tile->gridX + 8.0f * c.x);
    }
    EXPECT_FALSE(layer.SetNewTilePosition(0, 0, 0, 0, 4, 0));

    // Starts from (-2, 2), so that the steps give -2 + 5 = 3 and 2 - 1 = 1, both just within the
    // limit or below it.
    ASSERT_TRUE(layer.SetTileProperties(0, 0, kNone, -2, 2, 255, 255, 255, 255));
    layer.MoveTilePosition(0, 0, 5, -1);
    EXPECT_EQ(layer.Tile(0, 0)->xOffset, 3);
    EXPECT_EQ(layer.Tile(0, 0)->yOffset, 1);
    // The sum 1 + 32767 does not fit 16 bits. It has to be formed in a wider type before it is
    // limited; wrapped round, it would be negative and end at -3 instead of 3.
    layer.MoveTilePosition(0, 0, -32768, 32767);
    EXPECT_EQ(layer.Tile(0, 0)->xOffset, -3);
    EXPECT_EQ(layer.Tile(0, 0)->yOffset, 3);
    layer.MoveTilePosition(9, 9, 1, 1);  // off the grid: nothing
}

// The cells that hold the two corners are left out, and the corners may come in either order. The
// source is cut to the grid, the destination is not, and the move is rounded to whole cells.
TEST_F(TileEditingTest, TurnsARectangleIntoTheCellsStrictlyBetweenItsCorners)
{
    ASSERT_TRUE(layer.InitializeLayer(10, 8, 64, 64, kTileBase));
    struct Case
    {
        double x1, y1, x2, y2, moveX, moveY;
        bool result;
        CellRange source, destination;
        double snappedX, snappedY;
    };
    // In the first case the corners fall in cells 0 and 4, which leaves 1 to 3. The move of 100 /
    // 64 = 1.56 rounds to two cells, so the destination starts at 3 and the snapped move is 128.
    // In the third case -500 / 64 = -7.8 counts as -7, so the uncut range starts at -6, as its
    // destination shows, while the source is cut to start at 0.
    const Case cases[] = {
        {10, 10, 300, 300, 100, 0, true, {1, 3, 1, 3}, {3, 5, 1, 3}, 128, 0},
        {300, 300, 10, 10, -100, -31, true, {1, 3, 1, 3}, {-1, 1, 1, 3}, -128, 0},
        {-500, -500, 300, 2000, 0, 32, true, {0, 3, 0, 7}, {-6, 3, -5, 31}, 0, 64},
        {10, 10, 100, 100, 64, 64, false, {}, {}, 64, 64},     // corners in neighbouring cells
        {700, 10, 900, 300, 0, 0, false, {}, {}, 0, 0},        // right of the grid
        {10, -900, 300, -100, 0, 0, false, {}, {}, 0, 0},      // below it
    };
    for (const Case& c : cases)
    {
        CellRange source{9, 9, 9, 9}, destination{9, 9, 9, 9};
        double snappedX = -1, snappedY = -1;
        EXPECT_EQ(layer.ConvertRectangleToTileLocations(c.x1, c.y1, c.x2, c.y2, c.moveX, c.moveY, &source,
                                                        &destination, &snappedX, &snappedY),
                  c.result)
            << c.x1 << ", " << c.y1;
        // The snapped move is checked for failing cases too: with corners in neighbouring cells
        // the result is false, yet the move comes back as 64, 64.
        EXPECT_EQ(snappedX, c.snappedX);
        EXPECT_EQ(snappedY, c.snappedY);
        if (c.result)
        {
            EXPECT_EQ(source, c.source) << c.x1 << ", " << c.y1;
            EXPECT_EQ(destination, c.destination) << c.x1 << ", " << c.y1;
        }
    }
    // Each output pointer may be null, for a caller that only wants to know whether the rectangle
    // holds any cell.
    EXPECT_TRUE(layer.ConvertRectangleToTileLocations(10, 10, 300, 300, 0, 0, nullptr, nullptr, nullptr, nullptr));
    EXPECT_FALSE(TileLayer().ConvertRectangleToTileLocations(10, 10, 300, 300, 0, 0, nullptr, nullptr, nullptr,
                                                             nullptr));
}

TEST_F(TileEditingTest, RandomColoursStayWithinTheirRangeAndFollowTheSeed)
{
    struct Case
    {
        uint8_t range;
        bool grey;
        // The lowest value a component may take is 256 - range, so 64 gives 192 and 200 gives 56.
        // Ranges 0 and 1 both leave full white.
        int lowest;
    };
    for (const Case& c : {Case{0, false, 255}, Case{1, true, 255}, Case{64, true, 192}, Case{200, false, 56}})
    {
        layer.random.Draws().Seed(1234);
        layer.ModifyTileColors(c.range, c.grey);
        std::vector<uint8_t> first;
        bool componentsDiffer = false;
        for (uint32_t i = 0; i < 16; ++i)
        {
            const TileLayer::TileLayerTile& t = layer.tiles[i];
            for (uint8_t v : {t.red, t.green, t.blue, t.alpha})
            {
                EXPECT_GE(v, c.lowest);
                first.push_back(v);
            }
            if (c.grey)
            {
                EXPECT_EQ(t.red, t.green);
                EXPECT_EQ(t.red, t.blue);
            }
            componentsDiffer |= t.red != t.green || t.red != t.blue;
        }
        // With a range of 0 or 1 there is nothing to vary, so the components are equal even when
        // they are drawn one by one.
        EXPECT_EQ(componentsDiffer, !c.grey && c.range > 1);
        // The same seed gives the same colours; one draw per grey triple.
        EXPECT_EQ(layer.random.Draws().numberCranks, 16u * (c.grey ? 2 : 4));
        layer.random.Draws().Seed(1234);
        layer.ModifyTileColors(c.range, c.grey);
        for (uint32_t i = 0; i < 16; ++i)
            EXPECT_EQ(layer.tiles[i].alpha, first[i * 4 + 3]);
    }
}

TEST_F(TileEditingTest, RandomPushesLeaveTheBorderInPlace)
{
    ASSERT_TRUE(layer.InitializeLayer(8, 6, 64, 64, kTileBase));
    // The pushes draw from the platform's signed generator and not from the layer's own one, which
    // serves the colours, so this is the seed that makes them repeatable.
    platform::SetSignedRandomSeed(77);
    layer.ModifyTilePositions(true);
    bool anyPushed = false;
    for (uint32_t row = 0; row < 6; ++row)
        for (uint32_t column = 0; column < 8; ++column)
        {
            const TileLayer::TileLayerTile* t = layer.Tile(column, row);
            const bool border = row == 0 || row == 5 || column == 0 || column == 7;
            if (border)
            {
                EXPECT_EQ(t->xOffset, 0);
                EXPECT_EQ(t->yOffset, 0);
            }
            EXPECT_LE(std::abs(t->xOffset), 3);
            EXPECT_LE(std::abs(t->yOffset), 3);
            EXPECT_FLOAT_EQ(t->x, t->gridX + 8.0f * t->xOffset);
            anyPushed |= t->xOffset != 0 || t->yOffset != 0;
        }
    EXPECT_TRUE(anyPushed);
    const int16_t pushed = layer.Tile(3, 3)->xOffset;
    platform::SetSignedRandomSeed(77);
    // This run starts from tiles that are already pushed and has to give the same offset again: a
    // random push replaces the old one and does not add to it.
    layer.ModifyTilePositions(true);
    EXPECT_EQ(layer.Tile(3, 3)->xOffset, pushed);
    // With false the same call takes the pushes back instead of drawing new ones; the OR of two
    // offsets is 0 only if both are 0.
    layer.ModifyTilePositions(false);
    for (uint32_t i = 0; i < 48; ++i)
        EXPECT_EQ(layer.tiles[i].xOffset | layer.tiles[i].yOffset, 0);
}

// A zoom factor of 0 would make the overlays' sizes infinite: it is taken as 1.
TEST_F(TileEditingTest, AHighlightAtZoomZeroIsDrawnAsAtZoomOne)
{
    if (!GLCanvas::Begin())
        GTEST_SKIP() << "No OpenGL context";
    for (double scale : {0.0, -2.0, 1.0})
    {
        GLCanvas::Begin();
        // With blending off the frame's colour is written as it is, not mixed with what lies
        // beneath, so the bar can be compared with exactly 255.
        glDisable(GL_BLEND);
        glColor4ub(255, 255, 255, 255);
        ASSERT_TRUE(layer.DrawHighlightedTile(1u, 1u, 0, 0, scale));  // the tile spans 64 ... 128 both ways
        const std::vector<uint8_t> pixels = GLCanvas::Read();
        // Height 96 is halfway up the tile, clear of the top and bottom bars, so these three
        // pixels cross the left bar alone.
        EXPECT_EQ(GLCanvas::Pixel(pixels, 64, 96)[0], 255) << scale << ": the frame's left bar";
        EXPECT_EQ(GLCanvas::Pixel(pixels, 70, 96)[0], 0) << scale << ": two units wide";
        EXPECT_EQ(GLCanvas::Pixel(pixels, 96, 96)[0], 0) << scale << ": the middle stays clear";
    }
}

// The picking forms of the overlays draw for the cell under the pointer and
// name it; off the grid they draw nothing and leave the outputs alone.
TEST_F(TileEditingTest, PickingOverlaysNameTheCellUnderThePointer)
{
    if (!GLCanvas::Begin())
        GTEST_SKIP() << "No OpenGL context";
    TypeLayer types;
    ASSERT_TRUE(types.InitializeLayer(4, 4, 64, 64));
    BackgroundLayer mesh;
    ASSERT_TRUE(mesh.InitializeLayer(4, 4, 64, 64, kTextureBase));
    struct Case
    {
        double x, y;
        bool onGrid;
    };
    // Point (100, 150) lies in column 1 and row 2, since 150 / 64 is 2.3. The other two miss the
    // grid on the left and above the top edge at 256.
    for (const Case& c : {Case{100, 150, true}, Case{-70, 10, false}, Case{10, 300, false}})
    {
        using Pick = std::function<bool(uint32_t*, uint32_t*)>;
        // Wraps four overlays with different parameters in one signature, so that the same checks
        // serve them all. The two of the tile layer get the point 50 too far left and the 50 back
        // as an offset.
        const Pick picks[] = {
            [&](uint32_t* col, uint32_t* row) { return layer.DrawHighlightedTile(c.x - 50, c.y, 50, 0, col, row, 1); },
            [&](uint32_t* col, uint32_t* row) { return layer.DrawTileGrid(c.x - 50, c.y, 50, 0, col, row, 1); },
            [&](uint32_t* col, uint32_t* row) { return types.DrawHighlightedTile(0, c.x, c.y, 0, 0, col, row, 1); },
            [&](uint32_t* col, uint32_t* row) { return types.DrawTypeLayerGrid(c.x, c.y, 0, 0, col, row, 1); },
        };
        for (const Pick& pick : picks)
        {
            // No cell of a 4 x 4 grid has the number 99, so finding it afterwards proves that the
            // outputs were not written.
            uint32_t column = 99, row = 99;
            EXPECT_EQ(pick(&column, &row), c.onGrid) << c.x << ", " << c.y;
            EXPECT_EQ(column, c.onGrid ? 1u : 99u);
            EXPECT_EQ(row, c.onGrid ? 2u : 99u);
        }
        uint32_t column = 99, row = 99;
        // Node (2, 2) lies at (128, 128); its pointer cell reaches 32 units around it.
        const double meshX = c.onGrid ? 156 : c.x * 3, meshY = c.onGrid ? 106 : c.y * 3;
        // The point (156, 106) is 28 and 22 units from the node, both within 32. The points off
        // the grid are tripled, to x = -210 and y = 900, which takes them well clear of the border
        // nodes' cells.
        EXPECT_EQ(mesh.DrawNodeGrid(meshX, meshY, 0, 0, &column, &row, 1), c.onGrid);
        EXPECT_EQ(column, c.onGrid ? 2u : 99u);
    }
    // One tile on the grid is enough for true: the second rectangle covers only (3, 3), the first
    // none.
    EXPECT_FALSE(layer.DrawRectangleOfTiles({5, 9, 5, 9}, 0, 0, 1));
    EXPECT_TRUE(layer.DrawRectangleOfTiles({3, 9, 3, 9}, 0, 0, 1));
    // The drawing is finished before the context goes.
    GLCanvas::Read();
}

// ---------------------------------------------------------------- type layer

class TypeEditingTest : public TerrainFixture
{
protected:
    void SetUp() override
    {
        TerrainFixture::SetUp();
        ASSERT_TRUE(layer.InitializeLayer(4, 4, 64, 64));
        // The words are row x 10 + column + 1. The added 1 keeps the first cell from being 0,
        // which is the word of an empty cell.
        for (uint32_t row = 0; row < 4; ++row)
            for (uint32_t column = 0; column < 4; ++column)
                layer.cells[row * 4 + column] = static_cast<uint16_t>(row * 10 + column + 1);
        // The loop writes straight into the array, past the layer's own operations, so the areas
        // have to be brought up to date by this call.
        layer.ProcessTypeLayer(0, 0, 0, 0);
    }
    std::string Words() const
    {
        std::ostringstream out;
        for (uint32_t row = 0; row < 4; ++row)
        {
            for (uint32_t column = 0; column < 4; ++column)
                out << (column > 0 ? " " : "") << layer.GetTileProperties(column, row);
            out << (row < 3 ? " | " : "");
        }
        return out.str();
    }
    TypeLayer layer;
};

TEST_F(TypeEditingTest, FillsMovesAndCopiesFlagWordsAndRebuildsTheAreas)
{
    struct Case
    {
        const char* what;
        bool fill, move;
        CellRange source, destination;
        bool result;
        const char* words;
    };
    // The fill is cut to columns 2 to 3 of row 0; column 1 held a 2 from the start. The move right
    // loses the 14 it covers and leaves 0 behind. A destination off the top returns true and
    // leaves the source word in place, as with the tiles.
    const Case cases[] = {
        {"fill a corner partly off the grid", true, false, {2, 9, -3, 0}, {}, true,
         "1 2 2 2 | 11 12 13 14 | 21 22 23 24 | 31 32 33 34"},
        {"overlapping move right", false, true, {0, 2, 1, 1}, {1, 3, 1, 1}, true,
         "1 2 3 4 | 0 11 12 13 | 21 22 23 24 | 31 32 33 34"},
        {"overlapping copy down", false, false, {0, 3, 1, 3}, {0, 3, 0, 2}, true,
         "11 12 13 14 | 21 22 23 24 | 31 32 33 34 | 31 32 33 34"},
        {"destination off the top", false, true, {0, 0, 0, 0}, {0, 0, 4, 4}, true,
         "1 2 3 4 | 11 12 13 14 | 21 22 23 24 | 31 32 33 34"},
        {"the same range", false, true, {0, 0, 0, 0}, {0, 0, 0, 0}, false,
         "1 2 3 4 | 11 12 13 14 | 21 22 23 24 | 31 32 33 34"},
    };
    for (const Case& c : cases)
    {
        SetUp();
        const bool result = c.fill ? layer.FillRectangularArea(2, c.source)
                                   : layer.MoveOrCopyRectangularArea(c.move, c.source, c.destination);
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_EQ(Words(), c.words) << c.what;
    }
    // The areas follow the cells: after emptying the grid no area is left.
    double x, y;
    RandomGenerator random;
    // The last case left the grid full, so an area must be found first; without this check, the
    // false after emptying would prove little.
    EXPECT_TRUE(layer.GetRandomAvailableTypeArea(random, TypeLayer::kOutsidePlayerArea, &x, &y));
    ASSERT_TRUE(layer.FillRectangularArea(0, {0, 3, 0, 3}));
    EXPECT_FALSE(layer.GetRandomAvailableTypeArea(random, TypeLayer::kOutsidePlayerArea, &x, &y));
    EXPECT_FALSE(TypeLayer().FillRectangularArea(1, {0, 3, 0, 3}));
    EXPECT_FALSE(TypeLayer().MoveOrCopyRectangularArea(true, {0, 3, 0, 3}, {1, 3, 0, 3}));
}

// Cells of 32 x 48 would expose a mix-up of width and height. In x, 5 and 200 fall in cells 0 and
// 6, leaving 1 to 5; in y, 100 and 300 fall in 2 and 6, leaving 3 to 5. The move of 17 rounds to
// one cell of 32, and -30 to one of -48.
TEST_F(TypeEditingTest, TurnsARectangleIntoCellsOfItsOwnSize)
{
    ASSERT_TRUE(layer.InitializeLayer(10, 10, 32, 48));
    CellRange source, destination;
    double snappedX, snappedY;
    ASSERT_TRUE(layer.ConvertRectangleToTileLocations(200, 100, 5, 300, 17, -30, &source, &destination, &snappedX,
                                                      &snappedY));
    EXPECT_EQ(source, (CellRange{1, 5, 3, 5}));
    EXPECT_EQ(destination, (CellRange{2, 6, 2, 4}));
    EXPECT_EQ(snappedX, 32);
    EXPECT_EQ(snappedY, -48);
}

// ---------------------------------------------------------------- background mesh

// A 6 x 6 mesh of 64 x 64 triangles; node codes as for the tiles.
class MeshEditingTest : public TerrainFixture
{
protected:
    void SetUp() override
    {
        TerrainFixture::SetUp();
        ASSERT_TRUE(layer.InitializeLayer(6, 6, 64, 64, kTextureBase));
        for (uint32_t row = 0; row < 6; ++row)
            for (uint32_t column = 0; column < 6; ++column)
                ASSERT_TRUE(layer.SetNodeProperties(column, row, kTextureBase + 100 + row * 10 + column, 0, 0, 255,
                                                    255, 255, 255));
    }
    std::string Row(uint32_t row) const
    {
        std::ostringstream out;
        for (uint32_t column = 0; column < 6; ++column)
        {
            const uint32_t id = layer.GetNodeResourceID(column, row);
            out << (column > 0 ? " " : "");
            if (id == kNone)
                out << ".";
            else
                out << id - kTextureBase - 100;
        }
        return out.str();
    }
    BackgroundLayer layer;
};

TEST_F(MeshEditingTest, MovesAndCopiesSelectionsRowByRowAsFromASnapshot)
{
    using Selection = BackgroundLayer::NodeSelection;
    struct Case
    {
        const char* what;
        bool move;
        // A selection is the first and last column in even rows, then the same for odd rows, then
        // the first and last row, with the ends included. Even and odd rows need columns of their
        // own because odd rows lie half a triangle to the side.
        Selection source, destination;
        bool result;
        const char* rows[3];  // rows 0 to 2
    };
    // Which column pair applies depends on the parity of the row on each side. In the second case
    // row 0 is read with the even pair {0, 1} and row 1 written with the odd pair {3, 4}; the pair
    // {9, 9} belongs to even rows, of which the destination has none. In the fifth case only row 5
    // finds a place on the grid, at row 0, so rows 0 to 4 are not emptied.
    const Case cases[] = {
        {"one row up, one column right", true, {1, 2, 1, 2, 0, 1}, {2, 3, 2, 3, 1, 2}, true,
         {"0 . . 3 4 5", "10 . 1 2 14 15", "20 21 11 12 24 25"}},
        {"parity change: odd columns take the even row's nodes", false, {0, 1, 0, 0, 0, 0}, {9, 9, 3, 4, 1, 1}, true,
         {"0 1 2 3 4 5", "10 11 12 0 1 15", "20 21 22 23 24 25"}},
        {"partly off the grid on both sides", false, {4, 5, 4, 5, 1, 1}, {-1, 0, 5, 6, 1, 1}, true,
         {"0 1 2 3 4 5", "10 11 12 13 14 14", "20 21 22 23 24 25"}},
        {"rows past the top", true, {0, 5, 0, 5, 4, 9}, {0, 5, 0, 5, 0, 5}, true,
         {"40 41 42 43 44 45", "50 51 52 53 54 55", "20 21 22 23 24 25"}},
        {"onto rows mostly below the grid", true, {0, 5, 0, 5, 0, 5}, {0, 5, 0, 5, -5, 0}, true,
         {"50 51 52 53 54 55", "10 11 12 13 14 15", "20 21 22 23 24 25"}},
        {"the same selection", true, {0, 1, 0, 1, 0, 1}, {0, 1, 0, 1, 0, 1}, false,
         {"0 1 2 3 4 5", "10 11 12 13 14 15", "20 21 22 23 24 25"}},
    };
    for (const Case& c : cases)
    {
        SetUp();
        EXPECT_EQ(layer.MoveOrCopyRectangularArea(c.move, c.source, c.destination), c.result) << c.what;
        for (uint32_t row = 0; row < 3; ++row)
            EXPECT_EQ(Row(row), c.rows[row]) << c.what << ", row " << row;
    }
}

TEST_F(MeshEditingTest, FillsTheNodesOfASelectionByTheParityOfTheirRows)
{
    // Row 0 takes the even pair, cut to columns 4 to 5, row 1 the odd pair, cut to column 0, and
    // row -1 is off the grid.
    ASSERT_TRUE(layer.FillRectangularArea(kNone, {4, 99, -9, 0, -1, 1}));
    EXPECT_EQ(Row(0), "0 1 2 3 . .");
    EXPECT_EQ(Row(1), ". 11 12 13 14 15");
    EXPECT_EQ(Row(2), "20 21 22 23 24 25");
    EXPECT_FALSE(BackgroundLayer().FillRectangularArea(kNone, {0, 1, 0, 1, 0, 1}));
}

TEST_F(MeshEditingTest, TurnsARectangleIntoANodeSelectionAndItsMove)
{
    using Selection = BackgroundLayer::NodeSelection;
    struct Case
    {
        double x1, y1, x2, y2, moveX, moveY;
        bool result;
        Selection source, destination;
        double snappedX, snappedY;
    };
    // Node x is column x 64 in even rows and (column - 0.5) x 64 in odd ones. One row up with a
    // move to the right adds 32: the node at 64 in an even row goes to 96, column 2 of an odd row,
    // and the one at 32 in an odd row goes to 64, column 1 of an even row. Hence the destination
    // {1, 2, 2, 3, 2, 3}.
    const Case cases[] = {
        // Nodes in the rectangle, left and bottom edges excluded.
        {10, 10, 140, 140, 0, 0, true, {1, 2, 1, 2, 1, 2}, {1, 2, 1, 2, 1, 2}, 0, 0},
        // Two rows up: the parity stays.
        {10, 10, 140, 140, 70, 100, true, {1, 2, 1, 2, 1, 2}, {2, 3, 2, 3, 3, 4}, 64, 128},
        // One row up: half a triangle towards the move's side.
        {10, 10, 140, 140, 10, 40, true, {1, 2, 1, 2, 1, 2}, {1, 2, 2, 3, 2, 3}, 32, 64},
        {10, 10, 140, 140, -10, 40, true, {1, 2, 1, 2, 1, 2}, {0, 1, 1, 2, 2, 3}, -32, 64},
        // Between two node rows: nothing.
        {10, 10, 140, 60, 0, 0, false, {}, {}, 0, 0},
        // Reaching past the grid: cut, the destination not.
        {-30, -300, 1000, 200, 0, 64, true, {0, 5, 1, 5, 0, 3}, {1, 16, 1, 16, -2, 4}, 32, 64},
        // Starting left of every node column: nothing.
        {-300, 10, 140, 140, 0, 0, false, {}, {}, 0, 0},
    };
    for (const Case& c : cases)
    {
        Selection source{}, destination{};
        double snappedX = -1, snappedY = -1;
        EXPECT_EQ(layer.ConvertRectangleToNodeLocations(c.x1, c.y1, c.x2, c.y2, c.moveX, c.moveY, &source,
                                                        &destination, &snappedX, &snappedY),
                  c.result)
            << c.x1 << ", " << c.moveX << ", " << c.moveY;
        // Unlike the tile test, this one asks nothing of the outputs when no node was found.
        if (!c.result)
            continue;
        EXPECT_EQ(source, c.source) << c.x1 << ", " << c.moveX << ", " << c.moveY;
        EXPECT_EQ(destination, c.destination) << c.x1 << ", " << c.moveX << ", " << c.moveY;
        EXPECT_EQ(snappedX, c.snappedX) << c.x1 << ", " << c.moveX << ", " << c.moveY;
        EXPECT_EQ(snappedY, c.snappedY) << c.x1 << ", " << c.moveX << ", " << c.moveY;
    }
}

TEST_F(MeshEditingTest, PaintsAndPushesTheNodeUnderThePoint)
{
    AddSprite(kTextureBase + 1);
    // Node (2, 2) lies at (128, 128); the one already showing the texture is not processed again.
    ASSERT_TRUE(layer.SetNodeProperties(2, 2, kTextureBase + 1, 0, 0, 255, 255, 255, 255));
    // The point 28 and the offset 100 add up to 128, right on the node.
    EXPECT_TRUE(layer.SetNewNodeTexture(kTextureBase + 1, 28, 128, 100, 0));
    EXPECT_EQ(layer.Node(2, 2)->imageIndex, kNone);
    EXPECT_TRUE(layer.SetNewNodeTexture(kTextureBase + 1, 32, 192, 0, 0));  // node (1, 3): odd row at 0.5 x 64
    EXPECT_NE(layer.Node(1, 3)->imageIndex, kNone);
    // Node (2, 2) was still unprocessed three checks earlier, so its index must come from the edit
    // of (1, 3).
    EXPECT_NE(layer.Node(2, 2)->imageIndex, kNone);  // a neighbour
    EXPECT_FALSE(layer.SetNewNodeTexture(kTextureBase + 1, 1000, 0, 0, 0));

    EXPECT_TRUE(layer.SetNewNodeColor(9, 8, 7, 6, 128, 128, 0, 0));
    uint8_t r, g, b, a;
    layer.GetNodeColor(2, 2, &r, &g, &b, &a);
    // Gives each component a decimal digit of its own, so that two swapped components would change
    // the number.
    EXPECT_EQ(r * 1000 + g * 100 + b * 10 + a, 9876);

    // The offset unit is 64 / 8; 0.45 x 64 is 3.6 units, rounded 4, held at 3.
    struct Case
    {
        double right, up;
        int16_t x, y;
    };
    // In units of 8, -12 and 12 are -1.5 and 1.5 and round away from zero to -2 and 2; 3.9 is 0.49
    // and falls to 0, while -4.1 is -0.51 and becomes -1.
    for (const Case& c : {Case{0.45 * 64, 0, 3, 0}, Case{-12, 12, -2, 2}, Case{3.9, -4.1, 0, -1}})
    {
        EXPECT_TRUE(layer.SetNewNodePosition(128 + c.right, 128 + c.up, 0, 0, 2, 2));
        EXPECT_EQ(layer.Node(2, 2)->xOffset, c.x) << c.right;
        EXPECT_EQ(layer.Node(2, 2)->yOffset, c.y) << c.up;
    }
    EXPECT_FALSE(layer.SetNewNodePosition(0, 0, 0, 0, 6, 0));
    ASSERT_TRUE(layer.SetNodeProperties(1, 1, kNone, -2, 0, 255, 255, 255, 255));
    // The steps add to the present push: -2 + 5 is 3, and 0 - 4 is held at -3.
    layer.MoveNodePosition(1, 1, 5, -4);
    EXPECT_EQ(layer.Node(1, 1)->xOffset, 3);
    EXPECT_EQ(layer.Node(1, 1)->yOffset, -3);
}

TEST_F(MeshEditingTest, RandomModifiersKeepTheBorderAndTheirRanges)
{
    platform::SetSignedRandomSeed(5);
    layer.ModifyNodePositions(true);
    bool anyPushed = false;
    for (uint32_t row = 0; row < 6; ++row)
        for (uint32_t column = 0; column < 6; ++column)
        {
            const auto* node = layer.Node(column, row);
            if (row == 0 || row == 5 || column == 0 || column == 5)
            {
                EXPECT_EQ(node->xOffset | node->yOffset, 0) << column << ", " << row;
            }
            EXPECT_LE(std::abs(node->xOffset), 3);
            anyPushed |= node->xOffset != 0 || node->yOffset != 0;
        }
    EXPECT_TRUE(anyPushed);
    // The colours come from the layer's own generator, so the platform seed set above has no
    // effect on them.
    layer.random.Draws().Seed(99);
    layer.ModifyNodeColors(1, false);
    // The AND of four bytes is 255 only if each of them is 255, which is what a range of 1 has to
    // leave.
    for (uint32_t i = 0; i < 36; ++i)
        EXPECT_EQ(layer.nodes[i].red & layer.nodes[i].green & layer.nodes[i].blue & layer.nodes[i].alpha, 255);
    layer.ModifyNodeColors(32, true);
    for (uint32_t i = 0; i < 36; ++i)
    {
        // A range of 32 reaches down to 256 - 32 = 224.
        EXPECT_GE(layer.nodes[i].blue, 224);
        EXPECT_EQ(layer.nodes[i].red, layer.nodes[i].blue);
    }
}

} // namespace
