// The terrain drawn in a real context: a generated background mesh whose
// node textures blend into each other, with tiles over it, under a moving
// view. Saves what it draws at two view positions as PNGs in the working
// folder (terrain-view-1.png, terrain-view-2.png, terrain-layer-whole.png).
#include "TerrainFixture.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdlib>

#include "BackgroundLayer.h"
#include "AllocationCounter.h"
#include "GLCanvas.h"
#include "TileLayer.h"
#include "TypeLayer.h"

namespace {

constexpr uint32_t kTextureBase = 30000;
constexpr uint32_t kTileBase = 40000;
constexpr uint32_t kColumns = 12, kRows = 12;
constexpr uint32_t kTriangleWidth = 64, kTriangleHeight = 48;

struct Color
{
    int red, green, blue;
};
constexpr Color kSand{220, 190, 120}, kGrass{60, 150, 60}, kWater{40, 90, 200}, kTile{250, 250, 250};

class TerrainDrawingTest : public TerrainFixture
{
protected:
    void SetUp() override
    {
        TerrainFixture::SetUp();
        if (!GLCanvas::Begin())
            GTEST_SKIP() << "No OpenGL context";
        ASSERT_NE(AddSprite(kTextureBase + 1, 0, {kSand.red, kSand.green, kSand.blue, 255}), nullptr);
        ASSERT_NE(AddSprite(kTextureBase + 2, 0, {kGrass.red, kGrass.green, kGrass.blue, 255}), nullptr);
        ASSERT_NE(AddSprite(kTextureBase + 3, 0, {kWater.red, kWater.green, kWater.blue, 255}), nullptr);
        ASSERT_NE(AddSprite(kTileBase + 1, 0, {kTile.red, kTile.green, kTile.blue, 255}), nullptr);

        // Sand on the left, grass in the middle, water on the right, nothing
        // along the top two rows; every third inner node pushed a little.
        TerrainLayerBuilder mesh = TerrainLayerBuilder::Background(kHostOrder, kColumns, kRows, kTriangleWidth,
                                                                   kTriangleHeight);
        for (uint16_t row = 0; row < kRows - 2; ++row)
            for (uint16_t column = 0; column < kColumns; ++column)
            {
                const uint16_t sprite = column < 4 ? 1 : column < 8 ? 2 : 3;
                const bool inside = row > 0 && column > 0 && column < kColumns - 1;
                const int8_t push = inside && (row * kColumns + column) % 3 == 0 ? 2 : 0;
                mesh.Cell(sprite, column, row, push, static_cast<int8_t>(-push));
            }
        ASSERT_TRUE(background.InitializeLayerFromResource(
            LayerResource(TerrainLayerRecord::kBackgroundType, mesh.Build()).get(), kTextureBase));

        // A diagonal of tiles, tinted red, green and blue in turn, half opaque.
        TerrainLayerBuilder tileRecords = TerrainLayerBuilder::Tiles(kHostOrder, 10, 10, 64, 64);
        const TerrainLayerRecord::CellColor tints[] = {{255, 80, 80, 160}, {80, 255, 80, 160}, {80, 80, 255, 160}};
        for (uint16_t i = 0; i < 8; ++i)
            tileRecords.Cell(1, i, i, 0, 0, tints[i % 3]);
        ASSERT_TRUE(tiles.InitializeLayerFromResource(
            LayerResource(TerrainLayerRecord::kTileType, tileRecords.Build()).get(), kTileBase));
    }

    // Clears to black and draws the terrain for a 256 x 256 view whose lower
    // left corner is the map point (viewX, viewY).
    std::vector<uint8_t> DrawAt(double viewX, double viewY)
    {
        GLCanvas::Begin();
        glDisable(GL_BLEND);
        background.DrawBackgroundLayer(viewX, viewX + GLCanvas::kSize, viewY, viewY + GLCanvas::kSize, 0, 0);
        tiles.DrawTileLayer(viewX, viewX + GLCanvas::kSize, viewY, viewY + GLCanvas::kSize, 0, 0);
        return GLCanvas::Read();
    }

