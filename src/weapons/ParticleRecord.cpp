/*
 * Compares, fills and repairs particle property records in memory. MakeDefaultParticleRecord
 * builds a complete starting record, ValidateParticleRecord pulls edited or loaded values back
 * into range in place, and SameParticleValues tells whether two records hold equal values. The
 * functions keep no state between calls. They lean on the field order of the record: the
 * comparison walks it by byte offset, and the colour loops walk a run of neighbouring floats, so
 * moving a field can change what they cover.
 */
#include <cstring>

#include "ParticlePropertiesResource.h"
#include "RecordValidation.h"

namespace {

using Record = ParticlePropertiesResource;
using namespace record_validation;

// The words from offset 40 to 247 that are whole numbers; every other word of that stretch is a float.
constexpr size_t kWholeNumberOffsets[] = {
    offsetof(Record, directionRelativeToMotion), offsetof(Record, inheritVelocity),
    offsetof(Record, mirrorRelativeDirection), offsetof(Record, useDrag), offsetof(Record, useTurbulence),
    offsetof(Record, additive), offsetof(Record, randomColorChannels), offsetof(Record, colorCurve),
    offsetof(Record, fadeCurve), offsetof(Record, sizeCurve), offsetof(Record, frameMode),
    offsetof(Record, spins), offsetof(Record, randomSpinDirection),
};

// Tells SameParticleValues how to compare the word at this offset. A whole-number field missing
// from the table would be compared as a float, where some different bit patterns count as equal
// and some equal ones do not.
bool IsWholeNumber(size_t offset)
{
    for (size_t whole : kWholeNumberOffsets)
        if (whole == offset)
            return true;
    return false;
}

} // namespace

// The header is left out of the comparison, and so are childParticleID and whatever lies after it.
// The image and the words from speedMin up to childParticleID decide the result, and the first
// difference ends the walk.
bool SameParticleValues(const ParticlePropertiesResource& held, const ParticlePropertiesResource& candidate)
{
    const auto* data = reinterpret_cast<const uint8_t*>(&held);
    const auto* given = reinterpret_cast<const uint8_t*>(&candidate);
    if (std::memcmp(data + offsetof(Record, imageID), given + offsetof(Record, imageID), 4) != 0)
        return false;
    for (size_t offset = offsetof(Record, speedMin); offset < offsetof(Record, childParticleID); offset += 4)
    {
        if (IsWholeNumber(offset))
        {
            if (std::memcmp(data + offset, given + offset, 4) != 0)
                return false;
            continue;
        }
        // Copying the four bytes into real floats avoids reading the byte pointer as a float
        // pointer, which the aliasing rules forbid.
        float a, b;
        std::memcpy(&a, data + offset, 4);
        std::memcpy(&b, given + offset, 4);
        // Compared as numbers rather than bytes, 0.0 and -0.0 are the same value. A NaN equals
        // nothing, itself included, so a record holding one differs even from its own copy.
        if (!(a == b))
            return false;
    }
    return true;
}

// Clearing the whole record first leaves every field not named below at zero, padding included;
// the header must therefore be written after the memset.
void MakeDefaultParticleRecord(ParticlePropertiesResource* record)
{
    std::memset(record, 0, sizeof(*record));
    const VersionedRecordHeader header = VersionedRecordHeader::Make(Record::kType, Record::kVersion);
    std::memcpy(record->header, &header, sizeof(record->header));
    Record& r = *record;
    r.imageID = 0;
    r.speedMin = r.speedMax = 100.0f;
    r.lifetimeMin = r.lifetimeMax = 1.0f;
    r.directionMax = 360.0f;
    r.drag = 1.0f;
    r.turbulenceSpeedMin = r.turbulenceSpeedMax = 100.0f;
    r.turbulencePeriod = 1.0f;
    r.turbulenceDirectionMax = 360.0f;
    // Covers each float from startRedMin through endAlphaMax by pointer, so those fields have to
    // stay adjacent and hold floats alone.
    for (float* bound = &r.startRedMin; bound <= &r.endAlphaMax; ++bound)
        *bound = 1.0f;
    r.colorCurve = r.fadeCurve = r.sizeCurve = 1;
    r.frameMode = 1;
    r.spinRateMin = r.spinRateMax = 360.0f;
    r.startScale = 1.0f;
    r.endScale = 0.0f;
    r.childParticleID = Record::kNone;
    r.childParticleIndex = Record::kNone;
    r.childCount = 2;
    r.childSpread = 90.0f;
    r.maxGeneration = 1;
    r.childSpawnPercent = 100.0f;
}

// Returns true when at least one value was altered, so the caller can tell a repaired record from
// one that was already in range. Each repair runs regardless of earlier ones, because the results
// are gathered with |= instead of a short-circuiting test.
bool ValidateParticleRecord(ParticlePropertiesResource* record)
{
    Record& r = *record;
    bool changed = false;
    changed |= SwapIfGreater(r.speedMin, r.speedMax);
    changed |= SwapIfGreater(r.endSpeedMin, r.endSpeedMax);
    changed |= SwapIfGreater(r.lifetimeMin, r.lifetimeMax);
    changed |= SwapIfGreater(r.offsetMin, r.offsetMax);
    changed |= ValidateDirectionRange(r.directionMin, r.directionMax);
    changed |= SwapIfGreater(r.delayMin, r.delayMax);
    changed |= ClampFlag(r.directionRelativeToMotion);
    changed |= ClampFlag(r.inheritVelocity);
    changed |= ClampFlag(r.mirrorRelativeDirection);
    changed |= ClampFlag(r.useDrag);
    if (r.drag < 0.0f)
        r.drag = 0.0f, changed = true;
    changed |= ClampFlag(r.useTurbulence);
    changed |= SwapIfGreater(r.turbulenceSpeedMin, r.turbulenceSpeedMax);
    // A negative period falls back to the default of 1 rather than to the nearest bound, unlike
    // drag, which is raised to 0. A period of exactly 0 is kept.
    if (r.turbulencePeriod < 0.0f)
        r.turbulencePeriod = 1.0f, changed = true;
    changed |= ValidateDirectionRange(r.turbulenceDirectionMin, r.turbulenceDirectionMax);
    changed |= ClampFlag(r.additive);
    for (float* bound = &r.startRedMin; bound <= &r.endAlphaMax; ++bound)
        changed |= Clamp(*bound, 0.0f, 1.0f);
    changed |= ClampFlag(r.randomColorChannels);
    changed |= ClampCurve(r.colorCurve, 6);
    changed |= ClampCurve(r.fadeCurve, 6);
    changed |= ClampCurve(r.sizeCurve, 6);
    changed |= ClampCurve(r.frameMode, 2);
    changed |= ClampFlag(r.spins);
    changed |= ClampFlag(r.randomSpinDirection);
    changed |= SwapIfGreater(r.spinRateMin, r.spinRateMax);
    changed |= Clamp(r.childJitterPercent, 0.0f, 100.0f);
    if (r.childCount > 100)
        r.childCount = 100, changed = true;
    changed |= Clamp(r.childSpread, 0.0f, 360.0f);
    changed |= Clamp(r.childAngleOffset, 0.0f, 180.0f);
    if (r.maxGeneration > 100)
        r.maxGeneration = 100, changed = true;
    // Too early a spawn is taken as "at the end of the life", not as the earliest allowed.
    if (r.childSpawnPercent < 10.0f || r.childSpawnPercent > 100.0f)
        r.childSpawnPercent = 100.0f, changed = true;
    return changed;
}
