// The weather effect (one of the world's effects, lent through
// EffectPools): one full-screen layer drawn as a single
// additive textured quad. The texture cycles through up to 16 layer images at
// a set rate, is tiled at a set scale and scrolled by an offset; the quad's
// four corners carry alphas that stay at the set intensity or wander
// independently between random targets (flicker).
//
// SetUpWeatherEffect loads a layer set (and stops a running one),
// StartWeatherEffects starts it; the caller then runs Update and Draw every
// frame. The images are resolved and their inverse sizes computed once per
// set-up, so drawing does no look-ups.
#pragma once

#include <cstdint>

#include "RandomNumber.h"
#include "ViewTransform.h"

class SpriteImage;
class SpriteManager;
class VideoTimer;

// What a weather effect changes: whether it is set up and running, its
// flicker and layer animation, and the layer sprites of the scenario.
struct WeatherEffectsPlay
{
    static constexpr int kMaxLayers = 16;
    static constexpr int kCorners = 4;

    int32_t setUp = 0;
    int32_t running = 0;
    double coverWidth = 0.0, coverHeight = 0.0;
    int32_t flicker = 0;
    int32_t layerCount = 0;
    double layerPhase = 0.0;
    double layerRate = 0.0;
    int32_t currentLayer = 0;
    double textureScale = 1.0;
    double cornerAlpha[kCorners] = {};
    double segmentStart[kCorners] = {};
    double segmentEnd[kCorners] = {};
    double fromAlpha[kCorners] = {};
    double toAlpha[kCorners] = {};
    double minAlpha = 0.0, maxAlpha = 0.0;
    double longestSegment = 0.0, shortestSegment = 0.0;
    SpriteImage* layerImages[kMaxLayers] = {};
    uint32_t layerTextures[kMaxLayers] = {};
    double layerWidths[kMaxLayers] = {};
    double layerHeights[kMaxLayers] = {};
    double layerInverseWidths[kMaxLayers] = {};
    double layerInverseHeights[kMaxLayers] = {};
};

class WeatherEffects : public WeatherEffectsPlay
{
public:
    WeatherEffects();
    ~WeatherEffects();
    WeatherEffects(const WeatherEffects&) = delete;
    WeatherEffects& operator=(const WeatherEffects&) = delete;

    bool Initialize();
    // The layers are the sprites firstSpriteID .. firstSpriteID + layerCount - 1
    // (1 to 16 of them). A flicker period of 0 keeps the layer steady.
    bool SetUpWeatherEffect(uint32_t firstSpriteID, int32_t layerCount, bool flicker, double intensity,
                            double flickerDepth, double flickerPeriod, double textureScale, double layerRate,
                            double coverWidth, double coverHeight);
    void StartWeatherEffects();
    // Not set up and not running, without layers, as before the first game.
    void ResetPlay() { static_cast<WeatherEffectsPlay&>(*this) = WeatherEffectsPlay(); }
    void Update();
    // Covers the screen, enlarged about its centre by 1 / zoom and widened by
    // the separation of the two points; the texture moves with the offset.
    void Draw(double aX, double aY, double bX, double bY, double offsetX, double offsetY, double zoom);

    // The quad Draw gives for the arguments: x0, x1, y0, y1 and s0, s1, t0, t1.
    void ComputeQuad(double aX, double aY, double bX, double bY, double offsetX, double offsetY, double zoom,
                     double vertices[4], double texture[4]) const;

    // The world's clock, lent before Initialize (none: not made ready).
    const VideoTimer* videoTimer = nullptr;
    // The world's generator: the flicker's segments draw from it (none: the
    // effect's own).
    LentGenerator random;
    SpriteManager* spriteManager = nullptr;

private:
    void ClearFlicker();
};
