/*
 * Readies a fixed pool of bosses and starts them from records. Initialize gathers the clock and
 * the record manager, allocates the slots and lends each boss the world's objects, so those
 * pointers must be set before it runs. StartBossWithResourceID turns an ID into a table index and
 * passes it to StartBoss, which checks the record before it takes a slot. Both StartBoss and
 * EmptyPool do nothing until initialized is set.
 */
#include "BossList.h"

#include "BossManager.h"
#include "EffectPools.h"
#include "Logger.h"
#include "SingletonLookup.h"
#include "WorldTables.h"

bool BossList::Initialize()
{
    TRACE_FUNCTION();
    initialized = 0;
    // Each failing step returns through here, after logging its own reason, while initialized is
    // still 0.
    auto failed = [] {
        LOG_MESSAGE("ERROR: Function ended unsuccessfully.");
        return false;
    };
    if (!ObtainSingleton(videoTimer, effects != nullptr ? effects->timer : nullptr,
                         "No clock was lent to the pool of the bosses.") ||
        !ObtainSingleton(bossManager, WorldTables::Records(tables, &WorldRecords::bosses),
                         "The world's table holds no boss records."))
        return failed();
    if (random == nullptr)
    {
        LOG_MESSAGE("No generator was lent to the pool of the bosses.");
        return failed();
    }
    // The slots are allocated once; a second initialization only frees them all.
    if (objects == nullptr && !Allocate(kCapacity))
    {
        LOG_FORMAT("Could not allocate space for %d bosses.", static_cast<int>(kCapacity));
        return failed();
    }
    if (!LinkedObjectList<Boss>::Initialize())
    {
        LOG_MESSAGE("Could not initialize the boss list object.");
        return failed();
    }
    for (uint16_t i = 0; i < numberAllocated; i++)
    {
        // The loans come before the boss's own Initialize, and splitPool points back here so that
        // its pieces start in this same pool.
        Boss* boss = GetObject(i);
        boss->tables = tables;
        boss->playerAircraftList = playerAircraftList;
        boss->collisions = collisions;
        boss->goodyList = goodies;
        boss->hudItems = hud;
        boss->effects = effects;
        boss->random = random;
        boss->splitPool = this;
        if (!boss->Initialize())
        {
            LOG_FORMAT("There was an error allocating boss %d.", static_cast<int>(i));
            return failed();
        }
        boss->slotNumber = i;
    }
    // Set last, so a failure halfway leaves the pool refusing to start bosses.
    initialized = 1;
    return true;
}

bool BossList::StartBoss(uint32_t index, double x, double y, double heading, Boss* parent, Boss** started)
{
    TRACE_FUNCTION();
    // Cleared before any check, so a caller that ignores the result does not keep a stale pointer
    // from an earlier call.
    if (started != nullptr)
        *started = nullptr;
    if (initialized == 0)
        return false;
    // Resource and record are both checked before AppendNewObject, so a bad index uses up no slot.
    if (bossManager == nullptr || bossManager->GetResource(index) == nullptr)
    {
        LOG_MESSAGE("The resource pointer was NULL.");
        return false;
    }
    const BossPropertiesResource* record = bossManager->GetBossRecord(index);
    if (record == nullptr)
    {
        LOG_MESSAGE("The resource data pointer was NULL.");
        return false;
    }
    Boss* boss = AppendNewObject();
    if (boss == nullptr)
    {
        LOG_MESSAGE("A new boss could not be started.");
        return false;
    }
    // A boss without a parent is given -1 as its parent's generation.
    if (!boss->StartBoss(record, bossManager->GetBossImages(index), index, x, y, heading,
                         parent != nullptr ? parent->generation : -1))
    {
        LOG_MESSAGE("The boss could not be started.");
        return false;
    }
    if (started != nullptr)
        *started = boss;
    LOG_MESSAGE("The boss was started successfully.");
    return true;
}

bool BossList::StartBossWithResourceID(uint32_t resourceID, double x, double y, double heading, Boss* parent,
                                       Boss** started)
{
    TRACE_FUNCTION();
    uint32_t index = 0;
    if (bossManager == nullptr || !bossManager->GetResourceIndex(resourceID, &index))
    {
        LOG_FORMAT("Could not get boss resource index from resource %d.", static_cast<int>(resourceID));
        return false;
    }
    return StartBoss(index, x, y, heading, parent, started);
}

void BossList::EmptyPool()
{
    if (initialized == 0)
        return;
    for (uint16_t i = 0; i < numberAllocated; i++)
        GetObject(i)->objectActive = false;
    // Clearing the flags alone would leave the bosses linked; this pass takes the inactive ones
    // out of the list.
    LinkedObjectList<Boss>::Update();
}
