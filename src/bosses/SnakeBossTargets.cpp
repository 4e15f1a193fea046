// A snake boss's answers to the collision passes and to homing weapons: its
// circles in the world, hit tests for shots and for the player's ship, and
// the targets it offers (head, units, tail and tentacles).
#include "SnakeBoss.h"

#include <algorithm>
#include <cmath>

using namespace SnakeBossLayout;

namespace {

// A half turn in radians; the bearings below are radians too, so a quarter turn to either side of
// a part is kPi / 2.
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

} // namespace

// Asks only for the coordinate it needs and passes null for the others. A result of 0 is
// ambiguous: it is returned both for a circle at x = 0 and when the lookup reports no circle.
double SnakeBoss::GetCollisionCircleX(uint32_t index) const
{
    double x = 0;
    return GetCollisionCircleInformation(index, &x, nullptr, nullptr) ? x : 0.0;
}

double SnakeBoss::GetCollisionCircleY(uint32_t index) const
{
    double y = 0;
    return GetCollisionCircleInformation(index, nullptr, &y, nullptr) ? y : 0.0;
}

// These getters address a circle by part instead of by one running index. The body helpers fill
// both coordinates at once, so the unused one is dropped, and a lookup that returns false yields
// 0.
double SnakeBoss::GetHeadCollisionCircleX(uint32_t circle) const
{
    double x = 0, y = 0;
    return body.HeadCircle(properties, circle, &x, &y) ? x : 0.0;
}

double SnakeBoss::GetHeadCollisionCircleY(uint32_t circle) const
{
    double x = 0, y = 0;
    return body.HeadCircle(properties, circle, &x, &y) ? y : 0.0;
}

double SnakeBoss::GetUnitCollisionCircleX(uint32_t unit, uint32_t circle) const
{
    double x = 0, y = 0;
    return body.UnitCircle(properties, unit, circle, &x, &y) ? x : 0.0;
}

double SnakeBoss::GetUnitCollisionCircleY(uint32_t unit, uint32_t circle) const
{
    double x = 0, y = 0;
    return body.UnitCircle(properties, unit, circle, &x, &y) ? y : 0.0;
}

double SnakeBoss::GetTailCollisionCircleX(uint32_t circle) const
{
    double x = 0, y = 0;
    return body.TailCircle(properties, circle, &x, &y) ? x : 0.0;
}

double SnakeBoss::GetTailCollisionCircleY(uint32_t circle) const
{
    double x = 0, y = 0;
    return body.TailCircle(properties, circle, &x, &y) ? y : 0.0;
}

// Point test for shots. Parts are tried in the order head, units, tail, and the first circle hit
// wins, so overlapping circles report the earliest one, not the nearest. The outputs are optional
// and are written only on a hit. Any raised tentacle shield makes the whole boss untouchable here.
bool SnakeBoss::IsColliding(double x, double y, double* circleX, double* circleY, double* radiusSquared) const
{
    if (active != 1 || (state != kAlive && state != kDamaged) || armament.tentacleShield != 0)
        return false;
    // Compares squared distances, and a point exactly on the rim counts as a hit. With radius 16
    // around (100, 50), a shot at (110, 60) gives 200 against 256 and hits, while (112, 62) gives
    // 288 and misses.
    auto hit = [&](double cx, double cy, double radius) {
        const double r2 = radius * radius;
        if ((x - cx) * (x - cx) + (y - cy) * (y - cy) > r2)
            return false;
        if (circleX != nullptr)
            *circleX = cx;
        if (circleY != nullptr)
            *circleY = cy;
        if (radiusSquared != nullptr)
            *radiusSquared = r2;
        return true;
    };
    // Left unset on purpose: the && below lets hit read them only after the body helper has
    // returned true.
    double cx, cy;
    if (damage.headAlive == 1)
        for (uint32_t i = 0; i < SnakeBossBody::CircleCount(properties.headCircles); i++)
            if (body.HeadCircle(properties, i, &cx, &cy) && hit(cx, cy, properties.headCircles.radius[i]))
                return true;
    // The clamp keeps the loop within units 0 to 24 even if the record asks for more.
    const uint32_t unitCount = std::min(properties.unitCount, kMaxUnits);
    for (uint32_t k = 0; k < unitCount; k++)
        if (damage.units[k].alive == 1)
            for (uint32_t i = 0; i < SnakeBossBody::CircleCount(properties.unitCircles); i++)
                if (body.UnitCircle(properties, k, i, &cx, &cy) && hit(cx, cy, properties.unitCircles.radius[i]))
                    return true;
    if (damage.tailAlive == 1)
        for (uint32_t i = 0; i < SnakeBossBody::CircleCount(properties.tailCircles); i++)
            if (body.TailCircle(properties, i, &cx, &cy) && hit(cx, cy, properties.tailCircles.radius[i]))
                return true;
    return false;
}

