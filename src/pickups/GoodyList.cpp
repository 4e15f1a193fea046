#include "GoodyList.h"

#include "Logger.h"

GoodyList* GoodyList::goodyList = nullptr;
GoodyList goodyList;

GoodyList::GoodyList()
{
    goodyList = this;
}

GoodyList::~GoodyList()
{
    if (goodyList == this)
        goodyList = nullptr;
}

bool GoodyList::Initialize()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The goody list is not built yet.");
    initialized = 1;
    return true;
}
