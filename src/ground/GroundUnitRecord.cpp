/*
 * Makes, repairs and compares the record that describes a ground unit. Making a default clears the
 * whole record, writes its header and then sets the values that must not be zero. Validation works
 * in place: it raises low or not-a-number values first, puts minimum and maximum pairs in order
 * after that, and returns whether it altered a value. The comparison works on two copies in which
 * the filled-in fields are blanked, so neither argument changes.
 */
#include <cstring>

#include "GroundUnitPropertiesResource.h"
#include "RecordValidation.h"
#include "VersionedRecordHeader.h"

using namespace GroundUnitLayout;
using record_validation::ClampFlag;
using record_validation::SwapIfGreater;

namespace {

// Raises a value below `low` (or not a number) to `low`.
bool Floor(float& value, float low)
{
    // Written as a negated test because every comparison with a not-a-number is false: `value <
    // low` would let one through.
    if (!(value >= low))
    {
        value = low;
        return true;
    }
    return false;
}

// A mode word: 0 becomes 1, above `highest` becomes `highest`.
bool ClampMode(uint32_t& mode, uint32_t highest)
{
    return record_validation::ClampCurve(mode, highest);
}

// Each bound raised to `low`, then the pair ordered.
bool FloorAndOrder(float& minimum, float& maximum, float low)
{
    // Both floors come before the swap, which could not order a not-a-number. With low 0, the pair
    // 5 and -3 becomes 5 and 0, then 0 and 5.
    bool changed = Floor(minimum, low);
    changed |= Floor(maximum, low);
    changed |= SwapIfGreater(minimum, maximum);
    return changed;
}

} // namespace

void MakeDefaultGroundUnitRecord(GroundUnitPropertiesResource* record)
{
    GroundUnitPropertiesResource& r = *record;
    std::memset(&r, 0, sizeof(r));
    // The header has to follow the memset, which would wipe it.
    VersionedRecordHeader::Make(kType).Write(r.header, false);
    // The memset leaves zeros, but an unset ID or index is marked by kNone, so each reference is
    // set one by one.
    for (uint32_t* word : {&r.bodyImageID, &r.topImageID, &r.bodyWreckImageID, &r.topWreckImageID,
                           &r.impactExplosionID, &r.impactExplosionIndex, &r.deathExplosionID,
                           &r.deathExplosionIndex, &r.droneSoundID, &r.droneSoundIndex, &r.impactSoundID,
                           &r.impactSoundIndex, &r.deathSoundID, &r.deathSoundIndex, &r.fourthSoundID,
                           &r.fourthSoundIndex, &r.flakParticleID, &r.flakParticleIndex, &r.flakSoundID,
                           &r.flakSoundIndex, &r.searchlightImageID, &r.searchlightImageIndex,
                           &r.searchlightSoundID, &r.searchlightSoundIndex})
        *word = kNone;
    for (uint32_t i = 0; i < kTurrets; i++)
        r.turretID[i] = r.turretIndex[i] = kNone;
    for (uint32_t i = 0; i < kDamageStages; i++)
        r.damageStageParticleID[i] = r.damageStageParticleIndex[i] = kNone;
    for (uint32_t i = 0; i < kBays; i++)
        r.bayAircraftID[i] = r.bayAircraftIndex[i] = kNone;
    for (uint32_t i = 0; i < kGoodies; i++)
        r.goodyID[i] = r.goodyIndex[i] = kNone;
    for (float& radius : r.circleRadius)
        radius = 16.0f;
    r.smokeRate = 16.0f;
    r.awarenessDistance = 256.0f;
    r.destructionScore = 100;
    r.destructionScorePerLevel = 10;
    r.launchInterval = 60.0f;
    // Mode words start at 1 because validation turns a 0 into 1; topMode, pathType and flakAimMode
    // therefore pass through it unchanged.
    r.topMode = 1;
    r.topTurningSpeed = 180.0f;
    r.topTurningAcceleration = 180.0f;
    r.pathType = 1;
    r.speed = 32.0f;
    r.roamingTurningSpeed = 180.0f;
    r.spareValue1 = 180.0f;
    r.spareValue2 = 256.0f;
    // Of the flags that validation holds to 0 or 1, only this one starts set.
    r.turretThresholdsFlag = 1;
    r.flakParticleRate = 16.0f;
    r.flakRadius = 16.0f;
    r.flakTimeMinimum = 1.0f;
    r.flakTimeMaximum = 2.0f;
    r.flakDamage = 1.0f;
    r.flakPauseMinimum = 0.5f;
    r.flakPauseMaximum = 1.0f;
    r.reachMinimum = 128.0f;
    r.reachMaximum = 192.0f;
    r.searchlightIntensity = 1.0f;
    r.sweepMinimum = 15.0f;
    r.sweepMaximum = 90.0f;
    r.sweepTimeMinimum = 0.5f;
    r.sweepTimeMaximum = 1.0f;
    r.flakAimMode = 1;
    r.flakRange = 256.0f;
    r.searchlightRange = 256.0f;
}

