/*
 * Makes one table of default-constructed record managers and hands out a pointer to it. The
 * managers and the table are members of a single object, whose constructor points the table at its
 * neighbours. That object is a function-local static, made at the first call and kept until the
 * program ends, so callers share it and must not delete it.
 */
#include "RecordTables.h"

#include "BossManager.h"
#include "CarrierManager.h"
#include "EmitterManager.h"
#include "CloudManager.h"
#include "EnemyAircraftManager.h"
#include "EnemyHelicopterManager.h"
#include "EnemyRogueManager.h"
#include "ExplosionManager.h"
#include "GoodyManager.h"
#include "GroundBossManager.h"
#include "MapBarrierManager.h"
#include "MapManager.h"
#include "ParticleManager.h"
#include "PlayerAircraftManager.h"
#include "SnakeBossManager.h"
#include "TentacleManager.h"
#include "TeleporterManager.h"
#include "TurretManager.h"
#include "WeaponManager.h"

namespace {

// The table holds the addresses of this object's own managers, so a copy's table would still point
// into the object it was copied from.
struct EmptyRecords
{
    // The managers are already constructed when this body runs. A manager added to the struct
    // needs its pointer set here as well, or the table does not lead to it.
    EmptyRecords()
    {
        tables.records.enemyAircraft = &enemyAircraft;
        tables.records.enemyHelicopters = &enemyHelicopters;
        tables.records.enemyRogues = &enemyRogues;
        tables.records.bosses = &bosses;
        tables.records.groundBosses = &groundBosses;
        tables.records.snakeBosses = &snakeBosses;
        tables.records.carriers = &carriers;
        tables.records.tentacles = &tentacles;

        // The map barriers', pickups', levels' and maps' managers.
        tables.records.mapBarriers = &mapBarriers;
        tables.records.emitters = &emitters;
        tables.records.teleporters = &teleporters;
        tables.records.clouds = &clouds;
        tables.records.goodies = &goodies;

        // The player's aircraft's, the levels' and the maps' managers, and the
        // map's layer managers.
        tables.records.playerAircraft = &playerAircraft;
        tables.records.maps = &maps;

        // The particles', explosions', weapons' and turrets' managers.
        tables.records.particles = &particles;
        tables.records.explosions = &explosions;
        tables.records.weapons = &weapons;
        tables.records.turrets = &turrets;
    }

    EnemyAircraftManager enemyAircraft;
    EnemyHelicopterManager enemyHelicopters;
    EnemyRogueManager enemyRogues;
    BossManager bosses;
    GroundBossManager groundBosses;
    SnakeBossManager snakeBosses;
    CarrierManager carriers;
    TentacleManager tentacles;

    MapBarrierManager mapBarriers;
    EmitterManager emitters;
    TeleporterManager teleporters;
    CloudManager clouds;
    GoodyManager goodies;

    PlayerAircraftManager playerAircraft;
    MapManager maps;

    ParticleManager particles;
    ExplosionManager explosions;
    WeaponManager weapons;
    TurretManager turrets;
    // Declared last and so destroyed first, before the managers it points to.
    WorldTables tables;
};

} // namespace

const WorldTables* EmptyRecordTables()
{
    // Nothing writes these managers, so every test sees them as made.
    static const EmptyRecords records;
    // The same address on each call; the const return type keeps callers from setting the table's
    // pointers through it.
    return &records.tables;
}
