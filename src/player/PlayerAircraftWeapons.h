// The player aircraft's three weapon slots: firing in each slot's trigger
// mode, the volleys each fired (for the statistics), level and trigger-mode
// upgrades, the restart of the weapons, their mount scale, and the effects of
// a power-charge secondary (particles and a glow while it charges, a
// distortion when a full charge is released).
#pragma once

#include <cstdint>

#include "PlayerAircraftKinds.h"
#include "PlayerAircraftRecord.h"
#include "Weapon.h"

class PlayerAircraft;

class AircraftWeapons : public PlayerAircraftKinds
{
public:
    // The weapons made ready with the world's effects and table.
    void Initialize(const PlayerAircraft& aircraft);
    void FirePrimaryWeapon(PlayerAircraft& aircraft, bool triggerDown);
    void FireSecondaryWeapon(PlayerAircraft& aircraft, bool triggerDown);
    void FireTertiaryWeapon(PlayerAircraft& aircraft, bool triggerDown);
    bool UpgradePrimaryWeapon(const PlayerAircraft& aircraft, uint32_t goodyID);
    bool UpgradeSecondaryWeapon(const PlayerAircraft& aircraft, uint32_t goodyID);
    bool UpgradeTertiaryWeapon(const PlayerAircraft& aircraft, uint32_t goodyID);
    bool UpgradeMachineGunMode(const PlayerAircraft& aircraft, uint32_t goodyID);
    bool UpgradePowerChargeMode(const PlayerAircraft& aircraft, uint32_t goodyID);
    // The levels and trigger modes a start gives (the cheats' and the record's).
    void StartLevels(const PlayerAircraft& aircraft);
    // The charge effects' values from the record (the aircraft's reload runs it).
    void ReloadChargeEffects(const PlayerAircraft& aircraft);
    void RestartWeapons(const PlayerAircraft& aircraft);
    void UpdateChargeEffects(const PlayerAircraft& aircraft);
    // The three weapons' mount scale and their emitters' damage multipliers.
    void SetWeaponScale(double scale);

    // Weapon levels and trigger modes.
    uint32_t primaryLevel = 0, secondaryLevel = 0, tertiaryLevel = 0;
    uint32_t primaryTriggerMode = 0, secondaryTriggerMode = 0, tertiaryTriggerMode = 0;
    Weapon primaryWeapon, secondaryWeapon, tertiaryWeapon;
    uint32_t shotCounts[kWeaponSlots] = {};
    uint32_t chargeGlowActive = 0, chargeGlowVisible = 0;
    float chargeGlowFrame = 0, chargeGlowIntensity = 0, chargeGlowX = 0, chargeGlowY = 0;
    uint32_t chargeParticle1Active = 0, chargeParticle2Active = 0;
    float chargeParticle1MinRate = 0, chargeParticle1MaxRate = 0, chargeParticle2MinRate = 0,
          chargeParticle2MaxRate = 0;
    float chargeParticle1CurrentRate = 0, chargeParticle2CurrentRate = 0;
    float chargeParticle1Accumulator = 0, chargeParticle2Accumulator = 0;
    float chargePoint1[2] = {}, chargePoint2[2] = {};
    uint32_t chargePoint2Active = 0, chargeDistortionActive = 0;

private:
    bool MayFire(const PlayerAircraft& aircraft) const;
    bool FireSlot(PlayerAircraft& aircraft, WeaponSlot slot, bool triggerDown);
    bool UpgradeLevel(const PlayerAircraft& aircraft, uint32_t& level, const PlayerAircraftWeaponSlot& slot);
    void StartSlotWeapon(const PlayerAircraft& aircraft, Weapon& weapon, const PlayerAircraftWeaponSlot& slot,
                         uint32_t level, uint32_t mode);
    void EmitChargeParticles(const PlayerAircraft& aircraft, uint32_t active, float minRate, float maxRate, float& rate,
                             float& accumulator, uint32_t particleIndex, double fraction, double dt);
};
