// The collision passes and the controlled aircraft's contacts.
#include "CollisionDetection.h"
#include "World.h"
#include "WorldTables.h"

#include <cmath>

#include "Boss.h"
#include "BossList.h"
#include "Carrier.h"
#include "AirBarrier.h"
#include "AirBarrierList.h"
#include "CarrierLanding.h"
#include "Collisions.h"
#include "DamageRules.h"
#include "EnemyAircraft.h"
#include "EnemyAircraftList.h"
#include "EnemyHelicopter.h"
#include "EnemyHelicopterList.h"
#include "EnemyRogue.h"
#include "EnemyRogueList.h"
#include "SnakeBossList.h"
#include "Goody.h"
#include "GoodyEffects.h"
#include "GoodyList.h"
#include "GroundUnit.h"
#include "GroundUnitList.h"
#include "MapBarrierList.h"
#include "PlayerAircraft.h"
#include "PlayerAircraftList.h"
#include "Projectile.h"
#include "ProjectileList.h"
#include "RandomNumber.h"
#include "Teleporter.h"
#include "TeleporterList.h"
#include "GroundBossList.h"
#include "TutorialPrompts.h"
#include "VideoTimer.h"
#include "WorldKindParts.h"
#include "WorldKinds.h"
#include "Game.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// The ship is pushed by this share of its own speed by a shot or a ram.
constexpr double kShotPushShare = 0.5;
constexpr double kAircraftRamPushShare = 0.5;
// An air boss throws the rammed aircraft off at twice its speed.
constexpr double kBossRamPushShare = 2.0;

using Kind = ProjectilePropertiesResource;

// The time on the clock of the world the contact happens in.
double Now(const World& w)
{
    return w.timer.clock;
}

// A bearing in the game's convention (0 along +y) of the direction (dx, dy).
double BearingOf(double dx, double dy)
{
    return kPi / 2.0 - std::atan2(dy, dx);
}

// The sector range a craft's bounding square covers; empty (first > last)
// where the square wraps around the grid's edge.
struct SectorRange
{
    uint16_t firstColumn = 1, lastColumn = 0, firstRow = 1, lastRow = 0;
};

SectorRange RangeOf(const Collisions& field, double x, double y, double r)
{
    SectorRange range;
    range.firstColumn = field.SectorOf(x - r, field.fieldMinX);
    range.lastColumn = field.SectorOf(x + r, field.fieldMinX);
    range.firstRow = field.SectorOf(y - r, field.fieldMinY);
    range.lastRow = field.SectorOf(y + r, field.fieldMinY);
    return range;
}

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

// The projectile's power: its damage value times its damage factor.
double Power(const Projectile& projectile)
{
    return projectile.damage * projectile.charge;
}

// A projectile that has ended, is spent or is passing through its first
// target hits nothing more.
bool CanHit(const Projectile& projectile)
{
    return projectile.active != 0 && projectile.spent == 0 && projectile.passingThrough == 0;
}

bool IsEnemySide(const Projectile& projectile)
{
    return projectile.owner == Projectile::kProjectileOwnerAirEnemy ||
           projectile.owner == Projectile::kProjectileOwnerGroundEnemy;
}

// A bomb that has reached the ground detonates and leaves the pool.
void EndLandedBomb(Projectile& bomb)
{
    if (bomb.active == 0 || bomb.state != Projectile::kProjectileLanded)
        return;
    bomb.Terminate(false);
    bomb.active = 0;
    bomb.state = Projectile::kProjectileIdle;
}

// A point against a body: bounding square, bounding circle (inclusive).
bool WithinBounds(double px, double py, double tx, double ty, double r, double r2)
{
    const double dx = tx - px, dy = ty - py;
    return std::fabs(dx) <= r && std::fabs(dy) <= r && dx * dx + dy * dy <= r2;
}

// A shot of the player itself (not of its side's escorts) against a goody
// that can be shot; the invincible-goodies cheat lets every shot through.
void ProjectileMeetsGoody(World& w, Projectile& projectile, uint16_t index)
{
    const int32_t* invincible = w.tables->cheats.invincibleGoodies;
    GoodyList* pool = &w.goodies;
    if (projectile.owner != Projectile::kProjectileOwnerPlayer || (invincible != nullptr && *invincible != 0) ||
        !pool->initialized)
        return;
    Goody* goody = pool->GetClampedObject(index);
    if (goody == nullptr || !goody->objectActive || goody->state != Goody::kActive ||
        goody->properties.canBeShotFlag != 1)
        return;
    const double px = projectile.positionX, py = projectile.positionY;
    if (!WithinBounds(px, py, goody->x, goody->y, goody->radius, goody->radiusSquared))
        return;
    double ix = 0.0, iy = 0.0;
    ComputeImpact(goody->x, goody->y, px, py, projectile.velocityX, projectile.velocityY, &ix, &iy);
    DamageGoody(w, goody, Power(projectile), ix, iy);
    projectile.Terminate(false);
}

// The teleporter named by an entry when it is in its pool's list and
// active; null otherwise.
Teleporter* LinkedTeleporter(World& w, uint16_t index)
{
    TeleporterList* pool = &w.teleporterList;
    if (!pool->initialized)
        return nullptr;
    Teleporter* teleporter = pool->GetClampedObject(index);
    if (teleporter == nullptr || !TeleporterList::SlotOf(teleporter)->linked || !teleporter->objectActive)
        return nullptr;
    return teleporter;
}

// A bullet or beam of the player's side against a teleporter that can be hit:
// graded on the teleporter's collision radius, the rule called above 0.
void ProjectileMeetsTeleporter(World& w, Projectile& projectile, uint16_t index)
{
    Teleporter* teleporter = LinkedTeleporter(w, index);
    if (teleporter == nullptr ||
        (teleporter->state != Teleporter::kReady && teleporter->state != Teleporter::kHit))
        return;
    const double px = projectile.positionX, py = projectile.positionY;
    const double r2 = teleporter->collisionRadiusSquared;
    if (!WithinBounds(px, py, teleporter->x, teleporter->y, teleporter->collisionRadius, r2))
        return;
    double ix = 0.0, iy = 0.0;
    const double q = ComputeImpact(teleporter->x, teleporter->y, px, py, projectile.velocityX, projectile.velocityY,
                                   &ix, &iy);
    const double damage = GradedDamage(Power(projectile), q, r2);
    if (damage > 0.0)
        DamageTeleporter(w, teleporter, damage, ix, iy);
    projectile.Terminate(false);
}

