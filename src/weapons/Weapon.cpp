/*
 * Fires one carrier's weapon through eight emitter slots filled from a weapon record. StartWeapon
 * copies the record's mounts, sound and timings and starts the used emitters; UpdateProperties
 * then carries the placement and target to them, and Update lets them run on their own timing.
 * Both FireWeapon forms check the time since the last volley, store the placement and end in
 * Volley, which fires the used slots and stamps lastFireTime. Initialize must succeed before
 * Update does anything, and StartWeapon must come before Activate or Deactivate has an effect.
 */
#include "Weapon.h"

#include <algorithm>
#include <cmath>

#include "Logger.h"
#include "MResource.h"
#include "SoundEffects.h"
#include "VideoTimer.h"
#include "WeaponManager.h"
#include "WorldTables.h"

namespace {

constexpr double kRadiansPerDegree = 3.141592653589793 / 180.0;

} // namespace

double Weapon::Now() const
{
    return videoTimer != nullptr ? videoTimer->clock : 0.0;
}

// Leaves initialized at 0 on every early return, so Update stays idle after a failure. `effects`
// has to be set before the call, because the clock and the emitters' pools are taken from it here.
bool Weapon::Initialize(const WorldTables* given)
{
    initialized = started = 0;
    tables = given;
    weaponManager = WorldTables::Records(tables, &WorldRecords::weapons);
    videoTimer = effects != nullptr ? effects->timer : nullptr;
    if (weaponManager == nullptr || videoTimer == nullptr || SoundEffects::soundEffects == nullptr)
        return false;
    soundEffects = EffectSounds(effects);
    // One emitter that cannot be made ready fails the whole weapon, whether or not a record would
    // ever use its slot.
    for (Emitter& emitter : emitters)
    {
        emitter.effects = effects;
        if (!emitter.Initialize(tables))
            return false;
    }
    initialized = 1;
    return true;
}

// The sine and cosine are kept beside the angle because Muzzle needs them for each slot; changing
// `bearing` directly would leave them stale.
void Weapon::SetBearing(double value)
{
    bearing = value;
    sinBearing = std::sin(value);
    cosBearing = std::cos(value);
}

void Weapon::SetPlacement(double px, double py, double vx, double vy, double b, double h)
{
    x = px;
    y = py;
    velocityX = vx;
    velocityY = vy;
    SetBearing(b);
    height = h;
}

// Rotates the mount offset clockwise by the bearing and adds it to the carrier's position. With
// bearing 90 degrees (sine 1, cosine 0), a mount 10 forward, (0, 10), lands at (x + 10, y), and a
// mount 10 to the side, (10, 0), at (x, y - 10).
void Weapon::Muzzle(uint32_t slot, double mountScale, double* outX, double* outY) const
{
    const double mx = mountScale * mountX[slot], my = mountScale * mountY[slot];
    *outX = x + mx * cosBearing + my * sinBearing;
    *outY = y + my * cosBearing - mx * sinBearing;
}

// Zeroing bombReach matters as much as the flags: StartWeapon adds each bomb slot's reach onto it.
void Weapon::ClearSlots()
{
    for (uint32_t slot = 0; slot < kSlots; slot++)
    {
        hasEmitter[slot] = 0;
        emitterFired[slot] = 0;
    }
    hasFireSound = 0;
    bombReach = 0;
    for (BombSight& sight : bombSights)
        sight = BombSight{};
}

