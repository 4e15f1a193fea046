// The built-in formation shapes: the lines and echelons of the first 36
// entries, the rows fixed by hand, how many entries of each size the table
// holds, and that every shape is one a formation can fly (the leader in
// front at its own place, no two slots on one place, within the bounds).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "FormationShapes.h"

namespace {

using Slots = std::vector<std::pair<int, int>>;

Slots Used(const FormationDefinition& d)
{
    Slots slots;
    for (int i = 0; i < d.slotCount; i++)
        slots.emplace_back(d.slots[i][0], d.slots[i][1]);
    return slots;
}

TEST(FormationShapes, TheFirstEntriesAreLinesAndEchelonsOfTwoToFive)
{
    // Entries from `first` on: slot k of an entry with n slots at
    // (k dx, k dy), for n = 2, 3, 4, 5 one after the other, or in pairs (the
    // right echelon of n, then its mirror) when `sides`.
    struct Family
    {
        int first, dx, dy;
        bool sides;
        const char* name;
    };
    const Family families[] = {{0, 0, -2, false, "line astern"},
                               {4, 2, 0, false, "abreast to the right"},
                               {8, -2, 0, false, "abreast to the left"},
                               {12, 2, -2, true, "echelon"},
                               {20, 1, -2, true, "steep echelon"},
                               {28, 2, -1, true, "shallow echelon"}};
    for (const Family& f : families)
        for (int i = 0; i < (f.sides ? 8 : 4); i++)
        {
            const int entry = f.first + i;
            const int n = f.sides ? 2 + i / 2 : 2 + i;
            const int side = f.sides && i % 2 == 1 ? -1 : 1;
            SCOPED_TRACE(testing::Message() << f.name << ", entry " << entry);
            Slots expected;
            for (int k = 0; k < n; k++)
                expected.emplace_back(side * f.dx * k, f.dy * k);
            EXPECT_EQ(Used(FormationDefinitions()[entry]), expected);
        }
}

TEST(FormationShapes, TheTellingRows)
{
    const std::map<int, Slots> rows = {
        {36, {{0, 0}, {-2, -2}, {2, -2}}},
        {38, {{0, 0}, {0, -2}, {-2, -2}, {2, -2}}},
        {56, {{0, 0}, {-2, -4}, {2, -4}}},
        {85, {{0, 0}, {-2, 0}, {2, 0}, {-4, 0}, {4, 0}}},
        {163, {{0, 0}, {4, 0}, {0, -4}, {4, -4}}},
        {200, {{0, 0}, {-2, 0}, {2, 0}, {0, -2}, {-2, -2}, {2, -2}, {0, -4}}},
        {232, {{0, 0}, {2, -1}, {4, -2}, {6, -3}, {0, -4}, {2, -5}, {4, -6}, {6, -7}}},
        {314, {{0, 0}, {0, -2}, {-2, -2}, {2, -2}, {-2, -4}, {2, -4}, {-1, -6}, {1, -6}, {0, -8}}},
    };
    for (const auto& [entry, slots] : rows)
        EXPECT_EQ(Used(FormationDefinitions()[entry]), slots) << "entry " << entry;
}

TEST(FormationShapes, HowManyEntriesOfEachSize)
{
    ASSERT_EQ(FormationDefinitions().size(), 315u);
    std::map<int, int> counts;
    for (const FormationDefinition& d : FormationDefinitions())
        counts[d.slotCount]++;
    const std::map<int, int> expected = {{2, 9}, {3, 13}, {4, 43}, {5, 55}, {6, 47}, {7, 43}, {8, 43}, {9, 62}};
    EXPECT_EQ(counts, expected);
}

TEST(FormationShapes, EveryShapeCanBeFlown)
{
    for (size_t e = 0; e < FormationDefinitions().size(); e++)
    {
        SCOPED_TRACE(testing::Message() << "entry " << e);
        const FormationDefinition& d = FormationDefinitions()[e];
        ASSERT_GE(d.slotCount, 2);
        ASSERT_LE(d.slotCount, 9);
        EXPECT_EQ(d.slots[0][0], 0);
        EXPECT_EQ(d.slots[0][1], 0) << "the leader at its own place";
        for (int i = 1; i < d.slotCount; i++)
        {
            EXPECT_GE(d.slots[i][0], -8);
            EXPECT_LE(d.slots[i][0], 8);
            EXPECT_GE(d.slots[i][1], -8);
            EXPECT_LE(d.slots[i][1], 0);
            for (int j = 0; j < i; j++)
                EXPECT_FALSE(d.slots[i][0] == d.slots[j][0] && d.slots[i][1] == d.slots[j][1])
                    << "slots " << j << " and " << i << " on one place";
        }
        for (int i = d.slotCount; i < 99; i++)
        {
            const int unused = i <= 8 ? -20 : 0;
            EXPECT_EQ(d.slots[i][0], unused);
            EXPECT_EQ(d.slots[i][1], unused);
        }
    }
}

TEST(FormationShapes, NoTwoDrawnShapesAreTheSame)
{
    // Compared as sets of places: a shape and its mirror image differ.
    auto places = [](const FormationDefinition& d) {
        std::vector<std::pair<int, int>> p;
        for (int i = 0; i < d.slotCount; i++)
            p.emplace_back(d.slots[i][0], d.slots[i][1]);
        std::sort(p.begin(), p.end());
        return p;
    };
    std::map<std::vector<std::pair<int, int>>, size_t> seen;
    for (size_t e = 36; e < FormationDefinitions().size(); e++)
    {
        const auto [it, fresh] = seen.emplace(places(FormationDefinitions()[e]), e);
        EXPECT_TRUE(fresh) << "entry " << e << " repeats entry " << it->second;
    }
}

} // namespace
