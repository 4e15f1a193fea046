// How the player's aircraft takes hits and how it is lost: the view shake, the
// impact and death explosions, the smoke of a damaged aircraft, the shield
// warnings, the two ways of being shot down (the pilot ejects, or the aircraft
// spins down to the ground), the wreck that slides to a stop, and the stolen
// aircraft dragged off to the thief. The world step plays the loss sequences out through UpdateLossModes.
#include "PlayerAircraft.h"

#include <algorithm>
#include <cmath>

#include "DistortionList.h"
#include "ExplosionManager.h"
#include "HudItems.h"
#include "MessageList.h"
#include "ParticleList.h"
#include "RandomNumber.h"
#include "SoundEffects.h"
#include "SpriteImage.h"
#include "ViewTransform.h"
#include "VideoTimer.h"

using namespace PlayerAircraftLayout;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

// Bit 16 of a fresh draw: the game's coin toss.
bool CoinToss(RandomGenerator& random)
{
    // Each call steps the world's generator, so adding or dropping a toss changes the result of
    // every later draw from it.
    return (random.Crank() & 0x10000u) != 0;
}

} // namespace

// The effects are handed over before the parachute initializes itself. If that fails,
// `parachuteReady` stays 0 and the aircraft still plays its loss sequences, only without a
// parachute.
void AircraftDamage::Initialize(const PlayerAircraft& aircraft)
{
    parachute.effects = aircraft.effects;
    parachuteReady = parachute.Initialize() ? 1 : 0;
}

// Clears what a previous life may have left behind. The shake's end time, duration and decay can
// stay stale, because UpdateHitShake looks at nothing while `hitShakeActive` is 0 and
// DamageAircraft sets them all again with the flag.
void AircraftDamage::ResetForStart()
{
    hitShakeActive = 0;
    hitShakeAmplitude = hitShakeCurrent = hitShakeX = hitShakeY = 0;
    // Clearing the marks is enough: drawing skips a trail point whose mark is 0, whatever position
    // it still holds.
    for (uint32_t& used : stealTrailUsed)
        used = 0;
    parachute.active = 0;
}

void AircraftDamage::Reload(const PlayerAircraft& aircraft)
{
    // EmitDamageSmoke multiplies this by the frame time, so the record's stored rate is converted
    // once here and not on every step.
    damageSmokeRate =
        static_cast<float>(WorldConversions::Of(aircraft.tables).Rate(aircraft.properties.damageSmokeRate));
    lostTime = 0;
}

// ---- Hits ----------------------------------------------------------------------

