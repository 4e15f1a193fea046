#include "EnemyHelicopterList.h"

#include "EffectPools.h"
#include "EnemyHelicopterManager.h"
#include "Logger.h"
#include "SingletonLookup.h"
#include "WorldTables.h"

bool EnemyHelicopterList::Initialize()
{
    TRACE_FUNCTION();
    initialized = 0;
    auto failed = [] {
        LOG_MESSAGE("ERROR: Function ended unsuccessfully.");
        return false;
    };
    if (!ObtainSingleton(videoTimer, effects != nullptr ? effects->timer : nullptr,
                         "No clock was lent to the pool of the enemy helicopters.") ||
        !ObtainSingleton(enemyHelicopterManager, WorldTables::Records(tables, &WorldRecords::enemyHelicopters),
                         "The EnemyHelicopterManager singleton pointer could not be obtained."))
        return failed();
    if (random == nullptr)
    {
        LOG_MESSAGE("No generator was lent to the pool of the enemy helicopters.");
        return failed();
    }
    // The slots are allocated once; a second initialization only frees them all.
    if (objects == nullptr && !Allocate(kPoolSize))
    {
        LOG_FORMAT("Could not allocate space for %d enemy helicopter.", static_cast<int>(kPoolSize));
        return failed();
    }
    if (!LinkedObjectList<EnemyHelicopter>::Initialize())
    {
        LOG_MESSAGE("Could not initialize the enemy helicopter list object.");
        return failed();
    }
    for (uint16_t i = 0; i < numberAllocated; i++)
    {
        EnemyHelicopter* helicopter = GetObject(i);
        helicopter->tables = tables;
        helicopter->playerAircraftList = playerAircraftList;
        helicopter->field = &field;
        helicopter->effects = effects;
        helicopter->random = random;
        if (!helicopter->Initialize())
        {
            LOG_FORMAT("There was an error allocating enemy helicopter %d.", static_cast<int>(i));
            return failed();
        }
        helicopter->slotIndex = i;
    }
    activeLimit = kPoolSize;
    initialized = 1;
    LOG_MESSAGE("EnemyHelicopter list allocation and initialization was successful.");
    return true;
}

bool EnemyHelicopterList::CannotStartMore() const
{
    if (numberObjects < activeLimit)
        return false;
    LOG_MESSAGE("Cannot create additional helicopter.");
    return true;
}

bool EnemyHelicopterList::StartEnemyHelicopter(uint32_t resourceIndex, double x, double y, double bearing,
                                           double altitude, bool* carrierPresent, double* carrierX, double* carrierY,
                                           double* carrierBearing, double carrierValue, double aimXMin,
                                           double aimXMax, double aimYMin, double aimYMax,
                                           EnemyHelicopter** started)
{
    TRACE_FUNCTION();
    if (initialized == 0 || CannotStartMore())
        return false;
    if (enemyHelicopterManager == nullptr || enemyHelicopterManager->GetResource(resourceIndex) == nullptr)
    {
        LOG_MESSAGE("The resource pointer was NULL.");
        return false;
    }
    const EnemyHelicopterPropertiesResource* record = enemyHelicopterManager->GetHelicopterRecord(resourceIndex);
    if (record == nullptr)
    {
        LOG_MESSAGE("The resource data pointer was NULL.");
        return false;
    }
    EnemyHelicopter* helicopter = AppendNewObject();
    if (helicopter == nullptr)
    {
        if (started != nullptr)
            *started = nullptr;
        LOG_MESSAGE("A new enemy helicopter could not be started.");
        return false;
    }
    if (!helicopter->StartEnemyHelicopter(record, enemyHelicopterManager->GetHelicopterImages(resourceIndex), resourceIndex,
                                      x, y, bearing, altitude, carrierPresent, carrierX, carrierY, carrierBearing,
                                      carrierValue, aimXMin, aimXMax, aimYMin, aimYMax))
    {
        LOG_MESSAGE("The enemy helicopter could not be started.");
        return false;
    }
    if (started != nullptr)
        *started = helicopter;
    LOG_MESSAGE("The enemy helicopter was started successfully.");
    return true;
}

bool EnemyHelicopterList::StartEnemyHelicopterWithResourceID(uint32_t resourceID, double x, double y, double bearing,
                                                         double altitude, bool* carrierPresent, double* carrierX,
                                                         double* carrierY, double* carrierBearing,
                                                         double carrierValue, double aimXMin, double aimXMax,
                                                         double aimYMin, double aimYMax,
                                                         EnemyHelicopter** started)
{
    TRACE_FUNCTION();
    if (initialized == 0 || CannotStartMore())
        return false;
    uint32_t index = 0;
    if (enemyHelicopterManager == nullptr || !enemyHelicopterManager->GetResourceIndex(resourceID, &index))
    {
        LOG_FORMAT("Could not get enemy helicopter resource index from resource %d.", static_cast<int>(resourceID));
        return false;
    }
    return StartEnemyHelicopter(index, x, y, bearing, altitude, carrierPresent, carrierX, carrierY, carrierBearing,
                              carrierValue, aimXMin, aimXMax, aimYMin, aimYMax, started);
}

void EnemyHelicopterList::Update()
{
    if (initialized == 0)
        return;
    LinkedObjectList<EnemyHelicopter>::Update();
    uint32_t hunters = 0;
    for (EnemyHelicopter* a = GetFirstLinkedObject(); a != nullptr && hunters < 4; a = GetNextLinkedObject())
        if (a->maneuver == EnemyHelicopter::kManeuverHuntBehind || a->maneuver == EnemyHelicopter::kManeuverHuntDirect)
            hunters++;
    EnemyHelicopter::canHuntPlayer = hunters >= 4 ? 0 : 1;
}

void EnemyHelicopterList::RaiseActiveLimit(uint32_t levelMaximum)
{
    if (levelMaximum > 1)
        activeLimit = levelMaximum;
}

void EnemyHelicopterList::DrawShadows(const ViewTransform& view)
{
    if (initialized == 0)
        return;
    for (Slot* slot = firstObject; slot != nullptr; slot = slot->nextInList)
        slot->DrawShadow(view);
}
