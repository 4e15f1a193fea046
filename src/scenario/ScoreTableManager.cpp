/*
 * Ranks finished games in high score tables, one for each combination of scenario file name, game
 * type and difficulty, and keeps them in a file together with the pilots' pictures. Initialize
 * must succeed first, because it binds the settings, game control, thumbnails and scenario the
 * rest relies on. A result enters through AddScoreToTable, which finds or creates the current
 * table, ranks the result, shifts the entries below it and marks the change as unsaved;
 * SaveHighScoreTables writes tables and pictures and clears that mark. Reading runs the shared
 * record pattern with this class's hooks, then loads the pictures the entries refer to.
 */
#include "ScoreTableManager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "GameControl.h"
#include "Logger.h"
#include "MFile.h"
#include "MPath.h"
#include "MResource.h"
#include "MResourceFile.h"
#include "PlayerFile.h"
#include "PropertiesReading.h"
#include "ProgramRandom.h"
#include "SavedGame.h"
#include "Scenario.h"
#include "SingletonLookup.h"
#include "ThumbnailManager.h"

using namespace ScoreTableLayout;

ScoreTableManager* ScoreTableManager::scoreTableManager = nullptr;
ScoreTableManager scoreTableManager;

namespace {

constexpr uint32_t kDescriptionNameLength = 36;

// The names of the pilots of a new table.
constexpr const char* kDefaultNames[50] = {
    "Ace Varga",     "Mira Tolland",  "Jun Okabe",     "Petra Lind",    "Hal Brennan",   "Sasha Reyes",
    "Tomas Quill",   "Ines Okafor",   "Rudy Marsh",    "Lena Strand",   "Kofi Asante",   "Vera Holm",
    "Dario Fenn",    "Yuki Sato",     "Bram Castell",  "Noor Haddad",   "Otto Reiner",   "Cleo Wynn",
    "Max Duval",     "Ada Kerr",      "Felix Rowan",   "Tess Almond",   "Igor Pavlik",   "Rosa Lucero",
    "Niko Salo",     "Jade Mercer",   "Omar Sayed",    "Kit Farrow",    "Luca Bianchi",  "Elsa Norberg",
    "Sam Arden",     "Hana Kim",      "Theo Grant",    "Maja Berg",     "Vic Lowell",    "Ruth Ember",
    "Pax Holloway",  "Zora Blake",    "Ivo Stern",     "Nell Harper",   "Gus Tavares",   "Aiko Mori",
    "Rex Calder",    "Una Frey",      "Leo Marchetti", "Dana Vos",      "Cyrus Vale",    "Wren Adler",
    "Boris Kade",    "Lily Ashford",
};

// The ratio of score to time by which game type 2 ranks; 0 without a time.
float ScoreRate(uint32_t score, float time)
{
    // The test avoids a division by zero and puts an entry without a time at the bottom: 3000
    // points in a time of 120 give 25, in a time of 0 they give 0.
    return time > 0.0f ? static_cast<float>(score) / time : 0.0f;
}

// The table held at a slot of a manager's table, or null when the slot holds no whole table.
const ScoreTablePropertiesResource* HeldTable(const MResource* held)
{
    // The length is checked before the cast, so that no field is read beyond the end of a short
    // record. A longer record is accepted.
    if (held == nullptr || held->GetResourceDataPointer() == nullptr || held->GetResourceLength() < kRecordSize)
        return nullptr;
    return reinterpret_cast<const ScoreTablePropertiesResource*>(held->GetResourceDataPointer());
}

bool SameTable(const ScoreTablePropertiesResource* t, const char* scenarioFileName, uint32_t gameType,
               uint32_t difficulty)
{
    // The scenario's title is not part of the key: a scenario renamed inside its file keeps its
    // tables, while one stored under another file name gets new ones.
    return t != nullptr && t->gameType == gameType && t->difficulty == difficulty &&
           std::strncmp(t->scenarioFileName, scenarioFileName, sizeof(t->scenarioFileName)) == 0;
}

// Binds the settings handed in (when they tell the game type and
// difficulty) and the lent game control, as the manager and a table do;
// false after the log line of the first one missing.
bool BindGame(const GameSettingsAccess* settingsAccess, const GameSettingsAccess*& general, GameControl*& gameControl)
{
    // Settings that lack either pointer count as missing altogether, because CurrentTable later
    // dereferences both without a test of its own.
    const GameSettingsAccess* settings =
        settingsAccess != nullptr && settingsAccess->gameType != nullptr && settingsAccess->difficulty != nullptr
            ? settingsAccess
            : nullptr;
    // The game control is lent beforehand, so it is passed as both target and source.
    return ObtainSingleton(general, settings, "The General singleton pointer could not be obtained.") &&
           ObtainSingleton(gameControl, gameControl, "The game control was not lent to the score table.");
}

} // namespace

