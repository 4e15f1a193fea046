// The warp nexus (one of the world's effects, lent through EffectPools): the
// glowing, spinning field that opens at the level's warp point, grows
// brighter and faster when the warp is ready, and collapses into a black hole
// when the player warps out.
//
// The level build arms it (StartStandyMode with the nexus and black-hole
// sprites); the level script opens the field, then asks for the ready and the
// activation phases. The world step calls Update; the frame calls Draw under
// the play field's zoom with the ground-level objects, and DrawBlackHole in
// screen coordinates near the end of the frame.
#pragma once

#include <cstdint>

#include "ViewTransform.h"
#include "Trigonometry.h"

class DisplayControl;
class SpriteImage;
class TextRenderer;
class VideoTimer;

// What a level changes on the warp nexus: its phase and place, its look,
// and the two scenario sprites it draws.
struct WarpNexusPlay
{
    enum Phase : int32_t
    {
        kStandby = 0,
        kFieldOpening = 1,
        kField = 2,
        kReadyRising = 3,
        kReady = 4,
        kActivation = 5,
        kCollapsed = 6
    };

    SpriteImage* nexusImage = nullptr;
    SpriteImage* blackHoleImage = nullptr;
    int32_t visible = 0;
    int32_t phase = kStandby;
    double x = 0.0, y = 0.0;
    double phaseStartTime = 0.0;
    double alpha = 0.0;
    double scale = 0.0;
    double rotation = 0.0;
    double pulse = 0.0;
    double blackHoleSize = 1.0;
    double innerFade = 1.0;
    double outerFade = 1.0;
    double greyLevel = 1.0;
    double spin = 0.0;
};

class WarpNexus : public WarpNexusPlay
{
public:
    static constexpr double kOpeningSeconds = 2.0;
    static constexpr double kReadyRisingSeconds = 4.0;
    static constexpr double kActivationSeconds = 6.0;

    WarpNexus();
    ~WarpNexus();
    WarpNexus(const WarpNexus&) = delete;
    WarpNexus& operator=(const WarpNexus&) = delete;

    bool Initialize();
    void StartStandyMode(SpriteImage* nexus, SpriteImage* blackHole);
    // In standby, hidden and without images, as before the first level.
    void ResetPlay() { static_cast<WarpNexusPlay&>(*this) = WarpNexusPlay(); }
    // Opens the field at a play-field point; only from standby, so once per level.
    void StartWarpField(double atX, double atY);
    void StartReadyPhase();
    void StartActivationPhase();
    void Update();
    void Draw(const ViewTransform& view);
    void DrawBlackHole(const ViewTransform& view);

    // The world's clock, lent before Initialize (none: not made ready).
    const VideoTimer* videoTimer = nullptr;
    TextRenderer* textRenderer = nullptr;
    DisplayControl* displayControl = nullptr;
    int32_t initialized = 0;
    Trigonometry trigonometry;

private:
    void DrawBlackHoleLayers(double displayX, double displayY, double fade);
};
