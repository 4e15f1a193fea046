/*
 * Prepares a fixed pool of snake bosses, starts them from the manager's records, and steps or
 * clears them together. Initialize has to succeed first: it obtains the clock and the record
 * manager, allocates the objects and copies the pool's lent pointers into each one. Until then a
 * start fails, and UpdateWithPlayer and Empty return without effect. Both ways of starting a boss
 * end in StartSnakeBoss, which looks up the record before it takes a slot. UpdateWithPlayer and
 * Empty write to the bosses first and then run the list's Update, so that the update sees the new
 * values.
 */
#include "SnakeBossList.h"

#include "EffectPools.h"
#include "Logger.h"
#include "SingletonLookup.h"
#include "SnakeBossManager.h"
#include "WorldTables.h"

bool SnakeBossList::Initialize()
{
    TRACE_FUNCTION();
    // Cleared first and set again only at the very end, so a failure at any step leaves the pool
    // refusing starts and updates, even if it was ready before.
    initialized = 0;
    auto failed = [] {
        LOG_MESSAGE("ERROR: Function ended unsuccessfully.");
        return false;
    };
    // The two lookups run in order and the second is skipped when the first fails. Without an
    // effects table the clock's source is null.
    if (!ObtainSingleton(videoTimer, effects != nullptr ? effects->timer : nullptr,
                         "No clock was lent to the pool of the snake bosses.") ||
        !ObtainSingleton(snakeBossManager, WorldTables::Records(tables, &WorldRecords::snakeBosses),
                         "The SnakeBossManager singleton pointer could not be obtained."))
        return failed();
    if (random == nullptr)
    {
        LOG_MESSAGE("No generator was lent to the pool of the snake bosses.");
        return failed();
    }
    // The objects are allocated once; a second initialization only frees them all.
    if (objects == nullptr && !Allocate(kPoolSize))
    {
        LOG_FORMAT("Could not allocate space for %d snake boss.", static_cast<int>(kPoolSize));
        return failed();
    }
    if (!LinkedObjectList<SnakeBoss>::Initialize())
    {
        LOG_MESSAGE("Could not initialize the snake boss list object.");
        return failed();
    }
    // Each boss gets its own copy of these pointers. A pointer changed on the pool later doesn't
    // reach the bosses until Initialize runs again.
    for (uint16_t i = 0; i < numberAllocated; i++)
    {
        SnakeBoss* boss = GetObject(i);
        boss->tables = tables;
        boss->playerAircraftList = playerAircraftList;
        boss->carrier = carrier;
        boss->collisions = collisions;
        boss->goodyList = goodies;
        boss->hudItems = hud;
        boss->enemyAircraftList = enemyAircraftList;
        boss->effects = effects;
        boss->random = random;
        // Has to come after the pointers are handed over, because a boss can't be made ready
        // without what it is lent, such as the collision field.
        if (!boss->Initialize())
        {
            LOG_FORMAT("There was an error allocating snake boss %d.", static_cast<int>(i));
            return failed();
        }
        boss->poolIndex = i;
        boss->SetTentacleIdentifiers(i);
    }
    initialized = 1;
    LOG_MESSAGE("SnakeBoss list allocation and initialization was successful.");
    return true;
}

// The started pointer is written only on success or, with null, when no object is free. After
// other failures it keeps its old value, so callers must go by the returned bool.
bool SnakeBossList::StartSnakeBoss(uint32_t index, double x, double y, double heading, SnakeBoss** started)
{
    TRACE_FUNCTION();
    if (initialized == 0 || snakeBossManager == nullptr)
        return false;
    if (snakeBossManager->GetResource(index) == nullptr)
    {
        LOG_MESSAGE("The resource pointer was NULL.");
        LOG_MESSAGE("ERROR: Function ended unsuccessfully.");
        return false;
    }
    const SnakeBossPropertiesResource* record = snakeBossManager->GetSnakeBossRecord(index);
    if (record == nullptr)
    {
        LOG_MESSAGE("The resource data pointer was NULL.");
        LOG_MESSAGE("ERROR: Function ended unsuccessfully.");
        return false;
    }
    // A slot is taken only now, after the record is known to exist, so a wrong index costs the
    // pool nothing.
    SnakeBoss* boss = AppendNewObject();
    if (boss == nullptr)
    {
        if (started != nullptr)
            *started = nullptr;
        LOG_MESSAGE("A new snake boss could not be started.");
        LOG_MESSAGE("ERROR: Function ended unsuccessfully.");
        return false;
    }
    if (!boss->StartSnakeBoss(record, snakeBossManager->GetSnakeBossImages(index), index, x, y, heading))
    {
        LOG_MESSAGE("The snake boss could not be started.");
        return false;
    }
    if (started != nullptr)
        *started = boss;
    LOG_MESSAGE("The snake boss was started successfully.");
    return true;
}

bool SnakeBossList::StartSnakeBossWithResourceID(uint32_t resourceID, double x, double y, double heading,
                                                 SnakeBoss** started)
{
    TRACE_FUNCTION();
    uint32_t index = 0;
    // An ID without a record stops here. A found one becomes a table index, and the readiness
    // check is left to StartSnakeBoss.
    if (snakeBossManager == nullptr || !snakeBossManager->GetResourceIndex(resourceID, &index))
    {
        LOG_FORMAT("Could not get snake boss resource index from resource %d.", static_cast<int>(resourceID));
        LOG_MESSAGE("ERROR: Function ended unsuccessfully.");
        return false;
    }
    return StartSnakeBoss(index, x, y, heading, started);
}

uint32_t SnakeBossList::FightingCount() const
{
    uint32_t count = 0;
    for (const Slot* slot = firstObject; slot != nullptr; slot = slot->nextInList)
        if (slot->active == 1 && (slot->state == SnakeBoss::kAlive || slot->state == SnakeBoss::kDamaged ||
                                  slot->state == SnakeBoss::kDying))
            count++;
    return count;
}

void SnakeBossList::UpdateWithPlayer(bool hasPlayer, double playerX, double playerY)
{
    if (initialized == 0)
        return;
    // Runs before Update so that the bosses act on this step's player position, not the last one.
    // The player's velocity is given as zero whether or not there is a player.
    for (Slot* slot = firstObject; slot != nullptr; slot = slot->nextInList)
    {
        slot->playerX = hasPlayer ? static_cast<float>(playerX) : 0.0f;
        slot->playerY = hasPlayer ? static_cast<float>(playerY) : 0.0f;
        slot->playerVelocityX = slot->playerVelocityY = 0.0f;
    }
    Update();
}

void SnakeBossList::Empty()
{
    if (initialized == 0)
        return;
    // Goes by slot number over the whole pool instead of along the links, so the marks reach every
    // object, and the Update that follows finds none in play.
    for (uint16_t i = 0; i < numberAllocated; i++)
    {
        SnakeBoss* boss = GetObject(i);
        boss->state = SnakeBoss::kInactive;
        boss->active = 0;
        boss->objectActive = false;
    }
    Update();
}
