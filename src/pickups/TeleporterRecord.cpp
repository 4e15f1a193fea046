/*
 * Creates, corrects and compares teleporter records. Validation edits the record in place, field
 * by field, and gathers into one result whether a value was altered; small helpers apply the
 * floors, ranges and flags. Comparison works on copies in which the words filled at load are
 * cleared, so two records match by their stored settings alone.
 */
#include <cstring>

#include "RecordValidation.h"
#include "TeleporterPropertiesResource.h"
#include "VersionedRecordHeader.h"

using namespace TeleporterLayout;
using record_validation::ClampFlag;
using record_validation::SwapIfGreater;

namespace {

// Replaces a value below `low` (or not a number) with `replacement`.
bool Below(float& value, float low, float replacement)
{
    // The negated >= also catches a float that is not a number, since comparing one with >= gives
    // false; `value < low` would let it through.
    if (!(value >= low))
    {
        value = replacement;
        return true;
    }
    return false;
}

// A colour into [0, 1]; not a number counts as below.
bool UnitRange(float& value)
{
    // The floor comes first, so a value that is not a number is already 0 when it is compared with
    // 1. For example, -0.2 becomes 0 and 1.5 becomes 1.
    const bool raised = Below(value, 0.0f, 0.0f);
    if (value > 1.0f)
    {
        value = 1.0f;
        return true;
    }
    return raised;
}

// A range whose bounds may not be negative, then in order.
bool NonNegativeRange(float& low, float& high)
{
    // Both bounds are floored before they are ordered, so the swap does not meet a value that is
    // not a number. A pair of 5 and -3 becomes 5 and 0, then 0 and 5.
    bool changed = Below(low, 0.0f, 0.0f);
    changed |= Below(high, 0.0f, 0.0f);
    changed |= SwapIfGreater(low, high);
    return changed;
}

// Clamps a group of flags and tells whether one of them changed. The |= runs ClampFlag on each
// flag, where a || would stop clamping after the first change.
bool Flags(std::initializer_list<uint32_t*> flags)
{
    bool changed = false;
    for (uint32_t* flag : flags)
        changed |= ClampFlag(*flag);
    return changed;
}

} // namespace

void MakeDefaultTeleporterRecord(TeleporterPropertiesResource* record)
{
    TeleporterPropertiesResource& r = *record;
    // Whatever is not set below keeps this zero, among them the flags, the image slots and the
    // reserved words. It has to come before the header is written, or it would wipe it.
    std::memset(&r, 0, sizeof(r));
    VersionedRecordHeader::Make(kType).Write(r.header, false);
    // None is 99999999 and not 0, so the IDs and indexes need setting after the zero fill.
    for (uint32_t* word :
         {&r.bodyImageID, &r.secondImageID, &r.glowImageID, &r.disarmedImageID, &r.impactExplosionID,
          &r.impactExplosionIndex, &r.deathExplosionID, &r.deathExplosionIndex, &r.droneSoundID, &r.droneSoundIndex,
          &r.impactSoundID, &r.impactSoundIndex, &r.deathSoundID, &r.deathSoundIndex, &r.teleportSoundID,
          &r.teleportSoundIndex, &r.secondTeleportSoundID, &r.secondTeleportSoundIndex, &r.emergenceParticleID,
          &r.emergenceParticleIndex, &r.secondEmergenceParticleID, &r.secondEmergenceParticleIndex})
        *word = kNone;
    for (uint32_t stage = 0; stage < kStages; stage++)
        r.damageStageParticleID[stage] = r.damageStageParticleIndex[stage] = kNone;
    // The hit points and the rearm flag stay at 0 here. Validation later raises both hit points to
    // 1 and turns the flag on, and the 5 second delay passes unchanged.
    r.damageParticleRate = 16.0f;
    r.destinationMode = kTeleportMapPoint;
    r.destinationDistance = 256.0f;
    r.keepHeading = 1;
    r.rearmDelay = 5.0f;
    r.collisionRadius = r.captureRadius = 32.0f;
    r.minimumTurnRate = r.maximumTurnRate = 90.0f;
    r.minimumSpeed = r.maximumSpeed = 10.0f;
    r.maximumHeadingChange = 10.0f;
    r.minimumStraightTime = r.maximumStraightTime = 2.0f;
    r.minimumBodySpin = r.minimumSecondSpin = 90.0f;
    r.maximumBodySpin = r.maximumSecondSpin = 180.0f;
    r.glowRed = r.glowGreen = r.glowBlue = 1.0f;
    r.secondScale = 100.0f;
}

