// The demo turrets and tentacle drawn in a real GL context from the data
// builder's scenario. "turret-poses.png" in the build tree: the light gun
// turret tracking a target (the white marker) with its shots in flight, the
// twin flak turret doing the same on a carrier facing left, the flak turret
// hit and smoking, and the light turret's wreck. "tentacle-wave.png": the
// armoured arm following a target that sweeps from side to side, its tip
// turret firing, then hit and smoking.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "Collisions.h"
#include "DebrisList.h"
#include "DebrisManager.h"
#include "EffectPools.h"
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
#include "SharedWorld.h"
#include "ViewTransform.h"
#include "Tentacle.h"
#include "TentacleManager.h"
#include "Trigonometry.h"
#include "Turret.h"
#include "TurretManager.h"
#include "WeaponManager.h"
#include "World.h"
#include "WorldTables.h"

namespace {

constexpr int kTile = GLCanvas::kSize;
constexpr double kPi = 3.14159265358979323846;

// The demo scenario's turrets and tentacle with everything they fire and
// burst into, read by managers and pools of the test's own, and a 256-unit
// tile of the play field to draw them on.
class DemoGroundWorld : public ::testing::Test
{
protected:
    DemoGroundWorld()
        : saved(world.random, MFile::currentEndianness)
    {
        // The view of one tile, centred on the origin: every pose is drawn through it.
        view.SetVisibleArea(kTile, kTile);
        view.shipTargetDisplayX = view.shipTargetDisplayY = kTile / 2;
    }

    void SetUp() override
    {
        if (!GLCanvas::Begin())
            GTEST_SKIP() << "No OpenGL context: " << GLTestContext::FailureText();
        ASSERT_TRUE(trigonometry.Initialize());
        world.random.Seed(2024);
        pools.particles = particlePool.get();
        pools.timer = &state.timer;
        particlePool->videoTimer = &state.timer;
        shotServices.effects = &pools;
        debrisPool->effects = &pools;
        pools.debris = debrisPool.get();
        pools.projectiles = shots.get();
        tables.records.debris = debris.get();
        debrisPool->tables = explosions->tables = &tables;
        tables.records.emitters = emitters.get();
        tables.records.projectiles = projectiles.get();
        shots->tables = emitters->tables = &tables;
        weapons->tables = &tables;
        tables.records.particles = particles.get();
        tables.records.explosions = explosions.get();
        tables.records.weapons = weapons.get();
        tables.records.turrets = turrets.get();
        particlePool->tables = debris->tables = projectiles->tables = &tables;
        turrets->tables = tentacles->tables = &tables;
        for (bool ready : {particles->Initialize(), particlePool->InitializeParticles(), debris->Initialize(),
                           debrisPool->Initialize(), explosions->Initialize(), projectiles->Initialize(),
                           shots->Initialize(&shotServices), emitters->Initialize(), weapons->Initialize(), turrets->Initialize(),
                           tentacles->Initialize()})
            ASSERT_TRUE(ready);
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
        turrets->ReadTurretResources(&scenario, nullptr);
        tentacles->ReadTentacleResources(&scenario, nullptr);
        scenario.CloseResourceFile();
        MFile::currentEndianness = MFile::hostEndianness;
        tables.records.tentacles = tentacles.get();
        world.field.Initialize();
        world.field.SetCollisionField(-2000, 2000, -2000, 2000);
    }

