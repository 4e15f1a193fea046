// The pool of map barriers: 100 slots allocated once at start-up. The map
// barrier layer starts a barrier for every placement of the level's map; the
// world step updates the pool through the list's Update, and the draw pass
// and the collision passes walk it.
//
// The game world owns the one pool and lends it to the families that reach it.
#pragma once

#include <cstdint>

#include "EffectPools.h"
#include "LinkedObjectList.h"
#include "MapBarrier.h"
#include "ViewTransform.h"
#include "Trigonometry.h"

class PlayerAircraftList;
class EnemyAircraftList;
class MapBarrierManager;
class Collisions;
class VideoTimer;
struct WorldTables;

class MapBarrierList : public LinkedObjectList<MapBarrier>
{
public:
    static constexpr uint16_t kCapacity = 100;

    MapBarrierList() = default;
    MapBarrierList(const MapBarrierList&) = delete;
    MapBarrierList& operator=(const MapBarrierList&) = delete;

    // Allocates the slots (once) and prepares every barrier, numbering them.
    bool Initialize();
    // The world's table, set by the start-up before Initialize, which lends it to every barrier (they read the enemy aircraft kinds through it).
    const WorldTables* tables = nullptr;
    // The world's effects, lent before Initialize to every object (none: they start no particles).
    const EffectPools* effects = nullptr;
    // Starts a barrier of the record at `recordIndex` (a table index of the
    // map barrier manager) between the two end points. `started` (may be
    // null) gets the barrier, or null when the pool is full. False (logged)
    // when nothing started.
    bool StartMapBarrier(uint32_t recordIndex, double x1, double y1, double x2, double y2, MapBarrier** started);
    // The same from a record's resource ID.
    bool StartMapBarrierWithResourceID(uint32_t resourceID, double x1, double y1, double x2, double y2,
                                       MapBarrier** started);
    // The barrier a collision entry names, when it is live; null otherwise.
    MapBarrier* LiveBarrier(uint16_t slot) const;
    // Switches every barrier off and unlinks them all (the level start).
    void Empty();

    int32_t listInitialized = 0;
    // The world's clock, taken from the effects' table by Initialize (lent
    // none, the pool is not made ready).
    const VideoTimer* videoTimer = nullptr;
    MapBarrierManager* manager = nullptr;
    Trigonometry trigonometry;
    // The world's collision field, set by whoever makes the pool ready before
    // Initialize, which lends it to every object; none: no object is made ready.
    Collisions* collisions = nullptr;

    // The pool the barriers launch aircraft into, lent once by the world (set
    // before Initialize, which hands it to each); without one none is launched.
    EnemyAircraftList* enemyAircraftList = nullptr;

    // The player's aircraft the objects steer, aim and count by, lent once by
    // the world (set before Initialize, which hands it to each object).
    PlayerAircraftList* playerAircraftList = nullptr;
};
