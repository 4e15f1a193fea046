/*
 * Looks up the managers that enemy records refer to: sprites and sound categories through their
 * classes' static pointers, weapons, explosions and particles through the world records that
 * `tables` leads to.
 */
#include "EnemyFamilyServices.h"

#include "ExplosionManager.h"
#include "ParticleManager.h"
#include "SingletonLookup.h"
#include "SoundCategoryManager.h"
#include "SpriteManager.h"
#include "WeaponManager.h"
#include "WorldTables.h"

// `tables` has to be set before this call, since three of the lookups go through it.
bool EnemyFamilyServices::BindEnemyServices()
{
    // The && chain ends at the first lookup that returns false: if explosions fail, sprites and
    // weapons were already looked up, but particles and sound categories are not tried.
    return ObtainSingleton(spriteManager, SpriteManager::spriteManager,
                           "The SpriteManager singleton pointer could not be obtained.") &&
           ObtainSingleton(weaponManager, WorldTables::Records(tables, &WorldRecords::weapons),
                           "The WeaponManager singleton pointer could not be obtained.") &&
           ObtainSingleton(explosionManager, WorldTables::Records(tables, &WorldRecords::explosions),
                           "The ExplosionManager singleton pointer could not be obtained.") &&
           ObtainSingleton(particleManager, WorldTables::Records(tables, &WorldRecords::particles),
                           "The ParticleManager singleton pointer could not be obtained.") &&
           ObtainSingleton(soundCategoryManager, SoundCategoryManager::soundCategoryManager,
                           "The SoundCategoryManager singleton pointer could not be obtained.");
}
