// The weapon record ('WEAP', 264 bytes): the gun mount of one carrier, with
// the emitter records in its eight slots, where and at which angle each sits
// on the carrier, its fire sound and the timing of its trigger (refire,
// repeat and charge).
//
// The record is described once, by the struct and its field table below; the
// manager's reader, the data builder, the fuzz target and the tests all go
// through them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>

#include "RecordLayout.h"
#include "VersionedRecordHeader.h"

struct WeaponPropertiesResource
{
    static constexpr uint32_t kType = FourCharCode("WEAP");
    static constexpr uint32_t kVersion = 0x01010101;
    // Records of this version or older go through the upgrade hook.
    static constexpr uint32_t kUpgradeThreshold = 0x01010100;
    static constexpr uint32_t kNone = 99999999;
    static constexpr uint32_t kSlots = 8;

    uint32_t header[8];
    uint32_t hasEmitter[kSlots];
    uint32_t emitterID[kSlots];
    uint32_t emitterIndex[kSlots]; // filled at load time
    float mountX[kSlots];          // to the side of the carrier
    float mountY[kSlots];          // forward of the carrier
    float mountAngle[kSlots];      // degrees, clockwise from the carrier's bearing
    uint32_t hasFireSound, fireSoundID, fireSoundIndex;
    float refireDelay, repeatDelay, chargeTime, maxChargePower;
    uint32_t reserved[3];
};
static_assert(sizeof(WeaponPropertiesResource) == 264);
static_assert(offsetof(WeaponPropertiesResource, hasEmitter) == 32);
static_assert(offsetof(WeaponPropertiesResource, emitterIndex) == 96);
static_assert(offsetof(WeaponPropertiesResource, mountAngle) == 192);
static_assert(offsetof(WeaponPropertiesResource, hasFireSound) == 224);
static_assert(offsetof(WeaponPropertiesResource, refireDelay) == 236);
static_assert(offsetof(WeaponPropertiesResource, maxChargePower) == 248);
static_assert(offsetof(WeaponPropertiesResource, reserved) == 252);

// Every word from byte 32 on is a number converted by the container's byte
// order, the reserved words included.
#define WEAPON_NUMBER(member) RECORD_FIELD(WeaponPropertiesResource, member, ResourceLayout::kSwapAlways)
#define WEAPON_SLOTS(member) RECORD_ARRAY(WeaponPropertiesResource, member, ResourceLayout::kSwapAlways)
namespace WeaponLayout {

constexpr uint32_t kFirstID = 1000;
constexpr uint32_t kLastID = 1500;
constexpr uint32_t kCapacity = 500;

inline constexpr ResourceLayout::LayoutField kFields[] = {
    WEAPON_SLOTS(header),
    WEAPON_SLOTS(hasEmitter), WEAPON_SLOTS(emitterID), WEAPON_SLOTS(emitterIndex),
    WEAPON_SLOTS(mountX), WEAPON_SLOTS(mountY), WEAPON_SLOTS(mountAngle),
    WEAPON_NUMBER(hasFireSound), WEAPON_NUMBER(fireSoundID), WEAPON_NUMBER(fireSoundIndex),
    WEAPON_NUMBER(refireDelay), WEAPON_NUMBER(repeatDelay), WEAPON_NUMBER(chargeTime),
    WEAPON_NUMBER(maxChargePower),
    WEAPON_SLOTS(reserved),
};
#undef WEAPON_NUMBER
#undef WEAPON_SLOTS
static_assert(RecordLayout::Fits(kFields, sizeof(WeaponPropertiesResource)));
// The record's own fields, after the versioned header.
inline constexpr std::span<const ResourceLayout::LayoutField> kOwnFields(kFields + 1, std::size(kFields) - 1);

} // namespace WeaponLayout

// The record's rules (WeaponRecord.cpp), in host order: the record a new one
// starts as, the validation (true when it changed a field) and the editor's
// duplicate test.
void MakeDefaultWeaponRecord(WeaponPropertiesResource* record);
bool ValidateWeaponRecord(WeaponPropertiesResource* record);
bool SameWeaponValues(const WeaponPropertiesResource& a, const WeaponPropertiesResource& b);
