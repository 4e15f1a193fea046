#include "DigitalCamera.h"

#include "Logger.h"

DigitalCamera* DigitalCamera::digitalCamera = nullptr;
DigitalCamera digitalCamera;

DigitalCamera::DigitalCamera()
{
    digitalCamera = this;
}

DigitalCamera::~DigitalCamera()
{
    if (digitalCamera == this)
        digitalCamera = nullptr;
}

bool DigitalCamera::Initialize()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The digital camera is not built yet.");
    initialized = 1;
    return true;
}