    static ::testing::AssertionResult Near(const uint8_t* pixel, Color color, int tolerance = 3)
    {
        if (std::abs(pixel[0] - color.red) <= tolerance && std::abs(pixel[1] - color.green) <= tolerance &&
            std::abs(pixel[2] - color.blue) <= tolerance)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "pixel (" << int(pixel[0]) << ", " << int(pixel[1]) << ", "
                                             << int(pixel[2]) << ") expected (" << color.red << ", " << color.green
                                             << ", " << color.blue << ")";
    }

    // Every blend class, tinted and partly transparent corners, pushed nodes.
    static void BuildEveryBlendClass(BackgroundLayer& layer)
    {
        ASSERT_TRUE(layer.InitializeLayer(10, 10, 48, 40, kTextureBase));
        for (uint32_t row = 0; row < 10; ++row)
            for (uint32_t column = 0; column < 10; ++column)
            {
                const uint32_t h = (column * 7u + row * 13u + column * row) % 11u;
                const uint32_t sprite = h % 4 == 0 ? BackgroundLayer::kNone : kTextureBase + 1 + h % 3;
                const bool inside = row > 0 && column > 0 && row < 9 && column < 9;
                const int16_t push = inside ? static_cast<int16_t>(h % 5) - 2 : 0;
                ASSERT_TRUE(layer.SetNodeProperties(column, row, sprite, push, static_cast<int16_t>(-push),
                                                    static_cast<uint8_t>(255 - h * 9),
                                                    static_cast<uint8_t>(120 + h * 12),
                                                    static_cast<uint8_t>(200 - h * 4),
                                                    static_cast<uint8_t>(130 + h * 11)));
            }
        layer.ProcessBackgroundLayer(0, 0, 0, 0);
    }

    // The same with a row of a half transparent texture, so that texel
    // opacity enters the stacks.
    void BuildEveryBlendClassAndHalfOpacity(BackgroundLayer& layer)
    {
        ASSERT_NE(AddSprite(kTextureBase + 4, 0, {200, 40, 160, 128}), nullptr);
        ASSERT_NO_FATAL_FAILURE(BuildEveryBlendClass(layer));
        for (uint32_t column = 2; column < 6; ++column)
            layer.SetNodeProperties(column, 3, kTextureBase + 4, 0, 0, 255, 255, 255, 200);
        layer.ProcessBackgroundLayer(0, 0, 0, 0);
    }

