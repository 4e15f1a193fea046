// The game control: levels and the game in play.
//
// Not built yet: only what start-up, shutdown and the mode loop call is
// here: whether a game is active or over and its level index.
#pragma once

#include <cstdint>

#include "OverlayServices.h"

struct GameLevelPropertiesResource;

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

    // The level queries of the screens. The level set-up is not built yet:
    // they read the loaded scenario's level progression and records directly.
    // GetLevelInformation sets each pointer given to the level's progression
    // name and its map's name, description, location and author (the map
    // texts stay untouched without a level record or map); false without the level.
    bool GetLevelInformation(unsigned long level, char** progressionName, char** mapName, char** description,
                             char** location, char** author);
    // The current level's name (the progression's, empty without one).
    const char* GetGameLevelName();
    // The number of levels of the scenario's progression (at most 50).
    uint32_t NumberOfLevels() const;
    // The record of the current level, none without one.
    const GameLevelPropertiesResource* CurrentLevelRecord() const;
    // Makes `index` the current level and takes its movies and objective text from its record.
    void SelectLevel(int32_t index);

    int32_t initialized = 0;
    int32_t gameActive = 0;
    int32_t gameEnded = 0;
    int32_t gameOver = 0;
    int32_t levelIndex = 0;
    uint32_t numberLevels = 0;
    // Movie files of the current level: before it and after it (empty: none).
    char introMovieName[256] = {};
    char endMovieName[256] = {};
    // The current level's objective, as the pause screen shows it.
    char levelObjectiveText[256] = {};

private:
    // Texts GetLevelInformation hands out.
    char levelInformationTexts[5][256] = {};
};

extern GameControl gameControl;

// The current level's billboard tables as the billboard reaches them.
const BillboardTables* CurrentLevelBillboardTables();
