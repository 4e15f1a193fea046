#include "GLDrawingFixture.h"

#include <GL/gl.h>

#include <cstdlib>

#include "GLTestContext.h"
#include "MFile.h"

void GLDrawingFixture::SetUp()
{
    saved.Set(MFile::currentEndianness, MFile::hostEndianness);
    if (!GLTestContext::Acquire(kSize, kSize))
        GTEST_SKIP() << "No OpenGL context: " << GLTestContext::FailureText();
    glViewport(0, 0, kSize, kSize);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, kSize, 0.0, kSize, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_TEXTURE_2D);
    ClearTo(0, 0, 0);
}

void GLDrawingFixture::TearDown()
{
    saved.Restore();
}

void GLDrawingFixture::ClearTo(int red, int green, int blue)
{
    glClearColor(red / 255.0f, green / 255.0f, blue / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

GLDrawingFixture::Pixel GLDrawingFixture::ReadPixel(int x, int y)
{
    glFinish();
    uint8_t bytes[4] = {};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, bytes);
    return {bytes[0], bytes[1], bytes[2], bytes[3]};
}

SpriteRecordBuilder GLDrawingFixture::HostSheet()
{
    return SpriteRecordBuilder(ResourceLayout::HostByteOrder());
}

std::unique_ptr<SpriteImage> GLDrawingFixture::LoadSheet(const SpriteRecordBuilder& builder)
{
    std::vector<uint8_t> record = builder.Build();
    auto image = std::make_unique<SpriteImage>();
    if (!image->InitializeFromMemory(record.data(), static_cast<uint32_t>(record.size())))
        return nullptr;
    return image;
}

::testing::AssertionResult SameColor(const GLDrawingFixture::Pixel& actual, int red, int green, int blue,
                                     int tolerance)
{
    if (std::abs(actual[0] - red) <= tolerance && std::abs(actual[1] - green) <= tolerance &&
        std::abs(actual[2] - blue) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << actual[0] << ", " << actual[1] << ", " << actual[2]
                                         << ") expected (" << red << ", " << green << ", " << blue << ")";
}
