// The files the player keeps in the settings folder (settings and pilots,
// saved games, score tables): whether this run may write them at all, the
// ones found there that could not be read, and the saves of them that failed.
//
// A save that does not land is never quiet: it is logged, the player is told
// on screen once per file, and the run ends with a failure status.
//
// A kept file that is there but cannot be read (not a regular file, not
// opened, not read, larger than any the game saves) is never taken for an
// absent one: it is left as it is, the player is told once which file and
// why, nothing of this run is saved over it, and the run ends with a failure
// status. Only a file that is not there at all is absent.
//
// Only one running game writes a settings folder. The first to start holds an
// advisory lock on a file in it for its whole run; one started while it runs,
// or one that cannot take the lock at all, is told so and plays without
// saving anything there.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kept_files {

// Takes the settings folder `folder` for this run. False when another running
// game already holds it, or when its lock cannot be taken (the lock file
// cannot be made or opened, something other than a file has its name, the
// folder's file system refuses locks): this run then saves nothing there
// (logged, said on standard error, and a notice for the player is queued).
bool ClaimFolder(const std::string& folder);

// Whether the player's files may be written in this run.
bool SavingAllowed();

// With the folder held by this run: removes the temporary files that saves of
// the kept files `fileNames` left in `folder` when they were cut short (only
// regular files whose names are those of such temporaries). The number removed.
int RemoveStaleTemporaries(const std::string& folder, const std::vector<std::string>& fileNames);

// What is found where a kept file is looked for.
enum class Presence
{
    absent,    // nothing there
    readable,  // a regular file, open for reading
    refused    // something that must not be read (the reason says what)
};

// Opens the kept file at `path` for reading without ever waiting on it: what
// is there is looked at first, and anything but a regular file of at most
// `largest` bytes that opens is refused. `descriptor` gets the open file when
// readable (the caller closes it); `reason` the player's words when refused.
Presence OpenToRead(const std::string& path, uint64_t largest, int* descriptor, std::string* reason);

// The words for a read of a kept file that failed with `error` (errno).
std::string ReadFailure(int error);

// The kept file at `path` is there but could not be read for `reason`:
// logged, counted for the exit status, the player's notice queued (once per
// file), and no save of this run replaces or removes it.
void NoteUnreadable(const std::string& path, const std::string& reason);

// Whether a save may write over or remove the file at `path`: false for one
// noted unreadable in this run.
bool MayReplace(const std::string& path);

// The kept files noted unreadable in this run, each with its reason.
std::vector<std::pair<std::string, std::string>> UnreadableFiles();

// A save of the player's file `fileName` did not land: logged, counted for the
// exit status, and the player's notice queued (once per file). When something
// other than a file has its name, the notice says what is there.
void NoteSaveFailed(const char* fileName);

// Whether any save of a player's file failed in this run, or a kept file
// could not be read (its changes of this run are not saved either).
bool AnySaveFailed();

// Takes the oldest notice not yet shown; false when there is none.
bool TakeNotice(std::string* text);

// Lets the folder go and forgets every failure and notice (a new run, or a test).
void Forget();

// Test seam: every OpenToRead of a file that is there fails to open with
// `error` (errno), as for a file this user may not read; 0 ends it.
void FailOpensForTesting(int error);

} // namespace kept_files
