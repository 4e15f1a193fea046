// The collision passes, and what the kinds' meetings share.
#include "CollisionDetection.h"
#include "CollisionMeetings.h"
#include "World.h"

#include <cmath>

#include "CarrierLanding.h"
#include "Collisions.h"
#include "EnemyAircraftList.h"
#include "EnemyHelicopterList.h"
#include "GoodyList.h"
#include "PlayerAircraft.h"
#include "PlayerAircraftList.h"
#include "Projectile.h"
#include "ProjectileList.h"
#include "SnakeBoss.h"
#include "SnakeBossList.h"
#include "WorldKinds.h"

namespace meeting {

double Now(const World& w)
{
    return w.timer.clock;
}

double BearingOf(double dx, double dy)
{
    return kPi / 2.0 - std::atan2(dy, dx);
}

double Power(const Projectile& projectile)
{
    return projectile.damage * projectile.charge;
}

bool CanHit(const Projectile& projectile)
{
    return projectile.active != 0 && projectile.spent == 0 && projectile.passingThrough == 0;
}

bool IsEnemySide(const Projectile& projectile)
{
    return projectile.owner == Projectile::kProjectileOwnerAirEnemy ||
           projectile.owner == Projectile::kProjectileOwnerGroundEnemy;
}

bool WithinBounds(double px, double py, double tx, double ty, double r, double r2)
{
    const double dx = tx - px, dy = ty - py;
    return std::fabs(dx) <= r && std::fabs(dy) <= r && dx * dx + dy * dy <= r2;
}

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

} // namespace meeting

using namespace meeting;

namespace {

using Kind = ProjectilePropertiesResource;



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

// A bomb that has reached the ground detonates and leaves the pool.
void EndLandedBomb(Projectile& bomb)
{
    if (bomb.active == 0 || bomb.state != Projectile::kProjectileLanded)
        return;
    bomb.Terminate(false);
    bomb.active = 0;
    bomb.state = Projectile::kProjectileIdle;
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

bool PlayerAircraftVulnerable(const PlayerAircraft& aircraft)
{
    return aircraft.supplies.invincible == 0 && aircraft.warpSpin == 0 &&
           (aircraft.maneuver == PlayerAircraft::kNoManeuver || aircraft.maneuver == PlayerAircraft::kStrafe) &&
           aircraft.active != 0 && aircraft.mode == PlayerAircraft::Flying;
}

void AddUnitToCollisionField(void* field, double x, double y, double radius, uint16_t index, uint32_t family)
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
