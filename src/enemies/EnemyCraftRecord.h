// What the stored records of the enemy kinds (aircraft, helicopters, rogues)
// share beside their own layouts: the numbers their fields are counted in, the
// stretches of fields and field-table entries they hold alike, and the sprites
// every kind keeps beside its record.
#pragma once

#include <cstddef>
#include <cstdint>

#include "FamilyRecordLayout.h"
#include "RecordLayout.h"

class SpriteImage;

// Each kind's layout namespace (EnemyAircraftLayout, EnemyHelicopterLayout,
// EnemyRogueLayout) takes these in and adds its type, ID range and tail.
namespace EnemyCraftLayout {
constexpr uint32_t kNone = 99999999;
constexpr uint32_t kCollisionCircles = 32;
constexpr uint32_t kUsedCollisionCircles = 15;
// The death explosions look at this many circles, whatever the count says.
constexpr uint32_t kExplodingCircles = 16;
constexpr uint32_t kProgrammedTurnKinds = 5;
constexpr uint32_t kNameLength = 256;
constexpr uint32_t kLastDistortionPreset = 43;

// The roles of the field tables' entries: numbers are converted to the host's
// byte order, texts and image slots stay as stored.
constexpr uint8_t kNumber = ResourceLayout::kSwapAlways;
constexpr uint8_t kBytes = ResourceLayout::kText;

using family_layout::Words;
} // namespace EnemyCraftLayout

// The stretches of fields the kinds' records hold alike, each declared once
// and listed by every record that holds it, in its file order, between its
// own fields. They are field lists rather than a base struct because each
// stored record must stay one standard-layout struct: offsetof, the records'
// offset checks and their byte-order field tables are refused (or undefined)
// on a struct whose fields lie partly in a base. A macro's names, types,
// array sizes and order are the stored layout: change one only with every
// record's offset checks.

// The body level and rolling: flag, ID and image slot each (the slot is
// zeroed at load), and the rolling frames. All three kinds.
#define ORVEX_ENEMY_CRAFT_BODY_IMAGE_FIELDS                                                                         \
    uint32_t hasNormalImage;                                                                                        \
    uint32_t normalImageID;                                                                                         \
    uint32_t normalImage;                                                                                           \
    uint32_t hasRollingImage;                                                                                       \
    uint32_t rollingImageID;                                                                                        \
    uint32_t rollingImage;                                                                                          \
    uint32_t rollingFrameCount;

// The full roll's and loop's images and the spare image words. The aircraft
// and the rogue.
#define ORVEX_ENEMY_AIRCRAFT_STUNT_IMAGE_FIELDS                                                                     \
    uint32_t hasFullRollImage;                                                                                      \
    uint32_t fullRollImageID;                                                                                       \
    uint32_t fullRollImage;                                                                                         \
    uint32_t fullRollFrameCount;                                                                                    \
    uint32_t hasLoopingImage;                                                                                       \
    uint32_t loopingImageID;                                                                                        \
    uint32_t loopingImage;                                                                                          \
    uint32_t loopingFrameCount;                                                                                     \
    uint32_t spareImageWords[4];

// Impact and death explosions, damage smoke and its three points, the glow
// (its image slot zeroed at load), the three names, hit points and the
// collision circles. All three kinds, after their primary weapons.
#define ORVEX_ENEMY_CRAFT_EFFECTS_AND_BODY_FIELDS                                                                   \
    uint32_t hasImpactExplosion;                                                                                    \
    uint32_t impactExplosionID;                                                                                     \
    uint32_t impactExplosionIndex;                                                                                  \
    uint32_t hasDeathExplosion;                                                                                     \
    uint32_t deathExplosionID;                                                                                      \
    uint32_t deathExplosionIndex;                                                                                   \
    uint32_t hasDamageSmoke;                                                                                        \
    uint32_t damageSmokeParticleID;                                                                                 \
    uint32_t damageSmokeParticleIndex;                                                                              \
    float damageSmokeRate;                                                                                          \
    uint32_t hasSecondSmokePoint;                                                                                   \
    uint32_t hasThirdSmokePoint;                                                                                    \
    float smokePoint1X, smokePoint1Y;                                                                               \
    float smokePoint2X, smokePoint2Y;                                                                               \
    float smokePoint3X, smokePoint3Y;                                                                               \
    uint32_t hasGlow;                                                                                               \
    uint32_t glowImageID;                                                                                           \
    uint32_t glowImage;                                                                                             \
    float glowOffsetX, glowOffsetY;                                                                                 \
    float glowRed, glowGreen, glowBlue;                                                                             \
    char manufacturerName[256];                                                                                     \
    char modelName[256];                                                                                            \
    char nickname[256];                                                                                             \
    float minHitPoints;                                                                                             \
    float maxHitPoints;                                                                                             \
    uint32_t collisionCircleCount;                                                                                  \
    uint32_t collisionCircleEnabled[32];                                                                            \
    float collisionCircleX[32];                                                                                     \
    float collisionCircleY[32];                                                                                     \
    float collisionCircleRadius[32];

