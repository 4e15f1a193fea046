// The game control: levels and the game in play.
//
// Not built yet: only what start-up and shutdown call is here, and each
// operation logs that the game control is not there yet.
#pragma once

#include <cstdint>

#include "OverlayServices.h"

class GameControl
{
public:
    static GameControl* gameControl;

    GameControl();
    ~GameControl();
    GameControl(const GameControl&) = delete;
    GameControl& operator=(const GameControl&) = delete;

    // Makes the object ready.
    bool Initialize();
    // The billboard tables of the current level. Not built yet: there is no level, so none.
    const BillboardTables* CurrentBillboardTables() const;

    int32_t initialized = 0;
};

extern GameControl gameControl;

// The current level's billboard tables as the billboard reaches them.
const BillboardTables* CurrentLevelBillboardTables();
