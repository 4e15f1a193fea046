// The stored record of one kind of turret, 'TURR' (IDs 1000 to 1100): its
// base, gun housing, barrel and wreck sprites, its weapon, what it does when
// destroyed and while hit (explosion, sound, smoke), where the gun pivots and
// where the muzzle sits, how it aims and turns, and how its barrels recoil.
//
// One struct in file order and one field table, shared by the manager's
// reader and byte-order conversion, the data builder, the fuzz target and the
// tests. Every field is a 32-bit word (an unsigned integer or a float).
// 99999999 means none in every ID and index. Offsets (x, y) are in the frame
// of a heading: y along it, x to its right.
//
// The four image words are slots of the stored layout that an old 32-bit
// build kept its loaded sprite pointers in. A pointer does not fit there: the
// loaded sprites are kept beside the record (TurretImages) and the slots are
// zeroed at load.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "FamilyRecordLayout.h"
#include "PlatformFolders.h" // FourCharCode
#include "RecordLayout.h"

class SpriteImage;

namespace TurretLayout {
constexpr uint32_t kNone = 99999999;
constexpr uint32_t kType = FourCharCode("TURR");
constexpr uint32_t kFirstID = 1000;
constexpr uint32_t kLastID = 1100;
constexpr uint32_t kCapacity = 100;
constexpr uint32_t kReservedWords = 252;
constexpr uint32_t kLastAimMode = 5;
} // namespace TurretLayout

// How the gun chooses its heading (aimMode).
enum TurretAimMode : uint32_t
{
    kTurretAimFollow = 1,      // with the carrier, or spinning at the turning speed
    kTurretAimRandomSwing = 2, // toward headings drawn at random
    kTurretAimTrack = 3,       // toward the target point the carrier writes
    kTurretAimTrackToo = 4,    // the same as 3
    kTurretAimFixed = 5        // along bearing 0 whatever the carrier does
};

// The 1200-byte record, in file order.
struct TurretPropertiesResource
{
    // The type its references are renumbered under (see FamilyRecordManager).
    static constexpr uint32_t kType = TurretLayout::kType;

    uint32_t header[8];

    uint32_t baseImageFlag, baseImageID;
    uint32_t baseImage; // image slot: zeroed at load
    uint32_t gunImageFlag, gunImageID;
    uint32_t gunImage; // image slot
    uint32_t barrelImageFlag, barrelImageID;
    uint32_t barrelImage; // image slot
    uint32_t wreckImageFlag, wreckImageID;
    uint32_t wreckImage; // image slot

    uint32_t weaponFlag, weaponID, weaponIndex;
    uint32_t deathExplosionFlag, deathExplosionID, deathExplosionIndex;
    uint32_t deathSoundFlag, deathSoundID, deathSoundIndex;
    uint32_t smokeFlag, smokeParticleID, smokeParticleIndex;
    float smokeRate; // particles per second while hit

    float gunPivotX, gunPivotY; // from the base position, carrier's frame
    float muzzleX, muzzleY;     // from the gun position, gun's frame
    uint32_t aimMode;           // TurretAimMode
    float turningSpeed;         // degrees per second
    float turningAcceleration;  // degrees per second squared
    uint32_t recoilFlag;
    float recoilDistance;
    float recoilSpeed; // units per second going back
    float returnSpeed; // units per second coming forward
    float baseX, baseY;         // from the mounting point, carrier's frame
    float gunImageX, gunImageY; // from the gun pivot, gun's frame

    uint32_t reserved[252];
};