// The air boss named by an entry when it can be met: active, alive or hit.
Boss* LiveAirBoss(World& w, uint16_t index)
{
    BossList* pool = &w.bossList;
    if (pool->initialized == 0)
        return nullptr;
    Boss* boss = pool->GetClampedObject(index);
    return boss != nullptr && boss->CanBeHit() ? boss : nullptr;
}

// A bullet or beam of the player's side against an air boss: graded on the
// boss's bounding circle, the damage taken at the projectile's own point; the
// projectile always ends.
void ProjectileMeetsAirBoss(World& w, Projectile& projectile, uint16_t index)
{
    Boss* boss = LiveAirBoss(w, index);
    if (boss == nullptr)
        return;
    const double px = projectile.positionX, py = projectile.positionY;
    const double r = boss->boundingRadius, r2 = boss->boundingRadiusSquared;
    if (!WithinBounds(px, py, boss->x, boss->y, r, r2) || !boss->IsColliding(px, py))
        return;
    double ix = 0.0, iy = 0.0;
    const double q = ComputeImpact(boss->x, boss->y, px, py, projectile.velocityX, projectile.velocityY, &ix, &iy);
    const double damage = GradedDamage(Power(projectile), q, r2);
    if (damage > 0.0)
        DamageBoss(w, boss, damage, px, py, projectile.owner);
    projectile.Terminate(false);
}

// The controlled aircraft rammed by an air boss: the record's contact damage
// graded along the boss's line of flight, and a hard push away from it.
void ShipRammedByAirBoss(World& w, PlayerAircraft& ship, double x, double y, uint16_t index)
{
    Boss* boss = LiveAirBoss(w, index);
    const double now = Now(w);
    if (!(now > w.hits.nextAirBossHitTime) || boss == nullptr)
        return;
    const double r = ship.collisionRadius, r2 = ship.collisionRadiusSquared;
    const double R = boss->boundingRadius, R2 = boss->boundingRadiusSquared;
    if (!WithinBounds(x, y, boss->x, boss->y, r + R, r2 + R2) || !boss->IsShipColliding(x, y, r2))
        return;
    double ix = 0.0, iy = 0.0;
    const double q = ComputeImpact(x, y, boss->x, boss->y, boss->velocityX, boss->velocityY, &ix, &iy);
    const double damage = GradedDamage(boss->properties.collisionDamage, q, r2 + R2);
    if (!(damage > 0.0))
        return;
    DamagePlayerAircraft(w, damage, ix, iy, true);
    ship.InitiateExtraPush(kBossRamPushShare * ship.GetVelocity(), BearingOf(x - boss->x, y - boss->y));
    w.hits.nextAirBossHitTime = now + kShipContactInterval;
}

// A bullet or beam of the player's side against an enemy craft (an aircraft
// or a helicopter) that can be met: a hit inside one of its circles does the
// projectile's power graded by how near the centre its line passes, and the
// projectile ends.
template <typename Craft>
void ProjectileMeetsCraft(World& w, Projectile& projectile, Craft* craft,
                          bool (*damageCraft)(World&, Craft*, double, double, double, const Projectile*))
{
    if (craft == nullptr)
        return;
    const double px = projectile.positionX, py = projectile.positionY;
    const double r = craft->collisionRadius, r2 = craft->collisionRadiusSquared;
    if (!WithinBounds(px, py, craft->x, craft->y, r, r2) || !craft->IsColliding(px, py))
        return;
    double ix = 0.0, iy = 0.0;
    const double q = ComputeImpact(craft->x, craft->y, px, py, projectile.velocityX, projectile.velocityY, &ix, &iy);
    const double damage = GradedDamage(Power(projectile), q, r2);
    if (damage > 0.0)
        damageCraft(w, craft, damage, ix, iy, &projectile);
    projectile.Terminate(true);
}

// A bullet or beam of the player's side against a live air barrier: the
// barrier's test gives the struck circle (or the beam point) and whether that
// part takes damage; the damage is graded on it, and a part that takes none
// still shows the hit.
void ProjectileMeetsAirBarrier(World& w, Projectile& projectile, uint16_t index)
{
    AirBarrier* barrier = w.airBarrierList.LiveBarrier(index);
    const double px = projectile.positionX, py = projectile.positionY;
    if (barrier == nullptr || barrier->record.solidFlag != 1 || !barrier->WithinReach(px, py, 0.0))
        return;
    double cx = 0.0, cy = 0.0, r2 = 0.0;
    bool damageable = false;
    if (!barrier->IsColliding(px, py, &cx, &cy, &r2, &damageable))
        return;
    double ix = 0.0, iy = 0.0;
    const double q = ComputeImpact(cx, cy, px, py, projectile.velocityX, projectile.velocityY, &ix, &iy);
    const double damage = damageable ? GradedDamage(Power(projectile), q, r2) : 0.0;
    if (!damageable || damage > 0.0)
        DamageAirBarrier(w, barrier, damage, px, py, projectile.owner);
    projectile.Terminate(true);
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
    if (!WithinBounds(px, py, chute.x, chute.y, chute.collisionRadius, chute.collisionRadiusSquared))
        return;
    double ix = 0.0, iy = 0.0;
    const double q = ComputeImpact(chute.x, chute.y, px, py, projectile.velocityX, projectile.velocityY, &ix, &iy);
    if (GradedDamage(Power(projectile), q, chute.collisionRadiusSquared) > 0.0)
        DamageParachute(w, rogue, ix, iy, &projectile);
    projectile.Terminate(false);
}

// One bullet or beam of the player's side against one entry of its sector.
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

// The snake boss of a pool slot while it can be hit (alive or hit); null otherwise.
SnakeBoss* LiveSnakeBoss(World& w, uint16_t index)
{
    SnakeBossList* pool = &w.snakeBossList;
    if (pool->initialized == 0)
        return nullptr;
    SnakeBoss* boss = pool->GetClampedObject(index);
    if (boss == nullptr || boss->active != 1 || (boss->state != SnakeBoss::kAlive && boss->state != SnakeBoss::kDamaged))
        return nullptr;
    return boss;
}

