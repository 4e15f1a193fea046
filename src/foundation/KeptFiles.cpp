#include "KeptFiles.h"

#include <cerrno>
#include <mutex>
#include <set>

#include "DataFileTrouble.h"
#include "Logger.h"
#include "NoticeQueue.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace kept_files {

namespace {

// The file in the settings folder whose lock says a game is using the folder.
constexpr char kLockFileName[] = ".lock";

constexpr char kNotSavedKey[] =
    "The file %s could not be saved: the disk may be full or the settings folder read-only.  The changes of "
    "this run to it are lost.";
constexpr char kFolderTakenKey[] =
    "Another Orvex Saltra is running with the settings folder %s, so this one saves nothing: its settings, "
    "games and scores are lost when it quits.";

struct Registry
{
    std::mutex lock;
    int lockDescriptor = -1;
    bool savingAllowed = true;
    std::set<std::string> failed;
    NoticeQueue notices;
};

Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}

} // namespace

bool ClaimFolder(const std::string& folder)
{
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> hold(registry.lock);
    if (registry.lockDescriptor >= 0)
        return true;
    const std::string path = folder + "/" + kLockFileName;
    const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor < 0)
    {
        LOG_FORMAT("Could not make the lock file \"%s\" (error %d); the settings folder is used unlocked.",
                   path.c_str(), errno);
        return true;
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
        LOG_FORMAT("Could not lock \"%s\" (error %d); the settings folder is used unlocked.", path.c_str(), error);
        return true;
    }
    registry.savingAllowed = false;
    LOG_FORMAT("Another running game holds the settings folder \"%s\"; this run saves nothing there.",
               folder.c_str());
    registry.notices.Add(data_file_trouble::Word(kFolderTakenKey, folder.c_str()));
    return false;
}

bool SavingAllowed()
{
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> hold(registry.lock);
    return registry.savingAllowed;
}

void NoteSaveFailed(const char* fileName)
{
    const std::string name = fileName != nullptr ? fileName : "";
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> hold(registry.lock);
    LOG_FORMAT("The player's file \"%s\" could not be saved.", name.c_str());
    if (registry.failed.insert(name).second)
        registry.notices.Add(data_file_trouble::Word(kNotSavedKey, name.c_str()));
}

bool AnySaveFailed()
{
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> hold(registry.lock);
    return !registry.failed.empty();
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
    registry.notices.Clear();
}

} // namespace kept_files
