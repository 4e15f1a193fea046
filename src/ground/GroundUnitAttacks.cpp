// What a ground unit does besides its turrets: the smoke of its damage
// stages, the launch bays that send out enemy aircraft after a fading
// preview, flak bursts near the player that hurt the player's aircraft inside
// them, and a searchlight beam that sweeps toward the player. All of it stops
// while the units are frozen and when the unit dies.
#include "GroundUnitAttacks.h"

#include <cmath>

#include "Collisions.h"
#include "EnemyAircraftList.h"
#include "EnemyAircraftManager.h"
#include "GroundUnit.h"
#include "ParticleList.h"
#include "RandomNumber.h"
#include "SoundEffects.h"
#include "SpriteImage.h"
#include "VideoTimer.h"
#include "WorldTables.h"

using namespace GroundUnitLayout;

namespace {

// Angles here are radians measured clockwise from +y, so sine gives x and cosine gives y. The
// record's angles are degrees and need kDegrees first.
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kDegrees = 0.017453292519943295;

// The display point of a map point, and whether a square of half size
// `radius` around it overlaps the visible area.
bool OnScreen(const ViewTransform& view, double mapX, double mapY, double radius, double* displayX, double* displayY)
{
    *displayX = mapX - view.shipTargetX + view.shipTargetDisplayX;
    *displayY = mapY - view.shipTargetY + view.shipTargetDisplayY;
    // The map's y grows upward, so top is the larger bound. The comparisons are strict: a square
    // that just touches an edge counts as outside. With the left edge at 0, a point at -10 with
    // radius 12 passes, since 2 lies inside.
    return view.visibleAreaLeft < *displayX + radius && *displayX - radius < view.visibleAreaRight &&
           view.visibleAreaBottom < *displayY + radius && *displayY - radius < view.visibleAreaTop;
}

} // namespace









