#include "MResource.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>

#include "Logger.h"
#include "MFile.h"
#include "MString.h"

using namespace ResourceLayout;

namespace {

constexpr std::array<uint32_t, 256> MakeCRC32Table()
{
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i)
    {
        uint32_t crc = i;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
        table[i] = crc;
    }
    return table;
}

constexpr std::array<uint32_t, 256> kCRC32Table = MakeCRC32Table();

constexpr const char* kNoDescription = "No resource description.";

bool CurrentOrderIsForeign()
{
    return MFile::currentEndianness != MFile::hostEndianness;
}

void FillDescription(RecordHeader& entry, const char* text)
{
    std::memset(entry.description, 0, sizeof entry.description);
    if (text != nullptr)
        std::memcpy(entry.description, text, strnlen(text, kDescriptionSize - 1));
}

// The description field as text; a field read from a file may lack its zero byte.
MString DescriptionOf(const RecordHeader& entry)
{
    char text[kDescriptionSize + 1] = {};
    std::memcpy(text, entry.description, kDescriptionSize);
    return MString(text);
}

} // namespace

uint32_t MResource::CalculateCRC32(const void* bytes, size_t length)
{
    const auto* byte = static_cast<const uint8_t*>(bytes);
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < length; ++i)
        crc = (crc >> 8) ^ kCRC32Table[(crc ^ byte[i]) & 0xFF];
    return ~crc;
}

uint32_t MResource::CRC32TableEntry(uint8_t index)
{
    return kCRC32Table[index];
}

namespace {

// Where the data storage of a NewWithCapacity block starts: past the object,
// aligned as operator new aligns, so the data may hold any record layout.
constexpr size_t kTrailingOffset =
    (sizeof(MResource) + alignof(std::max_align_t) - 1) & ~(alignof(std::max_align_t) - 1);

} // namespace

MResource* MResource::NewWithCapacity(uint32_t capacity)
{
    // One byte at least, so that an empty record still gets a buffer.
    const uint32_t storage = std::max<uint32_t>(capacity, 1);
    void* block = ::operator new(kTrailingOffset + storage, std::nothrow);
    if (block == nullptr)
        return nullptr;
    auto* resource = ::new (block) MResource;
    resource->trailingCapacity = storage;
    return resource;
}

void* MResource::operator new(size_t size)
{
    return ::operator new(size);
}

void* MResource::operator new(size_t size, const std::nothrow_t& tag) noexcept
{
    return ::operator new(size, tag);
}

void MResource::operator delete(void* block) noexcept
{
    ::operator delete(block);
}

void MResource::operator delete(MResource* resource, std::destroying_delete_t) noexcept
{
    MResourceBlock* owner = resource->block;
    resource->~MResource();
    if (owner != nullptr)
        owner->ReleaseOne();
    else
        ::operator delete(resource);
}

namespace {

constexpr size_t kDataAlignment = alignof(std::max_align_t);

constexpr size_t RoundUp(size_t value, size_t alignment)
{
    return (value + alignment - 1) & ~(alignment - 1);
}

} // namespace

MResourceBlock* MResourceBlock::Create(uint32_t slots, uint64_t byteCount, uint32_t phase)
{
    const size_t slotsAt = RoundUp(sizeof(MResourceBlock), alignof(MResource));
    const size_t reservationsAt = RoundUp(slotsAt + size_t(slots) * sizeof(MResource), alignof(Reservation));
    const size_t bytesAt = RoundUp(reservationsAt + size_t(slots) * sizeof(Reservation), kDataAlignment) +
                           (phase & (kDataAlignment - 1));
    if (byteCount > SIZE_MAX - bytesAt)
        return nullptr;
    // Not zeroed: the bytes are read from the file before any is used, each
    // slot is made when its record is taken, and each reservation is written
    // when its slot is reserved.
    auto* base = static_cast<uint8_t*>(::operator new(bytesAt + byteCount, std::nothrow));
    if (base == nullptr)
        return nullptr;
    auto* made = ::new (base) MResourceBlock;
    made->holds.store(uint64_t(slots) + 1, std::memory_order_relaxed);
    made->slotCount = slots;
    made->slots = reinterpret_cast<MResource*>(base + slotsAt);
    made->reservations = reinterpret_cast<Reservation*>(base + reservationsAt);
    made->bytes = base + bytesAt;
    made->byteCount = byteCount;
    return made;
}