// Placement, target and owner are stored even when the start then fails. In that case `started` is
// 1 but `active` is 0 and no slot is flagged, so a later Activate arms no emitter.
bool Weapon::StartWeapon(uint32_t id, Projectile::ProjectileOwner side, Emitter::EmitterAim aimMode, double px,
                         double py, double vx, double vy, double b, double h, double tx, double ty, double tvx,
                         double tvy)
{
    SetPlacement(px, py, vx, vy, b, h);
    owner = side;
    started = 1;
    active = 0;
    aim = aimMode;
    targetX = tx;
    targetY = ty;
    targetVelocityX = tvx;
    targetVelocityY = tvy;
    weaponID = id;
    // A failed start leaves the weapon silent: no slot of an earlier start fires.
    ClearSlots();
    // A craft without this weapon names none: nothing to start, nothing to log.
    if (id == kNone || weaponManager == nullptr || !weaponManager->GetResourceIndex(id, &weaponIndex))
    {
        weaponIndex = kNone;
        if (id == kNone)
            return false;
        LOG_FORMAT("Could not get weapon resource index from resource %d.", static_cast<int>(id));
        return false;
    }
    if (weaponManager->GetResource(weaponIndex) == nullptr)
    {
        LOG_MESSAGE("The resource pointer was NULL.");
        return false;
    }
    const WeaponPropertiesResource* record = weaponManager->GetWeapon(weaponIndex);
    if (record == nullptr)
    {
        LOG_MESSAGE("The resource data pointer was NULL.");
        return false;
    }
    const WeaponPropertiesResource& r = *record;

    uint32_t bombSlots = 0;
    for (uint32_t slot = 0; slot < kSlots; slot++)
    {
        hasEmitter[slot] = r.hasEmitter[slot] == 1;
        emitterID[slot] = r.emitterID[slot];
        emitterIndex[slot] = r.emitterIndex[slot];
        mountX[slot] = r.mountX[slot];
        mountY[slot] = r.mountY[slot];
        mountAngle[slot] = r.mountAngle[slot] * kRadiansPerDegree;
        if (hasEmitter[slot] != 1)
            continue;
        double muzzleX = 0, muzzleY = 0;
        // Uses a factor of 1.0 because `scale` is only reset further down and may still hold the
        // value of an earlier start.
        Muzzle(slot, 1.0, &muzzleX, &muzzleY);
        Emitter& emitter = emitters[slot];
        // A slot whose emitter cannot start logs it and stays silent; the others go on.
        emitter.StartEmitter(emitterID[slot], owner, aimMode, muzzleX, muzzleY, vx, vy, bearing + mountAngle[slot],
                             h, 0, 0, 0, 0);
        if (emitter.loaded == 1 && emitter.dropsBombs == 1)
        {
            // Splits the emitter's reach along the carrier's axes by the mount angle. A reach of
            // 400 at 60 degrees gives 200 forward and about 346 to the side.
            const double reachForward = std::cos(mountAngle[slot]) * emitter.bombReach;
            bombReach += reachForward;
            if (bombSlots < kBombSights)
                bombSights[bombSlots] = {mountX[slot], mountY[slot], reachForward,
                                         std::sin(mountAngle[slot]) * emitter.bombReach};
            bombSlots++;
        }
    }
    // The mean forward reach over all bomb slots, including those beyond the three that get a
    // sight: 200 and 400 give 300. The test avoids dividing by zero when no slot drops bombs.
    if (bombSlots > 0)
        bombReach /= bombSlots;

    hasFireSound = r.hasFireSound == 1;
    fireSoundID = r.fireSoundID;
    fireSoundIndex = r.fireSoundIndex;

    // The cheat is read once per start and shortens only the player's delay; other owners keep the
    // record's value.
    const bool rapid = owner == Projectile::kProjectileOwnerPlayer &&
                       WorldTables::Cheat(tables != nullptr ? tables->cheats.rapidFire : nullptr) != 0;
    refireDelay = rapid ? kRapidRefireDelay : r.refireDelay;
    repeatDelay = r.repeatDelay;
    chargeTime = r.chargeTime;
    maxChargePower = r.maxChargePower;
    chargeStartTime = chargeFraction = 0;

    active = 1;
    lastFireTime = 0;
    // Each start falls back to single shot, so a carrier wanting another mode sets it afterwards.
    // previousTrigger is left alone, which keeps a trigger held across the start from counting as
    // a new press.
    triggerMode = kWeaponTriggerSingleShot;
    scale = 1.0;
    charging = 0;
    return true;
}

// Arms only idle emitters, so one already in another state is not disturbed. Setting lastFireTime
// to 0 drops the wait left from the last volley, once the clock itself has passed refireDelay.
void Weapon::Activate()
{
    if (started == 0)
        return;
    active = 1;
    for (uint32_t slot = 0; slot < kSlots; slot++)
        if (hasEmitter[slot] == 1 && emitters[slot].started == 1 &&
            emitters[slot].state == Emitter::kEmitterStateIdle)
            emitters[slot].state = Emitter::kEmitterStateArmed;
    lastFireTime = 0;
}

// Unlike Activate, this overrides whatever state a started emitter is in.
void Weapon::Deactivate()
{
    if (started == 0)
        return;
    active = 0;
    for (uint32_t slot = 0; slot < kSlots; slot++)
        if (hasEmitter[slot] == 1 && emitters[slot].started == 1)
            emitters[slot].state = Emitter::kEmitterStateIdle;
    lastFireTime = 0;
}

// The placement is stored first because Muzzle reads position and bearing from the members. Here
// the offsets follow `scale`, as they do in Volley.
bool Weapon::UpdateProperties(double px, double py, double vx, double vy, double b, double h, double tx, double ty,
                              double tvx, double tvy)
{
    SetPlacement(px, py, vx, vy, b, h);
    targetX = tx;
    targetY = ty;
    targetVelocityX = tvx;
    targetVelocityY = tvy;
    for (uint32_t slot = 0; slot < kSlots; slot++)
    {
        if (hasEmitter[slot] != 1)
            continue;
        double muzzleX = 0, muzzleY = 0;
        Muzzle(slot, scale, &muzzleX, &muzzleY);
        emitters[slot].UpdateProperties(muzzleX, muzzleY, vx, vy, bearing + mountAngle[slot], h, tx, ty, tvx, tvy);
    }
    return true;
}

