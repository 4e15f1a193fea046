// A rotating gun carried by another object: a ground unit, an air barrier, a
// boss, the tip of a tentacle, the carrier. It is not pooled: each carrier
// holds its turrets by value and drives them.
//
// The carrier, every world step:
//   1. UpdateProperties with its own placement (mounting point, velocity,
//      heading, height): the turret lays out its base, gun and barrels, turns
//      the gun one step toward its aim and moves its weapon;
//   2. writes the target point (aim modes 3 and 4 turn toward it);
//   3. Update: the weapon fires by its own timing, barrels recoil, a hit
//      turret smokes, sprites animate;
//   4. one of the draws.
// It activates (Activate), parks (Park) and un-parks (Activate) the turret,
// damages and destroys it by its own rules.
//
// States: 0 inactive (started, waiting for Activate), 1 active, 2 hit,
// 3 destroyed (only the wreck is drawn), 4 parked (the weapon silent, the gun
// coming to rest).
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
#include "TurretPropertiesResource.h"
#include "Weapon.h"

struct RandomGenerator;
class ExplosionManager;
class ParticleList;
struct SoundEffectsFor;
class SpriteImage;
class TurretManager;
class VideoTimer;
struct WorldTables;

class Turret
{
public:
    enum State : uint32_t
    {
        kInactive = 0,
        kActive = 1,
        kHit = 2,
        kDestroyed = 3,
        kParked = 4
    };
    static constexpr uint32_t kNone = TurretLayout::kNone;
    static constexpr uint32_t kBarrels = Weapon::kSlots;

    // The read-only table of the world it plays in, handed by its owner
    // before Initialize: the turret, explosion and weapon kinds (unset, or
    // without them, the turret is not made ready), and the enemies' turrets
    // pass their turning rates (degrees per second) through its difficulty
    // conversion.
    const WorldTables* tables = nullptr;

    Turret() = default;

    // Binds the services and the weapon; false (silently) at the first that
    // is missing or fails.
    bool Initialize();
    // Starts the turret from the record with that ID, in state 0; headings in
    // radians. False, after logging, when the record is not there.
    bool StartTurret(uint32_t resourceID, double x, double y, double velocityX, double velocityY,
                     double carrierHeading, double gunHeading, double height, Projectile::ProjectileOwner owner);
    // The carrier's new placement: lays the turret out, turns the gun one
    // step and moves the weapon. Always true.
    bool UpdateProperties(double x, double y, double velocityX, double velocityY, double carrierHeading,
                          double height);
    void Update();
    // State 1 and the weapon re-armed; only for an active turret.
    void Activate();
    // State 4 with the weapon silent; Activate un-parks it.
    void Park();
    // State 2 (smoking) with the weapon re-armed.
    void Damage();
    // State 3: the wreck, the death explosion and its sound.
    void Destroy();
    // A turret fires only by its weapon's own timing; this does nothing.
    bool FireTurret();

    void Draw(const ViewTransform& view);
    void Draw(const ViewTransform& view, PlayFieldTransform mode, double intensity);
    void DrawShadow(const ViewTransform& view);
    void DrawShadow(const ViewTransform& view, double alpha);

    // Where aim modes 3 and 4 turn to, written by the carrier before Update;
    // the velocity beside it is kept, not read by the aiming.
    void SetTarget(double x, double y, double velocityX, double velocityY)
    {
        targetX = static_cast<float>(x);
        targetY = static_cast<float>(y);
        targetVelocityX = static_cast<float>(velocityX);
        targetVelocityY = static_cast<float>(velocityY);
    }

    // The world's clock, taken from the effects it is lent by Initialize
    // (none: the object is not made ready).
    const VideoTimer* videoTimer = nullptr;
    TurretManager* turretManager = nullptr;
    ExplosionManager* explosionManager = nullptr;
    ParticleList* particleList = nullptr;
    // The world's effects, lent before Initialize, and by it to its gun (none:
    // no particles are started and the gun fires nothing).
    const EffectPools* effects = nullptr;
    // The generator of the world it plays in, lent before Initialize, which
    // refuses to make the object ready without one; every draw steps it.
    RandomGenerator* random = nullptr;
    const SoundEffectsFor* soundEffects = nullptr;
    int32_t initialized = 0;
    int32_t active = 0;

    Weapon weapon;

    uint32_t state = kInactive;
    uint32_t resourceID = kNone, resourceIndex = kNone;

    uint32_t baseBound = 0, gunBound = 0, wreckBound = 0;
    BaseSprite base, gun, wreck;
    SpriteImage* baseImage = nullptr; // the death explosion's debris image

    Projectile::ProjectileOwner owner = Projectile::kProjectileOwnerGroundEnemy;

    float x = 0, y = 0;         // the mounting point the carrier gives
    float baseX = 0, baseY = 0; // where the base is drawn
    float velocityX = 0, velocityY = 0;
    float gunX = 0, gunY = 0;
    float muzzleX = 0, muzzleY = 0;
    float gunPivotOffsetX = 0, gunPivotOffsetY = 0;
    float muzzleOffsetX = 0, muzzleOffsetY = 0;
    float baseOffsetX = 0, baseOffsetY = 0;
    float gunImageOffsetX = 0, gunImageOffsetY = 0;

    uint32_t hasWeapon = 0, weaponID = kNone;

    float carrierHeading = 0, gunHeading = 0;
    float height = 0;
    float carrierSin = 0, carrierCos = 1, gunSin = 0, gunCos = 1;

    float angularVelocity = 0; // radians per second
    float targetHeading = 0;
    float brakingAngle = 0;
    float targetX = 0, targetY = 0;
    float targetVelocityX = 0, targetVelocityY = 0;
    uint32_t aimMode = kTurretAimFollow;

    struct Barrel
    {
        uint32_t shown = 0; // its emitter is enabled
        uint32_t bound = 0;
        BaseSprite sprite;
        float x = 0, y = 0, angle = 0;
        float recoil = 0;         // 0 or negative: how far it has moved back
        float recoilVelocity = 0; // negative going back, positive coming forward
    };
    Barrel barrels[kBarrels];

    uint32_t smokes = 0, smokeParticleIndex = kNone;
    float smokeRate = 0, smokeCarry = 0;

    float turningSpeed = 0;        // radians per second
    float turningAcceleration = 0; // radians per second squared

    uint32_t recoils = 0;
    float recoilSpeed = 0, recoilDistance = 0, returnSpeed = 0;

    uint32_t hasBarrels = 0;
    SpriteImage* barrelImage = nullptr;

    uint32_t hasDeathExplosion = 0, deathExplosionIndex = kNone;
    uint32_t hasDeathSound = 0, deathSoundIndex = kNone;

private:
    double FrameTime() const;
    void ComputeLocations();
    void PlaceSprites();
    void Aim();
    void TurnToward(double difference, double frameTime);
    void UpdateBarrels(bool weaponUpdated, double frameTime);
    void Smoke(double frameTime);
    void DrawParts(const ViewTransform& view, int form, PlayFieldTransform mode, double value);
};
