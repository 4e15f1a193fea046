// The images a level's resource list takes from an enemy kind's record: each
// body image, the glow and the rogue's parachute whose flag is on, named as
// coming from that record; an image whose flag is off is left out even when
// its ID is set, and an ID the manager does not hold lists nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "EnemyAircraftFixture.h"
#include "EnemyHelicopterFixture.h"
#include "EnemyRogueFixture.h"
#include "ResourceListManager.h"
#include "SavedGlobals.h"
#include "SpriteRecord.h"

namespace {

constexpr uint32_t kLevel = 2;
constexpr uint32_t kRecordID = 1000;

// The sprite IDs, in order, a resource list holds after `list` ran, each
// checked to be listed for kLevel from record `recordID` of the kind `noun`.
std::vector<uint32_t> ListedSprites(const std::function<void()>& list, const char* noun,
                                    uint32_t recordID = kRecordID)
{
    SavedGlobals saved(ResourceListManager::resourceListManager);
    ResourceListManager lists;
    ResourceListManager::resourceListManager = &lists;
    list();
    std::vector<uint32_t> ids;
    for (int i = 0; i < static_cast<int>(lists.Items().Count()); ++i)
    {
        const ResourceListItem* item = lists.Items().GetItem(i);
        if (item == nullptr || item->type != SpriteRecord::kResourceType)
            continue;
        EXPECT_EQ(item->level, kLevel);
        EXPECT_STREQ(item->fromText, noun);
        EXPECT_EQ(item->fromResourceID, recordID);
        ids.push_back(item->resourceID);
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

using EnemyAircraftResourceListTest = enemy_test::EnemyAircraftFixture;

TEST_F(EnemyAircraftResourceListTest, ListsTheImagesWhoseFlagsAreOn)
{
    using namespace enemy_test;
    EnemyAircraftPropertiesResource r = AgileRecord();
    r.hasNormalImage = r.hasRollingImage = r.hasLoopingImage = 1;
    r.normalImageID = kNormalSheet, r.rollingImageID = kRollSheet, r.loopingImageID = kLoopSheet;
    r.hasFullRollImage = 0;
    r.fullRollImageID = kFullRollSheet;
    r.hasGlow = 1;
    r.glowImageID = kGlowSheet;
    ASSERT_TRUE(LoadRecords({r}));
    const std::vector<uint32_t> listed = ListedSprites(
        [&] {
            manager->AddResourceListInfo(kLevel, kRecordID);
            manager->AddResourceListInfo(kLevel, 1077); // not held: nothing
        },
        "enemy aircraft");
    EXPECT_EQ(listed, (std::vector<uint32_t>{kNormalSheet, kRollSheet, kLoopSheet, kGlowSheet}));
}

using EnemyHelicopterResourceListTest = helicopter_test::EnemyHelicopterFixture;

TEST_F(EnemyHelicopterResourceListTest, ListsTheBodyRotorAndGlowImagesWhoseFlagsAreOn)
{
    using namespace helicopter_test;
    EnemyHelicopterPropertiesResource r = GunshipRecord();
    r.hasNormalImage = r.hasRollingImage = r.hasRotorImage = 1;
    r.normalImageID = kNormalSheet, r.rollingImageID = kRollSheet, r.rotorImageID = kRotorSheet;
    r.hasPitchingImage = 0;
    r.pitchingImageID = kPitchSheet;
    r.hasSecondRotorImage = 1;
    r.secondRotorImageID = kGlowSheet + 1; // listed whether or not the sheet is held
    r.hasGlow = 1;
    r.glowImageID = kGlowSheet;
    ASSERT_TRUE(LoadRecords({r}));
    const std::vector<uint32_t> listed = ListedSprites(
        [&] {
            manager->AddResourceListInfo(kLevel, kRecordID);
            manager->AddResourceListInfo(kLevel, 1077);
        },
        "enemy helicopter");
    EXPECT_EQ(listed, (std::vector<uint32_t>{kNormalSheet, kRollSheet, kRotorSheet, kGlowSheet, kGlowSheet + 1}));
}

using EnemyRogueResourceListTest = rogue_test::EnemyRogueFixture;

TEST_F(EnemyRogueResourceListTest, ListsTheAircraftsImagesTheGlowAndTheParachute)
{
    using namespace rogue_test;
    EnemyRoguePropertiesResource r = AceRecord();
    r.hasNormalImage = r.hasRollingImage = r.hasFullRollImage = 1;
    r.normalImageID = kNormalSheet, r.rollingImageID = kRollSheet, r.fullRollImageID = kFullRollSheet;
    r.hasLoopingImage = 0;
    r.loopingImageID = kGlowSheet + 1;
    r.hasGlow = 1;
    r.glowImageID = kGlowSheet;
    r.hasParachute = 1;
    r.parachuteImageID = kCanopySheet;
    EnemyRoguePropertiesResource bare = r;
    bare.hasParachute = 0;
    bare.hasGlow = 0;
    ASSERT_TRUE(LoadRecords({r, bare}));
    EXPECT_EQ(ListedSprites([&] { manager->AddResourceListInfo(kLevel, kRecordID); }, "enemy rogue"),
              (std::vector<uint32_t>{kNormalSheet, kRollSheet, kFullRollSheet, kCanopySheet, kGlowSheet}));
    EXPECT_EQ(ListedSprites([&] { manager->AddResourceListInfo(kLevel, kRecordID + 1); }, "enemy rogue",
                            kRecordID + 1),
              (std::vector<uint32_t>{kNormalSheet, kRollSheet, kFullRollSheet}));
}

} // namespace
