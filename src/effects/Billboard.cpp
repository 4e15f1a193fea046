#include "Billboard.h"

#include "Logger.h"

Billboard* Billboard::billboard = nullptr;
Billboard billboard;

Billboard::Billboard()
{
    billboard = this;
}

Billboard::~Billboard()
{
    if (billboard == this)
        billboard = nullptr;
}

bool Billboard::Initialize()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The billboard is not built yet.");
    initialized = 1;
    return true;
}
