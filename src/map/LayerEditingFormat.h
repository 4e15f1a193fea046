// How the editing members of the layer managers (the duplicate test,
// renumbering, a level's resource list) see a stored layer record: where its
// count and its records lie, which bytes of a record they compare, and which
// value of a record names another resource. One description per layer kind;
// the members themselves are written once, in LayerResourceManager.
//
// A stored layer keeps the byte order it was written in; the members tell it
// from the record's type word and read and write its values in that order.
#pragma once

#include <cstdint>

#include "PlatformFolders.h" // FourCharCode

struct LayerEditingFormat
{
    // One compared value of a record, at `offset` from its start.
    struct Value
    {
        uint16_t offset;
        uint8_t width; // 1, 2 or 4 bytes
        bool isFloat;
    };

    // The header words compared (from offset 32, `headerWords` of them).
    uint32_t headerWords;
    // The record count (a 32-bit word) and the first record.
    uint32_t countOffset;
    uint32_t recordsOffset;
    // Bytes per record; with `colourFlag`, a record whose first 16-bit value
    // has bit 15 set carries four colour bytes more (compared too).
    uint32_t recordSize;
    bool colourFlag;
    const Value* values;
    uint32_t valueCount;
    // A fixed record compared from 32 to `fixedEnd`, without records (0: none).
    uint32_t fixedEnd;

    // The reference of each record, at its start: none (0), a 15-bit sprite
    // number added to the sprite base, or a 16- or 32-bit resource ID of `referenceType`.
    enum Reference : uint8_t
    {
        kNoReference,
        kSpriteNumber,
        kID16,
        kID32
    };
    Reference reference;
    uint32_t referenceType;
    // The sprite base of the kind (added to a sprite number).
    uint32_t spriteBase;
    // The list entry's name; null: the referenced record's own manager lists it.
    const char* listLabel;
};

namespace layer_editing {

constexpr uint16_t kNoSprite = 0x7FFF;
constexpr uint16_t kColourBit = 0x8000;

inline constexpr LayerEditingFormat::Value kGridCell[] = {{0, 2, false}, {2, 2, false}, {4, 2, false},
                                                          {6, 1, false}, {7, 1, false}};
inline constexpr LayerEditingFormat::Value kDecoration[] = {{0, 2, false}, {2, 2, false}, {4, 2, false},
                                                            {6, 2, false}, {8, 2, false}, {10, 2, false}};
inline constexpr LayerEditingFormat::Value kGroundUnit[] = {{0, 4, false}, {4, 4, true},  {8, 4, true}, {12, 4, true},
                                                            {16, 4, true}, {20, 4, true}, {24, 4, true}};
inline constexpr LayerEditingFormat::Value kAirBarrier[] = {{0, 4, false}, {4, 4, true}, {8, 4, true}, {12, 4, true}};
inline constexpr LayerEditingFormat::Value kMapBarrier[] = {
    {0, 4, false}, {4, 4, true}, {8, 4, true}, {12, 4, true}, {16, 4, true}};
inline constexpr LayerEditingFormat::Value kParticle[] = {{0, 2, false}, {2, 2, false}, {4, 2, false}, {6, 2, false}};
inline constexpr LayerEditingFormat::Value kAmbientSound[] = {
    {0, 2, false}, {2, 2, false}, {4, 2, false}, {6, 2, false}, {8, 2, false}};
inline constexpr LayerEditingFormat::Value kTypeCell[] = {{0, 2, false}};

// clang-format off
inline constexpr LayerEditingFormat kBackground{9, 48, 96, 8, true, kGridCell, 5, 0,
    LayerEditingFormat::kSpriteNumber, FourCharCode("SPRT"), 30000, "background layer"};
inline constexpr LayerEditingFormat kTile{9, 48, 96, 8, true, kGridCell, 5, 0,
    LayerEditingFormat::kSpriteNumber, FourCharCode("SPRT"), 40000, "tile layer"};
inline constexpr LayerEditingFormat kExtra{5, 32, 96, 12, true, kDecoration, 6, 0,
    LayerEditingFormat::kSpriteNumber, FourCharCode("SPRT"), 20000, "extra layer"};
inline constexpr LayerEditingFormat kGroundUnitLayer{5, 32, 564, 152, false, kGroundUnit, 7, 0,
    LayerEditingFormat::kID32, FourCharCode("EGND"), 0, nullptr};
inline constexpr LayerEditingFormat kAirBarrierLayer{5, 32, 564, 144, false, kAirBarrier, 4, 0,
    LayerEditingFormat::kID32, FourCharCode("EBAR"), 0, nullptr};
inline constexpr LayerEditingFormat kMapBarrierLayer{5, 32, 564, 148, false, kMapBarrier, 5, 0,
    LayerEditingFormat::kID32, FourCharCode("MBAR"), 0, nullptr};
inline constexpr LayerEditingFormat kParticleLayer{5, 32, 96, 24, false, kParticle, 4, 0,
    LayerEditingFormat::kID16, FourCharCode("PART"), 0, nullptr};
inline constexpr LayerEditingFormat kAmbientSoundLayer{5, 32, 96, 26, false, kAmbientSound, 5, 0,
    LayerEditingFormat::kID16, FourCharCode("SEFF"), 0, "ambient layer"};
inline constexpr LayerEditingFormat kTypeLayer{9, 48, 104, 2, false, kTypeCell, 1, 0,
    LayerEditingFormat::kNoReference, 0, 0, nullptr};
inline constexpr LayerEditingFormat kBossLayer{0, 0, 0, 0, false, nullptr, 0, 920,
    LayerEditingFormat::kNoReference, 0, 0, nullptr};
// clang-format on

} // namespace layer_editing
