#include "EnemyAircraftRecord.h"

#include <cstring>

#include "EnemyRecordRules.h"
#include "RecordValidation.h"
#include "VersionedRecordHeader.h"

using namespace EnemyAircraftLayout;
using record_validation::ClampFlag;
using record_validation::SwapIfGreater;
using namespace enemy_record_rules;

namespace {

// A maneuver flag: above 1 it becomes 1; otherwise it needs its image.
bool ManeuverFlag(uint32_t& flag, uint32_t imageFlag)
{
    if (flag > 1)
    {
        flag = 1;
        return true;
    }
    if (flag != 0 && imageFlag == 0)
    {
        flag = 0;
        return true;
    }
    return false;
}

void Append(char* out, size_t size, size_t* used, const char* text)
{
    while (*text != 0 && *used + 1 < size)
        out[(*used)++] = *text++;
    out[*used] = 0;
}

} // namespace

void MakeDefaultEnemyAircraftRecord(EnemyAircraftPropertiesResource* record)
{
    EnemyAircraftPropertiesResource& r = *record;
    std::memset(&r, 0, sizeof(r));
    VersionedRecordHeader::Make(kType).Write(r.header, false);
    r.normalImageID = r.rollingImageID = r.fullRollImageID = r.loopingImageID = kNone;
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
    r.awarenessDistance = 256.0f;
    r.decisionInterval = 5.0f;
    r.rollHalfTime = r.loopHalfTime = r.invertHalfTime = r.bankHalfTime = 1.0f;
    r.deathFadeTime = 0.5f;
    r.destructionScore = 100;
    r.destructionScorePerLevel = 10;
    r.droneSoundID = r.impactSoundID = r.deathSoundID = kNone;
    r.droneSoundIndex = r.impactSoundIndex = r.deathSoundIndex = kNone;
    r.rollSoundID = r.loopSoundID = r.crashSoundID = kNone;
    r.rollSoundIndex = r.loopSoundIndex = r.crashSoundIndex = kNone;
    r.aimMode = 2;
    r.bombWeaponID = r.bombWeaponIndex = kNone;
    r.formationSpeedTolerance = 20.0f;
}

bool ValidateEnemyAircraftRecord(EnemyAircraftPropertiesResource* record)
{
    EnemyAircraftPropertiesResource& r = *record;
    bool changed = false;
    // In record order: the image flags are clamped before the maneuver flags
    // test them, and floors come before a minimum and maximum are exchanged.
    changed |= ClampFlag(r.hasNormalImage);
    changed |= ClampFlag(r.hasRollingImage);
    changed |= ClampFlag(r.hasFullRollImage);
    changed |= ClampFlag(r.hasLoopingImage);
    changed |= ValidateArmsBodyAndFlight(r, kUsedCollisionCircles);
    changed |= ManeuverFlag(r.canRoll, r.hasFullRollImage);
    changed |= ManeuverFlag(r.canLoop, r.hasLoopingImage);
    changed |= ManeuverFlag(r.canInvert, r.hasLoopingImage);
    changed |= ManeuverFlag(r.canBank, r.hasFullRollImage);
    changed |= ClampFlag(r.spareManeuverFlag);
    for (uint32_t& flag : r.canProgrammedTurns)
        changed |= ClampFlag(flag);
    changed |= Floor(r.decisionInterval, 0.0f);
    changed |= Floor(r.rollHalfTime, 0.0f);
    changed |= Floor(r.loopHalfTime, 0.0f);
    changed |= Floor(r.invertHalfTime, 0.0f);
    changed |= Floor(r.bankHalfTime, 0.0f);
    changed |= ClampFlag(r.formationEnabled);
    changed |= Ceiling(r.formationChance, 100.0f);
    changed |= Floor(r.deathFadeTime, 0.0f);
    changed |= ClampFlag(r.hasDroneSound);
    changed |= ClampFlag(r.hasImpactSound);
    changed |= ClampFlag(r.hasDeathSound);
    for (uint32_t& flag : r.collisionCircleExplodes)
        changed |= ClampFlag(flag);
    changed |= Floor(r.rollPauseTime, 0.0f);
    changed |= Floor(r.loopPauseTime, 0.0f);
    changed |= Floor(r.invertPauseTime, 0.0f);
    changed |= Floor(r.bankPauseTime, 0.0f);
    changed |= ClampFlag(r.hasRollSound);
    changed |= ClampFlag(r.hasLoopSound);
    changed |= ClampFlag(r.hasCrashSound);
    changed |= ValidateAimAndBombs(r);
    changed |= ClampFlag(r.formationSameTypeOnly);
    changed |= ClampFlag(r.formationSpeedMatch);
    changed |= Within(r.formationSpeedTolerance, 1.0f, 100.0f);
    changed |= AtMost(r.hiddenFromRadar, 1, 0);
    changed |= AtMost(r.spareFlag2, 1, 0);
    changed |= AtMost(r.startDistortion, kLastDistortionPreset, 0);
    changed |= AtMost(r.hitDistortion, kLastDistortionPreset, 0);
    changed |= AtMost(r.destructionDistortion, kLastDistortionPreset, 0);
    std::memset(r.reserved, 0, sizeof(r.reserved));
    return changed;
}

bool SameEnemyAircraftValues(const EnemyAircraftPropertiesResource& a, const EnemyAircraftPropertiesResource& b)
{
    auto comparable = [](const EnemyAircraftPropertiesResource& source) {
        EnemyAircraftPropertiesResource r = source;
        r.normalImage = r.rollingImage = r.fullRollImage = r.loopingImage = r.glowImage = 0;
        r.primaryWeaponIndex = r.impactExplosionIndex = r.deathExplosionIndex = r.damageSmokeParticleIndex = 0;
        r.droneSoundIndex = r.impactSoundIndex = r.deathSoundIndex = 0;
        r.rollSoundIndex = r.loopSoundIndex = r.crashSoundIndex = 0;
        r.bombWeaponIndex = 0;
        std::memset(r.reserved, 0, sizeof(r.reserved));
        ClearAfterText(r.manufacturerName);
        ClearAfterText(r.modelName);
        ClearAfterText(r.nickname);
        return r;
    };
    const EnemyAircraftPropertiesResource left = comparable(a), right = comparable(b);
    return std::memcmp(&left, &right, sizeof(left)) == 0;
}

void ComposeEnemyAircraftName(const EnemyAircraftPropertiesResource& r, char* name, size_t size)
{
    if (name == nullptr || size == 0)
        return;
    // The parts are read no further than their fields, terminated or not.
    char parts[3][kNameLength + 1];
    std::memcpy(parts[0], r.manufacturerName, kNameLength);
    std::memcpy(parts[1], r.modelName, kNameLength);
    std::memcpy(parts[2], r.nickname, kNameLength);
    parts[0][kNameLength] = parts[1][kNameLength] = parts[2][kNameLength] = 0;
    const char* maker = parts[0];
    const char* model = parts[1];
    const char* nick = parts[2];
    size_t used = 0;
    name[0] = 0;
    Append(name, size, &used, maker);
    if (*model != 0)
    {
        if (used > 0)
            Append(name, size, &used, " ");
        Append(name, size, &used, model);
    }
    if (*nick != 0)
    {
        if (used > 0)
        {
            Append(name, size, &used, " (");
            Append(name, size, &used, nick);
            Append(name, size, &used, ")");
        }
        else
            Append(name, size, &used, nick);
    }
}
