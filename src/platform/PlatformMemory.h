// Process-wide memory policy for loading.
//
// Sprite sheets and other records are read into blocks of a few hundred
// kilobytes that live until their batch is released (a scenario unloads) and
// are then allocated again by the next batch. Left to its defaults, the C
// library serves such blocks with fresh mappings or gives the heap top back
// to the system when they are freed, so every load faults in and zeroes new
// pages again; on a virtual machine that costs more than reading and
// uploading the data. KeepReleasedMemoryForReuse asks the allocator to keep
// released memory in the process and to serve blocks below 32 MB from the
// heap, so a reload reuses the pages of the last one.
//
// The first call sets the policy and returns whether the allocator took it;
// later calls change nothing and return the first result. An allocator
// without these settings (a sanitizer's, another C library) keeps its own
// policy and the call returns false; loading works the same either way.
//
// ZeroBlock is a read-only block of zero bytes for uploads that must start
// black: its pages are the system's shared zero page, so it costs neither a
// fill nor memory of its own. Data() is null when it could not be mapped.
#pragma once

#include <cstddef>

namespace platform {

bool KeepReleasedMemoryForReuse();

class ZeroBlock
{
public:
    explicit ZeroBlock(size_t bytes);
    ~ZeroBlock();
    ZeroBlock(const ZeroBlock&) = delete;
    ZeroBlock& operator=(const ZeroBlock&) = delete;

    const void* Data() const { return data; }

private:
    void* data = nullptr;
    size_t size = 0;
};

} // namespace platform
