// The stored record of one kind of enemy aircraft, 'EAIR' (IDs 1000 to 1250):
// its images, primary and bomb weapons, impact and death explosions, damage
// smoke, glow, names, hit points, collision circles, speed and turning, the
// decisions and maneuvers it may fly with their timings, formation joining,
// score, sounds, carrier bombing and its screen-distortion presets.
//
// One struct in file order and one field table, shared by the manager's reader
// and byte-order conversion, the data builder and the tests. Every field is a
// 32-bit word (an unsigned integer or a float) or a 256-byte text. 99999999
// means none in every ID and index.
//
// The five image words are slots of the stored layout that an old 32-bit
// build kept its loaded sprite pointers in. A pointer does not fit there: the
// loaded sprites are kept beside the record (EnemyAircraftImages), travel with
// the copy an aircraft takes at start, and the slots are zeroed at load.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "EnemyCraftRecord.h"
#include "FamilyRecordLayout.h"
#include "PlatformFolders.h" // FourCharCode
#include "RecordLayout.h"

namespace EnemyAircraftLayout {
using namespace EnemyCraftLayout;
constexpr uint32_t kType = FourCharCode("EAIR");
constexpr uint32_t kFirstID = 1000;
constexpr uint32_t kLastID = 1250;
constexpr uint32_t kCapacity = 250;
constexpr uint32_t kReservedWords = 442;
} // namespace EnemyAircraftLayout

// The 3680-byte record, in file order.
struct EnemyAircraftPropertiesResource
{
    uint32_t header[8];

    uint32_t hasNormalImage;
    uint32_t normalImageID;
    uint32_t normalImage; // image slot: zeroed at load
    uint32_t hasRollingImage;
    uint32_t rollingImageID;
    uint32_t rollingImage;
    uint32_t rollingFrameCount;
    uint32_t hasFullRollImage;
    uint32_t fullRollImageID;
    uint32_t fullRollImage;
    uint32_t fullRollFrameCount;
    uint32_t hasLoopingImage;
    uint32_t loopingImageID;
    uint32_t loopingImage;
    uint32_t loopingFrameCount;
    uint32_t spareImageWords[4];

    uint32_t hasPrimaryWeapon;
    uint32_t primaryWeaponID;
    uint32_t primaryWeaponIndex;
    uint32_t hasImpactExplosion;
    uint32_t impactExplosionID;
    uint32_t impactExplosionIndex;
    uint32_t hasDeathExplosion;
    uint32_t deathExplosionID;
    uint32_t deathExplosionIndex;
    uint32_t hasDamageSmoke;
    uint32_t damageSmokeParticleID;
    uint32_t damageSmokeParticleIndex;
    float damageSmokeRate;
    uint32_t hasSecondSmokePoint;
    uint32_t hasThirdSmokePoint;
    float smokePoint1X, smokePoint1Y;
    float smokePoint2X, smokePoint2Y;
    float smokePoint3X, smokePoint3Y;

    uint32_t hasGlow;
    uint32_t glowImageID;
    uint32_t glowImage;
    float glowOffsetX, glowOffsetY;
    float glowRed, glowGreen, glowBlue;

    char manufacturerName[256];
    char modelName[256];
    char nickname[256];

    float minHitPoints;
    float maxHitPoints;
    uint32_t collisionCircleCount;
    uint32_t collisionCircleEnabled[32];
    float collisionCircleX[32];
    float collisionCircleY[32];
    float collisionCircleRadius[32];

    float minSpeed;
    float maxSpeed;
    float turnRate;         // degrees per second
    float turnAcceleration; // degrees per second squared
    float awarenessDistance;
    uint32_t canHuntBehind;
    uint32_t canHuntDirect;
    uint32_t canWander;
    uint32_t canFlee;
    uint32_t canRoll;
    uint32_t canLoop;
    uint32_t canInvert;
    uint32_t canBank;
    uint32_t spareManeuverFlag;
    uint32_t canProgrammedTurns[5];
    float decisionInterval;
    float rollHalfTime;
    float loopHalfTime;
    float invertHalfTime;
    float bankHalfTime;
    uint32_t formationEnabled;
    float formationChance;
    float deathFadeTime;
    uint32_t destructionScore;
    uint32_t destructionScorePerLevel;