bool AircraftDamage::DamageAircraft(PlayerAircraft& aircraft, double damage, double hitX, double hitY, bool showImpact)
{
    // A strafe is the one maneuver that gives no protection; during any other, the hit has no
    // effect at all, not even a shake.
    if (aircraft.supplies.invincible != 0 || aircraft.warpSpin != 0 ||
        (aircraft.maneuver != kNoManeuver && aircraft.maneuver != kStrafe) || aircraft.active == 0 ||
        aircraft.mode != Flying)
        return false;
    const double now = aircraft.Now();

    // A shield of 0 gives no ratio: such an aircraft shakes as under a full hit.
    const double r = aircraft.supplies.maxShield > 0.0f ? damage / aircraft.supplies.maxShield : 1.0;
    // The shake grows with the share of the full shield the hit takes. A hit of 25 on a shield of
    // 100 gives r = 0.25: it lasts 1.25 seconds, starts at 10 and has a decay of 0.8, the inverse
    // of the duration, which brings it to 0 exactly at the end time.
    hitShakeDuration = static_cast<float>(r + 1.0);
    hitShakeAmplitude = hitShakeCurrent = static_cast<float>(40.0 * r);
    hitShakeDecay = static_cast<float>(1.0 / (r + 1.0));
    hitShakeActive = 1;
    hitShakeEndTime = now + r + 1.0;

    // With the shield cheat at 2 the shield keeps its value, but the shake, the impact explosion
    // and the warning checks below still run.
    if (aircraft.Cheat(&WorldCheats::shield) != 2)
        aircraft.supplies.shield = static_cast<float>(aircraft.supplies.shield - damage);

    if (aircraft.supplies.shield <= 0.0f)
    {
        // Taking 1.5 pi off gives the same bearing as adding 0.5 pi, a quarter turn from the
        // heading.
        aircraft.supplies.StartWarningMessage(aircraft, kDestroyedText, kMessageRed, aircraft.heading - 1.5 * kPi);
        // The toss picks the way down. Here the aircraft explodes where it is and becomes a
        // sliding wreck at once; otherwise it only shows the impact and spins down first, and
        // UpdateDeathFall sets off the death explosion at the ground.
        if (!CoinToss(*aircraft.random))
        {
            StartDeathExplosion(aircraft);
            // UpdateWreck measures the slide from `crashTime`, so every path into Wrecked has to
            // set it along with the fraction.
            crashFraction = 0;
            crashTime = static_cast<float>(now);
            StartEjection(aircraft);
            aircraft.SetMode(Wrecked);
        }
        else
        {
            StartImpactExplosion(aircraft, hitX, hitY);
            InitiateDeathFall(aircraft);
        }
        aircraft.supplies.StartSpeech(aircraft, aircraft.properties.destroyedSpeech, kHudKessaWarning, nullptr);
        // The count is made here and not in InitiateDeathFall, so a death fall started by direct
        // command adds nothing to it.
        CountLoss(aircraft);
        // The last hit usually takes more than was left; the shield is put back to 0 so that it
        // does not stay negative.
        aircraft.supplies.shield = 0;
        if (aircraft.distortionList != nullptr && aircraft.properties.destructionDistortionType != 0)
            aircraft.distortionList->StartDistortion(
                static_cast<int32_t>(aircraft.properties.destructionDistortionType), aircraft.x, aircraft.y, false);
        return true;
    }
    // A hit that asks for no impact also skips the shield warnings below, though it has already
    // cost shield and started the shake.
    if (!showImpact)
        return false;
    StartImpactExplosion(aircraft, hitX, hitY);

    // The time in seconds to hold back the next warning. It is passed to StartSpeech by address,
    // so the speech can put its own length in place of this default.
    double length = 1.0;
    // The critical level is tested first, so a single hit that drops the shield through both
    // thresholds announces the more urgent one. The given flags keep later hits from repeating a
    // warning.
    if (aircraft.supplies.shield < aircraft.supplies.criticalShieldThreshold &&
        aircraft.supplies.criticalShieldGiven == 0)
    {
        aircraft.supplies.StartWarningMessage(aircraft, kShieldCriticalText, kMessageRed,
                                              aircraft.heading + 0.25 * kPi);
        aircraft.supplies.criticalShieldGiven = 1;
        aircraft.supplies.StartSpeech(aircraft, aircraft.properties.shieldCriticalSpeech, kHudKessaWarning, &length);
    }
    else if (aircraft.supplies.shield < aircraft.supplies.lowShieldThreshold && aircraft.supplies.lowShieldGiven == 0)
    {
        aircraft.supplies.StartWarningMessage(aircraft, kShieldLowText, kMessageYellow, aircraft.heading + 0.5 * kPi);
        aircraft.supplies.lowShieldGiven = 1;
        aircraft.supplies.StartSpeech(aircraft, aircraft.properties.shieldLowSpeech, kHudKessaWarning, &length);
    }
    else
        return false;
    // Reached only when this hit gave a warning; the branch without one returns before it and
    // leaves the earlier time standing.
    aircraft.supplies.nextWarningTime = now + length;
    return false;
}

