// The pool of player aircraft.
//
// Not built yet: only what start-up and shutdown call is here, and each
// operation logs that the player aircraft list is not there yet.
#pragma once

#include <cstdint>

#include "OverlayServices.h"

class PlayerAircraftList
{
public:
    static PlayerAircraftList* playerAircraftList;

    PlayerAircraftList();
    ~PlayerAircraftList();
    PlayerAircraftList(const PlayerAircraftList&) = delete;
    PlayerAircraftList& operator=(const PlayerAircraftList&) = delete;

    // Makes the object ready.
    bool Initialize();

    int32_t initialized = 0;
    // Sprite resource IDs copied into every aircraft of the pool by Initialize.
    uint32_t spriteResourceID1 = 0;
    uint32_t spriteResourceID2 = 0;
    uint32_t spriteResourceID3 = 0;
};

extern PlayerAircraftList playerAircraftList;

// The controlled aircraft as the overlay effects reach it. Not built yet:
// there is never a controlled aircraft, so it has no position and the other
// operations do nothing.
extern const ControlledAircraftOperations controlledAircraftOperations;
