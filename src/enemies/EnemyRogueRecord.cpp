/*
 * Holds the rogue record's defaults, validation and comparison. Each of the three copies the
 * stretches shared with the enemy aircraft into a temporary aircraft record, or back from one,
 * lets the aircraft's own function do that part and then handles the rogue's remaining fields. A
 * change to the aircraft's rules therefore reaches rogues as well. The copies go by byte offsets,
 * so they rely on both structs keeping the same field order within the stretches.
 */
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
// The end is exclusive: bombChance is the first field the aircraft record does not share, and the
// rogue's own rules start with it.
constexpr size_t kSharedEnd = offsetof(ERR, bombChance);
// Three extra slots of three 4-byte words make 36 (0x24) bytes, so the rogue's offset 0x9C
// corresponds to 0x78 here.
constexpr size_t kAircraftSharedBegin = offsetof(EAR, hasImpactExplosion);
// Both copies use the image offsets unchanged for the two structs, which holds only while their
// weapon slots begin at the same place.
static_assert(offsetof(EAR, hasPrimaryWeapon) == kImagesEnd);

// Fills just the two stretches. The aircraft's header and weapon slot keep what they held, so the
// caller must give the aircraft its defaults first.
void ToAircraft(const ERR& rogue, EAR* aircraft)
{
    std::memcpy(reinterpret_cast<uint8_t*>(aircraft) + kImagesBegin, reinterpret_cast<const uint8_t*>(&rogue) + kImagesBegin,
                kImagesEnd - kImagesBegin);
    std::memcpy(reinterpret_cast<uint8_t*>(aircraft) + kAircraftSharedBegin,
                reinterpret_cast<const uint8_t*>(&rogue) + kSharedBegin, kSharedEnd - kSharedBegin);
}

// The reverse of ToAircraft; the rogue's header, its weapon slots and the fields from bombChance
// on are left alone.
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
    // Clearing comes first, since it would wipe the shared defaults copied in below. It also sets
    // the flags that are not mentioned later to 0.
    std::memset(&r, 0, sizeof r);
    EAR aircraft;
    MakeDefaultEnemyAircraftRecord(&aircraft);
    FromAircraft(aircraft, &r);
    VersionedRecordHeader::Make(kType).Write(r.header, false);
    // After the clearing these words are 0, which would read as a real index, so IDs and indexes
    // have to be set to none one by one.
    for (uint32_t i = 0; i < kPrimaryWeapons; ++i)
        r.primaryWeaponID[i] = r.primaryWeaponIndex[i] = kNone;
    r.parachuteImageID = r.parachuteImageSpare = kNone;
    r.bailOutParticleID = r.bailOutParticleIndex = kNone;
    // The count is set although the particles are switched off, so turning on the flag alone gives
    // a usable amount.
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
    // The defaults give the aircraft's header and weapon slot defined values before its rules run;
    // ToAircraft does not write them.
    MakeDefaultEnemyAircraftRecord(&aircraft);
    ToAircraft(r, &aircraft);
    bool changed = ValidateEnemyAircraftRecord(&aircraft);
    // The aircraft's rules worked on the temporary copy, so their corrections reach the rogue only
    // through this copy back.
    FromAircraft(aircraft, &r);
    changed |= ClampEachFlag(r.hasPrimaryWeapon);
    changed |= Within(r.bombChance, 0.0f, 100.0f);
    changed |= ClampEachFlag({&r.hasParachute, &r.hasBailOutParticles, &r.hasLandingParticles, &r.hasSightingMessage,
                              &r.hasOutOfViewMessage, &r.hasTauntMessage, &r.hasDefeatMessage});
    changed |= FloorEach(10.0f, {&r.minMessageInterval, &r.maxMessageInterval});
    // The floor is applied before the swap. An interval of 40 to 5 first becomes 40 to 10 and then
    // 10 to 40, which gives StartPilotMessage ordered bounds to draw between.
    changed |= record_validation::SwapIfGreater(r.minMessageInterval, r.maxMessageInterval);
    changed |= ClampFlag(r.hasEscapeParticlesA);
    changed |= Floor(r.escapeParticlesARate, 0.0f);
    changed |= ClampEachFlag({&r.escapeParticlesAFadeScaled, &r.hasEscapeParticlesB});
    changed |= Floor(r.escapeParticlesBRate, 0.0f);
    changed |= ClampEachFlag({&r.escapeParticlesBFadeScaled, &r.hasArrivalSound, &r.hasEscapeUnitEffects,
                              &r.hasEscapeUnitExplosion, &r.hasEscapeUnitHitSound, &r.hasEscapeUnitCrySound,
                              &r.spareTextFlag});
    changed |= Terminate(r.spareText);
    // The fallback 0 is the value for which StartEscape starts no distortion.
    changed |= AtMost(r.escapeDistortion, kLastDistortionPreset, 0);
    changed |= AtMost(r.destructionDistortion, kLastDistortionPreset, 0);
    std::memset(r.reserved, 0, sizeof r.reserved);
    return changed;
}

bool SameEnemyRogueValues(const EnemyRoguePropertiesResource& a, const EnemyRoguePropertiesResource& b)
{
    EAR left, right;
    // Both sides start from the same defaults, so the parts ToAircraft leaves out are equal and
    // cannot make two rogues differ.
    MakeDefaultEnemyAircraftRecord(&left);
    MakeDefaultEnemyAircraftRecord(&right);
    ToAircraft(a, &left);
    ToAircraft(b, &right);
    if (!SameEnemyAircraftValues(left, right))
        return false;
    // The second comparison covers what the aircraft's one could not see. Whatever is not cleared
    // here counts as a difference, so a new field filled in at load needs a line of its own.
    return SameOnceCleared(a, b, [](ERR& r) {
        // The header and the stretches compared above; the weapon slots' flags and IDs stay.
        uint8_t* bytes = reinterpret_cast<uint8_t*>(&r);
        std::memset(bytes, 0, kImagesEnd);
        // Indexes depend on what is loaded, whereas the slots' flags and IDs are the stored
        // choice.
        std::memset(r.primaryWeaponIndex, 0, sizeof r.primaryWeaponIndex);
        std::memset(bytes + kSharedBegin, 0, kSharedEnd - kSharedBegin);
        r.parachuteImageSpare = r.parachuteImage = 0;
        r.bailOutParticleIndex = r.landingParticleIndex = 0;
        r.sightingMessageIndex = r.outOfViewMessageIndex = r.tauntMessageIndex = r.defeatMessageIndex = 0;
        r.arrivalSoundIndex = 0;
        std::memset(r.reserved, 0, sizeof r.reserved);
        // Bytes behind the terminator are leftovers, so two texts that read the same compare as
        // equal.
        ClearAfterText(r.spareText);
    });
}
