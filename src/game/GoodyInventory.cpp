#include "GoodyInventory.h"

#include "Logger.h"

GoodyInventory* GoodyInventory::goodyInventory = nullptr;
GoodyInventory goodyInventory;

GoodyInventory::GoodyInventory()
{
    goodyInventory = this;
}

GoodyInventory::~GoodyInventory()
{
    if (goodyInventory == this)
        goodyInventory = nullptr;
}

bool GoodyInventory::Initialize()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The goody inventory is not built yet.");
    initialized = 1;
    return true;
}

// Until the goody records and their inventory rules are built, the inventory
// keeps the goodies by resource ID only: a kind already held grows, a new
// kind takes the next entry.
bool GoodyInventory::GetGoodyInformation(uint32_t slot, uint32_t* goodyID, uint32_t* count) const
{
    if (slot >= numberEntries || entries[slot].count == 0 || entries[slot].goodyID == 99999999)
        return false;
    if (goodyID != nullptr)
        *goodyID = entries[slot].goodyID;
    if (count != nullptr)
        *count = entries[slot].count;
    return true;
}

bool GoodyInventory::AddGoody(uint32_t goodyID, uint32_t count)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The goody inventory keeps goodies by resource ID only; the goody records are not built yet.");
    if (goodyID == 99999999)
        return false;
    for (uint32_t i = 0; i < numberEntries; i++)
        if (entries[i].goodyID == goodyID)
        {
            entries[i].count += count;
            return true;
        }
    if (numberEntries >= kMaxEntries)
        return false;
    entries[numberEntries++] = Entry{goodyID, count};
    return true;
}