// Rapid hits share one explosion: until `nextImpactTime` a further call does nothing, neither
// image nor sound. The wait is the length of the sound just played, or 0.25 seconds when none was
// played.
void AircraftDamage::StartImpactExplosion(const PlayerAircraft& aircraft, double hitX, double hitY)
{
    const double now = aircraft.Now();
    if (aircraft.properties.impactExplosionEnabled != 1 || now < nextImpactTime)
        return;
    if (aircraft.explosionManager != nullptr)
        aircraft.explosionManager->StartExplosion(aircraft.effects, aircraft.properties.impactExplosionIndex,
                                                  aircraft.look.currentImage, hitX, hitY, aircraft.height,
                                                  aircraft.heading, aircraft.speed * aircraft.headingSin,
                                                  aircraft.speed * aircraft.headingCos);
    double length = 0.25;
    if (aircraft.properties.soundEnabled[kImpactSound] == 1 && aircraft.soundEffects != nullptr)
    {
        double played = 0;
        if (aircraft.soundEffects->PlayLocalizedSound(aircraft.properties.soundIndex[kImpactSound], hitX, hitY,
                                                      soundEffectsPriorityHigh, &played, 0.0, nullptr, true))
            length = played;
    }
    nextImpactTime = now + length;
}

// Unlike the impact explosion it has no waiting time, so each call starts one; the callers make it
// once per crash.
void AircraftDamage::StartDeathExplosion(const PlayerAircraft& aircraft) const
{
    if (aircraft.properties.deathExplosionEnabled != 1)
        return;
    if (aircraft.explosionManager != nullptr)
        aircraft.explosionManager->StartExplosion(aircraft.effects, aircraft.properties.deathExplosionIndex,
                                                  aircraft.look.currentImage, aircraft.x, aircraft.y, aircraft.height,
                                                  aircraft.heading, aircraft.speed * aircraft.headingSin,
                                                  aircraft.speed * aircraft.headingCos);
    if (aircraft.properties.soundEnabled[kDeathSound] == 1 && aircraft.soundEffects != nullptr)
        aircraft.soundEffects->PlayLocalizedSound(aircraft.properties.soundIndex[kDeathSound], aircraft.x, aircraft.y,
                                                  soundEffectsPriorityHigh, nullptr, 0.0, nullptr, false);
}

// The pilot bails out: the eject particles and the parachute.
void AircraftDamage::StartEjection(PlayerAircraft& aircraft)
{
    const auto& p = aircraft.properties;
    if (p.ejectParticlesEnabled == 1 && aircraft.particleList != nullptr)
        aircraft.particleList->StartParticleCluster(p.ejectParticleIndex, p.ejectParticleCount, aircraft.x, aircraft.y,
                                                    aircraft.heading, aircraft.velocityX, aircraft.velocityY);
    if (p.parachuteEnabled == 1 && parachuteReady != 0)
        parachute.StartParachute(aircraft.images.parachuteImage, p.ejectParticlesEnabled == 1, p.ejectParticleIndex,
                                 p.ejectParticleCount, p.parachuteParticlesEnabled == 1, p.parachuteParticleIndex,
                                 p.parachuteParticleCount, aircraft.x, aircraft.y, aircraft.height, false, 0.0);
}

// ---- The death fall ------------------------------------------------------------

// The throttle falls back toward 1 at the afterburner's rate; with no
// acceleration time, at once.
void AircraftDamage::SettleThrottle(PlayerAircraft& aircraft, double dt) const
{
    // Capping at 1 here and flooring at 1 below together set the throttle to exactly 1 in this one
    // step.
    if (aircraft.properties.accelerationTime <= 0.0f)
        aircraft.throttle = std::min(aircraft.throttle, 1.0f);
    // The floor of 1 stops the decay at cruise; it also means that a throttle below 1 is raised to
    // 1 at once, not gradually.
    aircraft.throttle = static_cast<float>(
        std::max(1.0, aircraft.throttle - dt * aircraft.flight.throttleRate * aircraft.flight.inverseCruiseSpeed));
}

void AircraftDamage::CountLoss(const PlayerAircraft& aircraft)
{
    aircraftLostCount++;
    if (aircraft.tables != nullptr && aircraft.tables->statistics.countLoss != nullptr)
        aircraft.tables->statistics.countLoss(aircraft.tables->statistics.game);
}

