// The stored record of one kind of air barrier, 'EBAR' (IDs 1000 to 1100): a
// flying wall of beam segments between a front and a rear post, with a body
// image, an optional turning top, up to eight turrets, collision circles,
// damage smoke, four launch bays for enemy aircraft and goody drops.
//
// One struct in file order and one field table, shared by the manager's
// reader and byte-order conversion, the data builder, the fuzz target and the
// tests. Every field is a 32-bit word except the three texts. 99999999 means
// none in every ID and index.
//
// The five image words are slots of the stored layout that an old 32-bit
// build kept its loaded sprite pointers in. A pointer does not fit there: the
// loaded sprites are kept beside the record (AirBarrierImages) and the slots
// are zeroed at load. Circle slots 8 to 15 are stored and never read, so they
// are neither converted nor validated.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "FamilyRecordLayout.h"
#include "PlatformFolders.h" // FourCharCode
#include "RecordLayout.h"

class SpriteImage;

namespace AirBarrierLayout {
constexpr uint32_t kNone = 99999999;
constexpr uint32_t kType = FourCharCode("EBAR");
constexpr uint32_t kFirstID = 1000;
constexpr uint32_t kLastID = 1100;
constexpr uint32_t kCapacity = 100;
constexpr uint32_t kTurrets = 8;
constexpr uint32_t kDamageStages = 4;
constexpr uint32_t kStoredCircles = 16;
constexpr uint32_t kCircles = 8;        // slots that are read
constexpr uint32_t kMostCirclesUsed = 7; // the largest circle count
constexpr uint32_t kLaunchBays = 4;
constexpr uint32_t kGoodySlots = 4;
constexpr uint32_t kMostSegments = 100;
constexpr uint32_t kMostDistortion = 43;
constexpr uint32_t kReservedWords = 507;
} // namespace AirBarrierLayout

// A sound or explosion reference: used flag, resource ID, table index (filled at load).
struct AirBarrierReference
{
    uint32_t flag, id, index;
};
static_assert(sizeof(AirBarrierReference) == 12);

// The 3952-byte record, in file order.
struct AirBarrierPropertiesResource
{
    uint32_t header[8];

    uint32_t bodyImageFlag, bodyImageID;
    uint32_t bodyImage; // image slot: zeroed at load
    uint32_t topImageFlag, topImageID;
    uint32_t topImage; // image slot
    uint32_t segmentImageFlag, segmentImageID;
    uint32_t segmentImage; // image slot
    uint32_t frontPostImageFlag, frontPostImageID;
    uint32_t frontPostImage; // image slot
    uint32_t rearPostImageFlag, rearPostImageID;
    uint32_t rearPostImage; // image slot
    uint32_t segmentCount;
    uint32_t glowFlag;
    uint32_t beamGlowFlag;
    float bodyPosition;   // percent of the length from the rear end
    float anchorPosition; // percent of the length from the rear end
    uint32_t turretCount; // filled at load: slots whose turret ID is held

    uint32_t turretFlags[8];
    uint32_t turretIDs[8];
    uint32_t turretIndexes[8];
    float turretX[8], turretY[8];
    float turretAngles[8]; // degrees
    uint32_t turretOnBody[8];

    AirBarrierReference impactExplosion;
    AirBarrierReference deathExplosion;
    uint32_t damageStageFlags[4];
    uint32_t smokeParticleIDs[4];
    uint32_t smokeParticleIndexes[4];
    float smokeX[4], smokeY[4];
    float smokeRate; // per second and stage
    float altitude;
    float topHeight;
    char texts[3][256];

    uint32_t circlesDamageable;
    uint32_t beamDamageable;
    float hitPointsMinimum, hitPointsMaximum;
    uint32_t circleCount;
    uint32_t circleFlags[16];
    float circleX[16], circleY[16];
    float circleRadius[16];
    uint32_t circleDeathFlags[16];
    float beamHalfWidth;
    uint32_t shipDamageFlag;
    float shipDamage;
    uint32_t pushFlag;
    float pushStrength;
    float awarenessDistance;
    uint32_t score;
    uint32_t scorePerLevel;
    uint32_t spareValues[2]; // converted and compared, read by nothing

    uint32_t launchFlag;
    uint32_t launchBayFlags[4];
    uint32_t enemyAircraftIDs[4];
    uint32_t enemyAircraftIndexes[4];
    float launchX[4], launchY[4];
    float launchAngles[4]; // degrees
    float launchInterval;  // seconds