// Reads the unit's position, heading with its sine and cosine, record, images and generator, so
// all of them must be set before this runs. The smoke accumulator and smoke rate are not touched
// here.
void GroundUnitAttacks::SetUpAttacks(GroundUnit& unit)
{
    const double now = unit.Now();
    const double interval = unit.record.launchInterval;
    // The preview lasts a tenth of the launch interval: 2 for an interval of 20.
    warningDuration = static_cast<float>(0.1 * interval);
    for (uint32_t i = 0; i < kBays; i++)
    {
        LaunchBay& bay = bays[i];
        if (unit.record.bayFlag[i] == 1)
        {
            // The random share of a second interval keeps bays and units started together from
            // launching in step. With now 100, interval 20 and a draw of 0.5, the warning starts
            // at 130 and the launch follows at 132.
            bay.warningStart = static_cast<float>(now + interval + interval * unit.random->Unit());
            bay.launchTime = bay.warningStart + warningDuration;
            // Without a manager or images the pointer stays null. That only suppresses the
            // preview; the launch itself does not look at it.
            const EnemyAircraftImages* aircraftImages = unit.enemyAircraftManager != nullptr
                ? unit.enemyAircraftManager->GetAircraftImages(unit.record.bayAircraftIndex[i])
                : nullptr;
            bay.aircraftImage = aircraftImages != nullptr ? aircraftImages->normalImage : nullptr;
        }
        else
        {
            bay.warningStart = bay.launchTime = 0.0f;
            bay.aircraftImage = nullptr;
        }
        // Turns the bay's offset from the unit's frame into the map's, with the offset's y
        // pointing forward. At a heading of 90 degrees (sine 1, cosine 0) the offset (0, 10)
        // becomes (10, 0).
        const double bx = unit.record.bayX[i], by = unit.record.bayY[i];
        bay.x = static_cast<float>(unit.x + bx * unit.headingCos + by * unit.headingSin);
        bay.y = static_cast<float>(unit.y - bx * unit.headingSin + by * unit.headingCos);
        bay.heading = static_cast<float>(unit.record.bayAngle[i] * kDegrees + unit.heading);
        bay.warningFade = 1.0f;
    }

    const WorldConversions& conversions = WorldConversions::Of(unit.tables);
    flak = Flak{};
    // Flak without a particle record is switched off entirely, so its collision circle is not
    // entered either.
    flak.enabled = unit.record.flakFlag == 1 && unit.record.flakParticleIndex != GroundUnit::kNone ? 1 : 0;
    flak.soundOn = unit.record.flakSoundIndex != GroundUnit::kNone ? 1 : 0;
    flak.x = static_cast<float>(unit.x);
    flak.y = static_cast<float>(unit.y);
    flak.distance = static_cast<float>(Uniform(*unit.random, unit.record.reachMinimum, unit.record.reachMaximum));
    flak.angle = static_cast<float>(unit.random->Angle());
    const double radius = conversions.Distance(unit.record.flakRadius);
    flak.radius = static_cast<float>(radius);
    flak.radiusSquared = static_cast<float>(radius * radius);
    // The range is squared as it stands in the record, while the burst radius above goes through
    // the world's conversion first.
    flak.rangeSquared = unit.record.flakRange * unit.record.flakRange;
    // This is the square of twice the range, hence the factor 4. A range of 100 gives 10000 to
    // start and 40000 to stop, so a player hovering at the edge does not switch the flak on and
    // off each step.
    flak.twiceRangeSquared = 4.0f * flak.rangeSquared;
    flak.damagePerSecond = static_cast<float>(conversions.Damage(unit.record.flakDamage));

    searchlight = Searchlight{};
    searchlight.enabled = unit.record.searchlightFlag == 1 && unit.images.searchlight != nullptr ? 1 : 0;
    searchlight.intensity = unit.record.searchlightIntensity;
    searchlight.rangeSquared = unit.record.searchlightRange * unit.record.searchlightRange;
    searchlight.twiceRangeSquared = 4.0f * searchlight.rangeSquared;
    // Both values stay 0 when the image has no height, which avoids a division by zero.
    if (unit.images.searchlight != nullptr && unit.images.searchlight->scaledHeight > 0.0)
    {
        searchlight.imageHeight = static_cast<float>(unit.images.searchlight->scaledHeight);
        searchlight.inverseImageHeight = 1.0f / searchlight.imageHeight;
    }
    searchlight.soundOn = searchlight.enabled != 0 && unit.record.searchlightSoundIndex != GroundUnit::kNone ? 1 : 0;
}

// Runs only below the record's minimum hit points and with the first stage flagged: clearing stage
// 0 silences the later stages too. Inside the carrier's safe zone it returns before adding time,
// so no smoke is saved up there.
void GroundUnitAttacks::Smoke(GroundUnit& unit)
{
    if (!(unit.hitPoints < unit.record.hitPointsMinimum) || unit.record.damageStageFlag[0] != 1 ||
        unit.InsideCarrierZone(unit.x, unit.y))
        return;
    // Collects fractions of a puff over the steps. At a rate of 20 and a frame time of 0.02 each
    // step adds 0.4, so the third step reaches 1.2 and smokes, leaving 0.2.
    smokeAccumulator += static_cast<float>(unit.FrameTime() * smokeRate);
    const int32_t n = static_cast<int32_t>(smokeAccumulator);
    if (n <= 0)
        return;
    bool started = false;
    for (uint32_t i = 0; i < kDamageStages; i++)
    {
        // Each flagged stage whose threshold lies above the hit points smokes, so a badly damaged
        // unit smokes from several places at once.
        if (unit.record.damageStageFlag[i] != 1 || !(unit.damageThreshold[i] > unit.hitPoints))
            continue;
        const double sx = unit.record.damageStageX[i], sy = unit.record.damageStageY[i];
        if (unit.particleList != nullptr)
            unit.particleList->StartParticle(unit.record.damageStageParticleIndex[i],
                                             unit.x + sx * unit.headingCos + sy * unit.headingSin,
                                             unit.y - sx * unit.headingSin + sy * unit.headingCos, unit.heading,
                                             unit.velocityX, unit.velocityY, -1, nullptr, nullptr, nullptr, nullptr);
        started = true;
    }
    // One round is paid for per step, and a surplus carries over: 3.5 becomes 2.5. If no stage
    // qualified, all whole puffs are dropped (3.5 becomes 0.5), so no backlog bursts out when a
    // stage is reached later.
    smokeAccumulator -= started ? 1.0f : static_cast<float>(n);
}

