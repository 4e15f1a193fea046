// A snake boss's head: choosing a heading, turning toward it and moving.
#include "SnakeBossMotion.h"

#include <algorithm>
#include <cmath>

#include "Collisions.h"
#include "EffectPools.h"
#include "PlayerAircraftList.h"
#include "RandomNumber.h"
#include "SnakeBoss.h"
#include "WorldTables.h"

namespace {

using namespace snake_angles;

// The bearing of (tx, ty) seen from (fx, fy).
double BearingToward(double fx, double fy, double tx, double ty)
{
    // Bearings run clockwise from the positive y axis, which is why Move uses the sine for x and
    // the cosine for y. A target straight along positive x gives atan2 0 and bearing pi / 2. The
    // result lies between -pi / 2 and 3 pi / 2, and Move wraps the difference later.
    return kPi / 2.0 - std::atan2(ty - fy, tx - fx);
}

// The overshoot of a circle beyond a zone.
double Overshoot(const CollisionZone& zone, double cx, double cy, double radius)
{
    // Takes the worst of the four sides, or 0 when the circle fits. With maxX 1000, a centre at x
    // 950 and a radius of 100 give 50.
    return std::max({0.0, zone.minX - (cx - radius), (cx + radius) - zone.maxX, zone.minY - (cy - radius),
                     (cy + radius) - zone.maxY});
}

bool Inside(const CollisionZone& zone, double x, double y)
{
    return x >= zone.minX && x <= zone.maxX && y >= zone.minY && y <= zone.maxY;
}

} // namespace

// Draws one speed from the record's range and converts it. Move uses that speed until this is
// called again.
void SnakeBossMotion::ComputeMotionParameters(SnakeBoss& boss)
{
    speed = WorldConversions::Of(boss.tables)
                .Velocity(boss.Uniform(boss.properties.speedMin, boss.properties.speedMax));
}

void SnakeBossMotion::SetTurning(const SnakeBossPropertiesResource& r, const WorldTables* tables)
{
    auto angular = [&](double degrees) {
        return WorldConversions::Of(tables).Velocity(degrees) * kRadiansPerDegree;
    };
    wanderTurnRateMin = angular(r.wanderTurnRateMin);
    maxTurnRate = angular(r.maxTurnRate);
    turnAcceleration = angular(r.turnAcceleration);
    // Without any acceleration the turn rate never changes: there is no ramp
    // (dividing by it would put an infinite ramp, and then no number, into
    // every turn).
    if (turnAcceleration > 0.0)
    {
        turnRampTime = maxTurnRate / turnAcceleration;
        // Half the acceleration times the ramp time squared, the angle covered while braking from
        // full rate; pi / 360 combines the half with the change from degrees to radians. If
        // Velocity leaves the numbers unchanged, a rate of 90 and an acceleration of 45 give a
        // time of 2 and an angle of pi / 2.
        turnRampAngle = turnRampTime * turnRampTime * r.turnAcceleration * kPi / 360.0;
    }
    else
        turnRampTime = turnRampAngle = 0;
}

// Sets the heading at once, without a turn, and keeps the stored sine and cosine in step with it.
// The target heading and turn rate stay as they were.
void SnakeBossMotion::Face(double bearing)
{
    heading = bearing;
    headingSin = std::sin(heading);
    headingCos = std::cos(heading);
}

// Picks one random point to fly to. Steer keeps aiming at this same point until the front is
// inside the open zone, so the course doesn't jump about. The boss must have its collision field.
void SnakeBossMotion::BeginCenteringBearingMode(SnakeBoss& boss)
{
    headingMode = SnakeBoss::kCentring;
    const CollisionZone& zone = boss.collisions->targetFlightBoundary;
    targetX = boss.Uniform(zone.minX, zone.maxX);
    targetY = boss.Uniform(zone.minY, zone.maxY);
    targetHeading = BearingToward(boss.body.frontX, boss.body.frontY, targetX, targetY);
}

