// The stored record of one kind of goody, 'GOOD' (IDs 1000 to 1100): how the
// pick-up looks (sprite, glow, overlay), how it moves (speed, wandering, spin,
// attraction to the player, the carrier push), what it sounds like, whether it
// can be shot, and the effect fields the game applies when the player collects
// it or uses it from the goody inventory.
//
// One struct in file order and one field table, shared by the manager's
// reader and byte-order conversion, the data builder, the fuzz target and the
// tests. Every field is a 32-bit word (an unsigned integer or a float) or a
// 256-byte text. 99999999 means none in every ID and index.
//
// The six image words are slots of the stored layout that an old 32-bit build
// kept its loaded sprite pointers in. A pointer does not fit there: the loaded
// sprites are kept beside the record (GoodyImages), travel with the copy a
// goody takes at start, and the slots are zeroed at load.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "FamilyRecordLayout.h"
#include "PlatformFolders.h" // FourCharCode
#include "RecordLayout.h"

class SpriteImage;

namespace GoodyLayout {
constexpr uint32_t kNone = 99999999;
constexpr uint32_t kType = FourCharCode("GOOD");
constexpr uint32_t kFirstID = 1000;
constexpr uint32_t kLastID = 1100;
constexpr uint32_t kCapacity = 100;
constexpr uint32_t kTextLength = 256;
constexpr uint32_t kReservedWords = 185;
constexpr uint32_t kLastDistortionPreset = 43;
constexpr uint32_t kMaximumInventory = 1000000;
} // namespace GoodyLayout

// The 1960-byte record, in file order.
struct GoodyPropertiesResource
{
    // The type its references are renumbered under (see FamilyRecordManager).
    static constexpr uint32_t kType = GoodyLayout::kType;

    uint32_t header[8];

    uint32_t spriteImageID;
    uint32_t spriteImageIndex;
    uint32_t spriteImage; // image slot: zeroed at load
    float minimumSpeed, maximumSpeed;
    uint32_t wanderFlag;
    uint32_t instantTurnFlag;
    float minimumTurnRate, maximumTurnRate;           // degrees per second
    float minimumHeadingChange, maximumHeadingChange; // degrees
    float minimumWanderInterval, maximumWanderInterval;
    uint32_t spinFlag;
    float minimumSpinRate, maximumSpinRate; // degrees per second
    uint32_t randomSpinDirectionFlag;
    uint32_t additiveSpriteFlag;
    uint32_t randomStartFrameFlag;

    uint32_t primaryParticleFlag, primaryParticleID, primaryParticleIndex, primaryParticleCount;
    uint32_t secondaryParticleFlag, secondaryParticleID, secondaryParticleIndex, secondaryParticleCount;
    uint32_t flightParticleFlag, flightParticleID, flightParticleIndex;
    float flightParticleRate; // per second

    uint32_t glowFlag, glowImageID, glowImageIndex;
    uint32_t glowImage; // image slot
    float glowRed, glowGreen, glowBlue;

    uint32_t overlayFlag, overlayImageID, overlayImageIndex;
    uint32_t overlayImage; // image slot
    uint32_t overlayAdditiveFlag;
    uint32_t overlaySpinFlag;
    float overlayMinimumSpinRate, overlayMaximumSpinRate;
    uint32_t overlayRandomSpinDirectionFlag;
    float overlayRed, overlayGreen, overlayBlue;
    uint32_t pulseFlag;
    float pulseMinimum, pulseMaximum; // percent of full intensity
    float pulsePeriod;                // seconds

    uint32_t fadeOutFlag;
    float fadeOutTime;
    uint32_t canBeShotFlag;
    uint32_t hitCount;
    uint32_t damageExplosionFlag, damageExplosionID, damageExplosionIndex;
    uint32_t destructionExplosionFlag, destructionExplosionID, destructionExplosionIndex;

    uint32_t fuelFlag, fuelPercentFlag;
    float fuelAmount;
    uint32_t shieldFlag, shieldPercentFlag;
    float shieldAmount;
    uint32_t scoreFlag, scoreAmount;
    uint32_t primaryWeaponUpgradeFlag, secondaryWeaponUpgradeFlag, tertiaryWeaponUpgradeFlag;
    uint32_t componentFlag, componentCount;

    uint32_t primaryCollectionSoundFlag, primaryCollectionSoundID, primaryCollectionSoundIndex;
    uint32_t secondaryCollectionSoundFlag, secondaryCollectionSoundID, secondaryCollectionSoundIndex;
    uint32_t primaryDamageSoundFlag, primaryDamageSoundID, primaryDamageSoundIndex;
    uint32_t secondaryDamageSoundFlag, secondaryDamageSoundID, secondaryDamageSoundIndex;
    uint32_t primaryDestructionSoundFlag, primaryDestructionSoundID, primaryDestructionSoundIndex;
    uint32_t secondaryDestructionSoundFlag, secondaryDestructionSoundID, secondaryDestructionSoundIndex;
    uint32_t loopingSoundFlag, loopingSoundID, loopingSoundIndex;

