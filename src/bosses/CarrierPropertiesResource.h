// The stored record of one carrier design, 'CARR' (IDs 1000 to 1025): its
// hull, damage decal, runway guide light and overlay sprites, its turret
// slots, explosions, damage smoke and hit points, collision circles, how it
// cruises and escorts, its runway and the capture areas of a landing, its
// sounds and guide speech, and the glow around its hull.
//
// One struct in file order and one field table, shared by the manager's
// reader and byte-order conversion, the data builder and the tests. Every
// field is a 32-bit word (an unsigned integer or a float). 99999999 means
// none in every ID and index. Positions are in the carrier's frame (x to the
// right of its heading, y along it), angles in degrees, rates per second.
//
// The 20 image words are slots of the stored layout that an old 32-bit
// build kept its loaded sprite pointers in; the loaded sprites are kept
// beside the record (CarrierImages) and the slots are zeroed at load.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "PlatformFolders.h" // FourCharCode
#include "RecordLayout.h"

class SpriteImage;

namespace CarrierLayout {
constexpr uint32_t kNone = 99999999;
constexpr uint32_t kType = FourCharCode("CARR");
constexpr uint32_t kFirstID = 1000;
constexpr uint32_t kLastID = 1025;
constexpr uint32_t kCapacity = 25;
constexpr uint32_t kOverlays = 16;
constexpr uint32_t kTurrets = 16;
constexpr uint32_t kSmokeKinds = 4;
constexpr uint32_t kCircles = 16;
// The circles a record may use: one fewer than the arrays hold.
constexpr uint32_t kMostCircles = 15;
constexpr uint32_t kMostGlows = 16;
constexpr uint32_t kLastDistortionPreset = 43;
constexpr uint32_t kReservedWords = 482;
} // namespace CarrierLayout

// A flag, a resource ID and the index filled at load.
struct CarrierReference
{
    uint32_t enabled, id, index;
};

// The 3536-byte record, in file order.
struct CarrierPropertiesResource
{
    uint32_t header[8];

    uint32_t hullImageEnabled, hullImageID;
    uint32_t hullImage; // image slot: zeroed at load
    uint32_t damageDecalImageEnabled, damageDecalImageID;
    uint32_t damageDecalImage; // image slot
    uint32_t guideLightImageEnabled, guideLightImageID;
    uint32_t guideLightImage; // image slot
    CarrierReference impactExplosion, deathExplosion;

    uint32_t overlaysEnabled; // set at load when an overlay image resolved
    uint32_t overlayCount;    // the overlay images resolved at load
    uint32_t overlayEnabled[16];
    uint32_t overlayImageID[16];
    uint32_t overlayImage[16]; // image slots
    float overlayX[16], overlayY[16];
    float overlayRotation[16]; // degrees added to the carrier's bearing
    float overlayHeight[16];   // 0: flat, drawn without shadow

    uint32_t turretCount; // the turret slots resolved at load
    uint32_t turretEnabled[16];
    uint32_t turretID[16];
    uint32_t turretIndex[16];
    float turretX[16], turretY[16];
    float turretAngle[16]; // degrees relative to the bearing
    float turretHeight[16];
    uint32_t turretsFailWithHull;

    uint32_t smokeEnabled[4];
    uint32_t smokeParticleID[4];
    uint32_t smokeParticleIndex[4];
    float smokeRate; // bursts per second before the complexity factor
    uint32_t smokeEmitterLimit;
    float hullHeight;
    float hitPointsMinimum, hitPointsMaximum;
    float hitPointsPerDifficulty;

    uint32_t collisionCircleCount;
    uint32_t collisionCircleEnabled[16];
    float collisionCircleX[16], collisionCircleY[16];
    float collisionCircleRadius[16];
    uint32_t collisionCircleExplodes[16];

    float awarenessDistance;
    float cruiseSpeed, cruiseYawRate, cruiseYawAcceleration;
    float runwayX, runwayY, runwayLength;
    float captureWidth, approachLength, captureAngle;
    CarrierReference droneSound, impactSound, deathSound, underAttackSpeech;
    float approachGap;
    CarrierReference halfShieldsSpeech, criticalShieldsSpeech, destroyedSpeech, takeoffSpeech, landedSpeech;
    float escortSpeed, escortAcceleration, escortYawRate, escortYawAcceleration;

    uint32_t glowEnabled, glowImageID;
    uint32_t glowImage; // image slot
    uint32_t glowCount;
    float glowRadiusFront, glowRadiusBack, glowRadiusLeft, glowRadiusRight;
    float glowScale;
    uint32_t deathDistortion;

    uint32_t reserved[482];
};

