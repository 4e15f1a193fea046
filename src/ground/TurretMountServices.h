// The managers the records of the turret-mounting families (air barriers,
// ground units, air bosses) refer to: sprites, turrets, explosions, the
// enemy aircraft they launch, particles, sound categories and the goodies
// they leave. Each of their record managers binds them when it is set up.
#pragma once

class EnemyAircraftManager;
class ExplosionManager;
class GoodyManager;
class ParticleManager;
class SoundCategoryManager;
class SpriteManager;
class TurretManager;
struct WorldTables;

struct TurretMountServices
{
    // Takes the seven managers; false (logged) at the first that is missing.
    bool BindMountServices();

    // The world's table the record managers among them are taken from, set
    // before the manager's Initialize.
    const WorldTables* tables = nullptr;

    SpriteManager* spriteManager = nullptr;
    TurretManager* turretManager = nullptr;
    ExplosionManager* explosionManager = nullptr;
    EnemyAircraftManager* enemyAircraftManager = nullptr;
    ParticleManager* particleManager = nullptr;
    SoundCategoryManager* soundCategoryManager = nullptr;
    GoodyManager* goodyManager = nullptr;
};
