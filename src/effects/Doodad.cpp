/*
 * Carries one decoration from start to end: StartDoodad sets its place, random angle, frame and
 * end time, Update ages it against the clock, and the draws hand its fade level to the base
 * sprite. A doodad that is not persistent stops at its end time, while a persistent one first goes
 * through a fade. All times are absolute clock readings, so Initialize must have supplied the
 * clock before a start.
 */
#include "Doodad.h"

#include <cmath>

#include "Logger.h"
#include "RandomNumber.h"
#include "SpriteImage.h"
#include "VideoTimer.h"

Doodad::Doodad() = default;

void Doodad::ResetFields()
{
    videoTimer = nullptr;
    initialized = 0;
    objectActive = false;
    fading = 0;
    startX = startY = startAngle = 0.0f;
    persistent = 0;
    lifetime = endTime = fadeStartTime = fadeEndTime = fadeLevel = 0.0;
    visibleWidth = visibleHeight = kDefaultVisibleSize;
    view = nullptr;
}

bool Doodad::Initialize(const ViewTransform& shownBy, const VideoTimer* clock)
{
    objectActive = false;
    initialized = 0;
    view = &shownBy;
    videoTimer = clock;
    if (videoTimer == nullptr)
        return false;
    initialized = 1;
    visibleWidth = visibleHeight = kDefaultVisibleSize;
    return true;
}

void Doodad::InitializeScreenSize(double width, double height)
{
    visibleWidth = width;
    visibleHeight = height;
}

bool Doodad::StartDoodad(SpriteImage* image, double atX, double atY, bool keep, double life)
{
    // Refused before any field is written, so a failed start leaves the doodad as it was.
    if (image == nullptr || videoTimer == nullptr)
        return false;
    persistent = keep ? 1 : 0;
    lifetime = life;
    startX = static_cast<float>(atX);
    startY = static_cast<float>(atY);
    startAngle = static_cast<float>(2.0 * M_PI * random.Draws().Unit());
    // The base is started at 0, 0, so the real position, angle and frame have to be written after
    // this call.
    BaseSprite::Initialize(image, 0.0, 0.0, videoTimer);
    x = startX;
    y = startY;
    angle = startAngle;
    animating = image->firstFrame < image->lastFrame ? 1 : 0;
    if (keep)
    {
        // A persistent doodad begins part way through its sheet: with frames 0 to 8, a draw of 0.5
        // starts it at frame 4. Others start at frame 0.
        framePosition = image->firstFrame + (image->lastFrame - image->firstFrame) * random.Draws().Unit();
        currentFrame = static_cast<uint16_t>(framePosition);
    }
    else
    {
        framePosition = 0.0;
        currentFrame = 0;
    }
    // Format 1 plays forwards or backwards at random, 2 backwards, and any other value forwards.
    switch (image->loopFormat)
    {
    case 1:
        frameDirection = std::floor(2.0 * random.Draws().Unit()) == 0.0 ? -1.0 : 1.0;
        break;
    case 2:
        frameDirection = -1.0;
        break;
    default:
        frameDirection = 1.0;
        break;
    }
    const double now = videoTimer->clock;
    endTime = now + lifetime;
    // One pass of the animation always plays; a sheet without a frame rate has no pass to wait for.
    if (!keep && image->frameCount > 1 && image->frameRate > 0.0)
    {
        // 30 frames at 15 a second need 2 s, so a lifetime of 0.5 s is stretched to 2 s, while one
        // of 5 s stands.
        const double pass = image->frameCount / image->frameRate;
        if (pass > lifetime)
            endTime = now + pass;
    }
    objectActive = true;
    fading = 0;
    fadeLevel = 0.0;
    return true;
}

void Doodad::Update()
{
    if (!objectActive || videoTimer == nullptr)
        return;
    const double now = videoTimer->clock;
    if (fading != 0)
    {
        if (now >= fadeEndTime)
        {
            objectActive = false;
            fadeLevel = 1.0;
            return;
        }
        // Rises from 0 to 1 over the fade; half a second in, it is 0.25.
        fadeLevel = (now - fadeStartTime) * (1.0 / kFadeSeconds);
    }
    else if (now >= endTime)
    {
        if (persistent == 0)
        {
            objectActive = false;
            return;
        }
        // Measured from the start position, up to a full visible width or height to either side of
        // the view's target.
        const bool nearView = view != nullptr && std::fabs(startX - view->shipTargetX) <= visibleWidth &&
                              std::fabs(startY - view->shipTargetY) <= visibleHeight;
        // The condition is tested anew at each update, so a doodad past its end time starts fading
        // as soon as the view moves away. With an end time of 10 s it stays until 310 s at the
        // latest.
        if (!nearView || now >= endTime + kLongestStay)
        {
            fading = 1;
            fadeStartTime = now;
            fadeEndTime = now + kFadeSeconds;
        }
    }
    // Reached during the fade too, so the animation keeps running until the doodad ends.
    BaseSprite::Update();
}

void Doodad::Draw(const ViewTransform& shownBy)
{
    if (!objectActive)
        return;
    if (fading != 0)
        BaseSprite::Draw(shownBy, PlayFieldFade, fadeLevel);
    else
        BaseSprite::Draw(shownBy);
}

void Doodad::DrawShadow(const ViewTransform& shownBy)
{
    if (!objectActive)
        return;
    if (fading != 0)
        BaseSprite::Draw(shownBy, PlayFieldShadow, fadeLevel);
    else
        BaseSprite::Draw(shownBy);
}
