// The pool of air bosses: 11 slots allocated once at start-up. The level
// script, the mega bomb special, the game's split rule and a destroyed ground
// boss start bosses from 'BOSS' records; the world step updates the active
// ones once a step.
//
// The world's read-only table (WorldTables.h) is handed to the pool, which
// lends it to every boss.
//
// The game world owns the pool and hands it to whoever starts or walks its
// bosses; a boss that splits starts its pieces in the pool that made it ready.
#pragma once

#include <cstdint>

#include "Boss.h"
#include "EffectPools.h"
#include "LinkedObjectList.h"

struct RandomGenerator;
class PlayerAircraftList;
class GoodyList;
class BossManager;
class Collisions;
class VideoTimer;

class BossList : public LinkedObjectList<Boss>
{
public:
    static constexpr uint16_t kCapacity = 11;

    BossList() = default;
    ~BossList() = default;
    BossList(const BossList&) = delete;
    BossList& operator=(const BossList&) = delete;

    // Allocates the slots (once) and prepares every boss, numbering them.
    bool Initialize();
    // Starts a boss of the record at `index` (a table index of the boss
    // manager) at (x, y) with `heading` (radians). `parent` is the boss it
    // splits from (null: none); `started` (may be null) gets the boss, or
    // null when the pool is full. False (logged) when nothing started.
    bool StartBoss(uint32_t index, double x, double y, double heading, Boss* parent, Boss** started);
    // The same from a record's resource ID.
    bool StartBossWithResourceID(uint32_t resourceID, double x, double y, double heading, Boss* parent,
                                 Boss** started);
    // Clears every boss's active flag and unlinks them all (a level's set-up).
    void EmptyPool();

    int32_t initialized = 0;
    // The clock of the world the pool runs in, taken from its effects' table
    // by Initialize (none: the pool is not made ready).
    const VideoTimer* videoTimer = nullptr;
    BossManager* bossManager = nullptr;
    // The world's read-only table, lent to every boss by Initialize; set by
    // the start-up before it.
    const WorldTables* tables = nullptr;
    // The world's effects, lent before Initialize to every object (none: they start no particles).
    const EffectPools* effects = nullptr;
    // The world's generator, lent before Initialize to every object (none: the
    // pool is not made ready).
    RandomGenerator* random = nullptr;
    // The world's collision field, set by whoever makes the pool ready before
    // Initialize, which lends it to every object; none: no object is made ready.
    Collisions* collisions = nullptr;
    // The world's HUD the objects speak through, lent to every object by
    // Initialize (set by the start-up before it); none: nothing is spoken.
    HudItems* hud = nullptr;
    // The world's goody pool the objects drop their goodies into, lent to
    // every object by Initialize (set by the start-up before it); none: no drops.
    GoodyList* goodies = nullptr;

    // The player's aircraft the objects steer, aim and count by, lent once by
    // the world (set before Initialize, which hands it to each object).
    PlayerAircraftList* playerAircraftList = nullptr;
};
