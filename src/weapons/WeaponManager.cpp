#include "WeaponManager.h"

#include "EmitterManager.h"
#include "Logger.h"
#include "MResource.h"
#include "PropertiesReading.h"
#include "ResourceListRouting.h"
#include "SoundCategoryManager.h"
#include "WorldTables.h"

namespace {

using Record = WeaponPropertiesResource;
constexpr const char* kNoun = "weapon";
constexpr uint32_t kSlots = Record::kSlots;

// The emitters of the eight slots and the fire sound: every slot is
// renumbered, only the used ones are listed.
constexpr record_editing::Reference kReferences[] = {
    record_editing::Ref(FourCharCode("EMIT"), offsetof(Record, emitterID), offsetof(Record, hasEmitter), kSlots),
    record_editing::Ref(FourCharCode("SCAT"), offsetof(Record, fireSoundID), offsetof(Record, hasFireSound)),
};
static_assert(record_editing::Fits(kReferences, sizeof(Record)));

} // namespace

const FamilyDescription<WeaponPropertiesResource> WeaponManager::kFamily{
    "Weapon", kNoun, kNoun, true, Record::kType, WeaponLayout::kFirstID, WeaponLayout::kLastID,
    WeaponLayout::kFields, WeaponLayout::kOwnFields, true, ValidateWeaponRecord, MakeDefaultWeaponRecord,
    SameWeaponValues};

bool WeaponManager::ResolveRecord(WeaponPropertiesResource* r, NoFamilyImages*) const
{
    bool complete = true;
    // Every slot is looked up whatever its flag says; an unused slot names none.
    for (uint32_t slot = 0; slot < kSlots; slot++)
        complete &= ResolvePropertiesReference(emitterManager, r->emitterID[slot], r->emitterIndex[slot],
                                               "Could not get index for emitter ID %d.");
    complete &= ResolvePropertiesReference(soundCategoryManager, r->fireSoundID, r->fireSoundIndex,
                                           "Could not get index for sound category ID %d.");
    return complete;
}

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

bool WeaponManager::WeaponHasProjectile(uint32_t index) const
{
    return AnySlot(index, [](const EmitterManager& e, uint32_t i) {
        return e.EmitterIsBullet(i) || e.EmitterIsMissile(i) || e.EmitterIsBeam(i) || e.EmitterIsBomb(i);
    });
}

void WeaponManager::TranslateResourceIDs(MResource* resource) const
{
    record_editing::TranslateReferences(resource, kRecordSize, kReferences);
}

void WeaponManager::AddResourceListInfo(uint32_t level, uint32_t resourceID) const
{
    ForEachListedReference(resourceID, kRecordSize, kReferences, [&](uint32_t type, uint32_t id, const char* label) {
        ListReferencedResource(tables, level, type, id, label, resourceID);
    });
}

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
    return CountPassing(count, [this](const Record&, uint32_t i) { return WeaponHasProjectile(i); });
}
