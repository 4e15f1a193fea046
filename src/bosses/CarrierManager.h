// The data manager of carrier records.
//
// Not built yet: only what start-up and shutdown call is here, and each
// operation logs that the carrier manager is not there yet.
#pragma once

#include <cstdint>

class CarrierManager
{
public:
    static CarrierManager* carrierManager;

    CarrierManager();
    ~CarrierManager();
    CarrierManager(const CarrierManager&) = delete;
    CarrierManager& operator=(const CarrierManager&) = delete;

    // Makes the object ready.
    bool Initialize();

    int32_t initialized = 0;
};

extern CarrierManager carrierManager;
