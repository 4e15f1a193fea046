// The demo enemy helicopters drawn in a real GL context from the data
// builder's scenario, saved as "enemy-helicopter-poses.png" in the build
// tree: the scout and the gunship level with their rotors, the scout banked
// hard, the gunship pitched nose down and then smoking after a heavy hit,
// and the scout's death explosion with its fading body.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "EnemyHelicopterList.h"
#include "EnemyHelicopterManager.h"
#include "EnemyPictureStage.h"
#include "GLCanvas.h"
#include "GLTestContext.h"
#include "MFile.h"
#include "ParticleList.h"
#include "PlayerAircraftList.h"
#include "RandomNumber.h"
#include "SavedGlobals.h"
#include "SharedWorld.h"
#include "WorldTables.h"
#include "World.h"

namespace {

TEST(EnemyHelicopterPicture, TheDemoKindsInTheirPoses)
{
    if (!GLCanvas::Begin())
        GTEST_SKIP() << "No OpenGL context: " << GLTestContext::FailureText();
    EnemyPictureStage stage;
    ASSERT_NO_FATAL_FAILURE(stage.Open(22600, 22699));
    auto manager = std::make_unique<EnemyHelicopterManager>();
    manager->tables = &stage.tables;
    ASSERT_TRUE(manager->Initialize());
    manager->ReadEnemyHelicopterResources(&stage.scenario, nullptr); // the weapons are not there yet
    stage.Close();
    ASSERT_EQ(manager->ResourceCount(), 2u);
    uint32_t count = 0;
    EXPECT_TRUE(manager->StatusHelicopterHaveNormalImages(&count));
    EXPECT_TRUE(manager->StatusHelicopterHaveDeathExplosions(&count));

    WorldTables tables = stage.tables;
    tables.records.enemyHelicopters = manager.get();
    auto pool = std::make_unique<EnemyHelicopterList>();
    pool->tables = &tables;
    PlayerAircraftList players; // none controlled
    pool->playerAircraftList = &players;
    pool->effects = &stage.pools;
    pool->random = &world.random;
    ASSERT_TRUE(pool->Initialize());
    auto start = [&](uint32_t kind) {
        EnemyHelicopter* h = nullptr;
        EXPECT_TRUE(pool->StartEnemyHelicopter(kind, 0, 0, 0.4, 32, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0,
                                               0, &h));
        if (h != nullptr)
        {
            h->speed = 0; // held in the middle of its tile
            h->nextDecisionTime = 1e9;
        }
        return h;
    };
    auto retire = [&](EnemyHelicopter* h) {
        h->mode = EnemyHelicopter::kHelicopterInactive;
        pool->Update();
        stage.ClearParticles();
    };

    // Both kinds level, their rotors turning: a rotor drawn at two angles
    // differs near its hub.
    for (uint32_t kind = 0; kind < 2; kind++)
    {
        EnemyHelicopter* h = start(kind);
        ASSERT_NE(h, nullptr);
        stage.Step(h, 0.05);
        EXPECT_EQ(h->currentImage, manager->GetHelicopterImages(kind)->normalImage);
        EXPECT_EQ(h->rotor.drawn, 1u);
        EXPECT_EQ(h->secondRotor.drawn, kind == 1 ? 1u : 0u);
        h->rotor.angle = h->secondRotor.angle = 0.3;
        stage.Pose(h, false);
        const std::vector<uint8_t> first = stage.tiles.back();
        h->rotor.angle = h->secondRotor.angle = 1.1;
        stage.Pose(h, false);
        EXPECT_NE(first, stage.tiles.back()) << "the rotor turns on the picture";
        stage.tiles.pop_back();
        retire(h);
    }
    // The scout banked hard.
    EnemyHelicopter* wasp = start(0);
    ASSERT_NE(wasp, nullptr);
    stage.Step(wasp, 0.05);
    wasp->roll = 22;
    wasp->SetRollingImage();
    EXPECT_EQ(wasp->currentImage, manager->GetHelicopterImages(0)->rollingImage);
    stage.Pose(wasp, false);
    retire(wasp);
    // The gunship pitched nose down, then smoking after a heavy hit.
    EnemyHelicopter* hornet = start(1);
    ASSERT_NE(hornet, nullptr);
    stage.Step(hornet, 0.05);
    hornet->pitch = -25;
    hornet->SetPitchingImage();
    EXPECT_EQ(hornet->currentImage, manager->GetHelicopterImages(1)->pitchingImage);
    stage.Pose(hornet, false);
    hornet->pitch = 0;
    EXPECT_FALSE(hornet->DamageHelicopter(hornet->maxHitPoints * 0.7, 0, 0));
    stage.Step(hornet, 0.8);
    EXPECT_GT(stage.particlePool->numberObjects, 10) << "the smoke trails";
    stage.Pose(hornet, true);
    retire(hornet);
    // The scout shot down: seeds are tried for the explosion at once.
    EnemyHelicopter* doomed = nullptr;
    for (uint32_t seed = 1; seed < 100; seed++)
    {
        doomed = start(0);
        ASSERT_NE(doomed, nullptr);
        stage.Step(doomed, 0.02);
        world.random.Seed(seed * 0x9E3779B9u);
        ASSERT_TRUE(doomed->DamageHelicopter(1000, 0, 0));
        if (doomed->mode == EnemyHelicopter::kHelicopterExploding)
            break;
        retire(doomed);
        doomed = nullptr;
    }
    ASSERT_NE(doomed, nullptr);
    stage.Step(doomed, 0.2);
    EXPECT_GT(doomed->deathFraction, 0.2);
    stage.Pose(doomed, true);
    retire(doomed);

    stage.WritePoses("enemy-helicopter-poses.png");
}

} // namespace
