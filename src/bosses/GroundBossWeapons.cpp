// What a ground boss fires and sends out besides its turrets and tentacles:
// damage smoke, launch bays, flak bursts near the player and the sweeping
// searchlight.
#include "GroundBossWeapons.h"

#include <cmath>

#include "Carrier.h"
#include "EnemyAircraftManager.h"
#include "Collisions.h"
#include "EnemyAircraftList.h"
#include "GroundBoss.h"
#include "ParticleList.h"
#include "RandomNumber.h"
#include "SoundEffects.h"
#include "SpriteImage.h"
#include "Trigonometry.h"
#include "ViewTransform.h"
#include "WorldTables.h"

using namespace GroundBossLayout;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
// Angles in the record are in degrees, while headings and the angles kept here are in radians.
constexpr double kDegrees = 0.017453292519943295;

// Whether a square of half-size `radius` around a screen point meets the visible area.
bool Visible(const ViewTransform& view, double screenX, double screenY, double radius)
{
    // The bottom edge is the smaller y. A square that just touches an edge still counts as
    // visible, so nothing vanishes while part of it shows.
    return screenX + radius >= view.visibleAreaLeft &&
           screenX - radius <= view.visibleAreaRight &&
           screenY + radius >= view.visibleAreaBottom && screenY - radius <= view.visibleAreaTop;
}

} // namespace

void GroundBossWeapons::DrawBayPreviews(const GroundBoss& boss, const ViewTransform& view) const
{
    const GroundBossPropertiesResource& r = boss.properties;
    if (r.launchBaysEnabled != 1)
        return;
    for (uint32_t i = 0; i < kBays; i++)
    {
        const Bay& b = bay[i];
        // A warningFade of 1 is the resting value. LaunchBayStep lowers it only during the
        // warning, so outside that time the bay shows no preview.
        if (r.launchBayUsed[i] != 1 || !(b.warningFade < 1.0) || b.aircraftImage == nullptr)
            continue;
        const double sx = view.ScreenX(b.x), sy = view.ScreenY(b.y);
        if (!Visible(view, sx, sy, b.aircraftImage->radius))
            continue;
        // As warningFade falls from 1 to 0, the fourth argument climbs from 0.75 to 1: halfway, at
        // 0.5, it is 0.875.
        b.aircraftImage->Draw(sx, sy, b.heading, 1.0 - b.warningFade / 4.0, PlayFieldFade, b.warningFade);
    }
}

void GroundBossWeapons::SetUpLaunchBays(GroundBoss& boss, double now)
{
    const GroundBossPropertiesResource& r = boss.properties;
    // LaunchBayStep and the fade both use this value, so it must be set before the bays are
    // scheduled below.
    warningDuration = r.launchInterval * 0.1;
    for (uint32_t i = 0; i < kBays; i++)
    {
        Bay& b = bay[i];
        if (r.launchBayUsed[i] == 1)
        {
            // The random part spreads the bays so that they do not all launch together. With an
            // interval of 60, the first warning starts 60 to 120 from now and the launch follows 6
            // later.
            b.warningStart = now + r.launchInterval * (1.0 + boss.random->Unit());
            b.launchTime = b.warningStart + warningDuration;
            const EnemyAircraftImages* aircraft = boss.enemyAircraftManager != nullptr
                ? boss.enemyAircraftManager->GetAircraftImages(r.launchBayAircraftIndex[i])
                : nullptr;
            // A missing image only suppresses the preview in DrawBayPreviews; the bay still
            // launches on time.
            b.aircraftImage = aircraft != nullptr ? aircraft->normalImage : nullptr;
        }
        else
        {
            b.warningStart = b.launchTime = 0.0;
            b.aircraftImage = nullptr;
        }
        GroundBoss::Place(boss.x, boss.y, boss.hullSin, boss.hullCos, r.launchBayX[i], r.launchBayY[i], &b.x, &b.y);
        b.heading = r.launchBayAngle[i] * kDegrees + boss.hullHeading;
        b.warningFade = 1.0;
    }
}

