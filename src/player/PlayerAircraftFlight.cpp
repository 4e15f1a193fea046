// Flying the aircraft: the pilot's commands (turn, afterburner, strafe and the
// maneuvers), the maneuvers' run, throttle, heading, speed and position, and
// the extra push.
#include "PlayerAircraft.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "AircraftImageChoice.h"
#include "DistortionList.h"
#include "EffectPools.h"
#include "ExplosionManager.h"
#include "Logger.h"
#include "MessageList.h"
#include "ParticleList.h"
#include "RandomNumber.h"
#include "SingletonLookup.h"
#include "SoundEffects.h"
#include "SpriteImage.h"
#include "SpriteManager.h"
#include "TextRenderer.h"
#include "Trigonometry.h"
#include "VideoTimer.h"
#include "WeaponManager.h"
#include "WorldTables.h"

using namespace PlayerAircraftLayout;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kRadiansPerDegree = kPi / 180.0;
constexpr double kWobble = 0.08726646259971647; // 5 degrees

// Moves `value` toward 0 by `step` without passing it.
float TowardZero(float value, double step)
{
    if (value > 0.0f)
        return static_cast<float>(std::max(0.0, value - step));
    if (value < 0.0f)
        return static_cast<float>(std::min(0.0, value + step));
    return 0.0f;
}

// An angle brought into [0, 2 pi): one turn added or taken away, as a step
// ever moves it; a remainder for an angle further out (a record whose turn
// rates are absurdly large); NaN stays NaN.
double WrapAngle(double angle)
{
    if (angle >= kTwoPi)
        angle -= kTwoPi;
    else if (angle < 0.0)
        angle += kTwoPi;
    if (angle >= kTwoPi || angle < 0.0)
    {
        angle = std::fmod(angle, kTwoPi);
        if (angle < 0.0)
            angle += kTwoPi;
        if (angle >= kTwoPi)
            angle = 0.0;
    }
    return angle;
}

} // namespace

void PlayerAircraft::ClearDoubleTap()
{
    tapFirst = tapCount = tapLast = 0;
    tapTime = 0;
}

void PlayerAircraft::TurnAircraft(double input)
{
    if (warpSpin != 0 || carrierControlled != 0)
        return;
    turnInput = static_cast<float>(input);
    if (maneuver != kStrafe)
    {
        ClearDoubleTap();
        return;
    }
    const int32_t d = input < -0.5 ? -1 : input > 0.5 ? 1 : 0;
    const double now = Now();
    if (tapFirst == 0)
    {
        if (d != 0)
        {
            tapFirst = d;
            tapCount = 0;
            tapLast = 0;
            tapTime = static_cast<float>(now);
        }
        return;
    }
    if (now > tapTime + 0.25)
    {
        ClearDoubleTap();
        return;
    }
    if (tapLast != d)
    {
        if ((tapLast == 0 && d == tapFirst) || (tapLast == tapFirst && d == 0))
        {
            tapCount++;
            tapTime = static_cast<float>(now);
        }
        else
        {
            ClearDoubleTap();
            return;
        }
    }
    tapLast = d;
    if (tapCount > 2 && maneuver == kStrafe)
    {
        const bool negative = tapFirst < 0;
        maneuver = kNoManeuver;
        strafeRequested = 0;
        ClearDoubleTap();
        StartRollManeuver(negative);
    }
}

void PlayerAircraft::ActivateAfterburner(double level)
{
    if (warpSpin != 0 || carrierControlled != 0)
        return;
    if (level < afterburnerLevel)
        afterburnerLevel = static_cast<float>(level);
    else if (level > afterburnerLevel + 0.1)
    {
        const double now = Now();
        if (afterburnerSoundAvailable != 0 && now - afterburnerSoundTime > 0.5 && soundEffects != nullptr)
        {
            soundEffects->PlaySound(properties.afterburnerSound.index, soundEffectsPriorityHigh, nullptr, 0.0, nullptr,
                                    false);
            afterburnerSoundTime = now;
        }
        afterburnerLevel = static_cast<float>(level);
    }
    afterburnerInput = static_cast<float>(level);
}

void PlayerAircraft::SetStrafing()
{
    if (warpSpin != 0 || carrierControlled != 0 || properties.strafingEnabled == 0 ||
        (maneuver != kNoManeuver && maneuver != kStrafe))
        return;
    strafeRequested = 1;
}