MResourceBlock* MResourceBlock::CreateView(const uint8_t* bytes, uint64_t byteCount,
                                          std::shared_ptr<const void> backing)
{
    const size_t slotsAt = RoundUp(sizeof(MResourceBlock), alignof(MResource));
    auto* base = static_cast<uint8_t*>(::operator new(slotsAt + sizeof(MResource), std::nothrow));
    if (base == nullptr)
        return nullptr;
    auto* made = ::new (base) MResourceBlock;
    made->holds.store(2, std::memory_order_relaxed);
    made->slotCount = 1;
    made->slots = reinterpret_cast<MResource*>(base + slotsAt);
    made->bytes = const_cast<uint8_t*>(bytes);
    made->byteCount = byteCount;
    made->backing = std::move(backing);
    return made;
}

MResource* MResourceBlock::TakeRecord(uint32_t slot, uint64_t offset, uint64_t available)
{
    // Traced by its callers, once per record as a read by index is.
    if (slot >= slotCount || offset > byteCount || available > byteCount - offset ||
        available < kRecordHeaderSize)
    {
        LOG_MESSAGE("The resource could not be read from the file successfully.");
        return nullptr;
    }
    MResource* resource = ::new (static_cast<void*>(slots + slot)) MResource;
    resource->block = this;
    const uint8_t* record = bytes + offset;
    if (!resource->AcceptRecordHeader(record, available - kRecordHeaderSize, false))
    {
        // Never taken: it goes without counting against the block.
        resource->block = nullptr;
        resource->~MResource();
        return nullptr;
    }
    uint8_t* data = const_cast<uint8_t*>(record) + kRecordHeaderSize;
    if ((reinterpret_cast<uintptr_t>(data) & (kDataAlignment - 1)) == 0)
    {
        resource->data = data;
        resource->ownsData = 0;
    }
    else
    {
        // Records may be cast to their layouts: a misaligned one gets its own copy.
        resource->data = resource->AllocateData(resource->entry.length);
        if (resource->data == nullptr)
        {
            LOG_FORMAT("Could not allocate %u bytes for resource data.", resource->entry.length);
            resource->block = nullptr;
            resource->~MResource();
            return nullptr;
        }
        if (resource->entry.length > 0)
            std::memcpy(resource->data, data, resource->entry.length);
        resource->ownsData = 1;
    }
    resource->initialized = 1;
    taken++;
    LOG_MESSAGE("Successfully read resource from file.");
    return resource;
}

namespace {

// The header fields a read converts, as the one header table gives them: the
// run of regular records converts exactly these four words by hand.
consteval bool ConvertsCRCTypeIDLength()
{
    uint32_t converted[4] = {};
    uint32_t n = 0;
    for (const LayoutField& field : kRecordHeaderFields)
        if ((field.role & (kSwapAlways | kSwapOnRead)) != 0)
        {
            if (n == 4 || field.width != 4 || field.count != 1)
                return false;
            converted[n++] = field.offset;
        }
    return n == 4 && converted[0] == offsetof(RecordHeader, crc) && converted[1] == offsetof(RecordHeader, type) &&
           converted[2] == offsetof(RecordHeader, id) && converted[3] == offsetof(RecordHeader, length);
}
static_assert(ConvertsCRCTypeIDLength());


} // namespace


MResource* MResourceBlock::TakeRegular(uint32_t slot, uint64_t offset, uint32_t length)
{
    return TakeRegular(slot, offset, length, CurrentOrderIsForeign());
}

bool MResourceBlock::StartReserving()
{
    // One byte order for every reservation of the block: the one its bytes
    // were read in.
    const bool foreign = CurrentOrderIsForeign();
    if (byteCount > UINT32_MAX || (anyReserved && reservedForeign != foreign))
        return false;
    reservedForeign = foreign;
    return true;
}

