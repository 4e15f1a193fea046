// The editing operations of the player aircraft manager: the default record,
// the duplicate test, renumbering and the consistency checks.
#include <cstring>

#include "Logger.h"
#include "MResource.h"
#include "PlayerAircraftManager.h"
#include "PropertiesReading.h"
#include "WeaponManager.h"

using namespace PlayerAircraftLayout;

// Fills a default record on the stack, adds it to the table under the given description and
// returns the index AddNewRecord gave it. The resource pointers are validated after the addition
// and before the caller gets the index.
uint32_t PlayerAircraftManager::CreateNewDefaultPlayerAircraft(const MString& description)
{
    TRACE_FUNCTION();
    PlayerAircraftPropertiesResource record;
    MakeDefaultPlayerAircraftRecord(&record);
    const uint32_t index =
        AddNewRecord(kType, kFirstID, description.Data(), &record, kRecordSize, "enemy aircraft", "enemy aircraft");
    ValidateResourcePointers();
    LOG_FORMAT("Number of enemy aircraft resources now %d.", static_cast<int>(table.Count()));
    return index;
}

namespace {

// A slot that is enabled but has no levels counts as unarmed. Callers use this as the guard before
// reading the slot's first weapon.
bool SlotArmed(const PlayerAircraftWeaponSlot& slot)
{
    return slot.enabled == 1 && slot.levelCount != 0;
}

// Whether some armed slot's first level passes `test` (a weapon manager kind test).
template <typename Test>
bool SomeSlotFirstLevel(const PlayerAircraftPropertiesResource& r, const WeaponManager* weapons, Test test)
{
    // The kind tests need the weapon manager, so without one no aircraft passes them.
    if (weapons == nullptr)
        return false;
    // The slots are tried in order and the first match ends the search. Only level 0 is looked at:
    // a slot whose bomb appears first at level 1 does not count as bombing.
    for (const PlayerAircraftWeaponSlot* slot : {&r.primary, &r.secondary, &r.tertiary})
        if (SlotArmed(*slot) && test(*weapons, slot->weaponIndex[0]))
            return true;
    return false;
}

} // namespace

// CountPassing hands the test each record with its index, and the index finds the images. The test
// is on the loaded image, so a record that merely enables one does not pass.
bool PlayerAircraftManager::StatusAircraftHaveNormalImages(uint32_t* count) const
{
    return CountPassing(count, [this](const PlayerAircraftPropertiesResource&, uint32_t i) {
        return GetAircraftImages(i)->normalImage != nullptr;
    });
}

// Looks only at the record, so unlike the shooting and bombing checks it needs no weapon manager.
bool PlayerAircraftManager::StatusAircraftHavePrimaryWeapons(uint32_t* count) const
{
    return CountPassing(count,
                        [](const PlayerAircraftPropertiesResource& r, uint32_t) { return SlotArmed(r.primary); });
}

bool PlayerAircraftManager::StatusAircraftHaveSecondaryWeapons(uint32_t* count) const
{
    return CountPassing(count,
                        [](const PlayerAircraftPropertiesResource& r, uint32_t) { return SlotArmed(r.secondary); });
}

bool PlayerAircraftManager::StatusAircraftHaveTertiaryWeapons(uint32_t* count) const
{
    return CountPassing(count,
                        [](const PlayerAircraftPropertiesResource& r, uint32_t) { return SlotArmed(r.tertiary); });
}

// A bullet or a beam in any armed slot is enough. An aircraft whose slots hold only bombs does not
// pass.
bool PlayerAircraftManager::StatusAircraftHaveShootingWeapons(uint32_t* count) const
{
    return CountPassing(count, [this](const PlayerAircraftPropertiesResource& r, uint32_t) {
        return SomeSlotFirstLevel(r, weaponManager, [](const WeaponManager& w, uint32_t i) {
            return w.WeaponHasBullet(i) || w.WeaponHasBeam(i);
        });
    });
}

// Independent of the shooting check: an aircraft with a bullet in its primary slot and a bomb in
// its secondary passes both.
bool PlayerAircraftManager::StatusAircraftHaveBombingWeapons(uint32_t* count) const
{
    return CountPassing(count, [this](const PlayerAircraftPropertiesResource& r, uint32_t) {
        return SomeSlotFirstLevel(r, weaponManager,
                                  [](const WeaponManager& w, uint32_t i) { return w.WeaponHasBomb(i); });
    });
}

// The flag alone is not enough. The index must also name an explosion, so an enabled one whose
// index is kNone fails.
bool PlayerAircraftManager::StatusAircraftHaveImpactExplosions(uint32_t* count) const
{
    return CountPassing(count, [](const PlayerAircraftPropertiesResource& r, uint32_t) {
        return r.impactExplosionEnabled == 1 && r.impactExplosionIndex != kNone;
    });
}

// Same rule as for impacts, applied to the explosion shown when the aircraft is lost.
bool PlayerAircraftManager::StatusAircraftHaveDeathExplosions(uint32_t* count) const
{
    return CountPassing(count, [](const PlayerAircraftPropertiesResource& r, uint32_t) {
        return r.deathExplosionEnabled == 1 && r.deathExplosionIndex != kNone;
    });
}

// Only the first circle decides. A record with three circles whose first is unused or has radius 0
// fails, even if the others are filled in.
bool PlayerAircraftManager::StatusAircraftHaveCollisionCircles(uint32_t* count) const
{
    return CountPassing(count, [](const PlayerAircraftPropertiesResource& r, uint32_t) {
        return r.collisionCircleCount != 0 && r.collisionCircleUsed[0] == 1 && r.collisionCircleRadius[0] > 0.0f;
    });
}
