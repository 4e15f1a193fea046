// Counts the heap allocations of a benchmark program: the replacement
// operators new and delete below count every allocation in `allocationCount`.
// Include it in exactly one source of a benchmark program.
#pragma once

#include <atomic>
#include <cstdint>
#include <chrono>
#include <cstdlib>
#include <new>

// Sends the replaced operators new to malloc or aligned_alloc, adding one to a shared atomic count
// per request; the deletes call free and leave the count alone. A caller loads the count before
// and after a stretch of work and takes the difference, which covers all threads.
std::atomic<uint64_t> allocationCount{0};

namespace {

void* CountedAllocation(std::size_t size)
{
    // Relaxed order is enough: the count guards no other data. It rises before the allocation, so
    // a failed request counts too.
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which the check below would take for a failure.
    void* memory = std::malloc(size == 0 ? 1 : size);
    if (memory == nullptr)
        throw std::bad_alloc();
    return memory;
}

void* CountedAlignedAllocation(std::size_t size, std::align_val_t alignment)
{
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    const std::size_t align = static_cast<std::size_t>(alignment);
    // The size is rounded up to a multiple of the alignment, as C11 aligned_alloc asked: 100 bytes
    // at 64 give 163 / 64 * 64 = 128.
    void* memory = std::aligned_alloc(align, (size + align - 1) / align * align);
    if (memory == nullptr)
        throw std::bad_alloc();
    return memory;
}

} // namespace

void* operator new(std::size_t size) { return CountedAllocation(size); }
void* operator new[](std::size_t size) { return CountedAllocation(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    // Counts for itself because CountedAllocation throws, and a throw out of a noexcept function
    // ends the program; here failure returns null.
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new(std::size_t size, std::align_val_t alignment) { return CountedAlignedAllocation(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return CountedAlignedAllocation(size, alignment); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
// Memory from aligned_alloc goes back through free just as malloc's does, so the alignment is not
// needed.
void operator delete(void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }

