#include "ResourceManager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "Logger.h"
#include "MFile.h"
#include "MPath.h"
#include "MResource.h"
#include "MResourceFile.h"
#include "VersionedRecordHeader.h"

uint32_t ResourceManager::numberIndexSearchIterations = 0;

namespace {

constexpr uint32_t kSmallestIDStart = 1000000000;

const char kNotInitialized[] = "The resource manager is not initialized yet.";
const char kNoTable[] = "The resource array has not been allocated yet.";
const char kUndefined[] = "Resource was unexpectedly undefined.";

// The four characters of a type code, most significant first, for log and print lines.
struct TypeText
{
    explicit TypeText(uint32_t type)
    {
        text[0] = static_cast<char>((type >> 24) & 0xFF);
        text[1] = static_cast<char>((type >> 16) & 0xFF);
        text[2] = static_cast<char>((type >> 8) & 0xFF);
        text[3] = static_cast<char>(type & 0xFF);
        text[4] = 0;
    }
    char text[5];
};

} // namespace

uint32_t ResourceIDOf(const MResource& resource)
{
    return resource.GetResourceID();
}

ResourceManager::ResourceManager() = default;

// The table owns its records and frees them with itself, so a manager that
// goes out of scope (tests, tools) leaves nothing behind.
ResourceManager::~ResourceManager() = default;

bool ResourceManager::Initialize(uint32_t type, uint32_t firstID, uint32_t capacity)
{
    TRACE_FUNCTION();
    if (!RefuseSecondSetUp(initialized, "The resource manager") ||
        !TableAllocated(table.Allocate(capacity), capacity, "MResource"))
    {
        TRACE_FAILURE();
        return false;
    }
    resourceType = type;
    firstResourceID = firstID;
    initialized = 1;
    return true;
}

bool ResourceManager::AddResourceSorted(MResource* resource, uint32_t* outIndex)
{
    TRACE_FUNCTION();
    if (!CheckReady() || !GivenOrLogged(resource, "The resource pointer is NULL."))
    {
        TRACE_FAILURE();
        return false;
    }
    if (table.Full())
    {
        LOG_FORMAT("Too many resources exist, the limit of %d has been exceeded.", static_cast<int>(table.Capacity()));
        TRACE_FAILURE();
        return false;
    }
    uint32_t newID = resource->GetResourceID();
    // The first entry not below the new ID is both the duplicate test and the
    // insertion point.
    uint32_t position = table.LowerBound(newID);
    if (position < table.Count() && table.IDAt(position) == newID)
    {
        LOG_FORMAT("Trying to load another resource with resource ID %d.", static_cast<int>(newID));
        TRACE_FAILURE();
        return false;
    }
    table.InsertAt(position, resource);
    if (outIndex != nullptr)
        *outIndex = position;
    return true;
}

bool ResourceManager::AddResourceAtNextUnusedID(MResource* resource, uint32_t firstID, uint32_t* newID)
{
    TRACE_FUNCTION();
    if (resource == nullptr)
    {
        TRACE_FAILURE();
        return false;
    }
    const uint32_t id = GetNextUnusedResourceID(firstID);
    resource->SetResourceID(id);
    if (!AddResource(resource))
    {
        TRACE_FAILURE();
        return false;
    }
    if (newID != nullptr)
        *newID = id;
    return true;
}

bool ResourceManager::AddResource(MResource* resource, uint32_t* outIndex)
{
    return AddResourceSorted(resource, outIndex);
}

bool ResourceManager::AddResourceFromMemory(const char* description, uint32_t length, const void* data)
{
    TRACE_FUNCTION();
    if (!CheckReady())
    {
        TRACE_FAILURE();
        return false;
    }
    uint32_t newID = GetNextUnusedResourceID(firstResourceID);
    MResource* resource = new (std::nothrow) MResource();
    if (resource == nullptr)
    {
        LOG_MESSAGE("Could not allocate a new resource.");
        TRACE_FAILURE();
        return false;
    }
    if (!resource->CreateResource(resourceType, newID, description, length, data))
    {
        delete resource;
        LOG_FORMAT("Could not create a new resource %d bytes long.", static_cast<int>(length));
        TRACE_FAILURE();
        return false;
    }
    if (!AddResourceSorted(resource))
    {
        delete resource;
        LOG_FORMAT("Could not add new resource with ID %d.", static_cast<int>(newID));
        TRACE_FAILURE();
        return false;
    }
    return true;
}

template <typename Visit>
bool ResourceManager::AnyResource(Visit visit) const
{
    for (uint32_t i = 0; i < table.Count(); i++)
    {
        if (table[i] == nullptr)
        {
            LOG_ASSERT(kUndefined);
            continue;
        }
        if (visit(*table[i], i))
            return true;
    }
    return false;
}

bool ResourceManager::CheckReady() const
{
    if (initialized == 0)
    {
        LOG_MESSAGE(kNotInitialized);
        return false;
    }
    if (!table.Allocated())
    {
        LOG_MESSAGE(kNoTable);
        return false;
    }
    return true;
}

