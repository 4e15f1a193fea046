#include "MResourceFile.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iterator>
#include <new>

#include "CRC32Ranges.h"
#include "ContainerTableCheck.h"
#include "DamagedFiles.h"
#include "DataFileTrouble.h"
#include "KeptFiles.h"
#include "Logger.h"
#include "MPath.h"
#include "PlatformFileMapping.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

using namespace ResourceLayout;

static_assert(int(MFile::kBigEndian) == kBigEndian && int(MFile::kLittleEndian) == kLittleEndian);

namespace {

// Read-ahead window: big enough that a walk over a data file's records costs
// few reads, small enough to be nothing beside the records themselves.
constexpr uint32_t kWindowSize = 256 * 1024;

// How much of the table the read of the header brings along: a system call
// costs about as much as copying a few kilobytes more.
constexpr uint32_t kTableInFirstRead = 4096;

constexpr uint32_t kDefaultCreator = FourCharCode("ORVX");
constexpr uint32_t kDefaultType = FourCharCode("orvx");

// A temporary file beside the one being replaced; the prefix keeps it apart
// from the real name even where long names are cut, and its random part from
// the temporary file of any other writer of the same file.
constexpr const char* kTemporaryPrefix = ".~";

// `count` bytes at `position` of the open file `descriptor`, without moving
// its position: one system call where a seek and a read took two.
bool ReadAt(int descriptor, void* buffer, uint64_t count, uint64_t position)
{
    uint64_t done = 0;
    while (done < count)
    {
        const ssize_t got =
            pread(descriptor, static_cast<uint8_t*>(buffer) + done, size_t(count - done), off_t(position + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        done += uint64_t(got);
    }
    return true;
}

bool KeyLess(const TOCEntry& entry, uint32_t type, uint32_t id)
{
    return entry.type != type ? entry.type < type : entry.id < id;
}

bool IsForeign(int order)
{
    return order != MFile::hostEndianness;
}

// One character of a type code in a file name: anything that could leave the
// folder or end the name early becomes '_'.
char FileNameCharacter(uint32_t type, int shift)
{
    const auto c = static_cast<unsigned char>(type >> shift);
    return (c < 0x20 || c == '/' || c == 0x7F) ? '_' : static_cast<char>(c);
}

char TextCharacter(uint32_t type, int shift)
{
    return static_cast<char>(type >> shift);
}

// Takes the record of table entry `entry` from `block` and refuses it, with
// the log line a read by index gives, when its header disagrees with the table.
MResource* TakeMatchingRecord(MResourceBlock* block, uint32_t slot, uint64_t offset, const TOCEntry& entry)
{
    MResource* resource = block->TakeRecord(slot, offset, kRecordHeaderSize + uint64_t(entry.length));
    if (resource != nullptr && resource->GetResourceLength() != entry.length)
    {
        LOG_FORMAT("The record header of resource %d does not match its table of contents entry.",
                   int(entry.id));
        delete resource;
        resource = nullptr;
    }
    return resource;
}

} // namespace

MResourceFile::MResourceFile() : fileCreator(kDefaultCreator), fileType(kDefaultType) {}

MResourceFile::~MResourceFile()
{
    if (open != 0)
    {
        file.CloseFile();
        if (reading == 0)
        {
            // A write begun and never closed did not land.
            DiscardTemporaryFile();
            NoteSaveFailed();
        }
    }
    initialized = 0;
    open = 0;
    ReleaseTable();
}

void MResourceFile::ReleaseTable()
{
    delete[] tableOfContents;
    tableOfContents = nullptr;
    tableSorted = false;
    tableDistinctAndPacked = false;
    lastFound = 0;
    window.reset();
    mapping.reset();
    mappingRefused = false;
    windowCapacity = 0;
    windowStart = 0;
    windowLength = 0;
}

bool MResourceFile::CheckCanStart(const MPath* folder, const char* fileName) const
{
    if (initialized != 0)
    {
        LOG_MESSAGE("The resource file has already been initialized.");
        return false;
    }
    if (folder == nullptr)
    {
        LOG_MESSAGE("The new path pointer is NULL.");
        return false;
    }
    if (fileName == nullptr)
    {
        LOG_MESSAGE("The new file name pointer is NULL.");
        return false;
    }
    return true;
}

void MResourceFile::LogHeader(bool withSecond) const
{
    LOG_FORMAT("Resource file header ...... %.7s", header.magic);
    LOG_FORMAT("Resource file year ........ %d", header.year);
    LOG_FORMAT("Resource file month ....... %d", header.month);
    LOG_FORMAT("Resource file day ......... %d", header.day);
    LOG_FORMAT("Resource file hour ........ %d", header.hour);
    LOG_FORMAT("Resource file minute ...... %d", header.minute);
    if (withSecond)
        LOG_FORMAT("Resource file second ...... %d", header.second);
    LOG_FORMAT("Resource file types ....... %u", header.typeCount);
    LOG_FORMAT("Resource file resources ... %u", header.resourceCount);
}

bool MResourceFile::OpenIntact(MPath* folder, const char* fileName)
{
    TRACE_FUNCTION();
    if (!CheckCanStart(folder, fileName))
    {
        TRACE_FAILURE();
        return false;
    }

    initialized = 0;
    open = 0;
    reading = 1;
    ReleaseTable();
    header = FileHeader{};
    if (!file.OpenFile(folder, fileName, MFile::MFileReadMode))
    {
        LOG_MESSAGE("Could not open resource file.");
        TRACE_FAILURE();
        return false;
    }

    // Every refusal from here on closes the file again: nothing can use it.
    // A data file of the game's own (the player's files are salvaged instead)
    // is noted, so that the player can be told which file it was.
    auto refuse = [this, fileName]() {
        if (!salvageDamaged)
            data_file_trouble::NoteUnreadable(fileName);
        file.CloseFile();
        ReleaseTable();
        header = FileHeader{};
        return false;
    };

    // The size from the file's status (one call, where seeking to the end,
    // asking the position and seeking back took three); a file too large for
    // the format's 32-bit offsets counts as unreadable, as before.
    fileSize = 0;
    struct stat status{};
    if (fstat(file.Descriptor(), &status) == 0 && status.st_size >= 0 && status.st_size <= off_t(UINT32_MAX))
        fileSize = static_cast<uint32_t>(status.st_size);
    if (fileSize < kSmallestOpenableSize)
    {
        LOG_MESSAGE("The resource file is too small and is probably truncated.");
        LOG_ERROR_SUMMARY("The resource file is too small and is probably truncated.");
        TRACE_FAILURE();
        return refuse();
    }

    // The header and the start of the table come in one read: a small
    // container's whole table does, and a large one's rest follows in one more.
    uint8_t opening[kFileHeaderSize + kTableInFirstRead];
    const auto firstRead = static_cast<uint32_t>(std::min<uint64_t>(sizeof opening, fileSize));
    if (!ReadAt(file.Descriptor(), opening, firstRead, 0))
    {
        LOG_MESSAGE("Could not read the resource file header.");
        TRACE_FAILURE();
        return refuse();
    }
    std::memcpy(&header, opening, kFileHeaderSize);
    if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0)
    {
        LOG_MESSAGE("This is not a resource file.");
        TRACE_FAILURE();
        return refuse();
    }

    // The type count is small in the writer's order, so a large value read in
    // the host's order means the file was written in the other order.
    const int fileOrder = header.typeCount < kForeignTypeCountThreshold
                              ? MFile::hostEndianness
                              : (MFile::hostEndianness == kBigEndian ? kLittleEndian : kBigEndian);
    const bool foreign = IsForeign(fileOrder);
    // The verdict governs everything read from this container from now on. It
    // is taken before the table is read, so a table refused below leaves it set.
    MFile::currentEndianness = fileOrder;
    if (foreign)
        SwapFields(&header, kFileHeaderFields, kSwapAlways);

    LogHeader(false);

    // The table must lie inside the file before anything is allocated for it.
    const uint64_t resourceCount = header.resourceCount;
    if (RecordsStart(resourceCount) > fileSize)
    {
        LOG_FORMAT("The table of contents of %u resources runs past the end of the file (%u bytes).",
                   header.resourceCount, fileSize);
        LOG_ERROR_SUMMARY("The resource file table of contents runs past the end of the file.");
        TRACE_FAILURE();
        return refuse();
    }

    tableOfContents = new (std::nothrow) TOCEntry[std::max<uint64_t>(resourceCount, 1)];
    if (tableOfContents == nullptr)
    {
        LOG_FORMAT("Could not allocate memory for %u resource entries.", header.resourceCount);
        TRACE_FAILURE();
        return refuse();
    }
    const auto tableBytes = static_cast<uint32_t>(kTOCEntrySize * resourceCount);
    const uint32_t alreadyRead = std::min(tableBytes, firstRead - kFileHeaderSize);
    std::memcpy(tableOfContents, opening + kFileHeaderSize, alreadyRead);
    if (tableBytes > alreadyRead &&
        !ReadAt(file.Descriptor(), reinterpret_cast<uint8_t*>(tableOfContents) + alreadyRead, tableBytes - alreadyRead,
                kFileHeaderSize + alreadyRead))
    {
        LOG_MESSAGE("Could not read all the TOC entries.");
        TRACE_FAILURE();
        return refuse();
    }
    if (!ValidateTable(foreign))
    {
        LOG_ERROR_SUMMARY("The resource file table of contents points outside the file.");
        TRACE_FAILURE();
        return refuse();
    }

    BeginReading();
    return true;
}

void MResourceFile::BeginReading()
{
    // The window itself is only had when a record is first read through it
    // (range loads never are).
    windowCapacity = static_cast<uint32_t>(std::min<uint64_t>(kWindowSize, fileSize));
    window.reset();
    windowStart = 0;
    windowLength = 0;

    initialized = 1;
    open = 1;
    reading = 1;
}

namespace {

// The span of a run of entries and whether an ID repeats in it. Every
// load of a range pays this for each of its records, so the loop has no
// branch per entry and works in 32-bit words (the table was checked: each
// record ends inside a file of at most 4 GiB), which the compiler turns
// into vector instructions.
struct RunFigures
{
    MResourceFile::RangeSpan span;
    bool repeats;
};

[[gnu::always_inline]] inline RunFigures ScanRun(const TOCEntry* run, uint32_t count)
{
    if (count == 0)
        return {{}, false};
    uint32_t lowest = UINT32_MAX, highest = 0, repeats = 0;
    uint64_t held = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint32_t offset = run[i].offset;
        const uint32_t length = run[i].length;
        lowest = std::min(lowest, offset);
        highest = std::max(highest, offset + kRecordHeaderSize + length);
        held += length;
    }
    // Sorted by ID, so a repeat follows its first.
    for (uint32_t i = 1; i < count; ++i)
        repeats |= uint32_t(run[i].id == run[i - 1].id);
    return {{lowest, highest, held + uint64_t(kRecordHeaderSize) * count}, repeats != 0};
}

RunFigures ScanRunPortable(const TOCEntry* run, uint32_t count)
{
    return ScanRun(run, count);
}

#if defined(__x86_64__)
[[gnu::target("avx2")]] RunFigures ScanRunWide(const TOCEntry* run, uint32_t count)
{
    return ScanRun(run, count);
}
#endif

RunFigures FiguresOfRun(const TOCEntry* run, uint32_t count)
{
#if defined(__x86_64__)
    static const bool wide = __builtin_cpu_supports("avx2");
    if (wide)
        return ScanRunWide(run, count);
#endif
    return ScanRunPortable(run, count);
}

} // namespace

