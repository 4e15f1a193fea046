/*
 * Builds the table of scenarios by listing the scenario folder, judging each name and opening each
 * accepted file briefly to read its entry. FindAllScenarios resets the shared counters first;
 * JudgeName then filters, ReadEntry fills the slot at numberScenarios, and only after that does
 * the count grow. ReadEntry also changes scenarioAvailable and numberAvailableScenarios, so the
 * resets must come before the walk.
 */
#include "ScenarioDiscovery.h"

#include <cstring>

#include "DataFileTrouble.h"
#include "GameCheckManager.h"
#include "GameGlobals.h"
#include "GameLevelRecords.h"
#include "Logger.h"
#include "MFile.h"
#include "MPath.h"
#include "MResource.h"
#include "MResourceFile.h"

AvailableScenario availableScenarios[kMaxAvailableScenarios];

namespace {

constexpr uint32_t kTextType = FourCharCode("TEXT");

enum class NameVerdict { Scenario, NoExtension, ExtensionNotAtEnd, Backup };

// Whether a listed name is taken as a scenario file, and why not.
NameVerdict JudgeName(const MString& name)
{
    const long length = name.Length();
    const long extensionLength = static_cast<long>(std::strlen(kScenarioExtension));
    // The last occurrence of the extension is what counts. For "A.orvx.bak" the length is 10 and
    // found is 1, less than 10 - 5, so the extension is not at the end; for "A.orvx" found is 1,
    // equal to 6 - 5, and the name passes.
    const long found = name.ReverseIndex(kScenarioExtension);
    if (found < 0)
        return NameVerdict::NoExtension;
    if (found < length - extensionLength)
        return NameVerdict::ExtensionNotAtEnd;
    // A backup copy ends in "~" and one digit before the extension.
    const char* text = name.Data();
    // For "Map~1.orvx" found is 5, so text[4] is the digit and text[3] the tilde, which makes it a
    // backup. Testing found >= 2 first keeps both reads inside the name.
    if (length > 6 && found >= 2 && text[found - 1] >= '0' && text[found - 1] <= '9' && text[found - 2] == '~')
        return NameVerdict::Backup;
    return NameVerdict::Scenario;
}

// The level count of the level progression record; 0 when there is none (a
// record too short to reach the count reads it as 0, like every shorter
// record, which is zero-extended).
uint32_t ReadLevelCount(MResourceFile* file)
{
    using namespace GameLevelLayout;
    if (!file->ResourceExists(kProgressionType, kProgressionID))
        return 0;
    MResource* resource = file->GetResource(kProgressionType, kProgressionID);
    if (resource == nullptr)
        return 0;
    GameLevelProgressionResource progression;
    uint32_t count = 0;
    if (ReadProgression(resource->GetResourceDataPointer(), resource->GetResourceLength(),
                        MFile::currentEndianness != MFile::hostEndianness, &progression))
        count = progression.levelCount;
    // The caller of GetResource deletes the resource, here only after the count has been copied
    // out; a failed read leaves the count at 0.
    delete resource;
    return count;
}

const char* const kDamagedScenarioKey =
    "The scenario file %s is damaged or incomplete, so no game can be started from it.  Reinstall the game to "
    "replace the file.";
const char* const kUnplayableScenarioKey =
    "The scenario file %s does not pass its own check, so no game can be started from it.  Reinstall the game "
    "to replace the file.";

// Fills one slot from its file. Both paths set each field besides the file name, because the slot
// may still hold an entry from an earlier walk. The container is a local one, separate from the
// loaded scenario's.
void ReadEntry(MPath* folder, AvailableScenario& entry)
{
    MResourceFile file;
    if (!file.OpenResourceFile(folder, entry.fileName.Data()))
    {
        // New Game stays greyed out; the player is told why.
        if (data_file_trouble::IsUnreadable(entry.fileName.Data()))
            data_file_trouble::Tell(kDamagedScenarioKey, entry.fileName.Data());
        entry.name = "Unknown";
        entry.author = "Unknown";
        entry.fingerprint = 0;
        entry.playable = 0;
        entry.typeAllowed = 0;
        entry.numberLevels = 0;
        return;
    }
    // The defaults go in first because ReadScenarioTextResource leaves the text alone when the
    // resource is missing.
    entry.name = "Unknown";
    entry.author = "Unknown";
    ReadScenarioTextResource(&file, 1000, &entry.name);
    ReadScenarioTextResource(&file, 1001, &entry.author);
    entry.numberLevels = ReadLevelCount(&file);
    entry.fingerprint = file.GetFileResourceInfo();
    // The type starts at 0, outside the accepted 1 to 4, so a check that sets no type leaves the
    // scenario disallowed.
    GameCheckManager::GameCheckScenarioType type = 0;
    entry.playable = gameCheckManager.IsScenarioPlayable(&file, &type) ? 1 : 0;
    entry.typeAllowed = (type >= 1 && type <= 4) ? 1 : 0;

    const bool canBePlayed = entry.playable == 1 && entry.typeAllowed == 1;
    if (entry.fileName == kDefaultScenarioFileName && canBePlayed)
    {
        scenarioAvailable = 1;
        LOG_MESSAGE("Scenario is available.");
    }
    else
    {
        LOG_MESSAGE("Scenario IS NOT available.");
        // Of the files that open, only the default scenario is reported to the player when it
        // cannot be played; the others are just logged.
        if (entry.fileName == kDefaultScenarioFileName)
            data_file_trouble::Tell(kUnplayableScenarioKey, entry.fileName.Data());
    }
    if (canBePlayed)
        numberAvailableScenarios++;
    file.CloseResourceFile();
    LOG_FORMAT("Able to play scenario and %d are playable now.", numberAvailableScenarios);
}

} // namespace

