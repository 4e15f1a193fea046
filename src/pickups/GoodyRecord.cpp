/*
 * Builds, repairs and compares stored goody records, working purely on the record's words without
 * touching sprites or managers. MakeDefaultGoodyRecord clears the record and then writes the
 * defaults that differ from zero, and these already lie inside the limits ValidateGoodyRecord
 * applies. ValidateGoodyRecord edits in place through small helpers that report whether they
 * changed their value, and it gathers those reports into its result. SameGoodyValues blanks the
 * words that do not count in two private copies and compares the remaining bytes. The functions
 * share no state, but a new field usually needs a decision in all three.
 */
#include <cmath>
#include <cstring>

#include "GoodyPropertiesResource.h"
#include "RecordValidation.h"
#include "VersionedRecordHeader.h"

using namespace GoodyLayout;
using record_validation::ClampFlag;
using record_validation::SwapIfGreater;

namespace {

// Raises a value below `low` (or not a number) to `low`.
bool Floor(float& value, float low)
{
    // The negated test is deliberate: a comparison with NaN is false, so NaN enters this branch,
    // while `value < low` would let it through.
    if (!(value >= low))
    {
        value = low;
        return true;
    }
    return false;
}

// A colour into [0, 1]; not a number counts as below.
bool UnitRange(float& value)
{
    // The floor runs first, so NaN is already 0 when the upper test is made. For example -0.5
    // becomes 0 and 1.5 becomes 1, both reported as changes.
    const bool raised = Floor(value, 0.0f);
    if (value > 1.0f)
    {
        value = 1.0f;
        return true;
    }
    return raised;
}

// Mirrors a negative value instead of clamping it, so -256 becomes 256 and keeps its size. The
// sign bit is tested, so -0.0 also becomes 0.0 and counts as a change.
bool Absolute(float& value)
{
    if (std::signbit(value))
    {
        value = -value;
        return true;
    }
    return false;
}

// A damage of 0 or below (or not a number) becomes 1.
bool PositiveDamage(float& value)
{
    // This is not a floor of 1: a damage of 0.25 stays as it is, and the replacement applies just
    // to values with no positive damage at all. NaN fails the comparison and is replaced too.
    if (!(value > 0.0f))
    {
        value = 1.0f;
        return true;
    }
    return false;
}

// Presets 0 to 43 are kept and 44 or more becomes 0. The word is unsigned, so the none value
// 99999999 and a stored negative number also end at 0.
bool PresetOrNone(uint32_t& preset)
{
    if (preset > kLastDistortionPreset)
    {
        preset = 0;
        return true;
    }
    return false;
}

// The text's bytes after its end zeroed, so that equal texts compare equal.
template <size_t N>
void ClearAfterText(char (&text)[N])
{
    // The bounded search copes with a text that fills its whole array without a terminator; such a
    // text has nothing after it to clear.
    const size_t length = strnlen(text, N);
    if (length < N)
        std::memset(text + length, 0, N - length);
}

} // namespace

