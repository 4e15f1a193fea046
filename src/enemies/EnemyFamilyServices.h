// What the record managers of the enemy kinds (aircraft, helicopters, rogues)
// share beyond FamilyRecordManager: the managers their records name, and the
// references their records hold under the same names, described once for
// each kind's `References` step (ReferenceWalk.h) in the order every kind
// resolves and lists them. A kind calls these around what is its own.
#pragma once

#include <cstdint>
#include <type_traits>

#include "FamilyServices.h"
#include "ReferenceWalk.h"

namespace enemy_records {

// Binds the managers every kind's records name, in this order.
inline bool BindServices(FamilyServices& services)
{
    using enum FamilyService;
    return services.BindServices({sprites, weapons, explosions, particles, soundCategories});
}

// The body images of an enemy aircraft and of a rogue, which fly the same
// airframe: level, rolling, full roll and looping. A level's list takes the
// glow with them (it resolves after the arms).
template <typename Record, typename Images>
void AirframeImages(ReferenceWalk& walk, Record& r, Images& out)
{
    walk.Image(r.normalImageID, r.normalImage, out.normalImage, r.hasNormalImage == 1);
    walk.Image(r.rollingImageID, r.rollingImage, out.rollingImage, r.hasRollingImage == 1);
    walk.Image(r.fullRollImageID, r.fullRollImage, out.fullRollImage, r.hasFullRollImage == 1);
    walk.Image(r.loopingImageID, r.loopingImage, out.loopingImage, r.hasLoopingImage == 1);
    walk.ListImage(r.glowImageID, r.hasGlow == 1);
}

// What every kind holds after its body images: its primary weapons (one, or
// the rogue's four), bomb weapon, impact and death explosions and damage
// smoke, then its glow image, listed with the body images.
template <typename Manager, typename Record, typename Images>
void Arms(ReferenceWalk& walk, const Manager& m, Record& r, Images& out)
{
    using namespace family_references;
    constexpr char weapon[] = "Could not get index for weapon ID %d.";
    if constexpr (std::is_array_v<decltype(r.primaryWeaponID)>)
        walk.Run(m.weaponManager, r.primaryWeaponID, r.primaryWeaponIndex, Flagged(r.hasPrimaryWeapon), weapon);
    else
        walk(m.weaponManager, r.primaryWeaponID, r.primaryWeaponIndex, r.hasPrimaryWeapon == 1, weapon);
    walk(m.weaponManager, r.bombWeaponID, r.bombWeaponIndex, r.hasBombWeapon == 1,
         "Could not get index for bomb weapon ID %d.");
    walk(m.explosionManager, r.impactExplosionID, r.impactExplosionIndex, r.hasImpactExplosion == 1, kImpactExplosion);
    walk(m.explosionManager, r.deathExplosionID, r.deathExplosionIndex, r.hasDeathExplosion == 1, kDeathExplosion);
    walk(m.particleManager, r.damageSmokeParticleID, r.damageSmokeParticleIndex, r.hasDamageSmoke == 1, kParticle);
    walk.Image(r.glowImageID, r.glowImage, out.glowImage, false);
}

// The sounds of an enemy aircraft and of a rogue: the drone, impact, death,
// roll, loop and crash.
template <typename Manager, typename Record>
void AirframeSounds(ReferenceWalk& walk, const Manager& m, Record& r)
{
    using family_references::kSoundCategory;
    auto* sounds = m.soundCategoryManager;
    walk(sounds, r.droneSoundID, r.droneSoundIndex, r.hasDroneSound == 1, kSoundCategory);
    walk(sounds, r.impactSoundID, r.impactSoundIndex, r.hasImpactSound == 1, kSoundCategory);
    walk(sounds, r.deathSoundID, r.deathSoundIndex, r.hasDeathSound == 1, kSoundCategory);
    walk(sounds, r.rollSoundID, r.rollSoundIndex, r.hasRollSound == 1, kSoundCategory);
    walk(sounds, r.loopSoundID, r.loopSoundIndex, r.hasLoopSound == 1, kSoundCategory);
    walk(sounds, r.crashSoundID, r.crashSoundIndex, r.hasCrashSound == 1, kSoundCategory);
}

} // namespace enemy_records
