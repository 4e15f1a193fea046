// The ground unit's path and top motion: the constants a path needs, worked
// out at start and whenever the editor changes a path, and the motion and top
// steps of a live unit's update.
#include "GroundUnitMotion.h"

#include <algorithm>
#include <cmath>

#include "GroundUnit.h"
#include "RandomNumber.h"
#include "SpriteImage.h"
#include "WorldTables.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kHalfPi = kPi / 2.0;
// 11.25 degrees: how near the top must come to a mode 5 target before TopStep draws the next one.
constexpr double kSixteenthPi = 0.19634954084936207;
// A start value beyond practical radii, so that the first bound RoamOnArcs can compute replaces
// it.
constexpr double kLargestRadius = 1000000000000.0;
// An arc never tighter than this, so that a unit pushed outside its
// rectangle does not turn at an infinite rate.
constexpr double kSmallestArcRadius = 1.0;

// Into [0, 2 pi) by one turn, as the steps do it.
double WrapOnce(double angle)
{
    // Adds or takes off a single turn: 7.0 becomes about 0.717, but 14.0 would come out as about
    // 7.717. A caller must not be more than one turn out of range.
    if (angle < 0.0)
        angle += kTwoPi;
    else if (angle >= kTwoPi)
        angle -= kTwoPi;
    return angle;
}

// Into [-pi, pi] by one turn.
double WrapDifference(double d)
{
    // Makes the top turn the shorter way: a difference of 5.0 becomes about -1.283. One turn is
    // enough for mode 6, whose bearing lies in [-pi/2, 3 pi/2] and whose heading is wrapped on
    // every step.
    if (d > kPi)
        d -= kTwoPi;
    else if (d < -kPi)
        d += kTwoPi;
    return d;
}

// The least of `current` and term / denominator, a zero denominator leaving the term out.
double Least(double current, double term, double denominator)
{
    // The term is negative when the unit stands outside that side of its rectangle; the negative
    // result passes through and RoamOnArcs raises it to kSmallestArcRadius.
    return denominator == 0.0 ? current : std::min(current, term / denominator);
}

// A radius drawn below the largest one that fits.
double Randomised(RandomGenerator& random, double radius, double length, double width)
{
    // The length is tested first. With length 800 and radius 300 the draw runs from 100 to 300;
    // with length 800, width 400 and radius 80 the second test applies and it runs from 50 to 80.
    // A radius above neither eighth is used as it is.
    if (radius > length / 8.0)
        return Uniform(random, length / 8.0, radius);
    if (radius > width / 8.0)
        return Uniform(random, width / 8.0, radius);
    return radius;
}

} // namespace








void GroundUnitMotion::PathPoint(const GroundUnit& unit, double a, double b, double* mapX, double* mapY) const
{
    // `a` runs across the path and `b` along it. Headings count from +y toward +x, so at a path
    // angle of pi/2 the point (0, b) lands at originX + b. RoamOnArcs holds the inverse of this
    // turn, and the two must agree.
    const double s = std::sin(unit.pathAngle), c = std::cos(unit.pathAngle);
    *mapX = unit.originX + a * c + b * s;
    *mapY = unit.originY - a * s + b * c;
}

