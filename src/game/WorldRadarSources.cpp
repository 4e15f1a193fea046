// The world's families as the radar and the tutorial prompts see them. The
// enemy aircraft, the helicopters and the goodies are the families with
// objects in the game today; the others (air and map barriers, ground units,
// teleporters, rogues, the bosses) visit nothing until their pools are part
// of the world.
#include "EnemyAircraftList.h"
#include "EnemyHelicopterList.h"
#include "GoodyList.h"
#include "Radar.h"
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

void VisitFamily(RadarFamily family, RadarObjectVisitor visitor, void* context)
{
    if (family == kRadarEnemyAircraft)
        VisitEnemyAircraft(visitor, context);
    else if (family == kRadarHelicopters)
        VisitEnemyHelicopters(visitor, context);
    else if (family == kRadarGoodies)
        VisitGoodies(visitor, context);
}

// The goodies the tutorial may point at: active and arrived, in pool order,
// until the visitor has found its goody.
void VisitTutorialTargets(TutorialTargetFamily family, TutorialTargetVisitor visitor, void* context)
{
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