bool ScoreTableManager::Initialize(const char* name)
{
    TRACE_FUNCTION();
    if (!RefuseSecondSetUp(initialized, "ScoreTableManager"))
    {
        TRACE_FAILURE();
        return false;
    }
    // The chain stops at the first step that fails, so the record table is set up only once
    // everything it works with has been bound.
    if (!BindGame(settingsAccess, general, gameControl) ||
        !ObtainSingleton(thumbnailManager, ThumbnailManager::thumbnailManager,
                         "The ThumbnailManager singleton pointer could not be obtained.") ||
        !ObtainSingleton(scenario, Scenario::scenario, "The Scenario singleton pointer could not be obtained.") ||
        !SetUpTable(kType, kFirstID, kCapacity, "score table"))
    {
        TRACE_FAILURE();
        return false;
    }
    // The name is copied last, so a failed set-up leaves the old one in place. A null name becomes
    // an empty one, and a name too long for the array is cut.
    std::snprintf(fileName, sizeof(fileName), "%s", name != nullptr ? name : "");
    return true;
}

bool ScoreTable::Initialize()
{
    // Unlike the manager, a table may be initialized again; the flag follows the latest attempt,
    // so a failed one takes it back to 0.
    initialized = BindGame(settingsAccess, general, gameControl) ? 1 : 0;
    return initialized != 0;
}

// ---- The file --------------------------------------------------------------

bool ScoreTableManager::ReadHighScoreTables()
{
    // What the file holds is taken as far as it goes: the read always counts.
    return player_file::ReadRecords(__func__, *this, fileName, kFileTexts, nullptr,
                                    "Number of score table resources now %d.", [this](MResourceFile& file) {
                                        ReadScoreTableResources(&file);
                                        return true;
                                    });
}

bool ScoreTableManager::ReadScoreTableResources(MResourceFile* file)
{
    TRACE_FUNCTION();
    // An older table is kept as stored, but only when it holds a whole one.
    static constexpr ReadingTexts kTexts{
        "ScoreTableManager object is not initialized.", "Could not load score table resources from the resource file.",
        "There were problems finding all the external references for the score table."};
    // FlipNecessaryBytes looks at this flag while the records are being read, so it has to be set
    // before the call.
    readingForeignFile = MFile::currentEndianness != MFile::hostEndianness;
    const bool read = ReadManagedResources(
        orvexTraceScope_, initialized != 0, file,
        ManagerReadingRules(kFirstID, kLastID, kRecordSize, kOwnFields, true, kTexts),
        ManagerReadingHooks<&ScoreTableManager::UpdateScoreTableResource, &ScoreTableManager::FlipNecessaryBytes,
                            &ScoreTableManager::UpdateExternalReferences,
                            &ScoreTableManager::ValidateScoreTableProperties>(this),
        nullptr);
    // Cleared ahead of the test below, so that a failed read does not leave the flag set for later
    // calls.
    readingForeignFile = false;
    if (!read)
        return false;
    // Pictures come after the records, since the entries hold the IDs to look for. The result is
    // ignored: a picture that cannot be read costs the entry its picture, not the table.
    for (uint32_t i = 0; i < table.Count(); i++)
        LoadScoreTableThumbnails(file, i);
    return true;
}