// Reads pathType, roamingTurningSpeed, the path sizes, the body image and topHeading, so these
// must be set before the call. Any change to one of them needs another call, as the steps work
// from the values stored here.
void GroundUnitMotion::ComputeMotionParameters(GroundUnit& unit)
{
    const double L = unit.pathLength, W = unit.pathWidth;
    const double v = WorldConversions::Of(unit.tables).Velocity(unit.record.speed);
    pathSpeed = v;
    phaseRate = 0.0;
    switch (pathType)
    {
    case 2:
    case 3:
        unit.speed = v;
        // One cycle of the phase is the way out and back, 2 L in all: with L 400 and a speed of
        // 100 the rate is 0.125 per second, a cycle of 8 seconds.
        phaseRate = v / (2.0 * L);
        break;
    case 4:
    case 5:
        unit.speed = v;
        // (L + W) pi / 2 approximates the ellipse's circumference and is exact when L equals W.
        phaseRate = v / ((L + W) * 1.5707964);
        break;
    case 6:
    case 7:
    case 8:
    case 9:
        unit.speed = v;
        // Zero marks a path not yet begun: RoamToPoints then faces its first target at once and
        // RoundedRectangle enters segment 0.
        timer = 0.0;
        travelTime = 0.0;
        break;
    default:
        unit.speed = 0.0;
        break;
    }

    double r = 0.0;
    if (unit.bodyBound != 0 && unit.images.body != nullptr)
    {
        // The corner radius follows the body's larger frame side, cut down so that two corners fit
        // on either side of the path. With L 400, W 300 and a frame of 200 it becomes 150, which
        // leaves no straight piece across.
        r = std::max(unit.images.body->scaledFrameHeight, unit.images.body->scaledFrameWidth);
        if (2.0 * r > L)
            r = L / 2.0;
        if (2.0 * r > W)
            r = W / 2.0;
    }
    else
        r = W < L ? W / 2.0 : L / 2.0;
    cornerRadius = r;
    unit.topHeadingSin = Trigonometry::Sin(unit.topHeading);
    unit.topHeadingCos = Trigonometry::Cos(unit.topHeading);

    // A zero radius or speed gives zero times instead of a division by zero; the check further
    // down decides whether the path can be followed at all. With r 50 and v 100 an arc turns at 2
    // radians per second and takes about 0.785 seconds.
    arcAngularSpeed = r > 0.0 ? v / r : 0.0;
    segment = 0;
    acrossTime = v > 0.0 ? (W - 2.0 * r) / v : 0.0;
    alongTime = v > 0.0 ? (L - 2.0 * r) / v : 0.0;
    arcTime = arcAngularSpeed > 0.0 ? kHalfPi / arcAngularSpeed : 0.0;
    // Corners 0 to 3 go clockwise with the along axis pointing up, starting at the upper left. The
    // segment tables of RoundedRectangle depend on this order.
    cornerA[0] = -W / 2.0 + r, cornerB[0] = L / 2.0 - r;
    cornerA[1] = W / 2.0 - r, cornerB[1] = L / 2.0 - r;
    cornerA[2] = W / 2.0 - r, cornerB[2] = -L / 2.0 + r;
    cornerA[3] = -W / 2.0 + r, cornerB[3] = -L / 2.0 + r;

    // A path with no length, no width or no speed to follow it would divide
    // by zero in the steps: such a unit stays at its origin.
    const bool finite = std::isfinite(L) && std::isfinite(W) && std::isfinite(v);
    bool degenerate = !finite;
    // Types 2 and 3 move on a line and need no width; the types from 4 on need one. The tests are
    // written as !(x > 0) so that a value that is not a number counts as degenerate too.
    if (pathType >= 2 && pathType <= 9)
        degenerate |= !(v > 0.0) || !(L > 0.0);
    if (pathType >= 4 && pathType <= 9)
        degenerate |= !(W > 0.0);
    if (pathType == 6)
        degenerate |= !(roamingTurningSpeed > 0.0);
    if (pathType == 8 || pathType == 9)
        degenerate |= !(r > 0.0);
    stationary = degenerate ? 1 : 0;
}