// Each bay waits for its warning start, fades its preview, launches at its launch time and is
// scheduled again.
void GroundUnitAttacks::UpdateLaunchBays(GroundUnit& unit)
{
    if (unit.record.launchFlag != 1)
        return;
    const double now = unit.Now();
    const bool room = unit.enemyAircraftList != nullptr &&
        unit.enemyAircraftList->numberObjects < unit.enemyAircraftList->activeLimit;
    for (uint32_t i = 0; i < kBays; i++)
    {
        if (unit.record.bayFlag[i] != 1)
            continue;
        LaunchBay& bay = bays[i];
        // While the aircraft list is full, every step pushes the bay's times ahead again. After
        // room appears, a full interval and the warning still have to pass before a launch.
        bool reschedule = !room;
        if (room)
        {
            // Recomputed every step because the unit may move and turn, and both the preview and
            // the launch use these values.
            const double bx = unit.record.bayX[i], by = unit.record.bayY[i];
            bay.x = static_cast<float>(unit.x + bx * unit.headingCos + by * unit.headingSin);
            bay.y = static_cast<float>(unit.y - bx * unit.headingSin + by * unit.headingCos);
            bay.heading = static_cast<float>(unit.record.bayAngle[i] * kDegrees + unit.heading);
            // The launch is tested before the fade, so a step that lands past the launch time
            // launches instead of computing a fade below 0. For a warning from 100 to 102, the
            // fade is 0.75 at 100.5.
            if (now >= bay.launchTime)
            {
                bay.warningFade = 1.0f;
                const CarrierLaunch launch = CarrierLaunchValues(unit.carrier);
                unit.enemyAircraftList->StartEnemyAircraft(unit.record.bayAircraftIndex[i], bay.x, bay.y, bay.heading,
                                                           32.0, launch.present, launch.x, launch.y, launch.heading,
                                                           launch.halfSize, launch.minX, launch.maxX, launch.minY,
                                                           launch.maxY, true, nullptr);
                reschedule = true;
            }
            else if (now > bay.warningStart && warningDuration > 0.0f)
                bay.warningFade = static_cast<float>(1.0 - (now - bay.warningStart) / warningDuration);
        }
        if (reschedule)
        {
            // Launches are 1.1 intervals apart, because the warning is added to the interval: with
            // 20, the next warning comes after 20 and the launch after 22.
            bay.warningStart = static_cast<float>(now + unit.record.launchInterval);
            bay.launchTime = bay.warningStart + warningDuration;
        }
    }
}

