/*
 * Fills, repairs and compares the fixed-layout record that describes a ground boss. Default values
 * are laid over a record cleared to zero. Validation works in place through small helpers that
 * each correct a value and return true if they had to, and the results are gathered into one
 * answer for the caller. Comparison works on copies in which the words that do not count as
 * content are blanked, then compares the remaining bytes. Nothing is kept between calls; the
 * caller owns the records.
 */
#include <cstring>

#include "GroundBossPropertiesResource.h"
#include "RecordValidation.h"
#include "VersionedRecordHeader.h"

using namespace GroundBossLayout;
using record_validation::ClampFlag;
using record_validation::SwapIfGreater;

namespace {

// Replaces a value below `low` (or not a number) with `replacement`.
bool Below(float& value, float low, float replacement)
{
    // The negated test is what catches a NaN: each comparison with it is false, so `value < low`
    // would let it through.
    if (!(value >= low))
    {
        value = replacement;
        return true;
    }
    return false;
}

bool NotNegative(float& value)
{
    return Below(value, 0.0f, 0.0f);
}

// A pair whose bounds may not fall below `floor`, then in order.
bool FloorPair(float& low, float& high, float floor)
{
    // Both bounds are floored before they are ordered, because a NaN could not be ordered. With a
    // floor of 1, the pair (5, 0.2) becomes (5, 1) and then (1, 5).
    bool changed = Below(low, floor, floor);
    changed |= Below(high, floor, floor);
    changed |= SwapIfGreater(low, high);
    return changed;
}

template <size_t N>
bool FlagArray(uint32_t (&flags)[N])
{
    bool changed = false;
    // The loop has no early exit: each flag must be repaired, even after the first change has been
    // found.
    for (uint32_t& flag : flags)
        changed |= ClampFlag(flag);
    return changed;
}

bool UpTo(uint32_t& value, uint32_t highest)
{
    if (value > highest)
    {
        value = highest;
        return true;
    }
    return false;
}

// 0 becomes 1, above `highest` becomes `highest`.
bool Mode(uint32_t& mode, uint32_t highest)
{
    if (mode == 0)
    {
        mode = 1;
        return true;
    }
    return UpTo(mode, highest);
}

bool Preset(uint32_t& preset)
{
    // A preset out of range falls back to 0, not to the highest one as in UpTo, since presets are
    // separate choices and the nearest number means nothing.
    if (preset > kLastDistortionPreset)
    {
        preset = 0;
        return true;
    }
    return false;
}

void NoneReference(GroundBossReference& reference)
{
    // The zeros left by a memset would not do here: the radio and the weapons test an index
    // against a none value, so 0 would pass as a resolved entry.
    reference = {0, kNone, kNone};
}

} // namespace

