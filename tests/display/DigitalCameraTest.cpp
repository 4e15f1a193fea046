// Camera capture with a fake frame source: the off-screen geometry and crop,
// the device inventory and the "FireWire" preference, pausing, the copy of the
// centre square into the frame image, the texture and a thumbnail, and the
// path without a camera.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "DigitalCamera.h"
#include "FakeCameraSource.h"
#include "GLCanvas.h"
#include "GLTestContext.h"
#include "SavedGlobals.h"
#include "SpriteManager.h"
#include "Thumbnail.h"

namespace {

TEST(CameraGeometry, TheShorterSideBecomes128AndTheCentreSquareIsCropped)
{
    struct Case
    {
        int32_t sourceWidth, sourceHeight, width, height, cropLeft, cropTop;
    };
    // The scaling drops fractions: for 640 x 480 the height becomes 128, 640 * 128 / 480 = 170.67
    // is cut to 170, and (170 - 128) / 2 = 21 columns go on the left. The 1 x 4096 row needs 4096
    // * 128 = 524288 rows, far more than 16 bits hold.
    const Case cases[] = {
        {640, 480, 170, 128, 21, 0},
        {480, 640, 128, 170, 0, 21},
        {720, 480, 192, 128, 32, 0},
        {320, 320, 128, 128, 0, 0},
        {1, 4096, 128, 524288, 0, 262080},
    };
    for (const Case& c : cases)
    {
        CameraGeometry geometry;
        ASSERT_TRUE(ComputeCameraGeometry(c.sourceWidth, c.sourceHeight, &geometry));
        EXPECT_EQ(geometry.width, c.width) << c.sourceWidth << " x " << c.sourceHeight;
        EXPECT_EQ(geometry.height, c.height) << c.sourceWidth << " x " << c.sourceHeight;
        EXPECT_EQ(geometry.cropLeft, c.cropLeft) << c.sourceWidth << " x " << c.sourceHeight;
        EXPECT_EQ(geometry.cropTop, c.cropTop) << c.sourceWidth << " x " << c.sourceHeight;
    }
    CameraGeometry geometry;
    EXPECT_FALSE(ComputeCameraGeometry(0, 480, &geometry));
    EXPECT_FALSE(ComputeCameraGeometry(640, 0, &geometry));
    EXPECT_FALSE(ComputeCameraGeometry(-640, 480, &geometry));
}

// A test gives the camera a frame source, drives it, and compares the camera's fields with what a
// fake source was asked to do, as counted in log.
class DigitalCameraTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!GLTestContext::Acquire())
            GTEST_SKIP() << GLTestContext::FailureText();
        saved.Save(DigitalCamera::digitalCamera);
        camera = std::make_unique<DigitalCamera>();
        ASSERT_TRUE(camera->Initialize());
    }

    FakeCameraSource& Use(int32_t width, int32_t height)
    {
        // The reference is taken before the move and stays good after it, because moving the
        // unique_ptr does not move the object. It must not be used once the camera has been given
        // another source.
        auto source = std::make_unique<FakeCameraSource>(log, width, height);
        FakeCameraSource& fake = *source;
        camera->UseFrameSource(std::move(source));
        return fake;
    }

    SavedGlobals saved;
    // The fake sources write here and the camera owns them. Members are destroyed in reverse
    // order, so log has to stay declared before camera.
    FakeCameraLog log;
    std::unique_ptr<DigitalCamera> camera;
};

TEST_F(DigitalCameraTest, BeforeAnyStartNothingRuns)
{
    Use(640, 480).AddDevice("Built-in");
    EXPECT_FALSE(camera->SequenceGrabberExists());
    // A device exists, but the list is not filled until a start: the count is 0 and the name is an
    // empty string, not null.
    EXPECT_EQ(camera->GetNumberAvailableDevices(), 0u);
    EXPECT_STREQ(camera->GetAvailableDeviceName(0), "");
    camera->Update();
    camera->Draw(64, 64, 128, 128);
    EXPECT_EQ(log.idles, 0);
    Thumbnail thumbnail;
    EXPECT_FALSE(camera->CopyToThumbnail(&thumbnail));
    EXPECT_FALSE(camera->StopSequenceGrabber());
    EXPECT_FALSE(camera->PauseSequenceGrabber());
    EXPECT_FALSE(camera->SetCurrentDevice(0));
}