// A bullet or beam of the player's side against a snake boss: inside the
// boss's bounding circle, the circle struck grades the damage.
void ProjectileMeetsSnakeBoss(World& w, Projectile& projectile, uint16_t index)
{
    SnakeBoss* boss = LiveSnakeBoss(w, index);
    if (boss == nullptr)
        return;
    const double px = projectile.positionX, py = projectile.positionY;
    const double dx = px - boss->body.boundingCentreX, dy = py - boss->body.boundingCentreY;
    double cx = 0.0, cy = 0.0, r2 = 0.0;
    if (dx * dx + dy * dy > boss->body.boundingRadiusSquared || !boss->IsColliding(px, py, &cx, &cy, &r2))
        return;
    double ix = 0.0, iy = 0.0;
    const double q = ComputeImpact(cx, cy, px, py, projectile.velocityX, projectile.velocityY, &ix, &iy);
    const double damage = GradedDamage(Power(projectile), q, r2);
    if (damage > 0.0)
        DamageSnakeBoss(w, boss, damage, px, py, &projectile);
    projectile.Terminate(false);
}

// The controlled aircraft ramming a snake boss: inside the boss's bounding
// circle, the circle struck grades the contact damage along the ship's own
// line of flight, and the ship is thrown sideways off the part it met.
void ShipRammedBySnakeBoss(World& w, PlayerAircraft& ship, double x, double y, uint16_t index)
{
    SnakeBoss* boss = LiveSnakeBoss(w, index);
    const double now = Now(w);
    if (!(now > w.hits.nextSnakeBossHitTime) || boss == nullptr)
        return;
    const double r2 = ship.collisionRadiusSquared;
    const double dx = x - boss->body.boundingCentreX, dy = y - boss->body.boundingCentreY;
    double cx = 0.0, cy = 0.0, s = 0.0, bearing = 0.0;
    if (dx * dx + dy * dy > r2 + boss->body.boundingRadiusSquared ||
        !boss->IsShipColliding(x, y, r2, &cx, &cy, &s, &bearing))
        return;
    // The velocity as it is now: an earlier contact of this pass may have pushed the ship.
    double ix = 0.0, iy = 0.0;
    const double q = ComputeImpact(cx, cy, x, y, ship.GetVelocityX(), ship.GetVelocityY(), &ix, &iy);
    const double damage = GradedDamage(SnakeBoss::kContactDamage, q, s);
    if (!(damage > 0.0))
        return;
    DamagePlayerAircraft(w, damage, ix, iy, true);
    ship.InitiateExtraPush(kBossRamPushShare * ship.GetVelocity(), bearing);
    w.hits.nextSnakeBossHitTime = now + kShipContactInterval;
}

// A bullet or beam of the player's side against a ground boss alive or hit:
// a hit inside one of its circles does the projectile's power graded by how
// near the boss's centre its line passes, at the projectile's position, and
// the projectile ends.
void ProjectileMeetsGroundBoss(World& w, Projectile& projectile, uint16_t index)
{
    GroundBossList* pool = &w.groundBossList;
    if (!pool->initialized)
        return;
    GroundBoss* boss = pool->GetClampedObject(index);
    if (boss == nullptr || !boss->alive || !boss->Hittable())
        return;
    const double px = projectile.positionX, py = projectile.positionY;
    if (!WithinBounds(px, py, boss->x, boss->y, boss->boundingRadius, boss->boundingRadiusSquared) ||
        !boss->IsColliding(px, py, 0.0))
        return;
    const double q =
        ComputeImpact(boss->x, boss->y, px, py, projectile.velocityX, projectile.velocityY, nullptr, nullptr);
    const double damage = GradedDamage(Power(projectile), q, boss->boundingRadiusSquared);
    if (damage > 0.0)
    {
        projectile.bomb.hitUnit = 1;
        DamageGroundBoss(w, boss, damage, px, py, static_cast<uint32_t>(projectile.owner));
    }
    projectile.Terminate(true);
}

// The tentacle a collision entry names: bits 12 to 15 the owner's pool (2
// the ground bosses, 3 the snake bosses), bits 4 to 11 the owner's slot
// (clamped to the pool), bits 0 to 3 the tentacle. Null unless the owner is
// alive or hit and the tentacle is present and alive, hit or parked.
Tentacle* TentacleOfEntry(World& w, uint16_t index)
{
    constexpr uint16_t kGroundBossPool = 2, kSnakeBossPool = 3;
    const uint16_t slot = static_cast<uint16_t>((index >> 4) & 0xFF);
    const uint32_t number = index & 0x0F;
    Tentacle* tentacle = nullptr;
    if ((index >> 12) == kSnakeBossPool)
    {
        SnakeBoss* boss = LiveSnakeBoss(w, slot);
        tentacle = boss != nullptr ? boss->TentacleOfNumber(number) : nullptr;
    }
    else if ((index >> 12) == kGroundBossPool)
    {
        GroundBossList* pool = &w.groundBossList;
        GroundBoss* boss = pool->initialized ? pool->GetClampedObject(slot) : nullptr;
        if (boss != nullptr && boss->alive && boss->Hittable() && number < GroundBossMounts::kSlots)
            tentacle = &boss->mounts.tentacles[number];
    }
    if (tentacle == nullptr || tentacle->active == 0 ||
        (tentacle->state != Tentacle::kActive && tentacle->state != Tentacle::kHit &&
         tentacle->state != Tentacle::kParked))
        return nullptr;
    return tentacle;
}

// The controlled aircraft struck by a tentacle whose record lets it hit the
// ship: graded on the circle struck along the ship's own line, and the ship
// is thrown off square to the segment.
void ShipStruckByTentacle(World& w, PlayerAircraft& ship, double x, double y, uint16_t index)
{
    Tentacle* tentacle = TentacleOfEntry(w, index);
    const double now = Now(w);
    if (!(now > w.hits.nextTentacleHitTime) || tentacle == nullptr || tentacle->shipCollides != 1)
        return;
    // The bounding test takes the ship's radius in, so a ship grazing the
    // tip from outside the tentacle's own circle still meets it.
    const double reach = ship.collisionRadius + tentacle->boundingRadius;
    if (!WithinBounds(x, y, tentacle->boxCentreX, tentacle->boxCentreY, reach, reach * reach))
        return;
    double sx = 0.0, sy = 0.0, bearing = 0.0;
    if (!tentacle->IsShipColliding(x, y, ship.collisionRadiusSquared, &sx, &sy, &bearing))
        return;
    double ix = 0.0, iy = 0.0;
    const double q = ComputeImpact(sx, sy, x, y, ship.GetVelocityX(), ship.GetVelocityY(), &ix, &iy);
    const double r = tentacle->GetCollisionCircleR();
    const double damage = GradedDamage(Tentacle::kStrikeDamage, q, r * r);
    if (!(damage > 0.0))
        return;
    DamagePlayerAircraft(w, damage, ix, iy, true);
    ship.InitiateExtraPush(kBossRamPushShare * ship.GetVelocity(), bearing);
    w.hits.nextTentacleHitTime = now + kShipContactInterval;
}

