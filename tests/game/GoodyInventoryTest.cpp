// The goody inventory: adding kinds up to their maximum and to 100 kinds,
// moving the selection, using goodies (the entry goes when its last goody
// is used), the saved games' view by resource ID, the strip's glide, and
// the use-goody command of the world step applying one goody per press.
#include <algorithm>

#include "GoodyFixture.h"
#include "Goody.h"
#include "GoodyInventory.h"
#include "GoodyList.h"
#include "ScenarioRecords.h"
#include "SharedWorld.h"
#include "World.h"

namespace {

class Inventory : public GoodyWorld
{
protected:
    void SetUp() override
    {
        GoodyWorld::SetUp();
        if (HasFatalFailure())
            return;
        GoodyPropertiesResource& a = NewGoody(&kindA);
        a.inventoryFlag = 1;
        a.inventoryMaximum = 3;
        a.scoreFlag = 1;
        a.scoreAmount = 100;
        GoodyPropertiesResource& b = NewGoody(&kindB);
        b.inventoryFlag = 1;
        b.inventoryMaximum = 2;
        NewGoody(&plain).scoreFlag = 1;
        inventory.Empty();
    }
    uint32_t Add(uint32_t kind, uint32_t count = 1)
    {
        return inventory.AddGoody(goodyManager.GetResourceIDFromIndex(kind), count) ? 1 : 0;
    }

