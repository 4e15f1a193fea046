#include "EnemyFamilyServices.h"

#include "ExplosionManager.h"
#include "ParticleManager.h"
#include "SingletonLookup.h"
#include "SoundCategoryManager.h"
#include "SpriteManager.h"
#include "WeaponManager.h"

bool EnemyFamilyServices::BindEnemyServices()
{
    return ObtainSingleton(spriteManager, SpriteManager::spriteManager,
                           "The SpriteManager singleton pointer could not be obtained.") &&
           ObtainSingleton(weaponManager, WeaponManager::weaponManager,
                           "The WeaponManager singleton pointer could not be obtained.") &&
           ObtainSingleton(explosionManager, ExplosionManager::explosionManager,
                           "The ExplosionManager singleton pointer could not be obtained.") &&
           ObtainSingleton(particleManager, ParticleManager::particleManager,
                           "The ParticleManager singleton pointer could not be obtained.") &&
           ObtainSingleton(soundCategoryManager, SoundCategoryManager::soundCategoryManager,
                           "The SoundCategoryManager singleton pointer could not be obtained.");
}