// A bullet or beam of the player's side against a tentacle: graded on the
// circle it strikes, and the projectile ends.
void ProjectileMeetsTentacle(World& w, Projectile& projectile, uint16_t index)
{
    Tentacle* tentacle = TentacleOfEntry(w, index);
    if (tentacle == nullptr)
        return;
    const double px = projectile.positionX, py = projectile.positionY;
    double cx = 0.0, cy = 0.0;
    if (!WithinBounds(px, py, tentacle->boxCentreX, tentacle->boxCentreY, tentacle->boundingRadius,
                      tentacle->boundingRadiusSquared) ||
        !tentacle->IsColliding(px, py, &cx, &cy))
        return;
    const double r = tentacle->GetCollisionCircleR();
    double ix = 0.0, iy = 0.0;
    const double q = ComputeImpact(cx, cy, px, py, projectile.velocityX, projectile.velocityY, &ix, &iy);
    const double damage = GradedDamage(Power(projectile), q, r * r);
    if (damage > 0.0)
        DamageTentacle(tentacle, damage, ix, iy);
    projectile.Terminate(true);
}

// A bomb of the player's against a ground boss entered in its sector: graded
// damage at the bomb's own position; a hit does not end the bomb.
void BombMeetsGroundBoss(World& w, Projectile& bomb, uint16_t index)
{
    GroundBossList* pool = &w.groundBossList;
    if (!pool->initialized)
        return;
    const double px = bomb.positionX, py = bomb.positionY;
    GroundBoss* boss = pool->GetClampedObject(index);
    if (boss == nullptr || !boss->alive || !boss->Hittable() ||
        !WithinBounds(px, py, boss->x, boss->y, boss->boundingRadius, boss->boundingRadiusSquared) ||
        !boss->IsColliding(px, py, 0.0))
        return;
    const double q = ComputeImpact(boss->x, boss->y, px, py, bomb.velocityX, bomb.velocityY, nullptr, nullptr);
    const double damage = GradedDamage(Power(bomb), q, boss->boundingRadiusSquared);
    if (damage > 0.0)
    {
        // It struck the boss, not the ground: no crater or splash under it.
        bomb.bomb.hitUnit = 1;
        DamageGroundBoss(w, boss, damage, px, py, static_cast<uint32_t>(bomb.owner));
    }
}

// The ground unit named by an entry when it can be hit: active, alive or hit.
GroundUnit* LiveGroundUnit(World& w, uint16_t index)
{
    GroundUnit* unit = w.groundUnitList.LinkedUnit(index);
    return unit != nullptr && unit->IsLive() ? unit : nullptr;
}

// A shot or a bomb of the player's side over a ground unit: a point inside one
// of its circles does the projectile's power graded by how near the centre
// its line passes. True when it met the unit.
bool ProjectileHitsGroundUnit(World& w, Projectile& projectile, uint16_t index)
{
    GroundUnit* unit = LiveGroundUnit(w, index);
    if (unit == nullptr)
        return false;
    const double px = projectile.positionX, py = projectile.positionY;
    const double r2 = unit->collisionRadiusSquared;
    if (!WithinBounds(px, py, unit->x, unit->y, unit->collisionRadius, r2) || !unit->IsColliding(px, py, 0.0))
        return false;
    double ix = 0.0, iy = 0.0;
    const double q = ComputeImpact(unit->x, unit->y, px, py, projectile.velocityX, projectile.velocityY, &ix, &iy);
    const double damage = GradedDamage(Power(projectile), q, r2);
    if (damage > 0.0)
    {
        projectile.bomb.hitUnit = 1;
        DamageGroundUnit(w, unit, damage, ix, iy, static_cast<uint32_t>(projectile.owner));
    }
    return true;
}

// A bomb of the player over the ground: a ground unit of its sector under its
// point is hit, in every step the bomb is live; the bomb is not ended by a hit.
void BombMeetsGroundUnit(World& w, Projectile& bomb, uint16_t index)
{
    ProjectileHitsGroundUnit(w, bomb, index);
}

// An enemy shot against the carrier: inside one of its circles it hits at
// the contact point with its whole power and ends with its impact. A bomb
// hits where it lands. During a takeoff or landing run nothing touches it.
void ProjectileMeetsCarrier(World& w, Projectile& projectile)
{
    const Carrier* deck = &w.carrier;
    if (deck->active == 0 || !IsEnemySide(projectile) || !CanHit(projectile))
        return;
    const double px = projectile.positionX, py = projectile.positionY, r = deck->boundingRadius;
    double cx = 0.0, cy = 0.0;
    if (std::fabs(px - deck->x) > r || std::fabs(py - deck->y) > r || !deck->IsColliding(px, py, 0.0, &cx, &cy))
        return;
    DamageCarrier(w, Power(projectile), cx, cy);
    if (projectile.projectileType != Kind::kBomb)
        projectile.Terminate(true);
}

// A bullet or beam of the player's side over a ground unit ends on it.
void ProjectileMeetsGroundUnit(World& w, Projectile& projectile, uint16_t index)
{
    if (ProjectileHitsGroundUnit(w, projectile, index))
        projectile.Terminate(true);
}

