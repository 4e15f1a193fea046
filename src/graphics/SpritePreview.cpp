#include "SpritePreview.h"

#include <algorithm>

#include "VideoTimer.h"

namespace {

// A rectangle of the given size (taken as signed 16-bit values, as the
// preview's coordinates are) centred on (v, h).
Rect CentredRectangle(int16_t v, int16_t h, uint32_t width, uint32_t height)
{
    const int16_t halfWidth = static_cast<int16_t>(static_cast<int16_t>(width) >> 1);
    const int16_t halfHeight = static_cast<int16_t>(static_cast<int16_t>(height) >> 1);
    return Rect{static_cast<int16_t>(v - halfHeight), static_cast<int16_t>(h - halfWidth),
                static_cast<int16_t>(v + halfHeight), static_cast<int16_t>(h + halfWidth)};
}

} // namespace

void SpritePreview::LayOut(uint32_t frameWidth, uint32_t frameHeight, uint32_t sheetWidth, uint32_t sheetHeight)
{
    frameRectangle = Rect{0, 0, static_cast<int16_t>(frameHeight), static_cast<int16_t>(frameWidth)};
    // No window here: the preview area is the default one unless the owner set its own.
    if (previewArea.right <= previewArea.left || previewArea.bottom <= previewArea.top)
        previewArea = Rect{0, 0, kDefaultSide, kDefaultSide};
    previewCenterV = static_cast<int16_t>((previewArea.top + previewArea.bottom) >> 1);
    previewCenterH = static_cast<int16_t>((previewArea.left + previewArea.right) >> 1);
    collageRectangle = Rect{0, 0, static_cast<int16_t>(sheetHeight), static_cast<int16_t>(sheetWidth)};
    zoom = 1;
}

void SpritePreview::ComputeDestinationRectangle(uint32_t frameWidth, uint32_t frameHeight)
{
    const uint32_t width = zoom == 0 ? frameWidth / 2 : zoom * frameWidth;
    const uint32_t height = zoom == 0 ? frameHeight / 2 : zoom * frameHeight;
    destinationRectangle = CentredRectangle(previewCenterV, previewCenterH, width, height);
}

void SpritePreview::ComputeCollageDestinationRectangle(uint32_t sheetWidth, uint32_t sheetHeight)
{
    const uint32_t width = zoom == 0 ? sheetWidth / 2 : zoom * sheetWidth;
    const uint32_t height = zoom == 0 ? sheetHeight / 2 : zoom * sheetHeight;
    collageDestinationRectangle = CentredRectangle(previewCenterV, previewCenterH, width, height);
}

void SpritePreview::FitCollageDestinationRectangle(uint32_t sheetWidth, uint32_t sheetHeight)
{
    // The sheet shrinks by a whole factor until it fits the area's width; its
    // height is not fitted. An area without width is taken as one pixel wide.
    const int32_t areaWidth = std::max(previewArea.right - previewArea.left, 1);
    const uint32_t divisor =
        static_cast<uint32_t>(areaWidth) < sheetWidth ? sheetWidth / static_cast<uint32_t>(areaWidth) + 1 : 1;
    const int32_t halfWidth = static_cast<int32_t>(sheetWidth / divisor / 2);
    const int32_t halfHeight = static_cast<int32_t>(sheetHeight / divisor / 2);
    collageDestinationRectangle =
        Rect{static_cast<int16_t>(previewCenterV - halfHeight), static_cast<int16_t>(previewCenterH - halfWidth),
             static_cast<int16_t>(previewCenterV + halfHeight), static_cast<int16_t>(previewCenterH + halfWidth)};
}

void SpritePreview::Tick(const Animation& animation)
{
    if (frameTimer == nullptr)
        return;
    frameTimer->TimeFrame();
    // In real time the timer's clock is the current time (less any frozen
    // time); a timer stepped at a fixed rate, as a preview without a screen
    // runs, moves the counter by its steps.
    AdvanceTo(frameTimer->clock, animation);
}

void SpritePreview::AdvanceTo(double now, const Animation& animation)
{
    const double elapsed = now - lastTime;
    const double first = animation.first, last = animation.last;
    const double frameRate = animation.rate;
    switch (animation.type)
    {
    case 2: // see-saw
        currentFrame += elapsed * direction * frameRate;
        if (currentFrame < first)
        {
            direction = 1.0;
            // The tile tool turns one frame further on.
            currentFrame = (first - currentFrame) + (animation.tileTurn ? 2.0 : 1.0);
        }
        else if (currentFrame >= last + 1.0)
        {
            direction = -1.0;
            currentFrame = last - (currentFrame - (last + 1.0));
        }
        break;
    case 3: // reverse
        currentFrame -= elapsed * frameRate;
        if (currentFrame < first)
            currentFrame = last + 0.99;
        break;
    default: // loop
        currentFrame += elapsed * frameRate;
        if (currentFrame >= last + 1.0)
            currentFrame = first;
        break;
    }
    if (animation.first == animation.last)
        currentFrame = first;
    lastTime = now;
}

uint32_t SpritePreview::Frame(uint32_t first, uint32_t last) const
{
    // A see-saw turn can leave the counter outside the range for a moment
    // (a range of one or two frames); the frame shown stays inside it.
    const double clamped = std::clamp(currentFrame, static_cast<double>(first), static_cast<double>(last));
    return static_cast<uint32_t>(clamped);
}
