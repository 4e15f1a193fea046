// The kinds of world object, one row each: the enemy aircraft, the goodies,
// the ground units, the bosses, the carrier, the shots, the debris and so on.
// A row says everything the world's passes need of its kind: where its pool
// is, what it is lent and how it is made ready, what a new game and a new
// level clear of it, how the world step moves it, what it meets in the
// collision field, where in the frame it is drawn, how the mega bomb's ring
// and the mega ball's beams strike it, what it shows on the radar, what the
// tutorial prompts and the item indicator find of it, which of its objects
// carry a drone and what the level script counts and starts of it. A row
// leaves empty what its kind does not do (the clouds take no damage, the
// particles show on no radar).
//
// Each row lives in the file of its kind, src/game/kinds/<Name>.cpp, with
// everything its kind does, and WorldKindList.h lists the names; the world's
// making, the lending, settings and readying of the pools, the new game's
// reset, the new level's emptying and build, the resumed level, the
// briefing's live background, the player's missile search, the world step,
// the collision passes, the draw pass, the mega bomb and ball, the sources of
// the radar, the tutorial prompts, the item indicator, the drones and the
// level script's hooks walk the rows instead of naming pools. The list's
// order is the step's order; every other pass that keeps an order of its own
// orders the rows by the rank the row gives it (the draw order is the
// picture, the strike order the mega specials' numbers, the reset order the
// one a withdrawn carrier needs). Walking the table allocates nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "KindPool.h"
#include "OverlayServices.h"
#include "Radar.h"
#include "TutorialPrompts.h"

struct World;
struct DroneSourceObject;
struct EnemyFlightField;
struct LevelScriptWorld;
struct MissileTargetChoice;
class EnemyPushedCraft;
class GameLevel;
class PlayerAircraft;
class Projectile;

// Where the world step moves a kind: with the flying families and the
// pick-ups before the tutorial prompts, or with the effects, the layers, the
// ground families and the bosses after them. Only while the world is not
// held still.
enum class StepPhase : uint8_t
{
    None,
    BeforePrompts,
    AfterPrompts,
};

// The parts of the frame the kinds are drawn in, from the ground up. The
// draw pass puts the ground, the warp's effects, the distortions, the
// specials and the screen's overlays between and around them.
enum class DrawLayer : uint8_t
{
    None,
    // On the ground, over the map's layers and under the warp nexus.
    Ground,
    // Over the low distortions, under everything airborne.
    Surface,
    // The player's aircraft: under the air layer while it flies low, over it
    // at height.
    Player,
    Air,
    // Over everything that flies, under the specials on the play field.
    OverAir,
};

// One drawing of a kind: its layer, its rank within the layer, the name the
// draw recorder hears and the drawing itself; `batched` gathers the
// drawing's sprite quads into one draw.
struct KindDrawItem
{
    DrawLayer layer = DrawLayer::None;
    uint8_t rank = 0;
    const char* name = nullptr;
    bool batched = false;
    void (*draw)(const World& w) = nullptr;
};

// The part a kind plays in a pass that orders the kinds its own way: its
// rank among the pass's kinds (0: no part) and what it does there.
template <class Run>
struct KindTurn
{
    uint8_t rank = 0;
    Run run = nullptr;
};
using WorldTurn = KindTurn<void (*)(World& w)>;

// A craft's place, velocity and collision radius at the start of a pass
// against what blocks it: every object met in the pass is met from there.
struct BlockedMotion
{
    double x = 0.0, y = 0.0;
    double vx = 0.0, vy = 0.0;
    double r = 0.0;
};

