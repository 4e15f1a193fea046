/*
 * Builds a default snake boss record, repairs one that holds out-of-range values, and compares two
 * by content. The repair works in place and reports whether it altered a value, while the
 * comparison works on cleaned copies and leaves its inputs alone. All three go through the same
 * two visitors for the explosion, sound and message references and for the turret and tentacle
 * groups, so a member added to the record must also be added to its visitor. The three images are
 * handled apart from the other references.
 */
#include "SnakeBossRecord.h"

#include <cstring>

#include "EnemyRecordRules.h"
#include "RecordValidation.h"
#include "VersionedRecordHeader.h"

using namespace SnakeBossLayout;
using namespace enemy_record_rules;
using record_validation::ClampFlag;
using record_validation::SwapIfGreater;

namespace {

void NoReference(SnakeBossReference& reference)
{
    reference = {0, kNone, kNone};
}

// The zero fill has to come first, or it would wipe the kNone marks. It also leaves each slot's
// used flag at 0, so a default record carries no mounts.
void NoMounts(SnakeBossMounts& mounts)
{
    std::memset(&mounts, 0, sizeof(mounts));
    for (uint32_t i = 0; i < kSlots; i++)
        mounts.id[i] = mounts.index[i] = kNone;
}

// Each slot gets a radius, also those beyond the count, which the default record leaves at 0. A
// circle switched on later therefore starts with a usable size.
template <uint32_t N>
void DefaultCircles(SnakeBossCircles<N>& circles)
{
    for (float& radius : circles.radius)
        radius = 16.0f;
}

// The |= on a bool does not short-circuit, so the flags after the first changed one are still
// clamped.
template <size_t N>
bool ClampFlags(uint32_t (&flags)[N])
{
    bool changed = false;
    for (uint32_t& flag : flags)
        changed |= ClampFlag(flag);
    return changed;
}

template <uint32_t N>
bool ValidateCircleFlagsAndRadii(SnakeBossCircles<N>& circles)
{
    bool changed = ClampFlags(circles.used);
    changed |= ClampFlags(circles.explosionPoint);
    for (float& radius : circles.radius)
        changed |= Floor(radius, 0.0f);
    return changed;
}

// Each value below zero (or not a number) raised to zero, then the pair ordered.
bool OrderedNonNegative(float& low, float& high)
{
    // Both floors run before the swap, because a comparison with a value that is not a number is
    // false and would leave the pair unordered. Floor stands on the left of || so that it is
    // called even when a change is already noted. For example, 150 and 100 become 100 and 150,
    // while -5 and -2 both become 0 and need no swap.
    bool floored = Floor(low, 0.0f);
    floored = Floor(high, 0.0f) || floored;
    return SwapIfGreater(low, high) || floored;
}

// Every explosion, sound and message reference of a record (not the images).
template <typename Record, typename Visit>
void ForEachReference(Record& r, Visit visit)
{
    // A reference missing from this list would get no kNone default, no flag clamping, and would
    // have its index compared as if it were content.
    for (auto* reference :
         {&r.impactExplosion, &r.headDestructionExplosion, &r.tailDestructionExplosion, &r.unitDestructionExplosion,
          &r.droneSound, &r.impactSound, &r.deathStartSound, &r.spareSound2, &r.messageEnter, &r.messageLeave,
          &r.messageTaunt, &r.messageDeath, &r.headFinalExplosion, &r.tailFinalExplosion, &r.unitFinalExplosion,
          &r.headInitialExplosion, &r.tailInitialExplosion, &r.unitInitialExplosion, &r.finalDeathSound,
          &r.arrivalSound})
        visit(*reference);
}

// Every turret and tentacle group of a record.
template <typename Record, typename Visit>
void ForEachMounts(Record& r, Visit visit)
{
    for (auto* mounts : {&r.headTurrets, &r.tailTurrets, &r.unitTurrets, &r.headTentacles, &r.tailTentacles})
        visit(*mounts);
}

} // namespace

