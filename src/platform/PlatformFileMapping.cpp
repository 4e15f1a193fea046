#include "PlatformFileMapping.h"

#include <algorithm>
#include <new>

#include <unistd.h>

#include <sys/mman.h>

namespace platform {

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
    return std::shared_ptr<const FileMapping>(mapping);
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
    munmap(const_cast<uint8_t*>(bytes), static_cast<size_t>(length));
}

} // namespace platform
