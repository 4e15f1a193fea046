// The managers the records of the world's families refer to (sprites,
// weapons, turrets, tentacles, explosions, enemy aircraft, particles, sound
// categories, goodies, air bosses, snake bosses, emitters, projectiles,
// debris, the player's aircraft and the sound effects). A family's record
// manager derives from it and names, once, which of them it binds and in
// which order; the others stay null.
#pragma once

#include <cstdint>
#include <initializer_list>

class BossManager;
class DebrisManager;
class EmitterManager;
class EnemyAircraftManager;
class ExplosionManager;
class GoodyManager;
class ParticleManager;
class PlayerAircraftManager;
class ProjectileManager;
class SnakeBossManager;
class SoundCategoryManager;
class SoundEffects;
class SpriteManager;
class TentacleManager;
class TurretManager;
class WeaponManager;
struct WorldTables;

enum class FamilyService
{
    sprites,
    weapons,
    turrets,
    tentacles,
    explosions,
    enemyAircraft,
    particles,
    soundCategories,
    goodies,
    bosses,
    snakeBosses,
    emitters,
    projectiles,
    debris,
    playerAircraft,
    soundEffects,
};

struct FamilyServices
{
    // Takes the named managers in the order given (the record managers from
    // the table, the sprites and sound categories from their programs' own);
    // false, logged, at the first that is missing.
    bool BindServices(std::initializer_list<FamilyService> services);

    // The world's table the record managers among them are taken from, set
    // before the manager's Initialize.
    const WorldTables* tables = nullptr;

    SpriteManager* spriteManager = nullptr;
    WeaponManager* weaponManager = nullptr;
    TurretManager* turretManager = nullptr;
    TentacleManager* tentacleManager = nullptr;
    ExplosionManager* explosionManager = nullptr;
    EnemyAircraftManager* enemyAircraftManager = nullptr;
    ParticleManager* particleManager = nullptr;
    SoundCategoryManager* soundCategoryManager = nullptr;
    GoodyManager* goodyManager = nullptr;
    BossManager* bossManager = nullptr;
    SnakeBossManager* snakeBossManager = nullptr;
    EmitterManager* emitterManager = nullptr;
    ProjectileManager* projectileManager = nullptr;
    DebrisManager* debrisManager = nullptr;
    PlayerAircraftManager* playerAircraftManager = nullptr;
    SoundEffects* soundEffects = nullptr;
};