bool ScoreTableManager::SaveHighScoreTables()
{
    TRACE_FUNCTION();
    // With no tables the save stops before a file is begun, so whatever the disk holds stays
    // there.
    if (table.Count() == 0)
    {
        LOG_MESSAGE("There are no high scores to save.");
        TRACE_FAILURE();
        return false;
    }
    MPath path;
    MResourceFile file;
    if (!player_file::Create(file, path, fileName, kType, kFileTexts))
    {
        TRACE_FAILURE();
        return false;
    }
    if (!AddResourcesToResourceFile(&file))
    {
        // The container's destructor discards the file begun; the old one stays.
        LOG_MESSAGE("Could not add high scores resource to resource file.");
        TRACE_FAILURE();
        return false;
    }
    // Pictures are added only when the range holds some, so a save without pictures does not
    // depend on that call. Closing comes last and counts as part of the save: a failure there is
    // reported like a failed write.
    if ((thumbnailManager->GetResourceCountInRange(kFirstPictureID, kLastPictureID) > 0 &&
         !thumbnailManager->AddResourcesToResourceFile(&file, kFirstPictureID, kLastPictureID)) ||
        !file.CloseResourceFile())
    {
        LOG_MESSAGE("Could not write the high scores resource file.");
        TRACE_FAILURE();
        return false;
    }
    // Reached only after the file has closed successfully; each earlier return leaves the mark as
    // it was, so the result still counts as unsaved.
    unsavedResult = false;
    return true;
}

// ---- Tables ------------------------------------------------------------------

ScoreTablePropertiesResource* ScoreTableManager::Table(uint32_t index) const
{
    return player_file::RecordAt<ScoreTablePropertiesResource>(*this, index, kFileTexts);
}

bool ScoreTableManager::CreateAllScoreTables(const MString& scenarioFileName, const MString& scenarioName)
{
    TRACE_FUNCTION();
    // Four game types by five difficulties make 20 tables. A combination that already exists is
    // refused by the call and its result ignored, so running this again adds only what is missing.
    for (uint32_t gameType = 0; gameType < 4; gameType++)
        for (uint32_t difficulty = 0; difficulty < 5; difficulty++)
            CreateNewDefaultScoreTable(scenarioFileName.Data(), scenarioName.Data(), gameType, difficulty);
    return true;
}

// Slots without a whole table are passed over, so a damaged record does not count as an existing
// table.
bool ScoreTableManager::ScoreTableExists(const char* scenarioFileName, uint32_t gameType,
                                         uint32_t difficulty) const
{
    if (scenarioFileName == nullptr)
        return false;
    for (uint32_t i = 0; i < table.Count(); i++)
        if (SameTable(HeldTable(table[i]), scenarioFileName, gameType, difficulty))
            return true;
    return false;
}

