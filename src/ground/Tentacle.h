// A jointed arm carried by a ground boss or the snake boss: a chain of 3 to
// 100 equal segments hanging from a root point on the boss. Every step each
// segment turns toward the target point the boss writes, at its own turning
// speed and acceleration (graded from root to tip) and within a bend limit
// against its neighbour; the chain is then laid out joint after joint. It may
// carry a turret at its tip, stands in the collision grid as one large unit,
// offers a collision circle per segment and one at the tip, loses hit points
// when shot (more of its segments smoke the lower they fall), and explodes
// segment by segment when destroyed.
//
// The carrier, every world step: UpdateProperties with its own placement,
// the target point, Update, then the draws. It activates, parks (state 4),
// damages and destroys the tentacle by its own rules.
//
// States: 0 inactive (the next Update ends it), 1 active, 2 hit, 3 test pose
// (moves, does not collide), 4 parked (its turret is not updated).
//
// Units: positions in map units, headings in radians (0 along +y, x grows
// with the sine), times on the video timer's game clock. Nothing here
// allocates.
#pragma once

#include <cstdint>

#include "BaseSprite.h"
#include "EffectPools.h"
#include "PlayFieldTransform.h"
#include "Projectile.h"
#include "TentaclePropertiesResource.h"
#include "Turret.h"

struct RandomGenerator;
class Collisions;
class ExplosionManager;
class ParticleList;
struct SoundEffectsFor;
class SpriteImage;
class TentacleManager;
class VideoTimer;
struct WorldTables;

class Tentacle
{
public:
    enum State : uint32_t
    {
        kInactive = 0,
        kActive = 1,
        kHit = 2,
        kTestPose = 3,
        kParked = 4
    };
    static constexpr uint32_t kNone = TentacleLayout::kNone;
    static constexpr uint32_t kMostSegments = TentacleLayout::kMostSegments;
    // The collision grid's family of tentacles.
    static constexpr uint32_t kCollisionFamily = 0x800;

    Tentacle() = default;

    // Binds the services and the tip turret; false (silently) at the first
    // that is missing or fails.
    bool Initialize();
    // Starts the tentacle from the record with that ID at the mounting point,
    // straight along the boss heading, in state 0. False, after logging, when
    // the record is not there.
    bool StartTentacle(uint32_t resourceID, double x, double y, double velocityX, double velocityY, double heading,
                       double height, Projectile::ProjectileOwner owner);
    // The carrier's new placement: the first segment turns with the boss and
    // the chain is laid out again. The active flag.
    bool UpdateProperties(double x, double y, double velocityX, double velocityY, double heading, double height);
    void Update();
    // State 1, and the tip turret activated.
    void Activate();
    // State 4: the tip turret rests.
    void Park();
    // A hit of `damage` at (hitX, hitY); true when it destroyed the tentacle.
    bool DamageTentacle(double damage, double hitX, double hitY);
    // State 0 with the explosions and the death sound.
    void Destroy();

    // Members the editor's test bench uses.
    void Damage();
    void TestCollision();
    bool FireTentacle();
    void StartImpactExplosion(double atX, double atY);
    void StartImpactExplosion();
    void StartDeathExplosion();

    // Whether a point lies in the tip circle or a segment's circle (tested in
    // that order, from the root outward); the circle's centre goes to the
    // outputs given.
    bool IsColliding(double pointX, double pointY, double* outX, double* outY) const;
    // The same test for the ship's centre, with the heading it bounces off
    // toward (square to the segment, on the ship's side).
    bool IsShipColliding(double pointX, double pointY, double radius, double* outX, double* outY,
                         double* outHeading) const;
    double GetCollisionCircleX(uint32_t segment) const;
    double GetCollisionCircleY(uint32_t segment) const;
    double GetCollisionCircleR() const { return collisionRadius; }

    void Draw(const ViewTransform& view);
    void Draw(const ViewTransform& view, PlayFieldTransform mode, double intensity);
    void DrawShadow(const ViewTransform& view);
    void DrawShadow(const ViewTransform& view, double alpha);

