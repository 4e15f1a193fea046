// An enemy aircraft's use of its two weapons: the primary weapon it fires at
// the player while the player is inside its awareness distance, and the bomb
// weapon of its carrier runs. Both are loaded at rest when the aircraft starts
// flying; the primary one is restarted with the record's aim each time the
// player comes near and then fires on its emitters' own timing, the bomb one
// fires single bombs when a run is over its aim point.
#include "EnemyAircraft.h"
#include "PlayerAircraftList.h"

namespace {

constexpr Projectile::ProjectileOwner kOwner = Projectile::kProjectileOwnerAirEnemy;

Emitter::EmitterAim AimOf(uint32_t recordAim)
{
    // The record's aim kinds are the emitters' own; anything else flies straight.
    switch (recordAim)
    {
    case Emitter::kEmitterAimTarget: return Emitter::kEmitterAimTarget;
    case Emitter::kEmitterAimPredictive: return Emitter::kEmitterAimPredictive;
    default: return Emitter::kEmitterAimStraight;
    }
}

bool StartAt(Weapon& weapon, uint32_t weaponID, Emitter::EmitterAim aim, const EnemyWeaponAim& where)
{
    return weapon.StartWeapon(weaponID, kOwner, aim, where.x, where.y, where.velocityX, where.velocityY,
                              where.bearing, where.altitude, where.targetX, where.targetY, where.targetVelocityX,
                              where.targetVelocityY);
}

} // namespace

EnemyWeaponAim EnemyAircraft::WeaponAim(bool atPlayer) const
{
    EnemyWeaponAim aim;
    aim.x = x;
    aim.y = y;
    aim.velocityX = speed * bearingSin;
    aim.velocityY = speed * bearingCos;
    aim.bearing = bearing;
    aim.altitude = altitude;
    if (atPlayer)
    {
        double heading = 0;
        PlayerState(&aim.targetX, &aim.targetY, &heading, &aim.targetVelocityX, &aim.targetVelocityY);
    }
    return aim;
}

void EnemyAircraft::StartWeapons()
{
    // Both weapons are loaded at rest (emitters armed but idle until the
    // primary is restarted for the player, or the bomb one is fired).
    auto load = [](Weapon& weapon, uint32_t weaponID, const EnemyWeaponAim& where) {
        const bool started = StartAt(weapon, weaponID, Emitter::kEmitterAimStraight, where);
        weapon.Deactivate();
        weapon.Activate();
        return started ? 1u : 0u;
    };
    primaryWeaponStarted = load(primaryWeapon, properties.primaryWeaponID, WeaponAim(true));
    bombWeaponStarted = load(bombWeapon, properties.bombWeaponID, WeaponAim(false));
    bombTolerance = bombWeapon.bombReach;
}

void EnemyAircraft::DeactivateWeapons()
{
    primaryWeapon.Deactivate();
    bombWeapon.Deactivate();
}

void EnemyAircraft::UpdatePrimaryWeapon()
{
    const EnemyWeaponAim aim = WeaponAim(true);
    const double dx = aim.targetX - x, dy = aim.targetY - y;
    switch (DecidePrimaryWeapon(primaryWeaponFiring != 0, dx * dx + dy * dy, awarenessDistanceSquared))
    {
    case EnemyWeaponDecision::kStart:
        primaryWeaponFiring = 1;
        primaryWeaponStarted = StartAt(primaryWeapon, properties.primaryWeaponID, AimOf(aimMode), aim) ? 1u : 0u;
        primaryWeapon.Activate();
        break;
    case EnemyWeaponDecision::kKeepFiring:
        primaryWeapon.UpdateProperties(aim.x, aim.y, aim.velocityX, aim.velocityY, aim.bearing, aim.altitude,
                                       aim.targetX, aim.targetY, aim.targetVelocityX, aim.targetVelocityY);
        primaryWeapon.Update();
        break;
    case EnemyWeaponDecision::kStop:
        primaryWeaponFiring = 0;
        primaryWeapon.Deactivate();
        break;
    case EnemyWeaponDecision::kRest: break;
    }
}

void EnemyAircraft::DropBomb()
{
    bombWeapon.FireWeapon(x, y, speed * bearingSin, speed * bearingCos, bearing, altitude);
}