    AirBarrierReference droneSound, impactSound, deathSound, fourthSound, fifthSound;
    uint32_t topMode; // 1 to 6
    float topTurningSpeed, topTurningAcceleration; // degrees per second (squared)
    uint32_t driftFlag;
    float driftSpeedMinimum, driftSpeedMaximum;
    uint32_t spinFlag;
    float spinRateMinimum, spinRateMaximum; // degrees per second
    uint32_t randomSpinDirection;
    float topX, topY;

    uint32_t goodyFlag;
    uint32_t goodySlotFlags[4];
    uint32_t goodyIDs[4];
    uint32_t goodyIndexes[4];
    uint32_t goodyCountMinimum[4], goodyCountMaximum[4];
    uint32_t turretThresholdsFlag;
    uint32_t spareFlag; // validated, converted and compared, read by nothing
    uint32_t solidFlag;
    uint32_t startDistortion, hitDistortion, deathDistortion;
    uint32_t reserved[507];
};

using ABPR = AirBarrierPropertiesResource;
static_assert(sizeof(ABPR) == 3952);
static_assert(offsetof(ABPR, bodyImageFlag) == 0x020);
static_assert(offsetof(ABPR, bodyImage) == 0x028);
static_assert(offsetof(ABPR, topImage) == 0x034);
static_assert(offsetof(ABPR, segmentImage) == 0x040);
static_assert(offsetof(ABPR, frontPostImage) == 0x04C);
static_assert(offsetof(ABPR, rearPostImage) == 0x058);
static_assert(offsetof(ABPR, segmentCount) == 0x05C);
static_assert(offsetof(ABPR, bodyPosition) == 0x068);
static_assert(offsetof(ABPR, turretCount) == 0x070);
static_assert(offsetof(ABPR, turretFlags) == 0x074);
static_assert(offsetof(ABPR, turretIndexes) == 0x0B4);
static_assert(offsetof(ABPR, turretOnBody) == 0x134);
static_assert(offsetof(ABPR, impactExplosion) == 0x154);
static_assert(offsetof(ABPR, deathExplosion) == 0x160);
static_assert(offsetof(ABPR, damageStageFlags) == 0x16C);
static_assert(offsetof(ABPR, smokeParticleIndexes) == 0x18C);
static_assert(offsetof(ABPR, smokeRate) == 0x1BC);
static_assert(offsetof(ABPR, topHeight) == 0x1C4);
static_assert(offsetof(ABPR, texts) == 0x1C8);
static_assert(offsetof(ABPR, circlesDamageable) == 0x4C8);
static_assert(offsetof(ABPR, circleCount) == 0x4D8);
static_assert(offsetof(ABPR, circleFlags) == 0x4DC);
static_assert(offsetof(ABPR, circleX) == 0x51C);
static_assert(offsetof(ABPR, circleRadius) == 0x59C);
static_assert(offsetof(ABPR, circleDeathFlags) == 0x5DC);
static_assert(offsetof(ABPR, beamHalfWidth) == 0x61C);
static_assert(offsetof(ABPR, awarenessDistance) == 0x630);
static_assert(offsetof(ABPR, score) == 0x634);
static_assert(offsetof(ABPR, launchFlag) == 0x644);
static_assert(offsetof(ABPR, enemyAircraftIndexes) == 0x668);
static_assert(offsetof(ABPR, launchInterval) == 0x6A8);
static_assert(offsetof(ABPR, droneSound) == 0x6AC);
static_assert(offsetof(ABPR, fifthSound) == 0x6DC);
static_assert(offsetof(ABPR, topMode) == 0x6E8);
static_assert(offsetof(ABPR, driftFlag) == 0x6F4);
static_assert(offsetof(ABPR, spinFlag) == 0x700);
static_assert(offsetof(ABPR, randomSpinDirection) == 0x70C);
static_assert(offsetof(ABPR, topX) == 0x710);
static_assert(offsetof(ABPR, goodyFlag) == 0x718);
static_assert(offsetof(ABPR, goodyCountMaximum) == 0x75C);
static_assert(offsetof(ABPR, turretThresholdsFlag) == 0x76C);
static_assert(offsetof(ABPR, solidFlag) == 0x774);
static_assert(offsetof(ABPR, deathDistortion) == 0x780);
static_assert(offsetof(ABPR, reserved) == 0x784);

