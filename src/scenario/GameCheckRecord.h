// The stored scenario check record ('QVOK' 1000): whether the scenario may be
// played, which of eight scenario types it belongs to, and the scenario's
// file name, title and creation date.
//
// One struct in file order and one field table, shared by the manager's
// reader and writer, scenario discovery, the data builder and the tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>

#include "PlatformFolders.h" // FourCharCode
#include "RecordLayout.h"

// The 848-byte 'QVOK' record. Every number is an unsigned 32-bit word in the
// file's byte order; the two names are NUL-terminated bytes.
struct GameCheckRecord
{
    uint32_t header[8]; // the versioned record header
    char fileName[256];
    char title[256];
    uint32_t spare;
    uint32_t playable;
    uint32_t typeFlagsFirst[4]; // scenario types 1 to 4
    uint32_t creation[6];       // year, month, day, hour, minute, second
    uint32_t typeFlagsLast[4];  // scenario types 5 to 8
    uint32_t reserved[60];
};
static_assert(sizeof(GameCheckRecord) == 848);
static_assert(offsetof(GameCheckRecord, spare) == 544);
static_assert(offsetof(GameCheckRecord, creation) == 568);
static_assert(offsetof(GameCheckRecord, reserved) == 608);

namespace GameCheckLayout {
constexpr uint32_t kType = FourCharCode("QVOK");
constexpr uint32_t kResourceID = 1000;
constexpr const char* kDescription = "Scenario File Check";
constexpr uint32_t kRecordSize = sizeof(GameCheckRecord);
constexpr uint32_t kFileNameOffset = offsetof(GameCheckRecord, fileName);
constexpr uint32_t kTitleOffset = offsetof(GameCheckRecord, title);
constexpr uint32_t kNameSize = sizeof(GameCheckRecord::fileName);
constexpr uint32_t kSpareOffset = offsetof(GameCheckRecord, spare);
constexpr uint32_t kPlayableOffset = offsetof(GameCheckRecord, playable);
constexpr uint32_t kCreationOffset = offsetof(GameCheckRecord, creation);
constexpr uint32_t kReservedOffset = offsetof(GameCheckRecord, reserved);
constexpr uint32_t kReservedWords = 60;
constexpr uint32_t kNumberTypes = 8;

// Offset of the flag word of scenario type 1 to 8 (types 1-4 before the
// creation date, types 5-8 after it).
constexpr uint32_t TypeFlagOffset(uint32_t type)
{
    return type <= 4 ? offsetof(GameCheckRecord, typeFlagsFirst) + 4 * (type - 1)
                     : offsetof(GameCheckRecord, typeFlagsLast) + 4 * (type - 5);
}

// Every field of the record.
inline constexpr ResourceLayout::LayoutField kFields[] = {
    RECORD_ARRAY(GameCheckRecord, header, ResourceLayout::kSwapAlways),
    RECORD_FIELD(GameCheckRecord, fileName, ResourceLayout::kText),
    RECORD_FIELD(GameCheckRecord, title, ResourceLayout::kText),
    RECORD_FIELD(GameCheckRecord, spare, ResourceLayout::kSwapAlways),
    RECORD_FIELD(GameCheckRecord, playable, ResourceLayout::kSwapAlways),
    RECORD_ARRAY(GameCheckRecord, typeFlagsFirst, ResourceLayout::kSwapAlways),
    RECORD_ARRAY(GameCheckRecord, creation, ResourceLayout::kSwapAlways),
    RECORD_ARRAY(GameCheckRecord, typeFlagsLast, ResourceLayout::kSwapAlways),
    RECORD_ARRAY(GameCheckRecord, reserved, ResourceLayout::kSwapAlways),
};
static_assert(RecordLayout::Fits(kFields, sizeof(GameCheckRecord)));

// The record's own fields, after the versioned header.
inline constexpr std::span<const ResourceLayout::LayoutField> kOwnFields(kFields + 1, std::size(kFields) - 1);

// The numeric words between the names and the reserved tail, as the manager
// converts its own record.
inline constexpr std::span<const ResourceLayout::LayoutField> kNumericFields(kFields + 3, 5);

// The table's earlier name, which the tests' scenario folders still use.
inline constexpr const auto& kRecordFields = kFields;

} // namespace GameCheckLayout
