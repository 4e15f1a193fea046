// The collision field.
//
// Not built yet: only what start-up and shutdown call is here, and each
// operation logs that the collisions is not there yet.
#pragma once

#include <cstdint>

class Collisions
{
public:
    static Collisions* collisions;

    Collisions();
    ~Collisions();
    Collisions(const Collisions&) = delete;
    Collisions& operator=(const Collisions&) = delete;

    // Makes the object ready.
    bool Initialize();

    int32_t initialized = 0;
    // The collision field: its low corner and the side of the square; new
    // player aircraft start at its centre.
    double fieldLowX = 0, fieldLowY = 0, fieldExtent = 0;
};

extern Collisions collisions;
