/*
 * Resolves the emitter and sound references of weapon records and answers which kinds of
 * projectile a weapon fires. References ties each record's IDs to indices in the other managers.
 * The kind tests all go through AnySlot, which follows those indices into the emitter manager, so
 * they depend on the references having been resolved. The status checks run a test over the
 * records through CountPassing.
 */
#include "WeaponManager.h"

#include "EmitterManager.h"
#include "Logger.h"
#include "MResource.h"
#include "PropertiesReading.h"
#include "SoundCategoryManager.h"
#include "WorldTables.h"

namespace {

using Record = WeaponPropertiesResource;
constexpr const char* kNoun = "weapon";
constexpr uint32_t kSlots = Record::kSlots;

} // namespace

const FamilyDescription<WeaponPropertiesResource> WeaponManager::kFamily{
    .name = "Weapon", .noun = kNoun, .capacityNoun = kNoun, .reportsMissingResource = true, .type = kType,
    .firstID = WeaponLayout::kFirstID, .lastID = WeaponLayout::kLastID, .fields = WeaponLayout::kFields,
    .ownFields = WeaponLayout::kOwnFields, .olderRecordsMayBeLonger = true, .validate = ValidateWeaponRecord,
    .makeDefault = MakeDefaultWeaponRecord, .same = SameWeaponValues};

void WeaponManager::References(ReferenceWalk& walk, WeaponPropertiesResource& r, NoFamilyImages&) const
{
    using namespace family_references;
    // Every slot is looked up and renumbered whatever its flag says (an
    // unused slot names none); only the used ones are listed.
    walk.Run(emitterManager, r.emitterID, r.emitterIndex, Flagged(r.hasEmitter),
             "Could not get index for emitter ID %d.");
    walk(soundCategoryManager, r.fireSoundID, r.fireSoundIndex, r.hasFireSound == 1, kSoundCategory);
}

// True at the first used slot whose emitter passes `test`. A missing record or emitter manager
// answers false, the same as a weapon without such a slot, so callers cannot tell the cases apart.
template <typename Test>
bool WeaponManager::AnySlot(uint32_t index, Test test) const
{
    const Record* r = RecordAt(index);
    if (r == nullptr || emitterManager == nullptr)
        return false;
    for (uint32_t slot = 0; slot < kSlots; slot++)
        if (r->hasEmitter[slot] == 1 && test(*emitterManager, r->emitterIndex[slot]))
            return true;
    return false;
}

bool WeaponManager::WeaponHasBullet(uint32_t index) const
{
    return AnySlot(index, [](const EmitterManager& e, uint32_t i) { return e.EmitterIsBullet(i); });
}

bool WeaponManager::WeaponHasMissile(uint32_t index) const
{
    return AnySlot(index, [](const EmitterManager& e, uint32_t i) { return e.EmitterIsMissile(i); });
}

bool WeaponManager::WeaponHasBeam(uint32_t index) const
{
    return AnySlot(index, [](const EmitterManager& e, uint32_t i) { return e.EmitterIsBeam(i); });
}

bool WeaponManager::WeaponHasBomb(uint32_t index) const
{
    return AnySlot(index, [](const EmitterManager& e, uint32_t i) { return e.EmitterIsBomb(i); });
}

// Asks for any of the four kinds in one pass over the slots, instead of walking them once per
// kind.
bool WeaponManager::WeaponHasProjectile(uint32_t index) const
{
    return AnySlot(index, [](const EmitterManager& e, uint32_t i) {
        return e.EmitterIsBullet(i) || e.EmitterIsMissile(i) || e.EmitterIsBeam(i) || e.EmitterIsBomb(i);
    });
}

// A used slot counts only if its emitter index is resolved; a record whose flagged slots all hold
// kNone does not pass.
bool WeaponManager::StatusWeaponsHaveEmitters(uint32_t* count) const
{
    return CountPassing(count, [](const Record& r, uint32_t) {
        for (uint32_t slot = 0; slot < kSlots; slot++)
            if (r.hasEmitter[slot] == 1 && r.emitterIndex[slot] != Record::kNone)
                return true;
        return false;
    });
}

bool WeaponManager::StatusWeaponsHaveProjectiles(uint32_t* count) const
{
    // Works from the index because the answer lies in the emitters' records, not in the weapon
    // record itself.
    return CountPassing(count, [this](const Record&, uint32_t i) { return WeaponHasProjectile(i); });
}
