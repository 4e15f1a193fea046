#include "DamagedFiles.h"

#include <cerrno>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>

#include "Logger.h"
#include "NoticeQueue.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace damaged_files {

namespace {

// How many times a copy's name is found taken by another writer between the
// look at the folder and the copy's creation before the copy is given up.
constexpr int kMostNameRaces = 16;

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
    // Never waits on what is not a regular file (a named pipe put there since).
    const int source = ::open(from.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (source < 0)
        return false;
    struct stat status{};
    if (fstat(source, &status) != 0 || !S_ISREG(status.st_mode))
    {
        ::close(source);
        errno = EINVAL;
        return false;
    }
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

bool SameBytes(const std::string& a, const std::string& b)
{
    std::FILE* first = std::fopen(a.c_str(), "rb");
    std::FILE* second = first != nullptr ? std::fopen(b.c_str(), "rb") : nullptr;
    bool same = second != nullptr;
    char left[64 * 1024];
    char right[sizeof left];
    while (same)
    {
        const size_t got = std::fread(left, 1, sizeof left, first);
        same = std::fread(right, 1, sizeof right, second) == got && std::memcmp(left, right, got) == 0;
        if (got < sizeof left)
        {
            same = same && std::feof(first) && std::feof(second) && !std::ferror(first) && !std::ferror(second);
            break;
        }
    }
    if (second != nullptr)
        std::fclose(second);
    if (first != nullptr)
        std::fclose(first);
    return same;
}

// The number of a copy's name ("<name>.damaged" is 1, "<name>.damaged-N" is
// N); 0 for any other name.
unsigned long CopyNumber(const std::string& fileName, const std::string& copyStem)
{
    if (fileName.compare(0, copyStem.size(), copyStem) != 0)
        return 0;
    if (fileName.size() == copyStem.size())
        return 1;
    if (fileName[copyStem.size()] != '-' || fileName.size() - copyStem.size() > 10)
        return 0;
    unsigned long number = 0;
    for (size_t i = copyStem.size() + 1; i < fileName.size(); ++i)
    {
        if (fileName[i] < '0' || fileName[i] > '9')
            return 0;
        number = number * 10 + unsigned(fileName[i] - '0');
    }
    return number >= 2 ? number : 0;
}

struct KeptCopies
{
    // A copy that holds the damaged file's bytes already; empty when none does.
    std::string same;
    // The highest number a copy's name has.
    unsigned long highest = 0;
};

KeptCopies LookAtCopies(const std::string& path)
{
    KeptCopies found;
    const std::filesystem::path damaged(path);
    const std::string stem = damaged.filename().string() + ".damaged";
    std::error_code error;
    const auto size = std::filesystem::file_size(damaged, error);
    if (error)
        return found;
    for (const auto& entry : std::filesystem::directory_iterator(damaged.parent_path(), error))
    {
        const std::string name = entry.path().filename().string();
        const unsigned long number = CopyNumber(name, stem);
        if (number == 0)
            continue;
        found.highest = std::max(found.highest, number);
        std::error_code ignored;
        if (found.same.empty() && entry.is_regular_file(ignored) && entry.file_size(ignored) == size && !ignored &&
            SameBytes(path, entry.path().string()))
            found.same = entry.path().string();
    }
    return found;
}

// Makes the copy under a name after every copy already kept; the copy's
// path, or empty. None is made when a kept copy holds the same bytes: its
// path comes back, and `madeNow` is false.
std::string MakeCopy(const std::string& path, bool* madeNow)
{
    *madeNow = false;
    const KeptCopies kept = LookAtCopies(path);
    if (!kept.same.empty())
        return kept.same;
    unsigned long n = kept.highest + 1;
    for (int race = 0; race < kMostNameRaces; ++race, ++n)
    {
        const std::string candidate = n == 1 ? path + ".damaged" : path + ".damaged-" + std::to_string(n);
        if (CopyToNewFile(path, candidate))
        {
            *madeNow = true;
            return candidate;
        }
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
    bool madeNow = false;
    std::string copy = MakeCopy(path, &madeNow);
    registry.copies[path] = copy;
    if (copy.empty())
        return false;
    if (!madeNow)
    {
        // Kept and told at an earlier start.
        LOG_FORMAT("The damaged file is already kept as \"%s\".", copy.c_str());
        return true;
    }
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
