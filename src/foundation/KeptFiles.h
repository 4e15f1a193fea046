// The files the player keeps in the settings folder (settings and pilots,
// saved games, score tables): whether this run may write them at all, and
// the saves of them that failed.
//
// A save that does not land is never quiet: it is logged, the player is told
// on screen once per file, and the run ends with a failure status.
//
// Only one running game writes a settings folder. The first to start holds an
// advisory lock on a file in it for its whole run; one started while it runs
// is told so and plays without saving anything there.
#pragma once

#include <string>

namespace kept_files {

// Takes the settings folder `folder` for this run. False when another running
// game already holds it: this run then saves nothing there (logged, and a
// notice for the player is queued). A folder that cannot be locked at all (no
// lock file can be made) is taken as free: its saves report their own faults.
bool ClaimFolder(const std::string& folder);

// Whether the player's files may be written in this run.
bool SavingAllowed();

// A save of the player's file `fileName` did not land: logged, counted for the
// exit status, and the player's notice queued (once per file).
void NoteSaveFailed(const char* fileName);

// Whether any save of a player's file failed in this run.
bool AnySaveFailed();

// Takes the oldest notice not yet shown; false when there is none.
bool TakeNotice(std::string* text);

// Lets the folder go and forgets every failure and notice (a new run, or a test).
void Forget();

} // namespace kept_files
