/*
 * Prepares and compares tentacle property records in place, without allocating. One function fills
 * a record with defaults, one pulls out-of-range fields back into range, and one tells whether two
 * records hold the same values. The defaults start from a zeroed record and then overwrite the
 * fields that need something else. Validation reports whether it had to alter a checked field, so
 * a caller can tell a corrected record from one that was already in range.
 */
#include <cstring>

#include "RecordValidation.h"
#include "TentaclePropertiesResource.h"
#include "VersionedRecordHeader.h"

using namespace TentacleLayout;
using record_validation::ClampFlag;

namespace {

// A value below 0 (or not a number) becomes `replacement`.
bool NotNegative(float& value, float replacement = 0.0f)
{
    // The test is negated because every comparison with a NaN is false: `value < 0` would let a
    // NaN through, while this form replaces it. Zero and positive infinity pass unchanged.
    if (!(value >= 0.0f))
    {
        value = replacement;
        return true;
    }
    return false;
}

} // namespace

void MakeDefaultTentacleRecord(TentaclePropertiesResource* record)
{
    TentaclePropertiesResource& r = *record;
    // This must come first, since it would wipe the header and every value set below. Fields not
    // named afterwards, such as the root position and most flags, keep the 0 from here.
    std::memset(&r, 0, sizeof(r));
    VersionedRecordHeader::Make(kType).Write(r.header, false);
    // After the memset these hold 0, so a reference to nothing has to be written explicitly as
    // kNone.
    for (uint32_t* word :
         {&r.rootImageID, &r.segmentImageID, &r.tipImageID, &r.turretID, &r.turretIndex, &r.impactExplosionID,
          &r.impactExplosionIndex, &r.deathExplosionID, &r.deathExplosionIndex, &r.impactSoundID,
          &r.impactSoundIndex, &r.deathSoundID, &r.deathSoundIndex, &r.smokeParticleID, &r.smokeParticleIndex})
        *word = kNone;
    r.smokeRate = 1.0f;
    r.segmentCount = 10;
    r.slowZone = 1;
    r.rootTurningSpeed = 22.5f, r.tipTurningSpeed = 45.0f;
    r.rootTurningAcceleration = 22.5f, r.tipTurningAcceleration = 45.0f;
    r.bendLimitFlag = 1;
    r.rootBendLimit = 22.5f, r.tipBendLimit = 45.0f;
    r.hitPoints = 1.0f;
    r.reservedValue = 1.0f;
    r.collisionRadius = 8.0f;
}

bool ValidateTentacleRecord(TentaclePropertiesResource* record)
{
    TentaclePropertiesResource& r = *record;
    bool changed = false;
    // `|=` evaluates its right side every time, so each flag is clamped even once `changed` is
    // true. A short-circuiting `||` would stop at the first correction.
    for (uint32_t* flag : {&r.rootImageFlag, &r.segmentImageFlag, &r.tipImageFlag, &r.turretFlag,
                           &r.impactExplosionFlag, &r.deathExplosionFlag, &r.impactSoundFlag, &r.deathSoundFlag,
                           &r.smokeFlag, &r.bendLimitFlag, &r.firstSegmentAims, &r.hitPointFlag,
                           &r.shipCollisionFlag})
        changed |= ClampFlag(*flag);
    if (r.segmentCount < kFewestSegments)
    {
        r.segmentCount = kFewestSegments;
        changed = true;
    }
    else if (r.segmentCount > kMostSegments)
    {
        r.segmentCount = kMostSegments;
        changed = true;
    }
    // A slow zone beyond the last becomes the third, not the last.
    if (r.slowZone > kLastSlowZone)
    {
        r.slowZone = 3;
        changed = true;
    }
    else if (r.slowZone == 0)
    {
        // Zones count from 1, so 0 moves up to the first.
        r.slowZone = 1;
        changed = true;
    }
    // Positions and overlaps are left out of this list, so their negative values survive.
    for (float* value : {&r.smokeRate, &r.rootTurningSpeed, &r.tipTurningSpeed, &r.rootTurningAcceleration,
                         &r.tipTurningAcceleration, &r.rootBendLimit, &r.tipBendLimit, &r.hitPoints,
                         &r.reservedValue})
        changed |= NotNegative(*value);
    // Only a negative or NaN radius becomes 1; a radius of exactly 0 is kept.
    changed |= NotNegative(r.collisionRadius, 1.0f);
    // Clearing these bytes does not set `changed`: a record that differs only here still returns
    // false.
    std::memset(r.reserved, 0, sizeof(r.reserved));
    return changed;
}

// Resolved indices, the header and the reserved bytes take no part in the comparison, so two
// records with the same IDs but different indices count as the same. A new field needs a row in
// one of the two tables to be compared.
bool SameTentacleValues(const TentaclePropertiesResource& a, const TentaclePropertiesResource& b)
{
    const uint32_t words[][2] = {
        {a.rootImageFlag, b.rootImageFlag},
        {a.rootImageID, b.rootImageID},
        {a.segmentImageFlag, b.segmentImageFlag},
        {a.segmentImageID, b.segmentImageID},
        {a.tipImageFlag, b.tipImageFlag},
        {a.tipImageID, b.tipImageID},
        {a.turretFlag, b.turretFlag},
        {a.turretID, b.turretID},
        {a.impactExplosionFlag, b.impactExplosionFlag},
        {a.impactExplosionID, b.impactExplosionID},
        {a.deathExplosionFlag, b.deathExplosionFlag},
        {a.deathExplosionID, b.deathExplosionID},
        {a.impactSoundFlag, b.impactSoundFlag},
        {a.impactSoundID, b.impactSoundID},
        {a.deathSoundFlag, b.deathSoundFlag},
        {a.deathSoundID, b.deathSoundID},
        {a.smokeFlag, b.smokeFlag},
        {a.smokeParticleID, b.smokeParticleID},
        {a.segmentCount, b.segmentCount},
        {a.slowZone, b.slowZone},
        {a.bendLimitFlag, b.bendLimitFlag},
        {a.firstSegmentAims, b.firstSegmentAims},
        {a.hitPointFlag, b.hitPointFlag},
        {a.shipCollisionFlag, b.shipCollisionFlag},
    };
    for (const auto& pair : words)
        if (pair[0] != pair[1])
            return false;
    // The values compare as numbers: 0 equals -0, and a value that is not a
    // number equals nothing.
    const float values[][2] = {
        {a.smokeRate, b.smokeRate},
        {a.rootX, b.rootX},
        {a.rootY, b.rootY},
        {a.turretX, b.turretX},
        {a.turretY, b.turretY},
        {a.startOverlap, b.startOverlap},
        {a.endOverlap, b.endOverlap},
        {a.rootTurningSpeed, b.rootTurningSpeed},
        {a.tipTurningSpeed, b.tipTurningSpeed},
        {a.rootTurningAcceleration, b.rootTurningAcceleration},
        {a.tipTurningAcceleration, b.tipTurningAcceleration},
        {a.rootBendLimit, b.rootBendLimit},
        {a.tipBendLimit, b.tipBendLimit},
        {a.hitPoints, b.hitPoints},
        {a.reservedValue, b.reservedValue},
        {a.collisionRadius, b.collisionRadius},
    };
    for (const auto& pair : values)
        if (!(pair[0] == pair[1]))
            return false;
    return true;
}
