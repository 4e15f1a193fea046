#include "MResourceIDTranslator.h"

#include <algorithm>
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
    delete[] types;
    delete[] oldIDs;
    delete[] newIDs;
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

    const uint32_t newCapacity = capacity + kGrowthStep;
    auto* newTypes = new (std::nothrow) uint32_t[newCapacity];
    auto* newOld = new (std::nothrow) uint32_t[newCapacity];
    auto* newNew = new (std::nothrow) uint32_t[newCapacity];
    if (newTypes == nullptr || newOld == nullptr || newNew == nullptr)
    {
        delete[] newTypes;
        delete[] newOld;
        delete[] newNew;
        LOG_FORMAT("Could not allocate space for %u resource ID translations.", newCapacity);
        TRACE_FAILURE();
        return false;
    }
    std::copy(types, types + count, newTypes);
    std::copy(oldIDs, oldIDs + count, newOld);
    std::copy(newIDs, newIDs + count, newNew);
    delete[] types;
    delete[] oldIDs;
    delete[] newIDs;
    types = newTypes;
    oldIDs = newOld;
    newIDs = newNew;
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
    // Only the first translation of a pair is ever answered.
    const uint32_t slot = FindSlot(type, oldID);
    if (slots[slot] == 0)
    {
        slots[slot] = count + 1;
        ++indexedPairs;
    }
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

uint32_t MResourceIDTranslator::FindSlot(uint32_t type, uint32_t oldID) const
{
    const uint32_t mask = slotCount - 1;
    uint32_t slot = PairHash(type, oldID, mask);
    while (slots[slot] != 0)
    {
        const uint32_t entry = slots[slot] - 1;
        if (types[entry] == type && oldIDs[entry] == oldID)
            break;
        slot = (slot + 1) & mask;
    }
    return slot;
}

bool MResourceIDTranslator::ReserveIndex()
{
    if (slotCount != 0 && uint64_t(indexedPairs + 1) * 2 <= slotCount)
        return true;
    if (slotCount > (UINT32_MAX >> 2))
        return false;
    const uint32_t newSlotCount = slotCount == 0 ? 2 * kGrowthStep : slotCount * 2;
    auto* newSlots = new (std::nothrow) uint32_t[newSlotCount]();
    if (newSlots == nullptr)
        return false;
    delete[] slots;
    slots = newSlots;
    slotCount = newSlotCount;
    // Entries in order, so the first translation of each pair is the one kept.
    indexedPairs = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint32_t slot = FindSlot(types[i], oldIDs[i]);
        if (slots[slot] == 0)
        {
            slots[slot] = i + 1;
            ++indexedPairs;
        }
    }
    return true;
}

uint32_t MResourceIDTranslator::GetTranslatedResourceID(uint32_t type, uint32_t oldID) const
{
    TRACE_FUNCTION();
    if (count == 0)
        return oldID;
    const uint32_t entry = slots[FindSlot(type, oldID)];
    return entry != 0 ? newIDs[entry - 1] : oldID;
}

void MResourceIDTranslator::Clear()
{
    TRACE_FUNCTION();
    count = 0;
    indexedPairs = 0;
    if (slots != nullptr)
        std::memset(slots, 0, sizeof(uint32_t) * slotCount);
}
