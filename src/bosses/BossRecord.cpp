/*
 * Builds, repairs and compares boss records in memory. The default maker clears the whole record
 * and then sets what is not zero. The validator edits a record in place and gathers the small
 * helpers' results into one answer, so a caller can tell whether the values differ from those it
 * passed in. The comparison changes neither input: it blanks the ignored fields in two copies and
 * compares the remaining bytes. None of the three checks its record for null, and none keeps state
 * between calls.
 */
#include <cstring>

#include "BossPropertiesResource.h"
#include "RecordValidation.h"
#include "VersionedRecordHeader.h"

using namespace BossLayout;
using record_validation::ClampFlag;
using record_validation::SwapIfGreater;

namespace {

// Replaces a value below `low` (or not a number) with `replacement`.
bool Below(float& value, float low, float replacement)
{
    // Written as a negated >= because every comparison with a NaN is false: `value < low` would
    // let a NaN through.
    if (!(value >= low))
    {
        value = replacement;
        return true;
    }
    return false;
}

// A range whose ends may not be negative, then in order.
bool NonNegativeRange(float& low, float& high)
{
    // Both ends are floored before the swap, so it never has to order a NaN. For example, 5 and -2
    // become 5 and 0, then 0 and 5.
    bool changed = Below(low, 0.0f, 0.0f);
    changed |= Below(high, 0.0f, 0.0f);
    changed |= SwapIfGreater(low, high);
    return changed;
}

// Taking the array by reference keeps its length, so the loop covers every slot whichever field is
// passed.
template <size_t N>
bool Flags(uint32_t (&flags)[N])
{
    bool changed = false;
    // The |= evaluates its right side even when `changed` is already true. A short-circuiting ||
    // would leave the flags after the first repaired one unchecked.
    for (uint32_t& flag : flags)
        changed |= ClampFlag(flag);
    return changed;
}

// Presets 0 to 43 are kept, and 44 or more falls back to 0. The word is unsigned, so there is no
// lower bound to test.
bool Preset(uint32_t& preset)
{
    if (preset <= kLastDistortionPreset)
        return false;
    preset = 0;
    return true;
}

} // namespace

// A field with no terminator gives its full length, 256 for the long texts, and a null text gives
// 0.
size_t BossTextLength(const char* text, size_t fieldLength)
{
    return text != nullptr ? strnlen(text, fieldLength) : 0;
}

void MakeDefaultBossRecord(BossPropertiesResource* record)
{
    BossPropertiesResource& r = *record;
    // Has to come first, as it would wipe anything set earlier. Flags, counts, offsets and texts
    // get their zero default from here alone.
    std::memset(&r, 0, sizeof(r));
    VersionedRecordHeader::Make(kType).Write(r.header, false);
    for (uint32_t* word : {&r.baseImageID, &r.impactExplosionID, &r.impactExplosionIndex, &r.deathExplosionID,
                           &r.deathExplosionIndex, &r.secondDeathExplosionID, &r.secondDeathExplosionIndex})
        *word = kNone;
    // The flags stay 0 from the clear, so each reference starts switched off as well as pointing
    // at nothing.
    for (BossReference* reference : {&r.sound1, &r.impactSound, &r.deathSound, &r.ambientSound, &r.destructionSound,
                                     &r.radio[0], &r.radio[1], &r.radio[2], &r.radio[3], &r.preDeathExplosion,
                                     &r.finalSound, &r.arrivalSound})
        reference->id = reference->index = kNone;
    for (uint32_t i = 0; i < kOverlays; i++)
        r.overlayImageID[i] = kNone;
    for (uint32_t i = 0; i < kTurrets; i++)
        r.turretID[i] = r.turretIndex[i] = kNone;
    for (uint32_t i = 0; i < kSpotKinds; i++)
        r.damageSpotParticleID[i] = r.damageSpotParticleIndex[i] = kNone;
    // The circle count itself stays 0; the radius is only a starting value for slots enabled
    // later.
    for (uint32_t i = 0; i < kCircles; i++)
        r.circleRadius[i] = 16.0f;
    for (uint32_t i = 0; i < kSplits; i++)
        r.bossSplitID[i] = r.bossSplitIndex[i] = r.aircraftSplitID[i] = r.aircraftSplitIndex[i] = kNone;
    for (uint32_t i = 0; i < kGoodies; i++)
        r.goodyID[i] = r.goodyIndex[i] = kNone;
    for (uint32_t i = 0; i < kEmitters; i++)
    {
        r.emitterParticleID[i] = r.emitterParticleIndex[i] = kNone;
        r.emitterRate[i] = 24.0f;
    }
    r.damageSpotRate = 16.0f;
    r.altitude = 32.0f;
    // Defaults with a floor in ValidateBossRecord must not lie below it, or a fresh record would
    // be reported as changed. Hit points sit exactly on their floor of 1.
    r.minimumHitPoints = r.maximumHitPoints = 1.0f;
    r.awarenessDistance = 256.0f;
    r.minimumSpeed = r.maximumSpeed = 20.0f;
    r.minimumTurnRate = r.maximumTurnRate = 10.0f;
    r.minimumTurnAcceleration = r.maximumTurnAcceleration = 10.0f;
    r.minimumWanderAngle = 30.0f, r.maximumWanderAngle = 45.0f;
    r.minimumSpare = 1.0f, r.maximumSpare = 2.0f;
    r.baseScore = 1000, r.scorePerLevel = 100;
    r.minimumRadioPause = r.maximumRadioPause = 30.0f;
    r.dyingTime = 3.0f;
}

