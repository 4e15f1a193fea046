// The stored record of one kind of snake boss, 'ESBS' (IDs 1000 to 1100): the
// images of its head, body units and tail, the turrets and tentacles each
// part carries, explosions, damage smoke, names, hit points, the collision
// circles of each part, speed and turning, the body's length and bend, launch
// bays, sounds, goodies, the pilot's radio messages, the dying sequence, the
// item indicator's label, distortion presets, trail emitters and the
// whole-body damage switch.
//
// One struct in file order and one field table, shared by the manager's reader
// and byte-order conversion, the data builder and the tests. Every field is a
// 32-bit word (an unsigned integer or a float) or a text. 99999999 means none
// in every ID and index.
//
// The three image words are slots of the stored layout that an old 32-bit
// build kept its loaded sprite pointers in. A pointer does not fit there: the
// loaded sprites are kept beside the record (SnakeBossImages), travel with the
// copy a boss takes at start, and the slots are zeroed at load.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "FamilyRecordLayout.h"
#include "PlatformFolders.h" // FourCharCode
#include "RecordLayout.h"

class SpriteImage;

namespace SnakeBossLayout {
constexpr uint32_t kNone = 99999999;
constexpr uint32_t kType = FourCharCode("ESBS");
constexpr uint32_t kFirstID = 1000;
constexpr uint32_t kLastID = 1100;
constexpr uint32_t kCapacity = 100;
constexpr uint32_t kSlots = 4;            // turret, tentacle, bay, goody and smoke slots
constexpr uint32_t kHeadCircles = 8;      // of which at most 7 are in use
constexpr uint32_t kPartCircles = 4;      // tail and unit circles, at most 3 in use
constexpr uint32_t kMaxUnits = 25;
constexpr uint32_t kTrailEmitters = 8;
constexpr uint32_t kNameLength = 256;
constexpr uint32_t kLabelLength = 64;
constexpr uint32_t kLastDistortionPreset = 43;
constexpr uint32_t kReservedBytes = 1536;
} // namespace SnakeBossLayout

// A used flag, a resource ID and its index resolved at load (for an image,
// the slot that the old layout kept its sprite in).
struct SnakeBossReference
{
    uint32_t used;
    uint32_t id;
    uint32_t index;
};

// The slots of turrets (or tentacles) one part carries.
struct SnakeBossMounts
{
    uint32_t count; // how many IDs resolved at load
    uint32_t used[4];
    uint32_t id[4];
    uint32_t index[4];
    float x[4];     // across the part
    float y[4];     // along the part
    float angle[4]; // degrees, relative to the part
};

// The collision circles of one part, in the part's frame.
template <uint32_t N>
struct SnakeBossCircles
{
    uint32_t count;
    uint32_t used[N];
    float x[N];
    float y[N];
    float radius[N];
    uint32_t explosionPoint[N];
};

// The 4068-byte record, in file order.
struct SnakeBossPropertiesResource
{
    // The type its references are renumbered under (see FamilyRecordManager).
    static constexpr uint32_t kType = SnakeBossLayout::kType;

    uint32_t header[8];