    // Where the segments turn to, written by the carrier before Update; the
    // velocity beside it is only passed on to the tip turret.
    void SetTarget(double x, double y, double velocityX, double velocityY)
    {
        targetX = static_cast<float>(x);
        targetY = static_cast<float>(y);
        targetVelocityX = static_cast<float>(velocityX);
        targetVelocityY = static_cast<float>(velocityY);
    }
    uint32_t SegmentCount() const { return segmentCount; }

    // The world's clock, taken from the effects it is lent by Initialize
    // (none: the object is not made ready).
    const VideoTimer* videoTimer = nullptr;
    TentacleManager* tentacleManager = nullptr;
    ExplosionManager* explosionManager = nullptr;
    ParticleList* particleList = nullptr;
    // The world's effects, lent before Initialize (none: no particles are started).
    const EffectPools* effects = nullptr;
    // The generator of the world it plays in, lent before Initialize, which
    // refuses to make the object ready without one; every draw steps it.
    RandomGenerator* random = nullptr;
    const SoundEffectsFor* soundEffects = nullptr;
    Collisions* collisions = nullptr;
    // Lent by the boss before Initialize: where the tentacle kinds are read.
    const WorldTables* tables = nullptr;
    int32_t initialized = 0;
    int32_t active = 0;

    Turret turret;

    // What a strike costs the ship before grading; the stored record has no
    // field for it, so every tentacle hits as hard as the serpent's body.
    static constexpr float kStrikeDamage = 2.0f;

    uint32_t state = kInactive;
    uint32_t resourceID = kNone, resourceIndex = kNone;
    TentaclePropertiesResource properties{};
    TentacleImages images;

    uint32_t rootBound = 0, segmentBound = 0, tipBound = 0;
    BaseSprite root, segmentSprite, tip;

    uint32_t hasTurret = 0;
    Projectile::ProjectileOwner owner = Projectile::kProjectileOwnerGroundEnemy;
    // Set by the carrier after Initialize; its low 16 bits go to the collision grid.
    uint32_t collisionIdentifier = 0;

    float x = 0, y = 0;
    float velocityX = 0, velocityY = 0;
    float rootX = 0, rootY = 0;
    float tipHeading = 0;
    float turretX = 0, turretY = 0;
    float bossHeading = 0, chainHeading = 0;
    float height = 0;
    float chainSin = 0, chainCos = 1;
    double tipX = 0, tipY = 0;

    float targetX = 0, targetY = 0, targetVelocityX = 0, targetVelocityY = 0;

    float boxLeft = 0, boxRight = 0, boxBottom = 0, boxTop = 0;
    float boxCentreX = 0, boxCentreY = 0;
    float boundingRadius = 0, boundingRadiusSquared = 0;

    float hitPoints = 0, maximumHitPoints = 0;
    float smokeCarry = 0;

    struct Segment
    {
        uint32_t active = 0;
        uint32_t damaged = 0;
        float x = 0, y = 0; // its joint
        float heading = 0;
        float bendLimit = 0;
        float angularVelocity = 0;
        float turningSpeed = 0, turningAcceleration = 0;
        float length = 0;
        float brakingAngle = 0;
        float centreX = 0, centreY = 0;
        float height = 0;
    };
    Segment segments[kMostSegments];
    uint32_t segmentCount = 0;

    float chainStep = 0, centreOffset = 0;
    float collisionRadius = 0, collisionRadiusSquared = 0;

    uint32_t noHitPoints = 0;
    uint32_t shipCollides = 0;

private:
    double FrameTime() const;
    void ComputeProperties();
    void TurnSegments(double frameTime);
    void Smoke(double frameTime);
    void DetermineDamagedSegments(double hitX, double hitY);
    // The circle (tip first, then the segments) that holds the point; -1 for
    // the tip, the segment's number, or -2 for none.
    int CircleHolding(double pointX, double pointY) const;
    bool Collides() const;
    void DrawParts(const ViewTransform& view, int form, PlayFieldTransform mode, double value);
};
