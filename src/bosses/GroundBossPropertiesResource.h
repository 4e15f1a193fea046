// The stored record of one kind of ground boss, 'EGBS' (IDs 1000 to 1100): a
// hull that moves along a pattern with a turning top on it, up to eight
// turrets and eight tentacles on either part, sixteen detail sprites, fifteen
// collision circles, four launch bays, an attack (flak bursts near the player)
// and a glow (a sweeping searchlight beam), damage smoke, trail emitters, the
// pilot's radio messages, a dying phase, and what its destruction releases.
//
// One struct in file order and one field table, shared by the manager's
// reader and byte-order conversion, the data builder and the tests. Every
// number is a 32-bit word (an unsigned integer or a float); 99999999 means
// none in every ID and index.
//
// The image slots (the third word of the four part images, the fourth word of
// the glow image and the sixteen detail image words) are where an old 32-bit
// build kept its loaded sprite pointers. A pointer does not fit there: the
// loaded sprites are kept beside the record (GroundBossImages) and the slots
// are zeroed at load.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "FamilyRecordLayout.h"
#include "PlatformFolders.h" // FourCharCode
#include "RecordLayout.h"

class SpriteImage;

namespace GroundBossLayout {
constexpr uint32_t kNone = 99999999;
constexpr uint32_t kType = FourCharCode("EGBS");
constexpr uint32_t kFirstID = 1000;
constexpr uint32_t kLastID = 1100;
constexpr uint32_t kCapacity = 100;
constexpr uint32_t kTurrets = 8;
constexpr uint32_t kTentacles = 8;
constexpr uint32_t kStages = 4;
constexpr uint32_t kCircles = 16;
constexpr uint32_t kMostCircles = 15;
constexpr uint32_t kBays = 4;
constexpr uint32_t kGoodySlots = 4;
constexpr uint32_t kDetails = 16;
constexpr uint32_t kReleases = 8;
constexpr uint32_t kTrails = 8;
constexpr uint32_t kReservedWords = 213;
constexpr uint32_t kLastDistortionPreset = 43;
constexpr uint32_t kLastTopAimMode = 6;
constexpr uint32_t kLastMovementPattern = 7;
constexpr uint32_t kLastAttackAimMode = 3;
} // namespace GroundBossLayout

// A used flag, a resource ID and the index resolved at load.
struct GroundBossReference
{
    uint32_t used, id, index;
};

// The 4004-byte record, in file order.
struct GroundBossPropertiesResource
{
    uint32_t header[8];

    uint32_t hullImageFlag, hullImageID;
    uint32_t hullImage; // image slot: zeroed at load
    uint32_t topImageFlag, topImageID;
    uint32_t topImage; // image slot
    uint32_t hullWreckImageFlag, hullWreckImageID;
    uint32_t hullWreckImage; // image slot
    uint32_t topWreckImageFlag, topWreckImageID;
    uint32_t topWreckImage; // image slot

    uint32_t turretCount; // recounted at load: the IDs that resolved
    uint32_t turretUsed[8], turretID[8], turretIndex[8];
    float turretX[8], turretY[8]; // across and along its part
    float turretAngle[8];         // degrees, relative to its part
    uint32_t turretOnHull[8];     // 1 hull, 0 top

    uint32_t tentacleCount;
    uint32_t tentacleUsed[8], tentacleID[8], tentacleIndex[8];
    float tentacleX[8], tentacleY[8];
    float tentacleAngle[8];
    uint32_t tentacleOnHull[8];

    GroundBossReference impactExplosion;
    GroundBossReference destructionExplosion;

    uint32_t damageImages[4]; // the damage stages; stage i owns smoke entry i
    uint32_t smokeParticleID[4], smokeParticleIndex[4];
    float smokeX[4], smokeY[4];
    float smokeRate; // puffs per second
    float height;    // of the hull

    char name[256], nameSuffix[256], nameNote[256];

    float hitPointsMin, hitPointsMax;

    uint32_t circleCount; // at most 15
    uint32_t circleUsed[16];
    float circleX[16], circleY[16], circleRadius[16];
    uint32_t circleExplosionPoint[16];

    float awarenessDistance;
    uint32_t destructionScore, destructionScorePerLevel;
    uint32_t countsAsBossKill, bossKillCredit;

    uint32_t launchBaysEnabled;
    uint32_t launchBayUsed[4], launchBayAircraftID[4], launchBayAircraftIndex[4];
    float launchBayX[4], launchBayY[4], launchBayAngle[4];
    float launchInterval; // seconds

    GroundBossReference droneSound, impactSound, deathStartSound, spareSound2;

    uint32_t topAimMode;                     // 1 to 6
    float topTurnRate, topTurnAcceleration;  // degrees per second (squared)
    uint32_t movementPattern;                // 1 to 7
    float speed;                             // units per second
    float patternAngle;                      // the wander turning speed, degrees per second
    float spareAngle;
    float patternSize;                       // length of the line, size of the circle or square
    float topPivotX, topPivotY, topHeight;

