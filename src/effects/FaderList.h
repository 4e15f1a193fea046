// The screen-transition faders.
//
// Not built yet: only what start-up and shutdown call is here. Initialize
// checks that its sprites are loaded and logs that the rest is not there yet.
#pragma once

#include <cstdint>

class FaderList
{
public:
    static FaderList* faderList;

    FaderList();
    ~FaderList();
    FaderList(const FaderList&) = delete;
    FaderList& operator=(const FaderList&) = delete;

    // Looks the three fader sprites up and fills the pool.
    bool FaderInitialize(uint32_t firstSpriteID, uint32_t secondSpriteID, uint32_t thirdSpriteID);

    int32_t initialized = 0;
};

extern FaderList faderList;
