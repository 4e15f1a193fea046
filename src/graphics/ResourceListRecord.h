// The stored per-level resource list, the 'RESL' record 1000 of a scenario:
// a fixed part (the versioned header, each level's count of entries and its
// first entry, reserved bytes) and then the entry table, one resource type
// and ID per entry. The structs in file order, the places and sizes the
// resource list manager reads and writes by, and the field tables of its
// byte-order conversion.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>

#include "PlatformFolders.h" // FourCharCode
#include "RecordLayout.h"

// The fixed part of the 'RESL' record; the entry table follows it.
struct ResourceListHeaderRecord
{
    uint32_t header[8];  // the versioned record header
    uint32_t counts[50]; // entries of each level
    uint32_t starts[50]; // first entry of each level
    uint8_t reserved[1024];
};
static_assert(sizeof(ResourceListHeaderRecord) == 1456);
static_assert(offsetof(ResourceListHeaderRecord, counts) == 32);
static_assert(offsetof(ResourceListHeaderRecord, reserved) == 432);

// One entry of the entry table.
struct ResourceListEntryRecord
{
    uint32_t type;
    uint32_t resourceID;
};
static_assert(sizeof(ResourceListEntryRecord) == 8);

namespace ResourceListLayout {

constexpr uint32_t kType = FourCharCode("RESL");
constexpr uint32_t kResourceID = 1000;
constexpr uint32_t kLevelCount = 50;
constexpr uint32_t kCountsOffset = offsetof(ResourceListHeaderRecord, counts);
constexpr uint32_t kStartsOffset = offsetof(ResourceListHeaderRecord, starts);
constexpr uint32_t kReservedOffset = offsetof(ResourceListHeaderRecord, reserved);
constexpr uint32_t kReservedSize = sizeof(ResourceListHeaderRecord::reserved);
constexpr uint32_t kFixedSize = sizeof(ResourceListHeaderRecord);
constexpr uint32_t kEntrySize = sizeof(ResourceListEntryRecord);

} // namespace ResourceListLayout

// The fixed part: the versioned header, the 50 counts and the 50 starts; the
// reserved bytes that follow are never converted.
namespace ResourceListHeaderLayout {
inline constexpr ResourceLayout::LayoutField kFields[] = {
    RECORD_ARRAY(ResourceListHeaderRecord, header, ResourceLayout::kSwapAlways),
    RECORD_ARRAY(ResourceListHeaderRecord, counts, ResourceLayout::kSwapAlways),
    RECORD_ARRAY(ResourceListHeaderRecord, starts, ResourceLayout::kSwapAlways),
    RECORD_FIELD(ResourceListHeaderRecord, reserved, ResourceLayout::kText),
};
static_assert(RecordLayout::Fits(kFields, sizeof(ResourceListHeaderRecord)));
// The fields after the versioned header (which is checked and converted on its own).
inline constexpr std::span<const ResourceLayout::LayoutField> kOwnFields(kFields + 1, std::size(kFields) - 1);
} // namespace ResourceListHeaderLayout

namespace ResourceListEntryLayout {
inline constexpr ResourceLayout::LayoutField kFields[] = {
    RECORD_FIELD(ResourceListEntryRecord, type, ResourceLayout::kSwapAlways),
    RECORD_FIELD(ResourceListEntryRecord, resourceID, ResourceLayout::kSwapAlways),
};
static_assert(RecordLayout::Fits(kFields, sizeof(ResourceListEntryRecord)));
} // namespace ResourceListEntryLayout
