#include "EnemyRogueRecord.h"

#include <cstring>

#include "EnemyRecordRules.h"
#include "RecordValidation.h"
#include "VersionedRecordHeader.h"

using namespace EnemyRogueLayout;
using record_validation::ClampFlag;
using namespace enemy_record_rules;

namespace {

// The rogue repeats the enemy aircraft record in two stretches: the images
// at the same offsets, and the rest moved back by its three extra weapon
// slots. The aircraft's defaults, rules and comparison apply to both through
// an aircraft record that holds them.
constexpr size_t kImagesBegin = offsetof(ERR, hasNormalImage);
constexpr size_t kImagesEnd = offsetof(ERR, hasPrimaryWeapon);
constexpr size_t kSharedBegin = offsetof(ERR, hasImpactExplosion);
constexpr size_t kSharedEnd = offsetof(ERR, bombChance);
constexpr size_t kAircraftSharedBegin = offsetof(EAR, hasImpactExplosion);
static_assert(offsetof(EAR, hasPrimaryWeapon) == kImagesEnd);

void ToAircraft(const ERR& rogue, EAR* aircraft)
{
    std::memcpy(reinterpret_cast<uint8_t*>(aircraft) + kImagesBegin, reinterpret_cast<const uint8_t*>(&rogue) + kImagesBegin,
                kImagesEnd - kImagesBegin);
    std::memcpy(reinterpret_cast<uint8_t*>(aircraft) + kAircraftSharedBegin,
                reinterpret_cast<const uint8_t*>(&rogue) + kSharedBegin, kSharedEnd - kSharedBegin);
}

void FromAircraft(const EAR& aircraft, ERR* rogue)
{
    std::memcpy(reinterpret_cast<uint8_t*>(rogue) + kImagesBegin, reinterpret_cast<const uint8_t*>(&aircraft) + kImagesBegin,
                kImagesEnd - kImagesBegin);
    std::memcpy(reinterpret_cast<uint8_t*>(rogue) + kSharedBegin,
                reinterpret_cast<const uint8_t*>(&aircraft) + kAircraftSharedBegin, kSharedEnd - kSharedBegin);
}

} // namespace

void MakeDefaultEnemyRogueRecord(EnemyRoguePropertiesResource* record)
{
    ERR& r = *record;
    std::memset(&r, 0, sizeof r);
    EAR aircraft;
    MakeDefaultEnemyAircraftRecord(&aircraft);
    FromAircraft(aircraft, &r);
    VersionedRecordHeader::Make(kType).Write(r.header, false);
    for (uint32_t i = 0; i < kPrimaryWeapons; ++i)
        r.primaryWeaponID[i] = r.primaryWeaponIndex[i] = kNone;
    r.parachuteImageID = r.parachuteImageSpare = kNone;
    r.bailOutParticleID = r.bailOutParticleIndex = kNone;
    r.bailOutParticleCount = 16;
    r.landingParticleID = r.landingParticleIndex = kNone;
    r.landingParticleCount = 16;
    for (uint32_t* id : {&r.sightingMessageID, &r.sightingMessageIndex, &r.outOfViewMessageID,
                         &r.outOfViewMessageIndex, &r.tauntMessageID, &r.tauntMessageIndex, &r.defeatMessageID,
                         &r.defeatMessageIndex, &r.escapeParticlesAID, &r.escapeParticlesAIndex,
                         &r.escapeParticlesBID, &r.escapeParticlesBIndex, &r.arrivalSoundID, &r.arrivalSoundIndex,
                         &r.escapeUnitExplosionID, &r.escapeUnitExplosionIndex, &r.escapeUnitHitSoundID,
                         &r.escapeUnitHitSoundIndex, &r.escapeUnitCrySoundID, &r.escapeUnitCrySoundIndex})
        *id = kNone;
    r.minMessageInterval = r.maxMessageInterval = 30.0f;
    r.escapeParticlesARate = r.escapeParticlesBRate = 16.0f;
    r.escapeParticlesAFadeScaled = r.escapeParticlesBFadeScaled = 1;
}

