#include "FlyingTextList.h"

#include "Logger.h"

FlyingTextList* FlyingTextList::flyingTextList = nullptr;
FlyingTextList flyingTextList;

FlyingTextList::FlyingTextList()
{
    flyingTextList = this;
}

FlyingTextList::~FlyingTextList()
{
    if (flyingTextList == this)
        flyingTextList = nullptr;
}

bool FlyingTextList::Initialize()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The flying text list is not built yet.");
    initialized = 1;
    return true;
}