void MakeDefaultGroundBossRecord(GroundBossPropertiesResource* record)
{
    GroundBossPropertiesResource& r = *record;
    // This has to come first, as it wipes the whole record, header included. Fields not named
    // below keep the zero it gives them.
    std::memset(&r, 0, sizeof(r));
    VersionedRecordHeader::Make(kType).Write(r.header, false);
    for (uint32_t* id : {&r.hullImageID, &r.topImageID, &r.hullWreckImageID, &r.topWreckImageID, &r.glowImageID,
                         &r.glowImageIndex, &r.attackSoundID, &r.attackSoundIndex, &r.glowSoundID, &r.glowSoundIndex})
        *id = kNone;
    for (uint32_t i = 0; i < kTurrets; i++)
        r.turretID[i] = r.turretIndex[i] = kNone;
    for (uint32_t i = 0; i < kTentacles; i++)
        r.tentacleID[i] = r.tentacleIndex[i] = kNone;
    for (GroundBossReference* reference :
         {&r.impactExplosion, &r.destructionExplosion, &r.droneSound, &r.impactSound, &r.deathStartSound,
          &r.spareSound2, &r.attackTrail, &r.messageEnter, &r.messageLeave, &r.messageTaunt, &r.messageDeath,
          &r.finalExplosion, &r.initialExplosion, &r.finalDeathSound, &r.arrivalSound, &r.stealSound,
          &r.messageSteal})
        NoneReference(*reference);
    for (uint32_t i = 0; i < kStages; i++)
        r.smokeParticleID[i] = r.smokeParticleIndex[i] = kNone;
    r.smokeRate = 16.0f;
    for (float& radius : r.circleRadius)
        radius = 16.0f;
    r.awarenessDistance = 256.0f;
    r.destructionScore = 100;
    r.destructionScorePerLevel = 10;
    for (uint32_t i = 0; i < kBays; i++)
        r.launchBayAircraftID[i] = r.launchBayAircraftIndex[i] = kNone;
    // Ten percent of this becomes the warning time in SetUpLaunchBays, so 60 gives a warning of 6
    // before each launch.
    r.launchInterval = 60.0f;
    // The three mode words count from 1, so they need a value here; Mode would turn a 0 into 1
    // during validation.
    r.topAimMode = 1;
    r.topTurnRate = r.topTurnAcceleration = 180.0f;
    r.movementPattern = 1;
    r.speed = 32.0f;
    r.patternAngle = r.spareAngle = 180.0f;
    r.patternSize = 256.0f;
    for (uint32_t i = 0; i < kGoodySlots; i++)
        r.goodyID[i] = r.goodyIndex[i] = kNone;
    r.turretsDieWithDamage = r.tentaclesDieWithDamage = 1;
    r.attackTrailRate = 16.0f;
    r.attackRadius = 16.0f;
    r.attackTimeMin = 1.0f;
    r.attackTimeMax = 2.0f;
    r.attackDamage = 1.0f;
    r.attackPauseMin = 0.5f;
    r.attackPauseMax = 1.0f;
    r.attackRangeMin = 128.0f;
    r.attackRangeMax = 192.0f;
    r.glowIntensity = 1.0f;
    r.glowSweepMin = 15.0f;
    r.glowSweepMax = 90.0f;
    r.glowTimeMin = 0.25f;
    r.glowTimeMax = 0.5f;
    r.attackAimMode = 1;
    r.attackTriggerDistance = r.glowTriggerDistance = 256.0f;
    // Equal bounds leave no spread, so the radio pause is a steady 30 until a record sets its own
    // range.
    r.messageIntervalMin = r.messageIntervalMax = 30.0f;
    for (uint32_t i = 0; i < kDetails; i++)
        r.detailImageID[i] = kNone;
    r.dyingDuration = 3.0f;
    for (uint32_t i = 0; i < kReleases; i++)
        r.releaseBossID[i] = r.releaseBossIndex[i] = r.releaseSnakeBossID[i] = r.releaseSnakeBossIndex[i] = kNone;
    for (uint32_t i = 0; i < kTrails; i++)
    {
        r.trailParticleID[i] = r.trailParticleIndex[i] = kNone;
        // The same rate that ValidateGroundBossRecord puts in place of a zero.
        r.trailRate[i] = 24.0f;
    }
}

