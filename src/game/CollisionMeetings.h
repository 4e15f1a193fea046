// What the kinds' meetings in the collision passes share: each kind's own
// meetings live in its file (src/game/kinds/), these serve several. The
// clock of the contact, the projectile's power and whether it can still hit,
// the bounds test, the snake boss an entry names (a snake boss's tentacles
// are met through the tentacle family), and the rules by which the player's
// shots meet an enemy craft and an enemy craft rams the controlled aircraft.
#pragma once

#include <cstdint>

#include "CollisionDetection.h"
#include "DamageRules.h"
#include "PlayerAircraft.h"
#include "Projectile.h"
#include "World.h"

class SnakeBoss;

namespace meeting {

constexpr double kPi = 3.14159265358979323846;
// The ship is pushed by this share of its own speed by a ram.
constexpr double kAircraftRamPushShare = 0.5;
// An air boss throws the rammed aircraft off at twice its speed.
constexpr double kBossRamPushShare = 2.0;

// The time on the clock of the world the contact happens in.
double Now(const World& w);

// A bearing in the game's convention (0 along +y) of the direction (dx, dy).
double BearingOf(double dx, double dy);

// The projectile's power: its damage value times its damage factor.
double Power(const Projectile& projectile);

// A projectile that has ended, is spent or is passing through its first
// target hits nothing more.
bool CanHit(const Projectile& projectile);

bool IsEnemySide(const Projectile& projectile);

// A point against a body: bounding square, bounding circle (inclusive).
bool WithinBounds(double px, double py, double tx, double ty, double r, double r2);

// The snake boss of a pool slot while it can be hit (alive or hit); null otherwise.
SnakeBoss* LiveSnakeBoss(World& w, uint16_t index);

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

} // namespace meeting
