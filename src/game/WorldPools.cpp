#include "WorldPools.h"

#include "AirBarrierLayer.h"
#include "AirBarrierList.h"
#include "AmbientSoundLayer.h"
#include "BackgroundLayer.h"
#include "BossList.h"
#include "CloudList.h"
#include "CollisionDetection.h"
#include "Carrier.h"
#include "DebrisList.h"
#include "DoodadList.h"
#include "EnemyAircraftList.h"
#include "EnemyHelicopterList.h"
#include "EnemyRogueList.h"
#include "ExtraLayer.h"
#include "GroundBossList.h"
#include "GroundUnitLayer.h"
#include "GroundUnitList.h"
#include "GoodyList.h"
#include "Logger.h"
#include "MapBarrierLayer.h"
#include "MapManager.h"
#include "MessageList.h"
#include "ParticleLayer.h"
#include "ParticleList.h"
#include "PlayerAircraftList.h"
#include "ProjectileList.h"
#include "SnakeBossList.h"
#include "TeleporterList.h"
#include "TileLayer.h"
#include "World.h"
#include "WorldEffects.h"
#include "WorldKindParts.h"
#include "WorldKinds.h"
#include "WorldTables.h"

namespace {

template <class Element, class Pool>
bool Prepare(Pool* pool)
{
    if (pool == nullptr)
        return false;
    if (pool->LinkedObjectList<Element>::initialized)
        return true;
    return pool->Initialize();
}

// The difficulty and complexity conversions as the projectiles take them:
// the world's table's, worked out again when a game begins, as every other
// family reads them; the field and effects the world's shots go into.
const ProjectileServices& ProjectileSettings(World& w)
{
    ProjectileServices& made = w.effectPools->projectileServices;
    made.settings = &w.tables->conversions;
    made.convertVelocity = [](const void* s, double v) { return static_cast<const WorldConversions*>(s)->Velocity(v); };
    made.convertAngularRate = [](const void* s, double v) {
        return static_cast<const WorldConversions*>(s)->AngularRate(v);
    };
    made.convertQuantity = [](const void* s, long v) { return static_cast<const WorldConversions*>(s)->Quantity(v); };
    made.convertRate = [](const void* s, double v) { return static_cast<const WorldConversions*>(s)->Rate(v); };
    // The enemies' shots enter the collision field; the grid's origin
    // moves with each level's field, so the passes place the player's
    // shots themselves.
    made.field = &w.field;
    made.addLargeUnit = AddUnitToCollisionField;
    made.effects = &w.effects;
    return made;
}

// A pool whose objects read the world's tables, enter its collision field
// and drop goodies.
template <class Pool>
void LendTablesFieldAndGoodies(World& w, Pool& pool)
{
    pool.tables = w.tables;
    pool.collisions = &w.field;
    pool.goodies = &w.goodies;
}

} // namespace

// What each kind's pool reaches: the pools its objects start or release
// objects into, the carrier they keep clear of or launch from, the player's
// aircraft they steer, aim or count by, and the effects' table for the
// particles and debris they throw.
void lend_kinds::PlayerAircraft(World& w)
{
    w.playerAircraftList.effects = &w.effects;
}

void lend_kinds::Debris(World& w)
{
    w.effects.debris->effects = &w.effects;
}

void lend_kinds::ParticleLayer(World& w)
{
    w.layers.particleLayer.effects = &w.effects;
}

// The placement layers place their units in the pools of their kinds.
void lend_kinds::GroundUnits(World& w)
{
    w.layers.groundUnitLayer.groundUnitList = &w.groundUnitList;
    w.groundUnitList.enemyAircraftList = &w.enemyAircraftList;
    w.groundUnitList.carrier = &w.carrier;
    w.groundUnitList.playerAircraftList = &w.playerAircraftList;
    w.groundUnitList.effects = &w.effects;
}

