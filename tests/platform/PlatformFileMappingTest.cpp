// A mapping's pages let go after their bytes were copied elsewhere leave the
// process's resident memory and read back unchanged; memory that is no
// mapping's, and pages outside the range, are left alone.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "PlatformFileMapping.h"
#include "TempFolder.h"

namespace {

// Resident kilobytes of the mapping of this process that starts at `address`.
long ResidentKilobytesAt(const void* address)
{
    FILE* maps = std::fopen("/proc/self/smaps", "r");
    if (maps == nullptr)
        return -1;
    char line[512];
    bool inside = false;
    long resident = -1;
    while (std::fgets(line, sizeof line, maps) != nullptr)
    {
        unsigned long start = 0, end = 0;
        if (std::sscanf(line, "%lx-%lx ", &start, &end) == 2 && std::strchr(line, ':') != nullptr &&
            std::strstr(line, " r") != nullptr)
        {
            inside = start == reinterpret_cast<unsigned long>(address);
            continue;
        }
        long kilobytes = 0;
        if (inside && std::sscanf(line, "Rss: %ld kB", &kilobytes) == 1)
        {
            resident = kilobytes;
            break;
        }
    }
    std::fclose(maps);
    return resident;
}

uint32_t Sum(const uint8_t* bytes, size_t count)
{
    uint32_t sum = 0;
    for (size_t i = 0; i < count; ++i)
        sum = sum * 31 + bytes[i];
    return sum;
}

// `bytes` written to a new file of the folder and mapped whole; null when
// either fails.
std::shared_ptr<const platform::FileMapping> MapNewFile(TempFolder& folder, const char* name,
                                                        const std::string& bytes)
{
    const std::string path = folder.WriteFile(name, bytes);
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return nullptr;
    auto mapping = platform::FileMapping::Map(descriptor, bytes.size());
    close(descriptor);
    return mapping;
}

TEST(FileMapping, PagesLetGoLeaveResidentMemoryAndReadBackUnchanged)
{
    constexpr size_t kLength = 1024 * 1024 + 100; // a partial last page
    std::string bytes(kLength, '\0');
    for (size_t i = 0; i < kLength; ++i)
        bytes[i] = static_cast<char>((i * 7) ^ (i >> 9));
    TempFolder folder;
    auto mapping = MapNewFile(folder, "sheet.bin", bytes);
    ASSERT_NE(mapping, nullptr);
    const uint8_t* mapped = mapping->Bytes();
    const uint32_t expected = Sum(reinterpret_cast<const uint8_t*>(bytes.data()), kLength);

    ASSERT_EQ(Sum(mapped, kLength), expected);
    const long whole = ResidentKilobytesAt(mapped);
    ASSERT_GE(whole, 1024);

    // The second half only: the first half stays resident.
    platform::FileMapping::LetPagesGo(mapped + kLength / 2, kLength - kLength / 2);
    platform::FileMapping::ReleaseLetGoPages();
    const long half = ResidentKilobytesAt(mapped);
    EXPECT_LE(half, whole / 2 + 8);
    EXPECT_GE(half, whole / 2 - 8);

    platform::FileMapping::LetPagesGo(mapped, kLength);
    platform::FileMapping::ReleaseLetGoPages();
    EXPECT_LT(ResidentKilobytesAt(mapped), 16);
    EXPECT_EQ(Sum(mapped, kLength), expected) << "the same bytes come back from the file";

    // A range that runs past the mapping is not this mapping's: nothing goes.
    EXPECT_GE(ResidentKilobytesAt(mapped), 1024);
    platform::FileMapping::LetPagesGo(mapped, kLength + 8192);
    platform::FileMapping::ReleaseLetGoPages();
    EXPECT_GE(ResidentKilobytesAt(mapped), 1024);
}

TEST(FileMapping, RangesLetGoInTurnAreReleasedTogether)
{
    // Sheets of 256 KiB let go one after the other, over 10 MiB of one file,
    // then a sheet of another file.
    constexpr size_t kSheet = 256 * 1024;
    constexpr size_t kLength = 10 * 1024 * 1024;
    TempFolder folder;
    auto mapping = MapNewFile(folder, "sheets.bin", std::string(kLength, 'q'));
    auto other = MapNewFile(folder, "other.bin", std::string(kSheet, 'r'));
    ASSERT_NE(mapping, nullptr);
    ASSERT_NE(other, nullptr);
    const uint8_t* mapped = mapping->Bytes();
    ASSERT_NE(Sum(mapped, kLength), 0u);
    ASSERT_NE(Sum(other->Bytes(), kSheet), 0u);
    const long whole = ResidentKilobytesAt(mapped);
    ASSERT_GE(whole, long(kLength / 1024) - 8);

    // Every sheet but the last two: nothing leaves while the batch runs.
    size_t offset = 0;
    for (; offset + 2 * kSheet < kLength; offset += kSheet)
        platform::FileMapping::LetPagesGo(mapped + offset, kSheet);
    EXPECT_GE(ResidentKilobytesAt(mapped), whole - 8);
    // A sheet of another file lets the gathered ones go in one release.
    platform::FileMapping::LetPagesGo(other->Bytes(), kSheet);
    const long afterOther = ResidentKilobytesAt(mapped);
    EXPECT_LE(afterOther, long(2 * kSheet / 1024) + 8);
    EXPECT_GE(ResidentKilobytesAt(other->Bytes()), long(kSheet / 1024) - 8);
    // The end of the batch releases what is still gathered.
    platform::FileMapping::LetPagesGo(mapped + offset, kSheet);
    platform::FileMapping::ReleaseLetGoPages();
    EXPECT_LT(ResidentKilobytesAt(other->Bytes()), 16);
    EXPECT_LE(ResidentKilobytesAt(mapped), long(kSheet / 1024) + 8);
    // The bytes read back unchanged.
    for (size_t i = 0; i < kLength; i += 4096)
        ASSERT_EQ(mapped[i], 'q');
}

TEST(FileMapping, MemoryThatIsNoMappingsIsLeftAlone)
{
    std::vector<uint8_t> heap(256 * 1024);
    for (size_t i = 0; i < heap.size(); ++i)
        heap[i] = static_cast<uint8_t>(i * 13 + 1);
    const uint32_t before = Sum(heap.data(), heap.size());
    platform::FileMapping::LetPagesGo(heap.data(), heap.size());
    platform::FileMapping::LetPagesGo(nullptr, 4096);
    EXPECT_EQ(Sum(heap.data(), heap.size()), before);

    // Nor a mapping that is gone.
    TempFolder folder;
    const std::string path = folder.WriteFile("gone.bin", std::string(8192, 'x'));
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(descriptor, 0);
    const uint8_t* old = nullptr;
    {
        auto mapping = platform::FileMapping::Map(descriptor, 8192);
        ASSERT_NE(mapping, nullptr);
        old = mapping->Bytes();
    }
    close(descriptor);
    // The address range is now anyone's: anonymous memory put there keeps
    // what is written into it (letting it go would read back zeros).
    void* fresh = mmap(const_cast<uint8_t*>(old), 8192, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
    ASSERT_EQ(fresh, static_cast<const void*>(old));
    std::memset(fresh, 5, 8192);
    platform::FileMapping::LetPagesGo(fresh, 8192);
    EXPECT_EQ(static_cast<const uint8_t*>(fresh)[0], 5);
    EXPECT_EQ(static_cast<const uint8_t*>(fresh)[8191], 5);
    munmap(fresh, 8192);
}

} // namespace
