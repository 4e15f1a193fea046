// What the placement layers of the map's objects share in their stored form:
// every format starts with the versioned record header; the counted ones
// (ground units 'LYRG', air barriers 'LYRR', map barriers 'LYRM') follow it
// with a count and four more words, their records starting at a fixed
// offset; the boss layer ('LYRO') has a fixed size. Each format is named by a
// `Format`, and the checks and the empty record every such layer answers with
// are made from it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>

#include "MResource.h"
#include "PlatformFolders.h"
#include "RecordLayout.h"
#include "VersionedRecordHeader.h"

namespace PlacementLayerRecord {

// The header of the counted formats.
struct CountedHeader
{
    VersionedRecordHeader header;
    uint32_t count;
    uint32_t words[4];
};
static_assert(sizeof(CountedHeader) == 52);
static_assert(offsetof(CountedHeader, count) == 32);
static_assert(offsetof(CountedHeader, words) == 36);

namespace CountedHeaderLayout {
inline constexpr ResourceLayout::LayoutField kFields[] = {
    RecordLayout::Words(offsetof(CountedHeader, header), offsetof(CountedHeader, count)),
    RECORD_FIELD(CountedHeader, count, ResourceLayout::kSwapAlways),
    RECORD_ARRAY(CountedHeader, words, ResourceLayout::kSwapAlways),
};
static_assert(RecordLayout::Fits(kFields, sizeof(CountedHeader)));
// The fields after the versioned header, which is checked and converted on its own.
inline constexpr std::span<const ResourceLayout::LayoutField> kOwnFields(kFields + 1, std::size(kFields) - 1);
} // namespace CountedHeaderLayout

struct Format
{
    uint32_t type;
    const char* word;        // names the layer in log lines
    uint32_t recordsOffset;  // where the records start (the fixed size of the boss layer)
    uint32_t recordSize;     // the smallest record; 0: a fixed-size format without a count
    bool reseeds;            // setting the layer up reseeds its generator from the clock
};

inline constexpr Format kGroundUnit{FourCharCode("LYRG"), "ground unit", 564, 152, false};
inline constexpr Format kAirBarrier{FourCharCode("LYRR"), "air barrier", 564, 144, false};
inline constexpr Format kMapBarrier{FourCharCode("LYRM"), "map barrier", 564, 148, false};
inline constexpr Format kBoss{FourCharCode("LYRO"), "boss", 1456, 0, false};

// Checks a stored record of `format` whose numbers are in the other byte
// order when `swap` is set: its header, its length and that its count of
// records fits it. Logs the reason and answers false otherwise; the count
// goes to `outCount`.
bool Check(const Format& format, const uint8_t* data, uint32_t length, bool swap, uint32_t* outCount);

// A new empty record of `format` in ResourceLayout::ByteOrder `byteOrder`,
// owned by the caller; null when memory runs out.
MResource* WriteEmpty(const Format& format, uint32_t resourceID, const char* description, int byteOrder);

} // namespace PlacementLayerRecord