bool PlayerAircraft::ManeuverAllowed(uint32_t recordFlags) const
{
    const bool cooledDown = Now() > maneuverTime + properties.maneuverRepeatDelay ||
                            (Cheat(&WorldCheats::specialMoves) != 0);
    return maneuver == kNoManeuver && cooledDown && mode == Flying && recordFlags != 0 && warpSpin == 0 &&
           carrierControlled == 0 && mechaActive == 0;
}

void PlayerAircraft::PlayManeuverSound(uint32_t enabled, uint32_t index)
{
    if (enabled == 1 && index != kNone && soundEffects != nullptr)
        soundEffects->PlayLocalizedSound(index, x, y, soundEffectsPriorityHigh, nullptr, 0.0, nullptr, false);
}

// A roll, loop or aerobrake starts level at cruise height, its phase and its
// clock from the start.
void PlayerAircraft::BeginManeuver(Maneuver started)
{
    maneuver = started;
    turnRate = 0;
    pitch = 0;
    height = cruiseHeight;
    maneuverPhase = 0;
    maneuverTime = static_cast<float>(Now());
}

void PlayerAircraft::StartRollManeuver(bool towardNegativeBank)
{
    if (!ManeuverAllowed(properties.fullRollEnabled | properties.knifeEdgeEnabled))
        return;
    BeginManeuver(towardNegativeBank ? kRollNegative : kRollPositive);
    PlayManeuverSound(properties.soundEnabled[kRollSound], properties.soundIndex[kRollSound]);
}

void PlayerAircraft::StartLoopManeuver()
{
    if (maneuver != kNoManeuver)
    {
        loopHeld = 1;
        return;
    }
    if (!ManeuverAllowed(properties.fullLoopEnabled | properties.halfLoopEnabled))
        return;
    BeginManeuver(kLoop);
    PlayManeuverSound(properties.soundEnabled[kLoopSound], properties.soundIndex[kLoopSound]);
}

void PlayerAircraft::StartAerobrakeManeuver()
{
    if (maneuver != kNoManeuver)
    {
        aerobrakeHeld = 1;
        return;
    }
    if (!ManeuverAllowed(properties.aerobrakeEnabled))
        return;
    BeginManeuver(kAerobrake);
    aerobrakeHeld = 1;
    CountManeuver(kAerobrakes);
    PlayManeuverSound(properties.aerobrakeSound.enabled, properties.aerobrakeSound.index);
}

void PlayerAircraft::StartSpecialLoopManeuver(double targetHeading)
{
    if (maneuver == kSpecialLoop || maneuver == kSpecialLoopRollOut || mode != Flying ||
        (properties.fullLoopEnabled | properties.halfLoopEnabled) == 0 || warpSpin != 0 || carrierControlled != 0)
        return;
    double change = static_cast<float>(targetHeading) - heading;
    if (change > kPi)
        change -= kTwoPi;
    else if (change < -kPi)
        change += kTwoPi;
    const double now = Now();
    specialTurnRate = static_cast<float>(change / properties.loopDuration);
    specialEndTime = static_cast<float>(now + properties.loopDuration);
    maneuver = kSpecialLoop;
    turnRate = 0;
    height = cruiseHeight;
    pitch = 0;
    maneuverPhase = 0;
    maneuverTime = static_cast<float>(now);
    PlayManeuverSound(properties.soundEnabled[kLoopSound], properties.soundIndex[kLoopSound]);
}

void PlayerAircraft::InitiateExtraPush(double magnitude, double bearing)
{
    pushMagnitude = static_cast<float>(std::fabs(magnitude));
    pushBearing = static_cast<float>(bearing);
    pushDecay = pushMagnitude * 0.5f;
    pushBearingCos = static_cast<float>(Trigonometry::Cos(bearing));
    pushBearingSin = static_cast<float>(Trigonometry::Sin(bearing));
    pushHeading = static_cast<float>(heading);
    pushActive = 1;
}

double PlayerAircraft::GetVelocity() const
{
    const double push =
        pushActive != 0 ? pushMagnitude * (0.5 * Trigonometry::Cos(heading - pushHeading) + 0.5) : 0.0;
    return throttle * speed + push;
}

// velocityX and velocityY already carry the throttle: it enters once, so that
// these agree with the aircraft's motion and with GetVelocity.
double PlayerAircraft::GetVelocityX() const
{
    const double push =
        pushActive != 0 ? pushMagnitude * (0.5 * Trigonometry::Cos(heading - pushHeading) + 0.5) : 0.0;
    return velocityX + push * pushBearingSin;
}

