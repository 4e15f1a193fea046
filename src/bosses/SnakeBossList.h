// The pool of snake bosses: six objects allocated and prepared once at
// start-up, of which at most five are active at once (the pool's last slot is
// never handed out). It starts a snake boss from an 'ESBS' record for the
// level script, the mega bomb and the ground boss that releases one; the list
// template's Update runs every active boss once a world step.
//
// The world's read-only table (the difficulty and complexity conversions,
// the level stage; WorldTables.h) is handed to the pool, which lends it to
// every boss.
//
// The game world owns the pool and hands it to whoever starts or walks its
// bosses (a destroyed ground boss is lent it for the serpents it releases).
#pragma once

#include <cstdint>

#include "EffectPools.h"
#include "LinkedObjectList.h"
#include "SnakeBoss.h"
#include "ViewTransform.h"
#include "Trigonometry.h"

struct RandomGenerator;
class Carrier;
class PlayerAircraftList;
class EnemyAircraftList;
class GoodyList;
class SnakeBossManager;
class Collisions;
class VideoTimer;

class SnakeBossList : public LinkedObjectList<SnakeBoss>
{
public:
    static constexpr uint16_t kPoolSize = 6;

    SnakeBossList() = default;
    ~SnakeBossList() = default;
    SnakeBossList(const SnakeBossList&) = delete;
    SnakeBossList& operator=(const SnakeBossList&) = delete;

    // Allocates the objects once and prepares every one.
    bool Initialize();
    // Starts a snake boss from the record at `index` (a table index of the
    // snake boss manager). `started` (may be null) gets the boss, or null when
    // no object is free. False (logged) when nothing started.
    bool StartSnakeBoss(uint32_t index, double x, double y, double heading, SnakeBoss** started);
    // The same from a record's resource ID.
    bool StartSnakeBossWithResourceID(uint32_t resourceID, double x, double y, double heading, SnakeBoss** started);
    // The bosses still in the fight (alive, hit or dying).
    uint32_t FightingCount() const;
    // One world step: every active boss learns where the player is (0, 0
    // without one), then the list's update.
    void UpdateWithPlayer(bool hasPlayer, double playerX, double playerY);
    // Takes every boss out of play at once (a new level).
    void Empty();

    int32_t initialized = 0;
    // The clock of the world the pool runs in, taken from its effects' table
    // by Initialize (none: the pool is not made ready).
    const VideoTimer* videoTimer = nullptr;
    SnakeBossManager* snakeBossManager = nullptr;
    Trigonometry trigonometry;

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

    // The pool the bosses launch aircraft into, lent once by the world (set
    // before Initialize, which hands it to each); without one none is launched.
    EnemyAircraftList* enemyAircraftList = nullptr;
    // The world's goody pool the objects drop their goodies into, lent to
    // every object by Initialize (set by the start-up before it); none: no drops.
    GoodyList* goodies = nullptr;

    // The player's aircraft the objects steer, aim and count by, lent once by
    // the world (set before Initialize, which hands it to each object).
    PlayerAircraftList* playerAircraftList = nullptr;

    // The world's carrier, lent once by the world (set before Initialize,
    // which hands it to each object): its safe zone and the deck of the
    // craft launched. None: no zone, no deck.
    Carrier* carrier = nullptr;
};
