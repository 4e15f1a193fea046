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
    .lend = lend_kinds::MapBarriers,
    .wire = {180, wire_kinds::MapBarriers},
    .prepare = {80, Prepare<kMapBarriers>},
    .reset = {110, reset_kinds::MapBarriers},
    .empty = {90, empty_kinds::MapBarriers},
    .stepPhase = StepPhase::AfterPrompts,
    .step = Update<kMapBarriers>,
    .collisions = kMapBarrierCollisions,
    .shown = HasObjects<kMapBarriers>,
    .bodies = {DrawLayer::Ground, 40, "map barriers", true, Bodies<kMapBarriers>},
    .radarFamily = kRadarMapBarriers,
    .radarVisit = RadarMapBarriers,
};