void GroundUnitMotion::MotionStep(GroundUnit& unit)
{
    const double dt = unit.FrameTime();
    const double now = unit.Now();
    // A degenerate path is run as type 1, which skips the steps that divide by its sizes or speed.
    const uint32_t type = stationary != 0 ? 1 : pathType;
    const double L = unit.pathLength, W = unit.pathWidth, A = unit.pathAngle;

    // Wraps by one cycle, so a frame must advance the phase by less than a full one. Types 6 to 9
    // have a zero rate and leave the phase alone.
    phase += dt * phaseRate;
    if (phase >= 1.0)
        phase -= 1.0;

    switch (type)
    {
    case 1:
    case 2:
        // Type 2 moves back and forth without turning its body.
        unit.heading = unit.placementHeading;
        break;
    case 3:
        // The body makes one full turn per cycle while it moves on the line; at phase 0.25, the
        // far end, it shows its placement heading.
        unit.heading = phase * kTwoPi + unit.placementHeading - kHalfPi;
        break;
    case 4:
    {
        // The heading follows the ellipse's tangent, with the placement heading as an offset. atan
        // covers half a turn only, so the phases between 0.25 and 0.75 add pi. At phase 0 the base
        // is 0 and the unit faces -pi/2 from the path, the way type 4 sets out; type 5 goes round
        // the other way and starts at +pi/2.
        const double theta = (1.0 - phase) * kTwoPi;
        const double base = std::atan(std::tan(theta) * L / W);
        unit.heading = (phase <= 0.25 || phase >= 0.75) ? base - kHalfPi + unit.placementHeading + A
                                                   : base + kPi - kHalfPi + unit.placementHeading + A;
        break;
    }
    case 5:
    {
        const double theta = phase * kTwoPi;
        const double base = std::atan(std::tan(theta) * L / W);
        unit.heading = (phase <= 0.25 || phase >= 0.75) ? base + kHalfPi + unit.placementHeading + A
                                                   : base + kPi + kHalfPi + unit.placementHeading + A;
        break;
    }
    default:
        break;
    }

    switch (type)
    {
    case 2:
    case 3:
    {
        // A triangle wave from -0.25 to 0.25. With L 400 the offset from the origin is 200 at
        // phase 0.25, 0 at 0.5 and -200 at 0.75.
        const double d = phase < 0.25 ? phase : (phase <= 0.75 ? 0.5 - phase : phase - 1.0);
        const double sa = std::sin(A), ca = std::cos(A);
        unit.x = unit.originX + 2.0 * L * d * sa;
        unit.y = unit.originY + 2.0 * L * d * ca;
        // Must change at the same phases as the wave above, or the velocity would point against
        // the movement.
        const double sign = (phase < 0.25 || phase > 0.75) ? 1.0 : -1.0;
        unit.velocityX = sign * unit.speed * sa;
        unit.velocityY = sign * unit.speed * ca;
        break;
    }
    case 4:
    case 5:
    {
        // The position's own rate of change, turned by the path angle.
        const double phi = phase * kTwoPi;
        const double omega = kTwoPi * phaseRate;
        const double sign = type == 4 ? -1.0 : 1.0;
        const double a = sign * W / 2.0 * std::sin(phi), b = L / 2.0 * std::cos(phi);
        PathPoint(unit, a, b, &unit.x, &unit.y);
        // The true speed varies round the ellipse, and unit.speed is roughly its mean. With W 200
        // and L 400, omega is v / 150: the unit does about 0.67 v at phase 0 and 1.33 v at phase
        // 0.25.
        const double da = sign * W / 2.0 * std::cos(phi) * omega, db = -L / 2.0 * std::sin(phi) * omega;
        const double sa = std::sin(A), ca = std::cos(A);
        unit.velocityX = da * ca + db * sa;
        unit.velocityY = -da * sa + db * ca;
        break;
    }
    case 6:
        RoamToPoints(unit, now, dt);
        break;
    case 7:
        RoamOnArcs(unit, now, dt);
        break;
    case 8:
    case 9:
        RoundedRectangle(unit, now, dt);
        break;
    default:
        unit.x = unit.originX;
        unit.y = unit.originY;
        unit.velocityX = unit.velocityY = 0.0;
        break;
    }
}

