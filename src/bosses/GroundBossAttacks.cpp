// What a ground boss does besides its turrets and tentacles: damage smoke,
// launch bays, flak bursts near the player, the sweeping searchlight, and its
// pilot's radio messages.
#include <cmath>

#include "Carrier.h"
#include "Collisions.h"
#include "EnemyAircraftList.h"
#include "GroundBoss.h"
#include "HudItems.h"
#include "ParticleList.h"
#include "RandomNumber.h"
#include "SoundEffects.h"
#include "SpriteImage.h"
#include "ViewTransform.h"
#include "Trigonometry.h"
#include "WorldTables.h"

using namespace GroundBossLayout;

namespace {

// Turns the boss's record into timed effects: each step function compares the caller's clock,
// frame time or squared player distance with state it kept from earlier steps. The two set-up
// functions derive switches, squared ranges and first values from `properties`, so they have to
// run before the steps that read them. Smoke and flak particles are paced by accumulators, while
// launches, flak phases, light sweeps and messages wait for absolute times. Flak, searchlight and
// radio draw from the world's one generator, so adding, removing or reordering a draw changes what
// follows.
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kDegrees = 0.017453292519943295;

// The values index `messageEnabled` and the local `messages` arrays in InitializePilotInteraction
// and Speak, so all three orders must stay the same.
enum Message : uint32_t
{
    kFirstSight = 0,
    kOffScreen = 1,
    kRepeated = 2,
    kDestruction = 3
};

} // namespace

// Needs `properties`, `images`, `tables`, `random` and the position in place, since the values
// below are computed from them once and not refreshed by the steps.
void GroundBoss::SetUpFlakAndSearchlight()
{
    const GroundBossPropertiesResource& r = properties;
    flakEnabled = r.attackTrail.used == 1 && r.attackTrail.index != kNone ? 1 : 0;
    flakSound = r.attackSoundIndex != kNone ? 1 : 0;
    flakX = x;
    flakY = y;
    flakAccumulator = 0.0;
    // Distance and angle are drawn even when flak is disabled, so the generator advances by the
    // same number of draws here whatever the record says.
    flakDistance = Uniform(*random, r.attackRangeMin, r.attackRangeMax);
    flakAngle = random->Unit() * kTwoPi;
    flakActive = 0;
    flakStart = flakEnd = flakNextAllowed = 0.0;
    flakRangeSquared = static_cast<double>(r.attackTriggerDistance) * r.attackTriggerDistance;
    // Distances are compared squared to avoid a root, so a factor of 4 means twice the range: a
    // trigger distance of 500 gives 250000 to start and 1000000, which is 1000 squared, to stop.
    flakTwiceRangeSquared = 4.0 * flakRangeSquared;
    flakRadius = WorldConversions::Of(tables).Distance(r.attackRadius);
    flakRadiusSquared = flakRadius * flakRadius;
    flakDamage = WorldConversions::Of(tables).Damage(r.attackDamage);

    searchlightEnabled = r.glowImageFlag == 1 && images.glow != nullptr ? 1 : 0;
    // Reads `searchlightEnabled`, so it must follow the line above; a light without an image gets
    // no sound either.
    searchlightSound = searchlightEnabled == 1 && r.glowSoundIndex != kNone ? 1 : 0;
    searchlightActive = 0;
    searchlightIntensity = r.glowIntensity;
    sweepStart = sweepEnd = 0.0;
    sweepDuration = sweepInverse = 1.0;
    searchlightRangeSquared = static_cast<double>(r.glowTriggerDistance) * r.glowTriggerDistance;
    searchlightTwiceRangeSquared = 4.0 * searchlightRangeSquared;
    searchlightImageHeight = images.glow != nullptr ? images.glow->scaledFrameHeight : 0.0;
    // A missing or zero-height image gives an inverse of 0 instead of a division by zero.
    searchlightImageInverse = searchlightImageHeight > 0.0 ? 1.0 / searchlightImageHeight : 0.0;
}