void GroundBossWeapons::SetUpFlakAndSearchlight(GroundBoss& boss)
{
    const GroundBossPropertiesResource& r = boss.properties;
    flakEnabled = r.attackTrail.used == 1 && r.attackTrail.index != GroundBoss::kNone ? 1 : 0;
    flakSound = r.attackSoundIndex != GroundBoss::kNone ? 1 : 0;
    flakX = boss.x;
    flakY = boss.y;
    flakAccumulator = 0.0;
    flakDistance = Uniform(*boss.random, r.attackRangeMin, r.attackRangeMax);
    flakAngle = boss.random->Unit() * kTwoPi;
    flakActive = 0;
    flakStart = flakEnd = flakNextAllowed = 0.0;
    flakRangeSquared = static_cast<double>(r.attackTriggerDistance) * r.attackTriggerDistance;
    // Four times the square is twice the distance. With a trigger distance of 256, an attack
    // starts below 65536 and is dropped above 262144, which is 512 squared. The gap stops it from
    // flickering on and off at the edge; the searchlight uses the same rule.
    flakTwiceRangeSquared = 4.0 * flakRangeSquared;
    flakRadius = WorldConversions::Of(boss.tables).Distance(r.attackRadius);
    flakRadiusSquared = flakRadius * flakRadius;
    flakDamage = WorldConversions::Of(boss.tables).Damage(r.attackDamage);

    searchlightEnabled = r.glowImageFlag == 1 && boss.images.glow != nullptr ? 1 : 0;
    searchlightSound = searchlightEnabled == 1 && r.glowSoundIndex != GroundBoss::kNone ? 1 : 0;
    searchlightActive = 0;
    searchlightIntensity = r.glowIntensity;
    sweepStart = sweepEnd = 0.0;
    // Harmless values until newSweep in SearchlightStep draws real ones at the start of a sweep.
    sweepDuration = sweepInverse = 1.0;
    searchlightRangeSquared = static_cast<double>(r.glowTriggerDistance) * r.glowTriggerDistance;
    searchlightTwiceRangeSquared = 4.0 * searchlightRangeSquared;
    searchlightImageHeight = boss.images.glow != nullptr ? boss.images.glow->scaledFrameHeight : 0.0;
    // The inverse stays 0 for a missing or empty image, which avoids a division by zero;
    // DrawSearchlight then returns before using it.
    searchlightImageInverse = searchlightImageHeight > 0.0 ? 1.0 / searchlightImageHeight : 0.0;
}

void GroundBossWeapons::SmokeStep(GroundBoss& boss, double dt, bool safe)
{
    const GroundBossPropertiesResource& r = boss.properties;
    // Smoke needs hit points below hitPointsMin, and the flag of the first stage switches all the
    // stages, not just its own.
    if (!(boss.hitPoints < r.hitPointsMin) || r.damageImages[0] != 1 || safe)
        return;
    smokeAccumulator += dt * smokeRate;
    const double whole = std::floor(smokeAccumulator);
    if (!(whole > 0.0))
        return;
    bool started = false;
    // Stages add up: each one whose threshold is above the current hit points gives off its own
    // particle, so smoke thickens as damage grows.
    for (uint32_t i = 0; i < kStages; i++)
        if (r.damageImages[i] == 1 && boss.smokeThreshold[i] > boss.hitPoints)
        {
            double px = 0, py = 0;
            GroundBoss::Place(boss.x, boss.y, boss.hullSin, boss.hullCos, r.smokeX[i], r.smokeY[i], &px, &py);
            if (boss.particleList != nullptr)
                boss.particleList->StartParticle(r.smokeParticleIndex[i], px, py, boss.hullHeading, boss.velocityX,
                                                 boss.velocityY, -1);
            started = true;
        }
    // After a puff one unit is taken and the rest carries over: 2.5 becomes 1.5, and the next step
    // smokes again. When no stage qualified, all whole units go, so 2.5 becomes 0.5 and no backlog
    // bursts out later.
    smokeAccumulator -= started ? 1.0 : whole;
}