TEST_F(DigitalCameraTest, TheCentreSquareIsCopiedOpaqueIntoImageTextureAndThumbnail)
{
    Use(640, 480).AddDevice("Built-in");
    ASSERT_TRUE(camera->StartSequenceGrabber());
    EXPECT_EQ(camera->offscreenWidth, 170);
    EXPECT_EQ(camera->cropLeft, 21);
    camera->Update();
    // Pixel (c, r) of the square is pixel (21 + c, r) of the off-screen picture, A R G B turned to R G B 255.
    for (const auto& [c, r] : {std::pair{0, 0}, std::pair{127, 0}, std::pair{64, 100}, std::pair{127, 127}})
    {
        // Rows are 128 pixels of 4 bytes: (64, 100) lies at (100 * 128 + 64) * 4 = 51456, with red
        // 21 + 64 = 85 and green 100. The largest red, 148, still fits a byte.
        const uint8_t* p = camera->frameImage + (r * 128 + c) * 4;
        EXPECT_EQ(p[0], 21 + c);
        EXPECT_EQ(p[1], r);
        EXPECT_EQ(p[2], 1);
        EXPECT_EQ(p[3], 255);
    }
    int width = 0, height = 0;
    const std::vector<uint8_t> texture = GLTestContext::ReadTexture(camera->textureName, &width, &height);
    ASSERT_EQ(width, 128);
    EXPECT_TRUE(std::equal(texture.begin(), texture.end(), camera->frameImage));
    // Starts at -1 so that a query that writes nothing cannot pass. A row length left other than 0
    // would make later uploads step through their rows wrongly.
    GLint rowLength = -1;
    glGetIntegerv(GL_UNPACK_ROW_LENGTH, &rowLength);
    EXPECT_EQ(rowLength, 0);

    Thumbnail thumbnail;
    ASSERT_TRUE(camera->CopyToThumbnail(&thumbnail));
    EXPECT_EQ(thumbnail.width, 128u);
    EXPECT_EQ(thumbnail.height, 128u);
    for (uint32_t i = 0; i < 128 * 128; ++i)
        ASSERT_EQ(thumbnail.pixels[i * 4 + 3], 255) << i;
    EXPECT_EQ(thumbnail.pixels[(5 * 128 + 9) * 4], 30);

    // Drawn with its top row at the top.
    GLCanvas::Begin();
    // Centred on (128, 128) with a side of 128, the square covers 64 to 191. Canvas rows count
    // from the bottom, so image row 0 is looked for at 191; green equals the row number, give or
    // take 2.
    camera->Draw(128, 128, 128, 128);
    const std::vector<uint8_t> canvas = GLCanvas::Read();
    EXPECT_NEAR(GLCanvas::Pixel(canvas, 128, 64 + 127)[1], 0, 2);    // image row 0 at the top
    EXPECT_NEAR(GLCanvas::Pixel(canvas, 128, 64)[1], 127, 2);        // row 127 at the bottom

    // A pause freezes the picture; the frame source still gets its time.
    ASSERT_TRUE(camera->PauseSequenceGrabber());
    camera->Update();
    EXPECT_EQ(log.idles, 2);
    EXPECT_EQ(camera->frameImage[2], 1);
    ASSERT_TRUE(camera->StopSequenceGrabber());
    EXPECT_EQ(log.closes, 1);
    EXPECT_FALSE(camera->SequenceGrabberExists());
}

TEST_F(DigitalCameraTest, AThumbnailThatRefusesThePictureIsNoCopy)
{
    Use(320, 320).AddDevice("Built-in");
    ASSERT_TRUE(camera->StartSequenceGrabber());
    camera->Update();
    // The camera holds a picture here, so the false result comes from the thumbnail, which cannot
    // take one without a sprite manager.
    SavedGlobals noSprites;
    noSprites.Set(SpriteManager::spriteManager, nullptr);
    Thumbnail thumbnail;
    EXPECT_FALSE(camera->CopyToThumbnail(&thumbnail));
}

