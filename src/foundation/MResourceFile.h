// A resource container file, opened either for reading (header and table of
// contents in memory, single resources read on demand) or created for writing
// (resources collected in memory, the whole file written at the close).
//
// Reading: OpenResourceFile, then GetLargestResourceIDInRange / ResourceExists
// / GetResource per ID, then CloseResourceFile. Everything read from the file
// is checked against the file's size before it is used; a bad file is refused
// with a log line.
//
// Writing: CreateResourceFile, AddNewResource in any order, CloseResourceFile.
// The file is written to a temporary file beside the old one, flushed and
// renamed over it, so a failed save leaves the previous file whole.
//
// Opening a container sets the process-wide byte order (MFile::currentEndianness)
// to the file's; closing a written container sets it back to the host's.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "MFile.h"
#include "MResource.h"
#include "MString.h"
#include "ResourceContainerLayout.h"

class MPath;
namespace platform {
class FileMapping;
}

class MResourceFile
{
public:
    MResourceFile();
    // Closes a file still open; a container still being written is discarded.
    ~MResourceFile();
    MResourceFile(const MResourceFile&) = delete;
    MResourceFile& operator=(const MResourceFile&) = delete;

    bool OpenResourceFile(MPath* folder, const char* fileName);
    bool CreateResourceFile(MPath* folder, const char* fileName);
    // Adds a copy of `resource` (with a fresh CRC, also stored in the caller's
    // resource); equal type and ID go after those already added.
    bool AddNewResource(MResource* resource);
    // Write mode: writes the whole file, then replaces the old file with it.
    // Both modes: closes the file and makes the object idle.
    bool CloseResourceFile();

    // A new resource (the caller owns it) holding the first resource of that
    // type and ID in table order; null when absent or on any failure.
    MResource* GetResource(uint32_t type, int32_t id);
    bool ResourceExists(uint32_t type, int32_t id);
    // A new resource (the caller owns it) holding table-of-contents entry
    // `index`: the same bytes GetResource gives for that entry's type and ID
    // when it is the first of them, without searching the table again. Null
    // when the index is out of range or on any failure.
    MResource* GetResourceByIndex(uint32_t index);

    // One table-of-contents entry found by GetResourceIndexesInRange.
    struct ResourceLocation
    {
        uint32_t index;
        uint32_t id;
    };
    // The entries of `type` with IDs in [lowestID, highestID], one per ID in
    // ascending ID order, each the first of its type and ID in table order (the
    // one GetResource reads). On a sorted table this is a halving search and
    // the run of the range, so a range load never costs range width times
    // entries. False when the object is not open for reading.
    //
    // With `span`, also gives where the records found lie in the file, for
    // a RangeRead of these locations to start from.
    struct RangeSpan
    {
        // The first byte of the records, the end of their last, and the
        // bytes they hold (headers and data).
        uint64_t first = UINT64_MAX;
        uint64_t end = 0;
        uint64_t held = 0;
    };
    bool GetResourceIndexesInRange(uint32_t type, uint32_t lowestID, uint32_t highestID,
                                   std::vector<ResourceLocation>* locations, RangeSpan* span = nullptr);
    // The same entries when they are one run of the sorted table with every
    // ID once, as they are in any file this program writes: table indexes
    // [*first, *first + *count), with `span` as above. Nothing is listed
    // entry by entry. False, quietly and setting nothing, when the file is
    // not open for reading, its table is not sorted or an ID of the range
    // appears twice: GetResourceIndexesInRange then gives the entries.
    bool GetResourceRunInRange(uint32_t type, uint32_t lowestID, uint32_t highestID, uint32_t* first,
                               uint32_t* count, RangeSpan* span);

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
    class RangeRead
    {
    public:
        // `span`, when given, is what GetResourceIndexesInRange gave with
        // these locations (saving a pass over them).
        RangeRead(MResourceFile* file, const std::vector<ResourceLocation>& locations,
                  const RangeSpan* span = nullptr);
        // The records of table entries [first, first + count), a run that
        // GetResourceRunInRange gave with `span`: locations[n] is then entry
        // first + n and its ID.
        RangeRead(MResourceFile* file, uint32_t first, uint32_t count, const RangeSpan& span);
        ~RangeRead();
        RangeRead(const RangeRead&) = delete;
        RangeRead& operator=(const RangeRead&) = delete;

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
            return list != nullptr ? list[n].id : file->tableOfContents[runFirst + n].id;
        }
        // The block reserved slots lie in; null when there is none.
        MResourceBlock* Block() const { return block; }
        // Whether the records come from one block (read in a few large
        // pieces) rather than one by one.
        bool InOneBlock() const { return block != nullptr && !readFailed; }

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
        void Start(const RangeSpan& span);
        // The table index of locations[n].
        uint32_t IndexOf(uint32_t n) const { return list != nullptr ? list[n].index : runFirst + n; }
        // walk(entryOf), where entryOf(k) is the table entry of
        // locations[n + k]: the loops over every record of a load, each
        // made once for a run of the table and once for listed locations.
        template <class Walk>
        uint32_t WithEntries(uint32_t n, Walk&& walk) const;

