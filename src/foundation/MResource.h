// One resource in memory: its 64-byte entry (laid out exactly like the record
// header of a container file, held in the host's byte order) followed by its
// data. Both lie in one buffer the resource owns, laid out as the record lies
// in its file; or, for the records of one range load, where the record lies
// in the shared block that load was read into (MResourceBlock), its header
// put into the host's order there; or, for records only ever read, the data
// where they lie in a read-only mapping of their container beside a copy of
// the header. The object itself is a few pointers: a load makes one for each
// of its records.
//
// The class also defines the record checksum (the standard CRC-32 of the data)
// and the order of resources: by type, then ID, both unsigned. Equality is
// equality of type and ID only.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "ResourceContainerLayout.h"

class MFile;
class MResourceBlock;
class MString;

class MResource
{
public:
    MResource();
    MResource(const MResource& source);
    ~MResource();

    // A new, empty resource whose object and a data buffer of `capacity` bytes
    // share one heap block: filling it with up to `capacity` bytes then costs
    // no second allocation. Delete it like any other resource; a fill larger
    // than the capacity allocates a buffer of its own as usual. Null when
    // memory runs out.
    static MResource* NewWithCapacity(uint32_t capacity);
    // The ordinary allocation forms, paired with the deallocation below, which
    // frees the block of a resource made by NewWithCapacity as well.
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, const std::nothrow_t& tag) noexcept;
    static void operator delete(void* block) noexcept;
    // What `delete resource` runs: a resource that lives in the block of a
    // range load hands itself back to that block, which goes with the last of
    // its resources; any other is freed as allocated.
    static void operator delete(MResource* resource, std::destroying_delete_t) noexcept;

    // Builds the resource from a copy of `data` (which must not be null, even
    // for length 0). A null description gives "No resource description.";
    // longer descriptions keep their first 39 characters.
    bool CreateResource(uint32_t type, uint32_t id, const char* description, uint32_t length,
                        const void* data);
    // Reads a record header and its data from `file`, positioned at the header.
    // The header's CRC, type, ID and length are converted by the current byte
    // order (MFile::currentEndianness); tags, description and data stay as stored.
    bool ReadResource(MFile* file);
    // The same, refusing a record whose header claims more than `maxLength`
    // data bytes before anything is allocated (the container passes what is
    // left of the file).
    bool ReadResource(MFile* file, uint32_t maxLength);
    // The same from bytes already in memory: `record` holds `available` bytes
    // starting at a record header.
    bool ReadResourceFromMemory(const uint8_t* record, uint64_t available);
    // True when the data lies in the shared block of a range load rather
    // than in a buffer of the resource's own.
    bool SharesLoadBlock() const { return block != nullptr && entry != nullptr && storage != kOwnRecord; }

    bool PrepareResourceForWriting();

    MResource& Assign(const MResource* source);
    MResource& Assign(const MResource& source);
    MResource& operator=(const MResource& source);
    MResource& operator=(const MResource* source);

    void ClearResource();
    void ClearHeader();
    bool ResizeResource(uint32_t newLength);

    const ResourceLayout::RecordHeader* GetResourceEntryPointer() const;
    // Inline: the managers call these for every record they hold.
    uint32_t GetResourceType() const { return entry != nullptr ? entry->type : 0; }
    uint32_t GetResourceID() const { return entry != nullptr ? entry->id : 0; }
    uint32_t GetResourceLength() const { return entry != nullptr ? entry->length : 0; }
    uint8_t* GetResourceDataPointer() const { return entry != nullptr ? data : nullptr; }
    // The CRC field as held.
    uint32_t GetResourceIdentity() const { return entry != nullptr ? entry->crc : 0; }
    // The CRC-32 of the current data, computed now and not stored.
    uint32_t GetResourceCycles() const;
    // Whether the data still match the CRC field as read (in either byte
    // order: writers store the word as they hold it). Only readers that must
    // notice damaged bytes ask: it reads the whole record.
    bool DataMatchChecksum() const;
    MString GetResourceDescription() const;
    bool IsInitialized() const { return entry != nullptr; }

    void SetResourceID(uint32_t id);
    void SetResourceDescription(const MString* description);

    bool operator<(const MResource& other) const;
    bool operator<=(const MResource& other) const;
    bool operator>(const MResource& other) const;
    bool operator>=(const MResource& other) const;
    bool operator==(const MResource& other) const;
    bool operator!=(const MResource& other) const;

    // The standard CRC-32 (reflected polynomial 0xEDB88320, initial value and
    // final complement 0xFFFFFFFF); 0 for empty data.
    static uint32_t CalculateCRC32(const void* data, size_t length);
    // Entry `index` of the 256-entry table of that polynomial.
    static uint32_t CRC32TableEntry(uint8_t index);

