// A sprite sheet's record and its rules, read without any OpenGL context:
// which records a sheet takes, what it derives from them, and that it frees
// what it holds.
#include "SpriteSheet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "MFile.h"
#include "MResource.h"
#include "GLTestContext.h"
#include "SpriteRecordBuilder.h"

namespace {

// Sheets read their settings from statics shared by the whole process, so each test starts by
// saving them and ends by putting them back.
class SpriteSheetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // These sheets must need no context, whatever test made the shared one current.
        ASSERT_TRUE(GLTestContext::Release());
        savedOrder = MFile::currentEndianness;
        savedFactor = SpriteSheet::loadingReductionFactor;
        savedMinimum = SpriteSheet::minimumReductionSize;
        // The records below are built big-endian, as a container of that order holds them.
        MFile::currentEndianness = MFile::kBigEndian;
    }
    void TearDown() override
    {
        MFile::currentEndianness = savedOrder;
        SpriteSheet::loadingReductionFactor = savedFactor;
        SpriteSheet::minimumReductionSize = savedMinimum;
    }

    // A 64 x 32 sheet in a 4 x 2 grid: eight frames of 16 x 16 and 8192 pixel bytes. The figures
    // expected in the tests below follow from these numbers.
    static SpriteRecordBuilder Valid()
    {
        SpriteRecordBuilder builder(ResourceLayout::kBigEndian);
        builder.Name("Sheet").Format(SpriteRecord::kRGBA).Size(64, 32).Grid(4, 2).Fill({10, 20, 30, 255});
        return builder;
    }

    int32_t savedOrder = 0;
    uint32_t savedFactor = 0;
    uint32_t savedMinimum = 0;
};

TEST_F(SpriteSheetTest, TakesValidRecordsAndRefusesBrokenOnes)
{
    struct Case
    {
        const char* what;
        std::function<void(SpriteRecordBuilder&)> change;
        bool taken;
    };
    // Each refusal is close to something valid: 65 frames is one over the limit, and 256 * 256 =
    // 65536 would pass for 0 in 16 bits. An empty sheet trimmed by one byte leaves 159 bytes, one
    // less than a header. The magic patch reads the same in either byte order.
    const Case cases[] = {
        {"a valid RGBA sheet", [](SpriteRecordBuilder&) {}, true},
        {"RGB pixels", [](SpriteRecordBuilder& b) { b.Format(SpriteRecord::kRGB).Fill({1, 2, 3}); }, true},
        {"alpha pixels", [](SpriteRecordBuilder& b) { b.Format(SpriteRecord::kAlpha).Fill({9}); }, true},
        {"packed ABGR words on RGBA", [](SpriteRecordBuilder& b) { b.Layout(SpriteRecord::kLayoutABGR); }, true},
        {"exactly 64 frames", [](SpriteRecordBuilder& b) { b.Size(64, 64).Grid(8, 8); }, true},
        {"shorter than its header", [](SpriteRecordBuilder& b) { b.Size(0, 0).Trim(1); }, false},
        {"wrong magic", [](SpriteRecordBuilder& b) { b.PatchWord(SpriteRecord::kMagicOffset, 0x58585858); }, false},
        {"65 frames", [](SpriteRecordBuilder& b) { b.Size(65, 1).Grid(65, 1); }, false},
        {"a grid that wraps to 0 in 16 bits", [](SpriteRecordBuilder& b) { b.Size(256, 256).Grid(256, 256); }, false},
        {"no frames across", [](SpriteRecordBuilder& b) { b.Grid(0, 2); }, false},
        {"unknown pixel format", [](SpriteRecordBuilder& b) { b.PatchWord(SpriteRecord::kPixelFormatOffset, 9); }, false},
        {"ABGR words on RGB pixels",
         [](SpriteRecordBuilder& b) { b.Format(SpriteRecord::kRGB).Fill({1, 2, 3}).Layout(SpriteRecord::kLayoutABGR); },
         false},
        {"one pixel byte missing", [](SpriteRecordBuilder& b) { b.Trim(1); }, false},
    };
    for (const Case& c : cases)
    {
        // A new builder and a new sheet for every case, so that nothing a refusal leaves behind
        // can affect the next one.
        SpriteRecordBuilder builder = Valid();
        c.change(builder);
        const std::vector<uint8_t> record = builder.Build();
        SpriteSheet sheet;
        EXPECT_EQ(sheet.InitializeFromMemory(record.data(), static_cast<uint32_t>(record.size())), c.taken)
            << c.what;
        EXPECT_EQ(sheet.initialized, c.taken ? 1 : 0) << c.what;
        if (!c.taken)
        {
            EXPECT_EQ(sheet.data, nullptr) << c.what << ": a refused record is not kept";
        }
    }
}

