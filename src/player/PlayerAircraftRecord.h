// The stored record of one kind of player aircraft, 'SHIP' (IDs 1000 to 1100):
// its images, weapon slots, effects, name, shield, fuel, collision circles,
// flight constants and the maneuvers it may fly.
//
// One struct in file order and one field table, shared by the manager's reader
// and byte-order conversion, the data builder and the tests. Every field is a
// 32-bit word: an unsigned integer or a float. 99999999 means none in every ID
// and index.
//
// The nine image slots are 32-bit words of the stored layout that an old
// 32-bit build kept its loaded sprite pointers in. A pointer does not fit
// there: the loaded sprites are kept beside the record (PlayerAircraftImages),
// and the slots are zeroed when a record is loaded.
#pragma once

#include <cstddef>
#include <cstdint>

#include "PlatformFolders.h" // FourCharCode
#include "RecordEditing.h"
#include "RecordLayout.h"

class SpriteImage;

namespace PlayerAircraftLayout {
constexpr uint32_t kNone = 99999999;
constexpr uint32_t kType = FourCharCode("SHIP");
constexpr uint32_t kFirstID = 1000;
constexpr uint32_t kLastID = 1100;
constexpr uint32_t kCapacity = 100;
constexpr uint32_t kWeaponLevels = 8;
constexpr uint32_t kCollisionCircles = 32;
constexpr uint32_t kTestedCollisionCircles = 15;
constexpr uint32_t kReservedWords = 453;
constexpr uint32_t kNameLength = 256;
constexpr uint32_t kLastDistortionType = 43;
} // namespace PlayerAircraftLayout

// An enable flag, a sound category ID and its index filled at load time.
struct PlayerAircraftSound
{
    uint32_t enabled;
    uint32_t id;
    uint32_t index;
};

// One weapon slot: up to eight levels, level 1 first.
struct PlayerAircraftWeaponSlot
{
    uint32_t enabled;
    uint32_t levelCount; // recomputed at load time
    uint32_t weaponID[8];
    uint32_t weaponIndex[8]; // filled at load time
};

// The 4160-byte record, in file order.
struct PlayerAircraftPropertiesResource
{
    // The type its references are renumbered under (see FamilyRecordManager).
    static constexpr uint32_t kType = PlayerAircraftLayout::kType;

    uint32_t header[8];

    uint32_t normalImageEnabled;
    uint32_t normalImageID;
    uint32_t normalImageSlot;
    uint32_t rollImageEnabled;
    uint32_t rollImageID;
    uint32_t rollImageSlot;
    uint32_t rollFrameCount;
    uint32_t fullRollImageEnabled;
    uint32_t fullRollImageID;
    uint32_t fullRollImageSlot;
    uint32_t fullRollFrameCount;
    uint32_t loopImageEnabled;
    uint32_t loopImageID;
    uint32_t loopImageSlot;
    uint32_t loopFrameCount;
    uint32_t imageReserved[4];

    PlayerAircraftWeaponSlot primary;
    PlayerAircraftWeaponSlot secondary;
    PlayerAircraftWeaponSlot tertiary;

    uint32_t impactExplosionEnabled;
    uint32_t impactExplosionID;
    uint32_t impactExplosionIndex;
    uint32_t deathExplosionEnabled;
    uint32_t deathExplosionID;
    uint32_t deathExplosionIndex;
    uint32_t damageSmokeEnabled;
    uint32_t damageSmokeParticleID;
    uint32_t damageSmokeParticleIndex;
    float damageSmokeRate;
    uint32_t damageSmokeSecondEmitter;
    uint32_t damageSmokeThirdEmitter;
    float damageSmokeOffset1[2];
    float damageSmokeOffset2[2];
    float damageSmokeOffset3[2];
    uint32_t exhaustEnabled;
    uint32_t exhaustParticleID;
    uint32_t exhaustParticleIndex;
    float exhaustRate;
    uint32_t exhaustSecondEmitter;
    uint32_t exhaustThirdEmitter;
    float exhaustOffset1[2];
    float exhaustOffset2[2];
    float exhaustOffset3[2];

    uint32_t glowImageEnabled;
    uint32_t glowImageID;
    uint32_t glowImageSlot;
    float glowOffset[2];
    float glowColor[3];
    char name1[256];
    char name2[256];
    char name3[256];
    float shieldCapacity;
    float shieldRegenerationTime;
    uint32_t collisionCircleCount;
    uint32_t collisionCircleUsed[32];
    float collisionCircleX[32];
    float collisionCircleY[32];
    float collisionCircleRadius[32];