bool ResourceManager::CheckReadyForFile(const MResourceFile* file) const
{
    return CheckReady() && CheckFileReady(file);
}

bool ResourceManager::CheckFileReady(const MResourceFile* file)
{
    if (file == nullptr)
    {
        LOG_MESSAGE("The resource file pointer is NULL.");
        return false;
    }
    if (!file->IsInitialized())
    {
        LOG_MESSAGE("The resource file is not initialized.");
        return false;
    }
    return true;
}

bool ResourceManager::TakeReadResource(MResource* resource, uint32_t* outIndex)
{
    if (resource == nullptr)
        return false;
    if (!AddResourceSorted(resource, outIndex))
    {
        // The table refused it (duplicate or full) and logged why.
        delete resource;
        return false;
    }
    return true;
}

bool ResourceManager::AddResourceFromFile(MResourceFile* file, uint32_t resourceID, uint32_t* outIndex,
                                          ProgressCallback callback)
{
    TRACE_FUNCTION();
    if (!CheckReadyForFile(file))
    {
        TRACE_FAILURE();
        return false;
    }
    if (!file->ResourceExists(resourceType, resourceID))
        return true;
    MResource* resource = file->GetResource(resourceType, resourceID);
    bool read = resource != nullptr;
    uint32_t index = 0;
    if (TakeReadResource(resource, &index) && outIndex != nullptr)
        *outIndex = index;
    if (callback != nullptr)
        callback(0, resourceID, read);
    return true;
}

bool ResourceManager::AddResourcesFromFile(MResourceFile* file, uint32_t firstID, uint32_t lastID,
                                           ProgressCallback callback)
{
    return LoadRange(file, firstID, lastID, callback);
}

namespace {

// A stretch of words of one width that a record's conversion swaps.
struct SwapRun
{
    uint32_t offset;
    uint32_t count;
    uint32_t width;
};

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

// Converts the runs of a record whose data start at `data`, word by word.
void SwapRunsPortable(uint8_t* data, const SwapRun* runs, size_t count)
{
    for (size_t r = 0; r < count; r++)
        SwapWordsInPlace(data + runs[r].offset, runs[r].count, runs[r].width);
}

// Sixteen bytes of a record at `offset` and where each of their bytes
// comes from after the conversion (byte i from order[i]).
struct ShuffledBytes
{
    uint8_t order[16];
    uint32_t offset;
};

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

// Two pieces side by side, shuffled as one 32-byte word: each half's
// order indexes its own sixteen bytes, as the wide shuffle does.
struct WideShuffledBytes
{
    uint8_t order[32];
    uint32_t offset;
};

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

struct ResourceManager::ReadingStep
{
    ReadingStep(const ResourceReadingRules& rules, const ResourceReadingHooks& hooks, uint32_t type)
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

    const ResourceReadingRules& rules;
    const ResourceReadingHooks& hooks;
    // The manager's type, which every record's versioned header names.
    uint32_t type;
    // The field table folded into runs once for the whole load.
    ResourceLayout::SwapPlan plan;
    // Whether the fields need converting: a record in the host's order needs none.
    bool convert;
    // The header's words and the swapped fields, for a record set aside,
    // and the way they are swapped.
    std::vector<SwapRun> runs;
    // The same as byte shuffles, where the processor has them and no word
    // lies across two pieces; a record shorter than their end is converted
    // word by word.
    std::vector<ShuffledBytes> pieces;
    uint32_t piecesEnd = 0;
    // The same pieces paired for 32-byte shuffles where the processor has
    // them (empty otherwise), and those left without a neighbour.
    std::vector<WideShuffledBytes> widePieces;
    std::vector<ShuffledBytes> singlePieces;

