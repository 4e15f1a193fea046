// The pool of enemy aircraft: 101 slots allocated once at start-up, of which
// at most the active limit fly at once (1 until a level raises it). It starts
// aircraft from 'EAIR' records for every launcher, updates the active ones
// once a world step, draws them, and keeps EnemyAircraft::canHuntPlayer,
// which stops further aircraft from hunting the player while four do.
//
// The services the aircraft read of layers above (the world's table of
// conversions and the level stage, the collision field) are handed to the
// pool, which lends them to every aircraft (EnemyCraftPool.h); see
// EnemyAircraftServices.h.
//
// The game world owns the one pool and lends it to the families that reach it.
#pragma once

#include <cstdint>

#include "EnemyAircraft.h"
#include "EnemyCraftPool.h"

class EnemyAircraftManager;

class EnemyAircraftList : public EnemyHuntingPool<EnemyAircraft>
{
public:
    static constexpr uint16_t kPoolSize = 101;

    EnemyAircraftList() : EnemyHuntingPool(1) {}

    // Allocates the slots once and prepares every aircraft.
    bool Initialize();
    // Starts an aircraft of the record at `resourceIndex` (a table index of
    // the enemy aircraft manager). `started` (may be null) gets the aircraft,
    // or null when no slot is free; it is left alone when the active limit is
    // reached. False (logged) when nothing started.
    bool StartEnemyAircraft(uint32_t resourceIndex, double x, double y, double bearing, double altitude,
                            bool* carrierPresent, double* carrierX, double* carrierY, double* carrierBearing,
                            double carrierValue, double aimXMin, double aimXMax, double aimYMin, double aimYMax,
                            bool noFormation, EnemyAircraft** started);
    // The same from a record's resource ID.
    bool StartEnemyAircraftWithResourceID(uint32_t resourceID, double x, double y, double bearing, double altitude,
                                          bool* carrierPresent, double* carrierX, double* carrierY,
                                          double* carrierBearing, double carrierValue, double aimXMin, double aimXMax,
                                          double aimYMin, double aimYMax, bool noFormation, EnemyAircraft** started);

    EnemyAircraftManager* enemyAircraftManager = nullptr;

private:
    // A newly started aircraft of a kind that flies in formations joins the
    // first formation that takes it, or leads a new one.
    void JoinOrFoundFormation(EnemyAircraft* aircraft, const EnemyAircraftPropertiesResource& record);
};
