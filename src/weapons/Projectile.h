// One live shot: a bullet, a homing missile, a beam or a bomb.
//
// Started by the projectile pool from one draw of a projectile record, it
// flies by its kind's law each world step, asks the pool for its split
// children when its life ends, and ends through its own fade or through
// Terminate, which the collision passes call on a hit (a charged shot may
// pierce; a bomb leaves a crater or a splash). Its true position (what
// collides) is kept apart from the drawn one (which carries the waves).
//
// A missile's guidance and lock display are its ProjectileMissile, a bomb's
// fall, burst and sight its ProjectileBomb; both work on the shot they are
// handed.
//
// What the projectile needs of the game above its layer is handed down in
// ProjectileServices: the difficulty and complexity conversions of the
// settings, and the collision field's registration and grid.
#pragma once

#include <cstdint>

#include "BaseSprite.h"
#include "EffectPools.h"
#include "ProjectileBomb.h"
#include "ProjectileMissile.h"
#include "ProjectilePropertiesResource.h"

class CommutingQuadBatch;
class DoodadList;
class ParticleList;
struct SoundEffectsFor;
class SpriteImage;
class TypeLayer;
class VideoTimer;

// The game's settings and collision field as projectiles use them. Every
// operation may be left null: a conversion then gives its value unchanged,
// and without a field nothing is registered and the grid cell is (0, 0).
struct ProjectileServices
{
    const void* settings = nullptr;
    double (*convertVelocity)(const void* settings, double value) = nullptr;
    double (*convertAngularRate)(const void* settings, double value) = nullptr;
    long (*convertQuantity)(const void* settings, long value) = nullptr;
    double (*convertRate)(const void* settings, double value) = nullptr;

    void* field = nullptr;
    void (*addLargeUnit)(void* field, double x, double y, double radius, uint16_t unitIndex, uint32_t kindBits) = nullptr;
    double gridOriginX = 0, gridOriginY = 0, gridScale = 0;

    // The world's effects the shots start (their particles, and craters and
    // splashes on its doodads); without them a shot starts none of these.
    const EffectPools* effects = nullptr;

    double Velocity(double v) const { return convertVelocity ? convertVelocity(settings, v) : v; }
    double AngularRate(double v) const { return convertAngularRate ? convertAngularRate(settings, v) : v; }
    long Quantity(long v) const { return convertQuantity ? convertQuantity(settings, v) : v; }
    double Rate(double v) const { return convertRate ? convertRate(settings, v) : v; }
};

class Projectile : public BaseSprite
{
public:
    enum ProjectileOwner : int32_t
    {
        kProjectileOwnerPlayer = 0,
        kProjectileOwnerAirEnemy = 2,
        kProjectileOwnerGroundEnemy = 3,
    };
    enum MissileTargetType : int32_t
    {
        kMissileTargetNone = 0,
        kMissileTargetPlayer = 2,
        kMissileTargetEnemy = 3,
    };
    enum ProjectileState : int32_t
    {
        kProjectileIdle = 0,
        kProjectileFlying = 1,
        kProjectileLanded = 2,
        kProjectileEnding = 3,
    };
    static constexpr uint32_t kEnemyProjectileBits = 8;
    static constexpr int kTrailPoints = 10;
    // Distance a piercing shot travels through its first target.
    static constexpr double kPassThroughDistance = 64.0;
    // Charge from which a shot pierces.
    static constexpr double kPierceCharge = 1.5;

    Projectile() = default;

    // The pool's reset of a slot.
    void ResetSlot();
    bool Initialize(const ProjectileServices* services);
    void SetTypeLayer(TypeLayer* layer) { typeLayer = layer; }

    bool StartProjectile(SpriteImage* image, const ProjectileProperties* properties, double x, double y,
                         double bearing, double height, double damage, ProjectileOwner owner, bool showChargeGlow,
                         double charge, long generation);
    bool StartAimedProjectile(SpriteImage* image, const ProjectileProperties* properties, double x, double y,
                              double targetX, double targetY, double height, double damage, ProjectileOwner owner,
                              bool showChargeGlow, double charge, long generation);
    bool StartPredictiveProjectile(SpriteImage* image, const ProjectileProperties* properties, double x, double y,
                                   double targetX, double targetY, double targetVelocityX, double targetVelocityY,
                                   double height, double damage, ProjectileOwner owner, bool showChargeGlow,
                                   double charge, long generation);
    // The intercept bearing for the stored aim point and velocity; false for
    // missiles and bombs and when no shot of this speed can meet the target.
    bool ComputePredictiveFiringSolution(const ProjectileProperties* properties, double x, double y,
                                         double* bearing) const;
    void Update();

    // Targeting and termination.
    bool IsNewTargetNeeded() const;
    bool IsTargetAcquireable(double x, double y, double* distanceSquared) const;
    // The target's 32-bit live and targetable flags and position, read through
    // the pointers on every step while the lock holds.
    void NewTargetAcquired(MissileTargetType type, const uint32_t* alive, const uint32_t* acquireable,
                           const double* x, const double* y, double radius);
    void SetBearing(float bearing);
    void Terminate(bool allowPierce);

    // Drawing: glows (additive) first, then bodies.
    void DrawGlow(const ViewTransform& view);
    // The glow as one quad of a batch drawn later with the glow state
    // (modulate, source alpha over one), cut to the part of the glow image
    // that can add to the picture; false when nothing is drawn.
    bool AddGlow(const ViewTransform& view, CommutingQuadBatch& batch) const;
    void Draw(const ViewTransform& view);
    void DrawShadow(const ViewTransform& view);

