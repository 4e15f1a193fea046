/*
 * Creates, repairs and names player aircraft records. MakeDefaultPlayerAircraftRecord fills a
 * blank record, and ValidatePlayerAircraftRecord forces a record's values into range in place. The
 * small helpers each correct one value or pair and raise a shared flag that none of them clears,
 * so validation can report whether anything was altered. ComposePlayerAircraftNames only reads a
 * record and writes its display texts into the caller's buffers. References are not looked up
 * here; a default record just marks them as none.
 */
#include "PlayerAircraftRecord.h"

#include <cstring>
#include <utility>

#include "VersionedRecordHeader.h"

using namespace PlayerAircraftLayout;

namespace {

void NoneSound(PlayerAircraftSound& sound)
{
    sound = {0, kNone, kNone};
}

// Marks the IDs and indices of the whole level table as none, not just the levels in use.
void NoneSlot(PlayerAircraftWeaponSlot& slot)
{
    slot.enabled = 0;
    slot.levelCount = 0;
    for (uint32_t i = 0; i < kWeaponLevels; i++)
        slot.weaponID[i] = slot.weaponIndex[i] = kNone;
}

// Flags accept 0 and 1; anything larger becomes 1.
void Flag(uint32_t& value, bool* changed)
{
    if (value > 1)
    {
        value = 1;
        *changed = true;
    }
}

// The replacement need not be the limit: a level count is cut to the maximum, while an
// out-of-range distortion type falls back to 0.
void AtMost(uint32_t& value, uint32_t limit, uint32_t replacement, bool* changed)
{
    if (value > limit)
    {
        value = replacement;
        *changed = true;
    }
}

// Raises a value below `low` (or NaN) to `replacement`.
void AtLeast(float& value, float low, float replacement, bool* changed)
{
    // Written as a negated test because a comparison with NaN is false; `value < low` would let
    // NaN through.
    if (!(value >= low))
    {
        value = replacement;
        *changed = true;
    }
}

// NaN passes this test unchanged, so callers run AtLeast on the same value first.
void AtMostF(float& value, float high, bool* changed)
{
    if (value > high)
    {
        value = high;
        *changed = true;
    }
}

// Holds a value within 0 to 1: -0.2 becomes 0 and 1.7 becomes 1. The lower bound goes first
// because it also removes NaN.
void Unit(float& value, bool* changed)
{
    AtLeast(value, 0.0f, 0.0f, changed);
    AtMostF(value, 1.0f, changed);
}

// Swaps a reversed pair instead of clamping it, so both numbers survive.
void Ascending(float& low, float& high, bool* changed)
{
    if (low > high)
    {
        std::swap(low, high);
        *changed = true;
    }
}

// Takes the array by reference so its length is known at compile time. A name that fills its field
// loses its last character; any other nonzero last byte is cleared and reported too.
template <size_t N>
void Terminate(char (&text)[N], bool* changed)
{
    if (text[N - 1] != 0)
    {
        text[N - 1] = 0;
        *changed = true;
    }
}

// Appends `text` to `out` (holding `used` bytes) without passing `size` - 1.
void Append(char* out, size_t size, size_t* used, const char* text)
{
    // Keeps one byte back for the terminator: with `size` 8, copying stops at 7 characters and the
    // rest is dropped silently. `size` must be at least 1, as the terminator is written in any
    // case.
    while (*text != 0 && *used + 1 < size)
        out[(*used)++] = *text++;
    out[*used] = 0;
}

} // namespace

