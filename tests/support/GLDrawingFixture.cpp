/*
 * Gives each drawing test a known OpenGL state and helpers to load sheets, clear and read pixels.
 * SetUp selects the host byte order, acquires the shared context and resets the state earlier
 * tests may have changed, ending with a black clear. A test then draws and checks single pixels
 * through ReadPixel and SameColor. TearDown restores the saved globals only; OpenGL state waits
 * for the next SetUp.
 */
#include "GLDrawingFixture.h"

#include <GL/gl.h>

#include <cstdlib>

#include "GLTestContext.h"
#include "MFile.h"

void GLDrawingFixture::SetUp()
{
    saved.Set(MFile::currentEndianness, MFile::hostEndianness);
    // GTEST_SKIP returns from SetUp, so no OpenGL call below runs without a context. TearDown
    // still runs after a skip, which is why the byte order can be set first.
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
    // The context is shared by every drawing test of the program: each starts
    // from the state a new context has, whatever the test before it left.
    glDisable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ZERO);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_COLOR_LOGIC_OP);
    // glClear obeys the colour mask, so this must come before ClearTo at the end.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    // Modulating by the white set above leaves texture colours unchanged.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glPixelZoom(1.0f, 1.0f);
    // Scale and bias apply to pixel reads as well as uploads, so leftover values would alter what
    // ReadPixel returns.
    for (GLenum scale : {GL_RED_SCALE, GL_GREEN_SCALE, GL_BLUE_SCALE, GL_ALPHA_SCALE})
        glPixelTransferf(scale, 1.0f);
    for (GLenum bias : {GL_RED_BIAS, GL_GREEN_BIAS, GL_BLUE_BIAS, GL_ALPHA_BIAS})
        glPixelTransferf(bias, 0.0f);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_FALSE);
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

// Coordinates count from the bottom left. Levels are widened to int, so SameColor can subtract
// them without wrapping.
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

// Gives null when the image refuses the record, so a test should check the pointer before drawing.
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
    // Alpha is not compared. With a tolerance of 2, a level of 128 matches 130 but not 131.
    if (std::abs(actual[0] - red) <= tolerance && std::abs(actual[1] - green) <= tolerance &&
        std::abs(actual[2] - blue) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << actual[0] << ", " << actual[1] << ", " << actual[2]
                                         << ") expected (" << red << ", " << green << ", " << blue << ")";
}
