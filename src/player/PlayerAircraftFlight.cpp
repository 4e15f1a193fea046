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
    // The clamp stops at exactly 0, which matters because RunManeuver compares the bank with 0.0f
    // to leave a leveling phase.
    if (value > 0.0f)
        return static_cast<float>(std::max(0.0, value - step));
    if (value < 0.0f)
        return static_cast<float>(std::min(0.0, value + step));
    // Zero ends here, and so does NaN, since it fails both comparisons above.
    return 0.0f;
}

// An angle brought into [0, 2 pi): one turn added or taken away, as a step
// ever moves it; a remainder for an angle further out (a record whose turn
// rates are absurdly large); NaN stays NaN.
double WrapAngle(double angle)
{
    // One turn is enough for ordinary steps: 6.5 becomes about 0.217 and -0.1 about 6.183.
    if (angle >= kTwoPi)
        angle -= kTwoPi;
    else if (angle < 0.0)
        angle += kTwoPi;
    // Still out of range means an angle more than a turn away, or a tiny negative one whose sum
    // with 2 pi rounded up to 2 pi itself. NaN fails both tests and passes through.
    if (angle >= kTwoPi || angle < 0.0)
    {
        angle = std::fmod(angle, kTwoPi);
        if (angle < 0.0)
            angle += kTwoPi;
        // Adding a turn to a tiny negative remainder can round to exactly 2 pi, which lies outside
        // the half-open range.
        if (angle >= kTwoPi)
            angle = 0.0;
    }
    return angle;
}

} // namespace

// Derives the flight factors from the property record, so it has to run again whenever the record
// or aircraft.loopLimit changes. With a cruise speed of 200, a maximum of 300 and an acceleration
// time of 2, throttleRate is 50, inverseCruiseSpeed 0.005 and boostFraction 0.5. UpdateThrottle
// then raises the throttle by 0.25 a second, from 1.0 to 1.5 in those 2 seconds.
void AircraftFlight::Reload(const PlayerAircraft& aircraft)
{
    const PlayerAircraftPropertiesResource& p = aircraft.properties;
    const float boostRange = p.maximumSpeed - p.cruiseSpeed;
    throttleRate = p.accelerationTime > 0.0f ? boostRange / p.accelerationTime : 0.0f;
    // A cruise speed of 0 (or no boost range) has no reciprocal: 0 stands for it.
    inverseCruiseSpeed = p.cruiseSpeed > 0.0f ? 1.0f / p.cruiseSpeed : 0.0f;
    // Scales overspeed in UpdateThrottle: 0 at cruise speed and 1 at maximum speed. Without a
    // boost range the factor is 0, and so is overspeed.
    inverseBoostRange = boostRange > 0.0f ? 1.0f / boostRange : 0.0f;
    boostFraction = p.cruiseSpeed > 0.0f ? boostRange / p.cruiseSpeed : 0.0f;
    afterburnerSoundAvailable = p.afterburnerSound.enabled == 1 && p.afterburnerSound.index != kNone;
    afterburnerInput = afterburnerLevel = 0;
    afterburnerSoundTime = 0;
    strafeForwardFactor = p.strafeForwardPercent * 0.01f;
    strafeSideFactor = p.strafeSidePercent * 0.01f;
    strafeRequested = 0;
    aerobrakeTurnFactor = p.aerobrakeTurnPercent * 0.01f;
    // Dividing by the cosine of the limit pitch cancels the cosine that UpdateVelocityAndPosition
    // applies, so the percentage holds at full pitch. With a limit of 60 degrees and 30 percent
    // the factor is 0.3 / 0.5 = 0.6, and 0.6 * cos 60 gives 0.3 of the speed.
    aerobrakeFactor =
        static_cast<float>(p.aerobrakeSpeedPercent * 0.01 / std::cos(aircraft.loopLimit * kRadiansPerDegree));
    pushActive = 0;
    pushMagnitude = 0;
}

// Drops a half-made double tap, the wobble and any push, but leaves the running maneuver, its
// phase and the pilot's inputs as they are.
void AircraftFlight::ResetForMode()
{
    ClearDoubleTap();
    aerobrakeWobble = 0;
    pushActive = 0;
    pushMagnitude = pushBearing = pushBearingCos = pushBearingSin = pushDecay = pushHeading = 0;
}

