// The player aircraft's three weapon slots: firing in each slot's trigger
// mode, the volleys counted for the statistics, level and trigger-mode
// upgrades, the restart of the weapons, and the effects of a power-charge
// secondary weapon (particles and a glow while it charges, a distortion when
// a full charge is released).
#include <algorithm>

#include "DistortionList.h"
#include "ParticleList.h"
#include "PlayerAircraft.h"
#include "SpriteImage.h"

using namespace PlayerAircraftLayout;

void AircraftWeapons::Initialize(const PlayerAircraft& aircraft)
{
    // A weapon that cannot be prepared stays silent; the aircraft still flies.
    for (Weapon* weapon : {&primaryWeapon, &secondaryWeapon, &tertiaryWeapon})
    {
        weapon->effects = aircraft.effects;
        weapon->Initialize(aircraft.tables);
    }
}

void AircraftWeapons::StartLevels(const PlayerAircraft& aircraft)
{
    const int32_t levelCheat = aircraft.Cheat(&WorldCheats::weaponLevel);
    const uint32_t level = levelCheat >= 1 && levelCheat <= 7 ? static_cast<uint32_t>(levelCheat) : 0;
    primaryLevel = secondaryLevel = tertiaryLevel = level;
    const int32_t modeCheat = aircraft.Cheat(&WorldCheats::weaponMode);
    const uint32_t trigger = modeCheat >= 0 && modeCheat <= 2 ? static_cast<uint32_t>(modeCheat) : 0;
    primaryTriggerMode = secondaryTriggerMode = tertiaryTriggerMode = trigger;
    if (aircraft.properties.primaryMachineGun == 1)
        primaryTriggerMode = 1;
    if (aircraft.properties.secondaryPowerCharge == 1)
        secondaryTriggerMode = 2;
}
bool AircraftWeapons::MayFire(const PlayerAircraft& aircraft) const
{
    // A rolling, looping or aerobraking aircraft, a parked or falling one and
    // one spinning into the warp cannot fire.
    return aircraft.mode == Flying && (aircraft.maneuver == kNoManeuver || aircraft.maneuver == kStrafe) &&
           aircraft.warpSpin == 0;
}

bool AircraftWeapons::FireSlot(PlayerAircraft& aircraft, WeaponSlot slot, bool triggerDown)
{
    Weapon* weapons[kWeaponSlots] = {&primaryWeapon, &secondaryWeapon, &tertiaryWeapon};
    // The primary fires with the aircraft's actual motion (a strafe or a push
    // included); the others with its forward motion only.
    const double vx = slot == kPrimarySlot ? aircraft.velocityX : aircraft.speed * aircraft.headingSin;
    const double vy = slot == kPrimarySlot ? aircraft.velocityY : aircraft.speed * aircraft.headingCos;
    const bool fired =
        weapons[slot]->FireWeapon(triggerDown, aircraft.x, aircraft.y, vx, vy, aircraft.heading, aircraft.height);
    if (fired)
    {
        shotCounts[slot]++;
        if (aircraft.tables != nullptr && aircraft.tables->statistics.countShot != nullptr)
            aircraft.tables->statistics.countShot(aircraft.tables->statistics.game, slot);
    }
    // The escorts' shots count in no statistics.
    aircraft.escorts.FireEscortWeapons(aircraft, slot, triggerDown);
    return fired;
}

void AircraftWeapons::FirePrimaryWeapon(PlayerAircraft& aircraft, bool triggerDown)
{
    if (MayFire(aircraft))
        FireSlot(aircraft, kPrimarySlot, triggerDown);
}

void AircraftWeapons::FireSecondaryWeapon(PlayerAircraft& aircraft, bool triggerDown)
{
    if (!MayFire(aircraft))
        return;
    // The charge as it stood before this step's release.
    const double charge = secondaryWeapon.GetWeaponChargeFraction();
    if (FireSlot(aircraft, kSecondarySlot, triggerDown) && charge >= 1.0 && chargeDistortionActive == 1 &&
        aircraft.distortionList != nullptr)
    {
        float px = 0, py = 0;
        aircraft.PlaceOnAircraft(chargePoint1[0], chargePoint1[1], &px, &py);
        aircraft.distortionList->StartDistortion(
            static_cast<DistortionList::DistortionListType>(aircraft.properties.chargeDistortionType), px, py, false);
    }
}

void AircraftWeapons::FireTertiaryWeapon(PlayerAircraft& aircraft, bool triggerDown)
{
    if (MayFire(aircraft))
        FireSlot(aircraft, kTertiarySlot, triggerDown);
}

