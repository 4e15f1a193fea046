// The player's own record files (the saved games, the high scores): kept in
// the preferences folder, read salvaging what a damaged container still
// holds, and written in the host's order. Each manager words its failures
// its own way; the steps are these once.
#pragma once

#include <cstdint>

#include "MResourceFile.h"

class MPath;

namespace player_file {

// What the steps log: the preferences folder could not be found, and the file
// could not be opened or made (one %s, the file's name, which a text may leave out).
struct Texts
{
    const char* noFolder;
    const char* notOpened;
    const char* notCreated;
};

// Opens `fileName` in the preferences folder for reading; false after the
// texts' log line when there is no folder, no such file or no container in it.
bool Open(MResourceFile& file, const char* fileName, const Texts& texts);

// Makes a new container of `type` named `fileName` in the preferences folder
// (`path` is left naming the folder) and sets the byte order to the host's;
// false after the texts' log line.
bool Create(MResourceFile& file, MPath& path, const char* fileName, uint32_t type, const Texts& texts);

// Ends a read: the container is closed and the byte order back at the host's.
void CloseRead(MResourceFile& file);

// A whole read: opens `fileName` (Open), hands the container to `use` and
// ends the read (CloseRead); false, without `use`, when it was not opened.
template <typename Use>
bool ReadFile(const char* fileName, const Texts& texts, Use use)
{
    MResourceFile file;
    if (!Open(file, fileName, texts))
        return false;
    use(file);
    CloseRead(file);
    return true;
}

// The local date and time as the player's records stamp it: year, month,
// day, hour, minute, second.
void CurrentDate(uint32_t date[6]);

} // namespace player_file
