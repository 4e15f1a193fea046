/*
 * Keeps the running game's flags and level index, and answers questions about levels from the
 * level manager's progression table. A level number leads to a progression entry, the entry's
 * gameLevelIndex to a level record, and the record's mapIndex to the map's texts. Beginning a game
 * sets the flags, then selects the level, which refreshes the level count, intro movie and
 * objective text. Level names and map texts are handed out as pointers into buffers of the object,
 * so a later query overwrites them.
 */
#include "GameControl.h"

#include <cstdio>
#include <cstring>

#include "GameLevelManager.h"
#include "Logger.h"
#include "MapManager.h"

// Null before any constructor runs, so the object defined next can register itself here.
GameControl* GameControl::gameControl = nullptr;
GameControl gameControl;

GameControl::GameControl()
{
    gameControl = this;
}

GameControl::~GameControl()
{
    // A control constructed later has taken the pointer over; destroying an older one must leave
    // that registration alone.
    if (gameControl == this)
        gameControl = nullptr;
}

bool GameControl::Initialize()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The game control is not built yet.");
    initialized = 1;
    return true;
}

void GameControl::BeginGame(int32_t index)
{
    TRACE_FUNCTION();
    gameActive = 1;
    gameEnded = 0;
    gameOver = 0;
    SelectLevel(index);
}

// The level index and its texts stay as they were; only the two flags change.
void GameControl::EndCurrentGame()
{
    TRACE_FUNCTION();
    gameActive = 0;
    gameEnded = 1;
}

const BillboardTables* GameControl::CurrentBillboardTables() const
{
    return nullptr;
}

const BillboardTables* CurrentLevelBillboardTables()
{
    return GameControl::gameControl != nullptr ? GameControl::gameControl->CurrentBillboardTables() : nullptr;
}

namespace {

// Copies a record text that may fill its field without a terminator.
template <size_t N>
void CopyRecordText(char (&destination)[256], const char (&source)[N])
{
    const size_t length = strnlen(source, N);
    // Keeps at most 255 characters, leaving room for the terminator: a full 300-character source
    // is cut to 255, a full 64-character one is copied whole.
    const size_t kept = length < sizeof destination - 1 ? length : sizeof destination - 1;
    std::memcpy(destination, source, kept);
    destination[kept] = '\0';
}

// Null without a manager or with an empty progression. A level past the end gets the last entry:
// with 10 levels, level 12 reads entry 9.
const GameLevelProgressionEntry* ProgressionEntry(uint32_t level)
{
    const GameLevelManager* levels = GameLevelManager::gameLevelManager;
    if (levels == nullptr)
        return nullptr;
    const uint32_t count = levels->progression.levelCount;
    if (count == 0)
        return nullptr;
    // The count is capped at the table's size; being non-zero here, it keeps limit - 1 from
    // wrapping.
    const uint32_t limit = count < GameLevelLayout::kProgressionEntries ? count : GameLevelLayout::kProgressionEntries;
    return &levels->progression.entries[level < limit ? level : limit - 1];
}

const GameLevelPropertiesResource* LevelRecord(uint32_t level)
{
    const GameLevelProgressionEntry* entry = ProgressionEntry(level);
    if (entry == nullptr || entry->gameLevelID == GameLevelManager::kNone)
        return nullptr;
    // The manager needs no second null check, since an entry was found through it.
    return GameLevelManager::gameLevelManager->GetGameLevel(entry->gameLevelIndex);
}

void CopyText(char (&destination)[256], const MString& text)
{
    std::snprintf(destination, sizeof destination, "%s", text.Data());
}

} // namespace

uint32_t GameControl::NumberOfLevels() const
{
    const GameLevelManager* levels = GameLevelManager::gameLevelManager;
    if (levels == nullptr)
        return 0;
    const uint32_t count = levels->progression.levelCount;
    return count < GameLevelLayout::kProgressionEntries ? count : GameLevelLayout::kProgressionEntries;
}

bool GameControl::GetLevelInformation(unsigned long level, char** progressionName, char** mapName,
                                      char** description, char** location, char** author)
{
    TRACE_FUNCTION();
    const GameLevelProgressionEntry* entry = ProgressionEntry(static_cast<uint32_t>(level));
    if (entry == nullptr)
    {
        LOG_FORMAT("Could not get game level with resource index %d.", static_cast<int>(level));
        TRACE_FAILURE();
        return false;
    }
    // The name is handed out before the record and map are checked, so a failure further down
    // still leaves it set.
    CopyRecordText(levelInformationTexts[0], entry->levelName);
    if (progressionName != nullptr)
        *progressionName = levelInformationTexts[0];
    const GameLevelPropertiesResource* record = LevelRecord(static_cast<uint32_t>(level));
    const MapManager* maps = MapManager::mapManager;
    if (record == nullptr || maps == nullptr || !maps->BackgroundMapExists(static_cast<int32_t>(record->mapIndex)))
    {
        LOG_FORMAT("Could not get game level with resource index %d.", static_cast<int>(entry->gameLevelIndex));
        TRACE_FAILURE();
        return false;
    }
    const int32_t map = static_cast<int32_t>(record->mapIndex);
    CopyText(levelInformationTexts[1], maps->GetMapName(map));
    CopyText(levelInformationTexts[2], maps->GetMapDescription(map));
    CopyText(levelInformationTexts[3], maps->GetMapLocation(map));
    CopyText(levelInformationTexts[4], maps->GetMapAuthor(map));
    char** targets[4] = {mapName, description, location, author};
    // Slot 0 holds the progression name, hence the shift: mapName gets slot 1, author slot 4.
    for (int i = 0; i < 4; ++i)
        if (targets[i] != nullptr)
            *targets[i] = levelInformationTexts[i + 1];
    return true;
}

const char* GameControl::GetGameLevelName()
{
    const GameLevelProgressionEntry* entry = ProgressionEntry(static_cast<uint32_t>(levelIndex < 0 ? 0 : levelIndex));
    if (entry == nullptr)
        return "";
    // Shares slot 0 with GetLevelInformation.
    CopyRecordText(levelInformationTexts[0], entry->levelName);
    return levelInformationTexts[0];
}

const GameLevelPropertiesResource* GameControl::CurrentLevelRecord() const
{
    return LevelRecord(static_cast<uint32_t>(levelIndex < 0 ? 0 : levelIndex));
}

void GameControl::SelectLevel(int32_t index)
{
    levelIndex = index < 0 ? 0 : index;
    numberLevels = NumberOfLevels();
    // Emptied first, so a level without a record doesn't keep the previous level's texts.
    introMovieName[0] = '\0';
    levelObjectiveText[0] = '\0';
    const GameLevelPropertiesResource* record = CurrentLevelRecord();
    if (record == nullptr)
        return;
    CopyRecordText(introMovieName, record->introMovie);
    CopyRecordText(levelObjectiveText, record->objectiveText);
}
