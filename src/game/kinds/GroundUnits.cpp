#include "GroundUnitList.h"
#include "IndicatorTargets.h"
#include "KindRow.h"
#include "PoolWalk.h"
#include "RadarPoints.h"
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

using indicator_targets::Target;
using pool_walk::Walk;
using radar_points::Point;

// Ground units that are not wrecks (their kind has no way to hide from the radar).
void RadarGroundUnits(const World& w, RadarObjectVisitor visitor, void* context)
{
    Walk(&w.groundUnitList, [&](const GroundUnit& unit) {
        if (unit.active != 0 && unit.state != GroundUnit::kDestroyed)
            Point(visitor, context, unit.x, unit.y);
        return false;
    });
}

// Every active ground unit with its state; the indicator keeps those alive or
// hit. The ground unit record has no radar-hidden flag (the radar shows every
// unit not yet a wreck), so none is hidden.
void IndicatorGroundUnits(const World& w, IndicatorTargetVisitor visit, void* context)
{
    Walk(&w.groundUnitList, [&](const GroundUnit& unit) {
        if (unit.active != 0)
        {
            IndicatorTarget target = Target(unit.x, unit.y, &unit);
            target.state = unit.state;
            visit(context, target);
        }
        return false;
    });
}

// A ground unit's drone plays while it is alive (its state is the mode: a
// wreck is silent).
bool GroundUnitObject(const World& w, uint32_t index, DroneSourceObject* out)
{
    const GroundUnitList* pool = &w.groundUnitList;
    if (!pool->initialized || index > 0xFFFFu)
        return false;
    const GroundUnit* unit = pool->GetObject(static_cast<uint16_t>(index));
    if (unit == nullptr)
        return false;
    *out = DroneSourceObject{};
    out->alive = unit->active != 0 && unit->alive != 0;
    out->mode = static_cast<uint32_t>(unit->state);
    out->hasDrone = unit->record.droneSoundFlag == 1;
    out->droneCategory = out->hasDrone ? unit->record.droneSoundIndex : SoundLoops::kNoCategory;
    out->x = unit->x;
    out->y = unit->y;
    return true;
}

// The ground units alive or hit: the targets the level counts.
uint32_t LiveGroundUnits(World& w)
{
    return w.groundUnitList.LiveCount();
}

void ScriptGroundUnits(LevelScriptWorld& hooks)
{
    hooks.liveGroundTargets = &LiveGroundUnits;
}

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
    .radarVisit = RadarGroundUnits,
    .indicatorSource = kGroundUnitTargets,
    .indicatorVisit = IndicatorGroundUnits,
    .droneType = soundSourceGroundUnit,
    .droneCount = SlotCount<kGroundUnits>,
    .droneObject = GroundUnitObject,
    .script = ScriptGroundUnits,
};
