// The stored record of one kind of ground unit, 'EGND' (IDs 1000 to 1100): a
// vehicle or installation with a body and a rotating top, up to eight turrets,
// collision circles, damage stages that smoke, a wreck, explosions and sounds,
// launch bays for enemy aircraft, flak, a searchlight, its path and top
// motion, and the goodies it drops.
//
// One struct in file order and one field table, shared by the manager's
// reader and byte-order conversion, the data builder and the tests. Every
// field is a 32-bit word but the three texts. 99999999 means none in every ID
// and index.
//
// The five image words are slots of the stored layout that an old 32-bit
// build kept its loaded sprite pointers in. A pointer does not fit there: the
// loaded sprites are kept beside the record (GroundUnitImages) and the slots
// are zeroed at load.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "FamilyRecordLayout.h"
#include "PlatformFolders.h" // FourCharCode
#include "RecordLayout.h"

class SpriteImage;

namespace GroundUnitLayout {
constexpr uint32_t kNone = 99999999;
constexpr uint32_t kType = FourCharCode("EGND");
constexpr uint32_t kFirstID = 1000;
constexpr uint32_t kLastID = 1100;
constexpr uint32_t kCapacity = 100;
constexpr uint32_t kTurrets = 8;
constexpr uint32_t kDamageStages = 4;
constexpr uint32_t kCircles = 16;
// Circles 0 to count - 1 are considered; the last array entry never is.
constexpr uint32_t kMaximumCircleCount = 15;
constexpr uint32_t kBays = 4;
constexpr uint32_t kGoodies = 4;
constexpr uint32_t kReservedWords = 457;
constexpr uint32_t kHighestTopMode = 6;
constexpr uint32_t kHighestPathType = 9;
constexpr uint32_t kHighestFlakAimMode = 3;
constexpr uint32_t kHighestDistortion = 43;
} // namespace GroundUnitLayout

// The 3772-byte record, in file order.
struct GroundUnitPropertiesResource
{
    uint32_t header[8];

    uint32_t bodyImageFlag, bodyImageID;
    uint32_t bodyImage; // image slot: zeroed at load
    uint32_t topImageFlag, topImageID;
    uint32_t topImage; // image slot
    uint32_t bodyWreckImageFlag, bodyWreckImageID;
    uint32_t bodyWreckImage; // image slot
    uint32_t topWreckImageFlag, topWreckImageID;
    uint32_t topWreckImage; // image slot

    uint32_t turretCount; // set at load: the slots whose turret ID resolved
    uint32_t turretFlag[8];
    uint32_t turretID[8];
    uint32_t turretIndex[8];
    float turretX[8], turretY[8];
    float turretAngle[8]; // degrees, added to the body's or the top's heading
    uint32_t turretOnBody[8];

    uint32_t impactExplosionFlag, impactExplosionID, impactExplosionIndex;
    uint32_t deathExplosionFlag, deathExplosionID, deathExplosionIndex;

    uint32_t damageStageFlag[4];
    uint32_t damageStageParticleID[4];
    uint32_t damageStageParticleIndex[4];
    float damageStageX[4], damageStageY[4];
    float smokeRate; // particles per second per smoking stage
    float bodyHeight;

    char text1[256], text2[256], text3[256];

    float hitPointsMinimum, hitPointsMaximum;
    uint32_t collisionCircleCount;
    uint32_t circleFlag[16];
    float circleX[16], circleY[16], circleRadius[16];
    uint32_t circleDeathExplosionFlag[16];
    float awarenessDistance;
    uint32_t destructionScore, destructionScorePerLevel;
    uint32_t spareWord1, spareWord2; // converted and compared, read by nothing

    uint32_t launchFlag;
    uint32_t bayFlag[4];
    uint32_t bayAircraftID[4];
    uint32_t bayAircraftIndex[4];
    float bayX[4], bayY[4];
    float bayAngle[4]; // degrees, added to the body's heading
    float launchInterval; // seconds between launches of one bay

    uint32_t droneSoundFlag, droneSoundID, droneSoundIndex;
    uint32_t impactSoundFlag, impactSoundID, impactSoundIndex;
    uint32_t deathSoundFlag, deathSoundID, deathSoundIndex;
    uint32_t fourthSoundFlag, fourthSoundID, fourthSoundIndex; // resolved and listed, never played

    uint32_t topMode; // 1 to 6
    float topTurningSpeed, topTurningAcceleration; // degrees per second (squared)
    uint32_t pathType; // 1 to 9
    float speed;
    float roamingTurningSpeed; // degrees per second
    float spareValue1, spareValue2; // kept non-negative, read by nothing
    float topX, topY, topHeight;

