// One flying text: a line of text of the menu-side screens that travels to
// its target point and stays there. Type 0 springs in from just outside the
// top or bottom edge; types 1 and 2 slide in from beyond the right or left
// edge in 0.25 s trailing particles, burst into particles when they arrive
// and creep on slowly, the creep dying away so that a line comes to rest a
// few units past its target (a table of them must stay readable). Setting `leaving` (with the leave start time) fades it
// out over 0.5 s and frees it. Pool objects of FlyingTextList.
#pragma once

#include <cstdint>

#include "OverlayServices.h"
#include "RandomNumber.h"
#include "TextRenderer.h"
#include "ViewTransform.h"
#include "Trigonometry.h"

struct SoundEffectsFor;
class VideoTimer;

enum FlyingTextType : int32_t
{
    kFlyingTextSpring = 0,
    kFlyingTextFromRight = 1,
    kFlyingTextFromLeft = 2
};

class FlyingText
{
public:
    enum MotionState : int32_t
    {
        kFinished = 0,
        kWaiting = 1,
        kMoving = 2
    };
    static constexpr int kMaxLength = 255;
    static constexpr double kTravelTime = 0.25;
    static constexpr double kSpringStiffness = 30.0;
    static constexpr double kSpringDamping = 9.9;
    static constexpr double kSnapDistance = 2.0;
    static constexpr double kTrailParticlesPerSecond = 100.0;
    static constexpr int32_t kTrailParticleKind = 0;
    static constexpr int kBurstParticles = 50;
    static constexpr int32_t kBurstParticleKind = 2;
    static constexpr double kEdgeMargin = 64.0;
    // The creep after arrival slows by e every this many seconds: at most
    // 6 units a second, it ends at most 6 units on.
    static constexpr double kCreepDecayTime = 1.0;

    FlyingText();

    // `particles` stands for the particle pool; `clock` is the pool's, what
    // the text times by and moves by (without it the text is not made ready).
    bool Initialize(const ParticleOperations* particles, const ViewTransform& view, const VideoTimer* clock);
    // The short form: picks the starting point and velocity for the type.
    void StartFlyingText(FlyingTextType type, const char* text, double targetX, double targetY,
                         TextRendererFontType font, TextRendererJustification justification, double red,
                         double green, double blue, double fade, double scale, double shadowOffset, double delay);
    void StartFlyingText(FlyingTextType type, const char* text, double startX, double startY, double targetX,
                         double targetY, double velocityX, double velocityY, TextRendererFontType font,
                         TextRendererJustification justification, double red, double green, double blue,
                         double fade, double scale, double shadowOffset, double delay);
    // The random starting point of a spring: just outside the top or bottom edge.
    void GenerateStartingPosition(double* x, double* y);
    void Update();
    void Draw();
    void DrawGlow() {}

    // Pool contract: back to the constructed state.
    void ResetFields();

    const VideoTimer* videoTimer = nullptr;
    // The generator a text's start, spring and creep draw from; the pool
    // lends its own to each text as it makes them ready.
    LentGenerator random;
    TextRenderer* textRenderer = nullptr;
    const ParticleOperations* particles = nullptr;
    const SoundEffectsFor* soundEffects = nullptr;
    int32_t initialized = 0;
    bool objectActive = false;
    int32_t type = kFlyingTextSpring;
    int32_t motionState = kFinished;
    char text[kMaxLength + 1] = {};
    double textWidth = 0.0;
    double displacementX = 0.0, displacementY = 0.0; // position minus target
    double targetX = 0.0, targetY = 0.0;
    double velocityX = 0.0, velocityY = 0.0;
    TextRendererFontType font = kBoldFont;
    TextRendererJustification justification = kJustifyLeft;
    double red = 0.0, green = 0.0, blue = 0.0, fade = 0.0, scale = 1.0, shadowOffset = 0.0;
    double startTime = 0.0;
    int32_t leaving = 0;
    double leaveStartTime = 0.0, leaveProgress = 0.0;
    double travelTime = kTravelTime, arrivalTime = 0.0;
    int32_t arrived = 0;
    double visibleLeft = 0.0, visibleBottom = 0.0, visibleRight = 0.0, visibleTop = 0.0;
    double particleAccumulator = 0.0;
    Trigonometry trigonometry;

private:
    void UpdateSpring(double dt);
    void UpdateSlide(double now, double dt);
};
