// A pool whose searchable slots are all linked refuses a start before any
// search; these are the starts such a pool must still answer, and the
// frees and resets after which it must answer again.
#include "LinkedObjectList.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct Mote
{
    Mote() { ResetFields(); }
    void ResetFields()
    {
        objectActive = false;
        life = 0;
    }
    void Start(int steps)
    {
        life = steps;
        objectActive = true;
    }
    void Update()
    {
        if (--life <= 0)
            objectActive = false;
    }

    bool objectActive;
    int life;
};

using MoteList = LinkedObjectList<Mote>;

int IndexOf(Mote* object)
{
    return object == nullptr ? -1 : MoteList::SlotOf(object)->listIndex;
}

// A pool of `capacity` with every slot below the search's limit live, filled
// through starts from every class of the step.
std::unique_ptr<MoteList> FullList(uint16_t capacity, uint16_t probe, uint16_t advance)
{
    auto list = std::make_unique<MoteList>();
    EXPECT_TRUE(list->Allocate(capacity));
    EXPECT_TRUE(list->Initialize());
    list->probeStep = probe;
    list->advanceStep = advance;
    for (uint16_t start = 0; start < probe; ++start)
    {
        list->nextSlot = start;
        while (Mote* object = list->AppendNewObject())
            object->Start(1000);
    }
    EXPECT_EQ(list->numberObjects, capacity - 1);
    return list;
}

TEST(LinkedObjectListFull, EverySearchFromBelowTheLimitIsRefused)
{
    for (const uint16_t probe : {1, 7, 31})
    {
        auto list = FullList(64, probe, static_cast<uint16_t>(probe + 1));
        // nextSlot beyond the array starts the search at slot 0.
        for (const uint16_t start : {0, 1, 30, 62, 64, 65000})
        {
            list->nextSlot = start;
            EXPECT_EQ(list->AppendNewObject(), nullptr) << "probe " << probe << " from " << start;
        }
        EXPECT_EQ(list->numberObjects, 63);
    }
}

TEST(LinkedObjectListFull, TheLastSlotIsHandedOutWhenTheSearchStartsOnIt)
{
    auto list = FullList(64, 1, 1);
    list->nextSlot = 63;
    Mote* last = list->AppendNewObject();
    EXPECT_EQ(IndexOf(last), 63);
    ASSERT_NE(last, nullptr);
    last->Start(1000);
    list->nextSlot = 63;
    EXPECT_EQ(list->AppendNewObject(), nullptr);
}

TEST(LinkedObjectListFull, ARaisedLimitOpensTheSlotsBeyondTheOldOne)
{
    auto list = std::make_unique<MoteList>();
    ASSERT_TRUE(list->Allocate(64));
    ASSERT_TRUE(list->Initialize());
    list->maxObjects = 20;
    while (Mote* object = list->AppendNewObject())
        object->Start(1000);
    ASSERT_EQ(list->numberObjects, 19);
    list->nextSlot = 0;
    EXPECT_EQ(list->AppendNewObject(), nullptr);
    list->maxObjects = 64;
    list->nextSlot = 0;
    EXPECT_EQ(IndexOf(list->AppendNewObject()), 19);
    // Lowered again below what is live: the count refuses.
    list->maxObjects = 10;
    EXPECT_EQ(list->AppendNewObject(), nullptr);
}

TEST(LinkedObjectListFull, FreedOrClearedSlotsAreFoundAgain)
{
    // Freed through the step, one at a time, then all at once by Clear.
    auto list = FullList(64, 7, 8);
    for (const uint16_t freed : {5, 40, 62})
    {
        MoteList::SlotOf(list->GetObject(freed))->life = 1;
        list->Update();
        list->nextSlot = static_cast<uint16_t>(freed % 7);
        Mote* object = list->AppendNewObject();
        EXPECT_EQ(IndexOf(object), freed);
        ASSERT_NE(object, nullptr);
        object->Start(1000);
        list->nextSlot = static_cast<uint16_t>(freed % 7);
        EXPECT_EQ(list->AppendNewObject(), nullptr) << "after " << freed;
    }
    list->Clear();
    int handed = 0;
    for (uint16_t start = 0; start < 7; ++start)
    {
        list->nextSlot = start;
        while (Mote* object = list->AppendNewObject())
        {
            object->Start(1000);
            ++handed;
        }
    }
    EXPECT_EQ(handed, 63);
}

} // namespace