bool ValidateEnemyRogueRecord(EnemyRoguePropertiesResource* record)
{
    ERR& r = *record;
    EAR aircraft;
    MakeDefaultEnemyAircraftRecord(&aircraft);
    ToAircraft(r, &aircraft);
    bool changed = ValidateEnemyAircraftRecord(&aircraft);
    FromAircraft(aircraft, &r);
    for (uint32_t& flag : r.hasPrimaryWeapon)
        changed |= ClampFlag(flag);
    changed |= Within(r.bombChance, 0.0f, 100.0f);
    changed |= ClampFlag(r.hasParachute);
    changed |= ClampFlag(r.hasBailOutParticles);
    changed |= ClampFlag(r.hasLandingParticles);
    changed |= ClampFlag(r.hasSightingMessage);
    changed |= ClampFlag(r.hasOutOfViewMessage);
    changed |= ClampFlag(r.hasTauntMessage);
    changed |= ClampFlag(r.hasDefeatMessage);
    changed |= Floor(r.minMessageInterval, 10.0f);
    changed |= Floor(r.maxMessageInterval, 10.0f);
    if (r.minMessageInterval > r.maxMessageInterval)
    {
        std::swap(r.minMessageInterval, r.maxMessageInterval);
        changed = true;
    }
    changed |= ClampFlag(r.hasEscapeParticlesA);
    changed |= Floor(r.escapeParticlesARate, 0.0f);
    changed |= ClampFlag(r.escapeParticlesAFadeScaled);
    changed |= ClampFlag(r.hasEscapeParticlesB);
    changed |= Floor(r.escapeParticlesBRate, 0.0f);
    changed |= ClampFlag(r.escapeParticlesBFadeScaled);
    changed |= ClampFlag(r.hasArrivalSound);
    changed |= ClampFlag(r.hasEscapeUnitEffects);
    changed |= ClampFlag(r.hasEscapeUnitExplosion);
    changed |= ClampFlag(r.hasEscapeUnitHitSound);
    changed |= ClampFlag(r.hasEscapeUnitCrySound);
    changed |= ClampFlag(r.spareTextFlag);
    changed |= Terminate(r.spareText);
    changed |= AtMost(r.escapeDistortion, kLastDistortionPreset, 0);
    changed |= AtMost(r.destructionDistortion, kLastDistortionPreset, 0);
    std::memset(r.reserved, 0, sizeof r.reserved);
    return changed;
}

bool SameEnemyRogueValues(const EnemyRoguePropertiesResource& a, const EnemyRoguePropertiesResource& b)
{
    EAR left, right;
    MakeDefaultEnemyAircraftRecord(&left);
    MakeDefaultEnemyAircraftRecord(&right);
    ToAircraft(a, &left);
    ToAircraft(b, &right);
    if (!SameEnemyAircraftValues(left, right))
        return false;
    auto own = [](const ERR& source) {
        ERR r = source;
        std::memset(&r, 0, kSharedEnd); // the header and the stretches compared above
        std::memcpy(r.hasPrimaryWeapon, source.hasPrimaryWeapon, sizeof r.hasPrimaryWeapon);
        std::memcpy(r.primaryWeaponID, source.primaryWeaponID, sizeof r.primaryWeaponID);
        r.parachuteImageSpare = r.parachuteImage = 0;
        r.bailOutParticleIndex = r.landingParticleIndex = 0;
        r.sightingMessageIndex = r.outOfViewMessageIndex = r.tauntMessageIndex = r.defeatMessageIndex = 0;
        r.arrivalSoundIndex = 0;
        std::memset(r.reserved, 0, sizeof r.reserved);
        ClearAfterText(r.spareText);
        return r;
    };
    const ERR l = own(a), rr = own(b);
    return std::memcmp(&l, &rr, sizeof l) == 0;
}
