/*
 * Takes a game through the scenario's level list and turns the chosen entry into the current
 * level. BeginNewGame and BeginNextLevel settle the level index, then SetUpNewLevel fetches the
 * record, lets the GameLevel member build its state from it and copies out what the screens show.
 * These paths bind the level list first, because the list pointer and the count both come from the
 * level manager. The clock and the table have to be lent before Initialize, which is also the one
 * place that binds the map manager GetLevelInformation needs.
 */
#include "GameControl.h"

#include <cstring>

#include "GameLevelManager.h"
#include "Logger.h"
#include "MStringLocalizer.h"
#include "MapManager.h"
#include "MapRecord.h"
#include "VideoTimer.h"
#include "WorldTables.h"


namespace {

// At most 63 bytes are copied into the zeroed 256, so the result is terminated even when the
// stored name fills its field. Without a movie the name stays empty.
void CopyMovie(char (&destination)[256], int32_t has, const char (&name)[64])
{
    std::memset(destination, 0, sizeof destination);
    if (has != 0)
        std::memcpy(destination, name, sizeof name - 1);
}

} // namespace

GameControl::GameControl() = default;

GameControl::~GameControl() = default;

bool GameControl::Initialize()
{
    TRACE_FUNCTION();
    // Each missing piece returns before `initialized` is set, though a manager found earlier in
    // the call stays bound.
    if (videoTimer == nullptr)
    {
        LOG_MESSAGE("No clock was lent to the game control.");
        TRACE_FAILURE();
        return false;
    }
    levelManager = WorldTables::Records(tables, &WorldRecords::levels);
    if (levelManager == nullptr)
    {
        LOG_MESSAGE("The GameLevelManager singleton pointer could not be obtained.");
        TRACE_FAILURE();
        return false;
    }
    mapManager = WorldTables::Records(tables, &WorldRecords::maps);
    if (mapManager == nullptr)
    {
        LOG_MESSAGE("The MapManager singleton pointer could not be obtained.");
        TRACE_FAILURE();
        return false;
    }
    initialized = 1;
    return true;
}

uint32_t GameControl::NumberLevels() const
{
    // Before start-up has bound it (a screen's test), the level manager is
    // found through the table.
    const GameLevelManager* levels =
        levelManager != nullptr ? levelManager : WorldTables::Records(tables, &WorldRecords::levels);
    if (levels == nullptr)
        return 0;
    const uint32_t count = levels->progression.levelCount;
    // The stored count is capped at the size of the entry table, so a position below the returned
    // number stays inside the list.
    return count < GameLevelLayout::kProgressionEntries ? count : GameLevelLayout::kProgressionEntries;
}

bool GameControl::BindLevelList()
{
    // Before start-up has bound it (a screen's test), the level manager is
    // found through the table.
    if (levelManager == nullptr)
        levelManager = WorldTables::Records(tables, &WorldRecords::levels);
    if (levelManager == nullptr)
        return false;
    // The list pointer is taken once and then kept, while the count is read again on each call.
    if (levelList == nullptr)
        levelList = levelManager->progression.entries;
    numberLevels = NumberLevels();
    return true;
}

const GameLevelPropertiesResource* GameControl::LevelRecordOf(uint32_t resourceIndex, int32_t reported) const
{
    TRACE_FUNCTION();
    // The level manager is used without a test, so callers run BindLevelList first. `reported`
    // changes only the number in the second log message.
    if (levelManager->GetResource(resourceIndex) == nullptr)
    {
        LOG_FORMAT("Could not get game level with resource index %d.", static_cast<int>(resourceIndex));
        TRACE_FAILURE();
        return nullptr;
    }
    const GameLevelPropertiesResource* record = levelManager->GetGameLevel(resourceIndex);
    if (record == nullptr)
    {
        LOG_FORMAT("Could not get resource data for level %d.", static_cast<int>(reported));
        TRACE_FAILURE();
    }
    return record;
}

