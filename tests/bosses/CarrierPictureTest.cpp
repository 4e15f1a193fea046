// The demo carrier drawn in a real GL context from the data builder's
// scenario, saved in the build tree: "carrier-deck.png", the escort carrier
// started at the middle of the picture facing up, with its twin flak turrets
// at bow and stern and its shadow; "carrier-damaged.png", the same after hits.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "Carrier.h"
#include "CarrierManager.h"
#include "DebrisManager.h"
#include "EffectsTestState.h"
#include "EmitterManager.h"
#include "ExplosionManager.h"
#include "GLCanvas.h"
#include "GLTestContext.h"
#include "MFile.h"
#include "MPath.h"
#include "MResourceFile.h"
#include "ParticleManager.h"
#include "ProjectileManager.h"
#include "RandomNumber.h"
#include "RecordTables.h"
#include "SavedGlobals.h"
#include "SharedWorld.h"
#include "ViewTransform.h"
#include "Trigonometry.h"
#include "TurretManager.h"
#include "WeaponManager.h"
#include "World.h"
#include "WorldTables.h"

namespace {

constexpr int kTile = GLCanvas::kSize;

// The demo scenario's carrier records with everything they refer to, read
// into managers of the test's own, and a GL tile to draw on.
class CarrierPicture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!GLCanvas::Begin())
            GTEST_SKIP() << "No OpenGL context: " << GLTestContext::FailureText();
        ASSERT_TRUE(trigonometry.Initialize());
        world.random.Seed(7);
        // The kinds the carrier's records name are the test's own; it
        // launches no aircraft (their kinds are empty).
        tables = *EmptyRecordTables();
        tables.records.particles = particles.get();
        tables.records.explosions = explosions.get();
        tables.records.weapons = weapons.get();
        tables.records.turrets = turrets.get();
        carriers->tables = projectiles->tables = debris->tables = turrets->tables = &tables;
        tables.records.emitters = emitters.get();
        tables.records.projectiles = projectiles.get();
        emitters->tables = &tables;
        tables.records.debris = debris.get();
        explosions->tables = &tables;
        weapons->tables = &tables;
        for (bool ready : {particles->Initialize(), explosions->Initialize(), projectiles->Initialize(),
                           emitters->Initialize(), weapons->Initialize(), turrets->Initialize(),
                           carriers->Initialize()})
            ASSERT_TRUE(ready);
        MPath folder;
        FSRef reference{std::filesystem::absolute("Orvex Saltra Data/Scenarios").string()};
        ASSERT_TRUE(folder.InitializePathFromDirectoryFSRef(&reference));
        MResourceFile scenario;
        ASSERT_TRUE(scenario.OpenResourceFile(&folder, "Orvex Saltra.orvx"));
        ASSERT_TRUE(state.sprites->InitializeNewSprites(&scenario, 20000, 29999, nullptr));
        particles->ReadParticleResources(&scenario, nullptr);
        explosions->ReadExplosionResources(&scenario, nullptr);
        projectiles->ReadProjectileResources(&scenario, nullptr);
        emitters->ReadEmitterResources(&scenario, nullptr);
        weapons->ReadWeaponResources(&scenario, nullptr);
        turrets->ReadTurretResources(&scenario, nullptr);
        carriers->ReadCarrierResources(&scenario, nullptr);
        scenario.CloseResourceFile();
        MFile::currentEndianness = MFile::hostEndianness;
        ASSERT_EQ(carriers->ResourceCount(), 1u);
        deck->collisions = &world.field;
        deck->random = &world.random;
        deck->tables = &tables;
        deckEffects.timer = &state.timer;
        deck->effects = &deckEffects;
        ASSERT_TRUE(deck->Initialize());
        ASSERT_TRUE(deck->StartCarrier(carriers->GetCarrierRecord(0), carriers->GetCarrierImages(0), 0, 0, 0, 1));
    }
    void TearDown() override { deck.reset(); }

    // The whole ship on a sea-coloured tile twice the usual scale: 512 units across.
    std::vector<uint8_t> Draw()
    {
        GLCanvas::Begin(0, 0, 0.10, 0.22, 0.36);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-kTile / 2.0, kTile * 1.5, -kTile / 2.0, kTile * 1.5, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        ViewTransform view;
        view.shipTargetX = view.shipTargetY = 0;
        view.shipTargetDisplayX = view.shipTargetDisplayY = kTile / 2;
        view.visibleAreaLeft = view.visibleAreaBottom = -kTile / 2.0;
        view.visibleAreaRight = view.visibleAreaTop = kTile * 1.5;
        glEnable(GL_BLEND);
        deck->Draw(view);
        return GLCanvas::Read();
    }

    SavedGlobals saved{world.random, MFile::currentEndianness};
    EffectsTestState state{256, 256};
    std::unique_ptr<ParticleManager> particles = std::make_unique<ParticleManager>();
    std::unique_ptr<DebrisManager> debris = std::make_unique<DebrisManager>();
    std::unique_ptr<ExplosionManager> explosions = std::make_unique<ExplosionManager>();
    std::unique_ptr<ProjectileManager> projectiles = std::make_unique<ProjectileManager>();
    std::unique_ptr<EmitterManager> emitters = std::make_unique<EmitterManager>();
    std::unique_ptr<WeaponManager> weapons = std::make_unique<WeaponManager>();
    std::unique_ptr<TurretManager> turrets = std::make_unique<TurretManager>();
    std::unique_ptr<CarrierManager> carriers = std::make_unique<CarrierManager>();
    // The table the test's weapons and turrets are lent: the managers above.
    WorldTables tables;
    // The effects' table the deck is lent: the test's clock, and no effect.
    EffectPools deckEffects;
    std::unique_ptr<Carrier> deck = std::make_unique<Carrier>();
};