    char secondText[256];
    char collectionMessage[256];

    uint32_t timeFlag, timePercentFlag;
    float timeAmount;
    uint32_t carrierRepairFlag, carrierRepairPercentFlag;
    float carrierRepairAmount;
    uint32_t reviveFlag;
    uint32_t machineGunModeFlag;  // not validated
    uint32_t powerChargeModeFlag; // not validated
    uint32_t carrierGoodyFlag;
    float pushFactor;
    float carrierCaptureDistance, carrierDeliveryDistance;
    uint32_t fuelCapacityFlag;
    float fuelCapacityIncrease;
    uint32_t shieldCapacityFlag;
    float shieldCapacityIncrease;
    uint32_t invincibilityFlag;
    float invincibilityTime;
    uint32_t extraAircraftFlag, extraAircraftID, extraAircraftIndex;
    uint32_t moneyFlag, moneyAmount;
    uint32_t mechaModeFlag;
    float mechaModeTime;
    uint32_t secondTextFlag;

    uint32_t timeStopFlag;
    float timeStopTime;
    uint32_t megaWeaponFlag;
    float megaWeaponTime;
    uint32_t megaWeaponID, megaWeaponIndex;
    uint32_t megaWeaponRandomBearingFlag;
    float megaWeaponRechargeTime;
    uint32_t megaBombFlag;
    float megaBombTime, megaBombRadius;
    uint32_t megaBombImageID, megaBombImageIndex;
    uint32_t megaBombImage; // image slot
    uint32_t megaBombDistortion;
    float megaBombDamage;
    uint32_t megaBallFlag;
    float megaBallTime, megaBallRadius;
    uint32_t megaBallImageID, megaBallImageIndex;
    uint32_t megaBallImage; // image slot
    uint32_t megaBallDistortion;
    float megaBallDamage;
    uint32_t megaEscortFlag;
    float megaEscortTime;
    uint32_t activationSoundFlag, activationSoundID, activationSoundIndex;
    uint32_t activationVocalFlag, activationVocalID, activationVocalIndex;
    uint32_t endingSoundFlag, endingSoundID, endingSoundIndex;
    uint32_t beamSoundFlag, beamSoundID, beamSoundIndex;

    uint32_t inventoryFlag, inventoryMaximum;
    uint32_t inventoryImageID, inventoryImageIndex;
    uint32_t inventoryImage; // image slot
    uint32_t attractionFlag;
    uint32_t reserved[185];
};

using GPR = GoodyPropertiesResource;
static_assert(sizeof(GPR) == 1960);
static_assert(offsetof(GPR, spriteImageID) == 0x020);
static_assert(offsetof(GPR, spriteImage) == 0x028);
static_assert(offsetof(GPR, minimumSpeed) == 0x02C);
static_assert(offsetof(GPR, spinFlag) == 0x054);
static_assert(offsetof(GPR, randomStartFrameFlag) == 0x068);
static_assert(offsetof(GPR, primaryParticleFlag) == 0x06C);
static_assert(offsetof(GPR, flightParticleRate) == 0x098);
static_assert(offsetof(GPR, glowImage) == 0x0A8);
static_assert(offsetof(GPR, glowBlue) == 0x0B4);
static_assert(offsetof(GPR, overlayImage) == 0x0C4);
static_assert(offsetof(GPR, overlayRed) == 0x0DC);
static_assert(offsetof(GPR, pulsePeriod) == 0x0F4);
static_assert(offsetof(GPR, fadeOutFlag) == 0x0F8);
static_assert(offsetof(GPR, hitCount) == 0x104);
static_assert(offsetof(GPR, destructionExplosionIndex) == 0x11C);
static_assert(offsetof(GPR, fuelFlag) == 0x120);
static_assert(offsetof(GPR, componentCount) == 0x150);
static_assert(offsetof(GPR, primaryCollectionSoundFlag) == 0x154);
static_assert(offsetof(GPR, loopingSoundIndex) == 0x1A4);
static_assert(offsetof(GPR, secondText) == 0x1A8);
static_assert(offsetof(GPR, collectionMessage) == 0x2A8);
static_assert(offsetof(GPR, timeFlag) == 0x3A8);
static_assert(offsetof(GPR, machineGunModeFlag) == 0x3C4);
static_assert(offsetof(GPR, carrierGoodyFlag) == 0x3CC);
static_assert(offsetof(GPR, carrierDeliveryDistance) == 0x3D8);
static_assert(offsetof(GPR, extraAircraftID) == 0x3F8);
static_assert(offsetof(GPR, moneyFlag) == 0x400);
static_assert(offsetof(GPR, mechaModeTime) == 0x40C);
static_assert(offsetof(GPR, timeStopFlag) == 0x414);
static_assert(offsetof(GPR, megaWeaponID) == 0x424);
static_assert(offsetof(GPR, megaWeaponRechargeTime) == 0x430);
static_assert(offsetof(GPR, megaBombImage) == 0x448);
static_assert(offsetof(GPR, megaBombDamage) == 0x450);
static_assert(offsetof(GPR, megaBallImage) == 0x468);
static_assert(offsetof(GPR, megaBallDamage) == 0x470);
static_assert(offsetof(GPR, megaEscortTime) == 0x478);
static_assert(offsetof(GPR, activationSoundID) == 0x480);
static_assert(offsetof(GPR, beamSoundIndex) == 0x4A8);
static_assert(offsetof(GPR, inventoryFlag) == 0x4AC);
static_assert(offsetof(GPR, inventoryImage) == 0x4BC);
static_assert(offsetof(GPR, attractionFlag) == 0x4C0);
static_assert(offsetof(GPR, reserved) == 0x4C4);

