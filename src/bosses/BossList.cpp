#include "BossList.h"

#include "Logger.h"

BossList* BossList::bossList = nullptr;
BossList bossList;

BossList::BossList()
{
    bossList = this;
}

BossList::~BossList()
{
    if (bossList == this)
        bossList = nullptr;
}

bool BossList::Initialize()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The boss list is not built yet.");
    initialized = 1;
    return true;
}
