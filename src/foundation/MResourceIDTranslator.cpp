#include "MResourceIDTranslator.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "Logger.h"

MResourceIDTranslator* MResourceIDTranslator::resourceIDTranslator = nullptr;

MResourceIDTranslator::MResourceIDTranslator()
{
    TRACE_FUNCTION();
    initialized = 1;
    resourceIDTranslator = this;
}

MResourceIDTranslator::~MResourceIDTranslator()
{
    TRACE_FUNCTION();
    for (uint32_t t = 0; t < typeCount; ++t)
        FreeTables(typeIndexes[t]);
    std::free(typeIndexes);
    typeIndexes = nullptr;
    typeCount = typeCapacity = 0;
    count = 0;
    capacity = 0;
    initialized = 0;
    // A destroyed translator must not stay reachable by the managers' hooks.
    if (resourceIDTranslator == this)
        resourceIDTranslator = nullptr;
}

bool MResourceIDTranslator::AllocateMoreMemory()
{
    TRACE_FUNCTION();
    if (initialized == 0)
    {
        LOG_MESSAGE("The resource ID translator is not initialized.");
        TRACE_FAILURE();
        return false;
    }
    if (capacity != 0 && capacity > count)
        return true;
    if (capacity > UINT32_MAX - kGrowthStep)
    {
        LOG_MESSAGE("The resource ID translator cannot hold any more translations.");
        TRACE_FAILURE();
        return false;
    }

    // The room is counted in steps; the tables that hold the translations
    // grow by doubling as they fill.
    const uint32_t newCapacity = capacity + kGrowthStep;
    capacity = newCapacity;
    return true;
}

bool MResourceIDTranslator::AddNewTranslation(uint32_t type, uint32_t oldID, uint32_t newID)
{
    TRACE_FUNCTION();
    if (capacity == 0 || count >= capacity)
    {
        if (!AllocateMoreMemory())
        {
            TRACE_FAILURE();
            return false;
        }
    }
    if (!IndexPair(type, oldID, newID))
    {
        LOG_FORMAT("Could not allocate space for %u resource ID translations.", count + 1);
        TRACE_FAILURE();
        return false;
    }
    ++count;
    return true;
}

namespace {

uint32_t SlotOf(uint32_t oldID, uint32_t mask)
{
    return static_cast<uint32_t>((uint64_t(oldID) * 0x9E3779B97F4A7C15ull) >> 32) & mask;
}

// A dense array never needs to be longer than this many words per
// translation, nor is it moved to the hash table while it is shorter than
// kDenseFloor words. The floor is wide enough (half a megabyte of words) for
// a run of 100,000 IDs renumbered in random order to stay in its array from
// the first translations on: its first IDs already lie far apart, and a hash
// table in between would cost a random memory access per ID.
constexpr uint64_t kDenseSpread = 4;
// A sparse type comes back to an array when its run is at most this many
// words per translation: below kDenseSpread, so that a run at the edge does
// not go back and forth between the two forms, copying itself each time.
constexpr uint64_t kDenseAgainSpread = 3;
constexpr uint64_t kDenseFloor = uint64_t(1) << 17;
constexpr uint32_t kFirstSpan = 64;
constexpr uint32_t kFirstSlotCount = 64;

bool IsPresent(const uint64_t* present, uint32_t offset)
{
    return ((present[offset >> 6] >> (offset & 63)) & 1) != 0;
}

} // namespace

const MResourceIDTranslator::TypeIndex* MResourceIDTranslator::FindType(uint32_t type) const
{
    if (lastType < typeCount && typeIndexes[lastType].type == type)
        return &typeIndexes[lastType];
    uint32_t low = 0, high = typeCount;
    while (low < high)
    {
        const uint32_t middle = low + (high - low) / 2;
        if (typeIndexes[middle].type < type)
            low = middle + 1;
        else
            high = middle;
    }
    if (low < typeCount && typeIndexes[low].type == type)
    {
        lastType = low;
        return &typeIndexes[low];
    }
    return nullptr;
}

MResourceIDTranslator::TypeIndex* MResourceIDTranslator::FindType(uint32_t type, bool create)
{
    if (const TypeIndex* found = static_cast<const MResourceIDTranslator*>(this)->FindType(type))
        return const_cast<TypeIndex*>(found);
    if (!create)
        return nullptr;
    if (typeCount == typeCapacity)
    {
        const uint32_t grown = typeCapacity == 0 ? 16 : typeCapacity * 2;
        void* block = std::realloc(typeIndexes, sizeof(TypeIndex) * grown);
        if (block == nullptr)
            return nullptr;
        typeIndexes = static_cast<TypeIndex*>(block);
        typeCapacity = grown;
    }
    uint32_t at = 0;
    while (at < typeCount && typeIndexes[at].type < type)
        ++at;
    std::memmove(static_cast<void*>(typeIndexes + at + 1), typeIndexes + at, sizeof(TypeIndex) * (typeCount - at));
    new (typeIndexes + at) TypeIndex{};
    typeIndexes[at].type = type;
    ++typeCount;
    lastType = at;
    return &typeIndexes[at];
}