    BackgroundLayer background;
    TileLayer tiles;
};

TEST_F(TerrainDrawingTest, BlendsTexturesAndDrawsTilesUnderAMovingView)
{
    const std::vector<uint8_t> first = DrawAt(0, 0);
    const std::vector<uint8_t> second = DrawAt(300, 260);
    EXPECT_TRUE(GLCanvas::WritePNG("terrain-view-1.png", first, GLCanvas::kSize, GLCanvas::kSize));
    EXPECT_TRUE(GLCanvas::WritePNG("terrain-view-2.png", second, GLCanvas::kSize, GLCanvas::kSize));

    // Deep inside the sand, away from tiles: one opaque pass of sand.
    EXPECT_TRUE(Near(GLCanvas::Pixel(first, 100, 20), kSand));
    // Between the sand (to x = 192) and the grass (from x = 256) the two
    // fade into each other: a row across the seam passes through mixtures,
    // not a hard edge (the passes are not normalised, so the mixtures are
    // darker than either texture).
    int mixed = 0;
    for (int x = 170; x < 250; ++x)
    {
        const uint8_t* pixel = GLCanvas::Pixel(first, x, 130);
        mixed += !Near(pixel, kSand, 20) && !Near(pixel, kGrass, 20);
    }
    EXPECT_GT(mixed, 8);

    // The same map point moves with the view: map (420, 300) is grass.
    EXPECT_TRUE(Near(GLCanvas::Pixel(second, 420 - 300, 300 - 260), kGrass, 6));
    // Water on the right, and no texture along the top rows: black shows.
    EXPECT_TRUE(Near(GLCanvas::Pixel(second, 540 - 300, 280 - 260), kWater, 6));
    EXPECT_TRUE(Near(GLCanvas::Pixel(second, 380 - 300, 510 - 260), Color{0, 0, 0}));

    // Tile (5, 5) is tinted blue (5 % 3 == 2), half opaque over grass.
    const uint8_t* tile = GLCanvas::Pixel(second, 5 * 64 + 32 - 300, 5 * 64 + 32 - 260);
    const double opacity = 160.0 / 255.0;
    EXPECT_TRUE(Near(tile,
                     Color{int(80 * 250 / 255.0 * opacity + kGrass.red * (1 - opacity)),
                           int(80 * 250 / 255.0 * opacity + kGrass.green * (1 - opacity)),
                           int(255 * 250 / 255.0 * opacity + kGrass.blue * (1 - opacity))},
                     4));
}

TEST_F(TerrainDrawingTest, AViewBeyondTheMapDrawsNothingAndChangesNoState)
{
    GLCanvas::Begin();
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    background.DrawBackgroundLayer(2000, 2256, 0, 256, 0, 0);
    tiles.DrawTileLayer(0, 256, 5000, 5256, 0, 0);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    const std::vector<uint8_t> pixels = GLCanvas::Read();
    EXPECT_TRUE(Near(GLCanvas::Pixel(pixels, 128, 128), Color{0, 0, 0}));
    // A view left of and below the map starts at the first triangle and tile.
    background.DrawBackgroundLayer(-1e12, -1e12 + 256, -50, 206, 0, 0);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
}

TEST_F(TerrainDrawingTest, ThreeTexturesLetTheLayerBelowShowInTheMiddle)
{
    // One triangle with three different opaque textures over white.
    BackgroundLayer layer;
    ASSERT_TRUE(layer.InitializeLayer(4, 4, 128, 128, kTextureBase));
    layer.SetNodeProperties(0, 0, kTextureBase + 1, 0, 0, 255, 255, 255, 255);
    layer.SetNodeProperties(1, 1, kTextureBase + 2, 0, 0, 255, 255, 255, 255);
    layer.SetNodeProperties(0, 1, kTextureBase + 3, 0, 0, 255, 255, 255, 255);
    layer.ProcessBackgroundLayer(0, 0, 0, 0);
    ASSERT_EQ(layer.Triangle(0, 0)->blendClass, 7u);
    GLCanvas::Begin(0, 0, 1.0, 1.0, 1.0);
    layer.DrawBackgroundLayer(0, 256, 0, 256, 0, 0);
    const std::vector<uint8_t> pixels = GLCanvas::Read();
    // The triangle (0, 0), (64, 128), (0, 128): at its centroid each pass
    // has a third of its opacity, and the white below still shows:
    // white x 2/3 + sand / 3, then x 2/3 + grass / 3, then x 2/3 + water / 3.
    const auto mix = [](int white, int sand, int grass, int water) {
        return int(((white * 2.0 / 3 + sand / 3.0) * 2.0 / 3 + grass / 3.0) * 2.0 / 3 + water / 3.0);
    };
    EXPECT_TRUE(Near(GLCanvas::Pixel(pixels, 21, 85),
                     Color{mix(255, kSand.red, kGrass.red, kWater.red), mix(255, kSand.green, kGrass.green, kWater.green),
                           mix(255, kSand.blue, kGrass.blue, kWater.blue)},
                     5));
    // Near the water corner (0, 128) the water dominates.
    const uint8_t* corner = GLCanvas::Pixel(pixels, 3, 124);
    EXPECT_LT(corner[0], 90);
    EXPECT_GT(corner[2], 170);
}

TEST_F(TerrainDrawingTest, TheLayerDrawnWholeMatchesItsTrianglesDrawnOneByOne)
{
    // Every blend class, tinted and partly transparent corners, pushed nodes,
    // over a grey backdrop: the whole layer in one draw must give the very
    // pixels of each triangle's passes drawn in turn.
    BackgroundLayer layer;
    ASSERT_NO_FATAL_FAILURE(BuildEveryBlendClass(layer));
    bool classSeen[8] = {};
    for (uint32_t row = 0; row < layer.triangleRows; ++row)
        for (uint32_t index = 0; index < layer.trianglesPerRow; ++index)
            classSeen[layer.Triangle(index, row)->blendClass & 7] = true;
    for (int blendClass = 0; blendClass < 8; ++blendClass)
        EXPECT_TRUE(classSeen[blendClass]) << "no triangle of blend class " << blendClass;

    struct View
    {
        double x, y;
    };
    // First with the buffers the first view sizes, then with buffers too
    // small for the view, which draws it in several draws.
    for (const double capacitySide : {0.0, 30.0})
    for (const View view : {View{0, 0}, View{150, 90}})
    {
        if (capacitySide > 0)
        {
            layer.SetDrawCapacity(capacitySide, capacitySide);
            EXPECT_LT(layer.DrawPassCapacity(), 100u);
        }
        GLCanvas::Begin(0, 0, 0.4, 0.4, 0.4);
        layer.DrawBackgroundLayer(view.x, view.x + GLCanvas::kSize, view.y, view.y + GLCanvas::kSize, 0, 0);
        const std::vector<uint8_t> whole = GLCanvas::Read();

        GLCanvas::Begin(0, 0, 0.4, 0.4, 0.4);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        for (uint32_t row = 0; row < layer.triangleRows; ++row)
            for (uint32_t index = 0; index < layer.trianglesPerRow; ++index)
                layer.DrawBackgroundLayerTriangle(index, row, view.x, view.y);
        const std::vector<uint8_t> oneByOne = GLCanvas::Read();

        ASSERT_EQ(whole.size(), oneByOne.size());
        int differing = 0, firstX = -1, firstY = -1, largest = 0;
        for (size_t i = 0; i < whole.size(); i += 4)
            if (whole[i] != oneByOne[i] || whole[i + 1] != oneByOne[i + 1] || whole[i + 2] != oneByOne[i + 2])
            {
                for (int k = 0; k < 3; ++k)
                    largest = std::max(largest, std::abs(whole[i + k] - oneByOne[i + k]));
                if (differing++ == 0)
                {
                    firstX = static_cast<int>(i / 4) % GLCanvas::kSize;
                    firstY = static_cast<int>(i / 4) / GLCanvas::kSize;
                }
            }
        if (view.x == 0)
        {
            EXPECT_TRUE(GLCanvas::WritePNG("terrain-layer-whole.png", whole, GLCanvas::kSize, GLCanvas::kSize));
        }
        EXPECT_EQ(differing, 0) << "capacity for " << capacitySide << " units, view (" << view.x << ", " << view.y << "), first at (" << firstX << ", "
                                << firstY << "), largest channel difference " << largest;
        // Not a blank comparison: the mesh covers the view with colours.
        int grey = 0;
        for (size_t i = 0; i < whole.size(); i += 4)
            grey += whole[i] == whole[i + 1] && whole[i + 1] == whole[i + 2];
        EXPECT_LT(grey, GLCanvas::kSize * GLCanvas::kSize / 2);
    }
}

TEST_F(TerrainDrawingTest, TheTypeOverlayColoursEachCellByTheShownBit)
{
    // Cell 0 is water outside the player area; cell 1 carries no bit.
    TypeLayer types;
    const std::vector<uint8_t> stored = TerrainLayerBuilder::Types(kHostOrder, 2, 1, 64, 64)
                                            .Flags(0, 0, TypeLayer::kWater | TypeLayer::kOutsidePlayerArea)
                                            .Build();
    ASSERT_TRUE(types.InitializeLayerFromResource(LayerResource(TerrainLayerRecord::kTypeLayerType, stored).get()));
    // Half-opaque colours over black: half of each channel.
    const auto half = [](double r, double g, double b) {
        return Color{int(r * 0.5 * 255 + 0.5), int(g * 0.5 * 255 + 0.5), int(b * 0.5 * 255 + 0.5)};
    };
    struct Case
    {
        uint16_t mode;
        Color cell0, cell1;
    };
    const Case cases[] = {
        {0, half(0.5, 0.5, 0.5), half(0.5, 0.5, 0.5)},
        {1, half(0.2, 0.6, 1.0), half(0.6, 0.4, 0.2)},
        {2, half(1, 0, 0), half(0, 1, 0)},
        {4, half(0, 1, 0), half(0, 1, 0)},
        {99, half(1, 0, 0), half(1, 0, 0)},
    };
    for (const Case& c : cases)
    {
        GLCanvas::Begin();
        types.DrawTypeLayer(c.mode, 0, 256, 0, 256);
        EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
        const std::vector<uint8_t> pixels = GLCanvas::Read();
        EXPECT_TRUE(Near(GLCanvas::Pixel(pixels, 32, 32), c.cell0)) << "mode " << c.mode;
        EXPECT_TRUE(Near(GLCanvas::Pixel(pixels, 96, 32), c.cell1)) << "mode " << c.mode;
        // The quads stop one unit inside their cells.
        EXPECT_TRUE(Near(GLCanvas::Pixel(pixels, 64, 32), Color{0, 0, 0})) << "mode " << c.mode;
    }
}

} // namespace