    uint32_t goodyDropFlag;
    uint32_t goodyFlag[4];
    uint32_t goodyID[4];
    uint32_t goodyIndex[4];
    uint32_t goodyMinimum[4], goodyMaximum[4];
    uint32_t turretThresholdsFlag;

    uint32_t flakFlag, flakParticleID, flakParticleIndex;
    float flakParticleRate, flakRadius;
    float flakTimeMinimum, flakTimeMaximum;
    float flakDamage; // per second inside a burst
    uint32_t flakSoundID, flakSoundIndex;
    float flakPauseMinimum, flakPauseMaximum;
    float reachMinimum, reachMaximum;

    uint32_t searchlightFlag, searchlightImageID;
    uint32_t searchlightImageIndex; // none when the image does not resolve, otherwise as stored
    uint32_t searchlightImage;      // image slot
    float searchlightIntensity;
    float sweepMinimum, sweepMaximum;         // degrees
    float sweepTimeMinimum, sweepTimeMaximum; // seconds
    uint32_t flakAimMode; // 1 to 3
    float flakRange, searchlightRange;
    uint32_t searchlightSoundID, searchlightSoundIndex;
    uint32_t spareFlag;
    uint32_t deathDistortion; // distortion preset, 0 none
    uint32_t reserved[457];
};

using GUPR = GroundUnitPropertiesResource;
static_assert(sizeof(GUPR) == 3772);
static_assert(offsetof(GUPR, bodyImageFlag) == 0x020);
static_assert(offsetof(GUPR, bodyImage) == 0x028);
static_assert(offsetof(GUPR, topImage) == 0x034);
static_assert(offsetof(GUPR, bodyWreckImage) == 0x040);
static_assert(offsetof(GUPR, topWreckImage) == 0x04C);
static_assert(offsetof(GUPR, turretCount) == 0x050);
static_assert(offsetof(GUPR, turretFlag) == 0x054);
static_assert(offsetof(GUPR, turretIndex) == 0x094);
static_assert(offsetof(GUPR, turretAngle) == 0x0F4);
static_assert(offsetof(GUPR, turretOnBody) == 0x114);
static_assert(offsetof(GUPR, impactExplosionFlag) == 0x134);
static_assert(offsetof(GUPR, deathExplosionIndex) == 0x148);
static_assert(offsetof(GUPR, damageStageFlag) == 0x14C);
static_assert(offsetof(GUPR, damageStageY) == 0x18C);
static_assert(offsetof(GUPR, smokeRate) == 0x19C);
static_assert(offsetof(GUPR, bodyHeight) == 0x1A0);
static_assert(offsetof(GUPR, text1) == 0x1A4);
static_assert(offsetof(GUPR, text3) == 0x3A4);
static_assert(offsetof(GUPR, hitPointsMinimum) == 0x4A4);
static_assert(offsetof(GUPR, collisionCircleCount) == 0x4AC);
static_assert(offsetof(GUPR, circleFlag) == 0x4B0);
static_assert(offsetof(GUPR, circleRadius) == 0x570);
static_assert(offsetof(GUPR, circleDeathExplosionFlag) == 0x5B0);
static_assert(offsetof(GUPR, awarenessDistance) == 0x5F0);
static_assert(offsetof(GUPR, destructionScore) == 0x5F4);
static_assert(offsetof(GUPR, spareWord1) == 0x5FC);
static_assert(offsetof(GUPR, launchFlag) == 0x604);
static_assert(offsetof(GUPR, bayFlag) == 0x608);
static_assert(offsetof(GUPR, bayAngle) == 0x658);
static_assert(offsetof(GUPR, launchInterval) == 0x668);
static_assert(offsetof(GUPR, droneSoundFlag) == 0x66C);
static_assert(offsetof(GUPR, fourthSoundIndex) == 0x698);
static_assert(offsetof(GUPR, topMode) == 0x69C);
static_assert(offsetof(GUPR, pathType) == 0x6A8);
static_assert(offsetof(GUPR, speed) == 0x6AC);
static_assert(offsetof(GUPR, spareValue1) == 0x6B4);
static_assert(offsetof(GUPR, topX) == 0x6BC);
static_assert(offsetof(GUPR, topHeight) == 0x6C4);
static_assert(offsetof(GUPR, goodyDropFlag) == 0x6C8);
static_assert(offsetof(GUPR, goodyMinimum) == 0x6FC);
static_assert(offsetof(GUPR, goodyMaximum) == 0x70C);
static_assert(offsetof(GUPR, turretThresholdsFlag) == 0x71C);
static_assert(offsetof(GUPR, flakFlag) == 0x720);
static_assert(offsetof(GUPR, flakParticleRate) == 0x72C);
static_assert(offsetof(GUPR, flakDamage) == 0x73C);
static_assert(offsetof(GUPR, flakSoundID) == 0x740);
static_assert(offsetof(GUPR, flakPauseMinimum) == 0x748);
static_assert(offsetof(GUPR, reachMaximum) == 0x754);
static_assert(offsetof(GUPR, searchlightFlag) == 0x758);
static_assert(offsetof(GUPR, searchlightImageIndex) == 0x760);
static_assert(offsetof(GUPR, searchlightImage) == 0x764);
static_assert(offsetof(GUPR, searchlightIntensity) == 0x768);
static_assert(offsetof(GUPR, flakAimMode) == 0x77C);
static_assert(offsetof(GUPR, flakRange) == 0x780);
static_assert(offsetof(GUPR, searchlightSoundID) == 0x788);
static_assert(offsetof(GUPR, spareFlag) == 0x790);
static_assert(offsetof(GUPR, deathDistortion) == 0x794);
static_assert(offsetof(GUPR, reserved) == 0x798);