void MResourceIDTranslator::FreeTables(TypeIndex& index)
{
    std::free(index.newIDs);
    std::free(index.present);
    std::free(index.slots);
    index.newIDs = nullptr;
    index.present = nullptr;
    index.slots = nullptr;
    index.base = index.span = 0;
    index.slotCount = index.slotsUsed = 0;
    index.hasNoKeyTranslation = false;
}

bool MResourceIDTranslator::ReachDense(TypeIndex& index, uint32_t oldID)
{
    if (index.span != 0 && oldID >= index.base && uint64_t(oldID) < uint64_t(index.base) + index.span)
        return true;
    // The run needed: the old one widened to the ID. Too sparse a run goes
    // to the hash table.
    const uint64_t low = index.span != 0 ? std::min<uint64_t>(oldID, index.base) : oldID;
    const uint64_t high =
        index.span != 0 ? std::max<uint64_t>(uint64_t(oldID) + 1, uint64_t(index.base) + index.span) : oldID + 1;
    const uint64_t limit = std::max(kDenseFloor, kDenseSpread * (uint64_t(index.pairs) + 1));
    if (high - low > limit)
        return MakeSparse(index);
    // Room beyond it on the side it grew, as much again as the old run (and
    // within the limit), so that IDs added in either order cost a copy of
    // the array only now and then.
    const uint64_t room = std::min(std::max<uint64_t>(index.span, kFirstSpan), limit - (high - low));
    uint64_t first = low, end = high;
    if (index.span != 0 && oldID < index.base)
        first = low - std::min<uint64_t>(room, low);
    else
        end = std::min<uint64_t>(high + room, uint64_t(UINT32_MAX) + 1);
    const auto newSpan = static_cast<uint32_t>(end - first);
    auto* newIDs = static_cast<uint32_t*>(std::malloc(sizeof(uint32_t) * size_t(newSpan)));
    auto* present = static_cast<uint64_t*>(std::calloc((size_t(newSpan) + 63) / 64, sizeof(uint64_t)));
    if (newIDs == nullptr || present == nullptr)
    {
        std::free(newIDs);
        std::free(present);
        return false;
    }
    // The old run moves up by `shift` words and bits, a word of bits at a time.
    const auto shift = static_cast<uint32_t>(index.base - first);
    if (index.span != 0)
    {
        std::memcpy(newIDs + shift, index.newIDs, sizeof(uint32_t) * size_t(index.span));
        const size_t oldWords = (size_t(index.span) + 63) / 64;
        const size_t newWords = (size_t(newSpan) + 63) / 64;
        for (size_t word = 0; word < oldWords; ++word)
        {
            const uint64_t bits = index.present[word];
            if (bits == 0)
                continue;
            const size_t to = word + shift / 64;
            const uint32_t within = shift % 64;
            present[to] |= bits << within;
            if (within != 0 && to + 1 < newWords)
                present[to + 1] |= bits >> (64 - within);
        }
    }
    std::free(index.newIDs);
    std::free(index.present);
    index.newIDs = newIDs;
    index.present = present;
    index.base = static_cast<uint32_t>(first);
    index.span = newSpan;
    return true;
}

bool MResourceIDTranslator::HashInsert(TypeIndex& index, uint32_t oldID, uint32_t newID)
{
    if (oldID == kNoKey)
    {
        if (!index.hasNoKeyTranslation)
        {
            index.hasNoKeyTranslation = true;
            index.noKeyTranslation = newID;
        }
        return true;
    }
    if (uint64_t(index.slotsUsed + 1) * 2 > index.slotCount)
    {
        if (index.slotCount > (UINT32_MAX >> 4))
            return false;
        const uint32_t grownCount = index.slotCount == 0 ? kFirstSlotCount : index.slotCount * 2;
        auto* grown = static_cast<HashSlot*>(std::malloc(sizeof(HashSlot) * size_t(grownCount)));
        if (grown == nullptr)
            return false;
        std::memset(static_cast<void*>(grown), 0xFF, sizeof(HashSlot) * size_t(grownCount));
        // Each old ID is in the table once, with its first translation.
        const uint32_t mask = grownCount - 1;
        for (uint32_t i = 0; i < index.slotCount; ++i)
            if (index.slots[i].oldID != kNoKey)
            {
                uint32_t at = SlotOf(index.slots[i].oldID, mask);
                while (grown[at].oldID != kNoKey)
                    at = (at + 1) & mask;
                grown[at] = index.slots[i];
            }
        std::free(index.slots);
        index.slots = grown;
        index.slotCount = grownCount;
    }
    const uint32_t mask = index.slotCount - 1;
    uint32_t at = SlotOf(oldID, mask);
    while (index.slots[at].oldID != kNoKey && index.slots[at].oldID != oldID)
        at = (at + 1) & mask;
    if (index.slots[at].oldID == kNoKey)
    {
        index.slots[at] = HashSlot{oldID, newID};
        ++index.slotsUsed;
    }
    return true;
}

