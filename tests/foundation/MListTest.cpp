#include "LogCapture.h"
#include "MList.h"
#include "MString.h"
#include "PlatformFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// Stands in for a resource: ordered by type then ID, unsigned; `tag` tells equal ones apart.
struct TypedItem
{
    uint32_t type = 0;
    uint32_t id = 0;
    int tag = 0;
    bool operator<(const TypedItem& other) const
    {
        return type != other.type ? type < other.type : id < other.id;
    }
};

// The shape of a per-level resource list entry.
struct LevelItem
{
    uint32_t level = 0;
    uint32_t type = 0;
    uint32_t resourceID = 0;
    char fromText[64] = {};
    uint32_t fromResourceID = 0;
};

template <class T>
std::vector<T> Items(const MList<T>& list)
{
    std::vector<T> out;
    for (auto* node = list.FirstItemContainer(); node != nullptr; node = node->next)
        out.push_back(*node->item);
    return out;
}

TEST(MList, AppendCopiesAndAccessByPosition)
{
    MList<MString> list;
    EXPECT_FALSE(list.AddItem(nullptr));
    EXPECT_EQ(list.GetItem(0), nullptr);
    {
        MString name("first");
        ASSERT_TRUE(list.AddItem(&name));
        name = "changed after adding";
    }
    MString second("second");
    ASSERT_TRUE(list.AddItem(&second));
    EXPECT_EQ(list.Count(), 2);
    ASSERT_NE(list.GetItem(0), nullptr);
    EXPECT_STREQ(list.GetItem(0)->Data(), "first");
    EXPECT_STREQ(list.GetItem(1)->Data(), "second");
    EXPECT_EQ(list.GetItem(2), nullptr);
    EXPECT_EQ(list.GetItem(-1), nullptr);

    list.ClearList();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.FirstItemContainer(), nullptr);
    list.ClearList();
    ASSERT_TRUE(list.AddItem(&second));
    EXPECT_EQ(list.Count(), 1);
    EXPECT_STREQ(list.GetItem(0)->Data(), "second");
}

TEST(MList, SortedInsertKeepsEqualItemsInInsertionOrder)
{
    LogCapture log;
    MList<TypedItem> list;
    const TypedItem added[] = {
        {FourCharCode("SPRT"), 2, 1}, {FourCharCode("PICT"), 5, 2}, {FourCharCode("SPRT"), 1, 3},
        {FourCharCode("SPRT"), 1, 4}, {FourCharCode("PICT"), 5, 5}, {FourCharCode("AAAA"), 9, 6},
        {FourCharCode("ZZZZ"), 1, 7},
    };
    for (const TypedItem& item : added)
        ASSERT_TRUE(list.AddItemSorted(&item));
    EXPECT_FALSE(list.AddItemSorted(nullptr));

    std::vector<int> tags;
    for (const TypedItem& item : Items(list))
        tags.push_back(item.tag);
    EXPECT_EQ(tags, (std::vector<int>{6, 2, 5, 3, 4, 1, 7}));
    EXPECT_EQ(list.Count(), 7);
    EXPECT_TRUE(log.Contains("The list is empty so this is the first item in the list."));
    EXPECT_TRUE(log.Contains("Adding item somewhere in the middle of the list."));
    EXPECT_TRUE(log.Contains("Adding item to the end of the list."));
}

TEST(MList, SortedInsertComparesTypesUnsigned)
{
    MList<TypedItem> list;
    const TypedItem high{0x80000000u, 1, 1}, low{0x7FFFFFFFu, 1, 2};
    list.AddItemSorted(&high);
    list.AddItemSorted(&low);
    EXPECT_EQ(list.GetItem(0)->tag, 2);
}

TEST(MList, SortedUniqueInsertByLevelTypeAndID)
{
    LogCapture log;
    MList<LevelItem> list;
    auto item = [](uint32_t level, const char (&type)[5], uint32_t id, const char* from) {
        LevelItem it;
        it.level = level;
        it.type = FourCharCode(type);
        it.resourceID = id;
        std::strncpy(it.fromText, from, sizeof(it.fromText) - 1);
        it.fromResourceID = 77;
        return it;
    };
    const LevelItem added[] = {
        item(1, "SPRT", 20000, "enemy aircraft"), item(3, "ZZZZ", 1, "last"),
        item(0, "SEFF", 300, "goody"),            item(1, "SEFF", 10, "music track"),
        item(2, "SPRT", 20000, "again, other level"), item(0, "SEFF", 300, "same everything"),
        item(0, "SPRT", 5, "first level sprite"),
    };
    for (const LevelItem& it : added)
        EXPECT_TRUE(list.AddItemSortedUnique(&it));
    EXPECT_FALSE(list.AddItemSortedUnique(nullptr));

    std::vector<std::pair<uint32_t, uint32_t>> order;
    for (const LevelItem& it : Items(list))
        order.emplace_back(it.level, it.resourceID);
    EXPECT_EQ(order, (std::vector<std::pair<uint32_t, uint32_t>>{{0, 300}, {0, 5}, {1, 10}, {1, 20000}, {3, 1}}));
    EXPECT_EQ(list.Count(), 5);
    EXPECT_STREQ(list.GetItem(3)->fromText, "enemy aircraft"); // the first level that added it holds
    EXPECT_EQ(list.GetItem(3)->fromResourceID, 77u);
    EXPECT_TRUE(log.Contains("The new item is smaller than the first item in the list."));
    EXPECT_TRUE(log.Contains("There is only a single item in the list."));
    EXPECT_TRUE(log.Contains("Adding item somewhere in the middle of the list."));
}