// Refuses a second table for the same key, because the lookups stop at the first match and would
// never reach it. A return of 0 means nothing was created.
uint32_t ScoreTableManager::CreateNewDefaultScoreTable(const char* scenarioFileName, const char* scenarioName,
                                                       uint32_t gameType, uint32_t difficulty)
{
    if (scenarioFileName == nullptr || scenarioName == nullptr || !CheckReady())
        return 0;
    if (ScoreTableExists(scenarioFileName, gameType, difficulty))
    {
        LOG_FORMAT("Score table for \"%s\" already exists.", scenarioFileName);
        return 0;
    }
    // The zero fill ends the names copied below, as each copy leaves the last byte alone. It also
    // gives the default entries a time of 0, which game types 2 and 3 treat as no result yet, so
    // real results pass them easily.
    ScoreTablePropertiesResource r{};
    VersionedRecordHeader::Make(kType).Write(r.header, false);
    std::strncpy(r.scenarioFileName, scenarioFileName, sizeof(r.scenarioFileName) - 1);
    std::strncpy(r.scenarioName, scenarioName, sizeof(r.scenarioName) - 1);
    r.gameType = gameType;
    r.difficulty = difficulty;
    uint32_t now[6];
    player_file::CurrentDate(now);
    for (uint32_t i = 0; i < kEntries; i++)
    {
        ScoreTableEntry& e = r.entries[i];
        // A draw of 0.5 picks name 25; a draw of 1.0 would give 50, one past the end, and is held
        // to 49 below. Draws are independent, so a name can appear more than once.
        const auto pick = static_cast<uint32_t>(50.0 * programRandom.Unit());
        std::strncpy(e.pilotName, kDefaultNames[std::min(pick, 49u)], sizeof(e.pilotName) - 1);
        // The scores fall from 2000 in steps of 100, which gives the descending order RankInTable
        // expects. The subtraction is unsigned and would wrap for an index above 20.
        e.score = 2000 - 100 * i;
        std::copy(now, now + 6, e.entryDate);
        e.pictureID = kNone;
    }
    // Game type 2 at difficulty 3 ends in "CD". At most 36 characters of the file name, a space
    // and two letters fit the buffer easily. Long names may share a description, which does no
    // harm because tables are found by the fields in the record.
    char description[64];
    std::snprintf(description, sizeof(description), "%.*s %c%c", static_cast<int>(kDescriptionNameLength),
                  scenarioFileName, static_cast<char>('A' + gameType % 26), static_cast<char>('A' + difficulty % 26));
    static constexpr NewRecordTexts kTexts{"Could not create a new score table resource.",
                                           "Could not create the resource data for the new score table.",
                                           "Could not add new score table resource to score table list."};
    uint32_t index = 0;
    AddCountedRecord(kType, kFirstID, description, &r, kRecordSize, kTexts, "Number of score table resources now %d.",
                     index, [](uint32_t) {});
    return index;
}

// Finds the table for a key and creates it when there is none. The pointer leads into the data
// held by the list, so a change made through it changes the stored table itself.
ScoreTablePropertiesResource* ScoreTableManager::GetScoreTableResource(const char* scenarioFileName,
                                                                       const char* scenarioName, uint32_t gameType,
                                                                       uint32_t difficulty)
{
    if (scenarioFileName == nullptr)
        return nullptr;
    if (!ScoreTableExists(scenarioFileName, gameType, difficulty))
    {
        LOG_FORMAT("Creating new score table for scenario \"%s\".", scenarioFileName);
        CreateNewDefaultScoreTable(scenarioFileName, scenarioName != nullptr ? scenarioName : "", gameType,
                                   difficulty);
    }
    // The table is searched for by its key whether it was just created or not, so a failed
    // creation ends in null here.
    for (uint32_t i = 0; i < table.Count(); i++)
        if (SameTable(HeldTable(table[i]), scenarioFileName, gameType, difficulty))
            return reinterpret_cast<ScoreTablePropertiesResource*>(table[i]->GetResourceDataPointer());
    return nullptr;
}

// ---- Ranking -------------------------------------------------------------------