// Fixes the burst's place relative to the unit as a distance and an angle, then its start and end
// times. Mode 1 picks a random place within the reach; the other modes aim along the player's
// straight path, which assumes constant velocity.
void GroundUnitAttacks::StartFlakBurst(GroundUnit& unit, double now)
{
    double delay = 0.0;
    if (unit.record.flakAimMode == 1)
    {
        flak.distance = static_cast<float>(Uniform(*unit.random, unit.record.reachMinimum, unit.record.reachMaximum));
        flak.angle = static_cast<float>(unit.random->Angle());
        delay = Uniform(*unit.random, unit.record.flakTimeMinimum, unit.record.flakTimeMaximum);
    }
    else
    {
        const double px = unit.playerX, py = unit.playerY, vx = unit.playerVelocityX, vy = unit.playerVelocityY;
        const double dx = px - unit.x, dy = py - unit.y;
        // Coefficients of |d + v t|² = reach², the times at which the player's path crosses the
        // circle of maximum reach. Without a crossing, or outside mode 3, -b / 2a gives the time
        // of closest approach instead.
        const double a = vx * vx + vy * vy, b = 2.0 * (dx * vx + dy * vy);
        const double reach = unit.record.reachMaximum;
        const double c = dx * dx + dy * dy - reach * reach;
        double t = 0.0;
        if (a > 0.0)
        {
            const double discriminant = b * b - 4.0 * a * c;
            if (unit.record.flakAimMode == 3 && discriminant >= 0.0)
            {
                // With both roots positive the smaller, t2, is the entry into the circle; from
                // inside, t1 is the way out. A player 300 away closing at 50 on a reach of 100
                // gives roots 8 and 4, so the burst is set for time 4, at distance 100.
                const double root = std::sqrt(discriminant);
                const double t1 = (-b + root) / (2.0 * a), t2 = (-b - root) / (2.0 * a);
                t = t1 > 0.0 && t2 > 0.0 ? t2 : t1;
            }
            else
                t = -b / (2.0 * a);
        }
        // A player who does not move is aimed at where it is.
        const double targetX = px + vx * t, targetY = py + vy * t;
        flak.distance = static_cast<float>(std::hypot(targetX - unit.x, targetY - unit.y));
        // Converts atan2's counterclockwise angle from +x into the clockwise one from +y that
        // UpdateFlak feeds to sine and cosine. A target due +x gives 0 from atan2 and a quarter
        // turn here.
        flak.angle = static_cast<float>(kPi / 2.0 - std::atan2(targetY - unit.y, targetX - unit.x));
        // Mode 3 recovers the flight time from whichever velocity component is not 0, so the burst
        // opens as the player reaches the point. A player standing still gets a delay of 0.
        if (unit.record.flakAimMode == 3)
            delay = vx != 0.0 ? (targetX - px) / vx : (vy != 0.0 ? (targetY - py) / vy : 0.0);
        else
            delay = Uniform(*unit.random, unit.record.flakTimeMinimum, unit.record.flakTimeMaximum);
    }
    flak.startTime = static_cast<float>(now + delay);
    // The burst's length comes from the same time range as the random delay, but from a separate
    // draw.
    flak.endTime = static_cast<float>(flak.startTime +
                                      Uniform(*unit.random, unit.record.flakTimeMinimum, unit.record.flakTimeMaximum));
    flak.nextAllowedTime = 0.0f;
    // Active covers the wait before the start time as well as the firing, which keeps UpdateFlak
    // from starting a second burst meanwhile.
    flak.active = 1;
    if (flak.soundOn != 0 && unit.soundEffects != nullptr)
    {
        double duration = 0.0;
        unit.soundEffects->PlayLocalizedSound(unit.record.flakSoundIndex, unit.x, unit.y,
                                              static_cast<SoundEffectsPriority>(1), &duration, delay, nullptr, false);
    }
}

// Moves through idle, waiting, firing and pause, told apart by the active flag and the three
// times.
void GroundUnitAttacks::UpdateFlak(GroundUnit& unit)
{
    if (flak.enabled == 0)
        return;
    const double now = unit.Now();
    const double dx = unit.playerX - unit.x, dy = unit.playerY - unit.y;
    const double d2 = dx * dx + dy * dy;
    if (flak.active == 0)
    {
        if (d2 < flak.rangeSquared && now > flak.nextAllowedTime)
            StartFlakBurst(unit, now);
        return;
    }
    // A player beyond twice the range cancels the burst without setting a pause, so a new one may
    // start as soon as the player is back in range.
    if (d2 > flak.twiceRangeSquared)
    {
        flak.active = 0;
        return;
    }
    if (now > flak.endTime)
    {
        flak.active = 0;
        flak.nextAllowedTime =
            static_cast<float>(now + Uniform(*unit.random, unit.record.flakPauseMinimum, unit.record.flakPauseMaximum));
        return;
    }
    if (!(now > flak.startTime))
        return;
    flak.accumulator += static_cast<float>(unit.FrameTime() * unit.record.flakParticleRate);
    // The place is rebuilt from the unit's present position each step, so the burst travels with a
    // moving unit.
    flak.x = static_cast<float>(unit.x + flak.distance * std::sin(flak.angle));
    flak.y = static_cast<float>(unit.y + flak.distance * std::cos(flak.angle));
    // At most one particle starts per step, and the rest stays in the accumulator. The scatter is
    // written into flak.x and flak.y, so on such a step the collision circle below is centred on
    // the particle. Drawing the radius linearly crowds the particles toward the centre.
    if (flak.accumulator >= 1.0f)
    {
        const double r = flak.radius * unit.random->Unit();
        const double a = unit.random->Angle();
        flak.x = static_cast<float>(flak.x + r * std::sin(a));
        flak.y = static_cast<float>(flak.y + r * std::cos(a));
        if (unit.particleList != nullptr)
            unit.particleList->StartParticle(unit.record.flakParticleIndex, flak.x, flak.y, flak.angle, unit.velocityX,
                                             unit.velocityY, -1, nullptr, nullptr, nullptr, nullptr);
        flak.accumulator -= 1.0f;
    }
    // Entered afresh on each firing step, under the unit's slot number, by which
    // GroundUnitList::LinkedUnit finds the unit again.
    if (unit.collisions != nullptr)
        unit.collisions->AddLargeUnit(flak.x, flak.y, flak.radius, static_cast<uint16_t>(unit.slotNumber),
                                 GroundUnit::kFlakCollisionFamily);
}

