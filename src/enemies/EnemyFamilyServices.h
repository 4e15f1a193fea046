// What the record managers of the enemy kinds (aircraft, helicopters, rogues)
// share beyond FamilyRecordManager: the references their records hold under
// the same names, resolved in the order every kind reads them.
#pragma once

#include <cstdint>

#include "PropertiesReferences.h"

namespace enemy_records {

// After a kind's primary weapons: its bomb weapon, impact and death
// explosions, damage smoke and glow image (the sprite kept in `out`). False
// when any named one is missing; every one is looked up regardless.
template <typename Manager, typename Record, typename Images>
bool ResolveArmsAndGlow(const Manager& manager, Record* r, Images* out)
{
    using properties_references::Resolve;
    bool complete = Resolve(manager.weaponManager, r->bombWeaponID, &r->bombWeaponIndex,
                            "Could not get index for bomb weapon ID %d.");
    complete &= Resolve(manager.explosionManager, r->impactExplosionID, &r->impactExplosionIndex,
                        "Could not get index for impact explosion ID %d.");
    complete &= Resolve(manager.explosionManager, r->deathExplosionID, &r->deathExplosionIndex,
                        "Could not get index for death explosion ID %d.");
    complete &= Resolve(manager.particleManager, r->damageSmokeParticleID, &r->damageSmokeParticleIndex,
                        "Could not get index for particle ID %d.");
    complete &= Manager::LoadImage(manager.spriteManager, r->glowImageID, properties_references::kNone,
                                   r->glowImage, out->glowImage);
    return complete;
}

// What a level's resource list follows of the same references, in the same
// order: the bomb weapon, the impact and death explosions and the damage smoke
// that the record's flags name.
template <typename Manager, typename Record>
void ListArms(const Manager& manager, uint32_t level, const Record& r)
{
    Manager::ListEach(manager.weaponManager, level, {{r.hasBombWeapon, r.bombWeaponID}});
    Manager::ListEach(manager.explosionManager, level,
                      {{r.hasImpactExplosion, r.impactExplosionID}, {r.hasDeathExplosion, r.deathExplosionID}});
    Manager::ListEach(manager.particleManager, level, {{r.hasDamageSmoke, r.damageSmokeParticleID}});
}

} // namespace enemy_records