uint32_t ScoreTableManager::RankInTable(const ScoreTablePropertiesResource& t, uint32_t gameType, uint32_t score,
                                        float gameTime)
{
    // The entries are kept best first, so a result that does not beat the last one beats none.
    const ScoreTableEntry& last = t.entries[kEntries - 1];
    const float rate = ScoreRate(score, gameTime);
    // The last entry decides first whether the result qualifies at all.
    switch (gameType)
    {
    case 2:
        // Equal rates do not qualify: against a last entry of 2000 in 100, which is 20, a result
        // of 2400 in 120 gets no rank.
        if (!(rate > ScoreRate(last.score, last.gameTime)))
            return kNoRank;
        break;
    case 3:
        // A shorter time is better here. A last time below 1 is taken as a place not yet filled,
        // so it does not turn a result away.
        if (!(gameTime < last.gameTime) && last.gameTime >= 1.0f)
            return kNoRank;
        break;
    default:
        if (score <= last.score)
            return kNoRank;
        break;
    }
    // The first entry beaten gives the rank, counted from 0. With scores of 2000, 1900 and 1800, a
    // result of 1850 gets rank 2; one of 1900 gets it too, since the older of two equal entries
    // stays ahead.
    for (uint32_t i = 0; i < kEntries; i++)
    {
        const ScoreTableEntry& e = t.entries[i];
        bool above = false;
        switch (gameType)
        {
        case 2:
            above = rate > ScoreRate(e.score, e.gameTime);
            break;
        case 3:
            // Entries without a time rank below a result that has one: with times of 90, 120 and
            // 0, a result of 100 gets rank 1.
            above = gameTime < e.gameTime || e.gameTime <= 0.0f;
            break;
        default:
            above = score > e.score;
            break;
        }
        if (above)
            return i;
    }
    return kNoRank;
}

// Picks the table by the settings and scenario as they are now and passes back the game type to
// rank by. Because a missing table is created on the way, even a question such as GetScoreRank can
// add one to the list. Null is returned before set-up or when no table could be made.
ScoreTablePropertiesResource* ScoreTableManager::CurrentTable(uint32_t* gameType)
{
    if (initialized == 0 || general == nullptr || scenario == nullptr)
        return nullptr;
    *gameType = *general->gameType;
    return GetScoreTableResource(scenario->fileName.Data(), scenario->name.Data(), *general->gameType,
                                 *general->difficulty);
}

// Tells the rank AddScoreToTable would give the same result, without entering it.
uint32_t ScoreTableManager::GetScoreRank(uint32_t score, uint32_t levelIndex, float gameTime)
{
    (void)levelIndex; // the level reached does not rank
    uint32_t gameType = 0;
    const ScoreTablePropertiesResource* t = CurrentTable(&gameType);
    return t != nullptr ? RankInTable(*t, gameType, score, gameTime) : kNoRank;
}

// Compares with the last entry alone, so the answer is true for a result that would just enter the
// table, not only for one that would lead it.
bool ScoreTableManager::PlayerIsTopAce(uint32_t score, uint32_t levelIndex, float gameTime)
{
    (void)levelIndex;
    uint32_t gameType = 0;
    const ScoreTablePropertiesResource* t = CurrentTable(&gameType);
    if (t == nullptr)
        return false;
    const ScoreTableEntry& last = t->entries[kEntries - 1];
    switch (gameType)
    {
    case 2:
        return gameTime != 0.0f && ScoreRate(score, gameTime) > ScoreRate(last.score, last.gameTime);
    case 3:
        return gameTime < last.gameTime || last.gameTime < 1.0f;
    default:
        return score > last.score;
    }
}

// Enters a result and returns its rank, or kNoRank with the entries unchanged when it does not
// qualify. The change stays in memory until SaveHighScoreTables is called.
uint32_t ScoreTableManager::AddScoreToTable(const char* pilotName, uint32_t score, uint32_t levelIndex,
                                            float gameTime, const Thumbnail* picture)
{
    TRACE_FUNCTION();
    uint32_t gameType = 0;
    ScoreTablePropertiesResource* t = CurrentTable(&gameType);
    if (t == nullptr)
        return kNoRank;
    const uint32_t rank = RankInTable(*t, gameType, score, gameTime);
    if (rank == kNoRank)
        return kNoRank;
    // The last entry drops out (or is replaced): its picture goes with it
    // unless another entry shows it too.
    const uint32_t droppedPicture = t->entries[kEntries - 1].pictureID;
    // Moves the entries from the rank on down by one, overwriting the last. In a table of ten,
    // rank 2 moves seven entries and rank 9 moves none. Source and target overlap, which memmove
    // allows.
    std::memmove(&t->entries[rank + 1], &t->entries[rank], (kEntries - 1 - rank) * sizeof(ScoreTableEntry));
    ScoreTableEntry& e = t->entries[rank];
    // The slot still holds the bytes of the entry just moved down, or of the one dropped, so it is
    // wiped; the zeros also end the name copied below.
    std::memset(&e, 0, sizeof(e));
    // This has to come before the release: when the last entry is replaced in place, its old ID
    // would otherwise still be found here and the picture kept.
    e.pictureID = kNone;
    ReleasePicture(droppedPicture);
    if (picture != nullptr)
        e.pictureID = thumbnailManager->AddThumbnailResource(kNone, picture, kFirstPictureID);
    if (pilotName != nullptr)
        std::strncpy(e.pilotName, pilotName, sizeof(e.pilotName) - 1);
    e.score = score;
    e.levelIndex = levelIndex;
    e.gameTime = gameTime;
    player_file::CurrentDate(e.entryDate);
    unsavedResult = true;
    return rank;
}

