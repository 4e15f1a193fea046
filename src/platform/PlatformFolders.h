// Folders of the running program.
//
// The application folder is the folder that holds the executable (read from
// /proc/self/exe). The game's data folder "Orvex Saltra Data", its Resources
// folder and the optional "Log Files" folder sit beside the executable.
// An empty result means the folder could not be determined; callers log and fail.
#pragma once

#include <string>

namespace platform {

// Folder of the running executable, without a trailing slash; empty on failure.
// A test may override it with SetApplicationFolderOverride.
std::string ApplicationFolder();

// Test seam: makes ApplicationFolder() answer `folder` (empty restores the real one).
void SetApplicationFolderOverride(const std::string& folder);

} // namespace platform
