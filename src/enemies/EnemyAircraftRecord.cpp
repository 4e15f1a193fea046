/*
 * Holds the rules for a single enemy aircraft record: its default values, its validation, its
 * comparison with another record and its display name. The functions keep no state between calls
 * and work only on the records and buffers passed in. Validation repairs a record in place and
 * reports whether it had to, and its steps depend on their order.
 */
#include "EnemyAircraftRecord.h"

#include <cstring>

#include "EnemyRecordRules.h"
#include "RecordValidation.h"

using namespace EnemyAircraftLayout;
using record_validation::ClampFlag;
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
    // One byte is kept back for the terminator: with a size of 8, at most 7 characters are stored
    // and the zero lands in the last byte. Longer text is cut, and once the buffer is full later
    // calls add nothing. `size` must be at least 1 and `used` below it on entry.
    while (*text != 0 && *used + 1 < size)
        out[(*used)++] = *text++;
    out[*used] = 0;
}

} // namespace

void MakeDefaultEnemyAircraftRecord(EnemyAircraftPropertiesResource* record)
{
    EnemyAircraftPropertiesResource& r = *record;
    StartDefaultRecord(r, kType, kNone);
    // None is 99999999 rather than 0, since 0 would be a valid table index.
    r.normalImageID = r.rollingImageID = r.fullRollImageID = r.loopingImageID = kNone;
    r.primaryWeaponID = r.primaryWeaponIndex = kNone;
    r.rollHalfTime = r.loopHalfTime = r.invertHalfTime = r.bankHalfTime = 1.0f;
    r.rollSoundID = r.loopSoundID = kNone;
    r.rollSoundIndex = r.loopSoundIndex = kNone;
    // A percentage, which the formation search divides by 100; 20 lies within the 1 to 100 that
    // validation accepts.
    r.formationSpeedTolerance = 20.0f;
}

bool ValidateEnemyAircraftRecord(EnemyAircraftPropertiesResource* record)
{
    EnemyAircraftPropertiesResource& r = *record;
    bool changed = false;
    // In record order: the image flags are clamped before the maneuver flags
    // test them, and floors come before a minimum and maximum are exchanged.
    changed |= ClampEachFlag({&r.hasNormalImage, &r.hasRollingImage, &r.hasFullRollImage, &r.hasLoopingImage});
    // Each rule is joined with `|=`, which evaluates its right side even when `changed` is already
    // true. A short-circuiting `||` would skip the remaining repairs after the first one.
    changed |= ValidateArmsBodyAndFlight(r, kUsedCollisionCircles);
    changed |= ManeuverFlag(r.canRoll, r.hasFullRollImage);
    // Looping and inverted flight both depend on the looping image, while rolls and banks depend
    // on the full roll image.
    changed |= ManeuverFlag(r.canLoop, r.hasLoopingImage);
    changed |= ManeuverFlag(r.canInvert, r.hasLoopingImage);
    changed |= ManeuverFlag(r.canBank, r.hasFullRollImage);
    changed |= ClampFlag(r.spareManeuverFlag);
    changed |= ClampEachFlag(r.canProgrammedTurns);
    changed |= FloorEach(0.0f, {&r.decisionInterval, &r.rollHalfTime, &r.loopHalfTime, &r.invertHalfTime,
                                &r.bankHalfTime});
    changed |= ClampFlag(r.formationEnabled);
    changed |= Ceiling(r.formationChance, 100.0f);
    changed |= ValidateDeathAndSounds(r);
    changed |= FloorEach(0.0f, {&r.rollPauseTime, &r.loopPauseTime, &r.invertPauseTime, &r.bankPauseTime});
    changed |= ClampEachFlag({&r.hasRollSound, &r.hasLoopSound, &r.hasCrashSound});
    changed |= ValidateAimAndBombs(r);
    changed |= ClampEachFlag({&r.formationSameTypeOnly, &r.formationSpeedMatch});
    // The upper limit keeps the formation search's lower speed bound, speed times (1 - tolerance /
    // 100), from going below zero.
    changed |= Within(r.formationSpeedTolerance, 1.0f, 100.0f);
    changed |= ValidateRadarAndDistortions(r, kLastDistortionPreset);
    // Cleared without touching `changed`, so leftover data in the tail alone does not mark a
    // record as altered.
    std::memset(r.reserved, 0, sizeof(r.reserved));
    return changed;
}

bool SameEnemyAircraftValues(const EnemyAircraftPropertiesResource& a, const EnemyAircraftPropertiesResource& b)
{
    // Image slots and indexes are filled or reset at load, so they are blanked on both sides;
    // otherwise equal records could differ merely because one had been loaded.
    return SameOnceCleared(a, b, [](EnemyAircraftPropertiesResource& r) {
        ClearForComparison(r);
        r.normalImage = r.rollingImage = r.fullRollImage = r.loopingImage = 0;
        r.primaryWeaponIndex = r.rollSoundIndex = r.loopSoundIndex = 0;
    });
}

void ComposeEnemyAircraftName(const EnemyAircraftPropertiesResource& r, char* name, size_t size)
{
    // With no room even for a terminator, nothing is written.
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
        // The separator depends on what has been written so far, so a name without a manufacturer
        // does not begin with a space.
        if (used > 0)
            Append(name, size, &used, " ");
        Append(name, size, &used, model);
    }
    if (*nick != 0)
    {
        // Parentheses are used only after another part: "Acme", "X1" and "Zip" give "Acme X1
        // (Zip)", while a nickname alone gives "Zip".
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
