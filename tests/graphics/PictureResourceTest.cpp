// Pictures: loading 'PICT' records in both byte orders, refusing short ones,
// and the splash draw read back from a real context.
#include "ByteCuts.h"
#include "PictureResource.h"

#include "GLBuffer.h"
#include "GLDrawingFixture.h"
#include "LogCapture.h"
#include "OpenedContainer.h"
#include "SavedGlobals.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

constexpr int kHost = ResourceLayout::HostByteOrder();
constexpr int kForeign = kHost == ResourceLayout::kBigEndian ? ResourceLayout::kLittleEndian : ResourceLayout::kBigEndian;
constexpr uint32_t kSplashID = 1000;

// The picture the splash tests draw: 10 x 6 RGB (30 bytes a row, so rows are
// not 4-byte aligned). The first pixel is dark red (the fill), the second
// blue, the top row white, everything else green.
std::vector<uint8_t> SplashPixels(uint32_t width, uint32_t height, uint32_t bytesPerPixel)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * bytesPerPixel);
    if (pixels.empty())
        return pixels;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
        {
            uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * bytesPerPixel];
            uint8_t colour[4] = {0, 200, 0, 255};
            if (y == height - 1)
                colour[0] = colour[1] = colour[2] = 255;
            else if (y == 0 && x == 0)
                colour[0] = 200, colour[1] = 0;
            else if (y == 0 && x == 1)
                colour[1] = 0, colour[2] = 200;
            for (uint32_t c = 0; c < bytesPerPixel; ++c)
                p[c] = colour[c];
        }
    return pixels;
}

std::vector<uint8_t> Record(int order, uint32_t format, uint32_t width, uint32_t height, uint32_t bytesPerPixel)
{
    std::vector<uint8_t> pixels = SplashPixels(width, height, bytesPerPixel);
    std::vector<uint8_t> record;
    EXPECT_TRUE(PictureResource::WriteRecord(format, width, height, pixels.empty() ? nullptr : pixels.data(),
                                             order != kHost, record));
    return record;
}

// Keeps the drawing context's fields and the display choice of a test apart
// from the rest of the program.
class PictureResourceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        saved.Save(MFile::currentEndianness);
        SetChosenMode(GLDrawingFixture::kSize, GLDrawingFixture::kSize);
        saved.Set(glBuffer.drawableWidth, GLDrawingFixture::kSize);
        saved.Set(glBuffer.drawableHeight, GLDrawingFixture::kSize);
        saved.Set(glBuffer.initialized, 0);
        saved.Set(glBuffer.contextDisabled, 0);
    }

    bool Load(PictureResource& picture, std::vector<uint8_t> record, int order = kHost, uint32_t id = kSplashID)
    {
        ContainerBuilder container(order);
        container.Add(PictureResource::kResourceType, kSplashID, std::move(record));
        if (!opened.Open(container, "SplashScreen.orvx"))
            return false;
        return picture.InitializeFromResourceFile(opened.File(), static_cast<int32_t>(id));
    }

    // The display mode the picture is drawn on.
    void SetChosenMode(uint32_t width, uint32_t height)
    {
        modeWidth = width;
        modeHeight = height;
    }
    bool Draw(PictureResource& picture, double x, double y) { return picture.DrawPicture(x, y, modeWidth, modeHeight); }

    uint32_t modeWidth = 0, modeHeight = 0;
    SavedGlobals saved;
    OpenedContainer opened;
};

