// The demo's first level with its map barriers live: the level build starts
// the fences of the map's layer, every world step enters them in the
// collision field, the radar shows them as walls, the aircraft flown at a
// fence is held on its side of it and the steps allocate nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "AllocationCounter.h"
#include "Collisions.h"
#include "DemoWorld.h"
#include "EnemyHelicopter.h"
#include "EnemyHelicopterList.h"
#include "EnemyHelicopterManager.h"
#include "Game.h"
#include "GameLoop.h"
#include "MapBarrierList.h"
#include "PlayerAircraftList.h"
#include "Projectile.h"
#include "ProjectileList.h"
#include "CollisionDetection.h"
#include "Radar.h"
#include "RadarKindPoints.h"
#include "SavedGlobals.h"
#include "ScenarioRecords.h"
#include "SharedWorld.h"
#include "World.h"

namespace {

void NoControls(WorldControls*, WorldControls*) {}

class MapBarrierWorld : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(demo_world::Load(true)) << "the build makes the data folder"; }
    static void TearDownTestSuite() { demo_world::Unload(); }
    void SetUp() override
    {
        savedSource = world.sources.controls;
        world.sources.controls = &NoControls;
        ASSERT_TRUE(demo_world::StartLevel(31));
    }
    void TearDown() override { world.sources.controls = savedSource; }

    static std::vector<MapBarrier*> Live()
    {
        std::vector<MapBarrier*> live;
        for (MapBarrierList::Slot* s = world.mapBarrierList.firstObject; s != nullptr; s = s->nextInList)
            if (s->IsLive())
                live.push_back(s);
        return live;
    }

    WorldControlsSource savedSource = nullptr;
};

TEST_F(MapBarrierWorld, TheLevelStartsTheMapsFencesAndTheStepsEnterThemInTheField)
{
    const std::vector<MapBarrier*> live = Live();
    ASSERT_EQ(live.size(), 3u);
    EXPECT_FLOAT_EQ(live[0]->x1, 300.0f);
    EXPECT_FLOAT_EQ(live[0]->y2, 1800.0f);
    EXPECT_GT(live[0]->stretchA, 1.0f) << "the fence image is stretched along the whole segment";
    UpdateGameObjects(world);
    const Collisions& field = world.field;
    for (const MapBarrier* barrier : live)
    {
        const CollisionSector& sector =
            field.Sector(field.SectorOf(barrier->midX, field.fieldMinX), field.SectorOf(barrier->midY, field.fieldMinY));
        bool entered = false;
        for (const CollisionEntry* e = sector.count != 0 ? sector.firstEntry : nullptr; e != nullptr; e = e->link)
            entered |= e->family == kCollisionMapBarrier && e->index == barrier->slotNumber;
        EXPECT_TRUE(entered) << "barrier " << barrier->slotNumber;
    }

    // The radar sees the three walls end to end.
    std::vector<RadarObject> walls;
    radar_kind_points::Visit(WorldRadarSources(world), world, "map barriers",
        [](void* context, const RadarObject& o) { static_cast<std::vector<RadarObject>*>(context)->push_back(o); },
        &walls);
    ASSERT_EQ(walls.size(), 3u);
    EXPECT_DOUBLE_EQ(walls[1].x, 1000.0);
    EXPECT_DOUBLE_EQ(walls[1].endY, 2500.0);
}

TEST_F(MapBarrierWorld, TheAircraftFlownAtAFenceStaysOnItsSide)
{
    // A damage time left from a level whose clock ran far on does not spare
    // the aircraft in the next one.
    world.hitTimers.nextMapBarrierDamageTime = 1e9;
    ASSERT_TRUE(demo_world::StartLevel(31));
    PlayerAircraft* aircraft = world.playerAircraftList.controlledAircraft;
    ASSERT_NE(aircraft, nullptr);
    for (int i = 0; i < 5; i++)
        UpdateGameObjects(world);
    aircraft->supplies.invincible = 0;
    aircraft->supplies.invincibleEndTime = 0;
    // Just below the first fence (y = 1800), heading straight up at it.
    aircraft->x = 500;
    aircraft->y = 1800 - aircraft->collisionRadius - 20;
    aircraft->heading = 0;
    double highest = aircraft->y;
    const size_t before = AllocationsSoFar();
    for (int i = 0; i < 90; i++)
    {
        UpdateGameObjects(world);
        highest = std::max(highest, aircraft->y);
    }
    EXPECT_EQ(AllocationsSoFar(), before) << "steps with barriers live allocate nothing";
    EXPECT_LT(highest + aircraft->collisionRadius, 1801.0) << "the fence held the aircraft below it";
    EXPECT_GT(highest + aircraft->collisionRadius, 1795.0) << "it reached the fence";
    EXPECT_LT(world.hitTimers.nextMapBarrierDamageTime, 1e9) << "the contact's damage time was taken again";
}