// Emits at most one particle per damage stage in a step, and only below the record's hit point
// limit. The first stage's switch also gates the whole effect: without it the other stages stay
// silent.
void GroundBoss::SmokeStep(double dt, bool safe)
{
    const GroundBossPropertiesResource& r = properties;
    if (!(hitPoints < r.hitPointsMin) || r.damageImages[0] != 1 || safe)
        return;
    smokeAccumulator += dt * smokeRate;
    const double whole = std::floor(smokeAccumulator);
    if (!(whole > 0.0))
        return;
    bool started = false;
    // Stages add up: each one whose threshold lies above the current hit points smokes from its
    // own spot on the hull, so a badly hurt boss can smoke in several places at once.
    for (uint32_t i = 0; i < kStages; i++)
        if (r.damageImages[i] == 1 && smokeThreshold[i] > hitPoints)
        {
            double px = 0, py = 0;
            Place(x, y, hullSin, hullCos, r.smokeX[i], r.smokeY[i], &px, &py);
            if (particleList != nullptr)
                particleList->StartParticle(r.smokeParticleIndex[i], px, py, hullHeading, velocityX, velocityY, -1);
            started = true;
        }
    // After a puff only 1 is taken off, so a backlog is worked off one step at a time: 2.5 becomes
    // 1.5 and the next step puffs again. If no stage qualified, the whole part goes and 2.5
    // becomes 0.5, so no burst is saved up for later.
    smokeAccumulator -= started ? 1.0 : whole;
}

// Each used bay cycles through an interval, a warning and a launch, on its own times. The place
// and heading are recomputed from the hull before the time check, so a waiting bay follows the
// moving boss.
void GroundBoss::LaunchBayStep(double now)
{
    const GroundBossPropertiesResource& r = properties;
    if (r.launchBaysEnabled != 1)
        return;
    for (uint32_t i = 0; i < kBays; i++)
    {
        if (r.launchBayUsed[i] != 1)
            continue;
        Bay& b = bay[i];
        // A missing list counts as full, which also keeps the launch below from using a null
        // pointer.
        const bool full =
            enemyAircraftList == nullptr || enemyAircraftList->numberObjects >= enemyAircraftList->activeLimit;
        if (!full)
        {
            Place(x, y, hullSin, hullCos, r.launchBayX[i], r.launchBayY[i], &b.x, &b.y);
            b.heading = r.launchBayAngle[i] * kDegrees + hullHeading;
            if (now < b.launchTime)
            {
                // The fade falls from 1 at the start of the warning to 0 at the launch: half a
                // second into a two-second warning it is 0.75. The duration test prevents a
                // division by zero.
                if (now > b.warningStart && warningDuration > 0.0)
                    b.warningFade = 1.0 - (now - b.warningStart) / warningDuration;
                continue;
            }
            b.warningFade = 1.0;
            const CarrierLaunch launch = CarrierLaunchValues(carrier);
            enemyAircraftList->StartEnemyAircraft(r.launchBayAircraftIndex[i], b.x, b.y, b.heading, 32.0,
                                                  launch.present, launch.x, launch.y, launch.heading, launch.halfSize,
                                                  launch.minX, launch.maxX, launch.minY, launch.maxY, true, nullptr);
        }
        // Reached after a launch and also when the list is full. A full list therefore keeps
        // pushing the launch back, and once there is room the bay still waits a whole interval
        // plus warning.
        b.warningStart = now + r.launchInterval;
        b.launchTime = b.warningStart + warningDuration;
    }
}

