// The billboard.
//
// Not built yet: only what start-up and shutdown call is here, and each
// operation logs that the billboard is not there yet.
#pragma once

#include <cstdint>

class Billboard
{
public:
    static Billboard* billboard;

    Billboard();
    ~Billboard();
    Billboard(const Billboard&) = delete;
    Billboard& operator=(const Billboard&) = delete;

    // Makes the object ready.
    bool Initialize();

    int32_t initialized = 0;
};

extern Billboard billboard;
