// One tile of a screen transition: a sprite drawn in screen coordinates over
// everything else, travelling along a cosine-eased path between two screen
// points while its opacity changes linearly, with an optional overlay image
// drawn over it in a colour of its own.
//
// States: 0 idle, 1 waiting for its start time, 2 coming into view
// (fadeLevel 1 -> 0), 3 vanishing (fadeLevel 0 -> 1), 4 finished (stays
// active, drawn opaque at its end point when it came into view). The pool
// (FaderList) owns every fader; nothing here allocates.
#pragma once

#include <cstdint>

#include "BaseSprite.h"
#include "RandomNumber.h"

class SpriteImage;
class VideoTimer;

// One quad of a fader as Draw puts it on the screen: its sheet, where and
// how large, and its colour in the colour-fade mode.
struct FaderQuad
{
    SpriteImage* image = nullptr;
    double x = 0.0, y = 0.0;
    unsigned short frame = 0;
    double angle = 0.0;
    double xScale = 1.0, yScale = 1.0;
    float red = 0.0f, green = 0.0f, blue = 0.0f, alpha = 1.0f;
};

class Fader
{
public:
    enum State : uint32_t
    {
        kIdle = 0,
        kWaiting = 1,
        kAppearing = 2,
        kClearing = 3,
        kFinished = 4
    };

    Fader();

    bool Initialize(SpriteImage* tileImage);
    void StartFader(double fromX, double fromY, double toX, double toY, double xScale, double yScale,
                    bool clearing, double minDuration, double maxDuration, double minDelay, double maxDelay,
                    SpriteImage* overlay, double overlayR, double overlayG, double overlayB, double fromRed,
                    double fromGreen, double fromBlue, double toRed, double toGreen, double toBlue);
    void Update();
    // Draws the tile, then its overlay, each as a draw of its own.
    void Draw();
    void DrawGlow() {}
    // What Draw would draw, in its order (the tile, then the overlay), for a
    // caller that draws many faders at once; leaves the sheets' colours as
    // Draw leaves them. The number of quads: 0, 1 or 2.
    int DrawnQuads(FaderQuad quads[2]);

    // Pool contract: back to the constructed state.
    void ResetFields();

    VideoTimer* videoTimer = nullptr;
    // The generator a start draws its delay and duration from; the pool
    // lends its own to each fader as it makes them ready.
    LentGenerator random;
    uint32_t initialized = 0;
    bool objectActive = false;
    SpriteImage* image = nullptr;
    uint32_t state = kIdle;
    uint32_t nextState = kIdle;
    BaseSprite sprite;
    double x = 0.0, y = 0.0;
    double startX = 0.0, startY = 0.0, endX = 0.0, endY = 0.0;
    double deltaX = 0.0, deltaY = 0.0;
    double scaleX = 1.0, scaleY = 1.0;
    double fadeLevel = 0.0;
    double fadeRate = 0.0;
    double startTime = 0.0;
    double red = 0.0, green = 0.0, blue = 0.0;
    double startRed = 0.0, startGreen = 0.0, startBlue = 0.0;
    double endRed = 0.0, endGreen = 0.0, endBlue = 0.0;
    uint32_t hasOverlay = 0;
    SpriteImage* overlayImage = nullptr;
    double overlayRed = 1.0, overlayGreen = 1.0, overlayBlue = 1.0;

private:
    // Whether the fader shows in its state, and with what fade intensity.
    bool Shows(double* intensity) const;
    // Moves along the eased path to progress t (0 start, 1 end).
    void MoveTo(double t);
};
