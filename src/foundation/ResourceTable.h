// The table of contents of a resource container open for reading: its
// entries in the host's byte order, whether they are sorted (look-ups may then
// halve), and the look-ups the container's readers make on it. Knows nothing
// of the file itself; the container fills it and reads the records it names.
#pragma once

#include <cstdint>
#include <vector>

#include "ResourceContainerLayout.h"

class ResourceTable
{
public:
    // One entry found by IndexesInRange.
    struct Location
    {
        uint32_t index;
        uint32_t id;
    };
    // Where records lie in the file: the first byte of the records, the end
    // of their last, and the bytes they hold (headers and data).
    struct Span
    {
        uint64_t first = UINT64_MAX;
        uint64_t end = 0;
        uint64_t held = 0;
    };

    ResourceTable() = default;
    ~ResourceTable() { Release(); }
    ResourceTable(const ResourceTable&) = delete;
    ResourceTable& operator=(const ResourceTable&) = delete;

    // Room for `count` entries, to be filled through Entries() and then
    // checked by Validate; false when memory runs out.
    bool Allocate(uint64_t count);
    // The entries given, already sorted by type, then ID; false when memory runs out.
    bool AdoptSorted(const std::vector<ResourceLayout::TOCEntry>& sorted);
    void Release();

    bool InMemory() const { return entries != nullptr; }
    uint32_t Count() const { return count; }
    ResourceLayout::TOCEntry* Entries() { return entries; }
    const ResourceLayout::TOCEntry* Entries() const { return entries; }
    const ResourceLayout::TOCEntry& operator[](uint32_t index) const { return entries[index]; }

    // Converts the entries just read to the host's order when `foreign` and
    // checks that every entry lies inside a file of `fileSize` bytes (logging
    // the first that does not); notes whether they are sorted.
    bool Validate(bool foreign, uint32_t fileSize);

    // Index of the first entry of that type and ID (table order); -1 when none.
    int64_t Find(uint32_t type, uint32_t id);
    // The entries of `type` with IDs in [lowestID, highestID], one per ID in
    // ascending ID order, each the first of its type and ID in table order,
    // and (with `span`) where their records lie.
    void IndexesInRange(uint32_t type, uint32_t lowestID, uint32_t highestID, std::vector<Location>* locations,
                        Span* span) const;
    // The same entries as one run of the sorted table with every ID once:
    // indexes [*first, *first + *count) and their span. False, setting
    // nothing, when the table is not sorted or an ID of the range repeats.
    bool RunInRange(uint32_t type, uint32_t lowestID, uint32_t highestID, uint32_t* first, uint32_t* count,
                    Span* span) const;
    // Where the records of `locations` (within the table) lie in the file.
    Span SpanOf(const std::vector<Location>& locations) const;
    uint32_t CountInRange(uint32_t type, uint32_t lowestID, uint32_t highestID) const;
    // The ID of the `n`th entry of `type` in table order; false when there is none.
    bool IndexedID(uint32_t type, uint32_t n, uint32_t* id) const;
    // Largest ID of the type in [lowestID, highestID]; 0 when none.
    uint32_t LargestIDInRange(uint32_t type, uint32_t lowestID, uint32_t highestID) const;

    // The table's order: type, then ID, both unsigned.
    static bool KeyLess(const ResourceLayout::TOCEntry& entry, uint32_t type, uint32_t id)
    {
        return entry.type != type ? entry.type < type : entry.id < id;
    }

private:
    ResourceLayout::TOCEntry* entries = nullptr;
    uint32_t count = 0;
    // Sorted by type, then ID.
    bool sorted = false;
    // Sorted with every type and ID once, and each record starting where the
    // one before it in the table ends: a run's span is in its ends.
    bool distinctAndPacked = false;
    // Index of the entry the last look-up found (a hint for the next one).
    uint32_t lastFound = 0;
};