using CarPR = CarrierPropertiesResource;
static_assert(sizeof(CarrierReference) == 12);
static_assert(sizeof(CarPR) == 3536);
static_assert(offsetof(CarPR, hullImage) == 0x028);
static_assert(offsetof(CarPR, damageDecalImage) == 0x034);
static_assert(offsetof(CarPR, guideLightImage) == 0x040);
static_assert(offsetof(CarPR, impactExplosion) == 0x044);
static_assert(offsetof(CarPR, deathExplosion) == 0x050);
static_assert(offsetof(CarPR, overlaysEnabled) == 0x05C);
static_assert(offsetof(CarPR, overlayEnabled) == 0x064);
static_assert(offsetof(CarPR, overlayImageID) == 0x0A4);
static_assert(offsetof(CarPR, overlayImage) == 0x0E4);
static_assert(offsetof(CarPR, overlayX) == 0x124);
static_assert(offsetof(CarPR, overlayHeight) == 0x1E4);
static_assert(offsetof(CarPR, turretCount) == 0x224);
static_assert(offsetof(CarPR, turretID) == 0x268);
static_assert(offsetof(CarPR, turretIndex) == 0x2A8);
static_assert(offsetof(CarPR, turretHeight) == 0x3A8);
static_assert(offsetof(CarPR, turretsFailWithHull) == 0x3E8);
static_assert(offsetof(CarPR, smokeEnabled) == 0x3EC);
static_assert(offsetof(CarPR, smokeParticleIndex) == 0x40C);
static_assert(offsetof(CarPR, smokeRate) == 0x41C);
static_assert(offsetof(CarPR, hullHeight) == 0x424);
static_assert(offsetof(CarPR, hitPointsPerDifficulty) == 0x430);
static_assert(offsetof(CarPR, collisionCircleCount) == 0x434);
static_assert(offsetof(CarPR, collisionCircleEnabled) == 0x438);
static_assert(offsetof(CarPR, collisionCircleRadius) == 0x4F8);
static_assert(offsetof(CarPR, collisionCircleExplodes) == 0x538);
static_assert(offsetof(CarPR, awarenessDistance) == 0x578);
static_assert(offsetof(CarPR, runwayX) == 0x588);
static_assert(offsetof(CarPR, captureAngle) == 0x59C);
static_assert(offsetof(CarPR, droneSound) == 0x5A0);
static_assert(offsetof(CarPR, underAttackSpeech) == 0x5C4);
static_assert(offsetof(CarPR, approachGap) == 0x5D0);
static_assert(offsetof(CarPR, halfShieldsSpeech) == 0x5D4);
static_assert(offsetof(CarPR, landedSpeech) == 0x604);
static_assert(offsetof(CarPR, escortSpeed) == 0x610);
static_assert(offsetof(CarPR, escortYawAcceleration) == 0x61C);
static_assert(offsetof(CarPR, glowEnabled) == 0x620);
static_assert(offsetof(CarPR, glowImage) == 0x628);
static_assert(offsetof(CarPR, glowCount) == 0x62C);
static_assert(offsetof(CarPR, glowScale) == 0x640);
static_assert(offsetof(CarPR, deathDistortion) == 0x644);
static_assert(offsetof(CarPR, reserved) == 0x648);

namespace CarrierLayout {

constexpr uint8_t kNumber = ResourceLayout::kSwapAlways;
constexpr uint8_t kBytes = ResourceLayout::kText;

// A run of 32-bit numbers from `first` up to (not including) `end`.
consteval ResourceLayout::LayoutField Words(size_t first, size_t end)
{
    return RecordLayout::Field(first, 4, kNumber, (end - first) / 4);
}

// Every word from 0x20 to the reserved area is converted, except the image
// slots (which hold nothing once loaded).
inline constexpr ResourceLayout::LayoutField kFields[] = {
    RECORD_ARRAY(CarPR, header, kNumber),
    Words(offsetof(CarPR, hullImageEnabled), offsetof(CarPR, hullImage)),
    RECORD_FIELD(CarPR, hullImage, kBytes),
    Words(offsetof(CarPR, damageDecalImageEnabled), offsetof(CarPR, damageDecalImage)),
    RECORD_FIELD(CarPR, damageDecalImage, kBytes),
    Words(offsetof(CarPR, guideLightImageEnabled), offsetof(CarPR, guideLightImage)),
    RECORD_FIELD(CarPR, guideLightImage, kBytes),
    Words(offsetof(CarPR, impactExplosion), offsetof(CarPR, overlayImage)),
    RECORD_ARRAY(CarPR, overlayImage, kBytes),
    Words(offsetof(CarPR, overlayX), offsetof(CarPR, glowImage)),
    RECORD_FIELD(CarPR, glowImage, kBytes),
    Words(offsetof(CarPR, glowCount), offsetof(CarPR, reserved)),
    RECORD_ARRAY(CarPR, reserved, kBytes),
};
static_assert(RecordLayout::Fits(kFields, sizeof(CarPR)));

// The number of converted words of the record's own fields: all 394 words
// from 0x20 to 0x647 but the 20 image slots.
consteval uint32_t ConvertedWords()
{
    uint32_t words = 0;
    for (size_t i = 1; i < std::size(kFields); i++)
        if (kFields[i].role == kNumber)
            words += kFields[i].count;
    return words;
}
static_assert(ConvertedWords() == (0x648 - 0x20) / 4 - 20);

// The record's own fields (the versioned header is converted when checked).
inline constexpr std::span<const ResourceLayout::LayoutField> kOwnFields(kFields + 1, std::size(kFields) - 1);

} // namespace CarrierLayout

// The loaded sprites of a record, kept beside it (see the note at the top).
struct CarrierImages
{
    SpriteImage* hull = nullptr;
    SpriteImage* damageDecal = nullptr;
    SpriteImage* guideLight = nullptr;
    SpriteImage* overlay[CarrierLayout::kOverlays] = {};
    SpriteImage* glow = nullptr;
};

// The record at every default: header of the current version, the default
// values of each field, IDs and indexes none, image slots and tail zero. It
// is stored unvalidated, as the editor makes it.
void MakeDefaultCarrierRecord(CarrierPropertiesResource* record);

// Applies the validation rules and zeroes the reserved tail; true when a
// value other than the tail changed. A float that is not a number is taken
// as below every floor.
bool ValidateCarrierRecord(CarrierPropertiesResource* record);

// True when two records hold the same values as the editor's duplicate test
// takes them: every field but the header, the image slots, the indexes and
// the reserved tail (the counts filled at load are compared).
bool SameCarrierValues(const CarrierPropertiesResource& a, const CarrierPropertiesResource& b);
