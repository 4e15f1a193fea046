// A pool of large slots larger than the cache fetches slots ahead of its
// walk through an index of its own; the walk must stay the one a pool of
// small slots makes: the same objects updated in the same order, those
// started during the walk included, those ended unlinked.
#include "LinkedObjectList.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <vector>

namespace {

// An element that lives `life` updates; in its first update it may start
// one object in its own pool, as a particle asks for children.
template <std::size_t kPadding>
struct Ember
{
    Ember() { ResetFields(); }
    void ResetFields()
    {
        objectActive = false;
        life = 0;
        updates = 0;
        spawnLife = 0;
    }
    void Start(int steps, int childLife)
    {
        life = steps;
        updates = 0;
        spawnLife = childLife;
        objectActive = true;
    }
    void Update()
    {
        ++updates;
        if (spawnLife > 0 && pool != nullptr)
        {
            if (Ember* child = pool->AppendNewObject())
                child->Start(spawnLife, 0);
            spawnLife = 0;
        }
        if (--life <= 0)
            objectActive = false;
    }

    char padding[kPadding];
    bool objectActive;
    int life;
    int updates;
    int spawnLife;
    LinkedObjectList<Ember>* pool = nullptr;
};

using Small = Ember<1>;
using Large = Ember<300>;
constexpr uint16_t kCapacity = 5000;

// The large pool is one that looks ahead: slots of two lines or more, over 1 MB.
static_assert(sizeof(LinkedObjectList<Large>::Slot) >= 128);
static_assert(kCapacity * sizeof(LinkedObjectList<Large>::Slot) > (std::size_t{1} << 20));
static_assert(sizeof(LinkedObjectList<Small>::Slot) < 128);

struct Seen
{
    int index, updates, life;
    bool operator==(const Seen&) const = default;
};

template <class E>
std::vector<Seen> Walked(LinkedObjectList<E>& list)
{
    std::vector<Seen> seen;
    for (auto* slot = list.firstObject; slot != nullptr && seen.size() <= kCapacity; slot = slot->nextInList)
        seen.push_back({slot->listIndex, slot->updates, slot->life});
    return seen;
}

template <class E>
std::unique_ptr<LinkedObjectList<E>> MakePool()
{
    auto list = std::make_unique<LinkedObjectList<E>>();
    EXPECT_TRUE(list->Allocate(kCapacity));
    EXPECT_TRUE(list->Initialize());
    for (uint16_t i = 0; i < kCapacity; ++i)
        list->GetObject(i)->pool = list.get();
    // The particle pool's steps.
    list->probeStep = 31;
    list->advanceStep = 32;
    return list;
}

// Starts `count` objects of staggered lives, every ninth one starting a child.
template <class E>
void StartBatch(LinkedObjectList<E>& list, int count, int round)
{
    for (int i = 0; i < count; ++i)
        if (E* object = list.AppendNewObject())
            object->Start(1 + (i * 7 + round) % 23, i % 9 == 0 ? 1 + i % 5 : 0);
}

TEST(LinkedObjectListWalk, LargeSlotsWalkAsSmallOnes)
{
    auto small = MakePool<Small>();
    auto large = MakePool<Large>();
    StartBatch(*small, 4500, 0);
    StartBatch(*large, 4500, 0);
    ASSERT_EQ(Walked(*small), Walked(*large));
    bool spawnedInAWalk = false;
    for (int step = 1; step <= 40; ++step)
    {
        const uint16_t before = small->numberObjects;
        small->Update();
        large->Update();
        const std::vector<Seen> walked = Walked(*small);
        ASSERT_EQ(walked, Walked(*large)) << "step " << step;
        EXPECT_EQ(small->nextSlot, large->nextSlot) << "step " << step;
        // Every object in the list was updated in this walk, those started
        // during it as well.
        for (const Seen& s : walked)
            ASSERT_GE(s.updates, 1) << "slot " << s.index << " step " << step;
        spawnedInAWalk = spawnedInAWalk || small->numberObjects > before;
        StartBatch(*small, 300, step);
        StartBatch(*large, 300, step);
    }
    EXPECT_TRUE(spawnedInAWalk);
    // The pool emptied by the steps: both walks end with none.
    for (int step = 0; step < 40; ++step)
    {
        small->Update();
        large->Update();
    }
    EXPECT_EQ(small->numberObjects, 0);
    EXPECT_EQ(large->numberObjects, 0);
    EXPECT_EQ(large->firstObject, nullptr);
}

TEST(LinkedObjectListWalk, ClearedLargePoolWalksItsNewObjectsOnly)
{
    auto large = MakePool<Large>();
    StartBatch(*large, 4000, 0);
    large->Update();
    large->Clear();
    EXPECT_EQ(large->firstObject, nullptr);
    large->Update();
    StartBatch(*large, 10, 0);
    large->Update();
    const std::vector<Seen> walked = Walked(*large);
    ASSERT_FALSE(walked.empty());
    // Every object linked now was started after the Clear and updated once,
    // the children started in the walk included.
    for (const Seen& s : walked)
        EXPECT_EQ(s.updates, 1) << "slot " << s.index;
    EXPECT_EQ(large->numberObjects, walked.size());
}

} // namespace
