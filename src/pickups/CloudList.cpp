#include "CloudList.h"

#include "Logger.h"

CloudList* CloudList::cloudList = nullptr;
CloudList cloudList;

CloudList::CloudList()
{
    cloudList = this;
}

CloudList::~CloudList()
{
    if (cloudList == this)
        cloudList = nullptr;
}

bool CloudList::Initialize()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The cloud list is not built yet.");
    initialized = 1;
    return true;
}
