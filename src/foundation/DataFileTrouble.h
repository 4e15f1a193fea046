// The game's own data files (the interface containers, the sounds, the
// scenarios) found unreadable or damaged, and what the player is told of it.
// A player who meets a generic failure cannot act on it; one who is told which
// file is damaged can replace it.
//
// The container reader notes a data file it refuses; the readers of records
// note records whose bytes fail their checksum; the shell and the screens
// take the notes to word the player's messages.
#pragma once

#include <cstdint>
#include <string>

namespace data_file_trouble {

// A data file whose container could not be read (damaged or cut short); a
// file that is not there at all is no such file.
void NoteUnreadable(const char* fileName);
// The last data file noted unreadable; empty when there is none.
std::string LastUnreadable();
// Whether that file was noted unreadable.
bool IsUnreadable(const char* fileName);

// Queues the player's notice, worded from the strings table's format `key`
// (one %s for the file name, one %u for a count where the key has it).
void Tell(const char* key, const char* fileName, uint32_t count = 0);
// Takes the oldest notice not yet shown; false when there is none.
bool TakeNotice(std::string* text);
// The text of a notice as Tell words it, without queuing it.
std::string Word(const char* key, const char* fileName, uint32_t count = 0);

// Forgets everything (a test).
void Forget();

} // namespace data_file_trouble
