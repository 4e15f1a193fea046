#include "SnakeBossList.h"

#include "Logger.h"

SnakeBossList* SnakeBossList::snakeBossList = nullptr;
SnakeBossList snakeBossList;

SnakeBossList::SnakeBossList()
{
    snakeBossList = this;
}

SnakeBossList::~SnakeBossList()
{
    if (snakeBossList == this)
        snakeBossList = nullptr;
}

bool SnakeBossList::Initialize()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The snake boss list is not built yet.");
    initialized = 1;
    return true;
}
