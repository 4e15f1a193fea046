/*
 * Keeps the ground units in a fixed pool and hands its slots out to the level. Initialization
 * binds the clock and the records, allocates the slots once and lends every slot the world's
 * services; starting a unit then looks up its record, takes a slot and lets the unit set itself up
 * from it. The services must be set on the pool before Initialize, since the slots receive copies
 * of the pool's pointers there. The remaining methods walk the linked units to pass on the
 * player's motion or count them, or address slots directly.
 */
#include "GroundUnitList.h"

#include "GroundUnitManager.h"
#include "Logger.h"
#include "SingletonLookup.h"
#include "VideoTimer.h"
#include "WorldTables.h"

bool GroundUnitList::Initialize()
{
    TRACE_FUNCTION();
    // Stays 0 through every failing return below and becomes 1 only after the last slot is ready.
    listInitialized = 0;
    auto failed = [] {
        LOG_MESSAGE("ERROR: Function ended unsuccessfully.");
        return false;
    };
    if (!ObtainSingleton(videoTimer, effects != nullptr ? effects->timer : nullptr,
                         "No clock was lent to the pool of the ground units.") ||
        !ObtainSingleton(manager, WorldTables::Records(tables, &WorldRecords::groundUnits),
                         "The world's table holds no ground unit records."))
        return failed();
    if (random == nullptr)
    {
        LOG_MESSAGE("No generator was lent to the pool of the ground units.");
        return failed();
    }
    // The slots are allocated once; a second initialization only frees them all.
    if (objects == nullptr && !Allocate(kCapacity))
    {
        LOG_FORMAT("Could not allocate space for %d ground unit.", static_cast<int>(kCapacity));
        return failed();
    }
    if (!LinkedObjectList<GroundUnit>::Initialize())
    {
        LOG_MESSAGE("Could not initialize the ground unit list object.");
        return failed();
    }
    // The services go in before the unit's own Initialize, which takes its clock from the effects
    // and refuses to run without a generator. One slot that fails makes the whole pool fail.
    for (int16_t i = 0; i < static_cast<int16_t>(numberAllocated); i++)
    {
        GroundUnit* unit = GetObject(static_cast<uint16_t>(i));
        unit->tables = tables;
        unit->playerAircraftList = playerAircraftList;
        unit->carrier = carrier;
        unit->collisions = collisions;
        unit->enemyAircraftList = enemyAircraftList;
        unit->goodyList = goodies;
        unit->effects = effects;
        unit->random = random;
        if (!unit->Initialize())
        {
            LOG_FORMAT("There was an error allocating ground unit %d.", static_cast<int>(i));
            return failed();
        }
        // The unit enters this number into the collision field, and LinkedUnit turns it back into
        // the unit.
        unit->slotNumber = static_cast<uint32_t>(i);
    }
    listInitialized = 1;
    LOG_MESSAGE("GroundUnit list allocation and initialization was successful.");
    return true;
}

// The caller's pointer is set to the unit on success and to null when no slot is free. When the
// record is missing it is left as the caller had it.
bool GroundUnitList::StartGroundUnit(uint32_t recordIndex, double x, double y, double heading, double pathLength,
                                     double pathWidth, double pathAngle, GroundUnit** started)
{
    TRACE_FUNCTION();
    if (manager == nullptr || manager->GetResource(recordIndex) == nullptr)
    {
        LOG_MESSAGE("The resource pointer was NULL.");
        TRACE_FAILURE();
        return false;
    }
    const GroundUnitPropertiesResource* record = manager->GetGroundUnitRecord(recordIndex);
    if (record == nullptr)
    {
        LOG_MESSAGE("The resource data pointer was NULL.");
        TRACE_FAILURE();
        return false;
    }
    // A slot is taken only after the record has been found, so a bad index does not use one up.
    GroundUnit* unit = AppendNewObject();
    if (unit == nullptr)
    {
        if (started != nullptr)
            *started = nullptr;
        LOG_MESSAGE("A new ground unit could not be started.");
        TRACE_FAILURE();
        return false;
    }
    if (!unit->StartGroundUnit(record, manager->GetGroundUnitImages(recordIndex), x, y, heading, pathLength,
                               pathWidth, pathAngle))
    {
        LOG_MESSAGE("The ground unit could not be started.");
        return false;
    }
    if (started != nullptr)
        *started = unit;
    LOG_MESSAGE("The ground unit was started successfully.");
    return true;
}

// Takes the resource's ID where StartGroundUnit takes its index, and only translates between them.
bool GroundUnitList::StartGroundUnitWithResourceID(uint32_t resourceID, double x, double y, double heading,
                                                   double pathLength, double pathWidth, double pathAngle,
                                                   GroundUnit** started)
{
    TRACE_FUNCTION();
    uint32_t index = 0;
    if (manager == nullptr || !manager->GetResourceIndex(resourceID, &index))
    {
        LOG_FORMAT("Could not get ground unit resource index from resource %d.", static_cast<int>(resourceID));
        TRACE_FAILURE();
        return false;
    }
    return StartGroundUnit(index, x, y, heading, pathLength, pathWidth, pathAngle, started);
}

// Gives null for a slot that is unlinked or inactive. It tests the active flag and not IsLive, so
// the state of the unit it returns is for the caller to check.
GroundUnit* GroundUnitList::LinkedUnit(uint16_t slot) const
{
    if (!initialized || objects == nullptr || numberAllocated == 0)
        return nullptr;
    // A slot beyond the pool names its last one, as the collision field's entries are read.
    GroundUnit* unit = GetClampedObject(slot);
    return unit != nullptr && SlotOf(unit)->linked && unit->active != 0 ? unit : nullptr;
}

// These values feed the range tests and the aiming of the flak and the searchlight, so they must
// be written before the units update, or those work with the previous step's player.
void GroundUnitList::SetPlayerTarget(double x, double y, double velocityX, double velocityY)
{
    for (Slot* unit = firstObject; unit != nullptr; unit = unit->nextInList)
        if (unit->active != 0)
        {
            unit->playerX = static_cast<float>(x);
            unit->playerY = static_cast<float>(y);
            unit->playerVelocityX = static_cast<float>(velocityX);
            unit->playerVelocityY = static_cast<float>(velocityY);
        }
}

// Counts by the active flag alone, whatever the state; LiveCount also demands alive or hit, so it
// can be smaller.
uint32_t GroundUnitList::ActiveCount() const
{
    uint32_t n = 0;
    for (const Slot* unit = firstObject; unit != nullptr; unit = unit->nextInList)
        if (unit->active != 0)
            n++;
    return n;
}

uint32_t GroundUnitList::LiveCount() const
{
    uint32_t n = 0;
    for (const Slot* unit = firstObject; unit != nullptr; unit = unit->nextInList)
        if (unit->IsLive())
            n++;
    return n;
}

void GroundUnitList::Empty()
{
    if (objects == nullptr)
        return;
    // Goes through every slot by number, linked or not, so no slot keeps an old state. Both the
    // unit's own flags and the pool's objectActive are cleared.
    for (uint16_t i = 0; i < numberAllocated; i++)
    {
        GroundUnit* unit = GetObject(i);
        unit->active = unit->alive = 0;
        unit->state = GroundUnit::kInactive;
        unit->objectActive = false;
    }
    // Runs after the loop so that the pool's update finds every unit already inactive.
    Update();
}
