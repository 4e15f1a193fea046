// The fixed-capacity object pool of the game's object families.
//
// A family's list class allocates the pool once at start-up (Allocate, then
// Initialize); after that no memory is allocated for objects. AppendNewObject hands
// out a free object and links it at the tail of an intrusive doubly linked list of
// the objects in use, in the order they were handed out; Update runs one step of
// every linked object and unlinks those that ended. A pool of capacity n holds at
// most n - 1 live objects (the last slot is reached only in a pool of one).
//
// What the element class T supplies:
//   - a default constructor that leaves the object not live;
//   - `bool objectActive`: true while live; the pool only reads it;
//   - `void ResetFields()`: assigns T's own fields the values its default constructor
//     gives them (objectActive false among them), without constructing bases or
//     members again; Initialize applies it to every slot;
//   - `void Update()` where the pool's Update is used, and `void Draw()` /
//     `void DrawGlow()` (or the same taking the view the family is drawn
//     through) where the draw passes are used.
//
// Each slot also carries a linked flag: a slot handed out whose start then failed
// (linked, not live) is never handed out a second time before Update unlinks it.
//
// A start examines only the slots below maxObjects - 1 that are congruent to its
// first slot modulo probeStep. The pool counts the unlinked slots of each such class,
// so a start that no slot can answer is refused at once instead of after
// maxObjects examinations; the counts change only where slots are linked and
// unlinked, and are rebuilt (one walk) when the step or the capacity changed.
//
// Update walks the list in its order. In a pool of large slots that outgrows
// the cache it asks, some slots ahead of the one it updates, for the stretch
// of each slot from the element's objectActive to the pool's links (which
// follow the element in its slot): such an element keeps the fields its step
// reads there.
#pragma once

#include "Logger.h"
#include "ViewTransform.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

template <class T>
class LinkedObjectList
{
public:
    // One object of the array: the element followed by the pool's own list links.
    struct Slot : public T
    {
        Slot* nextInList = nullptr;
        Slot* previousInList = nullptr;
        uint16_t listIndex = 0;
        bool linked = false;
    };

    LinkedObjectList() = default;
    ~LinkedObjectList() = default;
    LinkedObjectList(const LinkedObjectList&) = delete;
    LinkedObjectList& operator=(const LinkedObjectList&) = delete;

    bool Allocate(uint16_t capacity);
    bool Initialize();
    // Every object switched off and unlinked, the next start at the first
    // slot, as after Initialize, in the same buffers. The objects keep what
    // their family wired into them (a start sets the rest) and are not ended:
    // no effects, sounds or counts, for a world that is thrown away whole.
    void Clear();
    // The refusals a full pool gives at once are decided here, inline, before
    // any search: the pool is at its count, or no slot below the search's
    // limit is unlinked (a start reaching one of them can only be refused,
    // whatever its step). The search itself is out of line.
    T* AppendNewObject()
    {
        if (numberObjects >= maxObjects || objects == nullptr)
            return nullptr;
        if (unlinkedCounted == 0 && countedStep != 0 && countedLimit == SearchLimit() &&
            (nextSlot < numberAllocated ? nextSlot : 0) < countedLimit)
            return nullptr;
        return SearchNewObject();
    }
    void Update();

    T* GetObject(uint16_t index) const
    {
        if (objects == nullptr || index >= numberAllocated)
            return nullptr;
        return &objects[index];
    }
    T* GetClampedObject(uint16_t index) const
    {
        if (!initialized || objects == nullptr || numberAllocated == 0)
            return nullptr;
        if (index >= numberAllocated)
            index = static_cast<uint16_t>(numberAllocated - 1);
        return &objects[index];
    }
    T* GetFirstLinkedObject()
    {
        if (firstObject == nullptr)
            return nullptr;
        cursor = firstObject;
        return cursor;
    }
    T* GetNextLinkedObject()
    {
        if (cursor == nullptr || cursor->nextInList == nullptr)
            return nullptr;
        cursor = cursor->nextInList;
        return cursor;
    }
    // The slot of an object this pool handed out.
    static Slot* SlotOf(T* object) { return static_cast<Slot*>(object); }

