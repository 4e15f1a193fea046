#include "RecordReadingStep.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "Logger.h"
#include "MFile.h"
#include "MResource.h"
#include "ResourceManager.h"
#include "VersionedRecordHeader.h"

namespace record_swap {

namespace {

// Swaps `count` words of `width` bytes (2 or 4) at `at`, one at a time.
void SwapWordsInPlace(uint8_t* at, uint32_t count, uint32_t width)
{
    for (uint32_t i = 0; i < count; i++, at += width)
    {
        if (width == 4)
        {
            uint32_t value;
            std::memcpy(&value, at, sizeof value);
            value = __builtin_bswap32(value);
            std::memcpy(at, &value, sizeof value);
        }
        else
        {
            uint16_t value;
            std::memcpy(&value, at, sizeof value);
            value = __builtin_bswap16(value);
            std::memcpy(at, &value, sizeof value);
        }
    }
}

// The runs' conversion as the byte orders of the sixteen-byte pieces of a
// record that hold a swapped word, in ascending order of offset; empty when
// a word lies across two pieces. Words swapped twice come out as the runs
// leave them.
std::vector<ShuffledBytes> ShufflesOf(const std::vector<SwapRun>& runs)
{
    std::vector<ShuffledBytes> pieces;
    for (const SwapRun& run : runs)
        for (uint32_t n = 0; n < run.count; n++)
        {
            const uint32_t at = run.offset + n * run.width;
            if (at / 16 != (at + run.width - 1) / 16)
                return {};
            const uint32_t offset = at - at % 16;
            auto piece = std::find_if(pieces.begin(), pieces.end(),
                                      [offset](const ShuffledBytes& p) { return p.offset == offset; });
            if (piece == pieces.end())
            {
                ShuffledBytes fresh{{}, offset};
                for (uint8_t i = 0; i < 16; i++)
                    fresh.order[i] = i;
                pieces.push_back(fresh);
                piece = pieces.end() - 1;
            }
            // Reversing the word's bytes of what the piece holds by now.
            uint8_t* word = piece->order + at % 16;
            std::reverse(word, word + run.width);
        }
    std::sort(pieces.begin(), pieces.end(),
              [](const ShuffledBytes& a, const ShuffledBytes& b) { return a.offset < b.offset; });
    return pieces;
}

// The pieces that lie side by side in pairs (the second sixteen bytes after
// the first), for the wide shuffle; the rest stay in `single`.
void PairPieces(const std::vector<ShuffledBytes>& pieces, std::vector<WideShuffledBytes>* wide,
                std::vector<ShuffledBytes>* single)
{
    for (size_t i = 0; i < pieces.size(); i++)
        if (i + 1 < pieces.size() && pieces[i + 1].offset == pieces[i].offset + 16)
        {
            WideShuffledBytes pair{};
            std::memcpy(pair.order, pieces[i].order, 16);
            std::memcpy(pair.order + 16, pieces[i + 1].order, 16);
            pair.offset = pieces[i].offset;
            wide->push_back(pair);
            i++;
        }
        else
            single->push_back(pieces[i]);
}

bool CanShuffleWide()
{
#if defined(__x86_64__)
    static const bool wide = __builtin_cpu_supports("avx2");
    return wide;
#else
    return false;
#endif
}

bool CanShuffle()
{
#if defined(__x86_64__)
    static const bool shuffles = __builtin_cpu_supports("ssse3");
    return shuffles;
#else
    return false;
#endif
}

} // namespace

// Converts the runs of a record whose data start at `data`, word by word.
void SwapRunsPortable(uint8_t* data, const SwapRun* runs, size_t count)
{
    for (size_t r = 0; r < count; r++)
        SwapWordsInPlace(data + runs[r].offset, runs[r].count, runs[r].width);
}


#if defined(__x86_64__)
// The conversion sixteen bytes at a time with the processor's byte shuffle:
// it runs once for every record of a load, and a word at a time costs
// several times as much.
[[gnu::target("ssse3")]] void ShuffleInPlace(uint8_t* data, const ShuffledBytes* pieces, size_t count)
{
    for (size_t c = 0; c < count; c++)
    {
        const __m128i order = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pieces[c].order));
        auto* at = reinterpret_cast<__m128i*>(data + pieces[c].offset);
        _mm_storeu_si128(at, _mm_shuffle_epi8(_mm_loadu_si128(at), order));
    }
}
#endif


