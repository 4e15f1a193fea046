#include "KindRow.h"
#include "WorldPools.h"

using namespace kind_row;

namespace {

constexpr auto kGroundUnits = [](auto& w) { return &w.groundUnitList; };

// The ground units aim at where the controlled aircraft is now.
void StepGroundUnits(World& w)
{
    if (PlayerAircraft* aircraft = Controlled(w))
        w.groundUnitList.SetPlayerTarget(aircraft->x, aircraft->y, aircraft->GetVelocityX(), aircraft->GetVelocityY());
    w.groundUnitList.Update();
}

constexpr KindCollision kGroundUnitCollisions[] = {
    {.family = kCollisionGroundUnit,
     .shotMeets = collision_kinds::ShotGroundUnit,
     .bombMeets = collision_kinds::BombGroundUnit},
    {.family = kCollisionFlak, .shipMeets = collision_kinds::ShipFlak}};

// Its making ready, clearing and starting.

// The placement layer places its units in its kind's pool.
void Lend(World& w)
{
    w.layers.groundUnitLayer.groundUnitList = &w.groundUnitList;
    w.groundUnitList.enemyAircraftList = &w.enemyAircraftList;
    w.groundUnitList.carrier = &w.carrier;
    w.groundUnitList.playerAircraftList = &w.playerAircraftList;
    w.groundUnitList.effects = &w.effects;
}

// The placement layer finds its kind's managers through the tables.
void Wire(World& w)
{
    w.layers.groundUnitLayer.tables = w.tables;
    LendTablesFieldAndGoodies(w, w.groundUnitList);
}

// The placements of the level built last go with the pools they fill: each
// level build places them anew.
void Reset(World& w)
{
    w.groundUnitList.Clear();
    w.layers.groundUnitLayer.DeleteAllGroundUnits();
}

void Empty(World& w)
{
    w.groundUnitList.Empty();
}

// The units the layer placed react to the player's distance from now on.
void Wake(World& w)
{
    for (GroundUnitList::Slot* unit = w.groundUnitList.firstObject; unit != nullptr; unit = unit->nextInList)
        if (unit->active != 0)
            unit->awarenessOverride = 0;
}

// What meets it, and the mega specials.

// What the radar, the prompts, the indicator, the drones and the level
// script see of it.

} // namespace

// The searchlight beams glow over everything that flies.
constinit const WorldKind world_kinds::GroundUnits = {
    .name = "ground units",
    .pool = PoolOf<kGroundUnits>,
    .lendClock = LendGenerator<kGroundUnits>,
    .lend = Lend,
    .wire = {160, Wire},
    .prepare = {60, Prepare<kGroundUnits>},
    .reset = {100, Reset},
    .empty = {30, Empty},
    .wake = {20, Wake},
    .stepPhase = StepPhase::AfterPrompts,
    .step = StepGroundUnits,
    .collisions = kGroundUnitCollisions,
    .shown = HasObjects<kGroundUnits>,
    .glows = {DrawLayer::OverAir, 10, "ground unit glows", false, Glows<kGroundUnits>},
    .bodies = {DrawLayer::Ground, 20, "ground units", false, Bodies<kGroundUnits>},
    .radarFamily = kRadarGroundUnits,
    .radarVisit = radar_kinds::GroundUnits,
    .indicatorSource = kGroundUnitTargets,
    .indicatorVisit = indicator_kinds::GroundUnits,
    .droneType = soundSourceGroundUnit,
    .droneCount = SlotCount<kGroundUnits>,
    .droneObject = drone_kinds::GroundUnitObject,
    .script = script_kinds::GroundUnits,
};
