/*
 * Builds well-formed tables of contents, spoils one entry and compares what the checker says with
 * a plain walk written here. The spoiled table in host order gives both the expected verdict and
 * the expected result of conversion; a byte-swapped copy of it serves as the foreign input. The
 * checker converts in place, so each of its forms starts from a fresh copy. File sizes outside the
 * format's range and the empty table are tried separately.
 */
#include "ContainerTableCheck.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace ResourceLayout;
using container_table::Verdict;

namespace {

// Room for 40 entries, the largest table tried, so records start at 672 for smaller tables too.
constexpr uint32_t kRecordsStart = 32 + 16 * 40;

// Tables of `count` entries laid out as this program writes them: one type,
// IDs ascending from 100, each record right after the one before it.
std::vector<TOCEntry> PackedTable(uint32_t count, uint32_t* fileSize)
{
    std::vector<TOCEntry> table(count);
    uint32_t offset = kRecordsStart;
    for (uint32_t i = 0; i < count; ++i)
    {
        // Lengths run 0, 16, 32 and over again, so empty records are covered. With 64-byte record
        // headers, three entries lie at 672, 736 and 816 in a file of 912 bytes.
        const uint32_t length = 16 * (i % 3);
        table[i] = {FourCharCode("TEST"), 100 + i, length, offset};
        offset += kRecordHeaderSize + length;
    }
    *fileSize = offset;
    return table;
}

// What a table says, entry by entry, the plain way.
Verdict Expected(const std::vector<TOCEntry>& table, uint64_t fileSize)
{
    // Starts with nothing wrong, and a flag once changed is not changed back, so one bad entry
    // decides.
    Verdict verdict{true, true, false, true};
    for (size_t i = 0; i < table.size(); ++i)
    {
        const TOCEntry& entry = table[i];
        // Summed in 64 bits: offset 0xFFFFFFF0 plus a 64-byte header would wrap to 48 in 32 bits
        // and seem to end inside the file.
        if (entry.offset < kRecordsStart || uint64_t(entry.offset) + kRecordHeaderSize + entry.length > fileSize)
            verdict.inside = false;
        if (i == 0)
            continue;
        const TOCEntry& previous = table[i - 1];
        // Equal type and ID still count as sorted; the repeat is reported on its own below.
        if (entry.type < previous.type || (entry.type == previous.type && entry.id < previous.id))
            verdict.sorted = false;
        if (entry.type == previous.type && entry.id == previous.id)
            verdict.repeats = true;
        if (uint64_t(entry.offset) != uint64_t(previous.offset) + kRecordHeaderSize + previous.length)
            verdict.packed = false;
    }
    return verdict;
}

// As text, one comparison covers all four flags and a failure shows which differ.
std::string Describe(const Verdict& verdict)
{
    return std::string(verdict.inside ? "inside" : "outside") + (verdict.sorted ? " sorted" : " unsorted") +
           (verdict.repeats ? " repeats" : " distinct") + (verdict.packed ? " packed" : " gapped");
}

std::vector<TOCEntry> Swapped(std::vector<TOCEntry> table)
{
    // Swapping twice gives the value back, so converting this table must restore the one passed
    // in.
    for (TOCEntry& entry : table)
        for (uint32_t* word : {&entry.type, &entry.id, &entry.length, &entry.offset})
            *word = __builtin_bswap32(*word);
    return table;
}

bool SameEntries(const std::vector<TOCEntry>& a, const std::vector<TOCEntry>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].type != b[i].type || a[i].id != b[i].id || a[i].length != b[i].length || a[i].offset != b[i].offset)
            return false;
    return true;
}

// One fault put into entry `at` of a packed table.
enum class Fault
{
    None,
    OffsetBeforeRecords,
    LengthPastEnd,
    OffsetPastEnd,
    IDBelowPrevious,
    TypeBelowPrevious,
    IDRepeated,
    GapBefore,
};

// A fault need not spoil the table everywhere: a lower ID in entry 0 leaves it sorted. That is why
// the expected verdict is worked out after this runs instead of being tied to the fault.
void Apply(Fault fault, std::vector<TOCEntry>& table, size_t at, uint32_t fileSize)
{
    TOCEntry& entry = table[at];
    switch (fault)
    {
    case Fault::None:
        break;
    case Fault::OffsetBeforeRecords:
        entry.offset = kRecordsStart - 16;
        break;
    case Fault::LengthPastEnd:
        entry.length = fileSize;
        break;
    case Fault::OffsetPastEnd:
        entry.offset = 0xFFFFFFF0u;
        break;
    case Fault::IDBelowPrevious:
        entry.id = 1;
        break;
    case Fault::TypeBelowPrevious:
        entry.type = FourCharCode("AAAA");
        break;
    case Fault::IDRepeated:
        if (at > 0)
            entry.id = table[at - 1].id;
        break;
    case Fault::GapBefore:
        // Still inside the file: the last record's room is given up.
        entry.offset += 16;
        // Giving up 16 bytes keeps the record's end where it was. An empty record has none to
        // give, so its end moves by 16; as the last entry, such as the only one of a one-entry
        // table, it then passes the end of the file.
        if (entry.length >= 16)
            entry.length -= 16;
        break;
    }
}

