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
//
// Cost: appending and a sorted insert at the end are constant time; a sorted
// insert elsewhere and the unique insert's duplicate test are logarithmic,
// through an ordered index of the nodes built the first time it is needed.
// The index holds while the list is only grown by one kind of insert; a list
// grown by more than one kind is walked from its head, as the walk is what
// defines where an item goes. Reading positions 0, 1, 2, ... with GetItem
// walks the list once.
#pragma once

#include "Logger.h"

#include <cstdint>
#include <iterator>
#include <new>
#include <set>
#include <utility>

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
        NoteInsertKind(InsertKind::append);
        InsertAfter(lastItemContainer, node);
        return true;
    }

    // Inserts a copy before the first item the new one is less than.
    bool AddItemSorted(const T* item)
        requires requires(const T& a, const T& b) { a < b; }
    {
        MListItemContainer<T>* node = MakeNode(item);
        if (node == nullptr)
            return false;
        NoteInsertKind(InsertKind::sorted);
        if (firstItemContainer == nullptr)
        {
            LOG_MESSAGE("The list is empty so this is the first item in the list.");
            InsertAfter(nullptr, node);
            return true;
        }
        if (*node->item < *firstItemContainer->item)
        {
            InsertAfter(nullptr, node);
            return true;
        }
        MListItemContainer<T>* previous = nullptr;
        if (ordered && !(*node->item < *lastItemContainer->item))
            previous = lastItemContainer;
        else if (ordered)
        {
            // The last node not greater than the new one: the head at least.
            BuildIndex();
            previous = *std::prev(sortedIndex.upper_bound(node));
        }
        else
        {
            previous = firstItemContainer;
            while (previous->next != nullptr && !(*node->item < *previous->next->item))
                previous = previous->next;
        }
        if (previous->next != nullptr)
            LOG_MESSAGE("Adding item somewhere in the middle of the list.");
        else
            LOG_MESSAGE("Adding item to the end of the list.");
        InsertAfter(previous, node);
        return true;
    }

    // Inserts a copy in (level, type, resourceID) order unless the type and ID
    // are already listed; true in both cases, false for a null item.
    bool AddItemSortedUnique(const T* item)
        requires requires(const T& t) { t.level; t.type; t.resourceID; }
    {
        if (item == nullptr)
            return false;
        NoteInsertKind(InsertKind::unique);
        if (ordered)
        {
            BuildIndex();
            if (typeAndIDs.count(TypeAndID(*item)) != 0)
                return true;
        }
        else
        {
            for (MListItemContainer<T>* node = firstItemContainer; node != nullptr; node = node->next)
                if (SameTypeAndID(*node->item, *item))
                    return true;
        }
        if (firstItemContainer == nullptr)
        {
            MListItemContainer<T>* node = MakeNode(item);
            if (node == nullptr)
                return false;
            LOG_MESSAGE("The list is empty so this is the first item in the list.");
            InsertAfter(nullptr, node);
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
            InsertAfter(nullptr, node);
            return true;
        }
        if (firstItemContainer->next == nullptr)
            LOG_MESSAGE("There is only a single item in the list.");
        MListItemContainer<T>* previous = nullptr;
        if (ordered)
        {
            // No listed item has the new one's type and ID, so none has its
            // key either: it goes after the last smaller item.
            previous = *std::prev(keyIndex.upper_bound(node));
            if (previous->next != nullptr)
                LOG_MESSAGE("Adding item somewhere in the middle of the list.");
        }
        else
        {
            previous = firstItemContainer;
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
        }
        if (previous->next == nullptr)
            LOG_MESSAGE("Adding item to the end of the list.");
        InsertAfter(previous, node);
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
        lastItemContainer = nullptr;
        count = 0;
        ForgetCursor();
        DropIndex();
        insertKind = InsertKind::none;
        ordered = true;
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
        // A listing read in order goes on from the position read last.
        MListItemContainer<T>* node = firstItemContainer;
        long i = 0;
        if (cursorNode != nullptr && cursorIndex <= n)
        {
            node = cursorNode;
            i = cursorIndex;
        }
        for (; i < n && node != nullptr; ++i)
            node = node->next;
        if (node == nullptr)
            return nullptr;
        cursorNode = node;
        cursorIndex = n;
        return node->item;
    }

    long Count() const { return count; }
    MListItemContainer<T>* FirstItemContainer() const { return firstItemContainer; }

