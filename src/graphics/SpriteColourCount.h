// The most common colour of a sheet's frames, as the sprite tool logs it: the
// opaque pixels of each frame counted by hue (12 steps), saturation and
// value (5 steps each); the fullest bin gives the popular colour, in HSV and
// RGB, and its name in words.
#pragma once

#include <cstdint>

#include "PlatformPicture.h"

class SpriteColourCount
{
public:
    // Empties the counts (the popular colour stays until Settle finds one).
    void Clear();
    // Counts the opaque pixels of one frame's picture (R G B A).
    void Count(const platform::Picture& solid);
    // Takes the fullest bin as the popular colour and logs the counts; with
    // nothing counted, the popular colour stays as it was.
    void Settle();

    double popularHue = 0;
    uint8_t popularSaturation = 0, popularValue = 0;
    uint8_t popularRed = 0, popularGreen = 0, popularBlue = 0;

private:
    uint32_t histogram[12][5][5] = {};
};