// Clears the record first, so whatever is not set below is zero: flags off, names empty, reserved
// words clear. The values set here lie within the ranges of ValidatePlayerAircraftRecord, so a
// fresh record passes it unchanged.
void MakeDefaultPlayerAircraftRecord(PlayerAircraftPropertiesResource* r)
{
    std::memset(r, 0, sizeof(*r));
    VersionedRecordHeader::Make(kType).Write(r->header, false);
    r->normalImageID = r->rollImageID = r->fullRollImageID = r->loopImageID = kNone;
    NoneSlot(r->primary);
    NoneSlot(r->secondary);
    NoneSlot(r->tertiary);
    r->impactExplosionID = r->impactExplosionIndex = kNone;
    r->deathExplosionID = r->deathExplosionIndex = kNone;
    r->damageSmokeParticleID = r->damageSmokeParticleIndex = kNone;
    r->damageSmokeRate = 16.0f;
    r->exhaustParticleID = r->exhaustParticleIndex = kNone;
    r->exhaustRate = 16.0f;
    r->glowImageID = kNone;
    r->glowColor[0] = r->glowColor[1] = r->glowColor[2] = 1.0f;
    r->shieldCapacity = 1.0f;
    for (float& radius : r->collisionCircleRadius)
        radius = 16.0f;
    r->cruiseSpeed = 100.0f;
    r->maximumSpeed = 200.0f;
    r->accelerationTime = 2.0f;
    r->maximumTurnRate = 180.0f;
    r->turnAcceleration = 1440.0f;
    r->bankRate = 180.0f;
    r->invincibilityImageID = kNone;
    r->invincibilityDuration = 5.0f;
    r->invincibilityFadeTime = 0.5f;
    r->fuelCapacity = 100.0f;
    r->fuelBurnRate = 1.0f;
    r->afterburnerFuelFactor = 2.0f;
    r->maneuverRepeatDelay = 5.0f;
    // These durations cannot stay at the cleared zero, since validation accepts nothing below
    // 0.01.
    r->rollDuration = r->loopDuration = r->rollOutDuration = r->spareDuration = 1.0f;
    r->rollHoldTime = r->loopHoldTime = r->halfLoopHoldTime = r->knifeEdgeHoldTime = 1.0f;
    r->ejectGlideTime = 0.5f;
    for (uint32_t i = 0; i < 5; i++)
        r->soundID[i] = r->soundIndex[i] = kNone;
    for (PlayerAircraftSound* sound :
         {&r->deathFallSound, &r->afterburnerSound, &r->fuelLowSpeech, &r->fuelCriticalSpeech, &r->outOfFuelSpeech,
          &r->shieldLowSpeech, &r->shieldCriticalSpeech, &r->destroyedSpeech, &r->bingoFuelSpeech,
          &r->aerobrakeSound})
        NoneSound(*sound);
    r->strafeForwardPercent = 50.0f;
    r->strafeSidePercent = 100.0f;
    r->aerobrakeSpeedPercent = 50.0f;
    r->aerobrakeTurnPercent = 50.0f;
    r->aerobrakePitchTime = r->aerobrakeHoldTime = 1.0f;
    // The two points mirror each other about the centre on the first coordinate; the other
    // coordinate stays 0.
    r->contrailPoint1[0] = -16.0f;
    r->contrailPoint2[0] = 16.0f;
    r->parachuteImageID = r->parachuteSpare = kNone;
    r->ejectParticleID = r->ejectParticleIndex = kNone;
    r->ejectParticleCount = 16;
    r->parachuteParticleID = r->parachuteParticleIndex = kNone;
    r->parachuteParticleCount = 16;
    r->swooshPoint1[0] = -16.0f;
    r->swooshPoint2[0] = 16.0f;
    r->swooshWidth = 12.0f;
    r->swooshEndWidth = 6.0f;
    r->swooshColor[0] = 1.0f;
    r->swooshColor[3] = 1.0f;
    r->swooshMinimumIntensity = 0.35f;
    r->swooshAdditive = 1;
    r->mechaImageID = kNone;
    r->chargeImageID = kNone;
    r->chargeParticleID = r->chargeParticleIndex = kNone;
    r->chargeParticle2ID = r->chargeParticle2Index = kNone;
    // Only the upper end of each rate pair is set; the lower end stays 0.
    r->chargeParticleRate[1] = 24.0f;
    r->chargeParticle2Rate[1] = 24.0f;
    r->chargePoint2[1] = 16.0f;
}

