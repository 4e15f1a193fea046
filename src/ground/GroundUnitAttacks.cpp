// What a ground unit does besides its turrets: the smoke of its damage
// stages, the launch bays that send out enemy aircraft after a fading
// preview, flak bursts near the player that hurt the player's aircraft inside
// them, and a searchlight beam that sweeps toward the player. All of it stops
// while the units are frozen and when the unit dies.
#include <cmath>

#include "Carrier.h"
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

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kDegrees = 0.017453292519943295;

// The display point of a map point, and whether a square of half size
// `radius` around it overlaps the visible area.
bool OnScreen(const ViewTransform& view, double mapX, double mapY, double radius, double* displayX, double* displayY)
{
    *displayX = mapX - view.shipTargetX + view.shipTargetDisplayX;
    *displayY = mapY - view.shipTargetY + view.shipTargetDisplayY;
    return view.visibleAreaLeft < *displayX + radius && *displayX - radius < view.visibleAreaRight &&
           view.visibleAreaBottom < *displayY + radius && *displayY - radius < view.visibleAreaTop;
}

} // namespace

void GroundUnit::SetUpAttacks()
{
    const double now = Now();
    const double interval = record.launchInterval;
    warningDuration = static_cast<float>(0.1 * interval);
    for (uint32_t i = 0; i < kBays; i++)
    {
        LaunchBay& bay = bays[i];
        if (record.bayFlag[i] == 1)
        {
            bay.warningStart = static_cast<float>(now + interval + interval * random->Unit());
            bay.launchTime = bay.warningStart + warningDuration;
            const EnemyAircraftImages* aircraftImages =
                enemyAircraftManager != nullptr ? enemyAircraftManager->GetAircraftImages(record.bayAircraftIndex[i])
                                                : nullptr;
            bay.aircraftImage = aircraftImages != nullptr ? aircraftImages->normalImage : nullptr;
        }
        else
        {
            bay.warningStart = bay.launchTime = 0.0f;
            bay.aircraftImage = nullptr;
        }
        const double bx = record.bayX[i], by = record.bayY[i];
        bay.x = static_cast<float>(x + bx * headingCos + by * headingSin);
        bay.y = static_cast<float>(y - bx * headingSin + by * headingCos);
        bay.heading = static_cast<float>(record.bayAngle[i] * kDegrees + heading);
        bay.warningFade = 1.0f;
    }

    const WorldConversions& conversions = WorldConversions::Of(tables);
    flak = Flak{};
    flak.enabled = record.flakFlag == 1 && record.flakParticleIndex != kNone ? 1 : 0;
    flak.soundOn = record.flakSoundIndex != kNone ? 1 : 0;
    flak.x = static_cast<float>(x);
    flak.y = static_cast<float>(y);
    flak.distance = static_cast<float>(Uniform(*random, record.reachMinimum, record.reachMaximum));
    flak.angle = static_cast<float>(random->Angle());
    const double radius = conversions.Distance(record.flakRadius);
    flak.radius = static_cast<float>(radius);
    flak.radiusSquared = static_cast<float>(radius * radius);
    flak.rangeSquared = record.flakRange * record.flakRange;
    flak.twiceRangeSquared = 4.0f * flak.rangeSquared;
    flak.damagePerSecond = static_cast<float>(conversions.Damage(record.flakDamage));

    searchlight = Searchlight{};
    searchlight.enabled = record.searchlightFlag == 1 && images.searchlight != nullptr ? 1 : 0;
    searchlight.intensity = record.searchlightIntensity;
    searchlight.rangeSquared = record.searchlightRange * record.searchlightRange;
    searchlight.twiceRangeSquared = 4.0f * searchlight.rangeSquared;
    if (images.searchlight != nullptr && images.searchlight->scaledHeight > 0.0)
    {
        searchlight.imageHeight = static_cast<float>(images.searchlight->scaledHeight);
        searchlight.inverseImageHeight = 1.0f / searchlight.imageHeight;
    }
    searchlight.soundOn = searchlight.enabled != 0 && record.searchlightSoundIndex != kNone ? 1 : 0;
}

