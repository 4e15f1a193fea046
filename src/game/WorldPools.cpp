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
#include "WorldKindParts.h"
#include "WorldKinds.h"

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
