// A cloud drawn in a real context, one unit per pixel with the view at the
// origin: its tint and scale, and its shadow's offset, size and darkness.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Cloud.h"
#include "GLDrawingFixture.h"
#include "SpriteRecord.h"
#include "ViewTransform.h"

namespace {

class CloudDrawing : public GLDrawingFixture
{
protected:
    void SetUp() override
    {
        GLDrawingFixture::SetUp();
        if (IsSkipped())
            return;
        view.SetVisibleArea(kSize, kSize);
        // An opaque white 8 x 8 frame.
        sheet = LoadSheet(HostSheet().Format(SpriteRecord::kRGBA).Size(8, 8).Fill({255, 255, 255, 255}));
        ASSERT_NE(sheet, nullptr);
    }

    // A still cloud of the record at (x, y), its rotation 0.
    Cloud& Place(const CloudPropertiesResource& record, double x, double y)
    {
        EXPECT_TRUE(cloud.StartCloud(&record, sheet.get(), x, y));
        cloud.rotation = 0;
        return cloud;
    }

    // The whole drawing surface, the world's origin at the screen's.
    ViewTransform view;
    std::unique_ptr<SpriteImage> sheet;
    Cloud cloud;
};

TEST_F(CloudDrawing, ATwiceSizedCloudShowsItsTintOverSixteenPixels)
{
    CloudPropertiesResource r;
    MakeDefaultCloudRecord(&r);
    r.scalePercent = 200;
    r.redPercent = 100, r.greenPercent = 50, r.bluePercent = 0;
    Place(r, 24, 24);
    EXPECT_NEAR(cloud.radius, std::sqrt(2.0) * 8, 1e-4);
    ClearTo(0, 0, 255);
    cloud.Draw(view);
    EXPECT_TRUE(SameColor(ReadPixel(24, 24), 255, 128, 0, 3));
    EXPECT_TRUE(SameColor(ReadPixel(17, 24), 255, 128, 0, 3)) << "7 pixels left: inside";
    EXPECT_TRUE(SameColor(ReadPixel(24, 31), 255, 128, 0, 3)) << "7 pixels up: inside";
    EXPECT_TRUE(SameColor(ReadPixel(33, 24), 0, 0, 255)) << "9 pixels right: outside";

    // Switched off, it draws nothing.
    cloud.objectActive = false;
    ClearTo(0, 0, 255);
    cloud.Draw(view);
    EXPECT_TRUE(SameColor(ReadPixel(24, 24), 0, 0, 255));
}

TEST_F(CloudDrawing, TheShadowLiesRightOfAndBelowTheCloudByItsHeightAndShrinksWithIt)
{
    CloudPropertiesResource r;
    MakeDefaultCloudRecord(&r);
    r.scalePercent = 200;
    r.height = 32; // 7/8 of the size: 14 pixels
    r.shadowIntensityPercent = 50;
    Place(r, 16, 48);
    ClearTo(255, 255, 255);
    cloud.DrawShadow(view);
    EXPECT_TRUE(SameColor(ReadPixel(48, 16), 128, 128, 128, 4)) << "half dark at (x + 32, y - 32)";
    EXPECT_TRUE(SameColor(ReadPixel(42, 16), 128, 128, 128, 4)) << "6 pixels left: inside";
    EXPECT_TRUE(SameColor(ReadPixel(56, 16), 255, 255, 255)) << "8 pixels right: outside the 14";
    EXPECT_TRUE(SameColor(ReadPixel(16, 48), 255, 255, 255)) << "not under the cloud itself";

    struct Case
    {
        const char* what;
        uint32_t flag;
        float height;
        bool drawn;
    };
    const Case cases[] = {
        {"a shadow flag of 5 counts as set", 5, 32, true},
        {"no shadow with the flag clear", 0, 32, false},
        {"a cloud at 256 or above casts none", 1, 300, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        r.shadowFlag = c.flag;
        r.height = c.height;
        Place(r, 16, 48);
        ClearTo(255, 255, 255);
        cloud.DrawShadow(view);
        bool dark = false;
        for (int y = 0; y < kSize; y++)
            for (int x = 0; x < kSize; x++)
                dark |= ReadPixel(x, y)[0] < 200;
        EXPECT_EQ(dark, c.drawn);
    }
}

} // namespace
