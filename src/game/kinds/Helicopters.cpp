#include "KindRow.h"
#include "LevelObjects.h"
#include "ProjectileTargeting.h"

using namespace kind_row;

namespace {

constexpr auto kHelicopters = [](auto& w) { return &w.enemyHelicopterList; };

constexpr KindCollision kHelicopterCollisions[] = {
    {.family = kCollisionHelicopter,
     .shotMeets = collision_kinds::ShotHelicopter,
     .shipMeets = collision_kinds::ShipHelicopter}};

// Its making ready, clearing and starting.

void Wire(World& w)
{
    w.enemyHelicopterList.tables = w.tables;
}

void Reset(World& w)
{
    w.enemyHelicopterList.Clear();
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

// What the radar, the prompts, the indicator, the drones and the level
// script see of it.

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
    .bombStrike = mega_bomb_kinds::Helicopters,
    .ballTarget = kMegaBallHelicopter,
    .ballSearch = mega_ball_kinds::SearchHelicopters,
    .ballStrike = mega_ball_kinds::StrikeHelicopter,
    .missileSearch = {20, MissileSearch},
    .radarFamily = kRadarHelicopters,
    .radarVisit = radar_kinds::Helicopters,
    .indicatorSource = kEnemyHelicopterTargets,
    .indicatorVisit = indicator_kinds::Helicopters,
    .droneType = soundSourceEnemyHelicopter,
    .droneCount = SlotCount<kHelicopters>,
    .droneObject = drone_kinds::HelicopterObject,
    .script = script_kinds::Helicopters,
};
