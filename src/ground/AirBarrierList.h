// The pool of air barriers: 50 slots allocated once at start-up. The air
// barrier layer starts a barrier for every placement of the level's map; the
// world step writes the player's position and velocity into every live
// barrier and updates the pool through the list's Update, and the draw pass
// and the collision passes walk it.
//
// The game world owns the one pool and lends it to the families that reach it.
#pragma once

#include <cstdint>

#include "CarrierFacts.h"
#include "AirBarrier.h"
#include "EffectPools.h"
#include "LinkedObjectList.h"

struct RandomGenerator;
class PlayerAircraftList;
class GoodyList;
class AirBarrierManager;
class Collisions;
class EnemyAircraftList;
class VideoTimer;

class AirBarrierList : public LinkedObjectList<AirBarrier>
{
public:
    static constexpr uint16_t kCapacity = 50;

    AirBarrierList() = default;
    AirBarrierList(const AirBarrierList&) = delete;
    AirBarrierList& operator=(const AirBarrierList&) = delete;

    // Allocates the slots (once) and prepares every barrier, numbering them.
    bool Initialize();
    // Starts a barrier of the record at `recordIndex` (a table index of the
    // air barrier manager) with its anchor at (x, y). `started` (may be null)
    // gets the barrier, or null when the pool is full. False (logged) when
    // nothing started.
    bool StartAirBarrier(uint32_t recordIndex, double x, double y, double heading, AirBarrier** started);
    // The same from a record's resource ID.
    bool StartAirBarrierWithResourceID(uint32_t resourceID, double x, double y, double heading, AirBarrier** started);
    // The barrier a collision entry names, when it is live; null otherwise.
    AirBarrier* LiveBarrier(uint16_t slot) const;
    // Writes the player's position and velocity into every active barrier.
    void SetTargets(double x, double y, double velocityX, double velocityY);
    // Switches every barrier off and unlinks them all (the level start).
    void Empty();

    int32_t listInitialized = 0;
    // The world's clock, taken from the effects' table by Initialize (none:
    // the pool is not made ready).
    const VideoTimer* videoTimer = nullptr;
    AirBarrierManager* manager = nullptr;
    // The world's read-only table, set by the start-up before Initialize,
    // which lends it to every barrier.
    const WorldTables* tables = nullptr;
    // The world's effects, lent before Initialize to every object (none: they start no particles).
    const EffectPools* effects = nullptr;
    // The world's generator, lent before Initialize to every object (none: the
    // pool is not made ready).
    RandomGenerator* random = nullptr;
    // The world's collision field, set by whoever makes the pool ready before
    // Initialize, which lends it to every object; none: no object is made ready.
    Collisions* collisions = nullptr;

    // The pool the barriers launch aircraft into, lent once by the world (set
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
    CarrierFacts carrier;
};
