// The explosion record ('EXPL', 336 bytes): up to eight particle clusters,
// up to eight debris clusters and one sound, started together at one point.
// The entries are parallel arrays (all flags, then all IDs, then all indexes,
// then all counts), and ExplosionProperties is one start's copy of them.
//
// The record is described once, by the struct and its field table below.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>

#include "RecordLayout.h"
#include "VersionedRecordHeader.h"

struct ExplosionPropertiesResource
{
    static constexpr uint32_t kType = FourCharCode("EXPL");
    static constexpr uint32_t kVersion = VersionedRecordHeader::kCurrentVersion;
    static constexpr uint32_t kNone = 99999999;
    static constexpr uint32_t kEntries = 8;

    uint32_t header[8];
    uint32_t spare;  // not read, not converted
    uint32_t particleUsed[kEntries];
    uint32_t particleID[kEntries];
    uint32_t particleIndex[kEntries];
    uint32_t particleCount[kEntries];
    uint32_t spare2;  // not read, not converted
    uint32_t debrisUsed[kEntries];
    uint32_t debrisID[kEntries];
    uint32_t debrisIndex[kEntries];
    uint32_t debrisCount[kEntries];
    uint32_t soundID;
    uint32_t soundIndex;
    uint32_t reserved[8];
};
static_assert(sizeof(ExplosionPropertiesResource) == 336);
static_assert(offsetof(ExplosionPropertiesResource, particleUsed) == 36);
static_assert(offsetof(ExplosionPropertiesResource, particleCount) == 132);
static_assert(offsetof(ExplosionPropertiesResource, spare2) == 164);
static_assert(offsetof(ExplosionPropertiesResource, debrisUsed) == 168);
static_assert(offsetof(ExplosionPropertiesResource, debrisCount) == 264);
static_assert(offsetof(ExplosionPropertiesResource, soundID) == 296);
static_assert(offsetof(ExplosionPropertiesResource, reserved) == 304);

// Every word from the particle flags on is a converted number; the two spare
// words are kept as stored.
#define EXPLOSION_WORDS(member) RECORD_ARRAY(ExplosionPropertiesResource, member, ResourceLayout::kSwapAlways)
namespace ExplosionLayout {

constexpr uint32_t kFirstID = 1000;
constexpr uint32_t kLastID = 1100;
constexpr uint32_t kCapacity = 100;

inline constexpr ResourceLayout::LayoutField kFields[] = {
    EXPLOSION_WORDS(header),
    RECORD_FIELD(ExplosionPropertiesResource, spare, ResourceLayout::kText),
    EXPLOSION_WORDS(particleUsed), EXPLOSION_WORDS(particleID), EXPLOSION_WORDS(particleIndex),
    EXPLOSION_WORDS(particleCount),
    RECORD_FIELD(ExplosionPropertiesResource, spare2, ResourceLayout::kText),
    EXPLOSION_WORDS(debrisUsed), EXPLOSION_WORDS(debrisID), EXPLOSION_WORDS(debrisIndex),
    EXPLOSION_WORDS(debrisCount),
    RECORD_FIELD(ExplosionPropertiesResource, soundID, ResourceLayout::kSwapAlways),
    RECORD_FIELD(ExplosionPropertiesResource, soundIndex, ResourceLayout::kSwapAlways),
    EXPLOSION_WORDS(reserved),
};
#undef EXPLOSION_WORDS
static_assert(RecordLayout::Fits(kFields, sizeof(ExplosionPropertiesResource)));
static_assert(std::size(kFields) == 14);
// The record's own fields, after the versioned header.
inline constexpr std::span<const ResourceLayout::LayoutField> kOwnFields(kFields + 1, std::size(kFields) - 1);

} // namespace ExplosionLayout

// The record's rules (ExplosionRecord.cpp), in host order: the record a new one
// starts as, the validation (true when it changed a field) and the editor's
// duplicate test.
void MakeDefaultExplosionRecord(ExplosionPropertiesResource* record);
bool ValidateExplosionRecord(ExplosionPropertiesResource* record);
bool SameExplosionValues(const ExplosionPropertiesResource& a, const ExplosionPropertiesResource& b);

// One start's copy of a record: the used entries with their counts scaled
// for the graphical complexity.
struct ExplosionProperties
{
    struct Entry
    {
        uint32_t used = 0, id = 0, index = 0, count = 0;
    };
    Entry particles[ExplosionPropertiesResource::kEntries];
    Entry debris[ExplosionPropertiesResource::kEntries];
    uint32_t soundUsed = 0;
    uint32_t soundIndex = ExplosionPropertiesResource::kNone;
};
