#include "KindRow.h"

#include "CollisionMeetings.h"

using namespace kind_row;

namespace {

constexpr auto kProjectiles = [](auto& w) { return w.effects.projectiles; };

// The projectiles' pool counts its shots itself.
bool ProjectilesShown(const World& w)
{
    const ProjectileList* projectiles = w.effects.projectiles;
    return projectiles->initialized != 0 && projectiles->Count() > 0;
}

// Its making ready, clearing and starting.

// What meets it, and the mega specials.

// The ship is pushed by this share of its own speed by a shot.
constexpr double kShotPushShare = 0.5;

// The controlled aircraft met by an enemy projectile.
void ShipMeetsProjectile(World& w, PlayerAircraft& ship, double x, double y, uint16_t index)
{
    ProjectileList* pool = w.effects.projectiles;
    if (!pool->initialized || index >= pool->Count())
        return;
    Projectile& projectile = (*pool)[index];
    if (!meeting::CanHit(projectile) || projectile.owner == Projectile::kProjectileOwnerPlayer ||
        projectile.projectileType == ProjectilePropertiesResource::kBomb)
        return;
    const double px = projectile.positionX, py = projectile.positionY;
    const double r = ship.collisionRadius, r2 = ship.collisionRadiusSquared;
    if (!meeting::WithinBounds(px, py, x, y, r, r2) || !ship.IsColliding(px, py))
        return;
    double ix = 0.0, iy = 0.0;
    const double vx = projectile.velocityX, vy = projectile.velocityY;
    const double q = ComputeImpact(x, y, px, py, vx, vy, &ix, &iy);
    const double damage = GradedDamage(meeting::Power(projectile), q, r2);
    if (damage > 0.0)
    {
        DamagePlayerAircraft(w, damage, ix, iy, true);
        ship.InitiateExtraPush(kShotPushShare * ship.GetVelocity(), meeting::BearingOf(vx, vy));
    }
    projectile.Terminate(false);
}

void ShipEnemyProjectile(World& w, PlayerAircraft& ship, double x, double y, uint16_t index)
{
    ShipMeetsProjectile(w, ship, x, y, index);
}

constexpr KindCollision kProjectileCollisions[] = {
    {.family = kCollisionEnemyProjectile, .shipMeets = ShipEnemyProjectile}};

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