// Fields not set here keep the zero of the initial fill, among them the hit points, the circle
// counts and spreadDamage. The header must be written after that fill.
void MakeDefaultSnakeBossRecord(SnakeBossPropertiesResource* record)
{
    SnakeBossPropertiesResource& r = *record;
    std::memset(&r, 0, sizeof(r));
    VersionedRecordHeader::Make(kType).Write(r.header, false);
    // Images do not go through NoReference, since their last member starts at 0 instead of kNone.
    for (SnakeBossReference* reference : {&r.headImage, &r.tailImage, &r.unitImage})
        *reference = {0, kNone, 0};
    ForEachMounts(r, NoMounts);
    ForEachReference(r, NoReference);
    for (uint32_t i = 0; i < kSlots; i++)
    {
        r.smokeParticleID[i] = r.smokeParticleIndex[i] = kNone;
        r.launchBayAircraftID[i] = r.launchBayAircraftIndex[i] = kNone;
        r.goodyID[i] = r.goodyIndex[i] = kNone;
    }
    r.smokeRate = 16.0f;
    DefaultCircles(r.headCircles);
    DefaultCircles(r.tailCircles);
    DefaultCircles(r.unitCircles);
    r.awarenessDistance = 256.0f;
    r.destructionScore = 100;
    r.destructionScorePerLevel = 10;
    r.speedMin = 100.0f;
    r.speedMax = 150.0f;
    r.wanderTurnRateMin = 15.0f;
    r.maxTurnRate = 45.0f;
    r.turnAccelerationMin = 15.0f;
    r.turnAcceleration = 45.0f;
    r.wanderAngleMin = 30.0f;
    r.wanderAngleMax = 45.0f;
    r.spareRangeMin = 1.0f;
    r.spareRangeMax = 2.0f;
    r.unitCount = 10;
    r.bendLimited = 1;
    r.bendLimitFirst = r.bendLimitLast = 45.0f;
    // With spreadDamage left at 0 these flags take effect in SnakeBoss::StartMounts, which spaces
    // the thresholds evenly. Four head turrets on a part with 100 hit points would fall at 75, 50,
    // 25 and 0.
    r.turretsDieWithDamage = r.tentaclesDieWithDamage = 1;
    r.launchInterval = 60.0f;
    r.messageIntervalMin = r.messageIntervalMax = 30.0f;
    r.dyingDuration = 3.0f;
    for (uint32_t i = 0; i < kTrailEmitters; i++)
    {
        r.trailParticleID[i] = r.trailParticleIndex[i] = kNone;
        r.trailRate[i] = 24.0f;
    }
}

