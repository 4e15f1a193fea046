/*
 * Reads and builds the 96-byte header of the point layers and turns finished bytes into a
 * resource. On reading, ReadHeader settles the byte order and proves that the counted records fit,
 * which ReadRecords relies on for its loop. On writing, an Extent gathers the kept points,
 * StartRecord puts it in the header ahead of zeroed record space, and MakeResource wraps the
 * filled bytes.
 */
#include "PointLayerRecord.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <new>

#include "Logger.h"
#include "MFile.h"
#include "RandomNumber.h"
#include "VideoTimer.h"

namespace PointLayerRecord {

// The bounds start inverted (1e9 and -1e9), so the first ordinary point sets all four. The
// argument order matters: with the old bound first, a NaN coordinate fails the comparison and
// leaves the bound unchanged.
void Extent::Add(double x, double y)
{
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
}

int16_t ToField(double value)
{
    // NaN is the one value that differs from itself. It has to be caught here, as it would pass
    // both range tests and reach the cast.
    if (!(value == value))
        return 0;
    // For example, -3.7 gives -3 and 40000 gives 32767.
    const double t = std::trunc(value);
    if (t <= -32768.0)
        return -32768;
    if (t >= 32767.0)
        return 32767;
    return static_cast<int16_t>(t);
}

namespace {

// Like ToField but for 32 bits, and NaN becomes INT32_MIN instead of 0. The limits are tested
// before the cast because converting an out-of-range double is undefined. The bounds of an empty
// extent fit and are stored as 1000000000 and -1000000000.
int32_t ToWord(double value)
{
    const double t = std::trunc(value);
    if (!(t == t) || t <= -2147483648.0)
        return INT32_MIN;
    return t >= 2147483647.0 ? INT32_MAX : static_cast<int32_t>(t);
}

} // namespace

bool ReadHeader(uint32_t type, const char* word, const uint8_t* data, uint32_t length, uint32_t smallestRecord,
                Header* out, bool* outSwap)
{
    if (data == nullptr || length < sizeof(Header))
    {
        LOG_FORMAT("The %s layer resource of %d bytes is shorter than its header.", word, static_cast<int>(length));
        return false;
    }
    uint32_t stored = 0;
    std::memcpy(&stored, data + offsetof(Header, count), sizeof stored);
    // A count of 3 written in the other order reads as 0x03000000, far above 0xFFFF, so the record
    // is swapped; read as 3, it is not.
    const bool swap = stored > 0xFFFF;
    if (swap)
        MFile::currentEndianness = MFile::hostEndianness == MFile::kBigEndian ? MFile::kLittleEndian : MFile::kBigEndian;
    Header header;
    RecordLayout::Read(data, length, HeaderLayout::kFields, swap, header);
    VersionedRecordHeader version;
    VersionedRecordHeader::Read(data, length, swap, &version);
    if (!version.IsValidFor(type))
        LOG_FORMAT("The %s layer resource header does not name its type; it is read anyway.", word);
    // 64-bit arithmetic: a count near 2^32 must not wrap into a small size.
    const uint64_t needed = uint64_t(sizeof(Header)) + uint64_t(header.count) * smallestRecord;
    // The outputs are set only after this test, so a refused record leaves the caller's header and
    // swap flag untouched.
    if (needed > length)
    {
        LOG_FORMAT("The %s layer resource counts %u records, more than its %d bytes hold.", word, header.count,
                   static_cast<int>(length));
        return false;
    }
    *out = header;
    *outSwap = swap;
    return true;
}

std::vector<uint8_t> StartRecord(uint32_t type, uint32_t count, const Extent& extent, int byteOrder,
                                 size_t recordBytes)
{
    Header header{};
    const VersionedRecordHeader version = VersionedRecordHeader::Make(type);
    static_assert(sizeof version == sizeof header.versionWords);
    // Copied in host order; the versionWords entry of kFields converts these words together with
    // the rest of the header in the one write below.
    std::memcpy(header.versionWords, &version, sizeof version);
    header.count = count;
    header.minX = ToWord(extent.minX);
    header.maxX = ToWord(extent.maxX);
    header.minY = ToWord(extent.minY);
    header.maxY = ToWord(extent.maxY);
    header.extraTag = FourCharCode("XTRA");
    header.dataTag = FourCharCode("DATA");
    std::vector<uint8_t> bytes(sizeof(Header) + recordBytes, 0);
    RecordLayout::Write(header, HeaderLayout::kFields, byteOrder != ResourceLayout::HostByteOrder(), bytes.data());
    return bytes;
}

MResource* MakeResource(uint32_t type, uint32_t resourceID, const char* description, const std::vector<uint8_t>& bytes)
{
    std::unique_ptr<MResource> resource(new (std::nothrow) MResource);
    if (!resource)
    {
        LOG_MESSAGE("Could not allocate memory for a new resource.");
        return nullptr;
    }
    // On failure the unique_ptr frees the resource; only the release at the end passes ownership
    // to the caller.
    if (!resource->CreateResource(type, resourceID, description, static_cast<uint32_t>(bytes.size()), bytes.data()))
    {
        LOG_FORMAT("Could not create a resource with size %d bytes.", static_cast<int>(bytes.size()));
        return nullptr;
    }
    return resource.release();
}

bool ResourceReady(const MResource* resource)
{
    if (resource == nullptr)
    {
        LOG_MESSAGE("The resource pointer was NULL.");
        return false;
    }
    if (resource->GetResourceDataPointer() == nullptr)
    {
        LOG_MESSAGE("The resource was not initialized.");
        return false;
    }
    return true;
}

void ReseedGenerator(RandomGenerator& random, const VideoTimer& clock)
{
    // Affects later draws only, so it has to run before the layer draws its random starts.
    random.Seed(RandomNumber::SeedFromClock(clock.clock));
}

} // namespace PointLayerRecord