void GroundBossWeapons::LaunchBayStep(GroundBoss& boss, double now)
{
    const GroundBossPropertiesResource& r = boss.properties;
    if (r.launchBaysEnabled != 1)
        return;
    for (uint32_t i = 0; i < kBays; i++)
    {
        if (r.launchBayUsed[i] != 1)
            continue;
        Bay& b = bay[i];
        // With no list or a full one the bay skips its launch, and the lines at the end of the
        // loop push its times a full interval ahead of now. No missed launches are saved up.
        const bool full = boss.enemyAircraftList == nullptr ||
            boss.enemyAircraftList->numberObjects >= boss.enemyAircraftList->activeLimit;
        if (!full)
        {
            // Place and heading are refreshed on each step, so the preview follows the hull and
            // the aircraft starts from where the bay is now.
            GroundBoss::Place(boss.x, boss.y, boss.hullSin, boss.hullCos, r.launchBayX[i], r.launchBayY[i], &b.x, &b.y);
            b.heading = r.launchBayAngle[i] * kDegrees + boss.hullHeading;
            if (now < b.launchTime)
            {
                // With a warning of 6, three units after warningStart the fade is 1 - 3 / 6 = 0.5.
                // The test on warningDuration guards the division.
                if (now > b.warningStart && warningDuration > 0.0)
                    b.warningFade = 1.0 - (now - b.warningStart) / warningDuration;
                continue;
            }
            // Back to the resting value before the launch, so that the preview is gone once the
            // real aircraft is there.
            b.warningFade = 1.0;
            const CarrierLaunch launch = CarrierLaunchValues(boss.carrier);
            boss.enemyAircraftList->StartEnemyAircraft(r.launchBayAircraftIndex[i], b.x, b.y, b.heading, 32.0,
                                                  launch.present, launch.x, launch.y, launch.heading, launch.halfSize,
                                                  launch.minX, launch.maxX, launch.minY, launch.maxY, true, nullptr);
        }
        // Only the first launch has a random part. From here on launches are 1.1 intervals apart:
        // 66 for an interval of 60.
        b.warningStart = now + r.launchInterval;
        b.launchTime = b.warningStart + warningDuration;
    }
}

