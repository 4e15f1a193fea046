// The stored ambient sound layer ('LYRS'): the point layers' header
// (PointLayerRecord.h), then 26 bytes per emitter (sound ID, position, volume
// and strength as 16-bit numbers, 16 reserved bytes). The struct of an
// emitter and its field table, and the emitters' reader and writer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "PointLayerRecord.h"
#include "RecordLayout.h"

namespace AmbientSoundLayerRecord {

inline constexpr uint32_t kType = FourCharCode("LYRS");
// Stored sound IDs are at most this.
inline constexpr uint32_t kHighestSoundID = 30000;

struct Record
{
    uint16_t soundID;
    int16_t x, y;
    int16_t volume;    // percent
    int16_t strength;  // percent of a reach of 128 world units
    uint8_t reserved[16];
};
static_assert(sizeof(Record) == 26);
static_assert(offsetof(Record, strength) == 8);
static_assert(offsetof(Record, reserved) == 10);

inline constexpr ResourceLayout::LayoutField kFields[] = {
    RECORD_FIELD(Record, soundID, ResourceLayout::kSwapAlways),
    RECORD_FIELD(Record, x, ResourceLayout::kSwapAlways),
    RECORD_FIELD(Record, y, ResourceLayout::kSwapAlways),
    RECORD_FIELD(Record, volume, ResourceLayout::kSwapAlways),
    RECORD_FIELD(Record, strength, ResourceLayout::kSwapAlways),
    RECORD_FIELD(Record, reserved, ResourceLayout::kText),
};
static_assert(RecordLayout::Fits(kFields, sizeof(Record)));

struct Entry
{
    uint32_t soundID = 0;
    double x = 0, y = 0, volume = 100, strength = 100;
};

// The stored emitters of a resource; false, with a log line, when the data
// are shorter than the header or its count of records.
bool Read(const uint8_t* data, uint32_t length, std::vector<Entry>* out);
// The bytes of a layer of these emitters in ResourceLayout::ByteOrder
// `byteOrder`; sounds above kHighestSoundID are left out.
std::vector<uint8_t> Write(const std::vector<Entry>& entries, int byteOrder);

} // namespace AmbientSoundLayerRecord
