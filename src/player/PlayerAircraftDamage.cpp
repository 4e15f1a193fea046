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
    return (random.Crank() & 0x10000u) != 0;
}

} // namespace

// ---- Hits ----------------------------------------------------------------------

bool PlayerAircraft::DamageAircraft(double damage, double hitX, double hitY, bool showImpact)
{
    if (invincible != 0 || warpSpin != 0 || (maneuver != kNoManeuver && maneuver != kStrafe) || active == 0 ||
        mode != Flying)
        return false;
    const double now = Now();

    // A shield of 0 gives no ratio: such an aircraft shakes as under a full hit.
    const double r = maxShield > 0.0f ? damage / maxShield : 1.0;
    hitShakeDuration = static_cast<float>(r + 1.0);
    hitShakeAmplitude = hitShakeCurrent = static_cast<float>(40.0 * r);
    hitShakeDecay = static_cast<float>(1.0 / (r + 1.0));
    hitShakeActive = 1;
    hitShakeEndTime = now + r + 1.0;

    if (Cheat(&WorldCheats::shield) != 2)
        shield = static_cast<float>(shield - damage);

    if (shield <= 0.0f)
    {
        StartWarningMessage(kDestroyedText, kMessageRed, heading - 1.5 * kPi);
        if (!CoinToss(*random))
        {
            StartDeathExplosion();
            crashFraction = 0;
            crashTime = static_cast<float>(now);
            StartEjection();
            SetMode(Wrecked);
        }
        else
        {
            StartImpactExplosion(hitX, hitY);
            InitiateDeathFall();
        }
        StartSpeech(properties.destroyedSpeech, kHudKessaWarning, nullptr);
        aircraftLostCount++;
        if (tables != nullptr && tables->statistics.countLoss != nullptr)
            tables->statistics.countLoss(tables->statistics.game);
        shield = 0;
        if (distortionList != nullptr && properties.destructionDistortionType != 0)
            distortionList->StartDistortion(static_cast<int32_t>(properties.destructionDistortionType), x, y, false);
        return true;
    }
    if (!showImpact)
        return false;
    StartImpactExplosion(hitX, hitY);

    double length = 1.0;
    if (shield < criticalShieldThreshold && criticalShieldGiven == 0)
    {
        StartWarningMessage(kShieldCriticalText, kMessageRed, heading + 0.25 * kPi);
        criticalShieldGiven = 1;
        StartSpeech(properties.shieldCriticalSpeech, kHudKessaWarning, &length);
    }
    else if (shield < lowShieldThreshold && lowShieldGiven == 0)
    {
        StartWarningMessage(kShieldLowText, kMessageYellow, heading + 0.5 * kPi);
        lowShieldGiven = 1;
        StartSpeech(properties.shieldLowSpeech, kHudKessaWarning, &length);
    }
    else
        return false;
    nextWarningTime = now + length;
    return false;
}

void PlayerAircraft::StartImpactExplosion(double hitX, double hitY)
{
    const double now = Now();
    if (properties.impactExplosionEnabled != 1 || now < nextImpactTime)
        return;
    if (explosionManager != nullptr)
        explosionManager->StartExplosion(properties.impactExplosionIndex, currentImage, hitX, hitY, height, heading,
                                         speed * headingSin, speed * headingCos);
    double length = 0.25;
    if (properties.soundEnabled[kImpactSound] == 1 && soundEffects != nullptr)
    {
        double played = 0;
        if (soundEffects->PlayLocalizedSound(properties.soundIndex[kImpactSound], hitX, hitY,
                                             soundEffectsPriorityHigh, &played, 0.0, nullptr, true))
            length = played;
    }
    nextImpactTime = now + length;
}

void PlayerAircraft::StartImpactExplosion()
{
    StartImpactExplosion(x, y);
}

void PlayerAircraft::StartDeathExplosion()
{
    if (properties.deathExplosionEnabled != 1)
        return;
    if (explosionManager != nullptr)
        explosionManager->StartExplosion(properties.deathExplosionIndex, currentImage, x, y, height, heading,
                                         speed * headingSin, speed * headingCos);
    if (properties.soundEnabled[kDeathSound] == 1 && soundEffects != nullptr)
        soundEffects->PlayLocalizedSound(properties.soundIndex[kDeathSound], x, y, soundEffectsPriorityHigh, nullptr,
                                         0.0, nullptr, false);
}

// The pilot bails out: the eject particles and the parachute.
void PlayerAircraft::StartEjection()
{
    const auto& p = properties;
    if (p.ejectParticlesEnabled == 1 && particleList != nullptr)
        particleList->StartParticleCluster(p.ejectParticleIndex, p.ejectParticleCount, x, y, heading, velocityX,
                                           velocityY);
    if (p.parachuteEnabled == 1 && parachuteReady != 0)
        parachute.StartParachute(images.parachuteImage, p.ejectParticlesEnabled == 1, p.ejectParticleIndex,
                                 p.ejectParticleCount, p.parachuteParticlesEnabled == 1, p.parachuteParticleIndex,
                                 p.parachuteParticleCount, x, y, height, false, 0.0);
}

