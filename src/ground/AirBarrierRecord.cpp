/*
 * Builds, repairs and compares air barrier records in memory. Floor, Range, Order and Most each
 * correct values in place and report whether they did, and ValidateAirBarrierRecord gathers most
 * of those reports into its result. Comparing works on two cleaned copies, so the records passed
 * in stay as they were. The record pointers are used unchecked and must not be null.
 */
#include <cstring>
#include <utility>

#include "AirBarrierPropertiesResource.h"
#include "RecordValidation.h"
#include "VersionedRecordHeader.h"

using namespace AirBarrierLayout;
using record_validation::ClampFlag;

namespace {

// Raises a value below `low` (or not a number) to `low`.
bool Floor(float& value, float low)
{
    // Written as a negated test because every comparison with a value that is not a number is
    // false: `value < low` would let such a value through.
    if (!(value >= low))
    {
        value = low;
        return true;
    }
    return false;
}

// Into [low, high]; not a number counts as below.
bool Range(float& value, float low, float high)
{
    // The first result is kept because a raised value no longer shows that it was out of range.
    // With limits 0 and 100, -5 becomes 0 and 120 becomes 100, and both report a change.
    const bool raised = Floor(value, low);
    if (value > high)
    {
        value = high;
        return true;
    }
    return raised;
}

// Swaps a reversed pair instead of clamping it, so both values survive: 80 and 50 become 50 and
// 80. Equal values are left alone.
template <typename T>
bool Order(T& low, T& high)
{
    if (high < low)
    {
        std::swap(low, high);
        return true;
    }
    return false;
}

// The replacement is separate from the limit because some fields fall back to another value: a
// segment count of 250 becomes 100, but a distortion of 44 becomes 0.
bool Most(uint32_t& value, uint32_t highest, uint32_t replacement)
{
    if (value > highest)
    {
        value = replacement;
        return true;
    }
    return false;
}

void Fill(uint32_t* words, size_t count, uint32_t value)
{
    for (size_t i = 0; i < count; i++)
        words[i] = value;
}

} // namespace

void MakeDefaultAirBarrierRecord(AirBarrierPropertiesResource* record)
{
    AirBarrierPropertiesResource& r = *record;
    // Clearing comes first, since it would wipe the header and every default written below. Fields
    // not named below, such as the flags, turret positions and goody counts, keep this zero.
    std::memset(&r, 0, sizeof(r));
    VersionedRecordHeader::Make(kType).Write(r.header, false);
    for (uint32_t* id : {&r.bodyImageID, &r.topImageID, &r.segmentImageID, &r.frontPostImageID, &r.rearPostImageID})
        *id = kNone;
    r.segmentCount = 3;
    r.bodyPosition = r.anchorPosition = 50.0f;
    Fill(r.turretIDs, kTurrets, kNone);
    Fill(r.turretIndexes, kTurrets, kNone);
    for (AirBarrierReference* ref : {&r.impactExplosion, &r.deathExplosion, &r.droneSound, &r.impactSound,
                                     &r.deathSound, &r.fourthSound, &r.fifthSound})
        ref->id = ref->index = kNone;
    Fill(r.smokeParticleIDs, kDamageStages, kNone);
    Fill(r.smokeParticleIndexes, kDamageStages, kNone);
    r.smokeRate = 16.0f;
    r.altitude = 32.0f;
    r.topHeight = 4.0f;
    for (uint32_t i = 0; i < kCircles; i++)
        r.circleRadius[i] = 16.0f;
    r.beamHalfWidth = 8.0f;
    r.shipDamage = 1.0f;
    r.pushStrength = 250.0f;
    r.awarenessDistance = 256.0f;
    r.score = 100;
    r.scorePerLevel = 10;
    Fill(r.enemyAircraftIDs, kLaunchBays, kNone);
    Fill(r.enemyAircraftIndexes, kLaunchBays, kNone);
    r.launchInterval = 60.0f;
    r.topMode = 1;
    r.topTurningSpeed = r.topTurningAcceleration = 180.0f;
    r.driftSpeedMaximum = 50.0f;
    r.spinFlag = 1;
    r.spinRateMinimum = r.spinRateMaximum = 10.0f;
    r.randomSpinDirection = 1;
    Fill(r.goodyIDs, kGoodySlots, kNone);
    Fill(r.goodyIndexes, kGoodySlots, kNone);
    r.turretThresholdsFlag = 1;
    r.spareFlag = 1;
    r.solidFlag = 1;
}

