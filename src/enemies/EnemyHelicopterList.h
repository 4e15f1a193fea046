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
    // Starts an helicopter of the record at a table index of the enemy
    // helicopter manager (StartCall). `started` gets null when no slot is
    // free; it is left alone when the active limit is reached.
    StartCall StartEnemyHelicopter;
    // The same from a record's resource ID.
    StartCall StartEnemyHelicopterWithResourceID;

    EnemyHelicopterManager* enemyHelicopterManager = nullptr;
};
