// The managers the enemy craft's records (aircraft, helicopters, rogues)
// refer to, which each of their record managers binds when it is set up.
#pragma once

class ExplosionManager;
class ParticleManager;
class SoundCategoryManager;
class SpriteManager;
class WeaponManager;
struct WorldTables;

struct EnemyFamilyServices
{
    // Takes the five managers (the weapons', explosions' and particles' from
    // the table); false (logged) at the first that is missing.
    bool BindEnemyServices();

    // The world's table the record managers among them are taken from, set
    // before the manager's Initialize.
    const WorldTables* tables = nullptr;

    SpriteManager* spriteManager = nullptr;
    WeaponManager* weaponManager = nullptr;
    ExplosionManager* explosionManager = nullptr;
    ParticleManager* particleManager = nullptr;
    SoundCategoryManager* soundCategoryManager = nullptr;
};
