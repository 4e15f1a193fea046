// The type layer on small painted grids: its areas, random placement with
// the shared generator, the water test and the cell queries.
#include "TerrainFixture.h"

#include "LogCapture.h"
#include "TypeLayer.h"

namespace {

class TypeLayerTest : public TerrainFixture
{
protected:
    // Loads a grid painted by `paint` (a builder of columns x rows cells).
    template <class Painter>
    void Paint(uint32_t columns, uint32_t rows, uint32_t size, Painter paint)
    {
        // The same size is used for width and height, so these grids have square cells.
        TerrainLayerBuilder builder = TerrainLayerBuilder::Types(kHostOrder, columns, rows, size, size);
        paint(builder);
        ASSERT_TRUE(layer.InitializeLayerFromResource(LayerResource(1, builder.Build()).get()));
    }

    TypeLayer layer;
    // Tests seed it before drawing so that runs repeat, and read numberCranks to see how many
    // numbers a placement used.
    RandomGenerator random;
};

// The order must match the messages in the first test, which pairs the two arrays by index.
constexpr uint16_t kAreaBits[] = {TypeLayer::kOutsidePlayerArea, TypeLayer::kOutsideEnemyArea,
                                  TypeLayer::kOutsideGroundBossArea, TypeLayer::kOutsideAirBossArea,
                                  TypeLayer::kOutsideSnakeBossArea};

// With no flag set anywhere no area exists, so a placement must fail instead of treating the whole
// grid as allowed.
TEST_F(TypeLayerTest, AFreshLayerHasNoAreaAndNoWater)
{
    ASSERT_TRUE(layer.InitializeLayer(8, 8, 64, 64));
    const char* messages[] = {"Could not find a player area defined.", "Could not find an enemy area defined.",
                              "Could not find a ground boss area defined.", "Could not find an air boss area defined.",
                              "Could not find a snake boss area defined."};
    for (size_t i = 0; i < std::size(kAreaBits); ++i)
    {
        LogCapture log;
        random.Seed(5);
        double x = -1, y = -1;
        EXPECT_FALSE(layer.GetRandomAvailableTypeArea(random, kAreaBits[i], &x, &y));
        // The refusal comes before the generator is used and before the outputs are written, so a
        // failed request does not shift later random results.
        EXPECT_EQ(random.numberCranks, 0u);
        EXPECT_EQ(x, -1);
        EXPECT_TRUE(log.Contains(messages[i]));
    }
    // Walks a slanted line over the 512-unit-wide grid, from (0, 0) to (481, 240.5).
    for (double x = 0; x < 512; x += 37)
        EXPECT_FALSE(layer.IsWaterLocation(x, x / 2));
}

TEST_F(TypeLayerTest, AnAreaIsEveryCellWithoutItsBitOnceOneCellHasIt)
{
    Paint(4, 3, 64, [](TerrainLayerBuilder& b) {
        b.Flags(2, 1, TypeLayer::kOutsidePlayerArea);
        for (uint32_t row = 0; row < 3; ++row)
            for (uint32_t column = 0; column < 4; ++column)
                b.Flags(column, row, column == 2 && row == 1 ? 2 | 4 : 4);
    });
    // The area is kept by column: columnCount counts the columns with at least one allowed cell,
    // and each has its own list of allowed rows. Column 2 lost row 1, so it keeps rows 0 and 2.
    const TypeLayer::TypeLayerArea* player = layer.AreaOf(TypeLayer::kOutsidePlayerArea);
    ASSERT_EQ(player->columnCount, 4u);
    EXPECT_EQ(player->rowsPerColumn[2], 2u);
    // Row lists are interleaved with a stride of 4, the number of columns here: entry n of column
    // c is at n * 4 + c, so column 2 has its entries at 2 and 6.
    EXPECT_EQ(player->rowLists[0 * 4 + 2], 0u);
    EXPECT_EQ(player->rowLists[1 * 4 + 2], 2u);
    EXPECT_EQ(player->rowsPerColumn[0], 3u);
    // An area can be missing for two opposite reasons: when all cells carry its bit there is
    // nowhere left to place, and when none does the area was never painted.
    EXPECT_EQ(layer.AreaOf(TypeLayer::kOutsideEnemyArea)->columnCount, 0u);  // every cell carries bit 4
    EXPECT_EQ(layer.AreaOf(TypeLayer::kOutsideAirBossArea)->columnCount, 0u);  // no cell carries bit 16
    // Every placement lands outside cell (2, 1).
    random.Seed(123);
    for (int i = 0; i < 200; ++i)
    {
        double x, y;
        ASSERT_TRUE(layer.GetRandomAvailableTypeArea(random, TypeLayer::kOutsidePlayerArea, &x, &y));
        // Cell (2, 1) of 64-unit cells covers x from 128 to 192 and y from 64 to 128.
        EXPECT_FALSE(x >= 128 && x < 192 && y >= 64 && y < 128) << x << "," << y;
    }
    // Each placement uses four random numbers: 200 * 4 = 800. Changing that count would change
    // everything drawn afterwards from the same seed.
    EXPECT_EQ(random.numberCranks, 800u);
    // Processing again with a range rebuilds the same areas from every cell.
    layer.ProcessTypeLayer(5, 6, 7, 8);
    EXPECT_EQ(layer.AreaOf(TypeLayer::kOutsidePlayerArea)->columnCount, 4u);
}

// A placement keeps a quarter of the cell's size away from each edge. Cell (5, 2) starts at (320,
// 128), so x runs from 320 + 16 = 336 up to 368 and y from 144 up to 176.
TEST_F(TypeLayerTest, PlacesInTheMiddleHalfOfACell)
{
    // The enemy area is the one cell (5, 2).
    Paint(8, 4, 64, [](TerrainLayerBuilder& b) {
        for (uint32_t row = 0; row < 4; ++row)
            for (uint32_t column = 0; column < 8; ++column)
                if (column != 5 || row != 2)
                    b.Flags(column, row, TypeLayer::kOutsideEnemyArea);
    });
    LogCapture log;
    random.Seed(99);
    for (int i = 0; i < 100; ++i)
    {
        double x, y;
        ASSERT_TRUE(layer.GetRandomAvailableTypeArea(random, TypeLayer::kOutsideEnemyArea, &x, &y));
        EXPECT_GE(x, 336);
        EXPECT_LT(x, 368);
        EXPECT_GE(y, 144);
        EXPECT_LT(y, 176);
    }
    EXPECT_TRUE(log.Contains("Enemy area found."));
    EXPECT_TRUE(log.Contains("  Tile column found  = 5"));
    EXPECT_TRUE(log.Contains("  Tile row found     = 2"));
}

// The column is drawn first and then a row within it, so a column with few cells is chosen as
// often as a full one.
TEST_F(TypeLayerTest, ChoosesEachColumnOfTheAreaAlike)
{
    // Enemy area: 3 cells in column 0 and 300 in column 1.
    Paint(2, 300, 16, [](TerrainLayerBuilder& b) {
        // Sets the bit from row 3 down, which leaves rows 0 to 2 of column 0 in the area, while
        // column 1 stays whole.
        for (uint32_t row = 3; row < 300; ++row)
            b.Flags(0, row, TypeLayer::kOutsideEnemyArea);
    });
    random.Seed(2024);
    int inFirst = 0;
    constexpr int kDraws = 4000;
    for (int i = 0; i < kDraws; ++i)
    {
        double x, y;
        ASSERT_TRUE(layer.GetRandomAvailableTypeArea(random, TypeLayer::kOutsideEnemyArea, &x, &y));
        // Cells are 16 wide, so x below 16 means column 0.
        inFirst += x < 16;
    }
    // An even choice of columns gives about 2000 of 4000, with 200 allowed either way. An even
    // choice of cells would give only about 4000 * 3 / 303 = 40.
    EXPECT_NEAR(inFirst, kDraws / 2, kDraws / 20);
}

TEST_F(TypeLayerTest, BitsThatNameNoAreaAnswerNo)
{
    // One cell carries all sixteen bits, so the refusals below cannot be put down to a bit that no
    // cell has.
    Paint(4, 4, 64, [](TerrainLayerBuilder& b) { b.Flags(0, 0, 0xFFFF); });
    // 1 is the water bit, and 6 is the player and enemy bits together; a request must name exactly
    // one area.
    for (uint16_t bit : {uint16_t{1}, uint16_t{64}, uint16_t{0}, uint16_t{6}})
    {
        LogCapture log;
        random.Seed(7);
        double x = -1, y = -1;
        EXPECT_FALSE(layer.GetRandomAvailableTypeArea(random, bit, &x, &y)) << bit;
        EXPECT_EQ(random.numberCranks, 0u);
        EXPECT_EQ(x, -1);
        EXPECT_TRUE(log.Contains("names no placement area")) << bit;
    }
}

TEST_F(TypeLayerTest, FindsWaterUnderAMapPoint)
{
    Paint(5, 4, 64, [](TerrainLayerBuilder& b) {
        b.Flags(0, 0, TypeLayer::kWater);
        b.Flags(4, 3, TypeLayer::kWater | TypeLayer::kOutsidePlayerArea);
        b.Flags(2, 2, TypeLayer::kOutsidePlayerArea);
    });
    struct Case
    {
        double x, y;
        bool water;
    };
    // The grid is 320 x 256. As in the tile layer, -10 is cut toward zero into column 0, which is
    // water, while -64 gives column -1 and is outside. Point (150, 150) falls in cell (2, 2),
    // which has a flag but not the water bit.
    const Case cases[] = {{-10, 5, true}, {63.9, 63.9, true}, {64, 0, false}, {319, 255, true},
                          {320, 255, false}, {300, 256, false}, {150, 150, false}, {-64, 0, false}};
    for (const Case& c : cases)
        EXPECT_EQ(layer.IsWaterLocation(c.x, c.y), c.water) << c.x << "," << c.y;
    // Water is 1 and the player bit is 2, so the cell holds 3. Outside the grid the answer is 0,
    // the same as for a cell without flags.
    EXPECT_EQ(layer.GetTileProperties(4, 3), 3);
    EXPECT_EQ(layer.GetTileProperties(5, 3), 0);
    uint32_t column = 0, row = 0;
    ASSERT_TRUE(layer.ConvertPositionToTileLocation(150 - 20, 200 - 30, 20, 30, &column, &row));
    EXPECT_EQ(std::make_pair(column, row), std::make_pair(2u, 3u));
    double x = 0, y = 0;
    ASSERT_TRUE(layer.ConvertPositionToTilePosition(150 - 20, 200 - 30, 20, 30, 2.0, &x, &y));
    // Unlike the tile layer, which answers with a tile's centre, this gives the cell's corner:
    // column 2 and row 3 start at 128 and 192, less the map offset.
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(128.0 - 20, 192.0 - 30));
}