// Runs as a cycle: idle, then a chosen point with a start and an end time, then waiting, then
// bursts until flakEnd, then a pause. The point is kept as a distance and an angle from the boss,
// so it moves along with it.
void GroundBossWeapons::FlakStep(GroundBoss& boss, double dt, double now, double distanceSquared)
{
    const GroundBossPropertiesResource& r = boss.properties;
    if (flakEnabled == 0)
        return;
    if (flakActive == 0)
    {
        if (!(distanceSquared < flakRangeSquared) || !(now > flakNextAllowed))
            return;
        double delay = 0.0;
        // Mode 1 ignores the player's position and picks any direction around the boss; the other
        // modes work from the player's course.
        if (r.attackAimMode == 1)
        {
            flakDistance = Uniform(*boss.random, r.attackRangeMin, r.attackRangeMax);
            flakAngle = boss.random->Unit() * kTwoPi;
            delay = Uniform(*boss.random, r.attackTimeMin, r.attackTimeMax);
        }
        else
        {
            const double Dx = boss.targetX - boss.x, Dy = boss.targetY - boss.y;
            const double Vx = boss.targetVelocityX, Vy = boss.targetVelocityY;
            // With the player at D from the boss and moving at V, the squared distance after time
            // t is a*t*t + b*t + D*D. Its minimum, the closest approach, is at t = -b / (2a). A
            // player standing still has a = 0, so t stays 0 and the aim is the present position.
            const double a = Vx * Vx + Vy * Vy, b = 2.0 * (Dx * Vx + Dy * Vy);
            double t = 0.0;
            if (a > 0.0)
            {
                if (r.attackAimMode == 3)
                {
                    const double reach = r.attackRangeMax;
                    // Mode 3 seeks the moment the player crosses the circle of radius
                    // attackRangeMax. A negative q means the course misses the circle, and the
                    // closest approach is used instead.
                    const double q = b * b - 4.0 * a * (Dx * Dx + Dy * Dy - reach * reach);
                    if (q < 0.0)
                        t = -b / (2.0 * a);
                    else
                    {
                        // As a is positive, t2 is the earlier crossing. With D = (0, -300), V =
                        // (0, 100) and a reach of 192, t1 is 4.92 and t2 is 1.08; both lie ahead,
                        // so the entry at 1.08 is taken. From inside the circle t2 is negative and
                        // t1, the way out, is used.
                        const double t1 = (-b + std::sqrt(q)) / (2.0 * a), t2 = (-b - std::sqrt(q)) / (2.0 * a);
                        t = t1 > 0.0 && t2 > 0.0 ? t2 : t1;
                    }
                }
                else
                    t = -b / (2.0 * a);
            }
            const double Px = boss.targetX + t * Vx, Py = boss.targetY + t * Vy;
            flakDistance = std::hypot(Px - boss.x, Py - boss.y);
            // Angles here run from the +y axis toward +x, because positions are built with sine
            // for x and cosine for y. A point straight along +x has atan2 = 0 and gets pi / 2,
            // whose sine is 1.
            flakAngle = kPi / 2.0 - std::atan2(Py - boss.y, Px - boss.x);
            // Mode 3 gets its travel time back from whichever velocity component is not zero, so
            // the bursts start as the player reaches the point.
            if (r.attackAimMode == 3)
                delay = Vx != 0.0 ? (Px - boss.targetX) / Vx : Vy != 0.0 ? (Py - boss.targetY) / Vy : 0.0;
            else
                delay = Uniform(*boss.random, r.attackTimeMin, r.attackTimeMax);
        }
        flakStart = now + delay;
        flakEnd = flakStart + Uniform(*boss.random, r.attackTimeMin, r.attackTimeMax);
        flakActive = 1;
        // With this cleared, an attack dropped by distance can start anew as soon as the player is
        // back in range; a finished one sets a pause instead.
        flakNextAllowed = 0.0;
        if (flakSound == 1 && boss.soundEffects != nullptr)
        {
            double unused = 0.0;
            boss.soundEffects->PlayLocalizedSound(r.attackSoundIndex, boss.x, boss.y, soundEffectsPriorityHigh, &unused,
                                                  delay, nullptr, false);
        }
        return;
    }
    if (!(distanceSquared <= flakTwiceRangeSquared))
    {
        flakActive = 0; // left twice the range: no pause
        return;
    }
    if (now > flakEnd)
    {
        flakActive = 0;
        flakNextAllowed = now + Uniform(*boss.random, r.attackPauseMin, r.attackPauseMax);
        return;
    }
    if (!(now > flakStart))
        return;
    flakAccumulator += dt * r.attackTrailRate;
    // The centre is worked out afresh on each step. The scatter below is added to these same
    // fields and would otherwise pile up and let the point wander.
    flakX = boss.x + flakDistance * Trigonometry::Sin(flakAngle);
    flakY = boss.y + flakDistance * Trigonometry::Cos(flakAngle);
    // At most one particle per step; the remainder stays in the accumulator for the following
    // steps.
    if (flakAccumulator >= 1.0)
    {
        const double spread = flakRadius * boss.random->Unit();
        const double phi = boss.random->Unit() * kTwoPi;
        flakX += spread * std::sin(phi);
        flakY += spread * std::cos(phi);
        if (boss.particleList != nullptr)
            boss.particleList->StartParticle(r.attackTrail.index, flakX, flakY, flakAngle, boss.velocityX,
                                             boss.velocityY, -1);
        flakAccumulator -= 1.0;
    }
    // The collision circle is added on each step of the burst, not just on those with a new
    // particle, so the area stays harmful in between.
    if (boss.collisions != nullptr)
        boss.collisions->AddLargeUnit(flakX, flakY, flakRadius, static_cast<uint16_t>(boss.slotNumber),
                                      GroundBoss::kFlakKind);
}

