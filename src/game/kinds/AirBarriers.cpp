#include "AirBarrierList.h"
#include "KindRow.h"
#include "PoolWalk.h"
#include "ProjectileTargeting.h"
#include "RadarPoints.h"
#include "WorldPools.h"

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

// The placement layer places its units in its kind's pool.
void Lend(World& w)
{
    w.layers.airBarrierLayer.airBarrierList = &w.airBarrierList;
    w.airBarrierList.enemyAircraftList = &w.enemyAircraftList;
    w.airBarrierList.carrier = &w.carrier;
    w.airBarrierList.playerAircraftList = &w.playerAircraftList;
    w.airBarrierList.effects = &w.effects;
}

// The placement layer finds its kind's managers through the tables.
void Wire(World& w)
{
    w.layers.airBarrierLayer.tables = w.tables;
    LendTablesFieldAndGoodies(w, w.airBarrierList);
}

// The placements of the level built last go with the pools they fill: each
// level build places them anew.
void Reset(World& w)
{
    w.airBarrierList.Clear();
    w.layers.airBarrierLayer.DeleteAllAirBarriers();
}

void Empty(World& w)
{
    w.airBarrierList.Empty();
}

// The barriers the layer started wake their turrets by distance from now on.
void Wake(World& w)
{
    for (AirBarrierList::Slot* b = w.airBarrierList.firstObject; b != nullptr; b = b->nextInList)
        if (b->active != 0)
            b->awarenessOverride = 0;
}

// An air barrier is acquired by its anchor point; the missile then follows its body point.
void ConsiderAirBarriers(AirBarrierList& pool, const Projectile& missile, MissileTargetChoice* choice)
{
    if (!pool.initialized)
        return;
    for (AirBarrierList::Slot* barrier = pool.firstObject; barrier != nullptr; barrier = barrier->nextInList)
    {
        double score = 0.0;
        if (barrier->acquireable == 0 || !missile.IsTargetAcquireable(barrier->anchorX, barrier->anchorY, &score) ||
            !(score < choice->score))
            continue;
        choice->score = score;
        choice->alive = &barrier->active;
        choice->acquireable = &barrier->acquireable;
        choice->x = &barrier->bodyX;
        choice->y = &barrier->bodyY;
        choice->radius = barrier->targetRadius;
    }
}

void MissileSearch(World& w, const Projectile& missile, MissileTargetChoice* choice)
{
    ConsiderAirBarriers(w.airBarrierList, missile, choice);
}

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
    .lend = Lend,
    .wire = {170, Wire},
    .prepare = {70, Prepare<kAirBarriers>},
    .reset = {90, Reset},
    .empty = {100, Empty},
    .wake = {10, Wake},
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
    .missileSearch = {70, MissileSearch},
    .radarFamily = kRadarAirBarriers,
    .radarVisit = RadarAirBarriers,
    .droneType = soundSourceAirBarrier,
    .droneCount = SlotCount<kAirBarriers>,
    .droneObject = AirBarrierObject,
};