private:
    friend class MResourceBlock;
    // A resource of a range load's block: header and data where the record
    // lies in the block, the header already in the host's order.
    MResource(ResourceLayout::RecordHeader* header, MResourceBlock* owner)
        : entry(header), data(reinterpret_cast<uint8_t*>(header + 1)), block(owner), storage(kInBlock)
    {
    }

    // Where the entry and the data are kept.
    enum Storage : uint8_t
    {
        // Not initialized: neither exists.
        kNothing,
        // One buffer of the resource's own, the header followed by the data
        // (the storage that follows the object, or a heap buffer).
        kOwnRecord,
        // Both where the record lies in the block of a range load.
        kInBlock,
        // A heap copy of the header of the resource's own; the data in a
        // block (of a range load, or a view of a mapped file).
        kOwnHeader,
    };

    // Reads the record header in `bytes` (file order) into `header`,
    // converted by the current byte order, and checks its length against
    // `maxLength`; false, with the log line, when it claims more.
    static bool AcceptRecordHeader(const void* bytes, uint64_t maxLength, ResourceLayout::RecordHeader* header);
    // Takes a buffer for `header` and its data and copies the header into
    // it: the resource then holds an entry and room for its data. False
    // (holding nothing) when memory runs out.
    bool HoldOwnRecord(const ResourceLayout::RecordHeader& header);
    bool BothInitialized(const MResource& other) const;
    int Compare(const MResource& other) const;
    // A buffer for a header and `length` bytes of data: the storage that
    // follows the object when it is free and large enough, a heap buffer
    // otherwise. Null when out of memory.
    uint8_t* AllocateRecord(uint32_t length);
    // Frees `buffer` unless it is the storage that follows the object.
    void ReleaseRecord(uint8_t* buffer);
    uint8_t* TrailingStorage();
    // Lets go of the entry and data (whatever kind of storage), holding nothing after.
    void ReleaseStorage();

    ResourceLayout::RecordHeader* entry = nullptr;
    uint8_t* data = nullptr;
    // The range-load block this object lives in; null for one made by new.
    MResourceBlock* block = nullptr;
    // Bytes of data the storage that follows the object in its own heap
    // block (NewWithCapacity) holds after a header; 0 when there is none.
    uint32_t trailingCapacity = 0;
    Storage storage = kNothing;
};
// A load makes one for each of its records: it stays a few pointers.
static_assert(sizeof(MResource) <= 32);

// One heap block for the records of one range load: the bytes of the records,
// read from the container in one read (a large range in pieces), and the resource objects that describe
// them, whose headers and data stay where they lie in those bytes (no copy per
// record). No two resources of a block share bytes: a record that overlaps
// one made or set aside before it is not made where it lies. Resources are
// taken from it one by one and deleted as usual, in any order; the block is
// freed when the last resource taken and its maker have both let go of it.
class MResourceBlock
{
public:
    // A block for up to `slots` resources and `byteCount` bytes of records.
    // The bytes start at an address congruent to `phase` modulo the data
    // alignment a resource promises, so a record that lies at such an offset
    // in its file gets data aligned like a buffer of its own. Null when
    // memory runs out.
    static MResourceBlock* Create(uint32_t slots, uint64_t byteCount, uint32_t phase);
    // A block for one resource whose record lies at `bytes` inside memory
    // that `backing` keeps (a read-only file mapping), kept as long as the
    // block. A resource taken from it must never be written to.
    static MResourceBlock* CreateView(const uint8_t* bytes, uint64_t byteCount, std::shared_ptr<const void> backing);
    MResourceBlock(const MResourceBlock&) = delete;
    MResourceBlock& operator=(const MResourceBlock&) = delete;

