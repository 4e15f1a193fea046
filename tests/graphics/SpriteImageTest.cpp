// Sprite images without a drawing context: records become metadata (sizes,
// frames, radius, colours) and no texture.
#include "SpriteImage.h"

#include "GLTestContext.h"
#include "LogCapture.h"
#include "MFile.h"
#include "MResource.h"
#include "OpenedContainer.h"
#include "PlatformFolders.h"
#include "PlatformPicture.h"
#include "SavedGlobals.h"
#include "SpriteRecordBuilder.h"
#include "TempFolder.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Tests loop over kHost and kForeign so that both the plain and the byte-swapped reading run,
// whichever order the machine uses.
constexpr int kHost = ResourceLayout::HostByteOrder();
constexpr int kForeign = kHost == ResourceLayout::kBigEndian ? ResourceLayout::kLittleEndian : ResourceLayout::kBigEndian;

// Puts the process-wide byte order and the loading statics back after a test.
class SpriteImageTest : public ::testing::Test
{
protected:
    // Sets the starting point for each test: no current context, and known reduction settings.
    // Tests that need other settings assign the statics directly and rely on saved to undo that.
    void SetUp() override
    {
        // Whatever test made the shared context current, these images are read without one.
        ASSERT_TRUE(GLTestContext::Release());
        // Only saved here, without a new value. ReadAs is what changes it.
        saved.Save(MFile::currentEndianness);
        saved.Set(SpriteImage::loadingReductionFactor, 0u);
        // With this minimum a small sheet, such as the 128 x 64 one below, keeps its full size
        // unless a test lowers the value.
        saved.Set(SpriteImage::minimumReductionSize, 256u);
    }
    // Makes the process read records as a container of `order` would be read.
    static void ReadAs(int order) { MFile::currentEndianness = order; }

    // GoogleTest builds a new fixture for each test, so the saved values belong to one test and
    // are never carried into the next.
    SavedGlobals saved;
};

// Returns the builder rather than the bytes, so a test can override one property before calling
// Build. The last frame is across x down - 1, which is 7 for 4 x 2. A zero count would wrap that
// unsigned subtraction, so the tests for empty grids call Grid afterwards.
SpriteRecordBuilder Sheet(int order, uint32_t w, uint32_t h, uint32_t across = 1, uint32_t down = 1)
{
    SpriteRecordBuilder b(order);
    b.Format(SpriteRecord::kRGBA).Size(w, h).Grid(across, down).Frames(0, across * down - 1).Fill({200, 0, 0, 255});
    return b;
}

// The same sheet is written in each byte order and must give the same numbers. A field that is not
// swapped would show up in the second pass.
TEST_F(SpriteImageTest, MetadataWithoutAContextInBothOrders)
{
    for (int order : {kHost, kForeign})
    {
        SCOPED_TRACE(order);
        ReadAs(order);
        std::vector<uint8_t> record = Sheet(order, 128, 64, 4, 2).Scale(0.5, 2.0).FrameRate(12.5).Build();
        SpriteImage image;
        ASSERT_TRUE(image.InitializeFromMemory(record.data(), static_cast<uint32_t>(record.size())));
        EXPECT_EQ(image.initialized, 1);
        // No context is current, so no texture can be made, yet the image still counts as
        // initialized.
        EXPECT_EQ(image.textureID, 0u);
        EXPECT_EQ(image.glFormat, static_cast<uint32_t>(GL_RGBA));
        // 128 pixels over 4 columns and 64 over 2 rows both give 32, for 8 frames in all.
        EXPECT_EQ(image.frameWidth, 32);
        EXPECT_EQ(image.frameHeight, 32);
        EXPECT_EQ(image.frameCount, 8);
        EXPECT_DOUBLE_EQ(image.scaledFrameWidth, 16.0);
        // The frame is 32 x 2.0 = 64 high and centred on the origin, so its top is at 32. In width
        // it is 32 x 0.5 = 16, so its left edge is at -8.
        EXPECT_DOUBLE_EQ(image.scaledQuadTop, 32.0);
        EXPECT_DOUBLE_EQ(image.scaledQuadLeft, -8.0);
        // The distance from the centre of the scaled frame to a corner, about 32.98.
        EXPECT_DOUBLE_EQ(image.radius, std::sqrt(8.0 * 8.0 + 32.0 * 32.0));
        EXPECT_DOUBLE_EQ(image.frameRate, 12.5);
        EXPECT_EQ(image.textureBytes, 128u * 64u * 4u);
        // Frame 5: column 1, row 1.
        EXPECT_DOUBLE_EQ(image.frameLeft[5], 0.25);
        EXPECT_DOUBLE_EQ(image.frameRight[5], 0.5);
        EXPECT_DOUBLE_EQ(image.frameTop[5], 0.5);
        EXPECT_DOUBLE_EQ(image.frameBottom[5], 1.0);
        EXPECT_EQ(image.PopularColorCount(), 1);
    }
}

