#include "CollisionMeetings.h"
#include "KindRow.h"
#include "WorldFamilies.h"
#include "WorldTables.h"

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

// The difficulty and complexity conversions as the projectiles take them:
// the world's table's, worked out again when a game begins, as every other
// family reads them; the field and effects the world's shots go into.
const ProjectileServices& ProjectileSettings(World& w)
{
    ProjectileServices& made = w.effectPools->projectileServices;
    made.settings = &w.tables->conversions;
    made.convertVelocity = [](const void* s, double v) { return static_cast<const WorldConversions*>(s)->Velocity(v); };
    made.convertAngularRate = [](const void* s, double v) {
        return static_cast<const WorldConversions*>(s)->AngularRate(v);
    };
    made.convertQuantity = [](const void* s, long v) { return static_cast<const WorldConversions*>(s)->Quantity(v); };
    made.convertRate = [](const void* s, double v) { return static_cast<const WorldConversions*>(s)->Rate(v); };
    // The enemies' shots enter the collision field; the grid's origin
    // moves with each level's field, so the passes place the player's
    // shots themselves.
    made.field = &w.field;
    made.addLargeUnit = AddUnitToCollisionField;
    made.effects = &w.effects;
    return made;
}

void Wire(World& w)
{
    w.effects.projectiles->tables = w.tables;
    w.effects.projectiles->Initialize(&ProjectileSettings(w));
}

void Reset(World& w)
{
    ResetOverlay(w.effects.projectiles);
}

// Every projectile ends without its end effects.
void EndProjectiles(World& w)
{
    w.effects.projectiles->TerminateAll();
    w.effects.projectiles->Update();
}

void Empty(World& w)
{
    EndProjectiles(w);
}

// The briefing's live background ends the shots in flight without their
// end effects, leaving their pool's update to the step.
void FlightClear(World& w)
{
    w.effects.projectiles->TerminateAll();
}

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

} // namespace

constinit const WorldKind world_kinds::Projectiles = {
    .name = "projectiles",
    .pool = PoolOf<kProjectiles>,
    .wire = {20, Wire},
    .reset = {150, Reset},
    .empty = {150, Empty},
    .resume = {10, Empty},
    .flightClear = {10, FlightClear},
    .stepPhase = StepPhase::AfterPrompts,
    .step = Update<kProjectiles>,
    .collisions = kProjectileCollisions,
    .shown = ProjectilesShown,
    .bodies = {DrawLayer::Air, 50, "projectile glows and projectiles", true, Bodies<kProjectiles>},
};
