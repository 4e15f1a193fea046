// The demo snake boss drawn in a real GL context from the data builder's
// scenario, saved as "snake-boss-poses.png" in the build tree: the Marsh
// Serpent laid out straight with the turret on its head, then curled after a hard turn, shaking and faded
// while it arrives, darkened part by part after hits on its whole body, and
// tinted red in its dying sequence among its explosions; once destroyed it
// is drawn no more.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "Collisions.h"
#include "DebrisList.h"
#include "DebrisManager.h"
#include "EffectPools.h"
#include "EffectsTestState.h"
#include "ExplosionManager.h"
#include "GLCanvas.h"
#include "GLTestContext.h"
#include "MFile.h"
#include "MPath.h"
#include "MResourceFile.h"
#include "ParticleList.h"
#include "ParticleManager.h"
#include "RandomNumber.h"
#include "RecordTables.h"
#include "SavedGlobals.h"
#include "SharedWorld.h"
#include "SnakeBossList.h"
#include "SnakeBossManager.h"
#include "ViewTransform.h"
#include "Trigonometry.h"
#include "TurretManager.h"
#include "World.h"

namespace {

constexpr int kTile = GLCanvas::kSize;
constexpr double kPi = 3.14159265358979323846;

TEST(SnakeBossPicture, TheDemoSerpentInItsPoses)
{
    if (!GLCanvas::Begin())
        GTEST_SKIP() << "No OpenGL context: " << GLTestContext::FailureText();
    SavedGlobals saved(world.random, MFile::currentEndianness);
    // The view of one tile, the world's origin at its middle: the poses are
    // drawn through it, and the pool is lent it.
    ViewTransform view;
    view.SetVisibleArea(kTile, kTile);
    view.shipTargetDisplayX = view.shipTargetDisplayY = kTile / 2;
    ASSERT_TRUE(trigonometry.Initialize());
    EffectsTestState state(256, 256);
    // The kinds the serpent's records name are the test's own (its turret's
    // weapon is not loaded: an empty manager), through a table of its own.
    WorldTables effectTables = *EmptyRecordTables();
    auto particles = std::make_unique<ParticleManager>();
    ASSERT_TRUE(particles->Initialize());
    effectTables.records.particles = particles.get();
    auto particlePool = std::make_unique<ParticleList>();
    particlePool->tables = &effectTables;
    particlePool->videoTimer = &state.timer;
    ASSERT_TRUE(particlePool->InitializeParticles());
    auto debris = std::make_unique<DebrisManager>();
    debris->tables = &effectTables;
    ASSERT_TRUE(debris->Initialize());
    auto debrisPool = std::make_unique<DebrisList>();
    EffectPools pools;
    pools.particles = particlePool.get();
    pools.debris = debrisPool.get();
    pools.view = &view;
    pools.timer = &state.timer;
    debrisPool->effects = &pools;
    effectTables.records.debris = debris.get();
    debrisPool->tables = &effectTables;
    ASSERT_TRUE(debrisPool->Initialize());
    auto explosions = std::make_unique<ExplosionManager>();
    effectTables.records.explosions = explosions.get();
    explosions->tables = &effectTables;
    ASSERT_TRUE(explosions->Initialize());
    auto turrets = std::make_unique<TurretManager>();
    effectTables.records.turrets = turrets.get();
    turrets->tables = &effectTables;
    ASSERT_TRUE(turrets->Initialize());
    auto manager = std::make_unique<SnakeBossManager>();
    manager->tables = &effectTables;
    ASSERT_TRUE(manager->Initialize());

    MPath folder;
    FSRef reference{std::filesystem::absolute("Orvex Saltra Data/Scenarios").string()};
    ASSERT_TRUE(folder.InitializePathFromDirectoryFSRef(&reference));
    MResourceFile scenario;
    ASSERT_TRUE(scenario.OpenResourceFile(&folder, "Orvex Saltra.orvx"));
    ASSERT_TRUE(state.sprites->InitializeNewSprites(&scenario, 24600, 24799, nullptr));
    ASSERT_TRUE(state.sprites->InitializeNewSprites(&scenario, 23200, 23399, nullptr));
    turrets->ReadTurretResources(&scenario, nullptr); // the weapons are not there: the turret stays silent
    ASSERT_TRUE(state.sprites->InitializeNewSprites(&scenario, 29000, 29002, nullptr));
    ASSERT_TRUE(particles->ReadParticleResources(&scenario, nullptr));
    ASSERT_TRUE(debris->ReadDebrisResources(&scenario, nullptr));
    ASSERT_TRUE(explosions->ReadExplosionResources(&scenario, nullptr));
    manager->ReadSnakeBossResources(&scenario, nullptr); // the goodies and sounds are not loaded here
    scenario.CloseResourceFile();
    MFile::currentEndianness = MFile::hostEndianness;
    ASSERT_EQ(manager->ResourceCount(), 1u);
    uint32_t count = 0;
    EXPECT_TRUE(manager->StatusSnakeBossesHaveImages(&count));
    EXPECT_TRUE(manager->StatusSnakeBossesHaveCollisionCircles(&count));
    EXPECT_TRUE(manager->StatusSnakeBossesHaveDeathExplosions(&count));

    world.field.Initialize();
    world.field.SetCollisionField(-4000, 4000, -4000, 4000);
    WorldTables tables = effectTables;
    tables.records.snakeBosses = manager.get();
    auto pool = std::make_unique<SnakeBossList>();
    pool->collisions = &world.field;
    pool->tables = &tables;
    pool->effects = &pools;
    pool->random = &world.random;
    ASSERT_TRUE(pool->Initialize());
    auto step = [&](SnakeBoss* boss, double seconds) {
        state.Run(seconds, [&] {
            world.field.ClearSectors();
            boss->Update();
            particlePool->Update();
            debrisPool->Update();
        });
    };
    std::vector<std::vector<uint8_t>> tiles;
    auto pose = [&](SnakeBoss* boss, bool effects) {
        GLCanvas::Begin(0, 0, 0.12, 0.22, 0.32);
        glEnable(GL_BLEND);
        glColor4f(1, 1, 1, 1);
        boss->Draw(view);
        if (effects)
        {
            debrisPool->Draw(view);
            particlePool->DrawParticles(view);
        }
        tiles.push_back(GLCanvas::Read());
    };
    // Straight, head at the top; held in place with its heading mode fixed.
    SnakeBoss* boss = nullptr;
    ASSERT_TRUE(pool->StartSnakeBoss(0, 0, 120, 0, &boss));
    boss->motion.nextHeadingModeTime = 1e9;
    boss->motion.speed = 0;
    step(boss, 0.02);
    EXPECT_EQ(boss->damage.partCount, 8u);
    EXPECT_EQ(boss->armament.headTurretSlots.active[0], 1u) << "the head's turret is drawn";
    pose(boss, false);
    // A hard turn on the spot curls the body round behind the head.
    boss->motion.targetHeading = kPi * 0.9;
    boss->body.frontX = 60;
    boss->body.frontY = 40;
    step(boss, 1.5);
    pose(boss, false);
    // Arriving: faded and shaking.
    boss->arrived = 0;
    boss->arrivalStartTime = static_cast<float>(state.timer.clock);
    step(boss, 2.0);
    EXPECT_GT(boss->fadeFactor, 0.4f);
    pose(boss, false);
    boss->arrived = 1;
    // Hits on the whole body darken every part, pulsing along it.
    EXPECT_FALSE(boss->DamageSnakeBoss(boss->maxHitPoints * 0.6, boss->body.headCentreX, boss->body.headCentreY));
    step(boss, 0.1);
    pose(boss, false);
    const std::vector<uint8_t> darker = tiles.back();
    step(boss, 0.12);
    pose(boss, false);
    EXPECT_NE(darker, tiles.back()) << "the darkening pulses";
    tiles.pop_back();
    // The death: red, exploding, sinking.
    EXPECT_TRUE(boss->DamageSnakeBoss(boss->maxHitPoints, boss->body.headCentreX, boss->body.headCentreY));
    EXPECT_EQ(boss->state, SnakeBoss::kDying);
    step(boss, 0.8);
    EXPECT_GT(boss->damage.dyingProgress, 0.3);
    EXPECT_GT(particlePool->numberObjects, 10) << "explosions burst along the body";
    pose(boss, true);

    // Destroyed, and then inactive until the pool lets it go, the serpent
    // and its mounts are drawn no more.
    state.RunUntil([&] { return boss->state != SnakeBoss::kDying; },
                   [&] {
                       world.field.ClearSectors();
                       boss->Update();
                   },
                   30.0);
    ASSERT_EQ(boss->state, SnakeBoss::kDestroyed);
    ASSERT_EQ(boss->active, 1u);
    const std::vector<uint8_t> background = [&] {
        GLCanvas::Begin(0, 0, 0.12, 0.22, 0.32);
        return GLCanvas::Read();
    }();
    for (const char* gone : {"destroyed", "inactive"})
    {
        SCOPED_TRACE(gone);
        pose(boss, false);
        ASSERT_EQ(tiles.back().size(), background.size());
        size_t drawn = 0;
        for (size_t i = 0; i < background.size(); i++)
            drawn += tiles.back()[i] != background[i] ? 1 : 0;
        EXPECT_EQ(drawn, 0u) << "bytes of the tile the serpent or its mounts changed";
        tiles.pop_back();
        boss->Update();
    }
    EXPECT_EQ(boss->active, 0u);

    const int width = kTile * static_cast<int>(tiles.size());
    std::vector<uint8_t> picture(static_cast<size_t>(width) * kTile * 4);
    for (size_t t = 0; t < tiles.size(); t++)
    {
        int differing = 0;
        for (int y = 0; y < kTile; y += 2)
            for (int x = 0; x < kTile; x += 2)
            {
                const uint8_t* p = GLCanvas::Pixel(tiles[t], x, y);
                differing += std::abs(p[0] - 31) + std::abs(p[1] - 56) + std::abs(p[2] - 82) > 40;
            }
        EXPECT_GT(differing, 400) << "tile " << t << " shows the serpent";
        for (int y = 0; y < kTile; y++)
            std::memcpy(&picture[(static_cast<size_t>(y) * width + t * kTile) * 4], GLCanvas::Pixel(tiles[t], 0, y),
                        static_cast<size_t>(kTile) * 4);
    }
    EXPECT_TRUE(GLCanvas::WritePNG("snake-boss-poses.png", picture, width, kTile));
}

} // namespace
