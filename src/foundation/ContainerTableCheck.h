// The check of a container's table of contents that every open pays for
// every entry: each entry put into the host's byte order (when the file is
// in the other) and checked against the file's size and the entry before it,
// in one pass over the table.
#pragma once

#include <cstdint>

#include "ResourceContainerLayout.h"

namespace container_table {

// Whether every entry lies inside the file, whether the table is sorted by
// type, then ID, whether any type and ID appears twice in a row, and whether
// each record starts where the one before it in the table ends (as in every
// file this program writes): a run of such a table has its span in its
// first and last entries.
struct Verdict
{
    bool inside;
    bool sorted;
    bool repeats;
    bool packed;
};

// Converts the `count` entries of `table` in place when `foreign` and judges
// them; the records may start at `recordsStart` and must end within
// `fileSize`. The widest form the processor runs.
Verdict ConvertAndCheck(ResourceLayout::TOCEntry* table, uint32_t count, bool foreign, uint64_t recordsStart,
                        uint64_t fileSize);

// The form for any processor: plain loops the compiler vectorises.
Verdict ConvertAndCheckPortable(ResourceLayout::TOCEntry* table, uint32_t count, bool foreign,
                                uint64_t recordsStart, uint64_t fileSize);

// The form for processors with 256-bit integer vectors (eight entries a
// step); false when this one has none, and the table is left untouched.
bool ConvertAndCheckWide(ResourceLayout::TOCEntry* table, uint32_t count, bool foreign, uint64_t recordsStart,
                         uint64_t fileSize, Verdict* verdict);

} // namespace container_table