bool ValidateGroundBossRecord(GroundBossPropertiesResource* record)
{
    GroundBossPropertiesResource& r = *record;
    // Results are joined with |=, which does not short-circuit, so later repairs still run after
    // an earlier one has reported a change.
    bool changed = false;
    // 1. The 0/1 flags. The used words of the steal sound and message, the
    // kill-credit flag and the pilot interaction word keep what they hold.
    for (uint32_t* flag : {&r.hullImageFlag, &r.topImageFlag, &r.hullWreckImageFlag, &r.topWreckImageFlag,
                           &r.impactExplosion.used, &r.destructionExplosion.used, &r.droneSound.used,
                           &r.impactSound.used, &r.deathStartSound.used, &r.spareSound2.used, &r.glowImageFlag,
                           &r.messageEnter.used, &r.messageLeave.used, &r.messageTaunt.used, &r.messageDeath.used,
                           &r.finalExplosion.used, &r.initialExplosion.used, &r.finalDeathSound.used,
                           &r.arrivalSound.used, &r.launchBaysEnabled, &r.goodiesEnabled, &r.turretsDieWithDamage,
                           &r.tentaclesDieWithDamage, &r.attackTrail.used, &r.detailsPresent,
                           &r.releaseBossesEnabled, &r.releaseSnakeBossesEnabled, &r.stealsAircraft,
                           &r.indicatorLabelOn})
        changed |= ClampFlag(*flag);
    // The braced list runs every FlagArray call, left to right, before the loop body starts. The
    // loop just gathers their answers; the preset loop further down works the same way.
    for (bool flagged : {FlagArray(r.turretUsed), FlagArray(r.turretOnHull), FlagArray(r.tentacleUsed),
                         FlagArray(r.tentacleOnHull), FlagArray(r.damageImages), FlagArray(r.circleUsed),
                         FlagArray(r.circleExplosionPoint), FlagArray(r.launchBayUsed), FlagArray(r.goodyUsed),
                         FlagArray(r.detailUsed)})
        changed |= flagged;
    // Drawing the top last is on only at exactly 1.
    if (r.topDrawnLast > 1)
    {
        r.topDrawnLast = 0;
        changed = true;
    }
    // 2. Values that may not be negative.
    for (float* value : {&r.smokeRate, &r.awarenessDistance, &r.topTurnRate, &r.topTurnAcceleration, &r.speed,
                         &r.patternAngle, &r.spareAngle, &r.patternSize, &r.attackTrailRate, &r.attackRadius,
                         &r.attackDamage, &r.attackTriggerDistance, &r.glowTriggerDistance, &r.dyingDuration})
        changed |= NotNegative(*value);
    for (float& radius : r.circleRadius)
        changed |= NotNegative(radius);
    // 3. Hit points at least 1 and in order; at most 15 circles in use.
    changed |= FloorPair(r.hitPointsMin, r.hitPointsMax, 1.0f);
    changed |= UpTo(r.circleCount, kMostCircles);
    // 4. Launch interval, goody counts, radio pauses.
    if (!(r.launchInterval > 0.0f))
    {
        // Zero and NaN land here as well as negative values. LaunchBayStep adds the interval to
        // the current time, so with zero a bay would be due again on the very next step.
        r.launchInterval = 10.0f;
        changed = true;
    }
    for (uint32_t i = 0; i < kGoodySlots; i++)
    {
        // The two counts are put in order first, then each is bounded on its own.
        changed |= SwapIfGreater(r.goodyCountMin[i], r.goodyCountMax[i]);
        changed |= record_validation::BoundGoodyCount(r.goodyCountMin[i]);
        changed |= record_validation::BoundGoodyCount(r.goodyCountMax[i]);
    }
    // A pair of 30 and 5 becomes 10 to 30: the 5 is raised to the floor, then the bounds change
    // places. Speak draws its pause from the result.
    changed |= FloorPair(r.messageIntervalMin, r.messageIntervalMax, 10.0f);
    // 5. Modes.
    changed |= Mode(r.topAimMode, kLastTopAimMode);
    changed |= Mode(r.movementPattern, kLastMovementPattern);
    changed |= Mode(r.attackAimMode, kLastAttackAimMode);
    // 6. Pairs.
    changed |= FloorPair(r.attackTimeMin, r.attackTimeMax, 0.01f);
    // The floor is above zero because SearchlightStep divides by the sweep time drawn from this
    // pair. Pauses, ranges and sweep angles below may be zero.
    changed |= FloorPair(r.glowTimeMin, r.glowTimeMax, 0.01f);
    changed |= FloorPair(r.attackPauseMin, r.attackPauseMax, 0.0f);
    changed |= FloorPair(r.attackRangeMin, r.attackRangeMax, 0.0f);
    changed |= FloorPair(r.glowSweepMin, r.glowSweepMax, 0.0f);
    // 7. The glow's intensity within [0, 1].
    changed |= NotNegative(r.glowIntensity);
    // NotNegative has already turned a NaN into 0, so this comparison always meets a real number.
    if (r.glowIntensity > 1.0f)
    {
        r.glowIntensity = 1.0f;
        changed = true;
    }
    // 8. The label ends in a zero, presets in range, trail rates set.
    if (r.indicatorLabel[sizeof(r.indicatorLabel) - 1] != 0)
    {
        // A text that fills the whole field loses its last character here, which lets readers rely
        // on the terminator.
        r.indicatorLabel[sizeof(r.indicatorLabel) - 1] = 0;
        changed = true;
    }
    for (bool preset : {Preset(r.arrivalDistortion), Preset(r.dyingDistortion), Preset(r.destructionDistortion)})
        changed |= preset;
    // An exact zero counts as not set and takes the default rate; other values stay as they are.
    for (float& rate : r.trailRate)
        if (rate == 0.0f)
        {
            rate = 24.0f;
            changed = true;
        }
    // This clearing is not counted as a change: a record whose only stray bytes are in the
    // reserved tail still returns false.
    std::memset(r.reserved, 0, sizeof(r.reserved));
    return changed;
}

