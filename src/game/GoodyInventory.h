// The player's goody inventory.
//
// Not built yet: only what start-up and shutdown call is here, and each
// operation logs that the goody inventory is not there yet.
#pragma once

#include <cstdint>

class GoodyInventory
{
public:
    static GoodyInventory* goodyInventory;

    GoodyInventory();
    ~GoodyInventory();
    GoodyInventory(const GoodyInventory&) = delete;
    GoodyInventory& operator=(const GoodyInventory&) = delete;

    // Makes the object ready.
    bool Initialize();

    int32_t initialized = 0;
};

extern GoodyInventory goodyInventory;
