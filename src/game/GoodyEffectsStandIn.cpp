// Stands in for the goody effects until they are built: the goody is left
// where it is, and the call is logged.
#include "GoodyEffects.h"

#include "Logger.h"

bool PickUpGoody(bool, Goody*, double, double)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The goody pick-up is not built yet.");
    return false;
}
