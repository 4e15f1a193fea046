/*
 * Starts enemy aircraft in the slots of a fixed pool and sorts newly started ones into formations.
 * A start by resource ID is routed through the start by table index, so both follow the same path:
 * check that a start is allowed, launch in a free slot, then look for a formation. Formations have
 * no object of their own here: the walk over the active list finds them through the aircraft that
 * lead them.
 */
#include "EnemyAircraftList.h"

#include "EffectPools.h"
#include "EnemyAircraftManager.h"
#include "Logger.h"
#include "RandomNumber.h"
#include "WorldTables.h"

namespace {

constexpr EnemyPoolWords kWords{"enemy aircraft", "enemy aircraft", "aircraft", "EnemyAircraftManager"};

} // namespace

bool EnemyAircraftList::Initialize()
{
    TRACE_FUNCTION();
    if (!Prepare(enemyAircraftManager, WorldTables::Records(tables, &WorldRecords::enemyAircraft), kPoolSize, kWords,
                 [](EnemyAircraft&) {}))
        return false;
    // Reached only once Prepare has succeeded; after a failure this method sets neither the limit
    // nor the initialized mark.
    activeLimit = 1;
    initialized = 1;
    LOG_MESSAGE("EnemyAircraft list allocation and initialization was successful.");
    return true;
}

bool EnemyAircraftList::StartEnemyAircraft(uint32_t resourceIndex, double x, double y, double bearing,
                                           double altitude, bool* carrierPresent, double* carrierX, double* carrierY,
                                           double* carrierBearing, double carrierValue, double aimXMin,
                                           double aimXMax, double aimYMin, double aimYMax, bool noFormation,
                                           EnemyAircraft** started)
{
    TRACE_FUNCTION();
    // Returning here leaves `started` unwritten, so a caller that reads it after a false result
    // should have set it beforehand.
    if (!Startable(kWords))
        return false;
    EnemyAircraft* aircraft = StartInFreeSlot<&EnemyAircraft::StartEnemyAircraft>(
        enemyAircraftManager, resourceIndex,
        {x, y, bearing, altitude, carrierPresent, carrierX, carrierY, carrierBearing, carrierValue, aimXMin, aimXMax,
         aimYMin, aimYMax},
        started, kWords, nullptr);
    // The formation step comes after the launch because it reads the aircraft's own properties. It
    // cannot fail the start: the result depends only on whether an aircraft was launched.
    if (aircraft != nullptr && aircraft->properties.formationEnabled == 1 && !noFormation)
        JoinOrFoundFormation(aircraft, aircraft->properties);
    return aircraft != nullptr;
}

bool EnemyAircraftList::StartEnemyAircraftWithResourceID(uint32_t resourceID, double x, double y, double bearing,
                                                         double altitude, bool* carrierPresent, double* carrierX,
                                                         double* carrierY, double* carrierBearing,
                                                         double carrierValue, double aimXMin, double aimXMax,
                                                         double aimYMin, double aimYMax, bool noFormation,
                                                         EnemyAircraft** started)
{
    return StartWithResourceID<&EnemyAircraftList::StartEnemyAircraft>(
        __func__, enemyAircraftManager, resourceID, kWords, started, x, y, bearing, altitude, carrierPresent, carrierX,
        carrierY, carrierBearing, carrierValue, aimXMin, aimXMax, aimYMin, aimYMax, noFormation);
}

void EnemyAircraftList::JoinOrFoundFormation(EnemyAircraft* aircraft, const EnemyAircraftPropertiesResource& record)
{
    // One draw decides both joining and leading. With a chance of 30, a draw of 0.5 gives 50 and
    // the aircraft stays alone; a draw of 0.2 gives 20 and the search goes on.
    if (record.formationChance < 100.0 * random->Unit())
        return;
    // Converted to world velocity so that it can be compared with a leader's speed.
    const double minimum = WorldConversions::Of(tables).Velocity(record.minSpeed);
    const double tolerance = record.formationSpeedTolerance / 100.0;
    // A walk of its own: the list's cursor may be in use by the walk that
    // launched this aircraft.
    for (Slot* slot = firstObject; slot != nullptr; slot = slot->nextInList)
    {
        EnemyAircraft* leader = slot;
        if (leader == aircraft || !leader->IsFormationLeader() || leader->IsFormationFull())
            continue;
        if (record.formationSameTypeOnly == 1 && leader->resourceIndex != aircraft->resourceIndex)
            continue;
        // The newcomer's minimum speed, not its present one, must lie within the tolerance around
        // the leader's current speed. With a tolerance of 0.2 and a leader at 100, minimums from
        // 80 to 120 are accepted.
        if (record.formationSpeedMatch == 1 &&
            (leader->speed * (1.0 + tolerance) < minimum || minimum < leader->speed * (1.0 - tolerance)))
            continue;
        leader->AddAircraftToFormation(aircraft);
        return;
    }
    // Reached only when no leader in the list was suitable; aircraft started later can then find
    // this one.
    aircraft->SetFormationLeader();
}
