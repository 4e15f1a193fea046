// The tile layer drawn as vertex arrays gives the picture of its tiles drawn
// one by one, to the bit: overlapping pushed tiles, see-through tints, runs
// of one texture broken by others, empty cells, and more tiles than one
// batch holds.
#include "TerrainFixture.h"

#include <GL/gl.h>

#include <algorithm>

#include "GLCanvas.h"
#include "TileLayer.h"
#include "TerrainGeometry.h"

namespace {

constexpr uint32_t kTileBase = 40000;
constexpr uint32_t kColumns = 24, kRows = 24, kTile = 16;

class TileLayerArraysTest : public TerrainFixture
{
protected:
    void SetUp() override
    {
        TerrainFixture::SetUp();
        if (!GLCanvas::Begin())
            GTEST_SKIP() << "No OpenGL context";
        // Three sheets with see-through texels of their own, one varied inside.
        ASSERT_NE(AddSprite(kTileBase + 1, 0, {200, 60, 40, 255}), nullptr);
        ASSERT_NE(AddSprite(kTileBase + 2, 0, {30, 90, 220, 140}), nullptr);
        const std::vector<uint8_t> varied = SpriteRecordBuilder(kHostOrder)
                                                .Format(SpriteRecord::kRGBA)
                                                .Size(8, 8)
                                                .Tiling(1)
                                                .Pixels([](uint32_t x, uint32_t y, uint8_t* pixel) {
                                                    pixel[0] = static_cast<uint8_t>(x * 30);
                                                    pixel[1] = static_cast<uint8_t>(y * 30);
                                                    pixel[2] = 90;
                                                    pixel[3] = static_cast<uint8_t>((x + y) * 16);
                                                })
                                                .Build();
        ASSERT_TRUE(sprites->InitializeNewSpriteFromData(varied.data(), static_cast<uint32_t>(varied.size()),
                                                         kTileBase + 3));
        ASSERT_TRUE(layer.InitializeLayer(kColumns, kRows, kTile, kTile, kTileBase));
        for (uint32_t row = 0; row < kRows; ++row)
            for (uint32_t column = 0; column < kColumns; ++column)
            {
                const uint32_t h = (column * 7u + row * 11u + column * row) % 13u;
                // Runs of one texture along a row, broken now and then, and a few empty cells.
                const uint32_t sprite = h == 0 ? TileLayer::kNone : kTileBase + 1 + (column / 3 + h / 6) % 3;
                const int16_t push = static_cast<int16_t>(h % 7) - 3;
                ASSERT_TRUE(layer.SetTileProperties(column, row, sprite, push, static_cast<int16_t>(h % 5) - 2,
                                                    static_cast<uint8_t>(120 + h * 10), 255,
                                                    static_cast<uint8_t>(255 - h * 9),
                                                    static_cast<uint8_t>(h % 2 == 0 ? 255 : 150)));
            }
        layer.ProcessTileLayer(0, 0, 0, 0);
    }

    // What drawing each tile of the view by itself gives (the view as
    // DrawTileLayer visits it, from one tile before the first).
    void DrawOneByOne(double viewX, double viewY) const
    {
        TerrainGeometry::SetBlendedTextureState();
        const int64_t firstColumn = std::max<int64_t>(0, static_cast<int64_t>(viewX / kTile) - 1);
        const int64_t firstRow = std::max<int64_t>(0, static_cast<int64_t>(viewY / kTile) - 1);
        const int64_t lastColumn = std::min<int64_t>(kColumns - 1, static_cast<int64_t>((viewX + GLCanvas::kSize) / kTile) + 1);
        const int64_t lastRow = std::min<int64_t>(kRows - 1, static_cast<int64_t>((viewY + GLCanvas::kSize) / kTile) + 1);
        for (int64_t row = firstRow; row <= lastRow; ++row)
            for (int64_t column = firstColumn; column <= lastColumn; ++column)
                layer.DrawTileLayerTile(static_cast<uint32_t>(column), static_cast<uint32_t>(row), viewX, viewY);
    }

    struct Drawn
    {
        std::vector<uint8_t> pixels;
        float colour[4];
        float textureCoordinate[4];
        GLint texture;
    };

    static Drawn Finish()
    {
        Drawn drawn{GLCanvas::Read(), {}, {}, 0};
        glGetFloatv(GL_CURRENT_COLOR, drawn.colour);
        glGetFloatv(GL_CURRENT_TEXTURE_COORDS, drawn.textureCoordinate);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &drawn.texture);
        return drawn;
    }

    TileLayer layer;
};

TEST_F(TileLayerArraysTest, GiveThePictureAndStateOfTheTilesDrawnOneByOne)
{
    const double views[][2] = {{0, 0}, {37.5, 61.25}, {140, 130}};
    for (const auto& view : views)
    {
        SCOPED_TRACE(testing::Message() << "view at " << view[0] << ", " << view[1]);
        GLCanvas::Begin(0.0, 0.0, 0.1, 0.3, 0.2);
        DrawOneByOne(view[0], view[1]);
        const Drawn one = Finish();
        GLCanvas::Begin(0.0, 0.0, 0.1, 0.3, 0.2);
        layer.DrawTileLayer(view[0], view[0] + GLCanvas::kSize, view[1], view[1] + GLCanvas::kSize, 0, 0);
        const Drawn arrays = Finish();
        EXPECT_EQ(arrays.pixels, one.pixels);
        for (int k = 0; k < 4; ++k)
        {
            EXPECT_EQ(arrays.colour[k], one.colour[k]);
            EXPECT_EQ(arrays.textureCoordinate[k], one.textureCoordinate[k]);
        }
        EXPECT_EQ(arrays.texture, one.texture);
        // The tiles covered the view: the comparison is of a picture.
        GLCanvas::Begin(0.0, 0.0, 0.1, 0.3, 0.2);
        EXPECT_NE(GLCanvas::Read(), one.pixels);
    }
}

} // namespace