namespace {

TEST_F(TerrainDrawingTest, OpaqueTrianglesDrawnUnblendedGiveThePixelsOfTheirPasses)
{
    // Patches of one texture with fully opaque corners: triangles of an opaque
    // texture are drawn without blending, those of a half transparent one
    // blended; the picture is that of every pass blended one by one.
    ASSERT_NE(AddSprite(kTextureBase + 4, 0, {200, 40, 160, 128}), nullptr);
    BackgroundLayer layer;
    ASSERT_TRUE(layer.InitializeLayer(10, 10, 48, 40, kTextureBase));
    for (uint32_t row = 0; row < 10; ++row)
        for (uint32_t column = 0; column < 10; ++column)
        {
            const uint32_t patch = (column / 3 + row / 3 * 2) % 5;
            const uint32_t sprite = patch == 4 ? BackgroundLayer::kNone : kTextureBase + 1 + patch;
            const uint8_t shade = static_cast<uint8_t>(180 + (column * 13 + row * 7) % 75);
            ASSERT_TRUE(layer.SetNodeProperties(column, row, sprite, 0, 0, shade, 255, shade, 255));
        }
    layer.ProcessBackgroundLayer(0, 0, 0, 0);
    int opaque = 0, translucentWhole = 0;
    for (uint32_t row = 0; row < layer.triangleRows; ++row)
        for (uint32_t index = 0; index < layer.trianglesPerRow; ++index)
        {
            const BackgroundLayer::BackgroundLayerTriangle* triangle = layer.Triangle(index, row);
            opaque += triangle->opaque;
            if (triangle->blendClass == 4 && triangle->corners[0].textureName ==
                                                 sprites->GetSpriteFromResourceID(kTextureBase + 4)->Texture())
            {
                EXPECT_FALSE(triangle->opaque);
                ++translucentWhole;
            }
            if (triangle->blendClass != 4)
            {
                EXPECT_FALSE(triangle->opaque);
            }
        }
    EXPECT_GT(opaque, 10);
    EXPECT_GT(translucentWhole, 2);

    GLCanvas::Begin(0, 0, 0.4, 0.5, 0.6);
    layer.DrawBackgroundLayer(20, 20 + GLCanvas::kSize, 10, 10 + GLCanvas::kSize, 0, 0);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    const std::vector<uint8_t> whole = GLCanvas::Read();
    GLCanvas::Begin(0, 0, 0.4, 0.5, 0.6);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    for (uint32_t row = 0; row < layer.triangleRows; ++row)
        for (uint32_t index = 0; index < layer.trianglesPerRow; ++index)
            layer.DrawBackgroundLayerTriangle(index, row, 20, 10);
    const std::vector<uint8_t> oneByOne = GLCanvas::Read();
    ASSERT_EQ(whole.size(), oneByOne.size());
    int differing = 0, backdrop = 0;
    for (size_t i = 0; i < whole.size(); i += 4)
    {
        differing += whole[i] != oneByOne[i] || whole[i + 1] != oneByOne[i + 1] || whole[i + 2] != oneByOne[i + 2];
        backdrop += whole[i] == 102 && whole[i + 1] == 128 && whole[i + 2] == 153;
    }
    EXPECT_EQ(differing, 0);
    EXPECT_LT(backdrop, GLCanvas::kSize * GLCanvas::kSize / 4);
}

TEST_F(TerrainDrawingTest, TheDrawBuffersAreSizedOnceForTheDensestViewAndNeverGrow)
{
    // Single-texture ground with a patch of three-texture corners (three
    // passes a triangle) in the upper right and a bare strip on the left.
    BackgroundLayer layer;
    ASSERT_TRUE(layer.InitializeLayer(24, 20, 32, 24, kTextureBase));
    for (uint32_t row = 0; row < 20; ++row)
        for (uint32_t column = 0; column < 24; ++column)
        {
            uint32_t sprite = kTextureBase + 2;
            if (column < 3)
                sprite = BackgroundLayer::kNone;
            else if (column >= 15 && row >= 12)
                sprite = kTextureBase + 1 + (column + row) % 3;
            ASSERT_TRUE(layer.SetNodeProperties(column, row, sprite, 0, 0, 255, 255, 255, 255));
        }
    layer.ProcessBackgroundLayer(0, 0, 0, 0);

    // The passes of a triangle by blend class: none without a texture at the
    // first corner, then one per distinct texture, the shared ones in one.
    constexpr uint32_t kPasses[8] = {0, 1, 1, 2, 1, 2, 2, 3};
    // A view of 200 x 150 units visits up to trunc(2 x 200 / 32) + 5 = 17
    // triangles of a row and trunc(150 / 24) + 5 = 11 rows.
    constexpr double kViewWidth = 200, kViewHeight = 150;
    constexpr uint32_t kSpanIndexes = 17, kSpanRows = 11;
    uint32_t densest = 0;
    for (uint32_t firstRow = 0; firstRow + kSpanRows <= layer.triangleRows; ++firstRow)
        for (uint32_t firstIndex = 0; firstIndex + kSpanIndexes <= layer.trianglesPerRow; ++firstIndex)
        {
            uint32_t passes = 0;
            for (uint32_t row = firstRow; row < firstRow + kSpanRows; ++row)
                for (uint32_t index = firstIndex; index < firstIndex + kSpanIndexes; ++index)
                    passes += kPasses[layer.Triangle(index, row)->blendClass & 7];
            densest = std::max(densest, passes);
        }
    // The patch holds more passes than plain ground would.
    ASSERT_GT(densest, kSpanIndexes * kSpanRows);

    EXPECT_EQ(layer.DrawPassCapacity(), 0u);
    layer.SetDrawCapacity(kViewWidth, kViewHeight);
    EXPECT_EQ(layer.DrawPassCapacity(), densest);

    // Views of that size anywhere, wider views and margins: nothing is
    // allocated and the capacity stays.
    // The first round also warms the GL driver, which builds its own code
    // and buffers for each new state as it first meets it; a buffer that grew
    // in it would show in the capacity, and the second round is counted.
    GLCanvas::Begin();
    const auto drawViews = [&]() {
        for (double x = -40; x < 24 * 32; x += 37)
            for (double y = -30; y < 20 * 24; y += 29)
                layer.DrawBackgroundLayer(x, x + kViewWidth, y, y + kViewHeight, 0, 0);
        layer.DrawBackgroundLayer(0, 24 * 32, 0, 20 * 24, 0, 0);
        layer.DrawBackgroundLayer(300, 400, 200, 260, 50, 45);
        glFinish();
    };
    drawViews();
    EXPECT_EQ(layer.DrawPassCapacity(), densest);
    const size_t before = AllocationsSoFar();
    drawViews();
    EXPECT_EQ(AllocationsSoFar(), before);
    EXPECT_EQ(layer.DrawPassCapacity(), densest);
}

} // namespace

