// The world's families as the radar and the tutorial prompts see them. The
// enemy aircraft, the helicopters, the rogues, the goodies, the teleporters and the map
// barriers are the families with objects in the game today; the others (air
// barriers, ground units, the bosses) visit nothing until their pools are part
// of the world.
#include "EnemyAircraftList.h"
#include "EnemyHelicopterList.h"
#include "EnemyRogueList.h"
#include "GoodyList.h"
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

void VisitFamily(RadarFamily family, RadarObjectVisitor visitor, void* context)
{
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
    else if (family == kRadarSnakeBosses)
        VisitSnakeBosses(visitor, context);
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
