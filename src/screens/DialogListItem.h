// What a scrolling list control shows: up to 1024 item texts of at most 127
// characters, the selected item, the item in the top row and how many rows of
// 24 units fit. A screen owns one (a static object), fills it and attaches it
// to a control with SetDialogListItem; the dialog runtime draws its rows and
// moves its selection through the operations here. Allocates nothing.
#pragma once

#include <cstdint>

class DialogListItem
{
public:
    static constexpr int32_t kMaxItems = 1024;
    static constexpr int32_t kItemTextSize = 128;
    // Height of one row: the line height of the list font.
    static constexpr int32_t kRowHeight = 24;

    DialogListItem() = default;

    // Empties the list; a negative capacity fails. A capacity above the item
    // store is held to the store's size.
    bool Initialize(long capacity);
    // Appends a copy of the text (cut to 127 characters) unless the list is not
    // initialized or full.
    void AddItemText(const char* text);
    // The text of an item; a negative index gives the first item, one at or
    // past the count the last; an empty list gives an empty text.
    const char* GetItemText(long index) const;
    // visibleItemCount = height / 24, cut toward zero (never negative).
    void ComputeNumberVisibleItems(int16_t height);
    // Moves the first visible item to a fraction (0 to 1) of the scroll range.
    void ScrollToFraction(double fraction);
    // Removes an item; true when the list is empty afterwards. A negative index
    // or one not below the capacity returns false and changes nothing.
    bool DeleteItem(long index);
    bool DeleteSelectedItem();

    bool initialized = false;
    int32_t itemCount = 0;
    int32_t capacity = 0;
    int32_t selectedItem = 0;
    int32_t firstVisibleItem = 0;
    int32_t visibleItemCount = 0;
    char items[kMaxItems][kItemTextSize] = {};
};
