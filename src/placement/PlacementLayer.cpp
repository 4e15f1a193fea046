#include "PlacementLayer.h"

#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "Logger.h"
#include "MFile.h"
#include "PlatformClock.h"
#include "RandomNumber.h"

namespace PlacementLayerRecord {

bool Check(const Format& format, const uint8_t* data, uint32_t length, bool swap, uint32_t* outCount)
{
    VersionedRecordHeader header;
    if (data == nullptr || !VersionedRecordHeader::Read(data, length, swap, &header) || !header.IsValidFor(format.type))
    {
        LOG_FORMAT("The %s layer resource has no valid version header.", format.word);
        return false;
    }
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
    if (length < format.recordsOffset || !RecordLayout::Read(data, length, CountedHeaderLayout::kFields, swap, counted))
    {
        LOG_FORMAT("The %s layer resource of %d bytes is shorter than its header.", format.word,
                   static_cast<int>(length));
        return false;
    }
    // 64-bit arithmetic: a count near 2^32 must not wrap into a small size.
    const uint64_t needed = uint64_t(format.recordsOffset) + uint64_t(counted.count) * format.recordSize;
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
    if (format.recordSize != 0)
        RecordLayout::Write(header, CountedHeaderLayout::kFields, swap, bytes.data());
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

bool PlacementLayer::InitializeLayer()
{
    storedCount = 0;
    if (format.reseeds)
        random.Draws().Seed(platform::TickCount());
    initialized = 1;
    return true;
}

bool PlacementLayer::InitializeLayerFromResource(const MResource* resource)
{
    TRACE_FUNCTION();
    if (resource == nullptr)
    {
        LOG_MESSAGE("The resource pointer was NULL.");
        TRACE_FAILURE();
        return false;
    }
    if (resource->GetResourceDataPointer() == nullptr)
    {
        LOG_MESSAGE("The resource was not initialized.");
        TRACE_FAILURE();
        return false;
    }
    // The record is in the order of the container that held it.
    const bool swap = MFile::currentEndianness != MFile::hostEndianness;
    uint32_t count = 0;
    if (!PlacementLayerRecord::Check(format, resource->GetResourceDataPointer(), resource->GetResourceLength(), swap,
                                     &count))
    {
        TRACE_FAILURE();
        return false;
    }
    if (!InitializeLayer())
    {
        LOG_MESSAGE("Could not initialize the new layer.");
        TRACE_FAILURE();
        return false;
    }
    storedCount = count;
    if (count != 0)
        LOG_FORMAT("The %s layer holds no placements yet; %u stored ones are left out.", format.word, count);
    return true;
}

MResource* PlacementLayer::GetLayerResource(uint32_t resourceID, const char* description) const
{
    return GetLayerResource(resourceID, description, ResourceLayout::HostByteOrder());
}

MResource* PlacementLayer::GetLayerResource(uint32_t resourceID, const char* description, int byteOrder) const
{
    if (initialized == 0)
    {
        LOG_FORMAT("The %s layer is not initialized.", format.word);
        return nullptr;
    }
    return PlacementLayerRecord::WriteEmpty(format, resourceID, description, byteOrder);
}
