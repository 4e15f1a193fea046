// What the three point layers (decorations 'LYRX', particle emitters 'LYRP',
// ambient sound emitters 'LYRS') share in their stored form: a 96-byte header
// (the versioned record header, the record count, the extent of the stored
// points, 36 zero bytes, 'XTRA' and 'DATA') and then the records.
//
// The byte order is found from the count word: a stored count that reads
// above 0xFFFF in the host's order was written in the other order. That also
// turns the process-wide reading order (MFile::currentEndianness) to the
// other order, as the stored maps expect; a count that reads small is taken
// in the host's order whatever that setting says, so a layer this program
// wrote is never read with its count swapped into a huge number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <vector>

#include "MResource.h"
#include "RandomNumber.h"
#include "RecordLayout.h"
#include "VersionedRecordHeader.h"

class VideoTimer;

namespace PointLayerRecord {

struct Header
{
    uint32_t versionWords[8];  // the versioned record header
    uint32_t count;
    int32_t minX, maxX, minY, maxY;
    uint8_t reserved[36];
    uint32_t extraTag;  // 'XTRA'
    uint32_t dataTag;   // 'DATA'
};
static_assert(sizeof(Header) == 96);
static_assert(offsetof(Header, count) == 32);
static_assert(offsetof(Header, minX) == 36);
static_assert(offsetof(Header, reserved) == 52);
static_assert(offsetof(Header, extraTag) == 88);

namespace HeaderLayout {
inline constexpr ResourceLayout::LayoutField kFields[] = {
    RECORD_ARRAY(Header, versionWords, ResourceLayout::kSwapAlways),
    RECORD_FIELD(Header, count, ResourceLayout::kSwapAlways),
    RECORD_FIELD(Header, minX, ResourceLayout::kSwapAlways),
    RECORD_FIELD(Header, maxX, ResourceLayout::kSwapAlways),
    RECORD_FIELD(Header, minY, ResourceLayout::kSwapAlways),
    RECORD_FIELD(Header, maxY, ResourceLayout::kSwapAlways),
    RECORD_FIELD(Header, reserved, ResourceLayout::kText),
    RECORD_FIELD(Header, extraTag, ResourceLayout::kSwapAlways),
    RECORD_FIELD(Header, dataTag, ResourceLayout::kSwapAlways),
};
static_assert(RecordLayout::Fits(kFields, sizeof(Header)));
// The fields after the versioned header's words.
inline constexpr std::span<const ResourceLayout::LayoutField> kOwnFields(kFields + 1, std::size(kFields) - 1);
} // namespace HeaderLayout

// The extent of the stored points, started from the values an empty layer keeps.
struct Extent
{
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    void Add(double x, double y);
};

// A stored 16-bit coordinate or amount: truncated toward zero and held to
// the range the field can keep.
int16_t ToField(double value);

// Reads the header of a stored layer of `type` whose records are at least
// `smallestRecord` bytes long: the byte order (`outSwap`) and the count.
// Logs the reason (naming the layer by `word`) and answers false when the
// data are shorter than the header or than its count of records; a header
// whose tags do not match is read anyway.
bool ReadHeader(uint32_t type, const char* word, const uint8_t* data, uint32_t length, uint32_t smallestRecord,
                Header* out, bool* outSwap);

// The bytes of a stored layer: the header for `count` records and `extent`,
// in ResourceLayout::ByteOrder `byteOrder`, followed by `recordBytes` zero
// bytes for the caller to fill.
std::vector<uint8_t> StartRecord(uint32_t type, uint32_t count, const Extent& extent, int byteOrder,
                                 size_t recordBytes);

// A new resource of the bytes, owned by the caller; null (logged) when it
// cannot be made. (The barrier and ground unit layers make theirs so too.)
MResource* MakeResource(uint32_t type, uint32_t resourceID, const char* description, const std::vector<uint8_t>& bytes);

// The fixed-size records of a stored layer, each made an entry by `toEntry`;
// false, with a log line, when the data are shorter than the header or its
// count of records.
template <class Record, class Entry, class ToEntry>
bool ReadRecords(uint32_t type, const char* word, std::span<const ResourceLayout::LayoutField> fields,
                 const uint8_t* data, uint32_t length, std::vector<Entry>* out, ToEntry toEntry)
{
    Header header;
    bool swap = false;
    if (!ReadHeader(type, word, data, length, sizeof(Record), &header, &swap))
        return false;
    std::vector<Entry> entries(header.count);
    for (uint32_t i = 0; i < header.count; i++)
    {
        const size_t at = sizeof(Header) + size_t(i) * sizeof(Record);
        Record record;
        RecordLayout::Read(data + at, length - at, fields, swap, record);
        entries[i] = toEntry(record);
    }
    *out = std::move(entries);
    return true;
}

// The bytes of a stored layer of fixed-size records: the entries `keep`
// accepts, each made a record by `toRecord`, and their extent.
template <class Record, class Entry, class Keep, class ToRecord>
std::vector<uint8_t> WriteRecords(uint32_t type, std::span<const ResourceLayout::LayoutField> fields,
                                  const std::vector<Entry>& entries, int byteOrder, Keep keep, ToRecord toRecord)
{
    const bool swap = byteOrder != ResourceLayout::HostByteOrder();
    Extent extent;
    uint32_t count = 0;
    for (const Entry& entry : entries)
        if (keep(entry))
        {
            count++;
            extent.Add(entry.x, entry.y);
        }
    std::vector<uint8_t> bytes = StartRecord(type, count, extent, byteOrder, count * sizeof(Record));
    size_t at = sizeof(Header);
    for (const Entry& entry : entries)
        if (keep(entry))
        {
            RecordLayout::Write(toRecord(entry), fields, swap, bytes.data() + at);
            at += sizeof(Record);
        }
    return bytes;
}

// True when a layer can be read from `resource`; logs why not otherwise.
// (Every placement layer checks its resource so.)
bool ResourceReady(const MResource* resource);

// Reseeds the layer's generator when a layer is set up, so that the random
// starts the layer draws (animation frames, emission phases) differ from run
// to run. The seed follows `clock`, the clock of the world the layer is in:
// in the running game that is the system clock, and a world built from a
// fixed clock and seed comes out the same every time.
void ReseedGenerator(RandomGenerator& random, const VideoTimer& clock);

} // namespace PointLayerRecord