// Alternates between a turn on the spot and a straight drive. `timer` holds the end of the current
// one, and turnRate tells which it is: zero while driving, signed while turning.
void GroundUnitMotion::RoamToPoints(GroundUnit& unit, double now, double dt)
{
    if (now > timer)
    {
        if (turnRate == 0.0)
        {
            // The target lies on the outline of the ellipse that fills the path's rectangle.
            const double alpha = unit.random->Angle();
            double tx = 0.0, ty = 0.0;
            PathPoint(unit, unit.pathWidth / 2.0 * std::sin(alpha), unit.pathLength / 2.0 * std::cos(alpha), &tx, &ty);
            // Worked out before the turn, while the unit stands still, and used when the turn
            // ends. The division relies on ComputeMotionParameters having ruled out a zero speed.
            travelTime = std::hypot(tx - unit.x, ty - unit.y) / unit.speed;
            const double bearing = kHalfPi - std::atan2(ty - unit.y, tx - unit.x);
            if (timer == 0.0)
                unit.heading = bearing;
            double delta = bearing - unit.heading;
            // Takes the shorter way round: bearing -1.5 and heading 6.0 differ by -7.5, which
            // becomes about -1.217, a left turn. At 0.5 radians per second it lasts about 2.43
            // seconds.
            while (delta > kPi)
                delta -= kTwoPi;
            while (delta < -kPi)
                delta += kTwoPi;
            if (delta >= 0.0)
            {
                turnRate = roamingTurningSpeed;
                timer = now + delta / roamingTurningSpeed;
            }
            else
            {
                turnRate = -roamingTurningSpeed;
                timer = now - delta / roamingTurningSpeed;
            }
        }
        else
        {
            // The turn is over, so the drive toward the chosen point begins.
            turnRate = 0.0;
            timer = now + travelTime;
        }
    }
    // Returns before the position is touched, so the unit turns where it stands.
    if (turnRate != 0.0)
    {
        unit.heading = WrapOnce(unit.heading + dt * turnRate);
        unit.headingSin = Trigonometry::Sin(unit.heading);
        unit.headingCos = Trigonometry::Cos(unit.heading);
        return;
    }
    unit.velocityX = unit.speed * std::sin(unit.heading);
    unit.velocityY = unit.speed * std::cos(unit.heading);
    unit.x += dt * unit.velocityX;
    unit.y += dt * unit.velocityY;
}

void GroundUnitMotion::RoamOnArcs(GroundUnit& unit, double now, double dt)
{
    if (now > timer)
    {
        // Undoes the path angle to get the unit's place across and along the rectangle, and its
        // heading relative to it.
        const double sA = std::sin(unit.pathAngle), cA = std::cos(unit.pathAngle);
        const double rx = unit.x - unit.originX, ry = unit.y - unit.originY;
        const double a = rx * cA - ry * sA, b = rx * sA + ry * cA;
        const double theta = unit.heading - unit.pathAngle;
        const double s = std::sin(theta), c = std::cos(theta);
        const double hw = unit.pathWidth / 2.0, hl = unit.pathLength / 2.0;
        // Each term is the largest radius whose full circle, begun here and turning left, stays
        // inside one side. At the centre, heading along a path of W 200 and L 400, the terms are
        // 100 / 2, none, 200 and 200, so the least is 50; Randomised then draws from 25 to 50.
        double left = kLargestRadius;
        left = Least(left, hw + a, 1.0 + c);
        left = Least(left, hw - a, 1.0 - c);
        left = Least(left, hl - b, 1.0 + s);
        left = Least(left, hl + b, 1.0 - s);
        // The same for a right turn, whose centre lies on the other side, so every sine and cosine
        // changes sign.
        double right = kLargestRadius;
        right = Least(right, hw + a, 1.0 - c);
        right = Least(right, hw - a, 1.0 + c);
        right = Least(right, hl - b, 1.0 - s);
        right = Least(right, hl + b, 1.0 + s);
        left = std::max(Randomised(*unit.random, left, unit.pathLength, unit.pathWidth), kSmallestArcRadius);
        right = std::max(Randomised(*unit.random, right, unit.pathLength, unit.pathWidth), kSmallestArcRadius);
        bool turnRight = false;
        // When one radius is at least four times the other, the larger wins: left 10 and right 50
        // turn right, away from the nearby edge. Otherwise one random bit decides.
        if (left / right >= 4.0 || right / left >= 4.0)
            turnRight = left <= right;
        else
            turnRight = (unit.random->Crank() & 0x10000u) != 0;
        turnRate = turnRight ? unit.speed / right : -unit.speed / left;
        // The arc covers pi/4 when Unit gives 0 and would reach pi at 1; dividing by the turn rate
        // makes it a time.
        timer = now + (kPi / 4.0 + 0.75 * kPi * unit.random->Unit()) / std::fabs(turnRate);
    }
    unit.heading = WrapOnce(unit.heading + dt * turnRate);
    unit.headingSin = Trigonometry::Sin(unit.heading);
    unit.headingCos = Trigonometry::Cos(unit.heading);
    unit.velocityX = unit.speed * std::sin(unit.heading);
    unit.velocityY = unit.speed * std::cos(unit.heading);
    unit.x += dt * unit.velocityX;
    unit.y += dt * unit.velocityY;
}

