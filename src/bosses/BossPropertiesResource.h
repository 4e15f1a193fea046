// The stored record of one kind of air boss, 'BOSS' (IDs 1000 to 1050): its
// body and sixteen overlay images, sixteen turret mounts, sixteen collision
// circles, damage spots, its flight numbers, sounds, the split into further
// air bosses and enemy aircraft, goodies, pilot radio, the dying sequence,
// distortions and eight particle emitters.
//
// One struct in file order and one field table, shared by the manager's
// reader and byte-order conversion, the data builder and the tests. Every
// field is a 32-bit word except the six texts. 99999999 means none in every
// ID and index. Offsets are in the boss's frame: x to the right of the
// heading, y along it.
//
// The seventeen image words are slots of the stored layout that an old 32-bit
// build kept its loaded sprite pointers in. A pointer does not fit there: the
// loaded sprites are kept beside the record (BossImages) and the slots are
// zeroed at load.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "FamilyRecordLayout.h"
#include "PlatformFolders.h" // FourCharCode
#include "RecordLayout.h"

class SpriteImage;

namespace BossLayout {
constexpr uint32_t kNone = 99999999;
constexpr uint32_t kType = FourCharCode("BOSS");
constexpr uint32_t kFirstID = 1000;
constexpr uint32_t kLastID = 1050;
constexpr uint32_t kCapacity = 50;
constexpr uint32_t kOverlays = 16;
constexpr uint32_t kTurrets = 16;
constexpr uint32_t kCircles = 16;
constexpr uint32_t kLastUsableCircleCount = 15;
constexpr uint32_t kSpotKinds = 4;
constexpr uint32_t kSplits = 8;
constexpr uint32_t kGoodies = 4;
constexpr uint32_t kRadioEntries = 4;
constexpr uint32_t kEmitters = 8;
constexpr uint32_t kTextLength = 256;
constexpr uint32_t kShortTextLength = 64;
constexpr uint32_t kReservedWords = 399;
constexpr uint32_t kLastDistortionPreset = 43;
} // namespace BossLayout

// A flagged reference to a resource of another manager.
struct BossReference
{
    uint32_t flag, id, index;
};

// The 5260-byte record, in file order.
struct BossPropertiesResource
{
    // The type its references are renumbered under (see FamilyRecordManager).
    static constexpr uint32_t kType = BossLayout::kType;

    uint32_t header[8];

    uint32_t baseImageFlag, baseImageID;
    uint32_t baseImage; // image slot: zeroed at load
    uint32_t impactExplosionFlag, impactExplosionID, impactExplosionIndex;
    uint32_t deathExplosionFlag, deathExplosionID, deathExplosionIndex;
    uint32_t overlaysPresent, overlayCount; // recounted at load

    uint32_t overlayFlag[16];
    uint32_t overlayImageID[16];
    uint32_t overlayImage[16]; // image slots
    float overlayX[16], overlayY[16];
    float overlayAngle[16];    // degrees
    float overlayAltitude[16]; // 0: drawn flat

    uint32_t turretCount; // recounted at load
    uint32_t turretFlag[16];
    uint32_t turretID[16];
    uint32_t turretIndex[16];
    float turretX[16], turretY[16];
    float turretAngle[16]; // degrees
    float turretAltitude[16];
    uint32_t turretLossFlag;

    uint32_t damageStageFlag[4];
    uint32_t damageSpotParticleID[4];
    uint32_t damageSpotParticleIndex[4];
    float damageSpotRate; // per second at full complexity
    uint32_t damageSpotMaximum;
    float altitude;
    float minimumHitPoints, maximumHitPoints;

    uint32_t circleCount;
    uint32_t circleFlag[16];
    float circleX[16], circleY[16];
    float circleRadius[16];
    uint32_t circleDeathFlag[16];

    float awarenessDistance;
    float minimumSpeed, maximumSpeed;
    float minimumTurnRate, maximumTurnRate;                 // degrees per second
    float minimumTurnAcceleration, maximumTurnAcceleration; // degrees per second squared
    float minimumWanderAngle, maximumWanderAngle;           // degrees
    float minimumSpare, maximumSpare;

    BossReference sound1, impactSound, deathSound, ambientSound, destructionSound;

