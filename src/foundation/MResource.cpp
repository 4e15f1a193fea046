/*
 * Builds, reads, copies and resizes records, each a fixed header followed by data whose CRC-32 the
 * header carries. A resource either owns one buffer with header and data, or owns a header while
 * its data lie in a shared block; `storage` tells ReleaseStorage which parts to free.
 * MResourceBlock puts many resources and their file bytes into one allocation and counts holds, so
 * that the last one given back frees it. ReservedRecords leads from a slot's address back to its
 * block. Headers read through AcceptRecordHeader are put into host byte order before their length
 * is trusted for an allocation.
 */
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

// Each entry is its index after eight steps of the reflected CRC-32 division, one step for each
// bit. Index 128 shifts right seven times to become 1, and the eighth step turns that into
// 0xEDB88320. The table is worked out at compile time, so it is ready before any static
// constructor runs.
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

// The current order is state shared through MFile, so the answer holds for the moment of the call;
// MakeReserved therefore uses the order noted earlier instead.
bool CurrentOrderIsForeign()
{
    return MFile::currentEndianness != MFile::hostEndianness;
}

void FillDescription(RecordHeader& entry, const char* text)
{
    // The whole field is cleared first, so no old text remains behind a shorter one. At most
    // kDescriptionSize - 1 bytes are copied, which leaves a closing zero even when the text is
    // cut.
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

// Starts from all ones and returns the complement, as the standard CRC-32 does. With a length of 0
// the pointer is never read and the result is 0.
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
    // One byte of data at least, so that the storage is there for an empty record too.
    const uint32_t room = std::max<uint32_t>(capacity, 1);
    // Object, header and data share one allocation. AllocateRecord later hands out the part behind
    // the object, so a record that fits needs no second allocation.
    void* block = ::operator new(kTrailingOffset + kRecordHeaderSize + size_t(room), std::nothrow);
    if (block == nullptr)
        return nullptr;
    // The global placement form is named explicitly because the class's own operator new
    // declarations hide it.
    auto* resource = ::new (block) MResource;
    resource->trailingCapacity = room;
    return resource;
}

// Both forms draw on the global operator new, to match the global operator delete that gives the
// memory back.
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

// A destroying delete is entered while the object is still alive, so it can read `block`, and it
// has to run the destructor itself. A resource in a block's slot has no allocation of its own and
// gives back one hold instead. The destructor must come first, because ReleaseOne may free the
// memory the object lies in.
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
    // The alignment must be a power of two. With 16, a value of 40 becomes 48 and 48 stays 48.
    return (value + alignment - 1) & ~(alignment - 1);
}

} // namespace

// Lays out one allocation as the block object, the slots, the reservations and then the file
// bytes. `phase` shifts the start of the bytes off the alignment boundary, so that chosen offsets
// fall on it: with an alignment of 16 and a phase of 4, the byte at offset 12 is aligned. Returns
// null when the size would overflow or memory is short.
MResourceBlock* MResourceBlock::Create(uint32_t slots, uint64_t byteCount, uint32_t phase)
{
    const size_t slotsAt = RoundUp(sizeof(MResourceBlock), alignof(MResource));
    const size_t reservationsAt = RoundUp(slotsAt + size_t(slots) * sizeof(MResource), alignof(Reservation));
    const size_t bytesAt = RoundUp(reservationsAt + size_t(slots) * sizeof(Reservation), kDataAlignment) +
                           (phase & (kDataAlignment - 1));
    // Compared by subtraction, because the sum itself could wrap round.
    if (byteCount > SIZE_MAX - bytesAt)
        return nullptr;
    // Not zeroed: the bytes are read from the file before any is used, each
    // slot is made when its record is taken, and each reservation is written
    // when its slot is reserved.
    auto* base = static_cast<uint8_t*>(::operator new(bytesAt + byteCount, std::nothrow));
    if (base == nullptr)
        return nullptr;
    auto* made = ::new (base) MResourceBlock;
    // One hold for each slot and one for the creator. Relaxed order is enough, as no other thread
    // can know the block yet.
    made->holds.store(uint64_t(slots) + 1, std::memory_order_relaxed);
    made->slotCount = slots;
    made->slots = reinterpret_cast<MResource*>(base + slotsAt);
    made->reservations = reinterpret_cast<Reservation*>(base + reservationsAt);
    made->bytes = base + bytesAt;
    made->byteCount = byteCount;
    return made;
}

