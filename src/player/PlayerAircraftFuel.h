// The supplies of the player's aircraft: fuel and shield with their rates,
// the warnings of their levels (message and guide's speech) and the
// invincibility with its pulsing picture.
//
// Every rate and threshold comes from the capacities in UpdateFuelAndShield.
// A capacity or a time that a record holds as 0 gives a rate of 0 (nothing
// refills) and a reciprocal of 0, never a division by zero.
#pragma once

#include <cstdint>

#include "PlayerAircraftKinds.h"
#include "PlayerAircraftRecord.h"

class PlayerAircraft;

class AircraftSupplies : public PlayerAircraftKinds
{
public:
    // The warnings' texts from the strings table.
    void CopyWarningTexts();
    // Full tanks and shield for the record, the cheats applied (the
    // aircraft's reload runs it).
    void Reload(const PlayerAircraft& aircraft);
    void UpdateFuelAndShield(const PlayerAircraft& aircraft);
    void UpdateParkedSupplies(const PlayerAircraft& aircraft);
    void UpdateFuelBurn(PlayerAircraft& aircraft);
    void UpdateShieldRegeneration(const PlayerAircraft& aircraft);
    void UpdateFuelWarnings(const PlayerAircraft& aircraft);
    // A new mode gives its warnings afresh.
    void ClearWarnings();
    bool StartSpeech(const PlayerAircraft& aircraft, const PlayerAircraftSound& speech, uint32_t kind,
                     double* length) const;
    void StartWarningMessage(const PlayerAircraft& aircraft, WarningText text, int32_t type, double angle) const;

    void StartInvincibility(const PlayerAircraft& aircraft, double duration, bool force);
    // Ends what a start must not inherit from the aircraft that flew the slot before.
    void EndInvincibility();
    void UpdateInvincibility(const PlayerAircraft& aircraft);
    // The invincibility image over the aircraft, pulsing while it runs and
    // fading out fully as it ends.
    void DrawInvincibility(const PlayerAircraft& aircraft, double sx, double sy) const;

    // Shield and fuel.
    float shield = 0, maxShield = 0, extraShield = 0;
    float fuel = 0, maxFuel = 0, burnRate = 0, afterburnerBurnFactor = 1, extraFuel = 0;
    float smokeThreshold2 = -1, smokeThreshold3 = -1, shieldRegenRate = 0, inverseMaxShield = 0;
    float refuelRate = 0, inverseMaxFuel = 0, rangeFactor = 0, range = 0;

    // Warnings: each threshold with its flag that the warning was given.
    float lowFuelThreshold = 0, criticalFuelThreshold = 0, lowShieldThreshold = 0, criticalShieldThreshold = 0,
          bingoThreshold = 0;
    uint32_t lowFuelGiven = 0, criticalFuelGiven = 0, lowShieldGiven = 0, criticalShieldGiven = 0, bingoGiven = 0;
    double nextWarningTime = 0;
    char warningTexts[kWarningTexts][128] = {};

    // Invincibility, its timing and its pulsing for the drawing.
    uint32_t invincible = 0;
    float invincibilityPulseDepth = 0, invincibilitySpinRate = 0;
    double invincibleEndTime = 0, invincibleFadeEndTime = 0;
    float invincibilityPulsePhase = 0, invincibilityImageAngle = 0, invincibilityPulse = 0, invincibilityFade = 0;

private:
    bool HudIdle(const PlayerAircraft& aircraft) const;
};