// The controlled aircraft against a live, solid air barrier: moved out of
// the beam, hurt by its contact damage at most every half second, and pushed
// away when the barrier pushes.
void ShipMeetsAirBarrier(World& w, PlayerAircraft& ship, double x, double y, uint16_t index)
{
    AirBarrier* barrier = w.airBarrierList.LiveBarrier(index);
    const double r = ship.collisionRadius;
    // Wrecked, falling and lost aircraft pass through, and so does one on a carrier's run.
    if (barrier == nullptr || barrier->record.solidFlag != 1 || ship.mode == PlayerAircraft::Wrecked ||
        ship.mode == PlayerAircraft::DeathFall || ship.mode == PlayerAircraft::Lost || CarrierRunUnderway(w.carrier) ||
        !barrier->WithinReach(x, y, r))
        return;
    double nx = 0.0, ny = 0.0, bearing = 0.0;
    if (!barrier->IsShipColliding(x, y, r, &nx, &ny, &bearing))
        return;
    ship.x = nx;
    ship.y = ny;
    const double now = Now(w);
    if (now > w.hits.nextAirBarrierDamageTime)
    {
        if (PlayerAircraftVulnerable(ship))
            DamagePlayerAircraft(w, barrier->shipDamage, nx, ny, true);
        w.hits.nextAirBarrierDamageTime = now + 0.5;
    }
    if (barrier->pushFlag != 0)
    {
        ship.InitiateExtraPush(barrier->pushStrength, bearing);
        barrier->StartImpactExplosion(nx, ny);
    }
}

// The controlled aircraft met by an enemy projectile.
void ShipMeetsProjectile(World& w, PlayerAircraft& ship, double x, double y, uint16_t index)
{
    ProjectileList* pool = w.effects.projectiles;
    if (!pool->initialized || index >= pool->Count())
        return;
    Projectile& projectile = (*pool)[index];
    if (!CanHit(projectile) || projectile.owner == Projectile::kProjectileOwnerPlayer ||
        projectile.projectileType == Kind::kBomb)
        return;
    const double px = projectile.positionX, py = projectile.positionY;
    const double r = ship.collisionRadius, r2 = ship.collisionRadiusSquared;
    if (!WithinBounds(px, py, x, y, r, r2) || !ship.IsColliding(px, py))
        return;
    double ix = 0.0, iy = 0.0;
    const double vx = projectile.velocityX, vy = projectile.velocityY;
    const double q = ComputeImpact(x, y, px, py, vx, vy, &ix, &iy);
    const double damage = GradedDamage(Power(projectile), q, r2);
    if (damage > 0.0)
    {
        DamagePlayerAircraft(w, damage, ix, iy, true);
        ship.InitiateExtraPush(kShotPushShare * ship.GetVelocity(), BearingOf(vx, vy));
    }
    projectile.Terminate(false);
}

// The controlled aircraft rammed by an enemy craft (an aircraft or a
// helicopter) that can be met now, at most once per contact interval of
// that family.
template <typename Craft>
void ShipRammedBy(World& w, PlayerAircraft& ship, double x, double y, Craft* craft, double* nextHitTime,
                  double pushShare = kAircraftRamPushShare)
{
    const double now = Now(w);
    if (!(now > *nextHitTime) || craft == nullptr)
        return;
    const double r = ship.collisionRadius, r2 = ship.collisionRadiusSquared;
    const double R = craft->collisionRadius, R2 = craft->collisionRadiusSquared;
    const double ax = craft->x, ay = craft->y;
    if (!WithinBounds(x, y, ax, ay, r + R, r2 + R2))
        return;
    double ix = 0.0, iy = 0.0;
    const double q =
        ComputeImpact(x, y, ax, ay, craft->speed * craft->bearingSin, craft->speed * craft->bearingCos, &ix, &iy);
    const double damage = GradedDamage(craft->properties.collisionDamage, q, r2 + R2);
    if (!(damage > 0.0))
        return;
    DamagePlayerAircraft(w, damage, ix, iy, true);
    ship.InitiateExtraPush(pushShare * ship.GetVelocity(), BearingOf(x - ax, y - ay));
    *nextHitTime = now + kShipContactInterval;
}

// The controlled aircraft inside a ground unit's flak burst: hurt by the
// burst's damage per second over this step, the impact shown at most every
// half second.
void ShipMeetsFlak(World& w, PlayerAircraft& ship, double x, double y, uint16_t index)
{
    const GroundUnit* unit = w.groundUnitList.LinkedUnit(index);
    if (unit == nullptr)
        return;
    const GroundUnit::Flak& flak = unit->attacks.flak;
    const double r = ship.collisionRadius + flak.radius;
    const double r2 = static_cast<double>(ship.collisionRadiusSquared) + flak.radiusSquared;
    if (!WithinBounds(x, y, flak.x, flak.y, r, r2))
        return;
    const double frame = w.timer.FrameDuration();
    const double damage = frame * flak.damagePerSecond;
    const double now = Now(w);
    const bool shown = now > w.hits.nextFlakHitTime;
    DamagePlayerAircraft(w, damage, flak.x, flak.y, shown);
    if (shown)
        w.hits.nextFlakHitTime = now + kShipContactInterval;
}

// A random point of the map's bounds, x drawn first.
void MapPoint(RandomGenerator& random, const Collisions& field, double* x, double* y)
{
    *x = field.mapMinX + random.Unit() * (field.mapMaxX - field.mapMinX);
    *y = field.mapMinY + random.Unit() * (field.mapMaxY - field.mapMinY);
}