namespace {

TEST_F(TerrainDrawingTest, OneProgramGivesThePictureOfThePassesUpToTheirRounding)
{
    if (!BackgroundLayer::CombinedDrawing())
        GTEST_SKIP() << "The context runs no shader programs";
    BackgroundLayer layer;
    ASSERT_NO_FATAL_FAILURE(BuildEveryBlendClassAndHalfOpacity(layer));

    struct Allowed
    {
        ~Allowed() { BackgroundLayer::AllowCombinedDrawing(true); }
    } restore;
    const auto draw = [&](bool combined) {
        BackgroundLayer::AllowCombinedDrawing(combined);
        GLCanvas::Begin(0, 0, 0.4, 0.5, 0.6);
        layer.DrawBackgroundLayer(30, 30 + GLCanvas::kSize, 20, 20 + GLCanvas::kSize, 0, 0);
        return GLCanvas::Read();
    };
    const std::vector<uint8_t> passes = draw(false);
    const std::vector<uint8_t> combined = draw(true);
    ASSERT_TRUE(BackgroundLayer::CombinedDrawing());

    // The program leaves the context as the passes do: the fixed-function
    // pipeline, unit 0 active, no array on, the usual blend, the last pass's
    // texture bound.
    GLint value = -1;
    glGetIntegerv(0x8B8D /* GL_CURRENT_PROGRAM */, &value);
    EXPECT_EQ(value, 0);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &value);
    EXPECT_EQ(value, GL_TEXTURE0);
    glGetIntegerv(GL_CLIENT_ACTIVE_TEXTURE, &value);
    EXPECT_EQ(value, GL_TEXTURE0);
    for (GLenum array : {GL_VERTEX_ARRAY, GL_COLOR_ARRAY, GL_TEXTURE_COORD_ARRAY})
        EXPECT_FALSE(glIsEnabled(array));
    glGetIntegerv(GL_BLEND_SRC, &value);
    EXPECT_EQ(value, GL_SRC_ALPHA);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));

    ASSERT_EQ(passes.size(), combined.size());
    int beyondOne = 0, largest = 0, backdrop = 0;
    for (size_t i = 0; i < passes.size(); i += 4)
    {
        int difference = 0;
        for (int k = 0; k < 3; ++k)
            difference = std::max(difference, std::abs(passes[i + k] - combined[i + k]));
        beyondOne += difference > 1;
        largest = std::max(largest, difference);
        backdrop += combined[i] == 102 && combined[i + 1] == 128 && combined[i + 2] == 153;
    }
    // Stacked passes round to 8 bits after each pass and blend in the
    // blender's own arithmetic; the program rounds once: a level or so,
    // three at most. A pass with the wrong texture, opacity or order is off
    // by tens of levels.
    EXPECT_LE(largest, 3);
    EXPECT_LT(beyondOne, GLCanvas::kSize * GLCanvas::kSize / 20);
    EXPECT_LT(backdrop, GLCanvas::kSize * GLCanvas::kSize / 4);
    EXPECT_TRUE(GLCanvas::WritePNG("terrain-layer-combined.png", combined, GLCanvas::kSize, GLCanvas::kSize));
}

} // namespace

