// The stored record of one rogue, 'EROG' (IDs 1000 to 1100): an enemy
// aircraft flown by a named pilot. Most of it is the enemy aircraft record
// (EnemyAircraftRecord.h) moved back by four weapon slots; then come the
// rogue's own fields: the bomb chance, the parachute, the pilot's four
// messages, the escape's particles and distortion, the arrival sound and the
// effects of hits on the pilot's parachute.
//
// One struct in file order and one field table, shared by the manager's reader
// and byte-order conversion, the data builder and the tests. 99999999 means
// none in every ID and index. The six image words are slots of the stored
// layout that an old 32-bit build kept its loaded sprite pointers in; the
// loaded sprites are kept beside the record (EnemyRogueImages) and the slots
// are zeroed at load.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "EnemyAircraftRecord.h"
#include "EnemyCraftRecord.h"
#include "PlatformFolders.h" // FourCharCode
#include "RecordLayout.h"

namespace EnemyRogueLayout {
using namespace EnemyCraftLayout;
constexpr uint32_t kType = FourCharCode("EROG");
constexpr uint32_t kFirstID = 1000;
constexpr uint32_t kLastID = 1100;
constexpr uint32_t kCapacity = 100;
constexpr uint32_t kPrimaryWeapons = 4;
} // namespace EnemyRogueLayout

// The 3956-byte record, in file order; the ORVEX_ENEMY_ stretches of fields are
// declared once in EnemyCraftRecord.h.
struct EnemyRoguePropertiesResource
{
    // The type its references are renumbered under (see FamilyRecordManager).
    static constexpr uint32_t kType = EnemyRogueLayout::kType;

    uint32_t header[8];
    // As the enemy aircraft record at the same offsets.
    ORVEX_ENEMY_CRAFT_BODY_IMAGE_FIELDS
    ORVEX_ENEMY_AIRCRAFT_STUNT_IMAGE_FIELDS

    uint32_t hasPrimaryWeapon[4];
    uint32_t primaryWeaponID[4];
    uint32_t primaryWeaponIndex[4];

    // As the enemy aircraft record from hasImpactExplosion, 0x24 bytes further
    // on. Its formationEnabled is kept and read by nothing: rogues fly alone.
    ORVEX_ENEMY_CRAFT_EFFECTS_AND_BODY_FIELDS
    ORVEX_ENEMY_AIRCRAFT_FLIGHT_FIELDS

    // The rogue's own fields.
    float bombChance;
    uint32_t hasParachute;
    uint32_t parachuteImageID;
    uint32_t parachuteImageSpare;
    uint32_t parachuteImage; // image slot: zeroed at load
    uint32_t hasBailOutParticles;
    uint32_t bailOutParticleID;
    uint32_t bailOutParticleIndex;
    uint32_t bailOutParticleCount;
    uint32_t hasLandingParticles;
    uint32_t landingParticleID;
    uint32_t landingParticleIndex;
    uint32_t landingParticleCount;
    uint32_t sparePilotFlag;
    uint32_t hudEnemyType;
    uint32_t hasSightingMessage;
    uint32_t sightingMessageID;
    uint32_t sightingMessageIndex;
    uint32_t hasOutOfViewMessage;
    uint32_t outOfViewMessageID;
    uint32_t outOfViewMessageIndex;
    uint32_t hasTauntMessage;
    uint32_t tauntMessageID;
    uint32_t tauntMessageIndex;
    uint32_t hasDefeatMessage;
    uint32_t defeatMessageID;
    uint32_t defeatMessageIndex;
    float minMessageInterval;
    float maxMessageInterval;
    uint32_t hasEscapeParticlesA;
    uint32_t escapeParticlesAID;
    uint32_t escapeParticlesAIndex;
    float escapeParticlesARate;
    uint32_t escapeParticlesAFadeScaled;
    uint32_t hasEscapeParticlesB;
    uint32_t escapeParticlesBID;
    uint32_t escapeParticlesBIndex;
    float escapeParticlesBRate;
    uint32_t escapeParticlesBFadeScaled;
    uint32_t hasArrivalSound;
    uint32_t arrivalSoundID;
    uint32_t arrivalSoundIndex;
    uint32_t hasEscapeUnitEffects;
    uint32_t hasEscapeUnitExplosion;
    uint32_t escapeUnitExplosionID;
    uint32_t escapeUnitExplosionIndex;
    uint32_t hasEscapeUnitHitSound;
    uint32_t escapeUnitHitSoundID;
    uint32_t escapeUnitHitSoundIndex;
    uint32_t hasEscapeUnitCrySound;
    uint32_t escapeUnitCrySoundID;
    uint32_t escapeUnitCrySoundIndex;
    uint32_t spareTextFlag;
    char spareText[64];
    uint32_t escapeDistortion;
    uint32_t destructionDistortion;
    uint8_t reserved[0xF74 - 0x88C];
};