// Lights the beam when the player comes into range and then chains sweeps, each starting where the
// last one ended. The beam goes out beyond twice the range or when the unit is in the carrier's
// safe zone.
void GroundUnitAttacks::UpdateSearchlight(GroundUnit& unit)
{
    if (searchlight.enabled == 0)
        return;
    Searchlight& s = searchlight;
    const double now = unit.Now();
    const double dx = unit.playerX - unit.x, dy = unit.playerY - unit.y;
    const double d2 = dx * dx + dy * dy;
    const bool inside = unit.InsideCarrierZone(unit.x, unit.y);
    if (s.active == 0)
    {
        if (!(d2 < s.rangeSquared) || inside)
            return;
        s.active = 1;
        // The first sweep starts at half a drawn reach and grows to a full one. Draws of 160 and
        // 180 give a base of 80 and a change of 100, ending at 180.
        s.baseLength =
            static_cast<float>(Uniform(*unit.random, unit.record.reachMinimum, unit.record.reachMaximum) * 0.5);
        s.baseAngle = static_cast<float>(unit.random->Angle());
        s.lengthChange = static_cast<float>(Uniform(*unit.random, unit.record.reachMinimum, unit.record.reachMaximum) -
                                            s.baseLength);
        // The first sweep turns to a random side; only later ones look for the player.
        const double sign = unit.random->Unit() >= 0.5 ? 1.0 : -1.0;
        s.angleChange = static_cast<float>(
            sign * Uniform(*unit.random, unit.record.sweepMinimum, unit.record.sweepMaximum) * kDegrees);
        s.length = s.baseLength;
        s.angle = s.baseAngle;
        s.sweepStart = static_cast<float>(now);
        s.sweepDuration =
            static_cast<float>(Uniform(*unit.random, unit.record.sweepTimeMinimum, unit.record.sweepTimeMaximum));
        // A duration of 0 gives an inverse of 0 instead of a division by zero.
        s.inverseSweepDuration = s.sweepDuration > 0.0f ? 1.0f / s.sweepDuration : 0.0f;
        s.sweepEnd = s.sweepStart + s.sweepDuration;
        if (s.soundOn != 0 && unit.soundEffects != nullptr)
            unit.soundEffects->PlayLocalizedSound(unit.record.searchlightSoundIndex, unit.x, unit.y,
                                                  static_cast<SoundEffectsPriority>(1), nullptr, 0.0, nullptr, false);
        return;
    }
    if (d2 > s.twiceRangeSquared || inside)
    {
        s.active = 0;
        return;
    }
    if (now <= s.sweepEnd)
    {
        // Cosine easing from 0 to 1, so the beam starts and stops gently: a quarter of the way
        // through the time f is about 0.15, and halfway it is 0.5.
        const double f = (1.0 - std::cos((now - s.sweepStart) * kPi * s.inverseSweepDuration)) / 2.0;
        s.length = static_cast<float>(s.baseLength + s.lengthChange * f);
        s.angle = static_cast<float>(s.baseAngle + s.angleChange * f);
        return;
    }
    // Takes the finished sweep's end as the new base and brings it back into one turn. The single
    // correction is enough for sweeps of up to a full turn.
    double base = s.baseAngle + s.angleChange;
    if (base < 0.0)
        base += kTwoPi;
    else if (base >= kTwoPi)
        base -= kTwoPi;
    s.baseAngle = static_cast<float>(base);
    s.baseLength += s.lengthChange;
    s.lengthChange =
        static_cast<float>(Uniform(*unit.random, unit.record.reachMinimum, unit.record.reachMaximum) - s.baseLength);
    s.angleChange =
        static_cast<float>(Uniform(*unit.random, unit.record.sweepMinimum, unit.record.sweepMaximum) * kDegrees);
    // The shortest signed turn from the beam to the player. With the beam at 350 degrees and the
    // player at 10, the difference of -340 becomes +20, so the beam crosses north instead of going
    // the long way round.
    double towardPlayer = kPi / 2.0 - std::atan2(dy, dx) - s.baseAngle;
    if (towardPlayer > kPi)
        towardPlayer -= kTwoPi;
    else if (towardPlayer < -kPi)
        towardPlayer += kTwoPi;
    // The player's bearing decides only the direction. The size stays the random draw, so a sweep
    // may stop short of the player or pass beyond.
    if (towardPlayer < 0.0)
        s.angleChange = -s.angleChange;
    s.length = s.baseLength;
    s.angle = s.baseAngle;
    s.sweepStart = static_cast<float>(now);
    s.sweepDuration =
        static_cast<float>(Uniform(*unit.random, unit.record.sweepTimeMinimum, unit.record.sweepTimeMaximum));
    s.inverseSweepDuration = s.sweepDuration > 0.0f ? 1.0f / s.sweepDuration : 0.0f;
    s.sweepEnd = s.sweepStart + s.sweepDuration;
}

