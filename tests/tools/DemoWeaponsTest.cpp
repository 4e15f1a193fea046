// The demo scenario's weapons as the game reads them from the built data
// folder: the emitters and weapons load from the big-endian file with every
// used reference resolved, the three demo aircraft carry them in their
// slots with the trigger modes they show, and every demo enemy kind finds
// the weapons it names.
#include <gtest/gtest.h>

#include <filesystem>

#include "EmitterManager.h"
#include "EnemyAircraftManager.h"
#include "GameCheckManager.h"
#include "GameGlobals.h"
#include "General.h"
#include "MFile.h"
#include "ParticleManager.h"
#include "PlatformFolders.h"
#include "PlayerAircraftManager.h"
#include "ProjectileManager.h"
#include "SavedGlobals.h"
#include "ScenarioDiscovery.h"
#include "ScenarioLoading.h"
#include "ScenarioRecords.h"
#include "SharedWorld.h"
#include "SoundCategoryManager.h"
#include "SoundEffectManager.h"
#include "SpriteManager.h"
#include "UserInfo.h"
#include "WeaponManager.h"
#include "World.h"
#include "WorldTables.h"

namespace {

// Initializes a manager the test program has not set up yet.
template <typename Manager>
void Ready(Manager& manager)
{
    int32_t done = 0;
    if constexpr (requires { manager.managerInitialized; })
        done = manager.managerInitialized;
    else
        done = manager.initialized;
    if (done == 0)
    {
        ASSERT_TRUE(manager.Initialize());
    }
}

TEST(DemoWeapons, TheDemoAircraftAreArmedFromTheScenario)
{
    ASSERT_TRUE(gameCheckManager.Initialize(General::general, UserInfo::userInfo));
    Ready(spriteManager);
    Ready(soundEffectManager);
    Ready(soundCategoryManager);
    // The managers find the records theirs name through a table; the shell's
    // start-up lends the world's, this test one of its own for its time.
    WorldTables tables;
    tables.records.particles = &particleManager;
    tables.records.projectiles = &projectileManager;
    tables.records.emitters = &emitterManager;
    tables.records.weapons = &weaponManager;
    tables.records.explosions = &explosionManager;
    SavedGlobals savedTables(weaponManager.tables, emitterManager.tables, projectileManager.tables,
                             playerAircraftManager.tables, enemyAircraftManager.tables);
    weaponManager.tables = emitterManager.tables = projectileManager.tables = &tables;
    playerAircraftManager.tables = enemyAircraftManager.tables = &tables;
    Ready(particleManager);
    Ready(projectileManager);
    Ready(emitterManager);
    Ready(weaponManager);
    Ready(playerAircraftManager);
    Ready(enemyAircraftManager);
    platform::SetApplicationFolderOverride(std::filesystem::current_path().string());
    ASSERT_TRUE(FindAllScenarios());
    ASSERT_TRUE(StartScenarioLoad(scenarioDefaultIndex));
    for (int32_t step = 0; step < kNumberScenarioLoadSteps; step++)
        ReadScenarioItem(world, step);
    ASSERT_TRUE(EndScenarioLoad());
    platform::SetApplicationFolderOverride("");
    MFile::currentEndianness = MFile::hostEndianness;

    // A gun, a spread, a missile launcher, a bomb bay and the enemy
    // fighters' gun; the player's two guns, spread, missiles and bomb, and
    // the enemies' gun (on the fighters' emitter), bomb rack, missiles and
    // light gun on the player's emitters.
    ASSERT_EQ(emitterManager.ResourceCount(), 5u);
    ASSERT_EQ(weaponManager.ResourceCount(), 9u);
    uint32_t count = 0;
    EXPECT_TRUE(emitterManager.StatusEmittersHaveProjectiles(&count));
    EXPECT_EQ(count, 5u);
    EXPECT_TRUE(weaponManager.StatusWeaponsHaveEmitters(&count));
    EXPECT_TRUE(weaponManager.StatusWeaponsHaveProjectiles(&count));
    EXPECT_EQ(count, 9u);
    EXPECT_TRUE(emitterManager.EmitterIsMissile(2));
    EXPECT_TRUE(weaponManager.WeaponHasBomb(4));
    for (uint32_t i = 0; i < weaponManager.ResourceCount(); i++)
    {
        const WeaponPropertiesResource* weapon = weaponManager.GetWeapon(i);
        ASSERT_NE(weapon, nullptr);
        EXPECT_NE(weapon->fireSoundIndex, WeaponPropertiesResource::kNone) << i;
        EXPECT_GE(weapon->repeatDelay, 0.1f) << i;
    }

    // The Kestrel: a two-level machine-gun primary, a power-charge secondary, a bomb tertiary.
    ASSERT_EQ(playerAircraftManager.ResourceCount(), 3u);
    const PlayerAircraftPropertiesResource* kestrel = playerAircraftManager.GetAircraftRecord(0);
    ASSERT_NE(kestrel, nullptr);
    EXPECT_EQ(kestrel->primary.levelCount, 2u);
    EXPECT_EQ(kestrel->secondary.levelCount, 1u);
    EXPECT_EQ(kestrel->tertiary.levelCount, 1u);
    EXPECT_EQ(kestrel->primaryMachineGun, 1u);
    EXPECT_EQ(kestrel->secondaryPowerCharge, 1u);
    EXPECT_TRUE(weaponManager.WeaponHasBomb(kestrel->tertiary.weaponIndex[0]));
    for (uint32_t a = 1; a < 3; a++)
        EXPECT_GE(playerAircraftManager.GetAircraftRecord(a)->primary.levelCount, 1u) << a;

    // Each enemy kind's primary weapon, and the bomber's bomb rack, are there.
    ASSERT_EQ(enemyAircraftManager.ResourceCount(), 4u);
    EXPECT_TRUE(enemyAircraftManager.StatusAircraftHavePrimaryWeapons(&count));
    EXPECT_EQ(count, 4u);
    for (uint32_t e = 0; e < 4; e++)
    {
        const EnemyAircraftPropertiesResource* enemy = enemyAircraftManager.GetAircraftRecord(e);
        ASSERT_NE(enemy, nullptr);
        EXPECT_NE(enemy->primaryWeaponIndex, EnemyAircraftLayout::kNone) << e;
        if (enemy->hasBombWeapon == 1)
        {
            EXPECT_TRUE(weaponManager.WeaponHasBomb(enemy->bombWeaponIndex)) << e;
        }
    }

    DestroyScenarioData(world);
    EXPECT_EQ(weaponManager.ResourceCount(), 0u);
}

} // namespace