    // Runs the world for `seconds` after `step` moves the objects each step.
    void Run(double seconds, const std::function<void()>& step)
    {
        state.Run(seconds, [&] {
            world.field.ClearSectors();
            step();
            shots->Update();
            particlePool->Update();
            debrisPool->Update();
        });
    }
    // Clears the tile (centred on the origin), draws `draw` with the shots
    // and effects and a white cross at the target, and keeps the picture.
    void Pose(double targetX, double targetY, const std::function<void()>& draw)
    {
        GLCanvas::Begin(0, 0, 0.30, 0.34, 0.22);
        glEnable(GL_BLEND);
        draw();
        shots->Draw(view);
        debrisPool->Draw(view);
        particlePool->DrawParticles(view);
        glDisable(GL_TEXTURE_2D);
        glColor4f(1, 1, 1, 1);
        glBegin(GL_LINES);
        const double cx = kTile / 2 + targetX, cy = kTile / 2 + targetY;
        glVertex2d(cx - 5, cy), glVertex2d(cx + 5, cy), glVertex2d(cx, cy - 5), glVertex2d(cx, cy + 5);
        glEnd();
        glEnable(GL_TEXTURE_2D);
        tiles.push_back(GLCanvas::Read());
    }
    // Each tile must show something within `reach` of its centre; the tiles
    // side by side go to `name`.
    void Write(const char* name, int reach = 12)
    {
        const int width = kTile * static_cast<int>(tiles.size());
        std::vector<uint8_t> picture(static_cast<size_t>(width) * kTile * 4);
        for (size_t t = 0; t < tiles.size(); t++)
        {
            int differing = 0;
            for (int y = kTile / 2 - reach; y < kTile / 2 + reach; y++)
                for (int x = kTile / 2 - reach; x < kTile / 2 + reach; x++)
                {
                    const uint8_t* p = GLCanvas::Pixel(tiles[t], x, y);
                    differing += std::abs(p[0] - 77) + std::abs(p[1] - 87) + std::abs(p[2] - 56) > 40;
                }
            EXPECT_GT(differing, 100) << "tile " << t << " shows something near its centre";
            for (int y = 0; y < kTile; y++)
                std::memcpy(&picture[(static_cast<size_t>(y) * width + t * kTile) * 4],
                            GLCanvas::Pixel(tiles[t], 0, y), static_cast<size_t>(kTile) * 4);
        }
        EXPECT_TRUE(GLCanvas::WritePNG(name, picture, width, kTile));
    }
    int ShotsInFlight()
    {
        int flying = 0;
        for (uint16_t slot = 0; slot < shots->Count(); slot++)
            flying += (*shots)[slot].active != 0;
        return flying;
    }

