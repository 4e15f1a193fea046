/*
 * Takes one sprite through a timed wait, fade-in, hold and fade-out, then gives it up.
 * StartFloater stores the motion, turns the fade times into rates and picks the first state;
 * Update advances that state against the lent clock, and Draw shows the image as the state and
 * fadeLevel require. Initialize must succeed first, because the other three do nothing while
 * initialized is 0.
 */
#include "Floater.h"

#include "Logger.h"
#include "SpriteImage.h"
#include "VideoTimer.h"

namespace {

// In fade levels per second: a frame of 0.01 s moves the level by ten million, far past either
// end, and Update clamps it there.
constexpr double kInstantRate = 1.0e9;

} // namespace

Floater::Floater() = default;

void Floater::ResetFields()
{
    videoTimer = nullptr;
    initialized = 0;
    objectActive = false;
    state = kIdle;
    image = nullptr;
    x = y = velocityX = velocityY = accelerationX = accelerationY = 0.0;
    fadeLevel = fadeInTime = fadeOutTime = holdTime = fadeInRate = fadeOutRate = 0.0;
    holdStartTime = startTime = 0.0;
}

bool Floater::Initialize(const VideoTimer* clock)
{
    ResetFields();
    videoTimer = clock;
    if (videoTimer == nullptr)
    {
        LOG_MESSAGE("The floater was lent no clock.");
        return false;
    }
    initialized = 1;
    return true;
}

void Floater::StartFloater(SpriteImage* floaterImage, double atX, double atY, double ax, double ay,
                           double fadeIn, double fadeOut, double hold, double delay)
{
    if (initialized == 0 || floaterImage == nullptr)
        return;
    image = floaterImage;
    x = atX;
    y = atY;
    velocityX = velocityY = 0.0;
    accelerationX = ax;
    accelerationY = ay;
    fadeLevel = 1.0;
    fadeInTime = fadeIn;
    fadeOutTime = fadeOut;
    holdTime = hold;
    // A fade of no length completes in one step rather than dividing by zero.
    fadeInRate = fadeInTime > 0.0 ? -1.0 / fadeInTime : -kInstantRate;
    fadeOutRate = fadeOutTime > 0.0 ? 1.0 / fadeOutTime : kInstantRate;
    if (delay == 0.0)
    {
        state = kFadingIn;
    }
    else
    {
        // A negative delay comes here too; its start time has already passed, so the next Update
        // ends the wait.
        state = kWaiting;
        startTime = videoTimer->clock + delay;
    }
    objectActive = true;
}

void Floater::Update()
{
    if (initialized == 0 || !objectActive)
        return;
    const double now = videoTimer->clock;
    const double dt = videoTimer->FrameDuration();
    switch (state)
    {
    case kIdle:
        objectActive = false;
        break;
    case kWaiting:
        if (now > startTime)
            state = kFadingIn;
        break;
    case kFadingIn:
        fadeLevel += dt * fadeInRate;
        if (fadeLevel < 0.0)
        {
            fadeLevel = 0.0;
            // The hold counts from this frame, not from the planned end of the fade, so a late
            // frame does not shorten it.
            holdStartTime = now;
            state = kHolding;
        }
        break;
    case kHolding:
        if (holdStartTime + holdTime < now)
        {
            state = kFadingOut;
        }
        else
        {
            // Velocity is stepped before position, so the first hold frame already moves the
            // sprite.
            velocityX += dt * accelerationX;
            velocityY += dt * accelerationY;
            x += dt * velocityX;
            y += dt * velocityY;
        }
        break;
    case kFadingOut:
        fadeLevel += dt * fadeOutRate;
        if (fadeLevel > 1.0)
        {
            fadeLevel = 1.0;
            // The slot stays active until the next Update clears it; meanwhile Draw shows nothing.
            state = kFinished;
        }
        else
        {
            velocityX += dt * kFadeOutAcceleration * accelerationX;
            velocityY += dt * kFadeOutAcceleration * accelerationY;
            x += dt * velocityX;
            y += dt * velocityY;
        }
        break;
    case kFinished:
    default:
        objectActive = false;
        state = kIdle;
        break;
    }
}

void Floater::Draw()
{
    if (initialized == 0 || !objectActive || image == nullptr)
        return;
    // The level is 0 throughout the hold, so the plain draw is enough. Waiting and finished
    // floaters match neither branch.
    if (state == kHolding)
        image->Draw(x, y, 0.0);
    else if (state == kFadingIn || state == kFadingOut)
        image->Draw(x, y, 0.0, 1.0, PlayFieldFade, fadeLevel);
}