double PlayerAircraft::GetVelocityY() const
{
    const double push =
        pushActive != 0 ? pushMagnitude * (0.5 * Trigonometry::Cos(heading - pushHeading) + 0.5) : 0.0;
    return velocityY + push * pushBearingCos;
}

// A carrier's run places, turns and throttles the aircraft itself: the
// aircraft only faces where it was turned and flies no way of its own.
void PlayerAircraft::HoldForCarrier()
{
    trackHeading = static_cast<float>(heading);
    headingSin = static_cast<float>(std::sin(heading));
    headingCos = static_cast<float>(std::cos(heading));
    turnRate = 0;
    bank = 0;
    velocityX = velocityY = 0;
}

void PlayerAircraft::TurnAndBank(double dt, double rateFactor)
{
    const double u = turnInput;
    const double acceleration = dt * properties.turnAcceleration * kRadiansPerDegree;
    const double limit = properties.maximumTurnRate * kRadiansPerDegree * rateFactor;
    const bool bankFollows = maneuver != kAerobrake;
    const double topBank = 0.99 * maxBank;
    if (u > 0.0 && u <= 1.0)
    {
        turnRate = static_cast<float>(std::min(turnRate + acceleration, u * limit));
        if (bankFollows)
        {
            const double target = u * topBank, step = u * properties.bankRate;
            if (bank >= target)
                bank = static_cast<float>(bank - dt * step);
            else
                bank = static_cast<float>(std::min(bank + dt * step, topBank));
        }
    }
    else if (u < 0.0 && u >= -1.0)
    {
        turnRate = static_cast<float>(std::max(turnRate - acceleration, u * limit));
        if (bankFollows)
        {
            const double target = u * topBank, step = u * properties.bankRate;
            if (bank > target)
                bank = static_cast<float>(std::max(bank + dt * step, -topBank));
            else
                bank = static_cast<float>(bank - dt * step);
        }
    }
    else
    {
        turnRate = TowardZero(turnRate, acceleration);
        if (bankFollows)
            bank = TowardZero(bank, dt * properties.bankRate);
    }
}