// Wraps bytes that lie outside the block and are kept alive by `backing`. A backing that is not
// null is also what marks a view for TakeRecord, which then lets the record use the bytes in place
// without claiming them.
MResourceBlock* MResourceBlock::CreateView(const uint8_t* bytes, uint64_t byteCount,
                                          std::shared_ptr<const void> backing)
{
    const size_t slotsAt = RoundUp(sizeof(MResourceBlock), alignof(MResource));
    auto* base = static_cast<uint8_t*>(::operator new(slotsAt + sizeof(MResource), std::nothrow));
    if (base == nullptr)
        return nullptr;
    auto* made = ::new (base) MResourceBlock;
    // One hold for the single slot and one for the creator.
    made->holds.store(2, std::memory_order_relaxed);
    made->slotCount = 1;
    made->slots = reinterpret_cast<MResource*>(base + slotsAt);
    made->bytes = const_cast<uint8_t*>(bytes);
    made->byteCount = byteCount;
    made->backing = std::move(backing);
    return made;
}

// Makes the record at `offset` into a resource in the given slot. `available` counts the header as
// well as the data. A slot that already holds a live resource must not be passed again, since the
// new object is built right over it.
MResource* MResourceBlock::TakeRecord(uint32_t slot, uint64_t offset, uint64_t available)
{
    // Traced by its callers, once per record as a read by index is.
    if (slot >= slotCount || offset > byteCount || available > byteCount - offset ||
        available < kRecordHeaderSize)
    {
        LOG_MESSAGE("The resource could not be read from the file successfully.");
        return nullptr;
    }
    const uint8_t* record = bytes + offset;
    RecordHeader header;
    if (!MResource::AcceptRecordHeader(record, available - kRecordHeaderSize, &header))
        return nullptr;
    MResource* resource = ::new (static_cast<void*>(slots + slot)) MResource;
    resource->block = this;
    uint8_t* data = const_cast<uint8_t*>(record) + kRecordHeaderSize;
    // Records may be cast to their layouts: misaligned data get a copy of
    // their own, and so do data that would share bytes with a record made
    // before. The header is always a copy: a view's bytes are read-only.
    const bool aligned = (reinterpret_cast<uintptr_t>(data) & (kDataAlignment - 1)) == 0;
    // Data used in place go with a header of their own, and kOwnHeader makes the later release
    // leave the data alone. If that small header cannot be allocated, no copy is tried and the
    // failure branch below is taken.
    if (aligned && (backing != nullptr || Unclaimed(offset)))
    {
        resource->entry = new (std::nothrow) RecordHeader(header);
        if (resource->entry != nullptr)
        {
            resource->data = data;
            resource->storage = MResource::kOwnHeader;
            if (backing == nullptr)
                Claim(offset, header.length);
        }
    }
    else if (resource->HoldOwnRecord(header) && header.length > 0)
        std::memcpy(resource->data, data, header.length);
    if (resource->entry == nullptr)
    {
        LOG_FORMAT("Could not allocate %u bytes for resource data.", header.length);
        // The failed object is destroyed by hand and gives back no hold. Its slot is not counted
        // in `taken`, so Release gives that hold back.
        resource->block = nullptr;
        resource->~MResource();
        return nullptr;
    }
    // Counted only on success, because Release works out from this number how many holds belong to
    // resources.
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
// A further converted field, or one that is not a single four-byte value, stops the build here
// until the conversion done by hand is brought into line.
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
    // Refuses a block whose size does not fit 32 bits, and one with reservations made in the other
    // byte order. Until something is reserved the order may still be set anew.
    if (byteCount > UINT32_MAX || (anyReserved && reservedForeign != foreign))
        return false;
    reservedForeign = foreign;
    return true;
}

// Turns a reserved slot into a resource, finding its reservation by the slot's position in the
// array, so the slot must belong to this block. The ID and length noted in the reservation replace
// those the record's bytes gave.
MResource* MResourceBlock::MakeReserved(MResource* slot)
{
    const Reservation& reservation = reservations[slot - slots];
    MResource* resource = MakeRegular(static_cast<uint32_t>(slot - slots), reservation.offset, reservedForeign);
    resource->entry->id = reservation.id;
    resource->entry->length = reservation.length;
    return resource;
}

