#include "Carrier.h"

#include "Logger.h"

Carrier* Carrier::carrier = nullptr;
Carrier carrier;

Carrier::Carrier()
{
    carrier = this;
}

Carrier::~Carrier()
{
    if (carrier == this)
        carrier = nullptr;
}

bool Carrier::Initialize()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The carrier is not built yet.");
    initialized = 1;
    return true;
}

bool Carrier::GetNextTakeoffLocation(double* takeoffX, double* takeoffY)
{
    (void)takeoffX;
    (void)takeoffY;
    LOG_MESSAGE("The carrier is not built yet; there is no takeoff point.");
    return false;
}