// Where teleporter `source` sends the ship, which stood at (x, y): another
// teleporter (returned, and the point set to it) or a point (null returned).
Teleporter* TeleportDestination(World& w, const Collisions& field, Teleporter& source, double x, double y, double* toX,
                                double* toY)
{
    TeleporterList& pool = w.teleporterList;
    uint32_t mode = source.properties.destinationMode;
    if (mode == kTeleportRandomMode)
        mode = static_cast<uint32_t>(w.random.Unit() * 5.0) % 5 + 1;
    const uint32_t n = pool.LinkedCount();
    auto at = [&](uint32_t k) {
        TeleporterList::Slot* slot = pool.firstObject;
        for (; slot != nullptr && k > 0; --k)
            slot = slot->nextInList;
        return slot;
    };
    Teleporter* chosen = nullptr;
    switch (mode)
    {
    case kTeleportAnyTeleporter:
        for (int draw = 0; n > 1 && draw < 101 && chosen == nullptr; ++draw)
        {
            Teleporter* candidate = at(static_cast<uint32_t>(n * w.random.Unit()) % n);
            if (candidate != nullptr && candidate != &source)
                chosen = candidate;
        }
        break;
    case kTeleportAtDistance:
    {
        const double angle = w.random.Unit() * 2.0 * kPi;
        const double d = source.properties.destinationDistance;
        *toX = std::fmin(std::fmax(x + d * std::cos(angle), field.mapMinX), field.mapMaxX);
        *toY = std::fmin(std::fmax(y + d * std::sin(angle), field.mapMinY), field.mapMaxY);
        return nullptr;
    }
    case kTeleportSameNumber:
        if (n > 1)
        {
            Teleporter* collected[16];
            uint32_t k = 0;
            for (TeleporterList::Slot* slot = pool.firstObject; slot != nullptr && k < 16; slot = slot->nextInList)
                if (slot != &source && slot->teleporterNumber == source.teleporterNumber)
                    collected[k++] = slot;
            if (k > 0)
                chosen = collected[static_cast<uint32_t>(k * w.random.Unit()) % k];
        }
        break;
    case kTeleportNextOfNumber:
        if (n > 1)
        {
            TeleporterList::Slot* slot = pool.firstObject;
            while (slot != nullptr && slot != &source)
                slot = slot->nextInList;
            for (slot = slot != nullptr ? slot->nextInList : nullptr; slot != nullptr && chosen == nullptr;
                 slot = slot->nextInList)
                if (slot->teleporterNumber == source.teleporterNumber)
                    chosen = slot;
            // Past the end of the list, from its head again: the source itself may be the one.
            for (slot = pool.firstObject; slot != nullptr && chosen == nullptr; slot = slot->nextInList)
                if (slot == &source || slot->teleporterNumber == source.teleporterNumber)
                    chosen = slot;
        }
        break;
    default:
        // A map point: mode 1, and the modes that name no destination (0, or
        // a redraw of 4) take it too rather than leave the ship unmoved.
        break;
    }
    if (chosen == nullptr)
    {
        MapPoint(w.random, field, toX, toY);
        return nullptr;
    }
    *toX = chosen->x;
    *toY = chosen->y;
    return chosen;
}

// The controlled aircraft within an armed teleporter's capture radius: it is
// taken to the destination the teleporter's record chooses.
void ShipMeetsTeleporter(World& w, PlayerAircraft& ship, const Collisions& field, double x, double y, uint16_t index)
{
    Teleporter* source = LinkedTeleporter(w, index);
    if (source == nullptr || source->state != Teleporter::kReady)
        return;
    const double C = source->captureRadius;
    const double dx = x - source->x, dy = y - source->y;
    if (std::fabs(dx) > C || std::fabs(dy) > C || dx * dx + dy * dy > source->captureRadiusSquared)
        return;
    double toX = 0.0, toY = 0.0;
    if (Teleporter* destination = TeleportDestination(w, field, *source, x, y, &toX, &toY))
        destination->ShipEmerged();
    ship.x = toX;
    ship.y = toY;
    ship.ShipWasTeleported();
    if (source->properties.keepHeading != 1)
    {
        ship.heading = w.random.Unit() * 2.0 * kPi;
        ship.trackHeading = static_cast<float>(ship.heading);
    }
    w.statistics.Count(kCombatTeleported);
}

// The goody named by an entry when the ship can take it: linked in its
// pool, active and fully faded in.
Goody* LiveGoody(World& w, uint16_t index)
{
    GoodyList* pool = &w.goodies;
    if (!pool->initialized)
        return nullptr;
    Goody* goody = pool->GetClampedObject(index);
    if (goody == nullptr || !GoodyList::SlotOf(goody)->linked || !goody->CanBeCollected())
        return nullptr;
    return goody;
}

// The controlled aircraft touching a goody: the goody's own radius bounds the
// box, the sum of the squared radii the circle.
void ShipMeetsGoody(World& w, const PlayerAircraft& ship, double x, double y, uint16_t index)
{
    Goody* goody = LiveGoody(w, index);
    if (goody == nullptr)
        return;
    const double gx = goody->x, gy = goody->y;
    const double R = goody->radius;
    const double dx = x - gx, dy = y - gy;
    if (std::fabs(dx) > R || std::fabs(dy) > R ||
        dx * dx + dy * dy > goody->radiusSquared + static_cast<double>(ship.collisionRadiusSquared))
        return;
    w.sources.goodyPickUp(w, true, goody, gx, gy);
}

PlayerAircraft* ControlledAircraft(World& w)
{
    return w.playerAircraftList.controlledAircraft;
}

// The enemies' shots and landed bombs against every kind they meet outside
// the collision field, in the table's order.
void EnemyShotMeetsKinds(World& w, Projectile& projectile)
{
    for (const WorldKind& kind : WorldKinds())
        if (kind.enemyShotMeets != nullptr)
            kind.enemyShotMeets(w, projectile);
}

// A bomb of the player's against the entries of its sector, in the order
// they were entered, each by the family it carries.
void BombMeetsKinds(World& w, Projectile& bomb, const Collisions& field)
{
    const CollisionSector& sector =
        field.Sector(field.SectorOf(bomb.positionX, field.fieldMinX), field.SectorOf(bomb.positionY, field.fieldMinY));
    for (const CollisionEntry* entry = sector.count != 0 ? sector.firstEntry : nullptr; entry != nullptr;
         entry = entry->link)
        if (const KindCollision* collision = KindCollisionOf(entry->family);
            collision != nullptr && collision->bombMeets != nullptr)
            collision->bombMeets(w, bomb, entry->index);
}

} // namespace

// The rows' meetings (WorldKinds.cpp).
void collision_kinds::ShotEnemyAircraft(World& w, Projectile& shot, uint16_t index)
{
    ProjectileMeetsCraft(w, shot, LiveEnemyAircraft(w, index), &DamageEnemyAircraft);
}

void collision_kinds::ShotHelicopter(World& w, Projectile& shot, uint16_t index)
{
    ProjectileMeetsCraft(w, shot, LiveEnemyHelicopter(w, index), &DamageEnemyHelicopter);
}

void collision_kinds::ShotRogue(World& w, Projectile& shot, uint16_t index)
{
    ProjectileMeetsCraft(w, shot, LiveEnemyRogue(w, index), &DamageEnemyRogue);
}

void collision_kinds::ShotParachute(World& w, Projectile& shot, uint16_t index)
{
    ProjectileMeetsParachute(w, shot, index);
}

void collision_kinds::ShotGoody(World& w, Projectile& shot, uint16_t index)
{
    ProjectileMeetsGoody(w, shot, index);
}

void collision_kinds::ShotTeleporter(World& w, Projectile& shot, uint16_t index)
{
    ProjectileMeetsTeleporter(w, shot, index);
}

void collision_kinds::ShotMapBarrier(World& w, Projectile& shot, uint16_t index)
{
    ProjectileMeetsMapBarrier(w, shot, index);
}

