// One drawable thing on the play field bound to a sprite sheet: a position,
// an angle, a height above the ground, an animation state and a simple fall.
//
// Owners (effects, projectiles, ground units, pick-ups, bosses ...) embed it,
// set the position, angle and height every world step, call Update() for the
// animation and the fall, and call one of the draws from their own draw. The
// play-field draws convert the world position by the view they are handed and
// cull against its visible area; the on-screen draws take screen points as
// they stand. All fields are open to the owner. Nothing here allocates.
#pragma once

#include <cstdint>

#include "PlayFieldTransform.h"
#include "ViewTransform.h"

class SpriteImage;
class VideoTimer;

class BaseSprite
{
public:
    // The fall accelerates at this many world units per second squared.
    static constexpr double kFallAcceleration = 48.0;
    // Height units over which the drawn size grows by one.
    static constexpr double kHeightScaleUnits = 128.0;

    BaseSprite();

    bool Initialize(SpriteImage* image, double startHeight, double startFallSpeed);
    void Update();

    void Draw(const ViewTransform& view);
    void Draw(const ViewTransform& view, PlayFieldTransform mode, double intensity);
    void DrawScaled(const ViewTransform& view, double xScaleFactor, double yScaleFactor);
    void DrawScaled(const ViewTransform& view, double xScaleFactor, double yScaleFactor, PlayFieldTransform mode,
                    double intensity);
    void DrawShadow(const ViewTransform& view);
    void DrawShadow(const ViewTransform& view, double alphaFactor);
    void DrawOnScreen();
    void DrawOnScreen(double screenX, double screenY);
    void DrawOnScreen(PlayFieldTransform mode, double intensity);
    void DrawOnScreenScaled(double xScaleFactor, double yScaleFactor);
    void DrawOnScreenScaled(double xScaleFactor, double yScaleFactor, PlayFieldTransform mode, double intensity);

    // 1 on the ground, otherwise 1 + (height - baseHeight) / 128.
    double HeightScale() const;
    // The screen point of the sprite's world position.
    double ScreenX(const ViewTransform& view) const { return x + view.shipTargetDisplayX - view.shipTargetX; }
    double ScreenY(const ViewTransform& view) const { return y + view.shipTargetDisplayY - view.shipTargetY; }
    // Whether a circle of the radius around the screen point reaches into the
    // view's visible area (touching an edge is not enough).
    static bool IsVisible(const ViewTransform& view, double screenX, double screenY, double cullRadius);

    const VideoTimer* videoTimer = nullptr;
    SpriteImage* spriteImage = nullptr;
    int32_t active = 0;
    double x = 0.0, y = 0.0;
    double angle = 0.0;
    double height = 0.0;
    double baseHeight = 0.0;
    int32_t onGround = 1;
    double fallSpeed = 0.0;
    int32_t falling = 0;
    int32_t animating = 0;
    double framePosition = 0.0;
    uint16_t currentFrame = 0;
    double frameDirection = 1.0;

private:
    void Animate(double step);
    void Fall(double step);
    // The play-field draws: plain when `mode` is negative.
    void DrawOnPlayField(const ViewTransform& view, double xScaleFactor, double yScaleFactor, bool scaled, int mode,
                         double intensity);
    void DrawAtScreenPoint(double screenX, double screenY, double xScaleFactor, double yScaleFactor, bool scaled,
                           int mode, double intensity);
};
