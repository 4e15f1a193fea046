// What the overlay effects use of the world above them: the aircraft the
// player controls, the particle pool, the current level's billboard tables and
// the object pools the item indicator searches. Those families live in a
// higher layer, so the shell hands these tables down at start-up (the tests
// hand down their own). A table must outlive the object it is given to.
#pragma once

#include <cstdint>

class SpriteImage;

// The aircraft the player controls; there is none between aircraft and outside a game.
struct ControlledAircraftOperations
{
    // What the operations act on (the pool of the player's aircraft), handed
    // back to each of them.
    void* owner;
    // Its play-field position; false, writing nothing, when there is no aircraft.
    bool (*getPosition)(void* owner, double* x, double* y);
    // Invincible from now for `seconds` (0 or less: its own default), then its
    // fade-out; without `force` a running invincibility that ends later stays.
    void (*startInvincibility)(void* owner, double seconds, bool force);
    // The flag its drawing reads: a ground boss or ground unit is within a screen of it.
    void (*setGroundTargetFlag)(void* owner, int32_t flag);
};

// A particle pool. Kinds index the loaded particle records; a kind that is
// not loaded, or a full pool, starts nothing (a cluster starts fewer). Each
// operation is handed `pool`, the pool the operations were made for.
struct ParticleOperations
{
    void* pool;
    // One particle at (x, y): `bearing` (radians) is its start rotation,
    // (velocityX, velocityY) the velocity of what emits it, `generation` -1
    // for a particle that is not a child.
    void (*startParticle)(void* pool, int32_t kind, double x, double y, double bearing, double velocityX,
                          double velocityY, int32_t generation);
    void (*startParticleCluster)(void* pool, int32_t kind, int32_t count, double x, double y, double angle,
                                 double velocityX, double velocityY);
};

// One announcement of a level: an event (0-19) or a tutorial entry (0-9).
struct BillboardTableEntry
{
    int32_t present = 0; // an image or a sound exists
    SpriteImage* image = nullptr;
    int32_t moveType = 0;
    uint32_t soundID = 99999999; // 99999999: none
    double minimumTime = 0.0;    // seconds
    double scale = 100.0;        // percent
};

struct BillboardTables
{
    static constexpr int kEventCount = 20;
    static constexpr int kTutorialCount = 10;

    BillboardTableEntry events[kEventCount];
    int32_t anyEvent = 0;
    BillboardTableEntry tutorials[kTutorialCount];
    int32_t anyTutorial = 0;
};

// The current level's tables of the game `owner` (what the billboard was
// handed with the function); null while no level is set up.
using CurrentBillboardTables = const BillboardTables* (*)(const void* owner);

// The object pools the item indicator searches, in this order.
enum IndicatorTargetSource : int32_t
{
    kEnemyAircraftTargets = 0,
    kEnemyHelicopterTargets = 1,
    kCarrierTargets = 2,
    kEnemyRogueTargets = 3,
    kGroundBossTargets = 4,
    kSnakeBossTargets = 5,
    kBossTargets = 6,
    kGroundUnitTargets = 7,
    kGoodyTargets = 8,
    kIndicatorTargetSourceCount = 9
};

// What the indicator reads of one active object.
struct IndicatorTarget
{
    double x = 0.0, y = 0.0;         // play-field position
    int32_t hiddenFromRadar = 0;     // the stored record's flag that the radar honours
    int32_t state = 0;               // ground bosses, snake bosses, ground units: 1 and 2 are present
    int32_t timeMachineComponent = 0; // goodies
    int32_t hasName = 0;
    const char* name = nullptr; // the object's own name, kept by the object
    const void* object = nullptr;
};

using IndicatorTargetVisitor = void (*)(void* context, const IndicatorTarget& target);

struct IndicatorTargetSources
{
    // Calls `visit` for every active object of the source, in the pool's
    // order; nothing for a missing or empty pool, or an inactive carrier.
    // `world` is the sources' own `world`: the game world whose pools they walk.
    void (*visitTargets)(const void* world, IndicatorTargetSource source, IndicatorTargetVisitor visit, void* context);
    const void* world = nullptr;
};
