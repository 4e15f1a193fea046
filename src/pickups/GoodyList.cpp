/*
 * Runs a fixed pool of goodies, readying its slots once and then starting goodies in them from
 * records. Initialize must succeed first, and it needs the clock, world tables and other services
 * already set on the pool, because it passes them on to each slot. A start by resource ID is
 * turned into a table index and then takes the same path as a start by index: look up the record,
 * take a slot, start the goody, link it to the carrier.
 */
#include "GoodyList.h"

#include "GoodyManager.h"
#include "Logger.h"
#include "SingletonLookup.h"
#include "VideoTimer.h"
#include "WorldTables.h"

GoodyList::GoodyList() = default;

GoodyList::~GoodyList() = default;

bool GoodyList::Initialize()
{
    TRACE_FUNCTION();
    // Cleared first, so that a failed repeat call also leaves the pool marked as not ready.
    initialized = 0;
    auto failed = [] {
        LOG_MESSAGE("ERROR: Function ended unsuccessfully.");
        return false;
    };
    if (!ObtainSingleton(videoTimer, effects != nullptr ? effects->timer : nullptr,
                         "No clock was lent to the pool of the goodies.") ||
        !ObtainSingleton(goodyManager, WorldTables::Records(tables, &WorldRecords::goodies),
                         "The GoodyManager singleton pointer could not be obtained."))
        return failed();
    // The slots are allocated once; a second initialization only frees them all.
    if (objects == nullptr && !Allocate(kCapacity))
    {
        LOG_FORMAT("Could not allocate space for %d goodies.", static_cast<int>(kCapacity));
        return failed();
    }
    if (!LinkedObjectList<Goody>::Initialize())
    {
        LOG_MESSAGE("Could not initialize the goody list object.");
        return failed();
    }
    for (int16_t i = 0; i < static_cast<int16_t>(numberAllocated); i++)
    {
        Goody* goody = GetObject(static_cast<uint16_t>(i));
        // The services go in before the goody's own Initialize, which takes its clock, effects and
        // explosion manager from them.
        goody->collisions = collisions;
        goody->playerAircraftList = playerAircraftList;
        goody->hudItems = hud;
        goody->effects = effects;
        goody->tables = tables;
        if (!goody->Initialize())
        {
            LOG_FORMAT("There was an error allocating goody %d.", static_cast<int>(i));
            return failed();
        }
        // The number is the slot's position in the pool: with 100 slots, 0 to 99.
        goody->slotNumber = static_cast<uint32_t>(i);
    }
    initialized = 1;
    LOG_MESSAGE("Goody list allocation and initialization was successful.");
    return true;
}

bool GoodyList::StartGoody(uint32_t recordIndex, double x, double y, double height, bool awayFromPlayer,
                           Goody** started)
{
    TRACE_FUNCTION();
    // Both record checks come before a slot is taken, so a bad index uses none. They leave
    // *started unchanged.
    if (goodyManager == nullptr || goodyManager->GetResource(recordIndex) == nullptr)
    {
        LOG_MESSAGE("The resource pointer was NULL.");
        TRACE_FAILURE();
        return false;
    }
    const GoodyPropertiesResource* record = goodyManager->GetGoodyRecord(recordIndex);
    if (record == nullptr)
    {
        LOG_MESSAGE("The resource data pointer was NULL.");
        TRACE_FAILURE();
        return false;
    }
    Goody* goody = AppendNewObject();
    if (goody == nullptr)
    {
        // A full pool is the one failure that writes null to *started; after the others, only the
        // return value tells the caller.
        if (started != nullptr)
            *started = nullptr;
        LOG_MESSAGE("A new goody could not be started.");
        TRACE_FAILURE();
        return false;
    }
    if (!goody->StartGoody(recordIndex, record, goodyManager->GetGoodyImages(recordIndex), x, y, height, recordIndex,
                           awayFromPlayer))
    {
        LOG_MESSAGE("The goody could not be started.");
        return false;
    }
    // The goody receives addresses, not a snapshot of the position. Goodies started before the
    // link is set get no target here.
    if (carrierLinked != 0)
        goody->SetFollowTarget(carrierActive, carrierX, carrierY);
    if (started != nullptr)
        *started = goody;
    LOG_MESSAGE("The goody was started successfully.");
    return true;
}

bool GoodyList::StartGoodyWithResourceID(uint32_t resourceID, double x, double y, double height, bool awayFromPlayer,
                                         Goody** started)
{
    TRACE_FUNCTION();
    uint32_t index = 0;
    if (goodyManager == nullptr || !goodyManager->GetResourceIndex(resourceID, &index))
    {
        LOG_FORMAT("Could not get goody resource index from resource %d.", static_cast<int>(resourceID));
        TRACE_FAILURE();
        return false;
    }
    return StartGoody(index, x, y, height, awayFromPlayer, started);
}
