// The demo carrier drawn in a real GL context from the data builder's
// scenario, saved as "carrier-deck.png" in the build tree: the escort carrier
// started at the middle of the picture facing up, with its twin flak turrets
// at bow and stern and its shadow.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "Carrier.h"
#include "CarrierManager.h"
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
#include "SavedGlobals.h"
#include "Transformation.h"
#include "Trigonometry.h"
#include "TurretManager.h"
#include "WeaponManager.h"

namespace {

constexpr int kTile = GLCanvas::kSize;

TEST(CarrierPicture, TheDemoCarrierOnItsDeck)
{
    if (!GLCanvas::Begin())
        GTEST_SKIP() << "No OpenGL context: " << GLTestContext::FailureText();
    SavedGlobals saved(ParticleManager::particleManager, ExplosionManager::explosionManager,
                       ProjectileManager::projectileManager, EmitterManager::emitterManager,
                       WeaponManager::weaponManager, TurretManager::turretManager, CarrierManager::carrierManager,
                       Carrier::carrier, RandomNumber::currentSeed, MFile::currentEndianness,
                       Transformation::shipTargetX, Transformation::shipTargetY, Transformation::shipTargetDisplayX,
                       Transformation::shipTargetDisplayY, Transformation::visibleAreaLeft,
                       Transformation::visibleAreaRight, Transformation::visibleAreaBottom,
                       Transformation::visibleAreaTop);
    ASSERT_TRUE(trigonometry.Initialize());
    RandomNumber::Seed(7);
    EffectsTestState state(256, 256);
    auto particles = std::make_unique<ParticleManager>();
    auto explosions = std::make_unique<ExplosionManager>();
    auto projectiles = std::make_unique<ProjectileManager>();
    auto emitters = std::make_unique<EmitterManager>();
    auto weapons = std::make_unique<WeaponManager>();
    auto turrets = std::make_unique<TurretManager>();
    auto carriers = std::make_unique<CarrierManager>();
    for (bool ready : {particles->Initialize(), explosions->Initialize(), projectiles->Initialize(),
                       emitters->Initialize(), weapons->Initialize(), turrets->Initialize(), carriers->Initialize()})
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
    uint32_t count = 0;
    EXPECT_TRUE(carriers->StatusCarriersHaveBaseImages(&count));
    EXPECT_TRUE(carriers->StatusCarriersHaveTurretWeapons(&count));
    EXPECT_TRUE(carriers->StatusCarriersHaveCollisionCircles(&count));
    EXPECT_TRUE(carriers->StatusCarriersHaveDeathExplosions(&count));

    auto deck = std::make_unique<Carrier>();
    ASSERT_TRUE(deck->Initialize());
    ASSERT_TRUE(deck->StartCarrier(carriers->GetCarrierRecord(0), carriers->GetCarrierImages(0), 0, 0, 0, 1));
    EXPECT_EQ(deck->turretStarted[0] + deck->turretStarted[1], 2u);
    EXPECT_GE(deck->maximumShield, 70.0f);

    // The whole ship on a sea-coloured tile twice the usual scale: 512 units across.
    GLCanvas::Begin(0, 0, 0.10, 0.22, 0.36);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-kTile / 2.0, kTile * 1.5, -kTile / 2.0, kTile * 1.5, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    Transformation::shipTargetX = Transformation::shipTargetY = 0;
    Transformation::shipTargetDisplayX = Transformation::shipTargetDisplayY = kTile / 2;
    Transformation::visibleAreaLeft = Transformation::visibleAreaBottom = -kTile / 2.0;
    Transformation::visibleAreaRight = Transformation::visibleAreaTop = kTile * 1.5;
    glEnable(GL_BLEND);
    deck->Draw();
    const std::vector<uint8_t> picture = GLCanvas::Read();
    int grey = 0;
    for (int y = kTile / 2 - 40; y < kTile / 2 + 40; y++)
    {
        const uint8_t* p = GLCanvas::Pixel(picture, kTile / 2, y);
        grey += std::abs(p[0] - p[2]) < 30 && p[0] > 60;
    }
    EXPECT_GT(grey, 40) << "the grey deck lies along the middle";
    EXPECT_TRUE(GLCanvas::WritePNG("carrier-deck.png", picture, kTile, kTile));
    deck.reset();
}

} // namespace
