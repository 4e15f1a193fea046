// A folder location: where a container file is opened or created, a folder is
// listed, or an item is tested, renamed, deleted or moved to the trash.
//
// A path starts uninitialized and is pointed at a well-known folder (the
// application's folder or a named sub-folder of it such as the data folder,
// the Resources folder, the Preferences folder, or the folder of a file
// reference); then it moves down into sub-folders and up to parents.
//
// Names handed to a path are Mac Roman texts and must be plain item names
// (no '/', not "." or ".."); they are converted to the file system's UTF-8.
// Listed names are converted back; an item whose name has no Mac Roman form or
// is longer than 31 characters is counted but not listed.
//
// Every operation apart from construction, copying and destruction traces and
// logs why it fails. Main thread only.
#pragma once

#include "MList.h"
#include "MString.h"
#include "PlatformFolders.h"

#include <cstdint>
#include <string>

class MPath
{
public:
    MPath();
    // Copies the flag and location; the copy starts with an empty listing.
    MPath(const MPath& other);
    // Copies the flag and location; keeps this path's own listing.
    MPath& operator=(const MPath& other);
    ~MPath();

    // The application's folder, then the named sub-folder when one is given.
    bool InitializePathToApplicationDirectory(const char* subFolder);
    bool InitializePath();
    bool InitializePathToResourcesDirectory();
    // Created (mode 0700) when missing.
    bool InitializePathToPreferencesDirectory();
    // Why the Preferences folder cannot be had, in the player's words (which
    // folder is at fault and why); empty when it can.
    static std::string PreferencesDirectoryTrouble();
    // The folder that holds the referenced item.
    bool InitializePathFromFSRef(const FSRef* fileReference);
    // The referenced folder itself.
    bool InitializePathFromDirectoryFSRef(const FSRef* directoryReference);
    bool MoveUpOneDirectory();
    // Location unchanged when the sub-folder does not exist.
    bool MoveDownOneDirectory(const char* subFolder);

    // True for a file or a folder of that name.
    bool FileExists(const char* name);
    bool GetFileFSSpec(const char* name, FSSpec* fileSpec);
    // Lists the folder in name order, letter case ignored (names equal but for
    // case in byte order); `count` receives the number of items in it, which
    // is more than the listed names when some names could not be converted.
    bool CreateDirectoryList(unsigned long* count);
    // The listing keeps ownership of the name; valid until the next listing.
    bool GetDirectoryEntry(unsigned long n, MString** entryName, bool* isDirectory);
    long NumberContainedFiles() const { return 0; }
    long NumberContainedDirectories() const { return 0; }
    // Refuses when an item of the new name exists.
    bool RenameFile(const char* sourceName, const char* destinationName);
    // Deletes a file or an empty folder.
    bool DeleteFile(const char* name);
    bool MoveFileToTrash(const char* name);

    bool IsInitialized() const { return initialized != 0; }
    // Absolute UTF-8 path of the current folder; empty when uninitialized.
    const std::string& Location() const { return location; }
    // Absolute path of a plain Mac Roman item name in the folder; empty when
    // the path is uninitialized or the name is not a plain name.
    std::string ItemPath(const char* name) const;

private:
    bool InitializeApplicationFolder(const char* subFolder, bool resources);
    // The shared first steps of the item operations; logs the outcome.
    enum class ItemState { refused, missing, present };
    ItemState FindItem(const char* name, std::string& path);

    int32_t initialized = 0;
    std::string location;
    MList<MString> entries;
};
