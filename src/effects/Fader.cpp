/*
 * Runs one tile of a screen transition, from being armed to its last frame. Initialize must
 * succeed first, since StartFader, Update and both drawing paths do nothing while initialized is
 * 0. StartFader fixes the path, colours, fade direction and random timing, then Update advances
 * fadeLevel each frame and derives colour and position from it. Draw and DrawnQuads both ask Shows
 * whether and how strongly the tile appears, so the immediate and the batched path agree. The tile
 * is placed by the sprite's position and the overlay by x and y, which are kept equal.
 */
#include "Fader.h"

#include <cmath>

#include "Logger.h"
#include "PlayFieldTransform.h"
#include "RandomNumber.h"
#include "SingletonLookup.h"
#include "SpriteImage.h"
#include "VideoTimer.h"

Fader::Fader() = default;

// Leaves sprite and random as they are. With initialized back at 0 the fader stays inert until
// Initialize succeeds again.
void Fader::ResetFields()
{
    videoTimer = nullptr;
    initialized = 0;
    objectActive = false;
    image = nullptr;
    state = kIdle;
    nextState = kIdle;
    x = y = startX = startY = endX = endY = deltaX = deltaY = 0.0;
    scaleX = scaleY = 1.0;
    fadeLevel = fadeRate = startTime = 0.0;
    red = green = blue = startRed = startGreen = startBlue = endRed = endGreen = endBlue = 0.0;
    hasOverlay = 0;
    overlayImage = nullptr;
    overlayRed = overlayGreen = overlayBlue = 1.0;
}

bool Fader::Initialize(SpriteImage* tileImage)
{
    TRACE_FUNCTION();
    ResetFields();
    if (!ObtainSingleton(videoTimer, VideoTimer::videoTimer, "The VideoTimer singleton pointer could not be obtained."))
    {
        TRACE_FAILURE();
        return false;
    }
    if (!sprite.Initialize(tileImage, 0.0, 0.0, videoTimer))
    {
        LOG_MESSAGE("Could not successfully initialize the base sprite.");
        TRACE_FAILURE();
        return false;
    }
    // Set only after both steps above succeeded, so a failed Initialize leaves the fader switched
    // off.
    image = tileImage;
    initialized = 1;
    return true;
}

// Reuses the fader whatever state it was in: position, colours, timing, state and overlay are all
// overwritten. A maxDelay of exactly 0 means no wait, and minDelay is then ignored.
void Fader::StartFader(double fromX, double fromY, double toX, double toY, double xScale, double yScale,
                       bool clearing, double minDuration, double maxDuration, double minDelay, double maxDelay,
                       SpriteImage* overlay, double overlayR, double overlayG, double overlayB, double fromRed,
                       double fromGreen, double fromBlue, double toRed, double toGreen, double toBlue)
{
    // Called once per tile of a transition: not traced.
    if (initialized == 0)
        return;
    x = fromX;
    y = fromY;
    startX = fromX;
    startY = fromY;
    endX = toX;
    endY = toY;
    deltaX = toX - fromX;
    deltaY = toY - fromY;
    scaleX = xScale;
    scaleY = yScale;
    red = startRed = fromRed;
    green = startGreen = fromGreen;
    blue = startBlue = fromBlue;
    endRed = toRed;
    endGreen = toGreen;
    endBlue = toBlue;

    double duration;
    bool waits = maxDelay != 0.0;
    if (!waits)
    {
        duration = minDuration + random.Draws().Range(maxDuration - minDuration);
    }
    else
    {
        // The delay is drawn before the duration.
        startTime = videoTimer->clock + minDelay + random.Draws().Range(maxDelay - minDelay);
        duration = minDuration + random.Draws().Range(maxDuration - minDuration);
    }
    // A zero duration finishes in the first moving step instead of dividing by zero.
    const double rate = duration > 0.0 ? 1.0 / duration : 1.0e9;
    // fadeLevel is the share of the background that shows through, so clearing climbs from 0 and
    // appearing falls from 1. A duration of 0.5 gives a rate of 2 or -2, and a step of 0.1 moves
    // the level by 0.2.
    if (clearing)
    {
        fadeLevel = 0.0;
        fadeRate = rate;
        nextState = kClearing;
    }
    else
    {
        fadeLevel = 1.0;
        fadeRate = -rate;
        nextState = kAppearing;
    }
    // nextState stays set after the wait, because Shows needs it later to tell a finished arrival
    // from a finished departure.
    state = waits ? kWaiting : nextState;
    sprite.x = fromX;
    sprite.y = fromY;
    if (overlay != nullptr)
    {
        hasOverlay = 1;
        overlayImage = overlay;
        overlayRed = overlayR;
        overlayGreen = overlayG;
        overlayBlue = overlayB;
    }
    else
    {
        hasOverlay = 0;
        overlayImage = nullptr;
        overlayRed = overlayGreen = overlayBlue = 1.0;
    }
    objectActive = true;
}

void Fader::MoveTo(double t)
{
    // The ends are exact: start + (end - start) need not round back to end.
    if (t >= 1.0)
    {
        x = endX;
        y = endY;
    }
    else
    {
        // Half a cosine wave, slow at both ends: t = 0.25 gives about 0.146 of the way, t = 0.5
        // exactly half.
        const double eased = 0.5 - 0.5 * std::cos(M_PI * t);
        x = startX + eased * deltaX;
        y = startY + eased * deltaY;
    }
    sprite.x = x;
    sprite.y = y;
}