bool MResourceFile::ValidateTable(bool foreign)
{
    const uint64_t recordsStart = RecordsStart(header.resourceCount);
    const container_table::Verdict verdict =
        container_table::ConvertAndCheck(tableOfContents, header.resourceCount, foreign, recordsStart, fileSize);
    tableSorted = verdict.sorted;
    tableDistinctAndPacked = verdict.sorted && !verdict.repeats && verdict.packed;
    if (verdict.inside)
        return true;
    // Named: the first entry outside the file.
    for (uint32_t i = 0; i < header.resourceCount; ++i)
    {
        const TOCEntry& entry = tableOfContents[i];
        const uint64_t end = uint64_t(entry.offset) + kRecordHeaderSize + entry.length;
        if (entry.offset < recordsStart || end > fileSize)
        {
            LOG_FORMAT("Resource entry %u (offset %u, length %u) lies outside the file of %u bytes.", i,
                       entry.offset, entry.length, fileSize);
            break;
        }
    }
    return false;
}

bool MResourceFile::CheckReadable(bool quiet)
{
    const char* problem = nullptr;
    if (initialized == 0)
        problem = "The resource file has not been initialized.";
    else if (open == 0)
        problem = "The resource file has not yet been opened.";
    else if (reading == 0)
        problem = "The resource file was not opened for reading.";
    if (problem == nullptr)
        return true;
    if (!quiet)
        LOG_MESSAGE(problem);
    return false;
}

bool MResourceFile::CheckTableInMemory()
{
    if (tableOfContents != nullptr)
        return true;
    LOG_MESSAGE("The TOC entries were not read in.");
    return false;
}

bool MResourceFile::CheckIndexReadable(uint32_t index)
{
    if (!CheckReadable(false) || !CheckTableInMemory())
        return false;
    if (index < header.resourceCount)
        return true;
    LOG_FORMAT("The resource index %u was out of range.", index);
    LOG_FORMAT("There are only %u resources in the file.", header.resourceCount);
    return false;
}

int64_t MResourceFile::FindEntry(uint32_t type, uint32_t id)
{
    const uint32_t n = header.resourceCount;
    if (tableSorted)
    {
        // Readers ask for each ID twice (exists, then get) and walk IDs in
        // table order: try the last entry found and the one after it first.
        // An entry is the first match when it matches and the one before it
        // sorts strictly lower.
        for (uint32_t candidate : {lastFound, lastFound + 1})
        {
            if (candidate >= n)
                continue;
            const TOCEntry& entry = tableOfContents[candidate];
            if (entry.type == type && entry.id == id &&
                (candidate == 0 || KeyLess(tableOfContents[candidate - 1], type, id)))
            {
                lastFound = candidate;
                return candidate;
            }
        }
        // The first of equal entries, exactly as a walk from entry 0 finds it.
        const TOCEntry* first = tableOfContents;
        const TOCEntry* last = tableOfContents + n;
        const TOCEntry* found = std::lower_bound(
            first, last, 0, [type, id](const TOCEntry& entry, int) { return KeyLess(entry, type, id); });
        if (found != last && found->type == type && found->id == id)
        {
            lastFound = static_cast<uint32_t>(found - first);
            return lastFound;
        }
        return -1;
    }
    for (uint32_t i = 0; i < n; ++i)
    {
        if (tableOfContents[i].type == type && tableOfContents[i].id == id)
            return i;
    }
    return -1;
}

