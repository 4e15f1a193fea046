#include "EnemyHelicopterRecord.h"

#include <cmath>
#include <cstring>

#include "EnemyRecordRules.h"
#include "RecordValidation.h"
#include "VersionedRecordHeader.h"

using namespace EnemyHelicopterLayout;
using namespace enemy_record_rules;
using record_validation::ClampFlag;
using record_validation::SwapIfGreater;

namespace {

// A tilt limit stored negative means the same tilt; one that is not a number
// means none.
bool Magnitude(float& value)
{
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
    std::memset(&r, 0, sizeof(r));
    VersionedRecordHeader::Make(kType).Write(r.header, false);
    r.normalImageID = r.rollingImageID = r.pitchingImageID = r.rotorImageID = r.secondRotorImageID = kNone;
    r.maxRollAngle = r.maxPitchAngle = 30.0f;
    r.rotorSpinRate = 360.0f;
    r.secondRotorSpinRate = -360.0f;
    r.primaryWeaponID = r.primaryWeaponIndex = kNone;
    r.impactExplosionID = r.impactExplosionIndex = kNone;
    r.deathExplosionID = r.deathExplosionIndex = kNone;
    r.damageSmokeParticleID = r.damageSmokeParticleIndex = kNone;
    r.damageSmokeRate = 16.0f;
    r.glowImageID = kNone;
    r.glowRed = r.glowGreen = r.glowBlue = 1.0f;
    r.minHitPoints = r.maxHitPoints = 1.0f;
    for (float& radius : r.collisionCircleRadius)
        radius = 16.0f;
    r.minSpeed = r.maxSpeed = 100.0f;
    r.turnRate = 180.0f;
    r.turnAcceleration = 180.0f;
    r.evasiveManeuverTime = 2.0f;
    r.awarenessDistance = 256.0f;
    r.canHover = 1;
    r.decisionInterval = 5.0f;
    r.deathFadeTime = 0.5f;
    r.destructionScore = 100;
    r.destructionScorePerLevel = 10;
    r.droneSoundID = r.impactSoundID = r.deathSoundID = kNone;
    r.droneSoundIndex = r.impactSoundIndex = r.deathSoundIndex = kNone;
    r.crashSoundID = r.crashSoundIndex = kNone;
    r.aimMode = 2;
    r.bombWeaponID = r.bombWeaponIndex = kNone;
    r.canSlideTurn = r.canBacktrack = r.canQuickTurn = 1;
}

bool ValidateEnemyHelicopterRecord(EnemyHelicopterPropertiesResource* record)
{
    EnemyHelicopterPropertiesResource& r = *record;
    bool changed = false;
    // In record order: floors come before a minimum and maximum are exchanged.
    changed |= ClampFlag(r.hasNormalImage);
    changed |= ClampFlag(r.hasRollingImage);
    changed |= ClampFlag(r.hasPitchingImage);
    changed |= ClampFlag(r.hasRotorImage);
    changed |= ClampFlag(r.hasSecondRotorImage);
    changed |= Magnitude(r.maxRollAngle);
    changed |= Magnitude(r.maxPitchAngle);
    changed |= ClampFlag(r.hasRotor);
    changed |= ClampFlag(r.hasSecondRotor);
    changed |= ValidateArmsBodyAndFlight(r, kUsedCollisionCircles);
    changed |= ClampFlag(r.spareManeuverFlag);
    changed |= ClampFlag(r.canHover);
    for (uint32_t& flag : r.canProgrammedTurns)
        changed |= ClampFlag(flag);
    changed |= Floor(r.decisionInterval, 0.0f);
    changed |= Floor(r.deathFadeTime, 0.0f);
    changed |= ClampFlag(r.hasDroneSound);
    changed |= ClampFlag(r.hasImpactSound);
    changed |= ClampFlag(r.hasDeathSound);
    for (uint32_t& flag : r.collisionCircleExplodes)
        changed |= ClampFlag(flag);
    changed |= ClampFlag(r.hasCrashSound);
    changed |= ValidateAimAndBombs(r);
    changed |= ClampFlag(r.canSlideTurn);
    changed |= ClampFlag(r.canBacktrack);
    changed |= ClampFlag(r.canQuickTurn);
    changed |= AtMost(r.hiddenFromRadar, 1, 0);
    changed |= AtMost(r.spareFlag2, 1, 0);
    changed |= AtMost(r.startDistortion, kLastDistortionPreset, 0);
    changed |= AtMost(r.hitDistortion, kLastDistortionPreset, 0);
    changed |= AtMost(r.destructionDistortion, kLastDistortionPreset, 0);
    std::memset(r.reserved, 0, sizeof(r.reserved));
    return changed;
}

bool SameEnemyHelicopterValues(const EnemyHelicopterPropertiesResource& a, const EnemyHelicopterPropertiesResource& b)
{
    auto comparable = [](const EnemyHelicopterPropertiesResource& source) {
        EnemyHelicopterPropertiesResource r = source;
        r.normalImage = r.rollingImage = r.pitchingImage = r.rotorImage = r.secondRotorImage = r.glowImage = 0;
        r.primaryWeaponIndex = r.impactExplosionIndex = r.deathExplosionIndex = r.damageSmokeParticleIndex = 0;
        r.droneSoundIndex = r.impactSoundIndex = r.deathSoundIndex = r.crashSoundIndex = 0;
        r.bombWeaponIndex = 0;
        std::memset(r.reserved, 0, sizeof(r.reserved));
        ClearAfterText(r.manufacturerName);
        ClearAfterText(r.modelName);
        ClearAfterText(r.nickname);
        return r;
    };
    const EnemyHelicopterPropertiesResource left = comparable(a), right = comparable(b);
    return std::memcmp(&left, &right, sizeof(left)) == 0;
}
