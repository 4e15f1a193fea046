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
    if (!ReserveIndex())
    {
        LOG_FORMAT("Could not allocate space for %u resource ID translations.", count + 1);
        TRACE_FAILURE();
        return false;
    }
    types[count] = type;
    oldIDs[count] = oldID;
    newIDs[count] = newID;
    IndexTranslation(type, oldID, newID);
    ++count;
    return true;
}

namespace {

uint32_t PairHash(uint32_t type, uint32_t oldID, uint32_t mask)
{
    const uint64_t key = (uint64_t(type) << 32) | oldID;
    return static_cast<uint32_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & mask;
}

} // namespace

MResourceIDTranslator::Slot& MResourceIDTranslator::FindSlot(uint32_t type, uint32_t oldID) const
{
    const uint32_t mask = slotCount - 1;
    uint32_t index = PairHash(type, oldID, mask);
    while (slots[index].used != 0 && (slots[index].type != type || slots[index].oldID != oldID))
        index = (index + 1) & mask;
    return slots[index];
}

// Only the first translation of a pair is ever answered.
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
    delete[] slots;
    slots = newSlots;
    slotCount = newSlotCount;
    // Entries in order, so the first translation of each pair is the one kept.
    indexedPairs = 0;
    for (uint32_t i = 0; i < count; ++i)
        IndexTranslation(types[i], oldIDs[i], newIDs[i]);
    return true;
}

uint32_t MResourceIDTranslator::GetTranslatedResourceID(uint32_t type, uint32_t oldID) const
{
    TRACE_FUNCTION();
    if (count == 0)
        return oldID;
    const Slot& slot = FindSlot(type, oldID);
    return slot.used != 0 ? slot.newID : oldID;
}

void MResourceIDTranslator::Clear()
{
    TRACE_FUNCTION();
    count = 0;
    indexedPairs = 0;
    if (slots != nullptr)
        std::fill(slots, slots + slotCount, Slot{});
}