    uint32_t splitFlag;
    uint32_t bossSplitFlag[8];
    uint32_t bossSplitID[8];
    uint32_t bossSplitIndex[8];
    float bossSplitX[8], bossSplitY[8];
    float bossSplitMinimumHeading[8], bossSplitMaximumHeading[8]; // degrees
    uint32_t aircraftSplitFlag[8];
    uint32_t aircraftSplitID[8];
    uint32_t aircraftSplitIndex[8];
    float aircraftSplitX[8], aircraftSplitY[8];
    float aircraftSplitMinimumHeading[8], aircraftSplitMaximumHeading[8];
    uint32_t maximumGeneration;

    char text1[256], text2[256];
    char text3[256]; // the pilot name's second part
    char text4[256]; // the pilot name's first part
    char text5[256];

    uint32_t baseScore, scorePerLevel;
    float collisionDamage;
    uint32_t goodyFlag;
    uint32_t goodySlotFlag[4];
    uint32_t goodyID[4];
    uint32_t goodyIndex[4];
    uint32_t goodyMinimumCount[4], goodyMaximumCount[4];

    uint32_t pilotFlag;
    uint32_t pilotPortrait; // HudEnemyType
    BossReference radio[4]; // greeting, out of view, taunt, last word
    float minimumRadioPause, maximumRadioPause;

    uint32_t dyingSequenceFlag;
    uint32_t secondDeathExplosionID, secondDeathExplosionIndex;
    float dyingTime;
    BossReference preDeathExplosion;
    BossReference finalSound;
    BossReference arrivalSound;
    uint32_t spareFlag;
    char text6[64];
    uint32_t startDistortion, dyingDistortion, destructionDistortion;

    uint32_t emitterParticleID[8];
    uint32_t emitterParticleIndex[8];
    float emitterRate[8];
    float emitterX[8], emitterY[8];
    uint32_t reserved[399];
};

using BPR = BossPropertiesResource;
static_assert(sizeof(BossReference) == 12);
static_assert(sizeof(BPR) == 5260);
static_assert(offsetof(BPR, baseImageFlag) == 0x020);
static_assert(offsetof(BPR, baseImage) == 0x028);
static_assert(offsetof(BPR, impactExplosionFlag) == 0x02C);
static_assert(offsetof(BPR, deathExplosionIndex) == 0x040);
static_assert(offsetof(BPR, overlaysPresent) == 0x044);
static_assert(offsetof(BPR, overlayFlag) == 0x04C);
static_assert(offsetof(BPR, overlayImageID) == 0x08C);
static_assert(offsetof(BPR, overlayImage) == 0x0CC);
static_assert(offsetof(BPR, overlayX) == 0x10C);
static_assert(offsetof(BPR, overlayAltitude) == 0x1CC);
static_assert(offsetof(BPR, turretCount) == 0x20C);
static_assert(offsetof(BPR, turretID) == 0x250);
static_assert(offsetof(BPR, turretIndex) == 0x290);
static_assert(offsetof(BPR, turretAltitude) == 0x390);
static_assert(offsetof(BPR, turretLossFlag) == 0x3D0);
static_assert(offsetof(BPR, damageSpotParticleID) == 0x3E4);
static_assert(offsetof(BPR, damageSpotRate) == 0x404);
static_assert(offsetof(BPR, altitude) == 0x40C);
static_assert(offsetof(BPR, circleCount) == 0x418);
static_assert(offsetof(BPR, circleRadius) == 0x4DC);
static_assert(offsetof(BPR, circleDeathFlag) == 0x51C);
static_assert(offsetof(BPR, awarenessDistance) == 0x55C);
static_assert(offsetof(BPR, maximumSpare) == 0x584);
static_assert(offsetof(BPR, sound1) == 0x588);
static_assert(offsetof(BPR, destructionSound) == 0x5B8);
static_assert(offsetof(BPR, splitFlag) == 0x5C4);
static_assert(offsetof(BPR, bossSplitID) == 0x5E8);
static_assert(offsetof(BPR, bossSplitIndex) == 0x608);
static_assert(offsetof(BPR, bossSplitMaximumHeading) == 0x688);
static_assert(offsetof(BPR, aircraftSplitFlag) == 0x6A8);
static_assert(offsetof(BPR, aircraftSplitID) == 0x6C8);
static_assert(offsetof(BPR, aircraftSplitMaximumHeading) == 0x768);
static_assert(offsetof(BPR, maximumGeneration) == 0x788);
static_assert(offsetof(BPR, text1) == 0x78C);
static_assert(offsetof(BPR, text3) == 0x98C);
static_assert(offsetof(BPR, text4) == 0xA8C);
static_assert(offsetof(BPR, baseScore) == 0xC8C);
static_assert(offsetof(BPR, collisionDamage) == 0xC94);
static_assert(offsetof(BPR, goodyID) == 0xCAC);
static_assert(offsetof(BPR, goodyMaximumCount) == 0xCDC);
static_assert(offsetof(BPR, pilotFlag) == 0xCEC);
static_assert(offsetof(BPR, radio) == 0xCF4);
static_assert(offsetof(BPR, minimumRadioPause) == 0xD24);
static_assert(offsetof(BPR, dyingSequenceFlag) == 0xD2C);
static_assert(offsetof(BPR, dyingTime) == 0xD38);
static_assert(offsetof(BPR, preDeathExplosion) == 0xD3C);
static_assert(offsetof(BPR, finalSound) == 0xD48);
static_assert(offsetof(BPR, arrivalSound) == 0xD54);
static_assert(offsetof(BPR, spareFlag) == 0xD60);
static_assert(offsetof(BPR, text6) == 0xD64);
static_assert(offsetof(BPR, startDistortion) == 0xDA4);
static_assert(offsetof(BPR, emitterParticleID) == 0xDB0);
static_assert(offsetof(BPR, emitterRate) == 0xDF0);
static_assert(offsetof(BPR, emitterY) == 0xE30);
static_assert(offsetof(BPR, reserved) == 0xE50);