    uint32_t goodiesEnabled;
    uint32_t goodyUsed[4], goodyID[4], goodyIndex[4], goodyCountMin[4], goodyCountMax[4];

    uint32_t turretsDieWithDamage, tentaclesDieWithDamage;

    // The attack: flak bursts of particles near the player.
    GroundBossReference attackTrail; // the burst's particle
    float attackTrailRate;           // particles per second
    float attackRadius;
    float attackTimeMin, attackTimeMax;
    float attackDamage;
    uint32_t attackSoundID, attackSoundIndex;
    float attackPauseMin, attackPauseMax;
    float attackRangeMin, attackRangeMax; // the burst's distance and the beam's length

    // The glow: the searchlight beam.
    uint32_t glowImageFlag, glowImageID;
    uint32_t glowImageIndex; // 99999999 when the image is not found
    uint32_t glowImage;      // image slot
    float glowIntensity;
    float glowSweepMin, glowSweepMax; // degrees
    float glowTimeMin, glowTimeMax;   // seconds

    uint32_t attackAimMode; // 1 to 3
    float attackTriggerDistance, glowTriggerDistance;
    uint32_t glowSoundID, glowSoundIndex;

    uint32_t pilotInteraction;
    uint32_t pilotType; // the HUD portrait of the radio messages
    GroundBossReference messageEnter, messageLeave, messageTaunt, messageDeath;
    float messageIntervalMin, messageIntervalMax;

    uint32_t topDrawnLast;
    float turretHeight;
    uint32_t detailsPresent, detailCount; // recounted at load
    uint32_t detailUsed[16], detailImageID[16];
    uint32_t detailImage[16]; // image slots
    float detailX[16], detailY[16], detailAngle[16], detailHeight[16];

    GroundBossReference finalExplosion; // used: the death has a dying phase
    float dyingDuration;
    GroundBossReference initialExplosion;
    GroundBossReference finalDeathSound;

    uint32_t releaseBossesEnabled;
    uint32_t releaseBossID[8], releaseBossIndex[8];
    uint32_t releaseSnakeBossesEnabled;
    uint32_t releaseSnakeBossID[8], releaseSnakeBossIndex[8];

    GroundBossReference arrivalSound;
    uint32_t stealsAircraft;
    GroundBossReference stealSound, messageSteal;

    uint32_t indicatorLabelOn;
    char indicatorLabel[64];
    uint32_t arrivalDistortion, dyingDistortion, destructionDistortion;

    uint32_t trailParticleID[8], trailParticleIndex[8];
    float trailRate[8], trailX[8], trailY[8];

    uint32_t reserved[213];
};

using GBR = GroundBossPropertiesResource;
static_assert(sizeof(GroundBossReference) == 12);
static_assert(sizeof(GBR) == 4004);
static_assert(offsetof(GBR, hullImageFlag) == 32);
static_assert(offsetof(GBR, topImage) == 52);
static_assert(offsetof(GBR, topWreckImage) == 76);
static_assert(offsetof(GBR, turretCount) == 80);
static_assert(offsetof(GBR, turretOnHull) == 276);
static_assert(offsetof(GBR, tentacleCount) == 308);
static_assert(offsetof(GBR, tentacleOnHull) == 504);
static_assert(offsetof(GBR, impactExplosion) == 536);
static_assert(offsetof(GBR, damageImages) == 560);
static_assert(offsetof(GBR, smokeY) == 624);
static_assert(offsetof(GBR, smokeRate) == 640);
static_assert(offsetof(GBR, name) == 648);
static_assert(offsetof(GBR, nameNote) == 1160);
static_assert(offsetof(GBR, hitPointsMin) == 1416);
static_assert(offsetof(GBR, circleCount) == 1424);
static_assert(offsetof(GBR, circleExplosionPoint) == 1684);
static_assert(offsetof(GBR, awarenessDistance) == 1748);
static_assert(offsetof(GBR, bossKillCredit) == 1764);
static_assert(offsetof(GBR, launchBayAngle) == 1852);
static_assert(offsetof(GBR, launchInterval) == 1868);
static_assert(offsetof(GBR, droneSound) == 1872);
static_assert(offsetof(GBR, spareSound2) == 1908);
static_assert(offsetof(GBR, topAimMode) == 1920);
static_assert(offsetof(GBR, topHeight) == 1960);
static_assert(offsetof(GBR, goodiesEnabled) == 1964);
static_assert(offsetof(GBR, goodyCountMax) == 2032);
static_assert(offsetof(GBR, attackTrail) == 2056);
static_assert(offsetof(GBR, attackSoundID) == 2088);
static_assert(offsetof(GBR, attackRangeMax) == 2108);
static_assert(offsetof(GBR, glowImageFlag) == 2112);
static_assert(offsetof(GBR, glowImage) == 2124);
static_assert(offsetof(GBR, glowTimeMax) == 2144);
static_assert(offsetof(GBR, attackAimMode) == 2148);
static_assert(offsetof(GBR, glowSoundIndex) == 2164);
static_assert(offsetof(GBR, pilotInteraction) == 2168);
static_assert(offsetof(GBR, messageDeath) == 2212);
static_assert(offsetof(GBR, messageIntervalMax) == 2228);
static_assert(offsetof(GBR, topDrawnLast) == 2232);
static_assert(offsetof(GBR, detailUsed) == 2248);
static_assert(offsetof(GBR, detailImage) == 2376);
static_assert(offsetof(GBR, detailHeight) == 2632);
static_assert(offsetof(GBR, finalExplosion) == 2696);
static_assert(offsetof(GBR, dyingDuration) == 2708);
static_assert(offsetof(GBR, finalDeathSound) == 2724);
static_assert(offsetof(GBR, releaseBossesEnabled) == 2736);
static_assert(offsetof(GBR, releaseSnakeBossIndex) == 2840);
static_assert(offsetof(GBR, arrivalSound) == 2872);
static_assert(offsetof(GBR, stealsAircraft) == 2884);
static_assert(offsetof(GBR, messageSteal) == 2900);
static_assert(offsetof(GBR, indicatorLabel) == 2916);
static_assert(offsetof(GBR, arrivalDistortion) == 2980);
static_assert(offsetof(GBR, trailParticleID) == 2992);
static_assert(offsetof(GBR, trailY) == 3120);
static_assert(offsetof(GBR, reserved) == 3152);

