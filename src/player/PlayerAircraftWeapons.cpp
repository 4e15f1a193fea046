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

bool PlayerAircraft::MayFire() const
{
    // A rolling, looping or aerobraking aircraft, a parked or falling one and
    // one spinning into the warp cannot fire.
    return mode == Flying && (maneuver == kNoManeuver || maneuver == kStrafe) && warpSpin == 0;
}

bool PlayerAircraft::FireSlot(WeaponSlot slot, bool triggerDown)
{
    Weapon* weapons[kWeaponSlots] = {&primaryWeapon, &secondaryWeapon, &tertiaryWeapon};
    // The primary fires with the aircraft's actual motion (a strafe or a push
    // included); the others with its forward motion only.
    const double vx = slot == kPrimarySlot ? velocityX : speed * headingSin;
    const double vy = slot == kPrimarySlot ? velocityY : speed * headingCos;
    const bool fired = weapons[slot]->FireWeapon(triggerDown, x, y, vx, vy, heading, height);
    if (fired)
    {
        shotCounts[slot]++;
        if (tables != nullptr && tables->statistics.countShot != nullptr)
            tables->statistics.countShot(tables->statistics.game, slot);
    }
    // The escorts' shots count in no statistics.
    FireEscortWeapons(slot, triggerDown);
    return fired;
}

void PlayerAircraft::FirePrimaryWeapon(bool triggerDown)
{
    if (MayFire())
        FireSlot(kPrimarySlot, triggerDown);
}

void PlayerAircraft::FireSecondaryWeapon(bool triggerDown)
{
    if (!MayFire())
        return;
    // The charge as it stood before this step's release.
    const double charge = secondaryWeapon.GetWeaponChargeFraction();
    if (FireSlot(kSecondarySlot, triggerDown) && charge >= 1.0 && chargeDistortionActive == 1 &&
        distortionList != nullptr)
    {
        float px = 0, py = 0;
        PlaceOnAircraft(chargePoint1[0], chargePoint1[1], &px, &py);
        distortionList->StartDistortion(static_cast<DistortionList::DistortionListType>(properties.chargeDistortionType),
                                        px, py, false);
    }
}

void PlayerAircraft::FireTertiaryWeapon(bool triggerDown)
{
    if (MayFire())
        FireSlot(kTertiarySlot, triggerDown);
}

bool PlayerAircraft::UpgradeLevel(uint32_t& level, const PlayerAircraftWeaponSlot& slot)
{
    // At most the slot's last listed level, and never beyond the eighth.
    if (level >= kWeaponLevels - 1 || level + 1 >= slot.levelCount)
        return false;
    level++;
    RestartWeapons();
    return true;
}

bool PlayerAircraft::UpgradePrimaryWeapon(uint32_t)
{
    return UpgradeLevel(primaryLevel, properties.primary);
}

bool PlayerAircraft::UpgradeSecondaryWeapon(uint32_t)
{
    return UpgradeLevel(secondaryLevel, properties.secondary);
}

bool PlayerAircraft::UpgradeTertiaryWeapon(uint32_t)
{
    return UpgradeLevel(tertiaryLevel, properties.tertiary);
}

bool PlayerAircraft::UpgradeMachineGunMode(uint32_t)
{
    primaryTriggerMode = Weapon::kWeaponTriggerMachineGun;
    RestartWeapons();
    return true;
}

bool PlayerAircraft::UpgradePowerChargeMode(uint32_t)
{
    secondaryTriggerMode = Weapon::kWeaponTriggerPowerCharge;
    RestartWeapons();
    return true;
}

void PlayerAircraft::StartSlotWeapon(Weapon& weapon, const PlayerAircraftWeaponSlot& slot, uint32_t level,
                                     uint32_t triggerMode)
{
    // A level whose ID is none (or beyond the list) makes the start fail:
    // the weapon logs it and stays silent until a restart finds a valid level.
    const uint32_t id = level < kWeaponLevels ? slot.weaponID[level] : kNone;
    weapon.StartWeapon(id, Projectile::kProjectileOwnerPlayer, Emitter::kEmitterAimStraight, x, y,
                       speed * headingSin, speed * headingCos, heading, height, x, y, velocityX, velocityY);
    weapon.triggerMode = triggerMode;
}