// Corrects the record in place and returns true when a reported correction was made. Running it
// again on its own result changes nothing more. IDs and indices are left as they are.
bool ValidatePlayerAircraftRecord(PlayerAircraftPropertiesResource* r)
{
    bool changed = false;
    bool* c = &changed;
    Flag(r->normalImageEnabled, c);
    Flag(r->rollImageEnabled, c);
    Flag(r->fullRollImageEnabled, c);
    Flag(r->loopImageEnabled, c);
    for (PlayerAircraftWeaponSlot* slot : {&r->primary, &r->secondary, &r->tertiary})
    {
        Flag(slot->enabled, c);
        // The count bounds walks over the slot's weapon arrays, which hold kWeaponLevels entries;
        // a larger one would run past them.
        AtMost(slot->levelCount, kWeaponLevels, kWeaponLevels, c);
    }
    Flag(r->impactExplosionEnabled, c);
    Flag(r->deathExplosionEnabled, c);
    Flag(r->damageSmokeEnabled, c);
    AtLeast(r->damageSmokeRate, 0.0f, 0.0f, c);
    Flag(r->damageSmokeSecondEmitter, c);
    Flag(r->damageSmokeThirdEmitter, c);
    Flag(r->exhaustEnabled, c);
    AtLeast(r->exhaustRate, 0.0f, 0.0f, c);
    Flag(r->exhaustSecondEmitter, c);
    Flag(r->exhaustThirdEmitter, c);
    Flag(r->glowImageEnabled, c);
    for (float& part : r->glowColor)
        Unit(part, c);
    // The names are read as C strings: each ends inside its field.
    Terminate(r->name1, c);
    Terminate(r->name2, c);
    Terminate(r->name3, c);
    AtLeast(r->shieldCapacity, 1.0f, 1.0f, c);
    AtLeast(r->shieldRegenerationTime, 0.0f, 0.0f, c);
    // The count is held to the circles that are tested, but the flags and radii of all stored
    // circles are corrected, including those beyond the count.
    AtMost(r->collisionCircleCount, kTestedCollisionCircles, kTestedCollisionCircles, c);
    for (uint32_t i = 0; i < kCollisionCircles; i++)
    {
        Flag(r->collisionCircleUsed[i], c);
        AtLeast(r->collisionCircleRadius[i], 0.0f, 0.0f, c);
    }
    AtLeast(r->cruiseSpeed, 0.0f, 0.0f, c);
    AtLeast(r->maximumSpeed, 0.0f, 0.0f, c);
    // Comes after both lower bounds so that neither speed is NaN or negative when compared. A
    // cruise speed of 250 with a maximum of 200 becomes 200 and 250.
    Ascending(r->cruiseSpeed, r->maximumSpeed, c);
    AtLeast(r->accelerationTime, 0.0f, 0.0f, c);
    AtLeast(r->maximumTurnRate, 0.0f, 0.0f, c);
    AtLeast(r->turnAcceleration, 0.0f, 0.0f, c);
    AtLeast(r->bankRate, 0.0f, 0.0f, c);
    Flag(r->invincibilityImageEnabled, c);
    AtLeast(r->invincibilityDuration, 0.0f, 0.0f, c);
    AtLeast(r->invincibilityFadeTime, 0.0f, 0.0f, c);
    Flag(r->invincibilityImageInverted, c);
    bool ignored = false; // the pulse depth's clamp is not reported as a change
    // The value is still held within 0 to 100; only the report is dropped, so a record wrong in
    // this alone returns false.
    AtLeast(r->invincibilityPulseDepth, 0.0f, 0.0f, &ignored);
    AtMostF(r->invincibilityPulseDepth, 100.0f, &ignored);
    AtLeast(r->invincibilityPulseFrequency, 0.0f, 0.0f, c);
    // A negative or NaN capacity becomes the default 100, while 0 is accepted as it is.
    AtLeast(r->fuelCapacity, 0.0f, 100.0f, c);
    AtLeast(r->fuelBurnRate, 0.0f, 0.0f, c);
    AtLeast(r->afterburnerFuelFactor, 1.0f, 1.0f, c);
    AtLeast(r->refuelTime, 0.0f, 0.0f, c);
    Flag(r->fullRollEnabled, c);
    Flag(r->fullLoopEnabled, c);
    Flag(r->halfLoopEnabled, c);
    Flag(r->knifeEdgeEnabled, c);
    AtLeast(r->maneuverRepeatDelay, 0.0f, 0.0f, c);
    // Too short a duration becomes the default of 1, not the limit: 0.005 turns into 1, while 0.01
    // stays. No zero duration is left for later code to divide by.
    AtLeast(r->rollDuration, 0.01f, 1.0f, c);
    AtLeast(r->loopDuration, 0.01f, 1.0f, c);
    AtLeast(r->rollOutDuration, 0.01f, 1.0f, c);
    AtLeast(r->spareDuration, 0.01f, 1.0f, c);
    AtLeast(r->rollHoldTime, 0.0f, 0.0f, c);
    AtLeast(r->loopHoldTime, 0.0f, 0.0f, c);
    AtLeast(r->halfLoopHoldTime, 0.0f, 0.0f, c);
    AtLeast(r->knifeEdgeHoldTime, 0.0f, 0.0f, c);
    AtLeast(r->ejectGlideTime, 0.0f, 0.0f, c);
    for (uint32_t& enabled : r->soundEnabled)
        Flag(enabled, c);
    for (PlayerAircraftSound* sound :
         {&r->deathFallSound, &r->afterburnerSound, &r->fuelLowSpeech, &r->fuelCriticalSpeech, &r->outOfFuelSpeech,
          &r->shieldLowSpeech, &r->shieldCriticalSpeech, &r->destroyedSpeech, &r->bingoFuelSpeech,
          &r->aerobrakeSound})
        Flag(sound->enabled, c);
    Flag(r->strafingEnabled, c);
    AtLeast(r->strafeSidePercent, 0.0f, 0.0f, c);
    Flag(r->aerobrakeEnabled, c);
    AtLeast(r->aerobrakePitchTime, 0.0f, 0.0f, c);
    AtLeast(r->aerobrakeHoldTime, 0.0f, 0.0f, c);
    Flag(r->contrailEnabled, c);
    Flag(r->parachuteEnabled, c);
    Flag(r->ejectParticlesEnabled, c);
    Flag(r->parachuteParticlesEnabled, c);
    Flag(r->swooshEnabled, c);
    for (float& part : r->swooshColor)
        Unit(part, c);
    // The lower bound is 0.05, not 0, so the intensity can never vanish entirely.
    AtLeast(r->swooshMinimumIntensity, 0.05f, 0.05f, c);
    AtMostF(r->swooshMinimumIntensity, 1.0f, c);
    Flag(r->swooshAdditive, c);
    Flag(r->mechaImageEnabled, c);
    Flag(r->spareOptionEnabled, c);
    AtMost(r->spareOptionValue, 15, 15, c);
    Flag(r->chargeImageEnabled, c);
    AtMost(r->destructionDistortionType, kLastDistortionType, 0, c);
    Flag(r->primaryMachineGun, c);
    Flag(r->secondaryPowerCharge, c);
    // Each pair is a lower and an upper rate. The bounds are applied before the ordering: 30 and 0
    // first become 30 and 1, then 1 and 30, so the upper rate ends at 1 or more.
    for (float* rates : {r->chargeParticleRate, r->chargeParticle2Rate})
    {
        AtLeast(rates[0], 0.0f, 0.0f, c);
        AtLeast(rates[1], 1.0f, 1.0f, c);
        Ascending(rates[0], rates[1], c);
    }
    Flag(r->chargePoint2Used, c);
    AtMost(r->chargeDistortionType, kLastDistortionType, 0, c);
    // Cleared whatever it held, without counting as a change.
    std::memset(r->reserved, 0, sizeof(r->reserved));
    return changed;
}

