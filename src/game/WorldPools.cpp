#include "WorldPools.h"

#include "AirBarrierList.h"
#include "BossList.h"
#include "Carrier.h"
#include "GroundBossList.h"
#include "GroundUnitList.h"
#include "Logger.h"
#include "MapBarrierLayer.h"
#include "MessageList.h"
#include "PlayerAircraftList.h"
#include "SnakeBossList.h"
#include "World.h"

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
    mapBarrierLayer.mapBarrierList = &w.mapBarrierList;
    // The families that launch aircraft.
    groundUnitList.enemyAircraftList = &w.enemyAircraftList;
    airBarrierList.enemyAircraftList = &w.enemyAircraftList;
    w.mapBarrierList.enemyAircraftList = &w.enemyAircraftList;
    groundBossList.enemyAircraftList = &w.enemyAircraftList;
    snakeBossList.enemyAircraftList = &w.enemyAircraftList;
    // The craft the carrier's turrets aim at.
    carrier.targetAircraft = &w.enemyAircraftList;
    carrier.targetHelicopters = &w.enemyHelicopterList;
    carrier.targetRogues = &w.enemyRogueList;
    // The families that start the world's effects (messages, distortions),
    // lent the world's table; each pool hands it to its objects.
    w.goodies.effects = &w.effects;
    playerAircraftList.effects = &w.effects;
    carrier.effects = &w.effects;
    w.enemyAircraftList.effects = &w.effects;
    w.enemyHelicopterList.effects = &w.effects;
    w.enemyRogueList.effects = &w.effects;
    bossList.effects = &w.effects;
    groundBossList.effects = &w.effects;
    snakeBossList.effects = &w.effects;
    groundUnitList.effects = &w.effects;
    airBarrierList.effects = &w.effects;
    w.teleporterList.effects = &w.effects;
}

bool PrepareWorldPools(World& w)
{
    bool ready = Prepare<Boss>(BossList::bossList);
    ready = Prepare<GroundBoss>(GroundBossList::groundBossList) && ready;
    ready = Prepare<SnakeBoss>(SnakeBossList::snakeBossList) && ready;
    ready = Prepare<EnemyAircraft>(w.enemyAircraftList) && ready;
    ready = Prepare<EnemyHelicopter>(w.enemyHelicopterList) && ready;
    ready = Prepare<GroundUnit>(GroundUnitList::groundUnitList) && ready;
    ready = Prepare<AirBarrier>(AirBarrierList::airBarrierList) && ready;
    ready = Prepare<MapBarrier>(w.mapBarrierList) && ready;
    ready = Prepare<Message>(w.effects.messages) && ready;
    if (!ready)
        LOG_MESSAGE("Not every object pool of the world could be made ready.");
    return ready;
}
