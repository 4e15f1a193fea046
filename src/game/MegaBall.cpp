#include "MegaBall.h"

#include "Logger.h"

void StartSpecialMegaBall(const GoodyPropertiesResource*)
{
    LOG_MESSAGE("The mega ball special is not built yet.");
}

void UpdateSpecialMegaBall() {}

void DrawSpecialMegaBall() {}
