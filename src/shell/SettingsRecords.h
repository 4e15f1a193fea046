// The settings' two stored records, kept as preferences 3000 (the volumes)
// and 3001 (the detail settings) in the byte order of the machine that wrote
// them: one struct in file order and one field table each, shared by the
// settings' reader and writer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "RecordLayout.h"

// Stored record 3000: the four volume settings (0 to 10), then spare bytes.
struct AudioSettingsRecord
{
    uint32_t volumes[4]; // sound effects, vocal effects, drones, music
    uint8_t spare[36];
};
static_assert(sizeof(AudioSettingsRecord) == 52);
static_assert(offsetof(AudioSettingsRecord, spare) == 16);

namespace AudioSettingsLayout {

inline constexpr ResourceLayout::LayoutField kFields[] = {
    RECORD_ARRAY(AudioSettingsRecord, volumes, ResourceLayout::kSwapAlways),
    RECORD_FIELD(AudioSettingsRecord, spare, ResourceLayout::kText),
};
static_assert(RecordLayout::Fits(kFields, sizeof(AudioSettingsRecord)));

} // namespace AudioSettingsLayout

// Stored record 3001: the detail settings, then spare bytes.
struct OtherSettingsRecord
{
    uint32_t difficulty;           // 0 to 4
    uint32_t graphicalComplexity;  // 0 to 4
    uint32_t backgroundComplexity; // 0 to 2
    uint32_t textureDetail;        // 0 to 8
    uint32_t distortionsOff;       // 1: off
    uint8_t spare[112];
};
static_assert(sizeof(OtherSettingsRecord) == 132);
static_assert(offsetof(OtherSettingsRecord, distortionsOff) == 16);

namespace OtherSettingsLayout {

inline constexpr ResourceLayout::LayoutField kFields[] = {
    RECORD_FIELD(OtherSettingsRecord, difficulty, ResourceLayout::kSwapAlways),
    RECORD_FIELD(OtherSettingsRecord, graphicalComplexity, ResourceLayout::kSwapAlways),
    RECORD_FIELD(OtherSettingsRecord, backgroundComplexity, ResourceLayout::kSwapAlways),
    RECORD_FIELD(OtherSettingsRecord, textureDetail, ResourceLayout::kSwapAlways),
    RECORD_FIELD(OtherSettingsRecord, distortionsOff, ResourceLayout::kSwapAlways),
    RECORD_FIELD(OtherSettingsRecord, spare, ResourceLayout::kText),
};
static_assert(RecordLayout::Fits(kFields, sizeof(OtherSettingsRecord)));

} // namespace OtherSettingsLayout