private:
    enum class InsertKind { none, append, sorted, unique };

    static constexpr bool kHasLess = requires(const T& a, const T& b) { a < b; };
    static constexpr bool kHasKeys = requires(const T& t) { t.level; t.type; t.resourceID; };

    // The indexes describe the order of one kind of insert; a second kind
    // makes the list be walked from then on, until it is cleared.
    void NoteInsertKind(InsertKind kind)
    {
        if (insertKind == InsertKind::none || count == 0)
            insertKind = kind;
        else if (insertKind != kind && ordered)
        {
            ordered = false;
            DropIndex();
        }
    }

    // Orders nodes as the sorted insert does.
    struct ItemLess
    {
        bool operator()(const MListItemContainer<T>* a, const MListItemContainer<T>* b) const
        {
            return *a->item < *b->item;
        }
    };
    // Orders nodes as the unique insert does.
    struct KeyLess
    {
        bool operator()(const MListItemContainer<T>* a, const MListItemContainer<T>* b) const
        {
            return CompareKeys(*a->item, *b->item) < 0;
        }
    };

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

    // Links `node` after `previous` (at the head for null) and keeps a built
    // index in step.
    void InsertAfter(MListItemContainer<T>* previous, MListItemContainer<T>* node)
    {
        ForgetCursor();
        if (previous == nullptr)
        {
            node->next = firstItemContainer;
            firstItemContainer = node;
        }
        else
        {
            node->next = previous->next;
            previous->next = node;
        }
        if (node->next == nullptr)
            lastItemContainer = node;
        ++count;
        if (indexBuilt)
            IndexNode(node);
    }

    // Built on first need from a list that is in order.
    void BuildIndex()
    {
        if (indexBuilt)
            return;
        indexBuilt = true;
        for (MListItemContainer<T>* node = firstItemContainer; node != nullptr; node = node->next)
            IndexNode(node);
    }

    void IndexNode(MListItemContainer<T>* node)
    {
        if (insertKind == InsertKind::sorted)
        {
            if constexpr (kHasLess)
                sortedIndex.insert(node); // after its equals, as in the list
        }
        else if (insertKind == InsertKind::unique)
        {
            if constexpr (kHasKeys)
            {
                keyIndex.insert(node);
                typeAndIDs.insert(TypeAndID(*node->item));
            }
        }
    }

    void DropIndex()
    {
        indexBuilt = false;
        sortedIndex.clear();
        keyIndex.clear();
        typeAndIDs.clear();
    }

    void ForgetCursor() const
    {
        cursorNode = nullptr;
        cursorIndex = 0;
    }

    static std::pair<uint32_t, uint32_t> TypeAndID(const T& t)
    {
        return {static_cast<uint32_t>(t.type), static_cast<uint32_t>(t.resourceID)};
    }

    static bool SameTypeAndID(const T& a, const T& b) { return TypeAndID(a) == TypeAndID(b); }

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
    MListItemContainer<T>* lastItemContainer = nullptr;
    // The position GetItem handed out last.
    mutable MListItemContainer<T>* cursorNode = nullptr;
    mutable long cursorIndex = 0;
    // How the list has been grown since it was last empty, and whether the
    // indexes can describe it.
    InsertKind insertKind = InsertKind::none;
    bool ordered = true;
    bool indexBuilt = false;
    std::multiset<MListItemContainer<T>*, ItemLess> sortedIndex;
    std::set<MListItemContainer<T>*, KeyLess> keyIndex;
    std::set<std::pair<uint32_t, uint32_t>> typeAndIDs;
};
