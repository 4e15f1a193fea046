// The pool of the player's aircraft: every aircraft the player owns, can buy,
// sold or lost, started from 'SHIP' records into 32 fixed slots. Exactly one
// is the controlled aircraft that the player flies; the others are parked.
// The pool keeps three counts (all aircraft, those available to fly, those
// destroyed) that the game loop, the hangar and the progression read.
//
// The world owns the one a game flies (`World::playerAircraftList`) and lends
// it to every family that reads the player's craft; a test makes its own.
#pragma once

#include <cstdint>

#include "EffectPools.h"
#include "LinkedObjectList.h"
#include "OverlayServices.h"
#include "PlayerAircraft.h"

struct RandomGenerator;
class PlayerAircraftManager;
class VideoTimer;

class PlayerAircraftList : public LinkedObjectList<PlayerAircraft>
{
public:
    static constexpr uint32_t kNone = PlayerAircraftLayout::kNone;
    static constexpr uint16_t kMaxAircraft = 32;

    PlayerAircraftList();
    ~PlayerAircraftList();
    PlayerAircraftList(const PlayerAircraftList&) = delete;
    PlayerAircraftList& operator=(const PlayerAircraftList&) = delete;

    // Allocates the slots once and prepares every aircraft.
    bool Initialize();
    void CountAircraft();
    // Makes the aircraft with that number the controlled one (kNone: the first
    // usable one). Falls back to the first usable aircraft when none has the
    // number; false when no aircraft can fly.
    bool SetControlledAircraft(uint32_t number);
    // The same by slot position.
    bool SetControlledAircraftIndex(uint32_t slot);
    bool StartPlayerAircraft(uint32_t number, uint32_t recordIndex, double x, double y, double heading, double height,
                             PlayerAircraft** started);
    bool StartPlayerAircraftWithResourceID(uint32_t number, uint32_t shipID, double x, double y, double heading,
                                           double height, PlayerAircraft** started);

    int32_t initialized = 0;
    // The world's clock, taken from the effects' table by Initialize (none:
    // the pool is not made ready).
    const VideoTimer* videoTimer = nullptr;
    PlayerAircraftManager* playerAircraftManager = nullptr;
    PlayerAircraft* controlledAircraft = nullptr;
    uint32_t totalAircraft = 0;
    uint32_t availableAircraft = 0;
    uint32_t destroyedAircraft = 0;
    // Sprite resource IDs handed to every aircraft by Initialize.
    uint32_t contrailSpriteID = kNone;
    uint32_t swooshSpriteID = 0;
    uint32_t weaponReadySpriteID = kNone;
    // The world's read-only table, lent to every aircraft by Initialize (set
    // by the start-up before it), and the map bounds the game sets, read live.
    const WorldTables* tables = nullptr;
    // The world's effects, lent before Initialize to every object (none: they start no particles).
    const EffectPools* effects = nullptr;
    // The world's generator, lent before Initialize to every object (none: the
    // pool is not made ready).
    RandomGenerator* random = nullptr;
    // The world's HUD the objects speak through, lent to every object by
    // Initialize (set by the start-up before it); none: nothing is spoken.
    HudItems* hud = nullptr;
    PlayerAircraftBounds bounds;
    // The controlled aircraft of this pool as the overlay effects reach it,
    // handed to them by whoever makes them ready.
    const ControlledAircraftOperations overlayOperations;

private:
    bool Choose(bool bySlot, uint32_t wanted);
};
