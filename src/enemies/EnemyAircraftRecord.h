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

// The 3680-byte record, in file order; the ORVEX_ENEMY_ stretches of fields are
// declared once in EnemyCraftRecord.h.
struct EnemyAircraftPropertiesResource
{
    // The type its references are renumbered under (see FamilyRecordManager).
    static constexpr uint32_t kType = EnemyAircraftLayout::kType;

    uint32_t header[8];
    ORVEX_ENEMY_CRAFT_BODY_IMAGE_FIELDS
    ORVEX_ENEMY_AIRCRAFT_STUNT_IMAGE_FIELDS
    uint32_t hasPrimaryWeapon;
    uint32_t primaryWeaponID;
    uint32_t primaryWeaponIndex;
    ORVEX_ENEMY_CRAFT_EFFECTS_AND_BODY_FIELDS
    ORVEX_ENEMY_AIRCRAFT_FLIGHT_FIELDS
    float bombChancePhase1, bombChancePhase2, bombChancePhase3;
    uint32_t formationSameTypeOnly;
    uint32_t formationSpeedMatch;
    float formationSpeedTolerance;
    ORVEX_ENEMY_CRAFT_RADAR_AND_DISTORTION_FIELDS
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

// Every word from 0x20 to the reserved tail is converted, except the texts and
// the five image slots (which hold nothing once loaded).
inline constexpr ResourceLayout::LayoutField kFields[] = {
    ORVEX_ENEMY_AIRCRAFT_IMAGE_AND_NAME_LAYOUT(EAR),
    ORVEX_ENEMY_CRAFT_HIT_POINTS_TO_TAIL_LAYOUT(EAR),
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
