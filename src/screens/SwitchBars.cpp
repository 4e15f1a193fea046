/*
 * Turns the chosen button of each column into a lever height, a lever image and a direction, and
 * draws the result. SetUp must come first, since it reads the track geometry and fetches the
 * images the other two methods use. Advance then updates one column per call from the button
 * position and the clock, and Draw only reads what Advance left in the arrays.
 */
#include "SwitchBars.h"

#include <GL/gl.h>

#include "DialogControls.h"
#include "ScreenProtocol.h"
#include "SpriteImage.h"
#include "SpriteManager.h"
#include "Trigonometry.h"

const double switchEraseX[kSwitchBarImageCount][6] = {
    {-28, -28, -28, 28, 28, 28},
    {-16, -28, -28, 28, 28, 16},
    {-15, -28, -28, 28, 28, 15},
    {-14, -28, -28, 28, 28, 14},
    {-14, -28, -28, 28, 28, 14},
};
const double switchEraseY[kSwitchBarImageCount][6] = {
    {-7, 0, 7, 7, 0, -7},
    {-9, -4, 9, 9, -4, -9},
    {-11, -1, 11, 11, -1, -11},
    {-13, 1, 13, 13, 1, -13},
    {-13, 2, 14, 14, 2, -13},
};

namespace {

constexpr double kPi = 3.14159265358979323846;

} // namespace

void SwitchBars::SetUp(const int16_t trackControls[kSwitchBarColumns],
                       const int16_t titleControls[kSwitchBarColumns], const uint32_t counts[kSwitchBarColumns])
{
    for (int c = 0; c < kSwitchBarColumns; ++c)
    {
        ControlRectangle title;
        GetDialogControlRectangle(titleControls[c], &title);
        titleX[c] = (title.left + title.right) / 2.0;
        titleY[c] = (title.bottom + title.top) / 2.0;

        ControlRectangle track;
        GetDialogControlRectangle(trackControls[c], &track);
        numberSettings[c] = counts[c];
        minY[c] = track.bottom;
        maxY[c] = track.top;
        midY[c] = (track.bottom + track.top) / 2.0;
        x[c] = (track.left + track.right) / 2.0;
        // Settings are spread evenly with one at each end: a track from 100 to 190 with 4 settings
        // gives 30, so position 2 lies at 160. The test for more than one setting avoids a
        // division by zero, and the wrap of an unsigned 0 minus 1.
        deltaY[c] = counts[c] > 1 ? (track.top - track.bottom) / static_cast<double>(counts[c] - 1) : 0.0;
        startTime[c] = endTime[c] = 0.0;
        targetSetting[c] = 0;
        imageAngle[c] = 0.0;
        startY[c] = endY[c] = currentY[c] = minY[c];
        imageIndex[c] = 0;
        image[c] = nullptr;
    }
    const SpriteManager* sprites = SpriteManager::spriteManager;
    for (int i = 0; i < kSwitchBarImageCount; ++i)
        images[i] = sprites != nullptr ? sprites->GetSpriteFromResourceID(kFirstSwitchBarImageID + i) : nullptr;
}

void SwitchBars::Advance(int column, uint32_t position, double now)
{
    const int c = column;
    // A change in mid-glide starts from the current height, so the lever does not jump. After
    // SetUp the target is 0, so a first position of 0 starts no glide.
    if (position != targetSetting[c])
    {
        targetSetting[c] = position;
        startY[c] = currentY[c];
        endY[c] = minY[c] + position * deltaY[c];
        startTime[c] = now;
        endTime[c] = now + kSwitchBarGlideSeconds;
    }
    else if (startTime[c] < now && now <= endTime[c])
    {
        const double phase = kPi * (now - startTime[c]) / (endTime[c] - startTime[c]);
        currentY[c] = startY[c] + (endY[c] - startY[c]) * (1.0 - Trigonometry::Cos(phase)) / 2.0;
    }

    // The lever tilts with its distance from the track's middle, one image
    // per ninth of the track; below the middle it points down.
    const double step = (maxY[c] - minY[c]) / 9.0;
    double k = 0.0;
    if (step > 0.0)
        k = currentY[c] >= midY[c] ? (currentY[c] - (midY[c] - step / 2.0)) / step : (currentY[c] - midY[c]) / step;
    const auto whole = static_cast<int32_t>(k);
    if (whole > 4)
    {
        imageIndex[c] = 4;
        imageAngle[c] = 0.0;
    }
    else if (whole < 0)
    {
        imageIndex[c] = static_cast<uint32_t>(whole < -4 ? 4 : -whole);
        imageAngle[c] = kPi;
    }
    else
    {
        imageIndex[c] = static_cast<uint32_t>(whole);
        imageAngle[c] = 0.0;
    }
    image[c] = images[imageIndex[c]];
}

void SwitchBars::Draw() const
{
    if (!ScreenDrawingEnabled())
        return;
    for (int c = 0; c < kSwitchBarColumns; ++c)
    {
        const uint32_t i = imageIndex[c];
        // Each backing shape is symmetric left to right, so negating y alone matches the half turn
        // of the image.
        const double flip = imageAngle[c] != 0.0 ? -1.0 : 1.0;
        // Texturing is off for the flat shape and must be on again before the image is drawn.
        glDisable(GL_TEXTURE_2D);
        glColor4d(0.0, 0.4, 0.8, 1.0);
        glBegin(GL_QUADS);
        for (int p : {0, 1, 4, 5, 1, 2, 3, 4})
            glVertex2d(x[c] + switchEraseX[i][p], currentY[c] + flip * switchEraseY[i][p]);
        glEnd();
        glEnable(GL_TEXTURE_2D);
        if (image[c] != nullptr)
            image[c]->Draw(x[c], currentY[c], imageAngle[c], 1.0);
    }
}
