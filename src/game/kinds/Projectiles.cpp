#include "KindRow.h"

using namespace kind_row;

namespace {

constexpr auto kProjectiles = [](auto& w) { return w.effects.projectiles; };

// The projectiles' pool counts its shots itself.
bool ProjectilesShown(const World& w)
{
    const ProjectileList* projectiles = w.effects.projectiles;
    return projectiles->initialized != 0 && projectiles->Count() > 0;
}

constexpr KindCollision kProjectileCollisions[] = {
    {.family = kCollisionEnemyProjectile, .shipMeets = collision_kinds::ShipEnemyProjectile}};

// Its making ready, clearing and starting.

// What meets it, and the mega specials.

// What the radar, the prompts, the indicator, the drones and the level
// script see of it.

} // namespace

constinit const WorldKind world_kinds::Projectiles = {
    .name = "projectiles",
    .pool = PoolOf<kProjectiles>,
    .wire = {20, wire_kinds::Projectiles},
    .reset = {150, reset_kinds::Projectiles},
    .empty = {150, empty_kinds::Projectiles},
    .resume = {10, empty_kinds::Projectiles},
    .flightClear = {10, flight_kinds::Projectiles},
    .stepPhase = StepPhase::AfterPrompts,
    .step = Update<kProjectiles>,
    .collisions = kProjectileCollisions,
    .shown = ProjectilesShown,
    .bodies = {DrawLayer::Air, 50, "projectile glows and projectiles", true, Bodies<kProjectiles>},
};
