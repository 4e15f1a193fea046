// The pool of rogues: six slots allocated once at start-up. It starts rogues
// from 'EROG' records at the level script's rogue phase and updates the live
// ones once a world step; unlike the aircraft pools it has no active limit of
// its own.
//
// The services the rogues read of layers above (the world's table, the
// collision field) are handed to the pool, which lends them to every rogue; see
// EnemyAircraftServices.h.
//
// The game world owns the one pool and lends it to the families that reach it.
#pragma once

#include <cstdint>

#include "EnemyCraftPool.h"
#include "EnemyRogue.h"

class EnemyRogueManager;

class EnemyRogueList : public EnemyCraftPool<EnemyRogue>
{
public:
    static constexpr uint16_t kPoolSize = 6;

    EnemyRogueList() = default;

    // Allocates the slots once and prepares every rogue.
    bool Initialize();
    // Starts a rogue of the record at a table index of the rogue manager
    // (StartCall). `started` gets null when nothing started.
    StartCall StartEnemyRogue;
    // The same from a record's resource ID.
    StartCall StartEnemyRogueWithResourceID;
    // One world step of every live rogue.
    void Update();

    EnemyRogueManager* enemyRogueManager = nullptr;
    // The world's HUD the objects speak through, lent to every object by
    // Initialize (set by the start-up before it); none: nothing is spoken.
    HudItems* hud = nullptr;
};