namespace GroundBossLayout {

constexpr uint8_t kNumber = ResourceLayout::kSwapAlways;
constexpr uint8_t kBytes = ResourceLayout::kText;

using family_layout::Words;

// Every word from 0x20 to the reserved tail is converted, except the image
// slots (which hold nothing once loaded) and the texts.
inline constexpr ResourceLayout::LayoutField kFields[] = {
    RECORD_ARRAY(GBR, header, kNumber),
    Words(offsetof(GBR, hullImageFlag), offsetof(GBR, hullImage)),
    RECORD_FIELD(GBR, hullImage, kBytes),
    Words(offsetof(GBR, topImageFlag), offsetof(GBR, topImage)),
    RECORD_FIELD(GBR, topImage, kBytes),
    Words(offsetof(GBR, hullWreckImageFlag), offsetof(GBR, hullWreckImage)),
    RECORD_FIELD(GBR, hullWreckImage, kBytes),
    Words(offsetof(GBR, topWreckImageFlag), offsetof(GBR, topWreckImage)),
    RECORD_FIELD(GBR, topWreckImage, kBytes),
    Words(offsetof(GBR, turretCount), offsetof(GBR, name)),
    RECORD_ARRAY(GBR, name, kBytes),
    RECORD_ARRAY(GBR, nameSuffix, kBytes),
    RECORD_ARRAY(GBR, nameNote, kBytes),
    Words(offsetof(GBR, hitPointsMin), offsetof(GBR, glowImage)),
    RECORD_FIELD(GBR, glowImage, kBytes),
    Words(offsetof(GBR, glowIntensity), offsetof(GBR, detailImage)),
    RECORD_ARRAY(GBR, detailImage, kBytes),
    Words(offsetof(GBR, detailX), offsetof(GBR, indicatorLabel)),
    RECORD_ARRAY(GBR, indicatorLabel, kBytes),
    Words(offsetof(GBR, arrivalDistortion), offsetof(GBR, reserved)),
    RECORD_ARRAY(GBR, reserved, kBytes),
};
static_assert(RecordLayout::Fits(kFields, sizeof(GBR)));

// 3152 - 32 bytes less 4 part slots, the glow slot, 16 detail slots and 3 x 256 + 64 text bytes.
static_assert(family_layout::ConvertedWords(kFields) == (3152 - 32) / 4 - 4 - 1 - 16 - (3 * 256 + 64) / 4);

// The record's own fields (the versioned header is converted when checked).
inline constexpr std::span<const ResourceLayout::LayoutField> kOwnFields(kFields + 1, std::size(kFields) - 1);

} // namespace GroundBossLayout

// The loaded sprites of a record, kept beside it (see the note at the top).
struct GroundBossImages
{
    SpriteImage* hull = nullptr;
    SpriteImage* top = nullptr;
    SpriteImage* hullWreck = nullptr;
    SpriteImage* topWreck = nullptr;
    SpriteImage* glow = nullptr;
    SpriteImage* detail[GroundBossLayout::kDetails] = {};
};

// The record at every default: header of the current version, the default
// values of each field, IDs and indexes none, image slots, texts and tail zero.
// It is stored unvalidated, as the editor makes it.
void MakeDefaultGroundBossRecord(GroundBossPropertiesResource* record);

// Applies the validation rules in record order and zeroes the reserved tail;
// true when a value other than the tail changed. A float that is not a number
// is taken as below every floor.
bool ValidateGroundBossRecord(GroundBossPropertiesResource* record);

// True when two records hold the same values as the editor's duplicate test
// takes them: the image slots, the glow image's index word, the indexes filled
// at load and the reserved tail left out; the texts compared as strings.
bool SameGroundBossValues(const GroundBossPropertiesResource& a, const GroundBossPropertiesResource& b);