// ---- The death fall ------------------------------------------------------------

// The throttle falls back toward 1 at the afterburner's rate; with no
// acceleration time, at once.
void PlayerAircraft::SettleThrottle(double dt)
{
    if (properties.accelerationTime <= 0.0f)
        throttle = std::min(throttle, 1.0f);
    throttle = static_cast<float>(std::max(1.0, throttle - dt * throttleRate * inverseCruiseSpeed));
}

void PlayerAircraft::InitiateDeathFall()
{
    const auto& p = properties;
    deathFallStartTime = Now();
    fallSpeed = 0;
    const bool negative = bank < 0.0f ? true : bank > 0.0f ? false : !CoinToss(*random);
    if (p.rollImageEnabled == 1)
    {
        const double target = (p.fullRollImageEnabled == 1 ? 180.0 : maxBank) * (negative ? -1.0 : 1.0);
        // An aircraft at no height has no way down to spin along.
        spinRate = cruiseHeight > 0.0f ? static_cast<float>((target - bank) / cruiseHeight) : 0.0f;
    }
    else
        spinRate = 0;
    SetMode(DeathFall);
    StartEjection();
    if (p.deathFallSound.enabled == 1 && p.deathFallSound.index != kNone && soundEffects != nullptr)
        soundEffects->PlayLocalizedSound(p.deathFallSound.index, x, y, soundEffectsPriorityHigh, nullptr, 0.0,
                                         nullptr, false);
}

void PlayerAircraft::UpdateDeathFall(double dt, double now)
{
    fallSpeed = static_cast<float>(fallSpeed + 64.0 * dt);
    const double drop = dt * fallSpeed;
    height = static_cast<float>(height - drop);
    if (height >= 0.0f)
    {
        bank = static_cast<float>(bank + drop * spinRate);
        SetRollingImage();
    }
    else
    {
        height = 0;
        StartDeathExplosion();
        crashFraction = 0;
        SetMode(Wrecked);
        crashTime = static_cast<float>(now);
    }
    const double turn = dt * kPi / 4.0 * (spinRate <= 0.0f ? -1.0 : 1.0);
    heading += turn;
    if (heading >= kTwoPi)
        heading -= kTwoPi;
    else if (heading < 0.0)
        heading += kTwoPi;
    trackHeading = static_cast<float>(heading);
    headingSin = static_cast<float>(std::sin(heading));
    headingCos = static_cast<float>(std::cos(heading));
    SettleThrottle(dt);
    velocityX = throttle * speed * headingSin;
    velocityY = throttle * speed * headingCos;
    x += dt * velocityX;
    y += dt * velocityY;
}

void PlayerAircraft::UpdateWreck(double now)
{
    const double glide = properties.ejectGlideTime;
    if (now > crashTime + glide)
    {
        SetMode(Lost);
        lostTime = static_cast<float>(now);
        return;
    }
    const double dt = FrameTime();
    SettleThrottle(dt);
    // A glide time of 0 stops the wreck where it fell.
    crashFraction = glide > 0.0 ? static_cast<float>(std::clamp((now - crashTime) / glide, 0.0, 1.0)) : 1.0f;
    if (crashFraction < 1.0f)
    {
        const double v = (1.0 - crashFraction) * throttle * speed;
        x += dt * v * headingSin;
        y += dt * v * headingCos;
    }
}

void PlayerAircraft::UpdateLostTimer(double now)
{
    if (now > lostTime + 2.0)
    {
        destroyed = 1;
        mode = Destroyed;
        warpSpin = 0;
        controlled = 0;
    }
}

// ---- The stolen aircraft -------------------------------------------------------

bool PlayerAircraft::StealAircraft(double stolenToX, double stolenToY, double duration)
{
    if (stealInProgress != 0)
        return false;
    const double now = Now();
    for (int i = 0; i < kStealTrailPoints; i++)
        stealTrailUsed[i] = 0;
    stealTrailX[0] = static_cast<float>(x);
    stealTrailY[0] = static_cast<float>(y);
    stealTrailUsed[0] = 1;
    thiefX = static_cast<float>(stolenToX);
    thiefY = static_cast<float>(stolenToY);
    stealJitterX = stealJitterY = 0;
    stealVelocityX = velocityX;
    stealVelocityY = velocityY;
    stealPull = 0.65f;
    stealDrag = 1.0f;
    stealStartTime = now;
    stealEndTime = now + duration;
    stealProgress = stealFade = 0;
    stealSpinRate = static_cast<float>(kPi / 8.0);
    StartEjection();
    stealInProgress = 1;
    SetMode(Stolen);
    shield = 0;
    return true;
}

