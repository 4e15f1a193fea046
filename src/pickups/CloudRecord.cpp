/*
 * Supplies the default values, the validation rules and the equality test for stored cloud
 * records. The three functions work on a record alone and keep no state. Validation repairs values
 * in place and reports whether it did, so a second pass over a repaired record reports no change.
 */
#include <array>
#include <cstring>

#include "CloudPropertiesResource.h"
#include "RecordValidation.h"
#include "VersionedRecordHeader.h"

using namespace CloudLayout;
using record_validation::ClampFlag;
using record_validation::SwapIfGreater;

namespace {

// Raises a value below `low` (or not a number) to `low`.
bool Floor(float& value, float low)
{
    // The negated test is deliberate: a comparison with a value that is not a number is false, so
    // it lands here and becomes `low`. Written as `value < low`, it would slip through.
    if (!(value >= low))
    {
        value = low;
        return true;
    }
    return false;
}

// A percent into [0, 100]; not a number counts as below.
bool Percent(float& value)
{
    // The result of the floor is kept for the return: -3 becomes 0 and 150 becomes 100, both
    // reported as changes, while 40 passes untouched.
    const bool raised = Floor(value, 0.0f);
    if (value > 100.0f)
    {
        value = 100.0f;
        return true;
    }
    return raised;
}

} // namespace

void MakeDefaultCloudRecord(CloudPropertiesResource* record)
{
    CloudPropertiesResource& r = *record;
    // Whatever is not set below stays zero: the wander, turn and spin flags, the spin rates, the
    // unused percent, the image slot and the tail.
    std::memset(&r, 0, sizeof(r));
    VersionedRecordHeader::Make(kType).Write(r.header, false);
    r.spriteImageID = r.spriteImageIndex = kNone;
    r.minimumSpeed = 5.0f;
    r.maximumSpeed = 10.0f;
    r.minimumTurnRate = 0.0f;
    r.maximumTurnRate = 1.0f;
    r.minimumHeadingChange = 0.0f;
    r.maximumHeadingChange = 2.0f;
    r.minimumWanderInterval = 10.0f;
    r.maximumWanderInterval = 20.0f;
    r.scalePercent = 100.0f;
    r.redPercent = r.greenPercent = r.bluePercent = 100.0f;
    r.shadowFlag = 1;
    r.height = 64.0f;
    r.shadowIntensityPercent = 50.0f;
}

bool ValidateCloudRecord(CloudPropertiesResource* record)
{
    CloudPropertiesResource& r = *record;
    bool changed = false;
    // 1. Ranges stored as minimum and maximum.
    changed |= SwapIfGreater(r.minimumSpeed, r.maximumSpeed);
    // `|=` runs the call on its right even when an earlier rule has already changed something; a
    // short-circuiting `||` would skip the remaining repairs.
    changed |= SwapIfGreater(r.minimumTurnRate, r.maximumTurnRate);
    changed |= SwapIfGreater(r.minimumHeadingChange, r.maximumHeadingChange);
    changed |= SwapIfGreater(r.minimumWanderInterval, r.maximumWanderInterval);
    changed |= SwapIfGreater(r.minimumSpinRate, r.maximumSpinRate);
    // 2. Flags; the shadow flag counts as set at any value but 0 and is kept.
    for (uint32_t* flag : {&r.wanderFlag, &r.instantTurnFlag, &r.spinFlag, &r.randomSpinDirectionFlag})
        changed |= ClampFlag(*flag);
    // 3. to 5. Scale, colours, shadow and height.
    changed |= Floor(r.scalePercent, 1.0f);
    for (float* percent : {&r.redPercent, &r.greenPercent, &r.bluePercent, &r.unusedPercent, &r.shadowIntensityPercent})
        changed |= Percent(*percent);
    changed |= Floor(r.height, 0.0f);
    // 6. The reserved tail.
    std::memset(r.reserved, 0, sizeof(r.reserved));
    return changed;
}

bool SameCloudValues(const CloudPropertiesResource& a, const CloudPropertiesResource& b)
{
    // Integers and flags bit for bit, floats as numbers.
    auto words = [](const CloudPropertiesResource& r) {
        return std::to_array<uint32_t>({r.spriteImageID, r.wanderFlag, r.instantTurnFlag, r.spinFlag,
                                        r.randomSpinDirectionFlag, r.shadowFlag});
    };
    // Comparing as floats makes 0 and -0 equal, and a value that is not a number unequal even to
    // itself.
    auto numbers = [](const CloudPropertiesResource& r) {
        return std::to_array<float>({r.minimumSpeed, r.maximumSpeed, r.minimumTurnRate, r.maximumTurnRate,
                                     r.minimumHeadingChange, r.maximumHeadingChange, r.minimumWanderInterval,
                                     r.maximumWanderInterval, r.minimumSpinRate, r.maximumSpinRate, r.scalePercent,
                                     r.redPercent, r.greenPercent, r.bluePercent, r.unusedPercent, r.height,
                                     r.shadowIntensityPercent});
    };
    return words(a) == words(b) && numbers(a) == numbers(b);
}
