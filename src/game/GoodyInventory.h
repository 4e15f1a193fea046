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
    // The saved games' view of the inventory: entry `slot` as a goody
    // resource ID and a count (false for an empty or unknown entry), and
    // goodies given back by resource ID.
    bool GetGoodyInformation(uint32_t slot, uint32_t* goodyID, uint32_t* count) const;
    bool AddGoody(uint32_t goodyID, uint32_t count);

    static constexpr uint32_t kMaxEntries = 100;
    struct Entry
    {
        uint32_t goodyID = 0;
        uint32_t count = 0;
    };
    Entry entries[kMaxEntries];
    uint32_t numberEntries = 0;

    int32_t initialized = 0;
};

extern GoodyInventory goodyInventory;
