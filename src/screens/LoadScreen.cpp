#include "LoadScreen.h"

#include "Logger.h"

uint32_t loadScreenItemCounter = 0;

void LoadScreenCallback(uint32_t, uint32_t, bool)
{
    loadScreenItemCounter++;
    LoadScreenDraw();
}

void LoadScreenDraw()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The load screen is not built yet; there is nothing to redraw.");
}