    // The draws change nothing of the pool (the objects draw themselves).
    void Draw() const
    {
        if (!initialized)
            return;
        for (Slot* slot = firstObject; slot != nullptr; slot = slot->nextInList)
            slot->Draw();
    }
    void DrawGlow() const
    {
        if (!initialized)
            return;
        for (Slot* slot = firstObject; slot != nullptr; slot = slot->nextInList)
            slot->DrawGlow();
    }
    void Draw(const ViewTransform& view) const
    {
        if (!initialized)
            return;
        for (Slot* slot = firstObject; slot != nullptr; slot = slot->nextInList)
            slot->Draw(view);
    }
    void DrawGlow(const ViewTransform& view) const
    {
        if (!initialized)
            return;
        for (Slot* slot = firstObject; slot != nullptr; slot = slot->nextInList)
            slot->DrawGlow(view);
    }

    bool initialized = false;
    uint16_t numberAllocated = 0;
    uint16_t maxObjects = 0;
    uint16_t numberObjects = 0;
    std::unique_ptr<Slot[]> objects;
    Slot* firstObject = nullptr;
    Slot* lastObject = nullptr;
    uint16_t nextSlot = 0;
    Slot* cursor = nullptr;
    uint16_t probeStep = 1;
    uint16_t advanceStep = 1;

private:
    // One past the highest slot a search examines from a slot below it.
    uint16_t SearchLimit() const { return maxObjects > 1 ? static_cast<uint16_t>(maxObjects - 1) : maxObjects; }
    // Unlinked slots below SearchLimit(), by index modulo countedStep; one entry
    // per slot is enough for any step, so the array is made with the pool.
    void RecountUnlinked();
    void CountLinkChange(const Slot* slot, int change)
    {
        if (countedStep != 0 && slot->listIndex < countedLimit)
        {
            unlinkedInClass[slot->listIndex % countedStep] =
                static_cast<uint16_t>(unlinkedInClass[slot->listIndex % countedStep] + change);
            unlinkedCounted = static_cast<uint16_t>(unlinkedCounted + change);
        }
    }
    // The search of AppendNewObject past its refusals at once.
    [[gnu::noinline]] T* SearchNewObject();
    std::unique_ptr<uint16_t[]> unlinkedInClass;
    // The index of the slot after each linked slot in the list (kNoSlot at
    // the tail), kept with the links: 2 bytes a slot, which the cache keeps
    // while the slots themselves are far away, so the walk can look ahead.
    // Only read to fetch slots early: the walk follows nextInList.
    static constexpr uint16_t kNoSlot = 0xFFFF;
    static constexpr int kWalkAhead = 8;
    // Only pools of slots of two cache lines or more look ahead, and only
    // when the pool is larger than a cache holds whole: the walk reads a
    // small part of such a slot, and for the others the fetches would only
    // cost their instructions.
    static constexpr bool kLargeSlots = sizeof(Slot) >= 128;
    static constexpr std::size_t kCachedPoolBytes = std::size_t{1} << 20;
    std::unique_ptr<uint16_t[]> followingSlot;
    void SetFollowing(const Slot* slot, const Slot* next)
    {
        if constexpr (kLargeSlots)
            followingSlot[slot->listIndex] = next != nullptr ? next->listIndex : kNoSlot;
    }
    uint16_t countedStep = 0; // 0 while the counts are not built
    uint16_t countedLimit = 0;
    // Unlinked slots below countedLimit, of every class: the sum of the counts.
    uint16_t unlinkedCounted = 0;

