/*
 * Keeps a pool of rogues and starts them on request. Initialize prepares the slots, hands each
 * rogue the HUD, numbers the parachutes by slot and sets `initialized` last; until then a start by
 * index returns false and Update does nothing. A start by resource ID goes through StartEnemyRogue
 * as well, which has StartInFreeSlot run the rogue's own start with the position, carrier pointers
 * and aim limits.
 */
#include "EnemyRogueList.h"

#include "EffectPools.h"
#include "EnemyRogueManager.h"
#include "Logger.h"
#include "WorldTables.h"

namespace {

constexpr EnemyPoolWords kWords{"enemy rogues", "enemy rogue", "rogue", "EnemyRogueManager"};

} // namespace

bool EnemyRogueList::Initialize()
{
    TRACE_FUNCTION();
    if (!Prepare(enemyRogueManager, WorldTables::Records(tables, &WorldRecords::enemyRogues), kPoolSize, kWords,
                 [this](EnemyRogue& rogue) { rogue.hudItems = hud; }))
        return false;
    // Each pilot's parachute registers in the field under its rogue's slot.
    for (uint16_t i = 0; i < numberAllocated; i++)
        GetObject(i)->parachute.collisionUnitIndex = i;
    initialized = 1;
    LOG_MESSAGE("EnemyRogue list allocation and initialization was successful.");
    return true;
}

bool EnemyRogueList::StartEnemyRogue(uint32_t resourceIndex, double x, double y, double bearing, double altitude,
                                     bool* carrierPresent, double* carrierX, double* carrierY, double* carrierBearing,
                                     double carrierValue, double aimXMin, double aimXMax, double aimYMin,
                                     double aimYMax, EnemyRogue** started)
{
    TRACE_FUNCTION();
    // Cleared before the first check, so a caller refused by an uninitialized pool reads null and
    // not an old pointer.
    if (started != nullptr)
        *started = nullptr;
    if (initialized == 0)
        return false;
    // The braces fill the start values by position. Many neighbours are plain doubles, so two
    // swapped by mistake would still compile and send the rogue to the wrong place.
    return StartInFreeSlot<&EnemyRogue::StartEnemyRogue>(enemyRogueManager, resourceIndex,
                                                         {x, y, bearing, altitude, carrierPresent, carrierX, carrierY,
                                                          carrierBearing, carrierValue, aimXMin, aimXMax, aimYMin,
                                                          aimYMax},
                                                         started, kWords, &orvexTraceScope_) != nullptr;
}

bool EnemyRogueList::StartEnemyRogueWithResourceID(uint32_t resourceID, double x, double y, double bearing,
                                                   double altitude, bool* carrierPresent, double* carrierX,
                                                   double* carrierY, double* carrierBearing, double carrierValue,
                                                   double aimXMin, double aimXMax, double aimYMin, double aimYMax,
                                                   EnemyRogue** started)
{
    return StartWithResourceID<&EnemyRogueList::StartEnemyRogue>(
        __func__, enemyRogueManager, resourceID, kWords, started, x, y, bearing, altitude, carrierPresent, carrierX,
        carrierY, carrierBearing, carrierValue, aimXMin, aimXMax, aimYMin, aimYMax);
}

void EnemyRogueList::Update()
{
    if (initialized != 0)
        LinkedObjectList<EnemyRogue>::Update();
}
