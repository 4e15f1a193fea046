// What a game leaves in the world's families is gone when the next game
// begins and when the scenario is unloaded: the pools are empty and start
// again at their first slot, the families' flags are at rest, and nothing
// keeps a sprite or a record of the scenario; the wiring and the pools'
// buffers stay.
#include <gtest/gtest.h>

#include <cstdint>

#include "AirBarrier.h"
#include "AirBarrierLayer.h"
#include "AircraftProgressionManager.h"
#include "Billboard.h"
#include "Boss.h"
#include "BossList.h"
#include "Carrier.h"
#include "DebrisList.h"
#include "DemoWorld.h"
#include "EnemyAircraft.h"
#include "EnemyAircraftList.h"
#include "EnemyHelicopter.h"
#include "ExtraLayer.h"
#include "GLTestContext.h"
#include "Game.h"
#include "GameControl.h"
#include "GameGlobals.h"
#include "GoodyList.h"
#include "GroundBoss.h"
#include "GroundUnit.h"
#include "GroundUnitLayer.h"
#include "GroundUnitList.h"
#include "ItemIndicator.h"
#include "MapBarrierLayer.h"
#include "MapBarrierList.h"
#include "MessageList.h"
#include "ParticleLayer.h"
#include "ParticleList.h"
#include "PlayerAircraftList.h"
#include "ProjectileList.h"
#include "SavedGlobals.h"
#include "SnakeBoss.h"
#include "SpriteImage.h"
#include "SpriteManager.h"
#include "Tentacle.h"
#include "Turret.h"
#include "WarpNexus.h"
#include "World.h"
#include "WorldFamilies.h"
#include "World.h"

