/*
 * Exercises LinkedObjectList as a fixed pool that hands out slots, chains them in start order and
 * takes them back once an update ends their object. The usual path is Allocate, Initialize,
 * AppendNewObject and then the caller's own Start, because linking a slot and making its object
 * live are separate steps; Update then steps the linked objects and unlinks the ones that are no
 * longer live. The tests write directly to nextSlot, probeStep, advanceStep and life to steer the
 * next search or to pick which objects end. The chain itself is checked by walking it and
 * comparing the result with the pool's tail pointer and count.
 */
#include "LinkedObjectList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// A small element: lives for `life` updates after its start.
struct Blip
{
    Blip() { ResetFields(); }
    // Leaves spawnFrom alone: that pointer starts null through its own initializer and is cleared
    // in Update once it has been used.
    void ResetFields()
    {
        objectActive = false;
        life = 0;
        updates = 0;
        draws = 0;
    }
    void Start(int steps)
    {
        life = steps;
        objectActive = true;
    }
    void Update()
    {
        ++updates;
        // The countdown drops before it is tested, so life = 1 ends the object in its very next
        // update and Start(5) in its fifth. An object that was never started goes from 0 to -1 and
        // stays inactive.
        if (--life <= 0)
            objectActive = false;
        // Runs after the end-of-life test, so a parent in its last update still asks for its
        // child, at a moment when it is itself inactive but not yet unlinked.
        if (spawnFrom != nullptr)
        {
            Blip* child = spawnFrom->AppendNewObject();
            // Cleared whether or not a slot was given, so a refused request is not repeated in the
            // next update.
            spawnFrom = nullptr;
            if (child != nullptr)
                child->Start(5);
        }
    }
    void Draw() { ++draws; }
    // Adds 100 where Draw adds 1, so a single counter shows how often each pass ran: one of each
    // gives 101.
    void DrawGlow() { draws += 100; }

    bool objectActive;
    int life;
    int updates;
    int draws;
    LinkedObjectList<Blip>* spawnFrom = nullptr;
};

using BlipList = LinkedObjectList<Blip>;

// Slot numbers of the linked objects, head to tail, checked in both directions.
std::vector<int> Linked(const BlipList& list)
{
    std::vector<int> forward;
    const BlipList::Slot* previous = nullptr;
    for (const BlipList::Slot* slot = list.firstObject; slot != nullptr; slot = slot->nextInList)
    {
        EXPECT_EQ(slot->previousInList, previous);
        forward.push_back(slot->listIndex);
        previous = slot;
        // A chain that loops back on itself would never reach null; stopping past the number of
        // allocated slots turns that into a failed size check instead of a hang.
        if (forward.size() > list.numberAllocated)
            break;
    }
    // previous is now the last slot visited, or null if the list was empty, so this also requires
    // a null tail for an empty pool.
    EXPECT_EQ(list.lastObject, previous);
    EXPECT_EQ(forward.size(), list.numberObjects);
    return forward;
}

int IndexOf(Blip* object)
{
    // A refused start becomes -1, which no slot uses, so handed-out slots and refusals can be
    // compared as plain numbers.
    return object == nullptr ? -1 : BlipList::SlotOf(object)->listIndex;
}

std::unique_ptr<BlipList> MakeList(uint16_t capacity)
{
    auto list = std::make_unique<BlipList>();
    // EXPECT rather than ASSERT, because the fatal gtest macros can only be used in functions
    // returning void.
    EXPECT_TRUE(list->Allocate(capacity));
    EXPECT_TRUE(list->Initialize());
    return list;
}