namespace {

TEST_F(TerrainDrawingTest, OverTransparentBlackTheStacksAreWrittenUnreadToTheSameBits)
{
    if (!BackgroundLayer::CombinedDrawing())
        GTEST_SKIP() << "The context runs no shader programs";
    BackgroundLayer layer;
    ASSERT_NO_FATAL_FAILURE(BuildEveryBlendClassAndHalfOpacity(layer));
    int stacked = 0;
    for (uint32_t row = 0; row < layer.triangleRows; ++row)
        for (uint32_t index = 0; index < layer.trianglesPerRow; ++index)
        {
            const uint32_t blendClass = layer.Triangle(index, row)->blendClass & 7;
            stacked += blendClass == 3 || blendClass >= 5;
        }
    ASSERT_GT(stacked, 10);

    using Beneath = BackgroundLayerDrawing::Beneath;
    // The canvas clears to the colour with an opacity of 0.
    const auto draw = [&](Beneath beneath, double grey) {
        GLCanvas::Begin(0, 0, grey, grey, grey);
        layer.DrawBackgroundLayer(30, 30 + GLCanvas::kSize, 20, 20 + GLCanvas::kSize, 0, 0, beneath);
        return GLCanvas::Read();
    };
    // Over transparent black, every channel to the bit, opacity included.
    const std::vector<uint8_t> blended = draw(Beneath::kAnything, 0.0);
    const std::vector<uint8_t> unread = draw(Beneath::kTransparentBlack, 0.0);
    ASSERT_EQ(blended.size(), unread.size());
    EXPECT_TRUE(blended == unread);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    GLint source = -1;
    glGetIntegerv(GL_BLEND_SRC, &source);
    EXPECT_EQ(source, GL_SRC_ALPHA);

    // The stacks really are written unread: over grey, where they are not
    // opaque, the grey shows through a blended stack and not through one
    // that was told the frame is transparent black.
    const GLCanvas::Difference overGrey =
        GLCanvas::Compare(draw(Beneath::kAnything, 0.5), draw(Beneath::kTransparentBlack, 0.5));
    EXPECT_GT(overGrey.pixels, GLCanvas::kSize * GLCanvas::kSize / 20);
}

} // namespace