TEST_F(CarrierPicture, TheDemoCarrierOnItsDeck)
{
    uint32_t count = 0;
    EXPECT_TRUE(carriers->StatusCarriersHaveBaseImages(&count));
    EXPECT_TRUE(carriers->StatusCarriersHaveTurretWeapons(&count));
    EXPECT_TRUE(carriers->StatusCarriersHaveCollisionCircles(&count));
    EXPECT_TRUE(carriers->StatusCarriersHaveDeathExplosions(&count));
    EXPECT_EQ(deck->turretStarted[0] + deck->turretStarted[1], 2u);
    EXPECT_GE(deck->maximumShield, 70.0f);
    const std::vector<uint8_t> picture = Draw();
    int grey = 0;
    for (int y = kTile / 2 - 40; y < kTile / 2 + 40; y++)
    {
        const uint8_t* p = GLCanvas::Pixel(picture, kTile / 2, y);
        grey += std::abs(p[0] - p[2]) < 30 && p[0] > 60;
    }
    EXPECT_GT(grey, 40) << "the grey deck lies along the middle";
    EXPECT_TRUE(GLCanvas::WritePNG("carrier-deck.png", picture, kTile, kTile));
}

// Saved as "carrier-damaged.png": three hits down the deck's port side leave
// scorch marks, and the stern turret, the last started, is the first lost.
TEST_F(CarrierPicture, ScorchMarksWhereItWasHit)
{
    const float start = deck->maximumShield;
    for (double hitY : {60.0, 0.0, -60.0})
        EXPECT_FALSE(deck->DamageCarrier(start * 0.2, -18, hitY));
    EXPECT_EQ(deck->damage.decalCount, 3u);
    EXPECT_EQ(deck->turretDestroyed[1], 1u);
    EXPECT_EQ(deck->turretDestroyed[0], 0u);
    const std::vector<uint8_t> picture = Draw();
    // Each mark darkens the deck where it lies; the starboard side beside it stays bare.
    for (int hitY : {60, 0, -60})
    {
        const uint8_t* scorched = GLCanvas::Pixel(picture, kTile / 2 - 18 / 2, kTile / 2 + hitY / 2);
        const uint8_t* bare = GLCanvas::Pixel(picture, kTile / 2 + 10 / 2, kTile / 2 + hitY / 2);
        EXPECT_LT(scorched[0] + 40, bare[0]) << hitY;
    }
    EXPECT_TRUE(GLCanvas::WritePNG("carrier-damaged.png", picture, kTile, kTile));
}

} // namespace
