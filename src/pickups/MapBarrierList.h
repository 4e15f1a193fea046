// The pool of map barriers.
//
// Not built yet: only what start-up and shutdown call is here, and each
// operation logs that the map barrier list is not there yet.
#pragma once

#include <cstdint>

class MapBarrierList
{
public:
    static MapBarrierList* mapBarrierList;

    MapBarrierList();
    ~MapBarrierList();
    MapBarrierList(const MapBarrierList&) = delete;
    MapBarrierList& operator=(const MapBarrierList&) = delete;

    // Makes the object ready.
    bool Initialize();

    int32_t initialized = 0;
};

extern MapBarrierList mapBarrierList;