bool ValidateGroundUnitRecord(GroundUnitPropertiesResource* record)
{
    GroundUnitPropertiesResource& r = *record;
    bool changed = false;
    // The spare flag is left out of this list because its rule further down is a different one.
    for (uint32_t* flag : {&r.bodyImageFlag, &r.topImageFlag, &r.bodyWreckImageFlag, &r.topWreckImageFlag,
                           &r.impactExplosionFlag, &r.deathExplosionFlag, &r.launchFlag, &r.droneSoundFlag,
                           &r.impactSoundFlag, &r.deathSoundFlag, &r.fourthSoundFlag, &r.goodyDropFlag,
                           &r.turretThresholdsFlag, &r.flakFlag, &r.searchlightFlag})
        changed |= ClampFlag(*flag);
    for (uint32_t i = 0; i < kTurrets; i++)
    {
        changed |= ClampFlag(r.turretFlag[i]);
        changed |= ClampFlag(r.turretOnBody[i]);
    }
    for (uint32_t i = 0; i < kDamageStages; i++)
        changed |= ClampFlag(r.damageStageFlag[i]);
    // Each slot is repaired, also those beyond collisionCircleCount, so raising the count later
    // exposes no bad radius.
    for (uint32_t i = 0; i < kCircles; i++)
    {
        changed |= ClampFlag(r.circleFlag[i]);
        changed |= ClampFlag(r.circleDeathExplosionFlag[i]);
        changed |= Floor(r.circleRadius[i], 0.0f);
    }
    for (uint32_t i = 0; i < kBays; i++)
        changed |= ClampFlag(r.bayFlag[i]);
    for (uint32_t i = 0; i < kGoodies; i++)
    {
        changed |= ClampFlag(r.goodyFlag[i]);
        // Goody bounds are only put in order; no lower limit is applied to them here.
        changed |= SwapIfGreater(r.goodyMinimum[i], r.goodyMaximum[i]);
    }
    for (float* value : {&r.smokeRate, &r.awarenessDistance, &r.topTurningSpeed, &r.topTurningAcceleration,
                         &r.speed, &r.roamingTurningSpeed, &r.spareValue1, &r.spareValue2, &r.flakParticleRate,
                         &r.flakRadius, &r.flakDamage, &r.flakRange, &r.searchlightRange})
        changed |= Floor(*value, 0.0f);
    // A default record holds 0 hit points, so its first validation raises both bounds to 1 and
    // reports a change. A minimum of 50 with a maximum of 0 ends as 1 and 50.
    changed |= Floor(r.hitPointsMinimum, 1.0f);
    changed |= Floor(r.hitPointsMaximum, 1.0f);
    changed |= SwapIfGreater(r.hitPointsMinimum, r.hitPointsMaximum);
    if (r.collisionCircleCount > kMaximumCircleCount)
    {
        r.collisionCircleCount = kMaximumCircleCount;
        changed = true;
    }
    // Zero is refused as well as negative and not-a-number values. The replacement is 10, not the
    // 60 a default record starts with.
    if (!(r.launchInterval > 0.0f))
    {
        r.launchInterval = 10.0f;
        changed = true;
    }
    changed |= ClampMode(r.topMode, kHighestTopMode);
    changed |= ClampMode(r.pathType, kHighestPathType);
    changed |= ClampMode(r.flakAimMode, kHighestFlakAimMode);
    // The two time ranges stay at 0.01 or more, while pauses, reaches and sweep angles may be 0.
    changed |= FloorAndOrder(r.flakTimeMinimum, r.flakTimeMaximum, 0.01f);
    changed |= FloorAndOrder(r.sweepTimeMinimum, r.sweepTimeMaximum, 0.01f);
    changed |= FloorAndOrder(r.flakPauseMinimum, r.flakPauseMaximum, 0.0f);
    changed |= FloorAndOrder(r.reachMinimum, r.reachMaximum, 0.0f);
    changed |= FloorAndOrder(r.sweepMinimum, r.sweepMaximum, 0.0f);
    changed |= record_validation::Clamp(r.searchlightIntensity, 0.0f, 1.0f);
    // A not-a-number fails this comparison and becomes 0, so the intensity ends between 0 and 1
    // whatever was stored.
    if (!(r.searchlightIntensity >= 0.0f))
    {
        r.searchlightIntensity = 0.0f;
        changed = true;
    }
    // The spare flag above 1 becomes 0, not 1, as stored data expects.
    if (r.spareFlag > 1)
    {
        r.spareFlag = 0;
        changed = true;
    }
    // A value out of range falls back to 0 here, unlike the mode words, which stop at their
    // highest value.
    if (r.deathDistortion > kHighestDistortion)
    {
        r.deathDistortion = 0;
        changed = true;
    }
    // The reserved bytes are cleared without touching the result, so a record that differs only
    // there is reported as unchanged.
    std::memset(r.reserved, 0, sizeof(r.reserved));
    return changed;
}