// Sets up the spin and leaves the motion to UpdateDeathFall. The aircraft goes on rolling to the
// side it already banks to; only a level one draws a toss for its side.
void AircraftDamage::InitiateDeathFall(PlayerAircraft& aircraft)
{
    const auto& p = aircraft.properties;
    deathFallStartTime = aircraft.Now();
    fallSpeed = 0;
    const bool negative = aircraft.bank < 0.0f ? true : aircraft.bank > 0.0f ? false : !CoinToss(*aircraft.random);
    if (p.rollImageEnabled == 1)
    {
        // The spin is in degrees of bank per unit of height lost, not per second, so the roll ends
        // at the ground however long the fall takes. With a full roll, a bank of 30 and a cruise
        // height of 300 it is (180 - 30) / 300 = 0.5, and a fall of 300 brings the bank to 180.
        const double target = (p.fullRollImageEnabled == 1 ? 180.0 : aircraft.maxBank) * (negative ? -1.0 : 1.0);
        // An aircraft at no height has no way down to spin along.
        spinRate =
            aircraft.cruiseHeight > 0.0f ? static_cast<float>((target - aircraft.bank) / aircraft.cruiseHeight) : 0.0f;
    }
    else
        spinRate = 0;
    aircraft.SetMode(DeathFall);
    StartEjection(aircraft);
    if (p.deathFallSound.enabled == 1 && p.deathFallSound.index != kNone && aircraft.soundEffects != nullptr)
        aircraft.soundEffects->PlayLocalizedSound(p.deathFallSound.index, aircraft.x, aircraft.y,
                                                  soundEffectsPriorityHigh, nullptr, 0.0, nullptr, false);
}

// One step of the fall. The step that hits the ground still turns and moves the aircraft below;
// the slide of UpdateWreck begins with the next one.
void AircraftDamage::UpdateDeathFall(PlayerAircraft& aircraft, double dt, double now)
{
    // The fall gains 64 units per second every second from a start at 0, so a height of 128 takes
    // about two seconds.
    fallSpeed = static_cast<float>(fallSpeed + 64.0 * dt);
    const double drop = dt * fallSpeed;
    aircraft.height = static_cast<float>(aircraft.height - drop);
    if (aircraft.height >= 0.0f)
    {
        // The bank must change before the image is chosen, since the rolling image has to show the
        // new attitude.
        aircraft.bank = static_cast<float>(aircraft.bank + drop * spinRate);
        aircraft.look.SetRollingImage(aircraft);
    }
    else
    {
        aircraft.height = 0;
        StartDeathExplosion(aircraft);
        crashFraction = 0;
        aircraft.SetMode(Wrecked);
        crashTime = static_cast<float>(now);
    }
    // A turn of 45 degrees per second toward the side of the spin. A spin of 0, as without roll
    // images, counts as negative.
    const double turn = dt * kPi / 4.0 * (spinRate <= 0.0f ? -1.0 : 1.0);
    aircraft.heading += turn;
    // One correction is enough, because a step turns the aircraft by far less than a full circle.
    if (aircraft.heading >= kTwoPi)
        aircraft.heading -= kTwoPi;
    else if (aircraft.heading < 0.0)
        aircraft.heading += kTwoPi;
    aircraft.trackHeading = static_cast<float>(aircraft.heading);
    // Velocity, explosions and smoke read the stored sine and cosine, so they must be renewed
    // whenever the heading changes.
    aircraft.headingSin = static_cast<float>(std::sin(aircraft.heading));
    aircraft.headingCos = static_cast<float>(std::cos(aircraft.heading));
    SettleThrottle(aircraft, dt);
    aircraft.velocityX = aircraft.throttle * aircraft.speed * aircraft.headingSin;
    aircraft.velocityY = aircraft.throttle * aircraft.speed * aircraft.headingCos;
    aircraft.x += dt * aircraft.velocityX;
    aircraft.y += dt * aircraft.velocityY;
}

