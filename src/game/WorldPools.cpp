#include "WorldPools.h"

#include "AirBarrierLayer.h"
#include "AirBarrierList.h"
#include "AmbientSoundLayer.h"
#include "BackgroundLayer.h"
#include "BossList.h"
#include "Carrier.h"
#include "DebrisList.h"
#include "ExtraLayer.h"
#include "GroundBossList.h"
#include "GroundUnitLayer.h"
#include "GroundUnitList.h"
#include "Logger.h"
#include "MapBarrierLayer.h"
#include "MapManager.h"
#include "MessageList.h"
#include "ParticleLayer.h"
#include "PlayerAircraftList.h"
#include "SnakeBossList.h"
#include "TileLayer.h"
#include "World.h"
#include "WorldEffects.h"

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

template <class Element, class Pool>
bool Prepare(Pool& pool)
{
    return Prepare<Element>(&pool);
}

} // namespace

void LendWorldPools(World& w)
{
    w.layers.mapBarrierLayer.mapBarrierList = &w.mapBarrierList;
    w.layers.airBarrierLayer.airBarrierList = &w.airBarrierList;
    w.layers.groundUnitLayer.groundUnitList = &w.groundUnitList;
    // The families that launch aircraft.
    w.groundUnitList.enemyAircraftList = &w.enemyAircraftList;
    w.airBarrierList.enemyAircraftList = &w.enemyAircraftList;
    w.mapBarrierList.enemyAircraftList = &w.enemyAircraftList;
    w.groundBossList.enemyAircraftList = &w.enemyAircraftList;
    w.snakeBossList.enemyAircraftList = &w.enemyAircraftList;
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
    // The carrier, to the families that keep out of its safe zone or launch
    // craft that know its deck.
    w.groundUnitList.carrier = &w.carrier;
    w.airBarrierList.carrier = &w.carrier;
    w.groundBossList.carrier = &w.carrier;
    w.snakeBossList.carrier = &w.carrier;
    // The craft the carrier's turrets aim at.
    w.carrier.targetAircraft = &w.enemyAircraftList;
    w.carrier.targetHelicopters = &w.enemyHelicopterList;
    w.carrier.targetRogues = &w.enemyRogueList;
    w.carrier.targetBosses = &w.bossList;
    // The player's aircraft, read by every family that steers, aims or
    // counts by the controlled one.
    w.enemyAircraftList.playerAircraftList = &w.playerAircraftList;
    w.enemyHelicopterList.playerAircraftList = &w.playerAircraftList;
    w.enemyRogueList.playerAircraftList = &w.playerAircraftList;
    w.mapBarrierList.playerAircraftList = &w.playerAircraftList;
    w.teleporterList.playerAircraftList = &w.playerAircraftList;
    w.goodies.playerAircraftList = &w.playerAircraftList;
    w.bossList.playerAircraftList = &w.playerAircraftList;
    w.groundBossList.playerAircraftList = &w.playerAircraftList;
    w.snakeBossList.playerAircraftList = &w.playerAircraftList;
    w.groundUnitList.playerAircraftList = &w.playerAircraftList;
    w.airBarrierList.playerAircraftList = &w.playerAircraftList;
    w.carrier.playerAircraftList = &w.playerAircraftList;
    w.radar.playerAircraftList = &w.playerAircraftList;
    // The radar reads the level's clock of its world's game control.
    w.radar.gameControl = &w.control;
    // The effects' table, to every pool whose objects start particles or throw
    // debris (the start-up lends it to the explosions' manager).
    w.enemyAircraftList.effects = &w.effects;
    w.enemyHelicopterList.effects = &w.effects;
    w.enemyRogueList.effects = &w.effects;
    w.mapBarrierList.effects = &w.effects;
    w.teleporterList.effects = &w.effects;
    w.goodies.effects = &w.effects;
    w.goodyMegaWeapon.effects = &w.effects;
    w.effects.debris->effects = &w.effects;
    w.bossList.effects = &w.effects;
    w.groundBossList.effects = &w.effects;
    w.snakeBossList.effects = &w.effects;
    w.carrier.effects = &w.effects;
    // Its losses and landings count into the world's statistics.
    w.carrier.statistics = &w.statistics;
    w.groundUnitList.effects = &w.effects;
    w.airBarrierList.effects = &w.effects;
    w.playerAircraftList.effects = &w.effects;
    w.layers.particleLayer.effects = &w.effects;
    // The generator the map's layers reseed when they are set up and draw
    // their random starts (decorations' frames, emitters' phases) from.
    const MapLayers layers = w.layers.Map();
    for (LentGenerator* layer : {&layers.bottom->random, &layers.middle->random, &layers.top->random,
                                 &layers.tile->random, &layers.extra->random, &layers.particle->random,
                                 &layers.ambientSound->random})
        layer->lent = &w.random;
}

bool PrepareWorldPools(World& w)
{
    bool ready = Prepare<Boss>(w.bossList);
    ready = Prepare<GroundBoss>(w.groundBossList) && ready;
    ready = Prepare<SnakeBoss>(w.snakeBossList) && ready;
    ready = Prepare<EnemyAircraft>(w.enemyAircraftList) && ready;
    ready = Prepare<EnemyHelicopter>(w.enemyHelicopterList) && ready;
    ready = Prepare<GroundUnit>(w.groundUnitList) && ready;
    ready = Prepare<AirBarrier>(w.airBarrierList) && ready;
    ready = Prepare<MapBarrier>(w.mapBarrierList) && ready;
    ready = Prepare<Message>(w.effects.messages) && ready;
    if (!ready)
        LOG_MESSAGE("Not every object pool of the world could be made ready.");
    return ready;
}
