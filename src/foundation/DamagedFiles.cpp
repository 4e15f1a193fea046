#include "DamagedFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>

#include "Logger.h"
#include "NoticeQueue.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace damaged_files {

namespace {

// How many numbered names are tried before a copy is given up.
constexpr int kMostCopyNames = 100;

struct Registry
{
    std::mutex lock;
    // Damaged file -> its copy (empty while none could be made).
    std::map<std::string, std::string> copies;
    NoticeQueue notices;
};

Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}

std::string FileNameOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool WriteWhole(int descriptor, const char* bytes, size_t count)
{
    while (count > 0)
    {
        const ssize_t done = ::write(descriptor, bytes, count);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return false;
        bytes += done;
        count -= size_t(done);
    }
    return true;
}

// Copies `from` to `to`, which must not exist yet; a partial copy is removed.
// errno is EEXIST when the name is taken.
bool CopyToNewFile(const std::string& from, const std::string& to)
{
    const int source = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (source < 0)
        return false;
    const int target = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (target < 0)
    {
        const int saved = errno;
        ::close(source);
        errno = saved;
        return false;
    }
    bool copied = true;
    char buffer[64 * 1024];
    for (;;)
    {
        const ssize_t got = ::read(source, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
        {
            copied = false;
            break;
        }
        if (got == 0)
            break;
        if (!WriteWhole(target, buffer, size_t(got)))
        {
            copied = false;
            break;
        }
    }
    // The copy must be on the disk before the original may be replaced.
    copied = ::fsync(target) == 0 && copied;
    copied = ::close(target) == 0 && copied;
    ::close(source);
    if (!copied)
    {
        ::unlink(to.c_str());
        errno = EIO;
    }
    return copied;
}

// Makes the copy under the first free name; the copy's path, or empty.
std::string MakeCopy(const std::string& path)
{
    for (int n = 1; n <= kMostCopyNames; ++n)
    {
        const std::string candidate = n == 1 ? path + ".damaged" : path + ".damaged-" + std::to_string(n);
        if (CopyToNewFile(path, candidate))
            return candidate;
        if (errno != EEXIST)
            break;
    }
    LOG_FORMAT("Could not keep a copy of the damaged file \"%s\".", path.c_str());
    return {};
}

void QueueNotice(Registry& registry, const std::string& path, const std::string& copy)
{
    // Three short lines: an overlay shows each on a line of its own.
    registry.notices.Add("The file " + FileNameOf(path) + " was damaged.\nEverything intact in it was kept; " +
                               "the damaged file was copied to\n" + copy);
}

} // namespace

bool Keep(const std::string& path)
{
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> hold(registry.lock);
    auto found = registry.copies.find(path);
    if (found != registry.copies.end() && !found->second.empty())
        return true;
    LOG_FORMAT("The file \"%s\" is damaged; only its intact records are read.", path.c_str());
    std::string copy = MakeCopy(path);
    registry.copies[path] = copy;
    if (copy.empty())
        return false;
    LOG_FORMAT("The damaged file was kept as \"%s\".", copy.c_str());
    QueueNotice(registry, path, copy);
    return true;
}

bool MayReplace(const std::string& path)
{
    {
        Registry& registry = TheRegistry();
        std::lock_guard<std::mutex> hold(registry.lock);
        auto found = registry.copies.find(path);
        if (found == registry.copies.end() || !found->second.empty())
            return true;
    }
    return Keep(path);
}

std::string CopyOf(const std::string& path)
{
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> hold(registry.lock);
    auto found = registry.copies.find(path);
    return found != registry.copies.end() ? found->second : std::string();
}

bool TakeNotice(std::string* text)
{
    return TheRegistry().notices.Take(text);
}

void Forget()
{
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> hold(registry.lock);
    registry.copies.clear();
    registry.notices.Clear();
}

} // namespace damaged_files
