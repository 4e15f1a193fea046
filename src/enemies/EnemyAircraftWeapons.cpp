// An enemy aircraft's use of its two weapons: the primary weapon it fires at
// the player and the bomb weapon of its carrier runs. Every call into the
// weapons goes through the pool's weapon operations (EnemyAircraftServices.h),
// here and nowhere else.
#include <cmath>

#include "EnemyAircraft.h"
#include "PlayerAircraftList.h"

namespace {

// The side that fires: enemies in the air.
constexpr uint32_t kOwnerAirEnemy = 2;
// Aim kinds of the weapons' emitters.
constexpr uint32_t kAimStraight = 1;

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
    primaryWeaponStarted = bombWeaponStarted = 0;
    bombTolerance = 0;
    if (weapons == nullptr || weapons->start == nullptr)
        return;
    // Both weapons are loaded at rest: the primary one starts firing when the
    // player comes near, the bomb one fires single bombs.
    auto load = [&](EnemyWeaponSlotIndex slot, uint32_t weaponID, const EnemyWeaponAim& aim) {
        const bool started = weapons->start(*this, slot, weaponID, kOwnerAirEnemy, kAimStraight, aim);
        if (weapons->deactivate != nullptr)
            weapons->deactivate(*this, slot);
        if (weapons->activate != nullptr)
            weapons->activate(*this, slot);
        return started ? 1u : 0u;
    };
    primaryWeaponStarted = load(kPrimaryWeaponSlot, properties.primaryWeaponID, WeaponAim(true));
    bombWeaponStarted = load(kBombWeaponSlot, properties.bombWeaponID, WeaponAim(false));
    if (bombWeaponStarted != 0 && weapons->meanForwardReach != nullptr)
        bombTolerance = weapons->meanForwardReach(*this, kBombWeaponSlot);
}

void EnemyAircraft::DeactivateWeapons()
{
    if (weapons == nullptr || weapons->deactivate == nullptr)
        return;
    weapons->deactivate(*this, kPrimaryWeaponSlot);
    weapons->deactivate(*this, kBombWeaponSlot);
}

void EnemyAircraft::UpdatePrimaryWeapon()
{
    const EnemyWeaponAim aim = WeaponAim(true);
    const double dx = aim.targetX - x, dy = aim.targetY - y;
    const EnemyWeaponDecision decision =
        DecidePrimaryWeapon(primaryWeaponFiring != 0, dx * dx + dy * dy, awarenessDistanceSquared);
    const bool armed = weapons != nullptr;
    switch (decision)
    {
    case EnemyWeaponDecision::kStart:
        primaryWeaponFiring = 1;
        if (armed && weapons->start != nullptr)
            weapons->start(*this, kPrimaryWeaponSlot, properties.primaryWeaponID, kOwnerAirEnemy, aimMode, aim);
        if (armed && weapons->activate != nullptr)
            weapons->activate(*this, kPrimaryWeaponSlot);
        break;
    case EnemyWeaponDecision::kKeepFiring:
        if (armed && weapons->update != nullptr)
            weapons->update(*this, kPrimaryWeaponSlot, aim);
        break;
    case EnemyWeaponDecision::kStop:
        primaryWeaponFiring = 0;
        if (armed && weapons->deactivate != nullptr)
            weapons->deactivate(*this, kPrimaryWeaponSlot);
        break;
    case EnemyWeaponDecision::kRest: break;
    }
}

void EnemyAircraft::DropBomb()
{
    if (weapons != nullptr && weapons->fire != nullptr)
        weapons->fire(*this, kBombWeaponSlot, WeaponAim(false));
}
