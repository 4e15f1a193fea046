// The pool of ground units: 100 slots allocated once at start-up. The ground
// unit layer starts a unit for every placement of the level's map; the world
// step writes the player's position into the live units and updates the pool
// through the list's Update; the draw pass and the collision passes walk it.
//
// The game world owns the one pool and lends it to the families that reach it.
#pragma once

#include <cstdint>

#include "CarrierFacts.h"
#include "EffectPools.h"
#include "GroundUnit.h"
#include "LinkedObjectList.h"
#include "ViewTransform.h"
#include "Trigonometry.h"

struct RandomGenerator;
class PlayerAircraftList;
class EnemyAircraftList;
class GoodyList;
class GroundUnitManager;
class Collisions;
class VideoTimer;

class GroundUnitList : public LinkedObjectList<GroundUnit>
{
public:
    static constexpr uint16_t kCapacity = 100;

    GroundUnitList() = default;
    GroundUnitList(const GroundUnitList&) = delete;
    GroundUnitList& operator=(const GroundUnitList&) = delete;

    // Allocates the slots (once) and prepares every unit, numbering them.
    bool Initialize();
    // Starts a unit of the record at `recordIndex` (a table index of the
    // ground unit manager) at (x, y) with `heading`, on a path of the given
    // length, width and angle. `started` (may be null) gets the unit, or null
    // when the pool is full. False (logged) when nothing started.
    bool StartGroundUnit(uint32_t recordIndex, double x, double y, double heading, double pathLength,
                         double pathWidth, double pathAngle, GroundUnit** started);
    // The same from a record's resource ID.
    bool StartGroundUnitWithResourceID(uint32_t resourceID, double x, double y, double heading, double pathLength,
                                       double pathWidth, double pathAngle, GroundUnit** started);
    // The unit a collision entry names when its slot is in use (any state); null otherwise.
    GroundUnit* LinkedUnit(uint16_t slot) const;
    // Writes the player's position and velocity into every live unit (the
    // world step, before the update).
    void SetPlayerTarget(double x, double y, double velocityX, double velocityY);
    // Active units, and those alive or hit (the targets the level counts).
    uint32_t ActiveCount() const;
    uint32_t LiveCount() const;
    // Switches every unit off and unlinks them all (the level start).
    void Empty();

    int32_t listInitialized = 0;
    // The world's clock, taken from the effects' table by Initialize (none:
    // the pool is not made ready).
    const VideoTimer* videoTimer = nullptr;
    GroundUnitManager* manager = nullptr;
    // The world's read-only table, handed to every unit; set by the start-up
    // before Initialize.
    const WorldTables* tables = nullptr;
    // The world's effects, lent before Initialize to every object (none: they start no particles).
    const EffectPools* effects = nullptr;
    // The world's generator, lent before Initialize to every object (none: the
    // pool is not made ready).
    RandomGenerator* random = nullptr;
    // The world's goody pool the objects drop their goodies into, lent to
    // every object by Initialize (set by the start-up before it); none: no drops.
    GoodyList* goodies = nullptr;
    Trigonometry trigonometry;
    // The world's collision field, set by whoever makes the pool ready before
    // Initialize, which lends it to every object; none: no object is made ready.
    Collisions* collisions = nullptr;

    // The pool the units launch aircraft into, lent once by the world (set
    // before Initialize, which hands it to each); without one none is launched.
    EnemyAircraftList* enemyAircraftList = nullptr;

    // The player's aircraft the objects steer, aim and count by, lent once by
    // the world (set before Initialize, which hands it to each object).
    PlayerAircraftList* playerAircraftList = nullptr;

    // The world's carrier, lent once by the world (set before Initialize,
    // which hands it to each object): its safe zone and the deck of the
    // craft launched. None: no zone, no deck.
    CarrierFacts carrier;
};
