#include "EnemyRogueList.h"

#include "EffectPools.h"
#include "EnemyRogueManager.h"
#include "Logger.h"
#include "SingletonLookup.h"
#include "WorldTables.h"

bool EnemyRogueList::Initialize()
{
    TRACE_FUNCTION();
    initialized = 0;
    auto failed = [] {
        LOG_MESSAGE("ERROR: Function ended unsuccessfully.");
        return false;
    };
    if (!ObtainSingleton(videoTimer, effects != nullptr ? effects->timer : nullptr,
                         "No clock was lent to the pool of the enemy rogues.") ||
        !ObtainSingleton(enemyRogueManager, WorldTables::Records(tables, &WorldRecords::enemyRogues),
                         "The EnemyRogueManager singleton pointer could not be obtained."))
        return failed();
    if (random == nullptr)
    {
        LOG_MESSAGE("No generator was lent to the pool of the enemy rogues.");
        return failed();
    }
    // The slots are allocated once; a second initialization only frees them all.
    if (objects == nullptr && !Allocate(kPoolSize))
    {
        LOG_FORMAT("Could not allocate space for %d enemy rogue.", static_cast<int>(kPoolSize));
        return failed();
    }
    if (!LinkedObjectList<EnemyRogue>::Initialize())
    {
        LOG_MESSAGE("Could not initialize the enemy rogue list object.");
        return failed();
    }
    for (uint16_t i = 0; i < numberAllocated; i++)
    {
        EnemyRogue* rogue = GetObject(i);
        rogue->tables = tables;
        rogue->playerAircraftList = playerAircraftList;
        rogue->hudItems = hud;
        rogue->field = &field;
        rogue->effects = effects;
        rogue->random = random;
        if (!rogue->Initialize())
        {
            LOG_FORMAT("There was an error allocating enemy rogue %d.", static_cast<int>(i));
            return failed();
        }
        rogue->slotIndex = i;
        rogue->parachute.collisionUnitIndex = i;
    }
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
    if (started != nullptr)
        *started = nullptr;
    if (initialized == 0)
        return false;
    if (enemyRogueManager == nullptr || enemyRogueManager->GetResource(resourceIndex) == nullptr)
    {
        LOG_MESSAGE("The resource pointer was NULL.");
        TRACE_FAILURE();
        return false;
    }
    const EnemyRoguePropertiesResource* record = enemyRogueManager->GetRogueRecord(resourceIndex);
    if (record == nullptr)
    {
        LOG_MESSAGE("The resource data pointer was NULL.");
        TRACE_FAILURE();
        return false;
    }
    EnemyRogue* rogue = AppendNewObject();
    if (rogue == nullptr)
    {
        LOG_MESSAGE("A new enemy rogue could not be started.");
        TRACE_FAILURE();
        return false;
    }
    if (!rogue->StartEnemyRogue(record, enemyRogueManager->GetRogueImages(resourceIndex), x, y, bearing, altitude,
                                carrierPresent, carrierX, carrierY, carrierBearing, carrierValue, aimXMin, aimXMax,
                                aimYMin, aimYMax))
    {
        LOG_MESSAGE("The enemy rogue could not be started.");
        return false;
    }
    if (started != nullptr)
        *started = rogue;
    LOG_MESSAGE("The enemy rogue was started successfully.");
    return true;
}

bool EnemyRogueList::StartEnemyRogueWithResourceID(uint32_t resourceID, double x, double y, double bearing,
                                                   double altitude, bool* carrierPresent, double* carrierX,
                                                   double* carrierY, double* carrierBearing, double carrierValue,
                                                   double aimXMin, double aimXMax, double aimYMin, double aimYMax,
                                                   EnemyRogue** started)
{
    TRACE_FUNCTION();
    uint32_t index = 0;
    if (enemyRogueManager == nullptr || !enemyRogueManager->GetResourceIndex(resourceID, &index))
    {
        if (started != nullptr)
            *started = nullptr;
        LOG_FORMAT("Could not get enemy rogue resource index from resource %d.", static_cast<int>(resourceID));
        TRACE_FAILURE();
        return false;
    }
    return StartEnemyRogue(index, x, y, bearing, altitude, carrierPresent, carrierX, carrierY, carrierBearing,
                           carrierValue, aimXMin, aimXMax, aimYMin, aimYMax, started);
}

void EnemyRogueList::Update()
{
    if (initialized != 0)
        LinkedObjectList<EnemyRogue>::Update();
}
