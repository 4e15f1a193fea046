// The demo enemy helicopters drawn in a real GL context from the data
// builder's scenario, saved as "enemy-helicopter-poses.png" in the build
// tree: the scout and the gunship level with their rotors, the scout banked
// hard, the gunship pitched nose down and then smoking after a heavy hit,
// and the scout's death explosion with its fading body.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "DebrisList.h"
#include "DebrisManager.h"
#include "EffectsTestState.h"
#include "EnemyHelicopterList.h"
#include "EnemyHelicopterManager.h"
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

TEST(EnemyHelicopterPicture, TheDemoKindsInTheirPoses)
{
    if (!GLCanvas::Begin())
        GTEST_SKIP() << "No OpenGL context: " << GLTestContext::FailureText();
    SavedGlobals saved(ParticleManager::particleManager, ParticleList::particleList, DebrisManager::debrisManager,
                       DebrisList::debrisList, ExplosionManager::explosionManager,
                       EnemyHelicopterManager::enemyHelicopterManager, EnemyHelicopterList::enemyHelicopterList,
                       RandomNumber::currentSeed, MFile::currentEndianness, Transformation::shipTargetX,
                       Transformation::shipTargetY, Transformation::shipTargetDisplayX,
                       Transformation::shipTargetDisplayY, Transformation::visibleAreaLeft,
                       Transformation::visibleAreaRight, Transformation::visibleAreaBottom,
                       Transformation::visibleAreaTop, EnemyHelicopter::enemyUnitsFrozen);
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
    auto manager = std::make_unique<EnemyHelicopterManager>();
    ASSERT_TRUE(manager->Initialize());

    MPath folder;
    FSRef reference{std::filesystem::absolute("Orvex Saltra Data/Scenarios").string()};
    ASSERT_TRUE(folder.InitializePathFromDirectoryFSRef(&reference));
    MResourceFile scenario;
    ASSERT_TRUE(scenario.OpenResourceFile(&folder, "Orvex Saltra.orvx"));
    ASSERT_TRUE(state.sprites->InitializeNewSprites(&scenario, 22600, 22699, nullptr));
    ASSERT_TRUE(state.sprites->InitializeNewSprites(&scenario, 29000, 29002, nullptr));
    ASSERT_TRUE(particles->ReadParticleResources(&scenario, nullptr));
    ASSERT_TRUE(debris->ReadDebrisResources(&scenario, nullptr));
    ASSERT_TRUE(explosions->ReadExplosionResources(&scenario, nullptr));
    manager->ReadEnemyHelicopterResources(&scenario, nullptr); // the weapons are not there yet
    scenario.CloseResourceFile();
    MFile::currentEndianness = MFile::hostEndianness;
    ASSERT_EQ(manager->ResourceCount(), 2u);
    uint32_t count = 0;
    EXPECT_TRUE(manager->StatusHelicopterHaveNormalImages(&count));
    EXPECT_TRUE(manager->StatusHelicopterHaveDeathExplosions(&count));

    auto pool = std::make_unique<EnemyHelicopterList>();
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
    auto step = [&](EnemyHelicopter* h, double seconds) {
        state.Run(seconds, [&] {
            h->Update();
            particlePool->Update();
            debrisPool->Update();
        });
    };
    std::vector<std::vector<uint8_t>> tiles;
    auto pose = [&](EnemyHelicopter* h, bool effects) {
        GLCanvas::Begin(0, 0, 0.12, 0.22, 0.32);
        Transformation::shipTargetX = Transformation::shipTargetY = 0;
        Transformation::shipTargetDisplayX = Transformation::shipTargetDisplayY = kTile / 2;
        Transformation::visibleAreaLeft = Transformation::visibleAreaBottom = 0;
        Transformation::visibleAreaRight = Transformation::visibleAreaTop = kTile;
        glEnable(GL_BLEND);
        h->DrawShadow();
        h->DrawGlow();
        glColor4f(1, 1, 1, 1);
        h->Draw();
        if (effects)
        {
            debrisPool->Draw();
            particlePool->DrawParticles();
        }
        tiles.push_back(GLCanvas::Read());
    };
    auto retire = [&](EnemyHelicopter* h) {
        h->mode = EnemyHelicopter::kHelicopterInactive;
        pool->Update();
        for (Particle* p = particlePool->GetFirstLinkedObject(); p != nullptr; p = particlePool->GetNextLinkedObject())
            p->objectActive = false;
        particlePool->Update();
    };

    // Both kinds level, their rotors turning: a rotor drawn at two angles
    // differs near its hub.
    for (uint32_t kind = 0; kind < 2; kind++)
    {
        EnemyHelicopter* h = start(kind);
        ASSERT_NE(h, nullptr);
        step(h, 0.05);
        EXPECT_EQ(h->currentImage, manager->GetHelicopterImages(kind)->normalImage);
        EXPECT_EQ(h->rotor.drawn, 1u);
        EXPECT_EQ(h->secondRotor.drawn, kind == 1 ? 1u : 0u);
        h->rotor.angle = h->secondRotor.angle = 0.3;
        pose(h, false);
        const std::vector<uint8_t> first = tiles.back();
        h->rotor.angle = h->secondRotor.angle = 1.1;
        pose(h, false);
        EXPECT_NE(first, tiles.back()) << "the rotor turns on the picture";
        tiles.pop_back();
        retire(h);
    }
    // The scout banked hard.
    EnemyHelicopter* wasp = start(0);
    ASSERT_NE(wasp, nullptr);
    step(wasp, 0.05);
    wasp->roll = 22;
    wasp->SetRollingImage();
    EXPECT_EQ(wasp->currentImage, manager->GetHelicopterImages(0)->rollingImage);
    pose(wasp, false);
    retire(wasp);
    // The gunship pitched nose down, then smoking after a heavy hit.
    EnemyHelicopter* hornet = start(1);
    ASSERT_NE(hornet, nullptr);
    step(hornet, 0.05);
    hornet->pitch = -25;
    hornet->SetPitchingImage();
    EXPECT_EQ(hornet->currentImage, manager->GetHelicopterImages(1)->pitchingImage);
    pose(hornet, false);
    hornet->pitch = 0;
    EXPECT_FALSE(hornet->DamageHelicopter(hornet->maxHitPoints * 0.7, 0, 0));
    step(hornet, 0.8);
    EXPECT_GT(particlePool->numberObjects, 10) << "the smoke trails";
    pose(hornet, true);
    retire(hornet);
    // The scout shot down: seeds are tried for the explosion at once.
    EnemyHelicopter* doomed = nullptr;
    for (uint32_t seed = 1; seed < 100; seed++)
    {
        doomed = start(0);
        ASSERT_NE(doomed, nullptr);
        step(doomed, 0.02);
        RandomNumber::Seed(seed * 0x9E3779B9u);
        ASSERT_TRUE(doomed->DamageHelicopter(1000, 0, 0));
        if (doomed->mode == EnemyHelicopter::kHelicopterExploding)
            break;
        retire(doomed);
        doomed = nullptr;
    }
    ASSERT_NE(doomed, nullptr);
    step(doomed, 0.2);
    EXPECT_GT(doomed->deathFraction, 0.2);
    pose(doomed, true);
    retire(doomed);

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
    EXPECT_TRUE(GLCanvas::WritePNG("enemy-helicopter-poses.png", picture, width, kTile));
}

} // namespace
