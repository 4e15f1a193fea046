/*
 * Animates a stack of texture layers over time and blends the current one over the view as a
 * single quad. Initialize must succeed first, since the set-up needs the sprite manager it
 * obtains. SetUpWeatherEffect then fills the per-layer tables, and StartWeatherEffects lets Draw
 * through. Each frame Update turns the clock into four corner alphas and a layer index, which Draw
 * and ComputeQuad only read, so Update belongs before Draw.
 */
#include "WeatherEffects.h"

#include <GL/gl.h>

#include <cmath>

#include "Logger.h"
#include "RandomNumber.h"
#include "SingletonLookup.h"
#include "SpriteImage.h"
#include "SpriteManager.h"
#include "VideoTimer.h"

WeatherEffects::WeatherEffects()
{
}

WeatherEffects::~WeatherEffects()
{
}

bool WeatherEffects::Initialize()
{
    TRACE_FUNCTION();
    // Cleared before the checks, so after a failed call the null manager makes SetUpWeatherEffect
    // refuse.
    spriteManager = nullptr;
    setUp = 0;
    running = 0;
    if (videoTimer == nullptr)
    {
        LOG_MESSAGE("No clock was lent to the weather effects.");
        TRACE_FAILURE();
        return false;
    }
    if (!ObtainSingleton(spriteManager, SpriteManager::spriteManager,
                         "The SpriteManager singleton pointer could not be obtained."))
    {
        TRACE_FAILURE();
        return false;
    }
    return true;
}

// Zero segment ends count as expired once the clock is above 0, so the next Update gives every
// flickering corner a new segment, rising from alpha 0.
void WeatherEffects::ClearFlicker()
{
    layerPhase = 0.0;
    currentLayer = 0;
    for (int k = 0; k < kCorners; ++k)
        cornerAlpha[k] = segmentStart[k] = segmentEnd[k] = fromAlpha[k] = toAlpha[k] = 0.0;
}

bool WeatherEffects::SetUpWeatherEffect(uint32_t firstSpriteID, int32_t count, bool flickers, double intensity,
                                        double flickerDepth, double flickerPeriod, double scale, double rate,
                                        double width, double height)
{
    TRACE_FUNCTION();
    if (spriteManager == nullptr)
    {
        TRACE_FAILURE();
        return false;
    }
    // The layer tables hold 16 images; a count outside 1-16 would read and write past them.
    if (count < 1 || count > kMaxLayers)
    {
        LOG_FORMAT("The weather layer count %d is not between 1 and 16.", static_cast<int>(count));
        TRACE_FAILURE();
        return false;
    }
    // Written as a negation so that NaN is refused too; the scale is a divisor below.
    if (!(scale > 0.0))
    {
        LOG_MESSAGE("The weather texture scale must be above 0.");
        TRACE_FAILURE();
        return false;
    }
    coverWidth = width;
    coverHeight = height;
    layerCount = count;
    // A period of 0 would give segments without length, so it selects the steady branch of Update.
    flicker = flickers && flickerPeriod != 0.0 ? 1 : 0;
    textureScale = scale;
    layerRate = rate;
    // The depth is the share of the intensity that flicker may take away: intensity 0.8 and depth
    // 0.25 give alphas from 0.6 to 0.8.
    minAlpha = intensity * (1.0 - flickerDepth);
    maxAlpha = intensity;
    // Segments last within a quarter of the period either way: a period of 4 gives 3 to 5 seconds.
    shortestSegment = 0.75 * flickerPeriod;
    longestSegment = 1.25 * flickerPeriod;
    running = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        SpriteImage* image = spriteManager->GetSpriteFromResourceID(firstSpriteID + static_cast<uint32_t>(i));
        layerImages[i] = image;
        if (image == nullptr)
        {
            LOG_FORMAT("Could not access weather sprite with ID %d.", static_cast<int>(firstSpriteID + i));
            TRACE_FAILURE();
            return false;
        }
        layerTextures[i] = image->Texture();
        layerWidths[i] = image->scaledFrameWidth;
        layerHeights[i] = image->scaledFrameHeight;
        // Texture repeats per unit of length. A sprite without width gets 0, which avoids the
        // division and holds the coordinate constant.
        layerInverseWidths[i] = image->scaledFrameWidth > 0.0 ? 1.0 / (textureScale * image->scaledFrameWidth) : 0.0;
        layerInverseHeights[i] =
            image->scaledFrameHeight > 0.0 ? 1.0 / (textureScale * image->scaledFrameHeight) : 0.0;
    }
    setUp = 1;
    ClearFlicker();
    return true;
}

void WeatherEffects::StartWeatherEffects()
{
    running = 1;
    ClearFlicker();
}

