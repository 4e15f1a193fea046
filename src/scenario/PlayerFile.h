// The player's own record files (the saved games, the high scores): kept in
// the preferences folder, read salvaging what a damaged container still
// holds, and written in the host's order. Each manager words its failures
// its own way; the steps are these once.
#pragma once

#include <cstdint>

#include "Logger.h"
#include "MResourceFile.h"
#include "ResourceManager.h"

class MPath;

namespace player_file {

// What the steps log: the preferences folder could not be found, and the file
// could not be opened or made (one %s, the file's name, which a text may leave
// out); and the name of one of the file's records ("saved game") in the
// manager's lines about a record.
struct Texts
{
    const char* noFolder;
    const char* notOpened;
    const char* notCreated;
    const char* recordNoun = nullptr;
};

// The record of `Record`'s layout at a table index of `manager`, or null
// after CheckedRecordData's line in the texts' record noun.
template <typename Record>
Record* RecordAt(const ResourceManager& manager, uint32_t index, const Texts& texts)
{
    return reinterpret_cast<Record*>(manager.CheckedRecordData(index, texts.recordNoun, sizeof(Record)));
}

// Opens `fileName` in the preferences folder for reading; false after the
// texts' log line when there is no folder, no such file or no container in it.
bool Open(MResourceFile& file, const char* fileName, const Texts& texts);

// Makes a new container of `type` named `fileName` in the preferences folder
// (`path` is left naming the folder) and sets the byte order to the host's;
// false after the texts' log line.
bool Create(MResourceFile& file, MPath& path, const char* fileName, uint32_t type, const Texts& texts);

// Ends a read: the container is closed and the byte order back at the host's.
void CloseRead(MResourceFile& file);

// A whole read of the player's file into `manager`, traced as `traced`:
// `fileName` opened (Open), its records read by `read(file)`, the read ended
// (CloseRead); then `countLine` (one %d, the manager's number of records),
// or, when `read` failed, `notRead` (one %s, the file's name). False when
// the file was not opened or its records not read.
template <typename Read>
bool ReadRecords(const char* traced, const ResourceManager& manager, const char* fileName, const Texts& texts,
                 const char* notRead, const char* countLine, Read read)
{
    TraceScope orvexTraceScope_(__FILE__, __LINE__, traced);
    MResourceFile file;
    if (!Open(file, fileName, texts))
    {
        TRACE_FAILURE();
        return false;
    }
    const bool recordsRead = read(file);
    CloseRead(file);
    if (!recordsRead)
    {
        LOG_FORMAT(notRead, fileName);
        TRACE_FAILURE();
        return false;
    }
    manager.LogRecordCount(countLine);
    return true;
}

// The local date and time as the player's records stamp it: year, month,
// day, hour, minute, second.
void CurrentDate(uint32_t date[6]);

} // namespace player_file
