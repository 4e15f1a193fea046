// The carrier; it starts inactive.
//
// Not built yet: only what start-up and shutdown call is here, and each
// operation logs that the carrier is not there yet.
#pragma once

#include <cstdint>

class Carrier
{
public:
    static Carrier* carrier;

    Carrier();
    ~Carrier();
    Carrier(const Carrier&) = delete;
    Carrier& operator=(const Carrier&) = delete;

    // Makes the object ready.
    bool Initialize();

    int32_t initialized = 0;
    int32_t active = 0;
    double x = 0.0;
    double y = 0.0;
    double heading = 0.0;

    // Where the next player aircraft takes off. Until the carrier is built
    // there is no deck to take off from: logs that and returns false, leaving
    // x and y as they are.
    bool GetNextTakeoffLocation(double* takeoffX, double* takeoffY);
    // Its shield, which a carrier-repair goody raises up to the maximum.
    float shield = 0.0f;
    float maximumShield = 0.0f;
};

extern Carrier carrier;
