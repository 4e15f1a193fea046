/*
 * Collects the managers that turret-carrying records refer to, from two sources. Sprites and sound
 * categories come from their classes' own static pointers, the other five from the world's table,
 * so `tables` has to be set before the call.
 */
#include "TurretMountServices.h"

#include "EnemyAircraftManager.h"
#include "ExplosionManager.h"
#include "GoodyManager.h"
#include "ParticleManager.h"
#include "SingletonLookup.h"
#include "SoundCategoryManager.h"
#include "SpriteManager.h"
#include "TurretManager.h"
#include "WorldTables.h"

// The && chain stops at the first failure. Pointers obtained before it stay set and later ones
// keep their old values, so after false the set may be partial and should not be used as a whole.
bool TurretMountServices::BindMountServices()
{
    return ObtainSingleton(spriteManager, SpriteManager::spriteManager,
                           "The SpriteManager singleton pointer could not be obtained.") &&
           ObtainSingleton(turretManager, WorldTables::Records(tables, &WorldRecords::turrets),
                           "The TurretManager singleton pointer could not be obtained.") &&
           ObtainSingleton(explosionManager, WorldTables::Records(tables, &WorldRecords::explosions),
                           "The ExplosionManager singleton pointer could not be obtained.") &&
           ObtainSingleton(enemyAircraftManager, WorldTables::Records(tables, &WorldRecords::enemyAircraft),
                           "The EnemyAircraftManager singleton pointer could not be obtained.") &&
           ObtainSingleton(particleManager, WorldTables::Records(tables, &WorldRecords::particles),
                           "The ParticleManager singleton pointer could not be obtained.") &&
           ObtainSingleton(soundCategoryManager, SoundCategoryManager::soundCategoryManager,
                           "The SoundCategoryManager singleton pointer could not be obtained.") &&
           ObtainSingleton(goodyManager, WorldTables::Records(tables, &WorldRecords::goodies),
                           "The GoodyManager singleton pointer could not be obtained.");
}