TEST_F(SpriteSheetTest, DerivesFramesGeometryAndColoursFromItsRecord)
{
    // Frame 20 lies outside the eight-frame grid on purpose, and the horizontal scale of 2
    // separates scaled sizes from stored ones.
    const std::vector<uint8_t> record = Valid().Frames(1, 20).Scale(2.0, 1.0).Build();
    SpriteSheet sheet;
    ASSERT_TRUE(sheet.InitializeFromMemory(record.data(), static_cast<uint32_t>(record.size())));
    EXPECT_EQ(std::string(sheet.spriteName.Data()).rfind("Sheet ", 0), 0u) << "the name as stored, blank-filled";
    EXPECT_EQ(sheet.glFormat, sprite_format::kGLRGBA);
    EXPECT_EQ(sheet.frameCount, 8u);
    EXPECT_EQ(sheet.frameWidth, 16u);
    EXPECT_EQ(sheet.frameHeight, 16u);
    EXPECT_EQ(sheet.firstFrame, 1u);
    EXPECT_EQ(sheet.lastFrame, 7u) << "the last frame is brought within the grid";
    EXPECT_DOUBLE_EQ(sheet.scaledFrameWidth, 32.0);
    // Half the diagonal of a scaled frame: 32 / 2 = 16 across and 16 / 2 = 8 down, about 17.9.
    EXPECT_DOUBLE_EQ(sheet.radius, std::sqrt(16.0 * 16.0 + 8.0 * 8.0));
    // Frame 5 is column 1 of row 1 in a grid four wide, so it starts a quarter across and half way
    // down the texture.
    EXPECT_DOUBLE_EQ(sheet.frameLeft[5], 0.25);
    EXPECT_DOUBLE_EQ(sheet.frameTop[5], 0.5);
    // Pixels only; the record's header is not part of the texture.
    EXPECT_EQ(sheet.textureBytes, 64u * 32u * 4u);
    // One colour fills the sheet: one popular colour holding every sample.
    EXPECT_EQ(sheet.PopularColorCount(), 1);
    EXPECT_EQ(sheet.PopularColorTotal(), sheet.PopularColors()[0].count);
    EXPECT_GT(sheet.PopularColors()[0].count, 0);
}

TEST_F(SpriteSheetTest, ReducesDetailWhenTheLoadingStaticsAskForIt)
{
    SpriteSheet::loadingReductionFactor = 1; // halve
    // The sheet is 64 wide, exactly at this minimum, and is still reduced.
    SpriteSheet::minimumReductionSize = 64;
    const std::vector<uint8_t> record = Valid().Build();
    SpriteSheet sheet;
    ASSERT_TRUE(sheet.InitializeFromMemory(record.data(), static_cast<uint32_t>(record.size())));
    EXPECT_EQ(sheet.width, 32u);
    EXPECT_EQ(sheet.height, 16u);
    EXPECT_EQ(sheet.frameWidth, 8u);
    // The scale doubles as the width halves, so 8-pixel frames are drawn as wide as the 16-pixel
    // ones were.
    EXPECT_DOUBLE_EQ(sheet.xScale, 2.0);
    // The kept record shrinks too: the header plus 2048 pixel bytes, a quarter of the original
    // 8192.
    EXPECT_EQ(sheet.dataLength, SpriteRecord::kHeaderSize + 32u * 16u * 4u);
}

// A sheet that takes over a resource record frees it with itself (the
// sanitizer build reports a leak otherwise); a refused record stays the caller's.
TEST_F(SpriteSheetTest, OwnsTheRecordItTakesOver)
{
    const std::vector<uint8_t> good = Valid().Build();
    // Allocated with new and not deleted here, because the sheet deletes it at the end of the
    // block below. The pointer must not be used after that.
    auto* taken = new MResource();
    ASSERT_TRUE(taken->CreateResource(SpriteRecord::kResourceType, 1000, "Sheet", static_cast<uint32_t>(good.size()),
                                      good.data()));
    {
        SpriteSheet sheet;
        ASSERT_TRUE(sheet.InitializeFromResource(taken));
        EXPECT_EQ(sheet.resource, taken);
    }

    const std::vector<uint8_t> bad = Valid().Trim(1).Build();
    // A local object, so a sheet that wrongly kept it would delete something that was never
    // allocated with new.
    MResource refused;
    ASSERT_TRUE(refused.CreateResource(SpriteRecord::kResourceType, 1001, "Broken", static_cast<uint32_t>(bad.size()),
                                       bad.data()));
    SpriteSheet sheet;
    EXPECT_FALSE(sheet.InitializeFromResource(&refused));
    // Nothing is held after the refusal, so the sheet's destructor leaves the caller's resource
    // alone.
    EXPECT_EQ(sheet.resource, nullptr);
}

} // namespace
