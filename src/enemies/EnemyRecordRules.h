// The validation rules the enemy records share: floors and ceilings of float
// fields (a value that is not a number counts as below every floor), upper
// limits of words, and the 256-byte texts kept terminated and comparable.
// Each returns true when it changed the value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "RecordValidation.h"

namespace enemy_record_rules {

// Raises a value below `low` (or not a number) to `low`.
inline bool Floor(float& value, float low)
{
    if (!(value >= low))
    {
        value = low;
        return true;
    }
    return false;
}

inline bool Ceiling(float& value, float high)
{
    if (value > high)
    {
        value = high;
        return true;
    }
    return false;
}

inline bool Within(float& value, float low, float high)
{
    const bool raised = Floor(value, low);
    return Ceiling(value, high) || raised;
}

// A value above `highest` becomes `replacement`.
inline bool AtMost(uint32_t& value, uint32_t highest, uint32_t replacement)
{
    if (value > highest)
    {
        value = replacement;
        return true;
    }
    return false;
}

template <size_t N>
bool Terminate(char (&text)[N])
{
    if (text[N - 1] != 0)
    {
        text[N - 1] = 0;
        return true;
    }
    return false;
}

// The text's bytes after its end zeroed, so that equal texts compare equal.
template <size_t N>
void ClearAfterText(char (&text)[N])
{
    const size_t length = strnlen(text, N);
    if (length < N)
        std::memset(text + length, 0, N - length);
}

// The rules of the fields an enemy aircraft's and an enemy helicopter's
// records hold alike and in the same order, from the primary weapon's flag
// to the flee flag: the weapon, explosions, smoke and glow, the names, the
// hit points, the collision circles (`usedCircles` of them counted), the
// speeds, turning and awareness and the hunting flags.
template <class R>
bool ValidateArmsBodyAndFlight(R& r, uint32_t usedCircles)
{
    using record_validation::ClampFlag;
    using record_validation::SwapIfGreater;
    bool changed = false;
    changed |= ClampFlag(r.hasPrimaryWeapon);
    changed |= ClampFlag(r.hasImpactExplosion);
    changed |= ClampFlag(r.hasDeathExplosion);
    changed |= ClampFlag(r.hasDamageSmoke);
    changed |= Floor(r.damageSmokeRate, 0.0f);
    changed |= ClampFlag(r.hasSecondSmokePoint);
    changed |= ClampFlag(r.hasThirdSmokePoint);
    changed |= ClampFlag(r.hasGlow);
    changed |= Within(r.glowRed, 0.0f, 1.0f);
    changed |= Within(r.glowGreen, 0.0f, 1.0f);
    changed |= Within(r.glowBlue, 0.0f, 1.0f);
    // The texts are read as C strings: each ends inside its field.
    changed |= Terminate(r.manufacturerName);
    changed |= Terminate(r.modelName);
    changed |= Terminate(r.nickname);
    changed |= Floor(r.minHitPoints, 1.0f);
    changed |= Floor(r.maxHitPoints, 1.0f);
    changed |= SwapIfGreater(r.minHitPoints, r.maxHitPoints);
    changed |= AtMost(r.collisionCircleCount, usedCircles, usedCircles);
    for (uint32_t i = 0; i < std::size(r.collisionCircleEnabled); i++)
    {
        changed |= ClampFlag(r.collisionCircleEnabled[i]);
        changed |= Floor(r.collisionCircleRadius[i], 0.0f);
    }
    changed |= Floor(r.minSpeed, 0.0f);
    changed |= Floor(r.maxSpeed, 0.0f);
    changed |= SwapIfGreater(r.minSpeed, r.maxSpeed);
    changed |= Floor(r.turnRate, 0.0f);
    changed |= Floor(r.turnAcceleration, 0.0f);
    changed |= Floor(r.awarenessDistance, 0.0f);
    changed |= ClampFlag(r.canHuntBehind);
    changed |= ClampFlag(r.canHuntDirect);
    changed |= ClampFlag(r.canWander);
    changed |= ClampFlag(r.canFlee);
    return changed;
}

// The collision damage, the aim mode (0 is taken as 1) and the bomb weapon
// with its chance in each phase of the level.
template <class R>
bool ValidateAimAndBombs(R& r)
{
    using record_validation::ClampFlag;
    bool changed = false;
    changed |= Floor(r.collisionDamage, 0.0f);
    if (r.aimMode == 0)
    {
        r.aimMode = 1;
        changed = true;
    }
    changed |= AtMost(r.aimMode, 3, 3);
    changed |= ClampFlag(r.hasBombWeapon);
    changed |= Within(r.bombChancePhase1, 0.0f, 100.0f);
    changed |= Within(r.bombChancePhase2, 0.0f, 100.0f);
    changed |= Within(r.bombChancePhase3, 0.0f, 100.0f);
    return changed;
}

} // namespace enemy_record_rules