bool ValidateAirBarrierRecord(AirBarrierPropertiesResource* record)
{
    AirBarrierPropertiesResource& r = *record;
    // Results are joined with |= and not with ||, which would skip the remaining rules after the
    // first change.
    bool changed = false;
    for (uint32_t* flag :
         {&r.bodyImageFlag, &r.topImageFlag, &r.segmentImageFlag, &r.frontPostImageFlag, &r.rearPostImageFlag,
          &r.glowFlag, &r.beamGlowFlag, &r.impactExplosion.flag, &r.deathExplosion.flag, &r.circlesDamageable,
          &r.beamDamageable, &r.shipDamageFlag, &r.launchFlag, &r.droneSound.flag, &r.impactSound.flag,
          &r.deathSound.flag, &r.fourthSound.flag, &r.fifthSound.flag, &r.driftFlag, &r.spinFlag,
          &r.randomSpinDirection, &r.goodyFlag, &r.turretThresholdsFlag, &r.spareFlag, &r.solidFlag})
        changed |= ClampFlag(*flag);
    for (uint32_t i = 0; i < kTurrets; i++)
    {
        changed |= ClampFlag(r.turretFlags[i]);
        changed |= ClampFlag(r.turretOnBody[i]);
    }
    for (uint32_t i = 0; i < kDamageStages; i++)
        changed |= ClampFlag(r.damageStageFlags[i]);
    // Only the slots that are read are checked. The circle centres have no rule here and stay as
    // stored.
    for (uint32_t i = 0; i < kCircles; i++)
    {
        changed |= ClampFlag(r.circleFlags[i]);
        changed |= ClampFlag(r.circleDeathFlags[i]);
        changed |= Floor(r.circleRadius[i], 0.0f);
    }
    for (uint32_t i = 0; i < kLaunchBays; i++)
        changed |= ClampFlag(r.launchBayFlags[i]);
    for (uint32_t i = 0; i < kGoodySlots; i++)
        changed |= ClampFlag(r.goodySlotFlags[i]);
    // A push flag out of range switches the push off.
    changed |= Most(r.pushFlag, 1, 0);
    changed |= Most(r.segmentCount, kMostSegments, kMostSegments);
    changed |= Most(r.circleCount, kMostCirclesUsed, kMostCirclesUsed);
    changed |= Most(r.topMode, 6, 6);
    // The line above handles only values over 6, so zero needs its own step. Afterwards the mode
    // is 1 to 6, each of which has a case in AirBarrierTopMotion::Update.
    if (r.topMode == 0)
    {
        r.topMode = 1;
        changed = true;
    }
    for (uint32_t* preset : {&r.startDistortion, &r.hitDistortion, &r.deathDistortion})
        changed |= Most(*preset, kMostDistortion, 0);
    changed |= Range(r.bodyPosition, 0.0f, 100.0f);
    changed |= Range(r.anchorPosition, 0.0f, 100.0f);
    for (float* value : {&r.smokeRate, &r.beamHalfWidth, &r.shipDamage, &r.pushStrength, &r.awarenessDistance,
                         &r.topTurningSpeed, &r.topTurningAcceleration, &r.driftSpeedMinimum, &r.driftSpeedMaximum,
                         &r.spinRateMinimum, &r.spinRateMaximum})
        changed |= Floor(*value, 0.0f);
    // Zero is refused here too, which Floor with a limit of 0 would let pass. The replacement is
    // 10 seconds, not the 60 of a new record.
    if (!(r.launchInterval > 0.0f))
    {
        r.launchInterval = 10.0f;
        changed = true;
    }
    // The floors run before the ordering because a value that is not a number never compares as
    // smaller, so Order would leave it where it is. A pair of 0.5 and -3 ends as 1 and 1.
    changed |= Floor(r.hitPointsMinimum, 1.0f);
    changed |= Floor(r.hitPointsMaximum, 1.0f);
    changed |= Order(r.hitPointsMinimum, r.hitPointsMaximum);
    changed |= Order(r.driftSpeedMinimum, r.driftSpeedMaximum);
    changed |= Order(r.spinRateMinimum, r.spinRateMaximum);
    // Ordered counts do not count as a change.
    for (uint32_t i = 0; i < kGoodySlots; i++)
        Order(r.goodyCountMinimum[i], r.goodyCountMaximum[i]);
    std::memset(r.reserved, 0, sizeof(r.reserved));
    return changed;
}

bool SameAirBarrierValues(const AirBarrierPropertiesResource& a, const AirBarrierPropertiesResource& b)
{
    auto comparable = [](const AirBarrierPropertiesResource& source) {
        AirBarrierPropertiesResource r = source;
        // Words that are filled in or zeroed at load are cleared in the copy, so they cannot make
        // equal records differ. The goody indexes are not cleared and do take part in the
        // comparison.
        r.bodyImage = r.topImage = r.segmentImage = r.frontPostImage = r.rearPostImage = 0;
        Fill(r.turretIndexes, kTurrets, 0);
        for (AirBarrierReference* ref : {&r.impactExplosion, &r.deathExplosion, &r.droneSound, &r.impactSound,
                                         &r.deathSound, &r.fourthSound, &r.fifthSound})
            ref->index = 0;
        Fill(r.smokeParticleIndexes, kDamageStages, 0);
        Fill(r.enemyAircraftIndexes, kLaunchBays, 0);
        for (uint32_t i = kCircles; i < kStoredCircles; i++)
        {
            r.circleFlags[i] = r.circleDeathFlags[i] = 0;
            r.circleX[i] = r.circleY[i] = r.circleRadius[i] = 0;
        }
        // Texts compare up to their terminator; the last byte always ends them.
        for (char* text : r.texts)
        {
            // The terminator is set before strlen, which could otherwise run past the array.
            // Clearing the rest then hides leftover bytes, so two texts that differ only after
            // their terminator compare equal.
            text[sizeof(r.texts[0]) - 1] = 0;
            const size_t used = std::strlen(text);
            std::memset(text + used, 0, sizeof(r.texts[0]) - used);
        }
        return r;
    };
    const AirBarrierPropertiesResource left = comparable(a), right = comparable(b);
    // The range starts after the header and stops before the reserved tail, so neither counts. The
    // comparison is by bytes: 0.0 and -0.0 are different values here.
    constexpr size_t first = offsetof(AirBarrierPropertiesResource, bodyImageFlag);
    constexpr size_t end = offsetof(AirBarrierPropertiesResource, reserved);
    return std::memcmp(reinterpret_cast<const uint8_t*>(&left) + first,
                       reinterpret_cast<const uint8_t*>(&right) + first, end - first) == 0;
}
