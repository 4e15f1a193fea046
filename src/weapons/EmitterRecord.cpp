/*
 * Holds the value rules of emitter records: what a new one starts as, which stored values are
 * repaired, and when two records count as duplicates. The defaults keep to the rules validation
 * enforces: ranges in order and a positive damage.
 */
#include <cstring>

#include "EmitterPropertiesResource.h"
#include "RecordValidation.h"

namespace {

using Record = EmitterPropertiesResource;

// The words the duplicate test compares (of the load-time indexes only the
// muzzle particle's takes part; reserved words never do).
constexpr size_t kComparedWords[] = {
    offsetof(Record, projectileID),       offsetof(Record, delayMin),          offsetof(Record, delayMax),
    offsetof(Record, intervalMin),        offsetof(Record, intervalMax),       offsetof(Record, burstMin),
    offsetof(Record, burstMax),           offsetof(Record, damage),            offsetof(Record, hasMuzzleParticles),
    offsetof(Record, muzzleParticleID),   offsetof(Record, muzzleParticleIndex),
    offsetof(Record, muzzleParticleCount), offsetof(Record, hasFireSound),     offsetof(Record, fireSoundID),
    offsetof(Record, particlesAlongShot), offsetof(Record, particleSpeedMin), offsetof(Record, particleSpeedMax),
};

} // namespace

bool SameEmitterValues(const EmitterPropertiesResource& a, const EmitterPropertiesResource& b)
{
    // The header is not among the offsets, so two records that differ only there still count as
    // the same.
    for (size_t offset : kComparedWords)
        if (!record_validation::SameWord(reinterpret_cast<const uint8_t*>(&a), reinterpret_cast<const uint8_t*>(&b),
                                         offset))
            return false;
    return true;
}

void MakeDefaultEmitterRecord(EmitterPropertiesResource* record)
{
    // Clearing first leaves both flags, the particle count, particleSpeedMin and the reserved
    // words at 0; only fields with another default are set below.
    std::memset(record, 0, sizeof(*record));
    const VersionedRecordHeader header = VersionedRecordHeader::Make(Record::kType, Record::kVersion);
    std::memcpy(record->header, &header, sizeof(record->header));
    Record& r = *record;
    r.projectileID = r.projectileIndex = Record::kNone;
    // Equal ends leave nothing to chance: one shot after each 3 second delay. The 1 second
    // interval matters only once a burst has more than one shot.
    r.delayMin = r.delayMax = 3.0f;
    r.intervalMin = r.intervalMax = 1.0f;
    r.burstMin = r.burstMax = 1;
    r.damage = 1.0f;
    r.muzzleParticleID = r.muzzleParticleIndex = Record::kNone;
    r.fireSoundID = r.fireSoundIndex = Record::kNone;
    r.particleSpeedMax = 100.0f;
}

bool ValidateEmitterRecord(EmitterPropertiesResource* record)
{
    using namespace record_validation;
    Record& r = *record;
    bool changed = false;
    // A reversed pair is exchanged, not clamped, so both stored numbers survive: a delay of 5 to 2
    // becomes 2 to 5. The |= form runs every rule even when an earlier one has already changed
    // something.
    changed |= SwapIfGreater(r.delayMin, r.delayMax);
    changed |= SwapIfGreater(r.intervalMin, r.intervalMax);
    changed |= SwapIfGreater(r.burstMin, r.burstMax);
    // A damage that is not a number fails the test too and is replaced.
    if (!(r.damage > 0.0f))
    {
        r.damage = 1.0f;
        changed = true;
    }
    changed |= ClampFlag(r.particlesAlongShot);
    changed |= SwapIfGreater(r.particleSpeedMin, r.particleSpeedMax);
    return changed;
}