void GroundBossWeapons::SearchlightStep(GroundBoss& boss, double now, double distanceSquared, bool safe)
{
    const GroundBossPropertiesResource& r = boss.properties;
    if (searchlightEnabled == 0)
        return;
    // Draws the timing only. Callers set the base and change values themselves, and the inverse is
    // stored so the easing below needs no division.
    auto newSweep = [&] {
        sweepStart = now;
        sweepDuration = Uniform(*boss.random, r.glowTimeMin, r.glowTimeMax);
        sweepInverse = sweepDuration > 0.0 ? 1.0 / sweepDuration : 1.0;
        sweepEnd = now + sweepDuration;
    };
    if (searchlightActive == 0)
    {
        if (!(distanceSquared < searchlightRangeSquared) || safe)
            return;
        searchlightActive = 1;
        // The light starts at half a drawn range and grows toward a full one: draws of 160 and 180
        // give a base of 80 and a change of 100.
        searchlightBaseLength = Uniform(*boss.random, r.attackRangeMin, r.attackRangeMax) * 0.5;
        searchlightBaseAngle = boss.random->Unit() * kTwoPi;
        searchlightLengthChange = Uniform(*boss.random, r.attackRangeMin, r.attackRangeMax) - searchlightBaseLength;
        // The first sweep turns to a random side; the player's position counts only from the
        // second one on.
        const double sign = boss.random->Unit() >= 0.5 ? 1.0 : -1.0;
        searchlightAngleChange = sign * Uniform(*boss.random, r.glowSweepMin, r.glowSweepMax) * kDegrees;
        searchlightLength = searchlightBaseLength;
        searchlightAngle = searchlightBaseAngle;
        newSweep();
        if (searchlightSound == 1 && boss.soundEffects != nullptr)
            boss.soundEffects->PlayLocalizedSound(r.glowSoundIndex, boss.x, boss.y, soundEffectsPriorityHigh, nullptr,
                                                  0.0, nullptr, false);
        return;
    }
    if (!(distanceSquared <= searchlightTwiceRangeSquared) || safe)
    {
        searchlightActive = 0;
        return;
    }
    if (now > sweepEnd)
    {
        // The finished change is folded into the base, so the next sweep begins exactly where this
        // one ended and the light does not jump.
        searchlightBaseAngle += searchlightAngleChange;
        if (searchlightBaseAngle >= kTwoPi)
            searchlightBaseAngle -= kTwoPi;
        else if (searchlightBaseAngle < 0.0)
            searchlightBaseAngle += kTwoPi;
        searchlightBaseLength += searchlightLengthChange;
        searchlightLengthChange = Uniform(*boss.random, r.attackRangeMin, r.attackRangeMax) - searchlightBaseLength;
        // The size is drawn at random and only its sign comes from the player, so a sweep may stop
        // short of the player or swing past.
        const double size = Uniform(*boss.random, r.glowSweepMin, r.glowSweepMax) * kDegrees;
        // The difference is brought within half a turn to find the shorter way round. With the
        // base at 6.0 and the player at 0.2 it is -5.8, which becomes about 0.48, so the light
        // turns forward across zero.
        double delta = (kPi / 2.0 - std::atan2(boss.targetY - boss.y, boss.targetX - boss.x)) - searchlightBaseAngle;
        if (delta > kPi)
            delta -= kTwoPi;
        else if (delta < -kPi)
            delta += kTwoPi;
        // Every sweep turns toward the player's side.
        searchlightAngleChange = delta < 0.0 ? -size : size;
        searchlightLength = searchlightBaseLength;
        searchlightAngle = searchlightBaseAngle;
        newSweep();
        return;
    }
    // t runs from 0 to pi over the sweep, so ease goes from 0 to 1, slow at both ends: about 0.15
    // after a quarter of the time and 0.5 at half.
    const double t = (now - sweepStart) * kPi * sweepInverse;
    const double ease = (1.0 - Trigonometry::Cos(t)) / 2.0;
    searchlightLength = searchlightBaseLength + searchlightLengthChange * ease;
    searchlightAngle = searchlightBaseAngle + searchlightAngleChange * ease;
}

void GroundBossWeapons::DrawSearchlight(const GroundBoss& boss, const ViewTransform& view) const
{
    if (!boss.objectActive ||
        (boss.state != GroundBoss::kAlive && boss.state != GroundBoss::kHit && boss.state != GroundBoss::kTestPose) ||
        searchlightActive == 0 || boss.images.glow == nullptr || searchlightImageHeight <= 0.0)
        return;
    const double r = searchlightLength, a = searchlightAngle;
    // The image is drawn around its centre, so it is placed half a length out; its near end then
    // sits on the boss.
    const double cx = boss.x + r / 2.0 * Trigonometry::Sin(a), cy = boss.y + r / 2.0 * Trigonometry::Cos(a);
    const double sx = view.ScreenX(cx), sy = view.ScreenY(cy);
    if (!Visible(view, sx, sy, r))
        return;
    // Scaling by length over image height makes the picture as long as the light: a length of 192
    // with a height of 128 gives 1.5, and the width grows with it.
    const double scale = r * searchlightImageInverse;
    boss.images.glow->DrawScaled(sx, sy, a, scale, scale, PlayFieldGlow, searchlightIntensity);
}