// The wreck slides straight on along its last heading while its speed falls evenly to 0 over the
// glide time, then it is Lost. At a speed of 100, a throttle of 1 and a glide of 2 seconds it
// still moves at 50 after one second.
void AircraftDamage::UpdateWreck(PlayerAircraft& aircraft, double now)
{
    const double glide = aircraft.properties.ejectGlideTime;
    if (now > crashTime + glide)
    {
        aircraft.SetMode(Lost);
        lostTime = static_cast<float>(now);
        return;
    }
    const double dt = aircraft.FrameTime();
    SettleThrottle(aircraft, dt);
    // A glide time of 0 stops the wreck where it fell.
    crashFraction = glide > 0.0 ? static_cast<float>(std::clamp((now - crashTime) / glide, 0.0, 1.0)) : 1.0f;
    if (crashFraction < 1.0f)
    {
        const double v = (1.0 - crashFraction) * aircraft.throttle * aircraft.speed;
        aircraft.x += dt * v * aircraft.headingSin;
        aircraft.y += dt * v * aircraft.headingCos;
    }
}

void AircraftDamage::UpdateLostTimer(PlayerAircraft& aircraft, double now)
{
    // The wait is two seconds from `lostTime`, which may lie ahead: a finished steal sets it four
    // seconds into the future and so waits six.
    if (now > lostTime + 2.0)
    {
        aircraft.destroyed = 1;
        aircraft.mode = Destroyed;
        aircraft.warpSpin = 0;
        // Gives up control in the same step as the aircraft is marked destroyed, so it never
        // stands as both destroyed and controlled.
        aircraft.controlled = 0;
    }
}

// ---- The stolen aircraft -------------------------------------------------------

bool AircraftDamage::StealAircraft(PlayerAircraft& aircraft, double stolenToX, double stolenToY, double duration)
{
    if (aircraft.stealInProgress != 0)
        return false;
    const double now = aircraft.Now();
    for (int i = 0; i < kStealTrailPoints; i++)
        stealTrailUsed[i] = 0;
    // Point 0 is always the newest one; UpdateSteal compares the aircraft's position with it to
    // decide when to add another.
    stealTrailX[0] = static_cast<float>(aircraft.x);
    stealTrailY[0] = static_cast<float>(aircraft.y);
    stealTrailUsed[0] = 1;
    thiefX = static_cast<float>(stolenToX);
    thiefY = static_cast<float>(stolenToY);
    stealJitterX = stealJitterY = 0;
    // Starting from the flight velocity lets the aircraft curve away from its course instead of
    // jumping to a new one.
    stealVelocityX = aircraft.velocityX;
    stealVelocityY = aircraft.velocityY;
    stealPull = 0.65f;
    stealDrag = 1.0f;
    stealStartTime = now;
    stealEndTime = now + duration;
    stealProgress = stealFade = 0;
    stealSpinRate = static_cast<float>(kPi / 8.0);
    StartEjection(aircraft);
    aircraft.stealInProgress = 1;
    aircraft.SetMode(Stolen);
    aircraft.supplies.shield = 0;
    return true;
}