    float cruiseSpeed;
    float maximumSpeed;
    float accelerationTime;
    float maximumTurnRate;
    float turnAcceleration;
    float bankRate;

    uint32_t invincibilityImageEnabled;
    uint32_t invincibilityImageID;
    uint32_t invincibilityImageSlot;
    float invincibilityDuration;
    float invincibilityFadeTime;
    uint32_t invincibilityImageInverted;
    float invincibilityPulseDepth;
    float invincibilityPulseFrequency;
    float invincibilitySpinRate;

    float fuelCapacity;
    float fuelBurnRate;
    float afterburnerFuelFactor;
    float refuelTime;

    uint32_t fullRollEnabled;
    uint32_t fullLoopEnabled;
    uint32_t halfLoopEnabled;
    uint32_t knifeEdgeEnabled;
    float maneuverRepeatDelay;
    float rollDuration;
    float loopDuration;
    float rollOutDuration;
    float spareDuration;
    float rollHoldTime;
    float loopHoldTime;
    float halfLoopHoldTime;
    float knifeEdgeHoldTime;
    float ejectGlideTime;

    // The first five sounds are stored as three arrays: flags, IDs, indexes.
    uint32_t soundEnabled[5]; // spare, impact, death, roll, loop
    uint32_t soundID[5];
    uint32_t soundIndex[5];
    PlayerAircraftSound deathFallSound;
    PlayerAircraftSound afterburnerSound;
    PlayerAircraftSound fuelLowSpeech;
    PlayerAircraftSound fuelCriticalSpeech;
    PlayerAircraftSound outOfFuelSpeech;
    PlayerAircraftSound shieldLowSpeech;
    PlayerAircraftSound shieldCriticalSpeech;
    PlayerAircraftSound destroyedSpeech;
    PlayerAircraftSound bingoFuelSpeech;

    uint32_t strafingEnabled;
    float strafeForwardPercent;
    float strafeSidePercent;
    uint32_t aerobrakeEnabled;
    float aerobrakeSpeedPercent;
    float aerobrakeTurnPercent;
    float aerobrakePitchTime;
    float aerobrakeHoldTime;
    PlayerAircraftSound aerobrakeSound;
    uint32_t contrailEnabled;
    float contrailPoint1[2];
    float contrailPoint2[2];

    uint32_t parachuteEnabled;
    uint32_t parachuteImageID;
    uint32_t parachuteSpare;
    uint32_t parachuteImageSlot;
    uint32_t ejectParticlesEnabled;
    uint32_t ejectParticleID;
    uint32_t ejectParticleIndex;
    uint32_t ejectParticleCount;
    uint32_t parachuteParticlesEnabled;
    uint32_t parachuteParticleID;
    uint32_t parachuteParticleIndex;
    uint32_t parachuteParticleCount;

    uint32_t swooshEnabled;
    float swooshPoint1[2];
    float swooshPoint2[2];
    float swooshWidth;
    float swooshEndWidth;
    float swooshColor[4];
    float swooshMinimumIntensity;
    uint32_t swooshAdditive;

    uint32_t price;
    uint32_t scrapValue;
    uint32_t mechaImageEnabled;
    uint32_t mechaImageID;
    uint32_t mechaImageSlot;
    uint32_t spareOptionEnabled;
    uint32_t spareOptionValue;
    uint32_t chargeImageEnabled;
    uint32_t chargeImageID;
    uint32_t chargeImageSlot;
    float chargeImageOffset[2];
    uint32_t destructionDistortionType;
    uint32_t primaryMachineGun;
    uint32_t secondaryPowerCharge;
    uint32_t chargeParticleID;
    uint32_t chargeParticleIndex;
    uint32_t chargeParticle2ID;
    uint32_t chargeParticle2Index;
    float chargeParticleRate[2];
    float chargeParticle2Rate[2];
    float chargePoint1[2];
    float chargePoint2[2];
    uint32_t chargePoint2Used;
    uint32_t chargeDistortionType;
    uint32_t reserved[453];
};

// The sound slots of the first three arrays.
enum PlayerAircraftSoundSlot : uint32_t
{
    kSpareSound = 0,
    kImpactSound = 1,
    kDeathSound = 2,
    kRollSound = 3,
    kLoopSound = 4
};

