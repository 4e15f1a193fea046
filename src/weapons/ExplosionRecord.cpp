/*
 * Fills an explosion record with defaults, forces its flag words into range, and compares two
 * records by their stored values. The three functions share no state: each works on the records
 * its caller passes.
 */
#include <cstring>

#include "ExplosionPropertiesResource.h"
#include "RecordValidation.h"

namespace {

using Record = ExplosionPropertiesResource;
constexpr uint32_t kEntries = Record::kEntries;

} // namespace

bool SameExplosionValues(const ExplosionPropertiesResource& held, const ExplosionPropertiesResource& candidate)
{
    const Record* r = &held;
    const Record* given = &candidate;
    // Every word but the header, the load-time indexes and the trailing spares.
    return r->spare == given->spare &&
           std::memcmp(r->particleUsed, given->particleUsed, sizeof(r->particleUsed)) == 0 &&
           std::memcmp(r->particleID, given->particleID, sizeof(r->particleID)) == 0 &&
           std::memcmp(r->particleCount, given->particleCount, sizeof(r->particleCount)) == 0 &&
           r->spare2 == given->spare2 &&
           std::memcmp(r->debrisUsed, given->debrisUsed, sizeof(r->debrisUsed)) == 0 &&
           std::memcmp(r->debrisID, given->debrisID, sizeof(r->debrisID)) == 0 &&
           std::memcmp(r->debrisCount, given->debrisCount, sizeof(r->debrisCount)) == 0 &&
           r->soundID == given->soundID && r->soundIndex == given->soundIndex;
}

void MakeDefaultExplosionRecord(ExplosionPropertiesResource* record)
{
    // Clears the whole record first, used flags and spares included, so the steps below set just
    // the words whose default is not 0.
    std::memset(record, 0, sizeof(*record));
    const VersionedRecordHeader header = VersionedRecordHeader::Make(Record::kType, Record::kVersion);
    std::memcpy(record->header, &header, sizeof(record->header));
    for (uint32_t n = 0; n < kEntries; n++)
    {
        // An empty entry has its used flag at 0 and both its ID and its index at kNone.
        record->particleID[n] = record->particleIndex[n] = Record::kNone;
        record->debrisID[n] = record->debrisIndex[n] = Record::kNone;
    }
    record->soundID = record->soundIndex = Record::kNone;
}

bool ValidateExplosionRecord(ExplosionPropertiesResource* record)
{
    Record& r = *record;
    bool changed = false;
    for (uint32_t n = 0; n < kEntries; n++)
    {
        // With |= the call on the right runs even when changed is already true, so one clamped
        // flag does not keep the later ones from being checked.
        changed |= record_validation::ClampFlag(r.particleUsed[n]);
        changed |= record_validation::ClampFlag(r.debrisUsed[n]);
    }
    return changed;
}