        MResourceFile* file;
        // The caller's locations, or null for the run of table entries from runFirst on.
        const ResourceLocation* list = nullptr;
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
    // Table entry `index` like GetResourceByIndex, but with the data left
    // where they lie in a read-only mapping of the file, which the resource
    // keeps (after the file is closed too) instead of a copy: for records
    // that are only ever read. Nothing may write to the resource's data.
    // Where the file cannot be mapped, or the data would not lie aligned,
    // the record is read as GetResourceByIndex reads it.
    MResource* GetMappedResourceByIndex(uint32_t index);
    bool GetResourceInformation(uint32_t index, uint32_t* type, uint32_t* id, uint32_t* length);
    uint32_t GetResourceTypeCount(uint32_t type);
    uint32_t GetResourceTypeCountInRange(uint32_t type, uint32_t lowestID, uint32_t highestID);
    uint32_t GetIndexedResourceID(uint32_t type, uint32_t n);
    // Largest ID of the type in [lowest, highest]; 0 when none; `lowestID`
    // itself when lowest >= highest.
    uint32_t GetLargestResourceIDInRange(uint32_t type, uint32_t lowestID, uint32_t highestID);
    // 32-bit fingerprint of the open file; 0 on failure.
    uint32_t GetFileResourceInfo();

    // "TYPE-00007.orvx": the file name of an exported single resource.
    static MString CreateResourceFileName(const MResource* resource);
    // "ID 00007  -  TYPE  -        12 bytes  -  description".
    static MString CreateResourceManifestInfo(const MResource* resource);
    // Writes `resource` as a container of its own in `folder` and appends its
    // line to `manifest` (may be null). False when the file could not be
    // written completely or the manifest line could not be added.
    bool ExportSingleResource(MPath* folder, MResource* resource, MFile* manifest);

    // The fingerprint's mixing of one stored CRC word (as it lies in the file,
    // most significant byte first): four table rounds, not complemented.
    static uint32_t MixFingerprintWord(uint32_t storedCRC);

    bool IsInitialized() const { return initialized != 0; }
    bool IsOpen() const { return open != 0; }
    bool IsReading() const { return reading != 0; }
    // Read mode: the number of resources in the table of contents.
    uint32_t GetResourceCount() const { return header.resourceCount; }
    const ResourceLayout::FileHeader& GetHeader() const { return header; }

    uint32_t fileCreator;
    uint32_t fileType;

    // The creation date a new container's header gets; all zero (the
    // default) means the local time of the CreateResourceFile call. Writers
    // that must give the same bytes on every run (the data builder) set it.
    struct CreationDate
    {
        uint16_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    };
    CreationDate creationDate;

    // Off (the default), the tags and record CRC words go out as held in
    // memory, the way this program has always written its own files. On, they
    // go out in the file's byte order like every other word, so a big-endian
    // file reads 'RTOC', 'RSRC' and 'DATA' from their first byte and its bytes
    // are the same on any host: the form data files are shipped in. Set by
    // writers of data files (the data builder).
    bool tagsInFileOrder = false;

    // Set by readers of the player's own files before opening. Such a file is
    // checked whole (every record against its table entry and its CRC); a
    // damaged one (a bad header, a table entry outside the file, a cut end, a
    // record that disagrees with its entry or its CRC) is opened with a table
    // of the records found intact in it, and the damaged file is kept beside
    // it (DamagedFiles.h) before anything can be saved over it. Off, a damaged
    // file is refused whole, as data files are.
    bool salvageDamaged = false;
    // The last open read a damaged file's intact records only.
    bool WasSalvaged() const { return salvaged; }

private:
    // The open of an intact container; refuses a damaged one.
    bool OpenIntact(MPath* folder, const char* fileName);
    // The file open and its table in memory: ready for reading.
    void BeginReading();
    // Every table entry's record lies where the entry says, agrees with it
    // and has the CRC of its data; `bytes` is the whole file.
    bool RecordsIntact(const std::vector<uint8_t>& bytes) const;
    // Opens the file with a table rebuilt from the intact records found in
    // `bytes` (the whole file) and keeps the damaged file beside it.
    bool OpenSalvaging(MPath* folder, const char* fileName, const std::vector<uint8_t>& bytes);
    // Open and create refuse a second start or a missing folder or name; logs why.
    bool CheckCanStart(const MPath* folder, const char* fileName) const;
    // The header's fields, one log line each; a new file's log shows the second too.
    void LogHeader(bool withSecond) const;
    bool CheckReadable(bool quiet);
    bool CheckTableInMemory();
    // Readable, with the table in memory and `index` within it; logs why not.
    bool CheckIndexReadable(uint32_t index);
    // Index of the first entry of that type and ID (table order); -1 when none.
    int64_t FindEntry(uint32_t type, uint32_t id);
    // Where the records of `locations` (within the table) lie in the file.
    RangeSpan SpanOf(const std::vector<ResourceLocation>& locations) const;
    // Reads the record of table entry `index` (in range) into a new resource; null on failure.
    MResource* ReadEntry(uint32_t index);
    // `count` bytes at `position` through the read-ahead window; null when the
    // window cannot hold them or the file cannot fill it.
    const uint8_t* WindowAt(uint64_t position, uint32_t count);
    // Allocates the window on first use; false (capacity 0) when it cannot be had.
    bool HaveWindow();
    // Converts the table just read to the host's order when `foreign` and
    // checks that every entry lies inside the file (logging the first that
    // does not); notes whether it is sorted.
    bool ValidateTable(bool foreign);
    // The order of a written file: type, then ID, both unsigned.
    static uint64_t WritingKey(const MResource& resource);
    // Keeps a copy of `resource` for writing; false when memory runs out.
    bool KeepForWriting(const MResource& resource);
    bool WriteContainer();
    // The header, the table and the records, each through WriteAll.
    bool WriteContainerParts();
    // Writes `count` bytes, or gathers them for one large write later when
    // WriteContainer has a gathering buffer (FlushPending writes them).
    bool WriteAll(const void* bytes, uint32_t count);
    bool WriteNow(const void* bytes, uint32_t count);
    bool FlushPending();
    // Renames the finished temporary file over the target and makes the rename durable.
    bool ReplaceTargetFile();
    void DiscardTemporaryFile();
    void ReleaseTable();

