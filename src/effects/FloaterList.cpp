#include "FloaterList.h"

#include "Logger.h"

FloaterList* FloaterList::floaterList = nullptr;
FloaterList floaterList;

FloaterList::FloaterList()
{
    floaterList = this;
}

FloaterList::~FloaterList()
{
    if (floaterList == this)
        floaterList = nullptr;
}

bool FloaterList::Initialize()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The floater list is not built yet.");
    initialized = 1;
    return true;
}
