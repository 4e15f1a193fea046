// The canopy of a pilot who leaves an aircraft: embedded in the player's
// aircraft and in every rogue. Started at the aircraft's position and height,
// it pops up, drifts away while it sinks, may start a particle cluster as it
// opens and another as it lands, and ends on the ground. A shot may push it
// (InitiateExtraPush); it has no hit points.
//
// The canopy is drawn with its sprite scaled by its height, its frames
// running when its image has more than one. A rogue enters its pilot's parachute in the collision field
// itself (the parachute knows nothing of the field).
#pragma once

#include <cstdint>

#include "BaseSprite.h"
#include "EffectPools.h"

class ParticleList;
class SpriteImage;
class VideoTimer;

class Parachute
{
public:
    // Binds the world's clock and particle pool of the effects it is lent;
    // false without a clock.
    bool Initialize();
    void StartParachute(SpriteImage* image, bool startCluster, uint32_t startParticleIndex, uint32_t startParticleCount,
                        bool landingCluster, uint32_t landingParticleIndex, uint32_t landingParticleCount, double x,
                        double y, double height, bool registersCollision, double collisionRadius);
    // One world step: drift, climb or sink, the push; lands at height 0.
    void Update();
    // A decaying push (a hit): |speed| map units per second along `bearing`,
    // dying out over two seconds; replaces one that is running.
    void InitiateExtraPush(double speed, double bearing);
    void Draw(const ViewTransform& view);
    void DrawShadow(const ViewTransform& view);

    const VideoTimer* videoTimer = nullptr;
    ParticleList* particleList = nullptr;
    // The world's effects, lent before Initialize: the clock it drifts by
    // (none: not made ready) and its particles (none: none are started).
    const EffectPools* effects = nullptr;
    // What a start draws from when the effects lend no generator.
    RandomGenerator ownDraws;
    uint32_t initialized = 0;
    uint32_t active = 0;
    uint32_t starts = 0;
    SpriteImage* image = nullptr;
    uint32_t startParticlesUsed = 0, startParticleIndex = 0, startParticleCount = 0;
    uint32_t landingParticlesUsed = 0, landingParticleIndex = 0, landingParticleCount = 0;
    double x = 0, y = 0, height = 0;
    double driftX = 0, driftY = 0, climbRate = 0, driftBearing = 0;
    double collisionRadius = 0, collisionRadiusSquared = 0;
    uint32_t collisionUnitIndex = 0;
    uint32_t registersCollision = 0;
    uint32_t pushActive = 0;
    double pushSpeed = 0, pushBearing = 0, pushCos = 0, pushSin = 0, pushDecay = 0;
    BaseSprite sprite;
};