// Decides where the head should point and leaves the turning to Move. The limits are tested after
// the mode's own choice, so they can override it.
void SnakeBossMotion::Steer(SnakeBoss& boss)
{
    const double frontX = boss.body.frontX, frontY = boss.body.frontY;
    const Collisions& collisions = *boss.collisions;
    switch (headingMode)
    {
    case SnakeBoss::kCentring:
        // ChooseMode leaves centring alone, so reaching the open zone is what ends it here. The
        // last target heading is kept for the straight flight.
        if (Inside(collisions.openZone, frontX, frontY))
            headingMode = SnakeBoss::kStraight;
        else
            targetHeading = BearingToward(frontX, frontY, targetX, targetY);
        break;
    case SnakeBoss::kWander:
        if (heading == targetHeading)
        {
            heading = std::fmod(heading, kTwoPi);
            if (heading < 0)
                heading += kTwoPi;
            const double sign = boss.random->Unit() < 0.5 ? 1.0 : -1.0;
            const double a =
                sign * boss.Uniform(boss.properties.wanderAngleMin, boss.properties.wanderAngleMax) * kRadiansPerDegree;
            targetHeading = heading + a;
            turnRate = boss.Uniform(wanderTurnRateMin, maxTurnRate);
            // A zero turn rate has no finite radius, so 1024 stands in for the division.
            const double radius = turnRate != 0.0 ? 1.0 / turnRate : 1024.0;
            const double rightX = std::cos(heading), rightY = -std::sin(heading);
            // A positive angle turns clockwise, so the centre of the turning circle lies to the
            // right. At heading 0, which points along positive y, right is positive x.
            const double side = a > 0 ? 1.0 : -1.0;
            const double cx = frontX + side * radius * rightX, cy = frontY + side * radius * rightY;
            const double overshoot = Overshoot(collisions.edgeZone, cx, cy, radius);
            if (overshoot > 0)
            {
                // Tries the mirrored circle on the other side and turns that way only if it leaves
                // the edge zone by less. If the first circle overshoots by 50 and this one by 0,
                // the target becomes heading - a.
                const double mx = frontX - side * radius * rightX, my = frontY - side * radius * rightY;
                turnRate = maxTurnRate;
                if (Overshoot(collisions.edgeZone, mx, my, radius) < overshoot)
                    targetHeading = heading - a;
            }
        }
        break;
    case SnakeBoss::kChase:
    case SnakeBoss::kTrail:
    {
        const PlayerAircraft* player =
            boss.playerAircraftList != nullptr ? boss.playerAircraftList->controlledAircraft : nullptr;
        // Without a controlled aircraft, both modes steer for the point 0, 0.
        targetX = player != nullptr ? player->x : 0.0;
        targetY = player != nullptr ? player->y : 0.0;
        if (headingMode == SnakeBoss::kTrail && player != nullptr)
        {
            // Aims 256 units behind the player, against its heading. For a player flying along
            // positive y, that lowers the target's y by 256.
            targetX -= 256.0 * Trigonometry::Sin(player->heading);
            targetY -= 256.0 * Trigonometry::Cos(player->heading);
        }
        targetHeading = BearingToward(frontX, frontY, targetX, targetY);
        break;
    }
    default: break;
    }
    // The field's limits.
    const double headExtent = boss.body.headExtent;
    // The map is widened by the head's extent, so the front may pass the map's edge by that much
    // before it is sent back.
    const double minX = collisions.mapMinX - headExtent, maxX = collisions.mapMaxX + headExtent;
    const double minY = collisions.mapMinY - headExtent, maxY = collisions.mapMaxY + headExtent;
    if (frontX < minX || frontX > maxX || frontY < minY || frontY > maxY)
    {
        const CollisionZone& zone = collisions.targetFlightBoundary;
        targetX = boss.Uniform(zone.minX, zone.maxX);
        targetY = boss.Uniform(zone.minY, zone.maxY);
        headingMode = SnakeBoss::kCentring;
        // The bearing is taken from the nearest point within the limits. The front itself isn't
        // moved here.
        targetHeading = BearingToward(std::clamp(frontX, minX, maxX), std::clamp(frontY, minY, maxY), targetX, targetY);
    }
    else if (headingMode != SnakeBoss::kCentring && !Inside(collisions.edgeZone, frontX, frontY))
        boss.BeginCenteringBearingMode();
}

