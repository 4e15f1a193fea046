/*
 * Keeps the absolute path of one folder in `location`, valid only while `initialized` is set, and
 * carries out file operations on items directly inside that folder. One of the initializers has to
 * succeed first; the move functions then change the folder one level at a time. Item names arrive
 * in Mac Roman, are converted to the on-disk form, joined to `location` and handed to POSIX or
 * platform calls. Listing takes two steps: CreateDirectoryList fills `entries` with a snapshot,
 * and GetDirectoryEntry reads it by index and looks each name up in the current `location`.
 * Moving, renaming or deleting does not refresh that snapshot, so list again afterwards.
 */
#include "MPath.h"

#include "Logger.h"
#include "PlatformText.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Status codes logged with the messages that carry one, as the old file system had them.
constexpr int kFileNotFound = -43;
constexpr int kBadName = -37;
// Longest name a listing hands out: the single-byte file name form has 31 characters.
constexpr size_t kMaxListedNameLength = 31;
// Longest name an FSSpec holds.
constexpr size_t kMaxSpecificationNameLength = 63;

// The order a listing hands names out in, whatever order the file system
// keeps: the old file system listed a folder by name, ignoring the case of
// letters. Names equal but for case (possible here) follow byte order, so the
// order never depends on the disk.
bool ListingOrder(const std::string& a, const std::string& b)
{
    // Folds ASCII letters only. The bytes of accented letters pass through unchanged, and as
    // unsigned values they sort after all ASCII instead of turning negative where char is signed.
    auto folded = [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u + ('a' - 'A')) : u;
    };
    // With folding, "apple" comes before "Banana"; plain byte order would put 'B' (66) ahead of
    // 'a' (97).
    const auto fold = [&](char x, char y) { return folded(x) < folded(y); };
    if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), fold))
        return true;
    // The swapped comparison tells "greater" from "equal but for case". Without it, a greater name
    // could fall through to the byte comparison and contradict the folded order, and std::sort
    // needs a consistent one.
    if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), fold))
        return false;
    // Reached only when both names fold alike: "README" goes before "Readme", since 'E' (69) is
    // less than 'e' (101).
    return a < b;
}

