#include "KindRow.h"

using namespace kind_row;

namespace {

constexpr auto kAirBarriers = [](auto& w) { return &w.airBarrierList; };

// So do the air barriers.
void StepAirBarriers(World& w)
{
    if (PlayerAircraft* aircraft = Controlled(w))
        w.airBarrierList.SetTargets(aircraft->x, aircraft->y, aircraft->GetVelocityX(), aircraft->GetVelocityY());
    w.airBarrierList.Update();
}

constexpr KindCollision kAirBarrierCollisions[] = {
    {.family = kCollisionAirBarrier,
     .shotMeets = collision_kinds::ShotAirBarrier,
     .shipAlways = true,
     .shipMeets = collision_kinds::ShipAirBarrier}};

// Its making ready, clearing and starting.

// What meets it, and the mega specials.

// What the radar, the prompts, the indicator, the drones and the level
// script see of it.

} // namespace

// Air barriers draw their own glow within their bodies, first of the air
// layer.
constinit const WorldKind world_kinds::AirBarriers = {
    .name = "air barriers",
    .pool = PoolOf<kAirBarriers>,
    .lendClock = LendGenerator<kAirBarriers>,
    .lend = lend_kinds::AirBarriers,
    .wire = {170, wire_kinds::AirBarriers},
    .prepare = {70, Prepare<kAirBarriers>},
    .reset = {90, reset_kinds::AirBarriers},
    .empty = {100, empty_kinds::AirBarriers},
    .wake = {10, start_kinds::WakeAirBarriers},
    .stepPhase = StepPhase::AfterPrompts,
    .step = StepAirBarriers,
    .collisions = kAirBarrierCollisions,
    .shown = HasObjects<kAirBarriers>,
    .bodies = {DrawLayer::Air, 10, "air barriers", true, Bodies<kAirBarriers>},
    .areaRank = 30,
    .bombStrike = mega_bomb_kinds::AirBarriers,
    .ballSearch = mega_ball_kinds::SearchAirBarriers,
    .ballStrike = mega_ball_kinds::StrikeAirBarrier,
    .missileSearch = {70, missile_kinds::AirBarriers},
    .radar = {10, RadarBlipShape::Point, Radar::kBlipAirBarrier},
    .radarVisit = radar_kinds::AirBarriers,
    .droneType = soundSourceAirBarrier,
    .droneCount = SlotCount<kAirBarriers>,
    .droneObject = drone_kinds::AirBarrierObject,
};
