#include "DoodadList.h"

#include "Logger.h"

DoodadList* DoodadList::doodadList = nullptr;
DoodadList doodadList;

DoodadList::DoodadList()
{
    doodadList = this;
}

DoodadList::~DoodadList()
{
    if (doodadList == this)
        doodadList = nullptr;
}

bool DoodadList::Initialize()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The doodad list is not built yet.");
    initialized = 1;
    return true;
}
