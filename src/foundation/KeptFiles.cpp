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
constexpr char kNoFolderKey[] =
    "The settings folder could not be made: %s.  This run saves nothing: its settings, games and scores are "
    "lost when it quits.  Set HOME (or XDG_CONFIG_HOME) to a folder you can write, then start the game again.";
constexpr char kChangedKey[] =
    "The file %s was changed by another program while the game ran, so it is left as it is.  This run's copy "
    "is saved beside it as %s.";
constexpr char kChangedNotRemovedKey[] =
    "The file %s was changed by another program while the game ran, so it is left as it is.";

// The copy of a kept file that changed under this run: "<name>.game-copy",
// then "<name>.game-copy-2" and so on (a name not yet taken); at most this
// many names are tried.
constexpr char kCopyBesideSuffix[] = ".game-copy";
constexpr int kMostCopyNames = 1000;

// What stood at a kept file's place when this run last read or saved it.
struct Identity
{
    bool present = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long long modifiedSeconds = 0;
    long modifiedNanoseconds = 0;

    bool operator==(const Identity&) const = default;
};

Identity IdentityOf(const struct stat& status)
{
    return Identity{true,
                    status.st_dev,
                    status.st_ino,
                    status.st_size,
                    static_cast<long long>(status.st_mtim.tv_sec),
                    status.st_mtim.tv_nsec};
}

struct Registry
{
    std::mutex lock;
    int lockDescriptor = -1;
    bool savingAllowed = true;
    std::set<std::string> failed;
    // Kept files that are there but could not be read -> why.
    std::map<std::string, std::string> unreadable;
    // Kept files -> what stood there when this run last read or saved them.
    std::map<std::string, Identity> seen;
    // Kept files another program changed while the game ran -> where this
    // run's copy is (empty: none was made).
    std::map<std::string, std::string> changed;
    // Why this run saves nothing, when the player can set it right.
    std::string folderTrouble;
    int failOpens = 0;
    int failLockOpen = 0;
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

// What the player does about a lock file that is in the way.
constexpr char kRemoveTheLock[] = " Remove it, then start the game again.";

std::string LockFileIs(const std::string& path, mode_t mode)
{
    return "its lock file " + path + " is " + WhatIsThere(mode) + ", not a file." + kRemoveTheLock;
}

std::string ErrorWords(int error)
{
    std::string words = std::strerror(error);
    if (!words.empty())
        words[0] = char(std::tolower(static_cast<unsigned char>(words[0])));
    return words;
}

// What this run's state of the kept file `path` comes from: the first look
// at it (`status`, or null for nothing there). A later read (a record read
// when needed) finds either that file or one another program put there.
void NoteFirstLook(const std::string& path, const struct stat* status)
{
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> hold(registry.lock);
    registry.seen.emplace(path, status != nullptr ? IdentityOf(*status) : Identity{});
}

// Not claimed: this run saves nothing, and is told why. `playerCanMend`: the
// cause is no other running game, and the run ends with a failure status.
void RefuseFolder(Registry& registry, const std::string& notice, bool playerCanMend)
{
    registry.savingAllowed = false;
    if (playerCanMend && registry.folderTrouble.empty())
        registry.folderTrouble = notice;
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
    int descriptor = -1;
    if (registry.failLockOpen != 0)
        errno = registry.failLockOpen;
    else
        descriptor = ::open(path.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    std::string trouble;
    struct stat status{};
    if (descriptor < 0)
    {
        const int error = errno;
        struct stat there{};
        if (::lstat(path.c_str(), &there) != 0)
            trouble = "its lock file " + path + " cannot be made (" + ErrorWords(error) +
                      "). Let this user write in the folder, then start the game again.";
        else if (!S_ISREG(there.st_mode))
            trouble = LockFileIs(path, there.st_mode);
        else
            // Most often one left by a run as another user, which this one may not open.
            trouble = "its lock file " + path + " cannot be opened (" + ErrorWords(error) + ")." + kRemoveTheLock;
        LOG_FORMAT("Could not open the lock file \"%s\" (error %d).", path.c_str(), error);
    }
    else if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))
        trouble = LockFileIs(path, status.st_mode);
    if (!trouble.empty())
    {
        if (descriptor >= 0)
            ::close(descriptor);
        LOG_FORMAT("The settings folder \"%s\" cannot be locked; this run saves nothing there.", folder.c_str());
        RefuseFolder(registry, TwoPartNotice(kFolderNotLockedKey, folder, trouble), true);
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
        RefuseFolder(registry,
                     TwoPartNotice(kFolderNotLockedKey, folder,
                                   "its lock file " + path + " cannot be locked (" + ErrorWords(error) +
                                       "): the folder's file system may not take locks."),
                     true);
        return false;
    }
    LOG_FORMAT("Another running game holds the settings folder \"%s\"; this run saves nothing there.",
               folder.c_str());
    RefuseFolder(registry, data_file_trouble::Word(kFolderTakenKey, folder.c_str()), false);
    return false;
}