void PlayerAircraft::RestartWeapons()
{
    Weapon* weapons[kWeaponSlots] = {&primaryWeapon, &secondaryWeapon, &tertiaryWeapon};
    // Deactivated and activated before the start, so that the emitters stay
    // idle and fire only through the trigger.
    for (Weapon* weapon : weapons)
        weapon->Deactivate();
    for (Weapon* weapon : weapons)
        weapon->Activate();
    StartSlotWeapon(primaryWeapon, properties.primary, primaryLevel, primaryTriggerMode);
    StartSlotWeapon(secondaryWeapon, properties.secondary, secondaryLevel, secondaryTriggerMode);
    StartSlotWeapon(tertiaryWeapon, properties.tertiary, tertiaryLevel, tertiaryTriggerMode);
}

void PlayerAircraft::ReloadChargeEffects()
{
    const PlayerAircraftPropertiesResource& p = properties;
    auto convert = [this](float rate) {
        return static_cast<float>(WorldConversions::Of(tables).Rate(rate));
    };
    chargeGlowActive = p.chargeImageEnabled == 1 && images.chargeImage != nullptr;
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

void PlayerAircraft::EmitChargeParticles(uint32_t kindActive, float minRate, float maxRate, float& rate,
                                         float& accumulator, uint32_t particleIndex, double fraction, double dt)
{
    if (kindActive != 1)
        return;
    rate = static_cast<float>(minRate + fraction * (maxRate - minRate));
    accumulator += static_cast<float>(dt * rate);
    if (accumulator < 1.0f)
        return;
    // At most one particle per point and kind in a step, however much is owed.
    if (particleList != nullptr)
    {
        float px = 0, py = 0;
        PlaceOnAircraft(chargePoint1[0], chargePoint1[1], &px, &py);
        particleList->StartParticle(particleIndex, px, py, heading, velocityX, velocityY);
        if (chargePoint2Active == 1)
        {
            PlaceOnAircraft(chargePoint2[0], chargePoint2[1], &px, &py);
            particleList->StartParticle(particleIndex, px, py, heading, velocityX, velocityY);
        }
    }
    accumulator -= 1.0f;
}

void PlayerAircraft::UpdateChargeEffects()
{
    if (secondaryTriggerMode != Weapon::kWeaponTriggerPowerCharge)
        return;
    const double dt = FrameTime();
    chargeGlowVisible = 0;
    if (chargeGlowActive == 1)
    {
        // The glow follows whichever weapon is charged furthest.
        const double charge = std::max({primaryWeapon.GetWeaponChargeFraction(),
                                         secondaryWeapon.GetWeaponChargeFraction(),
                                         tertiaryWeapon.GetWeaponChargeFraction()});
        if (charge > 0.0)
        {
            chargeGlowIntensity = static_cast<float>(charge);
            const SpriteImage* glow = images.chargeImage;
            chargeGlowFrame += static_cast<float>(dt * glow->frameRate);
            if (chargeGlowFrame >= static_cast<float>(glow->frameCount))
                chargeGlowFrame -= static_cast<float>(glow->frameCount);
            chargeGlowVisible = 1;
            // Across, this point is not foreshortened by the bank.
            const double a = properties.chargeImageOffset[0], b = properties.chargeImageOffset[1];
            chargeGlowX = static_cast<float>(x + a * headingCos + b * pitchCos * headingSin);
            chargeGlowY = static_cast<float>(y - a * headingSin + b * pitchCos * headingCos);
        }
    }
    // The particles follow the secondary weapon alone.
    const double fraction = secondaryWeapon.GetWeaponChargeFraction();
    if (fraction <= 0.0)
        return;
    EmitChargeParticles(chargeParticle1Active, chargeParticle1MinRate, chargeParticle1MaxRate,
                        chargeParticle1CurrentRate, chargeParticle1Accumulator, properties.chargeParticleIndex,
                        fraction, dt);
    EmitChargeParticles(chargeParticle2Active, chargeParticle2MinRate, chargeParticle2MaxRate,
                        chargeParticle2CurrentRate, chargeParticle2Accumulator, properties.chargeParticle2Index,
                        fraction, dt);
}