// The steal ends over two steps: one clears `stealInProgress` and completes the fade, and the next
// finds the flag at 0 and switches to Lost.
void AircraftDamage::UpdateSteal(PlayerAircraft& aircraft, double dt, double now)
{
    if (aircraft.stealInProgress == 0)
    {
        aircraft.SetMode(Lost);
        lostTime = static_cast<float>(now + 4.0);
        return;
    }
    // The sequence outlasts its time while the guide speaks.
    if (now >= stealEndTime && (aircraft.hudItems == nullptr || aircraft.hudItems->SpeechSlotFree()))
    {
        aircraft.stealInProgress = 0;
        stealFade = 1;
        return;
    }
    if (now < stealStartTime)
        return;
    // A new trail point is taken only after more than 4 units of travel on either axis, so the
    // spacing follows the distance covered and not the frame rate.
    if (std::fabs(aircraft.x - stealTrailX[0]) > 4.0 || std::fabs(aircraft.y - stealTrailY[0]) > 4.0)
    {
        // Runs from the oldest point down so that each one is copied before it is overwritten; the
        // oldest drops out.
        for (int i = kStealTrailPoints - 1; i > 0; i--)
        {
            stealTrailX[i] = stealTrailX[i - 1];
            stealTrailY[i] = stealTrailY[i - 1];
            stealTrailUsed[i] = stealTrailUsed[i - 1];
        }
        stealTrailX[0] = static_cast<float>(aircraft.x);
        stealTrailY[0] = static_cast<float>(aircraft.y);
        stealTrailUsed[0] = 1;
    }
    // A steal of no duration is over as soon as it starts.
    const double span = stealEndTime - stealStartTime;
    // The clamp matters when speech holds the sequence past its end: progress stays at 1, so the
    // jitter is 0 and the fade complete while the pull goes on.
    stealProgress = span > 0.0 ? static_cast<float>(std::clamp((now - stealStartTime) / span, 0.0, 1.0)) : 1.0f;
    // A damped spring: the pull grows with the distance to the thief and the drag with the speed.
    // At 100 units away and at rest, the pull adds 65 units per second every second.
    stealVelocityX =
        static_cast<float>(stealVelocityX + dt * (stealPull * (thiefX - aircraft.x) - stealDrag * stealVelocityX));
    stealVelocityY =
        static_cast<float>(stealVelocityY + dt * (stealPull * (thiefY - aircraft.y) - stealDrag * stealVelocityY));
    // The jitter calms as the steal goes on: up to 2 either way at the start, only 0.5 at three
    // quarters. It shifts the drawing alone and never enters the position.
    stealJitterX = static_cast<float>((1.0 - stealProgress) * Uniform(*aircraft.random, -2.0, 2.0));
    stealJitterY = static_cast<float>((1.0 - stealProgress) * Uniform(*aircraft.random, -2.0, 2.0));
    aircraft.x += dt * stealVelocityX;
    aircraft.y += dt * stealVelocityY;
    stealFade = stealProgress;
    // The steal's spin rate is positive, pi / 8 or 22.5 degrees per second, so only the upper end
    // of the circle needs a wrap.
    aircraft.heading += dt * stealSpinRate;
    if (aircraft.heading >= kTwoPi)
        aircraft.heading -= kTwoPi;
    aircraft.trackHeading = static_cast<float>(aircraft.heading);
    aircraft.headingSin = static_cast<float>(std::sin(aircraft.heading));
    aircraft.headingCos = static_cast<float>(std::cos(aircraft.heading));
}

// ---- The world step of the loss modes -----------------------------------------

void AircraftDamage::UpdateLossModes(PlayerAircraft& aircraft)
{
    const double dt = aircraft.FrameTime(), now = aircraft.Now();
    switch (aircraft.mode)
    {
    case DeathFall: UpdateDeathFall(aircraft, dt, now); break;
    case Wrecked: UpdateWreck(aircraft, now); break;
    case Stolen: UpdateSteal(aircraft, dt, now); break;
    case Lost: UpdateLostTimer(aircraft, now); break;
    default: return;
    }
    // The parachute moves only through this call, in all four loss modes; it is no longer stepped
    // once UpdateLostTimer has set Destroyed.
    if (parachuteReady != 0)
        parachute.Update();
}

void AircraftDamage::UpdateHitShake(const PlayerAircraft& aircraft)
{
    if (hitShakeActive == 0)
        return;
    const double now = aircraft.Now();
    if (now < hitShakeEndTime)
    {
        // Falls in a straight line from the full amplitude to 0. With an amplitude of 10, a decay
        // of 0.8 and half of the 1.25 seconds left, it is 10 * 0.8 * 0.625 = 5.
        hitShakeCurrent = static_cast<float>(hitShakeAmplitude * hitShakeDecay * (hitShakeEndTime - now));
        hitShakeX = static_cast<float>(Uniform(*aircraft.random, -hitShakeCurrent, hitShakeCurrent));
        hitShakeY = static_cast<float>(Uniform(*aircraft.random, -hitShakeCurrent, hitShakeCurrent));
        return;
    }
    hitShakeActive = 0;
    hitShakeAmplitude = hitShakeCurrent = hitShakeDuration = hitShakeDecay = 0;
    hitShakeEndTime = 0;
    // The offsets go back to 0 with the rest, or the last random shift would remain after the
    // shake.
    hitShakeX = hitShakeY = 0;
}

