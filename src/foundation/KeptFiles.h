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
// A kept file is replaced only while it is what this run found there: the
// file it read or last saved (the same file, unchanged); where nothing is, a
// save replaces nothing. One that another program changed or put there while
// the game ran is left as it is; this run's copy is saved beside it under a
// name that says so ("<name>.game-copy"), the player is told, and the run
// ends with a failure status. Only what can be learnt without opening it is
// looked at.
//
// Only one running game writes a settings folder. The first to start holds an
// advisory lock on a file in it for its whole run; one started while it runs,
// or one that cannot take the lock at all, is told so and plays without
// saving anything there. A lock that cannot be taken for another reason than
// a running game, and a settings folder that cannot be made, are the player's
// to set right: the notice says what to do, and the run ends with a failure
// status.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>

namespace kept_files {

// Takes the settings folder `folder` for this run. False when another running
// game already holds it, or when its lock cannot be taken (the lock file
// cannot be made or opened, something other than a file has its name, the
// folder's file system refuses locks): this run then saves nothing there
// (logged, said on standard error, and a notice for the player is queued).
bool ClaimFolder(const std::string& folder);

// There is no settings folder for `reason` (MPath::PreferencesDirectoryTrouble):
// this run saves nothing (logged, said on standard error, the player's notice
// queued, with what to do).
void NoteNoFolder(const std::string& reason);

// The notice that says why this run saves nothing, when the player can set it
// right (no settings folder, a lock that cannot be taken); empty when the
// folder is this run's, or another running game holds it.
std::string FolderTrouble();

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

// What stands at the kept file `path` once this run saved or removed it: the
// file `status` describes, or nothing (null). OpenToRead notes what it finds
// at the first look; later reads do not change it.
void NoteFound(const std::string& path, const struct stat* status);

// Whether the kept file at `path` may be replaced or removed: nothing stands
// there, or the very file this run last noted there (NoteFound), unchanged.
// Never opens what is there.
bool StillAsFound(const std::string& path);

// The kept file at `path` is not as this run found it: the finished save at
// `temporary` is put beside it under a new name ("<name>.game-copy", then
// "<name>.game-copy-2" ...; later saves of this run replace that copy),
// logged, counted for the exit status, the player's notice queued (once per
// file). False when the copy could not be put there.
bool SaveBeside(const std::string& temporary, const std::string& path);

// The kept file at `path`, which this run would remove, is not as this run
// found it: it stays (logged, counted, the player's notice queued once).
void NoteLeftChanged(const std::string& path);

// The kept files left as another program made them, each with where this
// run's copy is (empty when none was made).
std::vector<std::pair<std::string, std::string>> ChangedFiles();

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

// Whether any save of a player's file failed in this run, a kept file could
// not be read or was changed by another program (its changes of this run are
// not saved in it), or the folder is the player's to set right.
bool AnySaveFailed();

// Takes the oldest notice not yet shown; false when there is none.
bool TakeNotice(std::string* text);

// Lets the folder go and forgets every failure and notice (a new run, or a test).
void Forget();

// Test seam: every OpenToRead of a file that is there fails to open with
// `error` (errno), as for a file this user may not read; 0 ends it.
void FailOpensForTesting(int error);

// Test seam: the lock file's open in ClaimFolder fails with `error` (errno),
// as for a lock file another user left; 0 ends it.
void FailLockOpenForTesting(int error);

} // namespace kept_files