namespace BossLayout {

constexpr uint8_t kNumber = ResourceLayout::kSwapAlways;
constexpr uint8_t kBytes = ResourceLayout::kText;

using family_layout::Words;

// Every word is converted except the image slots, the texts and the
// reserved tail.
inline constexpr ResourceLayout::LayoutField kFields[] = {
    RECORD_ARRAY(BPR, header, kNumber),
    Words(offsetof(BPR, baseImageFlag), offsetof(BPR, baseImage)),
    RECORD_FIELD(BPR, baseImage, kBytes),
    Words(offsetof(BPR, impactExplosionFlag), offsetof(BPR, overlayImage)),
    RECORD_ARRAY(BPR, overlayImage, kBytes),
    Words(offsetof(BPR, overlayX), offsetof(BPR, text1)),
    RecordLayout::Field(offsetof(BPR, text1), 1, kBytes, 5 * kTextLength),
    Words(offsetof(BPR, baseScore), offsetof(BPR, text6)),
    RECORD_ARRAY(BPR, text6, kBytes),
    Words(offsetof(BPR, startDistortion), offsetof(BPR, reserved)),
    RECORD_ARRAY(BPR, reserved, kBytes),
};
static_assert(RecordLayout::Fits(kFields, sizeof(BPR)));

// 5260 bytes less the header, 17 image slots, 1344 bytes of text and the tail.
static_assert(family_layout::ConvertedWords(kFields) == (5260 - 32 - 17 * 4 - 5 * 256 - 64 - 399 * 4) / 4);

inline constexpr std::span<const ResourceLayout::LayoutField> kOwnFields(kFields + 1, std::size(kFields) - 1);

} // namespace BossLayout

// The loaded sprites of a record, kept beside it (see the note at the top).
struct BossImages
{
    SpriteImage* base = nullptr;
    SpriteImage* overlay[BossLayout::kOverlays] = {};
};

// The record at every default: header of the current version, the default
// values of each field, IDs and indexes none, image slots, texts and tail zero.
void MakeDefaultBossRecord(BossPropertiesResource* record);

// Applies the validation rules in record order, zeroes the reserved tail and
// terminates text 6; true when a rule changed a field (the reordering of a
// goody count range is not counted). A float that is not a number is taken as
// below every floor.
bool ValidateBossRecord(BossPropertiesResource* record);

// True when two records hold the same values as the editor's duplicate test
// takes them: texts compared as texts; the image slots, the indexes filled at
// load (the emitters' excepted), the boss split slots and the reserved tail
// left out.
bool SameBossValues(const BossPropertiesResource& a, const BossPropertiesResource& b);

// The length of a stored text, never past the end of its field.
size_t BossTextLength(const char* text, size_t fieldLength);