    // The whole check and conversion of a record that needs nothing else:
    // a versioned header of the type at the current version or later, the
    // exact record size, room for every field. Such a record's header and
    // fields are converted in place (by the byte order `foreign`) and it is
    // accepted; any other is refused untouched, for CheckReadRecord to go
    // through with its hooks and log lines.
    bool Vet(uint8_t* data, uint32_t length, bool foreign) const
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
    void Convert(uint8_t* data, uint32_t length) const
    {
#if defined(__x86_64__)
        if (!pieces.empty() && length >= piecesEnd)
        {
            if (!widePieces.empty())
                WideShuffleInPlace(data, widePieces.data(), widePieces.size(), singlePieces.data(),
                                   singlePieces.size());
            else
                ShuffleInPlace(data, pieces.data(), pieces.size());
            return;
        }
#endif
        (void)length;
        SwapRunsPortable(data, runs.data(), runs.size());
    }
    // The manager's own conversion of a record accepted by Vet.
    void Flip(uint32_t index) const
    {
        if (hooks.flipNecessaryBytes != nullptr)
            hooks.flipNecessaryBytes(hooks.owner, index);
    }
};

bool ResourceManager::LoadRange(MResourceFile* file, uint32_t firstID, uint32_t lastID, ProgressCallback callback,
                                const ReadingStep* step)
{
    TRACE_FUNCTION();
    if (!CheckReadyForFile(file))
    {
        TRACE_FAILURE();
        return false;
    }
    if (firstID > lastID)
        return true;
    // A halving search over the file's sorted table of contents finds the
    // range's entries, and each record is read by its table index: a load
    // costs the records found (plus a search), never the width of the ID range
    // times the entries, and no record is looked up twice. Among entries of
    // equal type and ID only the first is read, as GetResource reads it.
    //
    // A range that is one run of the table with every ID once (any file this
    // program writes) is read as that run, without listing its entries first.
    // The log changes nothing of the way: only what goes wrong is logged.
    std::vector<MResourceFile::ResourceLocation> locations;
    MResourceFile::RangeSpan span;
    uint32_t runFirst = 0, runCount = 0;
    const bool asRun = file->GetResourceRunInRange(resourceType, firstID, lastID, &runFirst, &runCount, &span);
    if (!asRun && !file->GetResourceIndexesInRange(resourceType, firstID, lastID, &locations, &span))
    {
        TRACE_FAILURE();
        return false;
    }
    // The range's records come into one block they all point into; each is
    // taken, added and reported in turn. A regular record whose ID lies
    // above all held goes straight to the end of the table, and when the
    // caller lets it, is only reserved in the block: its resource is made
    // when it is first asked for, as the load would have made it (what
    // AddResourceSorted would do with it, minus its trace lines).
    std::optional<MResourceFile::RangeRead> read;
    if (asRun)
        read.emplace(file, runFirst, runCount, span);
    else
        read.emplace(file, locations, &span);
    MResourceFile::RangeRead& range = *read;
    const auto total = asRun ? runCount : static_cast<uint32_t>(locations.size());
    MResourceBlock* block = range.Block();
    // With the reading pattern's step, a record is set aside only when its
    // data pass the step's checks, converted as they pass; any other is
    // made now and goes through the step's checks with their log lines.
    // Without it, the records are set aside as they lie: each loop over the
    // records is built once with the step's checks and once without, so a
    // plain load asks nothing more of a record than before.
    const auto vet = [step](uint8_t* data, uint32_t length, bool foreign) { return step->Vet(data, length, foreign); };
    const auto reserveAscending = [&](uint32_t n, uint32_t count, uint64_t lowest, uint32_t* lastID) {
        return step == nullptr ? range.ReserveAscending(n, count, lowest, lastID)
                               : range.ReserveAscending(n, count, lowest, lastID, vet);
    };
    const auto reserveEach = [&](uint32_t n, uint32_t count, auto&& accept) {
        return step == nullptr ? range.ReserveEach(n, count, accept) : range.ReserveEach(n, count, accept, vet);
    };
    if (block != nullptr)
        table.ReservedEntries().Hold(block);
    // The end of the table, kept at hand.
    uint32_t held = table.Count();
    uint64_t lowestFree = held > 0 ? uint64_t(table.IDAt(held - 1)) + 1 : 0;
    const auto atEnd = [&] {
        held = table.Count();
        lowestFree = held > 0 ? uint64_t(table.IDAt(held - 1)) + 1 : 0;
    };
    // A record read (made, or only set aside in the block) goes into the
    // table; one whose ID lies above all held straight to its end. A record
    // made goes through the reading pattern's step there and then.
    const auto place = [&](MResource* resource, uint32_t id, bool reserved) {
        uint32_t index = 0;
        if (held < table.Capacity() && id >= lowestFree)
        {
            if (reserved)
                table.AppendReserved(resource);
            else
                table.Append(resource);
            index = held++;
            lowestFree = uint64_t(id) + 1;
        }
        else
        {
            const bool taken = TakeReadResource(reserved ? block->MakeReserved(resource) : resource, &index);
            atEnd();
            if (!taken)
                return;
        }
        if (step == nullptr)
            return;
        if (reserved)
            step->Flip(index);
        else if (!CheckReadRecord(index, *step))
            atEnd();
    };
    constexpr uint32_t kRun = 64;
    MResource* taken[kRun];
    for (uint32_t number = 0; number < total;)
    {
        if (block != nullptr)
        {
            if (callback == nullptr)
            {
                // Records that go to the end of the table in turn are set
                // aside as a run and appended together; the first that does
                // not (or, when none does, the next record) goes the way of
                // one by one below.
                uint32_t lastID = 0;
                const uint32_t room = table.Capacity() - held;
                const uint32_t run = reserveAscending(number, std::min(total - number, room), lowestFree, &lastID);
                if (run > 0)
                {
                    table.AppendReservedRun(block->Slot(number), run);
                    if (step != nullptr && step->hooks.flipNecessaryBytes != nullptr)
                        for (uint32_t k = 0; k < run; k++)
                            step->Flip(held + k);
                    held += run;
                    lowestFree = uint64_t(lastID) + 1;
                    number += run;
                    continue;
                }
                const uint32_t one =
                    reserveEach(number, 1, [&](uint32_t, MResource* slot, uint32_t id) { place(slot, id, true); });
                number += one;
                if (one > 0)
                    continue;
            }
            else
            {
                number += reserveEach(number, total - number, [&](uint32_t at, MResource* slot, uint32_t id) {
                    place(slot, id, true);
                    callback(at, range.LocationID(at), true);
                });
                if (number == total)
                    continue;
            }
        }
        // Made now, a run at a time (a record that could not be set aside
        // comes here too, alone).
        const uint32_t count = block == nullptr ? std::min(kRun, total - number) : 1;
        if (block == nullptr)
            range.TakeRun(number, count, taken);
        else
            taken[0] = range.Take(number);
        for (uint32_t k = 0; k < count; k++)
        {
            MResource* resource = taken[k];
            if (resource != nullptr)
                place(resource, resource->GetResourceID(), false);
            if (callback != nullptr)
                callback(number + k, range.LocationID(number + k), resource != nullptr);
        }
        number += count;
    }
    return true;
}

bool ResourceManager::AddResourceTypesFromFile(MResourceFile* file, uint32_t type, uint32_t firstID,
                                               uint32_t lastID, ProgressCallback callback)
{
    TRACE_FUNCTION();
    uint32_t oldType = resourceType;
    resourceType = type;
    bool added = AddResourcesFromFile(file, firstID, lastID, callback);
    resourceType = oldType;
    if (!added)
    {
        LOG_MESSAGE("The specific resource types could not be added from the resource file.");
        TRACE_FAILURE();
        return false;
    }
    LOG_MESSAGE("The specific resource types were added from the resource file.");
    return true;
}

bool ResourceManager::GetResourceIndex(uint32_t resourceID, uint32_t* outIndex) const
{
    if (initialized == 0 || !table.Allocated())
        return false;
    return table.Find(resourceID, outIndex, &numberIndexSearchIterations);
}

MResource* ResourceManager::GetResourceFromResourceID(uint32_t resourceID) const
{
    uint32_t index = 0;
    if (!GetResourceIndex(resourceID, &index))
        return nullptr;
    return table[index];
}

bool ResourceManager::ResourceExists(uint32_t resourceID) const
{
    if (initialized == 0 || !table.Allocated())
        return false;
    uint32_t position = table.LowerBound(resourceID);
    return position < table.Count() && table.IDAt(position) == resourceID;
}

MResource* ResourceManager::GetResource(uint32_t index) const
{
    if (initialized == 0 || !table.Allocated() || index >= table.Count())
        return nullptr;
    if (table[index] == nullptr)
    {
        LOG_ASSERT(kUndefined);
        LOG_FORMAT("Resource index was %d.", static_cast<int>(index));
        return nullptr;
    }
    return table[index];
}

uint32_t ResourceManager::GetResourceIDFromIndex(uint32_t index) const
{
    MResource* resource = GetResource(index);
    return resource == nullptr ? kNoResource : resource->GetResourceID();
}

uint8_t* ResourceManager::GetResourceDataPointer(uint32_t index) const
{
    TRACE_FUNCTION();
    MResource* resource = GetResource(index);
    if (resource == nullptr)
    {
        LOG_FORMAT("Resource pointer for index %d could not be found.", static_cast<int>(index));
        TRACE_FAILURE();
        return nullptr;
    }
    return static_cast<uint8_t*>(resource->GetResourceDataPointer());
}

uint32_t ResourceManager::GetResourceDataLength(uint32_t index) const
{
    TRACE_FUNCTION();
    MResource* resource = GetResource(index);
    if (resource == nullptr)
    {
        LOG_FORMAT("Resource pointer for index %d could not be found.", static_cast<int>(index));
        TRACE_FAILURE();
        return 0;
    }
    return resource->GetResourceLength();
}

MResource* ResourceManager::GetNthResourceFromResourceID(uint32_t resourceID, uint32_t lastID, uint32_t n) const
{
    if (initialized == 0 || !table.Allocated() || table.Count() == 0)
        return nullptr;
    uint32_t index = 0;
    if (!GetResourceIndex(resourceID, &index))
        index = 0;
    uint64_t wanted = static_cast<uint64_t>(index) + n;
    if (wanted >= table.Count())
        return nullptr;
    MResource* resource = GetResource(static_cast<uint32_t>(wanted));
    if (resource == nullptr || resource->GetResourceID() > lastID)
        return nullptr;
    return resource;
}

bool ResourceManager::GetResourceByName(const char* name, uint32_t* outID, uint32_t* outIndex) const
{
    if (initialized == 0 || !table.Allocated() || name == nullptr)
        return false;
    MString wanted(name);
    return table.FindFirst(
        [&](const MResource& resource) {
            MString description = resource.GetResourceDescription();
            description.Strip(' ', MString::MStringStripTrailing);
            return description == wanted;
        },
        outID, outIndex);
}

uint32_t ResourceManager::GetResourceIndexInRange(uint32_t resourceID, uint32_t firstID, uint32_t lastID) const
{
    if (initialized == 0 || !table.Allocated() || table.Count() == 0)
        return 0;
    uint32_t largest = GetLargestResourceIDInRange(resourceID, lastID);
    if (largest < firstID || resourceID <= firstID)
        return 0;
    // The records of the range below resourceID.
    return table.CountInRange(firstID, std::min(largest, resourceID - 1));
}

uint32_t ResourceManager::GetResourceCountInRange(uint32_t firstID, uint32_t lastID) const
{
    if (initialized == 0 || !table.Allocated())
        return 0;
    return table.CountInRange(firstID, lastID);
}

uint32_t ResourceManager::GetSmallestResourceID() const
{
    if (initialized == 0 || !table.Allocated() || table.Count() == 0)
        return 0;
    // The smallest is sought from a start of 1000000000 down.
    return std::min(table.IDAt(0), kSmallestIDStart);
}

uint32_t ResourceManager::GetLargestResourceID() const
{
    return GetLargestResourceIDInRange(0, UINT32_MAX);
}

uint32_t ResourceManager::GetLargestResourceIDInRange(uint32_t firstID, uint32_t lastID) const
{
    if (initialized == 0 || !table.Allocated())
        return 0;
    return table.LargestInRange(firstID, lastID);
}

uint32_t ResourceManager::GetNextUnusedResourceID(uint32_t firstID) const
{
    if (initialized == 0 || !table.Allocated())
        return 0;
    return table.NextUnusedID(firstID);
}

uint32_t ResourceManager::GetNextUnusedResourceIDRange(uint32_t firstID, uint32_t length) const
{
    if (initialized == 0 || !table.Allocated())
        return 0;
    // A record manager tries as many runs as the range is long, plus one.
    return table.NextUnusedIDRange(firstID, length, static_cast<uint64_t>(length) + 1);
}

bool ResourceManager::DeleteResource(uint32_t resourceID, bool deleteRecord)
{
    if (initialized == 0 || !table.Allocated() || table.Count() == 0)
        return false;
    uint32_t index = 0;
    if (!GetResourceIndex(resourceID, &index))
        return false;
    if (deleteRecord)
        delete table[index];
    table.RemoveRun(index, index + 1);
    return true;
}

bool ResourceManager::DeleteResources(uint32_t firstID, uint32_t lastID)
{
    TRACE_FUNCTION();
    if (initialized == 0 || !table.Allocated() || table.Count() == 0)
        return false;
    // The table is sorted, so the records of the range are one run.
    uint32_t begin = table.LowerBound(firstID);
    uint32_t end = std::max(begin, table.UpperBound(lastID));
    for (uint32_t i = begin; i < end; i++)
        delete table[i];
    table.RemoveRun(begin, end);
    return true;
}

bool ResourceManager::WriteResourcesToFile(MResourceFile* file, bool inRange, uint32_t firstID, uint32_t lastID)
{
    TRACE_FUNCTION();
    if (!CheckReadyForFile(file))
    {
        TRACE_FAILURE();
        return false;
    }
    bool allAdded = true;
    AnyResource([&](MResource& resource, uint32_t) {
        uint32_t id = resource.GetResourceID();
        if (inRange && (id < firstID || id > lastID))
            return false;
        if (!file->AddNewResource(&resource))
        {
            LOG_FORMAT("Could not add resource %d to the resource file.", static_cast<int>(id));
            allAdded = false;
        }
        return false;
    });
    if (!allAdded)
    {
        TRACE_FAILURE();
        return false;
    }
    return true;
}

bool ResourceManager::AddResourcesToResourceFile(MResourceFile* file)
{
    return WriteResourcesToFile(file, false, 0, 0);
}

bool ResourceManager::AddResourcesToResourceFile(MResourceFile* file, uint32_t firstID, uint32_t lastID)
{
    return WriteResourcesToFile(file, true, firstID, lastID);
}

MString ResourceManager::CreateResourceFileName(const MResource* resource)
{
    if (resource == nullptr)
        return MString("");
    TypeText type(resource->GetResourceType());
    char name[64];
    std::snprintf(name, sizeof(name), "%c%c%c%c-%05u.orvx", type.text[0], type.text[1], type.text[2],
                  type.text[3], static_cast<unsigned>(resource->GetResourceID()));
    return MString(name);
}

MString ResourceManager::CreateResourceManifestInfo(const MResource* resource)
{
    if (resource == nullptr)
        return MString("");
    TypeText type(resource->GetResourceType());
    MString description = resource->GetResourceDescription();
    char line[160];
    std::snprintf(line, sizeof(line), "ID %05u  -  %c%c%c%c  -  %7u bytes  -  %s",
                  static_cast<unsigned>(resource->GetResourceID()), type.text[0], type.text[1], type.text[2],
                  type.text[3], static_cast<unsigned>(resource->GetResourceLength()), description.Data());
    return MString(line);
}

bool ResourceManager::ExportResourcesToFolder(const char* title, MPath* folder, MFile* manifest)
{
    TRACE_FUNCTION();
    if (!CheckReady() || !GivenOrLogged(folder, "The resource path pointer is NULL."))
    {
        TRACE_FAILURE();
        return false;
    }
    if (table.Count() == 0)
        return true;
    const char* titleText = title != nullptr ? title : "";
    bool allWritten = true;
    char text[256];
    if (manifest != nullptr)
    {
        if (table.Count() == 1)
            std::snprintf(text, sizeof(text), "\r\r%s - one resource\r\r", titleText);
        else
            std::snprintf(text, sizeof(text), "\r\r%s - %d resources\r\r", titleText, static_cast<int>(table.Count()));
        if (!manifest->WriteText(text))
            allWritten = false;
    }
    AnyResource([&](MResource& resource, uint32_t i) {
        MString name = CreateResourceFileName(&resource);
        MResourceFile file;
        if (!file.CreateResourceFile(folder, name.Data()))
        {
            LOG_FORMAT("Could not export resource %d.", static_cast<int>(resource.GetResourceID()));
            allWritten = false;
            return false;
        }
        bool added = file.AddNewResource(&resource);
        bool closed = file.CloseResourceFile();
        if (!added || !closed)
        {
            LOG_FORMAT("Could not export resource %d.", static_cast<int>(resource.GetResourceID()));
            allWritten = false;
            return false;
        }
        if (manifest != nullptr)
        {
            MString info = CreateResourceManifestInfo(&resource);
            std::snprintf(text, sizeof(text), "  %3d.   %s\r", static_cast<int>(i + 1), info.Data());
            if (!manifest->WriteText(text))
                allWritten = false;
        }
        return false;
    });
    if (!allWritten)
    {
        TRACE_FAILURE();
        return false;
    }
    return true;
}

void ResourceManager::PrintResourceList() const
{
    if (initialized == 0 || !table.Allocated() || table.Count() == 0)
        return;
    std::printf("\nResource list:\n");
    uint32_t outOfOrder = 0;
    uint32_t previousID = 0;
    AnyResource([&](MResource& resource, uint32_t i) {
        uint32_t id = resource.GetResourceID();
        char order = ' ';
        if (i > 0)
        {
            if (id > previousID)
                order = '+';
            else if (id == previousID)
                order = '=';
            else
            {
                order = '-';
                outOfOrder++;
            }
        }
        previousID = id;
        TypeText type(resource.GetResourceType());
        MString description = resource.GetResourceDescription();
        std::printf("%4d. Type %c%c%c%c  -  Resource ID %5d %c  -  Length %8d  -  %s\n", static_cast<int>(i),
                    type.text[0], type.text[1], type.text[2], type.text[3], static_cast<int>(id), order,
                    static_cast<int>(resource.GetResourceLength()), description.Data());
        return false;
    });
    std::printf("\n");
    if (outOfOrder != 0)
        std::printf("%d resources out of order.\n\n", static_cast<int>(outOfOrder));
}

void ResourceManager::ValidateResourcePointers() const
{
    TRACE_FUNCTION();
    if (initialized == 0 || !table.Allocated())
        return;
    // Its only effects are log lines: with the log off it has nothing to do,
    // and a load must not walk every record for nothing.
    if (!LoggerActive())
        return;
    for (uint32_t i = 0; i < table.Count(); i++)
    {
        LOG_FORMAT("DebugNew: Validating pointer for resource %d.", static_cast<int>(i));
        if (table[i] == nullptr)
        {
            LOG_ASSERT(kUndefined);
            continue;
        }
        (void)table[i]->GetResourceDataPointer();
    }
}

bool ResourceManager::CheckVersionedHeader(MResource* resource, uint32_t type, uint32_t* outVersion)
{
    if (resource == nullptr)
        return false;
    uint8_t* data = static_cast<uint8_t*>(resource->GetResourceDataPointer());
    // A record too short to hold the header has none; its bytes are not touched.
    if (data == nullptr || resource->GetResourceLength() < VersionedRecordHeader::kSize)
        return false;
    // Word by word in place: a copy of the flipped words read back whole
    // would wait on the stores of each word (every record pays it). The
    // verdict is taken once: the stores to the record could otherwise make
    // it be read again for every word.
    const bool foreign = MFile::currentEndianness != MFile::hostEndianness;
    uint32_t words[8];
    for (size_t i = 0; i < 8; i++)
    {
        uint32_t word;
        std::memcpy(&word, data + 4 * i, sizeof word);
        words[i] = foreign ? MFile::FlipLong(word) : word;
        if (foreign)
            std::memcpy(data + 4 * i, &words[i], sizeof word);
    }
    if (outVersion != nullptr)
        *outVersion = words[2];
    return words[0] == type && words[1] == VersionedRecordHeader::kVersionTag &&
           words[7] == VersionedRecordHeader::kTerminator;
}

bool ResourceManager::FlipRecordFields(uint8_t* data, uint32_t length,
                                       std::span<const ResourceLayout::LayoutField> fields)
{
    if (fields.empty())
        return true;
    if (data == nullptr)
        return false;
    for (const ResourceLayout::LayoutField& field : fields)
        if (field.End() > length)
            return false;
    if (MFile::currentEndianness != MFile::hostEndianness)
        ResourceLayout::SwapFields(data, fields, ResourceLayout::kSwapAlways);
    return true;
}

namespace {
bool InRange(const MResource* resource, const ResourceReadingRules& rules)
{
    const uint32_t id = resource->GetResourceID();
    return id >= rules.firstID && id <= rules.lastID;
}
} // namespace

bool ResourceManager::CheckReadRecord(uint32_t index, const ReadingStep& step)
{
    const ResourceReadingRules& rules = step.rules;
    MResource* resource = table[index];
    const uint32_t id = resource->GetResourceID();
    // Only the records of the rules' range are this manager's to check; a
    // record of another range is checked by the read of its own.
    if (id < rules.firstID || id > rules.lastID)
        return true;
    uint32_t version = 0;
    if (!CheckVersionedHeader(resource, resourceType, &version))
    {
        LOG_MESSAGE("The version header information does not exist.");
        LOG_FORMAT("Deleting resource ID %d as a result.", static_cast<int>(id));
        DeleteResource(id, true);
        return false;
    }
    if (version < rules.currentVersion && step.hooks.updateResource != nullptr)
    {
        step.hooks.updateResource(step.hooks.owner, index);
        // An upgrade may replace the record.
        resource = table[index];
    }
    // The size is checked after any upgrade as well: a record the upgrade
    // left at the wrong size would make the field conversion overrun it.
    const uint32_t length = resource != nullptr ? resource->GetResourceLength() : GetResourceDataLength(index);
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
                DeleteResource(id, true);
                return false;
            }
        }
    }
    if (resource == nullptr)
    {
        // Reported (and skipped) as the table's accessors report it.
        (void)GetResourceDataPointer(index);
    }
    else if (!rules.fields.empty())
    {
        uint8_t* data = resource->GetResourceDataPointer();
        if (data == nullptr || resource->GetResourceLength() < step.plan.Extent())
            LOG_FORMAT("The fields of resource %d lie beyond its data.", static_cast<int>(id));
        else if (step.convert)
            step.plan.Apply(data);
    }
    if (step.hooks.flipNecessaryBytes != nullptr)
        step.hooks.flipNecessaryBytes(step.hooks.owner, index);
    return true;
}