void lend_kinds::AirBarriers(World& w)
{
    w.layers.airBarrierLayer.airBarrierList = &w.airBarrierList;
    w.airBarrierList.enemyAircraftList = &w.enemyAircraftList;
    w.airBarrierList.carrier = &w.carrier;
    w.airBarrierList.playerAircraftList = &w.playerAircraftList;
    w.airBarrierList.effects = &w.effects;
}

void lend_kinds::MapBarriers(World& w)
{
    w.layers.mapBarrierLayer.mapBarrierList = &w.mapBarrierList;
    w.mapBarrierList.enemyAircraftList = &w.enemyAircraftList;
    w.mapBarrierList.playerAircraftList = &w.playerAircraftList;
    w.mapBarrierList.effects = &w.effects;
}

void lend_kinds::GroundBosses(World& w)
{
    w.groundBossList.enemyAircraftList = &w.enemyAircraftList;
    // The pools a destroyed ground boss releases its air and snake bosses into.
    w.groundBossList.releases.airBosses = &w.bossList;
    w.groundBossList.releases.snakeBosses = &w.snakeBossList;
    // A ground boss that counts toward the level's goal adds its credit to
    // the game's destruction count and its kill to the statistics (the
    // pilot's, all pilots' and this game's).
    w.groundBossList.releases.countContext = &w;
    w.groundBossList.releases.countDestruction = [](void* world, uint32_t credit) {
        World& counted = *static_cast<World*>(world);
        counted.control.componentsCollected += credit;
        counted.statistics.Count(kCombatGroundBossDestroyed);
    };
    w.groundBossList.carrier = &w.carrier;
    w.groundBossList.playerAircraftList = &w.playerAircraftList;
    w.groundBossList.effects = &w.effects;
}

void lend_kinds::SnakeBosses(World& w)
{
    w.snakeBossList.enemyAircraftList = &w.enemyAircraftList;
    w.snakeBossList.carrier = &w.carrier;
    w.snakeBossList.playerAircraftList = &w.playerAircraftList;
    w.snakeBossList.effects = &w.effects;
}

void lend_kinds::Carrier(World& w)
{
    // The craft the carrier's turrets aim at.
    w.carrier.targetAircraft = &w.enemyAircraftList;
    w.carrier.targetHelicopters = &w.enemyHelicopterList;
    w.carrier.targetRogues = &w.enemyRogueList;
    w.carrier.targetBosses = &w.bossList;
    w.carrier.playerAircraftList = &w.playerAircraftList;
    w.carrier.effects = &w.effects;
    // Its losses and landings count into the world's statistics.
    w.carrier.statistics = &w.statistics;
}

void LendWorldPools(World& w)
{
    for (const WorldKind& kind : WorldKinds())
        if (kind.lend != nullptr)
            kind.lend(w);
    // The player's aircraft, and the level's clock of its world's game
    // control, to the radar.
    w.radar.playerAircraftList = &w.playerAircraftList;
    w.radar.gameControl = &w.control;
    // The mega weapon special's gun throws its effects like every pool.
    w.goodyMegaWeapon.effects = &w.effects;
    // The generator the map's layers reseed when they are set up and draw
    // their random starts (decorations' frames, emitters' phases) from.
    const MapLayers layers = w.layers.Map();
    for (LentGenerator* layer : {&layers.bottom->random, &layers.middle->random, &layers.top->random,
                                 &layers.tile->random, &layers.extra->random, &layers.particle->random,
                                 &layers.ambientSound->random})
        layer->lent = &w.random;
}

// Each pool's settings: the world's tables, the collision field its objects
// enter, the HUD they speak through, the goodies they drop. The pools the
// menus use too are made ready here; the others by the first game.
void wire_kinds::Particles(World& w)
{
    ParticleList* particles = w.effects.particles;
    particles->tables = w.tables;
    particles->InitializeParticles();
    particles->probeStep = 31;
    particles->advanceStep = 32;
}

void wire_kinds::Projectiles(World& w)
{
    w.effects.projectiles->tables = w.tables;
    w.effects.projectiles->Initialize(&ProjectileSettings(w));
}