// Each check is joined with |=, which evaluates its right side every time. Rewriting one as
// changed || check would skip the remaining repairs after the first change.
bool ValidateSnakeBossRecord(SnakeBossPropertiesResource* record)
{
    SnakeBossPropertiesResource& r = *record;
    bool changed = false;
    // 1. Flags. `pilotInteraction` keeps whatever it holds.
    for (SnakeBossReference* image : {&r.headImage, &r.tailImage, &r.unitImage})
        changed |= ClampFlag(image->used);
    ForEachReference(r, [&](SnakeBossReference& reference) { changed |= ClampFlag(reference.used); });
    ForEachMounts(r, [&](SnakeBossMounts& mounts) { changed |= ClampFlags(mounts.used); });
    changed |= ClampFlags(r.damageImages);
    changed |= ClampFlags(r.launchBayUsed);
    changed |= ClampFlags(r.goodyUsed);
    for (uint32_t* flag : {&r.bendLimited, &r.turretsDieWithDamage, &r.tentaclesDieWithDamage, &r.launchBaysEnabled,
                           &r.goodiesEnabled, &r.indicatorLabelOn, &r.spreadDamage})
        changed |= ClampFlag(*flag);
    // 2. Values that may not be negative.
    changed |= Floor(r.smokeRate, 0.0f);
    changed |= Floor(r.height, 0.0f);
    changed |= ValidateCircleFlagsAndRadii(r.headCircles);
    changed |= ValidateCircleFlagsAndRadii(r.tailCircles);
    changed |= ValidateCircleFlagsAndRadii(r.unitCircles);
    changed |= Floor(r.awarenessDistance, 0.0f);
    changed |= Floor(r.bendLimitFirst, 0.0f);
    changed |= Floor(r.bendLimitLast, 0.0f);
    changed |= Floor(r.dyingDuration, 0.0f);
    changed |= Floor(r.spareValue2, 0.0f);
    // 3. Hit points of at least one, ordered.
    changed |= Floor(r.hitPointsMin, 1.0f);
    // Both ends are raised before they are ordered, so 0 and 0 become 1 and 1, and 500 and 200
    // become 200 and 500.
    changed |= Floor(r.hitPointsMax, 1.0f);
    changed |= SwapIfGreater(r.hitPointsMin, r.hitPointsMax);
    // 4. Counts within their arrays (one slot of each circle array stays unused).
    changed |= AtMost(r.headCircles.count, kHeadCircles - 1, kHeadCircles - 1);
    changed |= AtMost(r.tailCircles.count, kPartCircles - 1, kPartCircles - 1);
    changed |= AtMost(r.unitCircles.count, kPartCircles - 1, kPartCircles - 1);
    changed |= AtMost(r.unitCount, kMaxUnits, kMaxUnits);
    // 5. Ranges.
    changed |= OrderedNonNegative(r.speedMin, r.speedMax);
    changed |= OrderedNonNegative(r.wanderTurnRateMin, r.maxTurnRate);
    changed |= OrderedNonNegative(r.turnAccelerationMin, r.turnAcceleration);
    changed |= OrderedNonNegative(r.wanderAngleMin, r.wanderAngleMax);
    changed |= OrderedNonNegative(r.spareRangeMin, r.spareRangeMax);
    // 6. A launch interval that is not positive (or not a number).
    if (!(r.launchInterval > 0.0f))
    {
        // The negated test above also catches a value that is not a number, which a plain <= 0
        // would let through. The replacement is 10, not the 60 of the default record.
        r.launchInterval = 10.0f;
        changed = true;
    }
    // 7. Goody counts ordered.
    for (uint32_t i = 0; i < kSlots; i++)
    {
        // This runs for each slot whether or not its goody is used, so 5 and 2 become 2 and 5 even
        // in an idle slot.
        changed |= SwapIfGreater(r.goodyCountMin[i], r.goodyCountMax[i]);
        changed |= record_validation::BoundGoodyCount(r.goodyCountMin[i]);
        changed |= record_validation::BoundGoodyCount(r.goodyCountMax[i]);
    }
    // 8. Radio messages at least ten seconds apart.
    changed |= Floor(r.messageIntervalMin, 10.0f);
    changed |= Floor(r.messageIntervalMax, 10.0f);
    // The swap comes after the floors: 40 and 5 first become 40 and 10, then 10 and 40.
    // SnakeBossRadio::SayMessage draws its pause from this range.
    changed |= SwapIfGreater(r.messageIntervalMin, r.messageIntervalMax);
    // 9. The label ends inside its field.
    changed |= Terminate(r.indicatorLabel);
    // 10. Distortion presets that do not exist.
    changed |= AtMost(r.arrivalDistortion, kLastDistortionPreset, 0);
    // A preset past the last one falls back to 0, whereas the counts above are cut to their limit.
    changed |= AtMost(r.dyingDistortion, kLastDistortionPreset, 0);
    changed |= AtMost(r.destructionDistortion, kLastDistortionPreset, 0);
    // 11. A trail rate of zero.
    for (float& rate : r.trailRate)
        if (rate == 0.0f)
        {
            rate = 24.0f;
            changed = true;
        }
    // 12. The tail.
    std::memset(r.reserved, 0, sizeof(r.reserved));
    // Clearing the reserved bytes is not noted in changed, so a record that differs only there is
    // still reported as unchanged.
    return changed;
}

// Two records that differ only in their index fields, reserved bytes or leftovers behind a text
// count as the same. The header is not cleared, so a difference there makes them unequal.
bool SameSnakeBossValues(const SnakeBossPropertiesResource& a, const SnakeBossPropertiesResource& b)
{
    auto comparable = [](const SnakeBossPropertiesResource& source) {
        // The visitors write through their references, so they need this copy to keep the const
        // inputs untouched.
        SnakeBossPropertiesResource r = source;
        r.headImage.index = r.tailImage.index = r.unitImage.index = 0;
        ForEachMounts(r, [](SnakeBossMounts& mounts) { std::memset(mounts.index, 0, sizeof(mounts.index)); });
        ForEachReference(r, [](SnakeBossReference& reference) { reference.index = 0; });
        std::memset(r.smokeParticleIndex, 0, sizeof(r.smokeParticleIndex));
        std::memset(r.launchBayAircraftIndex, 0, sizeof(r.launchBayAircraftIndex));
        std::memset(r.goodyIndex, 0, sizeof(r.goodyIndex));
        std::memset(r.reserved, 0, sizeof(r.reserved));
        // Text fields may hold old bytes behind their end, which would make equal names differ in
        // a byte comparison.
        ClearAfterText(r.name);
        ClearAfterText(r.nameSuffix);
        ClearAfterText(r.nameNote);
        ClearAfterText(r.indicatorLabel);
        return r;
    };
    const SnakeBossPropertiesResource left = comparable(a), right = comparable(b);
    // The comparison is by bytes, not by number: 0.0 and -0.0 count as different.
    return std::memcmp(&left, &right, sizeof(left)) == 0;
}
