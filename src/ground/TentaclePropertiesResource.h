// The stored record of one kind of tentacle, 'TENT' (IDs 1000 to 1100): the
// jointed arm a ground boss or the snake boss carries. Its root, segment and
// tip sprites, the turret at its tip, its impact and death explosions and
// sounds, its smoke, the chain's geometry (offsets, segment count, overlaps),
// how its segments turn (speeds and accelerations graded from root to tip,
// braking zone, bend limits), its hit points and collision radius.
//
// One struct in file order and one field table, shared by the manager's
// reader and byte-order conversion, the data builder, the fuzz target and the
// tests. Every field is a 32-bit word (an unsigned integer or a float).
// 99999999 means none in every ID and index. Angles in degrees, rates per
// second.
//
// The three image words are slots of the stored layout that an old 32-bit
// build kept its loaded sprite pointers in; the loaded sprites are kept
// beside the record (TentacleImages) and the slots are zeroed at load.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "FamilyRecordLayout.h"
#include "PlatformFolders.h" // FourCharCode
#include "RecordLayout.h"

class SpriteImage;

namespace TentacleLayout {
constexpr uint32_t kNone = 99999999;
constexpr uint32_t kType = FourCharCode("TENT");
constexpr uint32_t kFirstID = 1000;
constexpr uint32_t kLastID = 1100;
constexpr uint32_t kCapacity = 100;
constexpr uint32_t kReservedWords = 255;
constexpr uint32_t kFewestSegments = 3;
constexpr uint32_t kMostSegments = 100;
constexpr uint32_t kLastSlowZone = 4;
} // namespace TentacleLayout

// The 1248-byte record, in file order.
struct TentaclePropertiesResource
{
    // The type its references are renumbered under (see FamilyRecordManager).
    static constexpr uint32_t kType = TentacleLayout::kType;

    uint32_t header[8];

    uint32_t rootImageFlag, rootImageID;
    uint32_t rootImage; // image slot: zeroed at load
    uint32_t segmentImageFlag, segmentImageID;
    uint32_t segmentImage; // image slot
    uint32_t tipImageFlag, tipImageID;
    uint32_t tipImage; // image slot

    uint32_t turretFlag, turretID, turretIndex;
    uint32_t impactExplosionFlag, impactExplosionID, impactExplosionIndex;
    uint32_t deathExplosionFlag, deathExplosionID, deathExplosionIndex;
    uint32_t impactSoundFlag, impactSoundID, impactSoundIndex;
    uint32_t deathSoundFlag, deathSoundID, deathSoundIndex;
    uint32_t smokeFlag, smokeParticleID, smokeParticleIndex;
    float smokeRate; // per second from each damaged segment

    float rootX, rootY;     // from the mounting point, boss's frame
    float turretX, turretY; // from the tip point, tip's frame
    uint32_t segmentCount;  // 3 to 100
    float startOverlap, endOverlap;
    uint32_t slowZone; // 1 to 4: braking factor 0.5, 0.25, 0.1, 0.01
    float rootTurningSpeed, tipTurningSpeed;
    float rootTurningAcceleration, tipTurningAcceleration;
    uint32_t bendLimitFlag;
    float rootBendLimit, tipBendLimit;
    uint32_t firstSegmentAims;
    uint32_t hitPointFlag;
    float hitPoints;
    uint32_t shipCollisionFlag;
    float reservedValue; // validated and compared, read by nothing
    float collisionRadius;

    uint32_t reserved[255];
};

