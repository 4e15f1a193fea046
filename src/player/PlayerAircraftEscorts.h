// The escort wingmen of the player's aircraft, a timed power-up: two copies
// of it that fly on springs in formation behind its wing tips, turn with it
// and fire copies of its weapons with it (escort 1 keeps the left slot,
// escort 2 the right one).
#pragma once

#include <cstdint>

#include "PlayerAircraftKinds.h"
#include "Weapon.h"

class PlayerAircraft;
struct ViewTransform;

class AircraftEscorts : public PlayerAircraftKinds
{
public:
    void StartEscortMode(const PlayerAircraft& aircraft, double duration);
    // The escorts' share of a pull of the slot's trigger (0 primary, 1
    // secondary, 2 tertiary): their copies of the slot's weapon fire with
    // the same trigger; true when one of them fired.
    bool FireEscortWeapons(const PlayerAircraft& aircraft, uint32_t slot, bool triggerHeld);
    void UpdateEscortMode(const PlayerAircraft& aircraft);
    // The escorts come out of a half loop reversed with the aircraft.
    void Reverse();
    void DrawEscorts(const PlayerAircraft& aircraft, double sx, double sy, double scale) const;

    uint32_t escortActive = 0, escortLeaving = 0;
    double escortEndTime = 0, escortGoneTime = 0;
    float escortLeaveFraction = 0, escortGlow = 0, escortSideOffset = 0, escortBackOffset = 0;
    float escort1X = 0, escort1Y = 0, escort2X = 0, escort2Y = 0;
    float escortSlot1X = 0, escortSlot1Y = 0, escortSlot2X = 0, escortSlot2Y = 0;
    float escort1VelocityX = 0, escort1VelocityY = 0, escort2VelocityX = 0, escort2VelocityY = 0;
    float escortSpring = 0, escortDamping = 0;
    float escort1Heading = 0, escort2Heading = 0, escort1TurnRate = 0, escort2TurnRate = 0;
    float escortTurnSpring = 0, escortTurnDamping = 0;
    // The escorts' copies of the three slot weapons, started with the mode;
    // later upgrades of the aircraft do not reach them.
    Weapon escort1Weapons[kWeaponSlots], escort2Weapons[kWeaponSlots];
};
