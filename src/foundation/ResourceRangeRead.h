// A load of many records of one container: the records read into one block
// (MResourceBlock) in large pieces, each record made where it lies.
// MResourceFile::RangeRead names it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "MResource.h"
#include "MResourceFile.h"
#include "ResourceTable.h"

// The records of `locations` (as GetResourceIndexesInRange gives them)
// read into one block (MResourceBlock) when they lie close together in
// the file, in pieces of 512 KiB, each read when its first record is
// taken (so its records are checked while still in the cache);
// each record taken is a resource whose data point into that
// block, deleted as usual. Take(n) gives the record of locations[n] (the
// caller's vector must outlive the read), exactly as GetResourceByIndex
// would give it, with the same log lines; records far apart, a block that
// cannot be had, and the records of a piece the file could not give are
// read one by one that way.
class ResourceRangeRead
{
public:
    // `span`, when given, is what GetResourceIndexesInRange gave with
    // these locations (saving a pass over them).
    ResourceRangeRead(MResourceFile* file, const std::vector<ResourceTable::Location>& locations,
                      const ResourceTable::Span* span = nullptr);
    // The records of table entries [first, first + count), a run that
    // GetResourceRunInRange gave with `span`: locations[n] is then entry
    // first + n and its ID.
    ResourceRangeRead(MResourceFile* file, uint32_t first, uint32_t count, const ResourceTable::Span& span);
    ~ResourceRangeRead();
    ResourceRangeRead(const ResourceRangeRead&) = delete;
    ResourceRangeRead& operator=(const ResourceRangeRead&) = delete;

    // A new resource the caller owns; null when that record could not be
    // read. Records are taken in ascending n, each once; one asked for out
    // of that order is read on its own, as GetResourceByIndex reads it.
    MResource* Take(uint32_t n);
    // Takes the records of locations[n] .. locations[n + count - 1] into
    // out[0] .. out[count - 1], the same resources Take gives one by one
    // (null where one could not be read). A record read as it should be
    // costs no log line or trace here; only the others are logged, as
    // Take logs them. Locations past the end give null.
    void TakeRun(uint32_t n, uint32_t count, MResource** out);
    // From locations[n] on, up to `count` records that TakeRun would take
    // without a log line are only reserved in the block
    // (MResourceBlock::ReserveRegular), to be made when first asked for;
    // each goes to `accept(n + k, slot, id)` at once, while its header is
    // still in the processor's cache. Stops before the first record that
    // is not so; returns how many were reserved (0 when the records are
    // not read into one block). The next record is Take's.
    // With `vet`, a record is reserved only when vet(data, length,
    // foreign) accepts its data (MResourceBlock::ReserveAscendingRun).
    template <class Accept, class Vet = MResourceBlock::AsTheyLie>
    uint32_t ReserveEach(uint32_t n, uint32_t count, Accept&& accept, Vet&& vet = {});
    // ReserveEach for a reader that only appends: from locations[n] on,
    // up to `count` records are reserved while each is one ReserveEach
    // would reserve and its ID lies above the one before (the first's
    // at or above `lowest`), with nothing called per record. Returns how
    // many; the last one's ID goes to `lastID`. Reserved record n + k
    // lies in slot Block()->Slot(n + k). The next record, which
    // stopped the run, is ReserveEach's or Take's.
    // `vet` as for ReserveEach.
    template <class Vet = MResourceBlock::AsTheyLie>
    uint32_t ReserveAscending(uint32_t n, uint32_t count, uint64_t lowest, uint32_t* lastID, Vet&& vet = {});
    // The ID of locations[n] (n below the number of locations).
    uint32_t LocationID(uint32_t n) const
    {
        return list != nullptr ? list[n].id : file->contents[runFirst + n].id;
    }
    // The block reserved slots lie in; null when there is none.
    MResourceBlock* Block() const { return block; }
    // Whether the records come from one block (read in a few large
    // pieces) rather than one by one.
    bool InOneBlock() const { return block != nullptr && !readFailed; }

    // Takes the record at `offset` of `block` (slot `slot`) and refuses it,
    // with the log line a read by index gives, when its header disagrees
    // with its table entry `entry`.
    static MResource* TakeMatchingRecord(MResourceBlock* block, uint32_t slot, uint64_t offset,
                                         const ResourceLayout::TOCEntry& entry);

private:
    // Fills the block up to `end` bytes (and a piece beyond, up to its
    // size); false when the file could not give them.
    bool ReadThrough(uint64_t end);
    // Where the record of a location lies in the block, and where it ends.
    uint64_t OffsetInBlock(uint32_t n) const;
    // Calls run(first, count, entryOf) for the records of locations[n]
    // .. locations[n + count - 1]: a loop of the block's over records
    // first .. first + count - 1 (entryOf(k) the table entry of
    // locations[first + k]) that stops before the first it does not
    // accept. A record it stopped at for lying beyond the bytes read so
    // far gets its piece read and the loop goes on from it. Returns the
    // number accepted and moves nextSlot past them.
    template <class Run>
    uint32_t RunPieces(uint32_t n, uint32_t count, Run run);