    // Next index to examine after `slot`: wraps at maxObjects - 1 to the index modulo
    // the step (a step of 0 would divide by zero; it moves like a step of 1).
    uint16_t Advance(uint16_t slot, uint16_t step) const
    {
        if (step == 0)
            step = 1;
        uint16_t next = static_cast<uint16_t>(slot + step);
        if (next >= static_cast<uint16_t>(maxObjects - 1))
            next = static_cast<uint16_t>(next % step);
        return next;
    }
    void Unlink(Slot* slot);
    void UnlinkAll();
    // Asks the cache for the lines of `slot` the walk reads, from its
    // objectActive to its links, some slots before the walk reaches it: a walk
    // over a pool larger than the cache otherwise waits for each slot in turn.
    // An element keeps the fields its step reads in that stretch; at most four
    // lines of it are fetched, so a large element costs no more.
    static void PrefetchWalkedLines(const Slot* slot)
    {
        const char* first = reinterpret_cast<const char*>(&slot->objectActive);
        const char* links = reinterpret_cast<const char*>(&slot->nextInList);
        constexpr long kLine = 64;
        for (long k = 0; k < 4 && first + k * kLine < links; ++k)
            __builtin_prefetch(first + k * kLine);
        __builtin_prefetch(links);
    }
};

template <class T>
bool LinkedObjectList<T>::Allocate(uint16_t capacity)
{
    TRACE_FUNCTION();
    if (objects != nullptr)
    {
        LOG_FORMAT("Deleting %d previously allocated objects.", static_cast<int>(numberAllocated));
        // The old objects are gone: nothing may still point into them, and the new
        // array must be numbered by Initialize before it is used.
        initialized = false;
        nextSlot = 0;
        cursor = nullptr;
        numberObjects = 0;
    }
    objects.reset();
    unlinkedInClass.reset();
    followingSlot.reset();
    countedStep = 0;
    numberAllocated = 0;
    firstObject = nullptr;
    lastObject = nullptr;

    LOG_FORMAT("Allocating space for %d new objects.", static_cast<int>(capacity));
    LOG_FORMAT("Each requires space  = %7ld bytes per object.", static_cast<long>(sizeof(T)));
    LOG_FORMAT("Total space required = %7ld bytes.", static_cast<long>(capacity * sizeof(T)));

    objects.reset(new (std::nothrow) Slot[capacity]);
    if (objects != nullptr)
    {
        unlinkedInClass.reset(new (std::nothrow) uint16_t[capacity]);
        followingSlot.reset(new (std::nothrow) uint16_t[capacity]);
        if (unlinkedInClass == nullptr || followingSlot == nullptr)
        {
            objects.reset();
            unlinkedInClass.reset();
            followingSlot.reset();
        }
    }
    if (objects == nullptr)
    {
        LOG_FORMAT("Allocation for %d objects failed!", static_cast<int>(capacity));
        return false;
    }
    numberObjects = 0;
    numberAllocated = capacity;
    maxObjects = capacity;
    LOG_FORMAT("Allocation for %d objects successful.", static_cast<int>(capacity));
    return true;
}

template <class T>
bool LinkedObjectList<T>::Initialize()
{
    TRACE_FUNCTION();
    LOG_FORMAT("Initializing %d objects.", static_cast<int>(numberAllocated));
    if (numberAllocated == 0 || objects == nullptr)
    {
        LOG_MESSAGE("No objects are allocated, so initialization is impossible!");
        return false;
    }
    for (uint16_t i = 0; i < numberAllocated; ++i)
        objects[i].ResetFields();
    UnlinkAll();
    initialized = true;
    LOG_MESSAGE("Initialization of objects successful.");
    return true;
}

template <class T>
void LinkedObjectList<T>::Clear()
{
    if (objects == nullptr)
        return;
    for (uint16_t i = 0; i < numberAllocated; ++i)
        objects[i].objectActive = false;
    UnlinkAll();
    cursor = nullptr;
    nextSlot = 0;
}

template <class T>
void LinkedObjectList<T>::UnlinkAll()
{
    for (uint16_t i = 0; i < numberAllocated; ++i)
    {
        Slot& slot = objects[i];
        slot.listIndex = i;
        slot.linked = false;
        slot.nextInList = nullptr;
        slot.previousInList = nullptr;
        followingSlot[i] = kNoSlot;
    }
    firstObject = nullptr;
    lastObject = nullptr;
    numberObjects = 0;
    RecountUnlinked();
}