// The three loaders take the same short record from memory, from a resource and from a container.
// Each must log the same refusal and keep no hold on the data.
TEST_F(SpriteImageTest, ShortRecordsAreRefusedByEveryLoader)
{
    std::vector<uint8_t> record = Sheet(kHost, 4, 4).Build();
    // A 4 x 4 RGBA sheet needs 64 bytes of pixels after its header. Cutting the record to 159
    // bytes also fixes the number that the log line must contain.
    record.resize(159);
    {
        LogCapture log;
        SpriteImage image;
        EXPECT_FALSE(image.InitializeFromMemory(record.data(), 159));
        EXPECT_TRUE(log.Contains("Resource size of 159 bytes is too small for a sprite."));
        EXPECT_EQ(image.data, nullptr);
    }
    {
        LogCapture log;
        // Made with new because a successful load would take the resource over. After the refusal
        // the test still owns it and has to delete it.
        MResource* resource = new MResource();
        ASSERT_TRUE(resource->CreateResource(SpriteRecord::kResourceType, 7, "short", 159, record.data()));
        SpriteImage image;
        EXPECT_FALSE(image.InitializeFromResource(resource));
        EXPECT_TRUE(log.Contains("Resource size of 159 bytes is too small for a sprite."));
        EXPECT_EQ(image.resource, nullptr); // still the caller's
        delete resource;
    }
    {
        ContainerBuilder container(kHost);
        container.Add(SpriteRecord::kResourceType, 9, record);
        // Declared before the image, so the image is destroyed first and the container is still
        // open at that point.
        OpenedContainer opened;
        ASSERT_TRUE(opened.Open(container));
        LogCapture log;
        SpriteImage image;
        EXPECT_FALSE(image.InitializeFromFile(opened.File(), 9));
        EXPECT_TRUE(log.Contains("Resource size of 159 bytes is too small for a sprite."));
        // Here the image fetched the resource itself, so no caller holds it. The refusal must
        // still leave the pointer empty.
        EXPECT_EQ(image.resource, nullptr);
    }
}

TEST_F(SpriteImageTest, TooManyFramesLeavesTheImageEmptyAfterTheSizeLines)
{
    // 13 x 5 = 65 frames, one over the limit. Each frame is 65 / 13 = 5 wide and 65 / 5 = 13 high,
    // which is the height looked for in the log.
    std::vector<uint8_t> record = Sheet(kHost, 65, 65, 13, 5).Build();
    LogCapture log;
    SpriteImage image;
    EXPECT_FALSE(image.InitializeFromMemory(record.data(), static_cast<uint32_t>(record.size())));
    EXPECT_EQ(image.initialized, 0);
    EXPECT_EQ(image.textureID, 0u);
    EXPECT_EQ(image.data, nullptr);
    const std::string text = log.Content();
    const size_t sizeLine = text.find("  Frame height .......... 13");
    const size_t refusal = text.find("  Too many frames used (more than 64): 65");
    // Both finds must succeed before their order is compared. npos is the largest size_t, so a
    // missing refusal would otherwise pass as coming after the size line.
    ASSERT_NE(sizeLine, std::string::npos);
    ASSERT_NE(refusal, std::string::npos);
    EXPECT_LT(sizeLine, refusal);
}

