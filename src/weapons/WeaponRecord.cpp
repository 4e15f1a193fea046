#include <cmath>
#include <cstring>

#include "RecordValidation.h"
#include "WeaponPropertiesResource.h"

namespace {

using Record = WeaponPropertiesResource;
constexpr uint32_t kSlots = Record::kSlots;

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

// The duplicate test: the slots' flags, emitters and mounts, the fire sound
// and the timings, word for word.
bool SameWeaponValues(const WeaponPropertiesResource& a, const WeaponPropertiesResource& b)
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

void MakeDefaultWeaponRecord(WeaponPropertiesResource* record)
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

bool ValidateWeaponRecord(WeaponPropertiesResource* record)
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
