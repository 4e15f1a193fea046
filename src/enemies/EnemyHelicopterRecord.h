// The stored record of one kind of enemy helicopter, 'EHEL' (IDs 1000 to
// 1100): its body images (level, banked and pitched) and two rotors, primary
// and bomb weapons, impact and death explosions, damage smoke, glow, names,
// hit points, collision circles, speed and turning, the decisions and the
// helicopter maneuvers it may fly, score, sounds, carrier bombing and its
// screen-distortion presets.
//
// One struct in file order and one field table, shared by the manager's reader
// and byte-order conversion, the data builder and the tests. Every field is a
// 32-bit word (an unsigned integer or a float) or a 256-byte text. 99999999
// means none in every ID and index.
//
// The six image words are slots of the stored layout that an old 32-bit build
// kept its loaded sprite pointers in. A pointer does not fit there: the loaded
// sprites are kept beside the record (EnemyHelicopterImages), travel with the
// copy a helicopter takes at start, and the slots are zeroed at load.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "EnemyCraftRecord.h"
#include "PlatformFolders.h" // FourCharCode
#include "RecordLayout.h"

namespace EnemyHelicopterLayout {
using namespace EnemyCraftLayout;
constexpr uint32_t kType = FourCharCode("EHEL");
constexpr uint32_t kFirstID = 1000;
constexpr uint32_t kLastID = 1100;
constexpr uint32_t kCapacity = 100;
constexpr uint32_t kReservedWords = 504;
} // namespace EnemyHelicopterLayout

// The 3920-byte record, in file order; the ORVEX_ENEMY_ stretches of fields are
// declared once in EnemyCraftRecord.h.
struct EnemyHelicopterPropertiesResource
{
    // The type its references are renumbered under (see FamilyRecordManager).
    static constexpr uint32_t kType = EnemyHelicopterLayout::kType;

    uint32_t header[8];
    ORVEX_ENEMY_CRAFT_BODY_IMAGE_FIELDS
    uint32_t hasPitchingImage;
    uint32_t pitchingImageID;
    uint32_t pitchingImage;
    uint32_t pitchingFrameCount;
    uint32_t hasRotorImage;
    uint32_t rotorImageID;
    uint32_t rotorImage;
    uint32_t rotorFrameCount;
    uint32_t hasSecondRotorImage;
    uint32_t secondRotorImageID;
    uint32_t secondRotorImage;
    uint32_t secondRotorFrameCount;
    uint32_t spareWords[4];
    float maxRollAngle;  // degrees
    float maxPitchAngle; // degrees
    uint32_t hasRotor;
    uint32_t hasSecondRotor;
    float rotorX, rotorY, rotorHeight;
    float secondRotorX, secondRotorY, secondRotorHeight;
    float rotorSpinRate;       // degrees per second
    float secondRotorSpinRate; // degrees per second
    uint32_t hasPrimaryWeapon;
    uint32_t primaryWeaponID;
    uint32_t primaryWeaponIndex;
    ORVEX_ENEMY_CRAFT_EFFECTS_AND_BODY_FIELDS
    ORVEX_ENEMY_CRAFT_SPEED_FIELDS
    float evasiveManeuverTime; // seconds
    ORVEX_ENEMY_CRAFT_HUNTING_FIELDS
    uint32_t spareManeuverFlag;
    uint32_t canHover;
    uint32_t canProgrammedTurns[5];
    float decisionInterval;
    ORVEX_ENEMY_CRAFT_SCORE_AND_SOUND_FIELDS
    uint32_t hasCrashSound;
    uint32_t crashSoundID;
    uint32_t crashSoundIndex;
    ORVEX_ENEMY_CRAFT_COLLISION_AND_BOMB_FIELDS
    float bombChancePhase1, bombChancePhase2, bombChancePhase3;
    uint32_t canSlideTurn;
    uint32_t canBacktrack;
    uint32_t canQuickTurn;
    ORVEX_ENEMY_CRAFT_RADAR_AND_DISTORTION_FIELDS
    uint32_t reserved[504];
};

