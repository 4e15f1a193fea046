// The names the player's aircraft and its parts share: its modes, its
// maneuvers and the counted ones, its weapon slots, its warnings and the sizes
// of its fixed tables. The aircraft and each of its parts derive from this, so
// that `PlayerAircraft::Flying` and a part's own `Flying` are the same name.
#pragma once

#include <cstdint>

struct PlayerAircraftKinds
{
    enum PlayerAircraftMode : uint32_t
    {
        Inactive = 0,
        Flying = 1,
        Parked = 2,
        Wrecked = 3,
        DeathFall = 4,
        Stolen = 5,
        Lost = 6,
        Destroyed = 7
    };

    // The maneuver values.
    enum Maneuver : uint32_t
    {
        kNoManeuver = 0,
        kRollNegative = 1,
        kRollPositive = 2,
        kLoop = 3,
        kLoopRollOut = 4,
        kKnifeEdgeNegative = 5,
        kKnifeEdgePositive = 6,
        kAerobrake = 7,
        kStrafe = 8,
        kSpecialLoop = 9,
        kSpecialLoopRollOut = 10
    };

    // The maneuvers counted for the statistics.
    enum ManeuverCount : uint32_t
    {
        kFullRolls = 0,
        kKnifeEdgePasses,
        kFullLoops,
        kHalfLoops,
        kAerobrakes,
        kStrafes,
        kManeuverCounts
    };

    enum WeaponSlot : uint32_t
    {
        kPrimarySlot = 0,
        kSecondarySlot = 1,
        kTertiarySlot = 2,
        kWeaponSlots = 3
    };

    // The warnings, each given once per downward crossing of its threshold.
    enum WarningText : uint32_t
    {
        kFuelLowText = 0,
        kFuelCriticalText,
        kOutOfFuelText,
        kShieldLowText,
        kShieldCriticalText,
        kBingoFuelText,
        kDestroyedText,
        kWarningTexts
    };

    static constexpr int kContrailRecords = 128;
    static constexpr int kSwooshRecords = 32;
    static constexpr int kStealTrailPoints = 10;
    // Mecha mode cuts the aircraft's image into 16 x 16 pieces.
    static constexpr int kMechaPieces = 256;
};
