// What a game leaves in the world's families is gone when the next game
// begins and when the scenario is unloaded: the pools are empty and start
// again at their first slot, the families' flags are at rest, and nothing
// keeps a sprite or a record of the scenario; the wiring and the pools'
// buffers stay.
#include <gtest/gtest.h>

#include <cstdint>

#include "AirBarrier.h"
#include "AirBarrierList.h"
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
#include "EnemyRogue.h"
#include "ExplosionManager.h"
#include "ExtraLayer.h"
#include "GLTestContext.h"
#include "Game.h"
#include "GameControl.h"
#include "GameGlobals.h"
#include "GoodyList.h"
#include "GroundBoss.h"
#include "GroundBossList.h"
#include "GroundUnit.h"
#include "GroundUnitLayer.h"
#include "GroundUnitList.h"
#include "ItemIndicator.h"
#include "MapBarrierLayer.h"
#include "MapBarrierList.h"
#include "MessageList.h"
#include "Parachute.h"
#include "ParticleLayer.h"
#include "ParticleList.h"
#include "PlayerAircraftList.h"
#include "ProjectileList.h"
#include "SavedGlobals.h"
#include "ScenarioRecords.h"
#include "SharedWorld.h"
#include "SnakeBoss.h"
#include "SnakeBossList.h"
#include "SpriteImage.h"
#include "SpriteManager.h"
#include "Teleporter.h"
#include "Tentacle.h"
#include "Turret.h"
#include "WarpNexus.h"
#include "World.h"
#include "WorldFamilies.h"
#include "WorldPools.h"