// One family a kind's objects enter the collision field as, and what meets
// an entry of it: the bullets and beams of the player's side, the player's
// bombs (none: bombs pass over it) and the controlled aircraft (while it can
// be hurt, or whatever its state when `shipAlways`). What blocks the
// controlled aircraft (`canTouch`: it can be pushed out now) and the enemy
// aircraft and helicopters is met in passes of its own. Each names the
// object by its entry's slot.
struct KindCollision
{
    uint32_t family = 0;
    void (*shotMeets)(World& w, Projectile& shot, uint16_t index) = nullptr;
    void (*bombMeets)(World& w, Projectile& bomb, uint16_t index) = nullptr;
    bool shipAlways = false;
    void (*shipMeets)(World& w, PlayerAircraft& ship, double x, double y, uint16_t index) = nullptr;
    void (*shipBlocked)(World& w, PlayerAircraft& ship, const BlockedMotion& motion, bool canTouch,
                        uint16_t index) = nullptr;
    void (*craftBlocked)(World& w, EnemyPushedCraft& craft, const BlockedMotion& motion, uint16_t index) = nullptr;
};

struct WorldKind
{
    // The kind's name, as the step recorder hears it.
    const char* name = nullptr;
    // The kind's pool (or its one object, or its layer) in `w`; none when the
    // world has no such pool.
    const void* (*pool)(const World& w) = nullptr;
    // A kind that is not the game's own makes its pool here, once for each
    // world made after the kind was added (KindPool.h); the game's own pools
    // are members of the world and leave it empty.
    MakeKindPool makePool = nullptr;

    // The world's making lends the pool the world's clock and generator.
    void (*lendClock)(World& w) = nullptr;
    // The start-up hands the pool the services and the other pools it
    // reaches, then its settings (the world's tables, collision field, HUD
    // and goodies), making ready the pools the menus use too; the first game
    // makes the other pools ready (true: ready), unless a test or tool did
    // before. The settings and the readying each in the order of its ranks.
    void (*lend)(World& w) = nullptr;
    WorldTurn wire = {};
    KindTurn<bool (*)(World& w)> prepare = {};
    // A new game (and an unloaded scenario) clears the pool and what the
    // last level placed of the kind, keeping its buffers and its wiring; a
    // new level ends the objects still in play. Each in the order of its
    // ranks.
    WorldTurn reset = {};
    WorldTurn empty = {};
    // The objects in flight, fewer kinds than a new level empties: a level
    // resumed without a rebuild settles them (`resume`), the briefing's live
    // background clears them (`flightClear`). Each in the order of its ranks.
    WorldTurn resume = {};
    WorldTurn flightClear = {};

    // The level build: lends the flight field of each level's collision
    // field to the kinds that fly in it, starts the level's objects of the
    // kind and then has the units its layers placed react to the player's
    // distance (each of the two in the order of its ranks).
    void (*flightField)(World& w, const EnemyFlightField& field) = nullptr;
    KindTurn<void (*)(World& w, const GameLevel& level)> start = {};
    WorldTurn wake = {};

    // The world step.
    StepPhase stepPhase = StepPhase::None;
    void (*step)(World& w) = nullptr;

    // The collision passes: the families the kind's objects enter the field
    // as, and the enemies' shots (and the bombs once landed) meeting its
    // objects outside the field.
    std::span<const KindCollision> collisions = {};
    void (*enemyShotMeets)(World& w, Projectile& shot) = nullptr;

    // The frame: whether there is anything to draw, then the glows and the
    // bodies, each in its own place.
    bool (*shown)(const World& w) = nullptr;
    KindDrawItem glows = {};
    KindDrawItem bodies = {};

    // The mega bomb's ring and the mega ball's beams, the kinds in the order
    // of `areaRank` (0: the specials leave the kind alone).
    uint8_t areaRank = 0;
    // Strikes the objects between the ring's last radius and its current one.
    void (*bombStrike)(World& w) = nullptr;
    // The search that gives free beams its objects in range (`target`: the
    // kind's number, which a beam keeps to find its kind again; `now`: the
    // world's clock), the strike of the object in pool slot `unit`, whether
    // that object is gone (none: its active word says), and the point of its
    // collision circle a beam draws back from (none: where the object
    // stands).
    void (*ballSearch)(World& w, uint16_t target, double now) = nullptr;
    void (*ballStrike)(World& w, uint16_t unit) = nullptr;
    bool (*ballGone)(const World& w, uint16_t unit) = nullptr;
    void (*ballCircle)(const World& w, uint16_t unit, uint32_t circle, double* x, double* y) = nullptr;

