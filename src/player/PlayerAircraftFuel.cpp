// Fuel, shield and their warnings, and the invincibility of the player's
// aircraft.
//
// Every rate and threshold comes from the capacities in UpdateFuelAndShield.
// A capacity or a time that a record holds as 0 gives a rate of 0 (nothing
// refills) and a reciprocal of 0, never a division by zero. A warning is given
// once per downward crossing of its threshold; warnings are spaced by the
// length of the speech that went with the last one, or by a second.
#include "PlayerAircraft.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "HudItems.h"
#include "MStringLocalizer.h"
#include "MessageList.h"
#include "ParticleList.h"
#include "SpriteImage.h"
#include "VideoTimer.h"

using namespace PlayerAircraftLayout;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kRadiansPerDegree = kPi / 180.0;

// The English texts are the keys of the strings table.
constexpr const char* kWarningKeys[PlayerAircraft::kWarningTexts] = {
    "Fuel level is low !",        "Fuel level critical !", "You are out of fuel !", "Shield level is low !",
    "Shield level is critical !", "Bingo fuel !",          "Destroyed !",
};

} // namespace

void AircraftSupplies::CopyWarningTexts()
{
    for (uint32_t i = 0; i < kWarningTexts; i++)
    {
        char* text = warningTexts[i];
        MStringLocalizer* localizer = MStringLocalizer::stringLocalizer;
        if (localizer == nullptr || !localizer->CopyLocalizedString(kWarningKeys[i], text, sizeof(warningTexts[i])))
        {
            std::strncpy(text, kWarningKeys[i], sizeof(warningTexts[i]) - 1);
            text[sizeof(warningTexts[i]) - 1] = '\0';
        }
    }
}

// ---- Rates and thresholds --------------------------------------------------

void AircraftSupplies::UpdateFuelAndShield(const PlayerAircraft& aircraft)
{
    const auto& p = aircraft.properties;
    const float s = maxShield, f = maxFuel, b = burnRate;
    inverseMaxShield = s > 0.0f ? 1.0f / s : 0.0f;
    if (p.damageSmokeSecondEmitter == 1)
    {
        const bool third = p.damageSmokeThirdEmitter == 1;
        smokeThreshold2 = third ? s * 2.0f / 3.0f : s * 0.5f;
        smokeThreshold3 = third ? s / 3.0f : -1.0f;
    }
    else
        smokeThreshold2 = smokeThreshold3 = -1.0f;
    inverseMaxFuel = f > 0.0f ? 1.0f / f : 0.0f;
    refuelRate = p.refuelTime > 0.0f ? f / p.refuelTime : 0.0f;
    shieldRegenRate = p.shieldRegenerationTime > 0.0f ? s / p.shieldRegenerationTime : 0.0f;
    // With no burn a unit of fuel lasts for ever: the range is unbounded.
    rangeFactor = b > 0.0f ? p.cruiseSpeed * 0.9f / b : HUGE_VALF;
    range = fuel > 0.0f ? rangeFactor * fuel : 0.0f;
    lowFuelThreshold = b * 30.0f > f ? f * 0.5f : b * 30.0f;
    criticalFuelThreshold = b * 10.0f > f ? f * 0.25f : b * 10.0f;
    lowShieldThreshold = s * 0.25f;
    criticalShieldThreshold = s * 0.1f;
    // Bingo fuel: the range left is what half a full tank flies, time to turn
    // for home. The game has no fuel gauge, so this call (with the guide's
    // bingo speech) is the pilot's first word of the tank; without a burn
    // there is no such point.
    bingoThreshold = b > 0.0f ? rangeFactor * f * 0.5f : 0.0f;
    bingoGiven = lowFuelGiven = criticalFuelGiven = lowShieldGiven = criticalShieldGiven = 0;
}

void AircraftSupplies::Reload(const PlayerAircraft& aircraft)
{
    const PlayerAircraftPropertiesResource& p = aircraft.properties;
    maxShield = p.shieldCapacity;
    if (aircraft.Cheat(&WorldCheats::shield) == 1)
        maxShield *= 2.0f;
    shield = maxShield;
    const int32_t fuelCheat = aircraft.Cheat(&WorldCheats::fuel);
    maxFuel = p.fuelCapacity * (fuelCheat == 1 ? 2.0f : 1.0f);
    fuel = maxFuel;
    burnRate = fuelCheat == 2 ? 0.0f : p.fuelBurnRate;
    extraShield = extraFuel = 0;
    afterburnerBurnFactor = p.afterburnerFuelFactor;
    UpdateFuelAndShield(aircraft);
    invincibilityPulseDepth = p.invincibilityPulseDepth * 0.005f;
    invincibilitySpinRate = static_cast<float>(p.invincibilitySpinRate * kRadiansPerDegree);
    nextWarningTime = 0;
}
// ---- Parked and flying supplies --------------------------------------------