bool MResourceFile::HaveWindow()
{
    if (window == nullptr && windowCapacity > 0)
    {
        // Not zeroed: every byte is read from the file before it is used.
        window.reset(new (std::nothrow) uint8_t[windowCapacity]);
        if (window == nullptr)
            windowCapacity = 0;
    }
    return window != nullptr;
}

const uint8_t* MResourceFile::WindowAt(uint64_t position, uint32_t count)
{
    if (!HaveWindow() || count > windowCapacity || position + count > fileSize)
        return nullptr;
    if (position < windowStart || position + count > windowStart + windowLength)
    {
        const auto length = static_cast<uint32_t>(std::min<uint64_t>(windowCapacity, fileSize - position));
        uint32_t read = length;
        windowLength = 0;
        if (!file.SetFileLocation(static_cast<uint32_t>(position)) || !file.ReadData(window.get(), &read))
            return nullptr;
        windowStart = position;
        windowLength = length;
    }
    return window.get() + (position - windowStart);
}

MResource* MResourceFile::GetResource(uint32_t type, int32_t id)
{
    TRACE_FUNCTION();
    if (!CheckReadable(true))
    {
        TRACE_FAILURE();
        return nullptr;
    }
    const int64_t index = FindEntry(type, static_cast<uint32_t>(id));
    if (index < 0)
        return nullptr;
    MResource* resource = ReadEntry(static_cast<uint32_t>(index));
    if (resource == nullptr)
        TRACE_FAILURE();
    return resource;
}

MResource* MResourceFile::GetResourceByIndex(uint32_t index)
{
    TRACE_FUNCTION();
    if (!CheckIndexReadable(index))
    {
        TRACE_FAILURE();
        return nullptr;
    }
    MResource* resource = ReadEntry(index);
    if (resource == nullptr)
        TRACE_FAILURE();
    return resource;
}

MResource* MResourceFile::ReadEntry(uint32_t index)
{
    const TOCEntry& entry = tableOfContents[index];
    // The object and its data in one block: the table tells the length.
    MResource* resource = MResource::NewWithCapacity(entry.length);
    if (resource == nullptr)
    {
        LOG_MESSAGE("Could not allocate a new resource.");
        return nullptr;
    }
    const uint32_t recordSize = kRecordHeaderSize + entry.length;
    bool read = false;
    HaveWindow();
    if (recordSize >= kRecordHeaderSize && recordSize <= windowCapacity)
    {
        const uint8_t* bytes = WindowAt(entry.offset, recordSize);
        read = bytes != nullptr && resource->ReadResourceFromMemory(bytes, recordSize);
    }
    else
    {
        // Larger than the window: straight from the file, never more than the table allows.
        read = file.RewindFile() && file.SetFileLocation(entry.offset) &&
               resource->ReadResource(&file, entry.length);
    }
    if (read && resource->GetResourceLength() != entry.length)
    {
        LOG_FORMAT("The record header of resource %d does not match its table of contents entry.",
                   int(entry.id));
        read = false;
    }
    if (!read)
    {
        delete resource;
        return nullptr;
    }
    return resource;
}

bool MResourceFile::GetResourceIndexesInRange(uint32_t type, uint32_t lowestID, uint32_t highestID,
                                              std::vector<ResourceLocation>* locations, RangeSpan* span)
{
    TRACE_FUNCTION();
    if (locations == nullptr || !CheckReadable(false) || !CheckTableInMemory())
    {
        TRACE_FAILURE();
        return false;
    }
    locations->clear();
    if (lowestID > highestID)
        return true;
    const uint32_t n = header.resourceCount;
    if (tableSorted)
    {
        // The range is one run of the sorted table; of equal IDs the first in
        // table order is the one GetResource reads.
        const TOCEntry* first = tableOfContents;
        const TOCEntry* begin = std::lower_bound(
            first, first + n, 0, [&](const TOCEntry& e, int) { return KeyLess(e, type, lowestID); });
        const TOCEntry* end = std::partition_point(
            begin, first + n, [&](const TOCEntry& e) { return e.type == type && e.id <= highestID; });
        locations->reserve(size_t(end - begin));
        // Kept in plain locals: the loop runs for every record of a load.
        uint64_t spanFirst = UINT64_MAX, spanEnd = 0, held = 0;
        for (const TOCEntry* entry = begin; entry != end; ++entry)
            if (entry == begin || entry->id != entry[-1].id)
            {
                locations->push_back({static_cast<uint32_t>(entry - first), entry->id});
                const uint64_t size = kRecordHeaderSize + uint64_t(entry->length);
                spanFirst = std::min<uint64_t>(spanFirst, entry->offset);
                spanEnd = std::max(spanEnd, entry->offset + size);
                held += size;
            }
        if (span != nullptr)
            *span = {spanFirst, spanEnd, held};
        return true;
    }
    locations->reserve(std::min<uint64_t>(n, uint64_t(highestID) - lowestID + 1));
    for (uint32_t i = 0; i < n; ++i)
    {
        const TOCEntry& entry = tableOfContents[i];
        if (entry.type == type && entry.id >= lowestID && entry.id <= highestID)
            locations->push_back({i, entry.id});
    }
    // Stable: among equal IDs the entry first in table order stays first and is kept.
    std::stable_sort(locations->begin(), locations->end(),
                     [](const ResourceLocation& a, const ResourceLocation& b) { return a.id < b.id; });
    locations->erase(std::unique(locations->begin(), locations->end(),
                                 [](const ResourceLocation& a, const ResourceLocation& b) { return a.id == b.id; }),
                     locations->end());
    if (span != nullptr)
        *span = SpanOf(*locations);
    return true;
}

MResource* MResourceFile::GetMappedResourceByIndex(uint32_t index)
{
    TRACE_FUNCTION();
    if (!CheckIndexReadable(index))
    {
        TRACE_FAILURE();
        return nullptr;
    }
    if (mapping == nullptr && !mappingRefused)
    {
        mapping = platform::FileMapping::Map(file.Descriptor(), fileSize);
        mappingRefused = mapping == nullptr;
    }
    const TOCEntry& entry = tableOfContents[index];
    const uint64_t recordSize = kRecordHeaderSize + uint64_t(entry.length);
    // The data would lie where the file puts them: misaligned ones are copied.
    const bool aligned = (uint64_t(entry.offset) + kRecordHeaderSize) % alignof(std::max_align_t) == 0;
    MResourceBlock* view = nullptr;
    if (mapping != nullptr && aligned && uint64_t(entry.offset) + recordSize <= mapping->Length())
    {
        mapping->MakePresent(entry.offset, recordSize);
        view = MResourceBlock::CreateView(mapping->Bytes() + entry.offset, recordSize, mapping);
    }
    if (view == nullptr)
    {
        MResource* resource = ReadEntry(index);
        if (resource == nullptr)
            TRACE_FAILURE();
        return resource;
    }
    MResource* resource = TakeMatchingRecord(view, 0, 0, entry);
    view->Release();
    if (resource == nullptr)
        TRACE_FAILURE();
    return resource;
}