namespace GroundUnitLayout {

constexpr uint8_t kNumber = ResourceLayout::kSwapAlways;
constexpr uint8_t kBytes = ResourceLayout::kText;

using family_layout::Words;

// Every word from 0x20 to 0x794 is converted except the five image slots and
// the three texts.
inline constexpr ResourceLayout::LayoutField kFields[] = {
    RECORD_ARRAY(GUPR, header, kNumber),
    Words(offsetof(GUPR, bodyImageFlag), offsetof(GUPR, bodyImage)),
    RECORD_FIELD(GUPR, bodyImage, kBytes),
    Words(offsetof(GUPR, topImageFlag), offsetof(GUPR, topImage)),
    RECORD_FIELD(GUPR, topImage, kBytes),
    Words(offsetof(GUPR, bodyWreckImageFlag), offsetof(GUPR, bodyWreckImage)),
    RECORD_FIELD(GUPR, bodyWreckImage, kBytes),
    Words(offsetof(GUPR, topWreckImageFlag), offsetof(GUPR, topWreckImage)),
    RECORD_FIELD(GUPR, topWreckImage, kBytes),
    Words(offsetof(GUPR, turretCount), offsetof(GUPR, text1)),
    RECORD_ARRAY(GUPR, text1, kBytes),
    RECORD_ARRAY(GUPR, text2, kBytes),
    RECORD_ARRAY(GUPR, text3, kBytes),
    Words(offsetof(GUPR, hitPointsMinimum), offsetof(GUPR, searchlightImage)),
    RECORD_FIELD(GUPR, searchlightImage, kBytes),
    Words(offsetof(GUPR, searchlightIntensity), offsetof(GUPR, reserved)),
    RECORD_ARRAY(GUPR, reserved, kBytes),
};
static_assert(RecordLayout::Fits(kFields, sizeof(GUPR)));

// 0x20 to 0x794 inclusive is 478 words, less 5 image slots and 192 text words.
static_assert(family_layout::ConvertedWords(kFields) == 478 - 5 - 192);

inline constexpr std::span<const ResourceLayout::LayoutField> kOwnFields(kFields + 1, std::size(kFields) - 1);

} // namespace GroundUnitLayout

// The loaded sprites of a record, kept beside it.
struct GroundUnitImages
{
    SpriteImage* body = nullptr;
    SpriteImage* top = nullptr;
    SpriteImage* bodyWreck = nullptr;
    SpriteImage* topWreck = nullptr;
    SpriteImage* searchlight = nullptr;
};

// The record at every default: header of the current version, the default
// values, IDs and indexes none, image slots and tail zero. Not validated (its
// hit points stay 0 until a reader validates it).
void MakeDefaultGroundUnitRecord(GroundUnitPropertiesResource* record);

// Applies the validation rules in record order and zeroes the reserved tail;
// true when a value other than the tail changed. A float that is not a number
// is taken as below every floor.
bool ValidateGroundUnitRecord(GroundUnitPropertiesResource* record);

// The editor's duplicate test: the stored content without the header, the
// index words other than the goodies' and the image slots.
bool SameGroundUnitValues(const GroundUnitPropertiesResource& a, const GroundUnitPropertiesResource& b);
