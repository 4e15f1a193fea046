// The validation rules the enemy records share: floors and ceilings of float
// fields (a value that is not a number counts as below every floor), upper
// limits of words, and the 256-byte texts kept terminated and comparable.
// Each returns true when it changed the value. Then the rules, defaults and
// comparison of the fields the enemy kinds' records hold under the same
// names, written once for every kind that holds them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <span>

#include "RecordValidation.h"
#include "VersionedRecordHeader.h"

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

// Each flag above 1 becomes 1; true when any changed.
inline bool ClampEachFlag(std::initializer_list<uint32_t*> flags)
{
    bool changed = false;
    for (uint32_t* flag : flags)
        changed |= record_validation::ClampFlag(*flag);
    return changed;
}

inline bool ClampEachFlag(std::span<uint32_t> flags)
{
    bool changed = false;
    for (uint32_t& flag : flags)
        changed |= record_validation::ClampFlag(flag);
    return changed;
}

// Each value below `low` (or not a number) raised to `low`; true when any changed.
inline bool FloorEach(float low, std::initializer_list<float*> values)
{
    bool changed = false;
    for (float* value : values)
        changed |= Floor(*value, low);
    return changed;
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
    changed |= ClampEachFlag({&r.hasPrimaryWeapon, &r.hasImpactExplosion, &r.hasDeathExplosion, &r.hasDamageSmoke});
    changed |= Floor(r.damageSmokeRate, 0.0f);
    changed |= ClampEachFlag({&r.hasSecondSmokePoint, &r.hasThirdSmokePoint, &r.hasGlow});
    for (float* colour : {&r.glowRed, &r.glowGreen, &r.glowBlue})
        changed |= Within(*colour, 0.0f, 1.0f);
    // The texts are read as C strings: each ends inside its field.
    changed |= Terminate(r.manufacturerName);
    changed |= Terminate(r.modelName);
    changed |= Terminate(r.nickname);
    changed |= FloorEach(1.0f, {&r.minHitPoints, &r.maxHitPoints});
    changed |= SwapIfGreater(r.minHitPoints, r.maxHitPoints);
    changed |= AtMost(r.collisionCircleCount, usedCircles, usedCircles);
    for (uint32_t i = 0; i < std::size(r.collisionCircleEnabled); i++)
    {
        changed |= ClampFlag(r.collisionCircleEnabled[i]);
        changed |= Floor(r.collisionCircleRadius[i], 0.0f);
    }
    changed |= FloorEach(0.0f, {&r.minSpeed, &r.maxSpeed});
    changed |= SwapIfGreater(r.minSpeed, r.maxSpeed);
    changed |= FloorEach(0.0f, {&r.turnRate, &r.turnAcceleration, &r.awarenessDistance});
    changed |= ClampEachFlag({&r.canHuntBehind, &r.canHuntDirect, &r.canWander, &r.canFlee});
    return changed;
}

// The fade of a death, the drone, impact and death sounds' flags and which
// collision circles explode, as every enemy record holds them in a row.
template <class R>
bool ValidateDeathAndSounds(R& r)
{
    bool changed = Floor(r.deathFadeTime, 0.0f);
    changed |= ClampEachFlag({&r.hasDroneSound, &r.hasImpactSound, &r.hasDeathSound});
    changed |= ClampEachFlag(r.collisionCircleExplodes);
    return changed;
}

// The collision damage, the aim mode (0 is taken as 1) and the bomb weapon
// with its chance in each phase of the level.
template <class R>
bool ValidateAimAndBombs(R& r)
{
    bool changed = Floor(r.collisionDamage, 0.0f);
    if (r.aimMode == 0)
    {
        r.aimMode = 1;
        changed = true;
    }
    changed |= AtMost(r.aimMode, 3, 3);
    changed |= record_validation::ClampFlag(r.hasBombWeapon);
    for (float* chance : {&r.bombChancePhase1, &r.bombChancePhase2, &r.bombChancePhase3})
        changed |= Within(*chance, 0.0f, 100.0f);
    return changed;
}

// The radar's and the spare flag (above 1 taken as 0) and the start's,
// hit's and destruction's distortion presets (past `lastPreset`, none) that
// close an aircraft's and a helicopter's records.
template <class R>
bool ValidateRadarAndDistortions(R& r, uint32_t lastPreset)
{
    bool changed = AtMost(r.hiddenFromRadar, 1, 0);
    changed |= AtMost(r.spareFlag2, 1, 0);
    for (uint32_t* preset : {&r.startDistortion, &r.hitDistortion, &r.destructionDistortion})
        changed |= AtMost(*preset, lastPreset, 0);
    return changed;
}

// Starts an enemy record at its defaults: every byte zero, the header of the
// current version for `type`, and the defaults of the fields every kind
// holds alike: the explosions, smoke, glow, bomb weapon and the drone,
// impact, death and crash sounds name none (`none`), the smoke rate 16, the
// glow white, one hit point, circles of radius 16, speeds of 100, turning of
// 180 degrees a second (and a second squared), awareness of 256, a decision
// every 5 seconds, a death fade of half a second, a score of 100 and 10 a
// level, aimed shots.
template <class R>
void StartDefaultRecord(R& r, uint32_t type, uint32_t none)
{
    std::memset(&r, 0, sizeof(r));
    VersionedRecordHeader::Make(type).Write(r.header, false);
    r.impactExplosionID = r.impactExplosionIndex = none;
    r.deathExplosionID = r.deathExplosionIndex = none;
    r.damageSmokeParticleID = r.damageSmokeParticleIndex = none;
    r.damageSmokeRate = 16.0f;
    r.glowImageID = none;
    r.glowRed = r.glowGreen = r.glowBlue = 1.0f;
    r.minHitPoints = r.maxHitPoints = 1.0f;
    for (float& radius : r.collisionCircleRadius)
        radius = 16.0f;
    r.minSpeed = r.maxSpeed = 100.0f;
    r.turnRate = 180.0f;
    r.turnAcceleration = 180.0f;
    r.awarenessDistance = 256.0f;
    r.decisionInterval = 5.0f;
    r.deathFadeTime = 0.5f;
    r.destructionScore = 100;
    r.destructionScorePerLevel = 10;
    r.droneSoundID = r.impactSoundID = r.deathSoundID = none;
    r.droneSoundIndex = r.impactSoundIndex = r.deathSoundIndex = none;
    r.crashSoundID = r.crashSoundIndex = none;
    r.aimMode = 2;
    r.bombWeaponID = r.bombWeaponIndex = none;
}

// Clears what two records of the same values may hold differently among the
// fields every kind holds alike: the glow's image slot, the indexes filled
// at load, the reserved tail and the bytes after the names' ends.
template <class R>
void ClearForComparison(R& r)
{
    r.glowImage = 0;
    r.impactExplosionIndex = r.deathExplosionIndex = r.damageSmokeParticleIndex = 0;
    r.droneSoundIndex = r.impactSoundIndex = r.deathSoundIndex = r.crashSoundIndex = 0;
    r.bombWeaponIndex = 0;
    std::memset(r.reserved, 0, sizeof(r.reserved));
    ClearAfterText(r.manufacturerName);
    ClearAfterText(r.modelName);
    ClearAfterText(r.nickname);
}

// True when the two records' bytes are the same once `clear` has cleared
// in a copy of each what may differ between records of the same values.
template <class R, class Clear>
bool SameOnceCleared(const R& a, const R& b, Clear clear)
{
    R left = a, right = b;
    clear(left);
    clear(right);
    return std::memcmp(&left, &right, sizeof(left)) == 0;
}

} // namespace enemy_record_rules