// Moves through idle, waiting for `flakStart`, firing until `flakEnd`, and a pause. The aim is
// chosen once on leaving idle, as a distance and angle from the boss, so the burst area then moves
// with the boss and does not track the player.
void GroundBoss::FlakStep(double dt, double now, double distanceSquared)
{
    const GroundBossPropertiesResource& r = properties;
    if (flakEnabled == 0)
        return;
    if (flakActive == 0)
    {
        if (!(distanceSquared < flakRangeSquared) || !(now > flakNextAllowed))
            return;
        double delay = 0.0;
        if (r.attackAimMode == 1)
        {
            flakDistance = Uniform(*random, r.attackRangeMin, r.attackRangeMax);
            flakAngle = random->Unit() * kTwoPi;
            delay = Uniform(*random, r.attackTimeMin, r.attackTimeMax);
        }
        else
        {
            // The player's path is taken as a straight line D + tV. Its squared distance from the
            // boss is a quadratic in t with leading terms a and b, smallest at t = -b / 2a. A
            // player standing still has a = 0 and keeps t = 0, so the aim is the present position.
            const double Dx = targetX - x, Dy = targetY - y;
            const double Vx = targetVelocityX, Vy = targetVelocityY;
            const double a = Vx * Vx + Vy * Vy, b = 2.0 * (Dx * Vx + Dy * Vy);
            double t = 0.0;
            if (a > 0.0)
            {
                if (r.attackAimMode == 3)
                {
                    const double reach = r.attackRangeMax;
                    // Discriminant for the path crossing the circle of radius `reach`. With D =
                    // (300, 0), V = (-100, 0) and reach 200, a is 10000, b is -60000 and q is
                    // 1.6e9, giving t1 = 5 and t2 = 1. A negative q means the line misses the
                    // circle, and the closest point is used instead.
                    const double q = b * b - 4.0 * a * (Dx * Dx + Dy * Dy - reach * reach);
                    if (q < 0.0)
                        t = -b / (2.0 * a);
                    else
                    {
                        const double t1 = (-b + std::sqrt(q)) / (2.0 * a), t2 = (-b - std::sqrt(q)) / (2.0 * a);
                        // t2 is the smaller root because a is positive. With both ahead it is the
                        // entry into the circle, 1 in the example; from inside the circle t2 is
                        // negative and t1, the exit, is taken.
                        t = t1 > 0.0 && t2 > 0.0 ? t2 : t1;
                    }
                }
                else
                    t = -b / (2.0 * a);
            }
            const double Px = targetX + t * Vx, Py = targetY + t * Vy;
            flakDistance = std::hypot(Px - x, Py - y);
            // Converts the mathematical angle to one measured from the +y axis toward +x, which is
            // why the burst position later takes sine for x and cosine for y. A point straight
            // along +x gives pi / 2.
            flakAngle = kPi / 2.0 - std::atan2(Py - y, Px - x);
            // Recovers t from whichever velocity component is not zero, so the bursts begin when
            // the player is due at the point: (200 - 300) / -100 = 1 in the example.
            if (r.attackAimMode == 3)
                delay = Vx != 0.0 ? (Px - targetX) / Vx : Vy != 0.0 ? (Py - targetY) / Vy : 0.0;
            else
                delay = Uniform(*random, r.attackTimeMin, r.attackTimeMax);
        }
        flakStart = now + delay;
        flakEnd = flakStart + Uniform(*random, r.attackTimeMin, r.attackTimeMax);
        flakActive = 1;
        // Cleared so that a volley cut short by distance can be followed by another at once; only
        // one that runs to its end sets a pause.
        flakNextAllowed = 0.0;
        if (flakSound == 1 && soundEffects != nullptr)
        {
            double unused = 0.0;
            soundEffects->PlayLocalizedSound(r.attackSoundIndex, x, y, soundEffectsPriorityHigh, &unused, delay,
                                             nullptr, false);
        }
        return;
    }
    // Checked before the times, so moving out of twice the range also cancels a volley that has
    // not begun firing.
    if (!(distanceSquared <= flakTwiceRangeSquared))
    {
        flakActive = 0; // left twice the range: no pause
        return;
    }
    if (now > flakEnd)
    {
        flakActive = 0;
        flakNextAllowed = now + Uniform(*random, r.attackPauseMin, r.attackPauseMax);
        return;
    }
    if (!(now > flakStart))
        return;
    flakAccumulator += dt * r.attackTrailRate;
    // Recomputed from the aim each firing step, which discards the scatter added below, so offsets
    // do not pile up.
    flakX = x + flakDistance * Trigonometry::Sin(flakAngle);
    flakY = y + flakDistance * Trigonometry::Cos(flakAngle);
    if (flakAccumulator >= 1.0)
    {
        // Scattering by a uniform radius, not a uniform area, makes bursts denser near the centre.
        const double spread = flakRadius * random->Unit();
        const double phi = random->Unit() * kTwoPi;
        flakX += spread * std::sin(phi);
        flakY += spread * std::cos(phi);
        if (particleList != nullptr)
            particleList->StartParticle(r.attackTrail.index, flakX, flakY, flakAngle, velocityX, velocityY, -1);
        flakAccumulator -= 1.0;
    }
    // Registered on every firing step, not just those with a particle. On a step with one, the
    // circle is centred on the scattered point.
    if (collisions != nullptr)
        collisions->AddLargeUnit(flakX, flakY, flakRadius, static_cast<uint16_t>(slotNumber), kFlakKind);
}