namespace {

// A pool as a new one is: nothing linked or live, the next start at slot 0.
template <class List>
void ExpectEmptyPool(const List& list, const char* name)
{
    SCOPED_TRACE(name);
    EXPECT_EQ(list.numberObjects, 0u);
    EXPECT_EQ(list.firstObject, nullptr);
    EXPECT_EQ(list.lastObject, nullptr);
    EXPECT_EQ(list.nextSlot, 0u);
    uint32_t live = 0;
    for (uint16_t i = 0; i < list.numberAllocated; ++i)
        live += list.GetObject(i)->objectActive ? 1 : 0;
    EXPECT_EQ(live, 0u);
}

// A sprite of the loaded scenario (not of the interface), as the level's
// billboard entries show.
SpriteImage* AScenarioSprite()
{
    for (uint32_t id = 20000; id < 30000; ++id)
        if (SpriteImage* image = SpriteManager::spriteManager->GetSpriteFromResourceID(id); image != nullptr)
            return image;
    return nullptr;
}

class WorldFamilies : public ::testing::Test
{
protected:
    void SetUp() override
    {
        saved.Set(worldControlsSource, nullptr);
        saved.Set(billboardTutorialModeActive, 0);
    }
    void TearDown() override
    {
        worldStartClock = -1.0;
        worldRandomSeed = -1;
        world.control.gameActive = 0;
        demo_world::Unload();
    }
    SavedGlobals saved;
};

TEST_F(WorldFamilies, ABillboardEntryOnScreenGoesWithTheScenario)
{
    ASSERT_TRUE(GLTestContext::Acquire());
    ASSERT_TRUE(demo_world::Load(true));
    ASSERT_TRUE(demo_world::StartLevel(17));
    SpriteImage* picture = AScenarioSprite();
    ASSERT_NE(picture, nullptr);
    world.effects.billboard->StartBillboardEntry(picture, kBillboardRightHoldCentre, Billboard::kNoSound, 5.0, 100.0, 0.0, nullptr);
    for (int i = 0; i < 300 && world.effects.billboard->state != Billboard::kHolding; ++i)
        UpdateGameObjects();
    ASSERT_EQ(world.effects.billboard->state, Billboard::kHolding);
    ASSERT_EQ(world.effects.billboard->image, picture);

    demo_world::Unload();
    EXPECT_EQ(world.effects.billboard->state, Billboard::kIdle);
    EXPECT_EQ(world.effects.billboard->image, nullptr) << "the picture was freed with the scenario";
    ASSERT_TRUE(demo_world::Load(true));
    // The frame after a reload, before a new game: nothing of the old entry is drawn.
    world.effects.billboard->Draw();
    world.effects.billboard->DrawHighlight();
}

TEST_F(WorldFamilies, AResetLeavesEveryFamilyAsBeforeTheFirstGame)
{
    // With the drawing set up, as the program has it: the overlays are wired.
    ASSERT_TRUE(GLTestContext::Acquire());
    ASSERT_TRUE(demo_world::Load(true));
    ASSERT_TRUE(demo_world::StartLevel(5));
    demo_world::FillPools(12, 20);
    for (int i = 0; i < 200; ++i)
        UpdateGameObjects();
    ASSERT_GT(particleList.numberObjects, 0u);
    ASSERT_GT(demo_world::LiveProjectiles(), 0u);
    ASSERT_GT(world.enemyAircraftList.numberObjects, 0u);
    ASSERT_NE(playerAircraftList.controlledAircraft, nullptr);
    ASSERT_FALSE(groundUnitLayer.Placements().empty() && extraLayer.Sprites().empty()) << "the map placed something";
    EnemyAircraft::enemyUnitsFrozen = 1;
    EnemyAircraft::canHuntPlayer = 0;
    EnemyHelicopter::enemyUnitsFrozen = 1;
    Boss::enemyUnitsFrozen = 1;
    GroundBoss::enemyUnitsFrozen = true;
    SnakeBoss::enemyUnitsFrozen = 1;
    GroundUnit::enemyUnitsFrozen = 1;
    AirBarrier::enemyUnitsFrozen = 1;
    Turret::enemyUnitsFrozen = true;
    Tentacle::enemyUnitsFrozen = true;
    world.effects.indicator->warpPointSet = 1;
    world.effects.indicator->highlight = 4;
    world.effects.warpNexus->phase = WarpNexus::kReady;
    const ParticleList::Slot* particleSlots = particleList.objects.get();

    // The one reset of a new game: the families outside the world's own
    // members and the world's pools alike.
    FreshWorld(world, WorldStart::NewGame);

    ExpectEmptyPool(particleList, "particles");
    EXPECT_EQ(particleList.objects.get(), particleSlots) << "a reset keeps the pool's buffer";
    ExpectEmptyPool(debrisList, "debris");
    ExpectEmptyPool(world.enemyAircraftList, "enemy aircraft");
    ExpectEmptyPool(groundUnitList, "ground units");
    ExpectEmptyPool(world.mapBarrierList, "map barriers");
    ExpectEmptyPool(world.goodies, "goodies");
    ExpectEmptyPool(bossList, "bosses");
    ExpectEmptyPool(*world.effects.messages, "messages");
    ExpectEmptyPool(playerAircraftList, "player aircraft");
    EXPECT_EQ(world.enemyAircraftList.activeLimit, 1u);
    EXPECT_EQ(demo_world::LiveProjectiles(), 0u);
    EXPECT_EQ(projectileList.Count(), 0u);
    EXPECT_EQ(projectileList.streakImage, nullptr);
    EXPECT_EQ(projectileList.typeLayer, nullptr);
    EXPECT_EQ(projectileList[0].streakImage, nullptr);

    EXPECT_EQ(EnemyAircraft::enemyUnitsFrozen, 0u);
    EXPECT_EQ(EnemyAircraft::canHuntPlayer, 1u);
    EXPECT_EQ(EnemyHelicopter::enemyUnitsFrozen, 0u);
    EXPECT_EQ(Boss::enemyUnitsFrozen, 0);
    EXPECT_FALSE(GroundBoss::enemyUnitsFrozen);
    EXPECT_EQ(SnakeBoss::enemyUnitsFrozen, 0u);
    EXPECT_EQ(GroundUnit::enemyUnitsFrozen, 0u);
    EXPECT_EQ(AirBarrier::enemyUnitsFrozen, 0);
    EXPECT_FALSE(Turret::enemyUnitsFrozen);
    EXPECT_FALSE(Tentacle::enemyUnitsFrozen);

    EXPECT_EQ(world.effects.billboard->state, Billboard::kIdle);
    EXPECT_EQ(world.effects.billboard->image, nullptr);
    EXPECT_EQ(world.effects.indicator->started, 0);
    EXPECT_EQ(world.effects.indicator->arrowImage, nullptr);
    EXPECT_EQ(world.effects.indicator->warpPointSet, 0);
    EXPECT_EQ(world.effects.indicator->highlight, 0);
    EXPECT_EQ(world.effects.warpNexus->phase, WarpNexus::kStandby);
    EXPECT_EQ(world.effects.warpNexus->nexusImage, nullptr);
    EXPECT_EQ(carrier.active, 0);
    EXPECT_EQ(carrier.images.hull, nullptr);

    EXPECT_TRUE(airBarrierLayer.List().empty());
    EXPECT_TRUE(groundUnitLayer.Placements().empty());
    EXPECT_TRUE(mapBarrierLayer.Placements().empty());
    EXPECT_TRUE(extraLayer.Sprites().empty());
    EXPECT_TRUE(particleLayer.Emitters().empty());

    EXPECT_EQ(playerAircraftList.controlledAircraft, nullptr);
    EXPECT_EQ(playerAircraftList.totalAircraft, 0u);
    for (const PlayerAircraft* owned : aircraftProgressionManager.entryAircraft)
        EXPECT_EQ(owned, nullptr);

    // The wiring stays: the next game builds its world on the same families.
    EXPECT_EQ(world.effects.billboard->initialized, 1);
    EXPECT_EQ(particleList.initialized, true);
    ASSERT_TRUE(demo_world::StartLevel(5));
    EXPECT_NE(playerAircraftList.controlledAircraft, nullptr);
    EXPECT_GT(world.mapBarrierList.numberObjects + groundUnitList.numberObjects, 0u);
}

} // namespace
