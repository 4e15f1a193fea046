/*
 * Turns a list of records into the bytes of a container: a file header, a table with one entry per
 * record, then each record's header followed by its data. Build leaves the builder unchanged, and
 * the table and the records follow the same order. Structures are filled in host order and swapped
 * on their way out when the chosen order differs. GetWord and PutWord apply the same swap to
 * single words of a finished file.
 */
#include "ContainerBuilder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>

#include "MResource.h"

using namespace ResourceLayout;

namespace {

// Every numeric field and tag in the builder's order, like a writer of that order.
constexpr uint8_t kAllWords = kSwapAlways | kSwapOnRead | kTag;

// Takes the structure by value, so the swap changes this copy alone. It writes sizeof value bytes,
// which must equal the stored size the offsets in Build are computed from.
template <typename Layout, size_t N>
void Append(std::vector<uint8_t>& out, Layout value, const LayoutField (&fields)[N], bool swap)
{
    if (swap)
        SwapFields(&value, fields, kAllWords);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
    out.insert(out.end(), bytes, bytes + sizeof value);
}

} // namespace

ContainerBuilder::ContainerBuilder(int byteOrder) : byteOrder(byteOrder) {}

ContainerBuilder& ContainerBuilder::Add(uint32_t type, uint32_t id, std::vector<uint8_t> data,
                                        std::string description)
{
    records.push_back(Record{type, id, std::move(description), std::move(data)});
    return *this;
}

ContainerBuilder& ContainerBuilder::KeepAddOrder()
{
    sortTable = false;
    return *this;
}

ContainerBuilder& ContainerBuilder::SetTypeCount(uint32_t typeCount)
{
    // A separate flag, so that an override of 0 can be stored too.
    typeCountOverridden = true;
    typeCountOverride = typeCount;
    return *this;
}

std::vector<uint8_t> ContainerBuilder::Build() const
{
    // Pointers are sorted instead of the records, which keeps the order of Add for later calls.
    std::vector<const Record*> ordered;
    for (const Record& record : records)
        ordered.push_back(&record);
    if (sortTable)
    {
        std::stable_sort(ordered.begin(), ordered.end(), [](const Record* a, const Record* b) {
            return a->type != b->type ? a->type < b->type : a->id < b->id;
        });
    }

    std::set<uint32_t> types;
    for (const Record* record : ordered)
        types.insert(record->type);

    const bool swap = byteOrder != HostByteOrder();
    std::vector<uint8_t> out;

    FileHeader header{};
    std::memcpy(header.magic, kMagic, sizeof header.magic);
    // The date is constant, so the same records give the same bytes in each build.
    header.year = 2024;
    header.month = 5;
    header.day = 17;
    header.hour = 12;
    header.minute = 30;
    header.second = 45;
    header.typeCount = typeCountOverridden ? typeCountOverride : static_cast<uint32_t>(types.size());
    header.resourceCount = static_cast<uint32_t>(ordered.size());
    header.tag = kTOCTag;
    Append(out, header, kFileHeaderFields, swap);

    // The table comes before the records, so their positions are computed ahead. With data of 10
    // and 20 bytes, the second entry points to RecordsStart(2) + kRecordHeaderSize + 10. Offsets
    // are stored in 32 bits, so the file must stay below 4 GiB.
    uint64_t offset = RecordsStart(ordered.size());
    for (const Record* record : ordered)
    {
        TOCEntry entry{record->type, record->id, static_cast<uint32_t>(record->data.size()),
                       static_cast<uint32_t>(offset)};
        Append(out, entry, kTOCEntryFields, swap);
        offset += kRecordHeaderSize + record->data.size();
    }

    for (const Record* record : ordered)
    {
        RecordHeader recordHeader{};
        recordHeader.tag = kRecordTag;
        // The CRC covers the data alone, in the bytes given to Add; the data is not swapped.
        recordHeader.crc = MResource::CalculateCRC32(record->data.data(), record->data.size());
        recordHeader.type = record->type;
        recordHeader.id = record->id;
        // A longer description is cut to kDescriptionSize - 1 bytes; what follows the copied text
        // stays zero from the initialisation above.
        std::memcpy(recordHeader.description, record->description.data(),
                    std::min(record->description.size(), size_t(kDescriptionSize - 1)));
        recordHeader.length = static_cast<uint32_t>(record->data.size());
        recordHeader.dataTag = kDataTag;
        Append(out, recordHeader, kRecordHeaderFields, swap);
        out.insert(out.end(), record->data.begin(), record->data.end());
    }
    return out;
}

bool ContainerBuilder::WriteTo(const std::string& path) const
{
    return WriteBytes(path, Build());
}

bool ContainerBuilder::WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    FILE* stream = std::fopen(path.c_str(), "wb");
    if (stream == nullptr)
        return false;
    const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size();
    // Closing flushes buffered bytes, so a full disk may show up only here. The stream is closed
    // even after a short write.
    const bool closed = std::fclose(stream) == 0;
    return written && closed;
}

uint64_t ContainerBuilder::TOCEntryPosition(uint32_t index)
{
    return uint64_t(kFileHeaderSize) + uint64_t(kTOCEntrySize) * index;
}

uint32_t ContainerBuilder::GetWord(const std::vector<uint8_t>& bytes, uint64_t position) const
{
    uint32_t value = 0;
    // A word running past the end reads as 0, which a caller cannot tell from a stored zero.
    if (position + 4 > bytes.size())
        return 0;
    std::memcpy(&value, bytes.data() + position, 4);
    if (byteOrder != HostByteOrder())
        value = __builtin_bswap32(value);
    return value;
}

void ContainerBuilder::PutWord(std::vector<uint8_t>& bytes, uint64_t position, uint32_t value) const
{
    if (position + 4 > bytes.size())
        return;
    if (byteOrder != HostByteOrder())
        value = __builtin_bswap32(value);
    std::memcpy(bytes.data() + position, &value, 4);
}
