// One load's step of the reading pattern every data manager shares
// (ResourceManager::ReadManagedResources): the rules and hooks of the
// manager's record type, and the conversion of a record's versioned header
// and swapped fields, folded once for the whole load into runs of words (and
// into byte shuffles where the processor has them). Each record is checked,
// upgraded and converted as it comes into the manager's table.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "ResourceContainerLayout.h"
#include "ResourceManager.h"
#include "VersionedRecordHeader.h"

namespace record_swap {

// A stretch of words of one width that a record's conversion swaps.
struct SwapRun
{
    uint32_t offset;
    uint32_t count;
    uint32_t width;
};

// Sixteen bytes of a record at `offset` and where each of their bytes
// comes from after the conversion (byte i from order[i]).
struct ShuffledBytes
{
    uint8_t order[16];
    uint32_t offset;
};

// Two pieces side by side, shuffled as one 32-byte word: each half's
// order indexes its own sixteen bytes, as the wide shuffle does.
struct WideShuffledBytes
{
    uint8_t order[32];
    uint32_t offset;
};

// Converts the runs of a record whose data start at `data`, word by word.
void SwapRunsPortable(uint8_t* data, const SwapRun* runs, size_t count);
#if defined(__x86_64__)
// The conversion sixteen bytes at a time with the processor's byte shuffle.
[[gnu::target("ssse3")]] void ShuffleInPlace(uint8_t* data, const ShuffledBytes* pieces, size_t count);
// The same with 32-byte shuffles where the processor has them.
[[gnu::target("avx2")]] void WideShuffleInPlace(uint8_t* data, const WideShuffledBytes* wide, size_t wideCount,
                                                const ShuffledBytes* single, size_t singleCount);
#endif

} // namespace record_swap

class RecordReadingStep
{
public:
    // `type` is the manager's type, which every record's versioned header names.
    RecordReadingStep(const ResourceReadingRules& rules, const ResourceReadingHooks& hooks, uint32_t type);

    // The whole check and conversion of a record that needs nothing else:
    // a versioned header of the type at the current version or later, the
    // exact record size, room for every field. Such a record's header and
    // fields are converted in place (by the byte order `foreign`) and it is
    // accepted; any other is refused untouched, for Check to go through
    // with its hooks and log lines.
    bool Vet(uint8_t* data, uint32_t length, bool foreign) const;
    // The manager's own conversion of a record accepted by Vet.
    void Flip(uint32_t index) const;
    // Whether the manager converts records of its own.
    bool Flips() const;
    // The checks and conversion of the record just put at `index` of the
    // manager's table (when its ID lies in the rules' range): false, the
    // record deleted, when it is refused.
    bool Check(ResourceManager& manager, uint32_t index) const;

private:
    void Convert(uint8_t* data, uint32_t length) const;

    const ResourceReadingRules& rules;
    const ResourceReadingHooks& hooks;
    uint32_t type;
    // The field table folded into runs once for the whole load.
    ResourceLayout::SwapPlan plan;
    // Whether the fields need converting: a record in the host's order needs none.
    bool convert;
    // The header's words and the swapped fields, for a record set aside,
    // and the way they are swapped.
    std::vector<record_swap::SwapRun> runs;
    // The same as byte shuffles, where the processor has them and no word
    // lies across two pieces; a record shorter than their end is converted
    // word by word.
    std::vector<record_swap::ShuffledBytes> pieces;
    uint32_t piecesEnd = 0;
    // The same pieces paired for 32-byte shuffles where the processor has
    // them (empty otherwise), and those left without a neighbour.
    std::vector<record_swap::WideShuffledBytes> widePieces;
    std::vector<record_swap::ShuffledBytes> singlePieces;
};

// Inline: Vet runs for every record of a load, inside the load's loops.
inline bool RecordReadingStep::Vet(uint8_t* data, uint32_t length, bool foreign) const
{
    if (length < VersionedRecordHeader::kSize || (rules.recordSize != 0 && length != rules.recordSize) ||
        length < plan.Extent())
        return false;
    const auto word = [data, foreign](size_t i) {
        uint32_t value;
        std::memcpy(&value, data + 4 * i, sizeof value);
        return foreign ? __builtin_bswap32(value) : value;
    };
    if (word(0) != type || word(1) != VersionedRecordHeader::kVersionTag ||
        word(7) != VersionedRecordHeader::kTerminator || word(2) < rules.currentVersion)
        return false;
    if (foreign)
        Convert(data, length);
    return true;
}

inline void RecordReadingStep::Convert(uint8_t* data, uint32_t length) const
{
#if defined(__x86_64__)
    if (!pieces.empty() && length >= piecesEnd)
    {
        if (!widePieces.empty())
            record_swap::WideShuffleInPlace(data, widePieces.data(), widePieces.size(), singlePieces.data(),
                                            singlePieces.size());
        else
            record_swap::ShuffleInPlace(data, pieces.data(), pieces.size());
        return;
    }
#endif
    (void)length;
    record_swap::SwapRunsPortable(data, runs.data(), runs.size());
}

inline void RecordReadingStep::Flip(uint32_t index) const
{
    if (hooks.flipNecessaryBytes != nullptr)
        hooks.flipNecessaryBytes(hooks.owner, index);
}

inline bool RecordReadingStep::Flips() const
{
    return hooks.flipNecessaryBytes != nullptr;
}
