// A singly linked list that owns a copy of every item put into it.
//
// Three kinds of element live in it: directory names (MString), the resources
// collected for a container being written (MResource, kept by type then ID)
// and the per-level resource list (ResourceListItem, kept sorted and unique).
//
// Items are copied in with the element's own Assign when it has one,
// otherwise with its assignment. The sorted inserts write plain log lines that
// say where an item went; nothing here traces entry and exit.
//
// Ordering:
//   AddItemSorted       - by the element's operator<; equal items keep the
//                         order in which they were added.
//   AddItemSortedUnique - by (level, type, resourceID), unsigned 32-bit each;
//                         adds nothing when an item with the same type and
//                         resourceID is already present on any level.
#pragma once

#include "Logger.h"

#include <cstdint>
#include <new>

template <class T>
struct MListItemContainer
{
    T* item = nullptr;
    MListItemContainer* next = nullptr;
};

template <class T>
class MList
{
public:
    MList() = default;
    ~MList() { ClearList(); }
    MList(const MList&) = delete;
    MList& operator=(const MList&) = delete;

    // Appends a copy; false for a null item or when no memory is left.
    bool AddItem(const T* item)
    {
        MListItemContainer<T>* node = MakeNode(item);
        if (node == nullptr)
            return false;
        if (firstItemContainer == nullptr)
            firstItemContainer = node;
        else
            LastNode()->next = node;
        ++count;
        return true;
    }

    // Inserts a copy before the first item the new one is less than.
    bool AddItemSorted(const T* item)
    {
        MListItemContainer<T>* node = MakeNode(item);
        if (node == nullptr)
            return false;
        if (firstItemContainer == nullptr)
        {
            LOG_MESSAGE("The list is empty so this is the first item in the list.");
            firstItemContainer = node;
        }
        else if (*node->item < *firstItemContainer->item)
        {
            node->next = firstItemContainer;
            firstItemContainer = node;
        }
        else
        {
            MListItemContainer<T>* previous = firstItemContainer;
            while (previous->next != nullptr && !(*node->item < *previous->next->item))
                previous = previous->next;
            if (previous->next != nullptr)
                LOG_MESSAGE("Adding item somewhere in the middle of the list.");
            else
                LOG_MESSAGE("Adding item to the end of the list.");
            node->next = previous->next;
            previous->next = node;
        }
        ++count;
        return true;
    }

    // Inserts a copy in (level, type, resourceID) order unless the type and ID
    // are already listed; true in both cases, false for a null item.
    bool AddItemSortedUnique(const T* item)
        requires requires(const T& t) { t.level; t.type; t.resourceID; }
    {
        if (item == nullptr)
            return false;
        for (MListItemContainer<T>* node = firstItemContainer; node != nullptr; node = node->next)
            if (SameTypeAndID(*node->item, *item))
                return true;
        if (firstItemContainer == nullptr)
        {
            MListItemContainer<T>* node = MakeNode(item);
            if (node == nullptr)
                return false;
            LOG_MESSAGE("The list is empty so this is the first item in the list.");
            firstItemContainer = node;
            ++count;
            return true;
        }
        int order = CompareKeys(*item, *firstItemContainer->item);
        if (order == 0)
            return true;
        MListItemContainer<T>* node = MakeNode(item);
        if (node == nullptr)
            return false;
        if (order < 0)
        {
            LOG_MESSAGE("The new item is smaller than the first item in the list.");
            node->next = firstItemContainer;
            firstItemContainer = node;
            ++count;
            return true;
        }
        if (firstItemContainer->next == nullptr)
            LOG_MESSAGE("There is only a single item in the list.");
        MListItemContainer<T>* previous = firstItemContainer;
        while (previous->next != nullptr)
        {
            int nextOrder = CompareKeys(*item, *previous->next->item);
            if (nextOrder == 0)
            {
                DeleteNode(node);
                return true;
            }
            if (nextOrder < 0)
            {
                LOG_MESSAGE("Adding item somewhere in the middle of the list.");
                break;
            }
            previous = previous->next;
        }
        if (previous->next == nullptr)
            LOG_MESSAGE("Adding item to the end of the list.");
        node->next = previous->next;
        previous->next = node;
        ++count;
        return true;
    }

    void ClearList()
    {
        MListItemContainer<T>* node = firstItemContainer;
        while (node != nullptr)
        {
            MListItemContainer<T>* next = node->next;
            DeleteNode(node);
            node = next;
        }
        firstItemContainer = nullptr;
        count = 0;
    }

    // The item at position n counted from 0, or null when there is none.
    T* GetItem(long n) const
    {
        if (count <= 0 || n < 0 || n >= count)
            return nullptr;
        if (firstItemContainer == nullptr)
        {
            LOG_ASSERT("firstItemContainer is unexpectedly NULL.");
            return nullptr;
        }
        MListItemContainer<T>* node = firstItemContainer;
        for (long i = 0; i < n && node != nullptr; ++i)
            node = node->next;
        return node != nullptr ? node->item : nullptr;
    }

    long Count() const { return count; }
    MListItemContainer<T>* FirstItemContainer() const { return firstItemContainer; }

private:
    static MListItemContainer<T>* MakeNode(const T* item)
    {
        if (item == nullptr)
            return nullptr;
        T* copy = new (std::nothrow) T();
        if (copy == nullptr)
            return nullptr;
        if constexpr (requires(T& t, const T& s) { t.Assign(s); })
            copy->Assign(*item);
        else if constexpr (requires(T& t, const T* s) { t.Assign(s); })
            copy->Assign(item);
        else
            *copy = *item;
        auto* node = new (std::nothrow) MListItemContainer<T>();
        if (node == nullptr)
        {
            delete copy;
            return nullptr;
        }
        node->item = copy;
        return node;
    }

    static void DeleteNode(MListItemContainer<T>* node)
    {
        delete node->item;
        delete node;
    }

    MListItemContainer<T>* LastNode() const
    {
        MListItemContainer<T>* node = firstItemContainer;
        while (node->next != nullptr)
            node = node->next;
        return node;
    }

    static bool SameTypeAndID(const T& a, const T& b)
    {
        return static_cast<uint32_t>(a.type) == static_cast<uint32_t>(b.type) &&
               static_cast<uint32_t>(a.resourceID) == static_cast<uint32_t>(b.resourceID);
    }

    static int CompareKeys(const T& a, const T& b)
    {
        const uint32_t left[3] = {static_cast<uint32_t>(a.level), static_cast<uint32_t>(a.type),
                                  static_cast<uint32_t>(a.resourceID)};
        const uint32_t right[3] = {static_cast<uint32_t>(b.level), static_cast<uint32_t>(b.type),
                                   static_cast<uint32_t>(b.resourceID)};
        for (int i = 0; i < 3; ++i)
            if (left[i] != right[i])
                return left[i] < right[i] ? -1 : 1;
        return 0;
    }

    int32_t count = 0;
    MListItemContainer<T>* firstItemContainer = nullptr;
};