// stat follows symbolic links, so a link to a folder counts as a folder. Any failure of the call,
// a missing item included, gives false.
bool IsFolder(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// lstat looks at the item itself, so a symbolic link whose target is gone still exists here. It
// can therefore be deleted or renamed, and it blocks a rename onto its name.
bool Exists(const std::string& path)
{
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

// The root is the one folder whose path already ends in a slash: "/" and "a" give "/a", while "/a"
// and "b" give "/a/b".
std::string Join(const std::string& folder, const std::string& name)
{
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// Works on the text alone: "/a/b" gives "/a", and both "/a" and "/" give "/". It expects no
// trailing slash, since "/a/b/" would give "/a/b" and not the parent.
std::string Parent(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos || slash == 0)
        return "/";
    return path.substr(0, slash);
}

// Turns a Mac Roman item name into its file-system form; empty when it is not plain.
std::string FileSystemName(const char* name)
{
    // The check runs on the converted name, the very bytes that will be joined into a path. The
    // empty string is the refusal value, so a caller must test for it before calling Join, which
    // would otherwise yield the folder's path with a slash.
    std::string converted = platform::MacRomanToUtf8(name);
    return platform::IsPlainItemName(converted) ? converted : std::string();
}

} // namespace

MPath::MPath() = default;

// The directory listing is not copied, because MList deletes its copy operations. A copy needs its
// own CreateDirectoryList before GetDirectoryEntry can find anything.
MPath::MPath(const MPath& other) : initialized(other.initialized), location(other.location)
{
}

MPath& MPath::operator=(const MPath& other)
{
    if (&other != this)
    {
        initialized = other.initialized;
        // An uninitialized source empties the path as well. `entries` is left alone, so this
        // object still holds its earlier listing until CreateDirectoryList runs again.
        location = other.initialized ? other.location : std::string();
    }
    return *this;
}

MPath::~MPath()
{
    initialized = 0;
}

// Builds the path without logging and without looking at the disk, which lets RenameFile use it
// for a destination that does not exist yet. An empty result means the object is uninitialized or
// the name was refused.
std::string MPath::ItemPath(const char* name) const
{
    if (!initialized || name == nullptr)
        return std::string();
    std::string converted = FileSystemName(name);
    if (converted.empty())
        return std::string();
    return Join(location, converted);
}

// Shared by the application and resources initializers. With `resources` set, `subFolder` is
// ignored; otherwise a null `subFolder` means the application folder itself.
bool MPath::InitializeApplicationFolder(const char* subFolder, bool resources)
{
    TRACE_FUNCTION();
    initialized = 0;
    location.clear();
    std::string application = platform::ApplicationFolder();
    if (application.empty())
    {
        LOG_MESSAGE("Main bundle could not be obtained.");
        TRACE_FAILURE();
        return false;
    }
    // Must be set before stepping down, because MoveDownOneDirectory refuses an uninitialized
    // object. If that step then fails, the result is false but the object stays initialized at the
    // application folder.
    initialized = 1;
    location = application;
    if (resources)
    {
        if (!MoveDownOneDirectory("Resources"))
        {
            LOG_MESSAGE("Could not move down into the Resources directory.");
            TRACE_FAILURE();
            return false;
        }
        LOG_FORMAT("Resource directory URL ........ \"%s\"", location.c_str());
        return true;
    }
    if (subFolder != nullptr && !MoveDownOneDirectory(subFolder))
    {
        LOG_FORMAT("Could not move down into the \"%s\" directory.", subFolder);
        TRACE_FAILURE();
        return false;
    }
    LOG_FORMAT("Application directory URL ........ \"%s\"", location.c_str());
    return true;
}

bool MPath::InitializePathToApplicationDirectory(const char* subFolder)
{
    TRACE_FUNCTION();
    if (!InitializeApplicationFolder(subFolder, false))
    {
        TRACE_FAILURE();
        return false;
    }
    return true;
}

bool MPath::InitializePath()
{
    TRACE_FUNCTION();
    // The old state is dropped before the platform is asked, so a failure leaves the object
    // uninitialized and not pointing at its former folder.
    initialized = 0;
    location.clear();
    std::string application = platform::ApplicationFolder();
    if (application.empty())
    {
        LOG_MESSAGE("Could not obtain URL for application bundle's parent directory.");
        TRACE_FAILURE();
        return false;
    }
    initialized = 1;
    location = application;
    LOG_FORMAT("Application directory URL ........ \"%s\"", location.c_str());
    return true;
}

bool MPath::InitializePathToResourcesDirectory()
{
    TRACE_FUNCTION();
    if (!InitializeApplicationFolder(nullptr, true))
    {
        TRACE_FAILURE();
        return false;
    }
    return true;
}

// Unlike the application folder initializers, this one changes the object only on success: after a
// failure the earlier folder, if there was one, is still in use.
bool MPath::InitializePathToPreferencesDirectory()
{
    TRACE_FUNCTION();
    std::string reason;
    std::string folder = platform::PreferencesFolder(&reason);
    if (folder.empty())
    {
        LOG_FORMAT("Got error %d trying to find preferences folder.", kFileNotFound);
        LOG_MESSAGE("Could not initialize path to the preferences directory.");
        LOG_FORMAT("Reason: %s", reason.c_str());
        TRACE_FAILURE();
        return false;
    }
    initialized = 1;
    location = folder;
    LOG_FORMAT("Current directory URL ... \"%s\"", location.c_str());
    return true;
}

// Asks the platform afresh and ignores this object's own path. An empty result means the folder
// was found; the fallback text keeps a failure without a reason from looking like success.
std::string MPath::PreferencesDirectoryTrouble()
{
    std::string reason;
    if (!platform::PreferencesFolder(&reason).empty())
        return std::string();
    return reason.empty() ? std::string("it cannot be found") : reason;
}

// Points the object at the folder that contains the referenced item, not at the item: "/a/b/c.txt"
// gives "/a/b". The item must exist and its path be absolute, and a refusal leaves the object as
// it was.
bool MPath::InitializePathFromFSRef(const FSRef* fileReference)
{
    TRACE_FUNCTION();
    if (fileReference == nullptr)
    {
        LOG_MESSAGE("The file reference pointer was NULL.");
        TRACE_FAILURE();
        return false;
    }
    const std::string& path = fileReference->path;
    if (path.empty() || path[0] != '/' || !Exists(path))
    {
        LOG_FORMAT("Got error %d trying to obtain the parent FSRef.", kFileNotFound);
        TRACE_FAILURE();
        return false;
    }
    std::string parent = Parent(path);
    if (!IsFolder(parent))
    {
        LOG_MESSAGE("Could not convert parent FSRef into a URL.");
        TRACE_FAILURE();
        return false;
    }
    initialized = 1;
    location = parent;
    LOG_FORMAT("Current directory URL ... \"%s\"", location.c_str());
    return true;
}

bool MPath::InitializePathFromDirectoryFSRef(const FSRef* directoryReference)
{
    TRACE_FUNCTION();
    if (directoryReference == nullptr)
    {
        LOG_MESSAGE("The directory reference pointer was NULL.");
        TRACE_FAILURE();
        return false;
    }
    const std::string& path = directoryReference->path;
    if (path.empty() || path[0] != '/' || !IsFolder(path))
    {
        LOG_MESSAGE("Could not convert parent FSRef into a URL.");
        TRACE_FAILURE();
        return false;
    }
    initialized = 1;
    // One trailing slash is cut, so "/a/b/" becomes "/a/b"; otherwise Parent would return the same
    // folder and MoveUpOneDirectory would not move. The size test keeps "/" from becoming empty.
    location = path.size() > 1 && path.back() == '/' ? path.substr(0, path.size() - 1) : path;
    LOG_FORMAT("Current directory URL ... \"%s\"", location.c_str());
    return true;
}

bool MPath::MoveUpOneDirectory()
{
    TRACE_FUNCTION();
    if (!initialized)
    {
        LOG_MESSAGE("Object has not yet been initialized.");
        TRACE_FAILURE();
        return false;
    }
    // At the root this stays at "/" and still returns true, so a caller climbing upwards cannot
    // use the result to detect the top.
    location = Parent(location);
    LOG_FORMAT("Current directory URL ... \"%s\"", location.c_str());
    return true;
}

bool MPath::MoveDownOneDirectory(const char* subFolder)
{
    TRACE_FUNCTION();
    if (!initialized)
    {
        LOG_MESSAGE("Object has not yet been initialized.");
        TRACE_FAILURE();
        return false;
    }
    if (subFolder == nullptr)
    {
        LOG_MESSAGE("Subdirectory given is NULL.");
        TRACE_FAILURE();
        return false;
    }
    std::string name = FileSystemName(subFolder);
    if (name.empty())
    {
        LOG_FORMAT("The new directory URL could not be created for the subdirectory: \"%s\".", subFolder);
        TRACE_FAILURE();
        return false;
    }
    // The candidate is built in a local and checked before `location` changes, so a failed move
    // leaves the object in its current folder.
    std::string folder = Join(location, name);
    if (!IsFolder(folder))
    {
        LOG_FORMAT("The subdirectory \"%s\" does not exist.", subFolder);
        TRACE_FAILURE();
        return false;
    }
    location = folder;
    LOG_FORMAT("Current directory URL ... \"%s\"", location.c_str());
    return true;
}

// Common lookup behind the calls that take an existing item. `path` is written for present and
// missing items but not for refused ones. It logs without tracing a failure, because callers
// differ: a missing item is an ordinary answer for FileExists and an error for RenameFile,
// DeleteFile and MoveFileToTrash.
MPath::ItemState MPath::FindItem(const char* name, std::string& path)
{
    if (!initialized)
    {
        LOG_MESSAGE("Object has not yet been initialized.");
        return ItemState::refused;
    }
    if (name == nullptr)
    {
        LOG_MESSAGE("File name pointer is NULL.");
        return ItemState::refused;
    }
    std::string converted = FileSystemName(name);
    if (converted.empty())
    {
        LOG_FORMAT("File name \"%s\" is not a plain name in the folder.", name);
        LOG_MESSAGE("File name URL reference could not be created.");
        return ItemState::refused;
    }
    path = Join(location, converted);
    if (!Exists(path))
    {
        LOG_FORMAT("File \"%s\" does not exist in the directory.", name);
        return ItemState::missing;
    }
    LOG_FORMAT("The file \"%s\" exists in the directory.", name);
    return ItemState::present;
}

// False covers both a missing item and a refused request; only the latter is traced as a failure.
// Folders count as existing too.
bool MPath::FileExists(const char* name)
{
    TRACE_FUNCTION();
    std::string path;
    ItemState state = FindItem(name, path);
    if (state == ItemState::refused)
    {
        TRACE_FAILURE();
        return false;
    }
    return state == ItemState::present;
}

bool MPath::GetFileFSSpec(const char* name, FSSpec* fileSpec)
{
    TRACE_FUNCTION();
    if (!initialized)
    {
        LOG_MESSAGE("Object has not yet been initialized.");
        TRACE_FAILURE();
        return false;
    }
    if (name == nullptr || fileSpec == nullptr)
    {
        LOG_MESSAGE("File name pointer is NULL.");
        TRACE_FAILURE();
        return false;
    }
    // The length is taken from the Mac Roman name, which is what the FSSpec stores; the converted
    // name can be longer in bytes.
    size_t nameLength = std::strlen(name);
    std::string converted = FileSystemName(name);
    if (converted.empty() || nameLength > kMaxSpecificationNameLength)
    {
        LOG_MESSAGE("Directory entry name string reference could not be created.");
        TRACE_FAILURE();
        return false;
    }
    std::string path = Join(location, converted);
    if (!Exists(path))
    {
        LOG_MESSAGE("Directory entry FSRef structure could not be created.");
        TRACE_FAILURE();
        return false;
    }
    fileSpec->folder = location;
    // A Pascal string: the length byte comes first and no terminator follows, so "abc" is stored
    // as 3, 'a', 'b', 'c'. The specification is written only after every check has passed.
    fileSpec->name[0] = static_cast<unsigned char>(nameLength);
    std::memcpy(fileSpec->name + 1, name, nameLength);
    return true;
}

bool MPath::CreateDirectoryList(unsigned long* count)
{
    TRACE_FUNCTION();
    if (!initialized)
    {
        LOG_MESSAGE("Object has not yet been initialized.");
        TRACE_FAILURE();
        return false;
    }
    unsigned long ignored = 0;
    // Binds to the caller's counter or to a dummy, so the code below can store the count without
    // testing for null.
    unsigned long& found = count != nullptr ? *count : ignored;
    DIR* directory = opendir(location.c_str());
    if (directory == nullptr)
    {
        found = 0;
        if (errno == ENOENT || errno == ENOTDIR)
            LOG_MESSAGE("The current URL does not point to an existing directory.");
        else
            LOG_FORMAT("The error %d was obtained trying to get the directory items.", errno);
        TRACE_FAILURE();
        return false;
    }
    std::vector<std::string> names;
    // readdir returns null both at the end and on an error, and only errno tells them apart, so it
    // has to be zero before the loop.
    errno = 0;
    while (struct dirent* entry = readdir(directory))
    {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        names.emplace_back(entry->d_name);
    }
    // Saved at once, because closedir may overwrite errno.
    int readError = errno;
    closedir(directory);
    if (readError != 0)
    {
        found = 0;
        LOG_FORMAT("The error %d was obtained trying to get the directory items.", readError);
        TRACE_FAILURE();
        return false;
    }
    // Counts what the folder holds, before names that cannot be listed are skipped below. With
    // five files, one of them having a 40-character name, the count is 5 but only entries 0 to 3
    // exist, and GetDirectoryEntry fails for 4.
    found = names.size();
    LOG_FORMAT("Found that directory contains %d files.", static_cast<int>(names.size()));
    std::sort(names.begin(), names.end(), ListingOrder);

    // The old listing is cleared only after the folder was read in full, so a failed call keeps
    // it. Clearing deletes the items, which invalidates pointers handed out earlier by
    // GetDirectoryEntry.
    entries.ClearList();
    for (const std::string& name : names)
    {
        std::string macRoman;
        if (!platform::Utf8ToMacRoman(name, macRoman) || macRoman.size() > kMaxListedNameLength)
        {
            LOG_FORMAT("Got error %d trying to get an HFS name.", kBadName);
            continue;
        }
        LOG_FORMAT("  File name is: \"%s\"", macRoman.c_str());
        MString entry(macRoman.c_str());
        // Appending keeps the order just sorted, and the list stores its own copy, so the local
        // may go out of scope.
        entries.AddItem(&entry);
    }
    return true;
}

// Hands out a pointer into the listing, not a copy: the list keeps ownership, and the pointer
// lasts until the next successful CreateDirectoryList or the end of this object. `isDirectory` may
// be null.
bool MPath::GetDirectoryEntry(unsigned long n, MString** entryName, bool* isDirectory)
{
    TRACE_FUNCTION();
    if (entryName == nullptr)
    {
        LOG_MESSAGE("The entryName pointer is NULL.");
        TRACE_FAILURE();
        return false;
    }
    // The range is tested while `n` is still unsigned, so a huge value is rejected before the cast
    // to long could make it negative.
    MString* entry = n < static_cast<unsigned long>(entries.Count()) ? entries.GetItem(static_cast<long>(n)) : nullptr;
    if (entry == nullptr)
    {
        LOG_FORMAT("Could not obtain entry %d in the directory listing.", static_cast<int>(n));
        TRACE_FAILURE();
        return false;
    }
    *entryName = entry;
    // `*entryName` is already set here, so the failures below return false with the name filled in
    // but `*isDirectory` untouched.
    LOG_FORMAT("Successfully obtained directory entry \"%s\"", entry->Data());

    // A name shown with '/' is stored with ':' on the disk.
    MString diskName(*entry);
    // Changed on a copy, since `*entryName` points at the listed item, which must keep the name as
    // shown.
    diskName.ReplaceAll("/", ":");
    std::string converted = FileSystemName(diskName.Data());
    if (converted.empty())
    {
        LOG_MESSAGE("Directory entry name string reference could not be created.");
        TRACE_FAILURE();
        return false;
    }
    std::string path = Join(location, converted);
    struct stat info;
    // stat comes first so that a link to a folder is reported as a directory. When the link's
    // target is gone, lstat describes the link itself, which then counts as a non-directory; only
    // an entry that fails both calls is an error.
    if (stat(path.c_str(), &info) != 0)
    {
        if (lstat(path.c_str(), &info) != 0)
        {
            LOG_MESSAGE("Directory entry FSRef structure could not be created.");
            TRACE_FAILURE();
            return false;
        }
    }
    if (isDirectory != nullptr)
        *isDirectory = S_ISDIR(info.st_mode);
    return true;
}

bool MPath::RenameFile(const char* sourceName, const char* destinationName)
{
    TRACE_FUNCTION();
    // The null checks apply only to an initialized object; otherwise FindItem gets to report that
    // the object is uninitialized, which is the more useful message.
    if (initialized && sourceName == nullptr)
    {
        LOG_MESSAGE("Source file name pointer is NULL.");
        TRACE_FAILURE();
        return false;
    }
    if (initialized && destinationName == nullptr)
    {
        LOG_MESSAGE("Destination file name pointer is NULL.");
        TRACE_FAILURE();
        return false;
    }
    std::string sourcePath;
    if (FindItem(sourceName, sourcePath) != ItemState::present)
    {
        TRACE_FAILURE();
        return false;
    }
    std::string destinationPath = ItemPath(destinationName);
    bool renamed = false;
    int error = 0;
    if (destinationPath.empty())
    {
        error = kBadName;
    }
    else
    {
        // Never replaces an existing item: a rename that would lose a file is refused.
        renamed = renameat2(AT_FDCWD, sourcePath.c_str(), AT_FDCWD, destinationPath.c_str(), RENAME_NOREPLACE) == 0;
        error = errno;
        // These errors also arise when the kernel or the file system does not support the
        // no-replace flag, so an ordinary rename is tried instead.
        if (!renamed && (error == EINVAL || error == ENOSYS))
        {
            // Plain rename would silently replace an existing file, so the destination has to be
            // checked first on this route.
            if (Exists(destinationPath))
                error = EEXIST;
            else
            {
                renamed = std::rename(sourcePath.c_str(), destinationPath.c_str()) == 0;
                error = errno;
            }
        }
    }
    if (!renamed)
    {
        LOG_FORMAT("Could not rename source file \"%s\" (error %d).", sourceName, error);
        LOG_FORMAT("Trying to rename the file to \"%s\".", destinationName);
        TRACE_FAILURE();
        return false;
    }
    LOG_FORMAT("Successfully renamed file \"%s\".", sourceName);
    LOG_FORMAT("New name of file is now \"%s\".", destinationName);
    return true;
}

bool MPath::DeleteFile(const char* name)
{
    TRACE_FUNCTION();
    std::string path;
    if (FindItem(name, path) != ItemState::present)
    {
        TRACE_FAILURE();
        return false;
    }
    // remove deletes a file or an empty folder; a folder with contents makes it fail. For a
    // symbolic link, the link goes and its target stays.
    if (std::remove(path.c_str()) != 0)
    {
        LOG_FORMAT("Could not delete file \"%s\".", name);
        TRACE_FAILURE();
        return false;
    }
    LOG_FORMAT("Deleted file \"%s\" successfully.", name);
    return true;
}

bool MPath::MoveFileToTrash(const char* name)
{
    TRACE_FUNCTION();
    std::string path;
    if (FindItem(name, path) != ItemState::present)
    {
        TRACE_FAILURE();
        return false;
    }
    // Asked before anything is moved, so that a missing trash folder gets its own message and the
    // file stays where it is.
    if (platform::TrashFilesFolder().empty())
    {
        LOG_MESSAGE("The trash folder could not be located.");
        TRACE_FAILURE();
        return false;
    }
    std::string trashedName;
    std::string reason;
    if (!platform::MoveItemToTrash(path, &trashedName, &reason))
    {
        LOG_FORMAT("The file \"%s\" could not be moved to the trash folder.", name);
        LOG_FORMAT("Reason: %s", reason.c_str());
        TRACE_FAILURE();
        return false;
    }
    // Both names are logged because the name in the trash is reported by the platform and need not
    // match the original.
    LOG_FORMAT("Moved the file \"%s\" to the trash as \"%s\".", name, trashedName.c_str());
    return true;
}