void GroundUnit::Smoke()
{
    if (!(hitPoints < record.hitPointsMinimum) || record.damageStageFlag[0] != 1 || InsideCarrierZone(x, y))
        return;
    smokeAccumulator += static_cast<float>(FrameTime() * smokeRate);
    const int32_t n = static_cast<int32_t>(smokeAccumulator);
    if (n <= 0)
        return;
    bool started = false;
    for (uint32_t i = 0; i < kDamageStages; i++)
    {
        if (record.damageStageFlag[i] != 1 || !(damageThreshold[i] > hitPoints))
            continue;
        const double sx = record.damageStageX[i], sy = record.damageStageY[i];
        if (particleList != nullptr)
            particleList->StartParticle(record.damageStageParticleIndex[i], x + sx * headingCos + sy * headingSin,
                                        y - sx * headingSin + sy * headingCos, heading, velocityX, velocityY, -1,
                                        nullptr, nullptr, nullptr, nullptr);
        started = true;
    }
    smokeAccumulator -= started ? 1.0f : static_cast<float>(n);
}

void GroundUnit::UpdateLaunchBays()
{
    if (record.launchFlag != 1)
        return;
    const double now = Now();
    const bool room = enemyAircraftList != nullptr && enemyAircraftList->numberObjects < enemyAircraftList->activeLimit;
    for (uint32_t i = 0; i < kBays; i++)
    {
        if (record.bayFlag[i] != 1)
            continue;
        LaunchBay& bay = bays[i];
        bool reschedule = !room;
        if (room)
        {
            const double bx = record.bayX[i], by = record.bayY[i];
            bay.x = static_cast<float>(x + bx * headingCos + by * headingSin);
            bay.y = static_cast<float>(y - bx * headingSin + by * headingCos);
            bay.heading = static_cast<float>(record.bayAngle[i] * kDegrees + heading);
            if (now >= bay.launchTime)
            {
                bay.warningFade = 1.0f;
                const CarrierLaunch launch = CarrierLaunchValues(carrier);
                enemyAircraftList->StartEnemyAircraft(
                    record.bayAircraftIndex[i], bay.x, bay.y, bay.heading, 32.0, launch.present, launch.x, launch.y,
                    launch.heading, launch.halfSize, launch.minX, launch.maxX, launch.minY, launch.maxY, true, nullptr);
                reschedule = true;
            }
            else if (now > bay.warningStart && warningDuration > 0.0f)
                bay.warningFade = static_cast<float>(1.0 - (now - bay.warningStart) / warningDuration);
        }
        if (reschedule)
        {
            bay.warningStart = static_cast<float>(now + record.launchInterval);
            bay.launchTime = bay.warningStart + warningDuration;
        }
    }
}

