// On-disk layout of the resource container: the 32-byte file header, the
// 16-byte table-of-contents entries and the 64-byte record header that also
// is the in-memory entry of an MResource.
//
// These structures and their field tables are the only description of the
// format: the container reader and writer, MResource and the test/data
// builders all use them, so the layout exists once.
//
// Byte order rule of the format: the numeric fields marked kSwapAlways are
// converted whenever the file's order differs from the host's; the CRC word
// (kSwapOnRead) is converted by readers but written as held in memory; tags
// are written in the writer's own order and never converted or checked. A
// writer asked for the shipped form (MResourceFile::tagsInFileOrder) writes
// the tags and the CRC word in the file's order too.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "PlatformFolders.h"  // FourCharCode

namespace ResourceLayout {

// Byte order values, the same numbers MFile keeps in its statics.
enum ByteOrder : int { kBigEndian = 0, kLittleEndian = 1 };

// The byte order of the machine the program runs on.
constexpr int HostByteOrder()
{
    return (std::endian::native == std::endian::little) ? kLittleEndian : kBigEndian;
}

constexpr uint32_t kFileHeaderSize = 32;
constexpr uint32_t kTOCEntrySize = 16;
constexpr uint32_t kRecordHeaderSize = 64;
// A file must hold the header and at least one table entry to be opened.
constexpr uint32_t kSmallestOpenableSize = kFileHeaderSize + kTOCEntrySize + 1;
// A type count at or above this, read in the host's order, marks a foreign-order file.
constexpr uint32_t kForeignTypeCountThreshold = 0x10000;
constexpr uint32_t kDescriptionSize = 40;

constexpr char kMagic[8] = {'M', 'R', 's', 'r', 'c', '0', '1', 0};
constexpr uint32_t kTOCTag = FourCharCode("RTOC");
constexpr uint32_t kRecordTag = FourCharCode("RSRC");
constexpr uint32_t kDataTag = FourCharCode("DATA");

// Roles of a field, as a bit mask for SwapFields.
enum FieldRole : uint8_t {
    kSwapAlways = 1,  // numeric: converted on read and on write
    kSwapOnRead = 2,  // the record CRC: converted on read only
    kTag = 4,         // four-character tag: the writer's own order, never converted
    kText = 8,        // bytes: never converted
};

// `count` fields of `width` bytes each, back to back from `offset` (an array
// of words is one entry).
struct LayoutField {
    uint32_t offset;
    uint16_t width;
    uint8_t role;
    uint16_t count = 1;

    constexpr uint32_t End() const { return uint32_t(offset) + uint32_t(width) * count; }
};

struct FileHeader {
    char magic[8];
    uint16_t year;
    uint16_t month;
    uint16_t day;
    uint16_t hour;
    uint16_t minute;
    uint16_t second;
    uint32_t typeCount;
    uint32_t resourceCount;
    uint32_t tag;
};
static_assert(sizeof(FileHeader) == kFileHeaderSize);

struct TOCEntry {
    uint32_t type;
    uint32_t id;
    uint32_t length;
    uint32_t offset;
};
static_assert(sizeof(TOCEntry) == kTOCEntrySize);

struct RecordHeader {
    uint32_t tag;
    uint32_t crc;
    uint32_t type;
    uint32_t id;
    char description[kDescriptionSize];
    uint32_t length;
    uint32_t dataTag;
};
static_assert(sizeof(RecordHeader) == kRecordHeaderSize);

inline constexpr LayoutField kFileHeaderFields[] = {
    {offsetof(FileHeader, magic), 8, kText},
    {offsetof(FileHeader, year), 2, kSwapAlways},
    {offsetof(FileHeader, month), 2, kSwapAlways},
    {offsetof(FileHeader, day), 2, kSwapAlways},
    {offsetof(FileHeader, hour), 2, kSwapAlways},
    {offsetof(FileHeader, minute), 2, kSwapAlways},
    {offsetof(FileHeader, second), 2, kSwapAlways},
    {offsetof(FileHeader, typeCount), 4, kSwapAlways},
    {offsetof(FileHeader, resourceCount), 4, kSwapAlways},
    {offsetof(FileHeader, tag), 4, kTag},
};

inline constexpr LayoutField kTOCEntryFields[] = {
    {offsetof(TOCEntry, type), 4, kSwapAlways},
    {offsetof(TOCEntry, id), 4, kSwapAlways},
    {offsetof(TOCEntry, length), 4, kSwapAlways},
    {offsetof(TOCEntry, offset), 4, kSwapAlways},
};

inline constexpr LayoutField kRecordHeaderFields[] = {
    {offsetof(RecordHeader, tag), 4, kTag},
    {offsetof(RecordHeader, crc), 4, kSwapOnRead},
    {offsetof(RecordHeader, type), 4, kSwapAlways},
    {offsetof(RecordHeader, id), 4, kSwapAlways},
    {offsetof(RecordHeader, description), kDescriptionSize, kText},
    {offsetof(RecordHeader, length), 4, kSwapAlways},
    {offsetof(RecordHeader, dataTag), 4, kTag},
};

// Reverses, in place, the bytes of every 2- and 4-byte field whose role is in `roles`.
void SwapFields(void* bytes, std::span<const LayoutField> fields, uint8_t roles);

// A field table folded, once, into runs of adjacent fields of one width whose
// role is in the given roles, so that converting many records of one type
// swaps whole runs in tight loops instead of walking the table per record.
class SwapPlan
{
public:
    SwapPlan(std::span<const LayoutField> fields, uint8_t roles);

    // First byte past the last field of the table, whatever its role: a record
    // shorter than this cannot hold its fields.
    uint32_t Extent() const { return extent; }
    bool Empty() const { return runs.empty(); }
    // Swaps the planned fields of a record of at least Extent() bytes.
    void Apply(uint8_t* record) const
    {
        for (const Run& run : runs)
        {
            uint8_t* at = record + run.offset;
            if (run.width == 4)
            {
                uint32_t i = 0;
                // Two words at a time: reversing eight bytes and exchanging
                // the halves reverses each word in place.
                for (; i + 2 <= run.count; i += 2, at += 8)
                {
                    uint64_t pair;
                    std::memcpy(&pair, at, 8);
                    pair = __builtin_bswap64(pair);
                    pair = (pair << 32) | (pair >> 32);
                    std::memcpy(at, &pair, 8);
                }
                if (i < run.count)
                {
                    uint32_t value;
                    std::memcpy(&value, at, 4);
                    value = __builtin_bswap32(value);
                    std::memcpy(at, &value, 4);
                }
            }
            else
                for (uint32_t i = 0; i < run.count; ++i, at += 2)
                {
                    uint16_t value;
                    std::memcpy(&value, at, 2);
                    value = __builtin_bswap16(value);
                    std::memcpy(at, &value, 2);
                }
        }
    }

private:
    struct Run
    {
        uint32_t offset;
        uint32_t count;
        uint32_t width;
    };
    std::vector<Run> runs;
    uint32_t extent = 0;
};

// First byte past the table of contents of a file with `resourceCount` entries.
constexpr uint64_t RecordsStart(uint64_t resourceCount)
{
    return kFileHeaderSize + kTOCEntrySize * resourceCount;
}

} // namespace ResourceLayout