    // Heading of a velocity (0 along +y, growing toward +x).
    static double BearingOf(double dx, double dy);
    // Into [0, 2 pi) by repeated whole turns.
    static double WrapAngle(double angle);

    // Services.
    const ProjectileServices* services = nullptr;
    // The generator the shot draws from: the world's, through its services'
    // effects, or its own when it is lent none.
    RandomGenerator& Draws() { return EffectDraws(services != nullptr ? services->effects : nullptr, ownDraws); }
    RandomGenerator ownDraws;
    ParticleList* particleList = nullptr;
    const SoundEffectsFor* soundEffects = nullptr;
    DoodadList* doodadList = nullptr;
    TypeLayer* typeLayer = nullptr;

    // Identity.
    SpriteImage* bodyImage = nullptr;
    int32_t initialized = 0;
    int32_t state = kProjectileIdle;
    uint32_t projectileType = ProjectilePropertiesResource::kBullet;

    // Position.
    double startX = 0, startY = 0, positionX = 0, positionY = 0, velocityX = 0, velocityY = 0;

    // Times (every kind).
    double lifetime = 0, startTime = 0, endTime = 0, fadeEndTime = 0, fadeTime = 0, fadeProgress = 0;
    // Bullet.
    double heading = 0, headingSin = 0, headingCos = 1, speed = 0, acceleration = 0, sideAcceleration = 0;
    double forwardWaveFrequency = 0, forwardWaveAmplitude = 0, forwardWavePhase = 0;
    double sideWaveFrequency = 0, sideWaveAmplitude = 0, sideWavePhase = 0, waveRampEndTime = 0;
    int32_t jitterEnabled = 0;
    double jitterAngle = 0, jitterInterval = 0, nextJitterTime = 0, spinRate = 0, spinAngle = 0;
    // Missile and beam speeds.
    double minSpeed = 0, maxSpeed = 0;
    // Missile.
    ProjectileMissile missile;
    // Beam.
    double maxLength = 0, length = 0, bearing = 0, bearingSin = 0, bearingCos = 1;
    double tailX = 0, tailY = 0, middleX = 0, middleY = 0, imageLength = 1, lengthScale = 0, alpha = 1;
    // Bomb.
    ProjectileBomb bomb;
    // Effects.
    bool usePrimaryParticles = false, useSecondaryParticles = false, useFlightParticles = false;
    uint32_t primaryParticleIndex = 0, primaryParticleCount = 0, secondaryParticleIndex = 0,
             secondaryParticleCount = 0;
    uint32_t flightParticleIndex = 0;
    double flightParticleRate = 0, flightParticleAccumulator = 0;
    bool useGlowImage = false;
    SpriteImage* glowImage = nullptr;
    double glowRed = 1, glowGreen = 1, glowBlue = 1;
    bool drawAdditive = false;
    // Combat.
    int32_t owner = kProjectileOwnerPlayer;
    double damage = 0, collisionRadius = 0;
    uint16_t gridColumn = 0, gridRow = 0;
    uint16_t poolIndex = 0;
    double aimTargetX = 0, aimTargetY = 0, aimTargetVelocityX = 0, aimTargetVelocityY = 0;
    bool useDeathSound = false;
    uint32_t deathSoundIndex = ProjectileProperties::kNone;
    // Images the pool hands over.
    SpriteImage* lockRingImage = nullptr;
    SpriteImage* bombSightImage = nullptr;
    SpriteImage* lockWarningImage = nullptr;
    SpriteImage* streakImage = nullptr;
    int32_t streakAvailable = 0;
    // Charge and hits.
    int32_t showChargeGlow = 0, charged = 0;
    double charge = 1;
    bool continuesAfterHit = false, animateOverLifetime = false;
    double lifeFraction = 0;
    int32_t spent = 0, piercedOnce = 0, passingThrough = 0;
    double passThroughEndTime = 0;
    double drawScale = 1.0;
    int32_t trailValid[kTrailPoints] = {};
    double trailX[kTrailPoints] = {}, trailY[kTrailPoints] = {};
    double trailIntensity = 0;
    // Split.
    int32_t splitPending = 0, splits = 0;
    uint32_t splitProjectileIndex = ProjectileProperties::kNone, splitCount = 0;
    double splitSpread = 0, splitBearingOffset = 0, splitBearingRandomness = 0;
    uint32_t maxSplitDepth = 0;
    int32_t generation = 0;

    bool IsEnemy() const { return owner >= kProjectileOwnerAirEnemy; }

private:
    friend class ProjectileBomb;
    friend class ProjectileMissile;

    double Now() const;
    double Step() const;
    double VariedTime(double nominal, double variation);
    // The shared steps of a timed life: false when the update stops here.
    bool AdvanceLife(double now);
    void StartImpactClusters(double x, double y, double angle);
    void PlayDeathSound();
    void UpdateBullet(double now, double dt);
    void UpdateBeam(double now, double dt);
    void UpdateCommon(double now, double dt);
    void EndLife();
    void ComputeGridCell();
    void Register();
    void AnimateOverLife();
    void DrawTrail(const ViewTransform& view, double angle, bool stretched);
    // Where and how the glow is drawn; false when it is not drawn.
    bool GlowPlacement(const ViewTransform& view, double* screenX, double* screenY, double* angle,
                       double* glowAlpha) const;
    void DrawBody(const ViewTransform& view, bool ending);
};
