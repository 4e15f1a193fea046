// One short-lived textured sprite: a spark, a smoke puff, a flash, a trail dot.
//
// Started from one draw of a particle record (ParticleProperties), it waits
// out its delay, then each world step steers its velocity toward its end
// velocity, applies drag and turbulence, spins, runs its frames and ramps its
// colour, fade and size along their curves until its life ends. It may live
// in the frame of a moving, rotating parent, and may ask the pool for child
// particles (ParticleList starts them after its own update).
//
// Positions, velocities, colours and times are 32-bit floats: the pool holds
// ten thousand of these and walks them every step.
#pragma once

#include <cstdint>

#include "ParticlePropertiesResource.h"
#include "RandomNumber.h"
#include "ViewTransform.h"

class SpriteImage;
class VideoTimer;

class Particle
{
public:
    Particle() = default;

    // The pool's reset of a slot: the values of a new particle.
    void ResetFields();
    // `clock` is the pool's, the world's (none: the particle is not made ready).
    bool Initialize(const VideoTimer* clock);
    // `random` is the pool's generator: the start and the turbulence draw from it.
    void StartParticle(RandomGenerator& random, SpriteImage* image, const ParticleProperties* properties, double x,
                       double y, double velocityX, double velocityY, long parentGeneration, bool* parentActive,
                       double* parentX, double* parentY, double* parentAngle);
    void Update();
    // Draws the particle when it shows and lies in the visible area; the
    // caller has enabled texturing and blending.
    void Draw(const ViewTransform& view);
    // Where Draw would draw it: false when it does not show or lies outside
    // the visible area; else its screen position and drawn angle.
    bool DrawnAt(const ViewTransform& view, double* screenX, double* screenY, double* angle) const;
    // The frame Draw draws (a frame the sheet cannot hold draws its first).
    unsigned short FrameNumber() const;

    // Weight of an interpolation curve (1 to 6) at life fraction t.
    static double CurveWeight(uint32_t curve, double t);

    // The fields come in two groups. The pool walks all ten thousand
    // particles every step, and each particle's step is a load from memory
    // the cache does not hold: the fewer lines a step reads, the sooner the
    // walk is done. First the fields read only as the particle starts or
    // when a rarer feature is in use (children, a parent's frame, the ranges
    // turbulence draws from); last, from objectActive on, the ones a step of
    // a live particle reads, beside the pool's links that follow the particle
    // in its slot (the walk fetches those lines of a slot ahead of its step).

    // The generator of the pool that started it.
    RandomGenerator* random = nullptr;
    bool* parentActive = nullptr;
    double* parentX = nullptr;
    double* parentY = nullptr;
    double* parentAngle = nullptr;
    double parentFrameX = 0, parentFrameY = 0, parentFrameAngle = 0;
    double childSpread = 0, childAngleOffset = 0;
    double childJitter = 0, childSpawnFraction = 1;
    int32_t initialized = 0;
    uint32_t childParticleIndex = ParticlePropertiesResource::kNone;
    uint32_t childCount = 0;
    uint32_t maxGeneration = 0;
    uint32_t generation = 0;
    float turbulenceSpeedMin = 0, turbulenceSpeedMax = 0;
    float turbulenceDirectionMin = 0, turbulenceDirectionMax = 0, turbulencePeriod = 0;
    int32_t additive = 0;
    // Read every step of a particle with turbulence only.
    float nextTurbulenceTime = 0, turbulenceX = 0, turbulenceY = 0;

    // The particle is live (the pool's `active` word).
    bool objectActive = false;
    int16_t frameMode = 1;
    int16_t colorCurve = 1, fadeCurve = 1, sizeCurve = 1;
    int32_t holdForChildren = 0;
    int32_t spawnRequested = 0;
    int32_t hasChild = 0;
    int32_t attached = 0;
    int32_t useDrag = 0;
    int32_t useTurbulence = 0;
    int32_t spinning = 0;
    int32_t colorChanges = 0;
    float startTime = 0;
    const VideoTimer* videoTimer = nullptr;
    SpriteImage* image = nullptr;
    double lastUpdateTime = 0;
    float endTime = 0, inverseLifetime = 0;
    float x = 0, y = 0, velocityX = 0, velocityY = 0, targetVelocityX = 0, targetVelocityY = 0;
    float drag = 0;
    float frame = 0, frameDirection = 1;
    float rotation = 0;
    float spinRate = 0;
    float scale = 1, startScale = 1, scaleRange = 0;
    float red = 1, green = 1, blue = 1, alpha = 1;
    float startRed = 1, startGreen = 1, startBlue = 1, startAlpha = 1;
    float endRed = 1, endGreen = 1, endBlue = 1, endAlpha = 1;

private:
    void DrawTurbulence(double now);
};