namespace {

// A pool as a new one is: nothing linked or live, the next start at slot 0.
template <class List>
void ExpectEmptyPool(const List& list, const char* name)
{
    // The helper is shared by nine pools, so the trace puts the pool's name into each failure
    // message; without it a failure would point only at these lines.
    SCOPED_TRACE(name);
    EXPECT_EQ(list.numberObjects, 0u);
    EXPECT_EQ(list.firstObject, nullptr);
    EXPECT_EQ(list.lastObject, nullptr);
    EXPECT_EQ(list.nextSlot, 0u);
    uint32_t live = 0;
    // The walk goes over every allocated slot and not over the linked objects, so an object that
    // was unlinked but left active is found too. The checks above would pass for such a pool,
    // since its count is 0 and both ends are null.
    for (uint16_t i = 0; i < list.numberAllocated; ++i)
        live += list.GetObject(i)->objectActive ? 1 : 0;
    EXPECT_EQ(live, 0u);
}

// A sprite of the loaded scenario (not of the interface), as the level's
// billboard entries show.
SpriteImage* AScenarioSprite()
{
    // Tries the IDs 20000 to 29999 in rising order and returns the first one the sprite manager
    // has an image for. Which picture comes back depends on the loaded scenario, so callers must
    // not rely on a particular one.
    for (uint32_t id = 20000; id < 30000; ++id)
        if (SpriteImage* image = SpriteManager::spriteManager->GetSpriteFromResourceID(id); image != nullptr)
            return image;
    // With no scenario sprite loaded the result is null, and the caller has to check it before
    // use.
    return nullptr;
}

// Each test loads the scenario for itself and works on the one shared world, so what a test
// changes there outlives it unless it is put back. SetUp replaces two settings through `saved`,
// and TearDown clears the start values and unloads, which leaves the next test to begin with its
// own load.
class WorldFamilies : public ::testing::Test
{
protected:
    void SetUp() override
    {
        saved.Set(world.sources.controls, &NoWorldControls);
        // With tutorial mode off, no tutorial entry can hold the world still while a test counts
        // on its steps to move things on.
        saved.Set(world.switches.billboardTutorialModeActive, 0);
    }
    void TearDown() override
    {
        // TearDown also runs when an ASSERT has ended the test early. A start clock, a seed or a
        // running game left by a half-finished test is therefore cleared before the scenario goes.
        world.start.worldStartClock = -1.0;
        world.start.worldRandomSeed = -1;
        world.control.gameActive = 0;
        demo_world::Unload();
    }
    SavedGlobals saved;
};

// The entry is driven to the state in which it shows a scenario picture, and the scenario is
// unloaded under it. The billboard must then have let go of the picture by itself, and drawing
// after a reload must not need it.
TEST_F(WorldFamilies, ABillboardEntryOnScreenGoesWithTheScenario)
{
    ASSERT_TRUE(GLTestContext::Acquire());
    ASSERT_TRUE(demo_world::Load(true));
    ASSERT_TRUE(demo_world::StartLevel(17));
    // The picture has to be one of the scenario's. An interface sprite would outlive the unload,
    // and the check that the billboard dropped it would then not concern a freed image.
    SpriteImage* picture = AScenarioSprite();
    ASSERT_NE(picture, nullptr);
    world.effects.billboard->StartBillboardEntry(picture, kBillboardRightHoldCentre, Billboard::kNoSound, 5.0, 100.0, 0.0, nullptr);
    // Steps until the entry has come in and holds, but for 300 steps at most, which is 3 s of game
    // time at 10 ms a step. The limit keeps a stuck entry from hanging the test; the assertion
    // after the loop reports it instead.
    for (int i = 0; i < 300 && world.effects.billboard->state != Billboard::kHolding; ++i)
        UpdateGameObjects(world);
    // Both preconditions matter: a billboard that had never reached the hold, or that showed
    // another image, would be idle and empty afterwards without the unload having done anything.
    ASSERT_EQ(world.effects.billboard->state, Billboard::kHolding);
    ASSERT_EQ(world.effects.billboard->image, picture);

    // The unload comes while the entry still holds, so it is the unload that must end it and not
    // the entry's own time running out.
    demo_world::Unload();
    EXPECT_EQ(world.effects.billboard->state, Billboard::kIdle);
    EXPECT_EQ(world.effects.billboard->image, nullptr) << "the picture was freed with the scenario";
    ASSERT_TRUE(demo_world::Load(true));
    // The frame after a reload, before a new game: nothing of the old entry is drawn.
    world.effects.billboard->Draw();
    // Neither draw has an expectation on its result; they have to run through with no entry and no
    // image set.
    world.effects.billboard->DrawHighlight(world.viewTransform);
}

// The test first brings the world into a used state, by play and by hand, and asserts that it is
// used. It then resets once, compares each family with its state at rest, and starts the level
// again to show that the reset did not cut the wiring.
TEST_F(WorldFamilies, AResetLeavesEveryFamilyAsBeforeTheFirstGame)
{
    // With the drawing set up, as the program has it: the overlays are wired.
    ASSERT_TRUE(GLTestContext::Acquire());
    ASSERT_TRUE(demo_world::Load(true));
    ASSERT_TRUE(demo_world::StartLevel(5));
    demo_world::FillPools(12, 20);
    // These 200 steps are 2 s of game time, in which the filled pools work together and leave
    // particles, shots and links behind as a played game does.
    for (int i = 0; i < 200; ++i)
        UpdateGameObjects(world);
    // These assertions guard the test itself: if the pools were empty already, the checks after
    // the reset would pass even if the reset did nothing.
    ASSERT_GT(world.effects.particles->numberObjects, 0u);
    ASSERT_GT(demo_world::LiveProjectiles(), 0u);
    ASSERT_GT(world.enemyAircraftList.numberObjects, 0u);
    ASSERT_NE(world.playerAircraftList.controlledAircraft, nullptr);
    // One of the two layers is enough: the assertion fails only when the map placed neither a
    // ground unit nor an extra sprite.
    ASSERT_FALSE(world.layers.groundUnitLayer.Placements().empty() && world.layers.extraLayer.Sprites().empty())
        << "the map placed something";
    // Play need not have touched these flags, so they are set by hand to values other than those
    // at rest. Otherwise a reset that forgot one of them could go unnoticed.
    world.enemyFlags = {1, 0, 0};
    world.effects.indicator->warpPointSet = 1;
    world.effects.indicator->highlight = 4;
    world.effects.warpNexus->phase = WarpNexus::kReady;
    // The address is kept only to be compared after the reset. An equal address shows that the
    // slots were cleared in place, while a pool made anew could pass the emptiness checks as well.
    const ParticleList::Slot* particleSlots = world.effects.particles->objects.get();

    // The one reset of a new game: the families outside the world's own
    // members and the world's pools alike.
    FreshWorld(world, WorldStart::NewGame);

    ExpectEmptyPool(*world.effects.particles, "particles");
    EXPECT_EQ(world.effects.particles->objects.get(), particleSlots) << "a reset keeps the pool's buffer";
    ExpectEmptyPool(*world.effects.debris, "debris");
    ExpectEmptyPool(world.enemyAircraftList, "enemy aircraft");
    ExpectEmptyPool(world.groundUnitList, "ground units");
    ExpectEmptyPool(world.mapBarrierList, "map barriers");
    ExpectEmptyPool(world.goodies, "goodies");
    ExpectEmptyPool(world.bossList, "bosses");
    ExpectEmptyPool(*world.effects.messages, "messages");
    ExpectEmptyPool(world.playerAircraftList, "player aircraft");
    // 1 is the lowest limit a level build sets: a level maximum of 0 or 1 gives 1, and a maximum
    // of 3 gives 3. The reset must bring the limit back to that floor and not leave the last
    // level's number.
    EXPECT_EQ(world.enemyAircraftList.activeLimit, 1u);
    EXPECT_EQ(demo_world::LiveProjectiles(), 0u);
    // The projectiles are counted and indexed in another way than the linked pools, so they get
    // checks of their own in place of the shared helper.
    ProjectileList& shots = *world.effects.projectiles;
    EXPECT_EQ(shots.Count(), 0u);
    EXPECT_EQ(shots.streakImage, nullptr);
    EXPECT_EQ(shots.typeLayer, nullptr);
    // Slot 0 is read although the count is 0, because the slot's storage stays. A streak image
    // left in it would be a pointer into the scenario that the count does not show.
    EXPECT_EQ(shots[0].streakImage, nullptr);

    // The flags are compared as one value with a default-made set, not one by one.
    EXPECT_EQ(world.enemyFlags, EnemyWorldFlags{});

    EXPECT_EQ(world.effects.billboard->state, Billboard::kIdle);
    // Being idle is not enough for the overlays: an image pointer left behind would dangle once
    // the scenario's sprites are freed. The indicator, the nexus and the carrier are checked for
    // the same reason.
    EXPECT_EQ(world.effects.billboard->image, nullptr);
    EXPECT_EQ(world.effects.indicator->started, 0);
    EXPECT_EQ(world.effects.indicator->arrowImage, nullptr);
    EXPECT_EQ(world.effects.indicator->warpPointSet, 0);
    EXPECT_EQ(world.effects.indicator->highlight, 0);
    EXPECT_EQ(world.effects.warpNexus->phase, WarpNexus::kStandby);
    EXPECT_EQ(world.effects.warpNexus->nexusImage, nullptr);
    EXPECT_EQ(world.carrier.active, 0);
    EXPECT_EQ(world.carrier.images.hull, nullptr);

    // The layers hold what the last map placed, apart from the pools. Anything left here could be
    // placed again in the next game even though the pools are empty.
    EXPECT_TRUE(world.layers.airBarrierLayer.List().empty());
    EXPECT_TRUE(world.layers.groundUnitLayer.Placements().empty());
    EXPECT_TRUE(world.layers.mapBarrierLayer.Placements().empty());
    EXPECT_TRUE(world.layers.extraLayer.Sprites().empty());
    EXPECT_TRUE(world.layers.particleLayer.Emitters().empty());

    EXPECT_EQ(world.playerAircraftList.controlledAircraft, nullptr);
    EXPECT_EQ(world.playerAircraftList.totalAircraft, 0u);
    // The fleet keeps pointers to aircraft beside the pool's own list, so an emptied pool alone
    // does not show that these are gone.
    for (const PlayerAircraft* owned : world.fleet.entryAircraft)
        EXPECT_EQ(owned, nullptr);

    // The wiring stays: the next game builds its world on the same families.
    EXPECT_EQ(world.effects.billboard->initialized, 1);
    EXPECT_EQ(world.effects.particles->initialized, true);
    ASSERT_TRUE(demo_world::StartLevel(5));
    EXPECT_NE(world.playerAircraftList.controlledAircraft, nullptr);
    // The two counts are added because it does not matter which family the level fills, only that
    // the build placed something.
    EXPECT_GT(world.mapBarrierList.numberObjects + world.groundUnitList.numberObjects, 0u);
}

// The start-up lends the world's effects table once, and every family that
// starts particles or throws debris reaches the world's pools through it,
// down to the guns its objects carry: nothing reaches them by a global name.
TEST_F(WorldFamilies, EveryFamilyStartsItsParticlesAndDebrisInTheWorldsPools)
{
    ASSERT_TRUE(GLTestContext::Acquire());
    ASSERT_TRUE(demo_world::Load(true));
    // The pools are made ready by the first game; alone, this test has had none.
    ASSERT_TRUE(PrepareWorldPools(world));
    ParticleList* const particles = world.effects.particles;
    // The pool must exist before it serves as the reference: if it were null, a family that was
    // never wired, with a null pointer of its own, would compare equal and pass.
    ASSERT_NE(particles, nullptr);
    ASSERT_NE(world.effects.debris, nullptr);
    // Reads the pool that a weapon's first emitter starts its particles in; the weapon's other
    // emitters are not looked at.
    const auto firstGun = [](const Weapon& weapon) { return weapon.emitters[0].particleList; };
    // No level is started here, so slot 0 holds an object that has not been launched. The pointers
    // must therefore be in place once the pools are prepared, and not be filled in only when an
    // object starts.
    const EnemyAircraft& aircraft = *world.enemyAircraftList.GetObject(0);
    EXPECT_EQ(aircraft.particleList, particles);
    EXPECT_EQ(firstGun(aircraft.primaryWeapon), particles);
    EXPECT_EQ(firstGun(aircraft.bombWeapon), particles);
    EXPECT_EQ(world.enemyHelicopterList.GetObject(0)->particleList, particles);
    const EnemyRogue& rogue = *world.enemyRogueList.GetObject(0);
    EXPECT_EQ(rogue.particleList, particles);
    EXPECT_EQ(rogue.parachute.particleList, particles);
    EXPECT_EQ(firstGun(rogue.primaryWeapons[0]), particles);
    const Boss& boss = *world.bossList.GetObject(0);
    EXPECT_EQ(boss.particleList, particles);
    EXPECT_EQ(boss.mounts.turrets[0].particleList, particles);
    EXPECT_EQ(firstGun(boss.mounts.turrets[0].weapon), particles);
    const GroundBoss& groundBoss = *world.groundBossList.GetObject(0);
    EXPECT_EQ(groundBoss.particleList, particles);
    EXPECT_EQ(groundBoss.mounts.turrets[0].particleList, particles);
    EXPECT_EQ(groundBoss.mounts.tentacles[0].particleList, particles);
    // This is the longest chain in the test, from the boss through its tentacle to the turret on
    // it. A link that is not passed on at one stage leaves everything below it without the pool.
    EXPECT_EQ(groundBoss.mounts.tentacles[0].turret.particleList, particles);
    const SnakeBoss& snake = *world.snakeBossList.GetObject(0);
    EXPECT_EQ(snake.particleList, particles);
    EXPECT_EQ(snake.armament.headTurrets[0].particleList, particles);
    EXPECT_EQ(snake.armament.tailTentacles[0].particleList, particles);
    EXPECT_EQ(world.carrier.turrets[0].particleList, particles);
    const GroundUnit& unit = *world.groundUnitList.GetObject(0);
    EXPECT_EQ(unit.particleList, particles);
    EXPECT_EQ(unit.turrets[0].particleList, particles);
    const AirBarrier& barrier = *world.airBarrierList.GetObject(0);
    EXPECT_EQ(barrier.particleList, particles);
    EXPECT_EQ(barrier.turrets.turrets[0].particleList, particles);
    EXPECT_EQ(world.mapBarrierList.GetObject(0)->particleList, particles);
    EXPECT_EQ(world.teleporterList.GetObject(0)->particleList, particles);
    EXPECT_EQ(world.goodies.GetObject(0)->particleList, particles);
    const PlayerAircraft& player = *world.playerAircraftList.GetObject(0);
    EXPECT_EQ(player.particleList, particles);
    EXPECT_EQ(player.damage.parachute.particleList, particles);
    EXPECT_EQ(firstGun(player.weapons.primaryWeapon), particles);
    // A piece of debris starts particles as well, so the debris pool's objects need the particle
    // pool just as the other families do.
    EXPECT_EQ(world.effects.debris->GetObject(0)->particleList, particles);
    EXPECT_EQ(world.layers.particleLayer.particleList, particles);
}

// The particles', explosions', weapons' and turrets' kinds are the shell's
// managers, which the program's table names: every family's objects, their
// weapons and turrets, and the managers that resolve their records' references
// reach those managers through it, and no other.
TEST_F(WorldFamilies, EveryFamilyReadsTheParticleExplosionWeaponAndTurretKindsOfTheProgramsTable)
{
    ASSERT_TRUE(GLTestContext::Acquire());
    ASSERT_TRUE(demo_world::Load(true));
    ASSERT_TRUE(PrepareWorldPools(world));
    const WorldRecords& r = worldTables.records;
    // The table is first tied to the program's managers by address. The comparisons below only say
    // that a family agrees with the table, so without these four lines a table naming a wrong
    // manager, or none, could still match.
    ASSERT_EQ(r.particles, &particleManager);
    ASSERT_EQ(r.explosions, &explosionManager);
    ASSERT_EQ(r.weapons, &weaponManager);
    ASSERT_EQ(r.turrets, &turretManager);

    const EnemyAircraft& aircraft = *world.enemyAircraftList.GetObject(0);
    const EnemyHelicopter& helicopter = *world.enemyHelicopterList.GetObject(0);
    const EnemyRogue& rogue = *world.enemyRogueList.GetObject(0);
    const Boss& boss = *world.bossList.GetObject(0);
    const GroundBoss& groundBoss = *world.groundBossList.GetObject(0);
    const SnakeBoss& snake = *world.snakeBossList.GetObject(0);
    const GroundUnit& unit = *world.groundUnitList.GetObject(0);
    const AirBarrier& barrier = *world.airBarrierList.GetObject(0);
    const PlayerAircraft& player = *world.playerAircraftList.GetObject(0);
    // Each row pairs the manager an object really reaches with the one the table names. Untyped
    // pointers let the four kinds of manager share one list, and a new family is covered by adding
    // a row.
    const struct
    {
        // Shown when the row fails, since the addresses alone would not tell which object is wired
        // wrongly.
        const char* who;
        const void* reached;
        const void* named;
    } reads[] = {
        {"the particle pool", world.effects.particles->particleManager, r.particles},
        {"an enemy aircraft's explosions", aircraft.explosionManager, r.explosions},
        {"an enemy aircraft's weapons", aircraft.weaponManager, r.weapons},
        {"an enemy aircraft's gun", aircraft.primaryWeapon.weaponManager, r.weapons},
        {"a helicopter's explosions", helicopter.explosionManager, r.explosions},
        {"a rogue's weapons", rogue.weaponManager, r.weapons},
        {"an air boss's turrets", boss.turretManager, r.turrets},
        {"an air boss's turret", boss.mounts.turrets[0].turretManager, r.turrets},
        {"an air boss's turret's gun", boss.mounts.turrets[0].weapon.weaponManager, r.weapons},
        {"a ground boss's explosions", groundBoss.explosionManager, r.explosions},
        {"a ground boss's tentacle", groundBoss.mounts.tentacles[0].explosionManager, r.explosions},
        {"a snake boss's explosions", snake.explosionManager, r.explosions},
        {"the carrier's turrets", world.carrier.turretManager, r.turrets},
        {"a ground unit's turrets", unit.turretManager, r.turrets},
        {"an air barrier's explosions", barrier.explosionManager, r.explosions},
        {"a map barrier's explosions", world.mapBarrierList.GetObject(0)->explosionManager, r.explosions},
        {"a teleporter's explosions", world.teleporterList.GetObject(0)->explosionManager, r.explosions},
        {"a goody's explosions", world.goodies.GetObject(0)->explosionManager, r.explosions},
        {"the player's aircraft's weapons", player.weaponManager, r.weapons},
        {"the player's aircraft's explosions", player.explosionManager, r.explosions},
        {"the explosions' particles", explosionManager.particleManager, r.particles},
        {"the debris' particles", debrisManager.particleManager, r.particles},
        {"the turrets' weapons", turretManager.weaponManager, r.weapons},
        {"the tentacles' turrets", tentacleManager.turretManager, r.turrets},
        {"the enemy aircraft's weapons", enemyAircraftManager.weaponManager, r.weapons},
        {"the ground units' turrets", groundUnitManager.turretManager, r.turrets},
        {"the teleporters' explosions", teleporterManager.explosionManager, r.explosions},
        {"the player's aircraft's records' weapons", playerAircraftManager.weaponManager, r.weapons},
    };
    // The check does not stop at the first mismatch, so one run lists every object that reaches
    // another manager.
    for (const auto& read : reads)
        EXPECT_EQ(read.reached, read.named) << read.who;
}

} // namespace