template <class T>
T* LinkedObjectList<T>::SearchNewObject()
{
    uint16_t slotIndex = nextSlot < numberAllocated ? nextSlot : 0;
    const uint16_t step = probeStep == 0 ? 1 : probeStep;
    if (countedStep != step || countedLimit != SearchLimit())
        RecountUnlinked();
    // Every slot this search could examine is linked: no examination can succeed.
    if (countedStep != 0 && slotIndex < countedLimit && unlinkedInClass[slotIndex % countedStep] == 0)
        return nullptr;
    for (uint16_t probes = 0; probes < maxObjects; ++probes)
    {
        Slot* slot = &objects[slotIndex];
        if (!slot->objectActive && !slot->linked)
        {
            if (firstObject == nullptr)
            {
                firstObject = slot;
                lastObject = slot;
                slot->nextInList = nullptr;
                slot->previousInList = nullptr;
            }
            else
            {
                lastObject->nextInList = slot;
                SetFollowing(lastObject, slot);
                slot->nextInList = nullptr;
                slot->previousInList = lastObject;
                lastObject = slot;
            }
            SetFollowing(slot, nullptr);
            slot->linked = true;
            CountLinkChange(slot, -1);
            ++numberObjects;
            nextSlot = Advance(slotIndex, advanceStep);
            return slot;
        }
        slotIndex = Advance(slotIndex, probeStep);
    }
    return nullptr;
}

template <class T>
void LinkedObjectList<T>::Unlink(Slot* slot)
{
    Slot* previous = slot->previousInList;
    Slot* next = slot->nextInList;
    if (slot == firstObject && slot == lastObject)
    {
        firstObject = nullptr;
        lastObject = nullptr;
        numberObjects = 0;
    }
    else
    {
        if (slot == firstObject)
        {
            firstObject = next;
            next->previousInList = nullptr;
        }
        else if (slot == lastObject)
        {
            lastObject = previous;
            previous->nextInList = nullptr;
            SetFollowing(previous, nullptr);
        }
        else
        {
            previous->nextInList = next;
            SetFollowing(previous, next);
            next->previousInList = previous;
        }
        if (numberObjects > 0)
            --numberObjects;
    }
    slot->linked = false;
    CountLinkChange(slot, +1);
}

template <class T>
void LinkedObjectList<T>::RecountUnlinked()
{
    countedStep = 0;
    const uint16_t limit = SearchLimit();
    if (unlinkedInClass == nullptr || objects == nullptr || limit > numberAllocated)
        return;
    const uint16_t step = probeStep == 0 ? 1 : probeStep;
    for (uint16_t i = 0; i < numberAllocated; ++i)
        unlinkedInClass[i] = 0;
    unlinkedCounted = 0;
    for (uint16_t i = 0; i < limit; ++i)
        if (!objects[i].linked)
        {
            ++unlinkedInClass[i % step];
            ++unlinkedCounted;
        }
    countedStep = step;
    countedLimit = limit;
}

template <class T>
void LinkedObjectList<T>::Update()
{
    if (!initialized)
        return;
    Slot* slot = firstObject;
    // The slot kWalkAhead places down the list, found through followingSlot
    // (the links themselves would be read from the slots, one wait each).
    const bool looksAhead =
        kLargeSlots && static_cast<std::size_t>(numberAllocated) * sizeof(Slot) > kCachedPoolBytes;
    uint16_t ahead = slot != nullptr && looksAhead ? slot->listIndex : kNoSlot;
    for (int k = 0; k < kWalkAhead && ahead != kNoSlot; ++k)
    {
        PrefetchWalkedLines(&objects[ahead]);
        ahead = followingSlot[ahead];
    }
    while (slot != nullptr)
    {
        if (ahead != kNoSlot)
        {
            PrefetchWalkedLines(&objects[ahead]);
            ahead = followingSlot[ahead];
        }
        if (slot->objectActive)
            slot->Update();
        if (!slot->objectActive)
        {
            nextSlot = slot->listIndex;
            Unlink(slot);
        }
        slot = slot->nextInList;
    }
}
