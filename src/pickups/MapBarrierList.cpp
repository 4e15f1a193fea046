/*
 * Prepares a fixed pool of map barriers, hands its slots out to new barriers and takes them back.
 * Initialize must succeed first: it obtains the clock and the record manager, then passes the
 * pool's lent pointers on to every slot. A start by resource ID is turned into a table index and
 * goes through StartMapBarrier, which checks the record before it takes a slot. Emptying the pool
 * only switches barriers off and unlinks them, so the slots' memory is kept for the next level.
 */
#include "MapBarrierList.h"

#include "Logger.h"
#include "MapBarrierManager.h"
#include "SingletonLookup.h"
#include "VideoTimer.h"
#include "WorldTables.h"

bool MapBarrierList::Initialize()
{
    TRACE_FUNCTION();
    // Cleared first, so a failure at any later step leaves the list marked as not ready, even if
    // an earlier call had succeeded.
    listInitialized = 0;
    auto failed = [] {
        LOG_MESSAGE("ERROR: Function ended unsuccessfully.");
        return false;
    };
    // The clock comes from the lent effects and the manager from the world's table, so both must
    // be set before this call. The manager is not looked up when the clock fails.
    if (!ObtainSingleton(videoTimer, effects != nullptr ? effects->timer : nullptr,
                         "No clock was lent to the pool of the map barriers.") ||
        !ObtainSingleton(manager, WorldTables::Records(tables, &WorldRecords::mapBarriers),
                         "The MapBarrierManager singleton pointer could not be obtained."))
        return failed();
    // The slots are allocated once; a second initialization only frees them all.
    if (objects == nullptr && !Allocate(kCapacity))
    {
        LOG_FORMAT("Could not allocate space for %d map barrier.", static_cast<int>(kCapacity));
        return failed();
    }
    if (!LinkedObjectList<MapBarrier>::Initialize())
    {
        LOG_MESSAGE("Could not initialize the map barrier list object.");
        return failed();
    }
    for (int16_t i = 0; i < static_cast<int16_t>(numberAllocated); i++)
    {
        MapBarrier* barrier = GetObject(static_cast<uint16_t>(i));
        // The lent pointers are copied before the barrier's own Initialize, which relies on them.
        // Setting one on the list afterwards does not reach the slots until Initialize runs again.
        barrier->collisions = collisions;
        barrier->playerAircraftList = playerAircraftList;
        barrier->tables = tables;
        barrier->enemyAircraftList = enemyAircraftList;
        barrier->effects = effects;
        if (!barrier->Initialize())
        {
            LOG_FORMAT("There was an error allocating map barrier %d.", static_cast<int>(i));
            return failed();
        }
        barrier->slotNumber = static_cast<uint32_t>(i);
    }
    listInitialized = 1;
    LOG_MESSAGE("MapBarrier list allocation and initialization was successful.");
    return true;
}

bool MapBarrierList::StartMapBarrier(uint32_t recordIndex, double x1, double y1, double x2, double y2,
                                     MapBarrier** started)
{
    TRACE_FUNCTION();
    // The record is checked before a slot is taken, so a bad index uses up no room in the pool.
    if (manager == nullptr || manager->GetResource(recordIndex) == nullptr)
    {
        LOG_MESSAGE("The resource pointer was NULL.");
        TRACE_FAILURE();
        return false;
    }
    const MapBarrierPropertiesResource* record = manager->GetMapBarrierRecord(recordIndex);
    if (record == nullptr)
    {
        LOG_MESSAGE("The resource data pointer was NULL.");
        TRACE_FAILURE();
        return false;
    }
    MapBarrier* barrier = AppendNewObject();
    if (barrier == nullptr)
    {
        if (started != nullptr)
            *started = nullptr;
        LOG_MESSAGE("A new map barrier could not be started.");
        TRACE_FAILURE();
        return false;
    }
    if (!barrier->StartMapBarrier(record, manager->GetMapBarrierImages(recordIndex), x1, y1, x2, y2))
    {
        LOG_MESSAGE("The map barrier could not be started.");
        return false;
    }
    if (started != nullptr)
        *started = barrier;
    LOG_MESSAGE("The map barrier was started successfully.");
    return true;
}

bool MapBarrierList::StartMapBarrierWithResourceID(uint32_t resourceID, double x1, double y1, double x2, double y2,
                                                   MapBarrier** started)
{
    TRACE_FUNCTION();
    uint32_t index = 0;
    // Resource IDs and table indexes are different numbers; passing an ID straight to
    // StartMapBarrier would select the wrong record or none.
    if (manager == nullptr || !manager->GetResourceIndex(resourceID, &index))
    {
        LOG_FORMAT("Could not get map barrier resource index from resource %d.", static_cast<int>(resourceID));
        TRACE_FAILURE();
        return false;
    }
    return StartMapBarrier(index, x1, y1, x2, y2, started);
}

MapBarrier* MapBarrierList::LiveBarrier(uint16_t slot) const
{
    // The bound is tested before the slot is touched: with 100 slots, 99 passes and 100 gives
    // null.
    if (!initialized || objects == nullptr || slot >= numberAllocated)
        return nullptr;
    MapBarrier* barrier = GetObject(slot);
    // A slot keeps its object after its barrier ends, so it must be linked, active and activated
    // to count as live.
    return SlotOf(barrier)->linked && barrier->IsLive() ? barrier : nullptr;
}

void MapBarrierList::Empty()
{
    if (objects == nullptr)
        return;
    // Goes over every allocated slot, linked or not, so no stale active flag survives.
    for (uint16_t i = 0; i < numberAllocated; i++)
    {
        MapBarrier* barrier = GetObject(i);
        barrier->active = barrier->activated = 0;
        barrier->objectActive = false;
    }
    // Runs after all flags are cleared, so that one pass can unlink every barrier.
    Update();
}