bool ResourceManager::ReadManagedResources(bool managerInitialized, MResourceFile* file,
                                           const ResourceReadingRules& rules, const ResourceReadingHooks& hooks,
                                           ProgressCallback callback)
{
    TRACE_FUNCTION();
    if (!managerInitialized)
    {
        LOG_MESSAGE(rules.notInitializedMessage);
        TRACE_FAILURE();
        return false;
    }
    // One pass over the records: each is checked, upgraded and converted as
    // it comes into the table. Records held before this load (a repeated ID
    // keeps the one held) were checked and converted by their own read;
    // they are not touched again, which would take their host-order headers
    // for damaged ones or turn them back into the file's order. The log
    // changes nothing of the way: no walk over the records writes a line per
    // record when it is on.
    const ReadingStep step(rules, hooks, resourceType);
    if (!LoadRange(file, rules.firstID, rules.lastID, callback, &step))
    {
        LOG_MESSAGE(rules.loadFailureMessage);
        TRACE_FAILURE();
        return false;
    }
    if (hooks.updateExternalReferences != nullptr && !hooks.updateExternalReferences(hooks.owner))
        LOG_MESSAGE(rules.externalReferencesMessage);
    if (hooks.validateResource != nullptr)
        for (uint32_t index = 0; index < table.Count(); index++)
            if (table[index] == nullptr || InRange(table[index], rules))
                hooks.validateResource(hooks.owner, index);
    return true;
}

