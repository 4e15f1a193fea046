#include "CollisionMeetings.h"
#include "KindRow.h"
#include "MapBarrierList.h"
#include "PoolWalk.h"

using namespace kind_row;

namespace {

constexpr auto kMapBarriers = [](auto& w) { return &w.mapBarrierList; };

// Its making ready, clearing and starting.

// The placement layer places its units in its kind's pool.
void Lend(World& w)
{
    w.layers.mapBarrierLayer.mapBarrierList = &w.mapBarrierList;
    w.mapBarrierList.enemyAircraftList = &w.enemyAircraftList;
    w.mapBarrierList.playerAircraftList = &w.playerAircraftList;
    w.mapBarrierList.effects = &w.effects;
}

// The placement layer finds its kind's managers through the tables.
void Wire(World& w)
{
    w.layers.mapBarrierLayer.tables = w.tables;
    w.mapBarrierList.collisions = &w.field;
    w.mapBarrierList.tables = w.tables;
}

// The placements of the level built last go with the pools they fill: each
// level build places them anew.
void Reset(World& w)
{
    w.mapBarrierList.Clear();
    w.layers.mapBarrierLayer.DeleteAllMapBarriers();
}

void Empty(World& w)
{
    w.mapBarrierList.Empty();
}

// What meets it, and the mega specials.

// A projectile of the player's side against a map barrier: the barrier's own
// test decides; a reflecting barrier turns the shot, which flies on and can
// still hit something later in the same walk.
void ProjectileMeetsMapBarrier(World& w, Projectile& projectile, uint16_t index)
{
    MapBarrierList* pool = &w.mapBarrierList;
    MapBarrier* barrier = pool->LiveBarrier(index);
    if (barrier == nullptr)
        return;
    double hx = 0.0, hy = 0.0, bearing = 0.0;
    if (!barrier->IsProjectileColliding(projectile.positionX, projectile.positionY, projectile.velocityX,
                                        projectile.velocityY, projectile.collisionRadius * 0.5, &hx, &hy, &bearing))
        return;
    barrier->StartWeaponImpactExplosion(hx, hy);
    if (barrier->deflectsProjectiles != 0)
        projectile.SetBearing(static_cast<float>(bearing));
    else
        projectile.Terminate(true);
}

void ShotMapBarrier(World& w, Projectile& shot, uint16_t index)
{
    ProjectileMeetsMapBarrier(w, shot, index);
}

// The controlled aircraft against a map barrier: pushed out of it, hurt at
// most every half second and pushed off when the barrier pushes; near one,
// the barriers' tutorial prompt learns where.
void ShipBlockedByMapBarrier(World& w, PlayerAircraft& ship, const BlockedMotion& motion, bool canTouch,
                             uint16_t index)
{
    MapBarrier* barrier = w.mapBarrierList.LiveBarrier(index);
    if (barrier == nullptr)
        return;
    const double x = motion.x, y = motion.y, r = motion.r;
    double nx = 0.0, ny = 0.0, bearing = 0.0, factor = 0.0;
    if (canTouch && barrier->IsPlayerShipColliding(x, y, motion.vx, motion.vy, r, &nx, &ny, &bearing, &factor))
    {
        ship.x = nx;
        ship.y = ny;
        const double now = meeting::Now(w);
        if (now > w.hitTimers.nextMapBarrierDamageTime && PlayerAircraftVulnerable(ship))
        {
            if (barrier->damageFlag != 0)
                DamagePlayerAircraft(w, static_cast<double>(barrier->damage), nx, ny, true);
            w.hitTimers.nextMapBarrierDamageTime = now + 0.5;
        }
        if (barrier->shipPushFlag != 0)
        {
            ship.InitiateExtraPush((1.0 + barrier->shipPush) * factor * ship.GetVelocity(), bearing);
            barrier->StartCraftImpactExplosion(nx, ny);
        }
    }
    double px = 0.0, py = 0.0;
    if (barrier->IsPlayerShipClose(x, y, 2.0 * r, &px, &py) && w.tutorial.billboardTutorialActive[kTutorialBarriers] != 0)
    {
        if (w.tutorial.billboardTutorialBarriersShown == 0)
            w.tutorial.billboardTutorialBarriersShowNow = 1;
        w.tutorial.billboardTutorialBarriersDisplayX = px;
        w.tutorial.billboardTutorialBarriersDisplayY = py;
    }
}

// An enemy aircraft or helicopter against a map barrier: moved out of it,
// and pushed off when the barrier pushes enemies.
void CraftBlockedByMapBarrier(World& w, EnemyPushedCraft& craft, const BlockedMotion& motion, uint16_t index)
{
    MapBarrier* barrier = w.mapBarrierList.LiveBarrier(index);
    double nx = 0.0, ny = 0.0, bearing = 0.0, factor = 0.0;
    if (barrier == nullptr || !barrier->IsEnemyCraftColliding(motion.x, motion.y, motion.vx, motion.vy, motion.r, &nx,
                                                              &ny, &bearing, &factor))
        return;
    craft.x = nx;
    craft.y = ny;
    if (barrier->enemyPushFlag != 0)
    {
        craft.InitiateExtraPush((1.0 + barrier->enemyPush) * craft.speed, bearing);
        barrier->StartCraftImpactExplosion(nx, ny);
    }
}

// The map barriers block the controlled and the enemy aircraft.
constexpr KindCollision kMapBarrierCollisions[] = {
    {.family = kCollisionMapBarrier,
     .shotMeets = ShotMapBarrier,
     .shipBlocked = ShipBlockedByMapBarrier,
     .craftBlocked = CraftBlockedByMapBarrier}};

// What the radar, the prompts, the indicator, the drones and the level
// script see of it.

using pool_walk::Walk;

// Live map barriers as walls from their first end to their second.
void RadarMapBarriers(const World& w, RadarObjectVisitor visitor, void* context)
{
    Walk(&w.mapBarrierList, [&](const MapBarrier& barrier) {
        if (barrier.IsLive())
        {
            RadarObject object;
            object.x = barrier.x1;
            object.y = barrier.y1;
            object.endX = barrier.x2;
            object.endY = barrier.y2;
            visitor(context, object);
        }
        return false;
    });
}

} // namespace

constinit const WorldKind world_kinds::MapBarriers = {
    .name = "map barriers",
    .pool = PoolOf<kMapBarriers>,
    .lend = Lend,
    .wire = {180, Wire},
    .prepare = {80, Prepare<kMapBarriers>},
    .reset = {110, Reset},
    .empty = {90, Empty},
    .stepPhase = StepPhase::AfterPrompts,
    .step = Update<kMapBarriers>,
    .collisions = kMapBarrierCollisions,
    .shown = HasObjects<kMapBarriers>,
    .bodies = {DrawLayer::Ground, 40, "map barriers", true, Bodies<kMapBarriers>},
    .radar = {20, RadarBlipShape::Wall},
    .radarVisit = RadarMapBarriers,
};