void GroundUnitAttacks::DrawBayPreviews(GroundUnit& unit, const ViewTransform& view)
{
    if (unit.record.launchFlag != 1)
        return;
    for (uint32_t i = 0; i < kBays; i++)
    {
        const LaunchBay& bay = bays[i];
        // A fade of exactly 1 means no preview is running.
        if (unit.record.bayFlag[i] != 1 || !(bay.warningFade < 1.0f) || bay.aircraftImage == nullptr)
            continue;
        double dx = 0.0, dy = 0.0;
        if (!OnScreen(view, bay.x, bay.y, bay.aircraftImage->radius, &dx, &dy))
            continue;
        // During the warning the fourth argument rises from 0.75 to 1 while the last falls from 1
        // to 0.
        bay.aircraftImage->Draw(dx, dy, bay.heading, 1.0 - bay.warningFade / 4.0, PlayFieldFade, bay.warningFade);
    }
}

void GroundUnitAttacks::DrawBeam(GroundUnit& unit, const ViewTransform& view)
{
    const Searchlight& s = searchlight;
    if (s.enabled == 0 || s.active == 0 || unit.images.searchlight == nullptr)
        return;
    // The image is placed by its centre, so half the length along the beam puts its near end on
    // the unit.
    const double cx = unit.x + 0.5 * s.length * std::sin(s.angle);
    const double cy = unit.y + 0.5 * s.length * std::cos(s.angle);
    double dx = 0.0, dy = 0.0;
    if (!OnScreen(view, cx, cy, s.length, &dx, &dy))
        return;
    // Stretches the image's height to the beam's length: 300 over a height of 150 gives 2. Both
    // axes share the scale, so a longer beam is also wider.
    const double scale = s.length * s.inverseImageHeight;
    unit.images.searchlight->DrawScaled(dx, dy, s.angle, scale, scale, PlayFieldGlow, s.intensity);
}