void PlayerAircraft::UpdateSteal(double dt, double now)
{
    if (stealInProgress == 0)
    {
        SetMode(Lost);
        lostTime = static_cast<float>(now + 4.0);
        return;
    }
    // The sequence outlasts its time while the guide speaks.
    if (now >= stealEndTime && (hudItems == nullptr || hudItems->SpeechSlotFree()))
    {
        stealInProgress = 0;
        stealFade = 1;
        return;
    }
    if (now < stealStartTime)
        return;
    if (std::fabs(x - stealTrailX[0]) > 4.0 || std::fabs(y - stealTrailY[0]) > 4.0)
    {
        for (int i = kStealTrailPoints - 1; i > 0; i--)
        {
            stealTrailX[i] = stealTrailX[i - 1];
            stealTrailY[i] = stealTrailY[i - 1];
            stealTrailUsed[i] = stealTrailUsed[i - 1];
        }
        stealTrailX[0] = static_cast<float>(x);
        stealTrailY[0] = static_cast<float>(y);
        stealTrailUsed[0] = 1;
    }
    // A steal of no duration is over as soon as it starts.
    const double span = stealEndTime - stealStartTime;
    stealProgress = span > 0.0 ? static_cast<float>(std::clamp((now - stealStartTime) / span, 0.0, 1.0)) : 1.0f;
    stealVelocityX = static_cast<float>(stealVelocityX + dt * (stealPull * (thiefX - x) - stealDrag * stealVelocityX));
    stealVelocityY = static_cast<float>(stealVelocityY + dt * (stealPull * (thiefY - y) - stealDrag * stealVelocityY));
    stealJitterX = static_cast<float>((1.0 - stealProgress) * Uniform(*random, -2.0, 2.0));
    stealJitterY = static_cast<float>((1.0 - stealProgress) * Uniform(*random, -2.0, 2.0));
    x += dt * stealVelocityX;
    y += dt * stealVelocityY;
    stealFade = stealProgress;
    heading += dt * stealSpinRate;
    if (heading >= kTwoPi)
        heading -= kTwoPi;
    trackHeading = static_cast<float>(heading);
    headingSin = static_cast<float>(std::sin(heading));
    headingCos = static_cast<float>(std::cos(heading));
}

// ---- The world step of the loss modes -----------------------------------------

void PlayerAircraft::UpdateLossModes()
{
    const double dt = FrameTime(), now = Now();
    switch (mode)
    {
    case DeathFall:
        UpdateDeathFall(dt, now);
        break;
    case Wrecked:
        UpdateWreck(now);
        break;
    case Stolen:
        UpdateSteal(dt, now);
        break;
    case Lost:
        UpdateLostTimer(now);
        break;
    default:
        return;
    }
    if (parachuteReady != 0)
        parachute.Update();
}

void PlayerAircraft::UpdateHitShake()
{
    if (hitShakeActive == 0)
        return;
    const double now = Now();
    if (now < hitShakeEndTime)
    {
        hitShakeCurrent = static_cast<float>(hitShakeAmplitude * hitShakeDecay * (hitShakeEndTime - now));
        hitShakeX = static_cast<float>(Uniform(*random, -hitShakeCurrent, hitShakeCurrent));
        hitShakeY = static_cast<float>(Uniform(*random, -hitShakeCurrent, hitShakeCurrent));
        return;
    }
    hitShakeActive = 0;
    hitShakeAmplitude = hitShakeCurrent = hitShakeDuration = hitShakeDecay = 0;
    hitShakeEndTime = 0;
    hitShakeX = hitShakeY = 0;
}

void PlayerAircraft::EmitDamageSmoke()
{
    const auto& p = properties;
    if (!(shield < maxShield) || p.damageSmokeEnabled != 1 || onCarrier != 0)
        return;
    smokeAccumulator = static_cast<float>(smokeAccumulator + FrameTime() * damageSmokeRate);
    if (!(smokeAccumulator >= 1.0f))
        return;
    // A record's rate is trusted only this far in one step.
    const uint32_t n = smokeAccumulator >= 1000.0f ? 1000u : static_cast<uint32_t>(smokeAccumulator);
    const double vx = speed * headingSin, vy = speed * headingCos;
    auto emit = [&](const float point[2]) {
        if (particleList == nullptr)
            return;
        const double px = x + bankCos * headingCos * point[0] + pitchCos * headingSin * point[1];
        const double py = y - bankCos * headingSin * point[0] + pitchCos * headingCos * point[1];
        particleList->StartParticleCluster(p.damageSmokeParticleIndex, n, px, py, heading, vx, vy);
    };
    emit(p.damageSmokeOffset1);
    if (p.damageSmokeSecondEmitter == 1 && shield <= smokeThreshold2)
    {
        emit(p.damageSmokeOffset2);
        if (p.damageSmokeThirdEmitter == 1 && shield <= smokeThreshold3)
            emit(p.damageSmokeOffset3);
    }
    smokeAccumulator -= static_cast<float>(n);
}
