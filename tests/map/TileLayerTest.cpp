// The tile layer: sizes, sprite references, processing ranges and lookups,
// position queries.
#include "TerrainFixture.h"

#include "LogCapture.h"
#include "TileLayer.h"

namespace {

using TerrainLayerRecord::CellColor;
// Cells store a sprite as a number counted from this base, so number 12 stands for resource ID
// 40000 + 12 = 40012. Some expected IDs below are written out as literals and depend on it.
constexpr uint32_t kBase = 40000;
constexpr uint32_t kNone = TileLayer::kNone;

class TileLayerTest : public TerrainFixture
{
protected:
    TileLayer layer;
};

// A side takes 4 to 1000 tiles, and neither tile measure may be 0. The pairs 1000 and 1001, and 4
// and 3, sit on either side of those limits.
TEST_F(TileLayerTest, RefusesSizesOutsideItsLimitsAndKeepsItsGrid)
{
    struct Size
    {
        uint32_t columns, rows, width, height;
        bool accepted;
    };
    const Size sizes[] = {
        {4, 4, 64, 64, true},      {1000, 1000, 64, 64, true}, {3, 4, 64, 64, false}, {4, 3, 64, 64, false},
        {1001, 4, 64, 64, false}, {4, 1001, 64, 64, false},   {4, 4, 0, 64, false},  {4, 4, 64, 0, false},
    };
    for (const Size& size : sizes)
    {
        // Puts a known 6 x 7 grid back before each size, because an accepted size replaces it and
        // the check after a refusal needs the old one.
        ASSERT_TRUE(layer.InitializeLayer(6, 7, 32, 32, kBase));
        EXPECT_EQ(layer.InitializeLayer(size.columns, size.rows, size.width, size.height, kBase), size.accepted)
            << size.columns << " x " << size.rows << ", " << size.width << " x " << size.height;
        EXPECT_EQ(layer.initialized, 1u);
        if (!size.accepted)
        {
            // 6 x 7 = 42 tiles: a refused size must leave the earlier grid in place, not an empty
            // or half-changed one.
            EXPECT_EQ(layer.columns * layer.rows, 42u);
        }
    }
    LogCapture log;
    EXPECT_FALSE(layer.InitializeLayer(3, 4, 64, 64, kBase));
    EXPECT_TRUE(log.Contains("Minimum number of horizontal tiles:   4"));
}

// The first row of a 10 x 4 grid holds the cases: a plain number, the empty marker 0x7FFF, a
// number whose ID passes 16 bits, and a cell with offsets and a colour.
TEST_F(TileLayerTest, TurnsSpriteNumbersIntoResourceIDs)
{
    const std::vector<uint8_t> stored = TerrainLayerBuilder::Tiles(kHostOrder, 10, 4, 64, 64)
                                            .Cell(12, 0, 0)
                                            .Cell(0x7FFF, 1, 0)
                                            .Cell(30000, 2, 0)  // past 65535 - base: no wrap
                                            .Cell(5, 10, 0)     // column 10 of 10: skipped
                                            .Cell(6, 3, 0, -7, 5, CellColor{1, 2, 3, 4})
                                            .Build();
    ASSERT_TRUE(layer.InitializeLayerFromResource(LayerResource(1, stored).get(), kBase));
    EXPECT_EQ(layer.GetTileResourceID(0, 0), 40012u);
    EXPECT_EQ(layer.GetTileResourceID(1, 0), kNone);
    // 40000 + 30000 = 70000, which a 16-bit sum would have turned into 4464.
    EXPECT_EQ(layer.GetTileResourceID(2, 0), 70000u);
    EXPECT_EQ(layer.GetTileResourceID(3, 0), 40006u);
    // The stored offsets -7 and 5 come back as -3 and 3, the furthest a tile may be shifted either
    // way.
    EXPECT_EQ(layer.Tile(3, 0)->xOffset, -3);
    EXPECT_EQ(layer.Tile(3, 0)->yOffset, 3);
    uint8_t r = 0, g = 0, b = 0, a = 0;
    layer.GetTileColor(3, 0, &r, &g, &b, &a);
    EXPECT_EQ((std::vector<int>{r, g, b, a}), (std::vector<int>{1, 2, 3, 4}));
    // Outside the grid the answer is 0, not kNone, so a caller can tell a missing cell from an
    // empty one. Column 10 and row 4 are the first ones past the end.
    EXPECT_EQ(layer.GetTileResourceID(10, 0), 0u);
    EXPECT_EQ(layer.GetTileResourceID(0, 4), 0u);
}

TEST_F(TileLayerTest, StoresTilesWithAnImageOfTheWindow)
{
    ASSERT_TRUE(layer.InitializeLayer(4, 4, 64, 64, kBase));
    // The caller owns the resource that is returned, hence the unique_ptr.
    std::unique_ptr<MResource> empty(layer.GetTileLayerResource(40000, "Tile layer"));
    EXPECT_EQ(Bytes(empty.get()), TerrainLayerBuilder::Tiles(kHostOrder, 4, 4, 64, 64).Build());
    // An empty 4 x 4 layer takes 96 bytes; tiles without a sprite add nothing to it.
    EXPECT_EQ(empty->GetResourceLength(), 96u);

    // Four tiles test what the writer keeps. Tile 0 is stored with its alpha of 254. Tile 1 has
    // the number 10000 and is left out, although the reader accepts numbers as high as 30000. Tile
    // 2 has no sprite and is left out despite its offsets and colour. Tile 5 is column 1, row 1 of
    // four columns.
    layer.tiles[0] = TileLayer::TileLayerTile{kBase + 1, kNone, kNone, 0, 0, 0, 0, 0, 0, 255, 255, 255, 254};
    layer.tiles[1] = TileLayer::TileLayerTile{kBase + 10000, kNone, kNone, 0, 0, 0, 0, 0, 0, 255, 255, 255, 255};
    layer.tiles[2] = TileLayer::TileLayerTile{kNone, kNone, kNone, 0, 0, 0, 0, 2, 2, 9, 9, 9, 9};
    layer.tiles[5] = TileLayer::TileLayerTile{kBase + 2, kNone, kNone, 0, 0, 0, 0, -1, 1, 255, 255, 255, 255};
    std::unique_ptr<MResource> written(layer.GetTileLayerResource(40000, "Tile layer"));
    EXPECT_EQ(Bytes(written.get()), TerrainLayerBuilder::Tiles(kHostOrder, 4, 4, 64, 64)
                                        .Cell(1, 0, 0, 0, 0, CellColor{255, 255, 255, 254})
                                        .Cell(2, 1, 1, -1, 1)
                                        .Build());
}

TEST_F(TileLayerTest, KeepsTheSpriteIDOfATileWhoseSpriteIsNotLoaded)
{
    // Only the first of the two sprites used below is loaded, with texture name 201, so the second
    // lookup has to fail.
    AddSprite(kBase + 1, 201);
    const std::vector<uint8_t> stored =
        TerrainLayerBuilder::Tiles(kHostOrder, 4, 4, 64, 64).Cell(1, 0, 0).Cell(2, 1, 0).Build();
    LogCapture log;
    ASSERT_TRUE(layer.InitializeLayerFromResource(LayerResource(1, stored).get(), kBase));
    EXPECT_EQ(layer.Tile(0, 0)->textureName, 201u);
    // The failed lookup clears the image index and the texture name but not the resource ID. The
    // writer works from that ID, so saving the layer still gives the stored bytes back.
    EXPECT_EQ(layer.Tile(1, 0)->resourceID, kBase + 2);
    EXPECT_EQ(layer.Tile(1, 0)->imageIndex, kNone);
    EXPECT_EQ(layer.Tile(1, 0)->textureName, kNone);
    EXPECT_TRUE(log.Contains("Image index lookup failure."));
    EXPECT_TRUE(log.Contains("  Failure at index  1"));
    std::unique_ptr<MResource> written(layer.GetTileLayerResource(40000, "Tile layer"));
    EXPECT_EQ(Bytes(written.get()), stored);
}

// A last column or row of 0 means up to the end of the grid, and one past the end is cut to it.
TEST_F(TileLayerTest, ProcessesTheGivenRangeToTheEnds)
{
    AddSprite(kBase + 1, 201);
    ASSERT_TRUE(layer.InitializeLayer(10, 8, 64, 64, kBase));
    struct Case
    {
        uint32_t firstColumn, lastColumn, firstRow, lastRow;
        uint32_t processed;
    };
    // On 10 x 8 tiles, columns 2 to 9 and rows 5 to 7 make 8 * 3 = 24. A first column of 9 with a
    // last of 3 processes nothing. Row 7 alone, with both ends cut, gives 10.
    const Case cases[] = {{0, 0, 0, 0, 80}, {2, 0, 5, 0, 8 * 3}, {9, 3, 0, 0, 0}, {0, 20, 7, 30, 10}};
    for (const Case& c : cases)
    {
        // Replaces the tiles before each case so that a texture name of 201 can only come from the
        // call being tested.
        for (uint32_t i = 0; i < 80; ++i)
            layer.tiles[i] = TileLayer::TileLayerTile{kBase + 1};
        layer.ProcessTileLayer(c.firstColumn, c.lastColumn, c.firstRow, c.lastRow);
        uint32_t bound = 0;
        for (uint32_t i = 0; i < 80; ++i)
            bound += layer.tiles[i].textureName == 201u;
        EXPECT_EQ(bound, c.processed) << c.firstColumn << "-" << c.lastColumn << ", " << c.firstRow << "-" << c.lastRow;
    }
}

// The map offset is added to the position before the division by the tile size, so each case
// subtracts 10 and 20 first and passes them as the offset.
TEST_F(TileLayerTest, FindsTheTileUnderAMapPoint)
{
    const std::vector<uint8_t> stored = TerrainLayerBuilder::Tiles(kHostOrder, 5, 4, 64, 32).Cell(1, 2, 1, 2, -1).Build();
    ASSERT_TRUE(layer.InitializeLayerFromResource(LayerResource(1, stored).get(), kBase));
    struct Case
    {
        double x, y;
        bool found;
        uint32_t column, row;
    };
    // The quotient is cut toward zero: -63.9 / 64 becomes column 0, so a strip just under one tile
    // wide before the left and top edges still counts as the first tile. At the far edges 320 and
    // 128 are already outside.
    const Case cases[] = {
        {-63.9, 0, true, 0, 0}, {-64.1, 0, false, 0, 0}, {319.9, 127.9, true, 4, 3}, {320, 0, false, 0, 0},
        {130, 40, true, 2, 1},  {0, -31.9, true, 0, 0},  {0, 128, false, 0, 0},
    };
    for (const Case& c : cases)
    {
        uint32_t column = 99, row = 99;
        EXPECT_EQ(layer.ConvertPositionToTileLocation(c.x - 10, c.y - 20, 10, 20, &column, &row), c.found)
            << c.x << "," << c.y;
        if (c.found)
        {
            EXPECT_EQ(std::make_pair(column, row), std::make_pair(c.column, c.row)) << c.x << "," << c.y;
        }
    }
    double x = 0, y = 0;
    ASSERT_TRUE(layer.ConvertPositionToTilePosition(130 - 10, 40 - 20, 10, 20, 3.0, &x, &y));
    // The result is the tile's centre, moved by its stored offset in eighths of a tile and taken
    // back by the map offset: 160 + 16 - 10 = 166 across and 48 - 4 - 20 = 24 down.
    EXPECT_EQ(x, 2.5 * 64 + 2 * 8 - 10);
    EXPECT_EQ(y, 1.5 * 32 - 4 - 20);
}

TEST_F(TileLayerTest, CountsTheTilesUsingASprite)
{
    const std::vector<uint8_t> stored =
        TerrainLayerBuilder::Tiles(kHostOrder, 4, 4, 64, 64).Cell(3, 0, 0).Cell(4, 1, 0).Cell(3, 3, 3).Build();
    ASSERT_TRUE(layer.InitializeLayerFromResource(LayerResource(1, stored).get(), kBase));
    uint32_t count = 0;
    EXPECT_TRUE(layer.IsResourceIDUsed(kBase + 3, &count));
    EXPECT_EQ(count, 2u);
    // The count is optional; a null pointer asks only whether the sprite is used.
    EXPECT_TRUE(layer.IsResourceIDUsed(kBase + 4, nullptr));
    EXPECT_FALSE(layer.IsResourceIDUsed(kBase + 5, &count));
    // A miss writes 0 over the 2 left by the earlier call.
    EXPECT_EQ(count, 0u);
}

} // namespace

namespace {

TEST_F(TileLayerTest, SetsATilesPropertiesForTheWriterAndTheNextProcessing)
{
    ASSERT_TRUE(layer.InitializeLayer(4, 4, 64, 64, kBase));
    // The sprite is given as a full resource ID, and the writer turns it back into the number 3.
    ASSERT_TRUE(layer.SetTileProperties(2, 1, kBase + 3, -1, 2, 200, 100, 50, 255));
    EXPECT_FALSE(layer.SetTileProperties(4, 0, kBase + 3, 0, 0, 255, 255, 255, 255));
    EXPECT_EQ(layer.GetTileResourceID(2, 1), kBase + 3);
    std::unique_ptr<MResource> written(layer.GetTileLayerResource(40000, "Tile layer"));
    EXPECT_EQ(Bytes(written.get()), TerrainLayerBuilder::Tiles(kHostOrder, 4, 4, 64, 64)
                                        .Cell(3, 2, 1, -1, 2, CellColor{200, 100, 50, 255})
                                        .Build());
    // A layer that was never initialized has no tiles to set and must refuse the call.
    TileLayer unready;
    EXPECT_FALSE(unready.SetTileProperties(0, 0, kBase, 0, 0, 255, 255, 255, 255));
}

} // namespace
