// The gun mount of one carrier: up to eight emitters, each placed at an
// offset and an angle relative to the carrier, configured from one weapon
// record. The carrier hands the weapon its placement (position, velocity,
// bearing, height), a target and the side it fights on; the weapon turns that
// into each emitter's muzzle position and shot direction, decides for a
// trigger when a volley may go (single shot, machine gun, power charge) and
// plays the weapon's fire sound.
//
// Any carrier uses it the same way:
//   1. once: Initialize;
//   2. on (re)arming: StartWeapon (active at once, emitters idle), then
//      Activate to let the emitters fire on their own timing (turrets,
//      enemies), or, for a trigger-driven carrier (the player's aircraft),
//      Deactivate and Activate before StartWeapon and set `triggerMode` after;
//   3. every frame: UpdateProperties and Update, and FireWeapon (plain or
//      trigger form) whenever the carrier shoots;
//   4. when silenced: Deactivate.
//
// Times are on the video timer's game clock, angles in radians (bearing 0
// along +y, clockwise: a heading b moves along (sin b, cos b)), positions in
// map units. Nothing here allocates.
#pragma once

#include <cstdint>

#include "EffectPools.h"
#include "Emitter.h"
#include "Projectile.h"

struct SoundEffectsFor;
class VideoTimer;
class WeaponManager;

class Weapon
{
public:
    static constexpr uint32_t kSlots = 8;
    static constexpr uint32_t kBombSights = 3;
    static constexpr uint32_t kNone = 99999999;
    // The refire delay of the player's weapons under the rapid-fire cheat.
    static constexpr double kRapidRefireDelay = 0.01;

    enum WeaponTriggerMode : uint32_t
    {
        kWeaponTriggerSingleShot = 0,
        kWeaponTriggerMachineGun = 1,
        kWeaponTriggerPowerCharge = 2,
    };

    // Where a bomb-dropping slot sits and where its bomb lands, in the carrier's frame.
    struct BombSight
    {
        double mountX = 0, mountY = 0, reachForward = 0, reachSide = 0;
    };

    Weapon() = default;

    // `tables` (kept): the weapon and emitter records and the weapons' cheats.
    bool Initialize(const WorldTables* tables);
    // The world's effects, lent before Initialize to it and its emitters: the
    // clock they time by (none: not made ready), the projectiles they fire
    // into and their muzzle particles (none: no shot).
    const EffectPools* effects = nullptr;
    bool StartWeapon(uint32_t weaponID, Projectile::ProjectileOwner owner, Emitter::EmitterAim aim, double x,
                     double y, double velocityX, double velocityY, double bearing, double height, double targetX,
                     double targetY, double targetVelocityX, double targetVelocityY);
    void Activate();
    void Deactivate();
    bool UpdateProperties(double x, double y, double velocityX, double velocityY, double bearing, double height,
                          double targetX, double targetY, double targetVelocityX, double targetVelocityY);
    void Update();
    // The plain form: one volley when the refire delay has passed.
    bool FireWeapon(double x, double y, double velocityX, double velocityY, double bearing, double height);
    // The trigger form: the trigger state of this frame, applied by `triggerMode`.
    bool FireWeapon(bool triggerDown, double x, double y, double velocityX, double velocityY, double bearing,
                    double height);
    // No trigger held and no charge building: how a new game's weapons start,
    // whatever the trigger did in the game before. What the trigger does at
    // the next step is then read from that step's controls alone.
    void ReleaseTrigger();
    bool IsWeaponReadyToFire() const;
    double GetWeaponChargeFraction() const;

    // Singletons cached by Initialize.
    WeaponManager* weaponManager = nullptr;
    const WorldTables* tables = nullptr;
    // The world's clock, from the effects it is lent (none: not made ready).
    const VideoTimer* videoTimer = nullptr;
    const SoundEffectsFor* soundEffects = nullptr;

    uint32_t initialized = 0, started = 0, active = 0;
    uint32_t aim = Emitter::kEmitterAimStraight;
    uint32_t weaponID = kNone, weaponIndex = kNone;
    Projectile::ProjectileOwner owner = Projectile::kProjectileOwnerPlayer;

    double x = 0, y = 0, velocityX = 0, velocityY = 0, bearing = 0, height = 0;
    double sinBearing = 0, cosBearing = 1;

    uint32_t previousTrigger = 0;

    Emitter emitters[kSlots];
    uint32_t hasEmitter[kSlots] = {};
    uint32_t emitterID[kSlots] = {kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone};
    uint32_t emitterIndex[kSlots] = {kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone};
    double mountX[kSlots] = {}, mountY[kSlots] = {}, mountAngle[kSlots] = {};
    uint32_t emitterFired[kSlots] = {};

    uint32_t hasFireSound = 0, fireSoundID = kNone, fireSoundIndex = kNone;

    double refireDelay = 0, lastFireTime = 0;
    uint32_t triggerMode = kWeaponTriggerSingleShot;
    double repeatDelay = 0, chargeStartTime = 0, chargeFraction = 0, chargeTime = 0;
    uint32_t charging = 0;

    double targetX = 0, targetY = 0, targetVelocityX = 0, targetVelocityY = 0;

    double bombReach = 0;
    BombSight bombSights[kBombSights];

    double maxChargePower = 1;
    // Multiplies the mount offsets; the player's aircraft writes it when it changes size.
    double scale = 1.0;

private:
    double Now() const;
    void SetBearing(double value);
    // Slot i's muzzle for the current placement, with `mountScale` on its offset.
    void Muzzle(uint32_t slot, double mountScale, double* outX, double* outY) const;
    void SetPlacement(double x, double y, double velocityX, double velocityY, double bearing, double height);
    bool Volley(double charge);
    void ClearSlots();
};