using TurPR = TurretPropertiesResource;
static_assert(sizeof(TurPR) == 1200);
static_assert(offsetof(TurPR, baseImageFlag) == 0x020);
static_assert(offsetof(TurPR, baseImage) == 0x028);
static_assert(offsetof(TurPR, gunImage) == 0x034);
static_assert(offsetof(TurPR, barrelImage) == 0x040);
static_assert(offsetof(TurPR, wreckImageFlag) == 0x044);
static_assert(offsetof(TurPR, wreckImage) == 0x04C);
static_assert(offsetof(TurPR, weaponFlag) == 0x050);
static_assert(offsetof(TurPR, deathExplosionFlag) == 0x05C);
static_assert(offsetof(TurPR, deathSoundFlag) == 0x068);
static_assert(offsetof(TurPR, smokeFlag) == 0x074);
static_assert(offsetof(TurPR, smokeParticleIndex) == 0x07C);
static_assert(offsetof(TurPR, smokeRate) == 0x080);
static_assert(offsetof(TurPR, gunPivotX) == 0x084);
static_assert(offsetof(TurPR, muzzleY) == 0x090);
static_assert(offsetof(TurPR, aimMode) == 0x094);
static_assert(offsetof(TurPR, turningSpeed) == 0x098);
static_assert(offsetof(TurPR, turningAcceleration) == 0x09C);
static_assert(offsetof(TurPR, recoilFlag) == 0x0A0);
static_assert(offsetof(TurPR, recoilDistance) == 0x0A4);
static_assert(offsetof(TurPR, returnSpeed) == 0x0AC);
static_assert(offsetof(TurPR, baseX) == 0x0B0);
static_assert(offsetof(TurPR, gunImageY) == 0x0BC);
static_assert(offsetof(TurPR, reserved) == 0x0C0);

namespace TurretLayout {

constexpr uint8_t kNumber = ResourceLayout::kSwapAlways;
constexpr uint8_t kBytes = ResourceLayout::kText;

using family_layout::Words;

// Every word from 0x20 to the reserved area is converted, except the four
// image slots (which hold nothing once loaded).
inline constexpr ResourceLayout::LayoutField kFields[] = {
    RECORD_ARRAY(TurPR, header, kNumber),
    Words(offsetof(TurPR, baseImageFlag), offsetof(TurPR, baseImage)),
    RECORD_FIELD(TurPR, baseImage, kBytes),
    Words(offsetof(TurPR, gunImageFlag), offsetof(TurPR, gunImage)),
    RECORD_FIELD(TurPR, gunImage, kBytes),
    Words(offsetof(TurPR, barrelImageFlag), offsetof(TurPR, barrelImage)),
    RECORD_FIELD(TurPR, barrelImage, kBytes),
    Words(offsetof(TurPR, wreckImageFlag), offsetof(TurPR, wreckImage)),
    RECORD_FIELD(TurPR, wreckImage, kBytes),
    Words(offsetof(TurPR, weaponFlag), offsetof(TurPR, reserved)),
    RECORD_ARRAY(TurPR, reserved, kBytes),
};
static_assert(RecordLayout::Fits(kFields, sizeof(TurPR)));

static_assert(family_layout::ConvertedWords(kFields) == 36);

// The record's own fields (the versioned header is converted when checked).
inline constexpr std::span<const ResourceLayout::LayoutField> kOwnFields(kFields + 1, std::size(kFields) - 1);

} // namespace TurretLayout

// The loaded sprites of a record, kept beside it (see the note at the top).
struct TurretImages
{
    SpriteImage* base = nullptr;
    SpriteImage* gun = nullptr;
    SpriteImage* barrel = nullptr;
    SpriteImage* wreck = nullptr;
};

// The record at every default: header of the current version, the default
// values of each field, IDs and the indexes of the non-image references none,
// image slots and tail zero. It is stored unvalidated, as the editor makes it.
void MakeDefaultTurretRecord(TurretPropertiesResource* record);

// Applies the validation rules and zeroes the reserved tail; true when a
// value other than the tail changed. A float that is not a number is taken
// as below every floor.
bool ValidateTurretRecord(TurretPropertiesResource* record);

// True when two records hold the same values as the editor's duplicate test
// takes them: the flag and ID of each reference and every value from the
// smoke rate on; image slots, resolved indexes and the tail left out.
bool SameTurretValues(const TurretPropertiesResource& a, const TurretPropertiesResource& b);
