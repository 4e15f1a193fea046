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
    std::free(types);
    std::free(oldIDs);
    std::free(newIDs);
    delete[] slots;
    for (uint32_t t = 0; t < typeCount; ++t)
        FreeDense(typeIndexes[t]);
    std::free(typeIndexes);
    typeIndexes = nullptr;
    typeCount = typeCapacity = 0;
    types = oldIDs = newIDs = nullptr;
    slots = nullptr;
    slotCount = indexedPairs = 0;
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

    // The arrays grow in place where the allocator can (or, for blocks it
    // maps on their own, by remapping their pages), so the many small growth
    // steps of a large table do not each copy it.
    const uint32_t newCapacity = capacity + kGrowthStep;
    uint32_t** arrays[] = {&types, &oldIDs, &newIDs};
    for (uint32_t** array : arrays)
    {
        void* grown = std::realloc(*array, sizeof(uint32_t) * newCapacity);
        if (grown == nullptr)
        {
            // The arrays grown so far keep their translations; the capacity
            // stays what all three can hold.
            LOG_FORMAT("Could not allocate space for %u resource ID translations.", newCapacity);
            TRACE_FAILURE();
            return false;
        }
        *array = static_cast<uint32_t*>(grown);
    }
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
    types[count] = type;
    oldIDs[count] = oldID;
    newIDs[count] = newID;
    ++count;
    return true;
}

namespace {

uint32_t PairHash(uint32_t type, uint32_t oldID, uint32_t mask)
{
    const uint64_t key = (uint64_t(type) << 32) | oldID;
    return static_cast<uint32_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & mask;
}

// A dense array never needs to be longer than this many words per
// translation, nor is it moved to the hash table while it is shorter than
// kDenseFloor words.
constexpr uint64_t kDenseSpread = 4;
constexpr uint64_t kDenseFloor = 4096;
constexpr uint32_t kFirstSpan = 64;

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
    std::memmove(typeIndexes + at + 1, typeIndexes + at, sizeof(TypeIndex) * (typeCount - at));
    new (typeIndexes + at) TypeIndex{};
    typeIndexes[at].type = type;
    ++typeCount;
    lastType = at;
    return &typeIndexes[at];
}

void MResourceIDTranslator::FreeDense(TypeIndex& index)
{
    std::free(index.newIDs);
    std::free(index.present);
    index.newIDs = nullptr;
    index.present = nullptr;
    index.base = index.span = 0;
}

bool MResourceIDTranslator::ReachDense(TypeIndex& index, uint32_t oldID)
{
    if (index.span != 0 && oldID >= index.base && uint64_t(oldID) < uint64_t(index.base) + index.span)
        return true;
    // The new run: the old one widened to the ID, with as much room again
    // beyond it on the side it grew, so IDs added in either order cost a
    // copy of the array only now and then.
    uint64_t first = oldID, end = uint64_t(oldID) + 1;
    if (index.span == 0)
        end = first + kFirstSpan;
    else if (oldID < index.base)
    {
        end = uint64_t(index.base) + index.span;
        const uint64_t room = std::max<uint64_t>(end - first, 2 * uint64_t(index.span));
        first = end - std::min<uint64_t>(room, end);
    }
    else
    {
        first = index.base;
        end = std::max<uint64_t>(end, first + 2 * uint64_t(index.span));
    }
    end = std::min<uint64_t>(end, uint64_t(UINT32_MAX) + 1);
    const uint64_t span = end - first;
    if (span > std::max(kDenseFloor, kDenseSpread * (uint64_t(index.pairs) + 1)))
    {
        // Widened at most by the doubling room: try the exact run before
        // giving up on the dense form.
        const uint64_t low = std::min<uint64_t>(oldID, index.span != 0 ? index.base : oldID);
        const uint64_t high = std::max<uint64_t>(uint64_t(oldID) + 1, uint64_t(index.base) + index.span);
        if (high - low > std::max(kDenseFloor, kDenseSpread * (uint64_t(index.pairs) + 1)))
            return MakeSparse(index);
        first = low;
        end = high;
    }
    const auto newSpan = static_cast<uint32_t>(end - first);
    const size_t words = (size_t(newSpan) + 63) / 64;
    auto* newIDs = static_cast<uint32_t*>(std::malloc(sizeof(uint32_t) * newSpan));
    auto* present = static_cast<uint64_t*>(std::calloc(words, sizeof(uint64_t)));
    if (newIDs == nullptr || present == nullptr)
    {
        std::free(newIDs);
        std::free(present);
        return false;
    }
    for (uint32_t offset = 0; offset < index.span; ++offset)
        if (IsPresent(index.present, offset))
        {
            const uint32_t moved = static_cast<uint32_t>(index.base + offset - first);
            newIDs[moved] = index.newIDs[offset];
            present[moved >> 6] |= uint64_t(1) << (moved & 63);
        }
    FreeDense(index);
    index.newIDs = newIDs;
    index.present = present;
    index.base = static_cast<uint32_t>(first);
    index.span = newSpan;
    return true;
}