namespace {

// A text field up to its first zero (or its end when it has none).
bool SameText(const char* a, const char* b, size_t size)
{
    // strnlen stops at the field size, so a text without a terminator is not read past its end.
    // Bytes after the first zero do not matter: "AB", 0, "x" equals "AB", 0, "y".
    return strnlen(a, size) == strnlen(b, size) && std::memcmp(a, b, strnlen(a, size)) == 0;
}

} // namespace

bool SameGroundBossValues(const GroundBossPropertiesResource& a, const GroundBossPropertiesResource& b)
{
    // Texts are compared apart from the other bytes, since leftovers behind a terminator would
    // make memcmp report a difference between equal names.
    if (!SameText(a.name, b.name, sizeof(a.name)) || !SameText(a.nameSuffix, b.nameSuffix, sizeof(a.nameSuffix)) ||
        !SameText(a.nameNote, b.nameNote, sizeof(a.nameNote)) ||
        !SameText(a.indicatorLabel, b.indicatorLabel, sizeof(a.indicatorLabel)))
        return false;
    // The words filled at load (image slots, the glow's index word, the
    // resolved indexes), the texts (compared above) and the reserved tail
    // are cleared before the bytes are compared.
    auto comparable = [](const GroundBossPropertiesResource& source) {
        // The work is done on a copy, so the caller's records keep their resolved indexes and
        // image slots.
        GroundBossPropertiesResource r = source;
        r.hullImage = r.topImage = r.hullWreckImage = r.topWreckImage = r.glowImage = r.glowImageIndex = 0;
        // One loop clears both arrays, so it relies on kTurrets and kTentacles being equal. If
        // they ever differ, split it as MakeDefaultGroundBossRecord does.
        for (uint32_t i = 0; i < kTurrets; i++)
            r.turretIndex[i] = r.tentacleIndex[i] = 0;
        for (GroundBossReference* reference :
             {&r.impactExplosion, &r.destructionExplosion, &r.droneSound, &r.impactSound, &r.deathStartSound,
              &r.spareSound2, &r.attackTrail, &r.messageEnter, &r.messageLeave, &r.messageTaunt, &r.messageDeath,
              &r.finalExplosion, &r.initialExplosion, &r.finalDeathSound, &r.arrivalSound, &r.stealSound,
              &r.messageSteal})
            reference->index = 0;
        // In the same way this relies on stages, launch bays and goody slots having equal counts,
        // and the next loop on releases matching trails.
        for (uint32_t i = 0; i < kStages; i++)
            r.smokeParticleIndex[i] = r.launchBayAircraftIndex[i] = r.goodyIndex[i] = 0;
        for (uint32_t i = 0; i < kReleases; i++)
            r.releaseBossIndex[i] = r.releaseSnakeBossIndex[i] = r.trailParticleIndex[i] = 0;
        r.attackSoundIndex = r.glowSoundIndex = 0;
        std::memset(r.detailImage, 0, sizeof(r.detailImage));
        std::memset(r.name, 0, sizeof(r.name));
        std::memset(r.nameSuffix, 0, sizeof(r.nameSuffix));
        std::memset(r.nameNote, 0, sizeof(r.nameNote));
        std::memset(r.indicatorLabel, 0, sizeof(r.indicatorLabel));
        std::memset(r.reserved, 0, sizeof(r.reserved));
        return r;
    };
    const GroundBossPropertiesResource left = comparable(a), right = comparable(b);
    // The first 32 bytes are left out, so records that differ only there are the same. Floats are
    // compared by their bits: 0.0 and -0.0 count as different.
    return std::memcmp(reinterpret_cast<const uint8_t*>(&left) + 32, reinterpret_cast<const uint8_t*>(&right) + 32,
                       sizeof(left) - 32) == 0;
}