// A finished fader falls through to the default case and stays active, so something else has to
// switch it off.
void Fader::Update()
{
    if (initialized == 0 || !objectActive)
        return;
    const double now = videoTimer->clock;
    const double step = videoTimer->FrameDuration();
    switch (state)
    {
    case kIdle:
        objectActive = false;
        break;
    // The frame that ends the wait only changes the state; fading and movement begin with the next
    // Update.
    case kWaiting:
        if (startTime < now)
            state = nextState;
        break;
    case kClearing:
        fadeLevel += step * fadeRate;
        red = startRed + (endRed - startRed) * fadeLevel;
        green = startGreen + (endGreen - startGreen) * fadeLevel;
        blue = startBlue + (endBlue - startBlue) * fadeLevel;
        // The test is strict, so a level of exactly 1.0 takes one more step before the fader
        // counts as finished. Clamping first makes MoveTo land on the end point.
        if (fadeLevel > 1.0)
        {
            fadeLevel = 1.0;
            state = kFinished;
        }
        MoveTo(fadeLevel);
        break;
    case kAppearing:
        fadeLevel += step * fadeRate;
        red = startRed + (endRed - startRed) * (1.0 - fadeLevel);
        green = startGreen + (endGreen - startGreen) * (1.0 - fadeLevel);
        blue = startBlue + (endBlue - startBlue) * (1.0 - fadeLevel);
        if (fadeLevel < 0.0)
        {
            fadeLevel = 0.0;
            state = kFinished;
        }
        // The level falls while progress rises: a level of 0.8 is 0.2 of the way along the path.
        MoveTo(1.0 - fadeLevel);
        break;
    default:
        break;
    }
}

// A tile waiting to clear, or done appearing, is drawn opaque at intensity 0. One waiting to
// appear, or done clearing, is hidden, and *intensity is then left unwritten.
bool Fader::Shows(double* intensity) const
{
    if (initialized == 0 || !objectActive || image == nullptr)
        return false;
    if ((state == kWaiting && nextState == kClearing) || (state == kFinished && nextState == kAppearing))
        *intensity = 0.0;
    else if (state == kAppearing || state == kClearing)
        *intensity = fadeLevel;
    else
        return false;
    return true;
}

void Fader::Draw()
{
    double intensity = 0.0;
    if (!Shows(&intensity))
        return;
    // The tile image is shared by every fader: its colour is set right before each draw.
    image->colorRed = red;
    image->colorGreen = green;
    image->colorBlue = blue;
    sprite.DrawOnScreenScaled(scaleX, scaleY, PlayFieldColorFade, intensity);
    if (hasOverlay != 0 && overlayImage != nullptr)
    {
        overlayImage->colorRed = overlayRed;
        overlayImage->colorGreen = overlayGreen;
        overlayImage->colorBlue = overlayBlue;
        overlayImage->DrawScaled(x, y, static_cast<unsigned short>(0), 0.0, scaleX, scaleY, PlayFieldColorFade,
                                 intensity);
    }
}

// The caller must supply room for two quads; entries past the returned count are not written.
int Fader::DrawnQuads(FaderQuad quads[2])
{
    double intensity = 0.0;
    if (!Shows(&intensity))
        return 0;
    // The colour-fade mode's colour: the sheet's colour less the intensity,
    // the intensity's complement as alpha.
    const auto colourOf = [intensity](FaderQuad& quad, double r, double g, double b) {
        // A white tile at intensity 0.25 gets 0.75 in colour and alpha; a black one gets -0.25 in
        // colour, so values below 0 are normal here.
        quad.red = static_cast<float>(r - intensity);
        quad.green = static_cast<float>(g - intensity);
        quad.blue = static_cast<float>(b - intensity);
        quad.alpha = static_cast<float>(1.0 - intensity);
    };
    image->colorRed = red;
    image->colorGreen = green;
    image->colorBlue = blue;
    // The sprite draws its own sheet (the tile image), where it stands on
    // the screen, at its height's scale.
    SpriteImage* tile = sprite.spriteImage;
    if (tile == nullptr)
        return 0;
    // The height scale applies to the tile only; the overlay below uses the plain scales, as in
    // Draw.
    const double heightScale = sprite.HeightScale();
    quads[0] = FaderQuad{tile, sprite.x, sprite.y, sprite.currentFrame, sprite.angle,
                         scaleX * heightScale, scaleY * heightScale};
    colourOf(quads[0], tile->colorRed, tile->colorGreen, tile->colorBlue);
    if (hasOverlay == 0 || overlayImage == nullptr)
        return 1;
    // The tile's colour is already copied into quads[0], so this cannot disturb it even if both
    // quads share one sheet.
    overlayImage->colorRed = overlayRed;
    overlayImage->colorGreen = overlayGreen;
    overlayImage->colorBlue = overlayBlue;
    quads[1] = FaderQuad{overlayImage, x, y, 0, 0.0, scaleX, scaleY};
    colourOf(quads[1], overlayImage->colorRed, overlayImage->colorGreen, overlayImage->colorBlue);
    return 2;
}
