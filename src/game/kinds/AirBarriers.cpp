#include "AirBarrierList.h"
#include "KindRow.h"
#include "PoolWalk.h"
#include "RadarPoints.h"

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

using pool_walk::Walk;
using radar_points::Point;

// The parts of every air barrier not destroyed: its body point when it has a
// body, each post it has, and one point per beam segment from the first.
void RadarAirBarriers(const World& w, RadarObjectVisitor visitor, void* context)
{
    Walk(&w.airBarrierList, [&](const AirBarrier& barrier) {
        if (barrier.active != 1 || barrier.state == AirBarrier::kDestroyed)
            return false;
        if (barrier.bodyBound == 1)
            Point(visitor, context, barrier.bodyX, barrier.bodyY);
        if (barrier.frontPostBound == 1)
            Point(visitor, context, barrier.frontPostX, barrier.frontPostY);
        if (barrier.rearPostBound == 1)
            Point(visitor, context, barrier.rearPostX, barrier.rearPostY);
        if (barrier.segmentBound == 1)
            for (uint32_t k = 0; k < barrier.record.segmentCount; k++)
                Point(visitor, context, barrier.firstSegmentX + k * barrier.segmentStepX,
                      barrier.firstSegmentY + k * barrier.segmentStepY);
        return false;
    });
}

// An air barrier's drone plays while it is in play; its state is the mode
// (the destroyed state ends the drone).
bool AirBarrierObject(const World& w, uint32_t index, DroneSourceObject* out)
{
    const AirBarrierList* pool = &w.airBarrierList;
    if (pool->initialized == 0 || index > 0xFFFFu)
        return false;
    const AirBarrier* barrier = pool->GetObject(static_cast<uint16_t>(index));
    if (barrier == nullptr)
        return false;
    *out = DroneSourceObject{};
    out->alive = barrier->active != 0;
    out->mode = static_cast<uint32_t>(barrier->state);
    out->hasDrone = barrier->record.droneSound.flag == 1;
    out->droneCategory = out->hasDrone ? barrier->record.droneSound.index : SoundLoops::kNoCategory;
    out->x = barrier->bodyX;
    out->y = barrier->bodyY;
    return true;
}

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
    .ballTarget = kMegaBallAirBarrier,
    .ballSearch = mega_ball_kinds::SearchAirBarriers,
    .ballStrike = mega_ball_kinds::StrikeAirBarrier,
    .missileSearch = {70, missile_kinds::AirBarriers},
    .radarFamily = kRadarAirBarriers,
    .radarVisit = RadarAirBarriers,
    .droneType = soundSourceAirBarrier,
    .droneCount = SlotCount<kAirBarriers>,
    .droneObject = AirBarrierObject,
};