bool ValidateTeleporterRecord(TeleporterPropertiesResource* record)
{
    TeleporterPropertiesResource& r = *record;
    bool changed = false;
    changed |= Flags({&r.bodyImageFlag, &r.secondImageFlag, &r.disarmedImageFlag, &r.glowImageFlag,
                      &r.impactExplosionFlag, &r.deathExplosionFlag});
    for (uint32_t& flag : r.damageStageFlag)
        changed |= ClampFlag(flag);
    changed |= Below(r.damageParticleRate, 0.0f, 0.0f);
    changed |= Flags({&r.bodyAdditive, &r.secondAdditive, &r.disarmedAdditive, &r.bodyShadow, &r.secondShadow,
                      &r.disarmedShadow});
    // Only the upper end is tested, as the word is unsigned: 9 becomes 6, while 0, which names no
    // destination, is kept.
    if (r.destinationMode > kLastDestinationMode)
    {
        r.destinationMode = kLastDestinationMode;
        changed = true;
    }
    changed |= Below(r.destinationDistance, 0.0f, 0.0f);
    // Any keep-heading value but 0 is rewritten as 1, and reported so.
    if (r.keepHeading != 0)
    {
        r.keepHeading = 1;
        changed = true;
    }
    changed |= ClampFlag(r.rearmDelayFlag);
    // The floor and the replacement differ: -2 becomes 1, but 0.5 stays 0.5 if the delay was on.
    // With the delay off, the next step lifts 0.5 to 1 as well.
    changed |= Below(r.rearmDelay, 0.0f, 1.0f);
    // Every record ends with the delay on; one switched off gets at least a second.
    if (r.rearmDelayFlag == 0)
    {
        r.rearmDelayFlag = 1;
        Below(r.rearmDelay, 1.0f, 1.0f);
        changed = true;
    }
    changed |= Flags({&r.spareFlag, &r.damageable});
    changed |= Below(r.minimumHitPoints, 1.0f, 1.0f);
    changed |= Below(r.maximumHitPoints, 1.0f, 1.0f);
    changed |= SwapIfGreater(r.minimumHitPoints, r.maximumHitPoints);
    changed |= Below(r.collisionRadius, 0.0f, 1.0f);
    changed |= Below(r.captureRadius, 0.0f, 1.0f);
    changed |= Flags({&r.droneSoundFlag, &r.impactSoundFlag, &r.deathSoundFlag, &r.teleportSoundFlag,
                      &r.secondTeleportSoundFlag, &r.wanders});
    changed |= NonNegativeRange(r.minimumSpeed, r.maximumSpeed);
    changed |= NonNegativeRange(r.minimumTurnRate, r.maximumTurnRate);
    changed |= NonNegativeRange(r.minimumHeadingChange, r.maximumHeadingChange);
    changed |= NonNegativeRange(r.minimumStraightTime, r.maximumStraightTime);
    changed |= ClampFlag(r.bodySpins);
    // The spin bounds are put in order but get no floor, so negative rates are kept: 90 and -90
    // become -90 and 90.
    changed |= SwapIfGreater(r.minimumBodySpin, r.maximumBodySpin);
    changed |= Flags({&r.bodySpinEitherWay, &r.secondSpins});
    changed |= SwapIfGreater(r.minimumSecondSpin, r.maximumSecondSpin);
    changed |= ClampFlag(r.secondSpinEitherWay);
    for (float* colour : {&r.glowRed, &r.glowGreen, &r.glowBlue})
        changed |= UnitRange(*colour);
    changed |= Below(r.secondScale, 10.0f, 10.0f);
    changed |= ClampFlag(r.secondBeneath);
    // A preset out of range falls back to 0 and not to the last one, unlike the destination mode:
    // 50 becomes 0, not 43.
    if (r.distortionPreset > kLastDistortionPreset)
    {
        r.distortionPreset = 0;
        changed = true;
    }
    changed |= Flags({&r.emergenceParticleFlag, &r.secondEmergenceParticleFlag});
    std::memset(r.reserved, 0, sizeof(r.reserved));
    return changed;
}

bool SameTeleporterValues(const TeleporterPropertiesResource& a, const TeleporterPropertiesResource& b)
{
    // The words filled at load (image slots, resolved indexes) and the
    // reserved tail are not compared.
    auto comparable = [](const TeleporterPropertiesResource& source) {
        // Clearing a copy leaves the caller's records untouched. Both sides get the same zeros,
        // which takes these words out of the comparison.
        TeleporterPropertiesResource r = source;
        r.bodyImage = r.secondImage = r.glowImage = r.disarmedImage = 0;
        r.impactExplosionIndex = r.deathExplosionIndex = 0;
        for (uint32_t& index : r.damageStageParticleIndex)
            index = 0;
        r.droneSoundIndex = r.impactSoundIndex = r.deathSoundIndex = 0;
        r.teleportSoundIndex = r.secondTeleportSoundIndex = 0;
        r.emergenceParticleIndex = r.secondEmergenceParticleIndex = 0;
        std::memset(r.reserved, 0, sizeof(r.reserved));
        return r;
    };
    // The comparison skips the eight header words, 32 bytes, and covers the other 2412 of the
    // 2444. It goes by bytes, so 0.0 and -0.0 count as different.
    const TeleporterPropertiesResource left = comparable(a), right = comparable(b);
    // The header is not compared either: both are records of this kind.
    return std::memcmp(reinterpret_cast<const uint8_t*>(&left) + 32, reinterpret_cast<const uint8_t*>(&right) + 32,
                       sizeof(left) - 32) == 0;
}