TEST(LinkedObjectList, CapacityNHoldsNMinusOne)
{
    struct Case { uint16_t capacity; int holds; };
    // Capacity 1 is the exception to the N - 1 rule: it still holds one object.
    for (const Case& c : {Case{1, 1}, Case{2, 1}, Case{5, 4}, Case{100, 99}})
    {
        auto list = MakeList(c.capacity);
        std::vector<int> handedOut;
        // Tries at most two more starts than there are slots, so a pool that never refuses fails
        // the size check below instead of looping forever.
        for (int i = 0; i < c.capacity + 2; ++i)
        {
            Blip* object = list->AppendNewObject();
            if (object == nullptr)
                break;
            object->Start(10);
            handedOut.push_back(IndexOf(object));
        }
        ASSERT_EQ(static_cast<int>(handedOut.size()), c.holds) << "capacity " << c.capacity;
        for (int i = 0; i < c.holds; ++i)
            EXPECT_EQ(handedOut[i], i);
        EXPECT_EQ(Linked(*list), handedOut);
    }
}

TEST(LinkedObjectList, EndingAnyPositionKeepsTheListWhole)
{
    // Four live objects in slots 0..3; the ones named end in the next pass.
    struct Case { const char* name; std::vector<int> ending; std::vector<int> left; int nextSlot; };
    // The last column is the slot freed last in the pass, which runs from head to tail: ending 1
    // and 3 leaves nextSlot at 3. The "only" row has its count and its ending slot filled in
    // inside the loop.
    const Case cases[] = {
        {"only", {}, {}, 0},
        {"head", {0}, {1, 2, 3}, 0},
        {"tail", {3}, {0, 1, 2}, 3},
        {"middle", {1}, {0, 2, 3}, 1},
        {"two apart", {1, 3}, {0, 2}, 3},
        {"all", {0, 1, 2, 3}, {}, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto list = MakeList(10);
        const int count = std::string(c.name) == "only" ? 1 : 4;
        for (int i = 0; i < count; ++i)
            list->AppendNewObject()->Start(100);
        std::vector<int> ending = c.ending;
        if (count == 1)
            ending = {0};
        // One remaining update makes exactly these objects end in the pass below, while the others
        // go from 100 to 99.
        for (int slot : ending)
            list->GetObject(static_cast<uint16_t>(slot))->life = 1;
        list->Update();
        EXPECT_EQ(Linked(*list), c.left);
        EXPECT_EQ(list->nextSlot, c.nextSlot);
        // Every object was updated once, those behind a removed one included.
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(list->GetObject(static_cast<uint16_t>(i))->updates, 1) << "slot " << i;
        if (c.left.empty())
        {
            EXPECT_EQ(list->firstObject, nullptr);
            EXPECT_EQ(list->lastObject, nullptr);
        }
    }
}

TEST(LinkedObjectList, NextStartResumesAtTheLastFreedSlot)
{
    auto list = MakeList(10);
    for (int i = 0; i < 7; ++i)
        list->AppendNewObject()->Start(100);
    list->GetObject(2)->life = 1;
    list->GetObject(5)->life = 1;
    list->Update();
    EXPECT_EQ(list->nextSlot, 5);
    Blip* object = list->AppendNewObject();
    EXPECT_EQ(IndexOf(object), 5);
    object->Start(100);
    EXPECT_EQ(IndexOf(list->AppendNewObject()), 6 + 1); // slot 6 is live: the search moves on
    // Slot 5 now stands behind 6, since a reused slot is linked at the tail and the list keeps
    // start order, not slot order. Slot 2 is still free, because the search went forward from 5.
    EXPECT_EQ(Linked(*list), (std::vector<int>{0, 1, 3, 4, 6, 5, 7}));
}

TEST(LinkedObjectList, FailedStartIsNeverLinkedTwice)
{
    auto list = MakeList(4);
    Blip* failed = list->AppendNewObject(); // its start fails: never made live
    ASSERT_NE(failed, nullptr);
    // None of these objects is ever started, so objectActive is false in all three and cannot be
    // what keeps their slots from being handed out again.
    Blip* second = list->AppendNewObject();
    Blip* third = list->AppendNewObject();
    EXPECT_NE(second, failed);
    EXPECT_NE(third, failed);
    EXPECT_NE(third, second);
    EXPECT_EQ(list->AppendNewObject(), nullptr);
    EXPECT_EQ(Linked(*list), (std::vector<int>{0, 1, 2}));
    // Nothing was made live: the next pass frees them all and the pool is whole again.
    list->Update();
    EXPECT_EQ(Linked(*list), std::vector<int>{});
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(list->AppendNewObject(), nullptr);
    EXPECT_EQ(Linked(*list).size(), 3u);
}

TEST(LinkedObjectList, ObjectStartedDuringThePassIsUpdatedInIt)
{
    auto list = MakeList(10);
    Blip* parent = list->AppendNewObject();
    parent->Start(1);
    parent->spawnFrom = list.get();
    list->Update();
    // The parent in slot 0 ended in the same pass, leaving only the child. The child was linked at
    // the tail, ahead of the walk, so it was stepped once and its life went from 5 to 4.
    EXPECT_EQ(Linked(*list), std::vector<int>{1});
    EXPECT_EQ(list->GetObject(1)->updates, 1);
    EXPECT_EQ(list->GetObject(1)->life, 4);
}

TEST(LinkedObjectList, StepsSearchOneResidueClass)
{
    auto list = std::make_unique<BlipList>();
    ASSERT_TRUE(list->Allocate(10000));
    ASSERT_TRUE(list->Initialize());
    list->probeStep = 31;
    list->advanceStep = 32;
    // Fill every slot below 9999 congruent to 0 modulo 31 by hand.
    int filled = 0;
    for (int i = 0; i < 9999; i += 31)
    {
        // Marked live without being linked, so the pool's count stays at zero and the refusal
        // below has to come from the search itself.
        list->GetObject(static_cast<uint16_t>(i))->objectActive = true;
        ++filled;
    }
    EXPECT_EQ(list->AppendNewObject(), nullptr);
    list->nextSlot = 1;
    Blip* object = list->AppendNewObject();
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(IndexOf(object), 1);
    // The slot handed out plus advanceStep, 1 + 32. As 33 is 2 modulo 31, the next search begins
    // in the neighbouring class.
    EXPECT_EQ(list->nextSlot, 33);
    // Guards against a fill loop that did too little: 0, 31, ... up to 9982 makes 323 slots.
    EXPECT_GT(filled, 300);
}

TEST(LinkedObjectList, FullPoolRefusesUntilASearchedSlotIsFreed)
{
    // A pool filled through starts, then one slot freed: a start finds it when the
    // search from nextSlot reaches it, and is refused while it cannot.
    struct Case { uint16_t probe, advance, freed, from; bool found; };
    const Case cases[] = {
        {1, 1, 17, 0, true},
        {1, 1, 98, 40, true},
        {31, 32, 64, 2, true},   // 64 = 2 + 2 * 31: same class as the start
        {31, 32, 65, 2, false},  // another class: never examined from slot 2
        {31, 32, 96, 34, true},  // 96 = 34 + 2 * 31
    };
    for (const Case& c : cases)
    {
        auto list = MakeList(100);
        list->probeStep = c.probe;
        list->advanceStep = c.advance;
        // Fill every slot a start can reach, whatever the class of nextSlot.
        for (uint16_t start = 0; start < c.probe; ++start)
        {
            // With an advance of 32 against a probe of 31, each start moves nextSlot on to another
            // class, so one run of starts can be refused while other classes still have room.
            // Beginning once in each class fills them all.
            list->nextSlot = start;
            while (Blip* object = list->AppendNewObject())
                object->Start(1000);
        }
        ASSERT_EQ(list->numberObjects, 99) << "probe " << c.probe;
        for (uint16_t start = 0; start < 99; ++start)
        {
            list->nextSlot = start;
            ASSERT_EQ(list->AppendNewObject(), nullptr) << "from " << start;
        }
        list->GetObject(c.freed)->life = 1;
        list->Update();
        // Must come after Update, which leaves nextSlot on the slot it freed; without this, the
        // search would begin right there and the "not found" case could not occur.
        list->nextSlot = c.from;
        Blip* object = list->AppendNewObject();
        EXPECT_EQ(IndexOf(object), c.found ? c.freed : -1) << "freed " << c.freed << " from " << c.from;
        if (object != nullptr)
        {
            object->Start(1000);
            EXPECT_EQ(list->AppendNewObject(), nullptr);
        }
    }
}

TEST(LinkedObjectList, StepChangedAfterStartsStillFindsTheFreeSlots)
{
    auto list = MakeList(50);
    for (int i = 0; i < 40; ++i)
        list->AppendNewObject()->Start(1000);
    // The particle pool's steps are set after its first starts could have happened.
    list->probeStep = 7;
    // Slots 0 to 39 are live and 49 lies outside the search, so 40 to 48 are the ones left to
    // find.
    list->advanceStep = 8;
    std::vector<int> handed;
    for (uint16_t start = 0; start < 7; ++start)
    {
        list->nextSlot = start;
        while (Blip* object = list->AppendNewObject())
        {
            object->Start(1000);
            handed.push_back(IndexOf(object));
        }
    }
    // Steps of 7 do not hand slots out in ascending order: the search from 0 passes 7, 14 and so
    // on, and first meets a free slot at 42.
    std::sort(handed.begin(), handed.end());
    std::vector<int> expected;
    for (int i = 40; i < 49; ++i)
        expected.push_back(i);
    EXPECT_EQ(handed, expected);
    // Back to steps of 1 after a re-initialization: the whole pool is free again.
    list->probeStep = 1;
    list->advanceStep = 1;
    ASSERT_TRUE(list->Initialize());
    int again = 0;
    while (Blip* object = list->AppendNewObject())
    {
        object->Start(1000);
        ++again;
    }
    EXPECT_EQ(again, 49);
}

TEST(LinkedObjectList, ZeroStepDoesNotDivideByZero)
{
    auto list = MakeList(6);
    list->probeStep = 0;
    list->advanceStep = 0;
    int handed = 0;
    while (Blip* object = list->AppendNewObject())
    {
        object->Start(1);
        ++handed;
        // Ends the loop if the pool keeps handing out objects; the expected total is 5, the same
        // as with steps of 1.
        ASSERT_LE(handed, 6);
    }
    EXPECT_EQ(handed, 5);
}

TEST(LinkedObjectList, AccessorsAndDrawPasses)
{
    BlipList list;
    EXPECT_EQ(list.GetClampedObject(0), nullptr);
    list.Update(); // nothing allocated, nothing happens
    ASSERT_TRUE(list.Allocate(8));
    EXPECT_EQ(list.GetClampedObject(3), nullptr); // not initialized yet
    ASSERT_TRUE(list.Initialize());
    EXPECT_EQ(list.GetObject(8), nullptr);
    EXPECT_EQ(IndexOf(list.GetObject(7)), 7);
    // An index past the end gives the last slot here, where GetObject returns null.
    EXPECT_EQ(IndexOf(list.GetClampedObject(500)), 7);
    EXPECT_EQ(IndexOf(list.GetClampedObject(2)), 2);

    EXPECT_EQ(list.GetFirstLinkedObject(), nullptr);
    EXPECT_EQ(list.cursor, nullptr);
    for (int i = 0; i < 3; ++i)
        list.AppendNewObject()->Start(5);
    EXPECT_EQ(IndexOf(list.GetFirstLinkedObject()), 0);
    EXPECT_EQ(IndexOf(list.GetNextLinkedObject()), 1);
    EXPECT_EQ(IndexOf(list.GetNextLinkedObject()), 2);
    EXPECT_EQ(list.GetNextLinkedObject(), nullptr);
    // Running off the end returns null but leaves the cursor on the tail, so asking again gives
    // null again instead of restarting the walk.
    EXPECT_EQ(IndexOf(list.cursor), 2);
    EXPECT_EQ(list.GetNextLinkedObject(), nullptr);

    list.Draw();
    list.DrawGlow();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(list.GetObject(static_cast<uint16_t>(i))->draws, 101);
    EXPECT_EQ(list.GetObject(3)->draws, 0);
}

TEST(LinkedObjectList, ClearEmptiesThePoolInItsBuffersAndStartsAgainAtTheFirstSlot)
{
    auto list = MakeList(10);
    for (int i = 0; i < 6; ++i)
        list->AppendNewObject()->Start(100);
    list->GetObject(3)->life = 1;
    list->Update();
    list->AppendNewObject(); // a failed start: linked, not live
    // These two checks make sure there is a moved nextSlot and a set cursor for Clear to reset;
    // otherwise the checks after it would prove nothing.
    ASSERT_NE(list->nextSlot, 0);
    ASSERT_NE(list->GetFirstLinkedObject(), nullptr);
    const BlipList::Slot* buffer = list->objects.get();

    list->Clear();
    EXPECT_EQ(list->objects.get(), buffer) << "the same slots";
    EXPECT_TRUE(Linked(*list).empty());
    EXPECT_EQ(list->firstObject, nullptr);
    EXPECT_EQ(list->cursor, nullptr);
    EXPECT_EQ(list->nextSlot, 0);
    for (uint16_t i = 0; i < list->numberAllocated; ++i)
        EXPECT_FALSE(list->GetObject(i)->objectActive) << "slot " << i;
    list->Update();
    // The one update dates from before the Clear. Finding 1 rather than 0 also shows that Clear
    // ends an object without wiping its other fields.
    EXPECT_EQ(list->GetObject(0)->updates, 1) << "a cleared object is not stepped again";

    // The starts after it take the slots a new pool gives.
    auto fresh = MakeList(10);
    for (int i = 0; i < 4; ++i)
    {
        Blip* again = list->AppendNewObject();
        Blip* first = fresh->AppendNewObject();
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(IndexOf(again), IndexOf(first));
        again->Start(100);
        first->Start(100);
    }
    EXPECT_EQ(Linked(*list), Linked(*fresh));
}

TEST(LinkedObjectList, EmptyAllocationAndReinitialization)
{
    BlipList empty;
    EXPECT_TRUE(empty.Allocate(0));
    EXPECT_FALSE(empty.Initialize());
    EXPECT_EQ(empty.AppendNewObject(), nullptr);
    EXPECT_FALSE(empty.initialized);

    BlipList list;
    EXPECT_FALSE(list.Initialize());
    ASSERT_TRUE(list.Allocate(4));
    ASSERT_TRUE(list.Initialize());
    list.AppendNewObject()->Start(3);
    // Called only to set the cursor, so that the check after the second Allocate has a pointer to
    // see dropped.
    list.GetFirstLinkedObject();
    // A second allocation drops the old objects; nothing still points at them.
    ASSERT_TRUE(list.Allocate(3));
    EXPECT_FALSE(list.initialized);
    EXPECT_EQ(list.cursor, nullptr);
    EXPECT_EQ(list.numberObjects, 0);
    ASSERT_TRUE(list.Initialize());
    EXPECT_EQ(IndexOf(list.AppendNewObject()), 0);
    // Initialize resets every object to its constructed state.
    list.GetObject(0)->Start(9);
    // Given a nonzero value so that the reset is visible; no update has run on this object.
    list.GetObject(0)->updates = 4;
    ASSERT_TRUE(list.Initialize());
    EXPECT_FALSE(list.GetObject(0)->objectActive);
    EXPECT_EQ(list.GetObject(0)->updates, 0);
    EXPECT_EQ(Linked(list), std::vector<int>{});
}

} // namespace
