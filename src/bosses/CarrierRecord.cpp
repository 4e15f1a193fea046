/*
 * Builds, repairs and compares carrier records in memory, without touching resources or sprites. A
 * default record starts as all zeros and then gets its header, its "none" markers and its non-zero
 * values. Validation edits a record in place, field by field, and gathers into one result whether
 * anything moved. Comparison works on scrubbed copies, so neither input changes. The three share
 * one visitor over the explosion, sound and speech references, so a reference added to the record
 * must be added there too.
 */
#include <cstring>

#include "CarrierPropertiesResource.h"
#include "RecordValidation.h"
#include "VersionedRecordHeader.h"

using namespace CarrierLayout;
using record_validation::ClampFlag;
using record_validation::SwapIfGreater;

namespace {

// A value below `low` (or not a number) becomes `low`.
bool AtLeast(float& value, float low)
{
    // Written as a negated test because every comparison with NaN is false: `value < low` would
    // let NaN through, while this form replaces it.
    if (!(value >= low))
    {
        value = low;
        return true;
    }
    return false;
}

CarrierReference None()
{
    return {0, kNone, kNone};
}

// Every reference triple of the record, for the rules that visit them all.
template <typename Record, typename Visit>
void EachReference(Record& r, Visit visit)
{
    // The list holds pointers, so the visitor gets each triple by reference and can change it in
    // place.
    for (auto* reference : {&r.impactExplosion, &r.deathExplosion, &r.droneSound, &r.impactSound, &r.deathSound,
                            &r.underAttackSpeech, &r.halfShieldsSpeech, &r.criticalShieldsSpeech,
                            &r.destroyedSpeech, &r.takeoffSpeech, &r.landedSpeech})
        visit(*reference);
}

} // namespace

void MakeDefaultCarrierRecord(CarrierPropertiesResource* record)
{
    CarrierPropertiesResource& r = *record;
    // Must come before the header is written. Whatever is not assigned below stays zero, including
    // the enabled flags, counts and positions.
    std::memset(&r, 0, sizeof(r));
    VersionedRecordHeader::Make(kType).Write(r.header, false);
    r.hullImageID = r.damageDecalImageID = r.guideLightImageID = r.glowImageID = kNone;
    // Zero would read as a real ID or index, so "none" has to be written explicitly here and in
    // the loops below.
    EachReference(r, [](CarrierReference& reference) { reference = None(); });
    for (uint32_t i = 0; i < kOverlays; i++)
        r.overlayImageID[i] = kNone;
    for (uint32_t i = 0; i < kTurrets; i++)
        r.turretID[i] = r.turretIndex[i] = kNone;
    for (uint32_t i = 0; i < kSmokeKinds; i++)
        r.smokeParticleID[i] = r.smokeParticleIndex[i] = kNone;
    for (float& radius : r.collisionCircleRadius)
        radius = 16.0f;
    r.turretsFailWithHull = 1;
    r.smokeRate = 16.0f;
    r.hitPointsMinimum = r.hitPointsMaximum = 1.0f;
    r.awarenessDistance = 256.0f;
    r.cruiseSpeed = 20.0f, r.cruiseYawRate = 10.0f, r.cruiseYawAcceleration = 10.0f;
    r.runwayLength = 128.0f;
    r.captureWidth = 64.0f, r.approachLength = 64.0f, r.captureAngle = 20.0f;
    r.escortSpeed = 50.0f, r.escortAcceleration = 25.0f;
    r.escortYawRate = 22.5f, r.escortYawAcceleration = 45.0f;
    r.glowRadiusFront = r.glowRadiusBack = r.glowRadiusLeft = r.glowRadiusRight = 128.0f;
    r.glowScale = 1.0f;
}

