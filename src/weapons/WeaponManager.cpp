#include "WeaponManager.h"

#include <cmath>
#include <cstring>

#include "EmitterManager.h"
#include "Logger.h"
#include "MResource.h"
#include "PropertiesReading.h"
#include "RecordValidation.h"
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

// Brings a mount angle into [0, 360] by whole turns. Not counted as a change.
// A value that is not finite has no place on the circle and becomes 0 (a
// loop of whole turns would never end on it).
void WrapMountAngle(float& angle)
{
    if (!std::isfinite(angle))
    {
        angle = 0.0f;
        return;
    }
    if (angle > 360.0f)
        angle = std::fmod(angle, 360.0f);
    else if (angle < 0.0f)
    {
        angle = std::fmod(angle, 360.0f);
        if (angle < 0.0f)
            angle += 360.0f;
    }
}

// Below `floor` (compared in double precision, so a stored float 0.1 stays), or not a number: the floor.
bool AtLeast(float& value, double floor)
{
    if (!(static_cast<double>(value) >= floor))
    {
        value = static_cast<float>(floor);
        return true;
    }
    return false;
}

// The duplicate test: the slots' flags, emitters and mounts, the fire sound
// and the timings, word for word.
bool SameWeaponValues(const Record& a, const Record& b)
{
    const auto* data = reinterpret_cast<const uint8_t*>(&a);
    const auto* given = reinterpret_cast<const uint8_t*>(&b);
    using record_validation::SameWord;
    for (uint32_t slot = 0; slot < kSlots; slot++)
        for (size_t offset : {offsetof(Record, hasEmitter), offsetof(Record, emitterID),
                              offsetof(Record, mountX), offsetof(Record, mountY),
                              offsetof(Record, mountAngle)})
            if (!SameWord(data, given, offset + 4 * slot))
                return false;
    for (size_t offset : {offsetof(Record, hasFireSound), offsetof(Record, fireSoundID),
                          offsetof(Record, refireDelay), offsetof(Record, repeatDelay),
                          offsetof(Record, chargeTime), offsetof(Record, maxChargePower)})
        if (!SameWord(data, given, offset))
            return false;
    return true;
}

} // namespace

const FamilyDescription<WeaponPropertiesResource> WeaponManager::kFamily{
    "Weapon", kNoun, kNoun, true, Record::kType, WeaponLayout::kFirstID, WeaponLayout::kLastID,
    WeaponLayout::kFields, WeaponLayout::kOwnFields, true, ValidateRecord, FillDefaultRecord, SameWeaponValues};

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

bool WeaponManager::ValidateRecord(WeaponPropertiesResource* record)
{
    using namespace record_validation;
    Record& r = *record;
    bool changed = false;
    for (uint32_t slot = 0; slot < kSlots; slot++)
    {
        changed |= ClampFlag(r.hasEmitter[slot]);
        WrapMountAngle(r.mountAngle[slot]);
    }
    changed |= ClampFlag(r.hasFireSound);
    changed |= AtLeast(r.refireDelay, 0.0);
    changed |= AtLeast(r.repeatDelay, 0.1);
    changed |= AtLeast(r.chargeTime, 0.1);
    changed |= AtLeast(r.maxChargePower, 1.0);
    return changed;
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

void WeaponManager::FillDefaultRecord(WeaponPropertiesResource* record)
{
    std::memset(record, 0, sizeof(*record));
    const VersionedRecordHeader header = VersionedRecordHeader::Make(Record::kType, Record::kVersion);
    std::memcpy(record->header, &header, sizeof(record->header));
    Record& r = *record;
    for (uint32_t slot = 0; slot < kSlots; slot++)
        r.emitterID[slot] = r.emitterIndex[slot] = Record::kNone;
    r.fireSoundID = r.fireSoundIndex = Record::kNone;
    r.repeatDelay = 0.1f;
    r.chargeTime = 2.0f;
    r.maxChargePower = 3.0f;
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