void AircraftSupplies::UpdateParkedSupplies(const PlayerAircraft& aircraft)
{
    const double dt = aircraft.FrameTime();
    if (shieldRegenRate > 0.0f && shield < maxShield)
        shield = static_cast<float>(std::min<double>(maxShield, shield + dt * shieldRegenRate));
    if (refuelRate > 0.0f && fuel < maxFuel)
    {
        const bool fast = aircraft.Cheat(&WorldCheats::fastRefuel) != 0;
        fuel = static_cast<float>(std::min<double>(maxFuel, fuel + dt * (fast ? 2.0 : 1.0) * refuelRate));
    }
}

void AircraftSupplies::UpdateFuelBurn(PlayerAircraft& aircraft)
{
    if (aircraft.warpSpin != 0)
        return;
    const double dt = aircraft.FrameTime();
    fuel = static_cast<float>(fuel - dt * burnRate * ((aircraft.throttle - 1.0) * afterburnerBurnFactor + 1.0));
    if (fuel < 0.0f)
    {
        // A maneuver flies on with an empty tank; the fall starts once it ends.
        if (aircraft.maneuver == kNoManeuver || aircraft.maneuver == kStrafe)
        {
            // Run dry, the aircraft is lost as surely as one shot down.
            aircraft.damage.InitiateDeathFall(aircraft);
            aircraft.damage.CountLoss(aircraft);
            StartWarningMessage(aircraft, kOutOfFuelText, kMessageRed, aircraft.heading + 1.5 * kPi);
            if (aircraft.Now() > nextWarningTime)
                StartSpeech(aircraft, aircraft.properties.outOfFuelSpeech, kHudKessaWarning, nullptr);
        }
        fuel = 0;
    }
    range = static_cast<float>(fuel > 0.0f ? fuel * rangeFactor : 0.0f);
}

void AircraftSupplies::UpdateShieldRegeneration(const PlayerAircraft& aircraft)
{
    if (shieldRegenRate <= 0.0f || shield >= maxShield)
        return;
    const uint32_t difficulty = aircraft.tables != nullptr ? aircraft.tables->conversions.difficulty : 0;
    double factor = 0;
    if (difficulty == 0)
        factor = 0.5;
    else if (aircraft.Cheat(&WorldCheats::shieldRegeneration) != 0)
        factor = 1.0;
    if (factor > 0.0)
        shield =
            static_cast<float>(std::min<double>(maxShield, shield + aircraft.FrameTime() * shieldRegenRate * factor));
}

// ---- Warnings ----------------------------------------------------------------

bool AircraftSupplies::HudIdle(const PlayerAircraft& aircraft) const
{
    return aircraft.hudItems != nullptr && aircraft.hudItems->SpeechSlotFree();
}

bool AircraftSupplies::StartSpeech(const PlayerAircraft& aircraft, const PlayerAircraftSound& speech, uint32_t kind,
                                   double* length) const
{
    // Only the aircraft under the pilot's command talks to the guide.
    if (aircraft.controlled == 0 || speech.enabled != 1 || speech.index == kNone || !HudIdle(aircraft))
        return false;
    double played = 0;
    if (!aircraft.hudItems->StartKessaEntry(static_cast<HudKessaType>(kind), speech.index, &played, 1.0))
        return false;
    if (length != nullptr)
        *length = played;
    return true;
}

void AircraftSupplies::StartWarningMessage(const PlayerAircraft& aircraft, WarningText text, int32_t type,
                                           double angle) const
{
    if (aircraft.controlled == 0 || aircraft.messageList == nullptr)
        return;
    aircraft.messageList->StartMessage(warningTexts[text], static_cast<MessageType>(type), aircraft.x, aircraft.y,
                                       angle, true, false);
}

void AircraftSupplies::ClearWarnings()
{
    lowFuelGiven = criticalFuelGiven = lowShieldGiven = criticalShieldGiven = bingoGiven = 0;
    nextWarningTime = 0;
}