namespace GoodyLayout {

constexpr uint8_t kNumber = ResourceLayout::kSwapAlways;
constexpr uint8_t kBytes = ResourceLayout::kText;

using family_layout::Words;

// Every word from 0x20 to the attraction flag is converted, except the two
// texts and the six image slots (which hold nothing once loaded).
inline constexpr ResourceLayout::LayoutField kFields[] = {
    RECORD_ARRAY(GPR, header, kNumber),
    Words(offsetof(GPR, spriteImageID), offsetof(GPR, spriteImage)),
    RECORD_FIELD(GPR, spriteImage, kBytes),
    Words(offsetof(GPR, minimumSpeed), offsetof(GPR, glowImage)),
    RECORD_FIELD(GPR, glowImage, kBytes),
    Words(offsetof(GPR, glowRed), offsetof(GPR, overlayImage)),
    RECORD_FIELD(GPR, overlayImage, kBytes),
    Words(offsetof(GPR, overlayAdditiveFlag), offsetof(GPR, secondText)),
    RECORD_FIELD(GPR, secondText, kBytes),
    RECORD_FIELD(GPR, collectionMessage, kBytes),
    Words(offsetof(GPR, timeFlag), offsetof(GPR, megaBombImage)),
    RECORD_FIELD(GPR, megaBombImage, kBytes),
    Words(offsetof(GPR, megaBombDistortion), offsetof(GPR, megaBallImage)),
    RECORD_FIELD(GPR, megaBallImage, kBytes),
    Words(offsetof(GPR, megaBallDistortion), offsetof(GPR, inventoryImage)),
    RECORD_FIELD(GPR, inventoryImage, kBytes),
    RECORD_FIELD(GPR, attractionFlag, kNumber),
    RECORD_ARRAY(GPR, reserved, kBytes),
};
static_assert(RecordLayout::Fits(kFields, sizeof(GPR)));

static_assert(family_layout::ConvertedWords(kFields) == 163);

// The record's own fields (the versioned header is converted when checked).
inline constexpr std::span<const ResourceLayout::LayoutField> kOwnFields(kFields + 1, std::size(kFields) - 1);

} // namespace GoodyLayout

// The loaded sprites of a record, kept beside it (see the note at the top).
struct GoodyImages
{
    SpriteImage* sprite = nullptr;
    SpriteImage* glow = nullptr;
    SpriteImage* overlay = nullptr;
    SpriteImage* megaBomb = nullptr;
    SpriteImage* megaBall = nullptr;
    SpriteImage* inventory = nullptr;
};

// The record at every default: header of the current version, the default
// values of each field, IDs and indexes none, image slots and tail zero, the
// collection message "Goody collected !".
void MakeDefaultGoodyRecord(GoodyPropertiesResource* record);

// Applies the validation rules in record order and zeroes the reserved tail;
// true when a value other than the tail changed. A float that is not a number
// is taken as below every floor.
bool ValidateGoodyRecord(GoodyPropertiesResource* record);

// True when two records hold the same values as the editor's duplicate test
// takes them: the image slots, the indexes filled at load, the two trigger
// mode flags and the reserved tail left out, the texts compared as texts.
bool SameGoodyValues(const GoodyPropertiesResource& a, const GoodyPropertiesResource& b);