bool AircraftWeapons::UpgradeLevel(const PlayerAircraft& aircraft, uint32_t& level,
                                   const PlayerAircraftWeaponSlot& slot)
{
    // At most the slot's last listed level, and never beyond the eighth.
    if (level >= kWeaponLevels - 1 || level + 1 >= slot.levelCount)
        return false;
    level++;
    RestartWeapons(aircraft);
    return true;
}

bool AircraftWeapons::UpgradePrimaryWeapon(const PlayerAircraft& aircraft, uint32_t)
{
    return UpgradeLevel(aircraft, primaryLevel, aircraft.properties.primary);
}

bool AircraftWeapons::UpgradeSecondaryWeapon(const PlayerAircraft& aircraft, uint32_t)
{
    return UpgradeLevel(aircraft, secondaryLevel, aircraft.properties.secondary);
}

bool AircraftWeapons::UpgradeTertiaryWeapon(const PlayerAircraft& aircraft, uint32_t)
{
    return UpgradeLevel(aircraft, tertiaryLevel, aircraft.properties.tertiary);
}

bool AircraftWeapons::UpgradeMachineGunMode(const PlayerAircraft& aircraft, uint32_t)
{
    primaryTriggerMode = Weapon::kWeaponTriggerMachineGun;
    RestartWeapons(aircraft);
    return true;
}

bool AircraftWeapons::UpgradePowerChargeMode(const PlayerAircraft& aircraft, uint32_t)
{
    secondaryTriggerMode = Weapon::kWeaponTriggerPowerCharge;
    RestartWeapons(aircraft);
    return true;
}

void AircraftWeapons::StartSlotWeapon(const PlayerAircraft& aircraft, Weapon& weapon,
                                      const PlayerAircraftWeaponSlot& slot, uint32_t level, uint32_t triggerMode)
{
    // A level whose ID is none (or beyond the list) makes the start fail:
    // the weapon logs it and stays silent until a restart finds a valid level.
    const uint32_t id = level < kWeaponLevels ? slot.weaponID[level] : kNone;
    weapon.StartWeapon(id, Projectile::kProjectileOwnerPlayer, Emitter::kEmitterAimStraight, aircraft.x, aircraft.y,
                       aircraft.speed * aircraft.headingSin, aircraft.speed * aircraft.headingCos, aircraft.heading,
                       aircraft.height, aircraft.x, aircraft.y, aircraft.velocityX, aircraft.velocityY);
    weapon.triggerMode = triggerMode;
}

void AircraftWeapons::RestartWeapons(const PlayerAircraft& aircraft)
{
    Weapon* weapons[kWeaponSlots] = {&primaryWeapon, &secondaryWeapon, &tertiaryWeapon};
    // Deactivated and activated before the start, so that the emitters stay
    // idle and fire only through the trigger.
    for (Weapon* weapon : weapons)
        weapon->Deactivate();
    for (Weapon* weapon : weapons)
        weapon->Activate();
    StartSlotWeapon(aircraft, primaryWeapon, aircraft.properties.primary, primaryLevel, primaryTriggerMode);
    StartSlotWeapon(aircraft, secondaryWeapon, aircraft.properties.secondary, secondaryLevel, secondaryTriggerMode);
    StartSlotWeapon(aircraft, tertiaryWeapon, aircraft.properties.tertiary, tertiaryLevel, tertiaryTriggerMode);
}

void AircraftWeapons::ReloadChargeEffects(const PlayerAircraft& aircraft)
{
    const PlayerAircraftPropertiesResource& p = aircraft.properties;
    auto convert = [&aircraft](float rate) {
        return static_cast<float>(WorldConversions::Of(aircraft.tables).Rate(rate));
    };
    chargeGlowActive = p.chargeImageEnabled == 1 && aircraft.images.chargeImage != nullptr;
    chargeGlowFrame = chargeGlowIntensity = 0;
    chargeGlowVisible = 0;
    chargeParticle1Active = p.chargeParticleIndex != kNone;
    chargeParticle2Active = p.chargeParticle2Index != kNone;
    chargeParticle1MinRate = convert(p.chargeParticleRate[0]);
    chargeParticle1MaxRate = convert(p.chargeParticleRate[1]);
    chargeParticle2MinRate = convert(p.chargeParticle2Rate[0]);
    chargeParticle2MaxRate = convert(p.chargeParticle2Rate[1]);
    chargeParticle1CurrentRate = chargeParticle1MinRate;
    chargeParticle2CurrentRate = chargeParticle2MinRate;
    chargeParticle1Accumulator = chargeParticle2Accumulator = 0;
    std::copy(std::begin(p.chargePoint1), std::end(p.chargePoint1), chargePoint1);
    std::copy(std::begin(p.chargePoint2), std::end(p.chargePoint2), chargePoint2);
    chargePoint2Active = p.chargePoint2Used == 1;
    chargeDistortionActive = p.chargeDistortionType != 0;
}

