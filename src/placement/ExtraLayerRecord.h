// The stored decoration layer ('LYRX'): the point layers' header
// (PointLayerRecord.h), then per decoration 12 bytes (sprite number, position,
// rotation and shadow offset as 16-bit numbers), followed by four colour
// bytes when bit 15 of the sprite number is set. The structs of a decoration
// and its colour and their field tables, and the decorations' reader and
// writer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "PointLayerRecord.h"
#include "RecordLayout.h"

namespace ExtraLayerRecord {

inline constexpr uint32_t kType = FourCharCode("LYRX");
// Bit 15 of a record's sprite number: the four colour bytes follow.
inline constexpr uint16_t kColourFlag = 0x8000;
// The stored number that names sprite 65535 whatever the base.
inline constexpr uint16_t kLastSpriteNumber = 0x7FFF;
// Stored sprite numbers run from 0 to this.
inline constexpr uint32_t kHighestNumber = 9999;
inline constexpr double kRotationScale = 3600.0;

struct Record
{
    uint16_t spriteNumber;
    int16_t x, y;
    int16_t rotation;  // radians times 3600
    int16_t shadowX, shadowY;
};
static_assert(sizeof(Record) == 12);
static_assert(offsetof(Record, rotation) == 6);
static_assert(offsetof(Record, shadowY) == 10);

inline constexpr ResourceLayout::LayoutField kFields[] = {
    RECORD_FIELD(Record, spriteNumber, ResourceLayout::kSwapAlways),
    RECORD_FIELD(Record, x, ResourceLayout::kSwapAlways),
    RECORD_FIELD(Record, y, ResourceLayout::kSwapAlways),
    RECORD_FIELD(Record, rotation, ResourceLayout::kSwapAlways),
    RECORD_FIELD(Record, shadowX, ResourceLayout::kSwapAlways),
    RECORD_FIELD(Record, shadowY, ResourceLayout::kSwapAlways),
};
static_assert(RecordLayout::Fits(kFields, sizeof(Record)));

// The colour that follows a record whose sprite number has bit 15 set.
struct Colour
{
    uint8_t red, green, blue, alpha;
};
static_assert(sizeof(Colour) == 4);
namespace ColourLayout {
inline constexpr ResourceLayout::LayoutField kFields[] = {
    RECORD_FIELD(Colour, red, ResourceLayout::kText),
    RECORD_FIELD(Colour, green, ResourceLayout::kText),
    RECORD_FIELD(Colour, blue, ResourceLayout::kText),
    RECORD_FIELD(Colour, alpha, ResourceLayout::kText),
};
static_assert(RecordLayout::Fits(kFields, sizeof(Colour)));
} // namespace ColourLayout

// One decoration as stored, in world units and radians.
struct Entry
{
    uint32_t spriteNumber = 0;  // resource ID minus the base; kLastSpriteNumber: sprite 65535
    double x = 0, y = 0, rotation = 0;
    double shadowX = 0, shadowY = 0;
    uint8_t red = 255, green = 255, blue = 255, alpha = 255;

    bool Plain() const { return red == 255 && green == 255 && blue == 255 && alpha == 255; }
};

// The stored records of a resource, checked against its length: false, with
// a log line, when the header or a record runs past the data.
bool Read(const uint8_t* data, uint32_t length, std::vector<Entry>* out);

// The bytes of a layer of these decorations in ResourceLayout::ByteOrder
// `byteOrder`. Each is stored in the 16-byte form exactly when its colour is
// not plain white; numbers above kHighestNumber are left out, and their
// places from the extent.
std::vector<uint8_t> Write(const std::vector<Entry>& entries, int byteOrder);

// A rotation in [0, 2 pi), stepped in single precision as stored layers were.
float NormalizedRotation(float rotation);

} // namespace ExtraLayerRecord
