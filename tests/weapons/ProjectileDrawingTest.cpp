// The demo scenario's projectile kinds, read from the data builder's scenario
// with their sheets, fired and flown for a moment and drawn in a real GL
// context (glows, then bodies); the picture is saved as projectiles.png in
// the build tree.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "DoodadList.h"
#include "EffectsTestState.h"
#include "GLCanvas.h"
#include "GLTestContext.h"
#include "MFile.h"
#include "MPath.h"
#include "MResourceFile.h"
#include "ParticleList.h"
#include "ParticleManager.h"
#include "ProjectileList.h"
#include "WorldTables.h"
#include "ProjectileManager.h"
#include "SpriteImage.h"

namespace {

constexpr const char* kScenarioFolder = "Orvex Saltra Data/Scenarios";

// Mean of red + green + blue over a square of the canvas about (x, y).
double Brightness(const std::vector<uint8_t>& pixels, int x, int y, int half)
{
    double sum = 0;
    for (int row = y - half; row < y + half; row++)
        for (int column = x - half; column < x + half; column++)
        {
            const uint8_t* p = GLCanvas::Pixel(pixels, column, row);
            sum += p[0] + p[1] + p[2];
        }
    return sum / (4.0 * half * half);
}

// The demo scenario's sheets, particles and projectile records loaded into
// fresh managers and an empty pool.
class ProjectileDrawing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!GLCanvas::Begin())
            GTEST_SKIP() << "No OpenGL context: " << GLTestContext::FailureText();
        state = std::make_unique<EffectsTestState>(256, 256);
        particles = std::make_unique<ParticleManager>();
        particleList = std::make_unique<ParticleList>();
        manager = std::make_unique<ProjectileManager>();
        list = std::make_unique<ProjectileList>();
        tables.records.particles = particles.get();
        particleList->tables = manager->tables = &tables;
        ASSERT_TRUE(particles->Initialize());
        particleList->random.lent = &state->random;
        particleList->videoTimer = &state->timer;
        ASSERT_TRUE(particleList->InitializeParticles());
        ASSERT_TRUE(manager->Initialize());
        effects.particles = particleList.get();
        effects.random = &state->random;
        effects.timer = &state->timer;
        services.effects = &effects;
        tables.records.projectiles = manager.get();
        list->tables = &tables;
        ASSERT_TRUE(list->Initialize(&services));

        MPath folder;
        FSRef reference{std::filesystem::absolute(kScenarioFolder).string()};
        ASSERT_TRUE(folder.InitializePathFromDirectoryFSRef(&reference));
        MResourceFile scenario;
        ASSERT_TRUE(scenario.OpenResourceFile(&folder, "Orvex Saltra.orvx"));
        ASSERT_TRUE(state->sprites->InitializeNewSprites(&scenario, 29000, 29016, nullptr));
        ASSERT_TRUE(particles->ReadParticleResources(&scenario, nullptr));
        ASSERT_TRUE(manager->ReadProjectileResources(&scenario, nullptr));
        scenario.CloseResourceFile();
        MFile::currentEndianness = MFile::hostEndianness;
    }

    std::unique_ptr<EffectsTestState> state;
    std::unique_ptr<ParticleManager> particles;
    std::unique_ptr<ParticleList> particleList;
    // The shots start their particles in the test's pool.
    EffectPools effects;
    ProjectileServices services;
    std::unique_ptr<ProjectileManager> manager;
    // The projectile kinds the pool is lent: the manager above.
    WorldTables tables;
    std::unique_ptr<ProjectileList> list;
};

