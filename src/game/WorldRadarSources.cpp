// The world's families as the radar and the tutorial prompts see them. The
// enemy aircraft, the helicopters, the rogues, the goodies, the teleporters,
// the map barriers, the ground units, the air barriers and the air, ground
// and snake bosses and the carrier are the families with objects in the game today.
#include "AirBarrierList.h"
#include "World.h"
#include "BossList.h"
#include "Carrier.h"
#include "EnemyAircraftList.h"
#include "EnemyHelicopterList.h"
#include "EnemyRogueList.h"
#include "GoodyList.h"
#include "GroundBossList.h"
#include "GroundUnitList.h"
#include "MapBarrierList.h"
#include "PoolWalk.h"
#include "Radar.h"
#include "SnakeBossList.h"
#include "TeleporterList.h"
#include "TutorialPrompts.h"

namespace {

using pool_walk::Walk;

void Point(RadarObjectVisitor visitor, void* context, double x, double y, uint32_t variant = 0)
{
    RadarObject object;
    object.x = x;
    object.y = y;
    object.variant = variant;
    visitor(context, object);
}

// A collision circle with its radius, when the owner has one in that slot.
template <typename Owner>
void Circle(RadarObjectVisitor visitor, void* context, const Owner& owner, uint32_t circle)
{
    RadarObject object;
    if (owner.GetCollisionCircleInformation(circle, &object.x, &object.y, &object.radius))
        visitor(context, object);
}

// Offers one target to the tutorial; true when the visitor has found its own.
bool Offer(TutorialTargetVisitor visitor, void* context, double x, double y, double radius)
{
    TutorialTarget target;
    target.x = target.highlightX = x;
    target.y = target.highlightY = y;
    target.radius = radius;
    return visitor(context, target);
}

void VisitEnemyAircraft(const World& w, RadarObjectVisitor visitor, void* context)
{
    Walk(&w.enemyAircraftList, [&](const EnemyAircraft& aircraft) {
        if (aircraft.properties.hiddenFromRadar != 1)
            Point(visitor, context, aircraft.x, aircraft.y);
        return false;
    });
}

void VisitEnemyHelicopters(const World& w, RadarObjectVisitor visitor, void* context)
{
    Walk(&w.enemyHelicopterList, [&](const EnemyHelicopter& helicopter) {
        if (helicopter.properties.hiddenFromRadar != 1)
            Point(visitor, context, helicopter.x, helicopter.y);
        return false;
    });
}

// Every rogue in the pool's list, whatever its state.
void VisitRogues(const World& w, RadarObjectVisitor visitor, void* context)
{
    Walk(&w.enemyRogueList, [&](const EnemyRogue& rogue) {
        Point(visitor, context, rogue.x, rogue.y);
        return false;
    });
}

// Active goodies; a time-machine component is variant 1.
void VisitGoodies(const World& w, RadarObjectVisitor visitor, void* context)
{
    Walk(&w.goodies, [&](const Goody& goody) {
        if (goody.objectActive)
            Point(visitor, context, goody.x, goody.y,
                  goody.properties.componentFlag == 1 && goody.properties.componentCount != 0 ? 1 : 0);
        return false;
    });
}

// Active teleporters, whatever their state.
void VisitTeleporters(const World& w, RadarObjectVisitor visitor, void* context)
{
    Walk(&w.teleporterList, [&](const Teleporter& teleporter) {
        if (teleporter.objectActive)
            Point(visitor, context, teleporter.x, teleporter.y);
        return false;
    });
}

// The teleporters the tutorial may point at: active, ready or hit, in pool
// order, until the visitor has found its teleporter.
void VisitTutorialTeleporters(const World& w, TutorialTargetVisitor visitor, void* context)
{
    Walk(&w.teleporterList, [&](const Teleporter& teleporter) {
        return teleporter.objectActive &&
               (teleporter.state == Teleporter::kReady || teleporter.state == Teleporter::kHit) &&
               Offer(visitor, context, teleporter.x, teleporter.y, teleporter.collisionRadius);
    });
}

// Live map barriers as walls from their first end to their second.
void VisitMapBarriers(const World& w, RadarObjectVisitor visitor, void* context)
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

// Snake bosses not destroyed: the head (variant 1), every body unit and the
// tail when it has one.
void VisitSnakeBosses(const World& w, RadarObjectVisitor visitor, void* context)
{
    Walk(&w.snakeBossList, [&](const SnakeBoss& boss) {
        if (boss.active != 1 || boss.state == SnakeBoss::kDestroyed || boss.state == SnakeBoss::kInactive)
            return false;
        Point(visitor, context, boss.body.headCentreX, boss.body.headCentreY, 1);
        for (uint32_t k = 0; k < boss.properties.unitCount && k < SnakeBossLayout::kMaxUnits; k++)
            Point(visitor, context, boss.body.units[k].centreX, boss.body.units[k].centreY);
        if (boss.drawing.tailSpriteReady != 0)
            Point(visitor, context, boss.body.tailCentreX, boss.body.tailCentreY);
        return false;
    });
}

// Every collision circle of every active air boss, with its radius.
void VisitAirBosses(const World& w, RadarObjectVisitor visitor, void* context)
{
    Walk(&w.bossList, [&](const Boss& boss) {
        if (boss.objectActive)
            for (uint32_t circle = 0; circle < BossLayout::kCircles; circle++)
                Circle(visitor, context, boss, circle);
        return false;
    });
}

// The air bosses the tutorial may point at: arrived and hittable.
void VisitTutorialAirBosses(const World& w, TutorialTargetVisitor visitor, void* context)
{
    Walk(&w.bossList, [&](const Boss& boss) {
        return boss.CanBeHit() && boss.arrived == 1 && Offer(visitor, context, boss.x, boss.y, boss.boundingRadius);
    });
}

// Every collision circle of every ground boss not yet destroyed, with its
// radius, and the circles of their living tentacles.
void VisitGroundBosses(const World& w, RadarObjectVisitor visitor, void* context)
{
    Walk(&w.groundBossList, [&](const GroundBoss& boss) {
        if (!boss.Fighting())
            return false;
        for (uint32_t k = 0; k < GroundBossLayout::kCircles; k++)
            Circle(visitor, context, boss, k);
        for (const Tentacle& tentacle : boss.mounts.tentacles)
        {
            if (tentacle.active == 0)
                continue;
            for (uint32_t segment = 0; segment < tentacle.SegmentCount(); segment++)
            {
                RadarObject object;
                object.x = tentacle.GetCollisionCircleX(segment);
                object.y = tentacle.GetCollisionCircleY(segment);
                object.radius = tentacle.GetCollisionCircleR();
                visitor(context, object);
            }
        }
        return false;
    });
}

// The first ground boss that has arrived and can be hit, for the tutorial.
void VisitTutorialGroundBosses(const World& w, TutorialTargetVisitor visitor, void* context)
{
    Walk(&w.groundBossList, [&](const GroundBoss& boss) {
        return boss.Hittable() && boss.arrived != 0 && Offer(visitor, context, boss.x, boss.y, boss.boundingRadius);
    });
}

// Ground units that are not wrecks (their kind has no way to hide from the radar).
void VisitGroundUnits(const World& w, RadarObjectVisitor visitor, void* context)
{
    Walk(&w.groundUnitList, [&](const GroundUnit& unit) {
        if (unit.active != 0 && unit.state != GroundUnit::kDestroyed)
            Point(visitor, context, unit.x, unit.y);
        return false;
    });
}

// The parts of every air barrier not destroyed: its body point when it has a
// body, each post it has, and one point per beam segment from the first.
void VisitAirBarriers(const World& w, RadarObjectVisitor visitor, void* context)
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

// The carrier while it is in play: one point per collision circle.
void VisitCarrier(const World& w, RadarObjectVisitor visitor, void* context)
{
    const Carrier* deck = &w.carrier;
    if (deck == nullptr || deck->active == 0)
        return;
    for (uint32_t circle = 0; circle < CarrierLayout::kCircles; circle++)
        Circle(visitor, context, *deck, circle);
}

void VisitFamily(const World& w, RadarFamily family, RadarObjectVisitor visitor, void* context)
{
    if (family == kRadarGroundBosses)
    {
        VisitGroundBosses(w, visitor, context);
        return;
    }
    if (family == kRadarEnemyAircraft)
        VisitEnemyAircraft(w, visitor, context);
    else if (family == kRadarHelicopters)
        VisitEnemyHelicopters(w, visitor, context);
    else if (family == kRadarRogues)
        VisitRogues(w, visitor, context);
    else if (family == kRadarGoodies)
        VisitGoodies(w, visitor, context);
    else if (family == kRadarTeleporters)
        VisitTeleporters(w, visitor, context);
    else if (family == kRadarMapBarriers)
        VisitMapBarriers(w, visitor, context);
    else if (family == kRadarGroundUnits)
        VisitGroundUnits(w, visitor, context);
    else if (family == kRadarAirBarriers)
        VisitAirBarriers(w, visitor, context);
    else if (family == kRadarSnakeBosses)
        VisitSnakeBosses(w, visitor, context);
    else if (family == kRadarAirBosses)
        VisitAirBosses(w, visitor, context);
    else if (family == kRadarCarrier)
        VisitCarrier(w, visitor, context);
}

// The goodies the tutorial may point at: active and arrived, in pool order,
// until the visitor has found its goody.
void VisitTutorialTargets(const World& w, TutorialTargetFamily family, TutorialTargetVisitor visitor, void* context)
{
    if (family == kTutorialTargetTeleporters)
    {
        VisitTutorialTeleporters(w, visitor, context);
        return;
    }
    if (family == kTutorialTargetAirBosses)
    {
        VisitTutorialAirBosses(w, visitor, context);
        return;
    }
    if (family == kTutorialTargetGroundBosses)
    {
        VisitTutorialGroundBosses(w, visitor, context);
        return;
    }
    if (family != kTutorialTargetGoodies)
        return;
    Walk(&w.goodies, [&](const Goody& goody) {
        return goody.objectActive && goody.arrivalDone == 1 && Offer(visitor, context, goody.x, goody.y, goody.radius);
    });
}

} // namespace

RadarSources WorldRadarSources(const World& w)
{
    return RadarSources{&VisitFamily, &w};
}
const TutorialTargetSources worldTutorialTargetSources{&VisitTutorialTargets};