bool GameControl::BeginNewGame(uint32_t index, uint32_t startScore, int32_t startMoney, double totalTime)
{
    TRACE_FUNCTION();
    // The result can be ignored here: if no manager was ever bound, numberLevels still has its
    // starting 0 and the test below stops the game.
    BindLevelList();
    // A scenario without levels has nothing to play: no game starts.
    if (numberLevels == 0)
    {
        LOG_MESSAGE("The scenario has no levels; a new game cannot start.");
        TRACE_FAILURE();
        gameActive = 0;
        return false;
    }
    gameActive = 1;
    gameEnded = 0;
    gameOver = 0;
    // An index past the list starts at the first level, whereas SetUpNewLevel clamps to the last:
    // with 5 levels, index 7 becomes 0 here.
    levelIndex = index < numberLevels ? static_cast<int32_t>(index) : 0;
    score = startScore;
    money = startMoney;
    componentsCollected = 0;
    totalGameTime = totalTime;
    // Must be zero before SetUpNewLevel, which adds the level clock to the total; otherwise time
    // from an earlier game would count in this one.
    levelClock = 0.0;
    if (!SetUpNewLevel())
    {
        // A level that cannot be set up is not played.
        gameActive = 0;
        return false;
    }
    return true;
}

bool GameControl::BeginNextLevel()
{
    TRACE_FUNCTION();
    BindLevelList();
    // Zero is tested first because the unsigned subtraction would wrap. With 5 levels, index 4
    // stops here, and so does the starting -1, which becomes a huge number in the cast.
    if (numberLevels == 0 || static_cast<uint32_t>(levelIndex) >= numberLevels - 1)
        return false;
    levelIndex++;
    // True from this method means the index moved on. Whether the set-up worked shows in
    // levelRecord, which is null after a failure.
    SetUpNewLevel();
    return true;
}

bool GameControl::SetUpNewLevel()
{
    TRACE_FUNCTION();
    // Dropped first, so every failure below leaves no current level and CurrentBillboardTables
    // answers null.
    levelRecord = nullptr;
    if (!BindLevelList() || numberLevels == 0)
    {
        LOG_MESSAGE("The scenario has no levels to set up.");
        TRACE_FAILURE();
        return false;
    }
    if (levelIndex < 0)
        levelIndex = 0;
    if (static_cast<uint32_t>(levelIndex) >= numberLevels)
        levelIndex = static_cast<int32_t>(numberLevels - 1);
    componentsCollected = 0;
    LOG_FORMAT("Setting up level %d.", static_cast<int>(levelIndex));

    const GameLevelProgressionEntry& entry = levelList[levelIndex];
    levelResourceID = entry.gameLevelID;
    levelResourceIndex = entry.gameLevelIndex;
    char name[256];
    // The name is copied so that it can be terminated without touching the list. It is also the
    // key for the localizer, and is shown unchanged when no translation is found.
    std::memcpy(name, entry.levelName, sizeof name);
    name[sizeof name - 1] = '\0';
    char localized[256] = {};
    if (MStringLocalizer::stringLocalizer != nullptr &&
        MStringLocalizer::stringLocalizer->CopyLocalizedString(name, localized, sizeof localized))
        levelName = localized;
    else
        levelName = name;

    const GameLevelPropertiesResource* record = LevelRecordOf(levelResourceIndex, levelIndex);
    if (record == nullptr)
        return false;
    // Binds the sprite and music managers that InitializeGameLevel uses for billboards and tracks,
    // so it has to run first.
    level.Initialize();
    // This pointer refers to the level manager's record, while `level` works from its own copy.
    // That is why ForgetLevelRecord must be called before the manager's records are deleted.
    levelRecord = record;
    level.InitializeGameLevel(record);

    // The time of the level just left moves into the total: 300 and 45 become 345 and 0. A set-up
    // that failed above leaves both clocks as they were.
    totalGameTime += levelClock;
    levelClock = 0.0;
    levelTimeLimit = level.levelTimeLimit;
    levelTimeRemainingLimit = level.levelTimeLimit;
    // A level without components gives no share rather than an infinite one.
    componentShare = level.numberComponents != 0 ? 1.0 / static_cast<double>(level.numberComponents) : 0.0;
    if (levelStageSetting != nullptr)
        *levelStageSetting = 1;
    CopyMovie(introMovieName, level.hasIntroMovie, level.introMovieName);
    CopyMovie(endMovieName, level.hasEndMovie, level.endMovieName);
    LOG_FORMAT("Initialized level %d.", static_cast<int>(levelIndex));
    return true;
}

