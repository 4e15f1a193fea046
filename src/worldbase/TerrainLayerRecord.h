// The stored forms of the three terrain layers, 'LYRB' (background mesh),
// 'LYRT' (tiles) and 'LYRW' (terrain types): the structs in file order, their
// field tables, and the reading and writing steps the three layers share.
//
// 'LYRB' and 'LYRT' have one layout: a 96-byte header (the versioned record
// header, the grid size, the cell size, the record count, the extremes of the
// stored cells, five reserved words and two tags), then records of 8 bytes,
// or 12 when bit 15 of the first word says that colour bytes follow.
// 'LYRW' has a 104-byte header (seven reserved words) and one 16-bit flag
// word per cell.
//
// Byte order: a layer is written in its writer's order, and a reader decides
// the order of each layer record from that record alone (its column count, a
// number far below 65536, reads above it when the record is foreign). The
// verdict is the record's own: it never changes the process-wide order that
// the containers set.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <new>
#include <span>

#include "Logger.h"
#include "MResource.h"
#include "PlatformFolders.h"
#include "RecordLayout.h"
#include "VersionedRecordHeader.h"

namespace TerrainLayerRecord {

constexpr uint32_t kBackgroundType = FourCharCode("LYRB");
constexpr uint32_t kTileType = FourCharCode("LYRT");
constexpr uint32_t kTypeLayerType = FourCharCode("LYRW");
constexpr uint32_t kNodeTag = FourCharCode("NODE");
constexpr uint32_t kTileTag = FourCharCode("TILE");
constexpr uint32_t kDataTag = FourCharCode("DATA");

// The 15-bit reference of a cell without an image, and the colour flag.
constexpr uint16_t kNoSprite = 0x7FFF;
constexpr uint16_t kColorFollows = 0x8000;
// Only sprites from the base up to base + 9999 are stored as references.
constexpr uint32_t kSpriteWindow = 9999;
// A stored offset is held within -3 ... 3 eighths of a cell.
constexpr int kMaxOffset = 3;
// Inside the layers: no sprite, no image index, no texture.
constexpr uint32_t kNone = 0xFFFFFFFFu;

// Header of 'LYRB' and 'LYRT' records.
struct GridHeader
{
    VersionedRecordHeader header;
    uint32_t columns;
    uint32_t rows;
    uint32_t cellWidth;
    uint32_t cellHeight;
    uint32_t recordCount;
    uint32_t firstColumn;
    uint32_t lastColumn;
    uint32_t firstRow;
    uint32_t lastRow;
    uint32_t reserved[5];
    uint32_t sectionTag;
    uint32_t dataTag;
};
static_assert(sizeof(GridHeader) == 96);
static_assert(offsetof(GridHeader, columns) == 32);
static_assert(offsetof(GridHeader, recordCount) == 48);
static_assert(offsetof(GridHeader, reserved) == 68);
static_assert(offsetof(GridHeader, sectionTag) == 88);

// One stored node or tile; the colour bytes follow when bit 15 of `reference` is set.
struct CellRecord
{
    uint16_t reference;
    uint16_t column;
    uint16_t row;
    int8_t xOffset;
    int8_t yOffset;
};
static_assert(sizeof(CellRecord) == 8);
static_assert(offsetof(CellRecord, xOffset) == 6);

struct CellColor
{
    uint8_t red, green, blue, alpha;
};
static_assert(sizeof(CellColor) == 4);

// Header of 'LYRW' records.
struct TypeHeader
{
    VersionedRecordHeader header;
    uint32_t columns;
    uint32_t rows;
    uint32_t cellWidth;
    uint32_t cellHeight;
    uint32_t cellCount;
    uint32_t firstColumn;
    uint32_t lastColumn;
    uint32_t firstRow;
    uint32_t lastRow;
    uint32_t reserved[7];
    uint32_t sectionTag;
    uint32_t dataTag;
};
static_assert(sizeof(TypeHeader) == 104);
static_assert(offsetof(TypeHeader, cellCount) == 48);
static_assert(offsetof(TypeHeader, sectionTag) == 96);

struct TypeCell
{
    uint16_t flags;
};
static_assert(sizeof(TypeCell) == 2);

// Every word of a header is a number in the writer's order, the tags too
// (they are written as words, like the versioned record header's).
namespace GridHeaderLayout {
inline constexpr ResourceLayout::LayoutField kFields[] = {
    RecordLayout::Words(offsetof(GridHeader, header), offsetof(GridHeader, columns)),
    RecordLayout::Words(offsetof(GridHeader, columns), sizeof(GridHeader)),
};
static_assert(RecordLayout::Fits(kFields, sizeof(GridHeader)));
static_assert(kFields[std::size(kFields) - 1].End() == sizeof(GridHeader));
// The header's own words, after the versioned header.
inline constexpr std::span<const ResourceLayout::LayoutField> kOwnFields(kFields + 1, std::size(kFields) - 1);
} // namespace GridHeaderLayout

namespace TypeHeaderLayout {
inline constexpr ResourceLayout::LayoutField kFields[] = {
    RecordLayout::Words(offsetof(TypeHeader, header), offsetof(TypeHeader, columns)),
    RecordLayout::Words(offsetof(TypeHeader, columns), sizeof(TypeHeader)),
};
static_assert(RecordLayout::Fits(kFields, sizeof(TypeHeader)));
static_assert(kFields[std::size(kFields) - 1].End() == sizeof(TypeHeader));
// The header's own words, after the versioned header.
inline constexpr std::span<const ResourceLayout::LayoutField> kOwnFields(kFields + 1, std::size(kFields) - 1);
} // namespace TypeHeaderLayout

namespace CellRecordLayout {
inline constexpr ResourceLayout::LayoutField kFields[] = {
    RECORD_FIELD(CellRecord, reference, ResourceLayout::kSwapAlways),
    RECORD_FIELD(CellRecord, column, ResourceLayout::kSwapAlways),
    RECORD_FIELD(CellRecord, row, ResourceLayout::kSwapAlways),
    RECORD_FIELD(CellRecord, xOffset, ResourceLayout::kText),
    RECORD_FIELD(CellRecord, yOffset, ResourceLayout::kText),
};
static_assert(RecordLayout::Fits(kFields, sizeof(CellRecord)));
} // namespace CellRecordLayout

namespace CellColorLayout {
inline constexpr ResourceLayout::LayoutField kFields[] = {
    RECORD_FIELD(CellColor, red, ResourceLayout::kText),
    RECORD_FIELD(CellColor, green, ResourceLayout::kText),
    RECORD_FIELD(CellColor, blue, ResourceLayout::kText),
    RECORD_FIELD(CellColor, alpha, ResourceLayout::kText),
};
static_assert(RecordLayout::Fits(kFields, sizeof(CellColor)));
} // namespace CellColorLayout

namespace TypeCellLayout {
inline constexpr ResourceLayout::LayoutField kFields[] = {
    RECORD_FIELD(TypeCell, flags, ResourceLayout::kSwapAlways),
};
static_assert(RecordLayout::Fits(kFields, sizeof(TypeCell)));
} // namespace TypeCellLayout

// The tables' earlier names, which the tests' layer builders and the fuzz
// targets still use.
inline constexpr const auto& kGridHeaderFields = GridHeaderLayout::kFields;
inline constexpr const auto& kTypeHeaderFields = TypeHeaderLayout::kFields;
inline constexpr const auto& kCellRecordFields = CellRecordLayout::kFields;
inline constexpr const auto& kCellColorFields = CellColorLayout::kFields;
inline constexpr const auto& kTypeCellFields = TypeCellLayout::kFields;

// What tells 'LYRB' and 'LYRT' apart: their type and the tag before their
// records. Both are read and written through the same tables above.
struct GridFormat
{
    uint32_t type;
    uint32_t sectionTag;
};
inline constexpr GridFormat kBackgroundFormat{kBackgroundType, kNodeTag};
inline constexpr GridFormat kTileFormat{kTileType, kTileTag};

// One decoded node or tile record.
struct StoredCell
{
    uint32_t column;
    uint32_t row;
    uint32_t resourceID;  // kNone for no image
    int16_t xOffset;      // clamped to -3 ... 3
    int16_t yOffset;
    CellColor color;
};

// A node of a background mesh or a tile of the tile layer, as the layer
// holds it: the stored sprite resource ID (kNone: no image), what processing
// derives from it (image index, texture name, drawn position), the cell's
// place, displacement in eighths of a cell and colour.
struct GridCell
{
    uint32_t resourceID = kNone;
    uint32_t imageIndex = kNone;
    uint32_t textureName = kNone;
    float gridX = 0, gridY = 0;
    float x = 0, y = 0;
    int16_t xOffset = 0, yOffset = 0;
    uint8_t red = 255, green = 255, blue = 255, alpha = 255;

