// The item indicator.
//
// Not built yet: only what start-up and shutdown call is here, and each
// operation logs that the item indicator is not there yet.
#pragma once

#include <cstdint>

class ItemIndicator
{
public:
    static ItemIndicator* itemIndicator;

    ItemIndicator();
    ~ItemIndicator();
    ItemIndicator(const ItemIndicator&) = delete;
    ItemIndicator& operator=(const ItemIndicator&) = delete;

    // Makes the object ready.
    bool Initialize();

    int32_t initialized = 0;
};

extern ItemIndicator itemIndicator;
