#include "KindRow.h"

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
    .radar = {20, RadarBlipShape::Wall},
    .radarVisit = radar_kinds::MapBarriers,
};
