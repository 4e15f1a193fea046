// Folders and file references of the running program.
//
// The application folder is the folder that holds the executable (read from
// /proc/self/exe). The game's data folder "Orvex Saltra Data", its Resources
// folder and the optional "Log Files" folder sit beside the executable.
// An empty result means the folder could not be determined; callers log and fail.
//
// The Preferences folder is $XDG_CONFIG_HOME/orvex-saltra (XDG_CONFIG_HOME
// defaults to ~/.config; a relative value is ignored as the XDG rules say).
// It is created with mode 0700 when missing; files saved there get 0600.
//
// The trash follows the freedesktop.org layout: an item moves to
// $XDG_DATA_HOME/Trash/files/<name> (XDG_DATA_HOME defaults to ~/.local/share)
// and Trash/info/<name>.trashinfo records where it came from and when. A name
// already taken in the trash gets " 2", " 3", ... before its extension.
//
// File references stand in for the old platform's: an FSRef names one item by
// its absolute path; an FSSpec names a folder and an item name of at most 63
// Mac Roman characters in it. Finder type and creator codes are kept only
// where records store them: this file system has no place for them.
#pragma once

#include <cstdint>
#include <string>

using OSType = uint32_t;

// Four-character code from its text, most significant byte first.
constexpr OSType FourCharCode(const char (&code)[5])
{
    return (static_cast<OSType>(static_cast<unsigned char>(code[0])) << 24) |
           (static_cast<OSType>(static_cast<unsigned char>(code[1])) << 16) |
           (static_cast<OSType>(static_cast<unsigned char>(code[2])) << 8) |
           static_cast<OSType>(static_cast<unsigned char>(code[3]));
}

// One file-system item, by absolute path (UTF-8, as the file system names it).
struct FSRef
{
    std::string path;
};

// A folder and the Mac Roman name of an item in it.
struct FSSpec
{
    std::string folder;      // absolute path of the folder (UTF-8)
    unsigned char name[64];  // length-prefixed Mac Roman name, at most 63 characters
};

namespace platform {

// Folder of the running executable, without a trailing slash; empty on failure.
// A test may override it with SetApplicationFolderOverride.
std::string ApplicationFolder();

// Test seam: makes ApplicationFolder() answer `folder` (empty restores the real one).
void SetApplicationFolderOverride(const std::string& folder);

// ApplicationFolder()/Resources; empty when the application folder is unknown.
std::string ResourcesFolder();

// The Preferences folder, created (mode 0700) when missing; empty on failure,
// with the reason in `reason`, in the player's words: which folder is at
// fault and why ("... cannot be made: /home/ada is not a folder").
std::string PreferencesFolder(std::string* reason = nullptr);

// True when `folder` names the Preferences folder (it need not exist).
bool IsPreferencesFolder(const std::string& folder);

// Full path of the item an FSSpec names; empty when the name is not a plain name.
std::string FSSpecPath(const FSSpec& fileSpec);

// A name that stays inside its folder: not empty, not "." or "..", no '/' and
// no zero byte.
bool IsPlainItemName(const std::string& name);

// Moves the item at `path` into the trash. On success `trashedName` holds the
// name it has in the trash. On failure `reason` says why and the item stays.
bool MoveItemToTrash(const std::string& path, std::string* trashedName, std::string* reason);

// The trash's "files" folder (not created); empty when no home is known.
std::string TrashFilesFolder();

} // namespace platform
