/*
 * Fills and feeds a fixed pool of clouds. Initialize obtains the cloud record manager from the
 * world's tables, allocates the slots, then lends the shared clock and collision field to the
 * clouds one by one. After that, a start by resource ID is turned into a table index and passed to
 * StartCloud, which looks up the record and its sprite, takes a slot from the linked list and
 * hands both to the cloud. The clock, tables and collision field must be set before Initialize
 * runs.
 */
#include "CloudList.h"

#include "CloudManager.h"
#include "Logger.h"
#include "SingletonLookup.h"
#include "VideoTimer.h"
#include "WorldTables.h"

CloudList::CloudList() = default;

CloudList::~CloudList() = default;

bool CloudList::Initialize()
{
    TRACE_FUNCTION();
    // Cleared first and set to 1 after the last step, so a failure at any point leaves the pool
    // marked as not ready.
    initialized = 0;
    auto failed = [] {
        LOG_MESSAGE("ERROR: Function ended unsuccessfully.");
        return false;
    };
    if (videoTimer == nullptr)
    {
        LOG_MESSAGE("No clock was lent to the pool of the clouds.");
        return failed();
    }
    if (!ObtainSingleton(cloudManager, WorldTables::Records(tables, &WorldRecords::clouds),
                         "The CloudManager singleton pointer could not be obtained."))
        return failed();
    // The slots are allocated once; a second initialization only frees them all.
    if (objects == nullptr && !Allocate(kCapacity))
    {
        LOG_FORMAT("Could not allocate space for %d clouds.", static_cast<int>(kCapacity));
        return failed();
    }
    if (!LinkedObjectList<Cloud>::Initialize())
    {
        LOG_MESSAGE("Could not initialize the cloud list object.");
        return failed();
    }
    // The collision field and clock go in before the cloud's own Initialize, the generator after
    // it. One failing cloud fails the whole pool.
    for (int16_t i = 0; i < static_cast<int16_t>(numberAllocated); i++)
    {
        Cloud* cloud = GetObject(static_cast<uint16_t>(i));
        cloud->collisions = collisions;
        cloud->videoTimer = videoTimer;
        if (!cloud->Initialize())
        {
            LOG_FORMAT("There was an error allocating cloud %d.", static_cast<int>(i));
            return failed();
        }
        cloud->random.lent = random.lent;
    }
    initialized = 1;
    LOG_MESSAGE("Cloud list allocation and initialization was successful.");
    return true;
}

bool CloudList::StartCloud(uint32_t recordIndex, double x, double y, Cloud** started)
{
    TRACE_FUNCTION();
    // The record is checked before a slot is taken, so a bad index uses up no cloud. These early
    // exits leave `*started` untouched; callers go by the return value.
    if (cloudManager == nullptr || cloudManager->GetResource(recordIndex) == nullptr)
    {
        LOG_MESSAGE("The resource pointer was NULL.");
        TRACE_FAILURE();
        return false;
    }
    const CloudPropertiesResource* record = cloudManager->GetCloudRecord(recordIndex);
    if (record == nullptr)
    {
        LOG_MESSAGE("The resource data pointer was NULL.");
        TRACE_FAILURE();
        return false;
    }
    Cloud* cloud = AppendNewObject();
    if (cloud == nullptr)
    {
        if (started != nullptr)
            *started = nullptr;
        LOG_MESSAGE("A new cloud could not be started.");
        TRACE_FAILURE();
        return false;
    }
    if (!cloud->StartCloud(record, cloudManager->GetCloudImage(recordIndex), x, y))
    {
        LOG_MESSAGE("The cloud could not be started.");
        return false;
    }
    if (started != nullptr)
        *started = cloud;
    LOG_MESSAGE("The cloud was started successfully.");
    return true;
}

bool CloudList::StartCloudWithResourceID(uint32_t resourceID, double x, double y, Cloud** started)
{
    TRACE_FUNCTION();
    uint32_t index = 0;
    if (cloudManager == nullptr || !cloudManager->GetResourceIndex(resourceID, &index))
    {
        LOG_FORMAT("Could not get cloud resource index from resource %d.", static_cast<int>(resourceID));
        TRACE_FAILURE();
        return false;
    }
    return StartCloud(index, x, y, started);
}
