/*
 * Keeps the pool of air barriers: it readies the slots, starts barriers in them from records,
 * finds live ones by slot number and empties the pool. The clock, generator and record table must
 * be lent before Initialize, which hands the shared world pointers on to the slots. A start by
 * resource ID is turned into a record index and then takes the same path as a start by index.
 */
#include "AirBarrierList.h"

#include "AirBarrierManager.h"
#include "Logger.h"
#include "SingletonLookup.h"
#include "VideoTimer.h"
#include "WorldTables.h"

bool AirBarrierList::Initialize()
{
    TRACE_FUNCTION();
    // Cleared first and set again only at the end, so any failure on the way leaves the list
    // marked as not initialized.
    listInitialized = 0;
    auto failed = [] {
        LOG_MESSAGE("ERROR: Function ended unsuccessfully.");
        return false;
    };
    if (!ObtainSingleton(videoTimer, effects != nullptr ? effects->timer : nullptr,
                         "No clock was lent to the pool of the air barriers.") ||
        !ObtainSingleton(manager, WorldTables::Records(tables, &WorldRecords::airBarriers),
                         "The world's table holds no air barrier records."))
        return failed();
    if (random == nullptr)
    {
        LOG_MESSAGE("No generator was lent to the pool of the air barriers.");
        return failed();
    }
    // The slots are allocated once; a second initialization only frees them all.
    if (objects == nullptr && !Allocate(kCapacity))
    {
        LOG_FORMAT("Could not allocate space for %d air barriers.", static_cast<int>(kCapacity));
        return failed();
    }
    // The base pool has to be ready before the loop below hands out its slots.
    if (!LinkedObjectList<AirBarrier>::Initialize())
    {
        LOG_MESSAGE("Could not initialize the air barrier list object.");
        return failed();
    }
    for (uint16_t i = 0; i < numberAllocated; i++)
    {
        AirBarrier* barrier = GetObject(i);
        // The slot's own Initialize takes its clock, effects and generator from these members, so
        // they are filled in before it is called. The slots hold copies of the pointers: lending
        // the list another one later does not by itself reach them.
        barrier->tables = tables;
        barrier->playerAircraftList = playerAircraftList;
        barrier->carrier = carrier;
        barrier->collisions = collisions;
        barrier->enemyAircraftList = enemyAircraftList;
        barrier->goodyList = goodies;
        barrier->effects = effects;
        barrier->random = random;
        if (!barrier->Initialize())
        {
            LOG_FORMAT("There was an error allocating air barrier %d.", static_cast<int>(i));
            return failed();
        }
        barrier->slotNumber = i;
    }
    listInitialized = 1;
    LOG_MESSAGE("AirBarrier list allocation and initialization was successful.");
    return true;
}

bool AirBarrierList::StartAirBarrier(uint32_t recordIndex, double x, double y, double heading, AirBarrier** started)
{
    TRACE_FUNCTION();
    // Cleared before the first check, so a caller never keeps an old pointer after a failed start.
    if (started != nullptr)
        *started = nullptr;
    if (manager == nullptr || manager->GetResource(recordIndex) == nullptr)
    {
        LOG_MESSAGE("The resource pointer was NULL.");
        TRACE_FAILURE();
        return false;
    }
    const AirBarrierPropertiesResource* record = manager->GetAirBarrierRecord(recordIndex);
    if (record == nullptr)
    {
        LOG_MESSAGE("The resource data pointer was NULL.");
        TRACE_FAILURE();
        return false;
    }
    // A slot is taken only after the record has been found, so a bad index uses none up. A null
    // here, when the pool gives no slot, fails the start.
    AirBarrier* barrier = AppendNewObject();
    if (barrier == nullptr)
    {
        LOG_MESSAGE("A new air barrier could not be started.");
        TRACE_FAILURE();
        return false;
    }
    barrier->StartAirBarrier(record, manager->GetAirBarrierImages(recordIndex), recordIndex, x, y, heading);
    if (started != nullptr)
        *started = barrier;
    return true;
}

bool AirBarrierList::StartAirBarrierWithResourceID(uint32_t resourceID, double x, double y, double heading,
                                                   AirBarrier** started)
{
    TRACE_FUNCTION();
    uint32_t index = 0;
    if (manager == nullptr || !manager->GetResourceIndex(resourceID, &index))
    {
        // StartAirBarrier is not reached on this path, so the output is cleared here as well.
        if (started != nullptr)
            *started = nullptr;
        LOG_FORMAT("Could not get air barrier resource index from resource %d.", static_cast<int>(resourceID));
        TRACE_FAILURE();
        return false;
    }
    return StartAirBarrier(index, x, y, heading, started);
}

// Turns a slot number into a barrier, or null if the pool is not ready, the number is out of
// range, the slot is not linked, or the barrier is not live. A barrier in the destroyed or test
// pose state gives null too, even while its slot is still linked.
AirBarrier* AirBarrierList::LiveBarrier(uint16_t slot) const
{
    if (!initialized || objects == nullptr || slot >= numberAllocated)
        return nullptr;
    AirBarrier* barrier = GetObject(slot);
    return SlotOf(barrier)->linked && barrier->IsLive() ? barrier : nullptr;
}

// Walks only the linked slots and writes only to active barriers; the others keep their last
// target.
void AirBarrierList::SetTargets(double x, double y, double velocityX, double velocityY)
{
    for (Slot* slot = firstObject; slot != nullptr; slot = slot->nextInList)
        if (slot->active == 1)
        {
            // Single precision, as the game hands them over.
            slot->targetX = static_cast<float>(x);
            slot->targetY = static_cast<float>(y);
            slot->targetVX = static_cast<float>(velocityX);
            slot->targetVY = static_cast<float>(velocityY);
        }
}

void AirBarrierList::Empty()
{
    if (objects == nullptr)
        return;
    // Goes through every allocated slot, linked or not, and keeps the memory for later starts. The
    // three fields change together because objectActive is what the pool sees of active, and the
    // pool's update comes last so that it runs on the cleared flags.
    for (uint16_t i = 0; i < numberAllocated; i++)
    {
        AirBarrier* barrier = GetObject(i);
        barrier->active = 0;
        barrier->state = AirBarrier::kInactive;
        barrier->objectActive = false;
    }
    Update();
}