void collision_kinds::ShotSnakeBoss(World& w, Projectile& shot, uint16_t index)
{
    ProjectileMeetsSnakeBoss(w, shot, index);
}

void collision_kinds::ShotGroundBoss(World& w, Projectile& shot, uint16_t index)
{
    ProjectileMeetsGroundBoss(w, shot, index);
}

void collision_kinds::ShotTentacle(World& w, Projectile& shot, uint16_t index)
{
    ProjectileMeetsTentacle(w, shot, index);
}

void collision_kinds::ShotAirBoss(World& w, Projectile& shot, uint16_t index)
{
    ProjectileMeetsAirBoss(w, shot, index);
}

void collision_kinds::ShotGroundUnit(World& w, Projectile& shot, uint16_t index)
{
    ProjectileMeetsGroundUnit(w, shot, index);
}

void collision_kinds::ShotAirBarrier(World& w, Projectile& shot, uint16_t index)
{
    ProjectileMeetsAirBarrier(w, shot, index);
}

void collision_kinds::BombGroundBoss(World& w, Projectile& bomb, uint16_t index)
{
    BombMeetsGroundBoss(w, bomb, index);
}

void collision_kinds::BombGroundUnit(World& w, Projectile& bomb, uint16_t index)
{
    BombMeetsGroundUnit(w, bomb, index);
}

void collision_kinds::ShipGoody(World& w, PlayerAircraft& ship, double x, double y, uint16_t index)
{
    ShipMeetsGoody(w, ship, x, y, index);
}

void collision_kinds::ShipTeleporter(World& w, PlayerAircraft& ship, double x, double y, uint16_t index)
{
    ShipMeetsTeleporter(w, ship, w.field, x, y, index);
}

void collision_kinds::ShipAirBarrier(World& w, PlayerAircraft& ship, double x, double y, uint16_t index)
{
    ShipMeetsAirBarrier(w, ship, x, y, index);
}

void collision_kinds::ShipEnemyProjectile(World& w, PlayerAircraft& ship, double x, double y, uint16_t index)
{
    ShipMeetsProjectile(w, ship, x, y, index);
}

void collision_kinds::ShipEnemyAircraft(World& w, PlayerAircraft& ship, double x, double y, uint16_t index)
{
    ShipRammedBy(w, ship, x, y, LiveEnemyAircraft(w, index), &w.hits.nextEnemyAircraftHitTime);
}

void collision_kinds::ShipHelicopter(World& w, PlayerAircraft& ship, double x, double y, uint16_t index)
{
    ShipRammedBy(w, ship, x, y, LiveEnemyHelicopter(w, index), &w.hits.nextEnemyHelicopterHitTime);
}

// A rogue throws the ship back at its whole speed.
void collision_kinds::ShipRogue(World& w, PlayerAircraft& ship, double x, double y, uint16_t index)
{
    ShipRammedBy(w, ship, x, y, LiveEnemyRogue(w, index), &w.hits.nextEnemyRogueHitTime, 1.0);
}

void collision_kinds::ShipAirBoss(World& w, PlayerAircraft& ship, double x, double y, uint16_t index)
{
    ShipRammedByAirBoss(w, ship, x, y, index);
}

void collision_kinds::ShipSnakeBoss(World& w, PlayerAircraft& ship, double x, double y, uint16_t index)
{
    ShipRammedBySnakeBoss(w, ship, x, y, index);
}

void collision_kinds::ShipTentacle(World& w, PlayerAircraft& ship, double x, double y, uint16_t index)
{
    ShipStruckByTentacle(w, ship, x, y, index);
}

void collision_kinds::ShipFlak(World& w, PlayerAircraft& ship, double x, double y, uint16_t index)
{
    ShipMeetsFlak(w, ship, x, y, index);
}

