/*
 * Flies one homing missile: each step it follows its target, turns the shot's heading and writes
 * velocity, position and angle back into the Projectile. A reused slot needs Clear and then Start,
 * since Start sets the guidance values but not the target pointers. IsTargetAcquireable only
 * judges a point; the caller hands over its choice through NewTargetAcquired, which keeps pointers
 * into the target's own data. Steer reads through them every step and drops them when the target
 * is dead or no longer acquireable. DrawLock shows the lock from the state Steer left behind.
 */
#include "ProjectileMissile.h"

#include <algorithm>
#include <cmath>

#include "Projectile.h"
#include "RandomNumber.h"
#include "SpriteImage.h"
#include "Trigonometry.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kRadiansPerDegree = kPi / 180.0;
// Below this distance a missile is on its target and picks a side at random.
constexpr double kOnTarget = 0.1;

} // namespace

void ProjectileMissile::Clear()
{
    // The turn rates and the target type are not reset here; Start overwrites them.
    hasTarget = 0;
    targetAlive = targetAcquireable = nullptr;
    targetXSource = targetYSource = nullptr;
    showLockWarning = 0;
    for (int i = 0; i < 2; i++)
        warningX[i] = warningY[i] = warningAngle[i] = 0;
    lockWarningPhase = 0;
}

void ProjectileMissile::Start(const Projectile& shot, const ProjectileProperties& p)
{
    const bool enemy = shot.IsEnemy();
    const ProjectileServices& services = *shot.services;
    missileGuidance = p.missileGuidance;
    steeringSpeed = shot.minSpeed;
    // Enemy shots pass their turn rates through the services' AngularRate, and the acquisition
    // angle below goes the same way; a player's shot uses the record's values as they are.
    minTurnRate = enemy ? services.AngularRate(p.missileMinTurnRate) : p.missileMinTurnRate;
    maxTurnRate = enemy ? services.AngularRate(p.missileMaxTurnRate) : p.missileMaxTurnRate;
    // Held constant for the product law in Steer, where turn rate times speed stays at this value:
    // the harder the turn, the slower the missile.
    turnSpeedProduct = shot.minSpeed * minTurnRate;
    // A type of player or enemy set here lasts only if NewTargetAcquired supplies the pointers
    // before the next Steer, which otherwise resets it to none.
    targetType = p.initialTargetType;
    acquisitionHalfAngle = p.acquisitionHalfAngle * kRadiansPerDegree;
    if (enemy)
        acquisitionHalfAngle = services.AngularRate(acquisitionHalfAngle);
    acquisitionRangeSquared = p.acquisitionRangeSquared;
    showLockWarning = p.showLockWarning ? 1 : 0;
}

void ProjectileMissile::Steer(Projectile& shot, double dt)
{
    if (shot.acceleration != 0.0)
        shot.speed = std::min(shot.speed + dt * shot.acceleration, shot.maxSpeed);
    if (targetType == Projectile::kMissileTargetPlayer || targetType == Projectile::kMissileTargetEnemy)
    {
        // The pointers are tested before they are read, and both flags are read afresh each step,
        // so a target that dies is let go in the next step.
        if (targetAlive == nullptr || targetAcquireable == nullptr || targetXSource == nullptr ||
            targetYSource == nullptr || !*targetAlive || !*targetAcquireable)
        {
            // Losing a player target leaves hasTarget set, so DrawLock goes on drawing an enemy
            // missile's warning, with its phase held at 0.
            if (targetType == Projectile::kMissileTargetEnemy)
                hasTarget = 0;
            targetType = Projectile::kMissileTargetNone;
            targetAlive = targetAcquireable = nullptr;
            targetXSource = targetYSource = nullptr;
        }
        else
        {
            targetX = *targetXSource;
            targetY = *targetYSource;
        }
    }
    double& heading = shot.heading;
    const double speed = shot.speed;
    if (targetType != Projectile::kMissileTargetNone)
    {
        // Heading 0 points along +y and grows towards +x, hence sine for x and cosine for y.
        const double sx = std::sin(heading), cx = std::cos(heading);
        const double vx = speed * sx, vy = speed * cx;
        const double dx = targetX - shot.positionX, dy = targetY - shot.positionY;
        const double dist = std::hypot(dx, dy);
        const double vLength = std::fabs(speed);
        double turnAngle = 0.0;
        double direction = 1.0;
        // This case also keeps a near-zero distance out of the division below. turnAngle stays 0,
        // so the product law turns at its minimum rate.
        if (dist < kOnTarget)
            direction = (shot.Draws().Crank() & 0x10000u) == 0 ? 1.0 : -1.0;
        else
        {
            // The sign of the cross product picks the shorter way round. With heading 0 and the
            // target at dx = 1, dy = 0 it is -speed, so the direction is +1 and the heading grows
            // towards +x, where the target lies.
            direction = vx * dy - vy * dx <= 0.0 ? 1.0 : -1.0;
            // A missile at rest has no direction of its own: it counts as
            // pointing at the target. Rounding may carry the cosine past 1.
            if (vLength > 0.0)
                turnAngle = std::acos(std::clamp((vx * dx + vy * dy) / (dist * vLength), -1.0, 1.0));
        }
        if (missileGuidance == 2)
        {
            // The rate runs from minTurnRate when the target is dead ahead to maxTurnRate when it
            // is directly behind. With rates 1 and 3 and the target at a right angle, the rate is
            // 2 and the speed half of minSpeed.
            const double rate = minTurnRate + (turnAngle / kPi) * (maxTurnRate - minTurnRate);
            // With no turn at all the product law has nothing to divide by: the missile keeps its speed.
            steeringSpeed = rate != 0.0 ? turnSpeedProduct / rate : speed;
            heading += dt * direction * rate;
        }
        else
        {
            steeringSpeed = speed;
            heading += dt * direction * minTurnRate;
        }
        // One correction is enough as long as a step turns by less than a full circle.
        if (heading >= kTwoPi)
            heading -= kTwoPi;
        else if (heading < 0.0)
            heading += kTwoPi;
    }
    // Without a target the heading and steeringSpeed stay as they were, so the missile flies
    // straight on. The position below moves by the velocity of the new heading, not the old one.
    shot.velocityX = steeringSpeed * std::sin(heading);
    shot.velocityY = steeringSpeed * std::cos(heading);
    shot.positionX += dt * shot.velocityX;
    shot.positionY += dt * shot.velocityY;
    shot.x = shot.positionX;
    shot.y = shot.positionY;
    shot.angle = heading;
    if (shot.IsEnemy() && showLockWarning)
    {
        if (hasTarget && targetType == Projectile::kMissileTargetPlayer)
        {
            lockWarningPhase += dt * kTwoPi;
            if (lockWarningPhase >= kTwoPi)
                lockWarningPhase -= kTwoPi;
        }
        else
            lockWarningPhase = 0;
        // Both marks swing by the same angle, up to 45 degrees either way, so they stay opposite
        // each other. Over a cycle the reach shrinks from 32 to 16 and then jumps back; at phase
        // pi the swing is 0 and the reach 24.
        const double swing = std::sin(lockWarningPhase) * kPi / 4.0;
        const double reach = (1.0 - lockWarningPhase / (4.0 * kPi)) * 32.0;
        warningAngle[0] = heading + kPi / 2.0 + swing;
        warningAngle[1] = heading - kPi / 2.0 + swing;
        for (int i = 0; i < 2; i++)
        {
            warningX[i] = shot.positionX + reach * Trigonometry::Sin(warningAngle[i]);
            warningY[i] = shot.positionY + reach * Trigonometry::Cos(warningAngle[i]);
        }
    }
}

