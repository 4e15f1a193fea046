// The process-wide memory policy for loading.
#include "PlatformMemory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

TEST(PlatformMemoryTest, PolicyIsSetOnceAndLoadingBlocksStillWork)
{
    const bool applied = platform::KeepReleasedMemoryForReuse();
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
    // The C library's own allocator takes the settings.
    EXPECT_TRUE(applied);
#endif
    EXPECT_EQ(platform::KeepReleasedMemoryForReuse(), applied);

    // Blocks of a batch, released and allocated again, hold what is written.
    for (int pass = 0; pass < 2; ++pass)
    {
        std::unique_ptr<uint8_t[]> blocks[8];
        for (int i = 0; i < 8; ++i)
        {
            blocks[i].reset(new uint8_t[300 * 1024]);
            std::memset(blocks[i].get(), i + pass, 300 * 1024);
        }
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(blocks[i][300 * 1024 - 1], i + pass);
    }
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