    // Copies the colour into each pointer that is not null.
    void GetColor(uint8_t* r, uint8_t* g, uint8_t* b, uint8_t* a) const;
};

// Whether any of `count` cells shows the sprite `resourceID`: without a
// count pointer it answers at the first; with one it counts them all.
bool CountUses(const GridCell* cells, uint32_t count, uint32_t resourceID, uint32_t* found);

// The two tests every layer makes of a resource it is to be set up from;
// false, logged, for a null resource or one without data.
bool CheckResource(const MResource* resource);

// The count tests of a grid: false, logged, when the column count or the row
// count lies outside minimum ... maximum. `unit` names the minimum's cells
// in its log line ("nodes", "tiles").
bool CheckGridCounts(uint32_t columns, uint32_t rows, uint32_t minimum, uint32_t maximum, const char* unit);

// Whether a grid layer can be written: false, logged with the layer's word
// ("tile", "type"), when it is not set up or has no cells.
bool ReadyToStore(uint32_t initialized, bool hasCells, const char* layerWord);

// The byte order of one layer record, from its column word as stored:
// true when it is the other order than the host's.
bool IsForeign(const uint8_t* data);

// Checks and decodes the header of an 'LYRB' or 'LYRT' record and the run
// of its records: false, with a log line, when the data are shorter than the
// header or end before the last record. `swap` receives the record's order.
bool ReadGridHeader(const uint8_t* data, uint32_t length, const GridFormat& format, GridHeader& header,
                    bool& swap);
// Decodes record `position` onwards (a position ReadGridHeader vouched for)
// and moves `position` past it. The offsets come back clamped.
void ReadCell(const uint8_t* data, uint32_t& position, bool swap, uint32_t spriteBase, StoredCell& cell);
// Reads the records ReadGridHeader vouched for into a grid of
// columns x rows cells; records off the grid are passed over.
void LoadCells(const uint8_t* data, const GridHeader& header, bool swap, uint32_t spriteBase, GridCell* cells,
               uint32_t columns, uint32_t rows);

// The header of an 'LYRW' record and its cell run, checked the same way.
bool ReadTypeHeader(const uint8_t* data, uint32_t length, TypeHeader& header, bool& swap);

// The header every writer starts with: the versioned record header, the
// counts and sizes, zero reserved words and the tags, in the host's order.
GridHeader MakeGridHeader(const GridFormat& format, uint32_t columns, uint32_t rows, double cellWidth,
                          double cellHeight);
TypeHeader MakeTypeHeader(uint32_t columns, uint32_t rows, double cellWidth, double cellHeight);

// A size stored as a whole number of map units: rounded to nearest.
uint32_t WholeUnits(double size);

// Bytes of one cell record with or without its colour.
constexpr uint32_t CellRecordSize(bool colored)
{
    return colored ? sizeof(CellRecord) + sizeof(CellColor) : sizeof(CellRecord);
}
bool IsWhite(const CellColor& color);

// Writes a cell record at `out`; returns its size.
uint32_t WriteCell(const StoredCell& cell, uint16_t reference, bool swap, uint8_t* out);

// Writes the cells of a grid layer (nodes or tiles: any element with the
// fields resourceID, xOffset, yOffset, red, green, blue, alpha), rows outer,
// columns inner, keeping those `stored` accepts with `reference` for their
// sprite word. Returns a new resource of the format's type, or null (logged).
template <class Cell, class Stored, class Reference>
MResource* WriteGridLayer(const GridFormat& format, uint32_t id, const char* description, uint32_t columns,
                          uint32_t rows, double cellWidth, double cellHeight, const Cell* cells, Stored stored,
                          Reference reference, bool swap);

// Allocates the data of a record of `length` bytes and makes the resource
// from it; null (logged) when either fails.
MResource* MakeResource(uint32_t type, uint32_t id, const char* description, const uint8_t* data,
                        uint32_t length);

template <class Cell, class Stored, class Reference>
MResource* WriteGridLayer(const GridFormat& format, uint32_t id, const char* description, uint32_t columns,
                          uint32_t rows, double cellWidth, double cellHeight, const Cell* cells, Stored stored,
                          Reference reference, bool swap)
{
    GridHeader header = MakeGridHeader(format, columns, rows, cellWidth, cellHeight);
    // First pass: how many cells, how many bytes, and where they lie.
    uint64_t length = sizeof(GridHeader);
    for (uint32_t row = 0; row < rows; ++row)
        for (uint32_t column = 0; column < columns; ++column)
        {
            const Cell& cell = cells[static_cast<size_t>(row) * columns + column];
            if (!stored(cell))
                continue;
            ++header.recordCount;
            length += CellRecordSize(!IsWhite(CellColor{cell.red, cell.green, cell.blue, cell.alpha}));
            if (column < header.firstColumn)
                header.firstColumn = column;
            if (column > header.lastColumn)
                header.lastColumn = column;
            if (row < header.firstRow)
                header.firstRow = row;
            if (row > header.lastRow)
                header.lastRow = row;
        }
    if (length > UINT32_MAX)
    {
        LOG_FORMAT("Could not create a resource with size %llu bytes.", static_cast<unsigned long long>(length));
        return nullptr;
    }
    std::unique_ptr<uint8_t[]> data(new (std::nothrow) uint8_t[length]);
    if (!data)
    {
        LOG_FORMAT("Could not allocate memory for %u bytes.", static_cast<unsigned>(length));
        return nullptr;
    }
    RecordLayout::Write(header, kGridHeaderFields, swap, data.get());
    uint32_t position = sizeof(GridHeader);
    for (uint32_t row = 0; row < rows; ++row)
        for (uint32_t column = 0; column < columns; ++column)
        {
            const Cell& cell = cells[static_cast<size_t>(row) * columns + column];
            if (!stored(cell))
                continue;
            const StoredCell out{column, row, cell.resourceID, cell.xOffset, cell.yOffset,
                                 CellColor{cell.red, cell.green, cell.blue, cell.alpha}};
            position += WriteCell(out, reference(cell), swap, data.get() + position);
        }
    return MakeResource(format.type, id, description, data.get(), static_cast<uint32_t>(length));
}

} // namespace TerrainLayerRecord