void GameControl::EndCurrentGame()
{
    TRACE_FUNCTION();
    gameActive = 0;
    gameEnded = 1;
    gameOver = 1;
    // The level clock is not cleared here, so call this once per game; BeginNewGame zeroes it.
    totalGameTime += levelClock;
}

bool GameControl::GetLevelInformation(uint32_t position, const char** outLevelName, const char** outMapName,
                                      const char** outMapDescription, const char** outMapLocation,
                                      const char** outMapAuthor)
{
    TRACE_FUNCTION();
    if (!BindLevelList() || numberLevels == 0)
    {
        LOG_MESSAGE("The scenario has no levels to describe.");
        TRACE_FAILURE();
        return false;
    }
    // A position past the end describes the last level. The game's own levelIndex is not touched
    // by this query.
    if (position >= numberLevels)
        position = numberLevels - 1;
    const GameLevelProgressionEntry& entry = levelList[position];
    // Set before the lookups, so the caller has the level name even if the map cannot be found. A
    // null output pointer means the text is not wanted.
    if (outLevelName != nullptr)
        *outLevelName = entry.levelName;
    const GameLevelPropertiesResource* record =
        LevelRecordOf(entry.gameLevelIndex, static_cast<int32_t>(entry.gameLevelIndex));
    if (record == nullptr)
        return false;
    uint32_t mapResourceIndex = 0;
    if (mapManager == nullptr || !mapManager->GetResourceIndex(record->mapID, &mapResourceIndex))
    {
        LOG_FORMAT("Could not get map with resource ID %d.", static_cast<int>(record->mapID));
        TRACE_FAILURE();
        return false;
    }
    if (mapManager->GetResource(mapResourceIndex) == nullptr)
    {
        LOG_FORMAT("Could not get background m ap with resource index %d.", static_cast<int>(mapResourceIndex));
        TRACE_FAILURE();
        return false;
    }
    if (mapManager->GetResourceDataPointer(mapResourceIndex) == nullptr)
    {
        LOG_FORMAT("Could not get resource data for map %d.", static_cast<int>(mapResourceIndex));
        TRACE_FAILURE();
        return false;
    }
    // The text getters count maps from kFirstMapID, unlike the resource index used above: a map ID
    // of kFirstMapID + 3 gives 3.
    const int32_t mapIndex = static_cast<int32_t>(record->mapID - MapRecord::kFirstMapID);
    // The texts are held in members so that the returned pointers outlive the call. The next
    // successful query replaces them.
    mapNameText = mapManager->GetMapName(mapIndex);
    mapDescriptionText = mapManager->GetMapDescription(mapIndex);
    mapLocationText = mapManager->GetMapLocation(mapIndex);
    mapAuthorText = mapManager->GetMapAuthor(mapIndex);
    if (outMapName != nullptr)
        *outMapName = mapNameText.Data();
    if (outMapDescription != nullptr)
        *outMapDescription = mapDescriptionText.Data();
    if (outMapLocation != nullptr)
        *outMapLocation = mapLocationText.Data();
    if (outMapAuthor != nullptr)
        *outMapAuthor = mapAuthorText.Data();
    return true;
}

const BillboardTables* GameControl::CurrentBillboardTables() const
{
    // `level` keeps an earlier level's tables after a failed set-up, so levelRecord decides
    // whether they count as current.
    return levelRecord != nullptr ? &level.billboards : nullptr;
}

const BillboardTables* CurrentLevelBillboardTables(const void* control)
{
    // The cast is unchecked: `control` must really point to a GameControl.
    return control != nullptr ? static_cast<const GameControl*>(control)->CurrentBillboardTables() : nullptr;
}
