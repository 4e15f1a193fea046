// List contents: capacity, texts, visible rows, scrolling and deleting.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "DialogListItem.h"

namespace {

// The tests check the list store on its own, with no dialog, mouse or keys involved. Most start
// from ListOf, which sets the capacity and fills in numbered rows, so a row's text tells where it
// stood before a deletion. The item count, visible rows, first visible row and selection are plain
// fields that the tests read and sometimes set directly. A list must be initialized before it
// takes rows, and the visible count must be computed before scrolling.
std::unique_ptr<DialogListItem> ListOf(int count, long capacity = 10)
{
    auto list = std::make_unique<DialogListItem>();
    list->Initialize(capacity);
    for (int i = 0; i < count; ++i)
        list->AddItemText(("Item " + std::to_string(i)).c_str());
    return list;
}

TEST(DialogListItemTest, CapacityAndTexts)
{
    auto list = ListOf(4, 3);
    // The fourth row is dropped silently because the capacity is 3.
    EXPECT_EQ(list->itemCount, 3);
    EXPECT_STREQ(list->GetItemText(2), "Item 2");

    const std::string longText(200, 'x');
    list->Initialize(5);
    list->AddItemText(longText.c_str());
    // The long text is cut to its first 127 characters. It is found at index 0, so initializing
    // again has emptied the list.
    EXPECT_EQ(std::string(list->GetItemText(0)), longText.substr(0, 127));

    EXPECT_FALSE(list->Initialize(-1));
    // A failed Initialize leaves the list unusable, not in its former state: later additions are
    // ignored and any text read is empty.
    EXPECT_FALSE(list->initialized);
    list->AddItemText("ignored");
    EXPECT_EQ(list->itemCount, 0);
    EXPECT_STREQ(list->GetItemText(0), "");

    // The store holds 1024 items whatever capacity is asked for.
    EXPECT_TRUE(list->Initialize(5000));
    for (int i = 0; i < 1100; ++i)
        list->AddItemText("y");
    EXPECT_EQ(list->itemCount, DialogListItem::kMaxItems);
}

TEST(DialogListItemTest, ItemTextIndexesAreHeldToTheList)
{
    auto list = ListOf(5);
    EXPECT_STREQ(list->GetItemText(-1), "Item 0");
    EXPECT_STREQ(list->GetItemText(7), "Item 4");
}

TEST(DialogListItemTest, VisibleRowsAndScrolling)
{
    auto list = ListOf(10);
    const struct
    {
        // Only whole rows of 24 count: 100 gives 4, 23 gives 0, and a negative height gives 0.
        int16_t height;
        int32_t rows;
    } heights[] = {{100, 4}, {23, 0}, {24, 1}, {-30, 0}};
    for (const auto& h : heights)
    {
        list->ComputeNumberVisibleItems(h.height);
        EXPECT_EQ(list->visibleItemCount, h.rows) << h.height;
    }

    // Four of ten rows are visible, so the highest first row is 6. The fraction is held to 0 to 1
    // and the product rounded down: 0.99 * 6 = 5.94 gives 5.
    list->ComputeNumberVisibleItems(100);
    const struct
    {
        double fraction;
        int32_t first;
    } fractions[] = {{1.0, 6}, {0.5, 3}, {-2.0, 0}, {0.99, 5}, {7.0, 6}};
    for (const auto& f : fractions)
    {
        list->ScrollToFraction(f.fraction);
        EXPECT_EQ(list->firstVisibleItem, f.first) << f.fraction;
    }

    auto fits = ListOf(4);
    fits->ComputeNumberVisibleItems(100);
    fits->firstVisibleItem = 0;
    fits->ScrollToFraction(1.0);
    // Four rows fit in four, so even a full scroll has nowhere to go.
    EXPECT_EQ(fits->firstVisibleItem, 0);
}

// The selection is a bare index, so a deletion has to adjust it to stay on the same row, or on a
// row that still exists.
TEST(DialogListItemTest, DeletingMovesTheSelection)
{
    const struct
    {
        int count;
        int32_t selected;
        long deleted;
        // This is the expected return value: DeleteItem reports whether the list is empty
        // afterwards, not whether it removed something.
        bool empty;
        int32_t countAfter;
        int32_t selectedAfter;
        const char* itemAtSelection;
    } cases[] = {
        {5, 4, 4, false, 4, 3, "Item 3"},  // the last item, selected: the new last one
        {5, 3, 1, false, 4, 2, "Item 3"},  // before the selection: it moves up
        {5, 2, 2, false, 4, 2, "Item 3"},  // the selected one: the next takes its place
        {5, 1, 3, false, 4, 1, "Item 1"},  // after the selection: it stays
        {1, 0, 0, true, 0, 0, ""},         // the only item
        {3, 0, 8, false, 2, 0, "Item 0"},  // past the count, within the capacity: the last one goes
    };
    for (const auto& c : cases)
    {
        auto list = ListOf(c.count);
        list->selectedItem = c.selected;
        EXPECT_EQ(list->DeleteItem(c.deleted), c.empty);
        EXPECT_EQ(list->itemCount, c.countAfter);
        EXPECT_EQ(list->selectedItem, c.selectedAfter);
        EXPECT_STREQ(list->GetItemText(list->selectedItem), c.itemAtSelection);
    }

    auto list = ListOf(3);
    EXPECT_FALSE(list->DeleteItem(-1));
    // The capacity is 10, so index 10 is refused, while index 8 in the table above still removed
    // the last row.
    EXPECT_FALSE(list->DeleteItem(10));
    EXPECT_EQ(list->itemCount, 3);
    auto empty = ListOf(0);
    EXPECT_TRUE(empty->DeleteItem(0));

    list->selectedItem = 1;
    EXPECT_FALSE(list->DeleteSelectedItem());
    // Row 2 has moved up into the deleted row's place, and the selection stays at index 1.
    EXPECT_STREQ(list->GetItemText(1), "Item 2");
}

} // namespace
