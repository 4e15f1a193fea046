#include "KindRow.h"
#include "MapBarrierList.h"
#include "PoolWalk.h"

using namespace kind_row;

namespace {

constexpr auto kMapBarriers = [](auto& w) { return &w.mapBarrierList; };

// The map barriers block the controlled and the enemy aircraft.
constexpr KindCollision kMapBarrierCollisions[] = {
    {.family = kCollisionMapBarrier,
     .shotMeets = collision_kinds::ShotMapBarrier,
     .shipBlocked = collision_kinds::ShipBlockedByMapBarrier,
     .craftBlocked = collision_kinds::CraftBlockedByMapBarrier}};

// Its making ready, clearing and starting.

// The placement layer places its units in its kind's pool.
void Lend(World& w)
{
    w.layers.mapBarrierLayer.mapBarrierList = &w.mapBarrierList;
    w.mapBarrierList.enemyAircraftList = &w.enemyAircraftList;
    w.mapBarrierList.playerAircraftList = &w.playerAircraftList;
    w.mapBarrierList.effects = &w.effects;
}

// The placement layer finds its kind's managers through the tables.
void Wire(World& w)
{
    w.layers.mapBarrierLayer.tables = w.tables;
    w.mapBarrierList.collisions = &w.field;
    w.mapBarrierList.tables = w.tables;
}

// The placements of the level built last go with the pools they fill: each
// level build places them anew.
void Reset(World& w)
{
    w.mapBarrierList.Clear();
    w.layers.mapBarrierLayer.DeleteAllMapBarriers();
}

void Empty(World& w)
{
    w.mapBarrierList.Empty();
}

// What meets it, and the mega specials.

// What the radar, the prompts, the indicator, the drones and the level
// script see of it.

using pool_walk::Walk;

// Live map barriers as walls from their first end to their second.
void RadarMapBarriers(const World& w, RadarObjectVisitor visitor, void* context)
{
    Walk(&w.mapBarrierList, [&](const MapBarrier& barrier) {
        if (barrier.IsLive())
        {
            RadarObject object;
            object.x = barrier.x1;
            object.y = barrier.y1;
            object.endX = barrier.x2;
            object.endY = barrier.y2;
            visitor(context, object);
        }
        return false;
    });
}

} // namespace

constinit const WorldKind world_kinds::MapBarriers = {
    .name = "map barriers",
    .pool = PoolOf<kMapBarriers>,
    .lend = Lend,
    .wire = {180, Wire},
    .prepare = {80, Prepare<kMapBarriers>},
    .reset = {110, Reset},
    .empty = {90, Empty},
    .stepPhase = StepPhase::AfterPrompts,
    .step = Update<kMapBarriers>,
    .collisions = kMapBarrierCollisions,
    .shown = HasObjects<kMapBarriers>,
    .bodies = {DrawLayer::Ground, 40, "map barriers", true, Bodies<kMapBarriers>},
    .radarFamily = kRadarMapBarriers,
    .radarVisit = RadarMapBarriers,
};