// Answers from the reservation, so the resource need not have been made; the slot's address serves
// only to find the index.
uint32_t MResourceBlock::ReservedID(const MResource* slot) const
{
    return reservations[slot - slots].id;
}

void MResourceBlock::DropReserved(uint32_t count)
{
    // fetch_sub returns the value before the subtraction, so equality means that no hold is left.
    // The acquire-release order lets the thread that frees the block see what other threads did
    // before they let go.
    if (holds.fetch_sub(count, std::memory_order_acq_rel) == count)
        Free();
}

void ReservedRecords::Hold(MResourceBlock* block)
{
    const SlotRange held{reinterpret_cast<uintptr_t>(block->FirstSlot()),
                         reinterpret_cast<uintptr_t>(block->EndOfSlots()), block};
    // Two live blocks cannot overlap, so a registered range that overlaps the new one belongs to a
    // block already freed whose memory is in use again. Without this BlockOf could return the dead
    // block. The ends are exclusive: 100 to 200 and 200 to 300 do not overlap.
    std::erase_if(blocks, [&](const SlotRange& range) { return range.first < held.end && held.first < range.end; });
    blocks.push_back(held);
}

// Searches the newest range first. Hold keeps the ranges apart, so at most one can match and the
// direction affects only speed.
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
    // An empty range matches no address, so the first place always looks up its block.
    uintptr_t first = 0, end = 0;
    uint32_t run = 0;
    for (uint32_t i = 0; i < count; i++)
    {
        const auto address = reinterpret_cast<uintptr_t>(places[i]);
        if (address < first || address >= end)
        {
            // For places in blocks A, A, A, B, B this drops three holds on A at once and the
            // loop's end drops two on B. If A turned up again later it would still be alive,
            // because the holds of those later places have not been dropped yet.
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

// The creator calls this once, when it will take no more records. It gives back its own hold and
// those of the slots never taken: with 10 slots and 7 taken, 4 of the 11 holds go and 7 stay for
// the resources.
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

// The block was built in raw memory, so destruction and freeing are separate steps. The destructor
// lets go of a view's backing; the one delete then covers the slots and whatever else shares the
// allocation.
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

// Uses the storage behind the object when the record fits and the current record is not lying
// there, since ResizeResource still copies from the old buffer. With a capacity of 100, growing
// from 40 to 80 bytes moves the record from there to the heap, and a later resize to 60 moves it
// back.
uint8_t* MResource::AllocateRecord(uint32_t length)
{
    uint8_t* trailing = TrailingStorage();
    if (trailing != nullptr && length <= trailingCapacity && reinterpret_cast<uint8_t*>(entry) != trailing)
        return trailing;
    // Aligned as operator new aligns: the data, a header's length further
    // on, may hold any record layout.
    return new (std::nothrow) uint8_t[kRecordHeaderSize + size_t(length)];
}

void MResource::ReleaseRecord(uint8_t* buffer)
{
    // Storage behind the object is part of the object's own allocation and goes with it.
    if (buffer != TrailingStorage())
        delete[] buffer;
}

// Copies the header and leaves the data bytes for the caller to fill. Whatever was held before
// must already be released, because the pointers are simply overwritten; on failure nothing
// changes.
bool MResource::HoldOwnRecord(const RecordHeader& header)
{
    uint8_t* buffer = AllocateRecord(header.length);
    if (buffer == nullptr)
        return false;
    entry = ::new (static_cast<void*>(buffer)) RecordHeader(header);
    data = buffer + kRecordHeaderSize;
    storage = kOwnRecord;
    return true;
}

void MResource::ReleaseStorage()
{
    if (storage == kOwnRecord)
        ReleaseRecord(reinterpret_cast<uint8_t*>(entry));
    else if (storage == kOwnHeader)
        delete entry;
    // Resetting all three makes a second release harmless. In a state other than the two above,
    // nothing is freed and the pointers are only dropped.
    entry = nullptr;
    data = nullptr;
    storage = kNothing;
}

MResource::MResource() = default;

MResource::MResource(const MResource& source)
{
    // Assign returns no error, so a copy that ran out of memory shows only as an empty resource.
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
    // Clearing first means that a failed call leaves the resource empty. For the same reason
    // `bytes` must not point into this resource's own data. A null pointer is refused even with a
    // length of 0.
    ClearResource();
    if (bytes == nullptr)
    {
        LOG_MESSAGE("The new data pointer is NULL so resource cannot be created.");
        TRACE_FAILURE();
        return false;
    }

    RecordHeader header{};
    header.tag = kRecordTag;
    header.crc = 0;
    header.type = type;
    header.id = id;
    FillDescription(header, description != nullptr ? description : kNoDescription);
    header.length = length;
    header.dataTag = kDataTag;

    if (!HoldOwnRecord(header))
    {
        LOG_FORMAT("Could not allocate memory for %u bytes of data.", length);
        TRACE_FAILURE();
        return false;
    }
    if (length > 0)
        std::memcpy(data, bytes, length);
    // The checksum covers the data alone, so a later change of ID or description leaves it valid.
    entry->crc = CalculateCRC32(data, length);

    const char typeText[5] = {char(type >> 24), char(type >> 16), char(type >> 8), char(type), 0};
    LOG_FORMAT("Resource type .......... %s", typeText);
    LOG_FORMAT("Resource ID ............ %d", int(id));
    LOG_FORMAT("Resource description ... %s", entry->description);
    LOG_FORMAT("Resource length ........ %d", int(length));
    return true;
}

// `maxLength` is the room for data after the header. The header is copied out, so the source may
// be misaligned and keeps its byte order.
bool MResource::AcceptRecordHeader(const void* bytes, uint64_t maxLength, RecordHeader* header)
{
    std::memcpy(header, bytes, sizeof *header);
    if (CurrentOrderIsForeign())
    {
        // Folded once: this runs for every record read from a foreign-order file.
        static const SwapPlan readPlan(kRecordHeaderFields, kSwapAlways | kSwapOnRead);
        readPlan.Apply(reinterpret_cast<uint8_t*>(header));
    }
    // Must follow the conversion: a length of 16 in the foreign order would read as 268435456 and
    // be refused.
    if (header->length > maxLength)
    {
        LOG_FORMAT("The resource claims %u bytes of data but only %llu remain in the file.", header->length,
                   static_cast<unsigned long long>(maxLength));
        return false;
    }
    return true;
}

bool MResource::ReadResource(MFile* file)
{
    // The largest 32-bit value lets every length through.
    return ReadResource(file, UINT32_MAX);
}

// Reads the header and then the data from the file's current position. A call that fails leaves
// the resource empty, except when the file pointer is null: then the old content stays.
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
    RecordHeader header;
    if (!AcceptRecordHeader(bytes, maxLength, &header))
    {
        TRACE_FAILURE();
        return false;
    }
    if (!HoldOwnRecord(header))
    {
        LOG_FORMAT("Could not allocate %u bytes for resource data.", header.length);
        TRACE_FAILURE();
        return false;
    }
    count = header.length;
    // An empty record makes no second read.
    if (count > 0 && !file->ReadData(data, &count))
    {
        LOG_FORMAT("Could not read in %u bytes for resource data.", header.length);
        ReleaseStorage();
        TRACE_FAILURE();
        return false;
    }
    LOG_MESSAGE("Successfully read resource from file.");
    return true;
}

// Copies everything out of `record`, which may be freed afterwards. It must not lie in this
// resource's own storage, which is released first.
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
    RecordHeader header;
    if (!AcceptRecordHeader(record, available - kRecordHeaderSize, &header))
    {
        TRACE_FAILURE();
        return false;
    }
    if (!HoldOwnRecord(header))
    {
        LOG_FORMAT("Could not allocate %u bytes for resource data.", header.length);
        TRACE_FAILURE();
        return false;
    }
    if (header.length > 0)
        std::memcpy(data, record + kRecordHeaderSize, header.length);
    LOG_MESSAGE("Successfully read resource from file.");
    return true;
}

