/*
 * Holds the rules of a single debris record in host order: its starting values, the repair of
 * out-of-range fields and the comparison that finds duplicates. The three functions share no state
 * and work on the record they are given. Validation repairs in place and reports whether it
 * changed anything; the comparison leaves both records untouched.
 */
#include <cstring>

#include "DebrisPropertiesResource.h"
#include "RecordValidation.h"

namespace {

using Record = DebrisPropertiesResource;
using namespace record_validation;

// The offsets of the words DoesResourceAlreadyExist leaves out: filled at load.
bool IsLoadTimeWord(size_t offset)
{
    return offset == offsetof(Record, image) || offset == offsetof(Record, primaryParticleIndex) ||
           offset == offsetof(Record, secondaryParticleIndex) || offset == offsetof(Record, flightParticleIndex) ||
           offset == offsetof(Record, glowImage);
}

} // namespace

// Walks the field table rather than the struct, so a field added to the table is compared without
// a change here. The header is outside kOwnFields, so two records that differ only there count as
// the same.
bool SameDebrisValues(const DebrisPropertiesResource& held, const DebrisPropertiesResource& candidate)
{
    const auto* data = reinterpret_cast<const uint8_t*>(&held);
    const auto* given = reinterpret_cast<const uint8_t*>(&candidate);
    // Floats compare as floats (0 equals -0), whole words as words.
    for (const ResourceLayout::LayoutField& field : DebrisLayout::kOwnFields)
    {
        for (uint32_t n = 0; n < field.count; n++)
        {
            const size_t offset = field.offset + n * field.width;
            if (IsLoadTimeWord(offset) || offset >= offsetof(Record, reserved))
                continue;
            // Equal bits settle most words at once, and also make two identical NaNs equal, which
            // a float comparison would not.
            if (std::memcmp(data + offset, given + offset, 4) == 0)
                continue;
            float a, b;
            std::memcpy(&a, data + offset, 4);
            std::memcpy(&b, given + offset, 4);
            if (!(a == 0.0f && b == 0.0f))
                return false;
        }
    }
    return true;
}

void MakeDefaultDebrisRecord(DebrisPropertiesResource* record)
{
    // Everything not set below stays zero: the flags for drag, spin, particles and glow are off,
    // and spreadStart is 0, so with spreadEnd at 360 a cluster covers the full circle.
    std::memset(record, 0, sizeof(*record));
    const VersionedRecordHeader header = VersionedRecordHeader::Make(Record::kType, Record::kVersion);
    std::memcpy(record->header, &header, sizeof(record->header));
    Record& r = *record;
    r.speedMin = 200.0f, r.speedMax = 300.0f;
    r.elevationMin = 15.0f, r.elevationMax = 45.0f;
    r.lifetime = 10.0f;
    r.fadeTime = 0.1f;
    r.landingSpeedPercent = 25.0f;
    r.gravity = 200.0f;
    r.drag = 1.0f;
    r.randomSpinDirection = 1;
    r.useSourceColor = 1;
    r.spreadEnd = 360.0f;
    r.spreadJitter = 15.0f;
    r.primaryParticleID = r.primaryParticleIndex = Record::kNone;
    r.secondaryParticleID = r.secondaryParticleIndex = Record::kNone;
    r.flightParticleID = r.flightParticleIndex = Record::kNone;
    r.glowImageID = Record::kNone;
    r.glowRed = r.glowGreen = r.glowBlue = 1.0f;
    r.randomStartFrame = 1;
}

bool ValidateDebrisRecord(DebrisPropertiesResource* record)
{
    Record& r = *record;
    // Each repair is joined with |= and not ||, because || would skip the remaining repairs after
    // the first change.
    bool changed = SwapIfGreater(r.speedMin, r.speedMax);
    changed |= Clamp(r.elevationMin, -180.0f, 180.0f);
    changed |= Clamp(r.elevationMax, -180.0f, 180.0f);
    changed |= SwapIfGreater(r.elevationMin, r.elevationMax);
    // The negated test also catches NaN, which a plain "<= 0" would let through; the lifetime
    // below is tested the same way.
    if (!(r.gravity > 0.0f))
        r.gravity = 1.0f, changed = true;
    if (!(r.lifetime > 0.0f))
        r.lifetime = 1.0f, changed = true;
    if (r.fadeTime < 0.0f)
        r.fadeTime = 0.5f, changed = true;
    changed |= ClampFlag(r.inheritVelocity);
    changed |= ClampFlag(r.useDrag);
    if (r.drag < 0.0f)
        r.drag = 0.0f, changed = true;
    changed |= ClampFlag(r.spins);
    changed |= SwapIfGreater(r.spinRateMin, r.spinRateMax);
    // A piece with both rates at zero has nothing to spin with, so its flag is cleared. With rates
    // of 0 and 90 the flag stays.
    if (r.spinRateMin == 0.0f && r.spinRateMax == 0.0f && r.spins != 0)
        r.spins = 0, changed = true;
    changed |= ClampFlag(r.randomSpinDirection);
    changed |= ClampFlag(r.useSourceColor);
    changed |= ClampFlag(r.additive);
    changed |= ValidateDirectionRange(r.spreadStart, r.spreadEnd);
    changed |= ClampFlag(r.primaryParticleUsed);
    changed |= ClampFlag(r.secondaryParticleUsed);
    changed |= ClampFlag(r.flightParticleUsed);
    if (r.flightParticleRate < 0.0f)
        r.flightParticleRate = 0.0f, changed = true;
    changed |= ClampFlag(r.glowUsed);
    changed |= Clamp(r.glowRed, 0.0f, 1.0f);
    changed |= Clamp(r.glowGreen, 0.0f, 1.0f);
    changed |= Clamp(r.glowBlue, 0.0f, 1.0f);
    changed |= ClampFlag(r.randomStartFrame);
    changed |= SwapIfGreater(r.offsetMin, r.offsetMax);
    return changed;
}