void GroundUnitMotion::RoundedRectangle(GroundUnit& unit, double now, double dt)
{
    // A unit not updated for a while (frozen) goes on from where it stopped:
    // its segment's times move later by the stall before anything is decided.
    const double stall = now - lastUpdateTime;
    // lastUpdateTime is written by TopStep, so the motion step has to run before the top step; the
    // other way round the stall would read as zero. With dt 0.02 and a stall of 3 seconds both
    // times move by 2.98, and the segment advances by one frame.
    if (timer != 0.0 && stall > 5.0 * dt)
    {
        segmentStart += stall - dt;
        timer += stall - dt;
    }
    if (timer == 0.0)
    {
        segment = 0;
        segmentStart = now;
        timer = now + acrossTime;
    }
    else if (now >= timer)
    {
        // Even segments are straight sides and odd ones are corners. A step moves on by one
        // segment at most, and the new one starts from its beginning at the present time.
        segment = (segment + 1) % 8;
        segmentStart = now;
        timer = now + (segment == 0 || segment == 4 ? acrossTime
                                                    : (segment == 2 || segment == 6 ? alongTime : arcTime));
    }
    // The position comes from the time spent in the segment and not from adding up frames, so no
    // error builds up over many laps.
    const double t = now - segmentStart;
    const double v = pathSpeed, r = cornerRadius, wt = arcAngularSpeed * t;
    const double W = unit.pathWidth, L = unit.pathLength;
    const double* A = cornerA;
    const double* B = cornerB;
    double a = 0.0, b = 0.0, beta = 0.0;
    // Type 8 runs counterclockwise, with the along axis up, and passes the corners in the order 0,
    // 3, 2, 1. Each case must end where the next begins: segment 0 goes from A[1] to A[0] in
    // acrossTime, and segment 1 then turns about corner 0.
    if (pathType == 8)
        switch (segment)
        {
        case 0: a = A[1] - v * t, b = L / 2.0, beta = 1.5 * kPi; break;
        case 1: a = A[0] - r * std::sin(wt), b = B[0] + r * std::cos(wt), beta = 1.5 * kPi - wt; break;
        case 2: a = -W / 2.0, b = B[0] - v * t, beta = kPi; break;
        case 3: a = A[3] - r * std::cos(wt), b = B[3] - r * std::sin(wt), beta = kPi - wt; break;
        case 4: a = A[3] + v * t, b = -L / 2.0, beta = kHalfPi; break;
        case 5: a = A[2] + r * std::sin(wt), b = B[2] - r * std::cos(wt), beta = kHalfPi - wt; break;
        case 6: a = W / 2.0, b = B[2] + v * t, beta = 0.0; break;
        default: a = A[1] + r * std::cos(wt), b = B[1] + r * std::sin(wt), beta = -wt; break;
        }
    else
        switch (segment)
        {
        // Type 9 runs clockwise through corners 1, 2, 3 and 0. With W 200, L 400 and r 50, segment
        // 1 goes from (50, 200) heading pi/2 to (100, 150) heading pi, where segment 2 starts.
        case 0: a = A[0] + v * t, b = L / 2.0, beta = kHalfPi; break;
        case 1: a = A[1] + r * std::sin(wt), b = B[1] + r * std::cos(wt), beta = kHalfPi + wt; break;
        case 2: a = W / 2.0, b = B[1] - v * t, beta = kPi; break;
        case 3: a = A[2] + r * std::cos(wt), b = B[2] - r * std::sin(wt), beta = kPi + wt; break;
        case 4: a = A[2] - v * t, b = -L / 2.0, beta = 1.5 * kPi; break;
        case 5: a = A[3] - r * std::sin(wt), b = B[3] - r * std::cos(wt), beta = 1.5 * kPi + wt; break;
        case 6: a = -W / 2.0, b = B[3] + v * t, beta = 0.0; break;
        default: a = A[0] - r * std::cos(wt), b = B[0] + r * std::sin(wt), beta = wt; break;
        }
    // Not wrapped: in segment 7 of type 8 beta falls to -pi/2. TopStep wraps its own copy in mode
    // 2.
    unit.heading = beta + unit.pathAngle;
    PathPoint(unit, a, b, &unit.x, &unit.y);
    // Along the direction of travel at the path speed.
    unit.velocityX = v * std::sin(unit.heading);
    unit.velocityY = v * std::cos(unit.heading);
}

