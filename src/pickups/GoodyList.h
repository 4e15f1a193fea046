// The pool of goodies: 100 slots allocated once at start-up. It starts
// goodies from 'GOOD' records (the level's goodies when a level starts, the
// drops of destroyed enemies), and the world step updates it through the
// list's Update. When the carrier link is set (the start-up sets it once the
// carrier exists), every goody started follows the carrier's active flag and
// position.
//
// The world owns the pool (`World::goodies`) and hands it to the families
// that drop goodies (their pools lend it to every object).
#pragma once

#include <cstdint>

#include "EffectPools.h"
#include "Goody.h"
#include "LinkedObjectList.h"
#include "ViewTransform.h"
#include "Trigonometry.h"

class PlayerAircraftList;
class GoodyManager;
struct WorldTables;
class Collisions;
struct EffectPools;
class HudItems;
class VideoTimer;

class GoodyList : public LinkedObjectList<Goody>
{
public:
    static constexpr uint16_t kCapacity = 100;

    GoodyList();
    ~GoodyList();
    GoodyList(const GoodyList&) = delete;
    GoodyList& operator=(const GoodyList&) = delete;

    // Allocates the slots (once) and prepares every goody, numbering them.
    bool Initialize();
    // Starts a goody of the record at `recordIndex` (a table index of the
    // goody manager) at (x, y). `started` (may be null) gets the goody, or
    // null when the pool is full. False (logged) when nothing started.
    bool StartGoody(uint32_t recordIndex, double x, double y, double height, bool awayFromPlayer,
                    Goody** started);
    // The same from a record's resource ID.
    bool StartGoodyWithResourceID(uint32_t resourceID, double x, double y, double height, bool awayFromPlayer,
                                  Goody** started);

    int32_t initialized = 0;
    // The world's clock, taken from the effects' table by Initialize (lent
    // none, the pool is not made ready).
    const VideoTimer* videoTimer = nullptr;
    GoodyManager* goodyManager = nullptr;
    // The world's table the records are read from, set by the start-up before
    // Initialize and lent to every object; without one the pool cannot be
    // made ready.
    const WorldTables* tables = nullptr;
    Trigonometry trigonometry;
    // The carrier link: when set, every goody started follows the carrier.
    int32_t carrierLinked = 0;
    const int32_t* carrierActive = nullptr;
    const double* carrierX = nullptr;
    const double* carrierY = nullptr;
    // The world's collision field, set by whoever makes the pool ready before
    // Initialize, which lends it to every object; none: no object is made ready.
    Collisions* collisions = nullptr;
    // The world's effects, lent before Initialize to every object (none: they start no particles).
    const EffectPools* effects = nullptr;
    // The world's HUD the goodies speak through, lent to every goody by
    // Initialize (set by the start-up before it); none: nothing is spoken.
    HudItems* hud = nullptr;

    // The player's aircraft the objects steer, aim and count by, lent once by
    // the world (set before Initialize, which hands it to each object).
    PlayerAircraftList* playerAircraftList = nullptr;
};