uint8_t* ResourceManager::CheckedRecordData(uint32_t index, const char* noun, uint32_t minimumLength) const
{
    if (index >= table.Count())
    {
        LOG_FORMAT("The %s resource index %d is too large.", noun, static_cast<int>(index));
        LOG_FORMAT("There are only %d %s resources.", static_cast<int>(table.Count()), noun);
        return nullptr;
    }
    const MResource* resource = table[index];
    if (resource == nullptr)
    {
        LOG_FORMAT("Unexpectedly found resource for %s resource %d was NULL.", noun, static_cast<int>(index));
        return nullptr;
    }
    uint8_t* data = resource->GetResourceDataPointer();
    if (data == nullptr)
    {
        LOG_FORMAT("Unexpectedly found resource data for %s resource %d was NULL.", noun, static_cast<int>(index));
        return nullptr;
    }
    if (resource->GetResourceLength() < minimumLength)
    {
        LOG_FORMAT("The %s resource %d is %d bytes, shorter than its %d-byte record.", noun,
                   static_cast<int>(resource->GetResourceID()), static_cast<int>(resource->GetResourceLength()),
                   static_cast<int>(minimumLength));
        return nullptr;
    }
    return data;
}

namespace {
bool WrongSize(uint32_t length, uint32_t size, bool exactSize)
{
    return exactSize ? length != size : length < size;
}
} // namespace

