/*
 * Ties the enemy aircraft pool into the world through one constant row of hooks, from wiring and
 * stepping to collisions, mega specials, radar and the level script. Most hooks only hand the
 * pool, with this kind's damage function or kill event, to a helper shared with other craft. Shots
 * and ship contact first resolve a collision entry's index to a craft that can be met now. The
 * level script starts craft through its own hook, which also sets up their arrival.
 */
#include "CollisionMeetings.h"
#include "EnemyAircraftList.h"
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

constexpr auto kEnemyAircraft = [](auto& w) { return &w.enemyAircraftList; };

// Its making ready, clearing and starting.

void Wire(World& w)
{
    w.enemyAircraftList.tables = w.tables;
}

void Reset(World& w)
{
    w.enemyAircraftList.Clear();
    // Set after the clearing, so each reset ends with a limit of 1 whatever the last game left
    // there.
    w.enemyAircraftList.activeLimit = 1;
}

void Empty(World& w)
{
    EmptyEnemyCraft(w.enemyAircraftList);
}

void MissileSearch(World& w, const Projectile& missile, MissileTargetChoice* choice)
{
    ConsiderEnemyCraft(w.enemyAircraftList, missile, choice);
}

// What meets it, and the mega specials.

bool Acrobatic(const EnemyAircraft& aircraft)
{
    // Both ends count as acrobatic, so the test relies on the maneuver constants between them
    // staying contiguous in the enumeration.
    return aircraft.maneuver >= EnemyAircraft::kManeuverRollNegative &&
           aircraft.maneuver <= EnemyAircraft::kManeuverBankPositive;
}

// The enemy aircraft named by an entry when it can be met: active, flying and
// not in an acrobatic maneuver.
EnemyAircraft* LiveEnemyAircraft(World& w, uint16_t index)
{
    EnemyAircraftList* pool = &w.enemyAircraftList;
    if (!pool->initialized)
        return nullptr;
    // The index is clamped to the pool, so the checks below judge whichever craft it lands on.
    EnemyAircraft* aircraft = pool->GetClampedObject(index);
    if (aircraft == nullptr || aircraft->active != 1 || aircraft->mode != EnemyAircraft::kAircraftFlying ||
        Acrobatic(*aircraft))
        return nullptr;
    return aircraft;
}

void ShotEnemyAircraft(World& w, Projectile& shot, uint16_t index)
{
    // The lookup gives null for a craft that is inactive, not flying or in an acrobatic maneuver,
    // so such a craft is never handed on as a target.
    meeting::ProjectileMeetsCraft(w, shot, LiveEnemyAircraft(w, index), &DamageEnemyAircraft);
}

void ShipEnemyAircraft(World& w, PlayerAircraft& ship, double x, double y, uint16_t index)
{
    // The timer belongs to the world, not to the craft, so all enemy aircraft share one next-hit
    // time against the ship.
    meeting::ShipRammedBy(w, ship, x, y, LiveEnemyAircraft(w, index), &w.hitTimers.nextEnemyAircraftHitTime);
}

// No bomb handler is set for this family, only shots and the ship.
constexpr KindCollision kEnemyAircraftCollisions[] = {
    {.family = kCollisionEnemyAircraft,
     .shotMeets = ShotEnemyAircraft,
     .shipMeets = ShipEnemyAircraft}};

void MegaBombEnemyAircraft(World& w)
{
    // The damage method, kill event and replacement starter are what make the shared strike
    // specific to this kind; StrikeEnemyAircraft passes the same three for the beams.
    mega_bomb::StrikeCraft(w, &w.enemyAircraftList, w.megaBombStruck.aircraft, &EnemyAircraft::DamageAircraft,
                           kCombatEnemyAircraftDestroyed, &StartReplacementEnemyAircraft);
}

void SearchEnemyAircraft(World& w, uint16_t target, double now)
{
    mega_ball::TakeCraftTargets(w, now, w.enemyAircraftList, target);
}

void StrikeEnemyAircraft(World& w, uint16_t unit)
{
    mega_ball::StrikeCraft(w, w.enemyAircraftList, unit, &EnemyAircraft::DamageAircraft, kCombatEnemyAircraftDestroyed,
                           &StartReplacementEnemyAircraft);
}

// What the radar, the prompts, the indicator, the drones and the level
// script see of it.