// Walks the same parts in the same order as IsColliding, but ignores the tentacle shield, so the
// ship still bumps into a shielded boss. It also needs the part's centre and bearing, to tell
// which side of the part the ship is on.
bool SnakeBoss::IsShipColliding(double x, double y, double shipRadiusSquared, double* circleX, double* circleY,
                                double* radiusSquared, double* pushDirection) const
{
    if (active != 1 || (state != kAlive && state != kDamaged))
        return false;
    auto hit = [&](double cx, double cy, double radius, double partX, double partY, double partBearing) {
        const double reach = shipRadiusSquared + radius * radius;
        if ((x - cx) * (x - cx) + (y - cy) * (y - cy) > reach)
            return false;
        if (circleX != nullptr)
            *circleX = cx;
        if (circleY != nullptr)
            *circleY = cy;
        // Hands back the threshold used in the test, which includes the ship's share, whereas
        // IsColliding returns the circle's own squared radius.
        if (radiusSquared != nullptr)
            *radiusSquared = reach;
        if (pushDirection != nullptr)
        {
            // Turns atan2's angle into a bearing, 0 along +y and growing towards +x, then makes it
            // relative to the part. For a part at the origin with bearing 0, a ship at (10, 0)
            // gives a = pi/2 and is pushed along +x; one at (-10, 0) gives -pi/2 and is pushed
            // along -x.
            double a = (kPi / 2.0 - std::atan2(y - partY, x - partX)) - partBearing;
            // Without the wrap into -pi to pi the sign could name the wrong side: a ship at
            // bearing pi beside a part at -3pi/4 gives 7pi/4, which wraps to -pi/4, the left. A
            // ship straight ahead gives 0 and goes right.
            a = std::remainder(a, kTwoPi);
            *pushDirection = a < 0 ? partBearing - kPi / 2.0 : partBearing + kPi / 2.0;
        }
        return true;
    };
    double cx, cy;
    if (damage.headAlive == 1)
        for (uint32_t i = 0; i < SnakeBossBody::CircleCount(properties.headCircles); i++)
            if (body.HeadCircle(properties, i, &cx, &cy) &&
                hit(cx, cy, properties.headCircles.radius[i], body.headCentreX, body.headCentreY, body.headBearing))
                return true;
    const uint32_t unitCount = std::min(properties.unitCount, kMaxUnits);
    for (uint32_t k = 0; k < unitCount; k++)
        if (damage.units[k].alive == 1)
            for (uint32_t i = 0; i < SnakeBossBody::CircleCount(properties.unitCircles); i++)
                if (body.UnitCircle(properties, k, i, &cx, &cy) &&
                    hit(cx, cy, properties.unitCircles.radius[i], body.units[k].centreX, body.units[k].centreY,
                        body.units[k].bearing))
                    return true;
    if (damage.tailAlive == 1)
        for (uint32_t i = 0; i < SnakeBossBody::CircleCount(properties.tailCircles); i++)
            if (body.TailCircle(properties, i, &cx, &cy) &&
                hit(cx, cy, properties.tailCircles.radius[i], body.tailCentreX, body.tailCentreY, body.tailBearing))
                return true;
    return false;
}