// The controlled aircraft against a map barrier: pushed out of it, hurt at
// most every half second and pushed off when the barrier pushes; near one,
// the barriers' tutorial prompt learns where.
void collision_kinds::ShipBlockedByMapBarrier(World& w, PlayerAircraft& ship, const BlockedMotion& motion,
                                              bool canTouch, uint16_t index)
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
        const double now = Now(w);
        if (now > w.hits.nextMapBarrierDamageTime && PlayerAircraftVulnerable(ship))
        {
            if (barrier->damageFlag != 0)
                DamagePlayerAircraft(w, static_cast<double>(barrier->damage), nx, ny, true);
            w.hits.nextMapBarrierDamageTime = now + 0.5;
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
void collision_kinds::CraftBlockedByMapBarrier(World& w, EnemyPushedCraft& craft, const BlockedMotion& motion,
                                               uint16_t index)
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

void collision_kinds::EnemyShotCarrier(World& w, Projectile& shot)
{
    ProjectileMeetsCarrier(w, shot);
}

bool PlayerAircraftVulnerable(const PlayerAircraft& aircraft)
{
    return aircraft.supplies.invincible == 0 && aircraft.warpSpin == 0 &&
           (aircraft.maneuver == PlayerAircraft::kNoManeuver || aircraft.maneuver == PlayerAircraft::kStrafe) &&
           aircraft.active != 0 && aircraft.mode == PlayerAircraft::Flying;
}

void AddUnitToCollisionField(void* field, double x, double y, double radius, uint16_t index, uint16_t family)
{
    if (field != nullptr)
        static_cast<Collisions*>(field)->AddLargeUnit(x, y, radius, index, family);
}

void CollisionDetection(World& w)
{
    CollisionDetectionShipProjectiles(w);
    CollisionDetectionShip(w);
    // The second run starts where the first left the ship: out of one
    // barrier into another at a corner, it is pushed out again.
    CollisionDetectionBarriers(w);
    CollisionDetectionBarriers(w);
    CollisionDetectionEnemies(w);
    PickupDetectionGoodies(w);
}

void CollisionDetectionShipProjectiles(World& w)
{
    ProjectileList* pool = w.effects.projectiles;
    const Collisions* field = &w.field;
    if (!pool->initialized)
        return;
    for (uint16_t slot = 0; slot < pool->Count(); ++slot)
    {
        Projectile& projectile = (*pool)[slot];
        if (!CanHit(projectile))
            continue;
        if (projectile.projectileType == Kind::kBomb)
        {
            // The player's bombs strike what lies under them (the ground
            // bosses and units, in the order they were entered); a bomb of
            // either side that has reached the ground meets what the
            // enemies' shots meet and detonates here.
            if (projectile.owner == Projectile::kProjectileOwnerPlayer)
                BombMeetsKinds(w, projectile, *field);
            if (projectile.state == Projectile::kProjectileLanded)
                EnemyShotMeetsKinds(w, projectile);
            EndLandedBomb(projectile);
            continue;
        }
        if (IsEnemySide(projectile))
        {
            EnemyShotMeetsKinds(w, projectile);
            continue;
        }
        const CollisionSector& sector = field->Sector(field->SectorOf(projectile.positionX, field->fieldMinX),
                                                      field->SectorOf(projectile.positionY, field->fieldMinY));
        if (sector.count == 0)
            continue;
        // Flak and the enemies' projectiles are met by no shot of the player's.
        for (const CollisionEntry* entry = sector.firstEntry;
             entry != nullptr && projectile.state == Projectile::kProjectileFlying && CanHit(projectile);
             entry = entry->link)
            if (const KindCollision* collision = KindCollisionOf(entry->family);
                collision != nullptr && collision->shotMeets != nullptr)
                collision->shotMeets(w, projectile, entry->index);
    }
}

void CollisionDetectionShip(World& w)
{
    PlayerAircraft* ship = ControlledAircraft(w);
    const Collisions* field = &w.field;
    if (ship == nullptr || ship->warpSpin != 0)
        return;
    // The position at the start of the pass serves every contact of it.
    const double x = ship->x, y = ship->y;
    const SectorRange range = RangeOf(*field, x, y, ship->collisionRadius);
    w.meetings.Begin();
    for (uint32_t column = range.firstColumn; column <= range.lastColumn; ++column)
        for (uint32_t row = range.firstRow; row <= range.lastRow; ++row)
        {
            const CollisionSector& sector = field->Sector(column, row);
            if (sector.count == 0)
                continue;
            for (const CollisionEntry* entry = sector.firstEntry; entry != nullptr; entry = entry->link)
            {
                if (!w.meetings.First(entry->family, entry->index))
                    continue;
                // Some families take the ship whatever its state (the
                // goodies, teleporters and air barriers); the rest only
                // while it can be hurt.
                const KindCollision* collision = KindCollisionOf(entry->family);
                if (collision == nullptr || collision->shipMeets == nullptr ||
                    (!collision->shipAlways && !PlayerAircraftVulnerable(*ship)))
                    continue;
                collision->shipMeets(w, *ship, x, y, entry->index);
            }
        }
}

void CollisionDetectionBarriers(World& w)
{
    PlayerAircraft* ship = ControlledAircraft(w);
    const Collisions* field = &w.field;
    if (ship == nullptr || ship->warpSpin != 0)
        return;
    // Wrecked, falling and lost aircraft pass through barriers, and so does
    // one on the carrier's takeoff or landing run.
    const bool canTouch = ship->mode != PlayerAircraft::Wrecked && ship->mode != PlayerAircraft::DeathFall &&
                          ship->mode != PlayerAircraft::Lost && !CarrierRunUnderway(w.carrier);
    // The position, velocity and radius at the start of the pass serve every barrier met in it.
    const BlockedMotion motion{ship->x, ship->y, ship->GetVelocityX(), ship->GetVelocityY(), ship->collisionRadius};
    const SectorRange range = RangeOf(*field, motion.x, motion.y, motion.r);
    w.meetings.Begin();
    for (uint32_t column = range.firstColumn; column <= range.lastColumn; ++column)
        for (uint32_t row = range.firstRow; row <= range.lastRow; ++row)
        {
            const CollisionSector& sector = field->Sector(column, row);
            for (const CollisionEntry* entry = sector.count != 0 ? sector.firstEntry : nullptr; entry != nullptr;
                 entry = entry->link)
            {
                const KindCollision* collision = KindCollisionOf(entry->family);
                if (collision == nullptr || collision->shipBlocked == nullptr ||
                    !w.meetings.First(entry->family, entry->index))
                    continue;
                collision->shipBlocked(w, *ship, motion, canTouch, entry->index);
            }
        }
}

namespace {

// Each active craft of an enemy pool against what blocks craft in the
// sectors its bounding square covers, from its place and velocity at the
// start of its walk.
template <typename CraftPool>
void BlockCraftOfPool(World& w, CraftPool& pool)
{
    const Collisions* field = &w.field;
    if (!pool.initialized)
        return;
    for (typename CraftPool::Slot* craft = pool.firstObject; craft != nullptr; craft = craft->nextInList)
    {
        if (craft->active != 1)
            continue;
        const BlockedMotion motion{craft->x, craft->y, craft->speed * craft->bearingSin,
                                   craft->speed * craft->bearingCos, craft->collisionRadius};
        const SectorRange range = RangeOf(*field, motion.x, motion.y, motion.r);
        w.meetings.Begin();
        for (uint32_t column = range.firstColumn; column <= range.lastColumn; ++column)
            for (uint32_t row = range.firstRow; row <= range.lastRow; ++row)
            {
                const CollisionSector& sector = field->Sector(column, row);
                for (const CollisionEntry* entry = sector.count != 0 ? sector.firstEntry : nullptr;
                     entry != nullptr; entry = entry->link)
                {
                    const KindCollision* collision = KindCollisionOf(entry->family);
                    if (collision == nullptr || collision->craftBlocked == nullptr ||
                        !w.meetings.First(entry->family, entry->index))
                        continue;
                    collision->craftBlocked(w, *craft, motion, entry->index);
                }
            }
    }
}

} // namespace

void CollisionDetectionEnemies(World& w)
{
    // The enemy aircraft first, then the helicopters; the rogues, bosses and
    // ground families pass through what blocks craft.
    BlockCraftOfPool(w, w.enemyAircraftList);
    BlockCraftOfPool(w, w.enemyHelicopterList);
}

void PickupDetectionGoodies(World& w)
{
    // A goody counts as delivered only while the carrier it follows is active.
    GoodyList* pool = &w.goodies;
    if (!pool->initialized)
        return;
    for (GoodyList::Slot* slot = pool->firstObject; slot != nullptr; slot = slot->nextInList)
        if (slot->delivered == 1 && pool->carrierX != nullptr && pool->carrierY != nullptr)
            w.sources.goodyPickUp(w, false, slot, *pool->carrierX, *pool->carrierY);
}