    uint8_t* Bytes() const { return bytes; }
    uint64_t ByteCount() const { return byteCount; }
    // Makes resource `slot` (each slot once) from the record that starts at
    // `offset` in the bytes and spans at most `available` bytes: the header
    // is converted by the current byte order and checked as ReadResource
    // checks it, into a copy of the resource's own. Data that would not lie
    // aligned, or would share bytes with a resource made before, get a buffer
    // of their own.
    // Null (with the same log lines as a failed read) when refused.
    MResource* TakeRecord(uint32_t slot, uint64_t offset, uint64_t available);

    // The resource of the record at `offset` spanning `length` data bytes
    // (as its container's table gives it), made in slot `slot` if the record
    // is regular: it lies inside the bytes, its header (checked where it
    // lies, by the current byte order) claims exactly that length, and its
    // data lie aligned. Such a record is the resource TakeRecord would make
    // of it, without a log line, its header put into the host's order where
    // it lies. Null, touching nothing, for any other, which is left for
    // TakeRecord and its log lines. Never for a view.
    MResource* TakeRegular(uint32_t slot, uint64_t offset, uint32_t length);
    // The same by the byte order `foreign` gives (the current one, which a
    // caller taking many records looks up once).
    MResource* TakeRegular(uint32_t slot, uint64_t offset, uint32_t length, bool foreign)
    {
        if (slot >= slotCount || !IsRegular(offset, length, foreign))
            return nullptr;
        taken++;
        Claim(offset, length);
        return MakeRegular(slot, offset, foreign);
    }
    // TakeRegular for the records of table entries entryOf(0) ..
    // entryOf(count - 1) in turn (each at its offset less `start`), made in
    // slots first .. first + count - 1 and given to out[0] ..: stops before
    // the first record that is not regular or does not lie within the
    // first `readable` bytes. Returns how many were made. The loop of every
    // record of a load: the block's state is kept in locals meanwhile, as
    // the stores into records and slots would otherwise make it be read
    // again for each.
    template <class EntryOf>
    uint32_t TakeRegularRun(uint32_t first, uint32_t count, EntryOf&& entryOf, uint64_t start, uint64_t readable,
                            bool foreign, MResource** out)
    {
        uint8_t* const base = bytes;
        MResource* const into = slots + first;
        const uint64_t limit = readable < byteCount ? readable : byteCount;
        uint64_t claimed = claimedEnd;
        const uint32_t room = first < slotCount ? slotCount - first : 0;
        const uint32_t last = count < room ? count : room;
        uint32_t k = 0;
        for (; k < last; ++k)
        {
            const ResourceLayout::TOCEntry& entry = entryOf(k);
            const uint64_t offset = entry.offset - start;
            const uint64_t end = offset + sizeof(ResourceLayout::RecordHeader) + entry.length;
            if (entry.offset < start || offset < claimed || end > limit || !RegularAt(base + offset, entry.length, foreign))
                break;
            out[k] = MakeRegularAt(into + k, base + offset, foreign);
            claimed = end;
        }
        claimedEnd = claimed;
        taken += k;
        return k;
    }
    // What a reader that sets records aside as they lie asks of their data:
    // nothing.
    struct AsTheyLie
    {
        bool operator()(uint8_t*, uint32_t, bool) const { return true; }
    };
    // The same for reserving (StartReserving first, FinishReserving after):
    // records are set aside while each is regular, its ID lies at or above
    // `*floor`, which moves past each one's ID, and `vet(data, length,
    // foreign)` accepts its data. The vetting is the reader's own pass over
    // each record's data while they are in the processor's cache: it may
    // convert them in place when it accepts, and must leave them untouched
    // when it refuses. Returns how many.
    template <class EntryOf, class Vet = AsTheyLie>
    uint32_t ReserveAscendingRun(uint32_t first, uint32_t count, EntryOf&& entryOf, uint64_t start, uint64_t readable,
                                 uint64_t* floor, Vet&& vet = {})
    {
        if (byteCount > UINT32_MAX)
            return 0;
        uint8_t* const base = bytes;
        Reservation* const into = reservations + first;
        const bool foreign = reservedForeign;
        const uint64_t limit = readable < byteCount ? readable : byteCount;
        uint64_t claimed = claimedEnd;
        uint64_t lowest = *floor;
        const uint32_t room = first < slotCount ? slotCount - first : 0;
        const uint32_t last = count < room ? count : room;
        uint32_t k = 0;
        for (; k < last; ++k)
        {
            const ResourceLayout::TOCEntry& entry = entryOf(k);
            const uint64_t offset = entry.offset - start;
            const uint64_t end = offset + sizeof(ResourceLayout::RecordHeader) + entry.length;
            if (entry.offset < start || offset < claimed || end > limit || !RegularAt(base + offset, entry.length, foreign))
                break;
            const uint32_t id = WordAt(base + offset + offsetof(ResourceLayout::RecordHeader, id), foreign);
            if (id < lowest || !vet(base + offset + sizeof(ResourceLayout::RecordHeader), entry.length, foreign))
                break;
            into[k] = {static_cast<uint32_t>(offset), id, entry.length};
            claimed = end;
            lowest = uint64_t(id) + 1;
        }
        claimedEnd = claimed;
        *floor = lowest;
        return k;
    }
    // The same test, but the resource is not made yet: a regular record only
    // has its slot set aside (`out` gets the slot's address, `id` the
    // record's ID) and is made by MakeReserved when it is first asked for.
    // A reserved slot holds the block like a resource taken from it until it
    // is made (the resource then holds it) or DropReserved lets it go.
    // StartReserving comes first (false: nothing may be reserved, as in a
    // block of more than 4 GiB), then ReserveRegular for each record in turn
    // until one is refused, then FinishReserving with the number reserved.
    // A reservation kept claims its record's bytes (Claim) before the next
    // record is looked at.
    bool StartReserving();
    // `vet` as for ReserveAscendingRun.
    template <class Vet = AsTheyLie>
    bool ReserveRegular(uint32_t slot, uint64_t offset, uint32_t length, MResource** out, uint32_t* id, Vet&& vet = {})
    {
        if (slot >= slotCount || !IsRegular(offset, length, reservedForeign) ||
            !vet(bytes + offset + sizeof(ResourceLayout::RecordHeader), length, reservedForeign))
            return false;
        *id = WordAt(bytes + offset + offsetof(ResourceLayout::RecordHeader, id), reservedForeign);
        reservations[slot] = {static_cast<uint32_t>(offset), *id, length};
        *out = slots + slot;
        return true;
    }
    // The record at `offset` spanning `length` data bytes is made or set
    // aside: no later record may be made where it overlaps it.
    void Claim(uint64_t offset, uint32_t length)
    {
        claimedEnd = offset + sizeof(ResourceLayout::RecordHeader) + length;
    }
    // Whether a record starting at `offset` lies past every one claimed.
    bool Unclaimed(uint64_t offset) const { return offset >= claimedEnd; }
    void FinishReserving(uint32_t reserved)
    {
        anyReserved = anyReserved || reserved > 0;
        taken += reserved;
    }
    // The resource of reserved slot `slot` (an address ReserveRegular gave),
    // made as TakeRegular would have made it at the load, by the byte order
    // of that load. Made once: the caller keeps the result.
    MResource* MakeReserved(MResource* slot);
    // The ID of the record reserved at `slot`, as it was set aside.
    uint32_t ReservedID(const MResource* slot) const;
    // `count` reserved slots that will never be made let go of the block.
    void DropReserved(uint32_t count);
    // The slot addresses of the block: [FirstSlot(), EndOfSlots()).
    const MResource* FirstSlot() const { return slots; }
    const MResource* EndOfSlots() const { return slots + slotCount; }
    // The address of slot `n` (below the block's number of slots).
    MResource* Slot(uint32_t n) const { return slots + n; }
    // The maker lets go: the block lives on only while resources taken from it do.
    void Release();

private:
    MResourceBlock() = default;
    friend class MResource;
    // A resource of the block was deleted.
    void ReleaseOne();
    void Free();
    // Whether the record at `offset` spanning `length` data bytes lies in the
    // bytes with its data aligned and its header claiming that length: the
    // test of a regular record, which must also lie past every record
    // claimed. `foreign`: the bytes are in the other order.
    bool IsRegular(uint64_t offset, uint32_t length, bool foreign) const
    {
        if (offset < claimedEnd || offset > byteCount ||
            byteCount - offset < sizeof(ResourceLayout::RecordHeader) + uint64_t(length))
            return false;
        return RegularAt(bytes + offset, length, foreign);
    }
    // The part of that test that looks at the record itself, at `record`:
    // data aligned, header claiming `length`.
    static bool RegularAt(const uint8_t* record, uint32_t length, bool foreign)
    {
        if ((reinterpret_cast<uintptr_t>(record + sizeof(ResourceLayout::RecordHeader)) &
             (alignof(std::max_align_t) - 1)) != 0)
            return false;
        return WordAt(record + offsetof(ResourceLayout::RecordHeader, length), foreign) == length;
    }
    static uint32_t WordAt(const uint8_t* at, bool foreign)
    {
        uint32_t word;
        std::memcpy(&word, at, sizeof word);
        return foreign ? __builtin_bswap32(word) : word;
    }
    // Makes the resource of a regular record in `slot`. Inline: a load
    // makes one for each of its records.
    MResource* MakeRegular(uint32_t slot, uint64_t offset, bool foreign)
    {
        return MakeRegularAt(slots + slot, bytes + offset, foreign);
    }
    MResource* MakeRegularAt(MResource* slot, uint8_t* record, bool foreign)
    {
        auto* header = reinterpret_cast<ResourceLayout::RecordHeader*>(record);
        if (foreign)
        {
            // The fields a read converts (kRecordHeaderFields): CRC, type,
            // ID, length, in place. The record's bytes are this resource's
            // alone, and it is made once.
            // CRC and type side by side as one double word: swapped whole,
            // each then stands in the other's place.
            static_assert(offsetof(ResourceLayout::RecordHeader, type) ==
                          offsetof(ResourceLayout::RecordHeader, crc) + sizeof(uint32_t));
            uint64_t crcAndType;
            std::memcpy(&crcAndType, &header->crc, sizeof crcAndType);
            crcAndType = __builtin_bswap64(crcAndType);
            crcAndType = (crcAndType >> 32) | (crcAndType << 32);
            std::memcpy(&header->crc, &crcAndType, sizeof crcAndType);
            SwapInPlace(&header->id);
            SwapInPlace(&header->length);
        }
        return ::new (static_cast<void*>(slot)) MResource(header, this);
    }
    static void SwapInPlace(uint32_t* word) { *word = __builtin_bswap32(*word); }

