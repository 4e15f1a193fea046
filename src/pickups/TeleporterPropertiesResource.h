// The stored record of one kind of teleporter, 'TELE' (IDs 1000 to 1100): its
// three sprites (body, a second scaled image, an overlay while disarmed) and
// its glow, how it wanders and spins, its hit points and damage effects, its
// sounds, and where it sends the player's ship (the destination mode).
//
// One struct in file order and one field table, shared by the manager's
// reader and byte-order conversion, the data builder, the fuzz target and the
// tests. Every field is a 32-bit word (an unsigned integer or a float).
// 99999999 means none in every ID and index.
//
// The four image words are slots of the stored layout that an old 32-bit
// build kept its loaded sprite pointers in. A pointer does not fit there: the
// loaded sprites are kept beside the record (TeleporterImages), travel with
// the copy a teleporter takes at start, and the slots are zeroed at load.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "FamilyRecordLayout.h"
#include "PlatformFolders.h" // FourCharCode
#include "RecordLayout.h"

class SpriteImage;

namespace TeleporterLayout {
constexpr uint32_t kNone = 99999999;
constexpr uint32_t kType = FourCharCode("TELE");
constexpr uint32_t kFirstID = 1000;
constexpr uint32_t kLastID = 1100;
constexpr uint32_t kCapacity = 100;
constexpr uint32_t kReservedWords = 501;
constexpr uint32_t kLastDistortionPreset = 43;
constexpr uint32_t kLastDestinationMode = 6;
constexpr uint32_t kStages = 4;
} // namespace TeleporterLayout

// Where the ship emerges (destinationMode).
enum TeleporterDestination : uint32_t
{
    kTeleportMapPoint = 1,
    kTeleportAnyTeleporter = 2,
    kTeleportAtDistance = 3,
    kTeleportRandomMode = 4,
    kTeleportSameNumber = 5,
    kTeleportNextOfNumber = 6
};

// The 2444-byte record, in file order.
struct TeleporterPropertiesResource
{
    uint32_t header[8];

    uint32_t bodyImageFlag, bodyImageID;
    uint32_t bodyImage; // image slot: zeroed at load
    uint32_t secondImageFlag, secondImageID;
    uint32_t secondImage; // image slot
    uint32_t glowImageFlag, glowImageID;
    uint32_t glowImage; // image slot
    uint32_t disarmedImageFlag, disarmedImageID;
    uint32_t disarmedImage; // image slot

    uint32_t impactExplosionFlag, impactExplosionID, impactExplosionIndex;
    uint32_t deathExplosionFlag, deathExplosionID, deathExplosionIndex;

    uint32_t damageStageFlag[4];
    uint32_t damageStageParticleID[4];
    uint32_t damageStageParticleIndex[4];
    float damageStageOffsetX[4]; // to the right of the heading
    float damageStageOffsetY[4]; // along the heading
    float damageParticleRate;    // per second per stage

    uint32_t bodyAdditive, secondAdditive, disarmedAdditive;
    uint32_t bodyShadow, secondShadow, disarmedShadow;

    uint32_t destinationMode;  // TeleporterDestination; 0 names none
    float destinationDistance; // from the ship, for kTeleportAtDistance
    uint32_t keepHeading;
    uint32_t rearmDelayFlag;
    float rearmDelay; // seconds
    uint32_t spareFlag; // validated, read by nothing
    uint32_t damageable;
    float minimumHitPoints, maximumHitPoints;
    float collisionRadius, captureRadius;

    uint32_t droneSoundFlag, droneSoundID, droneSoundIndex;
    uint32_t impactSoundFlag, impactSoundID, impactSoundIndex;
    uint32_t deathSoundFlag, deathSoundID, deathSoundIndex;
    uint32_t teleportSoundFlag, teleportSoundID, teleportSoundIndex;
    uint32_t secondTeleportSoundFlag, secondTeleportSoundID, secondTeleportSoundIndex;

    uint32_t wanders;
    float minimumTurnRate, maximumTurnRate;           // degrees per second
    float minimumSpeed, maximumSpeed;                 // units per second
    float minimumHeadingChange, maximumHeadingChange; // degrees
    float minimumStraightTime, maximumStraightTime;   // seconds

    uint32_t bodySpins;
    float minimumBodySpin, maximumBodySpin; // degrees per second
    uint32_t bodySpinEitherWay;
    uint32_t secondSpins;
    float minimumSecondSpin, maximumSecondSpin;
    uint32_t secondSpinEitherWay;

    float glowRed, glowGreen, glowBlue;
    float secondScale; // percent
    uint32_t secondBeneath;
    uint32_t distortionPreset;

    uint32_t emergenceParticleFlag, emergenceParticleID, emergenceParticleIndex, emergenceParticleCount;
    uint32_t secondEmergenceParticleFlag, secondEmergenceParticleID, secondEmergenceParticleIndex,
        secondEmergenceParticleCount;
    uint32_t reserved[501];
};

