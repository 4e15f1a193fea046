/*
 * Prepares the pool of ground bosses, starts bosses in it from their records and counts those
 * still fighting. Initialize has to succeed first: it obtains the clock and the record manager,
 * then lends the pool's world pointers to every slot, so these must be set beforehand. Starting by
 * resource ID only looks up the table index and joins the path by index, which checks the record
 * before it takes a slot. The two functions at the end serve the opposite direction: a destroyed
 * ground boss calls them to start its successors in the other bosses' pools.
 */
#include "GroundBossList.h"

#include "BossList.h"
#include "EffectPools.h"
#include "GroundBossManager.h"
#include "Logger.h"
#include "SingletonLookup.h"
#include "SnakeBossList.h"
#include "VideoTimer.h"
#include "WorldTables.h"

// The ready flag is cleared on entry and set only at the very end, so any failure on the way
// leaves the pool marked as not ready. It may be called again: the slots are then reused instead
// of allocated anew.
bool GroundBossList::Initialize()
{
    TRACE_FUNCTION();
    initializedList = 0;
    auto failed = [] {
        LOG_MESSAGE("ERROR: Function ended unsuccessfully.");
        return false;
    };
    if (!ObtainSingleton(videoTimer, effects != nullptr ? effects->timer : nullptr,
                         "No clock was lent to the pool of the ground bosses.") ||
        !ObtainSingleton(groundBossManager, WorldTables::Records(tables, &WorldRecords::groundBosses),
                         "The GroundBossManager singleton pointer could not be obtained."))
        return failed();
    if (random == nullptr)
    {
        LOG_MESSAGE("No generator was lent to the pool of the ground bosses.");
        return failed();
    }
    // The slots are allocated once; a second initialization only frees them all.
    if (objects == nullptr && !Allocate(kCapacity))
    {
        LOG_FORMAT("Could not allocate space for %d ground boss.", static_cast<int>(kCapacity));
        return failed();
    }
    if (!LinkedObjectList<GroundBoss>::Initialize())
    {
        LOG_MESSAGE("Could not initialize the ground boss list object.");
        return failed();
    }
    for (uint16_t i = 0; i < numberAllocated; i++)
    {
        // Everything lent is set before the boss's own Initialize, which needs it: without a
        // collision field, for one, no boss is made ready. The releases are lent by address and
        // belong to this list, so the list must outlive its bosses.
        GroundBoss* boss = GetObject(i);
        boss->tables = tables;
        boss->playerAircraftList = playerAircraftList;
        boss->carrier = carrier;
        boss->goodyList = goodies;
        boss->hudItems = hud;
        boss->releases = &releases;
        boss->slotNumber = i;
        boss->collisions = collisions;
        boss->enemyAircraftList = enemyAircraftList;
        boss->effects = effects;
        boss->random = random;
        if (!boss->Initialize())
        {
            LOG_FORMAT("There was an error allocating ground boss %d.", static_cast<int>(i));
            return failed();
        }
        // The identifier packs the boss's slot above four bits of tentacle number: slot 3,
        // tentacle 2 adds 0x32 to the base. It stays unique only while there are at most 16
        // tentacle slots and the base leaves those bits clear.
        for (uint32_t j = 0; j < GroundBossMounts::kSlots; j++)
            boss->mounts.SetTentacleIdentifier(j, GroundBoss::kTentacleIdentifierBase | (i << 4) | j);
    }
    initializedList = 1;
    LOG_MESSAGE("GroundBoss list allocation and initialization was successful.");
    return true;
}

bool GroundBossList::StartGroundBoss(uint32_t index, double x, double y, double heading, double pathSize,
                                     double pathDirection, GroundBoss** started)
{
    TRACE_FUNCTION();
    if (groundBossManager == nullptr || groundBossManager->GetResource(index) == nullptr)
    {
        LOG_MESSAGE("The resource pointer was NULL.");
        TRACE_FAILURE();
        return false;
    }
    const GroundBossPropertiesResource* record = groundBossManager->GetGroundBossRecord(index);
    if (record == nullptr)
    {
        LOG_MESSAGE("The resource data pointer was NULL.");
        TRACE_FAILURE();
        return false;
    }
    // The record was checked first, so a bad index uses up no slot.
    GroundBoss* boss = AppendNewObject();
    if (boss == nullptr)
    {
        if (started != nullptr)
            *started = nullptr;
        LOG_MESSAGE("A new ground boss could not be started.");
        TRACE_FAILURE();
        return false;
    }
    if (!boss->StartGroundBoss(record, groundBossManager->GetGroundBossImages(index), index, x, y, heading, pathSize,
                               pathDirection))
    {
        LOG_MESSAGE("The ground boss could not be started.");
        return false;
    }
    if (started != nullptr)
        *started = boss;
    LOG_MESSAGE("The ground boss was started successfully.");
    return true;
}

bool GroundBossList::StartGroundBossWithResourceID(uint32_t resourceID, double x, double y, double heading,
                                                   double pathSize, double pathDirection, GroundBoss** started)
{
    TRACE_FUNCTION();
    uint32_t index = 0;
    if (groundBossManager == nullptr || !groundBossManager->GetResourceIndex(resourceID, &index))
    {
        LOG_FORMAT("Could not get ground boss resource index from resource %d.", static_cast<int>(resourceID));
        TRACE_FAILURE();
        return false;
    }
    // The ID is needed no further; the logging and the handling of `started` from here on are
    // those of the start by index.
    return StartGroundBoss(index, x, y, heading, pathSize, pathDirection, started);
}

uint32_t GroundBossList::FightingCount() const
{
    uint32_t count = 0;
    // Walks the linked live objects rather than all allocated slots, so free slots are not asked.
    for (const Slot* slot = firstObject; slot != nullptr; slot = slot->nextInList)
        if (slot->Fighting())
            count++;
    return count;
}

namespace {

// A released boss's arrival is timed by the clock it runs on: its pool's,
// the world's.
double ReleaseTime(const VideoTimer* clock)
{
    // Without a clock the arrival is timed from 0.
    return clock != nullptr ? clock->clock : 0.0;
}

} // namespace

bool StartReleasedAirBoss(BossList& pool, uint32_t index, double x, double y, double heading)
{
    Boss* started = nullptr;
    if (!pool.StartBoss(index, x, y, heading, nullptr, &started) || started == nullptr)
        return false;
    // The start time has to come from the clock the new boss will later compare it with, hence the
    // pool's own and not the ground boss's.
    started->BeginArrival(ReleaseTime(pool.videoTimer));
    return true;
}

bool StartReleasedSnakeBoss(SnakeBossList& pool, uint32_t index, double x, double y, double heading)
{
    SnakeBoss* started = nullptr;
    if (!pool.StartSnakeBoss(index, x, y, heading, &started) || started == nullptr)
        return false;
    // Arrival begins only once the pool has really handed over a boss; a start without one counts
    // as failed.
    started->BeginArrival(ReleaseTime(pool.videoTimer));
    return true;
}