void PlayerAircraft::RunManeuver(double dt, double now)
{
    const PlayerAircraftPropertiesResource& p = properties;
    const double rollSpeed = 180.0 / p.rollDuration;
    const float nowF = static_cast<float>(now);
    auto end = [&](bool noCoolDown) {
        maneuver = kNoManeuver;
        maneuverTime = noCoolDown ? 0.0f : nowF;
    };
    auto nextPhase = [&](uint32_t phase) {
        maneuverPhase = phase;
        maneuverTime = nowF;
    };
    auto rollHeight = [&] {
        height = static_cast<float>(cruiseHeight * (1.5 - 0.5 * std::cos(bank * kRadiansPerDegree)));
    };

    switch (maneuver)
    {
    case kNoManeuver:
    case kStrafe:
        TurnAndBank(dt, 1.0);
        break;
    case kRollNegative:
    case kRollPositive:
    {
        const double sign = maneuver == kRollNegative ? -1.0 : 1.0;
        const double step = sign * dt * rollSpeed;
        switch (maneuverPhase)
        {
        case 0:
            bank = static_cast<float>(bank + step);
            if (sign * bank >= 90.0)
            {
                const bool heldTowardRoll = sign < 0 ? (turnInput >= -1.0f && turnInput < 0.0f)
                                                     : (turnInput > 0.0f && turnInput <= 1.0f);
                if ((heldTowardRoll && p.fullRollEnabled == 1) || p.knifeEdgeEnabled == 0)
                {
                    maneuverPhase = 1;
                    CountManeuver(kFullRolls);
                }
                else
                {
                    maneuver = sign < 0 ? kKnifeEdgeNegative : kKnifeEdgePositive;
                    nextPhase(0);
                    CountManeuver(kKnifeEdgePasses);
                }
            }
            break;
        case 1:
            bank = static_cast<float>(bank + step);
            if (sign * bank >= 180.0)
            {
                bank = static_cast<float>(-sign * 180.0);
                nextPhase(2);
            }
            break;
        case 2:
            if (now >= maneuverTime + p.rollHoldTime)
                nextPhase(3);
            break;
        default:
            bank = static_cast<float>(bank + step);
            if (sign * bank >= 0.0)
            {
                bank = 0;
                end(false);
            }
            break;
        }
        rollHeight();
        break;
    }
    case kKnifeEdgeNegative:
    case kKnifeEdgePositive:
        if (maneuverPhase == 0)
        {
            if (now >= maneuverTime + p.knifeEdgeHoldTime)
                nextPhase(1);
        }
        else
        {
            // Back toward level: up from -90, down from +90.
            const double sign = maneuver == kKnifeEdgeNegative ? 1.0 : -1.0;
            bank = static_cast<float>(bank + sign * dt * rollSpeed);
            if (sign * bank >= 0.0)
            {
                bank = 0;
                end(false);
            }
        }
        rollHeight();
        break;
    case kLoop:
    case kSpecialLoop:
    {
        const bool special = maneuver == kSpecialLoop;
        if (special && now < specialEndTime)
            heading += dt * specialTurnRate;
        const double pitchSpeed = p.loopDuration > 0.0f ? 180.0 / p.loopDuration : 0.0;
        switch (maneuverPhase)
        {
        case 0:
            bank = TowardZero(bank, dt * p.bankRate);
            if (bank == 0.0f)
                nextPhase(1);
            break;
        case 1:
            pitch = p.loopDuration > 0.0f ? static_cast<float>(pitch + dt * pitchSpeed) : 180.0f;
            if (pitch >= 180.0f)
            {
                pitch = 180.0f;
                nextPhase(2);
            }
            break;
        case 2:
            if ((loopHeld == 1 && p.fullLoopEnabled == 1 && !special) || p.halfLoopEnabled == 0)
            {
                maneuverPhase = 3;
                CountManeuver(kFullLoops);
            }
            else
            {
                maneuver = special ? kSpecialLoopRollOut : kLoopRollOut;
                nextPhase(0);
                CountManeuver(kHalfLoops);
            }
            break;
        case 3:
            if (now >= maneuverTime + p.loopHoldTime)
                nextPhase(4);
            break;
        default:
            pitch = p.loopDuration > 0.0f ? static_cast<float>(pitch + dt * pitchSpeed) : 360.0f;
            if (pitch >= 360.0f)
            {
                pitch = 0;
                end(false);
            }
            break;
        }
        height = static_cast<float>(cruiseHeight * (1.5 - 0.5 * std::cos(pitch * kRadiansPerDegree)));
        break;
    }
    case kLoopRollOut:
    case kSpecialLoopRollOut:
        if (maneuverPhase == 0)
        {
            if (now >= maneuverTime + p.halfLoopHoldTime)
            {
                maneuverPhase = 1;
                bank = 180.0f;
                pitch = 0;
                heading += heading < kPi ? kPi : -kPi;
                trackHeading = static_cast<float>(trackHeading + (trackHeading < kPi ? kPi : -kPi));
                // The escorts come out of the loop reversed with the aircraft.
                if (escortActive != 0)
                    for (float* escortHeading : {&escort1Heading, &escort2Heading})
                        *escortHeading += *escortHeading < kPi ? kPi : -kPi;
                maneuverTime = nowF;
            }
        }
        else
        {
            bank = static_cast<float>(bank - dt * 180.0 / p.rollOutDuration);
            if (bank <= 0.0f)
            {
                bank = 0;
                end(maneuver == kSpecialLoopRollOut);
            }
        }
        rollHeight();
        break;
    case kAerobrake:
    {
        TurnAndBank(dt, aerobrakeTurnFactor);
        // A pitch time of 0 pitches at once.
        const double pitchSpeed = p.aerobrakePitchTime > 0.0f ? loopLimit / p.aerobrakePitchTime : 1e9;
        switch (maneuverPhase)
        {
        case 0:
            bank = TowardZero(bank, dt * p.bankRate);
            if (bank == 0.0f)
                nextPhase(1);
            break;
        case 1:
            pitch = static_cast<float>(std::min<double>(pitch + dt * pitchSpeed, 1e6));
            if (aerobrakeHeld == 0)
                nextPhase(3);
            else if (pitch >= loopLimit)
            {
                pitch = loopLimit;
                aerobrakeWobble = 0;
                nextPhase(2);
            }
            break;
        case 2:
        {
            const double before = Trigonometry::Sin(aerobrakeWobble) * kWobble;
            aerobrakeWobble = static_cast<float>(aerobrakeWobble + dt * 4.0 * kTwoPi);
            if (aerobrakeWobble >= kTwoPi)
                aerobrakeWobble = static_cast<float>(aerobrakeWobble - kTwoPi);
            const double after = Trigonometry::Sin(aerobrakeWobble) * kWobble;
            heading += after - before;
            trackHeading = static_cast<float>(trackHeading + after - before);
            if (aerobrakeHeld == 0 || now >= maneuverTime + p.aerobrakeHoldTime)
                nextPhase(3);
            break;
        }
        default:
            pitch = static_cast<float>(pitch - dt * std::min(pitchSpeed, 1e6));
            if (pitch <= 0.0f)
            {
                pitch = 0;
                end(false);
            }
            break;
        }
        height = static_cast<float>(cruiseHeight * (1.5 - 0.5 * std::cos(1.5 * pitch * kRadiansPerDegree)));
        break;
    }
    default:
        maneuver = kNoManeuver;
        break;
    }
}