void GroundUnit::StartFlakBurst(double now)
{
    double delay = 0.0;
    if (record.flakAimMode == 1)
    {
        flak.distance = static_cast<float>(Uniform(*random, record.reachMinimum, record.reachMaximum));
        flak.angle = static_cast<float>(random->Angle());
        delay = Uniform(*random, record.flakTimeMinimum, record.flakTimeMaximum);
    }
    else
    {
        const double px = playerX, py = playerY, vx = playerVelocityX, vy = playerVelocityY;
        const double dx = px - x, dy = py - y;
        const double a = vx * vx + vy * vy, b = 2.0 * (dx * vx + dy * vy);
        const double reach = record.reachMaximum;
        const double c = dx * dx + dy * dy - reach * reach;
        double t = 0.0;
        if (a > 0.0)
        {
            const double discriminant = b * b - 4.0 * a * c;
            if (record.flakAimMode == 3 && discriminant >= 0.0)
            {
                const double root = std::sqrt(discriminant);
                const double t1 = (-b + root) / (2.0 * a), t2 = (-b - root) / (2.0 * a);
                t = t1 > 0.0 && t2 > 0.0 ? t2 : t1;
            }
            else
                t = -b / (2.0 * a);
        }
        // A player who does not move is aimed at where it is.
        const double targetX = px + vx * t, targetY = py + vy * t;
        flak.distance = static_cast<float>(std::hypot(targetX - x, targetY - y));
        flak.angle = static_cast<float>(kPi / 2.0 - std::atan2(targetY - y, targetX - x));
        if (record.flakAimMode == 3)
            delay = vx != 0.0 ? (targetX - px) / vx : (vy != 0.0 ? (targetY - py) / vy : 0.0);
        else
            delay = Uniform(*random, record.flakTimeMinimum, record.flakTimeMaximum);
    }
    flak.startTime = static_cast<float>(now + delay);
    flak.endTime =
        static_cast<float>(flak.startTime + Uniform(*random, record.flakTimeMinimum, record.flakTimeMaximum));
    flak.nextAllowedTime = 0.0f;
    flak.active = 1;
    if (flak.soundOn != 0 && soundEffects != nullptr)
    {
        double duration = 0.0;
        soundEffects->PlayLocalizedSound(record.flakSoundIndex, x, y, static_cast<SoundEffectsPriority>(1), &duration,
                                         delay, nullptr, false);
    }
}

void GroundUnit::UpdateFlak()
{
    if (flak.enabled == 0)
        return;
    const double now = Now();
    const double dx = playerX - x, dy = playerY - y;
    const double d2 = dx * dx + dy * dy;
    if (flak.active == 0)
    {
        if (d2 < flak.rangeSquared && now > flak.nextAllowedTime)
            StartFlakBurst(now);
        return;
    }
    if (d2 > flak.twiceRangeSquared)
    {
        flak.active = 0;
        return;
    }
    if (now > flak.endTime)
    {
        flak.active = 0;
        flak.nextAllowedTime =
            static_cast<float>(now + Uniform(*random, record.flakPauseMinimum, record.flakPauseMaximum));
        return;
    }
    if (!(now > flak.startTime))
        return;
    flak.accumulator += static_cast<float>(FrameTime() * record.flakParticleRate);
    flak.x = static_cast<float>(x + flak.distance * std::sin(flak.angle));
    flak.y = static_cast<float>(y + flak.distance * std::cos(flak.angle));
    if (flak.accumulator >= 1.0f)
    {
        const double r = flak.radius * random->Unit();
        const double a = random->Angle();
        flak.x = static_cast<float>(flak.x + r * std::sin(a));
        flak.y = static_cast<float>(flak.y + r * std::cos(a));
        if (particleList != nullptr)
            particleList->StartParticle(record.flakParticleIndex, flak.x, flak.y, flak.angle, velocityX, velocityY, -1,
                                        nullptr, nullptr, nullptr, nullptr);
        flak.accumulator -= 1.0f;
    }
    if (collisions != nullptr)
        collisions->AddLargeUnit(flak.x, flak.y, flak.radius, static_cast<uint16_t>(slotNumber),
                                 kFlakCollisionFamily);
}

