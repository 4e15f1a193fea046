// The pool of ground bosses: 6 slots allocated once at start-up, of which at
// most 5 are live at a time (the list template keeps one in reserve). The
// level script, the mega bomb and nothing else start them; the world step
// updates the pool through the list's Update.
//
// The game world owns the pool and hands it to whoever starts or walks its
// bosses.
#pragma once

#include <cstdint>

#include "EffectPools.h"
#include "GroundBoss.h"
#include "LinkedObjectList.h"

struct RandomGenerator;
class BossList;
class Carrier;
class PlayerAircraftList;
class EnemyAircraftList;
class GoodyList;
class SnakeBossList;
class GroundBossManager;
class Collisions;
class VideoTimer;

class GroundBossList : public LinkedObjectList<GroundBoss>
{
public:
    static constexpr uint16_t kCapacity = 6;

    GroundBossList() = default;
    ~GroundBossList() = default;
    GroundBossList(const GroundBossList&) = delete;
    GroundBossList& operator=(const GroundBossList&) = delete;

    // Allocates the slots (once) and prepares every boss, numbering it and
    // giving its tentacles their collision identifiers.
    bool Initialize();
    // Starts a ground boss of the record at `index` (a table index of the
    // ground boss manager) at (x, y) with the heading, a path size (which the
    // record's own replaces) and the bearing of its line patterns. `started`
    // (may be null) gets the boss, or null when the pool is full; it is left
    // alone on the other failures. False (logged) when nothing started.
    bool StartGroundBoss(uint32_t index, double x, double y, double heading, double pathSize, double pathDirection,
                         GroundBoss** started);
    // The same from a record's resource ID.
    bool StartGroundBossWithResourceID(uint32_t resourceID, double x, double y, double heading, double pathSize,
                                       double pathDirection, GroundBoss** started);
    // The bosses alive, hit or dying.
    uint32_t FightingCount() const;

    int32_t initializedList = 0;
    // The clock of the world the pool runs in, taken from its effects' table
    // by Initialize (none: the pool is not made ready).
    const VideoTimer* videoTimer = nullptr;
    GroundBossManager* groundBossManager = nullptr;
    // Handed to every boss by Initialize; set by the start-up before it.
    const WorldTables* tables = nullptr;
    // The world's effects, lent before Initialize to every object (none: they start no particles).
    const EffectPools* effects = nullptr;
    // The world's generator, lent before Initialize to every object (none: the
    // pool is not made ready).
    RandomGenerator* random = nullptr;
    // The world's HUD the objects speak through, lent to every object by
    // Initialize (set by the start-up before it); none: nothing is spoken.
    HudItems* hud = nullptr;
    // The world's goody pool the objects drop their goodies into, lent to
    // every object by Initialize (set by the start-up before it); none: no drops.
    GoodyList* goodies = nullptr;
    GroundBossReleases releases;
    // The world's collision field, set by whoever makes the pool ready before
    // Initialize, which lends it to every object; none: no object is made ready.
    Collisions* collisions = nullptr;

    // The pool the bosses launch aircraft into, lent once by the world (set
    // before Initialize, which hands it to each); without one none is launched.
    EnemyAircraftList* enemyAircraftList = nullptr;

    // The player's aircraft the objects steer, aim and count by, lent once by
    // the world (set before Initialize, which hands it to each object).
    PlayerAircraftList* playerAircraftList = nullptr;

    // The world's carrier, lent once by the world (set before Initialize,
    // which hands it to each object): its safe zone and the deck of the
    // craft launched. None: no zone, no deck.
    Carrier* carrier = nullptr;
};

// The bosses a destroyed ground boss releases into the pools of its
// `GroundBossList::releases`: an air boss of the boss manager's record at
// `index` in `pool`, or a snake boss of the snake boss manager's, started at
// (x, y) with the heading and sent through its arrival. False when its pool
// is missing or cannot start it.
bool StartReleasedAirBoss(BossList& pool, uint32_t index, double x, double y, double heading);
bool StartReleasedSnakeBoss(SnakeBossList& pool, uint32_t index, double x, double y, double heading);
