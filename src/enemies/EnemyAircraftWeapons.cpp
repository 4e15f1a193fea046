// An enemy aircraft's use of its two weapons: the primary weapon it fires at
// the player while the player is inside its awareness distance, and the bomb
// weapon of its carrier runs. Both are loaded at rest when the aircraft starts
// flying; the primary one is restarted with the record's aim each time the
// player comes near and then fires on its emitters' own timing, the bomb one
// fires single bombs when a run is over its aim point.
#include "EnemyAircraft.h"
#include "EnemyCraftWeapons.h"

using enemy_weapons::StartAt;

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

void EnemyAircraft::UpdatePrimaryWeapon()
{
    enemy_weapons::UpdatePrimaryWeapon(*this, &primaryWeaponStarted);
}

void EnemyAircraft::DropBomb()
{
    bombWeapon.FireWeapon(x, y, speed * bearingSin, speed * bearingCos, bearing, altitude);
}