    SavedGlobals saved;
    ViewTransform view;
    EffectsTestState state{256, 256};
    std::unique_ptr<ParticleManager> particles = std::make_unique<ParticleManager>();
    std::unique_ptr<ParticleList> particlePool = std::make_unique<ParticleList>();
    std::unique_ptr<DebrisManager> debris = std::make_unique<DebrisManager>();
    std::unique_ptr<DebrisList> debrisPool = std::make_unique<DebrisList>();
    // The pools above, as the families are lent them.
    EffectPools pools;
    ProjectileServices shotServices;
    std::unique_ptr<ExplosionManager> explosions = std::make_unique<ExplosionManager>();
    std::unique_ptr<ProjectileManager> projectiles = std::make_unique<ProjectileManager>();
    std::unique_ptr<ProjectileList> shots = std::make_unique<ProjectileList>();
    std::unique_ptr<EmitterManager> emitters = std::make_unique<EmitterManager>();
    std::unique_ptr<WeaponManager> weapons = std::make_unique<WeaponManager>();
    std::unique_ptr<TurretManager> turrets = std::make_unique<TurretManager>();
    std::unique_ptr<TentacleManager> tentacles = std::make_unique<TentacleManager>();
    // The table the test's objects are lent: the managers above.
    WorldTables tables;
    std::vector<std::vector<uint8_t>> tiles;
};

using TurretPicture = DemoGroundWorld;

TEST_F(TurretPicture, TheDemoKindsTrackFireSmokeAndBreak)
{
    ASSERT_EQ(turrets->ResourceCount(), 2u);
    uint32_t count = 0;
    EXPECT_TRUE(turrets->StatusTurretsHaveImages(&count));
    EXPECT_TRUE(turrets->StatusTurretsHaveWeapons(&count));
    EXPECT_TRUE(turrets->StatusTurretsHaveDeathExplosions(&count));

    const double targetX = 70, targetY = 90; // from the turret at the tile's centre
    auto step = [&](Turret& turret, double seconds, double heading) {
        Run(seconds, [&] {
            turret.UpdateProperties(0, 0, 0, 0, heading, 0);
            turret.SetTarget(targetX, targetY, 0, 0);
            turret.Update();
        });
    };
    auto pose = [&](Turret& turret) {
        Pose(targetX, targetY, [&] {
            turret.DrawShadow(view);
            glColor4f(1, 1, 1, 1);
            turret.Draw(view);
        });
    };
    // Bearings are taken from the gun's own position.
    auto bearingFrom = [&](const Turret& turret) { return std::atan2(targetX - turret.gunX, targetY - turret.gunY); };

    Turret light, flak;
    light.effects = flak.effects = &pools;
    light.random = flak.random = &world.random;
    light.tables = flak.tables = &tables;
    ASSERT_TRUE(light.Initialize());
    ASSERT_TRUE(flak.Initialize());
    // The light turret on a carrier facing down the screen, turning to its target and firing.
    ASSERT_TRUE(light.StartTurret(1000, 0, 0, 0, 0, kPi, kPi, 0, Projectile::kProjectileOwnerGroundEnemy));
    light.Activate();
    step(light, 5.0, kPi);
    EXPECT_NEAR(light.gunHeading, bearingFrom(light), 1 * kPi / 180) << "it settled on the target";
    EXPECT_GT(ShotsInFlight(), 0) << "its shots are in flight";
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

    EXPECT_NE(tiles[0], tiles[3]) << "the wreck differs from the whole turret";
    Write("turret-poses.png");
}

TEST_F(DemoGroundWorld, TheDemoTentacleWavesAfterItsTargetAndFiresFromItsTip)
{
    ASSERT_EQ(tentacles->ResourceCount(), 1u);
    uint32_t count = 0;
    EXPECT_TRUE(tentacles->StatusTentaclesHaveImages(&count));
    EXPECT_TRUE(tentacles->StatusTentaclesHaveTurrets(&count));
    Tentacle arm;
    arm.effects = &pools;
    arm.random = &world.random;
    arm.collisions = &world.field;
    arm.tables = &tables;
    ASSERT_TRUE(arm.Initialize());
    // Rooted 100 below the tile's centre, the boss facing up the screen.
    ASSERT_TRUE(arm.StartTentacle(1000, 0, -100, 0, 0, 0, 0, Projectile::kProjectileOwnerGroundEnemy));
    arm.Activate();
    double targetX = 0, targetY = 0;
    double clock = 0;
    bool fired = false;
    auto wave = [&](double seconds) {
        Run(seconds, [&] {
            // The target sweeps from side to side above the boss.
            clock += state.timer.fixedStep;
            targetX = 110 * std::sin(clock * 1.3), targetY = 80;
            arm.UpdateProperties(0, -100, 0, 0, 0, 0);
            arm.SetTarget(targetX, targetY, 0, 0);
            arm.Update();
            fired |= arm.turret.weapon.emitterFired[0] == 1;
        });
    };
    auto pose = [&] {
        Pose(targetX, targetY, [&] {
            arm.DrawShadow(view);
            glColor4f(1, 1, 1, 1);
            arm.Draw(view);
        });
    };
    double firstTip = 0;
    for (double seconds : {1.0, 1.2, 1.2})
    {
        wave(seconds);
        if (firstTip == 0)
            firstTip = arm.tipX;
        pose();
    }
    EXPECT_GT(std::fabs(arm.tipX - firstTip), 20) << "the arm swings";
    EXPECT_TRUE(fired) << "the tip turret fires";
    // Two hits: damaged segments smoke.
    EXPECT_FALSE(arm.DamageTentacle(12, arm.segments[5].centreX, arm.segments[5].centreY));
    EXPECT_FALSE(arm.DamageTentacle(12, arm.segments[8].centreX, arm.segments[8].centreY));
    wave(0.8);
    EXPECT_GT(particlePool->numberObjects, 5);
    pose();
    Write("tentacle-wave.png", kTile / 2);
}

} // namespace