    uint32_t hasDroneSound, hasImpactSound, hasDeathSound;
    uint32_t droneSoundID, impactSoundID, deathSoundID;
    uint32_t droneSoundIndex, impactSoundIndex, deathSoundIndex;
    uint32_t collisionCircleExplodes[32];
    float rollPauseTime;
    float loopPauseTime;
    float invertPauseTime;
    float bankPauseTime;
    uint32_t hasRollSound, hasLoopSound, hasCrashSound;
    uint32_t rollSoundID, loopSoundID, crashSoundID;
    uint32_t rollSoundIndex, loopSoundIndex, crashSoundIndex;

    float collisionDamage;
    uint32_t aimMode; // 1 straight, 2 aimed, 3 predictive
    uint32_t hasBombWeapon;
    uint32_t bombWeaponID;
    uint32_t bombWeaponIndex;
    float bombChancePhase1, bombChancePhase2, bombChancePhase3;
    uint32_t formationSameTypeOnly;
    uint32_t formationSpeedMatch;
    float formationSpeedTolerance;
    uint32_t hiddenFromRadar;
    uint32_t spareFlag2;
    uint32_t startDistortion;
    uint32_t hitDistortion;
    uint32_t destructionDistortion;
    uint32_t reserved[442];
};

using EAR = EnemyAircraftPropertiesResource;
static_assert(sizeof(EAR) == 3680);
static_assert(offsetof(EAR, hasNormalImage) == 0x020);
static_assert(offsetof(EAR, normalImage) == 0x028);
static_assert(offsetof(EAR, rollingImage) == 0x034);
static_assert(offsetof(EAR, fullRollImage) == 0x044);
static_assert(offsetof(EAR, loopingImage) == 0x054);
static_assert(offsetof(EAR, spareImageWords) == 0x05C);
static_assert(offsetof(EAR, hasPrimaryWeapon) == 0x06C);
static_assert(offsetof(EAR, damageSmokeRate) == 0x09C);
static_assert(offsetof(EAR, smokePoint3Y) == 0x0BC);
static_assert(offsetof(EAR, glowImage) == 0x0C8);
static_assert(offsetof(EAR, glowBlue) == 0x0DC);
static_assert(offsetof(EAR, manufacturerName) == 0x0E0);
static_assert(offsetof(EAR, nickname) == 0x2E0);
static_assert(offsetof(EAR, minHitPoints) == 0x3E0);
static_assert(offsetof(EAR, collisionCircleEnabled) == 0x3EC);
static_assert(offsetof(EAR, collisionCircleX) == 0x46C);
static_assert(offsetof(EAR, collisionCircleY) == 0x4EC);
static_assert(offsetof(EAR, collisionCircleRadius) == 0x56C);
static_assert(offsetof(EAR, minSpeed) == 0x5EC);
static_assert(offsetof(EAR, awarenessDistance) == 0x5FC);
static_assert(offsetof(EAR, canHuntBehind) == 0x600);
static_assert(offsetof(EAR, canBank) == 0x61C);
static_assert(offsetof(EAR, canProgrammedTurns) == 0x624);
static_assert(offsetof(EAR, decisionInterval) == 0x638);
static_assert(offsetof(EAR, bankHalfTime) == 0x648);
static_assert(offsetof(EAR, formationEnabled) == 0x64C);
static_assert(offsetof(EAR, destructionScorePerLevel) == 0x65C);
static_assert(offsetof(EAR, hasDroneSound) == 0x660);
static_assert(offsetof(EAR, droneSoundID) == 0x66C);
static_assert(offsetof(EAR, deathSoundIndex) == 0x680);
static_assert(offsetof(EAR, collisionCircleExplodes) == 0x684);
static_assert(offsetof(EAR, rollPauseTime) == 0x704);
static_assert(offsetof(EAR, hasRollSound) == 0x714);
static_assert(offsetof(EAR, crashSoundIndex) == 0x734);
static_assert(offsetof(EAR, collisionDamage) == 0x738);
static_assert(offsetof(EAR, aimMode) == 0x73C);
static_assert(offsetof(EAR, bombWeaponIndex) == 0x748);
static_assert(offsetof(EAR, bombChancePhase3) == 0x754);
static_assert(offsetof(EAR, formationSpeedTolerance) == 0x760);
static_assert(offsetof(EAR, hiddenFromRadar) == 0x764);
static_assert(offsetof(EAR, destructionDistortion) == 0x774);
static_assert(offsetof(EAR, reserved) == 0x778);

