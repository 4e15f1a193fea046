#include "KindRow.h"

#include "CollisionMeetings.h"
#include "MegaBallBeams.h"
#include "MegaBombStrikes.h"

using namespace kind_row;

namespace {

constexpr auto kHelicopters = [](auto& w) { return &w.enemyHelicopterList; };

// Its making ready, clearing and starting.

// What meets it, and the mega specials.

// The helicopter named by an entry when it can be met: active and flying.
EnemyHelicopter* LiveEnemyHelicopter(World& w, uint16_t index)
{
    EnemyHelicopterList* pool = &w.enemyHelicopterList;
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
    meeting::ShipRammedBy(w, ship, x, y, LiveEnemyHelicopter(w, index), &w.hits.nextEnemyHelicopterHitTime);
}

constexpr KindCollision kHelicopterCollisions[] = {
    {.family = kCollisionHelicopter,
     .shotMeets = ShotHelicopter,
     .shipMeets = ShipHelicopter}};

void MegaBombHelicopters(World& w)
{
    mega_bomb::StrikeCraft(w, &w.enemyHelicopterList, w.megaBombStruck.helicopters,
                           &EnemyHelicopter::DamageHelicopter, kCombatHelicopterDestroyed,
                           &StartReplacementEnemyHelicopter);
}

void SearchHelicopters(World& w, double now)
{
    mega_ball::TakeCraftTargets(w, now, w.enemyHelicopterList, kMegaBallHelicopter);
}

void StrikeHelicopter(World& w, uint16_t unit)
{
    mega_ball::StrikeCraft(w, w.enemyHelicopterList, unit, &EnemyHelicopter::DamageHelicopter,
                           kCombatHelicopterDestroyed, &StartReplacementEnemyHelicopter);
}

// What the radar, the prompts, the indicator, the drones and the level
// script see of it.

} // namespace

constinit const WorldKind world_kinds::Helicopters = {
    .name = "helicopters",
    .pool = PoolOf<kHelicopters>,
    .lendClock = LendGenerator<kHelicopters>,
    .lend = LendPlayerAndEffects<kHelicopters>,
    .wire = {140, wire_kinds::Helicopters},
    .prepare = {50, Prepare<kHelicopters>},
    .reset = {70, reset_kinds::Helicopters},
    .empty = {20, empty_kinds::Helicopters},
    .flightClear = {40, empty_kinds::Helicopters},
    .flightField = LendFlightField<kHelicopters>,
    .stepPhase = StepPhase::BeforePrompts,
    .step = Update<kHelicopters>,
    .collisions = kHelicopterCollisions,
    .shown = HasObjects<kHelicopters>,
    .glows = {DrawLayer::Air, 60, "helicopter glows", false, Glows<kHelicopters>},
    .bodies = {DrawLayer::Air, 61, "helicopters", false, Bodies<kHelicopters>},
    .areaRank = 20,
    .bombStrike = MegaBombHelicopters,
    .ballTarget = kMegaBallHelicopter,
    .ballSearch = SearchHelicopters,
    .ballStrike = StrikeHelicopter,
    .missileSearch = {20, missile_kinds::Helicopters},
    .radarFamily = kRadarHelicopters,
    .radarVisit = radar_kinds::Helicopters,
    .indicatorSource = kEnemyHelicopterTargets,
    .indicatorVisit = indicator_kinds::Helicopters,
    .droneType = soundSourceEnemyHelicopter,
    .droneCount = SlotCount<kHelicopters>,
    .droneObject = drone_kinds::HelicopterObject,
    .script = script_kinds::Helicopters,
};
