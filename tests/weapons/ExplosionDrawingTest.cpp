// The demo scenario's explosion, read with its particle and debris kinds and
// their sheets from the data builder's scenario, started once and drawn in a
// real GL context at four moments (glows, then pieces, then particles, as the
// game's draw pass orders them); the four pictures are saved side by side as
// explosion_sequence.png in the build tree.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstring>
#include <filesystem>
#include <memory>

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
#include "SavedGlobals.h"
#include "SharedWorld.h"
#include "SpriteImage.h"
#include "World.h"

namespace {

constexpr const char* kScenarioFolder = "Orvex Saltra Data/Scenarios";

// Mean of red + green + blue over a square of the canvas.
double Brightness(const std::vector<uint8_t>& pixels, int x0, int y0, int size)
{
    double sum = 0;
    for (int y = y0; y < y0 + size; y++)
        for (int x = x0; x < x0 + size; x++)
        {
            const uint8_t* p = GLCanvas::Pixel(pixels, x, y);
            sum += p[0] + p[1] + p[2];
        }
    return sum / (size * size);
}

TEST(ExplosionDrawing, TheDemoExplosionBurstsScattersAndFades)
{
    if (!GLCanvas::Begin())
        GTEST_SKIP() << "No OpenGL context: " << GLTestContext::FailureText();
    SavedGlobals saved(world.random);
    EffectsTestState state(256, 256);
    // The test's managers, through a table of its own.
    WorldTables tables;
    auto particles = std::make_unique<ParticleManager>();
    ASSERT_TRUE(particles->Initialize());
    tables.records.particles = particles.get();
    auto particlePool = std::make_unique<ParticleList>();
    particlePool->random.lent = &state.random;
    particlePool->videoTimer = &state.timer;
    particlePool->tables = &tables;
    ASSERT_TRUE(particlePool->InitializeParticles());
    auto debris = std::make_unique<DebrisManager>();
    debris->tables = &tables;
    ASSERT_TRUE(debris->Initialize());
    auto debrisPool = std::make_unique<DebrisList>();
    EffectPools pools;
    pools.particles = particlePool.get();
    pools.random = &state.random;
    pools.timer = &state.timer;
    pools.debris = debrisPool.get();
    debrisPool->effects = &pools;
    tables.records.debris = debris.get();
    debrisPool->tables = &tables;
    ASSERT_TRUE(debrisPool->Initialize());
    auto explosions = std::make_unique<ExplosionManager>();
    tables.records.explosions = explosions.get();
    explosions->tables = &tables;
    ASSERT_TRUE(explosions->Initialize());

    MPath folder;
    FSRef reference{std::filesystem::absolute(kScenarioFolder).string()};
    ASSERT_TRUE(folder.InitializePathFromDirectoryFSRef(&reference));
    MResourceFile scenario;
    ASSERT_TRUE(scenario.OpenResourceFile(&folder, "Orvex Saltra.orvx"));
    ASSERT_TRUE(state.sprites->InitializeNewSprites(&scenario, 29000, 29002, nullptr));
    ASSERT_TRUE(particles->ReadParticleResources(&scenario, nullptr));
    ASSERT_TRUE(debris->ReadDebrisResources(&scenario, nullptr));
    ASSERT_TRUE(explosions->ReadExplosionResources(&scenario, nullptr));
    scenario.CloseResourceFile();
    MFile::currentEndianness = MFile::hostEndianness;

    ASSERT_EQ(debris->ResourceCount(), 2u);
    ASSERT_EQ(explosions->ResourceCount(), 2u);
    uint32_t withImages = 0;
    EXPECT_TRUE(debris->StatusDebrisHaveImages(&withImages));
    EXPECT_EQ(withImages, 2u);
    EXPECT_EQ(debris->GetDebrisImage(0)->frameCount, 8u);
    EXPECT_NE(debris->GetDebrisGlowImage(1), nullptr);
    EXPECT_EQ(debris->GetDebris(0)->flightParticleIndex, 1u);  // the shard trails smoke
    uint32_t withItems = 0;
    EXPECT_TRUE(explosions->StatusExplosionsHaveItems(&withItems));
    EXPECT_EQ(explosions->GetExplosion(0)->particleUsed[2], 1u);
    EXPECT_EQ(explosions->GetExplosion(0)->debrisUsed[1], 1u);

    // An exploding object whose image is the hull shard sheet itself: its
    // popular colours tint the shards.
    state.random.Seed(2026);
    SpriteImage* source = debris->GetDebrisImage(0);
    ASSERT_TRUE(explosions->StartExplosion(&pools, 0, source, 128, 128, 20, 0, 30, 40));
    EXPECT_EQ(debrisPool->numberObjects, 14);

    const double moments[] = {0.06, 0.35, 0.9, 2.2};
    std::vector<uint8_t> sequence(size_t(GLCanvas::kSize) * 4 * GLCanvas::kSize * 4);
    double elapsed = 0;
    std::vector<double> centre, corner;
    for (int shot = 0; shot < 4; shot++)
    {
        state.Run(moments[shot] - elapsed, [&] {
            particlePool->Update();
            debrisPool->Update();
        });
        elapsed = moments[shot];
        ASSERT_TRUE(GLCanvas::Begin(0, 0, 0.05, 0.07, 0.12));
        glEnable(GL_BLEND);
        debrisPool->DrawGlow(state.view);
        glColor4f(1, 1, 1, 1);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        debrisPool->Draw(state.view);
        particlePool->DrawParticles(state.view);
        const std::vector<uint8_t> pixels = GLCanvas::Read();
        centre.push_back(Brightness(pixels, 118, 118, 20));
        corner.push_back(Brightness(pixels, 0, 0, 12));
        for (int row = 0; row < GLCanvas::kSize; row++)
            std::memcpy(&sequence[(size_t(row) * GLCanvas::kSize * 4 + size_t(shot) * GLCanvas::kSize) * 4],
                        GLCanvas::Pixel(pixels, 0, row), size_t(GLCanvas::kSize) * 4);
    }
    EXPECT_TRUE(GLCanvas::WritePNG("explosion_sequence.png", sequence, GLCanvas::kSize * 4, GLCanvas::kSize));
    EXPECT_GT(centre[0], 200.0);      // the flash
    EXPECT_LT(centre[3], centre[0]);  // burnt out by the end
    for (double dark : corner)
        EXPECT_LT(dark, 80.0);  // the background alone is about 62
    EXPECT_LT(debrisPool->numberObjects, 14);  // embers have landed and faded
}

} // namespace