    // The player's missiles: the search that offers the kind's objects a
    // missile may lock on, the kinds in the order of the ranks (a later
    // object takes the missile only with a strictly better score).
    KindTurn<void (*)(World& w, const Projectile& missile, MissileTargetChoice* choice)> missileSearch = {};

    // The radar: the kind's rank in an update and the blips its points make
    // (rank 0: not on the radar), and the walk that gives the radar each
    // point.
    RadarBlips radar = {};
    void (*radarVisit)(const World& w, RadarObjectVisitor visitor, void* context) = nullptr;

    // The tutorial prompts: the prompt that points at the kind's objects,
    // with the kind's rank among a step's prompts (0: none), and the walk
    // that offers them, true once the visitor has found its own.
    KindPrompt prompt = {};
    bool (*tutorialVisit)(const World& w, TutorialTargetVisitor visitor, void* context) = nullptr;

    // The item indicator: the source the kind's objects answer as
    // (kIndicatorTargetSourceCount: none) and the walk that gives each one.
    IndicatorTargetSource indicatorSource = kIndicatorTargetSourceCount;
    void (*indicatorVisit)(const World& w, IndicatorTargetVisitor visit, void* context) = nullptr;

    // The drones: the kind's sound source type (soundSourceNone: none), its
    // slot count and the drone of one slot.
    uint32_t droneType = 0;
    uint32_t (*droneCount)(const World& w) = nullptr;
    bool (*droneObject)(const World& w, uint32_t slot, DroneSourceObject* out) = nullptr;

    // The level script: fills the hooks by which it counts and starts the
    // kind's objects.
    void (*script)(LevelScriptWorld& hooks) = nullptr;
};

// Every kind, in the order the world step moves them: the game's own
// (WorldKindList.h), then those added.
std::span<const WorldKind> WorldKinds();

// Adds a kind after the game's own, for a world made after the call. Main
// thread, before any world of the kind is made; allocates.
void AddWorldKind(const WorldKind& kind);

// The drawings of the kinds in the order of the frame: layer by layer, by
// rank within a layer.
struct KindDrawing
{
    const WorldKind* kind = nullptr;
    const KindDrawItem* item = nullptr;
};
std::span<const KindDrawing> WorldKindDrawings();

// The kinds the mega specials strike, in the order they strike them.
std::span<const WorldKind* const> WorldKindsByAreaRank();

// The kinds on the radar, in the order of an update.
std::span<const WorldKind* const> WorldKindsByRadarRank();

// The kinds the tutorial prompts point at, in the order a step tries them.
std::span<const WorldKind* const> WorldKindsByPromptRank();

// A kind's number: its place in WorldKinds() counted from 1, which a pass
// keeps to find the kind again (a beam its target's kind); 0 for a row that
// is not in the table.
uint16_t WorldKindNumber(const WorldKind& kind);
// The kind of number `number`; none for 0 or a number no kind has.
const WorldKind* WorldKindOfNumber(uint16_t number);

// The kinds the first game makes ready, a new game resets and a new level
// empties, each in the order of its pass.
std::span<const WorldKind* const> WorldKindsByPrepareRank();
std::span<const WorldKind* const> WorldKindsByResetRank();
std::span<const WorldKind* const> WorldKindsByEmptyRank();

// The kinds the start-up gives their settings, a resumed level settles, the
// briefing's live background clears, the level build starts and wakes and
// the player's missiles search, each in the order of its pass.
std::span<const WorldKind* const> WorldKindsByWireRank();
std::span<const WorldKind* const> WorldKindsByResumeRank();
std::span<const WorldKind* const> WorldKindsByFlightClearRank();
std::span<const WorldKind* const> WorldKindsByStartRank();
std::span<const WorldKind* const> WorldKindsByWakeRank();
std::span<const WorldKind* const> WorldKindsByMissileRank();

// The collision family `family` of a collision entry; none for a family no
// kind enters.
const KindCollision* KindCollisionOf(uint32_t family);
