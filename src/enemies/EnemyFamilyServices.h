// The managers the enemy craft's records (aircraft, helicopters, rogues)
// refer to, which each of their record managers binds when it is set up.
#pragma once

class ExplosionManager;
class ParticleManager;
class SoundCategoryManager;
class SpriteManager;
class WeaponManager;

struct EnemyFamilyServices
{
    // Takes the five singletons; false (logged) at the first that is missing.
    bool BindEnemyServices();

    SpriteManager* spriteManager = nullptr;
    WeaponManager* weaponManager = nullptr;
    ExplosionManager* explosionManager = nullptr;
    ParticleManager* particleManager = nullptr;
    SoundCategoryManager* soundCategoryManager = nullptr;
};