// Targets: 0 the head, 1 to unitCount the units, then the tail, the four head
// tentacles and the four tail tentacles.
const double* SnakeBoss::GetXPointer(uint32_t target) const
{
    // The comparisons below rely on the targets' order, so each one needs only an upper bound.
    // With ten units the tail is 11, the head tentacles 12 to 15 and the tail tentacles 16 to 19.
    if (target >= targetCount)
        return nullptr;
    // The address of the live centre is returned, not a copy, so a holder sees the part move
    // without asking again and must let go of it before the boss is destroyed.
    if (target == 0)
        return &body.headCentreX;
    if (target < tailTarget)
        return &body.units[target - 1].centreX;
    if (target == tailTarget)
        return &body.tailCentreX;
    if (target < firstTailTentacleTarget)
        return armament.TentacleTipX(false, target - firstHeadTentacleTarget);
    return armament.TentacleTipX(true, target - firstTailTentacleTarget);
}

const double* SnakeBoss::GetYPointer(uint32_t target) const
{
    if (target >= targetCount)
        return nullptr;
    if (target == 0)
        return &body.headCentreY;
    if (target < tailTarget)
        return &body.units[target - 1].centreY;
    if (target == tailTarget)
        return &body.tailCentreY;
    if (target < firstTailTentacleTarget)
        return armament.TentacleTipY(false, target - firstHeadTentacleTarget);
    return armament.TentacleTipY(true, target - firstTailTentacleTarget);
}

// Gives the raw alive word only. Hit points, sprites and the tentacle shield are not reflected in
// it; IsTargetActive weighs those.
const uint32_t* SnakeBoss::GetIsActivePointer(uint32_t target) const
{
    if (target >= targetCount)
        return nullptr;
    if (target == 0)
        return &damage.headAlive;
    if (target < tailTarget)
        return &damage.units[target - 1].alive;
    if (target == tailTarget)
        return &damage.tailAlive;
    if (target < firstTailTentacleTarget)
        return armament.TentacleAliveWord(false, target - firstHeadTentacleTarget);
    return armament.TentacleAliveWord(true, target - firstTailTentacleTarget);
}

// One extent serves all units, so the unit's number does not matter here; tentacles answer with
// the radius of their tip.
double SnakeBoss::GetRadius(uint32_t target) const
{
    if (target >= targetCount)
        return 0.0;
    if (target == 0)
        return body.headExtent;
    if (target < tailTarget)
        return body.unitExtent;
    if (target == tailTarget)
        return body.tailExtent;
    if (target < firstTailTentacleTarget)
        return armament.TentacleTipRadius(false, target - firstHeadTentacleTarget);
    return armament.TentacleTipRadius(true, target - firstTailTentacleTarget);
}

double SnakeBoss::GetTargetX(uint32_t target) const
{
    const double* x = GetXPointer(target);
    return x != nullptr ? *x : 0.0;
}

double SnakeBoss::GetTargetY(uint32_t target) const
{
    const double* y = GetYPointer(target);
    return y != nullptr ? *y : 0.0;
}

// Stricter than the alive word for the body: head, units and tail also need hit points left and no
// tentacle shield, and the head and tail need their sprites ready.
bool SnakeBoss::IsTargetActive(uint32_t target) const
{
    if (target >= targetCount)
        return false;
    if (target <= tailTarget)
    {
        // The shield hides only the body parts. Tentacles have higher numbers than the tail and
        // skip this block, so they can still be targeted while it is up.
        if (armament.tentacleShield != 0)
            return false;
        if (target == 0)
            return drawing.headSpriteReady != 0 && damage.headHitPoints > 0 && damage.headAlive != 0;
        if (target == tailTarget)
            return drawing.tailSpriteReady != 0 && damage.tailHitPoints > 0 && damage.tailAlive != 0;
        return damage.units[target - 1].hitPoints > 0 && damage.units[target - 1].alive != 0;
    }
    // Only tentacles get this far, and their alive word alone decides; a null pointer counts as
    // inactive.
    const uint32_t* alive = GetIsActivePointer(target);
    return alive != nullptr && *alive == 1;
}