uint8_t* ResourceManager::CheckedSizedRecord(uint32_t index, const char* noun, uint32_t size, bool exactSize,
                                             const char* wrongSizeLine) const
{
    uint8_t* data = CheckedRecordData(index, noun, 0);
    if (data == nullptr)
        return nullptr;
    const uint32_t length = table[index]->GetResourceLength();
    if (WrongSize(length, size, exactSize))
    {
        LOG_FORMAT(wrongSizeLine, static_cast<int>(table[index]->GetResourceID()), length, size);
        return nullptr;
    }
    return data;
}

uint8_t* ResourceManager::SizedRecordData(uint32_t index, uint32_t size, bool exactSize) const
{
    if (index >= table.Count() || table[index] == nullptr ||
        WrongSize(table[index]->GetResourceLength(), size, exactSize))
        return nullptr;
    return table[index]->GetResourceDataPointer();
}

uint32_t ResourceManager::AddNewRecord(uint32_t type, uint32_t firstID, const char* description, const void* data,
                                       uint32_t length, const char* noun, const char* listName)
{
    char notMade[160], dataNotMade[160], notAdded[160];
    std::snprintf(notMade, sizeof(notMade), "Could not create a new %s resource.", noun);
    std::snprintf(dataNotMade, sizeof(dataNotMade), "Could not create the resource data for the new %s.", noun);
    std::snprintf(notAdded, sizeof(notAdded), "Could not add new %s resource to %s list.", noun, listName);
    return AddNewRecord(type, firstID, description, data, length, {notMade, dataNotMade, notAdded});
}