bool ValidateCarrierRecord(CarrierPropertiesResource* record)
{
    CarrierPropertiesResource& r = *record;
    bool changed = false;
    // `|=` evaluates its right side every time; a short-circuiting `||` would skip the remaining
    // repairs after the first change.
    for (uint32_t* flag : {&r.hullImageEnabled, &r.overlaysEnabled, &r.damageDecalImageEnabled,
                           &r.guideLightImageEnabled, &r.turretsFailWithHull, &r.glowEnabled})
        changed |= ClampFlag(*flag);
    for (uint32_t i = 0; i < kOverlays; i++)
        changed |= ClampFlag(r.overlayEnabled[i]);
    for (uint32_t i = 0; i < kTurrets; i++)
        changed |= ClampFlag(r.turretEnabled[i]);
    for (uint32_t i = 0; i < kSmokeKinds; i++)
        changed |= ClampFlag(r.smokeEnabled[i]);
    for (uint32_t i = 0; i < kCircles; i++)
    {
        changed |= ClampFlag(r.collisionCircleEnabled[i]);
        changed |= ClampFlag(r.collisionCircleExplodes[i]);
    }
    EachReference(r, [&changed](CarrierReference& reference) { changed |= ClampFlag(reference.enabled); });
    changed |= AtLeast(r.smokeRate, 0.0f);
    changed |= AtLeast(r.hitPointsMinimum, 1.0f);
    changed |= AtLeast(r.hitPointsMaximum, 1.0f);
    // The floors run first, so the pair is compared as real numbers: 50 and NaN arrive here as 50
    // and 1.
    changed |= SwapIfGreater(r.hitPointsMinimum, r.hitPointsMaximum);
    // The count is unsigned, so a stored -1 reads as 4294967295 and becomes 15.
    if (r.collisionCircleCount > kMostCircles)
    {
        r.collisionCircleCount = kMostCircles;
        changed = true;
    }
    for (float& radius : r.collisionCircleRadius)
        changed |= AtLeast(radius, 0.0f);
    for (float* value : {&r.awarenessDistance, &r.cruiseSpeed, &r.cruiseYawRate, &r.cruiseYawAcceleration,
                         &r.escortSpeed, &r.escortAcceleration, &r.escortYawRate, &r.escortYawAcceleration})
        changed |= AtLeast(*value, 0.0f);
    // The floor is 1, not 0: the runs refuse to start on a runway without length, and a capture
    // angle of 0 would match no heading, since the gap must be strictly smaller.
    for (float* value : {&r.runwayLength, &r.captureWidth, &r.approachLength, &r.captureAngle})
        changed |= AtLeast(*value, 1.0f);
    if (r.glowCount > kMostGlows)
    {
        r.glowCount = kMostGlows;
        changed = true;
    }
    // NaN lands in this branch and becomes 0.5; infinity goes on to the next one and becomes 16.
    if (!(r.glowScale >= 0.5f))
    {
        r.glowScale = 0.5f;
        changed = true;
    }
    else if (r.glowScale > 16.0f)
    {
        r.glowScale = 16.0f;
        changed = true;
    }
    // An unknown preset falls back to 0 instead of the nearest valid one: 43 stays, 44 becomes 0.
    if (r.deathDistortion > kLastDistortionPreset)
    {
        r.deathDistortion = 0;
        changed = true;
    }
    std::memset(r.reserved, 0, sizeof(r.reserved));
    return changed;
}

bool SameCarrierValues(const CarrierPropertiesResource& a, const CarrierPropertiesResource& b)
{
    // The header, the words filled at load (image slots, resolved indexes)
    // and the reserved tail are not compared.
    auto comparable = [](const CarrierPropertiesResource& source) {
        CarrierPropertiesResource r = source;
        std::memset(r.header, 0, sizeof(r.header));
        r.hullImage = r.damageDecalImage = r.guideLightImage = r.glowImage = 0;
        std::memset(r.overlayImage, 0, sizeof(r.overlayImage));
        std::memset(r.turretIndex, 0, sizeof(r.turretIndex));
        std::memset(r.smokeParticleIndex, 0, sizeof(r.smokeParticleIndex));
        // The enabled flag and ID still count; only the index is dropped.
        EachReference(r, [](CarrierReference& reference) { reference.index = 0; });
        std::memset(r.reserved, 0, sizeof(r.reserved));
        return r;
    };
    const CarrierPropertiesResource left = comparable(a), right = comparable(b);
    // Comparing bytes works because the record is all 32-bit words with no padding. Floats are
    // matched by bits, so 0.0 and -0.0 differ, while identical NaNs are equal.
    return std::memcmp(&left, &right, sizeof(left)) == 0;
}