void AircraftWeapons::EmitChargeParticles(const PlayerAircraft& aircraft, uint32_t kindActive, float minRate,
                                          float maxRate, float& rate, float& accumulator, uint32_t particleIndex,
                                          double fraction, double dt)
{
    if (kindActive != 1)
        return;
    rate = static_cast<float>(minRate + fraction * (maxRate - minRate));
    accumulator += static_cast<float>(dt * rate);
    if (accumulator < 1.0f)
        return;
    // At most one particle per point and kind in a step, however much is owed.
    if (aircraft.particleList != nullptr)
    {
        float px = 0, py = 0;
        aircraft.PlaceOnAircraft(chargePoint1[0], chargePoint1[1], &px, &py);
        aircraft.particleList->StartParticle(particleIndex, px, py, aircraft.heading, aircraft.velocityX,
                                             aircraft.velocityY);
        if (chargePoint2Active == 1)
        {
            aircraft.PlaceOnAircraft(chargePoint2[0], chargePoint2[1], &px, &py);
            aircraft.particleList->StartParticle(particleIndex, px, py, aircraft.heading, aircraft.velocityX,
                                                 aircraft.velocityY);
        }
    }
    accumulator -= 1.0f;
}

void AircraftWeapons::UpdateChargeEffects(const PlayerAircraft& aircraft)
{
    if (secondaryTriggerMode != Weapon::kWeaponTriggerPowerCharge)
        return;
    const double dt = aircraft.FrameTime();
    chargeGlowVisible = 0;
    if (chargeGlowActive == 1)
    {
        // The glow follows whichever weapon is charged furthest.
        const double charge =
            std::max({primaryWeapon.GetWeaponChargeFraction(), secondaryWeapon.GetWeaponChargeFraction(),
                      tertiaryWeapon.GetWeaponChargeFraction()});
        if (charge > 0.0)
        {
            chargeGlowIntensity = static_cast<float>(charge);
            const SpriteImage* glow = aircraft.images.chargeImage;
            chargeGlowFrame += static_cast<float>(dt * glow->frameRate);
            if (chargeGlowFrame >= static_cast<float>(glow->frameCount))
                chargeGlowFrame -= static_cast<float>(glow->frameCount);
            chargeGlowVisible = 1;
            // Across, this point is not foreshortened by the bank.
            const double a = aircraft.properties.chargeImageOffset[0], b = aircraft.properties.chargeImageOffset[1];
            chargeGlowX =
                static_cast<float>(aircraft.x + a * aircraft.headingCos + b * aircraft.pitchCos * aircraft.headingSin);
            chargeGlowY =
                static_cast<float>(aircraft.y - a * aircraft.headingSin + b * aircraft.pitchCos * aircraft.headingCos);
        }
    }
    // The particles follow the secondary weapon alone.
    const double fraction = secondaryWeapon.GetWeaponChargeFraction();
    if (fraction <= 0.0)
        return;
    EmitChargeParticles(aircraft, chargeParticle1Active, chargeParticle1MinRate, chargeParticle1MaxRate,
                        chargeParticle1CurrentRate, chargeParticle1Accumulator, aircraft.properties.chargeParticleIndex,
                        fraction, dt);
    EmitChargeParticles(aircraft, chargeParticle2Active, chargeParticle2MinRate, chargeParticle2MaxRate,
                        chargeParticle2CurrentRate, chargeParticle2Accumulator,
                        aircraft.properties.chargeParticle2Index, fraction, dt);
}

// The three weapons' mount scale and their emitters' damage multipliers.
void AircraftWeapons::SetWeaponScale(double scale)
{
    for (Weapon* weapon : {&primaryWeapon, &secondaryWeapon, &tertiaryWeapon})
    {
        weapon->scale = scale;
        for (uint32_t i = 0; i < Weapon::kSlots; i++)
            if (weapon->hasEmitter[i] != 0)
                weapon->emitters[i].scale = weapon->scale;
    }
}
