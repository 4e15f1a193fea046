// The pool of enemy helicopters: 51 slots allocated once at start-up, of
// which at most the active limit fly at once (all 51 until a level sets its
// own). It starts helicopters from 'EHEL' records for every launcher, updates
// the active ones once a world step, and keeps EnemyHelicopter::canHuntPlayer,
// which stops further helicopters from hunting the player while four do.
//
// The services the helicopters read of layers above (the world's table,
// the collision field) are handed to the pool, which lends them to every
// helicopter (EnemyCraftPool.h); see EnemyAircraftServices.h.
//
// The game world owns the one pool and lends it to the families that reach it.
#pragma once

#include <cstdint>

#include "EnemyCraftPool.h"
#include "EnemyHelicopter.h"

class EnemyHelicopterManager;

class EnemyHelicopterList : public EnemyHuntingPool<EnemyHelicopter>
{
public:
    static constexpr uint16_t kPoolSize = 51;

    EnemyHelicopterList() : EnemyHuntingPool(kPoolSize) {}

    // Allocates the slots once and prepares every helicopter.
    bool Initialize();
    // Starts an helicopter of the record at `resourceIndex` (a table index of
    // the enemy helicopter manager). `started` (may be null) gets the helicopter,
    // or null when no slot is free; it is left alone when the active limit is
    // reached. False (logged) when nothing started.
    bool StartEnemyHelicopter(uint32_t resourceIndex, double x, double y, double bearing, double altitude,
                              bool* carrierPresent, double* carrierX, double* carrierY, double* carrierBearing,
                              double carrierValue, double aimXMin, double aimXMax, double aimYMin, double aimYMax,
                              EnemyHelicopter** started);
    // The same from a record's resource ID.
    bool StartEnemyHelicopterWithResourceID(uint32_t resourceID, double x, double y, double bearing, double altitude,
                                            bool* carrierPresent, double* carrierX, double* carrierY,
                                            double* carrierBearing, double carrierValue, double aimXMin,
                                            double aimXMax, double aimYMin, double aimYMax, EnemyHelicopter** started);

    EnemyHelicopterManager* enemyHelicopterManager = nullptr;
};
