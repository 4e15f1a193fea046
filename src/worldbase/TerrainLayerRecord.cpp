/*
 * Decodes and encodes terrain layer records, which are a header followed by the cell data. Reading
 * a grid layer takes two steps: ReadGridHeader settles the byte order, decodes the header and
 * walks the records to prove that they fit, then LoadCells and ReadCell step over the same bytes
 * without length checks of their own. They therefore need the header and the swap verdict from a
 * ReadGridHeader call that returned true. Writing runs from MakeGridHeader through WriteCell to
 * MakeResource, with WriteGridLayer driving the passes. No state is kept between calls; results
 * travel through return values and out parameters.
 */
#include "TerrainLayerRecord.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace TerrainLayerRecord {

namespace {

// Column counts of every layer are far below this; a count at or above it
// is a small count read in the other byte order.
constexpr uint32_t kForeignCountThreshold = 0x10000;

// The tags a reader expects; a record whose tags differ is read all the
// same (the words that matter are the counts), but the log says so.
void NoteTags(const VersionedRecordHeader& header, uint32_t type)
{
    if (!header.IsValidFor(type))
        LOG_MESSAGE("The layer's version header tags are not as expected; reading it all the same.");
}

} // namespace

// Needs at least the first 36 bytes of the record, so both header readers test the length before
// calling. The word is copied out because `data` may not be aligned for a 32-bit read.
bool IsForeign(const uint8_t* data)
{
    uint32_t columns;
    std::memcpy(&columns, data + offsetof(GridHeader, columns), sizeof(columns));
    // A count of 200 (0x000000C8) in the other order reads as 0xC8000000. Even 256, the nonzero
    // count that swaps to the smallest value, reads as exactly 0x10000, hence `>=`. A count of
    // zero looks the same in both orders and is taken as native.
    return columns >= kForeignCountThreshold;
}

// `header` and `swap` may already be filled when this returns false, so use them only after true.
// The walk is needed because record sizes vary: the count alone does not tell where the data end.
bool ReadGridHeader(const uint8_t* data, uint32_t length, const GridFormat& format, GridHeader& header, bool& swap)
{
    if (data == nullptr || length < sizeof(GridHeader))
    {
        LOG_FORMAT("The layer resource holds %u bytes, fewer than its %u-byte header.", length,
                   static_cast<unsigned>(sizeof(GridHeader)));
        return false;
    }
    swap = IsForeign(data);
    RecordLayout::Read(data, length, GridHeaderLayout::kFields, swap, header);
    NoteTags(header.header, format.type);
    // Every record must lie inside the data before any is used.
    uint64_t position = sizeof(GridHeader);
    // Each pass advances at least 8 bytes, so a huge recordCount ends at the data's end rather
    // than running on. `position` has 64 bits so that adding to it near the 32-bit limit cannot
    // wrap past the tests.
    for (uint32_t i = 0; i < header.recordCount; ++i)
    {
        // The fixed 8 bytes must be present before the reference word can be read; the second test
        // then covers the colour. With 108 bytes, one coloured record fits exactly (96 + 12),
        // while a plain one leaves 4 bytes, too few for another.
        if (position + sizeof(CellRecord) > length)
        {
            LOG_FORMAT("The layer resource ends inside record %u of %u.", i, header.recordCount);
            return false;
        }
        uint16_t reference;
        std::memcpy(&reference, data + position, sizeof(reference));
        if (swap)
            reference = __builtin_bswap16(reference);
        position += CellRecordSize((reference & kColorFollows) != 0);
        if (position > length)
        {
            LOG_FORMAT("The layer resource ends inside record %u of %u.", i, header.recordCount);
            return false;
        }
    }
    return true;
}

void ReadCell(const uint8_t* data, uint32_t& position, bool swap, uint32_t spriteBase, StoredCell& cell)
{
    CellRecord record;
    RecordLayout::Read(data + position, sizeof(CellRecord), CellRecordLayout::kFields, swap, record);
    position += sizeof(CellRecord);
    cell.column = record.column;
    cell.row = record.row;
    // kNoSprite has all fifteen low bits set and so serves as the mask too. A reference of 0x8005
    // gives sprite 5, stored as spriteBase + 5, with colour bytes following.
    const uint16_t sprite = record.reference & kNoSprite;
    cell.resourceID = sprite == kNoSprite ? kNone : spriteBase + sprite;
    cell.xOffset = static_cast<int16_t>(std::clamp<int>(record.xOffset, -kMaxOffset, kMaxOffset));
    cell.yOffset = static_cast<int16_t>(std::clamp<int>(record.yOffset, -kMaxOffset, kMaxOffset));
    // White stands for an absent colour, matching WriteCell, which leaves white out.
    cell.color = CellColor{255, 255, 255, 255};
    if ((record.reference & kColorFollows) != 0)
    {
        RecordLayout::Read(data + position, sizeof(CellColor), CellColorLayout::kFields, swap, cell.color);
        position += sizeof(CellColor);
    }
}