// Tries out whether a save could create its file, without touching the scores file itself.
bool ScoreTableManager::HighScoreFileWritable(std::string* location) const
{
    TRACE_FUNCTION();
    MPath path;
    if (!path.InitializePathToPreferencesDirectory())
        return false;
    const std::string target = path.ItemPath(fileName);
    // Filled in before the checks, so the caller can name the place even when the answer is false.
    if (location != nullptr)
        *location = target.empty() ? std::string(fileName) : target;
    // The file is written to a temporary file beside it, which then takes its
    // name: the folder must take a new file, and the name must not be held
    // by something that is not a file.
    std::error_code error;
    // The status is that of the name itself, so a symbolic link is refused even when it leads to a
    // regular file. A name not yet in use passes.
    const auto status = std::filesystem::symlink_status(target, error);
    if (!error && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
    {
        LOG_FORMAT("The high score file's name is taken by something that is not a file: \"%s\".", target.c_str());
        return false;
    }
    // A probe of its own name: another game's temporary file is never touched.
    std::string probe;
    MFile file;
    if (!file.CreateUniqueFile(&path, ".~", fileName, &probe))
    {
        LOG_FORMAT("No new file can be made beside the high score file \"%s\".", target.c_str());
        return false;
    }
    // The probe is closed before it is deleted, as some systems refuse to delete an open file.
    file.CloseFile();
    path.DeleteFile(probe.c_str());
    return true;
}

// Deletes a picture once no entry of any table shows it. The caller must first take the ID out of
// the entry that gives it up, or the search finds it there and keeps the picture.
void ScoreTableManager::ReleasePicture(uint32_t pictureID)
{
    if (pictureID == kNone || thumbnailManager == nullptr)
        return;
    for (uint32_t i = 0; i < table.Count(); i++)
        if (const ScoreTablePropertiesResource* t = HeldTable(table[i]))
            for (const ScoreTableEntry& e : t->entries)
                if (e.pictureID == pictureID)
                    return;
    if (thumbnailManager->ResourceExists(pictureID))
        thumbnailManager->DeleteResource(pictureID, true);
}

// ---- Scenarios with tables -------------------------------------------------------

void ScoreTableManager::IdentifyScenarios()
{
    // The list is rebuilt from nothing, in the order in which the scenarios first appear among the
    // tables; twenty tables of one scenario give one name.
    std::memset(scenarioFileNames, 0, sizeof(scenarioFileNames));
    scenarioCount = 0;
    for (uint32_t i = 0; i < table.Count() && scenarioCount < kMaxScenarios; i++)
    {
        const ScoreTablePropertiesResource* t = HeldTable(table[i]);
        if (t == nullptr)
            continue;
        bool known = false;
        for (uint32_t n = 0; n < scenarioCount && !known; n++)
            known = std::strncmp(scenarioFileNames[n], t->scenarioFileName, 256) == 0;
        // The precision stops the copy after 255 characters, leaving room for the closing zero.
        if (!known)
            std::snprintf(scenarioFileNames[scenarioCount++], 256, "%.255s", t->scenarioFileName);
    }
}

const char* ScoreTableManager::ScenarioFileNameAfter(const char* name, uint32_t step, bool firstWhenUnknown)
{
    // Built on first use and then kept: a scenario that gets its first table later appears only
    // after IdentifyScenarios runs again.
    if (scenarioCount == 0)
        IdentifyScenarios();
    if (scenarioCount == 0)
        return nullptr;
    // Step 0 returns the list's own copy of the name, step 1 the one after it. The remainder wraps
    // around: with three scenarios, the step from index 2 leads to 0. The pointer leads into the
    // list, so a rebuild changes the text behind it.
    for (uint32_t n = 0; name != nullptr && n < scenarioCount; n++)
        if (std::strcmp(scenarioFileNames[n], name) == 0)
            return scenarioFileNames[(n + step) % scenarioCount];
    return firstWhenUnknown ? scenarioFileNames[0] : name;
}

// A name that has tables is confirmed; an unknown or null one is replaced by the first in the
// list.
const char* ScoreTableManager::GetFirstScenarioFileName(const char* name)
{
    return ScenarioFileNameAfter(name, 0, true);
}

// An unknown name comes back as it was given, so the caller's choice does not jump.
const char* ScoreTableManager::GetNextScenarioFileName(const char* name)
{
    return ScenarioFileNameAfter(name, 1, false);
}

// ---- Hooks of the reading pattern ---------------------------------------------------

bool ScoreTableManager::FlipNecessaryBytes(uint32_t index)
{
    // The fields were converted by the record's field table; a table of the
    // other byte order keeps the pictures of its first entries only.
    ScoreTablePropertiesResource* t = Table(index);
    if (t == nullptr)
        return false;
    if (readingForeignFile)
        for (uint32_t i = kForeignPictureEntries; i < kEntries; i++)
            t->entries[i].pictureID = kNone;
    return true;
}

bool ScoreTableManager::UpdateScoreTableResource(uint32_t index)
{
    // There is nothing to convert; the hook only reports whether the record can be reached.
    return Table(index) != nullptr;
}

bool ScoreTableManager::ValidateScoreTableProperties(uint32_t index)
{
    // The names are shown and compared: each ends within its field.
    ScoreTablePropertiesResource* t = Table(index);
    if (t == nullptr)
        return false;
    // Only a name that fills its whole field loses a character; a shorter one already ends before
    // this byte.
    t->scenarioFileName[sizeof(t->scenarioFileName) - 1] = 0;
    t->scenarioName[sizeof(t->scenarioName) - 1] = 0;
    for (ScoreTableEntry& e : t->entries)
        e.pilotName[sizeof(e.pilotName) - 1] = 0;
    return false;
}

bool ScoreTableManager::UpdateExternalReferences()
{
    // A table's pictures are read apart: only missing records are reported.
    ForEachRecordWithData(kFileTexts.recordNoun, [](uint32_t, uint8_t*) {});
    return true;
}

// Afterwards each entry of the table has either a picture read here or none. False means that at
// least one could not be read or had an ID outside the range; an ID dropped because its picture is
// already loaded does not count as a failure.
bool ScoreTableManager::LoadScoreTableThumbnails(MResourceFile* file, uint32_t index)
{
    ScoreTablePropertiesResource* t = Table(index);
    if (t == nullptr)
        return false;
    bool all = true;
    for (ScoreTableEntry& e : t->entries)
    {
        if (e.pictureID == kNone)
            continue;
        // A picture belongs to one entry only, and only the score pictures'
        // range is read: an ID outside it would take a pilot's portrait.
        if (thumbnailManager->ResourceExists(e.pictureID))
            e.pictureID = kNone;
        else if (e.pictureID < kFirstPictureID || e.pictureID > kLastPictureID ||
                 !thumbnailManager->ReadThumbnailResource(file, e.pictureID))
        {
            e.pictureID = kNone;
            all = false;
        }
    }
    return all;
}