void WeatherEffects::Update()
{
    // The count is also the divisor of the phase wrap below, so 0 must not get past here.
    if (videoTimer == nullptr || layerCount < 1 || layerCount > kMaxLayers)
        return;
    const double now = videoTimer->clock;
    if (flicker != 0)
    {
        for (int k = 0; k < kCorners; ++k)
        {
            if (segmentEnd[k] < now)
            {
                segmentStart[k] = now;
                // The new segment starts from the alpha last shown, not the old target, so the
                // brightness does not jump.
                fromAlpha[k] = cornerAlpha[k];
                segmentEnd[k] = now + longestSegment + (shortestSegment - longestSegment) * random.Draws().Unit();
                toAlpha[k] = minAlpha + (maxAlpha - minAlpha) * random.Draws().Unit();
            }
        }
        for (int k = 0; k < kCorners; ++k)
        {
            const double length = segmentEnd[k] - segmentStart[k];
            cornerAlpha[k] =
                length > 0.0 ? fromAlpha[k] + (toAlpha[k] - fromAlpha[k]) * (now - segmentStart[k]) / length
                             : toAlpha[k];
        }
    }
    else
    {
        for (int k = 0; k < kCorners; ++k)
            cornerAlpha[k] = maxAlpha;
    }
    layerPhase += videoTimer->FrameDuration() * layerRate;
    // A long frame or a fast rate may pass several cycles, a negative rate runs backwards:
    // the phase always comes back into 0 to the count.
    if (layerPhase >= layerCount || layerPhase < 0.0)
    {
        // With 4 layers, 9.5 becomes 1.5, and -0.5 stays negative until the count is added, giving
        // 3.5.
        layerPhase = std::fmod(layerPhase, static_cast<double>(layerCount));
        if (layerPhase < 0.0)
            layerPhase += layerCount;
        // Adding the count to a tiny negative remainder can round to the count itself, which would
        // index one past the last layer.
        if (layerPhase >= layerCount)
            layerPhase = 0.0;
    }
    currentLayer = static_cast<int32_t>(layerPhase);
}

void WeatherEffects::ComputeQuad(double aX, double aY, double bX, double bY, double offsetX, double offsetY,
                                 double zoom, double vertices[4], double texture[4]) const
{
    const double W = coverWidth;
    const double H = coverHeight;
    const double dx = std::fabs(aX - bX) / zoom;
    const double dy = std::fabs(aY - bY) / zoom;
    const double k = 1.0 / zoom - 1.0;
    // Half the extra size goes on each side, keeping the centre fixed: width 800 at zoom 0.5 with
    // no separation runs from -400 to 1200, centred on 400.
    const double x0 = -0.5 * k * W - dx;
    const double x1 = x0 + W / zoom + 2.0 * dx;
    const double y0 = -0.5 * k * H - dy;
    const double y1 = y0 + H / zoom + 2.0 * dy;
    const int L = currentLayer;
    const double s0 = (x0 + offsetX) * layerInverseWidths[L];
    const double s1 = s0 + (x1 - x0) * layerInverseWidths[L];
    // The vertical offset is subtracted where the horizontal one is added, because Draw pairs t0
    // with the bottom-array entry y1, so t runs against y.
    const double t0 = (y0 - offsetY) * layerInverseHeights[L];
    const double t1 = t0 + (y1 - y0) * layerInverseHeights[L];
    vertices[0] = x0;
    vertices[1] = x1;
    vertices[2] = y0;
    vertices[3] = y1;
    texture[0] = s0;
    texture[1] = s1;
    texture[2] = t0;
    texture[3] = t1;
}

void WeatherEffects::Draw(double aX, double aY, double bX, double bY, double offsetX, double offsetY, double zoom)
{
    if (setUp == 0 || running != 1 || zoom == 0.0 || currentLayer < 0 || currentLayer >= layerCount)
        return;
    double v[4], t[4];
    ComputeQuad(aX, aY, bX, bY, offsetX, offsetY, zoom, v, t);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, layerTextures[currentLayer]);
    // The layer tiles the quad.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_BLEND);
    // Additive: the layer can only brighten what is already drawn, and a corner with alpha 0 adds
    // nothing.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glBegin(GL_QUADS);
    // Corner alphas follow the vertex order x0 y1, x1 y1, x1 y0, x0 y0; OpenGL interpolates
    // between them across the quad.
    glColor4d(1.0, 1.0, 1.0, cornerAlpha[0]);
    glTexCoord2d(t[0], t[2]);
    glVertex2d(v[0], v[3]);
    glColor4d(1.0, 1.0, 1.0, cornerAlpha[1]);
    glTexCoord2d(t[1], t[2]);
    glVertex2d(v[1], v[3]);
    glColor4d(1.0, 1.0, 1.0, cornerAlpha[2]);
    glTexCoord2d(t[1], t[3]);
    glVertex2d(v[1], v[2]);
    glColor4d(1.0, 1.0, 1.0, cornerAlpha[3]);
    glTexCoord2d(t[0], t[3]);
    glVertex2d(v[0], v[2]);
    glEnd();
    // The current colour outlives glEnd and would otherwise tint or fade later drawing with the
    // last corner's alpha.
    glColor4d(1.0, 1.0, 1.0, 1.0);
}
