// The world's families as the radar and the tutorial prompts see them. The
// enemy aircraft, the helicopters, the rogues, the goodies, the teleporters,
// the map barriers, the ground units, the air barriers and the air, ground
// and snake bosses and the carrier are the families with objects in the game today.
#include "AirBarrierList.h"
#include "BossList.h"
#include "Carrier.h"
#include "EnemyAircraftList.h"
#include "EnemyHelicopterList.h"
#include "EnemyRogueList.h"
#include "GoodyList.h"
#include "GroundBossList.h"
#include "GroundUnitList.h"
#include "MapBarrierList.h"
#include "Radar.h"
#include "SnakeBossList.h"
#include "TeleporterList.h"
#include "TutorialPrompts.h"

namespace {

void VisitEnemyAircraft(RadarObjectVisitor visitor, void* context)
{
    const EnemyAircraftList* pool = EnemyAircraftList::enemyAircraftList;
    if (pool == nullptr || !pool->initialized)
        return;
    for (const auto* aircraft = pool->firstObject; aircraft != nullptr; aircraft = aircraft->nextInList)
    {
        if (aircraft->properties.hiddenFromRadar == 1)
            continue;
        RadarObject object;
        object.x = aircraft->x;
        object.y = aircraft->y;
        visitor(context, object);
    }
}

void VisitEnemyHelicopters(RadarObjectVisitor visitor, void* context)
{
    const EnemyHelicopterList* pool = EnemyHelicopterList::enemyHelicopterList;
    if (pool == nullptr || !pool->initialized)
        return;
    for (const auto* helicopter = pool->firstObject; helicopter != nullptr; helicopter = helicopter->nextInList)
    {
        if (helicopter->properties.hiddenFromRadar == 1)
            continue;
        RadarObject object;
        object.x = helicopter->x;
        object.y = helicopter->y;
        visitor(context, object);
    }
}

// Every rogue in the pool's list, whatever its state.
void VisitRogues(RadarObjectVisitor visitor, void* context)
{
    const EnemyRogueList* pool = EnemyRogueList::enemyRogueList;
    if (pool == nullptr || !pool->initialized)
        return;
    for (const auto* rogue = pool->firstObject; rogue != nullptr; rogue = rogue->nextInList)
    {
        RadarObject object;
        object.x = rogue->x;
        object.y = rogue->y;
        visitor(context, object);
    }
}

// Active goodies; a time-machine component is variant 1.
void VisitGoodies(RadarObjectVisitor visitor, void* context)
{
    const GoodyList* pool = GoodyList::goodyList;
    if (pool == nullptr || !pool->initialized)
        return;
    for (const auto* goody = pool->firstObject; goody != nullptr; goody = goody->nextInList)
    {
        if (!goody->objectActive)
            continue;
        RadarObject object;
        object.x = goody->x;
        object.y = goody->y;
        object.variant = goody->properties.componentFlag == 1 && goody->properties.componentCount != 0 ? 1 : 0;
        visitor(context, object);
    }
}

// Active teleporters, whatever their state.
void VisitTeleporters(RadarObjectVisitor visitor, void* context)
{
    const TeleporterList* pool = TeleporterList::teleporterList;
    if (pool == nullptr || !pool->initialized)
        return;
    for (const auto* teleporter = pool->firstObject; teleporter != nullptr; teleporter = teleporter->nextInList)
    {
        if (!teleporter->objectActive)
            continue;
        RadarObject object;
        object.x = teleporter->x;
        object.y = teleporter->y;
        visitor(context, object);
    }
}

// The teleporters the tutorial may point at: active, ready or hit, in pool
// order, until the visitor has found its teleporter.
void VisitTutorialTeleporters(TutorialTargetVisitor visitor, void* context)
{
    const TeleporterList* pool = TeleporterList::teleporterList;
    if (pool == nullptr || !pool->initialized)
        return;
    for (const auto* teleporter = pool->firstObject; teleporter != nullptr; teleporter = teleporter->nextInList)
    {
        if (!teleporter->objectActive ||
            (teleporter->state != Teleporter::kReady && teleporter->state != Teleporter::kHit))
            continue;
        TutorialTarget target;
        target.x = target.highlightX = teleporter->x;
        target.y = target.highlightY = teleporter->y;
        target.radius = teleporter->collisionRadius;
        if (visitor(context, target))
            return;
    }
}

// Live map barriers as walls from their first end to their second.
void VisitMapBarriers(RadarObjectVisitor visitor, void* context)
{
    const MapBarrierList* pool = MapBarrierList::mapBarrierList;
    if (pool == nullptr || !pool->initialized)
        return;
    for (const auto* barrier = pool->firstObject; barrier != nullptr; barrier = barrier->nextInList)
    {
        if (!barrier->IsLive())
            continue;
        RadarObject object;
        object.x = barrier->x1;
        object.y = barrier->y1;
        object.endX = barrier->x2;
        object.endY = barrier->y2;
        visitor(context, object);
    }
}

// Snake bosses not destroyed: the head (variant 1), every body unit and the
// tail when it has one.
void VisitSnakeBosses(RadarObjectVisitor visitor, void* context)
{
    const SnakeBossList* pool = SnakeBossList::snakeBossList;
    if (pool == nullptr || !pool->initialized)
        return;
    for (const auto* boss = pool->firstObject; boss != nullptr; boss = boss->nextInList)
    {
        if (boss->active != 1 || boss->state == SnakeBoss::kDestroyed || boss->state == SnakeBoss::kInactive)
            continue;
        RadarObject object;
        object.x = boss->headCentreX;
        object.y = boss->headCentreY;
        object.variant = 1;
        visitor(context, object);
        object.variant = 0;
        for (uint32_t k = 0; k < boss->properties.unitCount && k < SnakeBossLayout::kMaxUnits; k++)
        {
            object.x = boss->units[k].centreX;
            object.y = boss->units[k].centreY;
            visitor(context, object);
        }
        if (boss->tailSpriteReady != 0)
        {
            object.x = boss->tailCentreX;
            object.y = boss->tailCentreY;
            visitor(context, object);
        }
    }
}

// Every collision circle of every active air boss, with its radius.
void VisitAirBosses(RadarObjectVisitor visitor, void* context)
{
    const BossList* pool = BossList::bossList;
    if (pool == nullptr || pool->initialized == 0)
        return;
    for (const auto* boss = pool->firstObject; boss != nullptr; boss = boss->nextInList)
    {
        if (!boss->objectActive)
            continue;
        for (uint32_t circle = 0; circle < BossLayout::kCircles; circle++)
        {
            RadarObject object;
            if (boss->GetCollisionCircleInformation(circle, &object.x, &object.y, &object.radius))
                visitor(context, object);
        }
    }
}

// The air bosses the tutorial may point at: arrived and hittable.
void VisitTutorialAirBosses(TutorialTargetVisitor visitor, void* context)
{
    const BossList* pool = BossList::bossList;
    if (pool == nullptr || pool->initialized == 0)
        return;
    for (const auto* boss = pool->firstObject; boss != nullptr; boss = boss->nextInList)
    {
        if (!boss->CanBeHit() || boss->arrived != 1)
            continue;
        TutorialTarget target;
        target.x = target.highlightX = boss->x;
        target.y = target.highlightY = boss->y;
        target.radius = boss->boundingRadius;
        if (visitor(context, target))
            return;
    }
}

// Every collision circle of every ground boss not yet destroyed, with its
// radius, and the circles of their living tentacles.
void VisitGroundBosses(RadarObjectVisitor visitor, void* context)
{
    const GroundBossList* pool = GroundBossList::groundBossList;
    if (pool == nullptr || !pool->initialized)
        return;
    for (const auto* boss = pool->firstObject; boss != nullptr; boss = boss->nextInList)
    {
        if (!boss->Fighting())
            continue;
        for (uint32_t k = 0; k < GroundBossLayout::kCircles; k++)
        {
            RadarObject object;
            if (boss->GetCollisionCircleInformation(k, &object.x, &object.y, &object.radius))
                visitor(context, object);
        }
        for (const Tentacle& tentacle : boss->mounts.tentacles)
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
    }
}

// The first ground boss that has arrived and can be hit, for the tutorial.
void VisitTutorialGroundBosses(TutorialTargetVisitor visitor, void* context)
{
    const GroundBossList* pool = GroundBossList::groundBossList;
    if (pool == nullptr || !pool->initialized)
        return;
    for (const auto* boss = pool->firstObject; boss != nullptr; boss = boss->nextInList)
    {
        if (!boss->Hittable() || boss->arrived == 0)
            continue;
        TutorialTarget target;
        target.x = target.highlightX = boss->x;
        target.y = target.highlightY = boss->y;
        target.radius = boss->boundingRadius;
        if (visitor(context, target))
            return;
    }
}

// Ground units that are not wrecks (their kind has no way to hide from the radar).
void VisitGroundUnits(RadarObjectVisitor visitor, void* context)
{
    const GroundUnitList* pool = GroundUnitList::groundUnitList;
    if (pool == nullptr || !pool->initialized)
        return;
    for (const auto* unit = pool->firstObject; unit != nullptr; unit = unit->nextInList)
    {
        if (unit->active == 0 || unit->state == GroundUnit::kDestroyed)
            continue;
        RadarObject object;
        object.x = unit->x;
        object.y = unit->y;
        visitor(context, object);
    }
}

// The parts of every air barrier not destroyed: its body point when it has a
// body, each post it has, and one point per beam segment from the first.
void VisitAirBarriers(RadarObjectVisitor visitor, void* context)
{
    const AirBarrierList* pool = AirBarrierList::airBarrierList;
    if (pool == nullptr || !pool->initialized)
        return;
    auto point = [&](double x, double y) {
        RadarObject object;
        object.x = x;
        object.y = y;
        visitor(context, object);
    };
    for (const auto* barrier = pool->firstObject; barrier != nullptr; barrier = barrier->nextInList)
    {
        if (barrier->active != 1 || barrier->state == AirBarrier::kDestroyed)
            continue;
        if (barrier->bodyBound == 1)
            point(barrier->bodyX, barrier->bodyY);
        if (barrier->frontPostBound == 1)
            point(barrier->frontPostX, barrier->frontPostY);
        if (barrier->rearPostBound == 1)
            point(barrier->rearPostX, barrier->rearPostY);
        if (barrier->segmentBound == 1)
            for (uint32_t k = 0; k < barrier->record.segmentCount; k++)
                point(barrier->firstSegmentX + k * barrier->segmentStepX,
                      barrier->firstSegmentY + k * barrier->segmentStepY);
    }
}

// The carrier while it is in play: one point per collision circle.
void VisitCarrier(RadarObjectVisitor visitor, void* context)
{
    const Carrier* deck = Carrier::carrier;
    if (deck == nullptr || deck->active == 0)
        return;
    for (uint32_t circle = 0; circle < CarrierLayout::kCircles; circle++)
    {
        RadarObject object;
        if (deck->GetCollisionCircleInformation(circle, &object.x, &object.y, &object.radius))
            visitor(context, object);
    }
}

void VisitFamily(RadarFamily family, RadarObjectVisitor visitor, void* context)
{
    if (family == kRadarGroundBosses)
    {
        VisitGroundBosses(visitor, context);
        return;
    }
    if (family == kRadarEnemyAircraft)
        VisitEnemyAircraft(visitor, context);
    else if (family == kRadarHelicopters)
        VisitEnemyHelicopters(visitor, context);
    else if (family == kRadarRogues)
        VisitRogues(visitor, context);
    else if (family == kRadarGoodies)
        VisitGoodies(visitor, context);
    else if (family == kRadarTeleporters)
        VisitTeleporters(visitor, context);
    else if (family == kRadarMapBarriers)
        VisitMapBarriers(visitor, context);
    else if (family == kRadarGroundUnits)
        VisitGroundUnits(visitor, context);
    else if (family == kRadarAirBarriers)
        VisitAirBarriers(visitor, context);
    else if (family == kRadarSnakeBosses)
        VisitSnakeBosses(visitor, context);
    else if (family == kRadarAirBosses)
        VisitAirBosses(visitor, context);
    else if (family == kRadarCarrier)
        VisitCarrier(visitor, context);
}

// The goodies the tutorial may point at: active and arrived, in pool order,
// until the visitor has found its goody.
void VisitTutorialTargets(TutorialTargetFamily family, TutorialTargetVisitor visitor, void* context)
{
    if (family == kTutorialTargetTeleporters)
    {
        VisitTutorialTeleporters(visitor, context);
        return;
    }
    if (family == kTutorialTargetAirBosses)
    {
        VisitTutorialAirBosses(visitor, context);
        return;
    }
    if (family == kTutorialTargetGroundBosses)
    {
        VisitTutorialGroundBosses(visitor, context);
        return;
    }
    const GoodyList* pool = GoodyList::goodyList;
    if (family != kTutorialTargetGoodies || pool == nullptr || !pool->initialized)
        return;
    for (const auto* goody = pool->firstObject; goody != nullptr; goody = goody->nextInList)
    {
        if (!goody->objectActive || goody->arrivalDone != 1)
            continue;
        TutorialTarget target;
        target.x = target.highlightX = goody->x;
        target.y = target.highlightY = goody->y;
        target.radius = goody->radius;
        if (visitor(context, target))
            return;
    }
}

} // namespace

const RadarSources worldRadarSources{&VisitFamily};
const TutorialTargetSources worldTutorialTargetSources{&VisitTutorialTargets};