bool MResource::PrepareResourceForWriting()
{
    TRACE_FUNCTION();
    if (entry == nullptr)
    {
        LOG_MESSAGE("Resource is not initialized so could not be prepared for writing.");
        TRACE_FAILURE();
        return false;
    }
    // Needed after data were changed through the data pointer, which leaves the stored checksum
    // out of date.
    entry->crc = CalculateCRC32(data, entry->length);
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
    // Without this test the clearing below would destroy the source before it is copied.
    if (source == this)
    {
        LOG_MESSAGE("Trying to copy one resource to itself.");
        TRACE_FAILURE();
        return *this;
    }
    ClearResource();
    // An empty source offers no entry to copy: the copy is empty too.
    if (source->entry == nullptr)
        return *this;
    // The copy gets a buffer of its own even when the source's data lie in a block, so it does not
    // depend on that block. The checksum comes along with the header.
    if (!HoldOwnRecord(*source->entry))
    {
        LOG_FORMAT("Could not allocate memory for %u bytes of data.", source->entry->length);
        TRACE_FAILURE();
        return *this;
    }
    if (entry->length > 0)
        std::memcpy(data, source->data, entry->length);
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
    if (entry != nullptr)
        ReleaseStorage();
}

// Zeroes the header in place but keeps `entry`, through which the buffer is still released later.
// The length is now 0, so a checksum taken afterwards does not touch the null data pointer.
void MResource::ClearHeader()
{
    if (entry != nullptr)
        std::memset(entry, 0, sizeof *entry);
    data = nullptr;
}

