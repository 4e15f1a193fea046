#include "PlatformMemory.h"

#include <malloc.h>
#include <sys/mman.h>

namespace platform {

namespace {

// Blocks below this come from the heap, whose freed memory can be reused.
constexpr int kMappedBlockThreshold = 32 * 1024 * 1024;
// Freed memory at the top of the heap is returned only beyond this.
constexpr int kTrimThreshold = 1024 * 1024 * 1024;

bool ApplyPolicy()
{
#if defined(__GLIBC__)
    const bool mapped = mallopt(M_MMAP_THRESHOLD, kMappedBlockThreshold) == 1;
    const bool trimmed = mallopt(M_TRIM_THRESHOLD, kTrimThreshold) == 1;
    return mapped && trimmed;
#else
    return false;
#endif
}

} // namespace

bool KeepReleasedMemoryForReuse()
{
    static const bool applied = ApplyPolicy();
    return applied;
}

ZeroBlock::ZeroBlock(size_t bytes)
{
    if (bytes == 0)
        return;
    void* mapped = mmap(nullptr, bytes, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return;
    data = mapped;
    size = bytes;
}

ZeroBlock::~ZeroBlock()
{
    if (data != nullptr)
        munmap(data, size);
}

} // namespace platform