// Takes back the pilot's commands. The held flags are raised by repeated Start calls and only read
// by RunManeuver, so a hold lasts until it is cleared here.
void AircraftFlight::ClearCommands()
{
    // afterburnerLevel is kept on purpose of the comparison in ActivateAfterburner: the same level
    // given again after a clear is no rise and plays no sound.
    turnInput = afterburnerInput = 0;
    loopHeld = aerobrakeHeld = strafeRequested = 0;
}
// A tapFirst of 0 is what marks that no double tap is in progress.
void AircraftFlight::ClearDoubleTap()
{
    tapFirst = tapCount = tapLast = 0;
    tapTime = 0;
}

// Stores the turn input and, while strafing, watches it for a double tap that starts a roll. The
// tap is read from changes between calls, so the method must also be called with 0 when the
// control is released.
void AircraftFlight::TurnAircraft(PlayerAircraft& aircraft, double input)
{
    if (aircraft.warpSpin != 0 || aircraft.carrierControlled != 0)
        return;
    turnInput = static_cast<float>(input);
    if (aircraft.maneuver != kStrafe)
    {
        ClearDoubleTap();
        return;
    }
    // Inputs within half deflection count as released, so small movements of an analog control
    // make no taps.
    const int32_t d = input < -0.5 ? -1 : input > 0.5 ? 1 : 0;
    const double now = aircraft.Now();
    if (tapFirst == 0)
    {
        if (d != 0)
        {
            // This call only notes the direction; the press itself is counted by the next call
            // that still sees it. Press, release and press then bring tapCount to 1, 2 and 3.
            tapFirst = d;
            tapCount = 0;
            tapLast = 0;
            tapTime = static_cast<float>(now);
        }
        return;
    }
    // Each counted change must follow the previous one within a quarter of a second, or the
    // gesture starts over.
    if (now > tapTime + 0.25)
    {
        ClearDoubleTap();
        return;
    }
    if (tapLast != d)
    {
        // Only the alternation between the first direction and released counts. A swing to the
        // opposite side breaks the gesture off.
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
    // The third counted change is the second press, so the roll starts on that press and does not
    // wait for its release.
    if (tapCount > 2 && aircraft.maneuver == kStrafe)
    {
        // The direction is saved first because ClearDoubleTap zeroes tapFirst.
        const bool negative = tapFirst < 0;
        // ManeuverAllowed accepts only an aircraft without a maneuver, so strafing has to end
        // before the roll is asked for. If the roll is refused, for example during the cool-down,
        // the strafing has ended all the same.
        aircraft.maneuver = kNoManeuver;
        strafeRequested = 0;
        ClearDoubleTap();
        StartRollManeuver(aircraft, negative);
    }
}

void AircraftFlight::ActivateAfterburner(PlayerAircraft& aircraft, double level)
{
    if (aircraft.warpSpin != 0 || aircraft.carrierControlled != 0)
        return;
    // A drop is followed at once, while a rise of 0.1 or less leaves afterburnerLevel alone. Small
    // rises therefore add up against the old level: from 0, a level of 0.05 does nothing and a
    // following 0.11 counts as a rise.
    if (level < afterburnerLevel)
        afterburnerLevel = static_cast<float>(level);
    else if (level > afterburnerLevel + 0.1)
    {
        const double now = aircraft.Now();
        // At least half a second must lie between two sounds, however often the level jumps.
        if (afterburnerSoundAvailable != 0 && now - afterburnerSoundTime > 0.5 && aircraft.soundEffects != nullptr)
        {
            aircraft.soundEffects->PlaySound(aircraft.properties.afterburnerSound.index, soundEffectsPriorityHigh,
                                             nullptr, 0.0, nullptr, false);
            afterburnerSoundTime = now;
        }
        afterburnerLevel = static_cast<float>(level);
    }
    // The thrust takes the level directly; the threshold above concerns only the sound.
    afterburnerInput = static_cast<float>(level);
}

void AircraftFlight::SetStrafing(PlayerAircraft& aircraft)
{
    if (aircraft.warpSpin != 0 || aircraft.carrierControlled != 0 || aircraft.properties.strafingEnabled == 0 ||
        (aircraft.maneuver != kNoManeuver && aircraft.maneuver != kStrafe))
        return;
    // This only records the wish; the maneuver itself is not changed here.
    strafeRequested = 1;
}

// The common gate for rolls, loops and aerobrakes. recordFlags holds the record's enabling flags
// for the maneuver joined by OR, so one of them is enough, and RunManeuver later picks the variant
// that is enabled.
bool AircraftFlight::ManeuverAllowed(const PlayerAircraft& aircraft, uint32_t recordFlags) const
{
    // maneuverTime was set when the last maneuver ended, so the delay counts from its end. The
    // cheat lifts only this delay, not the other conditions.
    const bool cooledDown = aircraft.Now() > maneuverTime + aircraft.properties.maneuverRepeatDelay ||
                            (aircraft.Cheat(&WorldCheats::specialMoves) != 0);
    return aircraft.maneuver == kNoManeuver && cooledDown && aircraft.mode == Flying && recordFlags != 0 &&
           aircraft.warpSpin == 0 && aircraft.carrierControlled == 0 && aircraft.mecha.mechaActive == 0;
}

void AircraftFlight::PlayManeuverSound(const PlayerAircraft& aircraft, uint32_t enabled, uint32_t index) const
{
    if (enabled == 1 && index != kNone && aircraft.soundEffects != nullptr)
        aircraft.soundEffects->PlayLocalizedSound(index, aircraft.x, aircraft.y, soundEffectsPriorityHigh, nullptr, 0.0,
                                                  nullptr, false);
}

// A roll, loop or aerobrake starts level at cruise height, its phase and its
// clock from the start.
void AircraftFlight::BeginManeuver(PlayerAircraft& aircraft, Maneuver started)
{
    aircraft.maneuver = started;
    // The bank is deliberately not reset here: loops and aerobrakes level it gradually in their
    // phase 0, and a roll goes on from the bank it finds.
    turnRate = 0;
    aircraft.pitch = 0;
    aircraft.height = aircraft.cruiseHeight;
    maneuverPhase = 0;
    maneuverTime = static_cast<float>(aircraft.Now());
}

// Starts the roll without deciding between a full roll and a knife edge; that choice falls in
// RunManeuver at 90 degrees of bank.
void AircraftFlight::StartRollManeuver(PlayerAircraft& aircraft, bool towardNegativeBank)
{
    if (!ManeuverAllowed(aircraft, aircraft.properties.fullRollEnabled | aircraft.properties.knifeEdgeEnabled))
        return;
    BeginManeuver(aircraft, towardNegativeBank ? kRollNegative : kRollPositive);
    PlayManeuverSound(aircraft, aircraft.properties.soundEnabled[kRollSound],
                      aircraft.properties.soundIndex[kRollSound]);
}

// The first call starts the loop and later calls during it mean that the control is held, which
// turns a half loop into a full one at the top.
void AircraftFlight::StartLoopManeuver(PlayerAircraft& aircraft)
{
    if (aircraft.maneuver != kNoManeuver)
    {
        loopHeld = 1;
        return;
    }
    if (!ManeuverAllowed(aircraft, aircraft.properties.fullLoopEnabled | aircraft.properties.halfLoopEnabled))
        return;
    BeginManeuver(aircraft, kLoop);
    PlayManeuverSound(aircraft, aircraft.properties.soundEnabled[kLoopSound],
                      aircraft.properties.soundIndex[kLoopSound]);
}

void AircraftFlight::StartAerobrakeManeuver(PlayerAircraft& aircraft)
{
    if (aircraft.maneuver != kNoManeuver)
    {
        aerobrakeHeld = 1;
        return;
    }
    if (!ManeuverAllowed(aircraft, aircraft.properties.aerobrakeEnabled))
        return;
    BeginManeuver(aircraft, kAerobrake);
    // The hold must be set from the start, because the pitching phase turns back as soon as it
    // finds the flag at 0.
    aerobrakeHeld = 1;
    // Counted at the start, while rolls and loops are counted only once their variant is known.
    CountManeuver(aircraft, kAerobrakes);
    PlayManeuverSound(aircraft, aircraft.properties.aerobrakeSound.enabled, aircraft.properties.aerobrakeSound.index);
}

// Skips ManeuverAllowed: it needs no cool-down and breaks off another maneuver in progress,
// strafing included. Only a special loop already running blocks it.
void AircraftFlight::StartSpecialLoopManeuver(PlayerAircraft& aircraft, double targetHeading)
{
    if (aircraft.maneuver == kSpecialLoop || aircraft.maneuver == kSpecialLoopRollOut || aircraft.mode != Flying ||
        (aircraft.properties.fullLoopEnabled | aircraft.properties.halfLoopEnabled) == 0 || aircraft.warpSpin != 0 ||
        aircraft.carrierControlled != 0)
        return;
    // Takes the shorter way round. From heading 0.5 to 6.0 the plain difference is 5.5, which
    // becomes about -0.78.
    double change = static_cast<float>(targetHeading) - aircraft.heading;
    if (change > kPi)
        change -= kTwoPi;
    else if (change < -kPi)
        change += kTwoPi;
    const double now = aircraft.Now();
    // RunManeuver applies this rate until specialEndTime, so the turn is spread over one
    // loopDuration. If the loop ends in a roll-out, that reverses the heading by a further half
    // turn.
    specialTurnRate = static_cast<float>(change / aircraft.properties.loopDuration);
    specialEndTime = static_cast<float>(now + aircraft.properties.loopDuration);
    aircraft.maneuver = kSpecialLoop;
    turnRate = 0;
    aircraft.height = aircraft.cruiseHeight;
    aircraft.pitch = 0;
    maneuverPhase = 0;
    maneuverTime = static_cast<float>(now);
    PlayManeuverSound(aircraft, aircraft.properties.soundEnabled[kLoopSound],
                      aircraft.properties.soundIndex[kLoopSound]);
}

// Starts a push that replaces an earlier one. The sign of the magnitude is dropped, so only the
// bearing gives the direction.
void AircraftFlight::InitiateExtraPush(const PlayerAircraft& aircraft, double magnitude, double bearing)
{
    pushMagnitude = static_cast<float>(std::fabs(magnitude));
    pushBearing = static_cast<float>(bearing);
    // Half the starting strength is lost per second, so a push fades out in 2 seconds whatever its
    // size: 100 is down to 50 after one second.
    pushDecay = pushMagnitude * 0.5f;
    pushBearingCos = static_cast<float>(Trigonometry::Cos(bearing));
    pushBearingSin = static_cast<float>(Trigonometry::Sin(bearing));
    // Kept so that the push can be weakened as the aircraft turns away from the heading it had
    // here.
    pushHeading = static_cast<float>(aircraft.heading);
    pushActive = 1;
}

double AircraftFlight::PushAlongHeading(const PlayerAircraft& aircraft) const
{
    // The weight is 1 on the original heading, 0.5 after a quarter turn and 0 when the aircraft
    // faces the other way.
    return pushActive != 0 ? pushMagnitude * (0.5 * Trigonometry::Cos(aircraft.heading - pushHeading) + 0.5) : 0.0;
}

double AircraftFlight::GetVelocity(const PlayerAircraft& aircraft) const
{
    const double push = PushAlongHeading(aircraft);
    // This is a scalar of throttle and push alone; the slowing by pitch, aerobrake or strafing
    // shows only in the velocity components.
    return aircraft.throttle * aircraft.speed + push;
}

// velocityX and velocityY already carry the throttle: it enters once, so that
// these agree with the aircraft's motion and with GetVelocity.
double AircraftFlight::GetVelocityX(const PlayerAircraft& aircraft) const
{
    const double push = PushAlongHeading(aircraft);
    // Sine belongs to x and cosine to y throughout, so a bearing of 0 points along positive y.
    return aircraft.velocityX + push * pushBearingSin;
}

double AircraftFlight::GetVelocityY(const PlayerAircraft& aircraft) const
{
    const double push = PushAlongHeading(aircraft);
    return aircraft.velocityY + push * pushBearingCos;
}

// A carrier's run places, turns and throttles the aircraft itself: the
// aircraft only faces where it was turned and flies no way of its own.
void AircraftFlight::HoldForCarrier(PlayerAircraft& aircraft)
{
    // With the track set to the nose, no gap is left for IntegrateHeading to close after the
    // carrier lets go.
    aircraft.trackHeading = static_cast<float>(aircraft.heading);
    aircraft.headingSin = static_cast<float>(std::sin(aircraft.heading));
    aircraft.headingCos = static_cast<float>(std::cos(aircraft.heading));
    turnRate = 0;
    aircraft.bank = 0;
    aircraft.velocityX = aircraft.velocityY = 0;
}

// Moves the turn rate and the bank toward what the input asks for. rateFactor scales the top turn
// rate, which is how the aerobrake gets its own turning.
void AircraftFlight::TurnAndBank(PlayerAircraft& aircraft, double dt, double rateFactor)
{
    const double u = turnInput;
    const double acceleration = dt * aircraft.properties.turnAcceleration * kRadiansPerDegree;
    const double limit = aircraft.properties.maximumTurnRate * kRadiansPerDegree * rateFactor;
    // During an aerobrake RunManeuver levels the bank itself, and a bank following the input would
    // keep its phase 0 from ending.
    const bool bankFollows = aircraft.maneuver != kAerobrake;
    const double topBank = 0.99 * aircraft.maxBank;
    if (u > 0.0 && u <= 1.0)
    {
        // The limit is proportional to the input: 0.5 at a maximum of 90 degrees a second allows
        // 45. Easing the control cuts a higher rate to the new limit at once.
        turnRate = static_cast<float>(std::min(turnRate + acceleration, u * limit));
        if (bankFollows)
        {
            const double target = u * topBank, step = u * aircraft.properties.bankRate;
            if (aircraft.bank >= target)
                aircraft.bank = static_cast<float>(aircraft.bank - dt * step);
            else
                aircraft.bank = static_cast<float>(std::min(aircraft.bank + dt * step, topBank));
        }
    }
    else if (u < 0.0 && u >= -1.0)
    {
        turnRate = static_cast<float>(std::max(turnRate - acceleration, u * limit));
        if (bankFollows)
        {
            // With a negative input both target and step are negative, so adding the step banks
            // further and subtracting it comes back.
            const double target = u * topBank, step = u * aircraft.properties.bankRate;
            if (aircraft.bank > target)
                aircraft.bank = static_cast<float>(std::max(aircraft.bank + dt * step, -topBank));
            else
                aircraft.bank = static_cast<float>(aircraft.bank - dt * step);
        }
    }
    else
    {
        // An input of 0 ends here, as does one outside -1 to 1, which counts as no input.
        turnRate = TowardZero(turnRate, acceleration);
        if (bankFollows)
            aircraft.bank = TowardZero(aircraft.bank, dt * aircraft.properties.bankRate);
    }
}

// Advances the current maneuver by one step. Each maneuver is a small state machine on
// maneuverPhase, with maneuverTime as the start of the current hold; it sets bank, pitch and
// height, and sometimes the headings, for the methods that move the aircraft.
void AircraftFlight::RunManeuver(PlayerAircraft& aircraft, double dt, double now)
{
    const PlayerAircraftPropertiesResource& p = aircraft.properties;
    // rollDuration covers half a turn, so a full roll takes twice that time plus its hold.
    const double rollSpeed = 180.0 / p.rollDuration;
    const float nowF = static_cast<float>(now);
    auto end = [&](bool noCoolDown) {
        aircraft.maneuver = kNoManeuver;
        // The end time starts the cool-down that ManeuverAllowed checks; 0 puts that start at the
        // beginning of the clock.
        maneuverTime = noCoolDown ? 0.0f : nowF;
    };
    auto nextPhase = [&](uint32_t phase) {
        maneuverPhase = phase;
        maneuverTime = nowF;
    };
    auto rollHeight = [&] {
        // The height follows the bank: cruise height when level, 1.5 times that at 90 degrees and
        // twice at 180.
        aircraft.height =
            static_cast<float>(aircraft.cruiseHeight * (1.5 - 0.5 * std::cos(aircraft.bank * kRadiansPerDegree)));
    };

    switch (aircraft.maneuver)
    {
    case kNoManeuver:
    case kStrafe: TurnAndBank(aircraft, dt, 1.0); break;
    case kRollNegative:
    case kRollPositive:
    {
        // The sign mirrors the negative roll onto the positive one, so the same comparisons serve
        // both.
        const double sign = aircraft.maneuver == kRollNegative ? -1.0 : 1.0;
        const double step = sign * dt * rollSpeed;
        switch (maneuverPhase)
        {
        case 0:
            aircraft.bank = static_cast<float>(aircraft.bank + step);
            if (sign * aircraft.bank >= 90.0)
            {
                const bool heldTowardRoll =
                    sign < 0 ? (turnInput >= -1.0f && turnInput < 0.0f) : (turnInput > 0.0f && turnInput <= 1.0f);
                // At 90 degrees the roll goes on if the pilot still holds toward it and full rolls
                // are enabled, or if there is no knife edge to fall back on. Otherwise it becomes
                // a knife edge.
                if ((heldTowardRoll && p.fullRollEnabled == 1) || p.knifeEdgeEnabled == 0)
                {
                    maneuverPhase = 1;
                    CountManeuver(aircraft, kFullRolls);
                }
                else
                {
                    aircraft.maneuver = sign < 0 ? kKnifeEdgeNegative : kKnifeEdgePositive;
                    nextPhase(0);
                    CountManeuver(aircraft, kKnifeEdgePasses);
                }
            }
            break;
        case 1:
            aircraft.bank = static_cast<float>(aircraft.bank + step);
            if (sign * aircraft.bank >= 180.0)
            {
                // 180 and -180 are the same attitude. Changing the sign lets the bank keep moving
                // in the same direction and finish at 0.
                aircraft.bank = static_cast<float>(-sign * 180.0);
                nextPhase(2);
            }
            break;
        case 2:
            if (now >= maneuverTime + p.rollHoldTime)
                nextPhase(3);
            break;
        default:
            aircraft.bank = static_cast<float>(aircraft.bank + step);
            if (sign * aircraft.bank >= 0.0)
            {
                aircraft.bank = 0;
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
            const double sign = aircraft.maneuver == kKnifeEdgeNegative ? 1.0 : -1.0;
            aircraft.bank = static_cast<float>(aircraft.bank + sign * dt * rollSpeed);
            if (sign * aircraft.bank >= 0.0)
            {
                aircraft.bank = 0;
                end(false);
            }
        }
        rollHeight();
        break;
    case kLoop:
    case kSpecialLoop:
    {
        const bool special = aircraft.maneuver == kSpecialLoop;
        // The special loop turns while it pitches; turnRate is 0 meanwhile, so this is the turning
        // it gets.
        if (special && now < specialEndTime)
            aircraft.heading += dt * specialTurnRate;
        const double pitchSpeed = p.loopDuration > 0.0f ? 180.0 / p.loopDuration : 0.0;
        switch (maneuverPhase)
        {
        case 0:
            aircraft.bank = TowardZero(aircraft.bank, dt * p.bankRate);
            // Pitching begins only once the wings are level.
            if (aircraft.bank == 0.0f)
                nextPhase(1);
            break;
        case 1:
            aircraft.pitch = p.loopDuration > 0.0f ? static_cast<float>(aircraft.pitch + dt * pitchSpeed) : 180.0f;
            if (aircraft.pitch >= 180.0f)
            {
                aircraft.pitch = 180.0f;
                nextPhase(2);
            }
            break;
        case 2:
            // The choice at the top: a held loop goes full if that is enabled, a special loop
            // ignores the hold, and without half loops every loop goes full.
            if ((loopHeld == 1 && p.fullLoopEnabled == 1 && !special) || p.halfLoopEnabled == 0)
            {
                // The clock is not restarted, so loopHoldTime counts from the moment the pitch
                // reached 180.
                maneuverPhase = 3;
                CountManeuver(aircraft, kFullLoops);
            }
            else
            {
                aircraft.maneuver = special ? kSpecialLoopRollOut : kLoopRollOut;
                nextPhase(0);
                CountManeuver(aircraft, kHalfLoops);
            }
            break;
        case 3:
            if (now >= maneuverTime + p.loopHoldTime)
                nextPhase(4);
            break;
        default:
            aircraft.pitch = p.loopDuration > 0.0f ? static_cast<float>(aircraft.pitch + dt * pitchSpeed) : 360.0f;
            if (aircraft.pitch >= 360.0f)
            {
                aircraft.pitch = 0;
                end(false);
            }
            break;
        }
        aircraft.height =
            static_cast<float>(aircraft.cruiseHeight * (1.5 - 0.5 * std::cos(aircraft.pitch * kRadiansPerDegree)));
        break;
    }
    case kLoopRollOut:
    case kSpecialLoopRollOut:
        if (maneuverPhase == 0)
        {
            if (now >= maneuverTime + p.halfLoopHoldTime)
            {
                maneuverPhase = 1;
                // Pitch 180 on the old heading and bank 180 on the reversed one are the same
                // inverted flight. The velocity agrees too: cos 180 made it run backward along the
                // old track, and the turned track now gives the same direction with pitch 0. Bank,
                // pitch and both headings must therefore change in the same step.
                aircraft.bank = 180.0f;
                aircraft.pitch = 0;
                // Adding or subtracting by the current half keeps the heading within one turn.
                aircraft.heading += aircraft.heading < kPi ? kPi : -kPi;
                aircraft.trackHeading =
                    static_cast<float>(aircraft.trackHeading + (aircraft.trackHeading < kPi ? kPi : -kPi));
                // The escorts come out of the loop reversed with the aircraft.
                if (aircraft.escorts.escortActive != 0)
                    aircraft.escorts.Reverse();
                maneuverTime = nowF;
            }
        }
        else
        {
            aircraft.bank = static_cast<float>(aircraft.bank - dt * 180.0 / p.rollOutDuration);
            if (aircraft.bank <= 0.0f)
            {
                aircraft.bank = 0;
                // A special loop ends without starting a cool-down.
                end(aircraft.maneuver == kSpecialLoopRollOut);
            }
        }
        rollHeight();
        break;
    case kAerobrake:
    {
        TurnAndBank(aircraft, dt, aerobrakeTurnFactor);
        // A pitch time of 0 pitches at once.
        const double pitchSpeed = p.aerobrakePitchTime > 0.0f ? aircraft.loopLimit / p.aerobrakePitchTime : 1e9;
        switch (maneuverPhase)
        {
        case 0:
            aircraft.bank = TowardZero(aircraft.bank, dt * p.bankRate);
            if (aircraft.bank == 0.0f)
                nextPhase(1);
            break;
        case 1:
            aircraft.pitch = static_cast<float>(std::min<double>(aircraft.pitch + dt * pitchSpeed, 1e6));
            if (aerobrakeHeld == 0)
                nextPhase(3);
            else if (aircraft.pitch >= aircraft.loopLimit)
            {
                aircraft.pitch = aircraft.loopLimit;
                aerobrakeWobble = 0;
                nextPhase(2);
            }
            break;
        case 2:
        {
            // The nose swings 5 degrees to each side four times a second. Only the change of the
            // sine since the last step is added, so the pilot's turning is preserved and whole
            // cycles cancel out.
            const double before = Trigonometry::Sin(aerobrakeWobble) * kWobble;
            aerobrakeWobble = static_cast<float>(aerobrakeWobble + dt * 4.0 * kTwoPi);
            if (aerobrakeWobble >= kTwoPi)
                aerobrakeWobble = static_cast<float>(aerobrakeWobble - kTwoPi);
            const double after = Trigonometry::Sin(aerobrakeWobble) * kWobble;
            aircraft.heading += after - before;
            // The track gets the same change, so the wobble opens no gap for IntegrateHeading to
            // close.
            aircraft.trackHeading = static_cast<float>(aircraft.trackHeading + after - before);
            // The hold time ends the aerobrake even if the control is still held.
            if (aerobrakeHeld == 0 || now >= maneuverTime + p.aerobrakeHoldTime)
                nextPhase(3);
            break;
        }
        default:
            aircraft.pitch = static_cast<float>(aircraft.pitch - dt * std::min(pitchSpeed, 1e6));
            if (aircraft.pitch <= 0.0f)
            {
                aircraft.pitch = 0;
                end(false);
            }
            break;
        }
        // The factor 1.5 on the pitch makes the height rise sooner than in a loop: at 60 degrees
        // it is already 1.5 times cruise height.
        aircraft.height = static_cast<float>(aircraft.cruiseHeight *
                                             (1.5 - 0.5 * std::cos(1.5 * aircraft.pitch * kRadiansPerDegree)));
        break;
    }
    default: aircraft.maneuver = kNoManeuver; break;
    }
}

void AircraftFlight::UpdateThrottle(PlayerAircraft& aircraft, double dt)
{
    const double a = afterburnerInput;
    // The throttle is a multiple of the aircraft's speed, with 1 as cruise. An input outside 0 to
    // 1 falls back to cruise.
    const double target = a > 0.0 && a <= 1.0 ? 1.0 + a * boostFraction : 1.0;
    if (aircraft.properties.accelerationTime <= 0.0f)
        aircraft.throttle = static_cast<float>(target); // no acceleration time: at once
    else
    {
        const double step = dt * throttleRate * inverseCruiseSpeed;
        if (aircraft.throttle < target)
            aircraft.throttle = static_cast<float>(std::min(aircraft.throttle + step, target));
        else
            aircraft.throttle = static_cast<float>(std::max(aircraft.throttle - step, target));
    }
    overspeed = (aircraft.throttle * aircraft.speed - aircraft.properties.cruiseSpeed) * inverseBoostRange;
}

void AircraftFlight::IntegrateHeading(PlayerAircraft& aircraft, double dt)
{
    // While strafing the nose keeps its heading and the input only banks; the sine and cosine
    // below are refreshed even so.
    if (aircraft.warpSpin != 1 && aircraft.maneuver != kStrafe)
    {
        // A higher throttle widens the turn: at 1.5, a rate of 90 degrees a second turns only 60.
        aircraft.heading += dt * turnRate / aircraft.throttle;
        // The gap between nose and track, wrapped into (-pi, pi]; a remainder
        // rather than repeated steps, so that no value can keep it turning.
        double delta = std::remainder(aircraft.heading - aircraft.trackHeading, kTwoPi);
        if (delta <= -kPi)
            delta += kTwoPi;
        // The track follows the nose by a share of the gap plus a steady part of up to 90 degrees
        // a second. With a step of 0.02 and a gap of 0.5 that is 0.04 + 0.031; with a gap of 0.02
        // the steady part is cut to 0.0184, and the two close the gap exactly.
        const double proportional = dt * delta * 4.0;
        const double slew = std::min(std::fabs(delta) - std::fabs(proportional), dt * kPi / 2.0);
        aircraft.trackHeading =
            static_cast<float>(aircraft.trackHeading + proportional + std::copysign(slew, proportional));
        aircraft.heading = WrapAngle(aircraft.heading);
        aircraft.trackHeading = static_cast<float>(WrapAngle(aircraft.trackHeading));
    }
    aircraft.headingSin = static_cast<float>(std::sin(aircraft.heading));
    aircraft.headingCos = static_cast<float>(std::cos(aircraft.heading));
}

// Needs the sine and cosine that IntegrateHeading has just refreshed. Aerobrake and strafing move
// along the nose, other flight along the track that lags behind it.
void AircraftFlight::UpdateVelocityAndPosition(PlayerAircraft& aircraft, double dt)
{
    if (aircraft.warpSpin == 1)
    {
        aircraft.velocityX = aircraft.velocityY = 0;
        // Returning here also leaves an active push undiminished.
        return;
    }
    if (aircraft.maneuver == kAerobrake)
    {
        const double v = aerobrakeFactor * Trigonometry::Cos(aircraft.pitch * kRadiansPerDegree) * aircraft.throttle *
                         aircraft.speed;
        aircraft.velocityX = static_cast<float>(v * aircraft.headingSin);
        aircraft.velocityY = static_cast<float>(v * aircraft.headingCos);
    }
    else if (aircraft.maneuver == kStrafe)
    {
        // Without roll images the bank has no range: no sideways slide.
        const double alpha = aircraft.maxBank > 0.0f ? aircraft.bank * (kPi / 2.0) / aircraft.maxBank : 0.0;
        // Level flight gets twice the forward factor and full bank gets it once: at 50 percent
        // that is full speed when level and half when fully banked.
        const double forward =
            (Trigonometry::Cos(alpha) * strafeForwardFactor + strafeForwardFactor) * aircraft.throttle * aircraft.speed;
        // The slide grows with the bank and takes no throttle, so the afterburner does not speed
        // it up. At heading 0 a positive bank slides toward positive x.
        const double side = strafeSideFactor * aircraft.speed * Trigonometry::Sin(alpha);
        aircraft.velocityX = static_cast<float>(forward * aircraft.headingSin + side * aircraft.headingCos);
        aircraft.velocityY = static_cast<float>(forward * aircraft.headingCos - side * aircraft.headingSin);
    }
    else
    {
        // Past 90 degrees of pitch the cosine is negative, so in the upper part of a loop the
        // aircraft moves back along its track.
        const double v = aircraft.throttle * Trigonometry::Cos(aircraft.pitch * kRadiansPerDegree) * aircraft.speed;
        aircraft.velocityX = static_cast<float>(v * Trigonometry::Sin(aircraft.trackHeading));
        aircraft.velocityY = static_cast<float>(v * Trigonometry::Cos(aircraft.trackHeading));
    }
    aircraft.x += dt * aircraft.velocityX;
    aircraft.y += dt * aircraft.velocityY;
    if (pushActive != 0)
    {
        // The push moves the position directly and stays out of velocityX and velocityY, which is
        // why GetVelocityX and GetVelocityY add it themselves.
        pushMagnitude = static_cast<float>(pushMagnitude - dt * pushDecay);
        if (pushMagnitude <= 0.0f)
            pushActive = 0;
        else
        {
            const double g = 0.5 * Trigonometry::Cos(aircraft.heading - pushHeading) + 0.5;
            aircraft.x += dt * pushMagnitude * pushBearingSin * g;
            aircraft.y += dt * pushMagnitude * pushBearingCos * g;
        }
    }
}

void AircraftFlight::ClampPosition(PlayerAircraft& aircraft) const
{
    // Bounds that are unset or reversed are ignored; std::clamp requires its low limit not to
    // exceed its high one.
    if (aircraft.bounds == nullptr || !aircraft.bounds->set || aircraft.bounds->lowX > aircraft.bounds->highX ||
        aircraft.bounds->lowY > aircraft.bounds->highY)
        return;
    // The aircraft may go 512 units beyond the bounds on each side. Only the position is held, the
    // velocity stays as it was.
    aircraft.x = std::clamp(aircraft.x, aircraft.bounds->lowX - 512.0, aircraft.bounds->highX + 512.0);
    aircraft.y = std::clamp(aircraft.y, aircraft.bounds->lowY - 512.0, aircraft.bounds->highY + 512.0);
}

void AircraftFlight::CountManeuver(const PlayerAircraft& aircraft, ManeuverCount counted)
{
    // The own count is kept even when no statistics callback is there to be told.
    maneuverCounts[counted]++;
    if (aircraft.tables != nullptr && aircraft.tables->statistics.countManeuver != nullptr)
        aircraft.tables->statistics.countManeuver(counted);
}