// Works in a fixed order: the demanded turn rate, the actual rate moving toward it, then the
// heading, and last the position along the new heading.
void SnakeBossMotion::Move(SnakeBoss& boss, double dt)
{
    // Turn demand, ramped down near the target heading.
    const double d = WrapPi(targetHeading - heading);
    // Beyond the ramp angle the full rate is asked for, and within it a share: with a ramp of 0.5
    // and a maximum of 1, a difference of 0.25 asks for 0.5. The zero tests matter when the ramp
    // angle is 0: every non-zero difference then takes a full-rate branch, and the division below
    // is never reached.
    if (d >= turnRampAngle && d != 0.0)
        desiredTurnRate = maxTurnRate;
    else if (d <= -turnRampAngle && d != 0.0)
        desiredTurnRate = -maxTurnRate;
    else if (d == 0.0)
        desiredTurnRate = 0;
    else
        desiredTurnRate = d * maxTurnRate / turnRampAngle;
    // The min and max stop the rate at the demand instead of stepping past it. A rate of 0.9 with
    // a step of 0.2 toward 1 ends at 1, not 1.1.
    if (turnRate < desiredTurnRate)
        turnRate = std::min(turnRate + turnAcceleration * dt, desiredTurnRate);
    else if (turnRate > desiredTurnRate)
        turnRate = std::max(turnRate - turnAcceleration * dt, desiredTurnRate);
    double speedFactor = 1.0, turnFactor = 1.0;
    if (headingMode == SnakeBoss::kCentring)
        boss.collisions->GetEdgeMovementParameters(boss.body.frontX, boss.body.frontY, heading, &speedFactor,
                                                   &turnFactor);
    // Freezing holds the heading and position, but the turn rate above has already been updated.
    if (!EnemiesFrozen(boss.effects))
    {
        double turn = dt * turnRate, step = dt * speed;
        if (headingMode == SnakeBoss::kCentring)
        {
            turn *= turnFactor;
            step *= speedFactor;
        }
        else if (boss.state == SnakeBoss::kDying)
        {
            // Turning and speed fade together as the boss dies: at a progress of 0.25 three
            // quarters remain. A boss that is centring takes the edge factors instead and doesn't
            // slow down this way.
            turn *= 1.0 - boss.damage.dyingProgress;
            step *= 1.0 - boss.damage.dyingProgress;
        }
        heading += turn;
        // Both headings shift by the same full turn, so the difference left to turn stays the
        // same. Shifting only one would change what Steer's wander test compares.
        if (heading >= kTwoPi)
        {
            heading -= kTwoPi;
            targetHeading -= kTwoPi;
        }
        else if (heading < 0)
        {
            heading += kTwoPi;
            targetHeading += kTwoPi;
        }
        boss.body.frontX += step * std::sin(heading);
        boss.body.frontY += step * std::cos(heading);
    }
    headingSin = std::sin(heading);
    headingCos = std::cos(heading);
}

// Centring is never interrupted. Otherwise a mode is kept until its time has passed, and the next
// change is set 5 to 10 after now.
void SnakeBossMotion::ChooseMode(SnakeBoss& boss, double now)
{
    if (headingMode == SnakeBoss::kCentring || now <= nextHeadingModeTime)
        return;
    nextHeadingModeTime = now + 5.0 + boss.Uniform(0, 5);
    static const uint32_t kModes[4] = {SnakeBoss::kStraight, SnakeBoss::kWander, SnakeBoss::kChase, SnakeBoss::kTrail};
    // The four modes are equally likely, and centring isn't among them because the limits bring it
    // on. A draw of 0.6 gives 2.4, so index 2, chase. The min keeps a draw of exactly 1 inside the
    // table.
    headingMode = kModes[std::min(3, static_cast<int>(4 * boss.random->Unit()))];
}