using drone_sources::EnemyCraftObject;
using indicator_targets::VisitEnemyCraft;
using pool_walk::Walk;
using radar_points::Point;

void RadarEnemyAircraft(const World& w, RadarObjectVisitor visitor, void* context)
{
    Walk(&w.enemyAircraftList, [&](const ::EnemyAircraft& aircraft) {
        // Only the exact value 1 hides a craft; any other value leaves it on the radar.
        if (aircraft.properties.hiddenFromRadar != 1)
            Point(visitor, context, aircraft.x, aircraft.y);
        // Returning true would end the walk early, and the radar needs the whole pool.
        return false;
    });
}

void IndicatorEnemyAircraft(const World& w, IndicatorTargetVisitor visit, void* context)
{
    VisitEnemyCraft(&w.enemyAircraftList, visit, context);
}

bool EnemyAircraftObject(const World& w, uint32_t index, DroneSourceObject* out)
{
    return EnemyCraftObject(&w.enemyAircraftList, index, out);
}

// Overloads the indexed lookup above but gives the pool's object count, without testing for flight
// or maneuvers.
uint32_t LiveEnemyAircraft(World& w)
{
    const EnemyAircraftList* pool = &w.enemyAircraftList;
    return pool->numberObjects;
}

bool StartEnemyAircraft(World& w, uint32_t kind, double x, double y, double heading)
{
    EnemyAircraftList* pool = &w.enemyAircraftList;
    EnemyAircraft* started = nullptr;
    const CarrierLaunch launch = CarrierLaunchValues(&w.carrier);
    // A start counts only if the pool reports success and also hands back the craft, since the
    // arrival fields below are written through that pointer.
    if (!pool->StartEnemyAircraft(kind, x, y, heading, kLevelEnemySpeed, launch.present, launch.x, launch.y, launch.heading,
                                  launch.halfSize, launch.minX, launch.maxX, launch.minY, launch.maxY, false,
                                  &started) ||
        started == nullptr)
        return false;
    // The newcomer shakes into place.
    started->arrived = 0;
    // The arrival is timed from the world's clock at this moment, with the fade at its full 1.0
    // and no jitter offset yet.
    started->arrivalTime = w.timer.clock;
    started->arrivalFade = 1.0;
    started->arrivalJitterX = started->arrivalJitterY = 0.0;
    return true;
}

void ScriptEnemyAircraft(LevelScriptWorld& hooks)
{
    // The hook's own type picks the overload that takes only the world.
    hooks.liveAircraft = &LiveEnemyAircraft;
    hooks.startAircraft = &StartEnemyAircraft;
}

} // namespace

// The same Empty serves both the general emptying and the clearing for a flight, each with its own
// order number.
constinit const WorldKind world_kinds::EnemyAircraft = {
    .name = "enemy aircraft",
    .pool = PoolOf<kEnemyAircraft>,
    .lendClock = LendGenerator<kEnemyAircraft>,
    .lend = LendPlayerAndEffects<kEnemyAircraft>,
    .wire = {130, Wire},
    .prepare = {40, Prepare<kEnemyAircraft>},
    .reset = {60, Reset},
    .empty = {10, Empty},
    .flightClear = {30, Empty},
    .flightField = LendFlightField<kEnemyAircraft>,
    .stepPhase = StepPhase::BeforePrompts,
    .step = Update<kEnemyAircraft>,
    .collisions = kEnemyAircraftCollisions,
    .shown = HasObjects<kEnemyAircraft>,
    .glows = {DrawLayer::Air, 70, "enemy aircraft glows", true, Glows<kEnemyAircraft>},
    .bodies = {DrawLayer::Air, 71, "enemy aircraft", true, Bodies<kEnemyAircraft>},
    .areaRank = 10,
    .bombStrike = MegaBombEnemyAircraft,
    .ballSearch = SearchEnemyAircraft,
    .ballStrike = StrikeEnemyAircraft,
    .missileSearch = {10, MissileSearch},
    .radar = {60, RadarBlipShape::Point, Radar::kBlipEnemyAircraft},
    .radarVisit = RadarEnemyAircraft,
    .indicatorSource = kEnemyAircraftTargets,
    .indicatorVisit = IndicatorEnemyAircraft,
    .droneType = soundSourceEnemyAircraft,
    .droneCount = SlotCount<kEnemyAircraft>,
    .droneObject = EnemyAircraftObject,
    .script = ScriptEnemyAircraft,
};