    GoodyInventory& inventory = world.inventory;
    uint32_t kindA = 0, kindB = 0, plain = 0;
};

TEST_F(Inventory, KindsGatherInOneEntryUpToTheirMaximum)
{
    EXPECT_TRUE(Add(kindA));
    EXPECT_TRUE(Add(kindA));
    EXPECT_TRUE(Add(kindA));
    ASSERT_EQ(inventory.numberEntries, 1u);
    EXPECT_EQ(inventory.entries[0].count, 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Add(kindB)) << "taken even when it is lost";
    ASSERT_EQ(inventory.numberEntries, 2u);
    EXPECT_EQ(inventory.entries[1].count, 2u);
    EXPECT_FALSE(Add(plain)) << "no inventory goody: applied at once instead";
    EXPECT_EQ(inventory.numberEntries, 2u);
}

TEST_F(Inventory, TheCountIsComparedBeforeAdding)
{
    Add(kindA, 2);
    Add(kindA, 3);
    EXPECT_EQ(inventory.entries[0].count, 5u);
}

TEST_F(Inventory, AHundredKindsAreTheMostItHolds)
{
    for (uint32_t i = 0; i < GoodyInventory::kMaxEntries; ++i)
        inventory.entries[i] = GoodyInventory::Entry{1, 1000 + i, nullptr};
    inventory.numberEntries = GoodyInventory::kMaxEntries;
    EXPECT_TRUE(Add(kindA));
    EXPECT_EQ(inventory.numberEntries, GoodyInventory::kMaxEntries);
}

TEST_F(Inventory, TheSelectionMovesWithoutWrappingAndFollowsARemovedEntry)
{
    Add(kindA, 2);
    Add(kindB, 1);
    EXPECT_EQ(inventory.selectedEntry, 0);
    inventory.PrevGoody();
    EXPECT_EQ(inventory.selectedEntry, 0);
    inventory.NextGoody();
    inventory.NextGoody();
    EXPECT_EQ(inventory.selectedEntry, 1);

    // The last goody of the last entry: the entry goes and the selection moves back.
    EXPECT_EQ(inventory.UseGoody(), kindB);
    EXPECT_EQ(inventory.numberEntries, 1u);
    EXPECT_EQ(inventory.selectedEntry, 0);
    EXPECT_EQ(inventory.UseGoody(), kindA);
    EXPECT_EQ(inventory.UseGoody(), kindA);
    EXPECT_EQ(inventory.numberEntries, 0u);
    EXPECT_EQ(inventory.selectedEntry, -1);
    EXPECT_EQ(inventory.UseGoody(), GoodyInventory::kNone);
    EXPECT_EQ(inventory.entries[0].goodyIndex, GoodyInventory::kNone);

    Add(kindB);
    EXPECT_EQ(inventory.selectedEntry, 0);
    EXPECT_EQ(inventory.UseGoody(), kindB);
}

TEST_F(Inventory, UsingAnEntryInTheMiddleMovesTheOthersUp)
{
    Add(kindA);
    Add(kindB);
    inventory.entries[2] = GoodyInventory::Entry{4, plain, nullptr};
    inventory.numberEntries = 3;
    EXPECT_EQ(inventory.UseGoody(), kindA);
    ASSERT_EQ(inventory.numberEntries, 2u);
    EXPECT_EQ(inventory.entries[0].goodyIndex, kindB);
    EXPECT_EQ(inventory.entries[1].goodyIndex, plain);
    EXPECT_EQ(inventory.entries[2].goodyIndex, GoodyInventory::kNone);
    EXPECT_EQ(inventory.selectedEntry, 0);
}

TEST_F(Inventory, SavedGamesSeeEntriesByResourceID)
{
    Add(kindA, 2);
    Add(kindB, 1);
    uint32_t id = 7, count = 7;
    ASSERT_TRUE(inventory.GetGoodyInformation(1, &id, &count));
    EXPECT_EQ(id, goodyManager.GetResourceIDFromIndex(kindB));
    EXPECT_EQ(count, 1u);
    id = count = 7;
    EXPECT_FALSE(inventory.GetGoodyInformation(2, &id, &count));
    EXPECT_EQ(id, 7u);
    EXPECT_EQ(count, 7u);
    EXPECT_TRUE(inventory.GetGoodyInformation(0, nullptr, nullptr));
    EXPECT_FALSE(inventory.AddGoody(99999999, 1)) << "an unknown kind";
}

// After a jump of 4 entries at a scroll time of 0.25 s the strip starts at
// 16 entries per second and slows to 4 as it arrives, never passing it.
TEST_F(Inventory, TheStripGlidesFastWhenFarBehindAndStopsOnTheSelection)
{
    inventory.SetUpForLevel();
    EXPECT_EQ(inventory.scrollTime, 0.25);
    EXPECT_EQ(inventory.spacing, 96.0);
    for (uint32_t i = 0; i < 5; ++i)
        inventory.entries[i] = GoodyInventory::Entry{1, kindA, nullptr};
    inventory.numberEntries = 5;
    inventory.selectedEntry = 4;
    inventory.scrollPosition = 0.0;
    inventory.Update();
    EXPECT_NEAR(inventory.scrollPosition, 0.16, 1e-9);
    double last = inventory.scrollPosition;
    int steps = 1;
    while (inventory.scrollPosition < 4.0 && steps < 1000)
    {
        inventory.Update();
        EXPECT_LE(inventory.scrollPosition, 4.0);
        last = std::max(last, inventory.scrollPosition);
        steps++;
    }
    EXPECT_EQ(inventory.scrollPosition, 4.0);
    EXPECT_GT(steps, 40) << "slower than 16 entries per second near the end";
    EXPECT_LT(steps, 100) << "at least 4 entries per second";
}

// Holding use-goody for many steps applies one goody; released and pressed
// again, the next one.
TEST_F(Inventory, TheUseCommandAppliesOneGoodyPerPress)
{
    Add(kindA, 3);
    static bool held = false;
    saved.Set(world.sources.controls, [](WorldControls* keyboard, WorldControls*) { keyboard->useGoody = held ? 1 : 0; });
    const uint32_t score = world.control.score;
    held = true;
    Steps(50);
    EXPECT_EQ(world.control.score, score + 100);
    EXPECT_EQ(inventory.entries[0].count, 2u);
    held = false;
    Steps(1);
    held = true;
    Steps(1);
    EXPECT_EQ(world.control.score, score + 200);
    held = false;
}

// A goody picked up shows its inventory picture in the strip until the next
// level starts, then its main picture.
TEST_F(Inventory, TheInventoryPictureGivesWayToTheMainPictureAtTheNextLevel)
{
    GoodyPropertiesResource& record = *goodyManager.GetGoodyRecord(kindA);
    // The sprite of the demo's first goody kind; the test's kinds have none.
    SpriteImage* const inventoryPicture = goodyManager.GetGoodyImages(0)->sprite;
    ASSERT_NE(inventoryPicture, nullptr);
    ASSERT_NE(inventoryPicture, goodyManager.GetGoodyImages(kindA)->sprite);
    Goody* goody = nullptr;
    ASSERT_TRUE(world.goodies.StartGoody(kindA, ship->x + 300, ship->y, 32.0, false, &goody));
    ASSERT_NE(goody, nullptr);
    goody->properties = record;
    goody->images.inventory = inventoryPicture;
    ASSERT_TRUE(inventory.AddGoody(goody, 1));
    EXPECT_EQ(inventory.entries[0].picture, inventoryPicture);
    inventory.SetUpForLevel();
    EXPECT_EQ(inventory.entries[0].picture, goodyManager.GetGoodyImages(kindA)->sprite);
}

TEST_F(Inventory, ANewGameStartsEmpty)
{
    Add(kindA);
    ASSERT_TRUE(demo_world::StartLevel(4711));
    EXPECT_EQ(inventory.numberEntries, 0u);
    EXPECT_EQ(inventory.frameSpriteID, GoodyInventory::kFrameSpriteID) << "laid out by the level build";
}

} // namespace