TEST_F(TypeLayerTest, RefusesSizesOutsideItsLimits)
{
    struct Size
    {
        uint32_t columns, rows, width, height;
        bool accepted;
    };
    // A side takes 1 to 2000 cells, a wider range than the tile layer's 4 to 1000.
    const Size sizes[] = {{1, 1, 64, 64, true},   {2000, 2000, 64, 64, true}, {0, 4, 64, 64, false},
                          {4, 0, 64, 64, false},  {2001, 4, 64, 64, false},  {4, 2001, 64, 64, false},
                          {4, 4, 0, 64, false}};
    for (const Size& size : sizes)
    {
        ASSERT_TRUE(layer.InitializeLayer(3, 3, 32, 32));
        EXPECT_EQ(layer.InitializeLayer(size.columns, size.rows, size.width, size.height), size.accepted)
            << size.columns << " x " << size.rows;
        if (!size.accepted)
        {
            // After a refusal the 3 x 3 grid set up just before must still be there.
            EXPECT_EQ(layer.columns, 3u);
        }
    }
}

TEST_F(TypeLayerTest, ReadsOnlyTheCellsOfTheGrid)
{
    // A count above the grid reads over the extra words; one below leaves the rest clear.
    std::vector<uint8_t> stored = TerrainLayerBuilder::Types(kHostOrder, 2, 2, 64, 64)
                                      .Flags(0, 0, 1).Flags(1, 0, 2).Flags(0, 1, 4).Flags(1, 1, 8).Count(3).Build();
    ASSERT_TRUE(layer.InitializeLayerFromResource(LayerResource(1, stored).get()));
    EXPECT_EQ(layer.GetTileProperties(0, 1), 4);
    // The count of 3 stops the reading before the fourth cell, so it stays 0 although its value 8
    // is in the data.
    EXPECT_EQ(layer.GetTileProperties(1, 1), 0);
    // Two more bytes are one more 16-bit cell, which makes five cells for a grid of four.
    stored.insert(stored.end(), {0xAA, 0xBB});
    const uint32_t five = 5;
    // The count is at byte 48 of the record. It is copied in host order because the builder wrote
    // the record that way.
    std::memcpy(stored.data() + 48, &five, 4);
    ASSERT_TRUE(layer.InitializeLayerFromResource(LayerResource(1, stored).get()));
    EXPECT_EQ(layer.GetTileProperties(1, 1), 8);
}

} // namespace