TEST_F(DigitalCameraTest, StartingPausingAndResumingCallTheSourceOnce)
{
    Use(720, 480).AddDevice("Built-in");
    ASSERT_TRUE(camera->StartSequenceGrabber());
    // A repeated start, resume or pause reports success without reaching the source again; the
    // resume after a real pause does, which brings starts to 2.
    ASSERT_TRUE(camera->StartSequenceGrabber());
    EXPECT_EQ(log.opens, 1);
    EXPECT_EQ(log.starts, 1);
    EXPECT_TRUE(camera->ResumeSequenceGrabber());
    EXPECT_EQ(log.starts, 1);
    EXPECT_TRUE(camera->PauseSequenceGrabber());
    EXPECT_TRUE(camera->PauseSequenceGrabber());
    EXPECT_EQ(log.stops, 1);
    EXPECT_TRUE(camera->ResumeSequenceGrabber());
    EXPECT_EQ(log.starts, 2);
}

TEST_F(DigitalCameraTest, SixteenDevicesAreListedAndAFireWireOneIsPreferred)
{
    // In the source's own numbering 0 and 1 are the two refusing FireWire devices, 2 to 19 are
    // Camera 0 to 17, and 20 and 21 are the last two.
    FakeCameraSource& fake = Use(640, 480);
    fake.AddDevice("Busy FIREWIRE camera", 1, false);  // not usable, still offered
    fake.AddDevice("iSight firewire", 0, false);       // refused: the next is tried
    for (int i = 0; i < 18; ++i)
        fake.AddDevice(("Camera " + std::to_string(i)).c_str());
    fake.AddDevice("Second FireWire", 0, true);
    fake.AddDevice("Third FireWire", 0, true);
    ASSERT_TRUE(camera->StartSequenceGrabber());
    EXPECT_EQ(camera->totalDeviceCount, 22);
    EXPECT_EQ(camera->GetNumberAvailableDevices(), 16u);
    // The camera's list stops at 16 and leaves out the busy device, so it begins with source
    // device 1 and ends with Camera 14. A number past the end gives the first name.
    EXPECT_STREQ(camera->GetAvailableDeviceName(0), "iSight firewire");
    EXPECT_STREQ(camera->GetAvailableDeviceName(15), "Camera 14");
    EXPECT_STREQ(camera->GetAvailableDeviceName(16), "iSight firewire");
    const std::vector<std::string> offered = {"Busy FIREWIRE camera", "iSight firewire", "Second FireWire"};
    EXPECT_EQ(log.offered, offered);
    // preferredDevice counts in the source's numbering, so it can lie beyond the 16 listed. The
    // search ignores case and stops at the first device that accepts, so Third FireWire is not
    // offered.
    EXPECT_EQ(camera->preferredDevice, 20);

    log.offered.clear();
    // SetCurrentDevice counts in the shortened list: 0 is iSight firewire and 1 is Camera 0, so 3
    // is Camera 2.
    EXPECT_TRUE(camera->SetCurrentDevice(3));
    EXPECT_EQ(log.offered, std::vector<std::string>{"Camera 2"});
    EXPECT_FALSE(camera->SetCurrentDevice(0));  // the device refuses
    EXPECT_FALSE(camera->SetCurrentDevice(16));
}

TEST_F(DigitalCameraTest, ASourceWithoutAPictureOrWithoutAFacilityDoesNotStart)
{
    // A width of 0 gives no geometry, and by then the source has been opened, so the failed start
    // has to close it itself.
    FakeCameraSource& empty = Use(0, 480);
    empty.AddDevice("Broken");
    EXPECT_FALSE(camera->StartSequenceGrabber());
    EXPECT_FALSE(camera->SequenceGrabberExists());
    EXPECT_EQ(log.closes, 1);  // what was opened is released

    FakeCameraSource& none = Use(640, 480);
    none.facility = false;
    EXPECT_FALSE(camera->StartSequenceGrabber());
    EXPECT_FALSE(camera->SequenceGrabberExists());
}

TEST_F(DigitalCameraTest, WithoutACameraOnTheMachineCaptureDoesNotStart)
{
    if (std::filesystem::exists("/dev/video0"))
        GTEST_SKIP() << "this machine has a camera";
    camera->UseFrameSource(platform::MakeCameraFrameSource());
    EXPECT_FALSE(camera->StartSequenceGrabber());
    EXPECT_FALSE(camera->SequenceGrabberExists());
    EXPECT_EQ(camera->GetNumberAvailableDevices(), 0u);
    EXPECT_FALSE(camera->StopSequenceGrabber());
}

} // namespace