void MakeDefaultGoodyRecord(GoodyPropertiesResource* record)
{
    GoodyPropertiesResource& r = *record;
    // Zeroing comes first because it supplies the defaults not listed below: flags off, empty
    // texts, image slots and tail clear. Anything written before it would be lost.
    std::memset(&r, 0, sizeof(r));
    VersionedRecordHeader::Make(kType).Write(r.header, false);
    // The cleared value 0 would be taken as a real ID or index, so both words of each reference
    // have to be set to none. A new reference field must be added to this list.
    for (uint32_t* word :
         {&r.spriteImageID, &r.spriteImageIndex, &r.primaryParticleID, &r.primaryParticleIndex,
          &r.secondaryParticleID, &r.secondaryParticleIndex, &r.flightParticleID, &r.flightParticleIndex,
          &r.glowImageID, &r.glowImageIndex, &r.overlayImageID, &r.overlayImageIndex, &r.damageExplosionID,
          &r.damageExplosionIndex, &r.destructionExplosionID, &r.destructionExplosionIndex,
          &r.primaryCollectionSoundID, &r.primaryCollectionSoundIndex, &r.secondaryCollectionSoundID,
          &r.secondaryCollectionSoundIndex, &r.primaryDamageSoundID, &r.primaryDamageSoundIndex,
          &r.secondaryDamageSoundID, &r.secondaryDamageSoundIndex, &r.primaryDestructionSoundID,
          &r.primaryDestructionSoundIndex, &r.secondaryDestructionSoundID, &r.secondaryDestructionSoundIndex,
          &r.loopingSoundID, &r.loopingSoundIndex, &r.extraAircraftID, &r.extraAircraftIndex, &r.megaWeaponID,
          &r.megaWeaponIndex, &r.megaBombImageID, &r.megaBombImageIndex, &r.megaBallImageID,
          &r.megaBallImageIndex, &r.activationSoundID, &r.activationSoundIndex, &r.activationVocalID,
          &r.activationVocalIndex, &r.endingSoundID, &r.endingSoundIndex, &r.beamSoundID, &r.beamSoundIndex,
          &r.inventoryImageID, &r.inventoryImageIndex})
        *word = kNone;
    r.minimumSpeed = r.maximumSpeed = 100.0f;
    r.minimumTurnRate = 10.0f;
    r.maximumTurnRate = 20.0f;
    r.minimumHeadingChange = 10.0f;
    r.maximumHeadingChange = 20.0f;
    r.minimumWanderInterval = 1.0f;
    r.maximumWanderInterval = 2.0f;
    r.flightParticleRate = 16.0f;
    r.glowRed = r.glowGreen = r.glowBlue = 1.0f;
    r.overlayRed = r.overlayGreen = r.overlayBlue = 1.0f;
    r.pulseMaximum = 100.0f;
    r.pulsePeriod = 1.0f;
    r.fadeOutTime = 0.5f;
    r.hitCount = 2;
    // The copy stops one byte short of the array, and the earlier clearing leaves that last byte
    // zero, so the text stays terminated even if the default grows.
    std::strncpy(r.collectionMessage, "Goody collected !", sizeof(r.collectionMessage) - 1);
    r.pushFactor = 2.0f;
    r.carrierCaptureDistance = 256.0f;
    r.carrierDeliveryDistance = 32.0f;
    r.mechaModeTime = 5.0f;
    r.timeStopTime = 20.0f;
    r.megaWeaponTime = 2.0f;
    r.megaWeaponRechargeTime = 0.1f;
    r.megaBombTime = 2.0f;
    r.megaBombRadius = 512.0f;
    r.megaBombDamage = 1.0f;
    r.megaBallTime = 10.0f;
    r.megaBallRadius = 512.0f;
    r.megaBallDamage = 1.0f;
    r.megaEscortTime = 20.0f;
    r.inventoryMaximum = 99;
    r.attractionFlag = 1;
}

bool ValidateGoodyRecord(GoodyPropertiesResource* record)
{
    GoodyPropertiesResource& r = *record;
    // Results are joined with |= and not ||, because || would skip the remaining rules once one of
    // them had changed something.
    bool changed = false;
    // 1. Ranges stored as minimum and maximum.
    changed |= SwapIfGreater(r.minimumSpeed, r.maximumSpeed);
    changed |= SwapIfGreater(r.minimumTurnRate, r.maximumTurnRate);
    changed |= SwapIfGreater(r.minimumHeadingChange, r.maximumHeadingChange);
    changed |= SwapIfGreater(r.minimumWanderInterval, r.maximumWanderInterval);
    changed |= SwapIfGreater(r.minimumSpinRate, r.maximumSpinRate);
    changed |= SwapIfGreater(r.overlayMinimumSpinRate, r.overlayMaximumSpinRate);
    changed |= SwapIfGreater(r.pulseMinimum, r.pulseMaximum);

    // 2. Flags, all but the two trigger modes (which keep what is stored).
    for (uint32_t* flag :
         {&r.wanderFlag, &r.instantTurnFlag, &r.spinFlag, &r.randomSpinDirectionFlag, &r.additiveSpriteFlag,
          &r.randomStartFrameFlag, &r.primaryParticleFlag, &r.secondaryParticleFlag, &r.flightParticleFlag,
          &r.glowFlag, &r.overlayFlag, &r.overlayAdditiveFlag, &r.overlaySpinFlag,
          &r.overlayRandomSpinDirectionFlag, &r.pulseFlag, &r.fadeOutFlag, &r.canBeShotFlag,
          &r.damageExplosionFlag, &r.destructionExplosionFlag, &r.fuelFlag, &r.fuelPercentFlag, &r.shieldFlag,
          &r.shieldPercentFlag, &r.scoreFlag, &r.primaryWeaponUpgradeFlag, &r.secondaryWeaponUpgradeFlag,
          &r.tertiaryWeaponUpgradeFlag, &r.componentFlag, &r.primaryCollectionSoundFlag,
          &r.secondaryCollectionSoundFlag, &r.primaryDamageSoundFlag, &r.secondaryDamageSoundFlag,
          &r.primaryDestructionSoundFlag, &r.secondaryDestructionSoundFlag, &r.loopingSoundFlag, &r.timeFlag,
          &r.timePercentFlag, &r.carrierRepairFlag, &r.carrierRepairPercentFlag, &r.reviveFlag,
          &r.carrierGoodyFlag, &r.fuelCapacityFlag, &r.shieldCapacityFlag, &r.invincibilityFlag,
          &r.extraAircraftFlag, &r.moneyFlag, &r.mechaModeFlag, &r.secondTextFlag, &r.timeStopFlag,
          &r.megaWeaponFlag, &r.megaWeaponRandomBearingFlag, &r.megaBombFlag, &r.megaBallFlag, &r.megaEscortFlag,
          &r.activationSoundFlag, &r.activationVocalFlag, &r.endingSoundFlag, &r.beamSoundFlag,
          &r.attractionFlag})
        changed |= ClampFlag(*flag);

    // 3. Colours, amounts, times, distances, radii, presets and damages.
    for (float* colour : {&r.glowRed, &r.glowGreen, &r.glowBlue, &r.overlayRed, &r.overlayGreen, &r.overlayBlue})
        changed |= UnitRange(*colour);
    // Zero is allowed for these, so the floor removes just negative values and NaN.
    for (float* amount : {&r.flightParticleRate, &r.pulsePeriod, &r.fadeOutTime, &r.fuelCapacityIncrease,
                          &r.shieldCapacityIncrease, &r.invincibilityTime})
        changed |= Floor(*amount, 0.0f);
    changed |= Absolute(r.carrierCaptureDistance);
    changed |= Absolute(r.carrierDeliveryDistance);
    // The specials divide by their durations: none may be shorter than a second.
    for (float* time : {&r.pushFactor, &r.mechaModeTime, &r.timeStopTime, &r.megaWeaponTime, &r.megaBombTime,
                        &r.megaBallTime, &r.megaEscortTime})
        changed |= Floor(*time, 1.0f);
    // The recharge time has its own, much lower floor because values below a second are normal
    // here: the default is 0.1.
    changed |= Floor(r.megaWeaponRechargeTime, 0.01f);
    changed |= Floor(r.megaBombRadius, 32.0f);
    changed |= Floor(r.megaBallRadius, 32.0f);
    changed |= PresetOrNone(r.megaBombDistortion);
    changed |= PresetOrNone(r.megaBallDistortion);
    changed |= PositiveDamage(r.megaBombDamage);
    changed |= PositiveDamage(r.megaBallDamage);

    // 4. Inventory: a flag raised to 1 holds at least one goody.
    if (r.inventoryFlag > 1)
    {
        // A stored flag of 7 with a maximum of 0 becomes a flag of 1 with a maximum of 1. A flag
        // of 0 or 1 does not enter this branch.
        r.inventoryFlag = 1;
        if (r.inventoryMaximum == 0)
            r.inventoryMaximum = 1;
        changed = true;
    }
    // The word is unsigned, so a stored negative number appears as a huge count and is cut to the
    // maximum as well.
    if (r.inventoryMaximum > kMaximumInventory)
    {
        r.inventoryMaximum = kMaximumInventory;
        changed = true;
    }

    // 5. The reserved tail.
    std::memset(r.reserved, 0, sizeof(r.reserved));
    return changed;
}

