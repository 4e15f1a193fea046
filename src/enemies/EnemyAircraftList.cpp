#include "EnemyAircraftList.h"

#include "EffectPools.h"
#include "EnemyAircraftManager.h"
#include "Logger.h"
#include "RandomNumber.h"
#include "SingletonLookup.h"
#include "WorldTables.h"

bool EnemyAircraftList::Initialize()
{
    TRACE_FUNCTION();
    initialized = 0;
    auto failed = [] {
        LOG_MESSAGE("ERROR: Function ended unsuccessfully.");
        return false;
    };
    if (!ObtainSingleton(videoTimer, effects != nullptr ? effects->timer : nullptr,
                         "No clock was lent to the pool of the enemy aircraft.") ||
        !ObtainSingleton(enemyAircraftManager, WorldTables::Records(tables, &WorldRecords::enemyAircraft),
                         "The EnemyAircraftManager singleton pointer could not be obtained."))
        return failed();
    if (random == nullptr)
    {
        LOG_MESSAGE("No generator was lent to the pool of the enemy aircraft.");
        return failed();
    }
    // The slots are allocated once; a second initialization only frees them all.
    if (objects == nullptr && !Allocate(kPoolSize))
    {
        LOG_FORMAT("Could not allocate space for %d enemy aircraft.", static_cast<int>(kPoolSize));
        return failed();
    }
    if (!LinkedObjectList<EnemyAircraft>::Initialize())
    {
        LOG_MESSAGE("Could not initialize the enemy aircraft list object.");
        return failed();
    }
    for (uint16_t i = 0; i < numberAllocated; i++)
    {
        EnemyAircraft* aircraft = GetObject(i);
        aircraft->tables = tables;
        aircraft->playerAircraftList = playerAircraftList;
        aircraft->field = &field;
        aircraft->effects = effects;
        aircraft->random = random;
        if (!aircraft->Initialize())
        {
            LOG_FORMAT("There was an error allocating enemy aircraft %d.", static_cast<int>(i));
            return failed();
        }
        aircraft->slotIndex = i;
    }
    activeLimit = 1;
    initialized = 1;
    LOG_MESSAGE("EnemyAircraft list allocation and initialization was successful.");
    return true;
}

bool EnemyAircraftList::CannotStartMore() const
{
    if (numberObjects < activeLimit)
        return false;
    LOG_MESSAGE("Cannot create additional aircraft.");
    return true;
}

bool EnemyAircraftList::StartEnemyAircraft(uint32_t resourceIndex, double x, double y, double bearing,
                                           double altitude, bool* carrierPresent, double* carrierX, double* carrierY,
                                           double* carrierBearing, double carrierValue, double aimXMin,
                                           double aimXMax, double aimYMin, double aimYMax, bool noFormation,
                                           EnemyAircraft** started)
{
    TRACE_FUNCTION();
    if (initialized == 0 || CannotStartMore())
        return false;
    if (enemyAircraftManager == nullptr || enemyAircraftManager->GetResource(resourceIndex) == nullptr)
    {
        LOG_MESSAGE("The resource pointer was NULL.");
        return false;
    }
    const EnemyAircraftPropertiesResource* record = enemyAircraftManager->GetAircraftRecord(resourceIndex);
    if (record == nullptr)
    {
        LOG_MESSAGE("The resource data pointer was NULL.");
        return false;
    }
    EnemyAircraft* aircraft = AppendNewObject();
    if (aircraft == nullptr)
    {
        if (started != nullptr)
            *started = nullptr;
        LOG_MESSAGE("A new enemy aircraft could not be started.");
        return false;
    }
    if (!aircraft->StartEnemyAircraft(record, enemyAircraftManager->GetAircraftImages(resourceIndex), resourceIndex,
                                      x, y, bearing, altitude, carrierPresent, carrierX, carrierY, carrierBearing,
                                      carrierValue, aimXMin, aimXMax, aimYMin, aimYMax))
    {
        LOG_MESSAGE("The enemy aircraft could not be started.");
        return false;
    }
    if (started != nullptr)
        *started = aircraft;
    if (record->formationEnabled == 1 && !noFormation)
        JoinOrFoundFormation(aircraft, *record);
    LOG_MESSAGE("The enemy aircraft was started successfully.");
    return true;
}

bool EnemyAircraftList::StartEnemyAircraftWithResourceID(uint32_t resourceID, double x, double y, double bearing,
                                                         double altitude, bool* carrierPresent, double* carrierX,
                                                         double* carrierY, double* carrierBearing,
                                                         double carrierValue, double aimXMin, double aimXMax,
                                                         double aimYMin, double aimYMax, bool noFormation,
                                                         EnemyAircraft** started)
{
    TRACE_FUNCTION();
    if (initialized == 0 || CannotStartMore())
        return false;
    uint32_t index = 0;
    if (enemyAircraftManager == nullptr || !enemyAircraftManager->GetResourceIndex(resourceID, &index))
    {
        LOG_FORMAT("Could not get enemy aircraft resource index from resource %d.", static_cast<int>(resourceID));
        return false;
    }
    return StartEnemyAircraft(index, x, y, bearing, altitude, carrierPresent, carrierX, carrierY, carrierBearing,
                              carrierValue, aimXMin, aimXMax, aimYMin, aimYMax, noFormation, started);
}

void EnemyAircraftList::JoinOrFoundFormation(EnemyAircraft* aircraft, const EnemyAircraftPropertiesResource& record)
{
    if (record.formationChance < 100.0 * random->Unit())
        return;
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
        if (record.formationSpeedMatch == 1 &&
            (leader->speed * (1.0 + tolerance) < minimum || minimum < leader->speed * (1.0 - tolerance)))
            continue;
        leader->AddAircraftToFormation(aircraft);
        return;
    }
    aircraft->SetFormationLeader();
}

void EnemyAircraftList::Update()
{
    if (initialized == 0)
        return;
    LinkedObjectList<EnemyAircraft>::Update();
    uint32_t hunters = 0;
    for (EnemyAircraft* a = GetFirstLinkedObject(); a != nullptr && hunters < 4; a = GetNextLinkedObject())
        if (a->maneuver == EnemyAircraft::kManeuverHuntBehind || a->maneuver == EnemyAircraft::kManeuverHuntDirect)
            hunters++;
    EnemyAircraft::canHuntPlayer = hunters >= 4 ? 0 : 1;
}

void EnemyAircraftList::RaiseActiveLimit(uint32_t levelMaximum)
{
    if (levelMaximum > 1)
        activeLimit = levelMaximum;
}

void EnemyAircraftList::DrawShadows(const ViewTransform& view)
{
    if (initialized == 0)
        return;
    for (Slot* slot = firstObject; slot != nullptr; slot = slot->nextInList)
        slot->DrawShadow(view);
}
