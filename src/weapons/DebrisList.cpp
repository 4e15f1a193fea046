#include "DebrisList.h"

#include "Logger.h"

DebrisList* DebrisList::debrisList = nullptr;
DebrisList debrisList;

DebrisList::DebrisList()
{
    debrisList = this;
}

DebrisList::~DebrisList()
{
    if (debrisList == this)
        debrisList = nullptr;
}

bool DebrisList::Initialize()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The debris list is not built yet.");
    initialized = 1;
    return true;
}
