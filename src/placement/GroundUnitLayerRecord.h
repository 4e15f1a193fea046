// The stored ground unit layer ('LYRG'): the versioned header, the count, the
// extent of the positions (four signed words), 504 reserved bytes, the tags
// 'GRND' 'DATA', then 152 bytes per placement (kind ID, x, y, bearing, angle,
// length, height as 32-bit floats, 124 reserved bytes). The structs of the
// header and of a placement and their field tables, shared by the layer's
// reader and writer, the data builder and the tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>

#include "PlacementLayerRecord.h"
#include "RecordLayout.h"

namespace GroundUnitLayerRecord {

struct Header
{
    uint32_t versionWords[8];
    uint32_t count;
    int32_t minX, maxX, minY, maxY;
    uint8_t reserved[504];
    uint32_t tags[2]; // 'GRND' 'DATA'
};
static_assert(sizeof(Header) == 564);
static_assert(offsetof(Header, count) == 32);
static_assert(offsetof(Header, minX) == 36);
static_assert(offsetof(Header, reserved) == 52);
static_assert(offsetof(Header, tags) == 556);

namespace HeaderLayout {
inline constexpr ResourceLayout::LayoutField kFields[] = {
    RECORD_ARRAY(Header, versionWords, ResourceLayout::kSwapAlways),
    RECORD_FIELD(Header, count, ResourceLayout::kSwapAlways),
    RECORD_FIELD(Header, minX, ResourceLayout::kSwapAlways),
    RECORD_FIELD(Header, maxX, ResourceLayout::kSwapAlways),
    RECORD_FIELD(Header, minY, ResourceLayout::kSwapAlways),
    RECORD_FIELD(Header, maxY, ResourceLayout::kSwapAlways),
    RECORD_ARRAY(Header, reserved, ResourceLayout::kText),
    RECORD_ARRAY(Header, tags, ResourceLayout::kSwapAlways),
};
static_assert(RecordLayout::Fits(kFields, sizeof(Header)));
// The fields after the versioned header's words.
inline constexpr std::span<const ResourceLayout::LayoutField> kOwnFields(kFields + 1, std::size(kFields) - 1);
} // namespace HeaderLayout
// The header table's earlier name, which the layer's tests still use.
inline constexpr const auto& kHeaderFields = HeaderLayout::kFields;

// One placement.
struct Placement
{
    uint32_t kind;
    float x, y;
    float bearing, angle; // radians
    float length, height;
    uint8_t reserved[124];
};
static_assert(sizeof(Placement) == 152);
static_assert(offsetof(Placement, x) == 4);
static_assert(offsetof(Placement, height) == 24);
static_assert(offsetof(Placement, reserved) == 28);

namespace PlacementLayout {
inline constexpr ResourceLayout::LayoutField kFields[] = {
    RECORD_FIELD(Placement, kind, ResourceLayout::kSwapAlways),
    RECORD_FIELD(Placement, x, ResourceLayout::kSwapAlways),
    RECORD_FIELD(Placement, y, ResourceLayout::kSwapAlways),
    RECORD_FIELD(Placement, bearing, ResourceLayout::kSwapAlways),
    RECORD_FIELD(Placement, angle, ResourceLayout::kSwapAlways),
    RECORD_FIELD(Placement, length, ResourceLayout::kSwapAlways),
    RECORD_FIELD(Placement, height, ResourceLayout::kSwapAlways),
    RECORD_ARRAY(Placement, reserved, ResourceLayout::kText),
};
static_assert(RecordLayout::Fits(kFields, sizeof(Placement)));
} // namespace PlacementLayout

constexpr uint32_t kType = FourCharCode("LYRG");
constexpr uint32_t kRecordsOffset = sizeof(Header);
static_assert(kRecordsOffset == PlacementLayerRecord::kGroundUnit.recordsOffset);
static_assert(sizeof(Placement) == PlacementLayerRecord::kGroundUnit.recordSize);
// Kinds at or above this are not written (0xFFFFFFFF flags a cleared placement).
constexpr uint32_t kFirstUnwrittenKind = 10000;
constexpr uint32_t kCleared = 0xFFFFFFFF;

} // namespace GroundUnitLayerRecord