namespace EnemyAircraftLayout {

constexpr uint8_t kNumber = ResourceLayout::kSwapAlways;
constexpr uint8_t kBytes = ResourceLayout::kText;

using family_layout::Words;

// Every word from 0x20 to the reserved tail is converted, except the texts and
// the five image slots (which hold nothing once loaded).
inline constexpr ResourceLayout::LayoutField kFields[] = {
    RECORD_ARRAY(EAR, header, kNumber),
    Words(offsetof(EAR, hasNormalImage), offsetof(EAR, normalImage)),
    RECORD_FIELD(EAR, normalImage, kBytes),
    Words(offsetof(EAR, hasRollingImage), offsetof(EAR, rollingImage)),
    RECORD_FIELD(EAR, rollingImage, kBytes),
    Words(offsetof(EAR, rollingFrameCount), offsetof(EAR, fullRollImage)),
    RECORD_FIELD(EAR, fullRollImage, kBytes),
    Words(offsetof(EAR, fullRollFrameCount), offsetof(EAR, loopingImage)),
    RECORD_FIELD(EAR, loopingImage, kBytes),
    // Frame count, spare words, weapons, explosions, smoke and the glow's flag and ID.
    Words(offsetof(EAR, loopingFrameCount), offsetof(EAR, glowImage)),
    RECORD_FIELD(EAR, glowImage, kBytes),
    Words(offsetof(EAR, glowOffsetX), offsetof(EAR, manufacturerName)),
    RECORD_FIELD(EAR, manufacturerName, kBytes),
    RECORD_FIELD(EAR, modelName, kBytes),
    RECORD_FIELD(EAR, nickname, kBytes),
    // Hit points, circles, flight, maneuvers, sounds, carrier runs, distortions.
    Words(offsetof(EAR, minHitPoints), offsetof(EAR, reserved)),
    RECORD_ARRAY(EAR, reserved, kBytes),
};
static_assert(RecordLayout::Fits(kFields, sizeof(EAR)));

// The record's own fields (the versioned header is converted when checked).
inline constexpr std::span<const ResourceLayout::LayoutField> kOwnFields(kFields + 1, std::size(kFields) - 1);

} // namespace EnemyAircraftLayout

// The loaded sprites of a record, kept beside it (see the note at the top).
struct EnemyAircraftImages : EnemyCraftImages
{
    SpriteImage* fullRollImage = nullptr;
    SpriteImage* loopingImage = nullptr;
};

// The record at every default: header of the current version, flags off, IDs
// and indexes none, names empty, circles of radius 16, tail zero.
void MakeDefaultEnemyAircraftRecord(EnemyAircraftPropertiesResource* record);

// Applies the validation rules in record order and zeroes the reserved tail;
// true when a value other than the tail changed. A float that is not a number
// is taken as below every floor.
bool ValidateEnemyAircraftRecord(EnemyAircraftPropertiesResource* record);

// True when two records hold the same values, the image slots, the indexes
// filled at load and the reserved tail left out, the texts compared as texts.
bool SameEnemyAircraftValues(const EnemyAircraftPropertiesResource& a, const EnemyAircraftPropertiesResource& b);

// The display name of the kind: "manufacturer model (nickname)", a missing
// part and its separator left out; at most `size` bytes with the terminator.
void ComposeEnemyAircraftName(const EnemyAircraftPropertiesResource& record, char* name, size_t size);