bool SameGoodyValues(const GoodyPropertiesResource& a, const GoodyPropertiesResource& b)
{
    // The index words of the images and of the loaded lists are filled at
    // load; the extra aircraft's, mega weapon's and the later sounds' index
    // words and the image index words of the specials and the inventory are
    // compared as stored.
    auto comparable = [](const GoodyPropertiesResource& source) {
        // Works on a copy, so the callers' records keep their load-time indexes and their tails.
        GoodyPropertiesResource r = source;
        r.spriteImageIndex = r.spriteImage = 0;
        r.primaryParticleIndex = r.secondaryParticleIndex = r.flightParticleIndex = 0;
        r.glowImageIndex = r.glowImage = r.overlayImageIndex = r.overlayImage = 0;
        r.damageExplosionIndex = r.destructionExplosionIndex = 0;
        r.primaryCollectionSoundIndex = r.secondaryCollectionSoundIndex = 0;
        r.primaryDamageSoundIndex = r.secondaryDamageSoundIndex = 0;
        r.primaryDestructionSoundIndex = r.secondaryDestructionSoundIndex = r.loopingSoundIndex = 0;
        r.megaBombImage = r.megaBallImage = r.inventoryImage = 0;
        r.machineGunModeFlag = r.powerChargeModeFlag = 0;
        std::memset(r.reserved, 0, sizeof(r.reserved));
        // Bytes left behind the terminator by an earlier, longer text would make equal texts
        // differ in the byte comparison.
        ClearAfterText(r.secondText);
        ClearAfterText(r.collectionMessage);
        return r;
    };
    // A byte comparison works because the record consists of 32-bit words and 256-byte texts, with
    // no padding between them. Floats are therefore compared by bit pattern: 0.0 and -0.0 count as
    // different.
    const GoodyPropertiesResource left = comparable(a), right = comparable(b);
    // The header is not compared either: both are records of this kind.
    return std::memcmp(reinterpret_cast<const uint8_t*>(&left) + 32, reinterpret_cast<const uint8_t*>(&right) + 32,
                       sizeof(left) - 32) == 0;
}
