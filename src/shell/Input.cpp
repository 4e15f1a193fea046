#include "Input.h"

#include "Logger.h"

bool InitializeInput()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("Keyboard and joystick input is not built yet.");
    return true;
}

bool ShutdownInput()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("Keyboard and joystick input is not built yet.");
    return true;
}

bool InstallGameControlSets()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("Keyboard and joystick input is not built yet.");
    return true;
}
