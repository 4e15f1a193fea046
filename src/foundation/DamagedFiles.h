// The player's own files (settings and pilots, score tables, saved games)
// found damaged when read. What could be read of such a file is used; the
// damaged file itself is copied beside it under a new name before anything
// is saved over it, and the player is told once, on screen, which file it was
// and where the copy is.
//
// One registry for the whole program: the container reader notes a damaged
// file when it salvages one, the container writer asks it before replacing a
// file, and the shell takes the notices to show them.
#pragma once

#include <string>

namespace damaged_files {

// Copies the damaged file at `path` to a new name beside it ("<name>.damaged",
// then "<name>.damaged-2" and so on, after the highest kept) and queues the
// player's notice. A file whose bytes a kept copy already holds (found at an
// earlier start that did not replace it) is not copied again, and the player,
// told then, is not told again. Noted once per path: a path already kept is
// not looked at again. False (logged) when no copy could be made; the file
// then stays noted as not kept.
bool Keep(const std::string& path);

// Whether a save may replace the file at `path`: true unless it was found
// damaged and no copy of it is kept yet, in which case the copy is tried
// again first.
bool MayReplace(const std::string& path);

// Where the copy of the damaged file at `path` is; empty when there is none.
std::string CopyOf(const std::string& path);

// Takes the oldest notice not yet shown; false when there is none.
bool TakeNotice(std::string* text);

// Forgets every damaged file and notice (a new run, or a test).
void Forget();

} // namespace damaged_files
