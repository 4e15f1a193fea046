#include "Modeloom.h"

#include "Logger.h"

bool InitializeModeloom()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The display-mode library is not built yet.");
    return true;
}