void Weapon::Update()
{
    if (initialized == 0 || started == 0 || active != 1)
        return;
    for (uint32_t slot = 0; slot < kSlots; slot++)
    {
        emitterFired[slot] = 0;
        if (hasEmitter[slot] == 1)
            emitterFired[slot] = emitters[slot].Update() ? 1 : 0;
    }
}

bool Weapon::Volley(double charge)
{
    bool fired = false;
    for (uint32_t slot = 0; slot < kSlots; slot++)
    {
        if (hasEmitter[slot] != 1)
            continue;
        double muzzleX = 0, muzzleY = 0;
        Muzzle(slot, scale, &muzzleX, &muzzleY);
        // The |= still calls FireEmitter for each used slot; a short-circuiting || would stop
        // launching after the first success.
        fired |= emitters[slot].FireEmitter(muzzleX, muzzleY, velocityX, velocityY, bearing + mountAngle[slot],
                                            height, triggerMode == kWeaponTriggerMachineGun, charge);
    }
    // One sound per volley, at the carrier's position, however many slots launched.
    if (fired && hasFireSound == 1 && soundEffects != nullptr)
        soundEffects->PlayLocalizedSound(fireSoundIndex, x, y, soundEffectsPriorityHigh, nullptr, 0.0, nullptr, true);
    // The refire delay restarts even when no slot launched anything.
    lastFireTime = Now();
    return fired;
}

// Ignores the trigger state altogether and leaves previousTrigger as it was.
bool Weapon::FireWeapon(double px, double py, double vx, double vy, double b, double h)
{
    if (active != 1 || Now() < lastFireTime + refireDelay)
        return false;
    SetPlacement(px, py, vx, vy, b, h);
    return Volley(1.0);
}

bool Weapon::FireWeapon(bool triggerDown, double px, double py, double vx, double vy, double b, double h)
{
    if (active != 1)
        return false;
    const uint32_t down = triggerDown ? 1 : 0;
    const bool changed = down != previousTrigger;
    // Recorded before any mode can return, so a press counts as `changed` for one call only. An
    // inactive weapon returns earlier and records nothing.
    previousTrigger = down;
    const double now = Now();
    const bool ready = now >= lastFireTime + refireDelay;
    double charge = 1.0;
    switch (triggerMode)
    {
    case kWeaponTriggerMachineGun:
        if (!triggerDown || !ready)
            return false;
        // A fresh press skips repeatDelay but never refireDelay. With delays of 0.2 and 0.05 s,
        // holding fires every 0.2 s at best, while quick taps can fire every 0.05 s.
        if (!changed && now < lastFireTime + repeatDelay)
            return false;
        break;
    case kWeaponTriggerPowerCharge:
        if (triggerDown && changed)
        {
            charging = 1;
            chargeFraction = 0;
            chargeStartTime = now;
            return false;
        }
        // Holding only builds the fraction: with a chargeTime of 2 s, one second held gives 0.5.
        // The volley itself waits for the release.
        if (triggerDown)
        {
            charging = 1;
            chargeFraction = std::min(1.0, (now - chargeStartTime) / chargeTime);
            return false;
        }
        if (!changed)
        {
            charging = 0;
            return false;
        }
        if (!ready)
        {
            // Released too soon after the last volley: the charge is lost.
            charging = 1;
            return false;
        }
        chargeFraction = std::min(1.0, chargeFraction);
        // Scales from 1 for no charge up to maxChargePower for a full one: with a maximum of 3 and
        // a fraction of 0.5 the charge is 2. The fraction is the one from the last held call, not
        // recomputed at release.
        charge = 1.0 + (maxChargePower - 1.0) * chargeFraction;
        break;
    // A press made before the delay is over is spent, since the next call no longer sees a change;
    // the trigger has to be released and pressed again.
    default:
        if (!triggerDown || !changed || !ready)
            return false;
        break;
    }
    charging = 0;
    SetPlacement(px, py, vx, vy, b, h);
    return Volley(charge);
}

// With previousTrigger at 0, a button still held reads as a new press at the next trigger call.
void Weapon::ReleaseTrigger()
{
    previousTrigger = 0;
    charging = 0;
    chargeFraction = 0;
}

// Tests the refire delay alone; a held machine gun may still be waiting for repeatDelay.
bool Weapon::IsWeaponReadyToFire() const
{
    return active == 1 && Now() >= lastFireTime + refireDelay;
}

// Computed from the clock instead of chargeFraction, so it keeps rising between trigger calls. The
// chargeTime test guards the division.
double Weapon::GetWeaponChargeFraction() const
{
    if (active == 1 && charging == 1 && triggerMode == kWeaponTriggerPowerCharge && chargeTime > 0.0)
        return std::min(1.0, (Now() - chargeStartTime) / chargeTime);
    return 0.0;
}