TEST_F(PictureResourceTest, LoadsInBothByteOrders)
{
    for (int order : {kHost, kForeign})
    {
        SCOPED_TRACE(order);
        PictureResource picture;
        OpenedContainer local;
        ContainerBuilder container(order);
        container.Add(PictureResource::kResourceType, kSplashID, Record(order, PictureResource::kFormatRGBA, 10, 6, 4));
        ASSERT_TRUE(local.Open(container, "SplashScreen.orvx"));
        LogCapture log;
        ASSERT_TRUE(picture.InitializeFromResourceFile(local.File(), kSplashID));
        EXPECT_EQ(picture.active, 1);
        EXPECT_EQ(picture.pictureFormat, PictureResource::kFormatRGBA);
        EXPECT_EQ(picture.width, 10u);
        EXPECT_EQ(picture.height, 6u);
        ASSERT_NE(picture.pixels, nullptr);
        EXPECT_EQ(picture.pixels[0], 200);
        EXPECT_TRUE(log.Contains("The picture resource with ID 1000 was read successfully."));
        picture.Deactivate();
        EXPECT_EQ(picture.active, 0);
        EXPECT_EQ(picture.pictureResource, nullptr);
    }
}

TEST_F(PictureResourceTest, RefusesRecordsShorterThanTheirPixels)
{
    struct
    {
        uint32_t format, bytesPerPixel;
        long cut;
    } cases[] = {
        {PictureResource::kFormatRGB, 3, 1},
        {PictureResource::kFormatRGBA, 4, 40},
        {PictureResource::kFormatRGB, 3, 180 + 1},   // only the header left, and a byte less
        {0x3F3F3F3F, 0, 1},                          // no pixels, not even the fill colour
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.cut);
        std::vector<uint8_t> record = Record(kHost, c.format, 10, 6, c.bytesPerPixel);
        if (c.bytesPerPixel == 0)
            record.resize(PictureResource::kPixelOffset + 3);
        DropLastBytes(record, static_cast<size_t>(c.cut));
        PictureResource picture;
        OpenedContainer local;
        ContainerBuilder container(kHost);
        container.Add(PictureResource::kResourceType, kSplashID, record);
        ASSERT_TRUE(local.Open(container, "SplashScreen.orvx"));
        LogCapture log;
        EXPECT_FALSE(picture.InitializeFromResourceFile(local.File(), kSplashID));
        EXPECT_EQ(picture.active, 0);
        EXPECT_EQ(picture.pictureResource, nullptr);
        EXPECT_TRUE(log.Contains("too short")) << log.Content();
        EXPECT_FALSE(Draw(picture, 32, 32));
    }
}

TEST_F(PictureResourceTest, RefusesHugeSizesThatWouldOverflow)
{
    std::vector<uint8_t> record = Record(kHost, PictureResource::kFormatRGBA, 1, 1, 4);
    // 65536 x 65536 x 4 wraps to 0 in 32 bits.
    const uint32_t big = 65536;
    std::memcpy(record.data() + PictureResource::kWidthOffset, &big, 4);
    std::memcpy(record.data() + PictureResource::kHeightOffset, &big, 4);
    PictureResource picture;
    EXPECT_FALSE(Load(picture, record));
    EXPECT_EQ(picture.active, 0);
}

TEST_F(PictureResourceTest, MissingPictureFileOrDisplayIsRefused)
{
    PictureResource picture;
    {
        LogCapture log;
        EXPECT_FALSE(Load(picture, Record(kHost, PictureResource::kFormatRGB, 10, 6, 3), kHost, 1001));
        EXPECT_TRUE(log.Contains("The picture resource with ID 1001 could not be read."));
    }
    {
        LogCapture log;
        EXPECT_FALSE(picture.InitializeFromResourceFile(nullptr, kSplashID));
        EXPECT_TRUE(log.Contains("The resource file pointer is NULL."));
    }
    {
        LogCapture log;
        MResourceFile closed;
        EXPECT_FALSE(picture.InitializeFromResourceFile(&closed, kSplashID));
        EXPECT_TRUE(log.Contains("The resource file is not initialized."));
    }
    EXPECT_EQ(picture.active, 0);
    EXPECT_FALSE(Draw(picture, 32, 32)) << "never loaded";
}