void AircraftDamage::EmitDamageSmoke(const PlayerAircraft& aircraft)
{
    const auto& p = aircraft.properties;
    if (!(aircraft.supplies.shield < aircraft.supplies.maxShield) || p.damageSmokeEnabled != 1 ||
        aircraft.onCarrier != 0)
        return;
    // Carries fractions of a particle from step to step, so a slow rate still smokes. At 30 per
    // second and steps of 0.02 seconds each adds 0.6: the first emits nothing, the second reaches
    // 1.2, emits one and keeps 0.2.
    smokeAccumulator = static_cast<float>(smokeAccumulator + aircraft.FrameTime() * damageSmokeRate);
    if (!(smokeAccumulator >= 1.0f))
        return;
    // A record's rate is trusted only this far in one step.
    const uint32_t n = smokeAccumulator >= 1000.0f ? 1000u : static_cast<uint32_t>(smokeAccumulator);
    const double vx = aircraft.speed * aircraft.headingSin, vy = aircraft.speed * aircraft.headingCos;
    auto emit = [&](const float point[2]) {
        if (aircraft.particleList == nullptr)
            return;
        // The offset's first value runs across the aircraft and shrinks with the bank, the second
        // runs along it and shrinks with the pitch. Level at heading 0, an offset of (5, -20)
        // lands at x + 5, y - 20.
        const double px = aircraft.x + aircraft.bankCos * aircraft.headingCos * point[0] +
                          aircraft.pitchCos * aircraft.headingSin * point[1];
        const double py = aircraft.y - aircraft.bankCos * aircraft.headingSin * point[0] +
                          aircraft.pitchCos * aircraft.headingCos * point[1];
        aircraft.particleList->StartParticleCluster(p.damageSmokeParticleIndex, n, px, py, aircraft.heading, vx, vy);
    };
    emit(p.damageSmokeOffset1);
    // The emitters build up as the shield falls, and the third is tested only once the second is
    // smoking. Each gets the full count, so two of them give twice the particles.
    if (p.damageSmokeSecondEmitter == 1 && aircraft.supplies.shield <= aircraft.supplies.smokeThreshold2)
    {
        emit(p.damageSmokeOffset2);
        if (p.damageSmokeThirdEmitter == 1 && aircraft.supplies.shield <= aircraft.supplies.smokeThreshold3)
            emit(p.damageSmokeOffset3);
    }
    // Takes off only what was emitted, so the fraction, and anything above the limit, waits for
    // the next step.
    smokeAccumulator -= static_cast<float>(n);
}

// The dragged aircraft with its trail: older points fainter, all of it fading
// out as the steal goes on.
void AircraftDamage::DrawStolenAircraft(const PlayerAircraft& aircraft, const ViewTransform& view, double sx, double sy,
                                        double scale) const
{
    if (aircraft.look.currentImage == nullptr)
        return;
    const unsigned short frame = static_cast<unsigned short>(aircraft.look.currentFrame);
    // Trail points are kept in world positions and need this shift to the display; `sx` and `sy`
    // take only the jitter.
    const double offsetX = view.shipTargetDisplayX - view.shipTargetX + stealJitterX;
    const double offsetY = view.shipTargetDisplayY - view.shipTargetY + stealJitterY;
    // Goes from the oldest point to the newest, so newer images lie over older ones and the
    // aircraft, drawn last, over them all.
    for (int i = kStealTrailPoints - 1; i >= 0; i--)
        if (stealTrailUsed[i] != 0)
            aircraft.look.currentImage->Draw(stealTrailX[i] + offsetX, stealTrailY[i] + offsetY, frame,
                                             aircraft.heading, scale, PlayFieldFade,
                                             stealFade + (1.0 - stealFade) * i / 10.0);
    aircraft.look.currentImage->Draw(sx + stealJitterX, sy + stealJitterY, frame, aircraft.heading, scale,
                                     PlayFieldFade, stealFade);
}
