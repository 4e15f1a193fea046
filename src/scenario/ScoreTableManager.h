// The local high score tables: for every scenario one table per game type
// (0 to 3) and difficulty (0 to 4), each of 20 ranked entries with an
// optional picture of the pilot. The tables and their pictures ('THUM' 20000
// to 20999, held in the thumbnail store) live in one container file in the
// user's Preferences folder ("<maker>.scores"), read at start-up and written
// at shutdown through the container's safe replace.
//
// One instance, the global `scoreTableManager`, reached through
// `ScoreTableManager::scoreTableManager`.
#pragma once

#include <cstdint>
#include <string>

#include "InstanceSlot.h"
#include "MString.h"
#include "PlayerFile.h"
#include "ResourceManager.h"
#include "ScoreTableRecord.h"

class GameControl;
class MResourceFile;
class Scenario;
class Thumbnail;
class ThumbnailManager;
struct GameSettingsAccess;

class ScoreTableManager : public ResourceManager
{
public:
    static ScoreTableManager* scoreTableManager;
    static constexpr uint32_t kMaxScenarios = 100;

    // Set by the shell before Initialize: the game type and difficulty in force.
    const GameSettingsAccess* settingsAccess = nullptr;

    bool Initialize(const char* fileName);
    bool ReadHighScoreTables();
    bool SaveHighScoreTables();
    bool ReadScoreTableResources(MResourceFile* file);

    // The loaded scenario's 20 tables, made with default entries where missing; always true.
    bool CreateAllScoreTables(const MString& scenarioFileName, const MString& scenarioName);
    // The list index of a new default table, 0 when none was made.
    uint32_t CreateNewDefaultScoreTable(const char* scenarioFileName, const char* scenarioName, uint32_t gameType,
                                        uint32_t difficulty);
    bool ScoreTableExists(const char* scenarioFileName, uint32_t gameType, uint32_t difficulty) const;
    // The table (made when missing), or null.
    ScoreTablePropertiesResource* GetScoreTableResource(const char* scenarioFileName, const char* scenarioName,
                                                        uint32_t gameType, uint32_t difficulty);

    // Ranks 0 to 19 in the loaded scenario's table of the current game type
    // and difficulty; 20 when the result does not qualify.
    uint32_t GetScoreRank(uint32_t score, uint32_t levelIndex, float gameTime);
    uint32_t AddScoreToTable(const char* pilotName, uint32_t score, uint32_t levelIndex, float gameTime,
                             const Thumbnail* picture);
    bool PlayerIsTopAce(uint32_t score, uint32_t levelIndex, float gameTime);
    // A result has entered a table since the file was last written: it
    // reaches the disk only with the next save (at shutdown).
    bool HasUnsavedResult() const { return unsavedResult; }
    // Whether the high score file can be written where it lives, without
    // writing it (a file is made beside it and removed); `location`, when
    // given, gets the file's path.
    bool HighScoreFileWritable(std::string* location) const;
    // The rank of a result in a table by the rule of a game type (20: none).
    static uint32_t RankInTable(const ScoreTablePropertiesResource& table, uint32_t gameType, uint32_t score,
                                float gameTime);

    // The scenarios that have tables, for the scores screen.
    void IdentifyScenarios();
    const char* GetFirstScenarioFileName(const char* name);
    const char* GetNextScenarioFileName(const char* name);

    // Hooks of the reading pattern.
    bool FlipNecessaryBytes(uint32_t index);
    bool UpdateScoreTableResource(uint32_t index);
    bool ValidateScoreTableProperties(uint32_t index);
    bool UpdateExternalReferences();
    bool LoadScoreTableThumbnails(MResourceFile* file, uint32_t index);

    const GameSettingsAccess* general = nullptr;
    // The world's game control, lent by whoever makes this ready before Initialize.
    GameControl* gameControl = nullptr;
    ThumbnailManager* thumbnailManager = nullptr;
    Scenario* scenario = nullptr;
    char fileName[256] = {};
    bool unsavedResult = false;
    char scenarioFileNames[kMaxScenarios][256] = {};
    uint32_t scenarioCount = 0;

private:
    // What the file's steps log, its records named "score table".
    static constexpr player_file::Texts kFileTexts{"Could not initialize path to the preferences directory.",
                                                   "Could not open existing high scores resource file.",
                                                   "Could not create new high scores resource file.", "score table"};

    // The name `step` places after `name` among the scenarios with tables
    // (found first when none are known yet); for a name not among them, the
    // first scenario's when `firstWhenUnknown`, else `name` itself; null
    // when no scenario has a table.
    const char* ScenarioFileNameAfter(const char* name, uint32_t step, bool firstWhenUnknown);
    ScoreTablePropertiesResource* Table(uint32_t index) const;
    ScoreTablePropertiesResource* CurrentTable(uint32_t* gameType);
    // Takes the picture out of the store when no entry of any table names it.
    void ReleasePicture(uint32_t pictureID);
    // True while the file being read is of the other byte order.
    bool readingForeignFile = false;
    // Last, so that `scoreTableManager` names this one only while it is whole.
    InstanceSlot<ScoreTableManager> instanceSlot{scoreTableManager, this};
};

extern ScoreTableManager scoreTableManager;

// What a score table needs of the running game: the settings in force (its
// game type and difficulty) and the world's game control, bound the way the
// manager binds them. The tables themselves are the manager's records;
// nothing in the game makes one of these.
class ScoreTable
{
public:
    // Set before Initialize: the settings in force and the world's game control.
    const GameSettingsAccess* settingsAccess = nullptr;

    // Binds both; true (and initialized) when both are there.
    bool Initialize();

    const GameSettingsAccess* general = nullptr;
    GameControl* gameControl = nullptr;
    int32_t initialized = 0;
};