bool ProjectileMissile::IsTargetAcquireable(const Projectile& shot, double x, double y,
                                            double* distanceSquared) const
{
    const double dx = shot.positionX - x, dy = shot.positionY - y;
    const double d2 = dx * dx + dy * dy;
    // A point exactly at the range still passes. When either test fails, distanceSquared is not
    // written.
    if (d2 > acquisitionRangeSquared)
        return false;
    double diff = Projectile::WrapAngle(shot.heading) -
                  Projectile::WrapAngle(Projectile::BearingOf(x - shot.positionX, y - shot.positionY));
    // Headings either side of zero differ by nearly a full turn: 350 and 10 degrees give 340,
    // folded here to 20. The sign may be lost, but only the size is compared.
    if (diff > kPi)
        diff = kTwoPi - diff;
    if (diff < -kPi)
        diff += kTwoPi;
    if (std::fabs(diff) > acquisitionHalfAngle)
        return false;
    if (distanceSquared != nullptr)
        *distanceSquared = d2;
    return true;
}

void ProjectileMissile::NewTargetAcquired(int32_t type, const uint32_t* alive, const uint32_t* acquireable,
                                          const double* x, const double* y, double radius)
{
    // An incomplete set is ignored and the present target kept. The pointers are borrowed, so what
    // they point to must outlive the missile's hold on it.
    if (alive == nullptr || acquireable == nullptr || x == nullptr || y == nullptr)
        return;
    targetAlive = alive;
    targetAcquireable = acquireable;
    targetXSource = x;
    targetYSource = y;
    hasTarget = 1;
    targetType = type;
    lockRingRadius = 0.7 * radius;
}

void ProjectileMissile::DrawLock(const Projectile& shot, const ViewTransform& view) const
{
    const auto screenX = [&view](double x) { return x + view.shipTargetDisplayX - view.shipTargetX; };
    const auto screenY = [&view](double y) { return y + view.shipTargetDisplayY - view.shipTargetY; };
    if (shot.owner == Projectile::kProjectileOwnerPlayer && shot.lockRingImage != nullptr && hasTarget &&
        targetType != Projectile::kMissileTargetNone && targetXSource != nullptr && targetYSource != nullptr)
    {
        SpriteImage* ring = shot.lockRingImage;
        // Read from the target itself, not from the copy Steer took, so the ring sits where the
        // target is now.
        const double tx = screenX(*targetXSource), ty = screenY(*targetYSource);
        const double r = lockRingRadius;
        if (Projectile::IsVisible(view, tx, ty, 2.0 * r))
        {
            // One sprite drawn at four corners, a quarter turn further each time, closes the ring
            // around the target.
            ring->Draw(tx - r, ty - r, 0.0);
            ring->Draw(tx - r, ty + r, kPi / 2.0);
            ring->Draw(tx + r, ty + r, kPi);
            ring->Draw(tx + r, ty - r, 3.0 * kPi / 2.0);
        }
    }
    else if (shot.IsEnemy() && shot.lockWarningImage != nullptr && showLockWarning)
    {
        SpriteImage* warning = shot.lockWarningImage;
        warning->colorRed = 1.0;
        // Green goes from 1 at phase 0 to 0 at phase pi, so the warning pulses between yellow and
        // red.
        warning->colorGreen = 0.5 + 0.5 * std::cos(lockWarningPhase);
        warning->colorBlue = 0.0;
        if (hasTarget)
            for (int i = 0; i < 2; i++)
                warning->Draw(screenX(warningX[i]), screenY(warningY[i]), 0, warningAngle[i], 1.0, PlayFieldColorFade,
                              0.4);
    }
}