MResource* MResourceBlock::MakeReserved(MResource* slot)
{
    const Reservation& reservation = reservations[slot - slots];
    MResource* resource = MakeRegular(static_cast<uint32_t>(slot - slots), reservation.offset, reservedForeign);
    resource->entry.id = reservation.id;
    resource->entry.length = reservation.length;
    return resource;
}

uint32_t MResourceBlock::ReservedID(const MResource* slot) const
{
    return reservations[slot - slots].id;
}

void MResourceBlock::DropReserved(uint32_t count)
{
    if (holds.fetch_sub(count, std::memory_order_acq_rel) == count)
        Free();
}

void ReservedRecords::Hold(MResourceBlock* block)
{
    const SlotRange held{reinterpret_cast<uintptr_t>(block->FirstSlot()),
                         reinterpret_cast<uintptr_t>(block->EndOfSlots()), block};
    std::erase_if(blocks, [&](const SlotRange& range) { return range.first < held.end && held.first < range.end; });
    blocks.push_back(held);
}

MResourceBlock* ReservedRecords::BlockOf(const MResource* slot) const
{
    const auto address = reinterpret_cast<uintptr_t>(slot);
    for (auto range = blocks.rbegin(); range != blocks.rend(); ++range)
        if (address >= range->first && address < range->end)
            return range->block;
    // Every reserved slot a table holds lies in a block it was told of.
    std::abort();
}

void ReservedRecords::DropAll(MResource* const* places, uint32_t count) const
{
    // Places of one load lie together: each run of one block lets go at once.
    MResourceBlock* block = nullptr;
    uintptr_t first = 0, end = 0;
    uint32_t run = 0;
    for (uint32_t i = 0; i < count; i++)
    {
        const auto address = reinterpret_cast<uintptr_t>(places[i]);
        if (address < first || address >= end)
        {
            if (run > 0)
                block->DropReserved(run);
            block = BlockOf(places[i]);
            first = reinterpret_cast<uintptr_t>(block->FirstSlot());
            end = reinterpret_cast<uintptr_t>(block->EndOfSlots());
            run = 0;
        }
        run++;
    }
    if (run > 0)
        block->DropReserved(run);
}

void MResourceBlock::Release()
{
    const uint64_t unused = uint64_t(slotCount) - taken + 1;
    if (holds.fetch_sub(unused, std::memory_order_acq_rel) == unused)
        Free();
}

void MResourceBlock::ReleaseOne()
{
    if (holds.fetch_sub(1, std::memory_order_acq_rel) == 1)
        Free();
}

void MResourceBlock::Free()
{
    // Every resource taken from the block has been destroyed by now.
    this->~MResourceBlock();
    ::operator delete(static_cast<void*>(this));
}

uint8_t* MResource::TrailingStorage()
{
    return trailingCapacity != 0 ? reinterpret_cast<uint8_t*>(this) + kTrailingOffset : nullptr;
}

uint8_t* MResource::AllocateData(uint32_t length)
{
    uint8_t* trailing = TrailingStorage();
    if (trailing != nullptr && length <= trailingCapacity && data != trailing)
        return trailing;
    // One byte at least, so that an empty resource still holds a buffer.
    return new (std::nothrow) uint8_t[std::max<uint32_t>(length, 1)];
}

void MResource::ReleaseData(uint8_t* buffer)
{
    if (buffer != TrailingStorage())
        delete[] buffer;
}

MResource::MResource() = default;



MResource::MResource(const MResource& source)
{
    Assign(source);
}

MResource::~MResource()
{
    ClearResource();
}

