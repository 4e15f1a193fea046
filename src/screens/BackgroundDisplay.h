// The background of the screens.
//
// Not built yet: only what start-up and shutdown call is here. Initialize
// checks that its sprites are loaded and logs that the rest is not there yet.
#pragma once

#include <cstdint>

class BackgroundDisplay
{
public:
    static BackgroundDisplay* backgroundDisplay;

    BackgroundDisplay();
    ~BackgroundDisplay();
    BackgroundDisplay(const BackgroundDisplay&) = delete;
    BackgroundDisplay& operator=(const BackgroundDisplay&) = delete;

    // Looks its three sprites up.
    bool Initialize(uint32_t whiteSpriteID, uint32_t firstSpriteID, uint32_t secondSpriteID);

    int32_t initialized = 0;
};

extern BackgroundDisplay backgroundDisplay;
