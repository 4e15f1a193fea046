// The background mesh: sizes, the staggered grid and its triangles, blend
// classes, loading (clamps, off-grid records), saving rules, processing and
// the node queries.
#include "TerrainFixture.h"

#include "BackgroundLayer.h"
#include "LogCapture.h"

namespace {

using TerrainLayerRecord::CellColor;
// The tests name a sprite by this base plus a small number, and a stored cell holds only the small
// number: kBase + 5 is written as 5.
constexpr uint32_t kBase = 30000;
// Marks a missing sprite ID, image index and texture name alike.
constexpr uint32_t kNone = BackgroundLayer::kNone;

class BackgroundLayerTest : public TerrainFixture
{
protected:
    BackgroundLayer layer;
};

// Each case first lays a valid 5 by 6 mesh, so that after a refusal the old node counts show that
// nothing was overwritten.
TEST_F(BackgroundLayerTest, RefusesSizesOutsideItsLimitsAndKeepsItsMesh)
{
    struct Size
    {
        uint32_t h, v, width, height;
        bool accepted;
    };
    // The accepted and refused sizes stand next to each other at the limits: 4 to 1000 nodes each
    // way, a width of at least 16 and a height of at least 1.
    const Size sizes[] = {
        {4, 4, 16, 1, true},     {1000, 4, 16, 16, true}, {4, 1000, 16, 16, true}, {3, 4, 16, 16, false},
        {1001, 4, 16, 16, false}, {4, 3, 16, 16, false},  {4, 1001, 16, 16, false}, {4, 4, 15, 16, false},
        {4, 4, 16, 0, false},
    };
    for (const Size& size : sizes)
    {
        SCOPED_TRACE(testing::Message() << size.h << " x " << size.v << ", " << size.width << " x " << size.height);
        ASSERT_TRUE(layer.InitializeLayer(5, 6, 32, 32, kBase));
        EXPECT_EQ(layer.InitializeLayer(size.h, size.v, size.width, size.height, kBase), size.accepted);
        EXPECT_EQ(layer.initialized, 1u);
        if (!size.accepted)
        {
            EXPECT_EQ(layer.horizontalNodes, 5u);
            EXPECT_EQ(layer.verticalNodes, 6u);
        }
    }
    LogCapture log;
    EXPECT_FALSE(layer.InitializeLayer(3, 4, 16, 16, kBase));
    EXPECT_TRUE(log.Contains("Minimum number of horizontal nodes:   4"));
    EXPECT_TRUE(log.Contains("Number of horizontal nodes requested: 3"));
}

// The sizes are valid ones, so the missing manager is the only reason left for the refusal.
TEST_F(BackgroundLayerTest, NeedsTheSpriteManager)
{
    SpriteManager::spriteManager = nullptr;
    LogCapture log;
    EXPECT_FALSE(layer.InitializeLayer(4, 4, 16, 16, kBase));
    EXPECT_TRUE(log.Contains("The SpriteManager singleton pointer could not be obtained."));
}

TEST_F(BackgroundLayerTest, LaysNodesInStaggeredRowsAndReseedsTheGenerator)
{
    // Cranked once before it is lent, so that a crank count of zero afterwards shows that laying
    // the mesh seeded it again.
    RandomGenerator lent;
    lent.Seed(1);
    lent.Crank();
    layer.random.lent = &lent;
    ASSERT_TRUE(layer.InitializeLayer(6, 5, 32, 24, kBase));
    EXPECT_EQ(lent.numberCranks, 0u);
    // Each of the 5 gaps between 6 columns gives two triangles, and 5 rows have 4 gaps between
    // them.
    EXPECT_EQ(layer.trianglesPerRow, 10u);
    EXPECT_EQ(layer.triangleRows, 4u);
    struct Expected
    {
        uint32_t column, row;
        double x, y;
    };
    // Even rows place column c at c * 32, odd rows half a width to the left: column 1 of row 1 is
    // at 16. The ends are pulled in so that both kinds of row span the same width. Column 0 is at
    // 0 instead of -16 in row 1, and column 5 is at 144 instead of 160 in row 0.
    const Expected nodes[] = {
        {0, 0, 0, 0}, {2, 0, 64, 0}, {5, 0, 4.5 * 32, 0}, {0, 1, 0, 24}, {1, 1, 16, 24}, {5, 1, 4.5 * 32, 24},
        {5, 4, 4.5 * 32, 96},
    };
    for (const Expected& e : nodes)
    {
        // No expected position is negative, so an output that was never written shows up as a
        // mismatch.
        double x = -1, y = -1;
        ASSERT_TRUE(layer.ConvertNodeLocationToPosition(e.column, e.row, &x, &y));
        EXPECT_EQ(x, e.x) << e.column << "," << e.row;
        EXPECT_EQ(y, e.y) << e.column << "," << e.row;
    }
    // Column 6 is one past the last. The refusal has to come without writing through the null
    // outputs.
    EXPECT_FALSE(layer.ConvertNodeLocationToPosition(6, 0, nullptr, nullptr));
    for (uint32_t row = 0; row < layer.triangleRows; ++row)
        for (uint32_t i = 0; i < layer.trianglesPerRow; ++i)
            EXPECT_EQ(layer.Triangle(i, row)->blendClass, 0u);
}

TEST_F(BackgroundLayerTest, JoinsTheRowsIntoTrianglesWithoutGaps)
{
    ASSERT_TRUE(layer.InitializeLayer(4, 4, 32, 32, kBase));
    // Without textures the corners keep their order; their positions name them.
    struct Expected
    {
        uint32_t index, row;
        uint32_t corners[3][2];
    };
    // Triangles 2c and 2c + 1 fill the cell between columns c and c + 1, so index 4 starts at
    // column 2. Even rows split the cell along the line from (c, row) to (c + 1, row + 1), odd
    // rows along the other diagonal, from (c + 1, row) to (c, row + 1). This follows the shift of
    // the rows.
    const Expected triangles[] = {
        {0, 0, {{0, 0}, {1, 1}, {0, 1}}}, {1, 0, {{0, 0}, {1, 0}, {1, 1}}}, {4, 0, {{2, 0}, {3, 1}, {2, 1}}},
        {0, 1, {{0, 1}, {1, 1}, {0, 2}}}, {5, 1, {{3, 1}, {3, 2}, {2, 2}}},
    };
    for (const Expected& e : triangles)
        for (int c = 0; c < 3; ++c)
        {
            const BackgroundLayer::BackgroundLayerNode* node = layer.Node(e.corners[c][0], e.corners[c][1]);
            const BackgroundLayer::BackgroundLayerTriangleNode& corner = layer.Triangle(e.index, e.row)->corners[c];
            EXPECT_EQ(corner.x, node->x) << e.index << "/" << e.row << " corner " << c;
            EXPECT_EQ(corner.y, node->y) << e.index << "/" << e.row << " corner " << c;
        }
}

// Processing sorts a triangle's corners by texture name, with untextured ones last, and the class
// then tells how many corners have a texture and which of them share one.
TEST_F(BackgroundLayerTest, ClassifiesTrianglesByTheirCornersTextures)
{
    AddSprite(kBase + 1, 101);
    AddSprite(kBase + 2, 102);
    AddSprite(kBase + 3, 103);
    // Triangle 0 of row 0 has the corners (0, 0), (1, 1), (0, 1).
    struct Case
    {
        uint32_t textures[3];
        uint32_t blendClass;
        uint32_t sorted[3];
    };
    const uint32_t n = kNone;
    // Classes 1 to 3 have one or two textured corners, 4 to 7 have three. Classes 5 and 6 differ
    // in which texture comes twice: corners 3, 1, 1 sort to 101, 101, 103 with the lower one
    // doubled (5), while 2, 2, 1 sort to 101, 102, 102 with the higher one doubled (6).
    const Case cases[] = {
        {{n, n, n}, 0, {n, n, n}},       {{n, 1, n}, 1, {101, n, n}},     {{2, n, 2}, 2, {102, 102, n}},
        {{2, 1, n}, 3, {101, 102, n}},  {{3, 3, 3}, 4, {103, 103, 103}}, {{3, 1, 1}, 5, {101, 101, 103}},
        {{2, 2, 1}, 6, {101, 102, 102}}, {{3, 2, 1}, 7, {101, 102, 103}},
    };
    const uint32_t corners[3][2] = {{0, 0}, {1, 1}, {0, 1}};
    for (const Case& c : cases)
    {
        // Lays the mesh anew so that no texture or corner order is left from the case before.
        ASSERT_TRUE(layer.InitializeLayer(4, 4, 32, 32, kBase));
        for (int i = 0; i < 3; ++i)
            layer.SetNodeProperties(corners[i][0], corners[i][1], c.textures[i] == n ? n : kBase + c.textures[i], 0, 0,
                                    255, 255, 255, 255);
        // A zero as last column or last row means up to the end, so four zeros process the whole
        // mesh.
        layer.ProcessBackgroundLayer(0, 0, 0, 0);
        const BackgroundLayer::BackgroundLayerTriangle* triangle = layer.Triangle(0, 0);
        EXPECT_EQ(triangle->blendClass, c.blendClass);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(triangle->corners[i].textureName, c.sorted[i]) << "class " << c.blendClass << " corner " << i;
    }
}

// Texture coordinates follow from the position on the map and not from the corner within the
// triangle, so a texture runs on across neighbouring triangles.
TEST_F(BackgroundLayerTest, AnchorsEachTextureToTheMap)
{
    SpriteImage* image = AddSprite(kBase + 4, 104, {255, 255, 255, 255}, 16);
    ASSERT_NE(image, nullptr);
    ASSERT_TRUE(layer.InitializeLayer(4, 4, 32, 32, kBase));
    layer.SetNodeProperties(1, 1, kBase + 4, 2, -1, 255, 255, 255, 255);
    layer.ProcessBackgroundLayer(0, 0, 0, 0);
    // Triangle 0 of row 0: (0, 0), (1, 1) displaced, (0, 1); sorted, (1, 1) comes first.
    const BackgroundLayer::BackgroundLayerTriangle* triangle = layer.Triangle(0, 0);
    const BackgroundLayer::BackgroundLayerTriangleNode& textured = triangle->corners[0];
    // Node (1, 1) lies at (16, 32), and one offset step is 4 units at this node size: offsets 2
    // and -1 move it to (24, 28).
    EXPECT_EQ(textured.x, 16.0f + 2 * 4.0f);
    EXPECT_EQ(textured.y, 32.0f - 4.0f);
    // A corner carries coordinates for its own texture at all three corners of the triangle. At
    // the displaced corner itself they are 24 / 16 = 1.5 and -28 / 16 = -1.75; v runs against y.
    for (int m = 0; m < 3; ++m)
    {
        const BackgroundLayer::BackgroundLayerTriangleNode& at = triangle->corners[m];
        EXPECT_FLOAT_EQ(textured.u[m], at.x / 16.0f);
        EXPECT_FLOAT_EQ(textured.v[m], -at.y / 16.0f);
    }
}

TEST_F(BackgroundLayerTest, LoadsRecordsWithClampedOffsetsAndSkipsThoseOffTheGrid)
{
    // The cells give number, column, row, the two offsets and the colour. The grid has 5 columns
    // and 4 rows, so column 5 and row 4 are the first ones outside, and a cell there must not stop
    // the later ones from loading.
    const std::vector<uint8_t> stored = TerrainLayerBuilder::Background(kForeignOrder, 5, 4, 40, 24)
                                            .Cell(7, 1, 1, -7, 5)
                                            .Cell(1, 5, 0)  // column off the grid
                                            .Cell(1, 0, 4)  // row off the grid
                                            .Cell(0x7FFF, 2, 3, 0, 0, CellColor{9, 8, 7, 6})
                                            .Cell(2, 4, 3, 1, -1, CellColor{1, 2, 3, 4})
                                            .Build();
    ASSERT_TRUE(layer.InitializeLayerFromResource(LayerResource(1, stored).get(), kBase));
    EXPECT_EQ(layer.GetNodeResourceID(1, 1), kBase + 7);
    // Offsets are held to the range -3 to 3: the stored -7 and 5 become -3 and 3.
    EXPECT_EQ(layer.Node(1, 1)->xOffset, -3);
    EXPECT_EQ(layer.Node(1, 1)->yOffset, 3);
    EXPECT_EQ(layer.GetNodeResourceID(0, 0), kNone);
    // The number 0x7FFF stands for no texture, yet the colour of that cell is still taken over, as
    // the check on node (2, 3) below shows.
    EXPECT_EQ(layer.GetNodeResourceID(2, 3), kNone);
    EXPECT_EQ(layer.GetNodeResourceID(4, 3), kBase + 2);
    uint8_t r = 0, g = 0, b = 0, a = 0;
    layer.GetNodeColor(2, 3, &r, &g, &b, &a);
    EXPECT_EQ((std::vector<int>{r, g, b, a}), (std::vector<int>{9, 8, 7, 6}));
    layer.GetNodeColor(1, 1, &r, &g, &b, &a);
    EXPECT_EQ((std::vector<int>{r, g, b, a}), (std::vector<int>{255, 255, 255, 255}));
    // A place off the grid answers 0, which differs from the kNone of a node without a texture.
    EXPECT_EQ(layer.GetNodeResourceID(5, 0), 0u);
}

TEST_F(BackgroundLayerTest, StoresTexturedOrDisplacedNodesOnly)
{
    ASSERT_TRUE(layer.InitializeLayer(4, 4, 16, 16, kBase));
    std::unique_ptr<MResource> empty(layer.GetBackgroundLayerResource(10000, "Bottom layer: Index 0"));
    // A mesh nobody has changed is written as the header alone, without a cell.
    EXPECT_EQ(Bytes(empty.get()), TerrainLayerBuilder::Background(kHostOrder, 4, 4, 16, 16).Build());

    layer.SetNodeProperties(0, 0, kNone, 0, 0, 1, 2, 3, 4);            // colour alone: not stored
    layer.SetNodeProperties(1, 0, kBase + 10000, 0, 0, 255, 255, 255, 255); // above the window: not stored
    layer.SetNodeProperties(2, 0, kBase - 1, 0, 0, 255, 255, 255, 255);    // below the base: not stored
    layer.SetNodeProperties(3, 0, kBase - 1, 1, 0, 255, 255, 255, 255);    // displaced: stored without texture
    layer.SetNodeProperties(0, 2, kBase + 5, 0, 0, 255, 255, 255, 255);
    // The colour is written along with a texture, so an alpha of 254 has to come back in the cell.
    layer.SetNodeProperties(1, 2, kBase + 6, 0, 2, 255, 255, 255, 254);
    std::unique_ptr<MResource> written(layer.GetBackgroundLayerResource(10000, "Bottom layer: Index 0"));
    // Three of the six nodes set above are left, row by row. The displaced node (3, 0) keeps its
    // offset and gets 0x7FFF in place of a texture number.
    const std::vector<uint8_t> expected = TerrainLayerBuilder::Background(kHostOrder, 4, 4, 16, 16)
                                              .Cell(0x7FFF, 3, 0, 1, 0)
                                              .Cell(5, 0, 2)
                                              .Cell(6, 1, 2, 0, 2, CellColor{255, 255, 255, 254})
                                              .Build();
    EXPECT_EQ(Bytes(written.get()), expected);

    BackgroundLayer fresh;
    EXPECT_EQ(fresh.GetBackgroundLayerResource(1, "x"), nullptr);
}

// Saving goes by the sprite ID and not by the bound texture, so a level saved while a sprite is
// missing does not lose that node.
TEST_F(BackgroundLayerTest, KeepsTheSpriteIDOfANodeWhoseSpriteIsNotLoaded)
{
    AddSprite(kBase + 1, 101);
    ASSERT_TRUE(layer.InitializeLayer(4, 4, 16, 16, kBase));
    layer.SetNodeProperties(1, 1, kBase + 1, 0, 0, 255, 255, 255, 255);
    layer.SetNodeProperties(2, 1, kBase + 2, 0, 0, 255, 255, 255, 255);
    layer.ProcessBackgroundLayer(0, 0, 0, 0);
    EXPECT_EQ(layer.Node(1, 1)->textureName, 101u);
    EXPECT_EQ(layer.Node(2, 1)->resourceID, kBase + 2);
    // Only what is looked up from the sprite stays empty; the ID above remains as it was set.
    EXPECT_EQ(layer.Node(2, 1)->imageIndex, kNone);
    EXPECT_EQ(layer.Node(2, 1)->textureName, kNone);
    std::unique_ptr<MResource> written(layer.GetBackgroundLayerResource(10000, nullptr));
    EXPECT_EQ(Bytes(written.get()),
              TerrainLayerBuilder::Background(kHostOrder, 4, 4, 16, 16).Cell(1, 1, 1).Cell(2, 2, 1).Build());
    // Once the sprite is there, processing binds it.
    AddSprite(kBase + 2, 102);
    layer.ProcessBackgroundNode(2, 1);
    EXPECT_EQ(layer.Node(2, 1)->textureName, 102u);
}

TEST_F(BackgroundLayerTest, ProcessesTheGivenRangeToTheEnds)
{
    AddSprite(kBase + 1, 101);
    ASSERT_TRUE(layer.InitializeLayer(5, 5, 16, 16, kBase));
    // Every node gets the same loaded sprite, so the number of bound nodes equals the number of
    // nodes processed.
    for (uint32_t row = 0; row < 5; ++row)
        for (uint32_t column = 0; column < 5; ++column)
            layer.SetNodeProperties(column, row, kBase + 1, 0, 0, 255, 255, 255, 255);
    struct Case
    {
        uint32_t firstColumn, lastColumn, firstRow, lastRow;
        uint32_t processed;  // nodes bound
    };
    // The ranges include both ends, and a last value of 0 means the end of the grid. The first
    // case covers columns 2 to 4 and rows 3 to 4, which is 6 nodes. In the third the first column
    // lies past the last, so nothing is processed.
    const Case cases[] = {{2, 0, 3, 0, 3 * 2}, {0, 0, 0, 0, 25}, {4, 1, 0, 0, 0}, {1, 2, 1, 1, 2}};
    for (const Case& c : cases)
    {
        // Clears the binding directly in the nodes, so that only what this case processes counts.
        for (uint32_t i = 0; i < 25; ++i)
            layer.nodes[i].textureName = kNone;
        layer.ProcessBackgroundLayer(c.firstColumn, c.lastColumn, c.firstRow, c.lastRow);
        uint32_t bound = 0;
        for (uint32_t i = 0; i < 25; ++i)
            bound += layer.nodes[i].textureName == 101u;
        EXPECT_EQ(bound, c.processed) << c.firstColumn << "-" << c.lastColumn << ", " << c.firstRow << "-" << c.lastRow;
    }
    // A corner node processes only its neighbours inside the grid.
    for (uint32_t i = 0; i < 25; ++i)
        layer.nodes[i].textureName = kNone;
    layer.ProcessBackgroundNode(4, 4);
    uint32_t bound = 0;
    for (uint32_t i = 0; i < 25; ++i)
        bound += layer.nodes[i].textureName == 101u;
    // The node itself and the three around it that exist: columns 3 and 4 in rows 3 and 4.
    EXPECT_EQ(bound, 4u);
}

// The query adds its two pairs of arguments to get the map point, so the test takes 5 and 7 off
// the point and passes them back in separately.
TEST_F(BackgroundLayerTest, FindsTheNodeNearestAMapPoint)
{
    ASSERT_TRUE(layer.InitializeLayer(6, 5, 32, 20, kBase));
    struct Case
    {
        double x, y;
        bool found;
        uint32_t column, row;
    };
    // The row is y / 20 + 0.5 cut toward zero: 9.9 gives 0.995 and so row 0, while 95 gives 5.25
    // and so row 5, past the last. In row 0 the columns change halfway between nodes, at 16. In
    // row 1 the nodes 1 and 2 lie at 16 and 48, so 32.1 already belongs to column 2. The point at
    // 1e300 must be refused before it becomes an integer, since converting a double that doesn't
    // fit is undefined.
    const Case cases[] = {
        {0, -29.9, true, 0, 0},  // 1.5 triangle heights below the map still truncates to row 0
        {0, -30.1, false, 0, 0}, {0, 9.9, true, 0, 0},  {15.9, 0, true, 0, 0}, {16.1, 0, true, 1, 0},
        {-0.5, 20, true, 0, 1},  {15.9, 20, true, 1, 1}, {32.1, 20, true, 2, 1}, {0, 95, false, 0, 0}, {1e300, 0, false, 0, 0},
    };
    for (const Case& c : cases)
    {
        // 99 is outside the grid, so a found node whose outputs were not written fails the
        // comparison.
        uint32_t column = 99, row = 99;
        EXPECT_EQ(layer.ConvertPositionToNodeLocation(c.x - 5, c.y - 7, 5, 7, &column, &row), c.found)
            << c.x << "," << c.y;
        if (c.found)
        {
            EXPECT_EQ(column, c.column) << c.x << "," << c.y;
            EXPECT_EQ(row, c.row) << c.x << "," << c.y;
        }
    }
}

// Counts by the sprite ID set in the nodes; no sprite is loaded here. The count output may be null
// when only the answer matters.
TEST_F(BackgroundLayerTest, CountsTheNodesUsingASprite)
{
    ASSERT_TRUE(layer.InitializeLayer(4, 4, 16, 16, kBase));
    uint32_t count = 77;
    EXPECT_FALSE(layer.IsResourceIDUsed(kBase + 3, &count));
    // On a laid mesh the count is written even when the sprite isn't used, replacing the 77.
    EXPECT_EQ(count, 0u);
    layer.SetNodeProperties(0, 0, kBase + 3, 0, 0, 255, 255, 255, 255);
    layer.SetNodeProperties(3, 3, kBase + 3, 0, 0, 255, 255, 255, 255);
    EXPECT_TRUE(layer.IsResourceIDUsed(kBase + 3, nullptr));
    EXPECT_TRUE(layer.IsResourceIDUsed(kBase + 3, &count));
    EXPECT_EQ(count, 2u);
    BackgroundLayer fresh;
    count = 5;
    EXPECT_FALSE(fresh.IsResourceIDUsed(kBase + 3, &count));
    // A layer that was never laid answers false and leaves the caller's count alone, so there the
    // count can't be relied on without the result.
    EXPECT_EQ(count, 5u);
}

} // namespace