using TPR = TeleporterPropertiesResource;
static_assert(sizeof(TPR) == 2444);
static_assert(offsetof(TPR, bodyImageFlag) == 0x020);
static_assert(offsetof(TPR, bodyImage) == 0x028);
static_assert(offsetof(TPR, secondImage) == 0x034);
static_assert(offsetof(TPR, glowImage) == 0x040);
static_assert(offsetof(TPR, disarmedImage) == 0x04C);
static_assert(offsetof(TPR, impactExplosionFlag) == 0x050);
static_assert(offsetof(TPR, deathExplosionIndex) == 0x064);
static_assert(offsetof(TPR, damageStageFlag) == 0x068);
static_assert(offsetof(TPR, damageStageParticleIndex) == 0x088);
static_assert(offsetof(TPR, damageStageOffsetX) == 0x098);
static_assert(offsetof(TPR, damageStageOffsetY) == 0x0A8);
static_assert(offsetof(TPR, damageParticleRate) == 0x0B8);
static_assert(offsetof(TPR, bodyAdditive) == 0x0BC);
static_assert(offsetof(TPR, disarmedShadow) == 0x0D0);
static_assert(offsetof(TPR, destinationMode) == 0x0D4);
static_assert(offsetof(TPR, keepHeading) == 0x0DC);
static_assert(offsetof(TPR, rearmDelay) == 0x0E4);
static_assert(offsetof(TPR, damageable) == 0x0EC);
static_assert(offsetof(TPR, captureRadius) == 0x0FC);
static_assert(offsetof(TPR, droneSoundIndex) == 0x108);
static_assert(offsetof(TPR, teleportSoundFlag) == 0x124);
static_assert(offsetof(TPR, secondTeleportSoundIndex) == 0x138);
static_assert(offsetof(TPR, wanders) == 0x13C);
static_assert(offsetof(TPR, maximumStraightTime) == 0x15C);
static_assert(offsetof(TPR, bodySpins) == 0x160);
static_assert(offsetof(TPR, bodySpinEitherWay) == 0x16C);
static_assert(offsetof(TPR, secondSpinEitherWay) == 0x17C);
static_assert(offsetof(TPR, glowRed) == 0x180);
static_assert(offsetof(TPR, secondScale) == 0x18C);
static_assert(offsetof(TPR, distortionPreset) == 0x194);
static_assert(offsetof(TPR, emergenceParticleCount) == 0x1A4);
static_assert(offsetof(TPR, secondEmergenceParticleCount) == 0x1B4);
static_assert(offsetof(TPR, reserved) == 0x1B8);

namespace TeleporterLayout {

constexpr uint8_t kNumber = ResourceLayout::kSwapAlways;
constexpr uint8_t kBytes = ResourceLayout::kText;

using family_layout::Words;

// Every word from 0x20 to the reserved area is converted, except the four
// image slots (which hold nothing once loaded).
inline constexpr ResourceLayout::LayoutField kFields[] = {
    RECORD_ARRAY(TPR, header, kNumber),
    Words(offsetof(TPR, bodyImageFlag), offsetof(TPR, bodyImage)),
    RECORD_FIELD(TPR, bodyImage, kBytes),
    Words(offsetof(TPR, secondImageFlag), offsetof(TPR, secondImage)),
    RECORD_FIELD(TPR, secondImage, kBytes),
    Words(offsetof(TPR, glowImageFlag), offsetof(TPR, glowImage)),
    RECORD_FIELD(TPR, glowImage, kBytes),
    Words(offsetof(TPR, disarmedImageFlag), offsetof(TPR, disarmedImage)),
    RECORD_FIELD(TPR, disarmedImage, kBytes),
    Words(offsetof(TPR, impactExplosionFlag), offsetof(TPR, reserved)),
    RECORD_ARRAY(TPR, reserved, kBytes),
};
static_assert(RecordLayout::Fits(kFields, sizeof(TPR)));

static_assert(family_layout::ConvertedWords(kFields) == 98);

// The record's own fields (the versioned header is converted when checked).
inline constexpr std::span<const ResourceLayout::LayoutField> kOwnFields(kFields + 1, std::size(kFields) - 1);

} // namespace TeleporterLayout

// The loaded sprites of a record, kept beside it (see the note at the top).
struct TeleporterImages
{
    SpriteImage* body = nullptr;
    SpriteImage* second = nullptr;
    SpriteImage* glow = nullptr;
    SpriteImage* disarmed = nullptr;
};

// The record at every default: header of the current version, the default
// values of each field, IDs and indexes none, image slots and tail zero.
// It is stored unvalidated, as the editor makes it.
void MakeDefaultTeleporterRecord(TeleporterPropertiesResource* record);

// Applies the validation rules in record order and zeroes the reserved tail;
// true when a value other than the tail changed. A float that is not a number
// is taken as below every floor.
bool ValidateTeleporterRecord(TeleporterPropertiesResource* record);

// True when two records hold the same values as the editor's duplicate test
// takes them: the image slots, the indexes filled at load and the reserved
// tail left out.
bool SameTeleporterValues(const TeleporterPropertiesResource& a, const TeleporterPropertiesResource& b);
