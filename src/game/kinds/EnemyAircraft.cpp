#include "KindRow.h"

#include "CollisionMeetings.h"
#include "MegaBallBeams.h"
#include "MegaBombStrikes.h"

using namespace kind_row;

namespace {

constexpr auto kEnemyAircraft = [](auto& w) { return &w.enemyAircraftList; };

// Its making ready, clearing and starting.

// What meets it, and the mega specials.

bool Acrobatic(const EnemyAircraft& aircraft)
{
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
    EnemyAircraft* aircraft = pool->GetClampedObject(index);
    if (aircraft == nullptr || aircraft->active != 1 || aircraft->mode != EnemyAircraft::kAircraftFlying ||
        Acrobatic(*aircraft))
        return nullptr;
    return aircraft;
}

void ShotEnemyAircraft(World& w, Projectile& shot, uint16_t index)
{
    meeting::ProjectileMeetsCraft(w, shot, LiveEnemyAircraft(w, index), &DamageEnemyAircraft);
}

void ShipEnemyAircraft(World& w, PlayerAircraft& ship, double x, double y, uint16_t index)
{
    meeting::ShipRammedBy(w, ship, x, y, LiveEnemyAircraft(w, index), &w.hits.nextEnemyAircraftHitTime);
}

constexpr KindCollision kEnemyAircraftCollisions[] = {
    {.family = kCollisionEnemyAircraft,
     .shotMeets = ShotEnemyAircraft,
     .shipMeets = ShipEnemyAircraft}};

void MegaBombEnemyAircraft(World& w)
{
    mega_bomb::StrikeCraft(w, &w.enemyAircraftList, w.megaBombStruck.aircraft, &EnemyAircraft::DamageAircraft,
                           kCombatEnemyAircraftDestroyed, &StartReplacementEnemyAircraft);
}

void SearchEnemyAircraft(World& w, double now)
{
    mega_ball::TakeCraftTargets(w, now, w.enemyAircraftList, kMegaBallEnemyAircraft);
}

void StrikeEnemyAircraft(World& w, uint16_t unit)
{
    mega_ball::StrikeCraft(w, w.enemyAircraftList, unit, &EnemyAircraft::DamageAircraft, kCombatEnemyAircraftDestroyed,
                           &StartReplacementEnemyAircraft);
}

// What the radar, the prompts, the indicator, the drones and the level
// script see of it.

} // namespace

constinit const WorldKind world_kinds::EnemyAircraft = {
    .name = "enemy aircraft",
    .pool = PoolOf<kEnemyAircraft>,
    .lendClock = LendGenerator<kEnemyAircraft>,
    .lend = LendPlayerAndEffects<kEnemyAircraft>,
    .wire = {130, wire_kinds::EnemyAircraft},
    .prepare = {40, Prepare<kEnemyAircraft>},
    .reset = {60, reset_kinds::EnemyAircraft},
    .empty = {10, empty_kinds::EnemyAircraft},
    .flightClear = {30, empty_kinds::EnemyAircraft},
    .flightField = LendFlightField<kEnemyAircraft>,
    .stepPhase = StepPhase::BeforePrompts,
    .step = Update<kEnemyAircraft>,
    .collisions = kEnemyAircraftCollisions,
    .shown = HasObjects<kEnemyAircraft>,
    .glows = {DrawLayer::Air, 70, "enemy aircraft glows", true, Glows<kEnemyAircraft>},
    .bodies = {DrawLayer::Air, 71, "enemy aircraft", true, Bodies<kEnemyAircraft>},
    .areaRank = 10,
    .bombStrike = MegaBombEnemyAircraft,
    .ballTarget = kMegaBallEnemyAircraft,
    .ballSearch = SearchEnemyAircraft,
    .ballStrike = StrikeEnemyAircraft,
    .missileSearch = {10, missile_kinds::EnemyAircraft},
    .radarFamily = kRadarEnemyAircraft,
    .radarVisit = radar_kinds::EnemyAircraft,
    .indicatorSource = kEnemyAircraftTargets,
    .indicatorVisit = indicator_kinds::EnemyAircraft,
    .droneType = soundSourceEnemyAircraft,
    .droneCount = SlotCount<kEnemyAircraft>,
    .droneObject = drone_kinds::EnemyAircraftObject,
    .script = script_kinds::EnemyAircraft,
};
