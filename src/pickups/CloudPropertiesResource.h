// The stored record of one kind of cloud, 'MOLN' (IDs 1000 to 1100): the
// sprite a cloud shows, how fast it drifts, whether and how its heading
// wanders, whether it spins, its draw scale and tint, and the height and
// darkness of its shadow.
//
// One struct in file order and one field table, shared by the manager's
// reader and byte-order conversion, the data builder, the fuzz target and the
// tests. Every field is a 32-bit word (an unsigned integer or a float).
// 99999999 means none in the ID and the index.
//
// The image word is a slot of the stored layout that an old 32-bit build kept
// its loaded sprite pointer in. A pointer does not fit there: the manager
// keeps the loaded sprite beside the record (GetCloudImage), the pool hands it
// to the cloud with the record, and the slot is zeroed at load.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "FamilyRecordLayout.h"
#include "PlatformFolders.h" // FourCharCode
#include "RecordLayout.h"

namespace CloudLayout {
constexpr uint32_t kNone = 99999999;
constexpr uint32_t kType = FourCharCode("MOLN");
constexpr uint32_t kFirstID = 1000;
constexpr uint32_t kLastID = 1100;
constexpr uint32_t kCapacity = 100;
constexpr uint32_t kReservedWords = 256;
} // namespace CloudLayout

// The 1156-byte record, in file order.
struct CloudPropertiesResource
{
    uint32_t header[8];

    uint32_t spriteImageID;
    uint32_t spriteImageIndex;
    uint32_t spriteImage; // image slot: zeroed at load
    float minimumSpeed, maximumSpeed; // world units per second
    uint32_t wanderFlag;
    uint32_t instantTurnFlag;
    float minimumTurnRate, maximumTurnRate;           // degrees per second
    float minimumHeadingChange, maximumHeadingChange; // degrees
    float minimumWanderInterval, maximumWanderInterval; // seconds
    uint32_t spinFlag;
    float minimumSpinRate, maximumSpinRate; // degrees per second
    uint32_t randomSpinDirectionFlag;
    float scalePercent;
    float redPercent, greenPercent, bluePercent;
    float unusedPercent; // kept and clamped, read by nothing
    uint32_t shadowFlag; // any value but 0 casts a shadow
    float height;        // world units above the ground
    float shadowIntensityPercent;
    uint32_t reserved[CloudLayout::kReservedWords];
};

using CPR = CloudPropertiesResource;
static_assert(sizeof(CPR) == 1156);
static_assert(offsetof(CPR, spriteImageID) == 0x20);
static_assert(offsetof(CPR, spriteImageIndex) == 0x24);
static_assert(offsetof(CPR, spriteImage) == 0x28);
static_assert(offsetof(CPR, minimumSpeed) == 0x2C);
static_assert(offsetof(CPR, wanderFlag) == 0x34);
static_assert(offsetof(CPR, instantTurnFlag) == 0x38);
static_assert(offsetof(CPR, minimumTurnRate) == 0x3C);
static_assert(offsetof(CPR, minimumHeadingChange) == 0x44);
static_assert(offsetof(CPR, minimumWanderInterval) == 0x4C);
static_assert(offsetof(CPR, spinFlag) == 0x54);
static_assert(offsetof(CPR, minimumSpinRate) == 0x58);
static_assert(offsetof(CPR, randomSpinDirectionFlag) == 0x60);
static_assert(offsetof(CPR, scalePercent) == 0x64);
static_assert(offsetof(CPR, redPercent) == 0x68);
static_assert(offsetof(CPR, bluePercent) == 0x70);
static_assert(offsetof(CPR, unusedPercent) == 0x74);
static_assert(offsetof(CPR, shadowFlag) == 0x78);
static_assert(offsetof(CPR, height) == 0x7C);
static_assert(offsetof(CPR, shadowIntensityPercent) == 0x80);
static_assert(offsetof(CPR, reserved) == 0x84);

namespace CloudLayout {

constexpr uint8_t kNumber = ResourceLayout::kSwapAlways;
constexpr uint8_t kBytes = ResourceLayout::kText;

// Every word from 0x20 to the shadow intensity is converted, except the image
// slot (which holds nothing once loaded); the reserved tail is zeroed.
inline constexpr ResourceLayout::LayoutField kFields[] = {
    RECORD_ARRAY(CPR, header, kNumber),
    RecordLayout::Field(offsetof(CPR, spriteImageID), 4, kNumber, 2),
    RECORD_FIELD(CPR, spriteImage, kBytes),
    RecordLayout::Field(offsetof(CPR, minimumSpeed), 4, kNumber,
                        (offsetof(CPR, reserved) - offsetof(CPR, minimumSpeed)) / 4),
    RECORD_ARRAY(CPR, reserved, kBytes),
};
static_assert(RecordLayout::Fits(kFields, sizeof(CPR)));

static_assert(family_layout::ConvertedWords(kFields) == 2 + 22);

// The record's own fields (the versioned header is converted when checked).
inline constexpr std::span<const ResourceLayout::LayoutField> kOwnFields(kFields + 1, std::size(kFields) - 1);

} // namespace CloudLayout

// The record at every default: header of the current version, drifting at 5
// to 10 units per second without wandering or spinning, full size and
// colour, a half-dark shadow 64 units below, ID and index none, the image
// slot and the tail zero.
void MakeDefaultCloudRecord(CloudPropertiesResource* record);

// Applies the validation rules in record order and zeroes the reserved tail;
// true when a value other than the tail changed. A float that is not a number
// is taken as below every floor.
bool ValidateCloudRecord(CloudPropertiesResource* record);

// True when two records hold the same values as the editor's duplicate test
// takes them: the image ID and every value from the speeds to the shadow
// intensity; the index and image slot filled at load and the tail left out.
bool SameCloudValues(const CloudPropertiesResource& a, const CloudPropertiesResource& b);
