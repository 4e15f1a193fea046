// The stored record of one kind of map barrier, 'MBAR' (IDs 1000 to 1100): a
// wall segment's images (middle and ends, base and overlay), what it blocks
// (the player's ship, enemy craft, projectiles; one-sided or not), how it
// hurts and pushes, its impact explosions and sounds, and two pulses that
// drive the strength of its images.
//
// One struct in file order and one field table, shared by the manager's
// reader and byte-order conversion, the data builder, the fuzz target and the
// tests. Every field is a 32-bit word. 99999999 means none in every ID and index.
//
// The four image words are slots of the stored layout that an old 32-bit build
// kept its loaded sprite pointers in. A pointer does not fit there: the loaded
// sprites are kept beside the record (MapBarrierImages) and the slots are
// zeroed at load.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "FamilyRecordLayout.h"
#include "PlatformFolders.h" // FourCharCode
#include "RecordLayout.h"

class SpriteImage;

namespace MapBarrierLayout {
constexpr uint32_t kNone = 99999999;
constexpr uint32_t kType = FourCharCode("MBAR");
constexpr uint32_t kFirstID = 1000;
constexpr uint32_t kLastID = 1100;
constexpr uint32_t kCapacity = 100;
constexpr uint32_t kReservedWords = 510;
} // namespace MapBarrierLayout

// The 2264-byte record, in file order.
struct MapBarrierPropertiesResource
{
    uint32_t header[8];

    uint32_t baseMiddleFlag, baseMiddleID;
    uint32_t baseMiddleImage; // image slot: zeroed at load
    uint32_t overlayMiddleFlag, overlayMiddleID;
    uint32_t overlayMiddleImage; // image slot
    uint32_t baseEndFlag, baseEndID;
    uint32_t baseEndImage; // image slot
    uint32_t overlayEndFlag, overlayEndID;
    uint32_t overlayEndImage; // image slot
    uint32_t baseMiddleAdditiveFlag;
    uint32_t baseEndAdditiveFlag;

    uint32_t weaponImpactExplosionFlag, weaponImpactExplosionID, weaponImpactExplosionIndex;
    uint32_t craftImpactExplosionFlag, craftImpactExplosionID, craftImpactExplosionIndex;

    uint32_t blocksShipFlag;
    uint32_t blocksEnemyCraftFlag;
    uint32_t blocksProjectilesFlag;
    uint32_t oneSidedFlag;
    uint32_t damageFlag;
    float damage;
    uint32_t shipPushFlag;
    float shipPushPercent;
    uint32_t enemyPushFlag;
    float enemyPushPercent;

    uint32_t weaponImpactSoundFlag, weaponImpactSoundID, weaponImpactSoundIndex;
    uint32_t craftImpactSoundFlag, craftImpactSoundID, craftImpactSoundIndex;
    uint32_t thirdSoundFlag, thirdSoundID, thirdSoundIndex;

    float firstPulseMaximum, firstPulseMinimum, firstPulseCycles;    // percent, percent, per second
    float secondPulseMaximum, secondPulseMinimum, secondPulseCycles; // percent, percent, per second
    float secondPulseStartPhase;                                     // hundredths of a cycle
    uint32_t deflectsProjectilesFlag;
    uint32_t keptFlag; // kept by the live barrier, read by nothing
    uint32_t reserved[510];
};

