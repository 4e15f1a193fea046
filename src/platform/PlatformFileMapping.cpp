#include "PlatformFileMapping.h"

#include <algorithm>
#include <mutex>
#include <new>
#include <vector>

#include <unistd.h>

#include <sys/mman.h>

namespace platform {

namespace {

// The live mappings, so that only their pages are ever let go. Never
// destroyed: mappings held by the program's globals go after it at exit.
struct LiveMappings
{
    std::mutex mutex;
    std::vector<const FileMapping*> mappings;
};
LiveMappings& Live()
{
    static auto* live = new LiveMappings();
    return *live;
}

} // namespace

std::shared_ptr<const FileMapping> FileMapping::Map(int descriptor, uint64_t length)
{
    if (descriptor < 0 || length == 0 || length > SIZE_MAX)
        return nullptr;
    void* address = mmap(nullptr, static_cast<size_t>(length), PROT_READ, MAP_PRIVATE, descriptor, 0);
    if (address == MAP_FAILED)
        return nullptr;
    FileMapping* mapping = new (std::nothrow) FileMapping(static_cast<const uint8_t*>(address), length);
    if (mapping == nullptr)
    {
        munmap(address, static_cast<size_t>(length));
        return nullptr;
    }
    {
        std::lock_guard<std::mutex> lock(Live().mutex);
        Live().mappings.push_back(mapping);
    }
    return std::shared_ptr<const FileMapping>(mapping);
}

namespace {

// Pages let go but not yet released: whole pages [first, end) of one mapping.
struct PendingRelease
{
    const FileMapping* mapping = nullptr;
    uint64_t first = 0, end = 0;
};
PendingRelease pending; // guarded by Live().mutex

void ReleasePendingLocked()
{
    if (pending.mapping != nullptr && pending.end > pending.first)
        // The mapping is private and never written, so nothing of it is lost.
        madvise(const_cast<uint8_t*>(pending.mapping->Bytes()) + pending.first,
                static_cast<size_t>(pending.end - pending.first), MADV_DONTNEED);
    pending = PendingRelease{};
}

} // namespace

void FileMapping::LetPagesGo(const void* address, uint64_t count)
{
    const auto* start = static_cast<const uint8_t*>(address);
    if (start == nullptr || count == 0)
        return;
    const uint64_t page = static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
    std::lock_guard<std::mutex> lock(Live().mutex);
    for (const FileMapping* mapping : Live().mappings)
    {
        const uint8_t* base = mapping->bytes;
        if (start < base || static_cast<uint64_t>(start - base) > mapping->length ||
            count > mapping->length - static_cast<uint64_t>(start - base))
            continue;
        // Whole pages only, and only this mapping's: a page shared with a
        // neighbouring record comes back from the cache when that one is read.
        const uint64_t first = static_cast<uint64_t>(start - base) / page * page;
        const uint64_t end = std::min((static_cast<uint64_t>(start - base) + count + page - 1) / page * page,
                                      (mapping->length + page - 1) / page * page);
        // Gathered with the pending pages of the same mapping (pages between
        // them, read or not, come back from the cache like any other); the
        // pending pages of another mapping go first.
        if (pending.mapping == mapping)
        {
            pending.first = std::min(first, pending.first);
            pending.end = std::max(end, pending.end);
        }
        else
        {
            ReleasePendingLocked();
            pending = PendingRelease{mapping, first, end};
        }
        return;
    }
}

void FileMapping::ReleaseLetGoPages()
{
    std::lock_guard<std::mutex> lock(Live().mutex);
    ReleasePendingLocked();
}

void FileMapping::MakePresent(uint64_t offset, uint64_t count) const
{
    if (offset >= length || count == 0)
        return;
    count = std::min(count, length - offset);
    const uint64_t page = static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
    const uint64_t first = offset / page * page;
#ifdef MADV_POPULATE_READ
    // Older kernels refuse the advice; the pages then come in as they are read.
    madvise(const_cast<uint8_t*>(bytes) + first, static_cast<size_t>(offset + count - first), MADV_POPULATE_READ);
#else
    madvise(const_cast<uint8_t*>(bytes) + first, static_cast<size_t>(offset + count - first), MADV_WILLNEED);
#endif
}

FileMapping::~FileMapping()
{
    {
        std::lock_guard<std::mutex> lock(Live().mutex);
        // Its pages go with it.
        if (pending.mapping == this)
            pending = PendingRelease{};
        auto& live = Live().mappings;
        live.erase(std::remove(live.begin(), live.end(), this), live.end());
    }
    munmap(const_cast<uint8_t*>(bytes), static_cast<size_t>(length));
}

} // namespace platform
