// The preview of a sheet the picture tools make: the preview area and its
// centre, the rectangles one frame and the whole sheet show in at the current
// zoom (centred on the centre; zoom 0 shows them at half size), and the frame
// counter that runs the sheet's animation on a timer. Drawing the preview is
// the owner's business (the command-line tools write it as a picture file).
#pragma once

#include <cstdint>

#include "GLUtilities.h"

class VideoTimer;

class SpritePreview
{
public:
    // The animation the counter runs: 1 loop, 2 see-saw, 3 reverse, at
    // `rate` frames a second over frames [first, last]. The tile tool's
    // see-saw turns one frame further at the start (`tileTurn`).
    struct Animation
    {
        int16_t type;
        double rate;
        uint32_t first, last;
        bool tileTurn;
    };

    // The preview area when the owner has none of its own.
    static constexpr int16_t kDefaultSide = 512;

    // The layout of a new sheet of frameWidth x frameHeight cells, sheetWidth
    // x sheetHeight in all: the cell and sheet rectangles, the default area
    // unless the owner set its own, its centre and zoom 1. The owner then
    // computes the destination rectangles and fits the sheet's.
    void LayOut(uint32_t frameWidth, uint32_t frameHeight, uint32_t sheetWidth, uint32_t sheetHeight);
    // Where one frame, and the whole sheet, show at the current zoom.
    void ComputeDestinationRectangle(uint32_t frameWidth, uint32_t frameHeight);
    void ComputeCollageDestinationRectangle(uint32_t sheetWidth, uint32_t sheetHeight);
    // The sheet shrunk by a whole factor until it fits the area's width.
    void FitCollageDestinationRectangle(uint32_t sheetWidth, uint32_t sheetHeight);

    // Steps the timer and advances the counter to its clock; nothing without a timer.
    void Tick(const Animation& animation);
    // Advances the counter by the time from the last time to `now` (seconds).
    void AdvanceTo(double now, const Animation& animation);
    // The frame shown: the counter's integer part, kept within [first, last].
    uint32_t Frame(uint32_t first, uint32_t last) const;

    Rect previewArea;
    int16_t previewCenterV = 0, previewCenterH = 0;
    Rect frameRectangle, collageRectangle, destinationRectangle, collageDestinationRectangle;
    uint32_t zoom = 1;
    // The frame counter, its see-saw direction, the time it last moved and
    // the timer it runs on (the program's, or one an owner lends).
    double direction = 1.0;
    double currentFrame = 0.0;
    double lastTime = 0.0;
    VideoTimer* frameTimer = nullptr;
};
