#include "TeleporterList.h"

#include "Logger.h"

TeleporterList* TeleporterList::teleporterList = nullptr;
TeleporterList teleporterList;

TeleporterList::TeleporterList()
{
    teleporterList = this;
}

TeleporterList::~TeleporterList()
{
    if (teleporterList == this)
        teleporterList = nullptr;
}

bool TeleporterList::Initialize()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The teleporter list is not built yet.");
    initialized = 1;
    return true;
}