MResourceFile::RangeSpan MResourceFile::SpanOf(const std::vector<ResourceLocation>& locations) const
{
    RangeSpan span;
    for (const ResourceLocation& location : locations)
    {
        const TOCEntry& entry = tableOfContents[location.index];
        const uint64_t size = kRecordHeaderSize + uint64_t(entry.length);
        span.first = std::min<uint64_t>(span.first, entry.offset);
        span.end = std::max(span.end, entry.offset + size);
        span.held += size;
    }
    return span;
}

bool MResourceFile::GetResourceRunInRange(uint32_t type, uint32_t lowestID, uint32_t highestID, uint32_t* first,
                                          uint32_t* count, RangeSpan* span)
{
    if (first == nullptr || count == nullptr || span == nullptr || !CheckReadable(true) ||
        tableOfContents == nullptr || !tableSorted || lowestID > highestID)
        return false;
    const TOCEntry* table = tableOfContents;
    const uint32_t n = header.resourceCount;
    const TOCEntry* begin =
        std::lower_bound(table, table + n, 0, [&](const TOCEntry& e, int) { return KeyLess(e, type, lowestID); });
    const TOCEntry* end = std::partition_point(
        begin, table + n, [&](const TOCEntry& e) { return e.type == type && e.id <= highestID; });
    if (tableDistinctAndPacked)
    {
        // No ID twice and each record right after the one before it: the
        // run's first and last entries give its span.
        *first = static_cast<uint32_t>(begin - table);
        *count = static_cast<uint32_t>(end - begin);
        *span = RangeSpan{};
        if (begin != end)
        {
            const uint64_t spanEnd = uint64_t(end[-1].offset) + kRecordHeaderSize + end[-1].length;
            *span = {begin->offset, spanEnd, spanEnd - begin->offset};
        }
        return true;
    }
    const RunFigures figures = FiguresOfRun(begin, static_cast<uint32_t>(end - begin));
    if (figures.repeats)
        return false;
    *first = static_cast<uint32_t>(begin - table);
    *count = static_cast<uint32_t>(end - begin);
    *span = figures.span;
    return true;
}

MResourceFile::RangeRead::RangeRead(MResourceFile* file, const std::vector<ResourceLocation>& locations,
                                    const RangeSpan* given)
    : file(file), list(locations.data()), total(static_cast<uint32_t>(locations.size()))
{
    if (file == nullptr || locations.empty() || !file->CheckReadable(true) || file->tableOfContents == nullptr)
        return;
    RangeSpan span;
    if (given != nullptr)
        span = *given;
    else
    {
        const uint32_t entries = file->header.resourceCount;
        for (const ResourceLocation& location : locations)
            if (location.index >= entries)
                return;
        span = file->SpanOf(locations);
    }
    Start(span);
}

MResourceFile::RangeRead::RangeRead(MResourceFile* file, uint32_t first, uint32_t count, const RangeSpan& span)
    : file(file), runFirst(first), total(count)
{
    if (file == nullptr || count == 0 || !file->CheckReadable(true) || file->tableOfContents == nullptr ||
        first > file->header.resourceCount || count > file->header.resourceCount - first)
    {
        total = 0;
        return;
    }
    Start(span);
}

void MResourceFile::RangeRead::Start(const RangeSpan& span)
{
    // Records scattered among others' are read one by one: one read of the
    // whole span would fetch more of the others than of them. The table was
    // checked against the file, so the span lies inside it.
    if (span.first >= span.end || span.end > file->fileSize ||
        span.end - span.first > span.held + span.held / 4 + kWindowSize)
        return;
    block = MResourceBlock::Create(total, span.end - span.first,
                                   static_cast<uint32_t>(span.first));
    start = span.first;
}

bool MResourceFile::RangeRead::ReadThrough(uint64_t end)
{
    if (end <= readEnd)
        return true;
    if (readFailed || end > block->ByteCount())
        return false;
    // A range is read in pieces of 512 KiB, each read when the walk over the
    // records reaches it, so the records' headers and data are still in the
    // processor's nearest large cache when they are checked and converted:
    // read whole, a range of a few MiB had pushed its first records out of it
    // before they were looked at, and a load of 10,000 records spent a third
    // of its time waiting for their headers. A system call costs about as much
    // as copying tens of kilobytes, so a piece of this size pays for itself;
    // a quarter of it measured no better.
    constexpr uint64_t kPieceSize = 512 * 1024;
    const uint64_t pieceEnd = std::min(block->ByteCount(), std::max(end, readEnd + kPieceSize));
    const int descriptor = file->file.Descriptor();
    while (readEnd < pieceEnd)
    {
        const ssize_t got = pread(descriptor, block->Bytes() + readEnd, size_t(pieceEnd - readEnd),
                                  static_cast<off_t>(start + readEnd));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        readEnd += static_cast<uint64_t>(got);
    }
    // The one-by-one reads report what is wrong with the file.
    readFailed = readEnd < end;
    return !readFailed;
}

uint64_t MResourceFile::RangeRead::OffsetInBlock(uint32_t n) const
{
    return file->tableOfContents[IndexOf(n)].offset - start;
}

MResourceFile::RangeRead::~RangeRead()
{
    if (block != nullptr)
        block->Release();
}

void MResourceFile::RangeRead::TakeRun(uint32_t n, uint32_t count, MResource** out)
{
    const uint64_t size = total;
    if (block == nullptr || n < nextSlot || n >= size)
    {
        for (uint32_t k = 0; k < count; ++k)
            out[k] = Take(n + k);
        return;
    }
    const auto inRange = static_cast<uint32_t>(std::min<uint64_t>(count, size - n));
    // Looked up once: nothing a run does changes it.
    const bool foreign = MFile::currentEndianness != MFile::hostEndianness;
    uint32_t done = 0;
    while (done < inRange)
    {
        done += RunPieces(n + done, inRange - done, [&](uint32_t first, uint32_t length, auto entryOf) {
            return block->TakeRegularRun(first, length, entryOf, start, readEnd, foreign, out + (first - n));
        });
        if (done < inRange)
        {
            // The first record that is not regular goes the way of Take, log lines and all.
            out[done] = Take(n + done);
            done++;
        }
    }
    for (uint32_t k = inRange; k < count; ++k)
        out[k] = nullptr;
}

MResource* MResourceFile::RangeRead::Take(uint32_t n)
{
    if (n >= total)
        return nullptr;
    const uint32_t index = IndexOf(n);
    if (block == nullptr || n < nextSlot)
        return file->GetResourceByIndex(index);
    const TOCEntry& entry = file->tableOfContents[index];
    // A record overlapping one made before it (a damaged file) comes from
    // the file: the block's bytes of the one before hold its header in the
    // host's order by now.
    if (!block->Unclaimed(OffsetInBlock(n)) || !ReadThrough(OffsetInBlock(n) + kRecordHeaderSize + entry.length))
        return file->GetResourceByIndex(index);
    nextSlot = n + 1;
    // A regular record is made where it lies, with or without the log:
    // only what goes wrong is logged.
    if (MResource* resource = block->TakeRegular(n, OffsetInBlock(n), entry.length))
        return resource;
    TRACE_FUNCTION();
    MResource* resource = TakeMatchingRecord(block, n, OffsetInBlock(n), entry);
    if (resource == nullptr)
        TRACE_FAILURE();
    return resource;
}

bool MResourceFile::ResourceExists(uint32_t type, int32_t id)
{
    TRACE_FUNCTION();
    if (!CheckReadable(true))
        return false;
    return FindEntry(type, static_cast<uint32_t>(id)) >= 0;
}

