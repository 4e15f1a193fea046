/*
 * Runs and draws one animated sprite that can fall to the ground. Initialize must succeed first:
 * it binds image and clock, and until then the sprite has no image and the draws return early.
 * Update takes one time step from the clock, moves the frame position and then the fall, and
 * leaves currentFrame and height for the draws. The public draws differ only in their arguments;
 * apart from the shadow they end in DrawAtScreenPoint, which picks the SpriteImage overload.
 * Play-field draws also need the active flag, which landing clears.
 */
#include "BaseSprite.h"

#include <algorithm>

#include "Logger.h"
#include "SpriteImage.h"
#include "VideoTimer.h"

namespace {

// The draws pass a PlayFieldTransform along as an int, so this value has to stay outside the modes
// that callers hand in.
constexpr int kPlainDraw = -1;

// A sprite without a clock gets a step of zero, so Update can run on a default-constructed sprite
// and moves nothing.
double FrameStep(const VideoTimer* timer)
{
    return timer != nullptr ? timer->FrameDuration() : 0.0;
}

} // namespace

BaseSprite::BaseSprite() = default;

bool BaseSprite::Initialize(SpriteImage* image, double startHeight, double startFallSpeed, const VideoTimer* clock)
{
    TRACE_FUNCTION();
    // Clearing comes before the checks, so a refused call leaves a sprite without image that is
    // inactive and not falling, even if it was in use before.
    spriteImage = nullptr;
    active = 0;
    x = y = angle = height = fallSpeed = 0.0;
    onGround = 1;
    falling = 0;
    framePosition = 0.0;
    currentFrame = 0;

    videoTimer = clock;
    if (videoTimer == nullptr || image == nullptr)
    {
        LOG_MESSAGE(videoTimer == nullptr ? "The sprite was handed no clock." : "The sprite image pointer is NULL.");
        TRACE_FAILURE();
        return false;
    }
    spriteImage = image;
    // The animation starts switched off; the owner sets this to 1 after Initialize if the frames
    // are to run.
    animating = 0;
    framePosition = image->firstFrame;
    currentFrame = image->firstFrame;
    frameDirection = 1.0;
    // A negative start height leaves the sprite at height 0 on the ground, while baseHeight below
    // still takes the value as given.
    if (startHeight >= 0.0)
    {
        height = startHeight;
        onGround = startHeight == 0.0 ? 1 : 0;
    }
    baseHeight = startHeight;
    falling = 0;
    // Only a speed other than zero starts a fall. Positive speeds go down; a negative one makes
    // the sprite rise until the acceleration turns it round.
    if (startFallSpeed != 0.0)
    {
        onGround = 0;
        falling = 1;
    }
    fallSpeed = startFallSpeed;
    active = 1;
    return true;
}

void BaseSprite::Update()
{
    // The step is read at each use: the clock's mode or fixed step may have
    // changed since Initialize.
    const double step = FrameStep(videoTimer);
    if (animating == 1 && spriteImage != nullptr)
        Animate(step);
    if (falling)
        Fall(step);
}

void BaseSprite::Animate(double step)
{
    const double first = spriteImage->firstFrame;
    const double last = spriteImage->lastFrame;
    const double rate = spriteImage->frameRate;
    switch (spriteImage->loopFormat)
    {
    // Runs back and forth, mirroring the overshoot so that an end frame is not shown twice in a
    // row. With frames 0 to 3, position 4.25 becomes 2.75 (frame 2) going down, and -0.25 becomes
    // 1.25 (frame 1) going up.
    case 1:
        framePosition += step * frameDirection * rate;
        if (framePosition < first)
        {
            frameDirection = 1.0;
            framePosition = first + 1.0 + (first - framePosition);
        }
        else if (framePosition >= last + 1.0)
        {
            frameDirection = -1.0;
            framePosition = last - (framePosition - (last + 1.0));
        }
        break;
    // Runs backwards. The restart just below last + 1 truncates to the last frame and gives it
    // nearly its full time.
    case 2:
        framePosition -= step * rate;
        if (framePosition < first)
            framePosition = last + 0.99;
        break;
    default:
        framePosition += step * rate;
        if (framePosition >= last + 1.0)
            framePosition = first;
        break;
    }
    // A sheet whose animation range lies outside 0 ... 65535 frames cannot
    // push the position there; keep the cast defined all the same.
    currentFrame = static_cast<uint16_t>(std::clamp(framePosition, 0.0, 65535.0));
}

void BaseSprite::Fall(double step)
{
    // Speed changes before height, so the new speed already counts in this step: from rest at
    // height 10, a step of 0.5 gives speed 24 and height -2, which lands.
    fallSpeed += step * kFallAcceleration;
    height -= step * fallSpeed;
    if (height <= 0.0)
    {
        height = 0.0;
        active = 0;
        onGround = 1;
        falling = 0;
    }
}

double BaseSprite::HeightScale() const
{
    // The flag decides, not the height. A sprite started at 64 draws at 0.75 when it is down to
    // 32, and at 1.5 when raised to 128.
    return onGround == 1 ? 1.0 : 1.0 + (height - baseHeight) / kHeightScaleUnits;
}

