/*
 * Hooks the world's enemy helicopter pool into the row of callbacks through which the game resets,
 * steps, draws, collides and reports each kind. Most callbacks are thin: they pick out the pool or
 * one helicopter and hand it to code shared between kinds, adding only what is particular to
 * helicopters. Collisions arrive as a pool index, which is looked up afresh and must name an
 * active, flying helicopter. Level scripts reach the pool through two hooks, one counting the
 * helicopters and one starting a new one at a given place.
 */
#include "CollisionMeetings.h"
#include "EnemyHelicopterList.h"
#include "IndicatorTargets.h"
#include "KindRow.h"
#include "LevelObjects.h"
#include "MegaBallBeams.h"
#include "MegaBombStrikes.h"
#include "PoolWalk.h"
#include "ProjectileTargeting.h"
#include "RadarPoints.h"
#include "WorldDroneSources.h"

using namespace kind_row;

namespace {

// The world is taken as auto& so that one accessor serves both const and mutable worlds: a const
// World yields a pointer to a const list. The row's templates take it as their argument.
constexpr auto kHelicopters = [](auto& w) { return &w.enemyHelicopterList; };

// Its making ready, clearing and starting.

void Wire(World& w)
{
    w.enemyHelicopterList.tables = w.tables;
}

void Reset(World& w)
{
    w.enemyHelicopterList.Clear();
    // The limit goes back to the full pool, so a limit in force before the reset does not carry
    // over.
    w.enemyHelicopterList.activeLimit = EnemyHelicopterList::kPoolSize;
}

void Empty(World& w)
{
    EmptyEnemyCraft(w.enemyHelicopterList);
}

void MissileSearch(World& w, const Projectile& missile, MissileTargetChoice* choice)
{
    ConsiderEnemyCraft(w.enemyHelicopterList, missile, choice);
}

// What meets it, and the mega specials.

// The helicopter named by an entry when it can be met: active and flying.
EnemyHelicopter* LiveEnemyHelicopter(World& w, uint16_t index)
{
    EnemyHelicopterList* pool = &w.enemyHelicopterList;
    // Null stands for an uninitialized pool, an entry without an object, an inactive helicopter
    // and one no longer flying. Both collision callbacks pass the result on unchecked, so the
    // shared meeting code has to accept null. The state is read at each meeting, not when the
    // entry was made.
    if (!pool->initialized)
        return nullptr;
    EnemyHelicopter* helicopter = pool->GetClampedObject(index);
    if (helicopter == nullptr || helicopter->active != 1 || helicopter->mode != EnemyHelicopter::kHelicopterFlying)
        return nullptr;
    return helicopter;
}

void ShotHelicopter(World& w, Projectile& shot, uint16_t index)
{
    meeting::ProjectileMeetsCraft(w, shot, LiveEnemyHelicopter(w, index), &DamageEnemyHelicopter);
}

void ShipHelicopter(World& w, PlayerAircraft& ship, double x, double y, uint16_t index)
{
    // The hit time belongs to the world, not to a helicopter, so contacts with different
    // helicopters share one timer.
    meeting::ShipRammedBy(w, ship, x, y, LiveEnemyHelicopter(w, index), &w.hitTimers.nextEnemyHelicopterHitTime);
}

constexpr KindCollision kHelicopterCollisions[] = {
    {.family = kCollisionHelicopter,
     .shotMeets = ShotHelicopter,
     .shipMeets = ShipHelicopter}};

void MegaBombHelicopters(World& w)
{
    // The mega ball's strike below passes the same damage method, destroyed code and replacement
    // starter; keep the two in step so that both specials treat a helicopter alike.
    mega_bomb::StrikeCraft(w, &w.enemyHelicopterList, w.megaBombStruck.helicopters,
                           &EnemyHelicopter::DamageHelicopter, kCombatHelicopterDestroyed,
                           &StartReplacementEnemyHelicopter);
}

void SearchHelicopters(World& w, uint16_t target, double now)
{
    mega_ball::TakeCraftTargets(w, now, w.enemyHelicopterList, target);
}

void StrikeHelicopter(World& w, uint16_t unit)
{
    mega_ball::StrikeCraft(w, w.enemyHelicopterList, unit, &EnemyHelicopter::DamageHelicopter,
                           kCombatHelicopterDestroyed, &StartReplacementEnemyHelicopter);
}

// What the radar, the prompts, the indicator, the drones and the level
// script see of it.

using drone_sources::EnemyCraftObject;
using indicator_targets::VisitEnemyCraft;
using pool_walk::Walk;
using radar_points::Point;

void RadarHelicopters(const World& w, RadarObjectVisitor visitor, void* context)
{
    Walk(&w.enemyHelicopterList, [&](const EnemyHelicopter& helicopter) {
        // The flag must equal exactly 1 to hide a helicopter; this callback tests neither active
        // nor mode.
        if (helicopter.properties.hiddenFromRadar != 1)
            Point(visitor, context, helicopter.x, helicopter.y);
        return false;
    });
}

void IndicatorHelicopters(const World& w, IndicatorTargetVisitor visit, void* context)
{
    VisitEnemyCraft(&w.enemyHelicopterList, visit, context);
}

bool HelicopterObject(const World& w, uint32_t index, DroneSourceObject* out)
{
    return EnemyCraftObject(&w.enemyHelicopterList, index, out);
}

uint32_t LiveEnemyHelicopters(World& w)
{
    const EnemyHelicopterList* pool = &w.enemyHelicopterList;
    // This is the pool's own count, so the active and flying test used for collisions plays no
    // part in it.
    return pool->numberObjects;
}

// A level's helicopter flies in at the height the game spawns helicopters at
// and shakes into place like an aircraft.
bool StartEnemyHelicopter(World& w, uint32_t kind, double x, double y, double heading)
{
    EnemyHelicopterList* pool = &w.enemyHelicopterList;
    EnemyHelicopter* started = nullptr;
    const CarrierLaunch launch = CarrierLaunchValues(&w.carrier);
    // False means that the pool refused or handed back no helicopter; the arrival fields are then
    // left untouched.
    if (!pool->StartEnemyHelicopter(kind, x, y, heading, kLevelEnemySpeed, launch.present, launch.x, launch.y,
                                    launch.heading, launch.halfSize, launch.minX, launch.maxX, launch.minY, launch.maxY,
                                    &started) ||
        started == nullptr)
        return false;
    // The arrival begins at the current clock with full fade and no jitter yet. These fields can
    // be set only now, since the pool picks the helicopter during the call above.
    started->arrived = 0;
    started->arrivalTime = w.timer.clock;
    started->arrivalFade = 1.0;
    started->arrivalJitterX = started->arrivalJitterY = 0.0;
    return true;
}

void ScriptHelicopters(LevelScriptWorld& hooks)
{
    hooks.liveHelicopters = &LiveEnemyHelicopters;
    hooks.startHelicopter = &StartEnemyHelicopter;
}

} // namespace