bool ValidateBossRecord(BossPropertiesResource* record)
{
    BossPropertiesResource& r = *record;
    bool changed = ClampFlag(r.baseImageFlag);
    changed |= ClampFlag(r.overlaysPresent);
    changed |= Flags(r.overlayFlag);
    changed |= Flags(r.turretFlag);
    changed |= ClampFlag(r.impactExplosionFlag);
    changed |= ClampFlag(r.deathExplosionFlag);
    changed |= Flags(r.damageStageFlag);
    changed |= Below(r.damageSpotRate, 0.0f, 0.0f);
    // Both ends are raised to 1 before they are ordered: 50 and 0 become 50 and 1, then 1 and 50.
    changed |= Below(r.minimumHitPoints, 1.0f, 1.0f);
    changed |= Below(r.maximumHitPoints, 1.0f, 1.0f);
    changed |= SwapIfGreater(r.minimumHitPoints, r.maximumHitPoints);
    // The arrays have 16 slots but the count stops at 15, so a stored 16 becomes 15. The loop
    // below still checks all 16 slots, whatever the count.
    if (r.circleCount > kLastUsableCircleCount)
    {
        r.circleCount = kLastUsableCircleCount;
        changed = true;
    }
    for (uint32_t i = 0; i < kCircles; i++)
    {
        changed |= ClampFlag(r.circleFlag[i]);
        changed |= Below(r.circleRadius[i], 0.0f, 0.0f);
        changed |= ClampFlag(r.circleDeathFlag[i]);
    }
    changed |= Below(r.awarenessDistance, 0.0f, 0.0f);
    changed |= NonNegativeRange(r.minimumSpeed, r.maximumSpeed);
    changed |= NonNegativeRange(r.minimumTurnRate, r.maximumTurnRate);
    changed |= NonNegativeRange(r.minimumTurnAcceleration, r.maximumTurnAcceleration);
    changed |= NonNegativeRange(r.minimumWanderAngle, r.maximumWanderAngle);
    changed |= NonNegativeRange(r.minimumSpare, r.maximumSpare);
    changed |= ClampFlag(r.turretLossFlag);
    for (BossReference* sound : {&r.sound1, &r.impactSound, &r.deathSound, &r.ambientSound, &r.destructionSound})
        changed |= ClampFlag(sound->flag);
    changed |= ClampFlag(r.splitFlag);
    for (uint32_t i = 0; i < kSplits; i++)
    {
        changed |= ClampFlag(r.bossSplitFlag[i]);
        // Negative headings are floored, not wrapped round the circle: -30 to 30 becomes 0 to 30.
        changed |= NonNegativeRange(r.bossSplitMinimumHeading[i], r.bossSplitMaximumHeading[i]);
    }
    for (uint32_t i = 0; i < kSplits; i++)
    {
        changed |= ClampFlag(r.aircraftSplitFlag[i]);
        changed |= NonNegativeRange(r.aircraftSplitMinimumHeading[i], r.aircraftSplitMaximumHeading[i]);
    }
    changed |= ClampFlag(r.goodyFlag);
    for (uint32_t i = 0; i < kGoodies; i++)
    {
        changed |= ClampFlag(r.goodySlotFlag[i]);
        // Put in order without counting as a change.
        SwapIfGreater(r.goodyMinimumCount[i], r.goodyMaximumCount[i]);
        changed |= record_validation::BoundGoodyCount(r.goodyMinimumCount[i]);
        changed |= record_validation::BoundGoodyCount(r.goodyMaximumCount[i]);
    }
    changed |= Below(r.collisionDamage, 0.0f, 0.0f);
    for (BossReference& entry : r.radio)
        changed |= ClampFlag(entry.flag);
    // Pauses have a floor of 10, not 0: 4 to 60 becomes 10 to 60.
    changed |= Below(r.minimumRadioPause, 10.0f, 10.0f);
    changed |= Below(r.maximumRadioPause, 10.0f, 10.0f);
    changed |= SwapIfGreater(r.minimumRadioPause, r.maximumRadioPause);
    changed |= ClampFlag(r.dyingSequenceFlag);
    changed |= Below(r.dyingTime, 0.0f, 0.0f);
    changed |= ClampFlag(r.preDeathExplosion.flag);
    changed |= ClampFlag(r.finalSound.flag);
    changed |= ClampFlag(r.arrivalSound.flag);
    changed |= ClampFlag(r.spareFlag);
    // This write and the clearing of the tail leave `changed` alone, so a record altered only here
    // still returns false.
    r.text6[kShortTextLength - 1] = 0;
    std::memset(r.reserved, 0, sizeof(r.reserved));
    changed |= Preset(r.startDistortion);
    changed |= Preset(r.dyingDistortion);
    changed |= Preset(r.destructionDistortion);
    // Only a rate equal to zero is replaced, with the same 24 that MakeDefaultBossRecord sets.
    for (float& rate : r.emitterRate)
        if (rate == 0.0f)
        {
            rate = 24.0f;
            changed = true;
        }
    return changed;
}

