/*
 * Supplies what is particular to enemy aircraft records, while the shared record manager does the
 * reading and counting. The family description gives it the record type, ID range, field tables
 * and rule functions, and the reference walk ties each record to its sprites, weapons and sounds.
 * The status checks then report how many records meet one condition each.
 */
#include "EnemyAircraftManager.h"

#include "ExplosionManager.h"
#include "FamilyStatusChecks.h"
#include "ParticleManager.h"
#include "SoundCategoryManager.h"
#include "WeaponManager.h"

using namespace EnemyAircraftLayout;

// Designated initializers must follow the member order of FamilyDescription, so a new entry has to
// go in its declared place.
const FamilyDescription<EnemyAircraftPropertiesResource> EnemyAircraftManager::kFamily{
    .name = "EnemyAircraft", .noun = "enemy aircraft", .capacityNoun = "enemy aircraft",
    .reportsMissingResource = false, .type = kType, .firstID = kFirstID, .lastID = kLastID, .fields = kFields,
    .ownFields = kOwnFields, .olderRecordsMayBeLonger = true, .validate = ValidateEnemyAircraftRecord,
    .makeDefault = MakeDefaultEnemyAircraftRecord, .same = SameEnemyAircraftValues};

// The record is passed as changeable while the manager stays const. Sprites go to `out`, because a
// pointer does not fit the record's 32-bit image slots.
void EnemyAircraftManager::References(ReferenceWalk& walk, EnemyAircraftPropertiesResource& r,
                                      EnemyAircraftImages& out) const
{
    enemy_records::AirframeImages(walk, r, out);
    enemy_records::Arms(walk, *this, r, out);
    enemy_records::AirframeSounds(walk, *this, r);
}

bool EnemyAircraftManager::StatusAircraftHaveNormalImages(uint32_t* count) const
{
    // This check is handed the whole manager, unlike those below, which pass CountPassing a test
    // to apply.
    return family_checks::NormalImages(*this, count);
}

bool EnemyAircraftManager::StatusAircraftHavePrimaryWeapons(uint32_t* count) const
{
    return CountPassing(count, family_checks::primaryWeapon);
}

bool EnemyAircraftManager::StatusAircraftHaveImpactExplosions(uint32_t* count) const
{
    return CountPassing(count, family_checks::impactExplosion);
}

bool EnemyAircraftManager::StatusAircraftHaveDeathExplosions(uint32_t* count) const
{
    return CountPassing(count, family_checks::deathExplosion);
}

bool EnemyAircraftManager::StatusAircraftHaveManufacturers(uint32_t* count) const
{
    return CountPassing(count, family_checks::manufacturer);
}

bool EnemyAircraftManager::StatusAircraftHaveCollisionDamages(uint32_t* count) const
{
    return CountPassing(count, family_checks::collisionDamage);
}

bool EnemyAircraftManager::StatusAircraftHaveCollisionCircles(uint32_t* count) const
{
    return CountPassing(count, family_checks::collisionCircle);
}

bool EnemyAircraftManager::StatusAircraftHaveDestructionScore(uint32_t* count) const
{
    return CountPassing(count, family_checks::destructionScore);
}

bool EnemyAircraftManager::StatusAircraftHaveAwarenessDistance(uint32_t* count) const
{
    return CountPassing(count, family_checks::awarenessDistance);
}
