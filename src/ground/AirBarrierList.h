// The pool of air barriers.
//
// Not built yet: only what start-up and shutdown call is here, and each
// operation logs that the air barrier list is not there yet.
#pragma once

#include <cstdint>

class AirBarrierList
{
public:
    static AirBarrierList* airBarrierList;

    AirBarrierList();
    ~AirBarrierList();
    AirBarrierList(const AirBarrierList&) = delete;
    AirBarrierList& operator=(const AirBarrierList&) = delete;

    // Makes the object ready.
    bool Initialize();

    int32_t initialized = 0;
};

extern AirBarrierList airBarrierList;
