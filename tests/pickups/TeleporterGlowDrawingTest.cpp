// A teleporter's glow drawn in a real context, one unit per pixel with the
// view at the origin: drawn over only the part of its quad that can change
// the picture, it leaves the picture its whole quad leaves.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "GLDrawingFixture.h"
#include "GLCanvas.h"
#include "GlowQuadTrim.h"
#include "SpriteRecord.h"
#include "Teleporter.h"
#include "ViewTransform.h"

namespace {

class TeleporterGlowDrawing : public GLDrawingFixture
{
protected:
    void SetUp() override
    {
        GLDrawingFixture::SetUp();
        if (IsSkipped())
            return;
        view.SetVisibleArea(kSize, kSize);
        // A 32 x 32 white dot fading out by alpha to radius 6, in a faint
        // halo out to radius 11: a bright glow shows the halo, a dim one
        // only the dot.
        glow = LoadSheet(HostSheet().Format(SpriteRecord::kRGBA).Size(32, 32).Pixels(
            [](uint32_t x, uint32_t y, uint8_t* pixel) {
                const double dx = x + 0.5 - 16.0, dy = y + 0.5 - 16.0, r = std::sqrt(dx * dx + dy * dy);
                const double level = r <= 2.0 ? 1.0 : r >= 6.0 ? 0.0 : (6.0 - r) / 4.0;
                pixel[0] = pixel[1] = pixel[2] = 255;
                pixel[3] = r < 11.0 ? std::max<uint8_t>(static_cast<uint8_t>(std::lround(level * 255.0)), 3) : 0;
            }));
        ASSERT_NE(glow, nullptr);
        teleporter.objectActive = true;
        teleporter.properties.glowImageFlag = 1;
        teleporter.images.glow = glow.get();
        teleporter.x = 32.25f;
        teleporter.y = 31.5f;
    }

    // The frame after drawing the glow over a dark blue clear, whole (the
    // quad as drawn before it was trimmed) or through the teleporter.
    std::vector<uint8_t> Drawn(bool whole)
    {
        ClearTo(10, 20, 60);
        glDisable(GL_BLEND);
        if (whole)
        {
            const TeleporterPropertiesResource& p = teleporter.properties;
            glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            glColor4d(p.glowRed, p.glowGreen, p.glowBlue, 1.0);
            glEnable(GL_BLEND);
            glow->RenderImage(teleporter.x, teleporter.y, 0, teleporter.heading, 1.0, 1.0);
        }
        else
            teleporter.DrawGlow(view);
        glFinish();
        std::vector<uint8_t> pixels(static_cast<size_t>(kSize) * kSize * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    ViewTransform view;
    std::unique_ptr<SpriteImage> glow;
    Teleporter teleporter;
};


// Bright and dim, square to the screen and turned: the trimmed glow is the
// whole one pixel for pixel square to the screen; turned, the renderer works
// the slopes out from other corners of the same mapping, and a filtered
// sample may round a level apart at a few pixels.
TEST_F(TeleporterGlowDrawing, TheTrimmedGlowLeavesThePictureOfItsWholeQuad)
{
    struct Case
    {
        const char* name;
        float heading, red, green, blue;
    };
    const Case cases[] = {
        {"bright, square", 0.0f, 0.9f, 0.7f, 1.0f},
        {"dim, square", 0.0f, 0.1f, 0.12f, 0.05f},
        {"bright, turned", 0.7f, 1.0f, 0.4f, 0.3f},
        {"dim, turned", 2.3f, 0.12f, 0.05f, 0.1f},
    };
    const std::vector<uint8_t> background = [&] {
        teleporter.objectActive = false;
        std::vector<uint8_t> pixels = Drawn(false);
        teleporter.objectActive = true;
        return pixels;
    }();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        teleporter.heading = c.heading;
        teleporter.properties.glowRed = c.red;
        teleporter.properties.glowGreen = c.green;
        teleporter.properties.glowBlue = c.blue;
        // Only part of the quad is drawn.
        double left = 0, right = 1, top = 0, bottom = 1;
        ASSERT_TRUE(QuadPart(glow->FrameTrim(0), true, std::max({c.red, c.green, c.blue}), 1.0, &left, &right, &top,
                             &bottom));
        EXPECT_LT((right - left) * (bottom - top), 0.8);

        const std::vector<uint8_t> whole = Drawn(true);
        const std::vector<uint8_t> trimmed = Drawn(false);
        EXPECT_GT(GLCanvas::Compare(whole, background).pixels, 40) << "the glow shows";
        const GLCanvas::Difference difference = GLCanvas::Compare(whole, trimmed);
        if (c.heading == 0.0f)
        {
            EXPECT_EQ(difference.pixels, 0) << "largest difference " << difference.largest;
        }
        else
        {
            EXPECT_LE(difference.largest, 1);
            EXPECT_LE(difference.pixels, 8);
        }
    }
}

} // namespace
