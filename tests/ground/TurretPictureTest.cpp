// The demo turrets drawn in a real GL context from the data builder's
// scenario, saved as "turret-poses.png" in the build tree: the light gun
// turret tracking a target (the white marker) with its shots in flight, the
// twin flak turret doing the same on a carrier that has turned, the flak
// turret hit and smoking, and the light turret's wreck.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "DebrisList.h"
#include "DebrisManager.h"
#include "EffectsTestState.h"
#include "EmitterManager.h"
#include "ExplosionManager.h"
#include "GLCanvas.h"
#include "GLTestContext.h"
#include "MFile.h"
#include "MPath.h"
#include "MResourceFile.h"
#include "ParticleList.h"
#include "ParticleManager.h"
#include "ProjectileList.h"
#include "ProjectileManager.h"
#include "RandomNumber.h"
#include "SavedGlobals.h"
#include "Transformation.h"
#include "Trigonometry.h"
#include "Turret.h"
#include "TurretManager.h"
#include "WeaponManager.h"

namespace {

constexpr int kTile = GLCanvas::kSize;
constexpr double kPi = 3.14159265358979323846;

TEST(TurretPicture, TheDemoKindsTrackFireSmokeAndBreak)
{
    if (!GLCanvas::Begin())
        GTEST_SKIP() << "No OpenGL context: " << GLTestContext::FailureText();
    SavedGlobals saved(ParticleManager::particleManager, ParticleList::particleList, DebrisManager::debrisManager,
                       DebrisList::debrisList, ExplosionManager::explosionManager,
                       ProjectileManager::projectileManager, ProjectileList::projectileList,
                       EmitterManager::emitterManager, WeaponManager::weaponManager, TurretManager::turretManager,
                       RandomNumber::currentSeed, MFile::currentEndianness, Transformation::shipTargetX,
                       Transformation::shipTargetY, Transformation::shipTargetDisplayX,
                       Transformation::shipTargetDisplayY, Transformation::visibleAreaLeft,
                       Transformation::visibleAreaRight, Transformation::visibleAreaBottom,
                       Transformation::visibleAreaTop, Turret::enemyUnitsFrozen);
    ASSERT_TRUE(trigonometry.Initialize());
    RandomNumber::Seed(2024);
    Turret::enemyUnitsFrozen = false;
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
    auto projectiles = std::make_unique<ProjectileManager>();
    ASSERT_TRUE(projectiles->Initialize());
    auto shots = std::make_unique<ProjectileList>();
    ASSERT_TRUE(shots->Initialize());
    auto emitters = std::make_unique<EmitterManager>();
    ASSERT_TRUE(emitters->Initialize());
    auto weapons = std::make_unique<WeaponManager>();
    ASSERT_TRUE(weapons->Initialize());
    auto manager = std::make_unique<TurretManager>();
    ASSERT_TRUE(manager->Initialize());

    MPath folder;
    FSRef reference{std::filesystem::absolute("Orvex Saltra Data/Scenarios").string()};
    ASSERT_TRUE(folder.InitializePathFromDirectoryFSRef(&reference));
    MResourceFile scenario;
    ASSERT_TRUE(scenario.OpenResourceFile(&folder, "Orvex Saltra.orvx"));
    ASSERT_TRUE(state.sprites->InitializeNewSprites(&scenario, 20000, 29999, nullptr));
    ASSERT_TRUE(particles->ReadParticleResources(&scenario, nullptr));
    ASSERT_TRUE(debris->ReadDebrisResources(&scenario, nullptr));
    ASSERT_TRUE(explosions->ReadExplosionResources(&scenario, nullptr));
    projectiles->ReadProjectileResources(&scenario, nullptr); // the sounds are not loaded here
    emitters->ReadEmitterResources(&scenario, nullptr);
    weapons->ReadWeaponResources(&scenario, nullptr);
    manager->ReadTurretResources(&scenario, nullptr);
    scenario.CloseResourceFile();
    MFile::currentEndianness = MFile::hostEndianness;
    ASSERT_EQ(manager->ResourceCount(), 2u);
    uint32_t count = 0;
    EXPECT_TRUE(manager->StatusTurretsHaveImages(&count));
    EXPECT_TRUE(manager->StatusTurretsHaveWeapons(&count));
    EXPECT_TRUE(manager->StatusTurretsHaveDeathExplosions(&count));

    const double targetX = 70, targetY = 90; // from the turret at the tile's centre
    auto step = [&](Turret& turret, double seconds, double heading) {
        state.Run(seconds, [&] {
            turret.UpdateProperties(0, 0, 0, 0, heading, 0);
            turret.SetTarget(targetX, targetY, 0, 0);
            turret.Update();
            shots->Update();
            particlePool->Update();
            debrisPool->Update();
        });
    };
    std::vector<std::vector<uint8_t>> tiles;
    auto pose = [&](Turret& turret) {
        GLCanvas::Begin(0, 0, 0.30, 0.34, 0.22);
        Transformation::shipTargetX = Transformation::shipTargetY = 0;
        Transformation::shipTargetDisplayX = Transformation::shipTargetDisplayY = kTile / 2;
        Transformation::visibleAreaLeft = Transformation::visibleAreaBottom = 0;
        Transformation::visibleAreaRight = Transformation::visibleAreaTop = kTile;
        glEnable(GL_BLEND);
        turret.DrawShadow();
        glColor4f(1, 1, 1, 1);
        turret.Draw();
        shots->Draw();
        debrisPool->Draw();
        particlePool->DrawParticles();
        // The target: a small white cross.
        glDisable(GL_TEXTURE_2D);
        glColor4f(1, 1, 1, 1);
        glBegin(GL_LINES);
        const double cx = kTile / 2 + targetX, cy = kTile / 2 + targetY;
        glVertex2d(cx - 5, cy), glVertex2d(cx + 5, cy), glVertex2d(cx, cy - 5), glVertex2d(cx, cy + 5);
        glEnd();
        glEnable(GL_TEXTURE_2D);
        tiles.push_back(GLCanvas::Read());
    };
    // Bearings are taken from the gun's own position.
    auto bearingFrom = [&](const Turret& turret) { return std::atan2(targetX - turret.gunX, targetY - turret.gunY); };

    Turret light, flak;
    ASSERT_TRUE(light.Initialize());
    ASSERT_TRUE(flak.Initialize());
    // The light turret on a carrier facing down the screen, turning to its target and firing.
    ASSERT_TRUE(light.StartTurret(1000, 0, 0, 0, 0, kPi, kPi, 0, Projectile::kProjectileOwnerGroundEnemy));
    light.Activate();
    step(light, 5.0, kPi);
    EXPECT_NEAR(light.gunHeading, bearingFrom(light), 1 * kPi / 180) << "it settled on the target";
    int flying = 0;
    for (uint16_t slot = 0; slot < shots->Count(); slot++)
        flying += (*shots)[slot].active != 0;
    EXPECT_GT(flying, 0) << "its shots are in flight";
    pose(light);
    // The flak turret on a carrier facing left.
    ASSERT_TRUE(flak.StartTurret(1001, 0, 0, 0, 0, 1.5 * kPi, 1.5 * kPi, 0, Projectile::kProjectileOwnerGroundEnemy));
    flak.Activate();
    step(flak, 7.0, 1.5 * kPi);
    EXPECT_NEAR(flak.gunHeading, bearingFrom(flak), 1 * kPi / 180);
    EXPECT_EQ(flak.barrels[0].shown + flak.barrels[1].shown, 2u) << "the twin gun's two barrels";
    pose(flak);
    // Hit: it smokes.
    flak.Damage();
    step(flak, 1.0, 1.5 * kPi);
    EXPECT_GT(particlePool->numberObjects, 3);
    pose(flak);
    // The light turret destroyed: the wreck and the burst.
    light.Destroy();
    step(light, 0.15, kPi);
    pose(light);

    const int width = kTile * static_cast<int>(tiles.size());
    std::vector<uint8_t> picture(static_cast<size_t>(width) * kTile * 4);
    for (size_t t = 0; t < tiles.size(); t++)
    {
        int differing = 0;
        for (int y = kTile / 2 - 12; y < kTile / 2 + 12; y++)
            for (int x = kTile / 2 - 12; x < kTile / 2 + 12; x++)
            {
                const uint8_t* p = GLCanvas::Pixel(tiles[t], x, y);
                differing += std::abs(p[0] - 77) + std::abs(p[1] - 87) + std::abs(p[2] - 56) > 40;
            }
        EXPECT_GT(differing, 100) << "tile " << t << " shows the turret at its centre";
        for (int y = 0; y < kTile; y++)
            std::memcpy(&picture[(static_cast<size_t>(y) * width + t * kTile) * 4], GLCanvas::Pixel(tiles[t], 0, y),
                        static_cast<size_t>(kTile) * 4);
    }
    EXPECT_NE(tiles[0], tiles[3]) << "the wreck differs from the whole turret";
    EXPECT_TRUE(GLCanvas::WritePNG("turret-poses.png", picture, width, kTile));
}

} // namespace