using MBPR = MapBarrierPropertiesResource;
static_assert(sizeof(MBPR) == 2264);
static_assert(offsetof(MBPR, baseMiddleFlag) == 0x20);
static_assert(offsetof(MBPR, baseMiddleImage) == 0x28);
static_assert(offsetof(MBPR, overlayMiddleImage) == 0x34);
static_assert(offsetof(MBPR, baseEndImage) == 0x40);
static_assert(offsetof(MBPR, overlayEndImage) == 0x4C);
static_assert(offsetof(MBPR, baseMiddleAdditiveFlag) == 0x50);
static_assert(offsetof(MBPR, weaponImpactExplosionFlag) == 0x58);
static_assert(offsetof(MBPR, craftImpactExplosionIndex) == 0x6C);
static_assert(offsetof(MBPR, blocksShipFlag) == 0x70);
static_assert(offsetof(MBPR, oneSidedFlag) == 0x7C);
static_assert(offsetof(MBPR, damage) == 0x84);
static_assert(offsetof(MBPR, shipPushPercent) == 0x8C);
static_assert(offsetof(MBPR, enemyPushPercent) == 0x94);
static_assert(offsetof(MBPR, weaponImpactSoundFlag) == 0x98);
static_assert(offsetof(MBPR, craftImpactSoundID) == 0xA8);
static_assert(offsetof(MBPR, thirdSoundIndex) == 0xB8);
static_assert(offsetof(MBPR, firstPulseMaximum) == 0xBC);
static_assert(offsetof(MBPR, secondPulseMaximum) == 0xC8);
static_assert(offsetof(MBPR, secondPulseStartPhase) == 0xD4);
static_assert(offsetof(MBPR, deflectsProjectilesFlag) == 0xD8);
static_assert(offsetof(MBPR, keptFlag) == 0xDC);
static_assert(offsetof(MBPR, reserved) == 0xE0);

namespace MapBarrierLayout {

constexpr uint8_t kNumber = ResourceLayout::kSwapAlways;
constexpr uint8_t kBytes = ResourceLayout::kText;

using family_layout::Words;

// Every word from 0x20 to 0xDC is converted except the four image slots.
inline constexpr ResourceLayout::LayoutField kFields[] = {
    RECORD_ARRAY(MBPR, header, kNumber),
    Words(offsetof(MBPR, baseMiddleFlag), offsetof(MBPR, baseMiddleImage)),
    RECORD_FIELD(MBPR, baseMiddleImage, kBytes),
    Words(offsetof(MBPR, overlayMiddleFlag), offsetof(MBPR, overlayMiddleImage)),
    RECORD_FIELD(MBPR, overlayMiddleImage, kBytes),
    Words(offsetof(MBPR, baseEndFlag), offsetof(MBPR, baseEndImage)),
    RECORD_FIELD(MBPR, baseEndImage, kBytes),
    Words(offsetof(MBPR, overlayEndFlag), offsetof(MBPR, overlayEndImage)),
    RECORD_FIELD(MBPR, overlayEndImage, kBytes),
    Words(offsetof(MBPR, baseMiddleAdditiveFlag), offsetof(MBPR, reserved)),
    RECORD_ARRAY(MBPR, reserved, kBytes),
};
static_assert(RecordLayout::Fits(kFields, sizeof(MBPR)));

// 0x20 to 0xDC inclusive is 48 words, less the four image slots.
static_assert(family_layout::ConvertedWords(kFields) == 44);

inline constexpr std::span<const ResourceLayout::LayoutField> kOwnFields(kFields + 1, std::size(kFields) - 1);

} // namespace MapBarrierLayout

// The loaded sprites of a record, kept beside it.
struct MapBarrierImages
{
    SpriteImage* baseMiddle = nullptr;
    SpriteImage* overlayMiddle = nullptr;
    SpriteImage* baseEnd = nullptr;
    SpriteImage* overlayEnd = nullptr;
};

// The record at every default: header of the current version, the default
// values, IDs and indexes none, image slots and tail zero.
void MakeDefaultMapBarrierRecord(MapBarrierPropertiesResource* record);

// Applies the validation rules in record order and zeroes the reserved tail;
// true when a value other than the tail changed. A float that is not a number
// is taken as below every floor.
bool ValidateMapBarrierRecord(MapBarrierPropertiesResource* record);

// The editor's duplicate test: every field from 0x20 to 0xDC but the four image slots.
bool SameMapBarrierValues(const MapBarrierPropertiesResource& a, const MapBarrierPropertiesResource& b);
