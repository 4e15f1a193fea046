// Pieces the field tables of the world families' records share: a record's
// own fields are mostly runs of 32-bit numbers, converted whatever the byte
// order of the file, between the slots and texts that stay as stored.
#pragma once

#include <cstddef>
#include <cstdint>

#include "RecordLayout.h"

namespace family_layout {

// A run of 32-bit numbers from `first` up to (not including) `end`.
using RecordLayout::Words;

// The number of converted words of a table's own fields (all but the
// versioned header it starts with).
template <size_t N>
consteval uint32_t ConvertedWords(const ResourceLayout::LayoutField (&fields)[N])
{
    uint32_t words = 0;
    for (size_t i = 1; i < N; i++)
        if (fields[i].role == ResourceLayout::kSwapAlways)
            words += fields[i].count;
    return words;
}

} // namespace family_layout