// A helicopter flying into a fence that stops enemy craft is put where the
// fence says, just outside it, and pushed off along the fence's bearing
// when the fence pushes enemies; a fence that lets enemy craft through
// leaves it alone.
TEST_F(MapBarrierWorld, AHelicopterFlownIntoAFenceIsPutOutsideItAndPushedOff)
{
    ASSERT_GT(enemyHelicopterManager.ResourceCount(), 0u) << "the demo data holds helicopters";
    SavedGlobals saved;
    saved.Set(world.enemyHelicopterList.activeLimit, uint32_t(EnemyHelicopterList::kPoolSize));
    UpdateGameObjects(world); // the fences enter the collision field
    const std::vector<MapBarrier*> live = Live();
    ASSERT_FALSE(live.empty());
    MapBarrier* fence = live[0];
    ASSERT_FLOAT_EQ(fence->y2, 1800.0f) << "the first fence runs along y = 1800";
    EnemyHelicopter* helicopter = nullptr;
    ASSERT_TRUE(world.enemyHelicopterList.StartEnemyHelicopter(0, 500, 1700, 0.0, 0.0, nullptr, nullptr, nullptr,
                                                               nullptr, 0.0, 0.0, 0.0, 0.0, 0.0, &helicopter));
    ASSERT_NE(helicopter, nullptr);
    const MapBarrierPropertiesResource record = fence->record;
    const int32_t pushFlag = fence->enemyPushFlag;
    const float push = fence->enemyPush;
    struct Case
    {
        const char* name;
        uint32_t blocks;
        int32_t pushes;
        bool moved, pushed;
    } cases[] = {
        {"blocking and pushing", 1, 1, true, true},
        {"blocking without a push", 1, 0, true, false},
        {"letting enemy craft through", 0, 1, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        fence->record.blocksEnemyCraftFlag = c.blocks;
        fence->enemyPushFlag = c.pushes;
        fence->enemyPush = 0.5f;
        // Half into the fence from below, flying north at it.
        helicopter->x = 500;
        helicopter->y = 1800 - 0.5 * helicopter->collisionRadius;
        helicopter->bearing = 0;
        helicopter->bearingSin = 0;
        helicopter->bearingCos = 1;
        helicopter->speed = 60;
        helicopter->pushActive = 0;
        double nx = 0.0, ny = 0.0, bearing = 0.0, factor = 0.0;
        const bool contact = fence->IsEnemyCraftColliding(helicopter->x, helicopter->y, 0.0, 60.0,
                                                          helicopter->collisionRadius, &nx, &ny, &bearing, &factor);
        ASSERT_EQ(contact, c.moved);
        const double x = helicopter->x, y = helicopter->y;
        CollisionDetectionEnemies(world);
        if (c.moved)
        {
            EXPECT_DOUBLE_EQ(helicopter->x, nx);
            EXPECT_DOUBLE_EQ(helicopter->y, ny);
            EXPECT_LT(helicopter->y, 1800 - 0.5 * helicopter->collisionRadius) << "moved back out of the fence";
        }
        else
        {
            EXPECT_EQ(helicopter->x, x);
            EXPECT_EQ(helicopter->y, y);
        }
        EXPECT_EQ(helicopter->pushActive, c.pushed ? 1u : 0u);
        if (c.pushed)
        {
            EXPECT_DOUBLE_EQ(helicopter->pushAngle, bearing);
            EXPECT_DOUBLE_EQ(helicopter->pushSpeed, 1.5 * 60.0);
        }
    }
    fence->record = record;
    fence->enemyPushFlag = pushFlag;
    fence->enemyPush = push;
}

TEST_F(MapBarrierWorld, ThePlayersShotsEndAtAFenceOrAreTurnedBackByADeflectingOne)
{
    UpdateGameObjects(world); // the fences enter the collision field
    MapBarrier* fence = Live().at(0);
    for (const bool deflects : {false, true})
    {
        SCOPED_TRACE(deflects ? "deflecting" : "stopping");
        fence->deflectsProjectiles = deflects ? 1 : 0;
        Projectile* shot = demo_world::BareShot();
        ASSERT_NE(shot, nullptr);
        shot->state = Projectile::kProjectileFlying;
        shot->projectileType = ProjectilePropertiesResource::kBullet;
        shot->owner = Projectile::kProjectileOwnerPlayer;
        shot->spent = shot->passingThrough = 0;
        // Just below the fence's line, flying straight up at it.
        shot->positionX = 500;
        shot->positionY = 1798;
        shot->velocityX = 0;
        shot->velocityY = 300;
        shot->collisionRadius = 8;
        CollisionDetectionShipProjectiles(world);
        if (deflects)
        {
            EXPECT_NE(shot->active, 0) << "a turned shot flies on";
            EXPECT_NEAR(std::fabs(std::remainder(shot->heading, 2 * 3.14159265358979)), 3.14159265358979, 1e-3)
                << "straight back down";
        }
        else
        {
            EXPECT_TRUE(shot->active == 0 || shot->state != Projectile::kProjectileFlying) << "the shot ended";
        }
        shot->active = 0;
    }
    fence->deflectsProjectiles = 0;
}

} // namespace
