/*
 * Supplies what the shared record manager needs to know of the helicopter family: a description
 * table, the walk over a record's references and the status checks. The walk pairs each resource
 * ID with its resolved place, either an index in the record or a sprite in the separate images.
 * The status checks hold no rules of their own; they apply tests shared through family_checks to
 * this manager's records.
 */
#include "EnemyHelicopterManager.h"

#include "ExplosionManager.h"
#include "FamilyStatusChecks.h"
#include "ParticleManager.h"
#include "SoundCategoryManager.h"
#include "WeaponManager.h"

using namespace EnemyHelicopterLayout;

// The layout names come from the namespace opened above. Designated initializers must keep the
// order in which FamilyDescription declares its members, so a new entry has to go in its matching
// place.
const FamilyDescription<EnemyHelicopterPropertiesResource> EnemyHelicopterManager::kFamily{
    .name = "EnemyHelicopter", .noun = "enemy helicopter", .capacityNoun = "enemy helicopter",
    .reportsMissingResource = false, .type = kType, .firstID = kFirstID, .lastID = kLastID, .fields = kFields,
    .ownFields = kOwnFields, .olderRecordsMayBeLonger = true, .validate = ValidateEnemyHelicopterRecord,
    .makeDefault = MakeDefaultEnemyHelicopterRecord, .same = SameEnemyHelicopterValues};

// The record is taken by mutable reference because resolving writes to it, while the manager
// itself stays unchanged.
void EnemyHelicopterManager::References(ReferenceWalk& walk, EnemyHelicopterPropertiesResource& r,
                                        EnemyHelicopterImages& out) const
{
    using family_references::kSoundCategory;
    // The body, banked and pitched, and its two rotors; the glow is listed with them.
    walk.Image(r.normalImageID, r.normalImage, out.normalImage, r.hasNormalImage == 1);
    // The last argument tells the walk whether the record's flag switches this image on; only the
    // value 1 counts as on.
    walk.Image(r.rollingImageID, r.rollingImage, out.rollingImage, r.hasRollingImage == 1);
    walk.Image(r.pitchingImageID, r.pitchingImage, out.pitchingImage, r.hasPitchingImage == 1);
    walk.Image(r.rotorImageID, r.rotorImage, out.rotorImage, r.hasRotorImage == 1);
    walk.Image(r.secondRotorImageID, r.secondRotorImage, out.secondRotorImage, r.hasSecondRotorImage == 1);
    // Only the ID and the flag are passed, with no place for a loaded sprite, unlike the images
    // above.
    walk.ListImage(r.glowImageID, r.hasGlow == 1);
    // The references shared with the other enemy families are walked by this common helper, which
    // gets the manager itself for its services.
    enemy_records::Arms(walk, *this, r, out);
    // The drone, impact, death and crash: a helicopter neither rolls nor loops.
    walk(soundCategoryManager, r.droneSoundID, r.droneSoundIndex, r.hasDroneSound == 1, kSoundCategory);
    // Each sound keeps its ID beside the index found for it; play calls such as the crash sound's
    // in DamageHelicopter use the index.
    walk(soundCategoryManager, r.impactSoundID, r.impactSoundIndex, r.hasImpactSound == 1, kSoundCategory);
    walk(soundCategoryManager, r.deathSoundID, r.deathSoundIndex, r.hasDeathSound == 1, kSoundCategory);
    walk(soundCategoryManager, r.crashSoundID, r.crashSoundIndex, r.hasCrashSound == 1, kSoundCategory);
    // A glow that cannot be found is no longer named, so a record written
    // out again does not carry the dangling reference.
    if (walk.Resolves() && out.glowImage == nullptr)
        r.glowImageID = kNone;
}

bool EnemyHelicopterManager::StatusHelicopterHaveNormalImages(uint32_t* count) const
{
    // This check hands over the whole manager, where the ones below pass a test to CountPassing.
    return family_checks::NormalImages(*this, count);
}

bool EnemyHelicopterManager::StatusHelicopterHavePrimaryWeapons(uint32_t* count) const
{
    // The test belongs to family_checks, so changing its rule there also changes it for other
    // users of that test.
    return CountPassing(count, family_checks::primaryWeapon);
}

bool EnemyHelicopterManager::StatusHelicopterHaveImpactExplosions(uint32_t* count) const
{
    return CountPassing(count, family_checks::impactExplosion);
}

bool EnemyHelicopterManager::StatusHelicopterHaveDeathExplosions(uint32_t* count) const
{
    return CountPassing(count, family_checks::deathExplosion);
}

bool EnemyHelicopterManager::StatusHelicopterHaveManufacturers(uint32_t* count) const
{
    return CountPassing(count, family_checks::manufacturer);
}

bool EnemyHelicopterManager::StatusHelicopterHaveCollisionDamages(uint32_t* count) const
{
    return CountPassing(count, family_checks::collisionDamage);
}

bool EnemyHelicopterManager::StatusHelicopterHaveCollisionCircles(uint32_t* count) const
{
    return CountPassing(count, family_checks::collisionCircle);
}

bool EnemyHelicopterManager::StatusHelicopterHaveDestructionScore(uint32_t* count) const
{
    return CountPassing(count, family_checks::destructionScore);
}

bool EnemyHelicopterManager::StatusHelicopterHaveAwarenessDistance(uint32_t* count) const
{
    return CountPassing(count, family_checks::awarenessDistance);
}