    // Sets up the block for the records of the locations.
    void Start(const ResourceTable::Span& span);
    // The table index of locations[n].
    uint32_t IndexOf(uint32_t n) const { return list != nullptr ? list[n].index : runFirst + n; }
    // walk(entryOf), where entryOf(k) is the table entry of
    // locations[n + k]: the loops over every record of a load, each
    // made once for a run of the table and once for listed locations.
    template <class Walk>
    uint32_t WithEntries(uint32_t n, Walk&& walk) const;

    MResourceFile* file;
    // The caller's locations, or null for the run of table entries from runFirst on.
    const ResourceTable::Location* list = nullptr;
    uint32_t runFirst = 0;
    uint32_t total = 0;
    MResourceBlock* block = nullptr;
    // The file position of the block's first byte.
    uint64_t start = 0;
    // The block is read when its first record is taken (a large one
    // piece by piece): bytes [0, readEnd) hold the file's bytes.
    uint64_t readEnd = 0;
    // A piece could not be read: the records from there on are read one by one.
    bool readFailed = false;
    // The lowest n whose slot of the block is still free.
    uint32_t nextSlot = 0;
};

template <class Accept, class Vet>
uint32_t ResourceRangeRead::ReserveEach(uint32_t n, uint32_t count, Accept&& accept, Vet&& vet)
{
    const uint64_t size = total;
    if (block == nullptr || n < nextSlot || n >= size || readFailed || !block->StartReserving())
        return 0;
    const auto inRange = static_cast<uint32_t>(count < size - n ? count : size - n);
    // Straight from the table in memory: this runs for every record of a load.
    const uint32_t walked = WithEntries(n, [&](auto entryOf) {
        // No fetching ahead by hand: the processor's own prefetching follows
        // the records, and a fetch by hand here measured slower.
        uint32_t k = 0;
        for (; k < inRange; ++k)
        {
            const ResourceLayout::TOCEntry& entry = entryOf(k);
            const uint64_t offset = entry.offset - start;
            const uint64_t end = offset + sizeof(ResourceLayout::RecordHeader) + entry.length;
            MResource* slot;
            uint32_t id;
            if ((end > readEnd && !ReadThrough(end)) ||
                !block->ReserveRegular(n + k, offset, entry.length, &slot, &id, vet))
                break;
            block->Claim(offset, entry.length);
            accept(n + k, slot, id);
        }
        return k;
    });
    nextSlot = n + walked;
    block->FinishReserving(walked);
    return walked;
}

template <class Walk>
uint32_t ResourceRangeRead::WithEntries(uint32_t n, Walk&& walk) const
{
    const ResourceLayout::TOCEntry* table = file->contents.Entries();
    if (list == nullptr)
    {
        const ResourceLayout::TOCEntry* run = table + runFirst + n;
        return walk([run](uint32_t i) -> const ResourceLayout::TOCEntry& { return run[i]; });
    }
    const ResourceTable::Location* location = list + n;
    return walk(
        [table, location](uint32_t i) -> const ResourceLayout::TOCEntry& { return table[location[i].index]; });
}

template <class Run>
uint32_t ResourceRangeRead::RunPieces(uint32_t n, uint32_t count, Run run)
{
    uint32_t done = 0;
    while (done < count)
    {
        // Straight from the table in memory: this runs for every record of a load.
        done += WithEntries(n + done, [&](auto entryOf) { return run(n + done, count - done, entryOf); });
        if (done == count)
            break;
        // Stopped before a record: one beyond the bytes read so far has its
        // piece read and is tried again; any other is not regular.
        const ResourceLayout::TOCEntry& next = file->contents[IndexOf(n + done)];
        const uint64_t end = next.offset - start + sizeof(ResourceLayout::RecordHeader) + next.length;
        if (next.offset < start || end <= readEnd || !ReadThrough(end))
            break;
    }
    nextSlot = n + done;
    return done;
}

template <class Vet>
uint32_t ResourceRangeRead::ReserveAscending(uint32_t n, uint32_t count, uint64_t lowest, uint32_t* lastID,
                                                   Vet&& vet)
{
    if (block == nullptr || n < nextSlot || n >= total || readFailed || lastID == nullptr ||
        !block->StartReserving())
        return 0;
    const auto inRange = static_cast<uint32_t>(std::min<uint64_t>(count, total - n));
    uint64_t floor = lowest;
    const uint32_t walked = RunPieces(n, inRange, [&](uint32_t first, uint32_t length, auto entryOf) {
        return block->ReserveAscendingRun(first, length, entryOf, start, readEnd, &floor, vet);
    });
    if (walked > 0)
        *lastID = static_cast<uint32_t>(floor - 1);
    block->FinishReserving(walked);
    return walked;
}