using PAR = PlayerAircraftPropertiesResource;
static_assert(sizeof(PAR) == 4160);
static_assert(offsetof(PAR, normalImageEnabled) == 0x20);
static_assert(offsetof(PAR, rollFrameCount) == 0x38);
static_assert(offsetof(PAR, loopFrameCount) == 0x58);
static_assert(offsetof(PAR, primary) == 0x6c);
static_assert(offsetof(PAR, secondary) == 0xb4);
static_assert(offsetof(PAR, tertiary) == 0xfc);
static_assert(offsetof(PAR, tertiary.weaponIndex) == 0x124);
static_assert(offsetof(PAR, impactExplosionEnabled) == 0x144);
static_assert(offsetof(PAR, damageSmokeRate) == 0x168);
static_assert(offsetof(PAR, exhaustEnabled) == 0x18c);
static_assert(offsetof(PAR, exhaustOffset3) == 0x1b4);
static_assert(offsetof(PAR, glowImageEnabled) == 0x1bc);
static_assert(offsetof(PAR, glowColor) == 0x1d0);
static_assert(offsetof(PAR, name1) == 0x1dc);
static_assert(offsetof(PAR, name3) == 0x3dc);
static_assert(offsetof(PAR, shieldCapacity) == 0x4dc);
static_assert(offsetof(PAR, collisionCircleUsed) == 0x4e8);
static_assert(offsetof(PAR, collisionCircleRadius) == 0x668);
static_assert(offsetof(PAR, cruiseSpeed) == 0x6e8);
static_assert(offsetof(PAR, bankRate) == 0x6fc);
static_assert(offsetof(PAR, invincibilityImageEnabled) == 0x700);
static_assert(offsetof(PAR, invincibilitySpinRate) == 0x720);
static_assert(offsetof(PAR, fuelCapacity) == 0x724);
static_assert(offsetof(PAR, fullRollEnabled) == 0x734);
static_assert(offsetof(PAR, ejectGlideTime) == 0x768);
static_assert(offsetof(PAR, soundEnabled) == 0x76c);
static_assert(offsetof(PAR, soundID) == 0x780);
static_assert(offsetof(PAR, soundIndex) == 0x794);
static_assert(offsetof(PAR, deathFallSound) == 0x7a8);
static_assert(offsetof(PAR, afterburnerSound) == 0x7b4);
static_assert(offsetof(PAR, bingoFuelSpeech) == 0x808);
static_assert(offsetof(PAR, strafingEnabled) == 0x814);
static_assert(offsetof(PAR, aerobrakeSound) == 0x834);
static_assert(offsetof(PAR, contrailEnabled) == 0x840);
static_assert(offsetof(PAR, parachuteEnabled) == 0x854);
static_assert(offsetof(PAR, parachuteParticleCount) == 0x880);
static_assert(offsetof(PAR, swooshEnabled) == 0x884);
static_assert(offsetof(PAR, swooshColor) == 0x8a0);
static_assert(offsetof(PAR, swooshAdditive) == 0x8b4);
static_assert(offsetof(PAR, price) == 0x8b8);
static_assert(offsetof(PAR, chargeImageOffset) == 0x8e0);
static_assert(offsetof(PAR, chargeParticleRate) == 0x904);
static_assert(offsetof(PAR, chargePoint2Used) == 0x924);
static_assert(offsetof(PAR, chargeDistortionType) == 0x928);
static_assert(offsetof(PAR, reserved) == 0x92c);