// Every fault at every place of tables whose lengths cover the eight-entry
// steps, their remainders and the first entry, in both byte orders: the
// portable and the wide forms judge exactly as the plain walk does and leave
// the same converted table.
TEST(ContainerTableCheck, JudgesEveryFaultAtEveryPlaceLikeAPlainWalk)
{
    const Fault faults[] = {Fault::None,           Fault::OffsetBeforeRecords, Fault::LengthPastEnd,
                            Fault::OffsetPastEnd,  Fault::IDBelowPrevious,     Fault::TypeBelowPrevious,
                            Fault::IDRepeated,     Fault::GapBefore};
    // Remembers whether the wide form ran, so that skipping it every time cannot pass unnoticed
    // where AVX2 is present.
    bool wideRan = false;
    for (uint32_t count : {1u, 2u, 8u, 9u, 10u, 16u, 17u, 23u, 40u})
        for (const Fault fault : faults)
            for (uint32_t at = 0; at < count; ++at)
                for (const bool foreign : {false, true})
                {
                    uint32_t fileSize = 0;
                    std::vector<TOCEntry> table = PackedTable(count, &fileSize);
                    Apply(fault, table, at, fileSize);
                    const Verdict expected = Expected(table, fileSize);
                    const std::vector<TOCEntry> stored = foreign ? Swapped(table) : table;
                    const std::string where = "count " + std::to_string(count) + " fault " +
                                              std::to_string(int(fault)) + " at " + std::to_string(at) +
                                              (foreign ? " foreign" : " host");

                    std::vector<TOCEntry> portable = stored;
                    const Verdict byPortable =
                        container_table::ConvertAndCheckPortable(portable.data(), count, foreign, kRecordsStart, fileSize);
                    EXPECT_EQ(Describe(byPortable), Describe(expected)) << where;
                    EXPECT_TRUE(SameEntries(portable, table)) << where;

                    std::vector<TOCEntry> wide = stored;
                    Verdict byWide{};
                    // False means the wide form did not run; the table must then still be as
                    // stored, not half converted.
                    if (container_table::ConvertAndCheckWide(wide.data(), count, foreign, kRecordsStart, fileSize,
                                                             &byWide))
                    {
                        wideRan = true;
                        EXPECT_EQ(Describe(byWide), Describe(expected)) << where;
                        EXPECT_TRUE(SameEntries(wide, table)) << where;
                    }
                    else
                        EXPECT_TRUE(SameEntries(wide, stored)) << where;

                    std::vector<TOCEntry> chosen = stored;
                    EXPECT_EQ(Describe(container_table::ConvertAndCheck(chosen.data(), count, foreign, kRecordsStart,
                                                                        fileSize)),
                              Describe(expected))
                        << where;
                }
#if defined(__x86_64__)
    if (__builtin_cpu_supports("avx2"))
    {
        EXPECT_TRUE(wideRan);
    }
#endif
}

// A file too small to hold a record header, or larger than the format's
// 32-bit offsets, refuses every table, converted all the same; an empty
// table is inside, sorted and packed.
TEST(ContainerTableCheck, RefusesSizesTheFormatCannotDescribe)
{
    uint32_t fileSize = 0;
    const std::vector<TOCEntry> table = PackedTable(12, &fileSize);
    // One byte short of a record header, and one past the largest 32-bit number.
    for (const uint64_t size : {uint64_t(kRecordHeaderSize - 1), uint64_t(UINT32_MAX) + 1})
    {
        std::vector<TOCEntry> converted = Swapped(table);
        const Verdict verdict =
            container_table::ConvertAndCheck(converted.data(), 12, true, kRecordsStart, size);
        EXPECT_FALSE(verdict.inside) << size;
        EXPECT_TRUE(SameEntries(converted, table)) << size;
    }
    // A null pointer goes with the count of zero, so the check must not read an entry here.
    const Verdict empty = container_table::ConvertAndCheck(nullptr, 0, true, kRecordsStart, fileSize);
    EXPECT_EQ(Describe(empty), "inside sorted distinct packed");
}

} // namespace
