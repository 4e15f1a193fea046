#include "ResourceTable.h"

#include <algorithm>
#include <new>

#include "ContainerTableCheck.h"
#include "Logger.h"

using namespace ResourceLayout;

namespace {

// The span of a run of entries and whether an ID repeats in it. Every
// load of a range pays this for each of its records, so the loop has no
// branch per entry and works in 32-bit words (the table was checked: each
// record ends inside a file of at most 4 GiB), which the compiler turns
// into vector instructions.
struct RunFigures
{
    ResourceTable::Span span;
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

bool ResourceTable::Allocate(uint64_t wanted)
{
    Release();
    entries = new (std::nothrow) TOCEntry[std::max<uint64_t>(wanted, 1)];
    if (entries == nullptr)
        return false;
    count = static_cast<uint32_t>(wanted);
    return true;
}

bool ResourceTable::AdoptSorted(const std::vector<TOCEntry>& sortedEntries)
{
    if (!Allocate(sortedEntries.size()))
        return false;
    std::copy(sortedEntries.begin(), sortedEntries.end(), entries);
    sorted = true;
    distinctAndPacked = false;
    return true;
}

void ResourceTable::Release()
{
    delete[] entries;
    entries = nullptr;
    count = 0;
    sorted = false;
    distinctAndPacked = false;
    lastFound = 0;
}

bool ResourceTable::Validate(bool foreign, uint32_t fileSize)
{
    const uint64_t recordsStart = RecordsStart(count);
    const container_table::Verdict verdict =
        container_table::ConvertAndCheck(entries, count, foreign, recordsStart, fileSize);
    sorted = verdict.sorted;
    distinctAndPacked = verdict.sorted && !verdict.repeats && verdict.packed;
    if (verdict.inside)
        return true;
    // Named: the first entry outside the file.
    for (uint32_t i = 0; i < count; ++i)
    {
        const TOCEntry& entry = entries[i];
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

int64_t ResourceTable::Find(uint32_t type, uint32_t id)
{
    const uint32_t n = count;
    if (sorted)
    {
        // Readers ask for each ID twice (exists, then get) and walk IDs in
        // table order: try the last entry found and the one after it first.
        // An entry is the first match when it matches and the one before it
        // sorts strictly lower.
        for (uint32_t candidate : {lastFound, lastFound + 1})
        {
            if (candidate >= n)
                continue;
            const TOCEntry& entry = entries[candidate];
            if (entry.type == type && entry.id == id &&
                (candidate == 0 || KeyLess(entries[candidate - 1], type, id)))
            {
                lastFound = candidate;
                return candidate;
            }
        }
        // The first of equal entries, exactly as a walk from entry 0 finds it.
        const TOCEntry* first = entries;
        const TOCEntry* last = entries + n;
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
        if (entries[i].type == type && entries[i].id == id)
            return i;
    }
    return -1;
}

void ResourceTable::IndexesInRange(uint32_t type, uint32_t lowestID, uint32_t highestID,
                                   std::vector<Location>* locations, Span* span) const
{
    const uint32_t n = count;
    if (sorted)
    {
        // The range is one run of the sorted table; of equal IDs the first in
        // table order is the one a look-up by ID reads.
        const TOCEntry* first = entries;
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
        return;
    }
    locations->reserve(std::min<uint64_t>(n, uint64_t(highestID) - lowestID + 1));
    for (uint32_t i = 0; i < n; ++i)
    {
        const TOCEntry& entry = entries[i];
        if (entry.type == type && entry.id >= lowestID && entry.id <= highestID)
            locations->push_back({i, entry.id});
    }
    // Stable: among equal IDs the entry first in table order stays first and is kept.
    std::stable_sort(locations->begin(), locations->end(),
                     [](const Location& a, const Location& b) { return a.id < b.id; });
    locations->erase(std::unique(locations->begin(), locations->end(),
                                 [](const Location& a, const Location& b) { return a.id == b.id; }),
                     locations->end());
    if (span != nullptr)
        *span = SpanOf(*locations);
}

ResourceTable::Span ResourceTable::SpanOf(const std::vector<Location>& locations) const
{
    Span span;
    for (const Location& location : locations)
    {
        const TOCEntry& entry = entries[location.index];
        const uint64_t size = kRecordHeaderSize + uint64_t(entry.length);
        span.first = std::min<uint64_t>(span.first, entry.offset);
        span.end = std::max(span.end, entry.offset + size);
        span.held += size;
    }
    return span;
}

bool ResourceTable::RunInRange(uint32_t type, uint32_t lowestID, uint32_t highestID, uint32_t* first,
                               uint32_t* runCount, Span* span) const
{
    if (entries == nullptr || !sorted || lowestID > highestID)
        return false;
    const TOCEntry* table = entries;
    const uint32_t n = count;
    const TOCEntry* begin =
        std::lower_bound(table, table + n, 0, [&](const TOCEntry& e, int) { return KeyLess(e, type, lowestID); });
    const TOCEntry* end = std::partition_point(
        begin, table + n, [&](const TOCEntry& e) { return e.type == type && e.id <= highestID; });
    if (distinctAndPacked)
    {
        // No ID twice and each record right after the one before it: the
        // run's first and last entries give its span.
        *first = static_cast<uint32_t>(begin - table);
        *runCount = static_cast<uint32_t>(end - begin);
        *span = Span{};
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
    *runCount = static_cast<uint32_t>(end - begin);
    *span = figures.span;
    return true;
}

uint32_t ResourceTable::CountInRange(uint32_t type, uint32_t lowestID, uint32_t highestID) const
{
    if (lowestID > highestID)
        return 0;
    const TOCEntry* first = entries;
    const TOCEntry* last = entries + count;
    if (sorted)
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

bool ResourceTable::IndexedID(uint32_t type, uint32_t n, uint32_t* id) const
{
    uint32_t seen = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        if (entries[i].type != type)
            continue;
        if (seen == n)
        {
            *id = entries[i].id;
            return true;
        }
        ++seen;
    }
    return false;
}

uint32_t ResourceTable::LargestIDInRange(uint32_t type, uint32_t lowestID, uint32_t highestID) const
{
    uint32_t largest = 0;
    if (sorted)
    {
        const TOCEntry* first = entries;
        const TOCEntry* last = entries + count;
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
    for (uint32_t i = 0; i < count; ++i)
    {
        const TOCEntry& entry = entries[i];
        if (entry.type == type && entry.id >= lowestID && entry.id <= highestID && entry.id > largest)
            largest = entry.id;
    }
    return largest;
}