// Gives the data a new length, keeping the front part: from 10 to 16 bytes the last six are zero,
// from 10 to 4 the first four remain. Pointers to the old data become invalid unless the length is
// unchanged. If memory runs out the record stays as it was.
bool MResource::ResizeResource(uint32_t newLength)
{
    TRACE_FUNCTION();
    if (entry == nullptr)
    {
        TRACE_FAILURE();
        return false;
    }
    if (newLength == entry->length)
        return true;
    uint8_t* resized = AllocateRecord(newLength);
    if (resized == nullptr)
    {
        LOG_FORMAT("Could not allocate memory for %u bytes of data.", newLength);
        TRACE_FAILURE();
        return false;
    }
    // A local copy is needed because ReleaseStorage frees the header before the new one is built.
    const RecordHeader header = *entry;
    std::memset(resized + kRecordHeaderSize, 0, newLength);
    const uint32_t kept = std::min(header.length, newLength);
    if (kept > 0)
        std::memcpy(resized + kRecordHeaderSize, data, kept);
    // The old buffer may go only now that its data have been copied.
    ReleaseStorage();
    entry = ::new (static_cast<void*>(resized)) RecordHeader(header);
    data = resized + kRecordHeaderSize;
    storage = kOwnRecord;
    entry->length = newLength;
    entry->crc = CalculateCRC32(data, newLength);
    return true;
}

const RecordHeader* MResource::GetResourceEntryPointer() const
{
    return entry;
}

// Computes the CRC-32 of the data as they are now, not the stored value; an empty resource gives
// 0.
uint32_t MResource::GetResourceCycles() const
{
    return entry != nullptr ? CalculateCRC32(data, entry->length) : 0;
}

bool MResource::DataMatchChecksum() const
{
    if (entry == nullptr)
        return false;
    const uint32_t crc = GetResourceCycles();
    // A stored checksum is accepted in either byte order: 0x11223344 also matches a computed
    // 0x44332211.
    return entry->crc == crc || __builtin_bswap32(entry->crc) == crc;
}

MString MResource::GetResourceDescription() const
{
    return entry != nullptr ? DescriptionOf(*entry) : DescriptionOf(RecordHeader{});
}

void MResource::SetResourceID(uint32_t id)
{
    if (entry != nullptr)
        entry->id = id;
}

void MResource::SetResourceDescription(const MString* description)
{
    if (entry != nullptr && description != nullptr)
        FillDescription(*entry, description->Data());
}

// Each comparison operator asks this first, so with an empty resource on either side all of them
// are false. That includes `!=`, which is therefore not simply the opposite of `==`.
bool MResource::BothInitialized(const MResource& other) const
{
    return entry != nullptr && other.entry != nullptr;
}

// Orders by type, then by ID; data and description do not count, so equal means the same type and
// ID. Both entries must exist. The values are compared rather than subtracted, because an unsigned
// difference would lose its sign.
int MResource::Compare(const MResource& other) const
{
    if (entry->type != other.entry->type)
        return entry->type < other.entry->type ? -1 : 1;
    if (entry->id != other.entry->id)
        return entry->id < other.entry->id ? -1 : 1;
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
