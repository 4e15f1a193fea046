// The stored music track record ('MUTR'): the sound effect records a level's
// adaptive music plays as chunks of four kinds (intro, normal, boss, escort),
// their indexes filled at load, the crossfade and the start delay.
//
// One struct in file order and one field table, shared by the manager's
// reader and byte-order conversion, its writer, the data builder and the tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>

#include "PlatformFolders.h" // FourCharCode
#include "RecordLayout.h"

struct MusicTrackPropertiesResource
{
    static constexpr uint32_t kType = FourCharCode("MUTR");
    static constexpr uint32_t kSize = 1472;
    // The scenario's records lie in IDs 1000 to 1100, at most 100 of them.
    static constexpr uint32_t kFirstID = 1000;
    static constexpr uint32_t kLastID = 1100;
    static constexpr uint32_t kCapacity = 100;
    static constexpr uint32_t kEmptySlot = 99999999;
    static constexpr uint32_t kIntroSlots = 8;
    static constexpr uint32_t kNormalSlots = 32;
    static constexpr uint32_t kBossSlots = 16;
    static constexpr uint32_t kEscortSlots = 16;
    static constexpr float kShortestCrossfade = 0.1f;

    uint32_t header[8];  // the versioned record header
    uint32_t introSoundIDs[kIntroSlots];
    uint32_t introSoundIndexes[kIntroSlots];
    uint32_t normalSoundIDs[kNormalSlots];
    uint32_t normalSoundIndexes[kNormalSlots];
    uint32_t bossSoundIDs[kBossSlots];
    uint32_t bossSoundIndexes[kBossSlots];
    uint32_t escortSoundIDs[kEscortSlots];
    uint32_t escortSoundIndexes[kEscortSlots];
    float crossfadeTime;
    float startDelay;
    uint8_t reserved[856];
};
static_assert(sizeof(MusicTrackPropertiesResource) == MusicTrackPropertiesResource::kSize);
static_assert(offsetof(MusicTrackPropertiesResource, introSoundIDs) == 32);
static_assert(offsetof(MusicTrackPropertiesResource, normalSoundIDs) == 96);
static_assert(offsetof(MusicTrackPropertiesResource, normalSoundIndexes) == 224);
static_assert(offsetof(MusicTrackPropertiesResource, bossSoundIDs) == 352);
static_assert(offsetof(MusicTrackPropertiesResource, escortSoundIDs) == 480);
static_assert(offsetof(MusicTrackPropertiesResource, escortSoundIndexes) == 544);
static_assert(offsetof(MusicTrackPropertiesResource, crossfadeTime) == 608);
static_assert(offsetof(MusicTrackPropertiesResource, startDelay) == 612);
static_assert(offsetof(MusicTrackPropertiesResource, reserved) == 616);

namespace MusicTrackLayout {

// Every field of the record.
inline constexpr ResourceLayout::LayoutField kFields[] = {
    RECORD_ARRAY(MusicTrackPropertiesResource, header, ResourceLayout::kSwapAlways),
    RECORD_ARRAY(MusicTrackPropertiesResource, introSoundIDs, ResourceLayout::kSwapAlways),
    RECORD_ARRAY(MusicTrackPropertiesResource, introSoundIndexes, ResourceLayout::kSwapAlways),
    RECORD_ARRAY(MusicTrackPropertiesResource, normalSoundIDs, ResourceLayout::kSwapAlways),
    RECORD_ARRAY(MusicTrackPropertiesResource, normalSoundIndexes, ResourceLayout::kSwapAlways),
    RECORD_ARRAY(MusicTrackPropertiesResource, bossSoundIDs, ResourceLayout::kSwapAlways),
    RECORD_ARRAY(MusicTrackPropertiesResource, bossSoundIndexes, ResourceLayout::kSwapAlways),
    RECORD_ARRAY(MusicTrackPropertiesResource, escortSoundIDs, ResourceLayout::kSwapAlways),
    RECORD_ARRAY(MusicTrackPropertiesResource, escortSoundIndexes, ResourceLayout::kSwapAlways),
    RECORD_FIELD(MusicTrackPropertiesResource, crossfadeTime, ResourceLayout::kSwapAlways),
    RECORD_FIELD(MusicTrackPropertiesResource, startDelay, ResourceLayout::kSwapAlways),
    RECORD_FIELD(MusicTrackPropertiesResource, reserved, ResourceLayout::kText),
};
static_assert(RecordLayout::Fits(kFields, sizeof(MusicTrackPropertiesResource)));

// The record's own fields, as the manager converts a record it has read (the
// versioned header is converted when it is checked).
inline constexpr std::span<const ResourceLayout::LayoutField> kOwnFields(kFields + 1, std::size(kFields) - 1);

} // namespace MusicTrackLayout
