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
// are written in the writer's own order and never converted or checked.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>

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

struct LayoutField {
    uint16_t offset;
    uint8_t width;
    uint8_t role;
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

// First byte past the table of contents of a file with `resourceCount` entries.
constexpr uint64_t RecordsStart(uint64_t resourceCount)
{
    return kFileHeaderSize + kTOCEntrySize * resourceCount;
}

} // namespace ResourceLayout
