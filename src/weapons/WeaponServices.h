// What weapons and emitters read of the settings, which live in the shell
// above the world: the player's damage and rapid-fire cheats (read live
// through pointers) and the difficulty's damage conversion for the enemies'
// shots. The shell hands one table to the emitter and weapon managers at
// start-up; without it (or with a null entry) the cheats read as off and
// damage stays as stored.
#pragma once

#include <cstdint>

struct WeaponServices
{
    static constexpr int32_t kDoubleDamage = 1;
    static constexpr int32_t kOverwhelmingDamage = 2;

    const int32_t* damageCheat = nullptr;    // 1 double damage, 2 overwhelming damage of the player's shots
    const int32_t* rapidFireCheat = nullptr; // non-zero: the player's weapons refire after 0.01 s
    const void* settings = nullptr;
    double (*convertDamage)(const void* settings, double value) = nullptr;

    int32_t DamageCheat() const { return damageCheat != nullptr ? *damageCheat : 0; }
    bool RapidFire() const { return rapidFireCheat != nullptr && *rapidFireCheat != 0; }
    double DamageForDifficulty(double value) const
    {
        return convertDamage != nullptr ? convertDamage(settings, value) : value;
    }
};