void PlayerAircraft::UpdateThrottle(double dt)
{
    const double a = afterburnerInput;
    const double target = a > 0.0 && a <= 1.0 ? 1.0 + a * boostFraction : 1.0;
    if (properties.accelerationTime <= 0.0f)
        throttle = static_cast<float>(target); // no acceleration time: at once
    else
    {
        const double step = dt * throttleRate * inverseCruiseSpeed;
        if (throttle < target)
            throttle = static_cast<float>(std::min(throttle + step, target));
        else
            throttle = static_cast<float>(std::max(throttle - step, target));
    }
    overspeed = (throttle * speed - properties.cruiseSpeed) * inverseBoostRange;
}

void PlayerAircraft::IntegrateHeading(double dt)
{
    if (warpSpin != 1 && maneuver != kStrafe)
    {
        heading += dt * turnRate / throttle;
        // The gap between nose and track, wrapped into (-pi, pi]; a remainder
        // rather than repeated steps, so that no value can keep it turning.
        double delta = std::remainder(heading - trackHeading, kTwoPi);
        if (delta <= -kPi)
            delta += kTwoPi;
        const double proportional = dt * delta * 4.0;
        const double slew = std::min(std::fabs(delta) - std::fabs(proportional), dt * kPi / 2.0);
        trackHeading = static_cast<float>(trackHeading + proportional + std::copysign(slew, proportional));
        heading = WrapAngle(heading);
        trackHeading = static_cast<float>(WrapAngle(trackHeading));
    }
    headingSin = static_cast<float>(std::sin(heading));
    headingCos = static_cast<float>(std::cos(heading));
}

void PlayerAircraft::UpdateVelocityAndPosition(double dt)
{
    if (warpSpin == 1)
    {
        velocityX = velocityY = 0;
        return;
    }
    if (maneuver == kAerobrake)
    {
        const double v = aerobrakeFactor * Trigonometry::Cos(pitch * kRadiansPerDegree) * throttle * speed;
        velocityX = static_cast<float>(v * headingSin);
        velocityY = static_cast<float>(v * headingCos);
    }
    else if (maneuver == kStrafe)
    {
        // Without roll images the bank has no range: no sideways slide.
        const double alpha = maxBank > 0.0f ? bank * (kPi / 2.0) / maxBank : 0.0;
        const double forward =
            (Trigonometry::Cos(alpha) * strafeForwardFactor + strafeForwardFactor) * throttle * speed;
        const double side = strafeSideFactor * speed * Trigonometry::Sin(alpha);
        velocityX = static_cast<float>(forward * headingSin + side * headingCos);
        velocityY = static_cast<float>(forward * headingCos - side * headingSin);
    }
    else
    {
        const double v = throttle * Trigonometry::Cos(pitch * kRadiansPerDegree) * speed;
        velocityX = static_cast<float>(v * Trigonometry::Sin(trackHeading));
        velocityY = static_cast<float>(v * Trigonometry::Cos(trackHeading));
    }
    x += dt * velocityX;
    y += dt * velocityY;
    if (pushActive != 0)
    {
        pushMagnitude = static_cast<float>(pushMagnitude - dt * pushDecay);
        if (pushMagnitude <= 0.0f)
            pushActive = 0;
        else
        {
            const double g = 0.5 * Trigonometry::Cos(heading - pushHeading) + 0.5;
            x += dt * pushMagnitude * pushBearingSin * g;
            y += dt * pushMagnitude * pushBearingCos * g;
        }
    }
}

void PlayerAircraft::ClampPosition()
{
    if (bounds == nullptr || !bounds->set || bounds->lowX > bounds->highX || bounds->lowY > bounds->highY)
        return;
    x = std::clamp(x, bounds->lowX - 512.0, bounds->highX + 512.0);
    y = std::clamp(y, bounds->lowY - 512.0, bounds->highY + 512.0);
}

void PlayerAircraft::CountManeuver(ManeuverCount counted)
{
    maneuverCounts[counted]++;
    if (tables != nullptr && tables->statistics.countManeuver != nullptr)
        tables->statistics.countManeuver(counted);
}
