/*
 * Holds the value rules of a turret record, apart from its loading: how a new one is filled, how a
 * stored one is corrected, and when two count as the same. The functions work on the record passed
 * in and keep no state, so the manager can plug them into its family description.
 */
#include <cstring>

#include "RecordValidation.h"
#include "TurretPropertiesResource.h"
#include "VersionedRecordHeader.h"

using namespace TurretLayout;
using record_validation::ClampFlag;

namespace {

// A negative value (or one that is not a number) becomes 0.
bool NotNegative(float& value)
{
    // Written as a negated >= because a comparison with NaN is false: NaN enters the branch, while
    // a plain `value < 0` would let it through.
    if (!(value >= 0.0f))
    {
        value = 0.0f;
        return true;
    }
    return false;
}

} // namespace

void MakeDefaultTurretRecord(TurretPropertiesResource* record)
{
    TurretPropertiesResource& r = *record;
    // Zero is the default of the flags, offsets, image slots, recoil distance and reserved words,
    // so the lines below set just the rest. Clearing must come first or it would wipe the header.
    std::memset(&r, 0, sizeof(r));
    VersionedRecordHeader::Make(kType).Write(r.header, false);
    for (uint32_t* word : {&r.baseImageID, &r.gunImageID, &r.barrelImageID, &r.wreckImageID, &r.weaponID,
                           &r.weaponIndex, &r.deathExplosionID, &r.deathExplosionIndex, &r.deathSoundID,
                           &r.deathSoundIndex, &r.smokeParticleID, &r.smokeParticleIndex})
        *word = kNone;
    r.smokeRate = 1.0f;
    r.aimMode = kTurretAimFollow;
    r.turningSpeed = 180.0f;
    r.turningAcceleration = 180.0f;
    r.recoilSpeed = 16.0f;
    r.returnSpeed = 16.0f;
}

bool ValidateTurretRecord(TurretPropertiesResource* record)
{
    TurretPropertiesResource& r = *record;
    bool changed = false;
    // `|=` runs the clamp on each flag even after one has changed; a short-circuiting || would
    // leave later flags uncorrected.
    for (uint32_t* flag : {&r.baseImageFlag, &r.gunImageFlag, &r.barrelImageFlag, &r.wreckImageFlag, &r.weaponFlag,
                           &r.deathExplosionFlag, &r.deathSoundFlag, &r.smokeFlag, &r.recoilFlag})
        changed |= ClampFlag(*flag);
    // The pivot, muzzle, base and gun image offsets are absent from this list because a negative
    // offset is a valid position.
    for (float* value : {&r.smokeRate, &r.turningSpeed, &r.turningAcceleration, &r.recoilDistance, &r.recoilSpeed,
                         &r.returnSpeed})
        changed |= NotNegative(*value);
    // An aim mode beyond the last becomes a tracking one, not the last.
    if (r.aimMode > kLastAimMode)
    {
        // For example, a stored mode of 9 becomes 4, and 0 becomes 1 in the branch below.
        r.aimMode = kTurretAimTrackToo;
        changed = true;
    }
    else if (r.aimMode == 0)
    {
        r.aimMode = kTurretAimFollow;
        changed = true;
    }
    // Clearing the tail does not set `changed`, so leftover words there are not reported as a
    // correction.
    std::memset(r.reserved, 0, sizeof(r.reserved));
    return changed;
}

bool SameTurretValues(const TurretPropertiesResource& a, const TurretPropertiesResource& b)
{
    // Aim mode and recoil flag share this table because they are integers too. The header is not
    // compared, so records that differ just there count as the same.
    const uint32_t references[][2] = {
        {a.baseImageFlag, b.baseImageFlag},           {a.baseImageID, b.baseImageID},
        {a.gunImageFlag, b.gunImageFlag},             {a.gunImageID, b.gunImageID},
        {a.barrelImageFlag, b.barrelImageFlag},       {a.barrelImageID, b.barrelImageID},
        {a.wreckImageFlag, b.wreckImageFlag},         {a.wreckImageID, b.wreckImageID},
        {a.weaponFlag, b.weaponFlag},                 {a.weaponID, b.weaponID},
        {a.deathExplosionFlag, b.deathExplosionFlag}, {a.deathExplosionID, b.deathExplosionID},
        {a.deathSoundFlag, b.deathSoundFlag},         {a.deathSoundID, b.deathSoundID},
        {a.smokeFlag, b.smokeFlag},                   {a.smokeParticleID, b.smokeParticleID},
        {a.aimMode, b.aimMode},                       {a.recoilFlag, b.recoilFlag},
    };
    for (const auto& pair : references)
        if (pair[0] != pair[1])
            return false;
    // The values compare as numbers: 0 equals -0, and a value that is not a
    // number equals nothing.
    const float values[][2] = {
        {a.smokeRate, b.smokeRate},
        {a.gunPivotX, b.gunPivotX},
        {a.gunPivotY, b.gunPivotY},
        {a.muzzleX, b.muzzleX},
        {a.muzzleY, b.muzzleY},
        {a.turningSpeed, b.turningSpeed},
        {a.turningAcceleration, b.turningAcceleration},
        {a.recoilDistance, b.recoilDistance},
        {a.recoilSpeed, b.recoilSpeed},
        {a.returnSpeed, b.returnSpeed},
        {a.baseX, b.baseX},
        {a.baseY, b.baseY},
        {a.gunImageX, b.gunImageX},
        {a.gunImageY, b.gunImageY},
    };
    for (const auto& pair : values)
        if (!(pair[0] == pair[1]))
            return false;
    return true;
}