using EHR = EnemyHelicopterPropertiesResource;
static_assert(sizeof(EHR) == 3920);
static_assert(offsetof(EHR, hasNormalImage) == 0x020);
static_assert(offsetof(EHR, normalImage) == 0x028);
static_assert(offsetof(EHR, rollingImage) == 0x034);
static_assert(offsetof(EHR, pitchingImage) == 0x044);
static_assert(offsetof(EHR, rotorImage) == 0x054);
static_assert(offsetof(EHR, secondRotorImage) == 0x064);
static_assert(offsetof(EHR, spareWords) == 0x06C);
static_assert(offsetof(EHR, maxRollAngle) == 0x07C);
static_assert(offsetof(EHR, hasRotor) == 0x084);
static_assert(offsetof(EHR, rotorX) == 0x08C);
static_assert(offsetof(EHR, secondRotorHeight) == 0x0A0);
static_assert(offsetof(EHR, secondRotorSpinRate) == 0x0A8);
static_assert(offsetof(EHR, hasPrimaryWeapon) == 0x0AC);
static_assert(offsetof(EHR, damageSmokeRate) == 0x0DC);
static_assert(offsetof(EHR, smokePoint3Y) == 0x0FC);
static_assert(offsetof(EHR, hasGlow) == 0x100);
static_assert(offsetof(EHR, glowImage) == 0x108);
static_assert(offsetof(EHR, glowBlue) == 0x11C);
static_assert(offsetof(EHR, manufacturerName) == 0x120);
static_assert(offsetof(EHR, nickname) == 0x320);
static_assert(offsetof(EHR, minHitPoints) == 0x420);
static_assert(offsetof(EHR, collisionCircleEnabled) == 0x42C);
static_assert(offsetof(EHR, collisionCircleX) == 0x4AC);
static_assert(offsetof(EHR, collisionCircleY) == 0x52C);
static_assert(offsetof(EHR, collisionCircleRadius) == 0x5AC);
static_assert(offsetof(EHR, minSpeed) == 0x62C);
static_assert(offsetof(EHR, evasiveManeuverTime) == 0x63C);
static_assert(offsetof(EHR, awarenessDistance) == 0x640);
static_assert(offsetof(EHR, canHover) == 0x658);
static_assert(offsetof(EHR, canProgrammedTurns) == 0x65C);
static_assert(offsetof(EHR, decisionInterval) == 0x670);
static_assert(offsetof(EHR, destructionScorePerLevel) == 0x67C);
static_assert(offsetof(EHR, hasDroneSound) == 0x680);
static_assert(offsetof(EHR, droneSoundID) == 0x68C);
static_assert(offsetof(EHR, deathSoundIndex) == 0x6A0);
static_assert(offsetof(EHR, collisionCircleExplodes) == 0x6A4);
static_assert(offsetof(EHR, hasCrashSound) == 0x724);
static_assert(offsetof(EHR, crashSoundIndex) == 0x72C);
static_assert(offsetof(EHR, collisionDamage) == 0x730);
static_assert(offsetof(EHR, aimMode) == 0x734);
static_assert(offsetof(EHR, bombWeaponIndex) == 0x740);
static_assert(offsetof(EHR, bombChancePhase3) == 0x74C);
static_assert(offsetof(EHR, canSlideTurn) == 0x750);
static_assert(offsetof(EHR, canQuickTurn) == 0x758);
static_assert(offsetof(EHR, hiddenFromRadar) == 0x75C);
static_assert(offsetof(EHR, destructionDistortion) == 0x76C);
static_assert(offsetof(EHR, reserved) == 0x770);

namespace EnemyHelicopterLayout {

// Every word from 0x20 to the reserved tail is converted, except the texts and
// the six image slots (which hold nothing once loaded).
inline constexpr ResourceLayout::LayoutField kFields[] = {
    ORVEX_ENEMY_CRAFT_BODY_IMAGE_LAYOUT(EHR),
    Words(offsetof(EHR, rollingFrameCount), offsetof(EHR, pitchingImage)),
    RECORD_FIELD(EHR, pitchingImage, kBytes),
    Words(offsetof(EHR, pitchingFrameCount), offsetof(EHR, rotorImage)),
    RECORD_FIELD(EHR, rotorImage, kBytes),
    Words(offsetof(EHR, rotorFrameCount), offsetof(EHR, secondRotorImage)),
    RECORD_FIELD(EHR, secondRotorImage, kBytes),
    // Frame count, spare words, tilt and rotors, weapons, explosions, smoke
    // and the glow's flag and ID.
    Words(offsetof(EHR, secondRotorFrameCount), offsetof(EHR, glowImage)),
    ORVEX_ENEMY_CRAFT_GLOW_AND_NAME_LAYOUT(EHR),
    ORVEX_ENEMY_CRAFT_HIT_POINTS_TO_TAIL_LAYOUT(EHR),
};
static_assert(RecordLayout::Fits(kFields, sizeof(EHR)));

// The record's own fields (the versioned header is converted when checked).
inline constexpr std::span<const ResourceLayout::LayoutField> kOwnFields(kFields + 1, std::size(kFields) - 1);

} // namespace EnemyHelicopterLayout

// The loaded sprites of a record, kept beside it (see the note at the top).
struct EnemyHelicopterImages : EnemyCraftImages
{
    SpriteImage* pitchingImage = nullptr;
    SpriteImage* rotorImage = nullptr;
    SpriteImage* secondRotorImage = nullptr;
};

// The record at every default: header of the current version, flags off
// except the four helicopter maneuvers, IDs and indexes none, names empty,
// circles of radius 16, rotors at +360 and -360 degrees a second, tail zero.
void MakeDefaultEnemyHelicopterRecord(EnemyHelicopterPropertiesResource* record);

// Applies the validation rules in record order and zeroes the reserved tail;
// true when a value other than the tail changed. A float that is not a number
// is taken as below every floor.
bool ValidateEnemyHelicopterRecord(EnemyHelicopterPropertiesResource* record);

// True when two records hold the same values, the image slots, the indexes
// filled at load and the reserved tail left out, the texts compared as texts.
bool SameEnemyHelicopterValues(const EnemyHelicopterPropertiesResource& a,
                               const EnemyHelicopterPropertiesResource& b);
