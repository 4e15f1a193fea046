// One piece of wreckage thrown out by an explosion: a sprite launched at a
// bearing with an upward speed, whose drift speed changes toward a landing
// speed while it rises and falls under gravity and spins; it may trail
// particles while flying, starts up to two particle clusters when it lands,
// then fades out where it lies. It may carry a glow drawn additively under it
// and a tint taken from the image of the object that exploded.
//
// Its own position, height and times are 32-bit floats, as the pool of 500
// stores them; the embedded sprite takes them every step.
#pragma once

#include <cstdint>

#include "BaseSprite.h"
#include "DebrisPropertiesResource.h"
#include "EffectPools.h"
#include "GraphicalComplexity.h"

class ParticleList;
class SpriteImage;
class VideoTimer;

class Debris : public BaseSprite
{
public:
    enum DebrisState : uint32_t
    {
        kDebrisStateInactive = 0,
        kDebrisStateFlying = 1,
        kDebrisStateLanded = 2,
    };

    Debris() = default;

    // The pool's reset of a slot: the values of a new piece.
    void ResetFields();
    // Binds the timer and the particle pool; the complexity table may be null.
    bool Initialize(const WorldConversions* complexity = nullptr);
    bool StartDebris(SpriteImage* image, SpriteImage* sourceImage, const DebrisProperties* properties, double x,
                     double y, double bearing, double height, double velocityX, double velocityY);
    void Update();
    void Draw(const ViewTransform& view);
    void DrawGlow(const ViewTransform& view);
    void DrawShadow(const ViewTransform& view);

    // The piece is in use (the pool's `active` word).
    bool objectActive = false;

    const WorldConversions* complexity = nullptr;
    const VideoTimer* timer = nullptr;
    ParticleList* particleList = nullptr;
    // The world's effects, lent before Initialize: the clock the piece flies
    // by (none: not made ready) and its particles (none: none are started).
    const EffectPools* effects = nullptr;
    // What a start draws from when the effects lend no generator.
    RandomGenerator ownDraws;
    SpriteImage* image = nullptr;
    SpriteImage* sourceImage = nullptr;
    uint32_t ready = 0;
    uint32_t state = kDebrisStateInactive;
    float startX = 0, startY = 0;
    float positionX = 0, positionY = 0;
    float velocityX = 0, velocityY = 0;
    float bearingSin = 0, bearingCos = 1;
    float lifetime = 0;
    float startTime = 0, landTime = 0, endTime = 0;
    float flightTime = 0;
    float bearing = 0, elevation = 0, launchSpeed = 0, horizontalSpeed = 0, landingSpeed = 0;
    float landingSpeedFraction = 0, driftAcceleration = 0, gravity = 0, verticalSpeed = 0;
    uint32_t inheritVelocity = 0;
    float inheritFraction = 0;
    uint32_t useDrag = 0;
    float drag = 0;
    float spinAcceleration = 0, spinRate = 0, spinAngle = 0;
    uint32_t spinPositive = 0;
    float fadeTime = 0, fade = 0;
    float pieceHeight = 0;
    uint32_t primaryParticleUsed = 0, primaryParticleIndex = 0, primaryParticleCount = 0;
    uint32_t secondaryParticleUsed = 0, secondaryParticleIndex = 0, secondaryParticleCount = 0;
    uint32_t flightParticleUsed = 0, flightParticleIndex = 0;
    float flightParticleRate = 0, flightParticleAccumulator = 0;
    uint32_t glowUsed = 0;
    SpriteImage* glowImage = nullptr;
    float glowRed = 1, glowGreen = 1, glowBlue = 1;
    uint32_t useSourceColor = 0;
    float colorRed = 1, colorGreen = 1, colorBlue = 1;
    uint32_t additive = 0;

private:
    double Now() const;
};
