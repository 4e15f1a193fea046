// The stored particle emitter layer ('LYRP'): the point layers' header
// (PointLayerRecord.h), then 24 bytes per emitter (kind ID, position and rate
// as 16-bit numbers, 16 reserved bytes). The struct of an emitter and its
// field table, and the emitters' reader and writer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "PointLayerRecord.h"
#include "RecordLayout.h"

namespace ParticleLayerRecord {

inline constexpr uint32_t kType = FourCharCode("LYRP");
// Stored kind IDs are below this.
inline constexpr uint32_t kKindLimit = 10000;

struct Record
{
    uint16_t kindID;
    int16_t x, y;
    int16_t rate;  // particles per second
    uint8_t reserved[16];
};
static_assert(sizeof(Record) == 24);
static_assert(offsetof(Record, rate) == 6);
static_assert(offsetof(Record, reserved) == 8);

inline constexpr ResourceLayout::LayoutField kFields[] = {
    RECORD_FIELD(Record, kindID, ResourceLayout::kSwapAlways),
    RECORD_FIELD(Record, x, ResourceLayout::kSwapAlways),
    RECORD_FIELD(Record, y, ResourceLayout::kSwapAlways),
    RECORD_FIELD(Record, rate, ResourceLayout::kSwapAlways),
    RECORD_FIELD(Record, reserved, ResourceLayout::kText),
};
static_assert(RecordLayout::Fits(kFields, sizeof(Record)));

struct Entry
{
    uint32_t kindID = 0;
    double x = 0, y = 0, rate = 0;
};

// The stored emitters of a resource; false, with a log line, when the data
// are shorter than the header or its count of records.
bool Read(const uint8_t* data, uint32_t length, std::vector<Entry>* out);
// The bytes of a layer of these emitters in ResourceLayout::ByteOrder
// `byteOrder`; kinds at or above kKindLimit are left out.
std::vector<uint8_t> Write(const std::vector<Entry>& entries, int byteOrder);

} // namespace ParticleLayerRecord