using ERR = EnemyRoguePropertiesResource;
static_assert(sizeof(ERR) == 3956);
static_assert(offsetof(ERR, normalImage) == 0x028);
static_assert(offsetof(ERR, loopingImage) == 0x054);
static_assert(offsetof(ERR, hasPrimaryWeapon) == 0x06C);
static_assert(offsetof(ERR, primaryWeaponIndex) == 0x08C);
static_assert(offsetof(ERR, hasImpactExplosion) == 0x09C);
static_assert(offsetof(ERR, glowImage) == 0x0EC);
static_assert(offsetof(ERR, manufacturerName) == 0x104);
static_assert(offsetof(ERR, nickname) == 0x304);
static_assert(offsetof(ERR, minHitPoints) == 0x404);
static_assert(offsetof(ERR, collisionCircleCount) == 0x40C);
static_assert(offsetof(ERR, minSpeed) == 0x610);
static_assert(offsetof(ERR, awarenessDistance) == 0x620);
static_assert(offsetof(ERR, canHuntBehind) == 0x624);
static_assert(offsetof(ERR, decisionInterval) == 0x65C);
static_assert(offsetof(ERR, formationEnabled) == 0x670);
static_assert(offsetof(ERR, destructionScore) == 0x67C);
static_assert(offsetof(ERR, hasDroneSound) == 0x684);
static_assert(offsetof(ERR, hasRollSound) == 0x738);
static_assert(offsetof(ERR, collisionDamage) == 0x75C);
static_assert(offsetof(ERR, aimMode) == 0x760);
static_assert(offsetof(ERR, bombWeaponIndex) == 0x76C);
static_assert(offsetof(ERR, bombChance) == 0x770);
static_assert(offsetof(ERR, parachuteImage) == 0x780);
static_assert(offsetof(ERR, hudEnemyType) == 0x7A8);
static_assert(offsetof(ERR, minMessageInterval) == 0x7DC);
static_assert(offsetof(ERR, escapeParticlesBFadeScaled) == 0x808);
static_assert(offsetof(ERR, arrivalSoundIndex) == 0x814);
static_assert(offsetof(ERR, escapeUnitCrySoundIndex) == 0x83C);
static_assert(offsetof(ERR, spareText) == 0x844);
static_assert(offsetof(ERR, escapeDistortion) == 0x884);
static_assert(offsetof(ERR, reserved) == 0x88C);
// The stretch shared with the enemy aircraft record lies at the same distance in both.
static_assert(offsetof(ERR, bombWeaponIndex) - offsetof(ERR, hasImpactExplosion) ==
              offsetof(EAR, bombWeaponIndex) - offsetof(EAR, hasImpactExplosion));

namespace EnemyRogueLayout {

// Every word is converted except the texts, the six image slots and the
// reserved tail.
inline constexpr ResourceLayout::LayoutField kFields[] = {
    ORVEX_ENEMY_AIRCRAFT_IMAGE_AND_NAME_LAYOUT(ERR),
    // Hit points to the parachute's spare word.
    Words(offsetof(ERR, minHitPoints), offsetof(ERR, parachuteImage)),
    RECORD_FIELD(ERR, parachuteImage, kBytes),
    Words(offsetof(ERR, hasBailOutParticles), offsetof(ERR, spareText)),
    RECORD_FIELD(ERR, spareText, kBytes),
    RECORD_FIELD(ERR, escapeDistortion, kNumber),
    RECORD_FIELD(ERR, destructionDistortion, kNumber),
    RECORD_FIELD(ERR, reserved, kBytes),
};
static_assert(RecordLayout::Fits(kFields, sizeof(ERR)));

// The record's own fields (the versioned header is converted when checked).
inline constexpr std::span<const ResourceLayout::LayoutField> kOwnFields(kFields + 1, std::size(kFields) - 1);

} // namespace EnemyRogueLayout

// The loaded sprites of a record, kept beside it: an enemy aircraft's and
// the pilot's parachute.
struct EnemyRogueImages : EnemyAircraftImages
{
    SpriteImage* parachuteImage = nullptr;
};

// The record at every default: the enemy aircraft's defaults for the shared
// fields, the weapon slots empty, the rogue's own fields as described above.
void MakeDefaultEnemyRogueRecord(EnemyRoguePropertiesResource* record);

// Applies the enemy aircraft's rules to the shared fields, then the rogue's in
// record order, and zeroes the reserved tail; true when a value other than the
// tail changed.
bool ValidateEnemyRogueRecord(EnemyRoguePropertiesResource* record);

// True when two records hold the same values; the image slots, the parachute's
// spare word, the tail and the indexes filled at load are left out, except the
// escape's and the parachute hits' indexes, which count.
bool SameEnemyRogueValues(const EnemyRoguePropertiesResource& a, const EnemyRoguePropertiesResource& b);
