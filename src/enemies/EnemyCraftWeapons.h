// How the enemy craft use their weapons alike: the record's aim kinds, a
// weapon started where the craft is, and the primary weapon fired at the
// player inside the awareness distance.
#pragma once

#include <cstdint>

#include "EnemyAircraftServices.h"
#include "Weapon.h"

namespace enemy_weapons {

constexpr Projectile::ProjectileOwner kOwner = Projectile::kProjectileOwnerAirEnemy;

// The record's aim kinds are the emitters' own; anything else flies straight.
inline Emitter::EmitterAim AimOf(uint32_t recordAim)
{
    switch (recordAim)
    {
    case Emitter::kEmitterAimTarget: return Emitter::kEmitterAimTarget;
    case Emitter::kEmitterAimPredictive: return Emitter::kEmitterAimPredictive;
    default: return Emitter::kEmitterAimStraight;
    }
}

inline bool StartAt(Weapon& weapon, uint32_t weaponID, Emitter::EmitterAim aim, const EnemyWeaponAim& where)
{
    return weapon.StartWeapon(weaponID, kOwner, aim, where.x, where.y, where.velocityX, where.velocityY,
                              where.bearing, where.altitude, where.targetX, where.targetY, where.targetVelocityX,
                              where.targetVelocityY);
}

// One step of a craft's one primary weapon: started with the record's aim
// when the player comes inside the awareness distance (`started`, when
// given, tells whether it took), kept on the player while there, stopped
// beyond it.
template <class C>
void UpdatePrimaryWeapon(C& c, uint32_t* started)
{
    const EnemyWeaponAim aim = c.WeaponAim(true);
    const double dx = aim.targetX - c.x, dy = aim.targetY - c.y;
    switch (DecidePrimaryWeapon(c.primaryWeaponFiring != 0, dx * dx + dy * dy, c.awarenessDistanceSquared))
    {
    case EnemyWeaponDecision::kStart:
    {
        c.primaryWeaponFiring = 1;
        const bool took = StartAt(c.primaryWeapon, c.properties.primaryWeaponID, AimOf(c.aimMode), aim);
        if (started != nullptr)
            *started = took ? 1u : 0u;
        c.primaryWeapon.Activate();
        break;
    }
    case EnemyWeaponDecision::kKeepFiring:
        c.primaryWeapon.UpdateProperties(aim.x, aim.y, aim.velocityX, aim.velocityY, aim.bearing, aim.altitude,
                                         aim.targetX, aim.targetY, aim.targetVelocityX, aim.targetVelocityY);
        c.primaryWeapon.Update();
        break;
    case EnemyWeaponDecision::kStop:
        c.primaryWeaponFiring = 0;
        c.primaryWeapon.Deactivate();
        break;
    case EnemyWeaponDecision::kRest: break;
    }
}

} // namespace enemy_weapons
