#include "ContainerTableCheck.h"

#include <cstddef>
#include <cstring>
#include <iterator>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

using namespace ResourceLayout;

namespace container_table {

namespace {

// Every field of an entry is a 32-bit word (see kTOCEntryFields).
static_assert(std::size(kTOCEntryFields) * 4 == kTOCEntrySize);
// The order of the words the checks read.
static_assert(offsetof(TOCEntry, type) == 0 && offsetof(TOCEntry, id) == 4 && offsetof(TOCEntry, length) == 8 &&
              offsetof(TOCEntry, offset) == 12);

[[gnu::always_inline]] inline void SwapEntryWords(TOCEntry* table, uint32_t count)
{
    auto* words = reinterpret_cast<uint32_t*>(table);
    const uint64_t total = uint64_t(count) * (sizeof(TOCEntry) / sizeof(uint32_t));
    for (uint64_t w = 0; w < total; ++w)
    {
        uint32_t word;
        std::memcpy(&word, words + w, sizeof word);
        word = __builtin_bswap32(word);
        std::memcpy(words + w, &word, sizeof word);
    }
}

// Non-zero once any entry checked showed it.
struct Tallies
{
    uint32_t outside = 0;
    uint32_t unsorted = 0;
    uint32_t repeated = 0;
    uint32_t gapped = 0;
};

// The bounds an entry is checked against, in 32-bit words (a file of more
// than 4 GiB is refused before): inside means first <= offset and offset +
// header + length <= file size, that is offset <= last and length <= last -
// offset, with last the final place a header may start.
struct Bounds
{
    uint32_t first;
    uint32_t last;
};

[[gnu::always_inline]] inline uint32_t Outside(const TOCEntry& entry, Bounds bounds)
{
    return uint32_t(entry.offset < bounds.first) | uint32_t(entry.offset > bounds.last) |
           uint32_t(entry.length > bounds.last - entry.offset);
}

// Entries [from, to) (from >= 1), each against the bounds and the one before it.
[[gnu::always_inline]] inline void CheckEntries(const TOCEntry* table, uint32_t from, uint32_t to, Bounds bounds,
                                                Tallies* tallies)
{
    uint32_t outside = 0, unsorted = 0, repeated = 0, gapped = 0;
    for (uint32_t i = from; i < to; ++i)
    {
        const TOCEntry& entry = table[i];
        const TOCEntry& previous = table[i - 1];
        outside |= Outside(entry, bounds);
        // By type, then ID: the order of the halving searches.
        const uint32_t sameType = uint32_t(entry.type == previous.type);
        unsorted |= uint32_t(entry.type < previous.type) | (sameType & uint32_t(entry.id < previous.id));
        repeated |= sameType & uint32_t(entry.id == previous.id);
        gapped |= uint32_t(entry.offset != previous.offset + kRecordHeaderSize + previous.length);
    }
    tallies->outside |= outside;
    tallies->unsorted |= unsorted;
    tallies->repeated |= repeated;
    tallies->gapped |= gapped;
}

Verdict VerdictOf(const Tallies& tallies)
{
    return {tallies.outside == 0, tallies.unsorted == 0, tallies.repeated != 0, tallies.gapped == 0};
}

// The first entry converted and checked on its own (it has none before it);
// false, with the verdict, when the file's size leaves nothing to check
// against (every entry is then converted all the same).
bool Begin(TOCEntry* table, uint32_t count, bool foreign, uint64_t recordsStart, uint64_t fileSize, Bounds* bounds,
           Tallies* tallies, Verdict* verdict)
{
    if (count == 0)
    {
        *verdict = {true, true, false, true};
        return false;
    }
    if (fileSize < kRecordHeaderSize || fileSize > UINT32_MAX || recordsStart > UINT32_MAX)
    {
        if (foreign)
            SwapEntryWords(table, count);
        *verdict = {false, true, false, false};
        return false;
    }
    if (foreign)
        SwapEntryWords(table, 1);
    *bounds = {static_cast<uint32_t>(recordsStart), static_cast<uint32_t>(fileSize - kRecordHeaderSize)};
    tallies->outside = Outside(table[0], *bounds);
    return true;
}

} // namespace

Verdict ConvertAndCheckPortable(TOCEntry* table, uint32_t count, bool foreign, uint64_t recordsStart,
                                uint64_t fileSize)
{
    Bounds bounds{};
    Tallies tallies;
    Verdict verdict{};
    if (!Begin(table, count, foreign, recordsStart, fileSize, &bounds, &tallies, &verdict))
        return verdict;
    // A slice at a time, converted and then checked while it is still in
    // the nearest cache.
    constexpr uint32_t kSlice = 256;
    for (uint32_t from = 1; from < count; from += kSlice)
    {
        const uint32_t to = count - from > kSlice ? from + kSlice : count;
        if (foreign)
            SwapEntryWords(table + from, to - from);
        CheckEntries(table, from, to, bounds, &tallies);
    }
    return VerdictOf(tallies);
}

#if defined(__x86_64__)

namespace {

// Unsigned comparisons are signed ones of words with their top bit flipped.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i flipped(__m256i words)
{
    return _mm256_xor_si256(words, _mm256_set1_epi32(int(0x80000000u)));
}

// Eight entries a step: loaded as four vectors of two, converted and stored
// back, then turned into one vector per field so that each check is one
// instruction for all eight. The lanes then hold entries 0 2 4 6 1 3 5 7 of
// the eight.
[[gnu::target("avx2")]] Verdict ConvertAndCheckEight(TOCEntry* table, uint32_t count, bool foreign,
                                                     uint64_t recordsStart, uint64_t fileSize)
{
    Bounds bounds{};
    Tallies tallies;
    Verdict verdict{};
    if (!Begin(table, count, foreign, recordsStart, fileSize, &bounds, &tallies, &verdict))
        return verdict;
    const __m256i swap = _mm256_setr_epi8(3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12, 3, 2, 1, 0, 7, 6, 5,
                                          4, 11, 10, 9, 8, 15, 14, 13, 12);
    const __m256i firstFlipped = _mm256_set1_epi32(int(bounds.first ^ 0x80000000u));
    const __m256i last = _mm256_set1_epi32(int(bounds.last));
    const __m256i lastFlipped = _mm256_set1_epi32(int(bounds.last ^ 0x80000000u));
    const __m256i headerSize = _mm256_set1_epi32(int(kRecordHeaderSize));
    // Puts each lane's predecessor under it: 1 3 5 of these eight under 3 5
    // 7, 0 2 4 6 under 1 3 5 7, and lane 0 gets lane 7 (entry 7), which is
    // the predecessor of the next eight's first.
    const __m256i back = _mm256_setr_epi32(7, 4, 5, 6, 0, 1, 2, 3);
    // The fields of the eight before, moved that way (only lane 0 is used).
    __m256i typesBefore = _mm256_set1_epi32(int(table[0].type));
    __m256i idsBefore = _mm256_set1_epi32(int(table[0].id));
    __m256i lengthsBefore = _mm256_set1_epi32(int(table[0].length));
    __m256i offsetsBefore = _mm256_set1_epi32(int(table[0].offset));
    __m256i outside = _mm256_setzero_si256(), unsorted = outside, repeated = outside;
    __m256i inStep = _mm256_set1_epi32(-1);
    uint32_t i = 1;
    for (; count - i >= 8; i += 8)
    {
        auto* at = reinterpret_cast<__m256i*>(table + i);
        __m256i a0 = _mm256_loadu_si256(at), a1 = _mm256_loadu_si256(at + 1);
        __m256i a2 = _mm256_loadu_si256(at + 2), a3 = _mm256_loadu_si256(at + 3);
        if (foreign)
        {
            a0 = _mm256_shuffle_epi8(a0, swap);
            a1 = _mm256_shuffle_epi8(a1, swap);
            a2 = _mm256_shuffle_epi8(a2, swap);
            a3 = _mm256_shuffle_epi8(a3, swap);
            _mm256_storeu_si256(at, a0);
            _mm256_storeu_si256(at + 1, a1);
            _mm256_storeu_si256(at + 2, a2);
            _mm256_storeu_si256(at + 3, a3);
        }
        const __m256i low01 = _mm256_unpacklo_epi32(a0, a1), high01 = _mm256_unpackhi_epi32(a0, a1);
        const __m256i low23 = _mm256_unpacklo_epi32(a2, a3), high23 = _mm256_unpackhi_epi32(a2, a3);
        const __m256i types = _mm256_unpacklo_epi64(low01, low23), ids = _mm256_unpackhi_epi64(low01, low23);
        const __m256i lengths = _mm256_unpacklo_epi64(high01, high23);
        const __m256i offsets = _mm256_unpackhi_epi64(high01, high23);
        const __m256i typesMoved = _mm256_permutevar8x32_epi32(types, back);
        const __m256i idsMoved = _mm256_permutevar8x32_epi32(ids, back);
        const __m256i lengthsMoved = _mm256_permutevar8x32_epi32(lengths, back);
        const __m256i offsetsMoved = _mm256_permutevar8x32_epi32(offsets, back);
        const __m256i previousTypes = _mm256_blend_epi32(typesMoved, typesBefore, 1);
        const __m256i previousIDs = _mm256_blend_epi32(idsMoved, idsBefore, 1);
        const __m256i previousLengths = _mm256_blend_epi32(lengthsMoved, lengthsBefore, 1);
        const __m256i previousOffsets = _mm256_blend_epi32(offsetsMoved, offsetsBefore, 1);
        typesBefore = typesMoved;
        idsBefore = idsMoved;
        lengthsBefore = lengthsMoved;
        offsetsBefore = offsetsMoved;

        const __m256i offsetsFlipped = flipped(offsets);
        outside = _mm256_or_si256(outside, _mm256_cmpgt_epi32(firstFlipped, offsetsFlipped));
        outside = _mm256_or_si256(outside, _mm256_cmpgt_epi32(offsetsFlipped, lastFlipped));
        outside = _mm256_or_si256(outside,
                                  _mm256_cmpgt_epi32(flipped(lengths), flipped(_mm256_sub_epi32(last, offsets))));
        const __m256i sameType = _mm256_cmpeq_epi32(types, previousTypes);
        const __m256i typeBelow = _mm256_cmpgt_epi32(flipped(previousTypes), flipped(types));
        const __m256i idBelow = _mm256_cmpgt_epi32(flipped(previousIDs), flipped(ids));
        unsorted = _mm256_or_si256(unsorted, _mm256_or_si256(typeBelow, _mm256_and_si256(sameType, idBelow)));
        repeated = _mm256_or_si256(repeated, _mm256_and_si256(sameType, _mm256_cmpeq_epi32(ids, previousIDs)));
        const __m256i expected = _mm256_add_epi32(_mm256_add_epi32(previousOffsets, previousLengths), headerSize);
        inStep = _mm256_and_si256(inStep, _mm256_cmpeq_epi32(offsets, expected));
    }
    tallies.outside |= uint32_t(!_mm256_testz_si256(outside, outside));
    tallies.unsorted |= uint32_t(!_mm256_testz_si256(unsorted, unsorted));
    tallies.repeated |= uint32_t(!_mm256_testz_si256(repeated, repeated));
    tallies.gapped |= uint32_t(_mm256_movemask_epi8(inStep) != -1);
    if (i < count)
    {
        if (foreign)
            SwapEntryWords(table + i, count - i);
        CheckEntries(table, i, count, bounds, &tallies);
    }
    return VerdictOf(tallies);
}

bool HasWideVectors()
{
    static const bool wide = __builtin_cpu_supports("avx2");
    return wide;
}

} // namespace

bool ConvertAndCheckWide(TOCEntry* table, uint32_t count, bool foreign, uint64_t recordsStart, uint64_t fileSize,
                         Verdict* verdict)
{
    if (!HasWideVectors())
        return false;
    *verdict = ConvertAndCheckEight(table, count, foreign, recordsStart, fileSize);
    return true;
}

#else

bool ConvertAndCheckWide(TOCEntry*, uint32_t, bool, uint64_t, uint64_t, Verdict*)
{
    return false;
}

#endif

Verdict ConvertAndCheck(TOCEntry* table, uint32_t count, bool foreign, uint64_t recordsStart, uint64_t fileSize)
{
    Verdict verdict{};
    if (ConvertAndCheckWide(table, count, foreign, recordsStart, fileSize, &verdict))
        return verdict;
    return ConvertAndCheckPortable(table, count, foreign, recordsStart, fileSize);
}

} // namespace container_table
