// The stored sound category record ('SCAT'): how the player picks among the
// category's members and which volume setting scales them. The members are
// the sound effect records that name the category in one of their slots.
//
// One struct in file order and one field table, shared by the manager's
// reader and byte-order conversion, its writer, the data builder and the tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "PlatformFolders.h" // FourCharCode
#include "RecordLayout.h"

struct SoundCategoryPropertiesResource
{
    static constexpr uint32_t kType = FourCharCode("SCAT");
    static constexpr uint32_t kSize = 2088;
    // The scenario's records lie in IDs 1000 to 1200, at most 200 of them.
    static constexpr uint32_t kFirstID = 1000;
    static constexpr uint32_t kLastID = 1200;
    static constexpr uint32_t kCapacity = 200;
    // Order modes: the player's random rules, or the members in sequence.
    static constexpr uint32_t kRandomOrder = 1;
    static constexpr uint32_t kSequentialOrder = 2;
    // Volume classes: the sound effects, voice or drone setting.
    static constexpr uint32_t kEffectsVolume = 1;
    static constexpr uint32_t kVoiceVolume = 2;
    static constexpr uint32_t kDroneVolume = 3;

    uint32_t header[8];  // the versioned record header
    uint32_t orderMode;
    uint32_t reservedMode;
    uint32_t volumeClass;
    uint8_t reserved[2044];
};
static_assert(sizeof(SoundCategoryPropertiesResource) == SoundCategoryPropertiesResource::kSize);
static_assert(offsetof(SoundCategoryPropertiesResource, orderMode) == 32);
static_assert(offsetof(SoundCategoryPropertiesResource, volumeClass) == 40);
static_assert(offsetof(SoundCategoryPropertiesResource, reserved) == 44);

namespace SoundCategoryLayout {

// Every field of the record.
inline constexpr ResourceLayout::LayoutField kFields[] = {
    RECORD_ARRAY(SoundCategoryPropertiesResource, header, ResourceLayout::kSwapAlways),
    RECORD_FIELD(SoundCategoryPropertiesResource, orderMode, ResourceLayout::kSwapAlways),
    RECORD_FIELD(SoundCategoryPropertiesResource, reservedMode, ResourceLayout::kSwapAlways),
    RECORD_FIELD(SoundCategoryPropertiesResource, volumeClass, ResourceLayout::kSwapAlways),
    RECORD_FIELD(SoundCategoryPropertiesResource, reserved, ResourceLayout::kText),
};
static_assert(RecordLayout::Fits(kFields, sizeof(SoundCategoryPropertiesResource)));

// The record's own fields, as the manager converts a record it has read (the
// versioned header is converted when it is checked).
inline constexpr std::span<const ResourceLayout::LayoutField> kOwnFields(kFields + 1, std::size(kFields) - 1);

} // namespace SoundCategoryLayout