// Speeds and turning (turn rate in degrees per second, its acceleration in
// degrees per second squared). All three kinds.
#define ORVEX_ENEMY_CRAFT_SPEED_FIELDS                                                                              \
    float minSpeed;                                                                                                 \
    float maxSpeed;                                                                                                 \
    float turnRate;                                                                                                 \
    float turnAcceleration;

// How far it sees and the decisions every kind may take. All three kinds.
#define ORVEX_ENEMY_CRAFT_HUNTING_FIELDS                                                                            \
    float awarenessDistance;                                                                                        \
    uint32_t canHuntBehind;                                                                                         \
    uint32_t canHuntDirect;                                                                                         \
    uint32_t canWander;                                                                                             \
    uint32_t canFlee;

// The death's fade and score, the drone, impact and death sounds and which
// circles explode. All three kinds.
#define ORVEX_ENEMY_CRAFT_SCORE_AND_SOUND_FIELDS                                                                    \
    float deathFadeTime;                                                                                            \
    uint32_t destructionScore;                                                                                      \
    uint32_t destructionScorePerLevel;                                                                              \
    uint32_t hasDroneSound, hasImpactSound, hasDeathSound;                                                          \
    uint32_t droneSoundID, impactSoundID, deathSoundID;                                                             \
    uint32_t droneSoundIndex, impactSoundIndex, deathSoundIndex;                                                    \
    uint32_t collisionCircleExplodes[32];

// The damage a collision does, the aim (1 straight, 2 aimed, 3 predictive)
// and the bomb weapon. All three kinds.
#define ORVEX_ENEMY_CRAFT_COLLISION_AND_BOMB_FIELDS                                                                 \
    float collisionDamage;                                                                                          \
    uint32_t aimMode;                                                                                               \
    uint32_t hasBombWeapon;                                                                                         \
    uint32_t bombWeaponID;                                                                                          \
    uint32_t bombWeaponIndex;

// From the speeds to the bomb weapon as the aircraft and the rogue hold it:
// the shared stretches with the rolls, loops, inverted and banked passes
// between them (their flags, half times, pauses and sounds) and the
// formation's flag and chance.
#define ORVEX_ENEMY_AIRCRAFT_FLIGHT_FIELDS                                                                          \
    ORVEX_ENEMY_CRAFT_SPEED_FIELDS                                                                                  \
    ORVEX_ENEMY_CRAFT_HUNTING_FIELDS                                                                                \
    uint32_t canRoll;                                                                                               \
    uint32_t canLoop;                                                                                               \
    uint32_t canInvert;                                                                                             \
    uint32_t canBank;                                                                                               \
    uint32_t spareManeuverFlag;                                                                                     \
    uint32_t canProgrammedTurns[5];                                                                                 \
    float decisionInterval;                                                                                         \
    float rollHalfTime, loopHalfTime, invertHalfTime, bankHalfTime;                                                 \
    uint32_t formationEnabled;                                                                                      \
    float formationChance;                                                                                          \
    ORVEX_ENEMY_CRAFT_SCORE_AND_SOUND_FIELDS                                                                        \
    float rollPauseTime, loopPauseTime, invertPauseTime, bankPauseTime;                                             \
    uint32_t hasRollSound, hasLoopSound, hasCrashSound;                                                             \
    uint32_t rollSoundID, loopSoundID, crashSoundID;                                                                \
    uint32_t rollSoundIndex, loopSoundIndex, crashSoundIndex;                                                       \
    ORVEX_ENEMY_CRAFT_COLLISION_AND_BOMB_FIELDS

