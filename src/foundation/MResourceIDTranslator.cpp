#include "MResourceIDTranslator.h"

#include <algorithm>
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
    types = oldIDs = newIDs = nullptr;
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
    types[count] = type;
    oldIDs[count] = oldID;
    newIDs[count] = newID;
    ++count;
    return true;
}

uint32_t MResourceIDTranslator::GetTranslatedResourceID(uint32_t type, uint32_t oldID) const
{
    TRACE_FUNCTION();
    for (uint32_t i = 0; i < count; ++i)
    {
        if (types[i] == type && oldIDs[i] == oldID)
            return newIDs[i];
    }
    return oldID;
}

void MResourceIDTranslator::Clear()
{
    TRACE_FUNCTION();
    count = 0;
}