constinit const WorldKind world_kinds::Helicopters = {
    .name = "helicopters",
    .pool = PoolOf<kHelicopters>,
    .lendClock = LendGenerator<kHelicopters>,
    .lend = LendPlayerAndEffects<kHelicopters>,
    .wire = {140, Wire},
    .prepare = {50, Prepare<kHelicopters>},
    .reset = {70, Reset},
    .empty = {20, Empty},
    .flightClear = {40, Empty},
    .flightField = LendFlightField<kHelicopters>,
    .stepPhase = StepPhase::BeforePrompts,
    .step = Update<kHelicopters>,
    .collisions = kHelicopterCollisions,
    .shown = HasObjects<kHelicopters>,
    .glows = {DrawLayer::Air, 60, "helicopter glows", false, Glows<kHelicopters>},
    .bodies = {DrawLayer::Air, 61, "helicopters", false, Bodies<kHelicopters>},
    .areaRank = 20,
    .bombStrike = MegaBombHelicopters,
    .ballSearch = SearchHelicopters,
    .ballStrike = StrikeHelicopter,
    .missileSearch = {20, MissileSearch},
    .radar = {50, RadarBlipShape::Point, Radar::kBlipHelicopter},
    .radarVisit = RadarHelicopters,
    .indicatorSource = kEnemyHelicopterTargets,
    .indicatorVisit = IndicatorHelicopters,
    .droneType = soundSourceEnemyHelicopter,
    .droneCount = SlotCount<kHelicopters>,
    .droneObject = HelicopterObject,
    .script = ScriptHelicopters,
};
