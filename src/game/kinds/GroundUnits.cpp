#include "KindRow.h"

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

// What meets it, and the mega specials.

// What the radar, the prompts, the indicator, the drones and the level
// script see of it.

} // namespace

// The searchlight beams glow over everything that flies.
constinit const WorldKind world_kinds::GroundUnits = {
    .name = "ground units",
    .pool = PoolOf<kGroundUnits>,
    .lendClock = LendGenerator<kGroundUnits>,
    .lend = lend_kinds::GroundUnits,
    .wire = {160, wire_kinds::GroundUnits},
    .prepare = {60, Prepare<kGroundUnits>},
    .reset = {100, reset_kinds::GroundUnits},
    .empty = {30, empty_kinds::GroundUnits},
    .wake = {20, start_kinds::WakeGroundUnits},
    .stepPhase = StepPhase::AfterPrompts,
    .step = StepGroundUnits,
    .collisions = kGroundUnitCollisions,
    .shown = HasObjects<kGroundUnits>,
    .glows = {DrawLayer::OverAir, 10, "ground unit glows", false, Glows<kGroundUnits>},
    .bodies = {DrawLayer::Ground, 20, "ground units", false, Bodies<kGroundUnits>},
    .radar = {30, RadarBlipShape::Point, Radar::kBlipGroundUnit},
    .radarVisit = radar_kinds::GroundUnits,
    .indicatorSource = kGroundUnitTargets,
    .indicatorVisit = indicator_kinds::GroundUnits,
    .droneType = soundSourceGroundUnit,
    .droneCount = SlotCount<kGroundUnits>,
    .droneObject = drone_kinds::GroundUnitObject,
    .script = script_kinds::GroundUnits,
};
