#include "ItemIndicator.h"

#include "Logger.h"

ItemIndicator* ItemIndicator::itemIndicator = nullptr;
ItemIndicator itemIndicator;

ItemIndicator::ItemIndicator()
{
    itemIndicator = this;
}

ItemIndicator::~ItemIndicator()
{
    if (itemIndicator == this)
        itemIndicator = nullptr;
}

bool ItemIndicator::Initialize()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The item indicator is not built yet.");
    initialized = 1;
    return true;
}