bool SameGroundUnitValues(const GroundUnitPropertiesResource& a, const GroundUnitPropertiesResource& b)
{
    // What load fills in (but the goody indexes, which the editors compare)
    // and the bytes after a text's terminator do not count.
    auto comparable = [](const GroundUnitPropertiesResource& source) {
        // Working on a copy keeps the caller's record intact while fields are blanked.
        GroundUnitPropertiesResource r = source;
        r.bodyImage = r.topImage = r.bodyWreckImage = r.topWreckImage = r.searchlightImage = 0;
        for (uint32_t& index : r.turretIndex)
            index = 0;
        for (uint32_t& index : r.damageStageParticleIndex)
            index = 0;
        for (uint32_t& index : r.bayAircraftIndex)
            index = 0;
        r.impactExplosionIndex = r.deathExplosionIndex = 0;
        r.droneSoundIndex = r.impactSoundIndex = r.deathSoundIndex = r.fourthSoundIndex = 0;
        r.flakParticleIndex = r.flakSoundIndex = r.searchlightImageIndex = r.searchlightSoundIndex = 0;
        for (char* text : {r.text1, r.text2, r.text3})
        {
            // A text that fills all 256 bytes has no terminator; the length is then 256 and
            // nothing is cleared.
            const size_t length = strnlen(text, 256);
            std::memset(text + length, 0, 256 - length);
        }
        return r;
    };
    const GroundUnitPropertiesResource left = comparable(a), right = comparable(b);
    // The compared range leaves out what lies before bodyImageFlag and everything from the
    // reserved bytes on. A field placed outside these two marks would not count as a difference.
    constexpr size_t first = offsetof(GroundUnitPropertiesResource, bodyImageFlag);
    constexpr size_t end = offsetof(GroundUnitPropertiesResource, reserved);
    // Values are compared as bytes, so 0.0 and -0.0 count as different.
    return std::memcmp(reinterpret_cast<const uint8_t*>(&left) + first,
                       reinterpret_cast<const uint8_t*>(&right) + first, end - first) == 0;
}