using TenPR = TentaclePropertiesResource;
static_assert(sizeof(TenPR) == 1248);
static_assert(offsetof(TenPR, rootImageFlag) == 0x020);
static_assert(offsetof(TenPR, rootImage) == 0x028);
static_assert(offsetof(TenPR, segmentImage) == 0x034);
static_assert(offsetof(TenPR, tipImage) == 0x040);
static_assert(offsetof(TenPR, turretFlag) == 0x044);
static_assert(offsetof(TenPR, impactExplosionFlag) == 0x050);
static_assert(offsetof(TenPR, deathExplosionFlag) == 0x05C);
static_assert(offsetof(TenPR, impactSoundFlag) == 0x068);
static_assert(offsetof(TenPR, deathSoundFlag) == 0x074);
static_assert(offsetof(TenPR, smokeFlag) == 0x080);
static_assert(offsetof(TenPR, smokeParticleIndex) == 0x088);
static_assert(offsetof(TenPR, smokeRate) == 0x08C);
static_assert(offsetof(TenPR, rootX) == 0x090);
static_assert(offsetof(TenPR, turretY) == 0x09C);
static_assert(offsetof(TenPR, segmentCount) == 0x0A0);
static_assert(offsetof(TenPR, startOverlap) == 0x0A4);
static_assert(offsetof(TenPR, slowZone) == 0x0AC);
static_assert(offsetof(TenPR, rootTurningSpeed) == 0x0B0);
static_assert(offsetof(TenPR, tipTurningAcceleration) == 0x0BC);
static_assert(offsetof(TenPR, bendLimitFlag) == 0x0C0);
static_assert(offsetof(TenPR, tipBendLimit) == 0x0C8);
static_assert(offsetof(TenPR, firstSegmentAims) == 0x0CC);
static_assert(offsetof(TenPR, hitPointFlag) == 0x0D0);
static_assert(offsetof(TenPR, hitPoints) == 0x0D4);
static_assert(offsetof(TenPR, shipCollisionFlag) == 0x0D8);
static_assert(offsetof(TenPR, reservedValue) == 0x0DC);
static_assert(offsetof(TenPR, collisionRadius) == 0x0E0);
static_assert(offsetof(TenPR, reserved) == 0x0E4);

namespace TentacleLayout {

constexpr uint8_t kNumber = ResourceLayout::kSwapAlways;
constexpr uint8_t kBytes = ResourceLayout::kText;

using family_layout::Words;

// Every word from 0x20 to the reserved area is converted, except the three
// image slots (which hold nothing once loaded).
inline constexpr ResourceLayout::LayoutField kFields[] = {
    RECORD_ARRAY(TenPR, header, kNumber),
    Words(offsetof(TenPR, rootImageFlag), offsetof(TenPR, rootImage)),
    RECORD_FIELD(TenPR, rootImage, kBytes),
    Words(offsetof(TenPR, segmentImageFlag), offsetof(TenPR, segmentImage)),
    RECORD_FIELD(TenPR, segmentImage, kBytes),
    Words(offsetof(TenPR, tipImageFlag), offsetof(TenPR, tipImage)),
    RECORD_FIELD(TenPR, tipImage, kBytes),
    Words(offsetof(TenPR, turretFlag), offsetof(TenPR, reserved)),
    RECORD_ARRAY(TenPR, reserved, kBytes),
};
static_assert(RecordLayout::Fits(kFields, sizeof(TenPR)));

static_assert(family_layout::ConvertedWords(kFields) == 46);

// The record's own fields (the versioned header is converted when checked).
inline constexpr std::span<const ResourceLayout::LayoutField> kOwnFields(kFields + 1, std::size(kFields) - 1);

} // namespace TentacleLayout

// The loaded sprites of a record, kept beside it (see the note at the top).
struct TentacleImages
{
    SpriteImage* root = nullptr;
    SpriteImage* segment = nullptr;
    SpriteImage* tip = nullptr;
};

// The record at every default: header of the current version, the default
// values of each field, IDs and the indexes of the non-image references none,
// image slots and tail zero. It is stored unvalidated, as the editor makes it.
void MakeDefaultTentacleRecord(TentaclePropertiesResource* record);

// Applies the validation rules and zeroes the reserved tail; true when a
// value other than the tail changed. A float that is not a number is taken
// as below every floor.
bool ValidateTentacleRecord(TentaclePropertiesResource* record);

// True when two records hold the same values as the editor's duplicate test
// takes them: the flag and ID of each reference and every value from the
// smoke rate on; image slots, resolved indexes and the tail left out.
bool SameTentacleValues(const TentaclePropertiesResource& a, const TentaclePropertiesResource& b);