namespace {

TEST_F(TypeLayerTest, ABrushSetsAndClearsFlagsAroundACellAndRebuildsTheAreas)
{
    ASSERT_TRUE(layer.InitializeLayer(6, 5, 64, 64));
    // Brush limits: first = at - brush + 1, last = at + brush (exclusive), cut to the grid.
    const struct
    {
        uint32_t column, row, brush;
        uint32_t firstColumn, lastColumn, firstRow, lastRow;
    } limits[] = {
        {2, 2, 1, 2, 3, 2, 3}, {2, 2, 2, 1, 4, 1, 4}, {0, 0, 3, 0, 3, 0, 3},
        {5, 4, 2, 4, 6, 3, 5}, {3, 1, 0, 4, 3, 2, 1}, {1, 1, 100, 0, 6, 0, 5},
    };
    for (const auto& c : limits)
    {
        uint32_t fc = 99, lc = 99, fr = 99, lr = 99;
        layer.GetBrushTileLimits(c.column, c.row, &fc, &lc, &fr, &lr, c.brush);
        EXPECT_EQ(fc, c.firstColumn) << c.column << "," << c.row << " brush " << c.brush;
        EXPECT_EQ(lc, c.lastColumn) << c.column << "," << c.row << " brush " << c.brush;
        EXPECT_EQ(fr, c.firstRow) << c.column << "," << c.row << " brush " << c.brush;
        EXPECT_EQ(lr, c.lastRow) << c.column << "," << c.row << " brush " << c.brush;
    }

    constexpr uint16_t kBoth = TypeLayer::kWater | TypeLayer::kOutsidePlayerArea;
    // Brush 2 around (2, 2) covers columns and rows 1 to 3, so (3, 3) is painted and (4, 3) is
    // not.
    ASSERT_TRUE(layer.SetTileProperties(2, 2, kBoth, true, 2));
    EXPECT_EQ(layer.GetTileProperties(1, 1), kBoth);
    EXPECT_EQ(layer.GetTileProperties(3, 3), kBoth);
    EXPECT_EQ(layer.GetTileProperties(4, 3), 0);
    EXPECT_TRUE(layer.IsWaterLocation(2 * 64 + 10, 2 * 64 + 10));
    // The player area is rebuilt at once: every cell without its bit.
    ASSERT_NE(layer.AreaOf(TypeLayer::kOutsidePlayerArea), nullptr);
    // Columns 1 to 3 lost three rows each but keep rows 0 and 4, so all six columns still have a
    // place for the player.
    EXPECT_EQ(layer.AreaOf(TypeLayer::kOutsidePlayerArea)->columnCount, 6u);

    // Clearing takes bits only from cells that hold all of them.
    ASSERT_TRUE(layer.SetTileProperties(1, 1, TypeLayer::kWater, false, 1));
    ASSERT_TRUE(layer.SetTileProperties(4, 4, TypeLayer::kWater, true, 1));
    // Cell (4, 4) holds water only, so clearing both bits together leaves it alone; the water bit
    // must survive.
    ASSERT_TRUE(layer.SetTileProperties(4, 4, kBoth, false, 1));
    EXPECT_EQ(layer.GetTileProperties(1, 1), TypeLayer::kOutsidePlayerArea);
    EXPECT_EQ(layer.GetTileProperties(4, 4), TypeLayer::kWater);

    // Column 6 is the first past the grid. The centre itself must lie inside it, even where a
    // brush would reach back in.
    EXPECT_FALSE(layer.SetTileProperties(6, 0, kBoth, true, 1));
    TypeLayer unready;
    EXPECT_FALSE(unready.SetTileProperties(0, 0, kBoth, true, 1));
}

} // namespace
