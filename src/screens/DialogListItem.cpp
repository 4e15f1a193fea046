/*
 * Keeps item texts in a fixed array, together with the selection and the scroll position.
 * Initialize must succeed before AddItemText accepts anything, and ComputeNumberVisibleItems
 * stores the row count from which ScrollToFraction works out its range. DeleteItem closes the gap
 * it makes, so the texts stay contiguous from index 0.
 */
#include "DialogListItem.h"

#include <cmath>
#include <cstring>

bool DialogListItem::Initialize(long newCapacity)
{
    initialized = false;
    itemCount = 0;
    capacity = 0;
    selectedItem = 0;
    firstVisibleItem = 0;
    visibleItemCount = 0;
    if (newCapacity < 0)
        return false;
    // The store holds 1024 items; a larger capacity could only write past it.
    capacity = newCapacity > kMaxItems ? kMaxItems : static_cast<int32_t>(newCapacity);
    initialized = true;
    return true;
}

void DialogListItem::AddItemText(const char* text)
{
    if (!initialized || itemCount >= capacity || text == nullptr)
        return;
    char* item = items[itemCount];
    std::strncpy(item, text, kItemTextSize - 1);
    // strncpy writes no terminator when the text fills all 127 bytes it may copy.
    item[kItemTextSize - 1] = 0;
    ++itemCount;
}

const char* DialogListItem::GetItemText(long index) const
{
    if (itemCount <= 0)
        return "";
    if (index < 0)
        index = 0;
    if (index >= itemCount)
        index = itemCount - 1;
    return items[index];
}

void DialogListItem::ComputeNumberVisibleItems(int16_t height)
{
    visibleItemCount = height > 0 ? height / kRowHeight : 0;
}

void DialogListItem::ScrollToFraction(double fraction)
{
    if (itemCount <= visibleItemCount)
        return;
    if (fraction < 0.0)
        fraction = 0.0;
    if (fraction > 1.0)
        fraction = 1.0;
    const int32_t range = itemCount - visibleItemCount;
    // The 0.01 absorbs rounding error before the cut: 0.29 of a range of 100 computes to just
    // under 29 and would otherwise give 28.
    int32_t target = static_cast<int16_t>(std::trunc(fraction * range + 0.01));
    if (target < 0)
        target = 0;
    if (target > range)
        target = range - 1;
    firstVisibleItem = target;
}

bool DialogListItem::DeleteItem(long index)
{
    if (index < 0 || index >= capacity)
        return false;
    if (itemCount <= 0)
        return true;
    --itemCount;
    if (index < itemCount)
        std::memmove(items[index], items[index + 1], static_cast<size_t>(itemCount - index) * kItemTextSize);
    std::memset(items[itemCount], 0, kItemTextSize);
    // The selection stays on the same text: deleting item 2 while 5 is selected makes it 4.
    if (index < selectedItem)
    {
        if (selectedItem > 0)
            --selectedItem;
    }
    else if (index == selectedItem && index >= itemCount)
        selectedItem = itemCount > 0 ? itemCount - 1 : 0;
    return itemCount == 0;
}

bool DialogListItem::DeleteSelectedItem()
{
    return DeleteItem(selectedItem);
}
