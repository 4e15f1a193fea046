#include "KeptFiles.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <set>

#include "DataFileTrouble.h"
#include "Logger.h"
#include "NoticeQueue.h"
#include "ResourceFileWriter.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kept_files {

namespace {

// The file in the settings folder whose lock says a game is using the folder.
constexpr char kLockFileName[] = ".lock";

constexpr char kNotSavedKey[] =
    "The file %s could not be saved: the disk may be full or the settings folder read-only.  The changes of "
    "this run to it are lost.";
constexpr char kNotSavedInPlaceKey[] =
    "The file %s could not be saved: %s  The changes of this run to it are lost.";
constexpr char kUnreadableKey[] =
    "The file %s could not be read: %s  It is left as it is, and nothing of this run is saved to it.";
constexpr char kFolderTakenKey[] =
    "Another Orvex Saltra is running with the settings folder %s, so this one saves nothing: its settings, "
    "games and scores are lost when it quits.";
constexpr char kFolderNotLockedKey[] =
    "The settings folder %s could not be reserved for this game: %s  So that no other running game's "
    "files are overwritten, this one saves nothing: its settings, games and scores are lost when it quits.";

struct Registry
{
    std::mutex lock;
    int lockDescriptor = -1;
    bool savingAllowed = true;
    std::set<std::string> failed;
    // Kept files that are there but could not be read -> why.
    std::map<std::string, std::string> unreadable;
    int failOpens = 0;
    NoticeQueue notices;
};

Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}

// A notice's format with its two %s: the strings table words the frame, the
// file and the reason go in as they are.
std::string TwoPartNotice(const char* key, const std::string& name, const std::string& reason)
{
    const std::string framed = data_file_trouble::Word(key, "\x01");
    std::string text;
    int filled = 0;
    for (char c : framed)
    {
        if (c != '\x01')
            text += c;
        else
            text += filled++ == 0 ? name : reason;
    }
    return text;
}

// The player's words for something other than a regular file of mode `mode`.
std::string WhatIsThere(mode_t mode)
{
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a named pipe";
    if (S_ISSOCK(mode))
        return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISLNK(mode))
        return "a symbolic link";
    return "something other than a file";
}

std::string InItsPlace(mode_t mode)
{
    return WhatIsThere(mode) + " has its name.";
}

std::string LockFileIs(const std::string& path, mode_t mode)
{
    return "its lock file " + path + " is " + WhatIsThere(mode) + ", not a file.";
}

std::string ErrorWords(int error)
{
    std::string words = std::strerror(error);
    if (!words.empty())
        words[0] = char(std::tolower(static_cast<unsigned char>(words[0])));
    return words;
}

// Not claimed: this run saves nothing, and is told why.
void RefuseFolder(Registry& registry, const std::string& notice)
{
    registry.savingAllowed = false;
    registry.notices.Add(notice);
    // Said where a run without a display (a smoke test) shows it too.
    std::fprintf(stderr, "orvex-saltra: %s\n", notice.c_str());
}

} // namespace

bool ClaimFolder(const std::string& folder)
{
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> hold(registry.lock);
    if (registry.lockDescriptor >= 0)
        return true;
    const std::string path = folder + "/" + kLockFileName;
    // Read-only is enough for the lock (and opens a lock file a run under
    // another user left); no link is followed and nothing waits on a pipe.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    std::string trouble;
    struct stat status{};
    if (descriptor < 0)
    {
        const int error = errno;
        struct stat there{};
        if (::lstat(path.c_str(), &there) == 0 && !S_ISREG(there.st_mode))
            trouble = LockFileIs(path, there.st_mode);
        else
            trouble = "its lock file " + path + " cannot be made or opened (" + ErrorWords(error) + ").";
        LOG_FORMAT("Could not open the lock file \"%s\" (error %d).", path.c_str(), error);
    }
    else if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))
        trouble = LockFileIs(path, status.st_mode);
    if (!trouble.empty())
    {
        if (descriptor >= 0)
            ::close(descriptor);
        LOG_FORMAT("The settings folder \"%s\" cannot be locked; this run saves nothing there.", folder.c_str());
        RefuseFolder(registry, TwoPartNotice(kFolderNotLockedKey, folder, trouble));
        return false;
    }
    int locked;
    do
        locked = ::flock(descriptor, LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    if (locked == 0)
    {
        registry.lockDescriptor = descriptor;
        registry.savingAllowed = true;
        return true;
    }
    const int error = errno;
    ::close(descriptor);
    if (error != EWOULDBLOCK)
    {
        LOG_FORMAT("Could not lock \"%s\" (error %d); this run saves nothing there.", path.c_str(), error);
        RefuseFolder(registry, TwoPartNotice(kFolderNotLockedKey, folder,
                                             "its lock file " + path + " cannot be locked (" + ErrorWords(error) +
                                                 ")."));
        return false;
    }
    LOG_FORMAT("Another running game holds the settings folder \"%s\"; this run saves nothing there.",
               folder.c_str());
    RefuseFolder(registry, data_file_trouble::Word(kFolderTakenKey, folder.c_str()));
    return false;
}