void wire_kinds::Debris(World& w)
{
    w.effects.debris->tables = w.tables;
    w.effects.debris->Initialize(&w.tables->conversions);
}

// The goodies follow the carrier while it carries them.
void wire_kinds::Goodies(World& w)
{
    w.goodies.collisions = &w.field;
    w.goodies.hud = &w.hud;
    w.goodies.tables = w.tables;
    w.goodies.Initialize();
    w.goodies.carrierLinked = 1;
    w.goodies.carrierActive = &w.carrier.active;
    w.goodies.carrierX = &w.carrier.x;
    w.goodies.carrierY = &w.carrier.y;
}

void wire_kinds::Teleporters(World& w)
{
    w.teleporterList.complexity = &w.tables->conversions;
    w.teleporterList.collisions = &w.field;
    w.teleporterList.tables = w.tables;
    w.teleporterList.Initialize();
}

void wire_kinds::Rogues(World& w)
{
    w.enemyRogueList.tables = w.tables;
    w.enemyRogueList.hud = &w.hud;
    w.enemyRogueList.Initialize();
}

void wire_kinds::AirBosses(World& w)
{
    LendTablesFieldAndGoodies(w, w.bossList);
    w.bossList.hud = &w.hud;
}

void wire_kinds::GroundBosses(World& w)
{
    LendTablesFieldAndGoodies(w, w.groundBossList);
    w.groundBossList.hud = &w.hud;
}

void wire_kinds::Carrier(World& w)
{
    w.carrier.tables = w.tables;
    w.carrier.collisions = &w.field;
    w.carrier.hud = &w.hud;
    w.carrier.Initialize();
}

void wire_kinds::Clouds(World& w)
{
    w.clouds.collisions = &w.field;
    w.clouds.tables = w.tables;
    w.clouds.Initialize();
}

void wire_kinds::Doodads(World& w)
{
    w.effects.doodads->Initialize(w.viewTransform);
}

void wire_kinds::PlayerAircraft(World& w)
{
    PlayerAircraftList& pool = w.playerAircraftList;
    pool.contrailSpriteID = 53004;
    pool.swooshSpriteID = 53010;
    pool.weaponReadySpriteID = 53007;
    pool.tables = w.tables;
    pool.hud = &w.hud;
    pool.Initialize();
}

void wire_kinds::EnemyAircraft(World& w)
{
    w.enemyAircraftList.tables = w.tables;
}

void wire_kinds::Helicopters(World& w)
{
    w.enemyHelicopterList.tables = w.tables;
}

void wire_kinds::SnakeBosses(World& w)
{
    LendTablesFieldAndGoodies(w, w.snakeBossList);
    w.snakeBossList.hud = &w.hud;
}

// The placement layers find their kinds' managers through the tables.
void wire_kinds::GroundUnits(World& w)
{
    w.layers.groundUnitLayer.tables = w.tables;
    LendTablesFieldAndGoodies(w, w.groundUnitList);
}

void wire_kinds::AirBarriers(World& w)
{
    w.layers.airBarrierLayer.tables = w.tables;
    LendTablesFieldAndGoodies(w, w.airBarrierList);
}

void wire_kinds::MapBarriers(World& w)
{
    w.layers.mapBarrierLayer.tables = w.tables;
    w.mapBarrierList.collisions = &w.field;
    w.mapBarrierList.tables = w.tables;
}

void wire_kinds::ParticleLayer(World& w)
{
    w.layers.particleLayer.tables = w.tables;
}

void WireWorldPools(World& w)
{
    for (const WorldKind* kind : WorldKindsByWireRank())
        kind->wire.run(w);
}

bool PrepareWorldPools(World& w)
{
    bool ready = true;
    for (const WorldKind* kind : WorldKindsByPrepareRank())
        ready = kind->prepare.run(w) && ready;
    // The in-game messages are the effects', no kind's.
    ready = Prepare<Message>(w.effects.messages) && ready;
    if (!ready)
        LOG_MESSAGE("Not every object pool of the world could be made ready.");
    return ready;
}
