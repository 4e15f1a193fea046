// The pool of teleporters: 100 slots allocated once at start-up. The level
// build starts the level's teleporters from 'TELE' records, and the world
// step updates it through the list's Update; the ship pass walks its list
// order to find destinations.
//
// The game world owns the one pool and lends it to the families that reach it.
#pragma once

#include <cstdint>

#include "EffectPools.h"
#include "LinkedObjectList.h"
#include "Teleporter.h"

class PlayerAircraftList;
class TeleporterManager;
struct WorldTables;
class Collisions;
class VideoTimer;

class TeleporterList : public LinkedObjectList<Teleporter>
{
public:
    static constexpr uint16_t kCapacity = 100;

    TeleporterList() = default;
    TeleporterList(const TeleporterList&) = delete;
    TeleporterList& operator=(const TeleporterList&) = delete;

    // Allocates the slots (once) and prepares every teleporter, numbering them.
    bool Initialize();
    // Starts a teleporter of the record at `recordIndex` (a table index of the
    // teleporter manager) with its group number at (x, y). `started` (may be
    // null) gets the teleporter, or null when the pool is full. False (logged)
    // when nothing started.
    bool StartTeleporter(uint32_t recordIndex, uint32_t number, double x, double y, double heading, double height,
                         Teleporter** started);
    // The same from a record's resource ID, which is also its number.
    bool StartTeleporterWithResourceID(uint32_t resourceID, double x, double y, double heading, double height,
                                       Teleporter** started);
    // The number of teleporters in the list.
    uint32_t LinkedCount() const;

    int32_t initialized = 0;
    // The world's clock, taken from the effects' table by Initialize (lent
    // none, the pool is not made ready).
    const VideoTimer* videoTimer = nullptr;
    TeleporterManager* teleporterManager = nullptr;
    // The world's table the records are read from, set by the start-up before
    // Initialize and lent to every object; without one the pool cannot be
    // made ready.
    const WorldTables* tables = nullptr;
    // Handed to every teleporter by Initialize; set by the start-up before it.
    const WorldConversions* complexity = nullptr;
    // The world's collision field, set by whoever makes the pool ready before
    // Initialize, which lends it to every object; none: no object is made ready.
    Collisions* collisions = nullptr;

    // The player's aircraft the objects steer, aim and count by, lent once by
    // the world (set before Initialize, which hands it to each object).
    PlayerAircraftList* playerAircraftList = nullptr;
    // The world's effects, lent before Initialize to every object (none: they start no particles).
    const EffectPools* effects = nullptr;
};