bool SavingAllowed()
{
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> hold(registry.lock);
    return registry.savingAllowed;
}

int RemoveStaleTemporaries(const std::string& folder, const std::vector<std::string>& fileNames)
{
    {
        // Only the run that holds the folder: another's save may be under way.
        Registry& registry = TheRegistry();
        std::lock_guard<std::mutex> hold(registry.lock);
        if (registry.lockDescriptor < 0 || !registry.savingAllowed)
            return 0;
    }
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr)
        return 0;
    int removed = 0;
    while (const dirent* entry = ::readdir(listing))
    {
        const std::string name = entry->d_name;
        bool stale = false;
        for (const std::string& kept : fileNames)
            stale = stale || ResourceFileWriter::IsTemporaryName(name, kept.c_str());
        if (!stale)
            continue;
        const std::string path = folder + "/" + name;
        struct stat status{};
        if (::lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
            continue;
        if (::unlink(path.c_str()) == 0)
        {
            LOG_FORMAT("Removed \"%s\", left by a save that was cut short.", path.c_str());
            ++removed;
        }
        else
            LOG_FORMAT("Could not remove \"%s\", left by a save that was cut short (error %d).", path.c_str(),
                       errno);
    }
    ::closedir(listing);
    return removed;
}

Presence OpenToRead(const std::string& path, uint64_t largest, int* descriptor, std::string* reason)
{
    *descriptor = -1;
    reason->clear();
    struct stat status{};
    if (::stat(path.c_str(), &status) != 0)
    {
        if (errno == ENOENT)
            return Presence::absent;
        *reason = "it cannot be looked at (" + ErrorWords(errno) + ").";
        return Presence::refused;
    }
    // Nothing but a regular file is opened: a named pipe would hold the read forever.
    if (!S_ISREG(status.st_mode))
    {
        *reason = InItsPlace(status.st_mode);
        return Presence::refused;
    }
    int injected = 0;
    {
        Registry& registry = TheRegistry();
        std::lock_guard<std::mutex> hold(registry.lock);
        injected = registry.failOpens;
    }
    const int opened = injected != 0 ? -1 : ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (opened < 0)
    {
        const int error = injected != 0 ? injected : errno;
        if (error == ENOENT)
            return Presence::absent;
        *reason = "it cannot be opened (" + ErrorWords(error) + ").";
        return Presence::refused;
    }
    // What was opened is looked at again: the name may have changed hands.
    if (fstat(opened, &status) != 0 || !S_ISREG(status.st_mode))
        *reason = InItsPlace(status.st_mode);
    else if (status.st_size < 0 || uint64_t(status.st_size) > largest)
        *reason = "it is larger than " + std::to_string(largest >> 20) + " MiB, more than the game ever saves.";
    if (!reason->empty())
    {
        ::close(opened);
        return Presence::refused;
    }
    *descriptor = opened;
    return Presence::readable;
}

std::string ReadFailure(int error)
{
    return "it cannot be read (" + ErrorWords(error) + ").";
}

void NoteUnreadable(const std::string& path, const std::string& reason)
{
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> hold(registry.lock);
    LOG_FORMAT("The player's file \"%s\" is there but is not read (%s); it is left as it is.", path.c_str(),
               reason.c_str());
    if (registry.unreadable.emplace(path, reason).second)
        registry.notices.Add(TwoPartNotice(kUnreadableKey, path, reason));
}

bool MayReplace(const std::string& path)
{
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> hold(registry.lock);
    return registry.unreadable.count(path) == 0;
}

std::vector<std::pair<std::string, std::string>> UnreadableFiles()
{
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> hold(registry.lock);
    return {registry.unreadable.begin(), registry.unreadable.end()};
}

void NoteSaveFailed(const char* fileName)
{
    const std::string name = fileName != nullptr ? fileName : "";
    // A full disk or a read-only folder is only a guess when something else has the name.
    struct stat status{};
    const bool somethingElse = !name.empty() && ::lstat(name.c_str(), &status) == 0 && !S_ISREG(status.st_mode);
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> hold(registry.lock);
    LOG_FORMAT("The player's file \"%s\" could not be saved.", name.c_str());
    if (registry.failed.insert(name).second)
        registry.notices.Add(somethingElse ? TwoPartNotice(kNotSavedInPlaceKey, name, InItsPlace(status.st_mode))
                                           : data_file_trouble::Word(kNotSavedKey, name.c_str()));
}

bool AnySaveFailed()
{
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> hold(registry.lock);
    return !registry.failed.empty() || !registry.unreadable.empty();
}

bool TakeNotice(std::string* text)
{
    return TheRegistry().notices.Take(text);
}

void Forget()
{
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> hold(registry.lock);
    if (registry.lockDescriptor >= 0)
        ::close(registry.lockDescriptor);
    registry.lockDescriptor = -1;
    registry.savingAllowed = true;
    registry.failed.clear();
    registry.unreadable.clear();
    registry.notices.Clear();
}

void FailOpensForTesting(int error)
{
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> hold(registry.lock);
    registry.failOpens = error;
}

} // namespace kept_files
