// The heads-up display.
//
// Not built yet: only what start-up and shutdown call is here. Initialize
// checks that its sprites are loaded and logs that the rest is not there yet.
#pragma once

#include <cstdint>

class HudItems
{
public:
    static HudItems* hudItems;

    HudItems();
    ~HudItems();
    HudItems(const HudItems&) = delete;
    HudItems& operator=(const HudItems&) = delete;

    // Looks the placard sprite up.
    bool Initialize(uint32_t placardSpriteID);

    int32_t initialized = 0;
};

extern HudItems hudItems;