void AircraftSupplies::UpdateFuelWarnings(const PlayerAircraft& aircraft)
{
    // An aircraft that ran dry this step is already falling: its mode change
    // cleared the given flags, and the low and critical warnings must not
    // follow the out-of-fuel one.
    const double now = aircraft.Now();
    if (aircraft.controlled == 0 || aircraft.mode != Flying || now <= nextWarningTime)
        return;
    struct Warning
    {
        uint32_t* given;
        double threshold;
        double level;
        WarningText text;
        int32_t type;
        double angle;
        const PlayerAircraftSound* speech;
        uint32_t kind;
    };
    const Warning warnings[] = {
        {&bingoGiven, bingoThreshold, range, kBingoFuelText, kMessageYellow, aircraft.heading - 0.25 * kPi,
         &aircraft.properties.bingoFuelSpeech, kHudKessaGoodNews},
        {&lowFuelGiven, lowFuelThreshold, fuel, kFuelLowText, kMessageYellow, aircraft.heading - 0.5 * kPi,
         &aircraft.properties.fuelLowSpeech, kHudKessaWarning},
        {&criticalFuelGiven, criticalFuelThreshold, fuel, kFuelCriticalText, kMessageRed, aircraft.heading - 1.5 * kPi,
         &aircraft.properties.fuelCriticalSpeech, kHudKessaWarning},
    };
    for (const Warning& w : warnings)
    {
        if (*w.given == 0 && w.level < w.threshold)
        {
            double length = 1.0;
            StartWarningMessage(aircraft, w.text, w.type, w.angle);
            *w.given = 1;
            StartSpeech(aircraft, *w.speech, w.kind, &length);
            nextWarningTime = now + length;
        }
        else if (*w.given == 1 && w.level > w.threshold)
            *w.given = 0;
    }
}

// ---- Damage smoke ------------------------------------------------------------

// ---- Invincibility -----------------------------------------------------------

void AircraftSupplies::StartInvincibility(const PlayerAircraft& aircraft, double duration, bool force)
{
    if (aircraft.mode != Flying)
        return;
    const double now = aircraft.Now();
    if (invincible != 0 && !force && duration < invincibleFadeEndTime - now)
        return;
    invincible = 1;
    invincibleEndTime = now + (duration > 0.0 ? duration : aircraft.properties.invincibilityDuration);
    invincibilityFade = invincibilityPulsePhase = invincibilityImageAngle = 0;
    invincibilityPulse = 1;
    invincibleFadeEndTime = invincibleEndTime + aircraft.properties.invincibilityFadeTime;
}

void AircraftSupplies::EndInvincibility()
{
    invincible = 0;
    invincibleEndTime = invincibleFadeEndTime = 0;
    invincibilityPulsePhase = invincibilityImageAngle = invincibilityPulse = invincibilityFade = 0;
}

void AircraftSupplies::UpdateInvincibility(const PlayerAircraft& aircraft)
{
    if (invincible == 0)
        return;
    const double now = aircraft.Now(), dt = aircraft.FrameTime();
    if (now >= invincibleFadeEndTime)
    {
        invincible = 0;
        return;
    }
    if (now >= invincibleEndTime)
    {
        // A fade time of 0 ends the fade at once.
        const double fadeTime = aircraft.properties.invincibilityFadeTime;
        invincibilityFade =
            fadeTime > 0.0 ? static_cast<float>(std::min(1.0, (now - invincibleEndTime) / fadeTime)) : 1.0f;
    }
    invincibilityPulsePhase =
        static_cast<float>(invincibilityPulsePhase + dt * aircraft.properties.invincibilityPulseFrequency * kTwoPi);
    if (invincibilityPulsePhase >= kTwoPi)
        invincibilityPulsePhase = static_cast<float>(std::fmod(invincibilityPulsePhase, kTwoPi));
    invincibilityPulse = static_cast<float>(invincibilityPulseDepth * (0.5 * std::cos(invincibilityPulsePhase) + 0.5));
    invincibilityImageAngle = static_cast<float>(invincibilityImageAngle + dt * invincibilitySpinRate);
    if (invincibilityImageAngle >= kTwoPi)
        invincibilityImageAngle = static_cast<float>(std::fmod(invincibilityImageAngle, kTwoPi));
}

// The invincibility image over the aircraft, pulsing while it runs and fading
// out fully as it ends.
void AircraftSupplies::DrawInvincibility(const PlayerAircraft& aircraft, double sx, double sy) const
{
    SpriteImage* image = aircraft.images.invincibilityImage;
    if (invincible == 0 || image == nullptr || aircraft.properties.invincibilityImageEnabled != 1)
        return;
    const double p = invincibilityPulse, q = invincibilityFade, d = invincibilityPulseDepth;
    const double f = q * (1.0 - d) + p * (1.0 - q) + d;
    if (aircraft.properties.invincibilityImageInverted == 1)
        image->Draw(sx, sy, 0, invincibilityImageAngle, 1.0, PlayFieldGlow, 1.0 - f);
    else
        image->Draw(sx, sy, 0, invincibilityImageAngle, 1.0, PlayFieldFade, f);
}