class PictureDrawTest : public PictureResourceTest
{
protected:
    void SetUp() override
    {
        PictureResourceTest::SetUp();
        drawing.SetUpContext();
        if (drawing.Skipped())
            GTEST_SKIP() << "No OpenGL context";
        GLDrawingFixture::ClearTo(90, 90, 90);
    }

    // The context of GLDrawingFixture without its test.
    struct Context : GLDrawingFixture
    {
        void TestBody() override {}
        void SetUpContext() { GLDrawingFixture::SetUp(); }
        bool Skipped() { return IsSkipped(); }
    } drawing;
};

TEST_F(PictureDrawTest, SplashDrawsCentredOverItsFirstPixelColour)
{
    for (uint32_t bytesPerPixel : {3u, 4u})
    {
        SCOPED_TRACE(bytesPerPixel);
        PictureResource picture;
        OpenedContainer local;
        ContainerBuilder container(kForeign);
        const uint32_t format = bytesPerPixel == 3 ? PictureResource::kFormatRGB : PictureResource::kFormatRGBA;
        container.Add(PictureResource::kResourceType, kSplashID, Record(kForeign, format, 10, 6, bytesPerPixel));
        ASSERT_TRUE(local.Open(container, "SplashScreen.orvx"));
        ASSERT_TRUE(picture.InitializeFromResourceFile(local.File(), kSplashID));
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        ASSERT_TRUE(Draw(picture, 32, 32));

        // Placed at (32 - 5, 32 - 3): columns 27 to 36, rows 29 to 34.
        using F = GLDrawingFixture;
        EXPECT_TRUE(SameColor(F::ReadPixel(28, 29), 0, 0, 200)) << "second pixel of the bottom row";
        EXPECT_TRUE(SameColor(F::ReadPixel(30, 31), 0, 200, 0));
        EXPECT_TRUE(SameColor(F::ReadPixel(27, 34), 255, 255, 255)) << "top row, first pixel";
        EXPECT_TRUE(SameColor(F::ReadPixel(36, 34), 255, 255, 255)) << "top row, last pixel";
        // The rest of the screen has the first pixel's colour.
        for (auto [x, y] : {std::pair{26, 29}, {37, 34}, {27, 35}, {27, 28}, {0, 0}, {63, 63}})
            EXPECT_TRUE(SameColor(F::ReadPixel(x, y), 200, 0, 0)) << x << ", " << y;
        GLint alignment = 0;
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
        EXPECT_EQ(alignment, 4) << "the caller's unpack alignment is put back";
    }
}

// A picture wider than the drawable would start left of the view: that
// raster position is invalid, so only the fill shows, the picture nowhere.
TEST_F(PictureDrawTest, APictureStartingOutsideTheViewOnlyFills)
{
    PictureResource picture;
    ASSERT_TRUE(Load(picture, Record(kHost, PictureResource::kFormatRGB, 100, 6, 3)));
    ASSERT_TRUE(Draw(picture, 32, 32));
    for (auto [x, y] : {std::pair{0, 29}, {28, 29}, {32, 31}, {63, 34}, {0, 0}})
        EXPECT_TRUE(SameColor(GLDrawingFixture::ReadPixel(x, y), 200, 0, 0)) << x << ", " << y;
}

TEST_F(PictureDrawTest, UnknownFormatOnlyFills)
{
    std::vector<uint8_t> record = Record(kHost, PictureResource::kFormatRGB, 10, 6, 3);
    const uint32_t unknown = 0x41424344;
    std::memcpy(record.data() + PictureResource::kFormatOffset, &unknown, 4);
    PictureResource picture;
    ASSERT_TRUE(Load(picture, record));
    ASSERT_TRUE(Draw(picture, 32, 32));
    EXPECT_TRUE(SameColor(GLDrawingFixture::ReadPixel(28, 29), 200, 0, 0));
    EXPECT_TRUE(SameColor(GLDrawingFixture::ReadPixel(32, 34), 200, 0, 0));
}

