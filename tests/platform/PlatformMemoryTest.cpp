// The process-wide memory policy for loading.
#include "PlatformMemory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitizerAllocator = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitizerAllocator = true;
#else
constexpr bool kSanitizerAllocator = false;
#endif
#else
constexpr bool kSanitizerAllocator = false;
#endif

#if defined(__GLIBC__)
constexpr bool kCLibraryAllocator = !kSanitizerAllocator;
#else
constexpr bool kCLibraryAllocator = false;
#endif

constexpr size_t kBlockSize = 300 * 1024;
constexpr int kBlocks = 8;

// The answer tells the truth about the allocator in use: the C library's takes
// the settings, a sanitizer's has none of them. Later calls repeat the first.
TEST(PlatformMemoryTest, ThePolicyAnswersForTheAllocatorInUse)
{
    const bool applied = platform::KeepReleasedMemoryForReuse();
    EXPECT_EQ(applied, kCLibraryAllocator);
    EXPECT_EQ(platform::KeepReleasedMemoryForReuse(), applied);
}

// With the policy, a batch of loading blocks comes from the heap instead of
// fresh mappings, stays in the process when released, and the next batch
// reuses those pages: the heap does not grow again.
TEST(PlatformMemoryTest, ReleasedBlocksStayForTheNextBatch)
{
    if (!platform::KeepReleasedMemoryForReuse())
        GTEST_SKIP() << "The allocator in use (a sanitizer's, or not the C library's) takes no such settings; "
                        "it keeps its own policy and there is nothing of ours to observe.";
#if defined(__GLIBC__)
    auto batch = [](int pass) {
        std::unique_ptr<uint8_t[]> blocks[kBlocks];
        for (int i = 0; i < kBlocks; ++i)
        {
            blocks[i].reset(new uint8_t[kBlockSize]);
            std::memset(blocks[i].get(), i + pass, kBlockSize);
        }
        for (int i = 0; i < kBlocks; ++i)
            EXPECT_EQ(blocks[i][kBlockSize - 1], i + pass);
        return mallinfo2();
    };
    const struct mallinfo2 before = mallinfo2();
    const struct mallinfo2 first = batch(0);
    EXPECT_EQ(first.hblks, before.hblks) << "no block of the batch is a mapping of its own";
    const struct mallinfo2 released = mallinfo2();
    EXPECT_GE(released.arena, kBlocks * kBlockSize) << "released blocks stay in the process";
    const struct mallinfo2 second = batch(1);
    EXPECT_EQ(second.hblks, before.hblks);
    EXPECT_EQ(second.arena, released.arena) << "the second batch reuses the first batch's pages";
#endif
}

TEST(PlatformMemoryTest, ZeroBlockHoldsZerosOfTheAskedSize)
{
    for (size_t bytes : {size_t(1), size_t(4096), size_t(3 * 1024 * 1024 + 5)})
    {
        const platform::ZeroBlock block(bytes);
        ASSERT_NE(block.Data(), nullptr) << bytes;
        const auto* data = static_cast<const uint8_t*>(block.Data());
        size_t nonZero = 0;
        for (size_t i = 0; i < bytes; ++i)
            nonZero += data[i] != 0 ? 1 : 0;
        EXPECT_EQ(nonZero, 0u) << bytes;
    }
    EXPECT_EQ(platform::ZeroBlock(0).Data(), nullptr);
}

} // namespace
