/*
 * Readies the helicopter pool and starts helicopters in its free slots. Initialize has the base
 * pool prepare the slots against the world's helicopter records, and only then opens the active
 * limit and marks the pool initialized. A start by resource ID is routed to the start by table
 * index, so both go through the same checks and slot search.
 */
#include "EnemyHelicopterList.h"

#include "EffectPools.h"
#include "EnemyHelicopterManager.h"
#include "Logger.h"
#include "WorldTables.h"

namespace {

// The wording the shared pool code is given for this family; the same set goes to the preparation
// and to both starts.
constexpr EnemyPoolWords kWords{"enemy helicopters", "enemy helicopter", "helicopter", "EnemyHelicopterManager"};

} // namespace

bool EnemyHelicopterList::Initialize()
{
    TRACE_FUNCTION();
    // The last argument is a per-helicopter hook, empty because this family has nothing to add. On
    // failure the method returns before the limit and the initialized flag are set.
    if (!Prepare(enemyHelicopterManager, WorldTables::Records(tables, &WorldRecords::enemyHelicopters), kPoolSize,
                 kWords, [](EnemyHelicopter&) {}))
        return false;
    activeLimit = kPoolSize;
    initialized = 1;
    LOG_MESSAGE("EnemyHelicopter list allocation and initialization was successful.");
    return true;
}

bool EnemyHelicopterList::StartEnemyHelicopter(uint32_t resourceIndex, double x, double y, double bearing,
                                               double altitude, bool* carrierPresent, double* carrierX,
                                               double* carrierY, double* carrierBearing, double carrierValue,
                                               double aimXMin, double aimXMax, double aimYMin, double aimYMax,
                                               EnemyHelicopter** started)
{
    TRACE_FUNCTION();
    // Startable is tested first, and a refusal there skips the slot search, which leaves `started`
    // untouched. The braced values fill an EnemyCraftStart by position, so their order must match
    // its members.
    return Startable(kWords) && StartInFreeSlot<&EnemyHelicopter::StartEnemyHelicopter>(
                                     enemyHelicopterManager, resourceIndex,
                                     {x, y, bearing, altitude, carrierPresent, carrierX, carrierY, carrierBearing,
                                      carrierValue, aimXMin, aimXMax, aimYMin, aimYMax},
                                     started, kWords, nullptr) != nullptr;
}

bool EnemyHelicopterList::StartEnemyHelicopterWithResourceID(uint32_t resourceID, double x, double y,
                                                             double bearing, double altitude, bool* carrierPresent,
                                                             double* carrierX, double* carrierY,
                                                             double* carrierBearing, double carrierValue,
                                                             double aimXMin, double aimXMax, double aimYMin,
                                                             double aimYMax, EnemyHelicopter** started)
{
    // The member function named here is the index start, which receives the trailing arguments in
    // its own parameter order after the ID has been looked up.
    return StartWithResourceID<&EnemyHelicopterList::StartEnemyHelicopter>(
        __func__, enemyHelicopterManager, resourceID, kWords, started, x, y, bearing, altitude, carrierPresent,
        carrierX, carrierY, carrierBearing, carrierValue, aimXMin, aimXMax, aimYMin, aimYMax);
}