// Each record is a valid 4 x 4 sheet with one thing wrong, so a refusal can only come from that
// one fault. All of them must end in the same log line and an empty image.
TEST_F(SpriteImageTest, MendedRefusalsLikeABadMagic)
{
    struct Case
    {
        const char* what;
        std::vector<uint8_t> record;
    };
    std::vector<uint8_t> bad = Sheet(kHost, 4, 4).Build();
    bad[0] = 'X';
    const Case cases[] = {
        {"bad magic", bad},
        {"no frames across", Sheet(kHost, 4, 4).Grid(0, 1).Build()},
        {"no frames down", Sheet(kHost, 4, 4).Grid(1, 0).Build()},
        {"unknown pixel format", Sheet(kHost, 4, 4).PatchWord(SpriteRecord::kPixelFormatOffset, 9).Build()},
        {"pixels missing", Sheet(kHost, 4, 4).Trim(1).Build()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new capture for each case, so that the message of an earlier refusal cannot satisfy
        // this one.
        LogCapture log;
        SpriteImage image;
        EXPECT_FALSE(image.InitializeFromMemory(c.record.data(), static_cast<uint32_t>(c.record.size())));
        EXPECT_EQ(image.initialized, 0);
        EXPECT_EQ(image.data, nullptr);
        EXPECT_TRUE(log.Contains("Parsing the image data was not successful."));
    }
}

// The factor is a power of two: 1 halves each side and 2 quarters it, while the scale grows by the
// same amount so that the sprite is drawn as large as before. Frame width limits it: frames 3
// pixels wide allow only a division by 2, as 3 / 4 would leave 0.
TEST_F(SpriteImageTest, DetailReductionRules)
{
    struct Case
    {
        const char* what;
        // The factor and minimum go into the static settings. For a one-frame sheet, one side
        // reaching the minimum is enough: 256 x 128 is reduced at 256, while 255 x 255 is not.
        uint32_t factor, minimum, width, height, across, down;
        uint16_t newWidth, newHeight, newFrameWidth;
        // Multiplies the new width back to the old one: 128 x 2.0 = 256, and 16 x 4.0 = 64.
        double newScale;
    };
    const Case cases[] = {
        {"256 x 128 reaches the minimum", 1, 256, 256, 128, 1, 1, 128, 64, 128, 2.0},
        {"255 x 255 stays", 1, 256, 255, 255, 1, 1, 255, 255, 255, 1.0},
        {"128 x 128 of 4 x 4 frames", 1, 32, 128, 128, 4, 4, 64, 64, 16, 2.0},
        {"factor 3 on 3-pixel frames reduces by 2", 3, 1, 12, 12, 4, 4, 6, 6, 1, 2.0},
        {"factor 1 on 1-pixel frames keeps the size", 1, 1, 4, 4, 4, 4, 4, 4, 1, 1.0},
        {"factor 2 quarters", 2, 64, 64, 64, 1, 1, 16, 16, 16, 4.0},
        {"factor 7 is no reduction", 7, 1, 64, 64, 1, 1, 64, 64, 64, 1.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // These statics apply to the whole process and are read during loading, so they must be
        // set before InitializeFromMemory.
        SpriteImage::loadingReductionFactor = c.factor;
        SpriteImage::minimumReductionSize = c.minimum;
        std::vector<uint8_t> record = Sheet(kHost, c.width, c.height, c.across, c.down).Build();
        SpriteImage image;
        ASSERT_TRUE(image.InitializeFromMemory(record.data(), static_cast<uint32_t>(record.size())));
        EXPECT_EQ(image.width, c.newWidth);
        EXPECT_EQ(image.height, c.newHeight);
        EXPECT_EQ(image.frameWidth, c.newFrameWidth);
        EXPECT_DOUBLE_EQ(image.xScale, c.newScale);
        // The cast makes the product unsigned 32-bit. Two uint16_t values would otherwise be
        // multiplied as signed int.
        EXPECT_EQ(image.textureBytes, static_cast<uint32_t>(c.newWidth) * c.newHeight * 4);
        EXPECT_EQ(image.dataLength, SpriteRecord::kHeaderSize + image.textureBytes);
        // The copy's header says the same as the image.
        SpriteRecord::Header h;
        // Decodes the image's own copy from scratch. If the loader changed only its members, the
        // old width and scale would still be in these bytes.
        ASSERT_EQ(SpriteRecord::Decode(image.data, image.dataLength, false, h), SpriteRecord::Verdict::kAccepted);
        EXPECT_EQ(h.width, c.newWidth);
        EXPECT_DOUBLE_EQ(h.xScale, c.newScale);
    }
}

TEST_F(SpriteImageTest, ReductionAveragesBlocksAndCoversTheSameArea)
{
    SpriteImage::loadingReductionFactor = 1;
    // The sheet is only 4 x 2, so the minimum has to come down to 2 before the reduction applies.
    SpriteImage::minimumReductionSize = 2;
    // A 4 x 2 RGB sheet: the left block averages 0 and 100, the right 10 and 11.
    const uint8_t values[2][4] = {{0, 100, 10, 11}, {100, 0, 11, 10}};
    for (int order : {kHost, kForeign})
    {
        SCOPED_TRACE(order);
        ReadAs(order);
        // Built in the order under test, so averaging and header rewriting also run on a record
        // whose numbers are swapped.
        std::vector<uint8_t> record = SpriteRecordBuilder(order)
                                          .Format(SpriteRecord::kRGB).Size(4, 2).Grid(1, 1)
                                          .Pixels([&](uint32_t x, uint32_t y, uint8_t* p) {
                                              p[0] = p[1] = p[2] = values[y][x];
                                          })
                                          .Build();
        SpriteImage image;
        ASSERT_TRUE(image.InitializeFromMemory(record.data(), static_cast<uint32_t>(record.size())));
        ASSERT_EQ(image.width, 2);
        ASSERT_EQ(image.height, 1);
        // The left block holds 0, 100, 100 and 0, which add up to 200 and average to 50. Picking
        // one pixel of the block would give 0 or 100 instead.
        EXPECT_EQ(image.pixels[0], 50);
        EXPECT_EQ(image.pixels[3], 10); // (10 + 11 + 11 + 10) / 4 = 10.5, truncated
        // Two pixels at scale 2.0 still cover the 4 units of the original sheet.
        EXPECT_DOUBLE_EQ(image.scaledWidth, 4.0);
        SpriteRecord::Header h;
        // The reduced copy keeps the byte order of its source, so a foreign record has to be
        // decoded with swapping here too.
        ASSERT_EQ(SpriteRecord::Decode(image.data, image.dataLength, order != kHost, h),
                  SpriteRecord::Verdict::kAccepted);
        EXPECT_EQ(h.width, 2);
    }
}

TEST_F(SpriteImageTest, TinyFramesLoadAtFullSize)
{
    SpriteImage::loadingReductionFactor = 1;
    SpriteImage::minimumReductionSize = 1;
    // 3 pixels wide in 4 frames: frames are 0 pixels wide.
    std::vector<uint8_t> record = Sheet(kHost, 3, 8, 4, 1).Build();
    LogCapture log;
    SpriteImage image;
    ASSERT_TRUE(image.InitializeFromMemory(record.data(), static_cast<uint32_t>(record.size())));
    EXPECT_TRUE(log.Contains("Reduction amount too low because sprite is tiny."));
    EXPECT_EQ(image.width, 3);
}

// Follows who owns the sheet data. An unreduced image works on the container's record, a reduced
// one owns a private copy, and ConvertToResource moves that copy into a new resource.
TEST_F(SpriteImageTest, ResourceRecordsAndConversion)
{
    ReadAs(kHost);
    std::vector<uint8_t> record = Sheet(kHost, 64, 64).Name("Tank").Build();
    ContainerBuilder container(kHost);
    container.Add(SpriteRecord::kResourceType, 20000, record);
    OpenedContainer opened;
    ASSERT_TRUE(opened.Open(container));

    SpriteImage fromFile;
    ASSERT_TRUE(fromFile.InitializeFromFile(opened.File(), 20000));
    ASSERT_NE(fromFile.resource, nullptr);
    EXPECT_EQ(fromFile.resource->GetResourceDescription(), fromFile.spriteName);
    {
        LogCapture log;
        // The image already holds a resource, so the conversion is refused instead of replacing
        // it.
        EXPECT_FALSE(fromFile.ConvertToResource(20000, "Tank"));
        EXPECT_TRUE(log.Contains("Cannot delete previous resource."));
    }

    // A reduced sheet holds a copy instead of the record, so it converts.
    SpriteImage::loadingReductionFactor = 1;
    // The 64 x 64 sheet just reaches this minimum and is halved, which forces the loader to make a
    // copy.
    SpriteImage::minimumReductionSize = 64;
    SpriteImage reduced;
    ASSERT_TRUE(reduced.InitializeFromFile(opened.File(), 20000));
    EXPECT_EQ(reduced.resource, nullptr);
    // The copy belongs to the image, which has to free it as long as this flag is 1.
    EXPECT_EQ(reduced.dataOwned, 1);
    ASSERT_TRUE(reduced.ConvertToResource(20000, "Tank"));
    ASSERT_NE(reduced.resource, nullptr);
    EXPECT_EQ(reduced.dataOwned, 0);
    // The data now lies inside the resource, and dataOwned is 0. If the image still counted as
    // owner, the same memory would be freed twice.
    EXPECT_EQ(reduced.data, reduced.resource->GetResourceDataPointer());
    EXPECT_EQ(reduced.resource->GetResourceLength(), reduced.dataLength);

    // Renaming reaches the header, the name and the record's description.
    reduced.SetSpriteName(MString("Heavy tank"));
    // Read as a C string, so this also checks that the new name ends with a zero in the header
    // field and leaves nothing of the old name behind it.
    EXPECT_STREQ(reinterpret_cast<const char*>(reduced.data + SpriteRecord::kNameOffset), "Heavy tank");
    EXPECT_EQ(reduced.resource->GetResourceDescription(), MString("Heavy tank"));

    SpriteImage missing;
    // The container holds only number 20000, so 20001 finds no record. The call after it passes no
    // file at all.
    EXPECT_FALSE(missing.InitializeFromFile(opened.File(), 20001));
    EXPECT_FALSE(missing.InitializeFromFile(nullptr, 20000));
}

TEST_F(SpriteImageTest, DeletingAnEmptyImageAndReloading)
{
    SpriteImage image;
    {
        LogCapture log;
        // Nothing was loaded, so there is no texture to delete. The call logs that and still puts
        // the members back to their defaults, where a scale is 1 and not 0.
        image.DeleteSpriteResource();
        EXPECT_TRUE(log.Contains("Texture ID was 0 so it cannot be deleted."));
    }
    EXPECT_EQ(image.initialized, 0);
    EXPECT_DOUBLE_EQ(image.xScale, 1.0);

    std::vector<uint8_t> first = Sheet(kHost, 16, 16).Build();
    std::vector<uint8_t> second = Sheet(kHost, 32, 8).Build();
    ASSERT_TRUE(image.InitializeFromMemory(first.data(), static_cast<uint32_t>(first.size())));
    // Loads over an image in use without deleting first. The width of 32 afterwards shows that the
    // second sheet replaced the first.
    ASSERT_TRUE(image.InitializeFromMemory(second.data(), static_cast<uint32_t>(second.size())));
    EXPECT_EQ(image.width, 32);
    image.DeleteSpriteResource();
    EXPECT_EQ(image.width, 0);
    EXPECT_EQ(image.data, nullptr);
}

// The miniature is a sixteenth of the source in each direction, each pixel being the average of a
// 16 x 16 block. Columns that do not fill a block are dropped: 100 / 16 gives 6, so only the first
// 96 are used.
TEST_F(SpriteImageTest, RadarMiniature)
{
    for (int order : {kHost, kForeign})
    {
        SCOPED_TRACE(order);
        // The source was read from a container of its own order; the process
        // may have moved on to another container since.
        ReadAs(kHost);
        std::vector<uint8_t> source = SpriteRecordBuilder(order)
                                          .Format(SpriteRecord::kRGBA).Size(100, 32).Grid(2, 1).Frames(0, 1)
                                          .Scale(1.5, 1.0)
                                          .Pixels([](uint32_t x, uint32_t, uint8_t* p) {
                                              // The last 4 columns would spoil the average.
                                              p[0] = x < 96 ? 160 : 0;
                                              // Only the first block has green 32, so the result
                                              // shows whether blocks land in the right columns.
                                              p[1] = static_cast<uint8_t>(x < 16 ? 32 : 64);
                                              p[2] = 0;
                                              p[3] = 255;
                                          })
                                          .Build();
        SpriteImage radar;
        ASSERT_TRUE(radar.CreateRadarImage(source.data(), static_cast<uint32_t>(source.size())));
        EXPECT_EQ(radar.width, 6);
        EXPECT_EQ(radar.height, 2);
        EXPECT_EQ(radar.frameWidth, 3);
        EXPECT_EQ(radar.frameCount, 2);
        // The scale stays at the source's 1.5 instead of growing by 16, so unlike a reduced sheet
        // the miniature really is drawn smaller.
        EXPECT_DOUBLE_EQ(radar.xScale, 15 * 0.1);
        EXPECT_EQ(radar.pixels[0], 160);
        EXPECT_EQ(radar.pixels[1], 32);
        // Pixel 5 of the first row averages source columns 80 to 95, the last full block. If the
        // four zero columns were mixed in, it would fall below 160.
        EXPECT_EQ(radar.pixels[5 * 4], 160);
        EXPECT_EQ(radar.pixels[5 * 4 + 1], 64);
        EXPECT_EQ(radar.pixels[3], 255);
        EXPECT_EQ(radar.initialized, 1);
    }
}

TEST_F(SpriteImageTest, RadarMiniatureRefusesWhatItCannotRead)
{
    std::vector<uint8_t> rgb = SpriteRecordBuilder(kHost).Format(SpriteRecord::kRGB).Size(32, 32).Fill({1, 2, 3}).Build();
    std::vector<uint8_t> rgba = Sheet(kHost, 32, 32).Build();
    std::vector<uint8_t> badMagic = rgba;
    // Changes a later byte than the bad magic case above, so comparing only the first character
    // would not be enough.
    badMagic[3] = '?';
    struct Case
    {
        const char* what;
        const std::vector<uint8_t>* record;
        // Kept apart from the vector, so a case can claim fewer bytes than the record has without
        // building another one. The refusal then depends on the length passed in.
        size_t length;
    };
    const Case cases[] = {
        {"RGB source", &rgb, rgb.size()},
        {"bad magic", &badMagic, badMagic.size()},
        {"pixels cut short", &rgba, rgba.size() - 1},
        {"header only", &rgba, SpriteRecord::kHeaderSize},
        {"shorter than the header", &rgba, 100},
        {"nothing", &rgba, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        SpriteImage radar;
        EXPECT_FALSE(radar.CreateRadarImage(c.record->data(), static_cast<uint32_t>(c.length)));
        EXPECT_EQ(radar.initialized, 0);
    }
    SpriteImage radar;
    // The length looks plausible, so the null pointer itself has to be checked.
    EXPECT_FALSE(radar.CreateRadarImage(nullptr, 1000));
}

// The channels are packed into a 32-bit word, so their order in memory depends on the writer.
// Pixel reads must return the same red, green, blue and alpha for both writers.
TEST_F(SpriteImageTest, ForeignPackedABGRPixelsReadInChannelOrder)
{
    // Red in the low byte of a word: a big-endian writer stores A, B, G, R.
    for (int order : {kHost, kForeign})
    {
        SCOPED_TRACE(order);
        ReadAs(order);
        const bool bigEndianWriter = order == ResourceLayout::kBigEndian;
        std::vector<uint8_t> record = SpriteRecordBuilder(order)
                                          .Format(SpriteRecord::kRGBA).Layout(SpriteRecord::kLayoutABGR)
                                          .Size(2, 2)
                                          .Pixels([&](uint32_t, uint32_t, uint8_t* p) {
                                              // A little-endian writer stores 200, 20, 10, 255 and
                                              // a big-endian one 255, 10, 20, 200. No two channels
                                              // are equal, so a wrong order cannot go unnoticed.
                                              const uint8_t rgba[4] = {200, 20, 10, 255};
                                              for (int i = 0; i < 4; ++i)
                                                  p[i] = bigEndianWriter ? rgba[3 - i] : rgba[i];
                                          })
                                          .Build();
        SpriteImage image;
        ASSERT_TRUE(image.InitializeFromMemory(record.data(), static_cast<uint32_t>(record.size())));
        uint8_t r = 0, g = 0, b = 0, a = 0;
        ASSERT_TRUE(image.GetPixelColor(1, 1, &r, &g, &b, &a));
        EXPECT_EQ(r, 200);
        EXPECT_EQ(g, 20);
        EXPECT_EQ(b, 10);
        EXPECT_EQ(a, 255);
        // Strongly red, so the popular colour is in the red hue cell.
        ASSERT_EQ(image.PopularColorCount(), 1);
        // The colour statistics have to use the same channel order as GetPixelColor. Reading the
        // bytes unswapped would take 255 and 10 for red and green.
        EXPECT_GT(image.PopularColors()[0].red, image.PopularColors()[0].green);
    }
}


FSSpec FileSpecIn(const TempFolder& folder, const std::string& name)
{
    FSSpec fileSpec{};
    fileSpec.folder = folder.Path();
    // The name is a Pascal string: its length comes first and the characters follow from index 1.
    // For "shot.png" the first byte is 8. The length has to fit in one byte, and the name in the
    // array.
    fileSpec.name[0] = static_cast<unsigned char>(name.size());
    std::memcpy(fileSpec.name + 1, name.data(), name.size());
    return fileSpec;
}

// Writes a picture with known pixels, reads it back through the image and compares each byte. The
// file holds red, green, blue, alpha, while the graphics world puts alpha first.
TEST_F(SpriteImageTest, APictureFileIsReadIntoTheImagesOwnWorldAsAlphaRedGreenBlue)
{
    TempFolder folder;
    // Three by two, every pixel and channel different.
    platform::Picture picture;
    picture.Resize(3, 2);
    for (uint32_t y = 0; y < 2; ++y)
        for (uint32_t x = 0; x < 3; ++x)
        {
            // Steps of 16 leave room for the four channel offsets, so no two bytes of the picture
            // are equal. The last pixel has base 80 and channels 81 to 84, well within a byte.
            const uint8_t base = static_cast<uint8_t>(16 * (y * 3 + x));
            uint8_t* p = picture.At(x, y);
            p[0] = base + 1, p[1] = base + 2, p[2] = base + 3, p[3] = base + 4;
        }
    ASSERT_TRUE(platform::WritePicture(folder.Join("shot.png"), picture));
    // A sheet already loaded keeps its own sizes.
    std::vector<uint8_t> record = Sheet(kHost, 8, 4).Build();
    ReadAs(kHost);
    SpriteImage image;
    ASSERT_TRUE(image.InitializeFromMemory(record.data(), static_cast<uint32_t>(record.size())));

    const FSSpec fileSpec = FileSpecIn(folder, "shot.png");
    SpriteImage::GraphicsWorld* world = nullptr;
    uint8_t* base = nullptr;
    uint32_t rowBytes = 0;
    // Zero means success. The three outputs describe the same world: the object, its first byte
    // and the length of a row.
    ASSERT_EQ(image.DrawPictureIntoGraphicsWorld(&fileSpec, &world, &base, &rowBytes), 0);
    // The result points into the image itself, so the caller must not free it or use it after the
    // image is gone.
    ASSERT_EQ(world, &image.graphicsWorld);
    EXPECT_EQ(world->width, 3u);
    EXPECT_EQ(world->height, 2u);
    // Three pixels of four bytes with no padding, so two rows make the 24 bytes checked next.
    EXPECT_EQ(rowBytes, 12u);
    ASSERT_EQ(world->pixels.size(), 24u);
    EXPECT_EQ(base, world->pixels.data());
    for (uint32_t y = 0; y < 2; ++y)
        for (uint32_t x = 0; x < 3; ++x)
        {
            const uint8_t b = static_cast<uint8_t>(16 * (y * 3 + x));
            const uint8_t* p = base + y * rowBytes + x * 4;
            // Compared as vectors of int so that a failure prints numbers rather than characters.
            // Pixel (1, 0) has base 16 and must read 20, 17, 18, 19.
            EXPECT_EQ(std::vector<int>(p, p + 4), (std::vector<int>{b + 4, b + 1, b + 2, b + 3})) << x << "," << y;
        }
    // The world is 3 x 2 but the loaded sheet is 8 x 4. Importing a picture must not change the
    // size of the sheet.
    EXPECT_EQ(image.width, 8u);
    EXPECT_EQ(image.height, 4u);

    // Deleting the sheet lets the world go too.
    image.DeleteSpriteResource();
    // The world's pixels go with the sheet, so the base pointer obtained above must not be used
    // from here on.
    EXPECT_TRUE(image.graphicsWorld.pixels.empty());
}

// Each failure starts from a world that was read successfully. Afterwards that world must be
// empty, and the caller's variables must hold what they held before the call.
TEST_F(SpriteImageTest, APictureThatCannotBeReadLeavesNoWorld)
{
    TempFolder folder;
    folder.WriteFile("notes.png", "not a picture at all");
    platform::Picture picture;
    picture.Resize(2, 2);
    ASSERT_TRUE(platform::WritePicture(folder.Join("good.png"), picture));
    const std::string good = TempFolder::ReadFile(folder.Join("good.png"));
    // Half of a valid file starts correctly and breaks off later, so checking only its beginning
    // would not find the fault.
    folder.WriteFile("cut.png", good.substr(0, good.size() / 2));

    struct Case
    {
        const char* name;
        std::string file; // empty: no file spec at all
    } cases[] = {{"missing", "absent.png"}, {"not a picture", "notes.png"}, {"cut short", "cut.png"},
                 {"no file", ""}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LogCapture log;
        SpriteImage image;
        // A world from an earlier import does not outlive a failed one.
        const FSSpec goodSpec = FileSpecIn(folder, "good.png");
        // The three outputs are optional: with null for all of them the picture is still read into
        // the image's own world.
        ASSERT_EQ(image.DrawPictureIntoGraphicsWorld(&goodSpec, nullptr, nullptr, nullptr), 0);
        ASSERT_EQ(image.graphicsWorld.width, 2u);

        const FSSpec fileSpec = FileSpecIn(folder, c.file);
        SpriteImage::GraphicsWorld* world = nullptr;
        uint8_t* base = nullptr;
        // A value no successful read of these pictures would give, so the check below can tell an
        // untouched variable from one set to 0.
        uint32_t rowBytes = 99;
        EXPECT_EQ(image.DrawPictureIntoGraphicsWorld(c.file.empty() ? nullptr : &fileSpec, &world, &base, &rowBytes),
                  SpriteImage::kPictureUnreadable);
        EXPECT_EQ(world, nullptr);
        EXPECT_EQ(base, nullptr);
        EXPECT_EQ(rowBytes, 99u);
        // The width was 2 before the failed call, so 0 shows that the old world was really
        // dropped.
        EXPECT_EQ(image.graphicsWorld.width, 0u);
        EXPECT_TRUE(image.graphicsWorld.pixels.empty());
        EXPECT_TRUE(log.Contains("Obtained component result error of -1."));
    }
}

} // namespace
