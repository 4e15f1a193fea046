// One floater: a drifting sprite. It fades in on the spot, drifts away with a
// constant acceleration for its hold time, then keeps drifting (half as hard
// again) while it fades out. Pool objects of FloaterList.
#pragma once

#include <cstdint>

class SpriteImage;
class VideoTimer;

class Floater
{
public:
    enum State : int32_t
    {
        kIdle = 0,
        kWaiting = 1,
        kFadingIn = 2,
        kHolding = 3,
        kFadingOut = 4,
        kFinished = 5
    };
    // The acceleration while fading out, as a multiple of the hold's.
    static constexpr double kFadeOutAcceleration = 1.5;

    Floater();

    // `clock` is the pool's: what the floater times by and moves by; without
    // it the floater is not made ready.
    bool Initialize(const VideoTimer* clock);
    void StartFloater(SpriteImage* image, double x, double y, double accelerationX, double accelerationY,
                      double fadeInTime, double fadeOutTime, double holdTime, double delay);
    void Update();
    void Draw();
    void DrawGlow() {}

    // Pool contract: back to the constructed state.
    void ResetFields();

    const VideoTimer* videoTimer = nullptr;
    int32_t initialized = 0;
    bool objectActive = false;
    int32_t state = kIdle;
    SpriteImage* image = nullptr;
    double x = 0.0, y = 0.0;
    double velocityX = 0.0, velocityY = 0.0;
    double accelerationX = 0.0, accelerationY = 0.0;
    double fadeLevel = 0.0; // 1 clear, 0 opaque
    double fadeInTime = 0.0, fadeOutTime = 0.0, holdTime = 0.0;
    double fadeInRate = 0.0, fadeOutRate = 0.0;
    double holdStartTime = 0.0;
    double startTime = 0.0;
};