void LoadCells(const uint8_t* data, const GridHeader& header, bool swap, uint32_t spriteBase, GridCell* cells,
               uint32_t columns, uint32_t rows)
{
    uint32_t position = sizeof(GridHeader);
    for (uint32_t i = 0; i < header.recordCount; ++i)
    {
        StoredCell stored;
        // Decode before the grid test: ReadCell moves `position`, and skipping a record without it
        // would misplace all that follow.
        ReadCell(data, position, swap, spriteBase, stored);
        if (stored.column >= columns || stored.row >= rows)
            continue;
        // When two records name the same cell, the later one wins. Cells that no record names keep
        // what the caller put there, as do the image index, texture and position fields.
        GridCell& cell = cells[static_cast<size_t>(stored.row) * columns + stored.column];
        cell.resourceID = stored.resourceID;
        cell.xOffset = stored.xOffset;
        cell.yOffset = stored.yOffset;
        cell.red = stored.color.red;
        cell.green = stored.color.green;
        cell.blue = stored.color.blue;
        cell.alpha = stored.color.alpha;
    }
}

void GridCell::GetColor(uint8_t* r, uint8_t* g, uint8_t* b, uint8_t* a) const
{
    if (r != nullptr)
        *r = red;
    if (g != nullptr)
        *g = green;
    if (b != nullptr)
        *b = blue;
    if (a != nullptr)
        *a = alpha;
}

bool CountUses(const GridCell* cells, uint32_t count, uint32_t resourceID, uint32_t* found)
{
    uint32_t uses = 0;
    for (uint32_t i = 0; i < count; ++i)
        if (cells[i].resourceID == resourceID)
        {
            if (found == nullptr)
                return true;
            ++uses;
        }
    if (found != nullptr)
        *found = uses;
    return uses > 0;
}

bool CheckResource(const MResource* resource)
{
    if (resource == nullptr)
    {
        LOG_MESSAGE("The resource pointer was NULL.");
        return false;
    }
    if (!resource->IsInitialized())
    {
        LOG_MESSAGE("The resource was not initialized.");
        return false;
    }
    return true;
}

bool CheckGridCounts(uint32_t columns, uint32_t rows, uint32_t minimum, uint32_t maximum, const char* unit)
{
    if (columns < minimum)
    {
        LOG_FORMAT("Minimum number of horizontal %s:   %d", unit, static_cast<int>(minimum));
        LOG_FORMAT("Number of horizontal nodes requested: %d", static_cast<int>(columns));
        LOG_MESSAGE("Number of nodes needs to be greater.");
        return false;
    }
    if (columns > maximum)
    {
        LOG_FORMAT("Maximum number of horizontal nodes:   %d", static_cast<int>(maximum));
        LOG_FORMAT("Number of horizontal nodes requested: %d", static_cast<int>(columns));
        LOG_MESSAGE("Number of nodes needs to be smaller.");
        return false;
    }
    if (rows < minimum || rows > maximum)
    {
        LOG_FORMAT("Number of vertical %s requested: %u (%u to %u are allowed).", unit, rows, minimum, maximum);
        return false;
    }
    return true;
}

bool ReadyToStore(uint32_t initialized, bool hasCells, const char* layerWord)
{
    if (!initialized)
    {
        LOG_FORMAT("The %s layer has not been initialized.", layerWord);
        return false;
    }
    if (!hasCells)
    {
        LOG_FORMAT("The %s array has not yet been initialized.", layerWord);
        return false;
    }
    return true;
}

bool ReadTypeHeader(const uint8_t* data, uint32_t length, TypeHeader& header, bool& swap)
{
    if (data == nullptr || length < sizeof(TypeHeader))
    {
        LOG_FORMAT("The layer resource holds %u bytes, fewer than its %u-byte header.", length,
                   static_cast<unsigned>(sizeof(TypeHeader)));
        return false;
    }
    swap = IsForeign(data);
    RecordLayout::Read(data, length, TypeHeaderLayout::kFields, swap, header);
    NoteTags(header.header, kTypeLayerType);
    // Computed in 64 bits, since doubling a large cellCount could wrap in 32 and pass the test.
    // Three cells need 104 + 6 = 110 bytes.
    const uint64_t end = sizeof(TypeHeader) + uint64_t(header.cellCount) * sizeof(TypeCell);
    if (end > length)
    {
        LOG_FORMAT("The layer resource holds %u bytes, too few for its %u cells.", length, header.cellCount);
        return false;
    }
    return true;
}

