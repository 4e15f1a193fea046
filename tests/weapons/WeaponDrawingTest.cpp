// The demo scenario's weapons, read with their emitters, projectiles and
// sheets from the data builder's scenario, each fired once as a volley from
// a carrier heading up the picture and drawn a moment later in a real GL
// context; the picture is saved as weapons.png in the build tree.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <filesystem>
#include <memory>

#include "DoodadList.h"
#include "EffectsTestState.h"
#include "EmitterManager.h"
#include "GLCanvas.h"
#include "GLTestContext.h"
#include "MFile.h"
#include "MPath.h"
#include "MResourceFile.h"
#include "ParticleList.h"
#include "ParticleManager.h"
#include "ProjectileList.h"
#include "ProjectileManager.h"
#include "SavedGlobals.h"
#include "Weapon.h"
#include "WeaponManager.h"
#include "WorldTables.h"

namespace {

constexpr const char* kScenarioFolder = "Orvex Saltra Data/Scenarios";

TEST(WeaponDrawing, EveryDemoWeaponFiresItsVolley)
{
    if (!GLCanvas::Begin())
        GTEST_SKIP() << "No OpenGL context: " << GLTestContext::FailureText();
    EffectsTestState state(256, 256);
    // The test's managers, through a table of its own.
    WorldTables tables;
    auto particles = std::make_unique<ParticleManager>();
    ASSERT_TRUE(particles->Initialize());
    tables.records.particles = particles.get();
    auto particleList = std::make_unique<ParticleList>();
    particleList->random.lent = &state.random;
    particleList->videoTimer = &state.timer;
    particleList->tables = &tables;
    ASSERT_TRUE(particleList->InitializeParticles());
    auto projectiles = std::make_unique<ProjectileManager>();
    projectiles->tables = &tables;
    ASSERT_TRUE(projectiles->Initialize());
    // The shots and the muzzles start their particles in the test's pool; the
    // guns fire into the test's own projectiles.
    EffectPools effects;
    effects.particles = particleList.get();
    effects.random = &state.random;
    effects.timer = &state.timer;
    ProjectileServices services;
    services.effects = &effects;
    tables.records.projectiles = projectiles.get();
    auto list = std::make_unique<ProjectileList>();
    list->tables = &tables;
    ASSERT_TRUE(list->Initialize(&services));
    effects.projectiles = list.get();
    auto emitters = std::make_unique<EmitterManager>();
    emitters->tables = &tables;
    ASSERT_TRUE(emitters->Initialize());
    auto weapons = std::make_unique<WeaponManager>();
    tables.records.emitters = emitters.get();
    tables.records.weapons = weapons.get();
    weapons->tables = &tables;
    ASSERT_TRUE(weapons->Initialize());

    MPath folder;
    FSRef reference{std::filesystem::absolute(kScenarioFolder).string()};
    ASSERT_TRUE(folder.InitializePathFromDirectoryFSRef(&reference));
    MResourceFile scenario;
    ASSERT_TRUE(scenario.OpenResourceFile(&folder, "Orvex Saltra.orvx"));
    ASSERT_TRUE(state.sprites->InitializeNewSprites(&scenario, 29000, 29016, nullptr));
    ASSERT_TRUE(particles->ReadParticleResources(&scenario, nullptr));
    ASSERT_TRUE(projectiles->ReadProjectileResources(&scenario, nullptr));
    ASSERT_TRUE(emitters->ReadEmitterResources(&scenario, nullptr));
    ASSERT_TRUE(weapons->ReadWeaponResources(&scenario, nullptr));
    scenario.CloseResourceFile();
    MFile::currentEndianness = MFile::hostEndianness;
    ASSERT_EQ(weapons->ResourceCount(), 9u) << "the player's five and the enemies' four";

    // The player's twin gun, quad gun, spread, missile pair, bomb: side by side, heading up the picture (+y).
    const uint32_t expectedShots[] = {2, 4, 5, 2, 1};
    Weapon weapon;
    weapon.effects = &effects;
    ASSERT_TRUE(weapon.Initialize(&tables));
    uint32_t shots = 0;
    for (uint32_t i = 0; i < 5; i++)
    {
        const double x = 28 + 50 * i;
        ASSERT_TRUE(weapon.StartWeapon(1000 + i, Projectile::kProjectileOwnerPlayer, Emitter::kEmitterAimStraight, x,
                                       40, 0, 0, 0, 0, 0, 0, 0, 0));
        ASSERT_TRUE(weapon.FireWeapon(x, 40, 0, 0, 0, 30));
        uint32_t live = 0;
        for (uint16_t slot = 0; slot < list->Count(); slot++)
            live += (*list)[slot].active ? 1 : 0;
        EXPECT_EQ(live - shots, expectedShots[i]) << 1000 + i;
        shots = live;
    }
    state.Run(0.12, [&] {
        list->Update();
        particleList->Update();
    });

    ASSERT_TRUE(GLCanvas::Begin(0, 0, 0.02, 0.03, 0.08));
    list->Draw(state.view);
    particleList->DrawParticles(state.view);
    const std::vector<uint8_t> pixels = GLCanvas::Read();
    EXPECT_TRUE(GLCanvas::WritePNG("weapons.png", pixels, GLCanvas::kSize, GLCanvas::kSize));
    // The twin gun's two tracers, 12 units apart, have flown up the picture.
    uint32_t bright = 0;
    for (uint16_t slot = 0; slot < 2; slot++)
    {
        const Projectile& tracer = (*list)[slot];
        ASSERT_TRUE(tracer.active);
        EXPECT_GT(tracer.positionY, 40 + 14 + 600 * 0.1);
        const uint8_t* p = GLCanvas::Pixel(pixels, static_cast<int>(tracer.positionX), static_cast<int>(tracer.positionY));
        bright += p[0] + p[1] + p[2] > 300 ? 1 : 0;
    }
    EXPECT_EQ(bright, 2u);
    EXPECT_NEAR((*list)[1].positionX - (*list)[0].positionX, 12.0, 1e-3);
}

} // namespace
