// The game control: levels and the game in play.
//
// Not built yet: only what start-up, shutdown and the mode loop call is
// here: whether a game is active or over and its level index.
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

    // Marks a game active at the level index (the level set-up is not built yet).
    void BeginGame(int32_t index);
    // Ends the running game: not active, ended.
    void EndCurrentGame();

    int32_t initialized = 0;
    int32_t gameActive = 0;
    int32_t gameEnded = 0;
    int32_t gameOver = 0;
    int32_t levelIndex = 0;
    uint32_t numberLevels = 0;
    // Movie files of the current level: before it and after it (empty: none).
    char introMovieName[256] = {};
    char endMovieName[256] = {};
    // The running game's progress as the saved games, the score tables and
    // the aircraft progression read it.
    uint32_t score = 0;
    int32_t money = 0;
    double totalGameTime = 0; // seconds of the finished levels
    double levelTime = 0;     // seconds of the current level
};

extern GameControl gameControl;

// The current level's billboard tables as the billboard reaches them.
const BillboardTables* CurrentLevelBillboardTables();