TEST_F(PictureDrawTest, ClearsOnlyWhileTheContextIsEnabled)
{
    // A chosen mode of 32 x 32 on a 64 x 64 drawable: the fill covers the
    // lower left quarter; the picture sits at 16 - 10 * 32 / 128 = 13.5.
    SetChosenMode(32, 32);
    PictureResource picture;
    ASSERT_TRUE(Load(picture, Record(kHost, PictureResource::kFormatRGB, 10, 6, 3)));

    glBuffer.initialized = 1;
    glBuffer.contextDisabled = 1;
    ASSERT_TRUE(Draw(picture, 16, 16));
    EXPECT_TRUE(SameColor(GLDrawingFixture::ReadPixel(50, 50), 90, 90, 90)) << "not cleared";
    EXPECT_TRUE(SameColor(GLDrawingFixture::ReadPixel(2, 2), 200, 0, 0));

    glBuffer.contextDisabled = 0;
    ASSERT_TRUE(Draw(picture, 16, 16));
    EXPECT_TRUE(SameColor(GLDrawingFixture::ReadPixel(50, 50), 0, 0, 0)) << "cleared";
}

// The fill over a drawable it covers whole follows what a flat quad in the
// current state writes: the first pixel's colour, or less of it when the
// state blends it away, masks a channel or cuts the area; the clear colour
// is left transparent black either way.
TEST_F(PictureDrawTest, FillOverTheWholeDrawableFollowsTheState)
{
    struct Case
    {
        const char* name;
        void (*set)();
        void (*reset)();
        GLDrawingFixture::Pixel corner, farCorner;
    };
    const Case cases[] = {
        {"plain", [] {}, [] {}, {200, 0, 0, 255}, {200, 0, 0, 255}},
        {"blended by its alpha",
         [] {
             glEnable(GL_BLEND);
             glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
         },
         [] { glDisable(GL_BLEND); }, {200, 0, 0, 255}, {200, 0, 0, 255}},
        // Nothing of the quad reaches the cleared drawable.
        {"blended away",
         [] {
             glEnable(GL_BLEND);
             glBlendFunc(GL_ZERO, GL_ONE);
         },
         [] {
             glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
             glDisable(GL_BLEND);
         },
         {0, 0, 0, 0}, {0, 0, 0, 0}},
        // Red is neither cleared nor filled: the grey's red stays.
        {"red masked", [] { glColorMask(GL_FALSE, GL_TRUE, GL_TRUE, GL_TRUE); },
         [] { glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE); }, {90, 0, 0, 255}, {90, 0, 0, 255}},
        // Only the lower left 16 x 16 pixels are cleared and filled.
        {"scissored",
         [] {
             glEnable(GL_SCISSOR_TEST);
             glScissor(0, 0, 16, 16);
         },
         [] { glDisable(GL_SCISSOR_TEST); }, {200, 0, 0, 255}, {90, 90, 90, 255}},
    };
    PictureResource picture;
    ASSERT_TRUE(Load(picture, Record(kHost, PictureResource::kFormatRGB, 10, 6, 3)));
    glBuffer.initialized = 1;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GLDrawingFixture::ClearTo(90, 90, 90);
        c.set();
        ASSERT_TRUE(Draw(picture, 32, 32));
        c.reset();
        for (auto [pixel, expected] : {std::pair{GLDrawingFixture::ReadPixel(0, 0), c.corner},
                                       {GLDrawingFixture::ReadPixel(63, 63), c.farCorner}})
            EXPECT_TRUE(SameColor(pixel, expected[0], expected[1], expected[2]))
                << pixel[0] << " " << pixel[1] << " " << pixel[2];
        GLfloat clearColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour);
        EXPECT_EQ(clearColour[0] + clearColour[1] + clearColour[2] + clearColour[3], 0.0f);
    }
}

} // namespace
