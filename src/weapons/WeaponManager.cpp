#include "WeaponManager.h"

#include <cmath>
#include <cstring>

#include "EmitterManager.h"
#include "Logger.h"
#include "MResource.h"
#include "PropertiesReading.h"
#include "RecordValidation.h"
#include "ResourceListRouting.h"
#include "SingletonLookup.h"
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

} // namespace

WeaponManager::WeaponManager() {}

WeaponManager::~WeaponManager()
{
    managerInitialized = 0;
}

bool WeaponManager::Initialize()
{
    TRACE_FUNCTION();
    if (managerInitialized != 0)
    {
        LOG_MESSAGE("WeaponManager object is already initialized.");
        TRACE_FAILURE();
        return false;
    }
    if (!ObtainSingleton(emitterManager, WorldTables::Records(tables, &WorldRecords::emitters),
                         "The EmitterManager singleton pointer could not be obtained.") ||
        !ObtainSingleton(soundCategoryManager, SoundCategoryManager::soundCategoryManager,
                         "The SoundCategoryManager singleton pointer could not be obtained."))
    {
        TRACE_FAILURE();
        return false;
    }
    if (!ResourceManager::Initialize(Record::kType, kFirstID, kCapacity))
    {
        LOG_FORMAT("Could not initialize resource manager with %d weapon.", static_cast<int>(kCapacity));
        TRACE_FAILURE();
        return false;
    }
    managerInitialized = 1;
    return true;
}

ResourceReadingRules WeaponManager::Rules() const
{
    return PropertiesReadingRules(kFirstID, kLastID, Record::kVersion, kRecordSize, kWeaponBodyFields,
                                  "WeaponManager object is not initialized.",
                                  "Could not load weapon resources from the resource file.",
                                  "There were problems finding all the external references for the weapon.");
}

ResourceReadingHooks WeaponManager::Hooks()
{
    return PropertiesReadingHooks<&WeaponManager::UpdateWeaponResource, &WeaponManager::UpdateExternalReferences,
                                  &WeaponManager::ValidateWeaponProperties>(this);
}

bool WeaponManager::ReadWeaponResources(MResourceFile* file, ResourceManager::ProgressCallback callback)
{
    TRACE_FUNCTION();
    if (!ReadManagedResources(managerInitialized != 0, file, Rules(), Hooks(), callback))
    {
        TRACE_FAILURE();
        return false;
    }
    return true;
}

bool WeaponManager::UpdateWeaponResource(uint32_t index)
{
    // No older layout differs from the current one.
    return CheckedRecordData(index, kNoun, VersionedRecordHeader::kSize) != nullptr;
}

bool WeaponManager::UpdateExternalReferences()
{
    TRACE_FUNCTION();
    bool complete = true;
    for (uint32_t i = 0; i < table.Count(); i++)
    {
        if (table[i] == nullptr)
        {
            LOG_FORMAT("Could not obtain weapon resource %d.", static_cast<int>(i));
            continue;
        }
        if (table[i]->GetResourceDataPointer() == nullptr)
        {
            LOG_FORMAT("Could not obtain weapon resource data pointer %d.", static_cast<int>(i));
            continue;
        }
        Record* r = GetWeapon(i);
        if (r == nullptr)
            continue;
        // Every slot is looked up whatever its flag says; an unused slot names none.
        for (uint32_t slot = 0; slot < kSlots; slot++)
            complete &= ResolvePropertiesReference(emitterManager, r->emitterID[slot], r->emitterIndex[slot],
                                                   "Could not get index for emitter ID %d.");
        complete &= ResolvePropertiesReference(soundCategoryManager, r->fireSoundID, r->fireSoundIndex,
                                               "Could not get index for sound category ID %d.");
    }
    if (!complete)
    {
        LOG_MESSAGE("There were problems finding all the external references for the weapon.");
        TRACE_FAILURE();
    }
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

bool WeaponManager::ValidateWeaponProperties(uint32_t index)
{
    uint8_t* data = CheckedRecordData(index, kNoun, kRecordSize);
    if (data == nullptr)
        return false;
    return ValidateRecord(reinterpret_cast<Record*>(data));
}

WeaponPropertiesResource* WeaponManager::GetWeapon(uint32_t index) const
{
    if (index >= table.Count() || table[index] == nullptr || table[index]->GetResourceDataPointer() == nullptr ||
        table[index]->GetResourceLength() < kRecordSize)
        return nullptr;
    return reinterpret_cast<Record*>(table[index]->GetResourceDataPointer());
}

template <typename Test>
bool WeaponManager::AnySlot(uint32_t index, Test test) const
{
    const Record* r = GetWeapon(index);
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

void WeaponManager::WriteRecord(const WeaponPropertiesResource& record, int byteOrder, uint8_t* out)
{
    RecordLayout::Write(record, kWeaponFields, byteOrder != ResourceLayout::HostByteOrder(), out);
}

uint32_t WeaponManager::CreateNewDefaultWeapon(const MString& description)
{
    TRACE_FUNCTION();
    Record record;
    FillDefaultRecord(&record);
    const uint32_t index =
        AddNewRecord(Record::kType, kFirstID, description.Data(), &record, kRecordSize, kNoun, kNoun);
    LOG_FORMAT("Number of weapon resources now %d.", static_cast<int>(table.Count()));
    return index;
}

bool WeaponManager::DoesResourceAlreadyExist(const MResource* candidate, uint32_t* foundID) const
{
    return FindMatchingRecord(
        candidate, kRecordSize,
        [](const uint8_t* data, const uint8_t* given) {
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
        },
        foundID);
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
    return StatusOfRecords(
        table.Count(), [this](uint32_t i) { return GetWeapon(i); },
        [](uint32_t, const Record& r) {
            for (uint32_t slot = 0; slot < kSlots; slot++)
                if (r.hasEmitter[slot] == 1 && r.emitterIndex[slot] != Record::kNone)
                    return true;
            return false;
        },
        count);
}

bool WeaponManager::StatusWeaponsHaveProjectiles(uint32_t* count) const
{
    return StatusOfRecords(
        table.Count(), [this](uint32_t i) { return GetWeapon(i); },
        [this](uint32_t i, const Record&) { return WeaponHasProjectile(i); }, count);
}