#if defined(__x86_64__)
// The same with 32-byte shuffles where the processor has them: half the
// loads, shuffles and stores for the records of a load.
[[gnu::target("avx2")]] void WideShuffleInPlace(uint8_t* data, const WideShuffledBytes* wide, size_t wideCount,
                                                const ShuffledBytes* single, size_t singleCount)
{
    for (size_t c = 0; c < wideCount; c++)
    {
        const __m256i order = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(wide[c].order));
        auto* at = reinterpret_cast<__m256i*>(data + wide[c].offset);
        _mm256_storeu_si256(at, _mm256_shuffle_epi8(_mm256_loadu_si256(at), order));
    }
    for (size_t c = 0; c < singleCount; c++)
    {
        const __m128i order = _mm_loadu_si128(reinterpret_cast<const __m128i*>(single[c].order));
        auto* at = reinterpret_cast<__m128i*>(data + single[c].offset);
        _mm_storeu_si128(at, _mm_shuffle_epi8(_mm_loadu_si128(at), order));
    }
}
#endif

} // namespace record_swap

using namespace record_swap;

RecordReadingStep::RecordReadingStep(const ResourceReadingRules& rules, const ResourceReadingHooks& hooks,
                                     uint32_t type)
    : rules(rules), hooks(hooks), type(type), plan(rules.fields, ResourceLayout::kSwapAlways),
      convert(!rules.fields.empty() && MFile::currentEndianness != MFile::hostEndianness)
{
    // What a record set aside converts: the versioned header's words,
    // then the fields that swap, each stretch of neighbours of one width
    // as one run (the header and fields right after it join).
    runs.push_back({0, VersionedRecordHeader::kSize / 4, 4});
    for (const ResourceLayout::LayoutField& field : rules.fields)
    {
        if ((field.role & ResourceLayout::kSwapAlways) == 0 || (field.width != 2 && field.width != 4) ||
            field.count == 0)
            continue;
        SwapRun& last = runs.back();
        if (last.width == field.width && last.offset + last.count * last.width == field.offset)
            last.count += field.count;
        else
            runs.push_back({field.offset, field.count, field.width});
    }
    // Without conversion of the fields, the header alone.
    if (!convert)
        runs.resize(1);
    if (CanShuffle())
        pieces = ShufflesOf(runs);
    piecesEnd = pieces.empty() ? 0 : pieces.back().offset + 16;
    if (CanShuffleWide())
        PairPieces(pieces, &widePieces, &singlePieces);
}

bool RecordReadingStep::Check(ResourceManager& manager, uint32_t index) const
{
    MResource* resource = manager.table[index];
    const uint32_t id = resource->GetResourceID();
    // Only the records of the rules' range are this manager's to check; a
    // record of another range is checked by the read of its own.
    if (id < rules.firstID || id > rules.lastID)
        return true;
    uint32_t version = 0;
    if (!ResourceManager::CheckVersionedHeader(resource, type, &version))
    {
        LOG_MESSAGE("The version header information does not exist.");
        LOG_FORMAT("Deleting resource ID %d as a result.", static_cast<int>(id));
        manager.DeleteResource(id, true);
        return false;
    }
    if (version < rules.currentVersion && hooks.updateResource != nullptr)
    {
        hooks.updateResource(hooks.owner, index);
        // An upgrade may replace the record.
        resource = manager.table[index];
    }
    // The size is checked after any upgrade as well: a record the upgrade
    // left at the wrong size would make the field conversion overrun it.
    const uint32_t length = resource != nullptr ? resource->GetResourceLength() : manager.GetResourceDataLength(index);
    if (rules.recordSize != 0 && length != rules.recordSize)
    {
        bool stillOlder = false;
        if (rules.olderRecordsMayBeLonger && resource != nullptr && length >= VersionedRecordHeader::kSize)
        {
            VersionedRecordHeader upgraded{};
            // The header is in host order since it was checked.
            if (VersionedRecordHeader::Read(resource->GetResourceDataPointer(), length, false, &upgraded))
                stillOlder = upgraded.version < rules.currentVersion;
        }
        if (!stillOlder || length < rules.recordSize)
        {
            LOG_FORMAT("A size discrepancy was found for resource %d.", static_cast<int>(id));
            LOG_FORMAT("The resource size was       %4d bytes.", static_cast<int>(length));
            LOG_FORMAT("The resource size should be %4d bytes.", static_cast<int>(rules.recordSize));
            if (!rules.resizeToRecordSize || resource == nullptr || !resource->ResizeResource(rules.recordSize))
            {
                manager.DeleteResource(id, true);
                return false;
            }
        }
    }
    if (resource == nullptr)
    {
        // Reported (and skipped) as the table's accessors report it.
        (void)manager.GetResourceDataPointer(index);
    }
    else if (!rules.fields.empty())
    {
        uint8_t* data = resource->GetResourceDataPointer();
        if (data == nullptr || resource->GetResourceLength() < plan.Extent())
            LOG_FORMAT("The fields of resource %d lie beyond its data.", static_cast<int>(id));
        else if (convert)
            plan.Apply(data);
    }
    Flip(index);
    return true;
}