namespace PlayerAircraftLayout {

constexpr uint8_t kNumber = ResourceLayout::kSwapAlways;
constexpr uint8_t kBytes = ResourceLayout::kText;

// Every word from 0x20 to the reserved tail is converted, except the names and
// the nine image slots (which hold nothing once loaded).
inline constexpr ResourceLayout::LayoutField kFields[] = {
    RECORD_ARRAY(PAR, header, kNumber),
    RECORD_FIELD(PAR, normalImageEnabled, kNumber),
    RECORD_FIELD(PAR, normalImageID, kNumber),
    RECORD_FIELD(PAR, normalImageSlot, kBytes),
    RECORD_FIELD(PAR, rollImageEnabled, kNumber),
    RECORD_FIELD(PAR, rollImageID, kNumber),
    RECORD_FIELD(PAR, rollImageSlot, kBytes),
    RECORD_FIELD(PAR, rollFrameCount, kNumber),
    RECORD_FIELD(PAR, fullRollImageEnabled, kNumber),
    RECORD_FIELD(PAR, fullRollImageID, kNumber),
    RECORD_FIELD(PAR, fullRollImageSlot, kBytes),
    RECORD_FIELD(PAR, fullRollFrameCount, kNumber),
    RECORD_FIELD(PAR, loopImageEnabled, kNumber),
    RECORD_FIELD(PAR, loopImageID, kNumber),
    RECORD_FIELD(PAR, loopImageSlot, kBytes),
    RECORD_FIELD(PAR, loopFrameCount, kNumber),
    RECORD_ARRAY(PAR, imageReserved, kNumber),
    // The three weapon slots: 36 words each.
    RecordLayout::Field(offsetof(PAR, primary), 4, kNumber, 3 * sizeof(PlayerAircraftWeaponSlot) / 4),
    // Explosions, damage smoke and exhaust: 30 words from the impact explosion.
    RecordLayout::Field(offsetof(PAR, impactExplosionEnabled), 4, kNumber,
                        (offsetof(PAR, glowImageEnabled) - offsetof(PAR, impactExplosionEnabled)) / 4),
    RECORD_FIELD(PAR, glowImageEnabled, kNumber),
    RECORD_FIELD(PAR, glowImageID, kNumber),
    RECORD_FIELD(PAR, glowImageSlot, kBytes),
    RECORD_ARRAY(PAR, glowOffset, kNumber),
    RECORD_ARRAY(PAR, glowColor, kNumber),
    RECORD_FIELD(PAR, name1, kBytes),
    RECORD_FIELD(PAR, name2, kBytes),
    RECORD_FIELD(PAR, name3, kBytes),
    // Shield, collision circles and the flight constants.
    RecordLayout::Field(offsetof(PAR, shieldCapacity), 4, kNumber,
                        (offsetof(PAR, invincibilityImageEnabled) - offsetof(PAR, shieldCapacity)) / 4),
    RECORD_FIELD(PAR, invincibilityImageEnabled, kNumber),
    RECORD_FIELD(PAR, invincibilityImageID, kNumber),
    RECORD_FIELD(PAR, invincibilityImageSlot, kBytes),
    // Invincibility, fuel, maneuvers, sounds, strafing, aerobrake, contrails.
    RecordLayout::Field(offsetof(PAR, invincibilityDuration), 4, kNumber,
                        (offsetof(PAR, parachuteImageSlot) - offsetof(PAR, invincibilityDuration)) / 4),
    RECORD_FIELD(PAR, parachuteImageSlot, kBytes),
    // Parachute particles, swoosh, trade and the mecha flag and ID.
    RecordLayout::Field(offsetof(PAR, ejectParticlesEnabled), 4, kNumber,
                        (offsetof(PAR, mechaImageSlot) - offsetof(PAR, ejectParticlesEnabled)) / 4),
    RECORD_FIELD(PAR, mechaImageSlot, kBytes),
    RECORD_FIELD(PAR, spareOptionEnabled, kNumber),
    RECORD_FIELD(PAR, spareOptionValue, kNumber),
    RECORD_FIELD(PAR, chargeImageEnabled, kNumber),
    RECORD_FIELD(PAR, chargeImageID, kNumber),
    RECORD_FIELD(PAR, chargeImageSlot, kBytes),
    RecordLayout::Field(offsetof(PAR, chargeImageOffset), 4, kNumber,
                        (offsetof(PAR, reserved) - offsetof(PAR, chargeImageOffset)) / 4),
    RECORD_ARRAY(PAR, reserved, kBytes),
};
static_assert(RecordLayout::Fits(kFields, sizeof(PAR)));

// The record's own fields (the versioned header is converted when checked).
inline constexpr std::span<const ResourceLayout::LayoutField> kOwnFields(kFields + 1, std::size(kFields) - 1);

#define PAR_AT(member) uint32_t(offsetof(PAR, member))

// The nine sounds from the death fall to the bingo fuel speech stand one
// after another.
static_assert(offsetof(PAR, bingoFuelSpeech) == offsetof(PAR, deathFallSound) + 8 * sizeof(PlayerAircraftSound));

// What the duplicate test compares: every stored value, the names as texts,
// the weapon IDs up to each slot's count and the circles up to the circle
// count; not the index words and image slots filled at load time (but the two
// charge particles' indexes), nor the reserved tail.
#define PAR_FROM_TO(first, end) record_editing::Words(PAR_AT(first), PAR_AT(end) - PAR_AT(first))
#define PAR_SLOT(slot)                                                                                  \
    PAR_FROM_TO(slot.enabled, slot.weaponID),                                                           \
        record_editing::CountedWords(PAR_AT(slot.weaponID), 4 * kWeaponLevels, PAR_AT(slot.levelCount), 4)
#define PAR_CIRCLES(array)                                                                              \
    record_editing::CountedWords(PAR_AT(array), 4 * kCollisionCircles, PAR_AT(collisionCircleCount), 4)
#define PAR_SOUNDS(first, count)                                                                        \
    record_editing::Stretch{PAR_AT(first), 8, record_editing::Stretch::kWords}
inline constexpr record_editing::Stretch kComparedStretches[] = {
    PAR_FROM_TO(normalImageEnabled, normalImageSlot),
    PAR_FROM_TO(rollImageEnabled, rollImageSlot),
    PAR_FROM_TO(rollFrameCount, fullRollImageSlot),
    PAR_FROM_TO(fullRollFrameCount, loopImageSlot),
    PAR_FROM_TO(loopFrameCount, primary),
    PAR_SLOT(primary),
    PAR_SLOT(secondary),
    PAR_SLOT(tertiary),
    PAR_FROM_TO(impactExplosionEnabled, impactExplosionIndex),
    PAR_FROM_TO(deathExplosionEnabled, deathExplosionIndex),
    PAR_FROM_TO(damageSmokeEnabled, damageSmokeParticleIndex),
    PAR_FROM_TO(damageSmokeRate, exhaustParticleIndex),
    PAR_FROM_TO(exhaustRate, glowImageSlot),
    record_editing::Floats(PAR_AT(glowOffset), PAR_AT(name1) - PAR_AT(glowOffset)),
    record_editing::Text(PAR_AT(name1), kNameLength),
    record_editing::Text(PAR_AT(name2), kNameLength),
    record_editing::Text(PAR_AT(name3), kNameLength),
    PAR_FROM_TO(shieldCapacity, collisionCircleUsed),
    PAR_CIRCLES(collisionCircleUsed),
    PAR_CIRCLES(collisionCircleX),
    PAR_CIRCLES(collisionCircleY),
    PAR_CIRCLES(collisionCircleRadius),
    PAR_FROM_TO(cruiseSpeed, invincibilityImageSlot),
    PAR_FROM_TO(invincibilityDuration, soundIndex),
    PAR_SOUNDS(deathFallSound, 1),
    PAR_SOUNDS(afterburnerSound, 1),
    PAR_SOUNDS(fuelLowSpeech, 1),
    PAR_SOUNDS(fuelCriticalSpeech, 1),
    PAR_SOUNDS(outOfFuelSpeech, 1),
    PAR_SOUNDS(shieldLowSpeech, 1),
    PAR_SOUNDS(shieldCriticalSpeech, 1),
    PAR_SOUNDS(destroyedSpeech, 1),
    PAR_SOUNDS(bingoFuelSpeech, 1),
    PAR_FROM_TO(strafingEnabled, aerobrakeSound),
    PAR_SOUNDS(aerobrakeSound, 1),
    PAR_FROM_TO(contrailEnabled, parachuteSpare),
    PAR_FROM_TO(ejectParticlesEnabled, ejectParticleIndex),
    PAR_FROM_TO(ejectParticleCount, parachuteParticleIndex),
    PAR_FROM_TO(parachuteParticleCount, mechaImageSlot),
    PAR_FROM_TO(spareOptionEnabled, chargeImageSlot),
    PAR_FROM_TO(chargeImageOffset, reserved),
};
static_assert(record_editing::Fits(kComparedStretches, sizeof(PAR)));
#undef PAR_SOUNDS
#undef PAR_CIRCLES
#undef PAR_SLOT
#undef PAR_FROM_TO
#undef PAR_AT

} // namespace PlayerAircraftLayout

// The loaded sprites of a record, kept beside it (see the note at the top).
struct PlayerAircraftImages
{
    SpriteImage* normalImage = nullptr;
    SpriteImage* rollImage = nullptr;
    SpriteImage* fullRollImage = nullptr;
    SpriteImage* loopImage = nullptr;
    SpriteImage* glowImage = nullptr;
    SpriteImage* invincibilityImage = nullptr;
    SpriteImage* parachuteImage = nullptr;
    SpriteImage* mechaImage = nullptr;
    SpriteImage* chargeImage = nullptr;
};

// The record at every default: header of the current version, flags off, IDs
// and indexes none, names empty, circles of radius 16, tail zero.
void MakeDefaultPlayerAircraftRecord(PlayerAircraftPropertiesResource* record);

// Clamps every field into its range and zeroes the reserved tail; true when a
// value other than the pulse depth and the tail changed. A NaN is treated as
// below every minimum.
bool ValidatePlayerAircraftRecord(PlayerAircraftPropertiesResource* record);

// The display name and the two display lines from the three name parts, each
// bounded to `size` bytes with its terminating zero.
void ComposePlayerAircraftNames(const PlayerAircraftPropertiesResource& record, char* name, char* line1,
                                char* line2, size_t size);
