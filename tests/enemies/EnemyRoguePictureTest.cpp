// The demo rogue drawn in a real GL context from the data builder's
// scenario, saved as "enemy-rogue-poses.png" in the build tree: the Red
// Kestrel in flight, half faded in with its arrival jitter, smoking after a
// hit, its pilot's striped canopy beside the fading wreck, and the rogue
// flickering out of an escape.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "EnemyRogueList.h"
#include "EnemyRogueManager.h"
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

TEST(EnemyRoguePicture, TheDemoAceInItsPoses)
{
    if (!GLCanvas::Begin())
        GTEST_SKIP() << "No OpenGL context: " << GLTestContext::FailureText();
    EnemyPictureStage stage;
    ASSERT_NO_FATAL_FAILURE(stage.Open(23800, 23999));
    auto manager = std::make_unique<EnemyRogueManager>();
    manager->tables = &stage.tables;
    ASSERT_TRUE(manager->Initialize());
    manager->ReadEnemyRogueResources(&stage.scenario, nullptr); // the weapons and sounds are not read here
    stage.Close();
    ASSERT_EQ(manager->ResourceCount(), 1u);
    uint32_t count = 0;
    EXPECT_TRUE(manager->StatusRoguesHaveNormalImages(&count));
    EXPECT_TRUE(manager->StatusRoguesHaveNames(&count));
    ASSERT_NE(manager->GetRogueImages(0)->parachuteImage, nullptr);

    WorldTables tables = stage.tables;
    tables.records.enemyRogues = manager.get();
    auto pool = std::make_unique<EnemyRogueList>();
    pool->tables = &tables;
    PlayerAircraftList players; // none controlled
    pool->playerAircraftList = &players;
    pool->effects = &stage.pools;
    pool->random = &world.random;
    ASSERT_TRUE(pool->Initialize());
    auto start = [&]() {
        EnemyRogue* r = nullptr;
        EXPECT_TRUE(pool->StartEnemyRogue(0, 0, 0, 0.4, 32, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0, &r));
        if (r != nullptr)
        {
            r->speed = 0; // held in the middle of its tile
            r->nextDecisionTime = 1e9;
        }
        return r;
    };
    auto retire = [&](EnemyRogue* r) {
        r->mode = EnemyRogue::kRogueInactive;
        pool->Update();
        pool->Update();
        stage.ClearParticles();
    };

    // In flight, and half faded in: the fading body is lighter on the picture.
    EnemyRogue* ace = start();
    ASSERT_NE(ace, nullptr);
    stage.Step(ace, 0.05);
    EXPECT_EQ(ace->currentImage, manager->GetRogueImages(0)->normalImage);
    stage.Pose(ace, false);
    ace->arrived = 0;
    ace->arrivalFade = 0.6;
    ace->jitterX = 6;
    stage.Pose(ace, false);
    EXPECT_NE(stage.tiles[0], stage.tiles[1]) << "the arrival fade shows";
    ace->arrived = 1;
    ace->arrivalFade = ace->jitterX = 0;
    // Smoking after a hit.
    EXPECT_FALSE(ace->DamageRogue(ace->maxHitPoints * 0.5, 0, 0));
    stage.Step(ace, 0.8);
    EXPECT_GT(stage.particlePool->numberObjects, 5) << "the smoke trails";
    stage.Pose(ace, true);
    // Shot down: the pilot's canopy beside the fading wreck.
    for (uint32_t seed = 1; seed < 100; seed++)
    {
        world.random.Seed(seed * 0x9E3779B9u);
        if (ace->mode != EnemyRogue::kRogueFlying)
        {
            retire(ace);
            ace = start();
            ASSERT_NE(ace, nullptr);
            stage.Step(ace, 0.02);
        }
        ASSERT_TRUE(ace->DamageRogue(1000, 0, 0));
        if (ace->mode == EnemyRogue::kRogueExploding)
            break;
    }
    ASSERT_EQ(ace->mode, EnemyRogue::kRogueExploding);
    ASSERT_EQ(ace->parachute.active, 1u);
    stage.Step(ace, 0.2);
    // The canopy is held where the picture shows it, up and to the right.
    ace->parachute.x = 60;
    ace->parachute.y = 50;
    ace->parachute.sprite.x = 60;
    ace->parachute.sprite.y = 50;
    stage.Pose(ace, true);
    EXPECT_GT(EnemyPictureStage::Differing(stage.tiles.back(), kTile / 2 + 60, kTile / 2 + 50, 10), 100)
        << "the canopy is drawn";
    retire(ace);
    // Escaping: flickering out as an additive glow.
    ace = start();
    ASSERT_NE(ace, nullptr);
    stage.Step(ace, 0.05);
    ace->escapes = 1;
    ASSERT_TRUE(ace->DamageRogue(1000, 0, 0));
    ASSERT_EQ(ace->mode, EnemyRogue::kRogueEscaping);
    stage.Step(ace, 1.0);
    ace->speed = 0;
    ace->x = ace->y = 0;
    ace->escapeFlicker = 1;
    ace->jitterX = ace->jitterY = 0;
    stage.Pose(ace, false);
    retire(ace);

    stage.WritePoses("enemy-rogue-poses.png");
}

} // namespace
