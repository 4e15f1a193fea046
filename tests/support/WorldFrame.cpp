/*
 * Draws the shared world into the current GL context and measures the pixels read back. Draw
 * clears through Begin, runs the draw pass and returns a buffer, which Sums and Changed then
 * examine without touching GL. A context must already be current for the drawing half.
 */
#include "WorldFrame.h"
#include "SharedWorld.h"

#include <cstdlib>

#include <GL/gl.h>

#include "GLCanvas.h"
#include "Game.h"
#include "World.h"
#include "WorldView.h"

namespace world_frame {

namespace {

// One unit is one pixel with y growing upwards, so drawn coordinates match the bottom-first rows
// that glReadPixels returns.
void SetArea(int width, int height)
{
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, width, 0, height, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

} // namespace

void Begin(int width, int height)
{
    SetArea(width, height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

void BeginAsGame(int width, int height)
{
    SetArea(width, height);
    ClearWorldFrame();
}

std::vector<uint8_t> Draw(int width, int height)
{
    Begin(width, height);
    DrawGameObjects(world);
    glFinish();
    // Four bytes a pixel keep rows on GL's default four-byte pack alignment, so no padding
    // appears.
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

std::vector<double> Sums(const std::vector<uint8_t>& pixels, int width, int height, int cx, int cy, int half)
{
    std::vector<double> sums(3, 0.0);
    for (int y = cy - half; y <= cy + half; y++)
        for (int x = cx - half; x <= cx + half; x++)
            if (x >= 0 && y >= 0 && x < width && y < height)
                for (int c = 0; c < 3; c++)
                    sums[c] += GLCanvas::Pixel(pixels, x, y, width)[c];
    return sums;
}

int Changed(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int width, int height, int cx, int cy,
            int half)
{
    int changed = 0;
    for (int y = cy - half; y <= cy + half; y++)
        for (int x = cx - half; x <= cx + half; x++)
            if (x >= 0 && y >= 0 && x < width && y < height)
            {
                const uint8_t* p = GLCanvas::Pixel(a, x, y, width);
                const uint8_t* q = GLCanvas::Pixel(b, x, y, width);
                // Differences of 10 in each colour total 30 and do not count; 31 does. Alpha is
                // ignored.
                changed += (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2])) > 30;
            }
    return changed;
}

} // namespace world_frame
