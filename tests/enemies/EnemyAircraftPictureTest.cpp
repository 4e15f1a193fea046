// The demo enemy aircraft drawn in a real GL context from the data builder's
// scenario, saved as "enemy-aircraft-poses.png" in the build tree: the four
// kinds in level flight, the fighter banked and rolled past the vertical, the
// interceptor pulling up in a loop with its afterburner glow, the bomber
// smoking from three points after heavy hits, the fighter flashing in a
// flicker crash, and the fighter's death explosion with its fading body.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "EnemyAircraftList.h"
#include "EnemyAircraftManager.h"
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

constexpr int kTile = GLCanvas::kSize;
constexpr double kPi = 3.14159265358979323846;

TEST(EnemyAircraftPicture, TheDemoKindsInTheirPoses)
{
    if (!GLCanvas::Begin())
        GTEST_SKIP() << "No OpenGL context: " << GLTestContext::FailureText();
    EnemyPictureStage stage;
    ASSERT_NO_FATAL_FAILURE(stage.Open(22000, 22099));
    auto manager = std::make_unique<EnemyAircraftManager>();
    manager->tables = &stage.tables;
    ASSERT_TRUE(manager->Initialize());
    manager->ReadEnemyAircraftResources(&stage.scenario, nullptr); // the weapons are not there yet
    stage.Close();
    ASSERT_EQ(manager->ResourceCount(), 4u);
    uint32_t count = 0;
    EXPECT_TRUE(manager->StatusAircraftHaveNormalImages(&count));
    EXPECT_TRUE(manager->StatusAircraftHaveDeathExplosions(&count));

    WorldTables tables = stage.tables;
    tables.records.enemyAircraft = manager.get();
    auto pool = std::make_unique<EnemyAircraftList>();
    pool->tables = &tables;
    PlayerAircraftList players; // none controlled
    pool->playerAircraftList = &players;
    pool->effects = &stage.pools;
    pool->random = &world.random;
    ASSERT_TRUE(pool->Initialize());
    pool->RaiseActiveLimit(20);

    auto start = [&](uint32_t kind) {
        EnemyAircraft* a = nullptr;
        EXPECT_TRUE(pool->StartEnemyAircraft(kind, 0, 0, 0, 32, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0,
                                             true, &a));
        if (a != nullptr)
        {
            a->speed = 0; // held in the middle of its tile
            a->nextDecisionTime = 1e9;
        }
        return a;
    };
    auto retire = [&](EnemyAircraft* a) {
        a->mode = EnemyAircraft::kAircraftInactive;
        pool->Update();
        stage.ClearParticles();
    };

    // The four kinds in level flight.
    for (uint32_t kind = 0; kind < 4; kind++)
    {
        EnemyAircraft* a = start(kind);
        ASSERT_NE(a, nullptr);
        stage.Step(a, 0.05);
        EXPECT_EQ(a->currentImage, manager->GetAircraftImages(kind)->normalImage);
        stage.Pose(a, false);
        retire(a);
    }
    // The fighter banked, then rolled past the vertical.
    EnemyAircraft* gadfly = start(0);
    ASSERT_NE(gadfly, nullptr);
    stage.Step(gadfly, 0.05);
    gadfly->roll = 40;
    gadfly->SetRollingImage();
    EXPECT_EQ(gadfly->currentImage, manager->GetAircraftImages(0)->rollingImage);
    stage.Pose(gadfly, false);
    gadfly->roll = 130;
    gadfly->SetRollingImage();
    EXPECT_EQ(gadfly->currentImage, manager->GetAircraftImages(0)->fullRollImage);
    stage.Pose(gadfly, false);
    retire(gadfly);
    // The interceptor pulling up, its glow behind it.
    EnemyAircraft* lancer = start(2);
    ASSERT_NE(lancer, nullptr);
    stage.Step(lancer, 0.05);
    lancer->loop = 60;
    lancer->altitude = 40;
    lancer->SetLoopingImage();
    EXPECT_EQ(lancer->currentImage, manager->GetAircraftImages(2)->loopingImage);
    ASSERT_NE(lancer->images.glowImage, nullptr);
    lancer->loopCos = 0.5; // the glow's offset shortens with the loop
    stage.Pose(lancer, false);
    {
        // In level flight the interceptor's glow burns 30 units behind its centre, orange.
        const uint8_t* glow = GLCanvas::Pixel(stage.tiles[2], kTile / 2, kTile / 2 - 33);
        EXPECT_GT(glow[0], glow[2] + 40) << int(glow[0]) << " " << int(glow[1]) << " " << int(glow[2]);
    }
    retire(lancer);
    // The bomber after heavy hits: smoke from all three points.
    EnemyAircraft* carrion = start(1);
    ASSERT_NE(carrion, nullptr);
    stage.Step(carrion, 0.05);
    EXPECT_FALSE(carrion->DamageAircraft(carrion->maxHitPoints * 0.75, 0, 0));
    stage.Step(carrion, 0.8);
    EXPECT_GT(stage.particlePool->numberObjects, 20) << "the smoke trails";
    stage.Pose(carrion, true);
    retire(carrion);
    // The fighter shot down: seeds are tried for a flicker crash, then for
    // the explosion at once.
    for (uint32_t wanted : {uint32_t(EnemyAircraft::kAircraftFlickerCrash), uint32_t(EnemyAircraft::kAircraftExploding)})
    {
        EnemyAircraft* doomed = nullptr;
        for (uint32_t seed = 1; seed < 200; seed++)
        {
            doomed = start(0);
            ASSERT_NE(doomed, nullptr);
            stage.Step(doomed, 0.02);
            world.random.Seed(seed * 0x9E3779B9u); // seeds spread over the generator's range
            ASSERT_TRUE(doomed->DamageAircraft(1000, 0, 0));
            if (doomed->mode == wanted)
                break;
            retire(doomed);
            doomed = nullptr;
        }
        ASSERT_NE(doomed, nullptr);
        if (wanted == EnemyAircraft::kAircraftFlickerCrash)
        {
            // Into a flash window.
            stage.state->RunUntil([&] { return stage.state->timer.clock > doomed->flickerStart + 0.01; },
                           [&] { doomed->Update(); }, 1.0);
            stage.Pose(doomed, false);
        }
        else
        {
            stage.Step(doomed, 0.2);
            EXPECT_GT(doomed->deathFraction, 0.2);
            stage.Pose(doomed, true);
        }
        retire(doomed);
    }

    stage.WritePoses("enemy-aircraft-poses.png");
    (void)kPi;
}

} // namespace
