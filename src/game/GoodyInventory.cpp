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