void NoteNoFolder(const std::string& reason)
{
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> hold(registry.lock);
    LOG_FORMAT("There is no settings folder (%s); this run saves nothing.", reason.c_str());
    if (registry.folderTrouble.empty())
        RefuseFolder(registry, data_file_trouble::Word(kNoFolderKey, reason.c_str()), true);
}

std::string FolderTrouble()
{
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> hold(registry.lock);
    return registry.folderTrouble;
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
        {
            NoteFirstLook(path, nullptr);
            return Presence::absent;
        }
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
        {
            NoteFirstLook(path, nullptr);
            return Presence::absent;
        }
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
    NoteFirstLook(path, &status);
    return Presence::readable;
}

void NoteFound(const std::string& path, const struct stat* status)
{
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> hold(registry.lock);
    registry.seen[path] = status != nullptr ? IdentityOf(*status) : Identity{};
}

bool StillAsFound(const std::string& path)
{
    struct stat status{};
    const bool looked = ::stat(path.c_str(), &status) == 0;
    // Anything that cannot be looked at for another reason than its absence
    // is something there. Where nothing is, a save replaces nothing.
    if (!looked)
        return errno == ENOENT;
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> hold(registry.lock);
    const auto found = registry.seen.find(path);
    return found != registry.seen.end() && found->second.present && IdentityOf(status) == found->second;
}

bool SaveBeside(const std::string& temporary, const std::string& path)
{
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> hold(registry.lock);
    auto made = registry.changed.find(path);
    bool placed = false;
    std::string copy;
    if (made != registry.changed.end() && !made->second.empty())
    {
        // A later save of this run replaces its own copy.
        copy = made->second;
        placed = std::rename(temporary.c_str(), copy.c_str()) == 0;
    }
    else
    {
        // A name not yet taken: the link is made only where nothing is.
        for (int n = 1; n <= kMostCopyNames && !placed; ++n)
        {
            copy = path + kCopyBesideSuffix + (n == 1 ? std::string() : "-" + std::to_string(n));
            if (::link(temporary.c_str(), copy.c_str()) == 0)
                placed = ::unlink(temporary.c_str()) == 0 || errno == ENOENT;
            else if (errno != EEXIST)
            {
                // A file system without second names: the copy is renamed to
                // the name once nothing is found there.
                struct stat there{};
                if (::lstat(copy.c_str(), &there) == 0)
                    continue;
                placed = std::rename(temporary.c_str(), copy.c_str()) == 0;
                break;
            }
        }
    }
    if (!placed)
    {
        LOG_FORMAT("The file \"%s\" changed while the game ran, and this run's copy could not be put beside it.",
                   path.c_str());
        return false;
    }
    LOG_FORMAT("The file \"%s\" changed while the game ran; it is left as it is, and this run's copy is \"%s\".",
               path.c_str(), copy.c_str());
    if (made == registry.changed.end() || made->second.empty())
    {
        registry.changed[path] = copy;
        registry.notices.Add(TwoPartNotice(kChangedKey, path, copy));
    }
    return true;
}

void NoteLeftChanged(const std::string& path)
{
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> hold(registry.lock);
    LOG_FORMAT("The file \"%s\" changed while the game ran; it is left as it is.", path.c_str());
    if (registry.changed.emplace(path, std::string()).second)
        registry.notices.Add(data_file_trouble::Word(kChangedNotRemovedKey, path.c_str()));
}

std::vector<std::pair<std::string, std::string>> ChangedFiles()
{
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> hold(registry.lock);
    return {registry.changed.begin(), registry.changed.end()};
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
    // Without a settings folder the player was told why already, in its words.
    if (registry.failed.insert(name).second && registry.folderTrouble.empty())
        registry.notices.Add(somethingElse ? TwoPartNotice(kNotSavedInPlaceKey, name, InItsPlace(status.st_mode))
                                           : data_file_trouble::Word(kNotSavedKey, name.c_str()));
}

bool AnySaveFailed()
{
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> hold(registry.lock);
    return !registry.failed.empty() || !registry.unreadable.empty() || !registry.changed.empty() ||
           !registry.folderTrouble.empty();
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
    registry.seen.clear();
    registry.changed.clear();
    registry.folderTrouble.clear();
    registry.notices.Clear();
}

void FailOpensForTesting(int error)
{
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> hold(registry.lock);
    registry.failOpens = error;
}

void FailLockOpenForTesting(int error)
{
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> hold(registry.lock);
    registry.failLockOpen = error;
}

} // namespace kept_files
