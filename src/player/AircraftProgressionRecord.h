// The stored form of a scenario's aircraft plan: the 'PLPR' record 1000 of
// 4132 bytes, which says which aircraft the player gets and when. Each entry
// of the plan is spread over parallel arrays of 64 words; at most 30 entries
// take part.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "RecordLayout.h"
#include "VersionedRecordHeader.h"

struct AircraftProgressionPropertiesResource
{
    uint32_t header[8];
    uint32_t entryUsed[64];
    uint32_t entryShipID[64];
    uint32_t entryShipIndex[64]; // filled when read; never converted
    uint32_t availableFromStart[64];
    uint32_t fromScoreEnabled[64];
    uint32_t fromScore[64];
    uint32_t fromLevelEnabled[64];
    uint32_t fromLevel[64]; // counted from 1
    uint32_t entryCount;
    uint32_t reserveOnly[64];
    uint32_t firstLevelOnly[64];
    uint32_t reserved[384];
};
static_assert(sizeof(AircraftProgressionPropertiesResource) == 4132);
static_assert(offsetof(AircraftProgressionPropertiesResource, entryShipID) == 0x120);
static_assert(offsetof(AircraftProgressionPropertiesResource, fromLevel) == 0x720);
static_assert(offsetof(AircraftProgressionPropertiesResource, entryCount) == 0x820);
static_assert(offsetof(AircraftProgressionPropertiesResource, reserveOnly) == 0x824);
static_assert(offsetof(AircraftProgressionPropertiesResource, reserved) == 0xa24);

namespace AircraftProgressionLayout {

constexpr uint32_t kType = FourCharCode("PLPR");
constexpr uint32_t kResourceID = 1000;
constexpr const char* kDescription = "Player aircraft progression";
constexpr uint32_t kRecordSize = sizeof(AircraftProgressionPropertiesResource);
constexpr uint32_t kNone = 99999999;
constexpr uint32_t kSlots = 64;
constexpr uint32_t kMaxEntries = 30;

constexpr uint8_t kNumber = ResourceLayout::kSwapAlways;
constexpr uint8_t kBytes = ResourceLayout::kText;
using P = AircraftProgressionPropertiesResource;

// Every field; the header and the reserved words stay as stored, and the
// index array is worked out at load.
inline constexpr ResourceLayout::LayoutField kFields[] = {
    RECORD_ARRAY(P, header, kBytes),
    RECORD_ARRAY(P, entryUsed, kNumber),
    RECORD_ARRAY(P, entryShipID, kNumber),
    RECORD_ARRAY(P, entryShipIndex, kBytes),
    RECORD_ARRAY(P, availableFromStart, kNumber),
    RECORD_ARRAY(P, fromScoreEnabled, kNumber),
    RECORD_ARRAY(P, fromScore, kNumber),
    RECORD_ARRAY(P, fromLevelEnabled, kNumber),
    RECORD_ARRAY(P, fromLevel, kNumber),
    RECORD_FIELD(P, entryCount, kNumber),
    RECORD_ARRAY(P, reserveOnly, kNumber),
    RECORD_ARRAY(P, firstLevelOnly, kNumber),
    RECORD_ARRAY(P, reserved, kBytes),
};
static_assert(RecordLayout::Fits(kFields, sizeof(AircraftProgressionPropertiesResource)));

// The default plan: entry 0 used and given from the start, no aircraft named,
// score thresholds 0, 10, 20, ..., level thresholds 1, no entries counted.
void MakeDefaultProgression(AircraftProgressionPropertiesResource* record);

} // namespace AircraftProgressionLayout