// Swings the beam through a chain of eased sweeps, each from a base length and angle by a stored
// change. It starts inside the trigger range, goes out beyond twice that range or when `safe` is
// set, and draws a fresh beam when it starts again.
void GroundBoss::SearchlightStep(double now, double distanceSquared, bool safe)
{
    const GroundBossPropertiesResource& r = properties;
    if (searchlightEnabled == 0)
        return;
    auto newSweep = [&] {
        sweepStart = now;
        sweepDuration = Uniform(*random, r.glowTimeMin, r.glowTimeMax);
        sweepInverse = sweepDuration > 0.0 ? 1.0 / sweepDuration : 1.0;
        sweepEnd = now + sweepDuration;
    };
    if (searchlightActive == 0)
    {
        if (!(distanceSquared < searchlightRangeSquared) || safe)
            return;
        searchlightActive = 1;
        searchlightBaseLength = Uniform(*random, r.attackRangeMin, r.attackRangeMax) * 0.5;
        searchlightBaseAngle = random->Unit() * kTwoPi;
        // The change is the drawn end length minus the base, so base plus change lands on the
        // drawn value: from 200 with 500 drawn, the change is 300.
        searchlightLengthChange = Uniform(*random, r.attackRangeMin, r.attackRangeMax) - searchlightBaseLength;
        const double sign = random->Unit() >= 0.5 ? 1.0 : -1.0;
        searchlightAngleChange = sign * Uniform(*random, r.glowSweepMin, r.glowSweepMax) * kDegrees;
        searchlightLength = searchlightBaseLength;
        searchlightAngle = searchlightBaseAngle;
        newSweep();
        if (searchlightSound == 1 && soundEffects != nullptr)
            soundEffects->PlayLocalizedSound(r.glowSoundIndex, x, y, soundEffectsPriorityHigh, nullptr, 0.0, nullptr,
                                             false);
        return;
    }
    if (!(distanceSquared <= searchlightTwiceRangeSquared) || safe)
    {
        searchlightActive = 0;
        return;
    }
    if (now > sweepEnd)
    {
        // The finished sweep's change is folded into the base before new changes are drawn, so the
        // next sweep begins where this one ended and the beam does not jump.
        searchlightBaseAngle += searchlightAngleChange;
        if (searchlightBaseAngle >= kTwoPi)
            searchlightBaseAngle -= kTwoPi;
        else if (searchlightBaseAngle < 0.0)
            searchlightBaseAngle += kTwoPi;
        searchlightBaseLength += searchlightLengthChange;
        searchlightLengthChange = Uniform(*random, r.attackRangeMin, r.attackRangeMax) - searchlightBaseLength;
        const double size = Uniform(*random, r.glowSweepMin, r.glowSweepMax) * kDegrees;
        // Signed turn from the beam to the player, wrapped to the shorter way round. With the beam
        // at 350 degrees and the player at 10, -340 becomes +20 and the beam turns onward through
        // zero. One wrap is enough while the base stays within one full turn.
        double delta = (kPi / 2.0 - std::atan2(targetY - y, targetX - x)) - searchlightBaseAngle;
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
    const double t = (now - sweepStart) * kPi * sweepInverse;
    // Cosine easing runs from 0 to 1 with zero speed at both ends: a quarter of the way through
    // the time it is about 0.15, halfway 0.5.
    const double ease = (1.0 - Trigonometry::Cos(t)) / 2.0;
    searchlightLength = searchlightBaseLength + searchlightLengthChange * ease;
    searchlightAngle = searchlightBaseAngle + searchlightAngleChange * ease;
}

void GroundBoss::InitializePilotInteraction()
{
    const GroundBossPropertiesResource& r = properties;
    radioEnabled = r.pilotInteraction == 1 ? 1 : 0;
    const GroundBossReference* messages[4] = {&r.messageEnter, &r.messageLeave, &r.messageTaunt, &r.messageDeath};
    anyMessage = 0;
    for (uint32_t i = 0; i < 4; i++)
    {
        messageEnabled[i] = messages[i]->used == 1 && messages[i]->index != kNone ? 1 : 0;
        anyMessage |= messageEnabled[i];
    }
    // The pending flag holds back the off-screen and repeated messages until the first sighting
    // has been spoken. Without a first-sighting message it starts at 0 and they are free at once.
    firstSightArmed = firstSightingPending = messageEnabled[kFirstSight];
    offScreenArmed = messageEnabled[kOffScreen];
    destructionArmed = messageEnabled[kDestruction];
    nextMessageTime = 0.0;
    // Alternate mode makes the one-off messages take turns with the repeated one, so it needs the
    // repeated message and at least one of the others.
    alternateMode = (messageEnabled[kFirstSight] == 1 || messageEnabled[kOffScreen] == 1) &&
                            messageEnabled[kRepeated] == 1
                        ? 1
                        : 0;
    repeatCount = 0;
}

bool GroundBoss::HudAccepts() const
{
    return hudItems != nullptr && hudItems->SpeechSlotFree();
}

// Tests only the boss's centre against the visible area, so a hull partly in view can still count
// as off screen, as does a missing view.
bool GroundBoss::OnScreen() const
{
    const ViewTransform* view = effects != nullptr ? effects->view : nullptr;
    return view != nullptr && std::fabs(x - view->shipTargetX) <= view->visibleAreaHalfWidth &&
           std::fabs(y - view->shipTargetY) <= view->visibleAreaHalfHeight;
}

// Sets the next message time even if the HUD refuses the entry or is missing, so a failed attempt
// also costs an interval. A null `duration` is replaced by a local the caller never sees.
bool GroundBoss::Speak(uint32_t message, bool last, double* duration)
{
    const GroundBossPropertiesResource& r = properties;
    const GroundBossReference* messages[4] = {&r.messageEnter, &r.messageLeave, &r.messageTaunt, &r.messageDeath};
    double length = 0.0;
    const bool spoken =
        hudItems != nullptr &&
        hudItems->StartEnemyEntry(r.pilotType, messages[message]->index, duration != nullptr ? duration : &length,
                                  1.0, nullptr, last);
    nextMessageTime = Now() + Uniform(*random, r.messageIntervalMin, r.messageIntervalMax);
    return spoken;
}

void GroundBoss::UpdatePilotInteraction()
{
    if (anyMessage == 0)
        return;
    // The destruction message ignores the interval and is retried on each update until the HUD has
    // room; while it waits, no other message is tried.
    if (hitPoints <= 0.0 && destructionArmed == 1)
    {
        if (HudAccepts())
        {
            Speak(kDestruction, false, nullptr);
            destructionArmed = 0;
        }
        return;
    }
    if (Now() < nextMessageTime)
        return;
    const bool onScreen = OnScreen();
    // Outside alternate mode a message is armed again at once. In alternate mode it takes two
    // repeated messages, and arming resets the count, so when both one-off messages wait, the
    // first to get here uses it up.
    auto rearm = [this](uint32_t& armed) {
        if (alternateMode == 0)
            armed = 1;
        else if (repeatCount > 1)
        {
            armed = 1;
            repeatCount = 0;
        }
    };
    if (messageEnabled[kFirstSight] == 1)
    {
        // Arming and speaking are separate branches, so a rearmed sighting is spoken on a later
        // pass at the earliest, once the boss is back in view.
        if (firstSightArmed == 1)
        {
            if (onScreen && HudAccepts())
            {
                Speak(kFirstSight, true, nullptr);
                firstSightArmed = 0;
                firstSightingPending = 0;
            }
        }
        else if (!onScreen)
            rearm(firstSightArmed);
    }
    if (messageEnabled[kOffScreen] == 1 && firstSightingPending == 0)
    {
        if (offScreenArmed == 1 && !onScreen)
        {
            if (HudAccepts())
                Speak(kOffScreen, false, nullptr);
            offScreenArmed = 0;
        }
        else if (offScreenArmed == 0)
            rearm(offScreenArmed);
    }
    if (messageEnabled[kRepeated] == 1 && firstSightingPending == 0 && HudAccepts())
    {
        Speak(kRepeated, true, nullptr);
        repeatCount++;
    }
}
