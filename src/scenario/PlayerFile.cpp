/*
 * Finds, opens, creates and closes the files of the player's records in the preferences folder,
 * and reads the clock for their date stamps. A read goes through Open and ends with CloseRead; a
 * save starts with Create, after which the caller adds the records and closes the container
 * itself. Both CloseRead and Create leave MFile's shared byte order at the host's.
 */
#include "PlayerFile.h"

#include <algorithm>

#include "KeptFiles.h"
#include "Logger.h"
#include "MFile.h"
#include "MPath.h"
#include "MResourceFile.h"
#include "Scenario.h"

namespace player_file {

namespace {
constexpr uint32_t kCreator = FourCharCode("ORVX");
}

bool Open(MResourceFile& file, const char* fileName, const Texts& texts)
{
    MPath path;
    if (!path.InitializePathToPreferencesDirectory())
    {
        LOG_MESSAGE(texts.noFolder);
        return false;
    }
    // Set before OpenResourceFile so that the setting is in force while the container is being
    // read.
    file.salvageDamaged = true;
    if (!path.FileExists(fileName) || !file.OpenResourceFile(&path, fileName))
    {
        LOG_FORMAT(texts.notOpened, fileName);
        return false;
    }
    return true;
}

bool Create(MResourceFile& file, MPath& path, const char* fileName, uint32_t type, const Texts& texts)
{
    if (!path.InitializePathToPreferencesDirectory())
    {
        // No folder to save in (taken away while the game ran): a failed save, told.
        LOG_MESSAGE(texts.noFolder);
        kept_files::NoteSaveFailed(fileName);
        return false;
    }
    file.fileCreator = kCreator;
    file.fileType = type;
    if (!file.CreateResourceFile(&path, fileName))
    {
        LOG_FORMAT(texts.notCreated, fileName);
        return false;
    }
    // Files are written in the host's order.
    MFile::currentEndianness = MFile::hostEndianness;
    return true;
}

void CloseRead(MResourceFile& file)
{
    file.CloseResourceFile();
    MFile::currentEndianness = MFile::hostEndianness;
}

void CurrentDate(uint32_t date[6])
{
    const Scenario::ScenarioDate now = Scenario::CurrentLocalDate();
    // The clock is read once, so the six parts belong to one moment; std::copy then widens each
    // from 16 to 32 bits.
    const uint16_t parts[6] = {now.year, now.month, now.day, now.hour, now.minute, now.second};
    std::copy(parts, parts + 6, date);
}

} // namespace player_file
