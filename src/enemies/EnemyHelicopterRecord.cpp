/*
 * Fills, repairs and compares helicopter records, leaving the fields shared with other enemy kinds
 * to the common rules and handling tilt, rotors and maneuvers here. Defaults and validation write
 * straight into the caller's record, which must not be null. Comparison works on copies and leaves
 * both records as they were.
 */
#include "EnemyHelicopterRecord.h"

#include <cmath>
#include <cstring>

#include "EnemyRecordRules.h"
#include "RecordValidation.h"

using namespace EnemyHelicopterLayout;
using namespace enemy_record_rules;
using record_validation::ClampFlag;

namespace {

// A tilt limit stored negative means the same tilt; one that is not a number
// means none.
bool Magnitude(float& value)
{
    // NaN fails the comparison below too, so without this test it would stay in the record and be
    // reported as unchanged.
    if (std::isnan(value))
    {
        value = 0.0f;
        return true;
    }
    if (value < 0.0f)
    {
        value = -value;
        return true;
    }
    return false;
}

} // namespace

void MakeDefaultEnemyHelicopterRecord(EnemyHelicopterPropertiesResource* record)
{
    EnemyHelicopterPropertiesResource& r = *record;
    // Zeroes the whole record, so it must come before the assignments below; fields set by neither
    // stay 0.
    StartDefaultRecord(r, kType, kNone);
    r.normalImageID = r.rollingImageID = r.pitchingImageID = r.rotorImageID = r.secondRotorImageID = kNone;
    r.maxRollAngle = r.maxPitchAngle = 30.0f;
    r.rotorSpinRate = 360.0f;
    r.secondRotorSpinRate = -360.0f;
    r.primaryWeaponID = r.primaryWeaponIndex = kNone;
    r.evasiveManeuverTime = 2.0f;
    r.canHover = 1;
    r.canSlideTurn = r.canBacktrack = r.canQuickTurn = 1;
}

bool ValidateEnemyHelicopterRecord(EnemyHelicopterPropertiesResource* record)
{
    EnemyHelicopterPropertiesResource& r = *record;
    // The |= operator does not short-circuit, so every rule still runs after an earlier one has
    // changed something.
    bool changed = false;
    // In record order: floors come before a minimum and maximum are exchanged.
    changed |= ClampEachFlag({&r.hasNormalImage, &r.hasRollingImage, &r.hasPitchingImage, &r.hasRotorImage,
                              &r.hasSecondRotorImage});
    // A roll limit of -30 becomes 30, where Floor at 0 would have lost the tilt.
    changed |= Magnitude(r.maxRollAngle);
    changed |= Magnitude(r.maxPitchAngle);
    changed |= ClampEachFlag({&r.hasRotor, &r.hasSecondRotor});
    // With minimum hit points 50 and a NaN maximum, the maximum is first raised to 1, then the two
    // are exchanged, giving 1 and 50.
    changed |= ValidateArmsBodyAndFlight(r, kUsedCollisionCircles);
    changed |= ClampEachFlag({&r.spareManeuverFlag, &r.canHover});
    changed |= ClampEachFlag(r.canProgrammedTurns);
    changed |= Floor(r.decisionInterval, 0.0f);
    changed |= ValidateDeathAndSounds(r);
    changed |= ClampFlag(r.hasCrashSound);
    changed |= ValidateAimAndBombs(r);
    changed |= ClampEachFlag({&r.canSlideTurn, &r.canBacktrack, &r.canQuickTurn});
    changed |= ValidateRadarAndDistortions(r, kLastDistortionPreset);
    std::memset(r.reserved, 0, sizeof(r.reserved));
    return changed;
}

bool SameEnemyHelicopterValues(const EnemyHelicopterPropertiesResource& a, const EnemyHelicopterPropertiesResource& b)
{
    // The final comparison is bytewise over the whole struct, header included, so 0.0 and -0.0
    // count as different.
    return SameOnceCleared(a, b, [](EnemyHelicopterPropertiesResource& r) {
        ClearForComparison(r);
        r.normalImage = r.rollingImage = r.pitchingImage = r.rotorImage = r.secondRotorImage = 0;
        // The shared clearing does not touch this index; primaryWeaponID is still compared, so
        // records naming different weapons differ.
        r.primaryWeaponIndex = 0;
    });
}
