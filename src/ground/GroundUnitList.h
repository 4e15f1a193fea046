// The pool of ground units.
//
// Not built yet: only what start-up and shutdown call is here, and each
// operation logs that the ground unit list is not there yet.
#pragma once

#include <cstdint>

class GroundUnitList
{
public:
    static GroundUnitList* groundUnitList;

    GroundUnitList();
    ~GroundUnitList();
    GroundUnitList(const GroundUnitList&) = delete;
    GroundUnitList& operator=(const GroundUnitList&) = delete;

    // Makes the object ready.
    bool Initialize();

    int32_t initialized = 0;
};

extern GroundUnitList groundUnitList;