// Builds the full name and a two-line form; each buffer must hold `size` bytes, and longer text is
// cut. Parts "Alpha", "Bravo" and "Charlie" give "Alpha Bravo (Charlie)" with lines "Alpha" and
// "Bravo". With size 0 nothing is written, not even a terminator.
void ComposePlayerAircraftNames(const PlayerAircraftPropertiesResource& r, char* name, char* line1, char* line2,
                                size_t size)
{
    if (size == 0)
        return;
    // The parts are read no further than their fields, terminated or not.
    char parts[3][kNameLength + 1];
    std::memcpy(parts[0], r.name1, kNameLength);
    std::memcpy(parts[1], r.name2, kNameLength);
    std::memcpy(parts[2], r.name3, kNameLength);
    parts[0][kNameLength] = parts[1][kNameLength] = parts[2][kNameLength] = 0;
    const char* first = parts[0];
    const char* second = parts[1];
    const char* third = parts[2];

    size_t used = 0;
    name[0] = 0;
    // The third part goes in brackets only when it follows another; alone, it becomes the whole
    // name.
    if (*first != 0 || *second != 0)
    {
        Append(name, size, &used, *first != 0 ? first : second);
        if (*first != 0 && *second != 0)
        {
            Append(name, size, &used, " ");
            Append(name, size, &used, second);
        }
        if (*third != 0)
        {
            Append(name, size, &used, " (");
            Append(name, size, &used, third);
            Append(name, size, &used, ")");
        }
    }
    else
        Append(name, size, &used, third);

    used = 0;
    line1[0] = 0;
    // The second part moves up when the first is empty, and line2 is then left empty so it does
    // not appear twice. The third part goes into neither line, so a record with only that part
    // gets two empty lines.
    Append(line1, size, &used, *first != 0 ? first : second);
    used = 0;
    line2[0] = 0;
    Append(line2, size, &used, *first != 0 ? second : "");
}
