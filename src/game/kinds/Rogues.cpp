#include "KindRow.h"

#include "CollisionMeetings.h"

using namespace kind_row;

namespace {

constexpr auto kRogues = [](auto& w) { return &w.enemyRogueList; };

// Its making ready, clearing and starting.

// What meets it, and the mega specials.

// The rogue named by an entry when it can be met: active, flying, not in an
// acrobatic maneuver.
EnemyRogue* LiveEnemyRogue(World& w, uint16_t index)
{
    EnemyRogueList* pool = &w.enemyRogueList;
    if (!pool->initialized)
        return nullptr;
    EnemyRogue* rogue = pool->GetClampedObject(index);
    if (rogue == nullptr || rogue->active != 1 || rogue->mode != EnemyRogue::kRogueFlying ||
        EnemyRogue::Acrobatic(rogue->maneuver))
        return nullptr;
    return rogue;
}

// A shot of the player itself against a rogue pilot's parachute: the
// parachute's circle alone decides; a graded hit pushes it and the pilot shouts.
void ProjectileMeetsParachute(World& w, Projectile& projectile, uint16_t index)
{
    EnemyRogueList* pool = &w.enemyRogueList;
    if (projectile.owner != Projectile::kProjectileOwnerPlayer || !pool->initialized)
        return;
    EnemyRogue* rogue = pool->GetClampedObject(index);
    if (rogue == nullptr || rogue->active != 1 || rogue->parachute.active != 1)
        return;
    const Parachute& chute = rogue->parachute;
    const double px = projectile.positionX, py = projectile.positionY;
    if (!meeting::WithinBounds(px, py, chute.x, chute.y, chute.collisionRadius, chute.collisionRadiusSquared))
        return;
    double ix = 0.0, iy = 0.0;
    const double q = ComputeImpact(chute.x, chute.y, px, py, projectile.velocityX, projectile.velocityY, &ix, &iy);
    if (GradedDamage(meeting::Power(projectile), q, chute.collisionRadiusSquared) > 0.0)
        DamageParachute(w, rogue, ix, iy, &projectile);
    projectile.Terminate(false);
}

void ShotRogue(World& w, Projectile& shot, uint16_t index)
{
    meeting::ProjectileMeetsCraft(w, shot, LiveEnemyRogue(w, index), &DamageEnemyRogue);
}

// A rogue throws the ship back at its whole speed.
void ShipRogue(World& w, PlayerAircraft& ship, double x, double y, uint16_t index)
{
    meeting::ShipRammedBy(w, ship, x, y, LiveEnemyRogue(w, index), &w.hits.nextEnemyRogueHitTime, 1.0);
}

void ShotParachute(World& w, Projectile& shot, uint16_t index)
{
    ProjectileMeetsParachute(w, shot, index);
}

constexpr KindCollision kRogueCollisions[] = {
    {.family = kCollisionRogue, .shotMeets = ShotRogue, .shipMeets = ShipRogue},
    {.family = kCollisionParachute, .shotMeets = ShotParachute}};

// What the radar, the prompts, the indicator, the drones and the level
// script see of it.

} // namespace

constinit const WorldKind world_kinds::Rogues = {
    .name = "rogues",
    .pool = PoolOf<kRogues>,
    .lendClock = LendGenerator<kRogues>,
    .lend = LendPlayerAndEffects<kRogues>,
    .wire = {60, wire_kinds::Rogues},
    .reset = {80, Clear<kRogues>},
    .empty = {40, empty_kinds::Rogues},
    .flightField = LendFlightField<kRogues>,
    .stepPhase = StepPhase::AfterPrompts,
    .step = Update<kRogues>,
    .collisions = kRogueCollisions,
    .shown = HasObjects<kRogues>,
    .glows = {DrawLayer::Air, 80, "rogue glows", false, Glows<kRogues>},
    .bodies = {DrawLayer::Air, 81, "rogues", false, Bodies<kRogues>},
    .missileSearch = {30, missile_kinds::Rogues},
    .radarFamily = kRadarRogues,
    .radarVisit = radar_kinds::Rogues,
    .indicatorSource = kEnemyRogueTargets,
    .indicatorVisit = indicator_kinds::Rogues,
    .droneType = soundSourceRogue,
    .droneCount = SlotCount<kRogues>,
    .droneObject = drone_kinds::RogueObject,
    .script = script_kinds::Rogues,
};
