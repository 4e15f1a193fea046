// The pool of floaters (one of the world's effects, lent through
// EffectPools): 1000 drifting sprites, started from an image or
// a sprite ID, with an optional burst of 100 particles around them. Start-up
// builds it; a caller that starts floaters runs the pool's Update and draws
// the linked floaters each frame. Starting allocates nothing.
#pragma once

#include <cstdint>

#include "Floater.h"
#include "LinkedObjectList.h"
#include "OverlayServices.h"
#include "RandomNumber.h"

struct SoundEffectsFor;
class SpriteImage;
class SpriteManager;
class VideoTimer;

class FloaterList : public LinkedObjectList<Floater>
{
public:
    static constexpr uint16_t kFloaterCount = 1000;
    static constexpr int kBurstParticles = 100;
    static constexpr int32_t kBurstParticleKind = 2;
    // The directional presets.
    static constexpr double kPresetAcceleration = 32.0;
    static constexpr double kPresetFadeIn = 0.5, kPresetHold = 1.0, kPresetFadeOut = 1.5;

    FloaterList();
    ~FloaterList();
    FloaterList(const FloaterList&) = delete;
    FloaterList& operator=(const FloaterList&) = delete;

    // `particles` stands for the particle pool; the list refuses to start without it.
    bool Initialize(const ParticleOperations* particles);
    // False when the list is not ready, without an image (no slot taken) or with a full pool.
    bool StartFloater(SpriteImage* image, double x, double y, double accelerationX, double accelerationY,
                      double fadeInTime, double fadeOutTime, double holdTime, double delay, bool burst);
    bool StartFloater(uint32_t spriteID, double x, double y, double accelerationX, double accelerationY,
                      double fadeInTime, double fadeOutTime, double holdTime, double delay, bool burst);
    // Positive: to the right; otherwise to the left.
    bool StartHorizontalFloater(uint32_t spriteID, double x, double y, bool positive, bool burst);
    // Positive: downwards; otherwise upwards.
    bool StartVerticalFloater(uint32_t spriteID, double x, double y, bool positive, bool burst);
    bool IsDoneFading() const;
    bool IsInactive() const;

    int32_t initialized = 0;
    // The world's clock, lent before Initialize and handed to every floater
    // (none: the pool is not made ready).
    const VideoTimer* videoTimer = nullptr;
    // The world's generator: a burst's particles are scattered by it (none:
    // the pool's own).
    LentGenerator random;
    SpriteManager* spriteManager = nullptr;
    const ParticleOperations* particles = nullptr;
    const SoundEffectsFor* soundEffects = nullptr;
};