// Many inserts in shuffled order with many equal keys: the list must come out
// exactly as the plain walk from the head would leave it (a stable sort of the
// added items), however the inserts are spread over head, middle and end.
TEST(MList, SortedInsertMatchesAStableSortOfTheAddedItems)
{
    struct Case
    {
        const char* name;
        uint32_t keyRange; // small ranges give many equal keys
        bool ascending;    // items arriving already in order
    };
    const Case cases[] = {{"shuffled, many equals", 7, false},
                          {"shuffled, few equals", 100000, false},
                          {"already in order", 50, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::mt19937 random(12345);
        std::vector<TypedItem> added;
        for (int i = 0; i < 3000; ++i)
            added.push_back({static_cast<uint32_t>(random() % 3), static_cast<uint32_t>(random() % c.keyRange), i});
        if (c.ascending)
            std::stable_sort(added.begin(), added.end());
        MList<TypedItem> list;
        for (const TypedItem& item : added)
            ASSERT_TRUE(list.AddItemSorted(&item));
        std::vector<TypedItem> expected = added;
        std::stable_sort(expected.begin(), expected.end());
        std::vector<TypedItem> got = Items(list);
        ASSERT_EQ(got.size(), expected.size());
        for (size_t i = 0; i < got.size(); ++i)
            ASSERT_EQ(got[i].tag, expected[i].tag) << i;
        // Reading in order, backwards and jumping all see the same positions.
        for (long i = 0; i < list.Count(); ++i)
            ASSERT_EQ(list.GetItem(i)->tag, expected[i].tag);
        for (long i : {2999L, 0L, 1500L, 1499L, 1501L, 2999L})
            ASSERT_EQ(list.GetItem(i)->tag, expected[i].tag) << i;
        EXPECT_EQ(list.GetItem(3000), nullptr);
    }
}

// The unique insert against a model of its rule: the first item of a type and
// ID is kept, in (level, type, ID) order.
TEST(MList, SortedUniqueInsertMatchesItsRuleOverManyItems)
{
    std::mt19937 random(777);
    MList<LevelItem> list;
    std::vector<LevelItem> model;
    for (uint32_t i = 0; i < 4000; ++i)
    {
        LevelItem item;
        item.level = random() % 5;
        item.type = random() % 4;
        item.resourceID = random() % 600;
        item.fromResourceID = i;
        ASSERT_TRUE(list.AddItemSortedUnique(&item));
        const bool known = std::any_of(model.begin(), model.end(), [&](const LevelItem& m) {
            return m.type == item.type && m.resourceID == item.resourceID;
        });
        if (!known)
            model.push_back(item);
    }
    const auto key = [](const LevelItem& a) { return std::tuple(a.level, a.type, a.resourceID); };
    std::sort(model.begin(), model.end(), [&](const LevelItem& a, const LevelItem& b) { return key(a) < key(b); });
    std::vector<LevelItem> got = Items(list);
    ASSERT_EQ(got.size(), model.size());
    for (size_t i = 0; i < got.size(); ++i)
        ASSERT_EQ(got[i].fromResourceID, model[i].fromResourceID) << i;
}

// A list grown by plain appends and then sorted inserts is not in order; the
// sorted insert then goes before the first greater item from the head, as the
// walk does, and an emptied list starts afresh.
TEST(MList, SortedInsertIntoAnAppendedListFollowsTheWalk)
{
    MList<TypedItem> list;
    const TypedItem appended[] = {{1, 0, 1}, {5, 0, 2}, {2, 0, 3}};
    for (const TypedItem& item : appended)
        ASSERT_TRUE(list.AddItem(&item));
    // 3 is not less than the last item, yet goes before the 5.
    const TypedItem sorted[] = {{3, 0, 4}, {6, 0, 5}, {0, 0, 6}};
    for (const TypedItem& item : sorted)
        ASSERT_TRUE(list.AddItemSorted(&item));
    auto tags = [&] {
        std::vector<int> out;
        for (const TypedItem& item : Items(list))
            out.push_back(item.tag);
        return out;
    };
    EXPECT_EQ(tags(), (std::vector<int>{6, 1, 4, 2, 3, 5}));

    list.ClearList();
    for (const TypedItem& item : sorted)
        ASSERT_TRUE(list.AddItemSorted(&item));
    ASSERT_TRUE(list.AddItemSorted(&appended[2]));
    EXPECT_EQ(tags(), (std::vector<int>{6, 3, 4, 5}));
}

} // namespace
