// The demo enemy aircraft drawn in a real GL context from the data builder's
// scenario, saved as "enemy-aircraft-poses.png" in the build tree: the four
// kinds in level flight, the fighter banked and rolled past the vertical, the
// interceptor pulling up in a loop with its afterburner glow, the bomber
// smoking from three points after heavy hits, the fighter flashing in a
// flicker crash, and the fighter's death explosion with its fading body.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "DebrisList.h"
#include "DebrisManager.h"
#include "EffectsTestState.h"
#include "EnemyAircraftList.h"
#include "EnemyAircraftManager.h"
#include "ExplosionManager.h"
#include "GLCanvas.h"
#include "GLTestContext.h"
#include "MFile.h"
#include "MPath.h"
#include "MResourceFile.h"
#include "ParticleList.h"
#include "ParticleManager.h"
#include "RandomNumber.h"
#include "SavedGlobals.h"
#include "Transformation.h"
#include "Trigonometry.h"

namespace {

constexpr int kTile = GLCanvas::kSize;
constexpr double kPi = 3.14159265358979323846;

TEST(EnemyAircraftPicture, TheDemoKindsInTheirPoses)
{
    if (!GLCanvas::Begin())
        GTEST_SKIP() << "No OpenGL context: " << GLTestContext::FailureText();
    SavedGlobals saved(ParticleManager::particleManager, ParticleList::particleList, DebrisManager::debrisManager,
                       DebrisList::debrisList, ExplosionManager::explosionManager,
                       EnemyAircraftManager::enemyAircraftManager, EnemyAircraftList::enemyAircraftList,
                       RandomNumber::currentSeed, MFile::currentEndianness, Transformation::shipTargetX,
                       Transformation::shipTargetY, Transformation::shipTargetDisplayX,
                       Transformation::shipTargetDisplayY, Transformation::visibleAreaLeft,
                       Transformation::visibleAreaRight, Transformation::visibleAreaBottom,
                       Transformation::visibleAreaTop, EnemyAircraft::enemyUnitsFrozen);
    ASSERT_TRUE(trigonometry.Initialize());
    EffectsTestState state(256, 256);
    auto particles = std::make_unique<ParticleManager>();
    ASSERT_TRUE(particles->Initialize());
    auto particlePool = std::make_unique<ParticleList>();
    ASSERT_TRUE(particlePool->InitializeParticles());
    auto debris = std::make_unique<DebrisManager>();
    ASSERT_TRUE(debris->Initialize());
    auto debrisPool = std::make_unique<DebrisList>();
    ASSERT_TRUE(debrisPool->Initialize());
    auto explosions = std::make_unique<ExplosionManager>();
    ASSERT_TRUE(explosions->Initialize());
    auto manager = std::make_unique<EnemyAircraftManager>();
    ASSERT_TRUE(manager->Initialize());

    MPath folder;
    FSRef reference{std::filesystem::absolute("Orvex Saltra Data/Scenarios").string()};
    ASSERT_TRUE(folder.InitializePathFromDirectoryFSRef(&reference));
    MResourceFile scenario;
    ASSERT_TRUE(scenario.OpenResourceFile(&folder, "Orvex Saltra.orvx"));
    ASSERT_TRUE(state.sprites->InitializeNewSprites(&scenario, 22000, 22099, nullptr));
    ASSERT_TRUE(state.sprites->InitializeNewSprites(&scenario, 29000, 29002, nullptr));
    ASSERT_TRUE(particles->ReadParticleResources(&scenario, nullptr));
    ASSERT_TRUE(debris->ReadDebrisResources(&scenario, nullptr));
    ASSERT_TRUE(explosions->ReadExplosionResources(&scenario, nullptr));
    manager->ReadEnemyAircraftResources(&scenario, nullptr); // the weapons are not there yet
    scenario.CloseResourceFile();
    MFile::currentEndianness = MFile::hostEndianness;
    ASSERT_EQ(manager->ResourceCount(), 4u);
    uint32_t count = 0;
    EXPECT_TRUE(manager->StatusAircraftHaveNormalImages(&count));
    EXPECT_TRUE(manager->StatusAircraftHaveDeathExplosions(&count));

    auto pool = std::make_unique<EnemyAircraftList>();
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
    auto step = [&](EnemyAircraft* a, double seconds) {
        state.Run(seconds, [&] {
            a->Update();
            particlePool->Update();
            debrisPool->Update();
        });
    };
    std::vector<std::vector<uint8_t>> tiles;
    auto pose = [&](EnemyAircraft* a, bool effects) {
        GLCanvas::Begin(0, 0, 0.12, 0.22, 0.32);
        Transformation::shipTargetX = Transformation::shipTargetY = 0;
        Transformation::shipTargetDisplayX = Transformation::shipTargetDisplayY = kTile / 2;
        Transformation::visibleAreaLeft = Transformation::visibleAreaBottom = 0;
        Transformation::visibleAreaRight = Transformation::visibleAreaTop = kTile;
        glEnable(GL_BLEND);
        a->DrawShadow();
        a->DrawGlow();
        glColor4f(1, 1, 1, 1);
        a->Draw();
        if (effects)
        {
            debrisPool->Draw();
            particlePool->DrawParticles();
        }
        tiles.push_back(GLCanvas::Read());
    };
    auto retire = [&](EnemyAircraft* a) {
        a->mode = EnemyAircraft::kAircraftInactive;
        pool->Update();
        for (Particle* p = particlePool->GetFirstLinkedObject(); p != nullptr; p = particlePool->GetNextLinkedObject())
            p->objectActive = false;
        particlePool->Update();
    };

    // The four kinds in level flight.
    for (uint32_t kind = 0; kind < 4; kind++)
    {
        EnemyAircraft* a = start(kind);
        ASSERT_NE(a, nullptr);
        step(a, 0.05);
        EXPECT_EQ(a->currentImage, manager->GetAircraftImages(kind)->normalImage);
        pose(a, false);
        retire(a);
    }
    // The fighter banked, then rolled past the vertical.
    EnemyAircraft* gadfly = start(0);
    ASSERT_NE(gadfly, nullptr);
    step(gadfly, 0.05);
    gadfly->roll = 40;
    gadfly->SetRollingImage();
    EXPECT_EQ(gadfly->currentImage, manager->GetAircraftImages(0)->rollingImage);
    pose(gadfly, false);
    gadfly->roll = 130;
    gadfly->SetRollingImage();
    EXPECT_EQ(gadfly->currentImage, manager->GetAircraftImages(0)->fullRollImage);
    pose(gadfly, false);
    retire(gadfly);
    // The interceptor pulling up, its glow behind it.
    EnemyAircraft* lancer = start(2);
    ASSERT_NE(lancer, nullptr);
    step(lancer, 0.05);
    lancer->loop = 60;
    lancer->altitude = 40;
    lancer->SetLoopingImage();
    EXPECT_EQ(lancer->currentImage, manager->GetAircraftImages(2)->loopingImage);
    ASSERT_NE(lancer->images.glowImage, nullptr);
    lancer->loopCos = 0.5; // the glow's offset shortens with the loop
    pose(lancer, false);
    {
        // In level flight the interceptor's glow burns 30 units behind its centre, orange.
        const uint8_t* glow = GLCanvas::Pixel(tiles[2], kTile / 2, kTile / 2 - 33);
        EXPECT_GT(glow[0], glow[2] + 40) << int(glow[0]) << " " << int(glow[1]) << " " << int(glow[2]);
    }
    retire(lancer);
    // The bomber after heavy hits: smoke from all three points.
    EnemyAircraft* carrion = start(1);
    ASSERT_NE(carrion, nullptr);
    step(carrion, 0.05);
    EXPECT_FALSE(carrion->DamageAircraft(carrion->maxHitPoints * 0.75, 0, 0));
    step(carrion, 0.8);
    EXPECT_GT(particlePool->numberObjects, 20) << "the smoke trails";
    pose(carrion, true);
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
            step(doomed, 0.02);
            RandomNumber::Seed(seed * 0x9E3779B9u); // seeds spread over the generator's range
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
            state.RunUntil([&] { return state.timer.clock > doomed->flickerStart + 0.01; },
                           [&] { doomed->Update(); }, 1.0);
            pose(doomed, false);
        }
        else
        {
            step(doomed, 0.2);
            EXPECT_GT(doomed->deathFraction, 0.2);
            pose(doomed, true);
        }
        retire(doomed);
    }

    const int width = kTile * static_cast<int>(tiles.size());
    std::vector<uint8_t> picture(static_cast<size_t>(width) * kTile * 4);
    for (size_t t = 0; t < tiles.size(); t++)
    {
        int differing = 0;
        for (int y = kTile / 2 - 12; y < kTile / 2 + 12; y++)
            for (int x = kTile / 2 - 12; x < kTile / 2 + 12; x++)
            {
                const uint8_t* p = GLCanvas::Pixel(tiles[t], x, y);
                differing += std::abs(p[0] - 31) + std::abs(p[1] - 56) + std::abs(p[2] - 82) > 40;
            }
        EXPECT_GT(differing, 40) << "tile " << t << " shows something at its centre";
        for (int y = 0; y < kTile; y++)
            std::memcpy(&picture[(static_cast<size_t>(y) * width + t * kTile) * 4],
                        GLCanvas::Pixel(tiles[t], 0, y), static_cast<size_t>(kTile) * 4);
    }
    EXPECT_TRUE(GLCanvas::WritePNG("enemy-aircraft-poses.png", picture, width, kTile));
    (void)kPi;
}

} // namespace
