/*
 * Supplies the turret-specific parts of a record manager whose reading, storing and counting live
 * in the shared FamilyRecordManager base. The description table names the layout and the
 * validation, default and comparison functions. References links each record's IDs to sprites and
 * to other managers' records, and the status checks then read the indexes it left behind, so their
 * answers mean something once the references are resolved.
 */
#include "TurretManager.h"

#include "ExplosionManager.h"
#include "FamilyStatusChecks.h"
#include "ParticleManager.h"
#include "SoundCategoryManager.h"
#include "WeaponManager.h"

using namespace TurretLayout;
using properties_references::UsedAndResolved;

// Turret records have one layout: old or current, a record is exactly its
// size. A turret added by hand is resolved at once.
const FamilyDescription<TurretPropertiesResource> TurretManager::kFamily{
    .name = "Turret", .noun = "turret", .capacityNoun = "turret", .reportsMissingResource = true, .type = kType,
    .firstID = kFirstID, .lastID = kLastID, .fields = kFields, .ownFields = kOwnFields,
    .olderRecordsMayBeLonger = false, .validate = ValidateTurretRecord, .makeDefault = MakeDefaultTurretRecord,
    .same = SameTurretValues, .resolveAfterAdding = true};

// Sprites go to `out`, beside the record, while the other references leave an index in the record
// itself. Each flag is passed as a strict comparison with 1.
void TurretManager::References(ReferenceWalk& walk, TurretPropertiesResource& r, TurretImages& out) const
{
    using namespace family_references;
    walk.Image(r.baseImageID, r.baseImage, out.base, r.baseImageFlag == 1);
    walk.Image(r.gunImageID, r.gunImage, out.gun, r.gunImageFlag == 1);
    walk.Image(r.barrelImageID, r.barrelImage, out.barrel, r.barrelImageFlag == 1);
    walk.Image(r.wreckImageID, r.wreckImage, out.wreck, r.wreckImageFlag == 1);
    walk(weaponManager, r.weaponID, r.weaponIndex, r.weaponFlag == 1, "Could not get index for weapon ID %d.");
    walk(explosionManager, r.deathExplosionID, r.deathExplosionIndex, r.deathExplosionFlag == 1,
         "Could not get index for explosion ID %d.");
    walk(soundCategoryManager, r.deathSoundID, r.deathSoundIndex, r.deathSoundFlag == 1, kSoundCategory);
    walk(particleManager, r.smokeParticleID, r.smokeParticleIndex, r.smokeFlag == 1, kParticle);
}

// An index without a record gives false. The weapon manager is not asked, so this works from the
// record alone.
bool TurretManager::TurretHasWeapon(uint32_t index) const
{
    const TurretPropertiesResource* r = RecordAt(index);
    return r != nullptr && UsedAndResolved(r->weaponFlag, r->weaponIndex);
}

// A base or a gun sprite is enough to pass; a turret with just a barrel or a wreck sprite fails.
bool TurretManager::StatusTurretsHaveImages(uint32_t* count) const
{
    return CountPassing(count, [this](const TurretPropertiesResource&, uint32_t index) {
        const TurretImages* loaded = ImagesAt(index);
        return loaded->base != nullptr || loaded->gun != nullptr;
    });
}

// Stricter than TurretHasWeapon: the weapon found must also have a projectile. Without a weapon
// manager each record tested fails.
bool TurretManager::StatusTurretsHaveWeapons(uint32_t* count) const
{
    return CountPassing(count, [this](const TurretPropertiesResource& r, uint32_t) {
        return UsedAndResolved(r.weaponFlag, r.weaponIndex) && weaponManager != nullptr &&
               weaponManager->WeaponHasProjectile(r.weaponIndex);
    });
}

bool TurretManager::StatusTurretsHaveDeathExplosions(uint32_t* count) const
{
    return CountPassing(count, family_checks::deathExplosion);
}