bool MResource::CreateResource(uint32_t type, uint32_t id, const char* description, uint32_t length,
                               const void* bytes)
{
    TRACE_FUNCTION();
    ClearResource();
    if (bytes == nullptr)
    {
        LOG_MESSAGE("The new data pointer is NULL so resource cannot be created.");
        TRACE_FAILURE();
        return false;
    }

    entry.tag = kRecordTag;
    entry.crc = 0;
    entry.type = type;
    entry.id = id;
    FillDescription(entry, description != nullptr ? description : kNoDescription);
    entry.length = length;
    entry.dataTag = kDataTag;

    data = AllocateData(length);
    if (data == nullptr)
    {
        LOG_FORMAT("Could not allocate memory for %u bytes of data.", length);
        TRACE_FAILURE();
        return false;
    }
    if (length > 0)
        std::memcpy(data, bytes, length);
    ownsData = 1;
    initialized = 1;
    entry.crc = CalculateCRC32(data, length);

    const char typeText[5] = {char(type >> 24), char(type >> 16), char(type >> 8), char(type), 0};
    LOG_FORMAT("Resource type .......... %s", typeText);
    LOG_FORMAT("Resource ID ............ %d", int(id));
    LOG_FORMAT("Resource description ... %s", entry.description);
    LOG_FORMAT("Resource length ........ %d", int(length));
    return true;
}

bool MResource::AcceptRecordHeader(const void* bytes, uint64_t maxLength, bool allocate)
{
    std::memcpy(&entry, bytes, sizeof entry);
    if (CurrentOrderIsForeign())
    {
        // Folded once: this runs for every record read from a foreign-order file.
        static const SwapPlan readPlan(kRecordHeaderFields, kSwapAlways | kSwapOnRead);
        readPlan.Apply(reinterpret_cast<uint8_t*>(&entry));
    }
    if (entry.length > maxLength)
    {
        LOG_FORMAT("The resource claims %u bytes of data but only %llu remain in the file.", entry.length,
                   static_cast<unsigned long long>(maxLength));
        std::memset(&entry, 0, sizeof entry);
        return false;
    }
    if (!allocate)
        return true;
    data = AllocateData(entry.length);
    if (data == nullptr)
    {
        LOG_FORMAT("Could not allocate %u bytes for resource data.", entry.length);
        std::memset(&entry, 0, sizeof entry);
        return false;
    }
    return true;
}

bool MResource::ReadResource(MFile* file)
{
    return ReadResource(file, UINT32_MAX);
}

bool MResource::ReadResource(MFile* file, uint32_t maxLength)
{
    TRACE_FUNCTION();
    if (file == nullptr)
    {
        LOG_MESSAGE("The pointer to the file was NULL.");
        TRACE_FAILURE();
        return false;
    }
    ClearResource();

    uint8_t bytes[kRecordHeaderSize];
    uint32_t count = kRecordHeaderSize;
    if (!file->ReadData(bytes, &count))
    {
        LOG_MESSAGE("The resource could not be read from the file successfully.");
        TRACE_FAILURE();
        return false;
    }
    if (!AcceptRecordHeader(bytes, maxLength))
    {
        TRACE_FAILURE();
        return false;
    }
    count = entry.length;
    if (count > 0 && !file->ReadData(data, &count))
    {
        LOG_FORMAT("Could not read in %u bytes for resource data.", entry.length);
        ReleaseData(data);
        data = nullptr;
        TRACE_FAILURE();
        return false;
    }
    ownsData = 1;
    initialized = 1;
    LOG_MESSAGE("Successfully read resource from file.");
    return true;
}

bool MResource::ReadResourceFromMemory(const uint8_t* record, uint64_t available)
{
    TRACE_FUNCTION();
    ClearResource();
    if (record == nullptr || available < kRecordHeaderSize)
    {
        LOG_MESSAGE("The resource could not be read from the file successfully.");
        TRACE_FAILURE();
        return false;
    }
    if (!AcceptRecordHeader(record, available - kRecordHeaderSize))
    {
        TRACE_FAILURE();
        return false;
    }
    if (entry.length > 0)
        std::memcpy(data, record + kRecordHeaderSize, entry.length);
    ownsData = 1;
    initialized = 1;
    LOG_MESSAGE("Successfully read resource from file.");
    return true;
}

bool MResource::PrepareResourceForWriting()
{
    TRACE_FUNCTION();
    if (initialized == 0)
    {
        LOG_MESSAGE("Resource is not initialized so could not be prepared for writing.");
        TRACE_FAILURE();
        return false;
    }
    entry.crc = CalculateCRC32(data, entry.length);
    return true;
}

