/*
 * Fills a record manager's pointers to the other managers it needs, from a list its caller passes
 * in. BindServices walks that list, finds each manager either through `tables` or in its class's
 * own static pointer, and hands it to Take, which stores it in the matching member or logs its
 * absence. `tables` has to be set before the call, since the table lookups read it.
 */
#include "FamilyServices.h"

#include <cstdio>

#include "SingletonLookup.h"
#include "SoundCategoryManager.h"
#include "SoundEffects.h"
#include "SpriteManager.h"
#include "WorldTables.h"

namespace {

// Takes `instance` into `slot`; when there is none, logs that the manager
// called `name` could not be obtained.
template <typename Manager>
bool Take(Manager*& slot, Manager* instance, const char* name)
{
    // Long enough for the longest name passed below: PlayerAircraftManager gives 66 characters and
    // the terminator. snprintf would cut a longer one short.
    char missing[96];
    std::snprintf(missing, sizeof(missing), "The %s singleton pointer could not be obtained.", name);
    return ObtainSingleton(slot, instance, missing);
}

} // namespace

bool FamilyServices::BindServices(std::initializer_list<FamilyService> services)
{
    // Take deduces one Manager type from both slot and instance, so pairing a slot with another
    // manager's member of WorldRecords does not compile.
    auto from = [this](auto* WorldRecords::*which) { return WorldTables::Records(tables, which); };
    for (FamilyService service : services)
    {
        // Stays false for a value no case handles, so such a value ends the binding without a log
        // line.
        bool bound = false;
        switch (service)
        {
        case FamilyService::sprites:
            bound = Take(spriteManager, SpriteManager::spriteManager, "SpriteManager");
            break;
        case FamilyService::weapons:
            bound = Take(weaponManager, from(&WorldRecords::weapons), "WeaponManager");
            break;
        case FamilyService::turrets:
            bound = Take(turretManager, from(&WorldRecords::turrets), "TurretManager");
            break;
        case FamilyService::tentacles:
            bound = Take(tentacleManager, from(&WorldRecords::tentacles), "TentacleManager");
            break;
        case FamilyService::explosions:
            bound = Take(explosionManager, from(&WorldRecords::explosions), "ExplosionManager");
            break;
        case FamilyService::enemyAircraft:
            bound = Take(enemyAircraftManager, from(&WorldRecords::enemyAircraft), "EnemyAircraftManager");
            break;
        case FamilyService::particles:
            bound = Take(particleManager, from(&WorldRecords::particles), "ParticleManager");
            break;
        case FamilyService::soundCategories:
            bound = Take(soundCategoryManager, SoundCategoryManager::soundCategoryManager, "SoundCategoryManager");
            break;
        case FamilyService::goodies:
            bound = Take(goodyManager, from(&WorldRecords::goodies), "GoodyManager");
            break;
        case FamilyService::bosses:
            bound = Take(bossManager, from(&WorldRecords::bosses), "BossManager");
            break;
        case FamilyService::snakeBosses:
            bound = Take(snakeBossManager, from(&WorldRecords::snakeBosses), "SnakeBossManager");
            break;
        case FamilyService::emitters:
            bound = Take(emitterManager, from(&WorldRecords::emitters), "EmitterManager");
            break;
        case FamilyService::projectiles:
            bound = Take(projectileManager, from(&WorldRecords::projectiles), "ProjectileManager");
            break;
        case FamilyService::debris:
            bound = Take(debrisManager, from(&WorldRecords::debris), "DebrisManager");
            break;
        case FamilyService::playerAircraft:
            bound = Take(playerAircraftManager, from(&WorldRecords::playerAircraft), "PlayerAircraftManager");
            break;
        case FamilyService::soundEffects:
            bound = Take(soundEffects, SoundEffects::soundEffects, "SoundEffects");
            break;
        }
        // Services named earlier stay bound when a later one fails: for {sprites, weapons,
        // turrets} with no weapon manager, spriteManager is set and turretManager is not touched.
        if (!bound)
            return false;
    }
    return true;
}
