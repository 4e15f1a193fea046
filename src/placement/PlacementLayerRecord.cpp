/*
 * Validates stored layer records and builds empty ones, both from the sizes in a Format. Check
 * tests the versioned header first and then the length: an exact match for a format without a
 * count, room for the counted records otherwise. WriteEmpty zeroes a block of recordsOffset bytes,
 * lays the header fields over it and passes it to a new MResource.
 */
#include "PlacementLayerRecord.h"

#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "Logger.h"

namespace PlacementLayerRecord {

bool Check(const Format& format, const uint8_t* data, uint32_t length, bool swap, uint32_t* outCount)
{
    VersionedRecordHeader header;
    if (data == nullptr || !VersionedRecordHeader::Read(data, length, swap, &header) || !header.IsValidFor(format.type))
    {
        LOG_FORMAT("The %s layer resource has no valid version header.", format.word);
        return false;
    }
    // With a recordSize of 0, recordsOffset is the whole length: a boss record must be exactly
    // 1456 bytes, and its count is reported as 0.
    if (format.recordSize == 0)
    {
        if (length != format.recordsOffset)
        {
            LOG_FORMAT("The %s layer resource is %d bytes long instead of %d.", format.word, static_cast<int>(length),
                       static_cast<int>(format.recordsOffset));
            return false;
        }
        *outCount = 0;
        return true;
    }
    CountedHeader counted;
    if (length < format.recordsOffset ||
        !RecordLayout::Read(data, length, CountedHeaderLayout::kOwnFields, swap, counted))
    {
        LOG_FORMAT("The %s layer resource of %d bytes is shorter than its header.", format.word,
                   static_cast<int>(length));
        return false;
    }
    // 64-bit arithmetic: a count near 2^32 must not wrap into a small size.
    const uint64_t needed = uint64_t(format.recordsOffset) + uint64_t(counted.count) * format.recordSize;
    // Bytes left over after the records are accepted. Three ground units need 564 + 3 * 152 = 1020
    // bytes, so 1020 or more pass and 1019 fail.
    if (needed > length)
    {
        LOG_FORMAT("The %s layer resource counts %u records, more than its %d bytes hold.", format.word,
                   counted.count, static_cast<int>(length));
        return false;
    }
    *outCount = counted.count;
    return true;
}

MResource* WriteEmpty(const Format& format, uint32_t resourceID, const char* description, int byteOrder)
{
    const bool swap = byteOrder != ResourceLayout::HostByteOrder();
    std::vector<uint8_t> bytes(format.recordsOffset, 0);
    CountedHeader header{};
    header.header = VersionedRecordHeader::Make(format.type);
    // Writes zeros for the count and the four words; kOwnFields leaves out the versioned header,
    // which does its own byte order conversion in the next write.
    if (format.recordSize != 0)
        RecordLayout::Write(header, CountedHeaderLayout::kOwnFields, swap, bytes.data());
    header.header.Write(bytes.data(), swap);
    std::unique_ptr<MResource> resource(new (std::nothrow) MResource);
    if (!resource || !resource->CreateResource(format.type, resourceID, description,
                                               static_cast<uint32_t>(bytes.size()), bytes.data()))
    {
        LOG_FORMAT("Could not create a new %s layer resource.", format.word);
        return nullptr;
    }
    return resource.release();
}

} // namespace PlacementLayerRecord
