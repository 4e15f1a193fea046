// The running game: which level of the scenario's level list is played,
// whether a game is in progress or has just ended, the score, the money, the
// components collected, the game and level clocks, and the current level's
// properties (GameLevel, inside it). It starts a new game at a level, moves to
// the next level of the list, ends the game and answers the level queries of
// the briefing and level selection.
//
// The world's member `control`: the world step, the screens and the score
// rules reach it through the world; the saved games, the score table and the
// fleet keep the pointer the start-up lends them.
#pragma once

#include <cstdint>

#include "GameLevel.h"
#include "MString.h"
#include "OverlayServices.h"

class GameLevelManager;
class MapManager;
class VideoTimer;
struct WorldTables;
struct GameLevelProgressionEntry;
struct GameLevelPropertiesResource;

class GameControl
{
public:
    GameControl();
    ~GameControl();
    GameControl(const GameControl&) = delete;
    GameControl& operator=(const GameControl&) = delete;

    // Binds the video timer, the level manager and the map manager.
    bool Initialize();
    // The billboard tables of the current level, none without one.
    const BillboardTables* CurrentBillboardTables() const;

    // Starts a game at the level index (0 when it is past the list); false
    // when the level cannot be set up, and then no game is active.
    bool BeginNewGame(uint32_t index, uint32_t startScore, int32_t startMoney, double totalTime);
    // Moves to the next level; false on the last level (nothing changes).
    bool BeginNextLevel();
    bool SetUpNewLevel();
    // Ends the running game: not active, over, the level clock added to the total.
    void EndCurrentGame();
    // The level records are about to be deleted (the scenario's data goes):
    // the current level's record is no longer held, until a level is set up.
    void ForgetLevelRecord() { levelRecord = nullptr; }
    bool GetLevelInformation(uint32_t level, const char** levelName, const char** mapName,
                             const char** mapDescription, const char** mapLocation, const char** mapAuthor);
    const char* GetGameLevelName() const { return levelName.Data(); }

    // The number of levels of the scenario's level list (0 without a list).
    uint32_t NumberLevels() const;
    // The record of the current level, none before a level is set up.
    const GameLevelPropertiesResource* CurrentLevelRecord() const { return levelRecord; }

    int32_t initialized = 0;
    // The world's clock, lent by the world that holds the game control;
    // without one it is not made ready.
    const VideoTimer* videoTimer = nullptr;
    GameLevelManager* levelManager = nullptr;
    MapManager* mapManager = nullptr;
    // The world's table the level and map managers are found through, lent
    // by the start-up before Initialize.
    const WorldTables* tables = nullptr;
    // The settings' level stage (1 to 3), handed down by the shell; none: not written.
    int32_t* levelStageSetting = nullptr;

    int32_t gameActive = 0;
    int32_t gameEnded = 0;
    int32_t gameOver = 0;
    int32_t levelIndex = -1;
    uint32_t score = 0;
    int32_t money = 0;
    uint32_t levelResourceID = GameLevel::kNone;
    uint32_t levelResourceIndex = GameLevel::kNone;
    MString levelName;
    uint32_t componentsCollected = 0;
    double componentShare = 0.0;
    double totalGameTime = 0.0;
    double levelClock = 0.0;
    double levelTimeLimit = 0.0;
    double levelTimeRemainingLimit = 0.0;
    const GameLevelProgressionEntry* levelList = nullptr;
    const GameLevelPropertiesResource* levelRecord = nullptr;
    GameLevel level;

    // Kept for the screens: the level count and the movie files of the
    // current level, before it and after it (empty: none).
    uint32_t numberLevels = 0;
    char introMovieName[256] = {};
    char endMovieName[256] = {};
    // The map texts GetLevelInformation last answered with.
    MString mapNameText, mapDescriptionText, mapLocationText, mapAuthorText;

private:
    bool BindLevelList();
    // The level record at a level manager index, or null (logged with `reported`).
    const GameLevelPropertiesResource* LevelRecordOf(uint32_t resourceIndex, int32_t reported) const;
};

// The current level's billboard tables of the game control `control` as the
// billboard reaches them (it is handed the control with the function).
const BillboardTables* CurrentLevelBillboardTables(const void* control);
