// What the enemy aircraft, helicopters and rogues do alike when they start
// and in their world step, member for member (as EnemyAcrobatics.h does for
// their maneuvers): the hit points and smoke thresholds, the radii, the turn
// rate following the desired one, and the bearing's wrap. Each class keeps
// where in its own start and step these happen.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "RandomNumber.h"
#include "SpriteImage.h"
#include "Trigonometry.h"
#include "WorldTables.h"

namespace enemy_craft {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kRadiansPerDegree = kPi / 180.0;
// A record's reference to nothing.
constexpr uint32_t kNone = 99999999;

// A value drawn evenly from [low, high): the generator's one range draw.
using ::Uniform;

// Half the diagonal of an image's frame.
inline double HalfDiagonal(const SpriteImage* image)
{
    return std::sqrt(image->halfScaledFrameWidth * image->halfScaledFrameWidth +
                     image->halfScaledFrameHeight * image->halfScaledFrameHeight);
}

// The collision-field sector of a coordinate.
inline uint16_t Cell(double coordinate, double origin, double scale)
{
    const double cell = (coordinate - origin) * scale + 128.0;
    if (!std::isfinite(cell) || cell <= -2147483648.0 || cell >= 2147483647.0)
        return 0;
    return static_cast<uint16_t>(static_cast<int32_t>(cell) & 0x7f);
}

// The craft's hit points, and those at which the second and third smoke
// points of the record start (-1: never).
template <class C, class R>
void SetHitPoints(C& c, const R& p, double hitPoints)
{
    c.hitPoints = hitPoints;
    c.maxHitPoints = c.hitPoints;
    c.secondSmokeThreshold = c.thirdSmokeThreshold = -1;
    if (p.hasSecondSmokePoint == 1)
    {
        if (p.hasThirdSmokePoint == 1)
        {
            c.secondSmokeThreshold = c.maxHitPoints * 2.0 / 3.0;
            c.thirdSmokeThreshold = c.maxHitPoints / 3.0;
        }
        else
            c.secondSmokeThreshold = c.maxHitPoints / 2.0;
    }
}

// The distance of a collision circle's centre from the body's: the
// library's hypot, or (the enemy aircraft's measure) the square root of the
// summed squares; the two may differ in the last place.
struct HypotDistance
{
    double operator()(double x, double y) const { return std::hypot(x, y); }
};
struct SquareRootDistance
{
    double operator()(double x, double y) const { return std::sqrt(x * x + y * y); }
};

// The radius that holds the first `usedCircles` collision circles, and
// whether the death explosion stays at the centre (no circle explodes).
template <class C, class R, class Distance = HypotDistance>
void SetCollisionRadius(C& c, const R& p, uint32_t usedCircles, Distance distance = {})
{
    c.centreDeathExplosion = 1;
    c.collisionRadius = 0;
    const uint32_t circles = std::min(p.collisionCircleCount, usedCircles);
    for (uint32_t i = 0; i < circles; i++)
    {
        const double reach =
            distance(double(p.collisionCircleX[i]), double(p.collisionCircleY[i])) + p.collisionCircleRadius[i];
        c.collisionRadius = std::max(c.collisionRadius, reach);
        if (p.collisionCircleExplodes[i] == 1)
            c.centreDeathExplosion = 0;
    }
    c.collisionRadiusSquared = c.collisionRadius * c.collisionRadius;
}

// The body, shadow and glow radii from the images (the collision radius
// without a body image), and no target yet.
template <class C, class R>
void SetImageRadii(C& c, const R& p, const SpriteImage* normal, const SpriteImage* glow)
{
    c.bodyRadius = normal != nullptr ? HalfDiagonal(normal) : c.collisionRadius;
    c.shadowRadius = c.bodyRadius + c.startAltitude;
    c.glowRadius = c.bodyRadius;
    if (p.hasGlow == 1)
        c.glowRadius = (glow != nullptr ? HalfDiagonal(glow) : c.bodyRadius) +
                       std::hypot(double(p.glowOffsetX), double(p.glowOffsetY));
    c.targetBearing = c.targetX = c.targetY = 0;
}

// The start's hit points, drawn from the record's range and converted for
// the difficulty, with the smoke thresholds.
template <class C, class R>
void DrawHitPoints(C& c, const R& p)
{
    SetHitPoints(c, p, WorldConversions::Of(c.tables).Damage(Uniform(*c.random, p.minHitPoints, p.maxHitPoints)));
}

// The record's speeds and turning, converted for the difficulty (turning in
// radians). A turn rate of 0 never turns; an acceleration of 0 turns at the
// full rate at once.
template <class C, class R>
void TakeSpeeds(C& c, const R& p)
{
    const WorldConversions& conversions = WorldConversions::Of(c.tables);
    c.minSpeed = conversions.Velocity(p.minSpeed);
    c.maxSpeed = conversions.Velocity(p.maxSpeed);
    c.maxTurnRate = conversions.Velocity(p.turnRate) * kRadiansPerDegree;
    c.turnAcceleration = conversions.Velocity(p.turnAcceleration) * kRadiansPerDegree;
}

// No decision, maneuver or carrier run yet; the record's aim.
template <class C, class R>
void ResetDecisions(C& c, const R& p)
{
    c.maneuverTime = 0;
    c.aimMode = p.aimMode;
    c.nextDecisionTime = c.wanderTime = 0;
    c.programmedLeg = c.programmedLegCount = 0;
    c.carrierRunActive = 0;
    c.runTime = 0;
    c.lifeTime = 0.1;
    c.carrierRunFraction = 0;
    c.carrierAimOffsetX = c.carrierAimOffsetY = 0;
}

// The damage smoke's rate and the awareness distance, converted.
template <class C, class R>
void TakeSenses(C& c, const R& p)
{
    c.smokeRate = WorldConversions::Of(c.tables).Rate(p.damageSmokeRate);
    c.awarenessDistance = WorldConversions::Of(c.tables).Distance(p.awarenessDistance);
    c.awarenessDistanceSquared = c.awarenessDistance * c.awarenessDistance;
}

// Carrier runs of a record whose bombing chance follows the level stage:
// flown with a bomb weapon and a chance in some stage.
template <class R>
uint32_t StagedCarrierRuns(const R& p)
{
    return p.hasBombWeapon == 1 && p.bombWeaponIndex != kNone &&
                   (p.bombChancePhase1 > 0.0f || p.bombChancePhase2 > 0.0f || p.bombChancePhase3 > 0.0f)
               ? 1
               : 0;
}

// The share of the flight spent on carrier runs: the chance of the level
// stage the craft now sees, in percent.
template <class C>
void ChooseCarrierRunShare(C& c)
{
    const int32_t phase = c.LevelPhase();
    c.levelPhaseSeen = phase;
    const float chance = phase == 2   ? c.properties.bombChancePhase2
                         : phase == 3 ? c.properties.bombChancePhase3
                                      : c.properties.bombChancePhase1;
    c.carrierRunShare = 0.01 * chance;
}

// The record's body: the hit points, the attitude, the collision radius of
// its first `usedCircles` circles, the image radii and the speeds.
template <class C, class R, class Distance = HypotDistance>
void TakeBody(C& c, const R& p, uint32_t usedCircles, Distance distance = {})
{
    DrawHitPoints(c, p);
    c.bearingSin = Trigonometry::Sin(c.bearing);
    c.bearingCos = Trigonometry::Cos(c.bearing);
    SetCollisionRadius(c, p, usedCircles, distance);
    SetImageRadii(c, p, p.hasNormalImage == 1 ? c.images.normalImage : nullptr, c.images.glowImage);
    TakeSpeeds(c, p);
}

// The flight of a craft whose bombing share follows the level stage (the
// aircraft's and the helicopter's) starts afresh: no decision yet, carrier
// runs by the record and the stage, the smoke rate and awareness, the push
// at rest and arrived.
template <class C, class R>
void ResetStagedFlight(C& c, const R& p)
{
    ResetDecisions(c, p);
    c.carrierRunsEnabled = StagedCarrierRuns(p);
    ChooseCarrierRunShare(c);
    TakeSenses(c, p);
    c.ResetPushAndArrival();
}

// A turn rate following the desired one at `acceleration` (at once when
// there is none).
inline double FollowedTurnRate(double turnRate, double desired, double acceleration, double dt)
{
    if (acceleration <= 0.0)
        return desired;
    if (desired > turnRate)
        return std::min(turnRate + dt * acceleration, desired);
    if (desired < turnRate)
        return std::max(turnRate - dt * acceleration, desired);
    return turnRate;
}

// The craft's turn rate follows the desired one at its turn acceleration.
template <class C>
void FollowTurnRate(C& c, double desired, double dt)
{
    c.turnRate = FollowedTurnRate(c.turnRate, desired, c.turnAcceleration, dt);
}

// The bearing turns by the turn rate and stays in [0, 2 pi); a programmed
// turn's target moves with the wrap.
template <class C>
void TurnBearing(C& c, double dt, bool programmed)
{
    c.bearing += dt * c.turnRate;
    if (c.bearing < 0.0)
    {
        c.bearing += kTwoPi;
        if (programmed && c.targetBearing < 0.0)
            c.targetBearing += kTwoPi;
    }
    else if (c.bearing >= kTwoPi)
    {
        c.bearing -= kTwoPi;
        if (programmed && c.targetBearing >= kTwoPi)
            c.targetBearing -= kTwoPi;
    }
}

// An angle brought into [-pi, pi] by one turn either way.
inline double Signed(double angle)
{
    if (angle > kPi)
        return angle - kTwoPi;
    if (angle < -kPi)
        return angle + kTwoPi;
    return angle;
}

// A uniformly chosen entry of n.
inline uint32_t Choose(RandomGenerator& random, uint32_t n)
{
    const uint16_t pick = static_cast<uint16_t>(static_cast<uint32_t>(n * random.Unit()));
    return n == 0 ? 0 : pick % n;
}

// The desired turn rate toward a bearing `d` away, at most `fullRate`,
// scaled down within `brake` of it. Without a braking angle the craft turns
// at the full rate from the first step and the last step turns only what is
// left (`dt` long), so it settles on the bearing.
inline double TurnRateToward(double d, double fullRate, double brake, double dt)
{
    if (d == 0.0 || fullRate <= 0.0)
        return 0.0;
    if (brake <= 0.0)
        return std::clamp(dt > 0.0 ? d / dt : 0.0, -fullRate, fullRate);
    if (d >= brake)
        return fullRate;
    if (d <= -brake)
        return -fullRate;
    return d * fullRate / brake;
}

// Whether the player, inside the awareness distance, points at the craft
// within `halfAngle` either side.
template <class C>
bool PlayerPointsAt(const C& c, double halfAngle)
{
    double px = 0, py = 0, pb = 0;
    c.PlayerState(&px, &py, &pb, nullptr, nullptr);
    const double dx = c.x - px, dy = c.y - py;
    if (dx * dx + dy * dy > c.awarenessDistanceSquared)
        return false;
    auto wrap = [](double a) {
        a = std::fmod(a, kTwoPi);
        return a < 0.0 ? a + kTwoPi : a;
    };
    const double toCraft = wrap(kPi / 2.0 - std::atan2(dy, dx));
    return std::fabs(Signed(toCraft - wrap(pb))) <= halfAngle;
}

// A new steered maneuver, uniformly among cruise and the record's hunts
// (while hunting is allowed), wander and flee, and `extra` when given.
template <class C>
void StartSteeredManeuver(C& c, bool mayHunt, uint32_t extra, bool withExtra)
{
    const auto& p = c.properties;
    uint32_t candidates[6];
    uint32_t n = 0;
    candidates[n++] = C::kManeuverCruise;
    if (p.canHuntBehind == 1 && mayHunt)
        candidates[n++] = C::kManeuverHuntBehind;
    if (p.canHuntDirect == 1 && mayHunt)
        candidates[n++] = C::kManeuverHuntDirect;
    if (p.canWander == 1)
        candidates[n++] = C::kManeuverWander;
    if (p.canFlee == 1)
        candidates[n++] = C::kManeuverFlee;
    if (withExtra)
        candidates[n++] = extra;
    c.maneuver = candidates[Choose(*c.random, n)];
    c.wanderTime = c.Now();
}

// A decision when one is due: a dodge when the craft `canEvade`, its last
// maneuver is a decision interval old and the player points its way; else
// a new steered maneuver until the next decision, `lower` to `upper`
// intervals away. True when a decision was due.
template <class C>
bool DecideWhenDue(C& c, double now, bool canEvade, double lower, double upper)
{
    const double t = c.properties.decisionInterval;
    if (!(c.nextDecisionTime < now))
        return false;
    if (now > c.maneuverTime + t && canEvade && c.EvasiveManeuverNeeded())
        c.StartEvasiveManeuver();
    else
    {
        c.StartOtherManeuver();
        c.nextDecisionTime = now + Uniform(*c.random, lower * t, upper * t);
    }
    return true;
}

// The target of the steered maneuver flown: behind the player, the player,
// a new random bearing every quarter to half decision interval (wander), or
// the corner of the centring rectangle away from the player (flee); the
// bearing turns toward a target point.
template <class C>
void AimSteeredManeuver(C& c, double now)
{
    const double t = c.properties.decisionInterval;
    double px = 0, py = 0, pb = 0;
    c.PlayerState(&px, &py, &pb, nullptr, nullptr);
    switch (c.maneuver)
    {
    case C::kManeuverHuntBehind:
        c.targetX = px - 128.0 * Trigonometry::Sin(pb);
        c.targetY = py - 128.0 * Trigonometry::Cos(pb);
        break;
    case C::kManeuverHuntDirect:
        c.targetX = px;
        c.targetY = py;
        break;
    case C::kManeuverWander:
        if (c.wanderTime < now)
        {
            c.targetBearing = Uniform(*c.random, 0.0, kTwoPi);
            c.wanderTime = now + Uniform(*c.random, t / 4.0, t / 2.0);
        }
        return;
    case C::kManeuverFlee:
        if (c.field == nullptr || !c.field->set)
            return;
        c.targetX = px >= c.field->centreX ? c.field->centring.minX : c.field->centring.maxX;
        c.targetY = py >= c.field->centreY ? c.field->centring.minY : c.field->centring.maxY;
        break;
    default: return;
    }
    c.targetBearing = c.BearingToward(c.targetX, c.targetY);
}

// A decision when one is due (DecideWhenDue), else the target of the
// steered maneuver flown (AimSteeredManeuver).
template <class C>
void DecideOrAim(C& c, double now, bool canEvade, double lower, double upper)
{
    if (!DecideWhenDue(c, now, canEvade, lower, upper))
        AimSteeredManeuver(c, now);
}

} // namespace enemy_craft