bool MResourceIDTranslator::MakeSparse(TypeIndex& index)
{
    for (uint32_t offset = 0; offset < index.span; ++offset)
        if (IsPresent(index.present, offset))
        {
            if (!ReserveIndex())
                return false;
            IndexTranslation(index.type, index.base + offset, index.newIDs[offset]);
        }
    FreeDense(index);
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
        // Stays in the hash table, which answers as well.
        std::free(newIDs);
        std::free(present);
        return;
    }
    for (uint32_t i = 0; i < slotCount; ++i)
        if (slots[i].used != 0 && slots[i].type == index.type && slots[i].oldID >= index.lowest &&
            slots[i].oldID <= index.highest)
        {
            const uint32_t offset = slots[i].oldID - index.lowest;
            newIDs[offset] = slots[i].newID;
            present[offset >> 6] |= uint64_t(1) << (offset & 63);
        }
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
    index->lowest = index->pairs == 0 ? oldID : std::min(index->lowest, oldID);
    index->highest = index->pairs == 0 ? oldID : std::max(index->highest, oldID);
    if (!index->sparse)
    {
        if (!ReachDense(*index, oldID))
            return false;
    }
    if (index->sparse)
    {
        if (!ReserveIndex())
            return false;
        IndexTranslation(type, oldID, newID);
        ++index->pairs;
        if (uint64_t(index->highest) - index->lowest + 1 <= 2 * uint64_t(index->pairs))
            MakeDenseAgain(*index);
        return true;
    }
    const uint32_t offset = oldID - index->base;
    if (!IsPresent(index->present, offset))
    {
        index->newIDs[offset] = newID;
        index->present[offset >> 6] |= uint64_t(1) << (offset & 63);
        ++index->pairs;
    }
    return true;
}

MResourceIDTranslator::Slot& MResourceIDTranslator::FindSlot(uint32_t type, uint32_t oldID) const
{
    const uint32_t mask = slotCount - 1;
    uint32_t index = PairHash(type, oldID, mask);
    while (slots[index].used != 0 && (slots[index].type != type || slots[index].oldID != oldID))
        index = (index + 1) & mask;
    return slots[index];
}

void MResourceIDTranslator::IndexTranslation(uint32_t type, uint32_t oldID, uint32_t newID)
{
    Slot& slot = FindSlot(type, oldID);
    if (slot.used == 0)
    {
        slot = Slot{type, oldID, newID, 1};
        ++indexedPairs;
    }
}

bool MResourceIDTranslator::ReserveIndex()
{
    if (slotCount != 0 && uint64_t(indexedPairs + 1) * 2 <= slotCount)
        return true;
    if (slotCount > (UINT32_MAX >> 5))
        return false;
    const uint32_t newSlotCount = slotCount == 0 ? 2 * kGrowthStep : slotCount * 2;
    auto* newSlots = new (std::nothrow) Slot[newSlotCount]();
    if (newSlots == nullptr)
        return false;
    // The table holds one translation per pair, the first: moving them keeps it so.
    Slot* oldSlots = slots;
    const uint32_t oldSlotCount = slotCount;
    slots = newSlots;
    slotCount = newSlotCount;
    indexedPairs = 0;
    for (uint32_t i = 0; i < oldSlotCount; ++i)
        if (oldSlots[i].used != 0)
            IndexTranslation(oldSlots[i].type, oldSlots[i].oldID, oldSlots[i].newID);
    delete[] oldSlots;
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
        const Slot& slot = FindSlot(type, oldID);
        return slot.used != 0 ? slot.newID : oldID;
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
    indexedPairs = 0;
    if (slots != nullptr)
        std::fill(slots, slots + slotCount, Slot{});
    for (uint32_t t = 0; t < typeCount; ++t)
        FreeDense(typeIndexes[t]);
    typeCount = 0;
    lastType = 0;
}
