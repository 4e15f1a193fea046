// The emitter record ('EMIT', 136 bytes): one gun of a weapon, with the
// projectile kind it fires, the damage of a shot, the timing of its own
// bursts (initial delay, shots per burst, interval between shots), its muzzle
// particles and its fire sound.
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

struct EmitterPropertiesResource
{
    static constexpr uint32_t kType = FourCharCode("EMIT");
    static constexpr uint32_t kVersion = 0x01010101;
    // Records of this version or older go through the upgrade hook.
    static constexpr uint32_t kUpgradeThreshold = 0x01010100;
    static constexpr uint32_t kNone = 99999999;

    uint32_t header[8];
    uint32_t projectileID;    // every emitter fires: there is no flag
    uint32_t projectileIndex; // filled at load time
    float delayMin, delayMax;       // seconds before each burst
    float intervalMin, intervalMax; // seconds between two shots of a burst
    uint32_t burstMin, burstMax;    // shots per burst
    float damage;
    uint32_t hasMuzzleParticles, muzzleParticleID, muzzleParticleIndex, muzzleParticleCount;
    uint32_t hasFireSound, fireSoundID, fireSoundIndex;
    uint32_t particlesAlongShot;
    float particleSpeedMin, particleSpeedMax; // percent of the shot's launch speed
    uint32_t reserved[7];
};
static_assert(sizeof(EmitterPropertiesResource) == 136);
static_assert(offsetof(EmitterPropertiesResource, projectileID) == 32);
static_assert(offsetof(EmitterPropertiesResource, delayMin) == 40);
static_assert(offsetof(EmitterPropertiesResource, burstMin) == 56);
static_assert(offsetof(EmitterPropertiesResource, damage) == 64);
static_assert(offsetof(EmitterPropertiesResource, hasFireSound) == 84);
static_assert(offsetof(EmitterPropertiesResource, particlesAlongShot) == 96);
static_assert(offsetof(EmitterPropertiesResource, particleSpeedMax) == 104);
static_assert(offsetof(EmitterPropertiesResource, reserved) == 108);

// Every word from byte 32 on is a number converted by the container's byte
// order, the reserved words included.
#define EMITTER_NUMBER(member) RECORD_FIELD(EmitterPropertiesResource, member, ResourceLayout::kSwapAlways)
namespace EmitterLayout {

constexpr uint32_t kFirstID = 1000;
constexpr uint32_t kLastID = 1500;
constexpr uint32_t kCapacity = 500;

inline constexpr ResourceLayout::LayoutField kFields[] = {
    RECORD_ARRAY(EmitterPropertiesResource, header, ResourceLayout::kSwapAlways),
    EMITTER_NUMBER(projectileID), EMITTER_NUMBER(projectileIndex),
    EMITTER_NUMBER(delayMin), EMITTER_NUMBER(delayMax), EMITTER_NUMBER(intervalMin), EMITTER_NUMBER(intervalMax),
    EMITTER_NUMBER(burstMin), EMITTER_NUMBER(burstMax), EMITTER_NUMBER(damage),
    EMITTER_NUMBER(hasMuzzleParticles), EMITTER_NUMBER(muzzleParticleID), EMITTER_NUMBER(muzzleParticleIndex),
    EMITTER_NUMBER(muzzleParticleCount), EMITTER_NUMBER(hasFireSound), EMITTER_NUMBER(fireSoundID),
    EMITTER_NUMBER(fireSoundIndex), EMITTER_NUMBER(particlesAlongShot),
    EMITTER_NUMBER(particleSpeedMin), EMITTER_NUMBER(particleSpeedMax),
    RECORD_ARRAY(EmitterPropertiesResource, reserved, ResourceLayout::kSwapAlways),
};
#undef EMITTER_NUMBER
static_assert(RecordLayout::Fits(kFields, sizeof(EmitterPropertiesResource)));
// The record's own fields, after the versioned header.
inline constexpr std::span<const ResourceLayout::LayoutField> kOwnFields(kFields + 1, std::size(kFields) - 1);

} // namespace EmitterLayout

// The record's rules (EmitterRecord.cpp), in host order: the record a new one
// starts as, the validation (true when it changed a field) and the editor's
// duplicate test.
void MakeDefaultEmitterRecord(EmitterPropertiesResource* record);
bool ValidateEmitterRecord(EmitterPropertiesResource* record);
bool SameEmitterValues(const EmitterPropertiesResource& a, const EmitterPropertiesResource& b);
