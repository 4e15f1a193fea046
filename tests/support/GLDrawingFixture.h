// A fixture for tests that draw and read the result back: a real context
// (GLTestContext) with a one-unit-per-pixel projection of kSize x kSize,
// 2D texturing on, sheets loaded in the host byte order, and pixel reads.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>

#include "SavedGlobals.h"
#include "SpriteImage.h"
#include "SpriteRecordBuilder.h"

class GLDrawingFixture : public ::testing::Test
{
public:
    static constexpr int kSize = 64;
    using Pixel = std::array<int, 4>;

    // Clears to an opaque colour (0 to 255 each).
    static void ClearTo(int red, int green, int blue);
    static Pixel ReadPixel(int x, int y);
    // Loads a sheet built by `builder` in the host byte order (with a texture).
    static std::unique_ptr<SpriteImage> LoadSheet(const SpriteRecordBuilder& builder);
    // A builder in the host byte order.
    static SpriteRecordBuilder HostSheet();

protected:
    void SetUp() override;
    void TearDown() override;

    SavedGlobals saved;
};

// Pixels within `tolerance` in red, green and blue.
::testing::AssertionResult SameColor(const GLDrawingFixture::Pixel& actual, int red, int green, int blue,
                                     int tolerance = 2);
