// The stored map barrier layer ('LYRM'): the versioned header, the count, the
// extent of the end points (four signed words), 504 reserved bytes, the tags
// 'AIRB' 'DATA', then 148 bytes per placement (kind ID, x1, y1, x2, y2 as
// 32-bit floats, 128 reserved bytes). The structs of the header and of a
// placement and their field tables, shared by the layer's reader and writer
// (and the air barrier layer's, whose header is the same), the data builder
// and the tests.
#pragma once

#include <cstddef>
#include <cstdint>

#include "PlacementLayerRecord.h"
#include "RecordLayout.h"

namespace MapBarrierLayerRecord {

// The header of the stored layer, after the versioned header.
struct Header
{
    uint32_t count;
    int32_t minX, maxX, minY, maxY;
    uint8_t reserved[504];
    uint32_t tags[2]; // 'AIRB' 'DATA'
};
static_assert(sizeof(Header) == 532);
static_assert(offsetof(Header, reserved) == 20);
static_assert(offsetof(Header, tags) == 524);

namespace HeaderLayout {
inline constexpr ResourceLayout::LayoutField kFields[] = {
    RECORD_FIELD(Header, count, ResourceLayout::kSwapAlways),
    RECORD_FIELD(Header, minX, ResourceLayout::kSwapAlways),
    RECORD_FIELD(Header, maxX, ResourceLayout::kSwapAlways),
    RECORD_FIELD(Header, minY, ResourceLayout::kSwapAlways),
    RECORD_FIELD(Header, maxY, ResourceLayout::kSwapAlways),
    RECORD_ARRAY(Header, reserved, ResourceLayout::kText),
    RECORD_ARRAY(Header, tags, ResourceLayout::kSwapAlways),
};
static_assert(RecordLayout::Fits(kFields, sizeof(Header)));
} // namespace HeaderLayout
// The tables' earlier names, which the layer's tests still use.
inline constexpr const auto& kHeaderFields = HeaderLayout::kFields;

// One placement.
struct Placement
{
    uint32_t kindID;
    float x1, y1, x2, y2;
    uint8_t reserved[128];
};
static_assert(sizeof(Placement) == 148);
static_assert(offsetof(Placement, x1) == 4);
static_assert(offsetof(Placement, y2) == 16);
static_assert(offsetof(Placement, reserved) == 20);

namespace PlacementLayout {
inline constexpr ResourceLayout::LayoutField kFields[] = {
    RECORD_FIELD(Placement, kindID, ResourceLayout::kSwapAlways),
    RECORD_FIELD(Placement, x1, ResourceLayout::kSwapAlways),
    RECORD_FIELD(Placement, y1, ResourceLayout::kSwapAlways),
    RECORD_FIELD(Placement, x2, ResourceLayout::kSwapAlways),
    RECORD_FIELD(Placement, y2, ResourceLayout::kSwapAlways),
    RECORD_ARRAY(Placement, reserved, ResourceLayout::kText),
};
static_assert(RecordLayout::Fits(kFields, sizeof(Placement)));
} // namespace PlacementLayout
inline constexpr const auto& kPlacementFields = PlacementLayout::kFields;

constexpr uint32_t kHeaderOffset = 32;
constexpr uint32_t kRecordsOffset = 564;
static_assert(kHeaderOffset + sizeof(Header) == kRecordsOffset);
static_assert(kRecordsOffset == PlacementLayerRecord::kMapBarrier.recordsOffset);
static_assert(sizeof(Placement) == PlacementLayerRecord::kMapBarrier.recordSize);
// Kinds at or above this are not written (0xFFFFFFFF flags a removed placement).
constexpr uint32_t kFirstUnwrittenKind = 10000;
constexpr uint32_t kRemoved = 0xFFFFFFFF;

} // namespace MapBarrierLayerRecord