    bool salvaged = false;
    int32_t initialized = 0;
    int32_t open = 0;
    int32_t reading = 1;
    MFile file;
    ResourceLayout::FileHeader header{};
    // Write mode: copies of the resources added, in the order they were
    // added, and the lowest and highest of their keys (WritingKey).
    std::vector<std::unique_ptr<MResource>> added;
    uint64_t lowestAdded = 0;
    uint64_t highestAdded = 0;
    uint32_t fileSize = 0;
    ResourceLayout::TOCEntry* tableOfContents = nullptr;
    // True when the table is sorted by type, then ID: look-ups may then halve.
    bool tableSorted = false;
    // Sorted with every type and ID once, and each record starting where the
    // one before it in the table ends: a run's span is in its ends.
    bool tableDistinctAndPacked = false;
    // Index of the entry the last look-up found (a hint for the next one).
    uint32_t lastFound = 0;

    // Read-ahead window over the file, so a walk over the records in table
    // order costs one read per window instead of a seek and two reads each.
    std::unique_ptr<uint8_t[]> window;
    uint32_t windowCapacity = 0;
    uint64_t windowStart = 0;
    uint32_t windowLength = 0;

    // Read mode: the whole file mapped read-only, made on the first mapped
    // read and shared with the resources that point into it.
    std::shared_ptr<const platform::FileMapping> mapping;
    bool mappingRefused = false;

    // Write mode: bytes gathered for one write (only while the log is off).
    static constexpr uint32_t kWriteGathering = 256 * 1024;
    std::unique_ptr<uint8_t[]> pending;
    uint32_t pendingLength = 0;

    // Write mode: the folder and names of the file being replaced.
    MPath* targetFolder = nullptr;
    std::vector<char> targetName;
    std::vector<char> temporaryName;
    // Write mode: the target is a file the player keeps (in the Preferences
    // folder): a failed save of it is told (KeptFiles.h), and nothing is
    // written over it while another running game holds the folder.
    bool keptFile = false;
    // A failed save of a kept file, told once.
    void NoteSaveFailed();
};

template <class Accept, class Vet>
uint32_t MResourceFile::RangeRead::ReserveEach(uint32_t n, uint32_t count, Accept&& accept, Vet&& vet)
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
uint32_t MResourceFile::RangeRead::WithEntries(uint32_t n, Walk&& walk) const
{
    const ResourceLayout::TOCEntry* table = file->tableOfContents;
    if (list == nullptr)
    {
        const ResourceLayout::TOCEntry* run = table + runFirst + n;
        return walk([run](uint32_t i) -> const ResourceLayout::TOCEntry& { return run[i]; });
    }
    const ResourceLocation* location = list + n;
    return walk(
        [table, location](uint32_t i) -> const ResourceLayout::TOCEntry& { return table[location[i].index]; });
}

template <class Run>
uint32_t MResourceFile::RangeRead::RunPieces(uint32_t n, uint32_t count, Run run)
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
        const ResourceLayout::TOCEntry& next = file->tableOfContents[IndexOf(n + done)];
        const uint64_t end = next.offset - start + sizeof(ResourceLayout::RecordHeader) + next.length;
        if (next.offset < start || end <= readEnd || !ReadThrough(end))
            break;
    }
    nextSlot = n + done;
    return done;
}

template <class Vet>
uint32_t MResourceFile::RangeRead::ReserveAscending(uint32_t n, uint32_t count, uint64_t lowest, uint32_t* lastID,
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