uint32_t ResourceManager::AddNewRecord(uint32_t type, uint32_t firstID, const char* description, const void* data,
                                       uint32_t length, const NewRecordTexts& texts)
{
    TRACE_FUNCTION();
    const uint32_t id = GetNextUnusedResourceID(firstID);
    MResource* resource = new (std::nothrow) MResource();
    if (resource == nullptr)
    {
        LOG_MESSAGE(texts.notMade);
        TRACE_FAILURE();
        return 0;
    }
    if (!resource->CreateResource(type, id, description != nullptr ? description : "",
                                  length, static_cast<const uint8_t*>(data)))
    {
        LOG_MESSAGE(texts.dataNotMade);
        delete resource;
        TRACE_FAILURE();
        return 0;
    }
    if (!AddResource(resource))
    {
        LOG_MESSAGE(texts.notAdded);
        delete resource;
        TRACE_FAILURE();
        return 0;
    }
    uint32_t index = 0;
    GetResourceIndex(id, &index);
    return index;
}

bool ResourceManager::ReadManagedResources(const TraceScope& trace, bool managerInitialized, MResourceFile* file,
                                           const ResourceReadingRules& rules, const ResourceReadingHooks& hooks,
                                           ProgressCallback callback)
{
    if (ReadManagedResources(managerInitialized, file, rules, hooks, callback))
        return true;
    trace.Fail(__LINE__);
    return false;
}

