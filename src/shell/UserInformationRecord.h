// The pilots' two stored records, kept as preferences 2000 (a pilot) and
// 2001 (the general block: the current pilot and the totals over all pilots)
// exactly as laid out below, in the host's byte order; a record of the other
// order is recognised by its character word and converted on reading. One
// struct in file order and one field table each; a pilot's control sets
// follow their own tables (ControlSets.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "ControlSets.h"
#include "RecordLayout.h"

constexpr uint32_t kMaxUsers = 4;
constexpr uint32_t kMaxIdentitySize = 10000;
constexpr uint32_t kStoredNameLength = 32;

struct UserInformation
{
    uint32_t active;
    char name[256];
    uint32_t character;
    // Statistics counters 1 to 23; counter 1 counts the games begun.
    uint32_t counters[23];
    // Year, month, day, hour, minute, second, day of week.
    uint32_t creationDate[7];
    uint32_t reserved;
    uint32_t currentKeyboardSet;
    uint32_t numberKeyboardSets;
    UserKeyboardControlSet keyboardSets[kMaxControlSets];
    uint32_t currentDeviceSet;
    uint32_t numberDeviceSets;
    UserDeviceControlSet deviceSets[kMaxControlSets];
    // Statistics counters 24 to 28.
    uint32_t moreCounters[5];
    uint32_t thumbnailID;
    uint32_t identitySize;
    uint8_t identity[kMaxIdentitySize];
};
static_assert(sizeof(UserInformation) == 97536);
static_assert(offsetof(UserInformation, character) == 260);
static_assert(offsetof(UserInformation, creationDate) == 356);
static_assert(offsetof(UserInformation, keyboardSets) == 396);
static_assert(offsetof(UserInformation, currentDeviceSet) == 40876);
static_assert(offsetof(UserInformation, deviceSets) == 40884);
static_assert(offsetof(UserInformation, moreCounters) == 87508);
static_assert(offsetof(UserInformation, thumbnailID) == 87528);
static_assert(offsetof(UserInformation, identity) == 87536);

namespace UserInformationLayout {

// The pilot's own fields; the control sets follow their own tables. The
// identity size is a number: converted, it stays in bounds. Identity bytes
// stay as stored.
inline constexpr ResourceLayout::LayoutField kFields[] = {
    RECORD_FIELD(UserInformation, active, ResourceLayout::kSwapAlways),
    RECORD_FIELD(UserInformation, name, ResourceLayout::kText),
    RECORD_FIELD(UserInformation, character, ResourceLayout::kSwapAlways),
    RECORD_ARRAY(UserInformation, counters, ResourceLayout::kSwapAlways),
    RECORD_ARRAY(UserInformation, creationDate, ResourceLayout::kSwapAlways),
    RECORD_FIELD(UserInformation, reserved, ResourceLayout::kSwapAlways),
    RECORD_FIELD(UserInformation, currentKeyboardSet, ResourceLayout::kSwapAlways),
    RECORD_FIELD(UserInformation, numberKeyboardSets, ResourceLayout::kSwapAlways),
    RECORD_FIELD(UserInformation, currentDeviceSet, ResourceLayout::kSwapAlways),
    RECORD_FIELD(UserInformation, numberDeviceSets, ResourceLayout::kSwapAlways),
    RECORD_ARRAY(UserInformation, moreCounters, ResourceLayout::kSwapAlways),
    RECORD_FIELD(UserInformation, thumbnailID, ResourceLayout::kSwapAlways),
    RECORD_FIELD(UserInformation, identitySize, ResourceLayout::kSwapAlways),
    RECORD_FIELD(UserInformation, identity, ResourceLayout::kText),
};
static_assert(RecordLayout::Fits(kFields, sizeof(UserInformation)));

} // namespace UserInformationLayout

struct GeneralUserPreferences
{
    uint32_t currentUser;
    // Totals over all pilots of counters 1 to 28 (1 and 5 stay 0).
    uint32_t totals[28];
    uint32_t reserved[58];
};
static_assert(sizeof(GeneralUserPreferences) == 348);

namespace GeneralUserPreferencesLayout {

inline constexpr ResourceLayout::LayoutField kFields[] = {
    RECORD_FIELD(GeneralUserPreferences, currentUser, ResourceLayout::kSwapAlways),
    RECORD_ARRAY(GeneralUserPreferences, totals, ResourceLayout::kSwapAlways),
    RECORD_ARRAY(GeneralUserPreferences, reserved, ResourceLayout::kSwapAlways),
};
static_assert(RecordLayout::Fits(kFields, sizeof(GeneralUserPreferences)));

} // namespace GeneralUserPreferencesLayout
