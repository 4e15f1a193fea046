// The game control: levels and the game in play.
//
// Not built yet: only what start-up and shutdown call is here, and each
// operation logs that the game control is not there yet.
#pragma once

#include <cstdint>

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

    int32_t initialized = 0;
};

extern GameControl gameControl;
