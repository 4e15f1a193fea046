/*
 * Builds, repairs and compares shot records in host byte order. The small helpers each mend one
 * value in place and return true only when they replaced it, and the validation gathers those
 * answers into one result for its caller. Nearly all repairs look at a single field; the minimum
 * and maximum pairs are the exception, being put in order together. The comparison relies on the
 * table of stretches in the header, so a field added to the record counts there only once a
 * stretch covers it.
 */
#include <cmath>
#include <cstring>

#include "ProjectilePropertiesResource.h"
#include "RecordValidation.h"

namespace {

using Record = ProjectilePropertiesResource;
using record_validation::ClampFlag;
using record_validation::SwapIfGreater;

// A value that is not a number fails every comparison; it is taken as the low bound.
bool Clamp(float& value, float low, float high)
{
    // Written as value < low, this test would be false for NaN, which would then pass the upper
    // test too and stay in the record.
    if (!(value >= low))
    {
        value = low;
        return true;
    }
    if (value > high)
    {
        value = high;
        return true;
    }
    return false;
}

// Positive or the replacement (which a value that is not a number gets too).
bool Positive(float& value, float replacement)
{
    // Zero is replaced as well, so a lifetime of 0 becomes 1 second's worth of the default rather
    // than staying at 0.
    if (!(value > 0.0f))
    {
        value = replacement;
        return true;
    }
    return false;
}

// At least 0, or the replacement.
bool NotNegative(float& value, float replacement)
{
    // Zero is kept. A negative value takes the replacement, not the nearest bound: a bullet fade
    // time of -1 becomes 0.5.
    if (!(value >= 0.0f))
    {
        value = replacement;
        return true;
    }
    return false;
}

bool Absolute(float& value)
{
    if (value < 0.0f)
    {
        value = -value;
        return true;
    }
    return false;
}

// Into [0, 360) by whole turns; a value that is not finite becomes 0.
bool WrapDegrees(float& value)
{
    // This must come before fmod, which gives NaN for an infinite value; NaN would fail the range
    // tests below and be stored.
    if (!std::isfinite(value))
    {
        value = 0.0f;
        return true;
    }
    if (value >= 0.0f && value < 360.0f)
        return false;
    // fmod keeps the sign of its input, so a negative angle needs one more turn: -450 gives -90,
    // then 270, while 725 gives 5 directly.
    float turned = std::fmod(value, 360.0f);
    if (turned < 0.0f)
        turned += 360.0f;
    // A tiny negative remainder plus 360 can round to exactly 360 in a float, which lies outside
    // the half-open range.
    if (turned >= 360.0f)
        turned = 0.0f;
    value = turned;
    return true;
}

// Both bounds are allowed values. Anything outside takes the replacement, since the nearest bound
// means nothing for a choice between kinds.
bool KindWithin(uint32_t& value, uint32_t low, uint32_t high, uint32_t replacement)
{
    if (value < low || value > high)
    {
        value = replacement;
        return true;
    }
    return false;
}

bool AtMost(uint32_t& value, uint32_t highest)
{
    if (value > highest)
    {
        value = highest;
        return true;
    }
    return false;
}

} // namespace

bool SameProjectileValues(const ProjectilePropertiesResource& held, const ProjectilePropertiesResource& candidate)
{
    return record_editing::SameStretches(reinterpret_cast<const uint8_t*>(&held),
                                         reinterpret_cast<const uint8_t*>(&candidate), kProjectileComparedStretches);
}

void MakeDefaultProjectileRecord(ProjectilePropertiesResource* record)
{
    // Clearing comes first, as it would wipe the header. It also sets the flags, reserved words,
    // image slots and every value not assigned below to zero.
    std::memset(record, 0, sizeof(*record));
    const VersionedRecordHeader header = VersionedRecordHeader::Make(Record::kType, Record::kVersion);
    std::memcpy(record->header, &header, sizeof(record->header));
    Record& r = *record;
    r.projectileType = Record::kBullet;
    r.bulletLifetime = 1.0f;
    r.bulletSpeed = 100.0f;
    r.bulletRandomSideDirection = 1;
    r.bulletFadeTime = 0.5f;
    r.forwardWaveFrequency = r.sideWaveFrequency = 1.0f;
    r.missileGuidance = 1;
    r.missileLifetime = 1.0f;
    r.missileMinSpeed = r.missileMaxSpeed = 100.0f;
    r.missileMinTurnRate = r.missileMaxTurnRate = 180.0f;
    r.missileFadeTime = 0.5f;
    r.acquisitionHalfAngle = 90.0f;
    r.acquisitionRange = 300.0f;
    r.beamLifetime = 1.0f;
    r.beamMinSpeed = r.beamMaxSpeed = 100.0f;
    r.beamMaxLength = 100.0f;
    r.beamFadeTime = 0.5f;
    // References start as kNone because the cleared value 0 would read as an ID or index.
    r.waterSplooshParticleID = r.waterSplooshParticleIndex = Record::kNone;
    r.splitProjectileID = r.splitProjectileIndex = Record::kNone;
    r.splitCount = 2;
    r.splitSpread = 90.0f;
    r.maxSplitDepth = 1;
    r.bombStartSpeed = 100.0f;
    r.bombEndSpeed = 25.0f;
    r.bombFallTime = 1.0f;
    r.bombAnimation = 1;
    r.craterImageID = r.waterSplashImageID = Record::kNone;
    r.waterSoundID = r.waterSoundIndex = Record::kNone;
    r.primaryParticleID = r.primaryParticleIndex = Record::kNone;
    r.secondaryParticleID = r.secondaryParticleIndex = Record::kNone;
    r.flightParticleID = r.flightParticleIndex = Record::kNone;
    r.glowImageID = Record::kNone;
    r.glowRed = r.glowGreen = r.glowBlue = 1.0f;
}

