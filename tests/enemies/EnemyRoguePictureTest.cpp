// The demo rogue drawn in a real GL context from the data builder's
// scenario, saved as "enemy-rogue-poses.png" in the build tree: the Red
// Kestrel in flight, half faded in with its arrival jitter, smoking after a
// hit, its pilot's striped canopy beside the fading wreck, and the rogue
// flickering out of an escape.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "DebrisList.h"
#include "DebrisManager.h"
#include "EffectsTestState.h"
#include "EnemyRogueList.h"
#include "EnemyRogueManager.h"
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

// Pixels of a tile far from the background colour within `half` of (cx, cy).
int Differing(const std::vector<uint8_t>& tile, int cx, int cy, int half)
{
    int n = 0;
    for (int y = cy - half; y < cy + half; y++)
        for (int x = cx - half; x < cx + half; x++)
        {
            const uint8_t* p = GLCanvas::Pixel(tile, x, y);
            n += std::abs(p[0] - 31) + std::abs(p[1] - 56) + std::abs(p[2] - 82) > 40;
        }
    return n;
}

TEST(EnemyRoguePicture, TheDemoAceInItsPoses)
{
    if (!GLCanvas::Begin())
        GTEST_SKIP() << "No OpenGL context: " << GLTestContext::FailureText();
    SavedGlobals saved(ParticleManager::particleManager, ParticleList::particleList, DebrisManager::debrisManager,
                       DebrisList::debrisList, ExplosionManager::explosionManager,
                       EnemyRogueManager::enemyRogueManager, EnemyRogueList::enemyRogueList,
                       RandomNumber::currentSeed, MFile::currentEndianness, Transformation::shipTargetX,
                       Transformation::shipTargetY, Transformation::shipTargetDisplayX,
                       Transformation::shipTargetDisplayY, Transformation::visibleAreaLeft,
                       Transformation::visibleAreaRight, Transformation::visibleAreaBottom,
                       Transformation::visibleAreaTop, EnemyRogue::enemyUnitsFrozen);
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
    auto manager = std::make_unique<EnemyRogueManager>();
    ASSERT_TRUE(manager->Initialize());

    MPath folder;
    FSRef reference{std::filesystem::absolute("Orvex Saltra Data/Scenarios").string()};
    ASSERT_TRUE(folder.InitializePathFromDirectoryFSRef(&reference));
    MResourceFile scenario;
    ASSERT_TRUE(scenario.OpenResourceFile(&folder, "Orvex Saltra.orvx"));
    ASSERT_TRUE(state.sprites->InitializeNewSprites(&scenario, 23800, 23999, nullptr));
    ASSERT_TRUE(state.sprites->InitializeNewSprites(&scenario, 29000, 29002, nullptr));
    ASSERT_TRUE(particles->ReadParticleResources(&scenario, nullptr));
    ASSERT_TRUE(debris->ReadDebrisResources(&scenario, nullptr));
    ASSERT_TRUE(explosions->ReadExplosionResources(&scenario, nullptr));
    manager->ReadEnemyRogueResources(&scenario, nullptr); // the weapons and sounds are not read here
    scenario.CloseResourceFile();
    MFile::currentEndianness = MFile::hostEndianness;
    ASSERT_EQ(manager->ResourceCount(), 1u);
    uint32_t count = 0;
    EXPECT_TRUE(manager->StatusRoguesHaveNormalImages(&count));
    EXPECT_TRUE(manager->StatusRoguesHaveNames(&count));
    ASSERT_NE(manager->GetRogueImages(0)->parachuteImage, nullptr);

    auto pool = std::make_unique<EnemyRogueList>();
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
    auto step = [&](EnemyRogue* r, double seconds) {
        state.Run(seconds, [&] {
            r->Update();
            particlePool->Update();
            debrisPool->Update();
        });
    };
    std::vector<std::vector<uint8_t>> tiles;
    auto pose = [&](EnemyRogue* r, bool effects) {
        GLCanvas::Begin(0, 0, 0.12, 0.22, 0.32);
        Transformation::shipTargetX = Transformation::shipTargetY = 0;
        Transformation::shipTargetDisplayX = Transformation::shipTargetDisplayY = kTile / 2;
        Transformation::visibleAreaLeft = Transformation::visibleAreaBottom = 0;
        Transformation::visibleAreaRight = Transformation::visibleAreaTop = kTile;
        glEnable(GL_BLEND);
        r->DrawShadow();
        r->DrawGlow();
        glColor4f(1, 1, 1, 1);
        r->Draw();
        if (effects)
        {
            debrisPool->Draw();
            particlePool->DrawParticles();
        }
        tiles.push_back(GLCanvas::Read());
    };
    auto retire = [&](EnemyRogue* r) {
        r->mode = EnemyRogue::kRogueInactive;
        pool->Update();
        pool->Update();
        for (Particle* p = particlePool->GetFirstLinkedObject(); p != nullptr; p = particlePool->GetNextLinkedObject())
            p->objectActive = false;
        particlePool->Update();
    };

    // In flight, and half faded in: the fading body is lighter on the picture.
    EnemyRogue* ace = start();
    ASSERT_NE(ace, nullptr);
    step(ace, 0.05);
    EXPECT_EQ(ace->currentImage, manager->GetRogueImages(0)->normalImage);
    pose(ace, false);
    ace->arrived = 0;
    ace->arrivalFade = 0.6;
    ace->jitterX = 6;
    pose(ace, false);
    EXPECT_NE(tiles[0], tiles[1]) << "the arrival fade shows";
    ace->arrived = 1;
    ace->arrivalFade = ace->jitterX = 0;
    // Smoking after a hit.
    EXPECT_FALSE(ace->DamageRogue(ace->maxHitPoints * 0.5, 0, 0));
    step(ace, 0.8);
    EXPECT_GT(particlePool->numberObjects, 5) << "the smoke trails";
    pose(ace, true);
    // Shot down: the pilot's canopy beside the fading wreck.
    for (uint32_t seed = 1; seed < 100; seed++)
    {
        RandomNumber::Seed(seed * 0x9E3779B9u);
        if (ace->mode != EnemyRogue::kRogueFlying)
        {
            retire(ace);
            ace = start();
            ASSERT_NE(ace, nullptr);
            step(ace, 0.02);
        }
        ASSERT_TRUE(ace->DamageRogue(1000, 0, 0));
        if (ace->mode == EnemyRogue::kRogueExploding)
            break;
    }
    ASSERT_EQ(ace->mode, EnemyRogue::kRogueExploding);
    ASSERT_EQ(ace->parachute.active, 1u);
    step(ace, 0.2);
    // The canopy is held where the picture shows it, up and to the right.
    ace->parachute.x = 60;
    ace->parachute.y = 50;
    ace->parachute.sprite.x = 60;
    ace->parachute.sprite.y = 50;
    pose(ace, true);
    EXPECT_GT(Differing(tiles.back(), kTile / 2 + 60, kTile / 2 + 50, 10), 100) << "the canopy is drawn";
    retire(ace);
    // Escaping: flickering out as an additive glow.
    ace = start();
    ASSERT_NE(ace, nullptr);
    step(ace, 0.05);
    ace->escapes = 1;
    ASSERT_TRUE(ace->DamageRogue(1000, 0, 0));
    ASSERT_EQ(ace->mode, EnemyRogue::kRogueEscaping);
    step(ace, 1.0);
    ace->speed = 0;
    ace->x = ace->y = 0;
    ace->escapeFlicker = 1;
    ace->jitterX = ace->jitterY = 0;
    pose(ace, false);
    retire(ace);

    const int width = kTile * static_cast<int>(tiles.size());
    std::vector<uint8_t> picture(static_cast<size_t>(width) * kTile * 4);
    for (size_t t = 0; t < tiles.size(); t++)
    {
        EXPECT_GT(Differing(tiles[t], kTile / 2, kTile / 2, 12), 40) << "tile " << t << " shows something at its centre";
        for (int y = 0; y < kTile; y++)
            std::memcpy(&picture[(static_cast<size_t>(y) * width + t * kTile) * 4], GLCanvas::Pixel(tiles[t], 0, y),
                        static_cast<size_t>(kTile) * 4);
    }
    EXPECT_TRUE(GLCanvas::WritePNG("enemy-rogue-poses.png", picture, width, kTile));
}

} // namespace