bool MResourceFile::GetResourceInformation(uint32_t index, uint32_t* type, uint32_t* id, uint32_t* length)
{
    TRACE_FUNCTION();
    if (!CheckIndexReadable(index))
    {
        TRACE_FAILURE();
        return false;
    }
    const TOCEntry& entry = tableOfContents[index];
    if (type != nullptr)
        *type = entry.type;
    if (id != nullptr)
        *id = entry.id;
    if (length != nullptr)
        *length = entry.length;
    return true;
}

uint32_t MResourceFile::GetResourceTypeCount(uint32_t type)
{
    TRACE_FUNCTION();
    return GetResourceTypeCountInRange(type, 0, UINT32_MAX);
}

uint32_t MResourceFile::GetResourceTypeCountInRange(uint32_t type, uint32_t lowestID, uint32_t highestID)
{
    TRACE_FUNCTION();
    if (!CheckReadable(false) || !CheckTableInMemory())
    {
        TRACE_FAILURE();
        return 0;
    }
    if (lowestID > highestID)
        return 0;
    const TOCEntry* first = tableOfContents;
    const TOCEntry* last = tableOfContents + header.resourceCount;
    if (tableSorted)
    {
        const TOCEntry* begin = std::lower_bound(
            first, last, 0, [&](const TOCEntry& entry, int) { return KeyLess(entry, type, lowestID); });
        const TOCEntry* end = std::partition_point(begin, last, [&](const TOCEntry& entry) {
            return KeyLess(entry, type, highestID) || (entry.type == type && entry.id == highestID);
        });
        return static_cast<uint32_t>(end - begin);
    }
    return static_cast<uint32_t>(std::count_if(first, last, [&](const TOCEntry& entry) {
        return entry.type == type && entry.id >= lowestID && entry.id <= highestID;
    }));
}

uint32_t MResourceFile::GetIndexedResourceID(uint32_t type, uint32_t n)
{
    TRACE_FUNCTION();
    if (!CheckReadable(false) || !CheckTableInMemory())
    {
        TRACE_FAILURE();
        return 0;
    }
    uint32_t seen = 0;
    for (uint32_t i = 0; i < header.resourceCount; ++i)
    {
        if (tableOfContents[i].type != type)
            continue;
        if (seen == n)
            return tableOfContents[i].id;
        ++seen;
    }
    LOG_FORMAT("The resource type searched for was %u.", type);
    LOG_FORMAT("Resource number %u of this type was not found.", n);
    TRACE_FAILURE();
    return 0;
}

uint32_t MResourceFile::GetLargestResourceIDInRange(uint32_t type, uint32_t lowestID, uint32_t highestID)
{
    TRACE_FUNCTION();
    if (!CheckReadable(false) || !CheckTableInMemory())
    {
        TRACE_FAILURE();
        return 0;
    }
    if (lowestID >= highestID)
        return lowestID;
    uint32_t largest = 0;
    if (tableSorted)
    {
        const TOCEntry* first = tableOfContents;
        const TOCEntry* last = tableOfContents + header.resourceCount;
        // The last entry at or below (type, highest).
        const TOCEntry* after = std::partition_point(first, last, [&](const TOCEntry& entry) {
            return KeyLess(entry, type, highestID) || (entry.type == type && entry.id == highestID);
        });
        if (after != first)
        {
            const TOCEntry& entry = *(after - 1);
            if (entry.type == type && entry.id >= lowestID)
                largest = entry.id;
        }
        return largest;
    }
    for (uint32_t i = 0; i < header.resourceCount; ++i)
    {
        const TOCEntry& entry = tableOfContents[i];
        if (entry.type == type && entry.id >= lowestID && entry.id <= highestID && entry.id > largest)
            largest = entry.id;
    }
    return largest;
}

uint32_t MResourceFile::MixFingerprintWord(uint32_t storedCRC)
{
    uint32_t acc = storedCRC;
    for (int k = 0; k < 4; ++k)
    {
        const uint32_t b = (acc >> (24 - 8 * k)) & 0xFF;
        acc = (acc >> 8) ^ MResource::CRC32TableEntry(static_cast<uint8_t>((b ^ acc) & 0xFF));
    }
    return acc;
}

uint32_t MResourceFile::GetFileResourceInfo()
{
    TRACE_FUNCTION();
    if (!CheckReadable(false) || !CheckTableInMemory())
    {
        TRACE_FAILURE();
        return 0;
    }
    uint32_t acc = 0xFFFFFFFFu;
    for (uint32_t i = 0; i < header.resourceCount; ++i)
    {
        // A failure leaves the value reached so far, without the complement.
        if (!file.RewindFile())
        {
            LOG_MESSAGE("Could not rewind the resource file.");
            TRACE_FAILURE();
            return acc;
        }
        uint8_t recordHeader[kRecordHeaderSize];
        if (const uint8_t* bytes = WindowAt(tableOfContents[i].offset, kRecordHeaderSize))
            std::memcpy(recordHeader, bytes, kRecordHeaderSize);
        else
        {
            if (!file.SetFileLocation(tableOfContents[i].offset))
            {
                LOG_MESSAGE("Could not set position to start of table of contents.");
                TRACE_FAILURE();
                return acc;
            }
            uint32_t read = kRecordHeaderSize;
            if (!file.ReadData(recordHeader, &read))
            {
                LOG_MESSAGE("The resource could not be read from the file successfully.");
                TRACE_FAILURE();
                return acc;
            }
        }
        // The CRC word as it lies in the file, most significant byte first,
        // whatever the file's byte order: stored fingerprints depend on it.
        const uint8_t* crc = recordHeader + offsetof(RecordHeader, crc);
        const uint32_t stored = (uint32_t(crc[0]) << 24) | (uint32_t(crc[1]) << 16) |
                                (uint32_t(crc[2]) << 8) | uint32_t(crc[3]);
        acc = MixFingerprintWord(stored);
    }
    if (!file.RewindFile())
        LOG_MESSAGE("Could not rewind the resource file.");
    return ~acc;
}

