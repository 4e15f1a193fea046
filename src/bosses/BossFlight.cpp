// How an air boss steers: five heading modes drawn every 5 to 10 seconds, a
// centring flight back toward the middle of the map when it strays near the
// edges, and a turn law with a limited turn rate, turn acceleration and a
// braking window. The zones are the collision field's: the roaming zone is
// its edge zone, the centre zone its open zone, the destination zone its
// target flight boundary.
#include <cmath>

#include "Boss.h"
#include "Collisions.h"
#include "PlayerAircraft.h"
#include "PlayerAircraftList.h"
#include "RandomNumber.h"
#include "Trigonometry.h"
#include "VideoTimer.h"

namespace {

// Radians throughout: headings are kept near 0 to kTwoPi, and half a turn, kPi, is the largest
// difference the turn law steers by.
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kTrailDistance = 256.0;

// Both ends count as inside, so a boss exactly on a zone's edge has not left it.
bool Inside(double value, double low, double high)
{
    return value >= low && value <= high;
}

// How far a circle reaches past the zone's edges (0 inside).
double Overshoot(const CollisionZone& zone, double cx, double cy, double r)
{
    // Starting from 0 drops the negative distances of edges the circle does not reach. With minX
    // 0, a circle at cx 10 with r 30 gives 0 - (10 - 30) = 20.
    double most = 0;
    for (double past : {zone.minX - (cx - r), (cx + r) - zone.maxX, zone.minY - (cy - r), (cy + r) - zone.maxY})
        if (past > most)
            most = past;
    return most;
}

// The heading toward a point.
float Toward(double fromX, double fromY, double toX, double toY)
{
    // Heading 0 points along +y and grows toward +x, which is why Fly takes the sine for x and the
    // cosine for y. A point straight along +x gives atan2 = 0 and so a heading of kPi / 2.
    return static_cast<float>(kPi / 2 - std::atan2(toY - fromY, toX - fromX));
}

} // namespace

// Picks a random point of the destination zone and aims at it. The point is kept in returnX and
// returnY so that Fly can aim at it again from later positions; without a collision field the last
// goal is used.
void Boss::BeginCenteringBearingMode()
{
    headingMode = kCentring;
    if (collisions != nullptr)
    {
        const CollisionZone& destination = collisions->targetFlightBoundary;
        goalX = Uniform(*random, destination.minX, destination.maxX);
        goalY = Uniform(*random, destination.minY, destination.maxY);
    }
    returnX = goalX, returnY = goalY;
    targetHeading = Toward(x, y, returnX, returnY);
}

