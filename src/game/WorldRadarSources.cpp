// The world's families as the radar sees them. The enemy aircraft are the
// only family of the radar's with objects in the game today; the others
// (air and map barriers, ground units, teleporters, helicopters, rogues, the
// bosses and goodies) visit nothing until their pools are part of the world.
#include "EnemyAircraftList.h"
#include "Radar.h"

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

void VisitFamily(RadarFamily family, RadarObjectVisitor visitor, void* context)
{
    if (family == kRadarEnemyAircraft)
        VisitEnemyAircraft(visitor, context);
}

} // namespace

const RadarSources worldRadarSources{&VisitFamily};