namespace AirBarrierLayout {

constexpr uint8_t kNumber = ResourceLayout::kSwapAlways;
constexpr uint8_t kBytes = ResourceLayout::kText;

using family_layout::Words;
// The eight read slots of a 16-slot circle array, then the eight kept as stored.
consteval ResourceLayout::LayoutField ReadCircles(size_t offset)
{
    return RecordLayout::Field(offset, 4, kNumber, kCircles);
}
consteval ResourceLayout::LayoutField KeptCircles(size_t offset)
{
    return RecordLayout::Field(offset + 4 * kCircles, 4, kBytes, kStoredCircles - kCircles);
}

inline constexpr ResourceLayout::LayoutField kFields[] = {
    RECORD_ARRAY(ABPR, header, kNumber),
    Words(offsetof(ABPR, bodyImageFlag), offsetof(ABPR, bodyImage)),
    RECORD_FIELD(ABPR, bodyImage, kBytes),
    Words(offsetof(ABPR, topImageFlag), offsetof(ABPR, topImage)),
    RECORD_FIELD(ABPR, topImage, kBytes),
    Words(offsetof(ABPR, segmentImageFlag), offsetof(ABPR, segmentImage)),
    RECORD_FIELD(ABPR, segmentImage, kBytes),
    Words(offsetof(ABPR, frontPostImageFlag), offsetof(ABPR, frontPostImage)),
    RECORD_FIELD(ABPR, frontPostImage, kBytes),
    Words(offsetof(ABPR, rearPostImageFlag), offsetof(ABPR, rearPostImage)),
    RECORD_FIELD(ABPR, rearPostImage, kBytes),
    Words(offsetof(ABPR, segmentCount), offsetof(ABPR, texts)),
    RECORD_FIELD(ABPR, texts, kBytes),
    Words(offsetof(ABPR, circlesDamageable), offsetof(ABPR, circleFlags)),
    ReadCircles(offsetof(ABPR, circleFlags)),
    KeptCircles(offsetof(ABPR, circleFlags)),
    ReadCircles(offsetof(ABPR, circleX)),
    KeptCircles(offsetof(ABPR, circleX)),
    ReadCircles(offsetof(ABPR, circleY)),
    KeptCircles(offsetof(ABPR, circleY)),
    ReadCircles(offsetof(ABPR, circleRadius)),
    KeptCircles(offsetof(ABPR, circleRadius)),
    ReadCircles(offsetof(ABPR, circleDeathFlags)),
    KeptCircles(offsetof(ABPR, circleDeathFlags)),
    Words(offsetof(ABPR, beamHalfWidth), offsetof(ABPR, reserved)),
    RECORD_ARRAY(ABPR, reserved, kBytes),
};
static_assert(RecordLayout::Fits(kFields, sizeof(ABPR)));

consteval uint32_t ConvertedBytes()
{
    uint32_t bytes = 0;
    for (size_t i = 1; i < std::size(kFields); i++)
        if (kFields[i].role == kNumber)
            bytes += 4u * kFields[i].count;
    return bytes;
}
// 0x020 to 0x784 less the five image slots, the texts and circle slots 8 to 15.
static_assert(ConvertedBytes() == 0x784 - 0x20 - 5 * 4 - 3 * 256 - 5 * 8 * 4);

inline constexpr std::span<const ResourceLayout::LayoutField> kOwnFields(kFields + 1, std::size(kFields) - 1);

} // namespace AirBarrierLayout

// The loaded sprites of a record, kept beside it.
struct AirBarrierImages
{
    SpriteImage* body = nullptr;
    SpriteImage* top = nullptr;
    SpriteImage* segment = nullptr;
    SpriteImage* frontPost = nullptr;
    SpriteImage* rearPost = nullptr;
};

// The record at every default: header of the current version, the default
// values, IDs and indexes none, circle slots 0 to 7 filled (8 to 15 zero),
// image slots and tail zero.
void MakeDefaultAirBarrierRecord(AirBarrierPropertiesResource* record);

// Applies the validation rules in record order and zeroes the reserved tail;
// true when a value changed (the goody count swaps and the tail do not
// count). A float that is not a number is taken as below every floor.
bool ValidateAirBarrierRecord(AirBarrierPropertiesResource* record);

// The editor's duplicate test: every stored field from 0x20 to 0x780 but the
// image slots, the turret, explosion, particle, enemy aircraft and sound index
// words and circle slots 8 to 15; the texts as zero-terminated strings.
bool SameAirBarrierValues(const AirBarrierPropertiesResource& a, const AirBarrierPropertiesResource& b);
