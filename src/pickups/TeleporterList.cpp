/*
 * Readies a fixed pool of teleporters and starts them from the manager's records. Initialize has
 * to succeed first, because it obtains the clock and the manager and lends the world's shared
 * pointers to each slot. A start by resource ID is turned into a table index and passed on to the
 * start by index, which checks the record before it takes a slot from the list.
 */
#include "TeleporterList.h"

#include "Logger.h"
#include "SingletonLookup.h"
#include "TeleporterManager.h"
#include "VideoTimer.h"
#include "WorldTables.h"

bool TeleporterList::Initialize()
{
    TRACE_FUNCTION();
    // Set to 1 again only on the last step, so a failure on the way leaves the pool marked as not
    // ready.
    initialized = 0;
    auto failed = [] {
        LOG_MESSAGE("ERROR: Function ended unsuccessfully.");
        return false;
    };
    if (!ObtainSingleton(videoTimer, effects != nullptr ? effects->timer : nullptr,
                         "No clock was lent to the pool of the teleporters.") ||
        !ObtainSingleton(teleporterManager, WorldTables::Records(tables, &WorldRecords::teleporters),
                         "The TeleporterManager singleton pointer could not be obtained."))
        return failed();
    // The slots are allocated once; a second initialization only frees them all.
    if (objects == nullptr && !Allocate(kCapacity))
    {
        LOG_FORMAT("Could not allocate space for %d teleporters.", static_cast<int>(kCapacity));
        return failed();
    }
    // The qualified name reaches the base class's version; a plain Initialize() here would call
    // this method again without end.
    if (!LinkedObjectList<Teleporter>::Initialize())
    {
        LOG_MESSAGE("Could not initialize the teleporter list object.");
        return failed();
    }
    for (int16_t i = 0; i < static_cast<int16_t>(numberAllocated); i++)
    {
        // The pointers are lent before the teleporter's own Initialize runs, so that it can
        // already use them.
        Teleporter* teleporter = GetObject(static_cast<uint16_t>(i));
        teleporter->collisions = collisions;
        teleporter->playerAircraftList = playerAircraftList;
        teleporter->effects = effects;
        teleporter->tables = tables;
        if (!teleporter->Initialize())
        {
            LOG_FORMAT("There was an error allocating teleporter %d.", static_cast<int>(i));
            return failed();
        }
        teleporter->slotNumber = static_cast<uint32_t>(i);
        teleporter->complexity = complexity;
    }
    initialized = 1;
    LOG_MESSAGE("Teleporter list allocation and initialization was successful.");
    return true;
}

bool TeleporterList::StartTeleporter(uint32_t recordIndex, uint32_t number, double x, double y, double heading,
                                     double height, Teleporter** started)
{
    TRACE_FUNCTION();
    // Cleared before the checks, so a failure below leaves the caller with null and not an old
    // pointer.
    if (started != nullptr)
        *started = nullptr;
    if (teleporterManager == nullptr || teleporterManager->GetResource(recordIndex) == nullptr)
    {
        LOG_MESSAGE("The resource pointer was NULL.");
        TRACE_FAILURE();
        return false;
    }
    const TeleporterPropertiesResource* record = teleporterManager->GetTeleporterRecord(recordIndex);
    if (record == nullptr)
    {
        LOG_MESSAGE("The resource data pointer was NULL.");
        TRACE_FAILURE();
        return false;
    }
    // A slot is taken only once the record is known to exist, so the failures above leave the list
    // as it was.
    Teleporter* teleporter = AppendNewObject();
    if (teleporter == nullptr)
    {
        LOG_MESSAGE("A new teleporter could not be started.");
        TRACE_FAILURE();
        return false;
    }
    teleporter->StartTeleporter(record, teleporterManager->GetTeleporterImages(recordIndex), number, x, y, heading,
                                height);
    if (started != nullptr)
        *started = teleporter;
    LOG_MESSAGE("The teleporter was started successfully.");
    return true;
}

bool TeleporterList::StartTeleporterWithResourceID(uint32_t resourceID, double x, double y, double heading,
                                                   double height, Teleporter** started)
{
    TRACE_FUNCTION();
    uint32_t index = 0;
    if (teleporterManager == nullptr || !teleporterManager->GetResourceIndex(resourceID, &index))
    {
        LOG_FORMAT("Could not get teleporter resource index from resource %d.", static_cast<int>(resourceID));
        TRACE_FAILURE();
        return false;
    }
    // The resource ID doubles as the number: two teleporters started here from record 1005 both
    // carry number 1005.
    return StartTeleporter(index, resourceID, x, y, heading, height, started);
}

uint32_t TeleporterList::LinkedCount() const
{
    uint32_t count = 0;
    // Walks the chain of linked slots, so free slots are not counted and an empty list gives 0.
    for (const Slot* slot = firstObject; slot != nullptr; slot = slot->nextInList)
        count++;
    return count;
}
