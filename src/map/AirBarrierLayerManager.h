// The data manager of air barrier layer records.
//
// Not built yet: only what start-up and shutdown call is here, and each
// operation logs that the air barrier layer manager is not there yet.
#pragma once

#include <cstdint>

class AirBarrierLayerManager
{
public:
    static AirBarrierLayerManager* airBarrierLayerManager;

    AirBarrierLayerManager();
    ~AirBarrierLayerManager();
    AirBarrierLayerManager(const AirBarrierLayerManager&) = delete;
    AirBarrierLayerManager& operator=(const AirBarrierLayerManager&) = delete;

    // Makes the object ready.
    bool Initialize();

    int32_t initialized = 0;
};

extern AirBarrierLayerManager airBarrierLayerManager;