bool ValidateProjectileRecord(ProjectilePropertiesResource* record)
{
    Record& r = *record;
    bool changed = false;
    // The |= operator evaluates its right side every time, so every repair runs; a chain of ||
    // would stop at the first change.
    changed |= KindWithin(r.projectileType, 1, 4, 1);
    changed |= Positive(r.bulletLifetime, 1.0f);
    changed |= ClampFlag(r.bulletRandomSideDirection);
    changed |= NotNegative(r.bulletFadeTime, 0.5f);
    changed |= Absolute(r.forwardWaveFrequency);
    changed |= WrapDegrees(r.forwardWavePhase);
    changed |= Absolute(r.sideWaveFrequency);
    changed |= WrapDegrees(r.sideWavePhase);
    changed |= NotNegative(r.waveRampTime, 0.0f);
    // The draw takes a flag as true only when it is 1, so a stored 7 must become 1 to count as
    // set.
    changed |= ClampFlag(r.jitterEnabled);
    changed |= WrapDegrees(r.jitterAngle);
    changed |= NotNegative(r.jitterInterval, 1.0f);
    changed |= ClampFlag(r.randomSpinDirection);
    changed |= KindWithin(r.missileGuidance, 1, 2, 1);
    changed |= Positive(r.missileLifetime, 1.0f);
    // Swapping keeps both numbers: a minimum of 300 with a maximum of 100 becomes 100 to 300.
    changed |= SwapIfGreater(r.missileMinSpeed, r.missileMaxSpeed);
    changed |= SwapIfGreater(r.missileMinTurnRate, r.missileMaxTurnRate);
    changed |= NotNegative(r.missileFadeTime, 0.5f);
    changed |= Clamp(r.acquisitionHalfAngle, 1.0f, 180.0f);
    // HUGE_VALF leaves the range without a finite upper limit; only the lower bound of 1 has an
    // effect.
    changed |= Clamp(r.acquisitionRange, 1.0f, HUGE_VALF);
    changed |= ClampFlag(r.showLockWarning);
    changed |= Clamp(r.splitBearingRandomness, 0.0f, 100.0f);
    changed |= Positive(r.beamLifetime, 1.0f);
    changed |= SwapIfGreater(r.beamMinSpeed, r.beamMaxSpeed);
    changed |= NotNegative(r.beamMaxLength, 100.0f);
    changed |= NotNegative(r.beamFadeTime, 0.5f);
    changed |= ClampFlag(r.useWaterSplooshParticles);
    changed |= AtMost(r.splitCount, 100);
    changed |= Clamp(r.splitSpread, 0.0f, 360.0f);
    changed |= Clamp(r.splitBearingOffset, 0.0f, 180.0f);
    changed |= AtMost(r.maxSplitDepth, 100);
    changed |= NotNegative(r.bombFallTime, 1.0f);
    // An unknown value becomes 2 here, although a new record starts with 1.
    changed |= KindWithin(r.bombAnimation, 1, 2, 2);
    changed |= NotNegative(r.bombBlastRadius, 0.0f);
    changed |= ClampFlag(r.useCraterImage);
    changed |= ClampFlag(r.useWaterSplashImage);
    changed |= ClampFlag(r.useWaterSound);
    changed |= ClampFlag(r.usePrimaryParticles);
    changed |= ClampFlag(r.useSecondaryParticles);
    changed |= ClampFlag(r.useFlightParticles);
    changed |= NotNegative(r.flightParticleRate, 0.0f);
    changed |= ClampFlag(r.useGlowImage);
    changed |= Clamp(r.glowRed, 0.0f, 1.0f);
    changed |= Clamp(r.glowGreen, 0.0f, 1.0f);
    changed |= Clamp(r.glowBlue, 0.0f, 1.0f);
    changed |= ClampFlag(r.drawAdditive);
    changed |= ClampFlag(r.useDeathSound);
    changed |= Clamp(r.lifetimeVariation, 0.0f, 100.0f);
    changed |= Clamp(r.bearingSpread, 0.0f, 180.0f);
    changed |= ClampFlag(r.continuesAfterHit);
    changed |= ClampFlag(r.animateOverLifetime);
    return changed;
}
