// The world's read-only table: its difficulty and complexity conversions for
// every setting, and the one table every family reads, worked out again when
// a game begins so that a difficulty chosen between games reaches them all.
#include <gtest/gtest.h>

#include <vector>

#include "AirBarrierList.h"
#include "BossList.h"
#include "DemoWorld.h"
#include "EnemyAircraftList.h"
#include "EnemyHelicopterList.h"
#include "EnemyRogueList.h"
#include "GameControl.h"
#include "General.h"
#include "GroundBossList.h"
#include "GroundUnitList.h"
#include "PlayerAircraftList.h"
#include "ProjectileList.h"
#include "ProjectileManager.h"
#include "SavedGlobals.h"
#include "ScenarioRecords.h"
#include "SharedWorld.h"
#include "SnakeBossList.h"
#include "World.h"
#include "WorldTables.h"

namespace {

// The factors as the game's rules give them: speeds, turning rates and
// distances x 0.8 to 1.2 and damage x 0.5 to 1.5 over difficulty 0 to 4;
// effect rates and counts x 1 to 0.2 over graphical complexity 0 to 4; any
// other setting leaves values as they are.
struct ConversionCase
{
    uint32_t difficulty, complexity;
    double velocity, angularRate, distance, damage, rate; // of 100, 10, 50, 100, 10
    long threeForDifficulty, oneForComplexity, sevenForComplexity;
};

TEST(WorldConversions, ScaleEachValueByTheFactorsOfTheirSetting)
{
    const std::vector<ConversionCase> cases = {
        {0, 0, 80, 8, 40, 50, 10, 2, 1, 7},       {1, 1, 90, 9, 45, 75, 8, 3, 1, 6},
        {2, 2, 100, 10, 50, 100, 6, 3, 1, 4},     {3, 3, 110, 11, 55, 125, 4, 3, 0, 3},
        {4, 4, 120, 12, 60, 150, 2, 4, 0, 1},     {5, 5, 100, 10, 50, 100, 10, 3, 1, 7},
        {7, 0xFFFFFFFF, 100, 10, 50, 100, 10, 3, 1, 7},
    };
    for (const ConversionCase& c : cases)
    {
        const WorldConversions conversions = WorldConversions::For(c.difficulty, c.complexity);
        SCOPED_TRACE(::testing::Message() << "difficulty " << c.difficulty << ", complexity " << c.complexity);
        EXPECT_DOUBLE_EQ(conversions.Velocity(100), c.velocity);
        EXPECT_DOUBLE_EQ(conversions.AngularRate(10), c.angularRate);
        EXPECT_DOUBLE_EQ(conversions.Distance(50), c.distance);
        EXPECT_DOUBLE_EQ(conversions.Damage(100), c.damage);
        EXPECT_DOUBLE_EQ(conversions.Rate(10), c.rate);
        // Counts: plus one half, truncated (3 x 0.8 + 0.5 = 2.9 gives 2).
        EXPECT_EQ(conversions.QuantityForDifficulty(3), c.threeForDifficulty);
        EXPECT_EQ(conversions.Quantity(1), c.oneForComplexity);
        EXPECT_EQ(conversions.Quantity(7), c.sevenForComplexity);
    }
    // A setting out of range gives a count back as it is, even one the
    // rounding would move.
    EXPECT_EQ(WorldConversions::For(9, 9).Quantity(-3), -3);
    EXPECT_EQ(WorldConversions::For(9, 9).QuantityForDifficulty(-3), -3);
}

TEST(WorldConversions, WithoutATableOrSettingsValuesStayAsStored)
{
    const WorldConversions& none = WorldConversions::Of(nullptr);
    for (double v : {0.0, -3.25, 1e-9, 12345.678})
    {
        EXPECT_EQ(none.Velocity(v), v);
        EXPECT_EQ(none.AngularRate(v), v);
        EXPECT_EQ(none.Distance(v), v);
        EXPECT_EQ(none.Damage(v), v);
        EXPECT_EQ(none.Rate(v), v);
    }
    // A table that points at no settings keeps the first run's (difficulty 2,
    // complexity 0), which scale nothing; one that does follows them.
    WorldTables tables;
    tables.conversions = WorldConversions::For(0, 4);
    RefreshWorldTables(tables);
    EXPECT_EQ(tables.conversions.difficulty, 2u);
    EXPECT_EQ(tables.conversions.graphicalComplexity, 0u);
    EXPECT_EQ(tables.conversions.Damage(7.5), 7.5);
    const uint32_t difficulty = 4, complexity = 3;
    tables.settings = {&difficulty, &complexity};
    RefreshWorldTables(tables);
    EXPECT_DOUBLE_EQ(tables.conversions.Damage(10), 15);
    EXPECT_DOUBLE_EQ(tables.conversions.Rate(10), 4);
    // The level stage is read live; none reads as 0.
    EXPECT_EQ(tables.LevelStage(), 0);
    int32_t stage = 3;
    tables.levelStage = &stage;
    EXPECT_EQ(tables.LevelStage(), 3);
}

// The table every family's objects hold, one per family.
std::vector<std::pair<const char*, const WorldTables*>> TablesTheFamiliesHold()
{
    return {{"player aircraft", world.playerAircraftList.GetObject(0)->tables},
            {"enemy aircraft", world.enemyAircraftList.GetObject(0)->tables},
            {"helicopters", world.enemyHelicopterList.GetObject(0)->tables},
            {"rogues", world.enemyRogueList.GetObject(0)->tables},
            {"snake bosses", world.snakeBossList.GetObject(0)->tables},
            {"air bosses", world.bossList.GetObject(0)->tables},
            {"ground bosses", world.groundBossList.GetObject(0)->tables},
            {"ground units", world.groundUnitList.GetObject(0)->tables},
            {"air barriers", world.airBarrierList.GetObject(0)->tables}};
}

TEST(WorldTablesInAGame, EveryFamilyReadsTheOneTableAndANewGameTakesTheSettingsChosenSinceTheLast)
{
    ASSERT_TRUE(demo_world::Load()) << "the build makes the data folder";
    SavedGlobals saved;
    saved.Save(general.difficulty, general.graphicalComplexity, world.start.worldStartClock, world.start.worldRandomSeed);
    struct Case
    {
        uint32_t difficulty, complexity;
        double speedFactor, rateFactor;
    };
    for (const Case& c : {Case{0, 4, 0.8, 0.2}, Case{4, 1, 1.2, 0.8}, Case{2, 0, 1.0, 1.0}})
    {
        SCOPED_TRACE(::testing::Message() << "difficulty " << c.difficulty << ", complexity " << c.complexity);
        // Chosen between games, as the settings screen does.
        general.difficulty = c.difficulty;
        general.graphicalComplexity = c.complexity;
        ASSERT_TRUE(demo_world::StartLevel(7));
        for (const auto& [family, tables] : TablesTheFamiliesHold())
            EXPECT_EQ(tables, &worldTables) << family;
        EXPECT_EQ(worldTables.conversions.difficulty, c.difficulty);
        EXPECT_EQ(worldTables.conversions.graphicalComplexity, c.complexity);

        // An aircraft the game starts takes its record's values through them.
        demo_world::FillPools(1, 0);
        const EnemyAircraft* aircraft = world.enemyAircraftList.GetFirstLinkedObject();
        ASSERT_NE(aircraft, nullptr);
        EXPECT_DOUBLE_EQ(aircraft->maxSpeed, aircraft->properties.maxSpeed * c.speedFactor);
        EXPECT_DOUBLE_EQ(aircraft->awarenessDistance, aircraft->properties.awarenessDistance * c.speedFactor);
        EXPECT_DOUBLE_EQ(aircraft->smokeRate, aircraft->properties.damageSmokeRate * c.rateFactor);

        // So does an enemy's shot, from the table and not from the settings
        // changed since the game began (they reach it at the next game).
        general.difficulty = 4 - c.difficulty;
        const ProjectilePropertiesResource* bullet = nullptr;
        uint32_t kind = 0;
        for (; kind < projectileManager.ResourceCount() && bullet == nullptr; ++kind)
            if (projectileManager.GetProjectile(kind)->projectileType == ProjectilePropertiesResource::kBullet)
                bullet = projectileManager.GetProjectile(kind);
        ASSERT_NE(bullet, nullptr);
        // The pools were filled above: a free slot for it.
        world.effects.projectiles->TerminateAll();
        world.effects.projectiles->Update();
        Projectile* shot = nullptr;
        ASSERT_TRUE(world.effects.projectiles->StartProjectile(kind - 1, 0, 0, 0, 0, 1, 0, 0, &shot,
                                                               Projectile::kProjectileOwnerAirEnemy, false, 1.0));
        ASSERT_NE(shot, nullptr);
        EXPECT_DOUBLE_EQ(shot->speed, bullet->bulletSpeed * c.speedFactor);
        EXPECT_DOUBLE_EQ(shot->flightParticleRate, bullet->flightParticleRate * c.rateFactor);
        shot->Terminate(false);
    }
    world.control.gameActive = 0;
    saved.Restore();
    RefreshWorldTables(worldTables);
}

// The enemy families pick their per-stage values by the level stage the level
// set-up and the level script move: an aircraft started in a stage takes
// that stage's share of carrier runs.
TEST(WorldTablesInAGame, EnemyAircraftReadTheLevelStageTheLevelMoves)
{
    ASSERT_TRUE(demo_world::Load()) << "the build makes the data folder";
    SavedGlobals saved;
    saved.Save(general.levelStage, world.start.worldStartClock, world.start.worldRandomSeed);
    // Where the shell's services point the level's stage.
    saved.Set(world.control.levelStageSetting, &general.levelStage);
    ASSERT_TRUE(demo_world::StartLevel(7));
    EXPECT_EQ(worldTables.LevelStage(), 1) << "the level set-up starts the stage";
    for (const int32_t stage : {1, 3, 2})
    {
        general.levelStage = stage;
        const uint16_t before = world.enemyAircraftList.numberObjects;
        demo_world::FillPools(1, 0);
        ASSERT_GT(world.enemyAircraftList.numberObjects, before);
        EnemyAircraft* aircraft = nullptr;
        for (EnemyAircraft* a = world.enemyAircraftList.GetFirstLinkedObject(); a != nullptr;
             a = world.enemyAircraftList.GetNextLinkedObject())
            aircraft = a; // the newest is linked last
        ASSERT_NE(aircraft, nullptr);
        const auto& p = aircraft->properties;
        const float chance = stage == 2 ? p.bombChancePhase2 : stage == 3 ? p.bombChancePhase3 : p.bombChancePhase1;
        EXPECT_EQ(aircraft->levelPhaseSeen, stage);
        EXPECT_DOUBLE_EQ(aircraft->carrierRunShare, 0.01 * chance) << "stage " << stage;
    }
    world.control.gameActive = 0;
}

} // namespace