// The order matters: the mode sets targetHeading, the map's edge may replace it, the turn law
// derives turnRate from it, and the move applies that rate. Without a clock dt is 0, so neither
// the turn rate nor the position advances by time.
void Boss::Fly()
{
    const double dt = videoTimer != nullptr ? videoTimer->FrameDuration() : 0.0;
    const PlayerAircraft* player =
        playerAircraftList != nullptr ? playerAircraftList->controlledAircraft : nullptr;

    // 1. The mode's aim.
    switch (headingMode)
    {
    case kCentring:
        if (collisions != nullptr)
        {
            // Centring ends once both coordinates lie in the centre zone. With just one of them
            // inside, the boss aims afresh at the return point; with both outside it keeps the
            // heading it was given.
            const CollisionZone& centre = collisions->openZone;
            const bool inX = Inside(x, centre.minX, centre.maxX), inY = Inside(y, centre.minY, centre.maxY);
            if (inX && inY)
                headingMode = kStraight;
            else if (inX != inY)
                targetHeading = Toward(x, y, returnX, returnY);
        }
        break;
    case kWander:
        // A new turn is drawn only when the last one has arrived at its target; until then target
        // and side stand.
        if (heading == targetHeading)
        {
            if (heading >= kTwoPi)
                heading = static_cast<float>(heading - kTwoPi);
            else if (heading < 0)
                heading = static_cast<float>(heading + kTwoPi);
            // The draw is cut to a whole number: 0 turns left (a negative), 1 turns right. The
            // wander angles are in degrees, so 90 on the left side gives a = -kPi / 2.
            const uint32_t n = static_cast<uint32_t>(Uniform(*random, 0.0, 2.0));
            const double side = (n % 2 == 0) ? -1.0 : 1.0;
            const double a =
                side * Uniform(*random, properties.minimumWanderAngle, properties.maximumWanderAngle) * (kPi / 180.0);
            targetHeading = static_cast<float>(heading + a);
            turnRate = static_cast<float>(Uniform(*random, turnRateMinimum, turnRateMaximum));
            double r = 0;
            if (turnRate != 0)
                r = 1.0 / turnRate;
            else if (boundingRadius != 0)
            {
                r = boundingRadius;
                turnRate = static_cast<float>(1.0 / r);
            }
            else
            {
                // No rate and no size: the turn is flown at the fastest rate
                // (an unbounded rate would carry the heading off to infinity).
                r = 1024.0;
                turnRate = turnRateMaximum;
            }
            if (collisions != nullptr)
            {
                // The centres of the two possible turning circles lie at right angles to the
                // heading. At heading 0 the sine is 0 and the cosine 1, so the right one is at (x
                // + r, y) and the left one at (x - r, y).
                const double hs = Trigonometry::Sin(heading), hc = Trigonometry::Cos(heading);
                const CollisionZone& roam = collisions->edgeZone;
                const double rightX = x + r * hc, rightY = y - r * hs;
                const double leftX = x - r * hc, leftY = y + r * hs;
                const double chosen = a > 0 ? Overshoot(roam, rightX, rightY, r) : Overshoot(roam, leftX, leftY, r);
                // A turn that would leave the roaming zone is flown at the fastest rate, and
                // mirrored if the other side reaches out less: 40 past the edge against 10 turns
                // the boss the other way. A tie keeps the drawn side.
                if (chosen > 0)
                {
                    turnRate = turnRateMaximum;
                    const double other =
                        a > 0 ? Overshoot(roam, leftX, leftY, r) : Overshoot(roam, rightX, rightY, r);
                    if (chosen > other)
                        targetHeading = static_cast<float>(heading - a);
                }
            }
        }
        break;
    // Aimed anew each step, so the target follows the aircraft; with no aircraft the boss heads
    // for the map's origin.
    case kChase:
        goalX = player != nullptr ? player->x : 0.0;
        goalY = player != nullptr ? player->y : 0.0;
        targetHeading = Toward(x, y, goalX, goalY);
        break;
    case kTrail:
        if (player != nullptr)
        {
            // Subtracting the aircraft's direction puts the goal behind it: at (100, 500) with
            // heading 0 the goal is (100, 244).
            goalX = player->x - kTrailDistance * Trigonometry::Sin(player->heading);
            goalY = player->y - kTrailDistance * Trigonometry::Cos(player->heading);
        }
        else
        {
            // No aircraft: behind the map origin, heading 0.
            goalX = 0.0;
            goalY = -kTrailDistance;
        }
        targetHeading = Toward(x, y, goalX, goalY);
        break;
    // Straight flight has no case of its own and keeps the target heading it already has.
    default:
        break;
    }

    // 2. The map's edge.
    if (collisions != nullptr)
    {
        // The limits are widened by the boss's radius: with mapMinX 0 and a radius of 50 the boss
        // is held at x = -50, not at 0.
        const double r = boundingRadius;
        const double minX = collisions->mapMinX - r, maxX = collisions->mapMaxX + r;
        const double minY = collisions->mapMinY - r, maxY = collisions->mapMaxY + r;
        if (x < minX || x > maxX || y < minY || y > maxY)
        {
            // Past the limit the boss is put back on it and faces the return point at once.
            // Setting heading and target together leaves the turn law below no difference to fly.
            x = x < minX ? minX : (x > maxX ? maxX : x);
            y = y < minY ? minY : (y > maxY ? maxY : y);
            const CollisionZone& destination = collisions->targetFlightBoundary;
            returnX = Uniform(*random, destination.minX, destination.maxX);
            returnY = Uniform(*random, destination.minY, destination.maxY);
            heading = targetHeading = Toward(x, y, returnX, returnY);
            headingMode = kCentring;
        }
        else if (headingMode != kCentring)
        {
            // A boss already centring skips this test; otherwise it would draw a new destination
            // on every step spent outside the roaming zone.
            const CollisionZone& roam = collisions->edgeZone;
            if (!Inside(x, roam.minX, roam.maxX) || !Inside(y, roam.minY, roam.maxY))
                BeginCenteringBearingMode();
        }
    }

    // 3. Turning.
    double d = static_cast<double>(targetHeading) - heading;
    // Takes the shorter way round: from heading 6.0 to target 0.2, d is -5.8 and becomes about
    // 0.48, a small right turn across zero.
    if (d > kPi)
        d -= kTwoPi;
    else if (d < -kPi)
        d += kTwoPi;
    // Inside the window the wanted rate shrinks with the angle left: with a window of 0.5 and d at
    // 0.25 it is half the maximum. The division is reached only when d lies strictly inside the
    // window, so a window of 0 never divides.
    const double window = brakingWindow;
    if (d == 0)
        wantedTurnRate = 0;
    else if (d >= window)
        wantedTurnRate = turnRateMaximum;
    else if (d <= -window)
        wantedTurnRate = -turnRateMaximum;
    else
        wantedTurnRate = static_cast<float>(d * turnRateMaximum / window);
    // The rate moves toward the wanted one by at most this much a step and stops on it, so it
    // cannot swing past.
    const float change = static_cast<float>(turnAcceleration * dt);
    if (turnRate < wantedTurnRate)
        turnRate = turnRate + change > wantedTurnRate ? wantedTurnRate : turnRate + change;
    else if (turnRate > wantedTurnRate)
        turnRate = turnRate - change < wantedTurnRate ? wantedTurnRate : turnRate - change;

    // 4. Near the field's edge a centring boss slows and turns harder.
    double speedFactor = 1.0, turnFactor = 1.0;
    // Edge factors take precedence over dying ones. A dying boss that is not centring loses speed
    // and turn alike: at a dyingProgress of 0.75 a quarter of each is left.
    if (headingMode == kCentring && collisions != nullptr)
        collisions->GetEdgeMovementParameters(x, y, heading, &speedFactor, &turnFactor);
    else if (state == kDying)
        speedFactor = turnFactor = 1.0 - damage.dyingProgress;

    // 5. The move.
    if (EnemiesFrozen(effects))
        return;
    // Frozen enemies skip this turn and move, though their mode and turn rate were already brought
    // up to date above.
    heading = static_cast<float>(heading + dt * turnRate * turnFactor);
    if (heading >= kTwoPi)
    {
        // The target is shifted along with the heading so that their difference survives the wrap:
        // 6.3 and 6.5 become about 0.017 and 0.217.
        heading = static_cast<float>(heading - kTwoPi);
        targetHeading = static_cast<float>(targetHeading - kTwoPi);
    }
    else if (heading < 0)
    {
        heading = static_cast<float>(heading + kTwoPi);
        targetHeading = static_cast<float>(targetHeading + kTwoPi);
    }
    headingSin = static_cast<float>(Trigonometry::Sin(heading));
    headingCos = static_cast<float>(Trigonometry::Cos(heading));
    velocityX = static_cast<float>(speed * speedFactor * headingSin);
    velocityY = static_cast<float>(speed * speedFactor * headingCos);
    x += dt * velocityX;
    y += dt * velocityY;
}

// Centring is never interrupted by a draw. The time is not renewed meanwhile, so once centring is
// over and the time has passed, the next call draws at once.
void Boss::DrawHeadingMode()
{
    const double now = videoTimer != nullptr ? videoTimer->clock : 0.0;
    if (headingMode == kCentring || now <= nextHeadingModeTime)
        return;
    nextHeadingModeTime = now + 5.0 + Uniform(*random, 0.0, 5.0);
    static constexpr uint32_t kModes[4] = {kStraight, kWander, kChase, kTrail};
    const uint32_t n = static_cast<uint32_t>(Uniform(*random, 0.0, 4.0));
    // Centring is not in the table, since only the zone checks start it. The clamp keeps a draw of
    // exactly 4.0 from reading past the end.
    headingMode = kModes[n < 4 ? n : 3];
}
