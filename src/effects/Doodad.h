// One doodad: a short-lived decoration lying flat on the play field (a
// bomb's crater, a splash) with a random angle and its own animation. A
// persistent doodad outlives its end time while it stays near the view it
// was made ready with (at most 300 s more) and then fades out over 2 s. Pool
// objects of DoodadList.
#pragma once

#include <cstdint>

#include "BaseSprite.h"
#include "RandomNumber.h"
#include "ViewTransform.h"
#include "Trigonometry.h"

class SpriteImage;
class VideoTimer;

class Doodad : public BaseSprite
{
public:
    static constexpr double kFadeSeconds = 2.0;
    static constexpr double kLongestStay = 300.0;
    static constexpr double kDefaultVisibleSize = 1024.0;

    Doodad();

    // The view the doodad's stay is measured against (kept, not copied) and
    // the clock it lives by (the pool's); without a clock it is not made ready.
    bool Initialize(const ViewTransform& shownBy, const VideoTimer* clock);
    void InitializeScreenSize(double width, double height);
    bool StartDoodad(SpriteImage* image, double atX, double atY, bool keep, double life);
    void Update();
    void Draw(const ViewTransform& view);
    void DrawShadow(const ViewTransform& view);
    void DrawGlow(const ViewTransform&) {}

    // Pool contract: back to the constructed state.
    void ResetFields();

    const VideoTimer* videoTimer = nullptr;
    // The generator a start draws its angle and frame from; the pool lends
    // its own to each doodad as it makes them ready.
    LentGenerator random;
    int32_t initialized = 0;
    bool objectActive = false;
    int32_t fading = 0;
    // The start position and angle at single precision; the base sprite's are set from them.
    float startX = 0.0f, startY = 0.0f, startAngle = 0.0f;
    int32_t persistent = 0;
    double lifetime = 0.0;
    double endTime = 0.0;
    double fadeStartTime = 0.0, fadeEndTime = 0.0;
    double fadeLevel = 0.0;
    double visibleWidth = kDefaultVisibleSize, visibleHeight = kDefaultVisibleSize;
    // None: no view is near, and a persistent doodad fades at its end time.
    const ViewTransform* view = nullptr;
    Trigonometry trigonometry;
};