    SnakeBossReference headImage, tailImage, unitImage;
    SnakeBossMounts headTurrets, tailTurrets, unitTurrets;
    SnakeBossMounts headTentacles, tailTentacles;
    SnakeBossReference impactExplosion;
    SnakeBossReference headDestructionExplosion, tailDestructionExplosion, unitDestructionExplosion;
    uint32_t damageImages[4]; // damageImages1 to damageImages4
    uint32_t smokeParticleID[4];
    uint32_t smokeParticleIndex[4];
    float smokeRate;
    float height;
    char name[256];
    char nameSuffix[256];
    char nameNote[256];
    float hitPointsMin, hitPointsMax;
    SnakeBossCircles<8> headCircles;
    SnakeBossCircles<4> tailCircles;
    SnakeBossCircles<4> unitCircles;
    float awarenessDistance;
    uint32_t destructionScore;
    uint32_t destructionScorePerLevel;
    float speedMin, speedMax;
    float wanderTurnRateMin, maxTurnRate;       // degrees per second
    float turnAccelerationMin, turnAcceleration; // degrees per second squared
    float wanderAngleMin, wanderAngleMax;       // degrees
    float spareRangeMin, spareRangeMax;
    float spareValue;
    uint32_t unitCount;
    float unitFrontMargin, unitRearMargin;
    uint32_t bendLimited;
    float bendLimitFirst, bendLimitLast; // degrees
    uint32_t turretsDieWithDamage;
    uint32_t tentaclesDieWithDamage;
    uint32_t launchBaysEnabled;
    uint32_t launchBayUsed[4];
    uint32_t launchBayAircraftID[4];
    uint32_t launchBayAircraftIndex[4];
    float launchBayX[4], launchBayY[4];
    float launchBayAngle[4]; // degrees
    float launchInterval;    // seconds
    SnakeBossReference droneSound, impactSound, deathStartSound, spareSound2;
    float headFrontMargin, headRearMargin, tailFrontMargin, tailRearMargin;
    uint32_t goodiesEnabled;
    uint32_t goodyUsed[4];
    uint32_t goodyID[4];
    uint32_t goodyIndex[4];
    uint32_t goodyCountMin[4];
    uint32_t goodyCountMax[4];
    uint32_t pilotInteraction;
    uint32_t pilotType;
    SnakeBossReference messageEnter, messageLeave, messageTaunt, messageDeath;
    float messageIntervalMin, messageIntervalMax;
    SnakeBossReference headFinalExplosion, tailFinalExplosion, unitFinalExplosion;
    float dyingDuration;
    SnakeBossReference headInitialExplosion, tailInitialExplosion, unitInitialExplosion;
    SnakeBossReference finalDeathSound, arrivalSound;
    uint32_t indicatorLabelOn;
    char indicatorLabel[64];
    uint32_t arrivalDistortion, dyingDistortion, destructionDistortion;
    float spareValue2;
    uint32_t trailParticleID[8];
    uint32_t trailParticleIndex[8];
    float trailRate[8];
    float trailX[8], trailY[8];
    uint32_t spreadDamage;
    uint8_t reserved[1536];
};

using SBR = SnakeBossPropertiesResource;
static_assert(sizeof(SBR) == 4068);
static_assert(offsetof(SBR, headImage) == 32);
static_assert(offsetof(SBR, tailImage) == 44);
static_assert(offsetof(SBR, unitImage) == 56);
static_assert(offsetof(SBR, headTurrets) == 68);
static_assert(offsetof(SBR, tailTurrets) == 168);
static_assert(offsetof(SBR, unitTurrets) == 268);
static_assert(offsetof(SBR, unitTurrets.angle) == 352);
static_assert(offsetof(SBR, headTentacles) == 368);
static_assert(offsetof(SBR, tailTentacles) == 468);
static_assert(offsetof(SBR, impactExplosion) == 568);
static_assert(offsetof(SBR, unitDestructionExplosion) == 604);
static_assert(offsetof(SBR, damageImages) == 616);
static_assert(offsetof(SBR, smokeParticleID) == 632);
static_assert(offsetof(SBR, smokeParticleIndex) == 648);
static_assert(offsetof(SBR, smokeRate) == 664);
static_assert(offsetof(SBR, name) == 672);
static_assert(offsetof(SBR, nameNote) == 1184);
static_assert(offsetof(SBR, hitPointsMin) == 1440);
static_assert(offsetof(SBR, headCircles) == 1448);
static_assert(offsetof(SBR, headCircles.explosionPoint) == 1580);
static_assert(offsetof(SBR, tailCircles) == 1612);
static_assert(offsetof(SBR, unitCircles) == 1696);
static_assert(offsetof(SBR, unitCircles.explosionPoint) == 1764);
static_assert(offsetof(SBR, awarenessDistance) == 1780);
static_assert(offsetof(SBR, destructionScore) == 1784);
static_assert(offsetof(SBR, destructionScorePerLevel) == 1788);
static_assert(offsetof(SBR, speedMin) == 1792);
static_assert(offsetof(SBR, spareValue) == 1832);
static_assert(offsetof(SBR, unitCount) == 1836);
static_assert(offsetof(SBR, bendLimited) == 1848);
static_assert(offsetof(SBR, turretsDieWithDamage) == 1860);
static_assert(offsetof(SBR, launchBaysEnabled) == 1868);
static_assert(offsetof(SBR, launchBayUsed) == 1872);
static_assert(offsetof(SBR, launchBayAngle) == 1952);
static_assert(offsetof(SBR, launchInterval) == 1968);
static_assert(offsetof(SBR, droneSound) == 1972);
static_assert(offsetof(SBR, spareSound2) == 2008);
static_assert(offsetof(SBR, headFrontMargin) == 2020);
static_assert(offsetof(SBR, goodiesEnabled) == 2036);
static_assert(offsetof(SBR, goodyCountMax) == 2104);
static_assert(offsetof(SBR, pilotInteraction) == 2120);
static_assert(offsetof(SBR, messageEnter) == 2128);
static_assert(offsetof(SBR, messageIntervalMin) == 2176);
static_assert(offsetof(SBR, headFinalExplosion) == 2184);
static_assert(offsetof(SBR, dyingDuration) == 2220);
static_assert(offsetof(SBR, headInitialExplosion) == 2224);
static_assert(offsetof(SBR, finalDeathSound) == 2260);
static_assert(offsetof(SBR, arrivalSound) == 2272);
static_assert(offsetof(SBR, indicatorLabelOn) == 2284);
static_assert(offsetof(SBR, indicatorLabel) == 2288);
static_assert(offsetof(SBR, arrivalDistortion) == 2352);
static_assert(offsetof(SBR, spareValue2) == 2364);
static_assert(offsetof(SBR, trailParticleID) == 2368);
static_assert(offsetof(SBR, trailRate) == 2432);
static_assert(offsetof(SBR, trailY) == 2496);
static_assert(offsetof(SBR, spreadDamage) == 2528);
static_assert(offsetof(SBR, reserved) == 2532);