MResource& MResource::Assign(const MResource* source)
{
    TRACE_FUNCTION();
    if (source == nullptr)
    {
        LOG_MESSAGE("Trying to assign from a null resource pointer.");
        TRACE_FAILURE();
        return *this;
    }
    if (source == this)
    {
        LOG_MESSAGE("Trying to copy one resource to itself.");
        TRACE_FAILURE();
        return *this;
    }
    ClearResource();
    // An empty source offers no entry to copy: the copy is empty too.
    if (source->initialized == 0)
        return *this;
    entry = source->entry;
    data = AllocateData(entry.length);
    if (data == nullptr)
    {
        LOG_FORMAT("Could not allocate memory for %u bytes of data.", entry.length);
        TRACE_FAILURE();
        return *this;
    }
    if (entry.length > 0)
        std::memcpy(data, source->data, entry.length);
    ownsData = 1;
    initialized = 1;
    return *this;
}

MResource& MResource::Assign(const MResource& source)
{
    return Assign(&source);
}

MResource& MResource::operator=(const MResource& source)
{
    return Assign(&source);
}

MResource& MResource::operator=(const MResource* source)
{
    return Assign(source);
}

void MResource::ClearResource()
{
    if (initialized == 0)
        return;
    if (ownsData != 0)
        ReleaseData(data);
    data = nullptr;
    std::memset(&entry, 0, sizeof entry);
    ownsData = 0;
    initialized = 0;
}

void MResource::ClearHeader()
{
    std::memset(&entry, 0, sizeof entry);
    data = nullptr;
}

bool MResource::ResizeResource(uint32_t newLength)
{
    TRACE_FUNCTION();
    if (initialized == 0)
    {
        TRACE_FAILURE();
        return false;
    }
    if (newLength == entry.length)
        return true;
    uint8_t* resized = AllocateData(newLength);
    if (resized == nullptr)
    {
        LOG_FORMAT("Could not allocate memory for %u bytes of data.", newLength);
        TRACE_FAILURE();
        return false;
    }
    std::memset(resized, 0, std::max<uint32_t>(newLength, 1));
    std::memcpy(resized, data, std::min(entry.length, newLength));
    if (ownsData != 0)
        ReleaseData(data);
    data = resized;
    ownsData = 1;
    entry.length = newLength;
    entry.crc = CalculateCRC32(data, newLength);
    return true;
}

const RecordHeader* MResource::GetResourceEntryPointer() const
{
    return initialized != 0 ? &entry : nullptr;
}

uint32_t MResource::GetResourceCycles() const
{
    return initialized != 0 ? CalculateCRC32(data, entry.length) : 0;
}

MString MResource::GetResourceDescription() const
{
    return DescriptionOf(entry);
}

void MResource::SetResourceID(uint32_t id)
{
    if (initialized != 0)
        entry.id = id;
}

void MResource::SetResourceDescription(const MString* description)
{
    if (initialized != 0 && description != nullptr)
        FillDescription(entry, description->Data());
}

bool MResource::BothInitialized(const MResource& other) const
{
    return initialized != 0 && other.initialized != 0;
}

int MResource::Compare(const MResource& other) const
{
    if (entry.type != other.entry.type)
        return entry.type < other.entry.type ? -1 : 1;
    if (entry.id != other.entry.id)
        return entry.id < other.entry.id ? -1 : 1;
    return 0;
}

bool MResource::operator<(const MResource& other) const
{
    return BothInitialized(other) && Compare(other) < 0;
}

bool MResource::operator<=(const MResource& other) const
{
    return BothInitialized(other) && Compare(other) <= 0;
}

bool MResource::operator>(const MResource& other) const
{
    return BothInitialized(other) && Compare(other) > 0;
}

bool MResource::operator>=(const MResource& other) const
{
    return BothInitialized(other) && Compare(other) >= 0;
}

bool MResource::operator==(const MResource& other) const
{
    return BothInitialized(other) && Compare(other) == 0;
}

bool MResource::operator!=(const MResource& other) const
{
    return BothInitialized(other) && Compare(other) != 0;
}
