// The stored air barrier layer ('LYRR'): the versioned header, the count,
// the extent of the positions (four signed words), 504 reserved bytes, the
// tags 'AIRB' 'DATA', then 144 bytes per placement (kind ID, x, y, heading as
// 32-bit floats, 128 reserved bytes). The struct of a placement and its field
// table, shared by the layer's reader and writer, the data builder and the
// tests.
#pragma once

#include <cstddef>
#include <cstdint>

#include "PlacementLayerRecord.h"
#include "RecordLayout.h"

namespace AirBarrierLayerRecord {

// The header after the versioned header is the map barrier layer's
// (MapBarrierLayerRecord::Header); only the placements differ.

// One placement.
struct Placement
{
    uint32_t kindID;
    float x, y, angle;
    uint8_t reserved[128];
};
static_assert(sizeof(Placement) == 144);
static_assert(offsetof(Placement, angle) == 12);
static_assert(offsetof(Placement, reserved) == 16);

namespace PlacementLayout {
inline constexpr ResourceLayout::LayoutField kFields[] = {
    RECORD_FIELD(Placement, kindID, ResourceLayout::kSwapAlways),
    RECORD_FIELD(Placement, x, ResourceLayout::kSwapAlways),
    RECORD_FIELD(Placement, y, ResourceLayout::kSwapAlways),
    RECORD_FIELD(Placement, angle, ResourceLayout::kSwapAlways),
    RECORD_ARRAY(Placement, reserved, ResourceLayout::kText),
};
static_assert(RecordLayout::Fits(kFields, sizeof(Placement)));
} // namespace PlacementLayout
static_assert(sizeof(Placement) == PlacementLayerRecord::kAirBarrier.recordSize);

// A count above this was written in the other byte order.
constexpr uint32_t kMostPlausibleCount = 0xFFFF;

} // namespace AirBarrierLayerRecord
