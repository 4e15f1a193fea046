// The data manager of air barrier records.
//
// Not built yet: only what start-up and shutdown call is here, and each
// operation logs that the air barrier manager is not there yet.
#pragma once

#include <cstdint>

class AirBarrierManager
{
public:
    static AirBarrierManager* airBarrierManager;

    AirBarrierManager();
    ~AirBarrierManager();
    AirBarrierManager(const AirBarrierManager&) = delete;
    AirBarrierManager& operator=(const AirBarrierManager&) = delete;

    // Makes the object ready.
    bool Initialize();

    int32_t initialized = 0;
};

extern AirBarrierManager airBarrierManager;