void GroundUnit::UpdateSearchlight()
{
    if (searchlight.enabled == 0)
        return;
    Searchlight& s = searchlight;
    const double now = Now();
    const double dx = playerX - x, dy = playerY - y;
    const double d2 = dx * dx + dy * dy;
    const bool inside = InsideCarrierZone(x, y);
    if (s.active == 0)
    {
        if (!(d2 < s.rangeSquared) || inside)
            return;
        s.active = 1;
        s.baseLength = static_cast<float>(Uniform(*random, record.reachMinimum, record.reachMaximum) * 0.5);
        s.baseAngle = static_cast<float>(random->Angle());
        s.lengthChange = static_cast<float>(Uniform(*random, record.reachMinimum, record.reachMaximum) - s.baseLength);
        const double sign = random->Unit() >= 0.5 ? 1.0 : -1.0;
        s.angleChange =
            static_cast<float>(sign * Uniform(*random, record.sweepMinimum, record.sweepMaximum) * kDegrees);
        s.length = s.baseLength;
        s.angle = s.baseAngle;
        s.sweepStart = static_cast<float>(now);
        s.sweepDuration = static_cast<float>(Uniform(*random, record.sweepTimeMinimum, record.sweepTimeMaximum));
        s.inverseSweepDuration = s.sweepDuration > 0.0f ? 1.0f / s.sweepDuration : 0.0f;
        s.sweepEnd = s.sweepStart + s.sweepDuration;
        if (s.soundOn != 0 && soundEffects != nullptr)
            soundEffects->PlayLocalizedSound(record.searchlightSoundIndex, x, y, static_cast<SoundEffectsPriority>(1),
                                             nullptr, 0.0, nullptr, false);
        return;
    }
    if (d2 > s.twiceRangeSquared || inside)
    {
        s.active = 0;
        return;
    }
    if (now <= s.sweepEnd)
    {
        const double f = (1.0 - std::cos((now - s.sweepStart) * kPi * s.inverseSweepDuration)) / 2.0;
        s.length = static_cast<float>(s.baseLength + s.lengthChange * f);
        s.angle = static_cast<float>(s.baseAngle + s.angleChange * f);
        return;
    }
    double base = s.baseAngle + s.angleChange;
    if (base < 0.0)
        base += kTwoPi;
    else if (base >= kTwoPi)
        base -= kTwoPi;
    s.baseAngle = static_cast<float>(base);
    s.baseLength += s.lengthChange;
    s.lengthChange = static_cast<float>(Uniform(*random, record.reachMinimum, record.reachMaximum) - s.baseLength);
    s.angleChange = static_cast<float>(Uniform(*random, record.sweepMinimum, record.sweepMaximum) * kDegrees);
    double towardPlayer = kPi / 2.0 - std::atan2(dy, dx) - s.baseAngle;
    if (towardPlayer > kPi)
        towardPlayer -= kTwoPi;
    else if (towardPlayer < -kPi)
        towardPlayer += kTwoPi;
    if (towardPlayer < 0.0)
        s.angleChange = -s.angleChange;
    s.length = s.baseLength;
    s.angle = s.baseAngle;
    s.sweepStart = static_cast<float>(now);
    s.sweepDuration = static_cast<float>(Uniform(*random, record.sweepTimeMinimum, record.sweepTimeMaximum));
    s.inverseSweepDuration = s.sweepDuration > 0.0f ? 1.0f / s.sweepDuration : 0.0f;
    s.sweepEnd = s.sweepStart + s.sweepDuration;
}

void GroundUnit::DrawBayPreviews(const ViewTransform& view)
{
    if (record.launchFlag != 1)
        return;
    for (uint32_t i = 0; i < kBays; i++)
    {
        const LaunchBay& bay = bays[i];
        if (record.bayFlag[i] != 1 || !(bay.warningFade < 1.0f) || bay.aircraftImage == nullptr)
            continue;
        double dx = 0.0, dy = 0.0;
        if (!OnScreen(view, bay.x, bay.y, bay.aircraftImage->radius, &dx, &dy))
            continue;
        bay.aircraftImage->Draw(dx, dy, bay.heading, 1.0 - bay.warningFade / 4.0, PlayFieldFade, bay.warningFade);
    }
}

void GroundUnit::DrawBeam(const ViewTransform& view)
{
    const Searchlight& s = searchlight;
    if (s.enabled == 0 || s.active == 0 || images.searchlight == nullptr)
        return;
    const double cx = x + 0.5 * s.length * std::sin(s.angle);
    const double cy = y + 0.5 * s.length * std::cos(s.angle);
    double dx = 0.0, dy = 0.0;
    if (!OnScreen(view, cx, cy, s.length, &dx, &dy))
        return;
    const double scale = s.length * s.inverseImageHeight;
    images.searchlight->DrawScaled(dx, dy, s.angle, scale, scale, PlayFieldGlow, s.intensity);
}