namespace SnakeBossLayout {

constexpr uint8_t kNumber = ResourceLayout::kSwapAlways;
constexpr uint8_t kBytes = ResourceLayout::kText;

using family_layout::Words;

// Every word from offset 32 to the reserved tail is converted, except the
// three image slots and the texts.
inline constexpr ResourceLayout::LayoutField kFields[] = {
    RECORD_ARRAY(SBR, header, kNumber),
    Words(offsetof(SBR, headImage), offsetof(SBR, headImage.index)),
    RECORD_FIELD(SBR, headImage.index, kBytes),
    Words(offsetof(SBR, tailImage), offsetof(SBR, tailImage.index)),
    RECORD_FIELD(SBR, tailImage.index, kBytes),
    Words(offsetof(SBR, unitImage), offsetof(SBR, unitImage.index)),
    RECORD_FIELD(SBR, unitImage.index, kBytes),
    // Turrets, tentacles, explosions, damage stages, smoke and height.
    Words(offsetof(SBR, headTurrets), offsetof(SBR, name)),
    RECORD_FIELD(SBR, name, kBytes),
    RECORD_FIELD(SBR, nameSuffix, kBytes),
    RECORD_FIELD(SBR, nameNote, kBytes),
    // Hit points, circles, motion, body, bays, sounds, goodies, messages,
    // the dying sequence and the label's switch.
    Words(offsetof(SBR, hitPointsMin), offsetof(SBR, indicatorLabel)),
    RECORD_FIELD(SBR, indicatorLabel, kBytes),
    // Distortions, trail emitters and the whole-body switch.
    Words(offsetof(SBR, arrivalDistortion), offsetof(SBR, reserved)),
    RECORD_ARRAY(SBR, reserved, kBytes),
};
static_assert(RecordLayout::Fits(kFields, sizeof(SBR)));

// The record's own fields (the versioned header is converted when checked).
inline constexpr std::span<const ResourceLayout::LayoutField> kOwnFields(kFields + 1, std::size(kFields) - 1);

} // namespace SnakeBossLayout

// The loaded sprites of a record, kept beside it (see the note at the top).
struct SnakeBossImages
{
    SpriteImage* headImage = nullptr;
    SpriteImage* tailImage = nullptr;
    SpriteImage* unitImage = nullptr;
};

// The record at every default: header of the current version, flags off
// except the bend limit and the turrets' and tentacles' fall with damage, IDs
// and indexes none, counts 0, texts empty, circles of radius 16, ten units,
// hit points 0 (validation raises them to 1), tail zero.
void MakeDefaultSnakeBossRecord(SnakeBossPropertiesResource* record);

// Applies the validation rules in record order and zeroes the reserved tail;
// true when a value other than the tail changed. A float that is not a number
// is taken as below every floor.
bool ValidateSnakeBossRecord(SnakeBossPropertiesResource* record);

// True when two records hold the same values, the image slots and the indexes
// filled at load left out (the trail particles' indexes kept), the texts and
// the label compared as texts, the reserved tail left out.
bool SameSnakeBossValues(const SnakeBossPropertiesResource& a, const SnakeBossPropertiesResource& b);
