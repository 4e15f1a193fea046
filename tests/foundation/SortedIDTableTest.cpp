// The ID-sorted table shared by the resource and sprite managers: every
// look-up by one table of cases, then the searches against plain walks over
// many table shapes.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <random>
#include <vector>

#include "SortedIDTable.h"

namespace {

struct Entry
{
    uint32_t id;
    const char* name;
};

// The table takes this function as a template argument and reads IDs through it, so an entry type
// needs no particular member name.
uint32_t IDOfEntry(const Entry& entry)
{
    return entry.id;
}

using Table = SortedIDTable<Entry, &IDOfEntry>;

// Each ID goes in at its own lower bound, so the table ends up sorted whatever order the list has.
// The capacity must cover the whole list. A failed ASSERT here only leaves this helper, and the
// calling test goes on.
void Fill(Table& table, const std::vector<uint32_t>& ids, uint32_t capacity = 64)
{
    ASSERT_TRUE(table.Allocate(capacity));
    for (uint32_t id : ids)
        table.InsertAt(table.LowerBound(id), new Entry{id, "entry"});
}

enum class Op { Find, LowerBound, Count, Largest, NextUnused, NextUnusedRange };

// The operands change meaning with the operation. Find, LowerBound and NextUnused read only a.
// Count and Largest take a to b with both ends included. NextUnusedRange takes a as the first
// candidate, b as the length and tries as the number of candidate ranges it may test.
struct Case
{
    const char* what;
    std::vector<uint32_t> ids;
    Op op;
    uint32_t a;
    uint32_t b;
    uint64_t tries;
    uint32_t expected;  // for Find: the index, or kAbsent
};

// This has the same value as the largest ID, but it stands for an index here, and the small tables
// below never reach such an index.
constexpr uint32_t kAbsent = 0xFFFFFFFF;
constexpr uint32_t kMax = 0xFFFFFFFF;

uint32_t LookUp(const Table& table, const Case& c)
{
    switch (c.op)
    {
    case Op::Find: {
        uint32_t index = 0;
        return table.Find(c.a, &index) ? index : kAbsent;
    }
    case Op::LowerBound: return table.LowerBound(c.a);
    case Op::Count: return table.CountInRange(c.a, c.b);
    case Op::Largest: return table.LargestInRange(c.a, c.b);
    case Op::NextUnused: return table.NextUnusedID(c.a);
    case Op::NextUnusedRange: return table.NextUnusedIDRange(c.a, c.b, c.tries);
    }
    // Every enumerator returns inside the switch, so this serves only a value outside the enum.
    return 0;
}

TEST(SortedIDTable, AnswersEachLookUp)
{
    // Zero means "none" for Largest and both unused searches. In the tries rows, the pairs from 10
    // are 11-12, 13-14, 15-16, 17-18 and 19-20. The first four hit a taken ID, so three tries give
    // 0 and five give 19. The rows at kMax check that nothing wraps: three IDs from kMax - 2 just
    // fit, while three from kMax - 1 do not.
    const Case cases[] = {
        {"find in an empty table", {}, Op::Find, 1000, 0, 0, kAbsent},
        {"find the only entry", {1000}, Op::Find, 1000, 0, 0, 0},
        {"miss beside the only entry", {1000}, Op::Find, 1001, 0, 0, kAbsent},
        {"find the last of three", {1000, 1002, 1005}, Op::Find, 1005, 0, 0, 2},
        {"miss between entries", {1000, 1002, 1005}, Op::Find, 1003, 0, 0, kAbsent},
        {"miss above every entry", {1000, 1002, 1005}, Op::Find, 9999, 0, 0, kAbsent},
        {"insertion point below all", {1000, 1002}, Op::LowerBound, 5, 0, 0, 0},
        {"insertion point at an equal ID", {1000, 1002}, Op::LowerBound, 1002, 0, 0, 1},
        {"insertion point past the end", {1000, 1002}, Op::LowerBound, 1003, 0, 0, 2},
        {"count a range", {1000, 1002, 1005, 2000}, Op::Count, 1000, 1999, 0, 3},
        {"count a reversed range", {1000, 1002}, Op::Count, 1002, 1000, 0, 0},
        {"count up to the largest ID", {5, kMax}, Op::Count, 0, kMax, 0, 2},
        {"largest in a range", {1000, 1002, 1005, 2000}, Op::Largest, 1000, 1999, 0, 1005},
        {"largest of an empty range", {1000, 2000}, Op::Largest, 1001, 1999, 0, 0},
        {"largest of a reversed range", {1000, 2000}, Op::Largest, 2000, 1000, 0, 0},
        {"next unused in an empty table", {}, Op::NextUnused, 1000, 0, 0, 1000},
        {"next unused is the first", {999, 1001}, Op::NextUnused, 1000, 0, 0, 1000},
        {"next unused after a run", {1000, 1001, 1002, 1004}, Op::NextUnused, 1000, 0, 0, 1003},
        {"next unused after the whole table", {7, 8, 9}, Op::NextUnused, 7, 0, 0, 10},
        {"next unused from inside a run", {1000, 1001, 1002}, Op::NextUnused, 1001, 0, 0, 1003},
        {"no unused ID up to the largest", {kMax - 1, kMax}, Op::NextUnused, kMax - 1, 0, 0, 0},
        {"range free at the start", {1000}, Op::NextUnusedRange, 1000, 3, 4, 1001},
        {"range moves past a taken ID", {1000, 1003}, Op::NextUnusedRange, 1000, 3, 4, 1004},
        {"range of length zero", {1000}, Op::NextUnusedRange, 1000, 0, 1, 1001},
        {"range needs more tries than given", {10, 12, 14, 16, 18}, Op::NextUnusedRange, 10, 2, 3, 0},
        {"range found on the last try", {10, 12, 14, 16, 18}, Op::NextUnusedRange, 10, 2, 5, 19},
        {"range would pass the largest ID", {}, Op::NextUnusedRange, kMax - 1, 3, 4, 0},
        {"range ending at the largest ID", {}, Op::NextUnusedRange, kMax - 2, 3, 4, kMax - 2},
    };
    for (const Case& c : cases)
    {
        Table table;
        Fill(table, c.ids);
        EXPECT_EQ(LookUp(table, c), c.expected) << c.what;
    }
}

// Inserting at index 0 each time pushes earlier entries back, so the table reads 10 Bravo, 20
// Alpha, 30 Bravo. The match must be ID 10, although ID 30 was inserted first.
TEST(SortedIDTable, FindFirstKeepsTheFirstMatchInTableOrder)
{
    Table table;
    ASSERT_TRUE(table.Allocate(4));
    table.InsertAt(0, new Entry{30, "Bravo"});
    table.InsertAt(0, new Entry{20, "Alpha"});
    table.InsertAt(0, new Entry{10, "Bravo"});
    uint32_t id = 0;
    // Index 99 is no valid position here, so the later check for 0 proves that the search wrote
    // its result.
    uint32_t index = 99;
    auto named = [](const char* wanted) {
        return [wanted](const Entry& entry) { return std::strcmp(entry.name, wanted) == 0; };
    };
    ASSERT_TRUE(table.FindFirst(named("Bravo"), &id, &index));
    EXPECT_EQ(id, 10u);
    EXPECT_EQ(index, 0u);
    EXPECT_FALSE(table.FindFirst(named("Charlie"), &id, &index));
    EXPECT_EQ(id, 10u);  // untouched by a miss
}

TEST(SortedIDTable, RemovingARunClosesTheGapAndClearsTheFreedSlots)
{
    Table table;
    // Capacity equals the number of entries, so the table starts full and the last check shows
    // that the removal made room.
    Fill(table, {1, 2, 3, 4, 5}, 5);
    // The entries are freed by hand first, because their pointers can no longer be reached through
    // the table once the run is closed up.
    for (uint32_t i = 1; i < 3; i++)
        delete table[i];
    // The end index is exclusive: 1 to 3 removes indexes 1 and 2, which hold IDs 2 and 3, and ID 4
    // moves down to index 1.
    table.RemoveRun(1, 3);
    ASSERT_EQ(table.Count(), 3u);
    EXPECT_EQ(table.IDAt(0), 1u);
    EXPECT_EQ(table.IDAt(1), 4u);
    EXPECT_EQ(table.IDAt(2), 5u);
    EXPECT_FALSE(table.Full());
}

// The searches against plain walks over many sizes and gap patterns: the
// halving search finds every present ID and no absent one, and the next
// unused ID and range are those of trying candidate after candidate.
TEST(SortedIDTable, SearchesAgreeWithPlainWalks)
{
    // A fixed seed gives the same tables on every run, so a failure can be repeated.
    std::mt19937 random(37);
    for (uint32_t size = 0; size <= 80; size++)
    {
        std::vector<uint32_t> ids;
        uint32_t id = 100;
        for (uint32_t i = 0; i < size; i++)
        {
            // IDs rise by 1 in most steps and by up to 3 in some, so they stay sorted and unique,
            // with runs broken by gaps of one or two free IDs.
            id += 1 + (random() % 4 == 0 ? random() % 3 : 0);
            ids.push_back(id);
        }
        Table table;
        Fill(table, ids, 128);
        // The signed 64-bit result keeps -1 apart from every 32-bit index.
        auto present = [&](uint32_t wanted) {
            for (uint32_t i = 0; i < ids.size(); i++)
                if (ids[i] == wanted)
                    return static_cast<int64_t>(i);
            return int64_t{-1};
        };
        auto nextUnused = [&](uint32_t first) {
            while (present(first) >= 0)
                first++;
            return first;
        };
        auto nextRange = [&](uint32_t first, uint32_t length) {
            uint32_t start = nextUnused(first);
            for (;;)
            {
                // Zero can mean "nothing taken" because every generated ID is above 100.
                uint32_t highest = 0;
                for (uint32_t x = start; x < start + length; x++)
                    if (present(x) >= 0)
                        highest = x;
                if (highest == 0)
                    return start;
                // The search resumes past the highest taken ID in the range, since any earlier
                // start would still include it. With 101 and 103 taken and length 3, 102-104 fails
                // on 103 and the next start is 104.
                start = nextUnused(highest);
            }
        };
        // Starting at 95 and ending 5 past the last ID also covers misses on both sides of the
        // table, and the empty table.
        for (uint32_t wanted = 95; wanted <= id + 5; wanted++)
        {
            uint32_t index = 0;
            int64_t expected = present(wanted);
            ASSERT_EQ(table.Find(wanted, &index), expected >= 0) << "size " << size << " ID " << wanted;
            if (expected >= 0)
            {
                EXPECT_EQ(index, expected);
            }
            ASSERT_EQ(table.NextUnusedID(wanted), nextUnused(wanted)) << "size " << size << " ID " << wanted;
            // Each failed try moves past at least one entry, so no more than size tries can fail,
            // and size + 1 is always enough.
            for (uint32_t length : {1u, 2u, 3u})
                ASSERT_EQ(table.NextUnusedIDRange(wanted, length, size + 1), nextRange(wanted, length))
                    << "size " << size << " ID " << wanted << " length " << length;
        }
    }
}

} // namespace