uint32_t WholeUnits(double size)
{
    // Written as a negated comparison so that NaN yields 0 along with zero and negative sizes.
    if (!(size > 0.0))
        return 0;
    // Converting a double beyond the 32-bit range is undefined, so large sizes saturate first.
    // Below that, 2.5 becomes 3 and 0.4 becomes 0.
    if (size >= 4294967295.0)
        return UINT32_MAX;
    return static_cast<uint32_t>(size + 0.5);
}

namespace {

template <class Header>
void FillHeader(Header& header, uint32_t type, uint32_t sectionTag, uint32_t columns, uint32_t rows,
                double cellWidth, double cellHeight)
{
    // Must come first: it zeroes the reserved words, the record or cell count and the extremes,
    // which callers then rely on.
    std::memset(&header, 0, sizeof(header));
    header.header = VersionedRecordHeader::Make(type);
    header.columns = columns;
    header.rows = rows;
    header.cellWidth = WholeUnits(cellWidth);
    header.cellHeight = WholeUnits(cellHeight);
    header.sectionTag = sectionTag;
    header.dataTag = kDataTag;
}

} // namespace

// Starts the first extremes one past the grid and leaves the last ones at 0, so plain comparisons
// can narrow them. In a 10-column grid whose only stored cell is in column 4, first goes from 10
// to 4 and last from 0 to 4.
GridHeader MakeGridHeader(const GridFormat& format, uint32_t columns, uint32_t rows, double cellWidth,
                          double cellHeight)
{
    GridHeader header;
    FillHeader(header, format.type, format.sectionTag, columns, rows, cellWidth, cellHeight);
    // The extremes of no stored cell; the writer narrows them.
    header.firstColumn = columns;
    header.firstRow = rows;
    return header;
}

// This layer stores a word for each cell, so the extremes span the whole grid. Both counts must be
// at least 1, because subtracting from 0 would wrap.
TypeHeader MakeTypeHeader(uint32_t columns, uint32_t rows, double cellWidth, double cellHeight)
{
    TypeHeader header;
    FillHeader(header, kTypeLayerType, kTileTag, columns, rows, cellWidth, cellHeight);
    header.cellCount = columns * rows;
    header.lastColumn = columns - 1;
    header.lastRow = rows - 1;
    return header;
}

bool IsWhite(const CellColor& color)
{
    return color.red == 255 && color.green == 255 && color.blue == 255 && color.alpha == 255;
}

// `reference` must arrive with bit 15 clear; set on a white cell, it would make a reader take the
// next four bytes as colour. Columns and rows must fit 16 bits. The size returned has to agree
// with WriteGridLayer's measuring pass, which uses the same IsWhite and CellRecordSize.
uint32_t WriteCell(const StoredCell& cell, uint16_t reference, bool swap, uint8_t* out)
{
    const bool colored = !IsWhite(cell.color);
    CellRecord record{};
    record.reference = static_cast<uint16_t>(colored ? (reference | kColorFollows) : reference);
    record.column = static_cast<uint16_t>(cell.column);
    record.row = static_cast<uint16_t>(cell.row);
    record.xOffset = static_cast<int8_t>(cell.xOffset);
    record.yOffset = static_cast<int8_t>(cell.yOffset);
    RecordLayout::Write(record, CellRecordLayout::kFields, swap, out);
    if (colored)
        RecordLayout::Write(cell.color, CellColorLayout::kFields, swap, out + sizeof(CellRecord));
    return CellRecordSize(colored);
}

MResource* MakeResource(uint32_t type, uint32_t id, const char* description, const uint8_t* data, uint32_t length)
{
    MResource* resource = new (std::nothrow) MResource();
    if (resource == nullptr)
    {
        LOG_MESSAGE("Could not allocate memory for a new resource.");
        return nullptr;
    }
    if (!resource->CreateResource(type, id, description, length, data))
    {
        LOG_FORMAT("Could not create a resource with size %u bytes.", length);
        // The object is still owned here when creation fails; on success it passes to the caller.
        delete resource;
        return nullptr;
    }
    return resource;
}

} // namespace TerrainLayerRecord
