// One gun of a Weapon, configured from one emitter record. It fires shots
// from the projectile pool in two ways: on its own timing, driven by Update
// every frame (an initial delay, then a burst of shots separated by
// intervals, then again a delay, for as long as the weapon keeps it armed),
// aimed by its aim mode; and on demand, by FireEmitter, one shot straight
// along the given bearing when the weapon fires a volley. Each shot can start
// muzzle particles; the timed shots can also play the emitter's fire sound.
//
// Usable by any carrier: the weapon hands it the muzzle position, the shot
// bearing, the carrier's velocity and height, the target and the side that
// fires (the owner). Times are on the video timer's game clock, angles in
// radians (bearing 0 along +y, clockwise), positions in map units.
//
// Nothing here allocates.
#pragma once

#include <cstdint>

#include "EffectPools.h"
#include "Projectile.h"

class EmitterManager;
class ParticleList;
class ProjectileList;
struct SoundEffectsFor;
class VideoTimer;
struct EmitterPropertiesResource;
struct WorldTables;

class Emitter
{
public:
    enum EmitterAim : uint32_t
    {
        kEmitterAimStraight = 1,
        kEmitterAimTarget = 2,
        kEmitterAimPredictive = 3,
    };

    enum EmitterState : uint32_t
    {
        kEmitterStateIdle = 0,
        kEmitterStateArmed = 1,
        kEmitterStateDelay = 2,
        kEmitterStateFiring = 3,
        kEmitterStateInterval = 4,
        kEmitterStateDone = 5,
    };

    static constexpr uint32_t kNone = 99999999;

    Emitter() = default;

    // `tables` (kept): the emitter records and the cheats and conversions of the shots.
    bool Initialize(const WorldTables* tables);
    bool StartEmitter(uint32_t emitterID, Projectile::ProjectileOwner owner, EmitterAim aim, double x, double y,
                      double velocityX, double velocityY, double bearing, double height, double targetX,
                      double targetY, double targetVelocityX, double targetVelocityY);
    bool UpdateProperties(double x, double y, double velocityX, double velocityY, double bearing, double height,
                          double targetX, double targetY, double targetVelocityX, double targetVelocityY);
    // True when this call launched a projectile.
    bool Update();
    // One shot straight along `bearing`; true when a projectile was launched.
    bool FireEmitter(double x, double y, double velocityX, double velocityY, double bearing, double height,
                     bool showChargeGlow, double charge);

    // Singletons cached by Initialize.
    // The world's clock, from the effects it is lent (none: not made ready).
    const VideoTimer* videoTimer = nullptr;
    EmitterManager* emitterManager = nullptr;
    const WorldTables* tables = nullptr;
    ProjectileList* projectileList = nullptr;
    ParticleList* particleList = nullptr;
    // The world's effects, lent before Initialize: the clock it times by, the
    // projectiles it fires into and the particles it starts (none, or no
    // clock: it is not made ready; no pool: it fires or starts none).
    const EffectPools* effects = nullptr;
    // What the emitter draws from when the effects lend no generator.
    RandomGenerator ownDraws;
    const SoundEffectsFor* soundEffects = nullptr;

    uint32_t initialized = 0;
    uint32_t started = 0;
    // Set only by a start that found its record: an emitter that no start
    // loaded, or whose last start failed, never fires.
    uint32_t loaded = 0;
    EmitterState state = kEmitterStateIdle;

    uint32_t aim = kEmitterAimStraight;
    uint32_t emitterID = kNone, emitterIndex = kNone;
    Projectile::ProjectileOwner owner = Projectile::kProjectileOwnerPlayer;

    // Placement: the muzzle, the carrier's velocity, the shot direction and the carrier's height.
    float x = 0, y = 0, velocityX = 0, velocityY = 0, bearing = 0, height = 0;

    float nextTime = 0;
    uint32_t shotsLeft = 0;

    // Copied from the record at start.
    uint32_t projectileID = kNone, projectileIndex = kNone;
    float delayMin = 0, delayMax = 0, intervalMin = 0, intervalMax = 0;
    uint32_t burstMin = 0, burstMax = 0;
    float damage = 0; // adjusted for the owner
    uint32_t hasMuzzleParticles = 0, muzzleParticleID = kNone, muzzleParticleIndex = kNone, muzzleParticleCount = 0;
    uint32_t hasFireSound = 0, fireSoundID = kNone, fireSoundIndex = kNone;

    float targetX = 0, targetY = 0, targetVelocityX = 0, targetVelocityY = 0;

    // How far the emitter's bomb travels while falling, and whether it drops bombs.
    float bombReach = 0;
    uint32_t dropsBombs = 0;

    uint32_t particlesAlongShot = 0;
    float particleSpeedMin = 0, particleSpeedMax = 0; // fractions of the shot's launch speed

    // Multiplies the damage of every shot and is the drawing scale of shots
    // FireEmitter starts; the player's aircraft writes it when it changes size.
    double scale = 1.0;

    // The number of shots in a burst drawn from [burstMin, burstMax] with one
    // draw `r` in [0, 1): computed in 64 bits, so no range of the record
    // wraps to an empty one.
    static uint32_t DrawBurst(uint32_t burstMin, uint32_t burstMax, double r);

private:
    double Now() const;
    void LoadRecord(const EmitterPropertiesResource& record);
    void StartMuzzleParticles(const Projectile* shot);
};
