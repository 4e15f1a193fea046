// The pool of ground bosses.
//
// Not built yet: only what start-up and shutdown call is here, and each
// operation logs that the ground boss list is not there yet.
#pragma once

#include <cstdint>

class GroundBossList
{
public:
    static GroundBossList* groundBossList;

    GroundBossList();
    ~GroundBossList();
    GroundBossList(const GroundBossList&) = delete;
    GroundBossList& operator=(const GroundBossList&) = delete;

    // Makes the object ready.
    bool Initialize();

    int32_t initialized = 0;
};

extern GroundBossList groundBossList;
