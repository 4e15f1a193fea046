// The stored sound effect record ('SEFF'): a fixed part (the versioned
// header, the record's settings, room for the built sound header) followed by
// an audio info block and a canonical WAVE file, whose numbers are
// little-endian whatever order the container has.
//
// One struct for the fixed part in file order and one field table, shared by
// the manager's reader and byte-order conversion, its writer, the data
// builder and the tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>

#include "PlatformFolders.h" // FourCharCode
#include "RecordLayout.h"

// The fixed part of a 'SEFF' record, in file order; the audio info block and
// the WAVE file follow it (their numbers are little-endian in every file).
struct SoundEffectPropertiesResource
{
    static constexpr uint32_t kType = FourCharCode("SEFF");
    static constexpr uint32_t kCategorySlots = 4;
    static constexpr uint32_t kEmptySlot = 99999999;
    static constexpr uint32_t kFixedSize = 644;
    static constexpr uint32_t kAudioOffset = kFixedSize;
    static constexpr uint32_t kWaveOffset = kAudioOffset + 20;
    static constexpr uint32_t kSamplesOffset = kWaveOffset + 44;
    static constexpr uint32_t kHeaderSize = 68;

    uint32_t header[8];  // the versioned record header
    uint32_t reserved;
    uint32_t soundCategories[kCategorySlots];
    float volume;
    float duration;
    uint32_t headerReady;
    uint32_t numberFrames;
    uint32_t cueFlag;
    uint32_t cuePoint;
    uint8_t reservedSettings[244];
    uint8_t soundHeader[kHeaderSize];
    uint8_t reservedTail[256];
};
static_assert(sizeof(SoundEffectPropertiesResource) == SoundEffectPropertiesResource::kFixedSize);
static_assert(offsetof(SoundEffectPropertiesResource, reserved) == 32);
static_assert(offsetof(SoundEffectPropertiesResource, soundCategories) == 36);
static_assert(offsetof(SoundEffectPropertiesResource, volume) == 52);
static_assert(offsetof(SoundEffectPropertiesResource, headerReady) == 60);
static_assert(offsetof(SoundEffectPropertiesResource, cuePoint) == 72);
static_assert(offsetof(SoundEffectPropertiesResource, reservedSettings) == 76);
static_assert(offsetof(SoundEffectPropertiesResource, soundHeader) == 320);
static_assert(offsetof(SoundEffectPropertiesResource, reservedTail) == 388);

namespace SoundEffectLayout {

// Every field of the fixed part. Header ready, the sound header and the
// reserved areas are bytes as far as the byte order goes: the first two are
// rebuilt whenever a record is read, the others are zero.
inline constexpr ResourceLayout::LayoutField kFields[] = {
    RECORD_ARRAY(SoundEffectPropertiesResource, header, ResourceLayout::kSwapAlways),
    RECORD_FIELD(SoundEffectPropertiesResource, reserved, ResourceLayout::kSwapAlways),
    RECORD_ARRAY(SoundEffectPropertiesResource, soundCategories, ResourceLayout::kSwapAlways),
    RECORD_FIELD(SoundEffectPropertiesResource, volume, ResourceLayout::kSwapAlways),
    RECORD_FIELD(SoundEffectPropertiesResource, duration, ResourceLayout::kSwapAlways),
    RECORD_FIELD(SoundEffectPropertiesResource, headerReady, ResourceLayout::kText),
    RECORD_FIELD(SoundEffectPropertiesResource, numberFrames, ResourceLayout::kSwapAlways),
    RECORD_FIELD(SoundEffectPropertiesResource, cueFlag, ResourceLayout::kSwapAlways),
    RECORD_FIELD(SoundEffectPropertiesResource, cuePoint, ResourceLayout::kSwapAlways),
    RECORD_FIELD(SoundEffectPropertiesResource, reservedSettings, ResourceLayout::kText),
    RECORD_FIELD(SoundEffectPropertiesResource, soundHeader, ResourceLayout::kText),
    RECORD_FIELD(SoundEffectPropertiesResource, reservedTail, ResourceLayout::kText),
};
static_assert(RecordLayout::Fits(kFields, sizeof(SoundEffectPropertiesResource)));

// The record's own settings, as the manager converts a record it has read (the
// versioned header is converted when it is checked).
inline constexpr std::span<const ResourceLayout::LayoutField> kOwnFields(kFields + 1, std::size(kFields) - 1);

} // namespace SoundEffectLayout