bool BaseSprite::IsVisible(const ViewTransform& view, double screenX, double screenY, double cullRadius)
{
    return view.visibleAreaLeft < screenX + cullRadius && screenX - cullRadius < view.visibleAreaRight &&
           view.visibleAreaBottom < screenY + cullRadius && screenY - cullRadius < view.visibleAreaTop;
}

void BaseSprite::DrawAtScreenPoint(double screenX, double screenY, double xScaleFactor, double yScaleFactor,
                                   bool scaled, int mode, double intensity)
{
    // The unscaled overloads take a single factor, so yScaleFactor counts only when scaled is set;
    // unscaled callers pass equal factors.
    if (spriteImage == nullptr)
        return;
    if (scaled)
    {
        if (mode == kPlainDraw)
            spriteImage->DrawScaled(screenX, screenY, currentFrame, angle, xScaleFactor, yScaleFactor);
        else
            spriteImage->DrawScaled(screenX, screenY, currentFrame, angle, xScaleFactor, yScaleFactor,
                                    static_cast<PlayFieldTransform>(mode), intensity);
    }
    else if (mode == kPlainDraw)
        spriteImage->Draw(screenX, screenY, currentFrame, angle, xScaleFactor);
    else
        spriteImage->Draw(screenX, screenY, currentFrame, angle, xScaleFactor, static_cast<PlayFieldTransform>(mode),
                          intensity);
}

void BaseSprite::DrawOnPlayField(const ViewTransform& view, double xScaleFactor, double yScaleFactor, bool scaled,
                                 int mode, double intensity)
{
    if (active == 0 || spriteImage == nullptr)
        return;
    const double sx = ScreenX(view), sy = ScreenY(view);
    // The larger factor sets the cull radius, so a stretched sprite is not dropped while its long
    // side still shows: radius 20 with factors 1 and 3 culls at 60.
    const double r = scaled ? spriteImage->radius * std::max(xScaleFactor, yScaleFactor) : spriteImage->radius;
    if (!IsVisible(view, sx, sy, r))
        return;
    const double hs = HeightScale();
    DrawAtScreenPoint(sx, sy, xScaleFactor * hs, yScaleFactor * hs, scaled, mode, intensity);
}

void BaseSprite::Draw(const ViewTransform& view)
{
    DrawOnPlayField(view, 1.0, 1.0, false, kPlainDraw, 0.0);
}

void BaseSprite::Draw(const ViewTransform& view, PlayFieldTransform mode, double intensity)
{
    DrawOnPlayField(view, 1.0, 1.0, false, mode, intensity);
}

void BaseSprite::DrawScaled(const ViewTransform& view, double xScaleFactor, double yScaleFactor)
{
    DrawOnPlayField(view, xScaleFactor, yScaleFactor, true, kPlainDraw, 0.0);
}

void BaseSprite::DrawScaled(const ViewTransform& view, double xScaleFactor, double yScaleFactor,
                            PlayFieldTransform mode, double intensity)
{
    DrawOnPlayField(view, xScaleFactor, yScaleFactor, true, mode, intensity);
}

void BaseSprite::DrawShadow(const ViewTransform& view)
{
    DrawShadow(view, 1.0);
}

void BaseSprite::DrawShadow(const ViewTransform& view, double alphaFactor)
{
    if (active == 0 || height == 0.0 || spriteImage == nullptr)
        return;
    // The shadow slides right and down by the height, so it meets the sprite as the height reaches
    // zero.
    const double sx = ScreenX(view) + height, sy = ScreenY(view) - height;
    if (!IsVisible(view, sx, sy, spriteImage->radius))
        return;
    // Sized as if the sprite were at height 0: a baseHeight of 64 gives a scale of 0.5, whatever
    // the present height.
    const double scale = onGround == 1 ? 1.0 : 1.0 + (0.0 - baseHeight) / kHeightScaleUnits;
    spriteImage->Draw(sx, sy, currentFrame, angle, scale, PlayFieldShadow, alphaFactor * 0.5);
}

void BaseSprite::DrawOnScreen()
{
    // Here x and y are screen points already. Neither the active flag nor the visible area is
    // tested, so the owner decides when to call.
    const double hs = HeightScale();
    DrawAtScreenPoint(x, y, hs, hs, false, kPlainDraw, 0.0);
}

void BaseSprite::DrawOnScreen(double screenX, double screenY)
{
    DrawAtScreenPoint(screenX, screenY, 1.0, 1.0, false, kPlainDraw, 0.0);
}

void BaseSprite::DrawOnScreen(PlayFieldTransform mode, double intensity)
{
    const double hs = HeightScale();
    DrawAtScreenPoint(x, y, hs, hs, false, mode, intensity);
}

void BaseSprite::DrawOnScreenScaled(double xScaleFactor, double yScaleFactor)
{
    const double hs = HeightScale();
    DrawAtScreenPoint(x, y, xScaleFactor * hs, yScaleFactor * hs, true, kPlainDraw, 0.0);
}

void BaseSprite::DrawOnScreenScaled(double xScaleFactor, double yScaleFactor, PlayFieldTransform mode,
                                    double intensity)
{
    const double hs = HeightScale();
    DrawAtScreenPoint(x, y, xScaleFactor * hs, yScaleFactor * hs, true, mode, intensity);
}