const MResourceIDTranslator::HashSlot* MResourceIDTranslator::HashFind(const TypeIndex& index, uint32_t oldID)
{
    if (index.slotCount == 0)
        return nullptr;
    const uint32_t mask = index.slotCount - 1;
    uint32_t at = SlotOf(oldID, mask);
    while (index.slots[at].oldID != kNoKey)
    {
        if (index.slots[at].oldID == oldID)
            return &index.slots[at];
        at = (at + 1) & mask;
    }
    return nullptr;
}

bool MResourceIDTranslator::MakeSparse(TypeIndex& index)
{
    for (uint32_t offset = 0; offset < index.span; ++offset)
        if (IsPresent(index.present, offset) && !HashInsert(index, index.base + offset, index.newIDs[offset]))
            return false;
    std::free(index.newIDs);
    std::free(index.present);
    index.newIDs = nullptr;
    index.present = nullptr;
    index.base = index.span = 0;
    index.sparse = true;
    return true;
}

void MResourceIDTranslator::MakeDenseAgain(TypeIndex& index)
{
    const uint32_t span = index.highest - index.lowest + 1;
    auto* newIDs = static_cast<uint32_t*>(std::malloc(sizeof(uint32_t) * size_t(span)));
    auto* present = static_cast<uint64_t*>(std::calloc((size_t(span) + 63) / 64, sizeof(uint64_t)));
    if (newIDs == nullptr || present == nullptr)
    {
        std::free(newIDs);
        std::free(present);
        return;
    }
    const auto keep = [&](uint32_t oldID, uint32_t newID) {
        const uint32_t offset = oldID - index.lowest;
        newIDs[offset] = newID;
        present[offset >> 6] |= uint64_t(1) << (offset & 63);
    };
    for (uint32_t i = 0; i < index.slotCount; ++i)
        if (index.slots[i].oldID != kNoKey)
            keep(index.slots[i].oldID, index.slots[i].newID);
    if (index.hasNoKeyTranslation)
        keep(kNoKey, index.noKeyTranslation);
    FreeTables(index);
    index.newIDs = newIDs;
    index.present = present;
    index.base = index.lowest;
    index.span = span;
    index.sparse = false;
}

// Only the first translation of a pair is ever answered.
bool MResourceIDTranslator::IndexPair(uint32_t type, uint32_t oldID, uint32_t newID)
{
    TypeIndex* index = FindType(type, true);
    if (index == nullptr)
        return false;
    if (!index->sparse && !ReachDense(*index, oldID))
        return false;
    index->lowest = index->pairs == 0 ? oldID : std::min(index->lowest, oldID);
    index->highest = index->pairs == 0 ? oldID : std::max(index->highest, oldID);
    ++index->pairs;
    if (index->sparse)
    {
        if (!HashInsert(*index, oldID, newID))
            return false;
        if (uint64_t(index->highest) - index->lowest + 1 <= kDenseAgainSpread * uint64_t(index->pairs))
            MakeDenseAgain(*index);
        return true;
    }
    const uint32_t offset = oldID - index->base;
    if (!IsPresent(index->present, offset))
    {
        index->newIDs[offset] = newID;
        index->present[offset >> 6] |= uint64_t(1) << (offset & 63);
    }
    return true;
}

uint32_t MResourceIDTranslator::GetTranslatedResourceID(uint32_t type, uint32_t oldID) const
{
    TRACE_FUNCTION();
    if (count == 0)
        return oldID;
    const TypeIndex* index = FindType(type);
    if (index == nullptr)
        return oldID;
    if (index->sparse)
    {
        if (oldID == kNoKey)
            return index->hasNoKeyTranslation ? index->noKeyTranslation : oldID;
        const HashSlot* slot = HashFind(*index, oldID);
        return slot != nullptr ? slot->newID : oldID;
    }
    const uint32_t offset = oldID - index->base;
    if (oldID < index->base || offset >= index->span || !IsPresent(index->present, offset))
        return oldID;
    return index->newIDs[offset];
}

void MResourceIDTranslator::Clear()
{
    TRACE_FUNCTION();
    count = 0;
    for (uint32_t t = 0; t < typeCount; ++t)
        FreeTables(typeIndexes[t]);
    typeCount = 0;
    lastType = 0;
}