bool ResourceManager::RefuseSecondSetUp(int32_t managerInitialized, const char* className)
{
    if (managerInitialized == 0)
        return true;
    LOG_FORMAT("%s object is already initialized.", className);
    return false;
}

bool ResourceManager::RefuseBeforeSetUp(int32_t managerInitialized, const char* className)
{
    if (managerInitialized != 0)
        return true;
    LOG_FORMAT("%s object is not initialized.", className);
    return false;
}

bool ResourceManager::TableAllocated(bool allocated, uint32_t capacity, const char* entryClass)
{
    if (!allocated)
        LOG_FORMAT("Could not allocate space for %d pointers to %s objects.", static_cast<int>(capacity), entryClass);
    return allocated;
}

bool ResourceManager::SetUpTable(uint32_t type, uint32_t firstID, uint32_t capacity, const char* capacityNoun)
{
    if (Initialize(type, firstID, capacity))
        return true;
    LOG_FORMAT("Could not initialize resource manager with %d %s.", static_cast<int>(capacity), capacityNoun);
    return false;
}

void ResourceManager::LogRecordCount(const char* countLine) const
{
    LOG_FORMAT(countLine, static_cast<int>(table.Count()));
}

void ResourceManager::LogMissingRecord(const char* noun, uint32_t index, bool dataOnly)
{
    if (dataOnly)
        LOG_FORMAT("Could not obtain %s resource data pointer %d.", noun, static_cast<int>(index));
    else
        LOG_FORMAT("Could not obtain %s resource %d.", noun, static_cast<int>(index));
}