bool ReadScenarioTextResource(MResourceFile* file, uint32_t id, MString* text)
{
    if (file == nullptr || !file->ResourceExists(kTextType, static_cast<int32_t>(id)))
        return false;
    MResource* resource = file->GetResource(kTextType, static_cast<int32_t>(id));
    if (resource == nullptr)
        return false;
    // A resource without data reads as the empty text.
    if (!text->InitializeFromResource(resource))
        text->Clear();
    delete resource;
    return true;
}

bool FindAllScenarios()
{
    TRACE_FUNCTION();
    numberScenarios = 0;
    scenarioDefaultIndex = -1;
    scenarioAvailable = 0;
    numberAvailableScenarios = 0;

    MPath folder;
    if (!folder.InitializePathToApplicationDirectory(kScenarioDataFolderName))
    {
        LOG_MESSAGE("Could not initialize path to resources directory.");
        TRACE_FAILURE();
        return false;
    }
    if (!folder.MoveDownOneDirectory(kScenarioFolderName))
    {
        LOG_MESSAGE("Could not find the Scenarios directory.");
        TRACE_FAILURE();
        return false;
    }
    unsigned long count = 0;
    if (!folder.CreateDirectoryList(&count))
    {
        LOG_MESSAGE("Could not initialize directory list.");
        TRACE_FAILURE();
        return false;
    }

    for (unsigned long i = 0; i < count; i++)
    {
        MString* listed = nullptr;
        bool isDirectory = false;
        if (!folder.GetDirectoryEntry(i, &listed, &isDirectory) || listed == nullptr)
        {
            LOG_FORMAT("Could not get information for file %d.", static_cast<int>(i + 1));
            continue;
        }
        if (isDirectory)
        {
            LOG_FORMAT("Directory entry %d was a directory.", static_cast<int>(i + 1));
            continue;
        }
        // The listing's name is valid only until the next listing: keep a copy.
        const MString name = *listed;
        const NameVerdict verdict = JudgeName(name);
        if (verdict == NameVerdict::NoExtension)
            LOG_FORMAT("Entry %s not a scenario file.", name.Data());
        else if (verdict == NameVerdict::ExtensionNotAtEnd)
            LOG_FORMAT("Entry %s not a scenario file and does not end in \".orvx\".", name.Data());
        else if (verdict == NameVerdict::Backup)
            LOG_FORMAT("Entry %s a scenario backup file and should not be loaded.", name.Data());
        if (verdict != NameVerdict::Scenario)
            continue;
        // Names after the fifteenth accepted one are skipped, which also keeps the index below
        // inside availableScenarios.
        if (numberScenarios >= static_cast<int32_t>(kMaxAvailableScenarios))
            continue;
        // At this point numberScenarios is still the index of the slot about to be filled; it is
        // raised only after ReadEntry.
        if (name == kDefaultScenarioFileName)
            scenarioDefaultIndex = numberScenarios;
        AvailableScenario& entry = availableScenarios[numberScenarios];
        entry.fileName = name;
        ReadEntry(&folder, entry);
        numberScenarios++;
    }

    // Without the default file the first entry stands in, so the default index stays -1 only when
    // the folder gave no scenario.
    if (scenarioDefaultIndex == -1 && numberScenarios > 0)
    {
        scenarioDefaultIndex = 0;
        if (availableScenarios[0].playable == 1)
            scenarioAvailable = 1;
    }
    if (numberScenarios == 0)
        scenarioAvailable = 0;
    return true;
}