    // The maker's hold counts for every slot until Release, so records
    // deleted while the load is still running never free the block early.
    std::atomic<uint64_t> holds{0};
    uint32_t slotCount = 0;
    uint32_t taken = 0;
    MResource* slots = nullptr;
    uint8_t* bytes = nullptr;
    uint64_t byteCount = 0;
    // Where the last record made or set aside ends: records are made where
    // they lie only past it, so none shares a byte with another.
    uint64_t claimedEnd = 0;
    std::shared_ptr<const void> backing;
    // What was checked of each reserved slot's record when it was set aside:
    // the resource is made with this ID and length whatever its header bytes
    // say by then (records of a damaged file may overlap, and a record made
    // earlier may have been written to).
    struct Reservation
    {
        uint32_t offset;
        uint32_t id;
        uint32_t length;
    };
    Reservation* reservations = nullptr;
    // The byte order of the load that reserved slots (it may have changed
    // by the time one is made).
    bool reservedForeign = false;
    bool anyReserved = false;
};

// The reserved slots (MResourceBlock::ReserveRegular) a resource
// manager's table holds in place of resources not made yet: finds the block
// of each and makes, names or lets go of its record for the table.
class ReservedRecords
{
public:
    // The table is about to hold reserved slots of `block`.
    void Hold(MResourceBlock* block);
    MResource* Make(MResource* slot) const { return BlockOf(slot)->MakeReserved(slot); }
    uint32_t IDOf(const MResource* slot) const { return BlockOf(slot)->ReservedID(slot); }
    void Drop(const MResource* slot) const { BlockOf(slot)->DropReserved(1); }
    // Drop for each of `count` reserved slots, a block at a time.
    void DropAll(MResource* const* places, uint32_t count) const;
    // The table holds no reserved slot any more.
    void Forget() { blocks.clear(); }

private:
    MResourceBlock* BlockOf(const MResource* slot) const;

    // The slot addresses of each block held, newest last. A block whose
    // slots have all gone may have been freed: its range is only compared,
    // never read through, and a newer block at the same addresses replaces it.
    struct SlotRange
    {
        uintptr_t first;
        uintptr_t end;
        MResourceBlock* block;
    };
    std::vector<SlotRange> blocks;
};