// Hidden from the radar, a spare flag and the start, hit and destruction
// distortion presets. The aircraft and the helicopter, before their tails.
#define ORVEX_ENEMY_CRAFT_RADAR_AND_DISTORTION_FIELDS                                                               \
    uint32_t hiddenFromRadar;                                                                                       \
    uint32_t spareFlag2;                                                                                            \
    uint32_t startDistortion;                                                                                       \
    uint32_t hitDistortion;                                                                                         \
    uint32_t destructionDistortion;

// The field-table entries of the stretches above, for a record type `Record`
// holding them. Every kind's table starts with the versioned header and the
// level and rolling images' words, each image slot kept as stored.
#define ORVEX_ENEMY_CRAFT_BODY_IMAGE_LAYOUT(Record)                                                                 \
    RECORD_ARRAY(Record, header, EnemyCraftLayout::kNumber),                                                        \
    EnemyCraftLayout::Words(offsetof(Record, hasNormalImage), offsetof(Record, normalImage)),                       \
    RECORD_FIELD(Record, normalImage, EnemyCraftLayout::kBytes),                                                    \
    EnemyCraftLayout::Words(offsetof(Record, hasRollingImage), offsetof(Record, rollingImage)),                     \
    RECORD_FIELD(Record, rollingImage, EnemyCraftLayout::kBytes)

// The glow's image slot, its offset and colour, and the three names, as every
// kind's table holds them between the words before and the hit points after.
#define ORVEX_ENEMY_CRAFT_GLOW_AND_NAME_LAYOUT(Record)                                                              \
    RECORD_FIELD(Record, glowImage, EnemyCraftLayout::kBytes),                                                      \
    EnemyCraftLayout::Words(offsetof(Record, glowOffsetX), offsetof(Record, manufacturerName)),                     \
    RECORD_FIELD(Record, manufacturerName, EnemyCraftLayout::kBytes),                                               \
    RECORD_FIELD(Record, modelName, EnemyCraftLayout::kBytes),                                                      \
    RECORD_FIELD(Record, nickname, EnemyCraftLayout::kBytes)

// The aircraft's and the rogue's table from the header to the names: the
// body, full roll and loop images, then from the loop's frame count (spare
// words, the primary weapons, explosions, smoke, the glow's flag and ID) as
// words up to the glow.
#define ORVEX_ENEMY_AIRCRAFT_IMAGE_AND_NAME_LAYOUT(Record)                                                          \
    ORVEX_ENEMY_CRAFT_BODY_IMAGE_LAYOUT(Record),                                                                    \
    EnemyCraftLayout::Words(offsetof(Record, rollingFrameCount), offsetof(Record, fullRollImage)),                  \
    RECORD_FIELD(Record, fullRollImage, EnemyCraftLayout::kBytes),                                                  \
    EnemyCraftLayout::Words(offsetof(Record, fullRollFrameCount), offsetof(Record, loopingImage)),                  \
    RECORD_FIELD(Record, loopingImage, EnemyCraftLayout::kBytes),                                                   \
    EnemyCraftLayout::Words(offsetof(Record, loopingFrameCount), offsetof(Record, glowImage)),                      \
    ORVEX_ENEMY_CRAFT_GLOW_AND_NAME_LAYOUT(Record)

// The aircraft's and the helicopter's tables end alike: every word from the
// hit points on (circles, flight, maneuvers, sounds, carrier runs,
// distortions), then the reserved tail as stored.
#define ORVEX_ENEMY_CRAFT_HIT_POINTS_TO_TAIL_LAYOUT(Record)                                                         \
    EnemyCraftLayout::Words(offsetof(Record, minHitPoints), offsetof(Record, reserved)),                            \
    RECORD_ARRAY(Record, reserved, EnemyCraftLayout::kBytes)

// The loaded sprites every kind's record names: its body level and rolling,
// and its glow. Each kind's images add their own.
struct EnemyCraftImages
{
    SpriteImage* normalImage = nullptr;
    SpriteImage* rollingImage = nullptr;
    SpriteImage* glowImage = nullptr;
};
