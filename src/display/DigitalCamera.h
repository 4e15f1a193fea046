// Camera capture.
//
// Not built yet: only what start-up and shutdown call is here, and each
// operation logs that the digital camera is not there yet.
#pragma once

#include <cstdint>

class DigitalCamera
{
public:
    static DigitalCamera* digitalCamera;

    DigitalCamera();
    ~DigitalCamera();
    DigitalCamera(const DigitalCamera&) = delete;
    DigitalCamera& operator=(const DigitalCamera&) = delete;

    // Makes the object ready.
    bool Initialize();

    int32_t initialized = 0;
};

extern DigitalCamera digitalCamera;
