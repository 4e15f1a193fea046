/*
 * Turns the top of a barrier and keeps the sine and cosine of its heading current. Modes 1 to 4
 * set the heading straight from the target heading, while 5 and 6 chase the target with limited
 * acceleration. SetTurning supplies the speed, acceleration and braking angle that Update relies
 * on.
 */
#include "AirBarrierTopMotion.h"

#include <algorithm>
#include <cmath>

#include "RandomNumber.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
// A full turn as the single-precision value the headings wrap by.
constexpr double kFullTurn = static_cast<double>(6.2831855f);
constexpr double kSwingReached = 0.19634954084936207; // pi / 16

} // namespace

double AirBarrierTopMotion::WrapOnce(double angle)
{
    // Corrects by one turn at most: 7.0 becomes about 0.717, but 14.0 would still be 7.717.
    if (angle >= kFullTurn)
        return angle - kFullTurn;
    if (angle < 0.0)
        return angle + kFullTurn;
    return angle;
}

void AirBarrierTopMotion::SetTurning(double speed, double acceleration)
{
    angularVelocity = 0;
    turningSpeed = speed;
    turningAcceleration = acceleration;
    // Without acceleration the top never gathers speed: no braking either.
    brakingAngle =
        turningAcceleration > 0.0 ? turningSpeed * turningSpeed / (2.0 * turningAcceleration) : 0.0;
}

void AirBarrierTopMotion::Face()
{
    headingSin = std::sin(heading);
    headingCos = std::cos(heading);
}

void AirBarrierTopMotion::Update(uint32_t mode, bool frozen, double dt, double barrierHeading, double fromX,
                                 double fromY, double targetX, double targetY, RandomGenerator& random)
{
    double& H = targetHeading;
    double& b = heading;
    double& w = angularVelocity;
    const double S = turningSpeed, a = turningAcceleration, D = brakingAngle;
    // Full speed outside the braking angle, then a speed that shrinks with the remaining angle
    // `d`. When `D` is 0 the first two cases take every `d`, so the division is not reached. While
    // frozen, the velocity still changes but the heading does not.
    auto turn = [&](double d) {
        double wanted = 0.0;
        if (d >= D)
            wanted = S;
        else if (d <= -D)
            wanted = -S;
        else if (d != 0.0)
            wanted = 1.25 * S * d / D;
        if (wanted > w)
            w = std::min(wanted, w + a * dt);
        else if (wanted < w)
            w = std::max(wanted, w - a * dt);
        if (!frozen)
            b += dt * w;
    };
    switch (mode)
    {
    case 1:
        H = 0.0;
        if (!frozen)
            b = H;
        break;
    case 2:
        H = barrierHeading;
        if (!frozen)
            b = H;
        break;
    case 3:
        // The target keeps turning while frozen, so the heading jumps to it on release.
        H -= dt * S;
        if (!frozen)
            b = H;
        break;
    case 4:
        H += dt * S;
        if (!frozen)
            b = H;
        break;
    case 5:
        // At rest one of the two tests always holds, so a new target is drawn at once.
        if ((w >= 0.0 && b >= H - kSwingReached) || (w <= 0.0 && b <= H + kSwingReached))
            H = random.Angle();
        turn(H - b);
        break;
    case 6:
    {
        H = kPi / 2.0 - std::atan2(targetY - fromY, targetX - fromX);
        // The shorter way round is taken: a difference of 1.5 pi becomes -0.5 pi.
        double d = H - b;
        if (d > kPi)
            d -= kTwoPi;
        else if (d < -kPi)
            d += kTwoPi;
        turn(d);
        break;
    }
    default:
        break;
    }
    if (mode != 5)
        b = WrapOnce(b);
    Face();
}