TEST_F(ProjectileDrawing, DemoBulletsMissilesBeamsAndBombsDraw)
{
    ASSERT_EQ(manager->ResourceCount(), 5u);
    uint32_t withImages = 0;
    EXPECT_TRUE(manager->StatusProjectilesHaveImages(&withImages));
    EXPECT_EQ(withImages, 5u);
    EXPECT_TRUE(manager->ProjectileIsBullet(0));
    EXPECT_TRUE(manager->ProjectileIsMissile(1));
    EXPECT_TRUE(manager->ProjectileIsBeam(2));
    EXPECT_TRUE(manager->ProjectileIsBomb(3));
    EXPECT_EQ(manager->GetProjectile(4)->splitProjectileIndex, 0u);  // the splitter fans into tracers

    const auto owner = Projectile::kProjectileOwnerPlayer;
    ASSERT_TRUE(list->StartProjectile(0, 50, 40, 0, 0, 1, 0, 0, nullptr, owner, false, 2.0));  // a charged tracer
    ASSERT_TRUE(list->StartProjectile(1, 200, 40, 0.3, 0, 1, 0, 0, nullptr, owner, false, 1.0));
    ASSERT_TRUE(list->StartProjectile(2, 50, 150, 0, 0, 1, 0, 0, nullptr, owner, false, 1.0));
    ASSERT_TRUE(list->StartProjectile(3, 200, 170, 0, 40, 1, 0, 0, nullptr, owner, false, 1.0));
    state->Run(0.05, [&] { list->Update(); });
    ASSERT_EQ(list->Count(), 4u);

    ASSERT_TRUE(GLCanvas::Begin(0, 0, 0.02, 0.03, 0.08));
    list->Draw(state->view);
    const std::vector<uint8_t> pixels = GLCanvas::Read();
    EXPECT_TRUE(GLCanvas::WritePNG("projectiles.png", pixels, GLCanvas::kSize, GLCanvas::kSize));
    const double background = Brightness(pixels, 128, 110, 8);
    EXPECT_LT(background, 40.0);
    const Projectile& bullet = (*list)[0];
    const Projectile& missile = (*list)[1];
    const Projectile& beam = (*list)[2];
    const Projectile& bomb = (*list)[3];
    struct Spot
    {
        const char* name;
        double x, y;
    } spots[] = {
        {"bullet", bullet.positionX, bullet.positionY},
        {"missile", missile.positionX, missile.positionY},
        {"beam middle", beam.middleX, beam.middleY},
        {"bomb", bomb.positionX, bomb.positionY},
    };
    for (const Spot& spot : spots)
        EXPECT_GT(Brightness(pixels, static_cast<int>(spot.x), static_cast<int>(spot.y), 3), background + 60.0)
            << spot.name;
    EXPECT_GT(beam.lengthScale, 0.5);
    EXPECT_GT(bomb.height, 0.0);
}

// The pass draws the glows in one batch, grouped by sheet, where the
// one-by-one draws go slot by slot. The glows add up, so the order cannot
// show; the corners are computed in doubles where the one-by-one draws have
// the GL's float matrices turn them, so an edge may land a hair apart. A
// fan of every kind crossing itself, glows of different sheets overlapping,
// must come out the same but for such edge pixels, off by a level or two.
TEST_F(ProjectileDrawing, BatchedGlowsMatchOneByOneDraws)
{
    const auto owner = Projectile::kProjectileOwnerPlayer;
    for (int i = 0; i < 40; i++)
    {
        const uint32_t record = static_cast<uint32_t>(i % 4);
        const double bearing = -0.8 + 0.04 * i;
        ASSERT_TRUE(list->StartProjectile(record, 128 + (i % 7) * 3, 60 + (i % 5) * 4, bearing, 0, 1, 0, 0, nullptr,
                                          i % 3 == 0 ? Projectile::kProjectileOwnerAirEnemy : owner, false,
                                          i % 2 == 0 ? 2.0 : 1.0));
    }
    state->Run(0.05, [&] { list->Update(); });
    ASSERT_GT(list->Count(), 30u);
    uint32_t glows = 0;
    for (uint16_t slot = 0; slot < list->Count(); slot++)
        glows += (*list)[slot].useGlowImage && (*list)[slot].glowImage != nullptr ? 1 : 0;
    ASSERT_GT(glows, 10u) << "the demo records draw glows";

    ASSERT_TRUE(GLCanvas::Begin(0, 0, 0.02, 0.03, 0.08));
    list->DrawOneByOne(state->view);
    const std::vector<uint8_t> expected = GLCanvas::Read();
    ASSERT_TRUE(GLCanvas::Begin(0, 0, 0.02, 0.03, 0.08));
    list->Draw(state->view);
    const std::vector<uint8_t> got = GLCanvas::Read();
    EXPECT_TRUE(GLCanvas::WritePNG("projectiles-batched.png", got, GLCanvas::kSize, GLCanvas::kSize));

    size_t differing = 0, lit = 0;
    int largest = 0;
    for (size_t i = 0; i < expected.size(); i += 4)
    {
        int pixelLargest = 0;
        for (size_t c = 0; c < 3; ++c)
            pixelLargest = std::max(pixelLargest, std::abs(int(expected[i + c]) - int(got[i + c])));
        differing += pixelLargest != 0 ? 1 : 0;
        largest = std::max(largest, pixelLargest);
        lit += expected[i] + expected[i + 1] + expected[i + 2] > 120 ? 1 : 0;
    }
    EXPECT_GT(lit, 500u) << "the fan shows";
    EXPECT_LE(differing, lit / 20) << "pixels apart";
    EXPECT_LE(largest, 3) << "levels apart";
}

} // namespace
