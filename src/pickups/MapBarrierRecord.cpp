/*
 * Builds, repairs and compares map barrier records. MakeDefaultMapBarrierRecord fills in a
 * complete starting record, ValidateMapBarrierRecord forces an existing one into its ranges in
 * place and reports whether it had to, and SameMapBarrierValues compares two byte by byte. The
 * first two do not test their pointer, so it must not be null.
 */
#include <cstring>

#include "MapBarrierPropertiesResource.h"
#include "RecordValidation.h"
#include "VersionedRecordHeader.h"

using namespace MapBarrierLayout;
using record_validation::ClampFlag;

namespace {

// Raises a value below `low` (or not a number) to `low`.
bool Floor(float& value, float low)
{
    // The negated test is what catches not a number, which fails every ordered comparison: value <
    // low would let it through.
    if (!(value >= low))
    {
        value = low;
        return true;
    }
    return false;
}

// Into [low, high]; not a number counts as below.
bool Range(float& value, float low, float high)
{
    const bool raised = Floor(value, low);
    if (value > high)
    {
        value = high;
        return true;
    }
    return raised;
}

// A pulse: both percents into [0, 100], ordered, cycles not negative.
bool ValidatePulse(float& maximum, float& minimum, float& cycles)
{
    bool changed = Range(maximum, 0.0f, 100.0f);
    changed |= Range(minimum, 0.0f, 100.0f);
    // Swapping keeps both values: a maximum of 20 with a minimum of 60 becomes 60 and 20. The
    // range checks above have already removed not a number, which would defeat this comparison.
    if (maximum < minimum)
    {
        const float low = maximum;
        maximum = minimum;
        minimum = low;
        changed = true;
    }
    changed |= Floor(cycles, 0.0f);
    return changed;
}

} // namespace

void MakeDefaultMapBarrierRecord(MapBarrierPropertiesResource* record)
{
    MapBarrierPropertiesResource& r = *record;
    // Fields not set below, such as the flags and secondPulseStartPhase, stay at zero.
    std::memset(&r, 0, sizeof(r));
    VersionedRecordHeader::Make(kType).Write(r.header, false);
    for (uint32_t* word : {&r.baseMiddleID, &r.overlayMiddleID, &r.baseEndID, &r.overlayEndID,
                           &r.weaponImpactExplosionID, &r.weaponImpactExplosionIndex, &r.craftImpactExplosionID,
                           &r.craftImpactExplosionIndex, &r.weaponImpactSoundID, &r.weaponImpactSoundIndex,
                           &r.craftImpactSoundID, &r.craftImpactSoundIndex, &r.thirdSoundID, &r.thirdSoundIndex})
        *word = kNone;
    r.damage = 1.0f;
    r.shipPushPercent = 1.0f;
    r.enemyPushPercent = 1.0f;
    r.firstPulseMaximum = r.firstPulseMinimum = 100.0f;
    r.firstPulseCycles = 1.0f;
    r.secondPulseMaximum = r.secondPulseMinimum = 100.0f;
    r.secondPulseCycles = 1.0f;
}

bool ValidateMapBarrierRecord(MapBarrierPropertiesResource* record)
{
    MapBarrierPropertiesResource& r = *record;
    bool changed = false;
    // Using |= rather than || makes every check run, even after an earlier one has changed
    // something.
    for (uint32_t* flag :
         {&r.baseMiddleFlag, &r.overlayMiddleFlag, &r.baseEndFlag, &r.overlayEndFlag, &r.baseMiddleAdditiveFlag,
          &r.baseEndAdditiveFlag, &r.weaponImpactExplosionFlag, &r.craftImpactExplosionFlag, &r.blocksShipFlag,
          &r.blocksEnemyCraftFlag, &r.blocksProjectilesFlag, &r.oneSidedFlag, &r.damageFlag, &r.shipPushFlag,
          &r.enemyPushFlag, &r.weaponImpactSoundFlag, &r.craftImpactSoundFlag, &r.thirdSoundFlag,
          &r.deflectsProjectilesFlag, &r.keptFlag})
        changed |= ClampFlag(*flag);
    changed |= Floor(r.damage, 0.0f);
    changed |= Floor(r.shipPushPercent, 10.0f);
    changed |= Floor(r.enemyPushPercent, 10.0f);
    changed |= ValidatePulse(r.firstPulseMaximum, r.firstPulseMinimum, r.firstPulseCycles);
    changed |= ValidatePulse(r.secondPulseMaximum, r.secondPulseMinimum, r.secondPulseCycles);
    // Clamped, not wrapped: 400 becomes 360, not 40.
    changed |= Range(r.secondPulseStartPhase, 0.0f, 360.0f);
    // Cleared without touching the result, so leftover bytes here do not count as a change.
    std::memset(r.reserved, 0, sizeof(r.reserved));
    return changed;
}

bool SameMapBarrierValues(const MapBarrierPropertiesResource& a, const MapBarrierPropertiesResource& b)
{
    auto comparable = [](const MapBarrierPropertiesResource& source) {
        MapBarrierPropertiesResource r = source;
        // Blanked in the copies, so records that differ only in these fields count as equal.
        r.baseMiddleImage = r.overlayMiddleImage = r.baseEndImage = r.overlayEndImage = 0;
        return r;
    };
    const MapBarrierPropertiesResource left = comparable(a), right = comparable(b);
    // The comparison is of raw bytes from here up to the reserved area, so 0.0 and -0.0 count as
    // different.
    constexpr size_t first = offsetof(MapBarrierPropertiesResource, baseMiddleFlag);
    constexpr size_t end = offsetof(MapBarrierPropertiesResource, reserved);
    return std::memcmp(reinterpret_cast<const uint8_t*>(&left) + first,
                       reinterpret_cast<const uint8_t*>(&right) + first, end - first) == 0;
}