bool SameBossValues(const BossPropertiesResource& a, const BossPropertiesResource& b)
{
    auto comparable = [](const BossPropertiesResource& source) {
        // Works on a copy, so the caller's records keep their indexes and image slots.
        BossPropertiesResource r = source;
        r.baseImage = 0;
        std::memset(r.overlayImage, 0, sizeof(r.overlayImage));
        // The ID beside each cleared index is still compared, so references to different resources
        // still count as different.
        r.impactExplosionIndex = r.deathExplosionIndex = 0;
        std::memset(r.turretIndex, 0, sizeof(r.turretIndex));
        std::memset(r.damageSpotParticleIndex, 0, sizeof(r.damageSpotParticleIndex));
        for (BossReference* reference : {&r.sound1, &r.impactSound, &r.deathSound, &r.ambientSound,
                                         &r.destructionSound, &r.radio[0], &r.radio[1], &r.radio[2], &r.radio[3],
                                         &r.preDeathExplosion, &r.finalSound, &r.arrivalSound})
            reference->index = 0;
        // The boss split slots are not compared at all.
        std::memset(r.bossSplitFlag, 0, sizeof(r.bossSplitFlag));
        std::memset(r.bossSplitID, 0, sizeof(r.bossSplitID));
        std::memset(r.bossSplitIndex, 0, sizeof(r.bossSplitIndex));
        std::memset(r.bossSplitX, 0, sizeof(r.bossSplitX));
        std::memset(r.bossSplitY, 0, sizeof(r.bossSplitY));
        std::memset(r.bossSplitMinimumHeading, 0, sizeof(r.bossSplitMinimumHeading));
        std::memset(r.bossSplitMaximumHeading, 0, sizeof(r.bossSplitMaximumHeading));
        // Only the index is cleared here: the aircraft slots' flags, IDs, offsets and headings all
        // take part in the comparison.
        std::memset(r.aircraftSplitIndex, 0, sizeof(r.aircraftSplitIndex));
        std::memset(r.goodyIndex, 0, sizeof(r.goodyIndex));
        r.secondDeathExplosionIndex = 0;
        // Texts compare as texts: what follows a terminator does not count.
        for (char* text : {r.text1, r.text2, r.text3, r.text4, r.text5})
        {
            // Zeroing from the terminator on makes "AB" followed by old bytes equal to a clean
            // "AB". A text that fills its field has nothing left to zero.
            const size_t length = BossTextLength(text, kTextLength);
            std::memset(text + length, 0, kTextLength - length);
        }
        const size_t length = BossTextLength(r.text6, kShortTextLength);
        std::memset(r.text6 + length, 0, kShortTextLength - length);
        std::memset(r.reserved, 0, sizeof(r.reserved));
        return r;
    };
    const BossPropertiesResource left = comparable(a), right = comparable(b);
    // Starts after the 32-byte header, so records differing only there are equal. The comparison
    // is bytewise: 0.0 and -0.0 differ, while NaNs with identical bits match. A new field that is
    // filled at load must be blanked above, or it will make equal records differ.
    return std::memcmp(reinterpret_cast<const uint8_t*>(&left) + 32, reinterpret_cast<const uint8_t*>(&right) + 32,
                       sizeof(left) - 32) == 0;
}