void GroundUnitMotion::TopStep(GroundUnit& unit)
{
    const double dt = unit.FrameTime();
    const uint32_t mode = unit.record.topMode;
    switch (mode)
    {
    case 1: topTarget = 0.0; break;
    case 2: topTarget = unit.heading; break;
    case 3: topTarget -= dt * topTurningSpeed; break;
    case 4: topTarget += dt * topTurningSpeed; break;
    case 5:
        // Draws a new angle once the top, in the direction it is turning, is within a sixteenth of
        // pi of the target or past it. At rest one of the two tests must hold, so a new target is
        // drawn at once.
        if ((topAngularVelocity >= 0.0 && unit.topHeading >= topTarget - kSixteenthPi) ||
            (topAngularVelocity <= 0.0 && unit.topHeading <= topTarget + kSixteenthPi))
            topTarget = unit.random->Angle();
        break;
    case 6:
        // The bearing is taken from the top's own position, which need not be the unit's.
        topTarget = kHalfPi - std::atan2(unit.playerY - unit.topPositionY, unit.playerX - unit.topPositionX);
        break;
    default:
        break;
    }
    if (mode == 5 || mode == 6)
    {
        double d = topTarget - unit.topHeading;
        if (mode == 6)
            d = WrapDifference(d);
        // Full speed outside the braking angle, in proportion to the difference inside it: with S
        // 1 and D 0.5, a difference of 0.2 asks for 0.5. The last branch is reached only when the
        // difference is smaller than D, so a zero D is not divided by.
        const double S = topTurningSpeed, D = topBrakingAngle;
        double wanted = 0.0;
        if (d >= D && d != 0.0)
            wanted = S;
        else if (d <= -D && d != 0.0)
            wanted = -S;
        else if (d != 0.0)
            wanted = 1.25 * S * d / D;
        // The velocity moves toward the wanted one by at most this much, and min and max keep it
        // from passing it. From rest, with an acceleration of 2 and dt 0.02, it reaches 0.04.
        const double step = topTurningAcceleration * dt;
        if (wanted > topAngularVelocity)
            topAngularVelocity = std::min(topAngularVelocity + step, wanted);
        else if (wanted < topAngularVelocity)
            topAngularVelocity = std::max(topAngularVelocity - step, wanted);
        unit.topHeading += dt * topAngularVelocity;
    }
    else
        unit.topHeading = topTarget;
    // Mode 5 compares heading and target as plain numbers; wrapping the heading would put the top
    // a whole turn away from its target.
    if (mode != 5)
        unit.topHeading = WrapOnce(unit.topHeading);
    // Written in every mode, since RoundedRectangle measures a stall from it.
    lastUpdateTime = unit.Now();
}