bool MResourceFile::CreateResourceFile(MPath* folder, const char* fileName)
{
    TRACE_FUNCTION();
    if (!CheckCanStart(folder, fileName))
    {
        TRACE_FAILURE();
        return false;
    }

    initialized = 0;
    open = 0;
    reading = 0;
    ReleaseTable();

    // Everything goes to a temporary file first; the close renames it over
    // the old file only once it is complete and flushed.
    targetFolder = folder;
    targetName.assign(fileName, fileName + std::strlen(fileName) + 1);
    temporaryName.clear();
    keptFile = platform::IsPreferencesFolder(folder->Location());

    // A name of its own, made exclusively: another writer of the same file
    // (another running game) can neither truncate it nor write into it.
    file.fileCreator = fileCreator;
    file.fileType = fileType;
    std::string madeName;
    if (!file.CreateUniqueFile(folder, kTemporaryPrefix, fileName, &madeName))
    {
        LOG_MESSAGE("Could not open resource file.");
        NoteSaveFailed();
        TRACE_FAILURE();
        return false;
    }
    temporaryName.assign(madeName.c_str(), madeName.c_str() + madeName.size() + 1);

    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    header = FileHeader{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    if (creationDate.year != 0)
    {
        header.year = creationDate.year;
        header.month = creationDate.month;
        header.day = creationDate.day;
        header.hour = creationDate.hour;
        header.minute = creationDate.minute;
        header.second = creationDate.second;
    }
    else
    {
        header.year = static_cast<uint16_t>(local.tm_year + 1900);
        header.month = static_cast<uint16_t>(local.tm_mon + 1);
        header.day = static_cast<uint16_t>(local.tm_mday);
        header.hour = static_cast<uint16_t>(local.tm_hour);
        header.minute = static_cast<uint16_t>(local.tm_min);
        header.second = static_cast<uint16_t>(local.tm_sec);
    }
    header.typeCount = 0;
    header.resourceCount = 0;
    header.tag = kTOCTag;

    LogHeader(true);

    initialized = 1;
    open = 1;
    reading = 0;
    added.clear();
    return true;
}

bool MResourceFile::AddNewResource(MResource* resource)
{
    TRACE_FUNCTION();
    const char* problem = nullptr;
    if (initialized == 0)
        problem = "The resource file has not been initialized.";
    else if (open == 0)
        problem = "The resource file has not yet been opened.";
    else if (reading != 0)
        problem = "The resource file was not opened for writing.";
    else if (resource == nullptr)
        problem = "The pointer to the resource was NULL.";
    else if (!resource->IsInitialized())
        problem = "The new resource was not initialized.";
    else if (!resource->PrepareResourceForWriting())
        problem = "Was not able to prepare the resource for writing.";
    else if (!KeepForWriting(*resource))
        problem = "Was not able to add the resource.";
    if (problem != nullptr)
    {
        LOG_MESSAGE(problem);
        TRACE_FAILURE();
        return false;
    }
    LOG_MESSAGE("Resource added successfully.");
    return true;
}

uint64_t MResourceFile::WritingKey(const MResource& resource)
{
    return (uint64_t(resource.GetResourceType()) << 32) | resource.GetResourceID();
}

bool MResourceFile::KeepForWriting(const MResource& resource)
{
    auto copy = std::unique_ptr<MResource>(new (std::nothrow) MResource());
    if (copy == nullptr)
        return false;
    copy->Assign(resource);
    const uint64_t key = WritingKey(*copy);
    try
    {
        added.push_back(std::move(copy));
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    // Where a sorted list would have put it, in the words it always logged.
    if (added.size() == 1)
    {
        LOG_MESSAGE("The list is empty so this is the first item in the list.");
        lowestAdded = highestAdded = key;
    }
    else if (key < lowestAdded)
        lowestAdded = key;
    else if (key >= highestAdded)
    {
        LOG_MESSAGE("Adding item to the end of the list.");
        highestAdded = key;
    }
    else
        LOG_MESSAGE("Adding item somewhere in the middle of the list.");
    return true;
}

bool MResourceFile::CloseResourceFile()
{
    TRACE_FUNCTION();
    if (initialized == 0)
    {
        LOG_MESSAGE("The resource file has not been initialized.");
        TRACE_FAILURE();
        return false;
    }
    if (open == 0)
    {
        LOG_MESSAGE("The resource file has not yet been opened.");
        TRACE_FAILURE();
        return false;
    }

    const bool writing = reading == 0;
    initialized = 0;
    open = 0;
    reading = 1;

    if (!writing)
    {
        ReleaseTable();
        if (!file.CloseFile())
        {
            TRACE_FAILURE();
            return false;
        }
        return true;
    }

    if (keptFile && !kept_files::SavingAllowed())
    {
        // Another running game holds the folder: its file stays as it is.
        LOG_FORMAT("The file \"%s\" is not saved: another running game uses its folder.", targetName.data());
        file.CloseFile();
        DiscardTemporaryFile();
        MFile::currentEndianness = MFile::hostEndianness;
        return true;
    }
    const bool written = WriteContainer();
    const bool closed = file.CloseFile();
    if (!written || !closed || !ReplaceTargetFile())
    {
        // The old file, if any, is untouched; only the partial copy goes.
        DiscardTemporaryFile();
        NoteSaveFailed();
        TRACE_FAILURE();
        return false;
    }
    MFile::currentEndianness = MFile::hostEndianness;
    return true;
}

bool MResourceFile::WriteAll(const void* bytes, uint32_t count)
{
    if (pending == nullptr)
        return WriteNow(bytes, count);
    // Gathered into large writes: a system call per header and per record
    // cost more than the rest of writing them.
    const auto* from = static_cast<const uint8_t*>(bytes);
    while (count > 0)
    {
        if (pendingLength == kWriteGathering && !FlushPending())
            return false;
        const uint32_t part = std::min(count, kWriteGathering - pendingLength);
        std::memcpy(pending.get() + pendingLength, from, part);
        pendingLength += part;
        from += part;
        count -= part;
    }
    return true;
}

bool MResourceFile::WriteNow(const void* bytes, uint32_t count)
{
    uint32_t written = count;
    return file.WriteData(bytes, &written) && written == count;
}

bool MResourceFile::FlushPending()
{
    const uint32_t length = pendingLength;
    pendingLength = 0;
    return length == 0 || WriteNow(pending.get(), length);
}

bool MResourceFile::WriteContainer()
{
    // With the log on, every header and record is written on its own, so
    // that a failed write is reported as the one it was.
    if (!LoggerActive())
        pending.reset(new (std::nothrow) uint8_t[kWriteGathering]);
    pendingLength = 0;
    bool written = WriteContainerParts();
    if (pending != nullptr)
        written = FlushPending() && written;
    pending.reset();
    return written;
}

bool MResourceFile::WriteContainerParts()
{
    const bool foreign = IsForeign(MFile::currentEndianness);
    // What a foreign-order file converts: the numeric words, and in the
    // shipped form also the tags and the CRC word.
    const uint8_t converted = tagsInFileOrder ? (kSwapAlways | kSwapOnRead | kTag) : kSwapAlways;

    // By type, then ID, those of equal type and ID in the order they were
    // added: one sort of the keys here, where keeping them sorted while they
    // were added cost a search of a tree far larger than the caches per add.
    std::vector<const MResource*> items;
    {
        std::vector<std::pair<uint64_t, uint32_t>> order(added.size());
        for (size_t i = 0; i < added.size(); ++i)
            order[i] = {WritingKey(*added[i]), static_cast<uint32_t>(i)};
        std::sort(order.begin(), order.end());
        items.reserve(order.size());
        for (const auto& [key, at] : order)
            items.push_back(added[at].get());
    }
    const auto resourceCount = static_cast<uint32_t>(items.size());
    LOG_FORMAT("Number of total resources ... %u", resourceCount);

    // Offsets are 32-bit: refuse what cannot be described rather than wrap.
    uint64_t totalSize = RecordsStart(resourceCount);
    for (const MResource* resource : items)
        totalSize += kRecordHeaderSize + uint64_t(resource->GetResourceLength());
    if (totalSize > UINT32_MAX)
    {
        LOG_FORMAT("The resources need %llu bytes, more than a resource file can hold.",
                   static_cast<unsigned long long>(totalSize));
        return false;
    }

    std::vector<uint32_t> types;
    for (uint32_t i = 0; i < resourceCount; ++i)
    {
        const uint32_t type = items[i]->GetResourceType();
        LOG_FORMAT("Examining resource %u.", i);
        LOG_FORMAT("Got resource of type %u.", type);
        LOG_FORMAT("                  ID %u.", items[i]->GetResourceID());
        LOG_FORMAT("  Searching for resource type %u in list.", type);
        // The list is in type order, so a type seen before is the last one seen.
        if (!types.empty() && types.back() == type)
        {
            LOG_FORMAT("  Found resource type %u already in list.", type);
            continue;
        }
        LOG_FORMAT("  Resource type %u was not already in list.", type);
        types.push_back(type);
    }
    header.resourceCount = resourceCount;
    header.typeCount = static_cast<uint32_t>(types.size());
    LOG_FORMAT("Number of resource types .... %u", header.typeCount);

    if (!file.RewindFile())
    {
        LOG_MESSAGE("Could not rewind resource file to beginning.");
        return false;
    }
    FileHeader stored = header;
    if (foreign)
        SwapFields(&stored, kFileHeaderFields, converted);
    if (!WriteAll(&stored, kFileHeaderSize))
    {
        LOG_MESSAGE("Could not write resource file header.");
        return false;
    }
    LOG_FORMAT("Wrote resource file header data containing %u bytes.", kFileHeaderSize);

    uint32_t offset = static_cast<uint32_t>(RecordsStart(resourceCount));
    for (uint32_t i = 0; i < resourceCount; ++i)
    {
        TOCEntry entry{items[i]->GetResourceType(), items[i]->GetResourceID(), items[i]->GetResourceLength(),
                       offset};
        LOG_FORMAT("Resource offset is %u.", offset);
        if (foreign)
            SwapFields(&entry, kTOCEntryFields, kSwapAlways);
        if (!WriteAll(&entry, kTOCEntrySize))
        {
            LOG_FORMAT("Error writing TOC entry %u to resource file.", i);
            return false;
        }
        LOG_FORMAT("Wrote TOC entry data containing %u bytes.", kTOCEntrySize);
        offset += kRecordHeaderSize + items[i]->GetResourceLength();
    }

    for (uint32_t i = 0; i < resourceCount; ++i)
    {
        const MResource* resource = items[i];
        RecordHeader recordHeader = *resource->GetResourceEntryPointer();
        LOG_FORMAT("Ready to write resource type %u.", recordHeader.type);
        LOG_FORMAT("                          ID %u.", recordHeader.id);
        LOG_FORMAT("                      length %u.", recordHeader.length);
        // Unless asked for the shipped form, the CRC word goes out as held:
        // the fingerprints of files already written depend on it.
        if (foreign)
            SwapFields(&recordHeader, kRecordHeaderFields, converted);
        if (!WriteAll(&recordHeader, kRecordHeaderSize))
        {
            LOG_FORMAT("Error writing resource header %u to resource file.", i);
            return false;
        }
        LOG_FORMAT("Write resource header data with length %u.", kRecordHeaderSize);
        const uint32_t length = resource->GetResourceLength();
        if (length > 0 && !WriteAll(resource->GetResourceDataPointer(), length))
        {
            LOG_FORMAT("Error writing resource data %u to resource file.", i);
            return false;
        }
        LOG_FORMAT("Wrote resource data with length %u.", length);
    }
    return true;
}

MString MResourceFile::CreateResourceFileName(const MResource* resource)
{
    if (resource == nullptr)
        return MString("");
    const uint32_t type = resource->GetResourceType();
    char name[64];
    std::snprintf(name, sizeof name, "%c%c%c%c-%05u.orvx", FileNameCharacter(type, 24),
                  FileNameCharacter(type, 16), FileNameCharacter(type, 8), FileNameCharacter(type, 0),
                  resource->GetResourceID());
    return MString(name);
}

MString MResourceFile::CreateResourceManifestInfo(const MResource* resource)
{
    if (resource == nullptr)
        return MString("");
    const uint32_t type = resource->GetResourceType();
    MString description = resource->GetResourceDescription();
    char line[160];
    std::snprintf(line, sizeof line, "ID %05u  -  %c%c%c%c  -  %7u bytes  -  %s", resource->GetResourceID(),
                  TextCharacter(type, 24), TextCharacter(type, 16), TextCharacter(type, 8),
                  TextCharacter(type, 0), resource->GetResourceLength(), description.Data());
    return MString(line);
}

bool MResourceFile::ExportSingleResource(MPath* folder, MResource* resource, MFile* manifest)
{
    TRACE_FUNCTION();
    if (folder == nullptr)
    {
        LOG_MESSAGE("The export path pointer was NULL.");
        TRACE_FAILURE();
        return false;
    }
    if (resource == nullptr)
    {
        LOG_MESSAGE("The resource pointer was NULL.");
        TRACE_FAILURE();
        return false;
    }
    MString name = CreateResourceFileName(resource);
    if (!CreateResourceFile(folder, name.Data()))
    {
        LOG_MESSAGE("Could not successfully create the resource file.");
        TRACE_FAILURE();
        return false;
    }
    const bool added = AddNewResource(resource);
    const bool closed = CloseResourceFile();
    if (!added || !closed)
    {
        LOG_FORMAT("Could not write the resource file \"%s\".", name.Data());
        TRACE_FAILURE();
        return false;
    }
    if (manifest != nullptr)
    {
        MString line("  ");
        MString info = CreateResourceManifestInfo(resource);
        line.Add(info);
        line.Add("\r");
        if (!manifest->WriteText(line.Data()))
        {
            LOG_FORMAT("Could not add \"%s\" to the manifest.", name.Data());
            TRACE_FAILURE();
            return false;
        }
    }
    LOG_FORMAT("Successfully created resource file \"%s\".", name.Data());
    return true;
}

namespace {

// The path of `name` in `folder`, cut to the length MFile gives file names.
std::string ItemPathIn(const MPath* folder, const char* name)
{
    const std::string cut = std::string(name).substr(0, MFile::kMaxFileNameLength);
    return folder->ItemPath(cut.c_str());
}

} // namespace

bool MResourceFile::ReplaceTargetFile()
{
    const std::string temporary = ItemPathIn(targetFolder, temporaryName.data());
    const std::string target = ItemPathIn(targetFolder, targetName.data());
    // A damaged file of the player's is replaced only once a copy of it is kept.
    if (!target.empty() && !damaged_files::MayReplace(target))
    {
        LOG_FORMAT("The damaged file \"%s\" is not replaced: no copy of it could be kept.", targetName.data());
        return false;
    }
    if (temporary.empty() || target.empty() || std::rename(temporary.c_str(), target.c_str()) != 0)
    {
        LOG_FORMAT("Could not replace the resource file \"%s\".", targetName.data());
        return false;
    }
    // The rename itself must reach the disk, or a crash could bring back the old file.
    const int folderDescriptor = ::open(targetFolder->Location().c_str(), O_RDONLY | O_DIRECTORY);
    if (folderDescriptor >= 0)
    {
        ::fsync(folderDescriptor);
        ::close(folderDescriptor);
    }
    return true;
}

void MResourceFile::NoteSaveFailed()
{
    if (!keptFile || targetFolder == nullptr || targetName.empty())
        return;
    const std::string target = ItemPathIn(targetFolder, targetName.data());
    kept_files::NoteSaveFailed(target.empty() ? targetName.data() : target.c_str());
}

void MResourceFile::DiscardTemporaryFile()
{
    if (targetFolder == nullptr || temporaryName.empty())
        return;
    const std::string temporary = ItemPathIn(targetFolder, temporaryName.data());
    if (!temporary.empty())
        std::remove(temporary.c_str());
}

// ---- Damaged files of the player's own ---------------------------------------

namespace {

// A player's file larger than this is not read whole to look for its intact
// records; it is refused as a damaged file always was.
constexpr uint64_t kLargestSalvagedFile = 256ull * 1024 * 1024;

bool TagMatches(uint32_t raw, uint32_t tag)
{
    // Tags go out in the writer's own order, whatever the file's.
    return raw == tag || __builtin_bswap32(raw) == tag;
}

// The record at `offset` of `bytes` read in byte order `order`, as a table
// entry in the host's order: only when its tags are right, its data lie
// inside the file and they have the CRC its header holds (in either order:
// this program writes it as held in memory, the shipped form in the file's).
bool IntactRecordAt(const std::vector<uint8_t>& bytes, const CRC32Ranges* crcs, uint64_t offset, int order,
                    TOCEntry* found)
{
    if (offset > bytes.size() || bytes.size() - offset < kRecordHeaderSize)
        return false;
    RecordHeader header;
    std::memcpy(&header, bytes.data() + offset, kRecordHeaderSize);
    if (!TagMatches(header.tag, kRecordTag) || !TagMatches(header.dataTag, kDataTag))
        return false;
    if (order != HostByteOrder())
        SwapFields(&header, kRecordHeaderFields, kSwapAlways);
    if (header.length > bytes.size() - offset - kRecordHeaderSize)
        return false;
    const uint64_t start = offset + kRecordHeaderSize;
    const uint32_t crc = crcs != nullptr ? crcs->Of(size_t(start), size_t(start + header.length))
                                         : MResource::CalculateCRC32(bytes.data() + start, header.length);
    if (header.crc != crc && __builtin_bswap32(header.crc) != crc)
        return false;
    *found = TOCEntry{header.type, header.id, header.length, static_cast<uint32_t>(offset)};
    return true;
}

bool ReadWholeFile(MPath* folder, const char* fileName, std::vector<uint8_t>* bytes)
{
    const std::string path = ItemPathIn(folder, fileName);
    const int descriptor = path.empty() ? -1 : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    struct stat status{};
    bool read = fstat(descriptor, &status) == 0 && status.st_size >= 0 &&
                uint64_t(status.st_size) <= kLargestSalvagedFile;
    if (read)
    {
        bytes->resize(size_t(status.st_size));
        read = ReadAt(descriptor, bytes->data(), bytes->size(), 0);
    }
    ::close(descriptor);
    return read;
}

} // namespace

bool MResourceFile::OpenResourceFile(MPath* folder, const char* fileName)
{
    salvaged = false;
    if (!salvageDamaged)
        return OpenIntact(folder, fileName);
    // A file that cannot be read at all (none there yet) is no damaged file.
    std::vector<uint8_t> bytes;
    if (!CheckCanStart(folder, fileName) || !ReadWholeFile(folder, fileName, &bytes))
        return OpenIntact(folder, fileName);
    if (OpenIntact(folder, fileName))
    {
        if (RecordsIntact(bytes))
            return true;
        file.CloseFile();
        ReleaseTable();
        header = FileHeader{};
        initialized = 0;
        open = 0;
    }
    return OpenSalvaging(folder, fileName, bytes);
}

bool MResourceFile::RecordsIntact(const std::vector<uint8_t>& bytes) const
{
    const int order = MFile::currentEndianness;
    for (uint32_t i = 0; i < header.resourceCount; ++i)
    {
        const TOCEntry& entry = tableOfContents[i];
        TOCEntry found{};
        if (!IntactRecordAt(bytes, nullptr, entry.offset, order, &found) || found.type != entry.type ||
            found.id != entry.id || found.length != entry.length)
        {
            LOG_FORMAT("Resource entry %u (ID %u) does not lead to an intact record.", i, entry.id);
            return false;
        }
    }
    return true;
}

bool MResourceFile::OpenSalvaging(MPath* folder, const char* fileName, const std::vector<uint8_t>& bytes)
{
    TRACE_FUNCTION();
    // The byte order: the header's verdict when the header is whole, else
    // that of the first record found intact; the file is read in one order.
    int order = -1;
    FileHeader stored{};
    if (bytes.size() >= kFileHeaderSize)
    {
        std::memcpy(&stored, bytes.data(), kFileHeaderSize);
        if (std::memcmp(stored.magic, kMagic, sizeof kMagic) == 0)
            order = stored.typeCount < kForeignTypeCountThreshold ? MFile::hostEndianness
                                                                   : 1 - MFile::hostEndianness;
    }
    // Every offset may claim a record. The claimed range's CRC comes from one
    // pass over the file in a bounded number of steps (CRC32Ranges), and the
    // walk goes from one possible record tag to the next: a file full of
    // claims of long records costs about one read of it.
    const CRC32Ranges crcs(bytes.data(), bytes.size());
    auto intactAt = [&](uint64_t at, TOCEntry* found) {
        if (order >= 0)
            return IntactRecordAt(bytes, &crcs, at, order, found);
        for (int candidate : {MFile::hostEndianness, 1 - MFile::hostEndianness})
            if (IntactRecordAt(bytes, &crcs, at, candidate, found))
            {
                order = candidate;
                return true;
            }
        return false;
    };
    std::vector<TOCEntry> entries;
    uint64_t offset = 0;
    while (offset + kRecordHeaderSize <= bytes.size())
    {
        // The record tag holds one 'S', second in one order and third in the
        // other: no offset before the next 'S' less one or two is a record.
        const void* s = std::memchr(bytes.data() + offset + 1, 'S', bytes.size() - offset - 1);
        if (s == nullptr)
            break;
        const uint64_t letter = uint64_t(static_cast<const uint8_t*>(s) - bytes.data());
        TOCEntry found{};
        bool intact = false;
        for (uint64_t at = letter >= offset + 2 ? letter - 2 : offset; at < letter && !intact; ++at)
            if (intactAt(at, &found))
                intact = true;
        if (!intact)
        {
            offset = letter;
            continue;
        }
        entries.push_back(found);
        offset = uint64_t(found.offset) + kRecordHeaderSize + uint64_t(found.length);
    }
    if (order < 0)
        order = MFile::hostEndianness;
    // The first of a type and ID in the file is the one read, as in a table.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const TOCEntry& a, const TOCEntry& b) { return KeyLess(a, b.type, b.id); });

    if (!file.OpenFile(folder, fileName, MFile::MFileReadMode))
    {
        LOG_MESSAGE("Could not open resource file.");
        TRACE_FAILURE();
        return false;
    }
    tableOfContents = new (std::nothrow) TOCEntry[std::max<size_t>(entries.size(), 1)];
    if (tableOfContents == nullptr)
    {
        file.CloseFile();
        TRACE_FAILURE();
        return false;
    }
    std::copy(entries.begin(), entries.end(), tableOfContents);
    header = FileHeader{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.resourceCount = static_cast<uint32_t>(entries.size());
    uint32_t types = 0;
    for (size_t i = 0; i < entries.size(); ++i)
        types += (i == 0 || entries[i].type != entries[i - 1].type) ? 1 : 0;
    header.typeCount = types;
    header.tag = kTOCTag;
    fileSize = static_cast<uint32_t>(bytes.size());
    tableSorted = true;
    tableDistinctAndPacked = false;
    lastFound = 0;
    MFile::currentEndianness = order;
    BeginReading();
    salvaged = true;
    LOG_FORMAT("The resource file \"%s\" is damaged: %u intact records were found in it.", fileName,
               header.resourceCount);
    damaged_files::Keep(ItemPathIn(folder, fileName));
    return true;
}
